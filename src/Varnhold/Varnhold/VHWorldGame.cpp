// The world between games: its managers, the daylight, the camera, the pause, the common media,
// clearing and resetting.
#include <atomic>
#include <cstdint>

#include "ESChecksum.h"
#include "TSCriticalSection.h"
#include "VHDoppelgangerManager.h"
#include "VHEnvironmentManager.h"
#include "VHGameLayerHost.h"
#include "VHGhostUnit.h"
#include "VHInfluenceTable.h"
#include "VHMap.h"
#include "VHMiniMap.h"
#include "VHPathManager.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHScenarioManagerBase.h"
#include "VHSimulationHost.h"
#include "VHUnitClassTable.h"
#include "VHWorld.h"

namespace {

// The rotation block of a single-axis orientation times a vector, in double precision.
void Rotate(const GETransformation& rotation, const double in[3], double out[3])
{
    // Each row reads all three elements of in, so in and out must be different arrays: writing
    // out[0] over in[0] would spoil rows 1 and 2.
    for (int row = 0; row < 3; ++row) {
        out[row] = static_cast<double>(rotation.m[row][0]) * in[0] +
                   static_cast<double>(rotation.m[row][1]) * in[1] +
                   static_cast<double>(rotation.m[row][2]) * in[2];
    }
}

// Turns the vector (x, 0, 0) by r1, then r2, then r3. The order matters, since rotations do not
// commute. The steps stay in double and are narrowed to float once at the end, so rounding does
// not build up between them.
GE3DPoint DaylightOf(const GETransformation& r1, const GETransformation& r2,
                     const GETransformation& r3, double x)
{
    const double start[3] = {x, 0.0, 0.0};
    double a[3];
    double b[3];
    double c[3];
    Rotate(r1, start, a);
    Rotate(r2, a, b);
    Rotate(r3, b, c);
    GE3DPoint point;
    point.x = static_cast<float>(c[0]);
    point.y = static_cast<float>(c[1]);
    point.z = static_cast<float>(c[2]);
    return point;
}

} // namespace

namespace {

// Null until a factory is installed, and VHCreateEffectManager then makes the bare base. Atomic,
// so that installing on one thread and creating on another is no data race.
std::atomic<VHEffectManagerFactory> sEffectManagerFactory{nullptr};

} // namespace

void VHSetEffectManagerFactory(VHEffectManagerFactory factory)
{
    sEffectManagerFactory.store(factory);
}

// The caller owns the returned manager until it hands it on, for example to SetEffectManager,
// which deletes it when it is replaced.
VHWorldEffectManager* VHCreateEffectManager()
{
    // Loaded once, so the null test and the call see the same pointer even if another factory is
    // stored in between.
    const VHEffectManagerFactory factory = sEffectManagerFactory.load();
    return factory != nullptr ? factory() : new VHWorldEffectManager();
}

namespace {

std::atomic<VHScenarioManagerFactory> sScenarioManagerFactory{nullptr};

} // namespace

void VHSetScenarioManagerFactory(VHScenarioManagerFactory factory)
{
    sScenarioManagerFactory.store(factory);
}

VHScenarioManagerBase* VHCreateScenarioManager()
{
    const VHScenarioManagerFactory factory = sScenarioManagerFactory.load();
    return factory != nullptr ? factory() : new VHScenarioManagerBase();
}

// Takes ownership. Passing the manager already held keeps it alive, and passing null deletes the
// held one and leaves the world without any.
void VHWorld::SetEffectManager(VHWorldEffectManager* manager)
{
    if (manager != mEffectManager)
        delete mEffectManager;
    mEffectManager = manager;
}

void VHWorld::SetScenarioManager(VHWorldScenarioManager* manager)
{
    if (manager != mScenarioManager)
        delete mScenarioManager;
    mScenarioManager = manager;
}

void VHWorld::SetEnvironmentManager(VHEnvironmentManager* manager)
{
    if (manager != mEnvironmentManager)
        delete mEnvironmentManager;
    mEnvironmentManager = manager;
}

// Takes ownership and keeps gInfluenceTable in step: after the call the member and the global both
// name the given table, or are both null.
void VHWorld::SetInfluenceTable(VHInfluenceTable* table)
{
    if (table != mInfluenceTable) {
        // The global is cleared before the delete, so it never names a destroyed table. A global
        // that names some other table is left alone until the assignment below.
        if (gInfluenceTable == mInfluenceTable)
            gInfluenceTable = nullptr;
        delete mInfluenceTable;
    }
    mInfluenceTable = table;
    gInfluenceTable = table;
}

void VHWorld::SetCalamityHelper(VHWorldCalamityRecord* record)
{
    if (record == mCalamityHelper)
        return;
    delete mCalamityHelper;
    mCalamityHelper = record;
}

