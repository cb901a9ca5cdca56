// The heal goal (kind 15): go to a patient and heal it. It is a location goal whose point is the
// patient's position; the healing itself comes with the cargo and transport goals.
#pragma once

#include "VHUGLocation.h"

constexpr long kVHActionHeal = 16001;

class VHUGHealUnit : public VHUGLocation
{
public:
    VHUGHealUnit(VHComplexUnit* patient, bool playerInitiated);
    ~VHUGHealUnit() override;

    VHUnitGoal* Clone() override;
    void GetGoalLocation(GE3DPoint& point) override;
    VHUnit* GetTargetUnit() const override;
    // A swapped patient is followed to its new unit.
    void ReplaceUnit(VHComplexUnit* oldUnit, VHComplexUnit* newUnit, VHComplexUnit* extra) override;

    VHComplexUnit* mPatient; // counted
};
