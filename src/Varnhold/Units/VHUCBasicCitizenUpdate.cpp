/*
 * Takes the tick length, at least 1, off a citizen's work timer; when nothing is left and the
 * action is one of the two below, the current goal, if there is one, works.
 */
#include "VHComplexUnit.h"
#include "VHSimulationHost.h"
#include "VHUCBasicCitizen.h"
#include "VHUnitGoal.h"

namespace {

constexpr int64_t kRepairBuilding = 4002;
constexpr int64_t kGatherResource = 4004;

} // namespace

void VHUCBasicCitizen::UpdateCitizen(VHComplexUnit* unit)
{
    const unsigned long tick = VHSimulation().GetTickLength();
    unit->mWorkTimer -= tick > 0 ? static_cast<int64_t>(tick) : 1;
    if (unit->mWorkTimer > 0)
        return;
    unit->mWorkTimer = 0;
    const int64_t action = unit->GetActionID();
    if ((action == kRepairBuilding || action == kGatherResource) && unit->mCurrentGoal != nullptr)
        unit->mCurrentGoal->Work(unit);
}