// The player count is read at the moment of the call, so mNumPlayers must be set before this. A
// null map just drops the present table.
void VHWorld::CreateInfluenceTable(VHMap* map)
{
    SetInfluenceTable(map != nullptr ? new VHInfluenceTable(map, mNumPlayers) : nullptr);
}

void VHWorld::SetNumPlayers(unsigned long count)
{
    RTSWorld::SetNumPlayers(count);
    // Every slot from 1 is zeroed, those beyond the new count too, so no bonus worked out for the
    // earlier count survives into ApplyShareBonus.
    for (long i = 1; i < kRTSWorldPlayerSlots; ++i) {
        if (mPlayers[i] != nullptr)
            mPlayers[i]->mPopulationLimitBonus = 0;
    }
    ApplyShareBonus();
}

void VHWorld::SetPopulationLimit(unsigned long limit)
{
    RTSWorld::SetPopulationLimit(limit);
    for (long i = 1; i < kRTSWorldPlayerSlots; ++i) {
        if (mPlayers[i] != nullptr)
            mPlayers[i]->mPopulationLimitBonus = 0;
    }
    ApplyShareBonus();
}

// The time is a fraction of a full turn: 0.35 gives 0.35 * 6.2831855 = 2.199 radians, or 126
// degrees. It is not clamped, so 1.25 is stored as it is but gives the directions of 0.25. The
// other two turns are fixed at 36 and 45 degrees, and starting from -1 and 1 yields two exactly
// opposite vectors.
void VHWorld::SetTimeOfDay(float timeOfDay)
{
    mTimeOfDay = timeOfDay;
    GETransformation r1;
    r1.SetOrientationYPR(0.0f, 0.0f, timeOfDay * 6.2831855f);
    GETransformation r2;
    r2.SetOrientationYPR(0.0f, 0.6283185f, 0.0f);
    GETransformation r3;
    r3.SetOrientationYPR(0.7853982f, 0.0f, 0.0f);
    mDaylightOpposite = DaylightOf(r1, r2, r3, -1.0);
    mDaylightDirection = DaylightOf(r1, r2, r3, 1.0);
}

void VHWorld::SetCamera(const GETransformation& transformation, bool force)
{
    if (!force && mScenarioManager != nullptr && mScenarioManager->IsScriptedCamera())
        return;
    // The qualified call goes straight to the base; an unqualified one would enter the override
    // below, which calls back here without end.
    RTSWorld::SetCameraTransformation(transformation);
}

void VHWorld::SetCameraTransformation(const GETransformation& transformation)
{
    SetCamera(transformation, false);
}

void VHWorld::GetChecksum(ESChecksum& checksum) const
{
    RTSWorld::GetChecksum(checksum);
    checksum.AddChecksum(UString("VHWorld"), mInterfaceChecksum);
}

// Returns 2 only when the game was already paused. 0 stands both for a pause that was made and for
// one that is not permitted.
long VHWorld::PauseGame()
{
    VHGameLayerHost& game = VHGameLayer();
    if (!game.CanPauseNetworkGame())
        return 0;
    if (game.IsServerPaused())
        return 2;
    game.PauseServer();
    VHPresentation().ShowPause(true);
    return 0;
}

// There is no test for a running game, so the server call and the hiding of the pause display are
// repeated harmlessly or not as the hosts decide; the result is 0 on every path.
long VHWorld::UnpauseGame()
{
    VHGameLayerHost& game = VHGameLayer();
    if (!game.CanPauseNetworkGame())
        return 0;
    game.UnpauseServer();
    VHPresentation().ShowPause(false);
    return 0;
}

// mMediaLoaded pairs each load with one unload, so repeated calls do not load the lists twice.
void VHWorld::LoadMedia()
{
    if (mMediaLoaded)
        return;
    VHPresentationHost& presentation = VHPresentation();
    for (const long effect : kVHWorldGraphicEffects)
        presentation.LoadGraphicEffect(effect);
    for (const long sound : kVHWorldSoundObjects)
        presentation.LoadSoundObject(sound);
    mMediaLoaded = true;
}

// Reads the player slots to release their upgrade media, so it must run while the players are
// still in them; Clear calls it well before the base clear.
void VHWorld::UnloadMedia()
{
    if (!mMediaLoaded)
        return;
    for (long i = 1; i < kRTSWorldPlayerSlots; ++i) {
        if (mPlayers[i] == nullptr)
            continue;
        for (const long type : kVHWorldUpgradeMediaTypes)
            mPlayers[i]->UnloadUnitClassMedia(type);
    }
    VHPresentationHost& presentation = VHPresentation();
    for (const long effect : kVHWorldGraphicEffects)
        presentation.UnloadGraphicEffect(effect);
    for (const long sound : kVHWorldSoundObjects)
        presentation.UnloadSoundObject(sound);
    presentation.ReleaseLightGlowModel();
    mMediaLoaded = false;
}

