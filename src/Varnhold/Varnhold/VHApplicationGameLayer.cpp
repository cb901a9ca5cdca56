/*
 * Answers the game model's questions and carries out its requests by forwarding them to the
 * program's globals: the communications object, the world, the staged options, the editor and the
 * test probes. The class adds no fields, so an answer reflects those globals at the moment of the
 * call and can change between two calls. Requests that travel over the network become messages
 * handed to gCommunications, and the pause methods reach the server through NetworkHost. The model
 * gets here through the pointer that VHInstallApplicationGameLayer registers, so that function
 * must run first.
 */
#include "VHApplicationGameLayer.h"

#include "NESynchronousCommunications.h"
#include "NESynchronousServer.h"
#include "VHClient.h"
#include "VHEditorHost.h"
#include "VHGameOptions.h"
#include "VHGameStateLoader.h"
#include "VHMChatMessages.h"
#include "VHMEconomyOrders.h"
#include "VHMPlayerStateMessages.h"
#include "VHModHost.h"
#include "VHModToolkitOverridables.h"
#include "VHPlayer.h"
#include "VHPreferences.h"
#include "VHSessionServices.h"
#include "VHTestProbes.h"
#include "VHGameState.h"
#include "VHSmallTables.h"
#include "VHWorld.h"
#include "UShutdown.h"

namespace {

// The model is given the address of this object, not ownership. Static storage keeps the pointer
// valid until VHRemoveApplicationHosts sets the host back to null.
VHApplicationGameLayer gApplicationGameLayer;

} // namespace

unsigned long gSaveGameMinorVersion = 231;

unsigned long VHApplicationGameLayer::GetSaveGameMinorVersion()
{
    return gSaveGameMinorVersion;
}

void VHApplicationGameLayer::EpochChoicesChanged(long oldCount)
{
    VHEpochChoicesChanged(oldCount);
}

// Returns a copy, or an empty string while no name object exists, so the caller needs no null
// check.
UWideString VHApplicationGameLayer::GetLocalPlayerName()
{
    return gPlayerName != nullptr ? *gPlayerName : UWideString();
}

bool VHApplicationGameLayer::WeatherEffectsOn()
{
    return gDisplayWeatherEffects != nullptr && *gDisplayWeatherEffects;
}

// Without a communications object nothing is posted. The unit ID travels as 32 bits, so a wider
// value would lose its upper bits.
void VHApplicationGameLayer::PostReplantFarms(unsigned long unitID)
{
    // Every machine places the site in the same tick and sends its own message; replanting fills
    // only free farm places, so the later ones place nothing more.
    if (gCommunications != nullptr)
        gCommunications->ProcessLocalUserInput(new VHMReplantFarms(static_cast<uint32_t>(unitID)),
                                               255);
}

// The message constructor takes the IDs before the name, the reverse of this method's order. The
// last argument, which carries the name ID in the purchase message, is 0 in a request.
void VHApplicationGameLayer::SendCivUpgradesRequested(unsigned char player, const UWideString& name,
                                                      const std::vector<unsigned short>& ids)
{
    if (gCommunications != nullptr)
        gCommunications->ProcessLocalUserInput(new VHMCivUpgradesRequested(player, ids, name, 0),
                                               kNESlotHost);
}

void VHApplicationGameLayer::SendCivUpgradesPurchased(unsigned char player, const UWideString& name,
                                                      const std::vector<unsigned short>& ids,
                                                      long nameID)
{
    // The cast makes the name ID unsigned: -1 would go out as 4294967295.
    if (gCommunications != nullptr)
        gCommunications->ProcessLocalUserInput(
            new VHMCivUpgradesPurchased(player, ids, name, static_cast<uint32_t>(nameID)),
            kNESlotNone);
}

void VHApplicationGameLayer::ClearModValues()
{
    VHMod().ClearPropertyValues();
}

void VHApplicationGameLayer::SendChatToAll(const UWideString& text)
{
    if (gCommunications != nullptr)
        gCommunications->ProcessLocalUserInput(new VHMInGameChat(text), kNESlotNone);
}

// The probe takes the tech tree by reference, so both the player and its tree must exist before
// the dereference; otherwise nothing is logged. LogStartState and LogTold keep the same rule.
void VHApplicationGameLayer::LogEpochResearched(VHPlayer* player, long epoch)
{
    if (player != nullptr && player->GetTechTree() != nullptr)
        VHTestFixtureLogEpochResearched(*player->GetTechTree(), epoch);
}

void VHApplicationGameLayer::LogStartState(VHPlayer* player, long epoch)
{
    if (player != nullptr && player->GetTechTree() != nullptr)
        VHTestFixtureLogStartState(*player->GetTechTree(), epoch);
}

