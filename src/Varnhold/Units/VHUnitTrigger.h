// One trigger of a unit AI script action: conditions that the unit's class answers (0 not met,
// 1 met, 2 met by a goal behind auto waypoints) and the action that each outcome switches to.
#pragma once

#include <cstdint>
#include <vector>

class VHComplexUnit;
class VHUnitAction;

// mMode: every condition must hold, or any one.
constexpr uint8_t kVHTriggerAllOf = 1;
constexpr uint8_t kVHTriggerAnyOf = 2;

class VHUnitTrigger
{
public:
    // 0 (nothing: no mode, or the outcome has no action), 1 (switch to `next`) or 2 (switch, and
    // a condition asked on the way answered 2).
    long Evaluate(VHComplexUnit* unit, VHUnitAction*& next);

    int64_t mID = 0;
    uint8_t mMode = kVHTriggerAllOf;
    std::vector<unsigned long> mConditions;
    // Not owned: actions of the same script; null means "none".
    VHUnitAction* mTrueAction = nullptr;
    VHUnitAction* mFalseAction = nullptr;
};
