#include "VHApplicationGameLayer.h"

#include "NESynchronousCommunications.h"
#include "VHClient.h"
#include "VHGameOptions.h"
#include "VHGameStateLoader.h"
#include "VHMChatMessages.h"
#include "VHMEconomyOrders.h"
#include "VHMPlayerStateMessages.h"
#include "VHPlayer.h"
#include "VHPreferences.h"
#include "VHTestProbes.h"
#include "VHGameState.h"
#include "VHSmallTables.h"
#include "VHWorld.h"
#include "UShutdown.h"

namespace {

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

UWideString VHApplicationGameLayer::GetLocalPlayerName()
{
    return gPlayerName != nullptr ? *gPlayerName : UWideString();
}

bool VHApplicationGameLayer::WeatherEffectsOn()
{
    return gDisplayWeatherEffects != nullptr && *gDisplayWeatherEffects;
}

void VHApplicationGameLayer::PostReplantFarms(unsigned long unitID)
{
    // Every machine places the site in the same tick and sends its own message; replanting fills
    // only free farm places, so the later ones place nothing more.
    if (gCommunications != nullptr)
        gCommunications->ProcessLocalUserInput(new VHMReplantFarms(static_cast<uint32_t>(unitID)),
                                               255);
}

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
    if (gCommunications != nullptr)
        gCommunications->ProcessLocalUserInput(
            new VHMCivUpgradesPurchased(player, ids, name, static_cast<uint32_t>(nameID)),
            kNESlotNone);
}

void VHApplicationGameLayer::SendChatToAll(const UWideString& text)
{
    if (gCommunications != nullptr)
        gCommunications->ProcessLocalUserInput(new VHMInGameChat(text), kNESlotNone);
}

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
    if (index >= VHColorTable::sTable.size() || VHColorTable::sTable[index] == nullptr)
        return false;
    color = VHGetPlayerColor(index);
    return true;
}

bool VHApplicationGameLayer::CanBuyCivilization()
{
    // The running game's options; before a game starts, the options being staged.
    if (gWorld != nullptr && gWorld->GetMap() != nullptr)
        return !IsEditorOpen() && !gWorld->mGameOptions.mScenarioGame;
    return gGameOptions != nullptr && gGameOptions->CanBuyCivilization();
}
