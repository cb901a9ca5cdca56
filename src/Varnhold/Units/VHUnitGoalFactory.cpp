// The goal factory: the empty goal of each kind that a saved queue names. Each goal kind adds its
// line here when it is built.
#include "VHUGAttackGround.h"
#include "VHUGAttackUnit.h"
#include "VHUGBuildRepair.h"
#include "VHUGCastCalamity.h"
#include "VHUGExplore.h"
#include "VHUGGather.h"
#include "VHUGHealUnit.h"
#include "VHUGLoadGarrison.h"
#include "VHUGLoadTransport.h"
#include "VHUGLocation.h"
#include "VHUGPatrol.h"
#include "VHUGUnloadTransport.h"
#include "VHUnitGoal.h"

namespace {

// Null targets, false flags and a default point only stand in until the caller loads the saved
// goal. A kind byte with no case here, such as 5, gives null, so the result must be tested before
// use.
VHUnitGoal* MakeEmptyGoal(unsigned char kind)
{
    switch (kind) {
    case kVHGoalLocation: return new VHUGLocation(false, false, false, 0);
    case kVHGoalAttackUnit: return new VHUGAttackUnit(nullptr, nullptr, false, false);
    case kVHGoalAttackGround: return new VHUGAttackGround(GE3DPoint(), false);
    case kVHGoalBuildRepair: return new VHUGBuildRepair(nullptr, nullptr, false);
    case kVHGoalGather: return new VHUGGather(nullptr, nullptr, false);
    case kVHGoalLoadTransport: return new VHUGLoadTransport(false);
    case kVHGoalUnloadTransport: return new VHUGUnloadTransport(false);
    case kVHGoalLoadGarrison: return new VHUGLoadGarrison(false);
    case kVHGoalPatrol: return new VHUGPatrol(false);
    case kVHGoalExplore: return new VHUGExplore(false);
    case kVHGoalCastCalamity: return new VHUGCastCalamity(false);
    case kVHGoalHealUnit: return new VHUGHealUnit(false);
    default: return nullptr;
    }
}

} // namespace

VHUnitGoal* VHUnitGoal::CreateGoal(unsigned char kind)
{
    VHUnitGoal* const goal = MakeEmptyGoal(kind);
    // The base constructor has already counted this goal. With the counter at 41 it moves the
    // counter to 42 and numbers the goal 42; the decrement sets both back to 41. A kind that made
    // no goal counted nothing, so a decrement then would make a later goal repeat a number.
    if (goal != nullptr)
        goal->mGoalNumber = --sGoalCounter;
    return goal;
}
