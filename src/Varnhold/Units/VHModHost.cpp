#include "VHModHost.h"

#include <atomic>

namespace {

VHModHost gNullModHost;
std::atomic<VHModHost*> gModHost{nullptr};

} // namespace

VHModHost::~VHModHost() = default;

bool VHModHost::HasUnitClassFactory(long)
{
    return false;
}

VHUnitClass* VHModHost::CreateUnitClass(long, const VHDTRecords::VHUnitClassRecord*)
{
    return nullptr;
}

long VHModHost::GetUnitNumber(long, long)
{
    return 0;
}

long VHModHost::GetEpochCount()
{
    return kVHBaseEpochCount;
}

long VHModHost::GetOwnEpochCount()
{
    return kVHBaseEpochCount;
}

long VHModHost::GetEpochSource(long)
{
    return -1;
}

bool VHModHost::HandlesEvent(long)
{
    return false;
}

void VHModHost::AnnounceUnitDamaged(VHUnit*, VHUnit*, long) {}
void VHModHost::AnnounceUnitKilled(VHComplexUnit*, VHComplexUnit*) {}

VHModHost& VHMod()
{
    VHModHost* const host = gModHost.load();
    return host != nullptr ? *host : gNullModHost;
}

void VHSetModHost(VHModHost* host)
{
    gModHost.store(host);
}
