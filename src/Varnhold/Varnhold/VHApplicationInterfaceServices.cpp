/*
 * Turns the interface loop's requests into calls on the program's global objects: the
 * communications object, the simulation, the world, the game options, the graphics thread and the
 * sound managers. A request that finds its global object missing skips that step or answers false.
 * One static services object is handed to the interface at installation and withdrawn by setting
 * null. A test play from the editor uses several of these requests together: SaveTestScenario
 * writes the file that LoadTestScenario reads back, while BuildContinentRegions and RestartPlayers
 * turn the edited world into a playable one.
 */
#include "VHApplicationInterfaceServices.h"

#include <algorithm>

#include "FSFileSpec.h"
#include "GERasterizer.h"
#include "NESynchronousCommunications.h"
#include "RTSPhysics.h"
#include "TSReadWriteLock.h"
#include "TMTime.h"
#include "UWideString.h"
#include "VHAIContinentManager.h"
#include "VHCivBuilder.h"
#include "VHComputerPlayerHost.h"
#include "VHClient.h"
#include "VHComputerPlayerHost.h"
#include "VHDataPreLoading.h"
#include "VHGameLayerHost.h"
#include "VHGameOptions.h"
#include "VHAmbientSoundManager.h"
#include "VHGameMedia.h"
#include "VHModCivilizations.h"
#include "VHMusicManager.h"
#include "VHGameState.h"
#include "VHGraphics.h"
#include "VHLockHolds.h"
#include "VHMap.h"
#include "VHPathManager.h"
#include "VHPhysics.h"
#include "VHPlayer.h"
#include "VHPreferences.h"
#include "VHPresentationHost.h"
#include "VHSaveLoad.h"
#include "VHServer.h"
#include "VHStartupGraphics.h"
#include "VHWorld.h"

namespace {

const char* const kLocalServerName = "VHName";

VHApplicationInterfaceServices sServices;

// The global is set to null before the delete, so code that tests gCommunications while the
// destructor runs finds null instead of an object being taken apart. With no object there the
// delete does nothing.
void DeleteCommunications()
{
    NESynchronousCommunications* const old = gCommunications;
    gCommunications = nullptr;
    delete old;
}

} // namespace

// The returned pointer is the one in gCommunications, not a separate reference: the next call of
// this function or of VHStartClient deletes the server, so callers must not delete it or hold it
// across such a call.
VHServer* VHStartLocalServer()
{
    DeleteCommunications();
    // The local server's games have no other human (single-player games, the demo, saved games
    // and scenarios loaded from the menus): no other machine reaches it, and it takes no fixed
    // port, so that it starts whatever else is hosted on this machine.
    VHServer* const server =
        new VHServer(UWideString(kLocalServerName),
                     static_cast<unsigned long>(gGamePreferences.mSettings.mNetworkAdapter), 0, 0,
                     true, true, NEHostReach::kThisMachine);
    // The global is set before the threads start, so a thread that looks at gCommunications
    // already finds this server.
    gCommunications = server;
    server->StartThreads();
    return server;
}

VHClient* VHStartClient()
{
    DeleteCommunications();
    VHClient* const client = new VHClient();
    gCommunications = client;
    client->StartThreads();
    return client;
}

void VHApplicationInterfaceServices::ChangeGameScreen(long width, long height, bool depthBuffer)
{
    if (gRasterizer != nullptr)
        VHChangeGameScreen(width, height, depthBuffer);
}

void VHApplicationInterfaceServices::ResizeGameScreen(long width, long height, bool depthBuffer)
{
    if (gRasterizer != nullptr)
        VHResizeGameScreen(width, height, depthBuffer);
}

void VHApplicationInterfaceServices::PauseSimulation()
{
    // Without a simulation thread the request is not posted and nothing runs to be waited for.
    if (gPhysics == nullptr || gPhysics->Post(kRTSPhysicsPause) != keseOK)
        return;
    // Checks once a millisecond and returns when the simulation has stopped, so the caller blocks
    // here and can then work on a world that is no longer being advanced.
    while (gPhysics->IsRunning())
        Sleep(1);
}

void VHApplicationInterfaceServices::StartSimulation()
{
    // Unlike the pause, the start is posted without waiting; the simulation may not be running yet
    // when this returns.
    if (gPhysics != nullptr)
        gPhysics->Post(kRTSPhysicsStart);
}

void VHApplicationInterfaceServices::NewServer()
{
    VHStartLocalServer();
}

void VHApplicationInterfaceServices::NewClient()
{
    VHStartClient();
}

bool VHApplicationInterfaceServices::HasCommunications()
{
    return gCommunications != nullptr;
}

bool VHApplicationInterfaceServices::IsClientHostGone()
{
    // The cast gives null both for a server and for no communications object, so in either case
    // the answer is false. The other casts in this file rely on the same rule.
    const VHClient* const client = dynamic_cast<VHClient*>(gCommunications);
    return client != nullptr && client->mHostLostAfterLoad;
}

