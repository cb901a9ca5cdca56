#include "VHUGAttackGround.h"

#include "FSFile.h"
#include "VHComplexUnit.h"
#include "VHUnitClass.h"

VHUGAttackGround::VHUGAttackGround(const GE3DPoint& location, bool playerInitiated)
    : VHUnitGoal(kVHGoalAttackGround, playerInitiated), mLocation(location)
{}

VHUGAttackGround::~VHUGAttackGround() = default;

VHUnitGoal* VHUGAttackGround::Clone()
{
    return new VHUGAttackGround(mLocation, mPlayerInitiated);
}

void VHUGAttackGround::GetGoalLocation(GE3DPoint& point)
{
    point = mLocation;
}

long VHUGAttackGround::GetStartAction()
{
    return kVHActionCheckRange;
}

ESResult VHUGAttackGround::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    ESResult result = VHUnitGoal::Load(major, minor, file);
    if (result != keseOK)
        return result;
    if ((result = file.Read(mLocation.x)) != keseOK ||
        (result = file.Read(mLocation.y)) != keseOK || (result = file.Read(mLocation.z)) != keseOK)
        return result;
    return keseOK;
}

void VHUGAttackGround::Start(VHComplexUnit* unit)
{
    unit->StartAction(kVHActionInitialAttackState);
    if (unit->mUnitClass != nullptr)
        unit->mUnitClass->ActionChanged(unit);
}

ESResult VHUGAttackGround::Save(unsigned long major, unsigned long minor, FSFile& file)
{
    ESResult result = VHUnitGoal::Save(major, minor, file);
    if (result != keseOK)
        return result;
    if ((result = file.Write(mLocation.x)) != keseOK ||
        (result = file.Write(mLocation.y)) != keseOK ||
        (result = file.Write(mLocation.z)) != keseOK)
        return result;
    return keseOK;
}

void VHUGAttackGround::ReplaceUnit(VHComplexUnit*, VHComplexUnit*, VHComplexUnit*) {}

bool VHUGAttackGround::Suits(VHUnit* unit)
{
    return unit != nullptr && unit->mUnitClass != nullptr &&
           unit->mUnitClass->mProjectileClass != nullptr;
}