void VHWorld::Clear()
{
    // Both flags stay raised through the whole teardown and drop on the last lines, so an early
    // return added in between would leave the world marked as clearing.
    mClearing = true;
    gWorldClearing = true;
    ++gWorldClearCount;
    VHGameLayerHost& game = VHGameLayer();
    VHPresentationHost& presentation = VHPresentation();
    if (!game.IsShuttingDown() && mMap != nullptr) {
        RecordStatistics();
        presentation.ResetPicker();
    }
    if (game.IsEditorOpen())
        game.ClearEditorSelection();
    // A clear that makes room for a saved game skips the campaign screen, and further down keeps
    // the mod values as well.
    if (mGameOptions.NamesCampaign() && !gLoadingSavedGame)
        game.ShowSinglePlayerScreen();
    UnloadMedia();
    ClearGhostUnits();
    if (mEnvironmentManager != nullptr)
        mEnvironmentManager->SetEnabled(false);
    SetEnvironmentManager(nullptr);
    if (gPathManager != nullptr)
        gPathManager->FreePaths();
    if (mEffectManager != nullptr)
        mEffectManager->ClearEffects();
    RemoveAllUnits();
    SetScenarioManager(nullptr);
    mTeams.clear();
    VHSimulation().DestroyAllCalamities();
    // A player's hack class is an improvised unit class whose media every player holds.
    const unsigned long slots = SlotsInPlay();
    for (unsigned long p = 1; p < slots; ++p) {
        // Valid classes run from 0 to gUnitClassTableSize - 1, and the size itself means no hack
        // class. With a table of 500, class 499 is unloaded and 500 is skipped.
        VHPlayer* const player = mPlayers[p];
        if (player == nullptr || player->mHackUnitClass < 0 ||
            player->mHackUnitClass >= static_cast<int64_t>(gUnitClassTableSize) ||
            gUnitClassTable == nullptr || gUnitClassTable[player->mHackUnitClass] == nullptr)
            continue;
        // The inner loop includes the owner, so p and q may be the same slot.
        for (unsigned long q = 1; q < slots; ++q) {
            if (mPlayers[q] == nullptr)
                continue;
            mPlayers[q]->UnloadUnitClassMedia(static_cast<long>(player->mHackUnitClass));
            mPlayers[q]->UnloadUnitClassButtons(static_cast<long>(player->mHackUnitClass));
        }
        // Set only after the unloading, which still needs the index. The player then fails the
        // range test, so a second clear does not unload the class again.
        player->mHackUnitClass = static_cast<int64_t>(gUnitClassTableSize);
    }
    // What each player remembers under the fog holds a reference of the unit: the memories go
    // while the map and the players still exist, so that the last release of each unit frees it
    // with the figure and texture it holds (which would otherwise keep the display back end's
    // device, and the driver's threads, to the end of the process).
    if (gDoppelgangerManager != nullptr) {
        for (unsigned long p = 1; p < slots; ++p) {
            if (mPlayers[p] != nullptr)
                gDoppelgangerManager->UnregisterPlayer(mPlayers[p]);
        }
    }
    mCurrentPlayer = nullptr;
    RTSWorld::Clear();
    presentation.UpdateBackgroundMedia();
    presentation.StopAllSounds();
    // The global goes first, so it never names the deleted minimap.
    gMiniMap = nullptr;
    delete mMiniMap;
    mMiniMap = nullptr;
    if (gPathManager != nullptr)
        gPathManager->Reset();
    gLocalPlayerOut = false;
    ReleaseActiveLists();
    VHSimulation().ResetGameCounters();
    SetCalamityHelper(nullptr);
    SetInfluenceTable(nullptr);
    mLagStatus = 0;
    if (!gLoadingSavedGame)
        game.ClearModValues();
    mClearing = false;
    gWorldClearing = false;
}

// Lighter than Clear: it raises no clearing flags itself and does not call UnloadMedia. The effect
// manager is emptied but kept, while the scenario and environment managers are deleted.
void VHWorld::Reset()
{
    if (mEffectManager != nullptr)
        mEffectManager->ClearEffects();
    VHSimulation().DestroyAllCalamities();
    // An empty calamity record stands ready for the editor's scenario, with no contagion left.
    SetCalamityHelper(new VHWorldCalamityRecord());
    ResetContagionManager();
    RemoveAllUnits();
    SetScenarioManager(nullptr);
    SetEnvironmentManager(nullptr);
    RTSWorld::Reset();
}
