/*
 * Replaces the world's map with a blank or a random one. Each action posts itself from its
 * constructor; when it runs, it checks its values, pauses the graphics, empties the world, builds
 * the map and then renews what depends on it. The checks and the pause come before the reset
 * because the old map cannot be brought back after it. Once the world is emptied, the run must go
 * on to FinishNewMap even if the map could not be made as asked.
 */
#include "VHSEANewMap.h"

#include <algorithm>
#include <vector>

#include "VHAIContinentManager.h"
#include "VHEnvironmentManager.h"
#include "VHGameOptions.h"
#include "VHHumanPlayer.h"
#include "VHMap.h"
#include "VHMiniMap.h"
#include "VHPresentationHost.h"
#include "VHRandomMap.h"
#include "VHScenarioManagerBase.h"
#include "VHSEAPaint.h"
#include "VHSEServices.h"
#include "VHTechTree.h"
#include "VHTerrainTable.h"
#include "VHUIMiniMap.h"
#include "VHUserInterfaceServices.h"
#include "VHWorld.h"

namespace {

// Gives the end of the sentence that the blank map's CreateMap shows. The limits 8192 and 400 are
// written out here and must follow kVHSEElevationMapLimit and kVHSELargestMapSide.
const char* RefusalReason(VHSEElevationRefusal refusal)
{
    switch (refusal) {
    case VHSEElevationRefusal::kNone: return "";
    case VHSEElevationRefusal::kNoFile: return "its .txt or .dat file cannot be read";
    case VHSEElevationRefusal::kNoSize: return "its .txt file holds no two numbers";
    case VHSEElevationRefusal::kSizeRange: return "its columns and rows must lie from 1 to 8192";
    case VHSEElevationRefusal::kShortData: return "its .dat file is shorter than its size";
    case VHSEElevationRefusal::kMapSize: return "the map height it gives lies outside 1 to 400";
    }
    return "";
}

// The end of a new map: the map analysis and the influence table for it, the camera over the
// given point, the minimap on the new map (it still names the old one, which the reset freed)
// and the graphics thread's scene made again before it resumes.
void FinishNewMap(VHWorld& world, const GE3DPoint& camera)
{
    VHMap* const map = world.GetMap();
    // The regions are built only when Clear accepts the map.
    if (gContinentManager != nullptr && map != nullptr && gContinentManager->Clear(map))
        gContinentManager->BuildRegions(map);
    if (map != nullptr)
        world.CreateInfluenceTable(map);
    VHPresentation().MoveCamera(camera);
    if (gMiniMap != nullptr) {
        gMiniMap->SetMap(map);
        if (map != nullptr)
            VHUIMiniMap::Update(*gMiniMap, map->mMapWidth, map->mMapHeight);
        gMiniMap->RedrawAll();
        gMiniMap->Redraw();
        gMiniMap->Refresh();
    }
    // Kept last, so that the camera and the minimap already belong to the new map when drawing
    // resumes.
    VHSEGame().RenewGraphicsScene();
}

// The common start of a new map: the graphics thread paused and the world emptied. Null (the
// designer told, the world as it was) when there is no world or the thread did not pause.
VHWorld* StartNewMap()
{
    if (gWorld == nullptr)
        return nullptr;
    if (!VHSEPauseGraphicsForNewMap()) {
        VHSEGame().DisplayMessage(
            UWideString("The new map was not made: the display did not pause in time."));
        return nullptr;
    }
    // From here the old map is gone: a caller that gets the world back must give it a new map and
    // finish it.
    VHSEResetWorldForNewMap(*gWorld);
    return gWorld;
}

} // namespace