void VHApplicationInterfaceServices::DisconnectClient()
{
    if (VHClient* const client = dynamic_cast<VHClient*>(gCommunications))
        client->Disconnect();
}

void VHApplicationInterfaceServices::PrepareLocalServer()
{
    if (VHServer* const server = dynamic_cast<VHServer*>(gCommunications))
        server->PrepareLocalGame();
}

void VHApplicationInterfaceServices::StartConnectionChecks()
{
    if (VHServer* const server = dynamic_cast<VHServer*>(gCommunications))
        server->StartConnectionChecks();
}

void VHApplicationInterfaceServices::SetLoadGameOptions(long gameType, const FSFileSpec& file)
{
    if (gGameOptions == nullptr)
        return;
    // The write lock is held to the end of the function, so a reader that takes the same lock sees
    // the old options or the complete new ones, not the defaults in between.
    const VHWriteHold hold(gGameOptions->mLock);
    // The defaults come first; set later, they could overwrite the game type and file name stored
    // below.
    gGameOptions->SetDefaults();
    gGameOptions->mGameType = static_cast<uint64_t>(gameType);
    gGameOptions->mMapType = UWideString(file.GetFile().GetText());
}

void VHApplicationInterfaceServices::ClearGameState()
{
    gGameState.Clear();
    VHPresentation().StopAllSounds();
}

void VHApplicationInterfaceServices::SetGameScreenActive(bool active)
{
    VHUserInterfaceServices::SetGameScreenActive(active);
    if (gWorld != nullptr)
        gWorld->mGameScreenActive = active;
}

void VHApplicationInterfaceServices::UnloadGameMedia()
{
    VHUnloadGameMedia();
}

void VHApplicationInterfaceServices::ReleaseScene()
{
    // The wait follows only a release request that was accepted; after a refused one there is
    // nothing to wait for.
    if (gGraphics != nullptr && gGraphics->PostReleaseScene() == keseOK)
        gGraphics->PostMessage50AAndWait();
}

void VHApplicationInterfaceServices::ClearWorld()
{
    // Preloading work still queued is waited for before the world it may refer to is emptied.
    if (gDataPreLoading != nullptr)
        gDataPreLoading->WaitForMessageQueue();
    if (gWorld != nullptr)
        gWorld->Clear();
    gGameState.Clear();
    // The simulation's init request goes out last, after the world and the game state have been
    // cleared, and is not waited for.
    if (gPhysics != nullptr)
        gPhysics->PostInit();
}

bool VHApplicationInterfaceServices::HasPostGameRecords()
{
    // A single record is not enough: one gives false, two give true.
    return gWorld != nullptr && gWorld->mStatisticsHistory.mRecords.size() > 1;
}

bool VHApplicationInterfaceServices::ShowCivilizationBuilder(VHCivilization* civilization,
                                                             bool flag, bool fromButton)
{
    // The caller holds the world's write lock.
    if (!fromButton) {
        CivBuilderCreateCivilization(civilization, flag);
        return false;
    }
    VHPlayer* const local =
        gWorld != nullptr ? gWorld->GetPlayer(static_cast<long>(gWorld->mLocalPlayer)) : nullptr;
    if (local == nullptr)
        return false;
    // Two cases lead to plain editing: the game sells no civilization, or the local player already
    // has one. Only a sale still open goes on to the choice below.
    if (!VHGameLayer().CanBuyCivilization() || local->mCivilizationBought) {
        CivBuilderEditCivilization();
        return false;
    }
    VHSetCivBuilderButtonBlinking(false);
    // These flags do not mark the civilization as bought. Until mCivilizationBought is set
    // elsewhere, another press of the button comes through here again and answers true.
    local->mCivBuilderFlags[0] = true;
    local->mCivBuilderFlags[1] = true;
    return true;
}

bool VHApplicationInterfaceServices::IsServer()
{
    return gCommunications != nullptr && gCommunications->IsServer();
}

void VHApplicationInterfaceServices::PauseServerGame()
{
    if (VHServer* const server = dynamic_cast<VHServer*>(gCommunications))
        server->PauseGame();
}

void VHInstallApplicationInterfaceServices()
{
    VHSetUserInterfaceServices(&sServices);
}

void VHRemoveApplicationInterfaceServices()
{
    VHSetUserInterfaceServices(nullptr);
}

void VHApplicationInterfaceServices::PauseGameSounds()
{
    if (gMusicManager != nullptr)
        gMusicManager->Pause();
    gAmbientSoundManager.Pause();
}

void VHApplicationInterfaceServices::SetGameView(long left, long top, long right, long bottom)
{
    VHSetGameViewRectangle(GERectangle::FromEdges(static_cast<float>(left), static_cast<float>(top),
                                                  static_cast<float>(right),
                                                  static_cast<float>(bottom)));
}

void VHApplicationInterfaceServices::RestartAmbientSounds()
{
    gAmbientSoundManager.Restart();
}

