// The least form of an attack subgroup kind: it collects the enemy units inside the scan
// rectangle and asks the path service for a plain route with the subgroup's movement mask.
#pragma once

#include "VHCPAttackSubGroup.h"

class VHCPASGLeastKind : public VHCPAttackSubGroup
{
public:
    using VHCPAttackSubGroup::VHCPAttackSubGroup;
    void CollectTargets(const U2DRectangle<long>& rectangle, bool anyEnemy) override;
    void RequestPath(const U2DPoint<long>& from, const U2DPoint<long>& to) override;
    // Takes a finished route; waits for its units, gathers them, moves to its task in formation,
    // fights what it scans on the way and holds at the task; without units it gives up.
    void Update(unsigned long now) override;
    // The step of the kinds' state machines while their units are asked for (state 1000): an
    // emptied request gives up, a filled one gathers.
    void StepWaitForUnits(unsigned long now);
};
