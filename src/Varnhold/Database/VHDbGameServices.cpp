/*
 * Holds one installed services pointer and a built-in object whose fixed answers stand in while
 * that pointer is null. VHDbServices therefore always yields a usable reference.
 */
#include "VHDbGameServices.h"

#include <atomic>

namespace {

VHDbGameServices gNullServices;
std::atomic<VHDbGameServices*> gServices{nullptr};

} // namespace

VHDbGameServices::~VHDbGameServices() = default;

long VHDbGameServices::GetEpochCount()
{
    return 14;
}

long VHDbGameServices::GetEpochStableID(long epoch)
{
    return epoch;
}

long VHDbGameServices::GetModEpochSource(long)
{
    return -1;
}

long VHDbGameServices::GetSimulationRandom(long low, long)
{
    return low;
}

unsigned long VHDbGameServices::GetScreenWidth()
{
    return 1024;
}

unsigned long VHDbGameServices::GetHotKeyCount()
{
    return 0;
}

UIHotKey* VHDbGameServices::GetHotKey(unsigned long)
{
    return nullptr;
}

VHDbGameServices& VHDbServices()
{
    // Loaded once into a local, so the null test and the dereference see the same pointer even if
    // another thread installs services in between.
    VHDbGameServices* const services = gServices.load();
    return services != nullptr ? *services : gNullServices;
}

void VHDbSetServices(VHDbGameServices* services)
{
    gServices.store(services);
}
