#include "VHApplicationGameLayer.h"

#include "NESynchronousCommunications.h"
#include "VHClient.h"
#include "VHGameOptions.h"
#include "VHMEconomyOrders.h"
#include "VHPlayer.h"
#include "VHPreferences.h"
#include "VHTestProbes.h"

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
