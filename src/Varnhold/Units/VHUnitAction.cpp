#include "VHUnitAction.h"

#include "VHUnitTrigger.h"

VHUnitAction::~VHUnitAction()
{
    for (VHUnitTrigger* const trigger : mTriggers)
        delete trigger;
}

VHUnitScript* VHUnitAction::GetScript(const UString&)
{
    return nullptr;
}

long VHUnitAction::Evaluate(VHComplexUnit* unit, VHUnitAction*& next)
{
    for (VHUnitTrigger* const trigger : mTriggers) {
        const long result = trigger->Evaluate(unit, next);
        if (result != 0)
            return result;
    }
    return 0;
}
