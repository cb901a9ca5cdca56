/*
 * Connects the model to whichever host is installed and supplies neutral behaviour when none is.
 * VHGameLayer looks up the installed pointer on each call and falls back to a static object of the
 * base class, so callers get a usable reference without testing for null. The bodies here also
 * serve as defaults: an implementation that overrides only some of them inherits the rest.
 */
#include "VHGameLayerHost.h"

#include <atomic>

namespace {

VHGameLayerHost gNullHost;
// Atomic, so installing a host on one thread and looking it up on another do not race on the
// pointer. Null stands for gNullHost.
std::atomic<VHGameLayerHost*> gHost{nullptr};

} // namespace

VHGameLayerHost::~VHGameLayerHost() = default;

bool VHGameLayerHost::IsShuttingDown()
{
    return false;
}

bool VHGameLayerHost::IsEditorOpen()
{
    return false;
}

void VHGameLayerHost::ClearEditorSelection() {}

void VHGameLayerHost::ShowSinglePlayerScreen() {}

bool VHGameLayerHost::CanPauseNetworkGame()
{
    return false;
}

bool VHGameLayerHost::IsServerPaused()
{
    return false;
}

void VHGameLayerHost::PauseServer() {}

void VHGameLayerHost::UnpauseServer() {}

void VHGameLayerHost::TakeOwnSlot(unsigned long) {}

void VHGameLayerHost::ClearModValues() {}

long VHGameLayerHost::GetGameMode()
{
    return 0;
}

unsigned char VHGameLayerHost::GetOwnNetworkSlot()
{
    return 255;
}

void VHGameLayerHost::SetLocalPlayer(unsigned long) {}

UWideString VHGameLayerHost::GetLocalPlayerName()
{
    return UWideString();
}

void VHGameLayerHost::ReportLoad(const char*, bool, unsigned long) {}

bool VHGameLayerHost::WeatherEffectsOn()
{
    return false;
}

bool VHGameLayerHost::IsCommunicationsLoading()
{
    return false;
}

bool VHGameLayerHost::GetStandardPlayerColor(unsigned long, GEColor&)
{
    // The colour is left untouched, so a caller has to test the result before using it.
    return false;
}

void VHGameLayerHost::FinishStart() {}

bool VHGameLayerHost::IsLoadingSavedGame()
{
    return false;
}

bool VHGameLayerHost::IsEditingWithoutGame()
{
    return false;
}

bool VHGameLayerHost::IsEditingScenario()
{
    return false;
}

unsigned long VHGameLayerHost::GetSaveGameMinorVersion()
{
    return 0;
}

void VHGameLayerHost::EpochChoicesChanged(long) {}

void VHGameLayerHost::LogEpochResearched(VHPlayer*, long) {}

void VHGameLayerHost::LogStartState(VHPlayer*, long) {}

void VHGameLayerHost::LogTold(VHPlayer*, long, long) {}

bool VHGameLayerHost::LimitsCivilizationPoints()
{
    // The one yes-or-no default that is true: without a game layer, purchases stay limited.
    return true;
}

bool VHGameLayerHost::CanBuyCivilization()
{
    return false;
}

void VHGameLayerHost::SendCivUpgradesRequested(unsigned char, const UWideString&,
                                               const std::vector<unsigned short>&)
{}

void VHGameLayerHost::SendCivUpgradesPurchased(unsigned char, const UWideString&,
                                               const std::vector<unsigned short>&, long)
{}

void VHGameLayerHost::SendChatToAll(const UWideString&) {}

void VHGameLayerHost::PostReplantFarms(unsigned long) {}

bool VHGameLayerHost::IsDeathmatch()
{
    return false;
}

VHGameLayerHost& VHGameLayer()
{
    // Loaded once, so the test and the dereference see the same pointer even if another thread
    // stores null in between.
    VHGameLayerHost* const host = gHost.load();
    return host != nullptr ? *host : gNullHost;
}

void VHSetGameLayerHost(VHGameLayerHost* host)
{
    // The previous host is not deleted, and references already handed out still point to it.
    gHost.store(host);
}

void VHGameLayerHost::SendGroupCommand(VHGroup*, VHUnit*, unsigned long, long, long) {}

bool VHGameLayerHost::IsLoadingScenario()
{
    return false;
}
