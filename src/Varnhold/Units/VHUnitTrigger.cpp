#include "VHUnitTrigger.h"

#include "VHComplexUnit.h"
#include "VHUnitClass.h"

long VHUnitTrigger::Evaluate(VHComplexUnit* unit, VHUnitAction*& next)
{
    VHUnitClass* const unitClass = unit->mUnitClass;
    bool outcome = false;
    bool sawTwo = false;
    if (mMode == kVHTriggerAllOf) {
        outcome = true;
        for (const unsigned long condition : mConditions) {
            const long answer = unitClass->EvaluateCondition(unit, condition);
            if (answer == 2)
                sawTwo = true;
            if (answer == 0) {
                outcome = false;
                break;
            }
        }
    } else if (mMode == kVHTriggerAnyOf) {
        for (const unsigned long condition : mConditions) {
            const long answer = unitClass->EvaluateCondition(unit, condition);
            if (answer == 2)
                sawTwo = true;
            if (answer != 0) {
                outcome = true;
                break;
            }
        }
    } else {
        return 0;
    }
    VHUnitAction* const action = outcome ? mTrueAction : mFalseAction;
    if (action == nullptr)
        return 0;
    next = action;
    return sawTwo ? 2 : 1;
}
