// The goal factory: the empty goal of each kind that a saved queue names. Each goal kind adds its
// line here when it is built.
#include "VHUGLocation.h"
#include "VHUnitGoal.h"

namespace {

VHUnitGoal* MakeEmptyGoal(unsigned char kind)
{
    switch (kind) {
    case kVHGoalLocation: return new VHUGLocation(false, false, false, 0);
    default: return nullptr;
    }
}

} // namespace

VHUnitGoal* VHUnitGoal::CreateGoal(unsigned char kind)
{
    VHUnitGoal* const goal = MakeEmptyGoal(kind);
    if (goal != nullptr)
        goal->mGoalNumber = --sGoalCounter;
    return goal;
}