void VHApplicationGameLayer::LogTold(VHPlayer* player, long technology, long prerequisite)
{
    if (player != nullptr && player->GetTechTree() != nullptr)
        VHTestFixtureLogTold(*player->GetTechTree(), technology, prerequisite);
}

void VHInstallApplicationGameLayer()
{
    VHSetGameLayerHost(&gApplicationGameLayer);
    VHModInstallToolkitOverridables();
}

void VHApplicationGameLayer::SendGroupCommand(VHGroup* group, VHUnit* target,
                                              unsigned long playerIndex, long kind, long queue)
{
    VHSendGroupCommand(group, target, playerIndex, kind, queue);
}

bool VHApplicationGameLayer::IsLoadingScenario()
{
    return VHGameStateLoader::GetIsLoadingScenario();
}

bool VHApplicationGameLayer::IsLoadingSavedGame()
{
    return gLoadingSavedGame.load();
}

bool VHApplicationGameLayer::IsShuttingDown()
{
    return UShutdownInProgress();
}

bool VHApplicationGameLayer::GetStandardPlayerColor(unsigned long index, GEColor& color)
{
    // The range test must come first, since the second test indexes the table. With 8 entries,
    // index 8 stops here. On false the caller's color is left untouched.
    if (index >= VHColorTable::sTable.size() || VHColorTable::sTable[index] == nullptr)
        return false;
    color = VHGetPlayerColor(index);
    return true;
}

// A world without a map counts as no running game, so the staged options decide then. In a running
// game an open editor or a scenario forbids buying.
bool VHApplicationGameLayer::CanBuyCivilization()
{
    // The running game's options; before a game starts, the options being staged.
    if (gWorld != nullptr && gWorld->GetMap() != nullptr)
        return !IsEditorOpen() && !gWorld->mGameOptions.mScenarioGame;
    return gGameOptions != nullptr && gGameOptions->CanBuyCivilization();
}

namespace {

constexpr long kDeathmatchResources = 4;

// This machine's server when it hosts the game, or null. A single-player game has its host too:
// it is paused as a network game of one machine is.
NESynchronousServer* NetworkHost()
{
    // Callers must handle null: it means no communications, a machine that is not the server, or
    // an object of another type, for which dynamic_cast yields null.
    NESynchronousCommunications* const communications = gCommunications;
    if (communications == nullptr || !communications->IsServer())
        return nullptr;
    return dynamic_cast<NESynchronousServer*>(communications);
}

} // namespace

// Level 4 with mScenarioGame set gives false, as does level 3 without it. The constant is cast to
// a signed type for the running options and an unsigned one for the staged options, to suit each
// comparison.
bool VHApplicationGameLayer::IsDeathmatch()
{
    if (gWorld != nullptr && gWorld->GetMap() != nullptr)
        return gWorld->mGameOptions.mStartingResources == int64_t{kDeathmatchResources} &&
               !gWorld->mGameOptions.mScenarioGame;
    return gGameOptions != nullptr &&
           gGameOptions->mStartingResources == uint64_t{kDeathmatchResources} &&
           !gGameOptions->mScenarioGame;
}

long VHApplicationGameLayer::GetGameMode()
{
    NESynchronousCommunications* const communications = gCommunications;
    if (communications == nullptr)
        return 0;
    // Any nonzero mMultiplayer counts, so both 1 and 3 give 2.
    return communications->mMultiplayer != 0 ? 2 : 1;
}

unsigned char VHApplicationGameLayer::GetOwnNetworkSlot()
{
    return VHLocalNetworkSlot();
}

bool VHApplicationGameLayer::CanPauseNetworkGame()
{
    return NetworkHost() != nullptr;
}

// Reports only a pause held by this machine's own server. On a client NetworkHost is null, so the
// answer is false even while the remote host has paused.
bool VHApplicationGameLayer::IsServerPaused()
{
    const NESynchronousServer* const host = NetworkHost();
    return host != nullptr && host->mPaused != 0;
}

// Does nothing when this machine is not the host; CanPauseNetworkGame makes the same test, so a
// caller can ask beforehand.
void VHApplicationGameLayer::PauseServer()
{
    if (NESynchronousServer* const host = NetworkHost())
        host->PauseGame();
}

void VHApplicationGameLayer::UnpauseServer()
{
    if (NESynchronousServer* const host = NetworkHost())
        host->UnpauseGame();
}

bool VHApplicationGameLayer::IsEditorOpen()
{
    return VHEditor().IsEditorOpen();
}

bool VHApplicationGameLayer::IsEditingWithoutGame()
{
    return VHEditor().IsEditingWithoutGame();
}

bool VHApplicationGameLayer::IsEditingScenario()
{
    return VHEditor().IsEditingScenario();
}

void VHApplicationGameLayer::ClearEditorSelection()
{
    VHEditor().ClearEditorSelection();
}
