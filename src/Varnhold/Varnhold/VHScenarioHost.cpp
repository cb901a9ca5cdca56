/*
 * Supplies the scenario seam's default answers and the slot that holds the installed host. Callers
 * go through VHScenario() and need no null check: until a host is installed, they reach gNullHost,
 * which runs the base class's bodies.
 */
#include "VHScenarioHost.h"

#include <atomic>

namespace {

VHScenarioHost gNullHost;
std::atomic<VHScenarioHost*> gHost{nullptr};

} // namespace

VHScenarioHost::~VHScenarioHost() = default;

ESResult VHScenarioHost::LoadEvents(FSFileSpec*, FSFileSpec*)
{
    return keseOK;
}

bool VHScenarioHost::HasEvent(long)
{
    return false;
}

void VHScenarioHost::GetEventEffects(long, std::vector<VHScenarioEffect>& effects)
{
    // Cleared so that a reused vector does not keep the effects of an earlier row.
    effects.clear();
}

bool VHScenarioHost::GetEffect(unsigned long, VHScenarioEffect&)
{
    return false;
}

ESResult VHScenarioHost::ApplyAttributeToClass(unsigned long, VHPlayer*, long)
{
    return keseNotFound;
}

void VHScenarioHost::TriggerEvent(long, long, long, VHPlayer*, VHComplexUnit*) {}

void VHScenarioHost::GetScenarioAreas(std::vector<VHSMArea*>& areas)
{
    areas.clear();
}

void VHScenarioHost::SetLastChatText(const UWideString&) {}

ESResult VHScenarioHost::ListScenarioMedia(const UString&, const UWideString&,
                                           std::vector<VHScenarioMediaFile>&, UWideString&)
{
    return keseOK;
}

ESResult VHScenarioHost::ConvertUnits(long, long, long, long)
{
    return keseNotFound;
}

VHScenarioHost& VHScenario()
{
    // Loaded once into a local, so the null test and the dereference see the same pointer even if
    // the host is changed in between.
    VHScenarioHost* const host = gHost.load();
    return host != nullptr ? *host : gNullHost;
}

void VHSetScenarioHost(VHScenarioHost* host)
{
    gHost.store(host);
}
