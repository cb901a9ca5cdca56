/*
 * Lets a unit fire at a fixed point on the ground. GetDestination and the weapon-range condition
 * both ask the unit whether it reaches the point's tile: if so it stays where it is, else the
 * point itself becomes its destination. Start begins the initial attack action, Step then acts by
 * the unit's current action, and EvaluateCondition answers the questions about the attack. The
 * point is the one thing this class adds to the base goal's state.
 */
#include "VHUGAttackGround.h"

#include <cmath>
#include <cstring>

#include "FSFile.h"
#include "UWideString.h"
#include "VHComplexUnit.h"
#include "VHModOverridables.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitHelpers.h"

namespace {

// The signature has to match StepBody's, for Step calls whatever the slot holds through this type.
typedef void (*StepFunction)(VHUGAttackGround*, VHComplexUnit*);
VHModOverridable* const sStep = gVHModOverridables.Add(
    "VHUGAttackGround::Step", kVHOverridableSimulation, &VHUGAttackGround::StepBody);

// The conditions of the attack-ground goal.
enum : unsigned long
{
    kAttacksGround = 1009,
    kReadyToFireAgain = 2031,
    kAttackerIsRangedUnit = 2033,
    kLocationInsideFiringArch = 2053,
    kLocationInWeaponRange = 2054,
};

// Rounds down, where a plain cast would round towards zero: 3.7 gives tile 3, and -0.5 gives -1
// rather than 0.
long FloorTile(float value)
{
    return static_cast<long>(std::floor(value));
}

} // namespace

VHUGAttackGround::VHUGAttackGround(const GE3DPoint& location, bool playerInitiated)
    : VHUnitGoal(kVHGoalAttackGround, playerInitiated), mLocation(location)
{}

VHUGAttackGround::~VHUGAttackGround() = default;

void VHUGAttackGround::GetDestination(VHComplexUnit* unit, GE3DPoint& point)
{
    // In reach, the unit's own position is the answer, so that it need not move to fire.
    if (unit->CanReachTile(FloorTile(mLocation.x), FloorTile(mLocation.y)))
        unit->GetPosition(point);
    else
        point = mLocation;
    // A unit of an active group has the group adjust the point once active groups plan orders.
}

VHUnitGoal* VHUGAttackGround::Clone()
{
    // The copy gets the point and the player flag; path attempts counted so far are not handed on.
    return new VHUGAttackGround(mLocation, mPlayerInitiated);
}

void VHUGAttackGround::DumpOutOfSynch(std::FILE* file)
{
    std::fprintf(file, "OUT OF SYNCH DUMP:  Attack Ground Location(%6.6f, %6.6f, %6.6f)\n",
                 static_cast<double>(mLocation.x), static_cast<double>(mLocation.y),
                 static_cast<double>(mLocation.z));
}

int64_t VHUGAttackGround::GetOutOfSynchChecksum()
{
    // Summed unsigned, so that an overflow wraps instead of being undefined.
    uint64_t sum = static_cast<uint64_t>(VHUnitGoal::GetOutOfSynchChecksum());
    for (const float value : {mLocation.x, mLocation.y, mLocation.z})
        sum += static_cast<uint64_t>(static_cast<int64_t>(VHFloatBits(value)));
    return static_cast<int64_t>(sum);
}

void VHUGAttackGround::GetDebugLine(UWideString& text)
{
    VHAppendFormatted(text, " attack grnd %.2f,%.2f:", static_cast<double>(mLocation.x),
                      static_cast<double>(mLocation.y));
}

void VHUGAttackGround::GetDebugText(UWideString& text)
{
    VHAppendFormatted(text, "Attack Ground %.2f,%.2f\n", static_cast<double>(mLocation.x),
                      static_cast<double>(mLocation.y));
}

void VHUGAttackGround::GetGoalLocation(GE3DPoint& point)
{
    point = mLocation;
}

long VHUGAttackGround::GetStartAction()
{
    return kVHActionCheckRange;
}

void VHUGAttackGround::Step(VHComplexUnit* unit)
{
    sStep->Get<StepFunction>()(this, unit);
}

void VHUGAttackGround::StepBody(VHUGAttackGround* goal, VHComplexUnit* unit)
{
    switch (unit->GetActionID()) {
    case 2001:
    case kVHActionAttackLocation: VHFireAtAttackFrame(goal, unit); break;
    case kVHActionFaceLocation:
        unit->mPhysicsAction = 1;
        unit->DropPath();
        break;
    default: break;
    }
}

ESResult VHUGAttackGround::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    // The base's part comes first, then x, y and z, in the order in which Save writes them. A
    // failed read returns at once and can leave the point partly filled.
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
    // Told after StartAction, so that the class finds the new action already set.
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

bool VHUGAttackGround::EvaluateCondition(VHComplexUnit* unit, unsigned long condition)
{
    switch (condition) {
    case kAttacksGround: return unit->mUnitClass->mCanAttackGround;
    case kReadyToFireAgain: return unit->mReloadTimer == 0;
    case kAttackerIsRangedUnit: {
        const VHUnitClassUpgrade* const upgrade = unit->GetUpgrade();
        // An upgrade's range replaces the class's, it is not added to it. A range of exactly 1
        // does not count as ranged.
        return (upgrade != nullptr ? upgrade->mRange : unit->mUnitClass->mRange) > 1.0f;
    }
    case kLocationInsideFiringArch: return unit->mUnitClass->FacesPoint(unit, mLocation, true);
    case kLocationInWeaponRange:
        return unit->CanReachTile(FloorTile(mLocation.x), FloorTile(mLocation.y));
    default: return VHUnitGoal::EvaluateCondition(unit, condition);
    }
}

// Nothing to exchange: the goal holds a point and no unit.
void VHUGAttackGround::ReplaceUnit(VHComplexUnit*, VHComplexUnit*, VHComplexUnit*) {}

bool VHUGAttackGround::Suits(VHUnit* unit)
{
    return unit != nullptr && unit->mUnitClass != nullptr &&
           unit->mUnitClass->mProjectileClass != nullptr;
}
