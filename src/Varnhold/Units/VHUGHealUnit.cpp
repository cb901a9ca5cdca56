#include "VHUGHealUnit.h"

#include "VHComplexUnit.h"

namespace {

GE3DPoint PositionOf(const VHComplexUnit* unit)
{
    GE3DPoint point;
    if (unit != nullptr)
        unit->GetPosition(point);
    return point;
}

} // namespace

VHUGHealUnit::VHUGHealUnit(VHComplexUnit* patient, bool playerInitiated)
    : VHUGLocation(PositionOf(patient).x, PositionOf(patient).y, PositionOf(patient).z,
                   playerInitiated, false, false, 0.0f, false, 0),
      mPatient(patient)
{
    mKind = kVHGoalHealUnit;
    if (mPatient != nullptr)
        mPatient->Reference();
}

VHUGHealUnit::~VHUGHealUnit()
{
    if (mPatient != nullptr)
        mPatient->Release();
}

VHUnitGoal* VHUGHealUnit::Clone()
{
    return new VHUGHealUnit(mPatient, mPlayerInitiated);
}

void VHUGHealUnit::GetGoalLocation(GE3DPoint& point)
{
    point = mPatient != nullptr ? PositionOf(mPatient) : mLocation;
}

VHUnit* VHUGHealUnit::GetTargetUnit() const
{
    return mPatient;
}

void VHUGHealUnit::ReplaceUnit(VHComplexUnit* oldUnit, VHComplexUnit* newUnit, VHComplexUnit* extra)
{
    VHUGLocation::ReplaceUnit(oldUnit, newUnit, extra);
    if (oldUnit == nullptr || mPatient != oldUnit)
        return;
    if (newUnit != nullptr)
        newUnit->Reference();
    mPatient->Release();
    mPatient = newUnit;
}
