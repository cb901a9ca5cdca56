#include "VHSimulationHost.h"

#include <atomic>

namespace {

VHSimulationHost gNullHost;
std::atomic<VHSimulationHost*> gHost{nullptr};

} // namespace

VHSimulationHost::~VHSimulationHost() = default;

unsigned long VHSimulationHost::GetGameTime()
{
    return 0;
}

unsigned long VHSimulationHost::GetTickLength()
{
    return 0;
}

long VHSimulationHost::GetRandom(long low, long)
{
    return low;
}

float VHSimulationHost::GetRandom(float low, float)
{
    return low;
}

double VHSimulationHost::GetRandom()
{
    return 0.0;
}

long VHSimulationHost::GetTickRandomBit()
{
    return 0;
}

long VHSimulationHost::GetUnitSwapKind(VHComplexUnit*)
{
    return 0;
}

VHPhysicsModel* VHSimulationHost::GetPhysicsModel(long)
{
    return nullptr;
}

bool VHSimulationHost::GetCalamityUnitSet(long, long&)
{
    return false;
}

void VHSimulationHost::RemoveCargoWeight(VHComplexUnit*, long) {}
void VHSimulationHost::RemoveAirport(VHComplexUnit*, long) {}
void VHSimulationHost::ClearAirportQueue(VHComplexUnit*, long) {}

VHSimulationHost& VHSimulation()
{
    VHSimulationHost* const host = gHost.load();
    return host != nullptr ? *host : gNullHost;
}

void VHSetSimulationHost(VHSimulationHost* host)
{
    gHost.store(host);
}
