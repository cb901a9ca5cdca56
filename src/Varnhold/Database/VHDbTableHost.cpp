/*
 * Holds one installed host pointer and a built-in host that answers while the pointer is null, so
 * table code can call VHDbTables without a null test.
 */
#include "VHDbTableHost.h"

#include <atomic>

namespace {

VHDbTableHost gNullHost;
std::atomic<VHDbTableHost*> gHost{nullptr};

} // namespace

VHDbTableHost::~VHDbTableHost() = default;

bool VHDbTableHost::HasPlayer(unsigned long)
{
    return false;
}

bool VHDbTableHost::IsHumanPlayer(unsigned long)
{
    return false;
}

long VHDbTableHost::GetDifficultyLevel()
{
    return 0;
}

bool VHDbTableHost::HasUnitSet(unsigned long)
{
    return false;
}

bool VHDbTableHost::UnitSetContains(unsigned long, unsigned long)
{
    return false;
}

VHUnitClass* VHDbTableHost::GetUnitClass(long)
{
    return nullptr;
}

bool VHDbTableHost::UnitClassCanBeAttacked(VHUnitClass*)
{
    return false;
}

long VHDbTableHost::GetUnitClassFamily(VHUnitClass*)
{
    // No family is -1, because 0 could be taken for a real damage-table row.
    return -1;
}

VHButtonObject* VHDbTableHost::GetUnitClassButton(VHUnitClass*)
{
    return nullptr;
}

void VHDbTableHost::SetGameSpeed(float) {}

VHDbTableHost& VHDbTables()
{
    // One load serves both the test and the dereference, so a concurrent change of host cannot
    // slip a null in between.
    VHDbTableHost* const host = gHost.load();
    return host != nullptr ? *host : gNullHost;
}

void VHDbSetTableHost(VHDbTableHost* host)
{
    gHost.store(host);
}