bool VHSEPauseGraphicsForNewMap()
{
    VHUserInterfaceServices& interface = VHUIServices();
    VHSEServices& editor = VHSEGame();
    const bool asked = editor.RequestGraphicsPause();
    // The caller holds both locks on entry. They are let go for the wait because the graphics
    // thread may need them to reach its pause, and holding them could make the wait run out.
    interface.WriteUnlockWorld();
    interface.UnlockInterface();
    // Without a graphics thread there is nothing to wait for.
    bool paused = !asked || editor.IsGraphicsPaused();
    const uint64_t start = interface.GetTime();
    // The wait is bounded, so a display that does not pause cannot hang the editor.
    while (!paused && interface.GetTime() - start < kVHSEGraphicsPauseWait) {
        interface.Sleep(1);
        paused = editor.IsGraphicsPaused();
    }
    // Withdraws the request after a time-out, or the thread could still pause later with nobody to
    // resume it.
    if (!paused)
        editor.ResumeGraphics();
    // Taken again in the reverse order of their release, and after a time-out too, so that the
    // caller's own unlocks still match.
    interface.LockInterface();
    interface.WriteLockWorld();
    return paused;
}

void VHSEResetWorldForNewMap(VHWorld& world)
{
    // The reset comes first, so that the new managers are not swept away with the old world.
    world.Reset();
    world.SetScenarioManager(VHCreateScenarioManager());
    world.SetEnvironmentManager(new VHEnvironmentManager());
}

VHSEACreateBlankMap::VHSEACreateBlankMap(long width, long height, long terrain,
                                         const UString& elevationMap,
                                         const VHSEElevationScale& scale, const UString& folder)
    : mWidth(width), mHeight(height), mTerrain(terrain), mElevationMap(elevationMap), mScale(scale),
      mFolder(folder)
{
    VHSEGame().PostAction(this);
}

void VHSEACreateBlankMap::CreateMap(VHWorld& world)
{
    VHSEElevationMap data;
    bool shaped = false;
    if (!mElevationMap.IsEmpty()) {
        long height = 0;
        const VHSEElevationRefusal refusal =
            VHSELoadElevationMap(mFolder, mElevationMap, static_cast<long>(mWidth), data, height);
        // A usable pair replaces the height that was asked for: a width of 100 with 200 columns
        // and 100 rows gives 50. A refused pair still leaves a flat map of the size asked for.
        if (refusal == VHSEElevationRefusal::kNone) {
            mHeight = height;
            shaped = true;
        } else {
            VHSEGame().DisplayMessage(UWideString("The elevation map \"") +
                                      UWideString(mElevationMap.GetText()) +
                                      "\" was not used: " + RefusalReason(refusal) + ".");
        }
    }
    VHMap* const map =
        new VHMap(static_cast<long>(mWidth), static_cast<long>(mHeight),
                  static_cast<unsigned long>(world.mNumPlayers), static_cast<long>(mTerrain));
    world.SetMap(map);
    if (shaped)
        VHSEShapeMap(*map, static_cast<long>(mWidth), static_cast<long>(mHeight), data, mScale);
}

void VHSEACreateBlankMap::Virtual4()
{
    // The page offers sizes from 15 to 400; any other keeps the map as it is.
    if (mWidth < 1 || mHeight < 1 || mWidth > kVHSELargestMapSide ||
        mHeight > kVHSELargestMapSide) {
        VHSEGame().DisplayMessage(
            UWideString("The new map was not made: its sides must lie from 1 to 400 tiles."));
        return;
    }
    VHWorld* const emptied = StartNewMap();
    if (emptied == nullptr)
        return;
    VHWorld& world = *emptied;
    CreateMap(world);
    VHMap* const map = world.GetMap();
    // Read after CreateMap, which may have changed mHeight. A map of 100 by 50 has a side of 150
    // and indices from 0 to 149.
    const long side = static_cast<long>(mWidth + mHeight);
    // A terrain with ambient units plants them over the whole map in a paint run after this one.
    const VHTerrainTable* const terrain = VHTerrainTable::Get(static_cast<long>(mTerrain));
    if (terrain != nullptr && terrain->mAmbientUnitChance >= 1) {
        VHSEAPaintTerrain* const paint = new VHSEAPaintTerrain(
            map, static_cast<long>(mTerrain), static_cast<long>(terrain->mColorType));
        paint->SetArea(0, side - 1, side - 1, 0);
        VHSEGame().PostAction(paint);
        paint->Dereference();
    }
    // The middle of the square is also the middle of the map's diamond, whatever its width and
    // height.
    const float middle = static_cast<float>(side) * 0.5f;
    FinishNewMap(world, GE3DPoint(middle, middle, 0.0f));
}

