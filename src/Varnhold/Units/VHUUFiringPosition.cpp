/*
 * Chooses between the unit's own position and the target's by asking IsInReach.
 */
#include "VHUUFiringPosition.h"

#include "VHComplexUnit.h"

void VHGetFiringPosition(VHComplexUnit* unit, VHUnit* target, GE3DPoint& point)
{
    if (unit->IsInReach(target))
        unit->GetPosition(point);
    else
        target->GetPosition(point);
}