void VHApplicationInterfaceServices::StartMusic()
{
    if (gMusicManager != nullptr)
        gMusicManager->Start();
}

// Sizes are matched exactly, not rounded to the nearest font: 12 gives a font pointer, 11 or 13
// gives null, so callers must be ready for null. The fonts are the shared globals; no new one is
// made for the caller.
UIFont* VHApplicationInterfaceServices::GetStandardFont(const unsigned long points)
{
    switch (points) {
    case 8: return gFontTahoma8;
    case 9: return gFontTahoma9;
    case 10: return gFontTahoma10;
    case 12: return gFontTahoma12;
    case 14: return gFontTahoma14;
    case 16: return gFontTahoma16;
    case 18: return gFontTahoma18;
    case 20: return gFontTahoma20;
    case 24: return gFontTahoma24;
    case 36: return gFontTahoma36;
    case 48: return gFontTahoma48;
    case 72: return gFontTahoma72;
    default: return nullptr;
    }
}

namespace {

// The scenario editor's test file in the scenario folder.
constexpr const char* kTestScenarioName = "ScenDefault.scn";

} // namespace

bool VHApplicationInterfaceServices::LoadTestScenario()
{
    return VHLoadSavedGameFile(UString(kTestScenarioName), true, true, UString(gScenariosFolder),
                               false) == keseOK;
}

void VHApplicationInterfaceServices::PrepareMapForSave()
{
    if (gWorld != nullptr && gWorld->GetMap() != nullptr)
        gWorld->GetMap()->PrepareSave();
}

void VHApplicationInterfaceServices::BuildContinentRegions()
{
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    // The regions are built only after Clear has succeeded for this same map; the order of the
    // conditions also keeps a null manager or map from being used.
    if (gContinentManager != nullptr && map != nullptr && gContinentManager->Clear(map))
        gContinentManager->BuildRegions(map);
}

void VHApplicationInterfaceServices::RestartPlayers()
{
    if (gWorld == nullptr)
        return;
    VHWorld& world = *gWorld;
    // The editor's world holds all sixteen players; the tested game plays with the number the
    // player page chose (players + 1 slots, the world player's included).
    uint64_t slots = world.mMaxPlayers;
    // The number is held between 2, the world player and one other, and the size of the slot
    // table: 0 or 1 becomes 2, and a number above the table's size becomes that size. This is done
    // in 64 bits, before the cast to unsigned long could cut off high bits of a large value.
    if (slots < 2)
        slots = 2;
    if (slots > static_cast<uint64_t>(kRTSWorldPlayerSlots))
        slots = static_cast<uint64_t>(kRTSWorldPlayerSlots);
    world.SetNumPlayers(static_cast<unsigned long>(slots));
    VHComputerPlayerHost& computer = VHComputerPlayers();
    // Collected after the number of players is set and before the second loop, which asks for each
    // player whether a computer plays it.
    computer.CollectComputerPlayers();
    const unsigned long count = std::min<unsigned long>(
        static_cast<unsigned long>(world.mNumPlayers), kRTSWorldPlayerSlots);
    // Player 0 (nature) keeps the herds; every other player its towns.
    for (unsigned long i = 0; i < count; ++i) {
        VHPlayer* const player = world.mPlayers[i];
        if (player == nullptr)
            continue;
        if (i == 0) {
            player->RegisterHerds();
            player->AssignHerds();
        } else {
            player->RegisterTowns();
            player->AssignTowns();
        }
    }
    // The paths found on the edited map are of no use on the tested one.
    if (gPathManager != nullptr)
        gPathManager->Reset();
    // A second pass, so that the towns of all players are registered and assigned before resource
    // centres or town groups are worked out from them. It starts at 1 because player 0 was given
    // herds, not towns.
    for (unsigned long i = 1; i < count; ++i) {
        VHPlayer* const player = world.mPlayers[i];
        if (player == nullptr)
            continue;
        if (computer.HasComputerPlayer(player))
            computer.RefreshResourceCenters(player);
        else
            player->RefreshTownGroups();
    }
    // The editor turned sight updates off; the game sees again from every unit.
    gSightUpdatesEnabled = 1;
    // The players' civilizations take the mods' traits they stand for (their replacing classes),
    // as a started game's do; their placed units stay as the designer placed them.
    VHModApplyStandingTraits();
    // Runs last, when sight updates are on again and the civilizations have their traits, so the
    // units restart with both in place.
    world.RestartUnits();
}

bool VHApplicationInterfaceServices::SaveTestScenario()
{
    // The scenario folder is made when it is missing.
    FSFileSpec(gStartupVolume + gStartupDirectory + "data\\").CreateDirectory();
    FSFileSpec(gStartupVolume + gStartupDirectory + gScenariosFolder).CreateDirectory();
    // The name and folder must stay the same as in LoadTestScenario, which reads this file back.
    // The answer reflects the save alone; the results of making the folders are not looked at.
    return SaveGame(UString(kTestScenarioName), TMGetTime(), true, UString(gScenariosFolder)) ==
           keseOK;
}