VHSEACreateRandomMap::VHSEACreateRandomMap(unsigned long size, unsigned long style,
                                           unsigned long seed)
    : mSize(size), mStyle(style), mSeed(seed), mCamera(0.0f, 0.0f, 0.0f)
{
    VHSEGame().PostAction(this);
}

ESResult VHSEACreateRandomMap::CreateMap(VHWorld& world)
{
    VHGameOptions options;
    // A larger size counts as 5.
    options.mMapSize = std::min<uint64_t>(mSize, 5);
    long width = 0;
    long height = 0;
    options.GetMapDimensions(width, height);
    VHMap* const map = new VHMap(width, width, static_cast<unsigned long>(world.mNumPlayers),
                                 static_cast<long>(gDefaultTerrain));
    world.SetMap(map);
    std::vector<VHPlayer*> all;
    world.CopyPlayers(all);
    std::vector<VHPlayer*> playing;
    unsigned long localIndex = 0;
    // Starts at the last epoch and is lowered to the earliest start epoch of the human players: 3
    // and 5 give 3. Without a human player that has a tech tree it stays at the last.
    long epoch = gEpochChoiceCount - 1;
    for (size_t i = 0; i < all.size(); ++i) {
        VHPlayer* const player = all[i];
        // Player 0 is handed over apart as the nature player, and observers take no part in the
        // map.
        if (i == 0 || player == nullptr || player->mObserverMode)
            continue;
        // This is the place in the playing list, not the player's number, and is taken before the
        // player is added: if 1 and 3 play and 2 observes, player 3 has index 1.
        if (player == world.GetCurrentPlayer())
            localIndex = static_cast<unsigned long>(playing.size());
        if (dynamic_cast<VHHumanPlayer*>(player) != nullptr && player->GetTechTree() != nullptr)
            epoch = std::min(epoch, player->GetTechTree()->GetStartEpoch());
        playing.push_back(player);
    }
    // Keeps a negative epoch from reaching the generator.
    options.mStartingEpoch = std::max(epoch, 0l);
    VHRandomMap::SetNaturePlayer(all.empty() ? nullptr : all[0]);
    const ESResult made = VHRandomMap::CreateRandomMap(
        options, playing, localIndex, VHRMGetGeneratorName(static_cast<unsigned long>(mStyle)),
        static_cast<unsigned long>(mSeed), map, mCamera);
    // The pointer is shared by all random maps, so it is cleared once the generator is done and
    // cannot outlast the player.
    VHRandomMap::SetNaturePlayer(nullptr);
    for (VHPlayer* const player : all) {
        if (player == nullptr)
            continue;
        // The units are walked while they are still pending: each gets its tile on the new map and
        // its entry in the world before AddPendingUnits is called for the player.
        for (unsigned long u = 0;; ++u) {
            RTSUnit* const unit = player->GetPendingUnit(u);
            if (unit == nullptr)
                break;
            unit->UpdateTile(map);
            world.AddUnitEntry(unit, nullptr);
        }
        player->AddPendingUnits(false, true);
    }
    return made;
}

void VHSEACreateRandomMap::Virtual4()
{
    // A style beyond the list keeps the map: the world is emptied only for a map that can be made.
    if (mStyle >= VHRMGetNumberOfGenerators()) {
        VHSEGame().DisplayMessage(UWideString("The new map was not made: no map type is chosen."));
        return;
    }
    VHWorld* const emptied = StartNewMap();
    if (emptied == nullptr)
        return;
    VHWorld& world = *emptied;
    if (CreateMap(world) != keseOK)
        VHSEGame().DisplayMessage(UWideString("The random map \"") +
                                  VHRMGetGeneratorDisplayName(static_cast<unsigned long>(mStyle)) +
                                  "\" could not be made: its generator is missing.");
    // Runs after a failure too, as the world already holds the new map and the graphics are still
    // paused. The camera starts at the origin unless the generator moves it.
    FinishNewMap(world, mCamera);
}
