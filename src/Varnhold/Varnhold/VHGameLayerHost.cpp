#include "VHGameLayerHost.h"

#include <atomic>

namespace {

VHGameLayerHost gNullHost;
std::atomic<VHGameLayerHost*> gHost{nullptr};

} // namespace

VHGameLayerHost::~VHGameLayerHost() = default;

bool VHGameLayerHost::IsLoadingSavedGame()
{
    return false;
}

bool VHGameLayerHost::IsEditingWithoutGame()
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

VHGameLayerHost& VHGameLayer()
{
    VHGameLayerHost* const host = gHost.load();
    return host != nullptr ? *host : gNullHost;
}

void VHSetGameLayerHost(VHGameLayerHost* host)
{
    gHost.store(host);
}
