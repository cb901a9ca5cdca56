/*
 * Sends a unit to a point and can have it end up facing a set yaw. Start picks between moving,
 * turning and idling by comparing the unit's position with the target. EvaluateCondition then
 * answers the facing questions, and FaceYaw settles the final heading. The fields are also saved
 * by file version and fed into the out-of-synch checksum and dump.
 */
#include "VHUGLocation.h"

#include <cmath>
#include <cstring>

#include "FSFile.h"
#include "UMFastMath.h"
#include "UWideString.h"
#include "VHComplexUnit.h"
#include "VHUnitClass.h"
#include "VHUnitHelpers.h"

const char* const VHUGLocation::sData = "VHUGLocation-Data";

// The most common goal takes the pool's small block, two of them sharing three cache lines.
static_assert(sizeof(VHUGLocation) <= VHUnitGoal::kSmallBlockSize);

namespace {

// The single-precision pi, two pi and one degree that the facing test compares with.
constexpr double kVHPi = 3.1415927410125732;
constexpr double kVHTwoPi = 6.2831854820251465;
constexpr double kVHOneDegree = 0.01745329238474369;

// Returns the float's raw bit pattern, not its rounded value, so the checksum notices even the
// smallest difference: 1.0 gives 1065353216. Copying the bytes avoids reading a float through an
// integer pointer, which the language does not allow.
int32_t Bits(float value)
{
    int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

// The other constructors all end up here. Group movement is no parameter and starts out false, so
// whoever needs it sets it afterwards.
VHUGLocation::VHUGLocation(float x, float y, float z, bool playerInitiated, bool forcedMove,
                           bool shouldFace, float yaw, bool autoWaypoint,
                           unsigned char groupPathState)
    : VHUnitGoal(kVHGoalLocation, playerInitiated), mLocation(x, y, z), mYaw(yaw),
      mForcedMove(forcedMove), mShouldFace(shouldFace), mIsAutoWaypoint(autoWaypoint),
      mUseGroupMovement(false), mGroupPathState(groupPathState)
{}

VHUGLocation::VHUGLocation(const GE2DPoint& point, bool playerInitiated, bool forcedMove,
                           bool shouldFace, float yaw, bool autoWaypoint,
                           unsigned char groupPathState)
    : VHUGLocation(point.x, point.y, 0.0f, playerInitiated, forcedMove, shouldFace, yaw,
                   autoWaypoint, groupPathState)
{}

// The point is read at once, so it must not be null.
VHUGLocation::VHUGLocation(const GE3DPoint* point, bool playerInitiated, bool forcedMove,
                           bool shouldFace, float yaw, bool autoWaypoint,
                           unsigned char groupPathState)
    : VHUGLocation(point->x, point->y, point->z, playerInitiated, forcedMove, shouldFace, yaw,
                   autoWaypoint, groupPathState)
{}

VHUGLocation::VHUGLocation(bool playerInitiated, bool forcedMove, bool autoWaypoint,
                           unsigned char groupPathState)
    : VHUGLocation(0.0f, 0.0f, 0.0f, playerInitiated, forcedMove, false, 0.0f, autoWaypoint,
                   groupPathState)
{}

VHUGLocation::~VHUGLocation() = default;

VHUnitGoal* VHUGLocation::Clone()
{
    VHUGLocation* const clone =
        new VHUGLocation(mLocation.x, mLocation.y, mLocation.z, mPlayerInitiated, mForcedMove,
                         mShouldFace, mYaw, mIsAutoWaypoint, mGroupPathState);
    // No constructor takes this flag, so it has to be copied by hand or the clone would lose it.
    clone->mUseGroupMovement = mUseGroupMovement;
    return clone;
}

void VHUGLocation::DumpOutOfSynch(std::FILE* file)
{
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGLocation - Location is (%6.6f, %6.6f, %6.6f)\n",
                 static_cast<double>(mLocation.x), static_cast<double>(mLocation.y),
                 static_cast<double>(mLocation.z));
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGLocation - Yaw is %6.6f\n",
                 static_cast<double>(mYaw));
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGLocation - Forced Move Flag is %d\n",
                 static_cast<int>(mForcedMove));
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGLocation - Should Face Flag is %d\n",
                 static_cast<int>(mShouldFace));
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGLocation - Is Auto Waypoint Flag is %d\n",
                 static_cast<int>(mIsAutoWaypoint));
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGLocation - Use Group Movement Flag is %d\n",
                 static_cast<int>(mUseGroupMovement));
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGLocation - Group Path State is %d\n",
                 static_cast<int>(mGroupPathState));
}

int64_t VHUGLocation::GetOutOfSynchChecksum()
{
    uint64_t sum = static_cast<uint64_t>(VHUnitGoal::GetOutOfSynchChecksum());
    // A negative float has its top bit set and gives a negative integer, which is sign-extended
    // before the unsigned, wrapping addition. Each machine must do this alike for the sums to
    // agree.
    for (const float value : {mLocation.x, mLocation.y, mLocation.z, mYaw})
        sum += static_cast<uint64_t>(static_cast<int64_t>(Bits(value)));
    for (const uint8_t byte : {static_cast<uint8_t>(mForcedMove), static_cast<uint8_t>(mShouldFace),
                               static_cast<uint8_t>(mIsAutoWaypoint),
                               static_cast<uint8_t>(mUseGroupMovement), mGroupPathState})
        sum += byte;
    return static_cast<int64_t>(sum);
}

void VHUGLocation::GetDebugLine(UWideString& text)
{
    VHAppendFormatted(text, "loc %.2f,%.2f,%.2f: auto(%d)", static_cast<double>(mLocation.x),
                      static_cast<double>(mLocation.y), static_cast<double>(mLocation.z),
                      static_cast<int>(mIsAutoWaypoint));
}

void VHUGLocation::GetDebugText(UWideString& text)
{
    // An attack-move is the opposite of a forced move, which is why that flag is printed inverted.
    VHAppendFormatted(text,
                      "Location: %.2f,%.2f,%.2f\nAutoWaypoint:%s\nYaw:%.4f\nAttackMove:%s\n"
                      "ShouldFace:%s\n",
                      static_cast<double>(mLocation.x), static_cast<double>(mLocation.y),
                      static_cast<double>(mLocation.z), mIsAutoWaypoint ? "true" : "false",
                      static_cast<double>(mYaw), mForcedMove ? "false" : "true",
                      mShouldFace ? "true" : "false");
}

void VHUGLocation::GetGoalLocation(GE3DPoint& point)
{
    point = mLocation;
}

long VHUGLocation::GetStartAction()
{
    // This is the general answer. Start may choose turning or idling instead when the unit is
    // already there.
    return kVHActionPrepareToMove;
}

ESResult VHUGLocation::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    ESResult result = VHUnitGoal::Load(major, minor, file);
    if (result != keseOK)
        return result;
    if ((result = file.Read(mLocation.x)) != keseOK ||
        (result = file.Read(mLocation.y)) != keseOK || (result = file.Read(mLocation.z)) != keseOK)
        return result;
    // Each field is read only from files new enough to hold it: version 0.14 has no forced-move
    // flag, 0.15 has one, and any major version above 0 has them all. A field that is skipped
    // keeps the value it had before loading.
    if ((major > 0 || minor > 14) && (result = file.Read(mForcedMove)) != keseOK)
        return result;
    // Yaw and the facing flag arrived together, from minor version 26 on.
    if (major > 0 || minor > 25) {
        if ((result = file.Read(mYaw)) != keseOK || (result = file.Read(mShouldFace)) != keseOK)
            return result;
    }
    if ((major > 0 || minor > 134) && (result = file.Read(mIsAutoWaypoint)) != keseOK)
        return result;
    if ((major > 0 || minor > 172) && (result = file.Read(mUseGroupMovement)) != keseOK)
        return result;
    return keseOK;
}

ESResult VHUGLocation::Save(unsigned long major, unsigned long minor, FSFile& file)
{
    ESResult result = VHUnitGoal::Save(major, minor, file);
    if (result != keseOK)
        return result;
    // The order must stay the one Load reads. The group path state is not stored, so a loaded goal
    // keeps the one it was constructed with. The first failed write ends the save.
    if ((result = file.Write(mLocation.x)) != keseOK ||
        (result = file.Write(mLocation.y)) != keseOK ||
        (result = file.Write(mLocation.z)) != keseOK ||
        (result = file.Write(mForcedMove)) != keseOK || (result = file.Write(mYaw)) != keseOK ||
        (result = file.Write(mShouldFace)) != keseOK ||
        (result = file.Write(mIsAutoWaypoint)) != keseOK ||
        (result = file.Write(mUseGroupMovement)) != keseOK)
        return result;
    return keseOK;
}

void VHUGLocation::Start(VHComplexUnit* unit)
{
    VHUnitClass* const unitClass = unit->mUnitClass;
    long action = kVHActionPrepareToMove;
    GE3DPoint position;
    unit->GetPosition(position);
    const bool aircraft = unitClass != nullptr && (unitClass->mPathFlags & kVHPathAir) != 0;
    // The comparison is exact in all three coordinates, so a unit even slightly off the point
    // still moves. Aircraft are left out and always prepare to move, even when already at the
    // point.
    if (!aircraft && position.x == mLocation.x && position.y == mLocation.y &&
        position.z == mLocation.z) {
        action = mShouldFace ? kVHActionTurnToUnitFacing : kVHActionIdle;
    } else if (!aircraft && !mForcedMove) {
        // An attack-move searches for targets at once.
        unit->mTargetSearchTimer = 0;
    }
    unit->StartAction(action);
    // The class is told after the action has started, so it finds the new action in place.
    if (unitClass != nullptr)
        unitClass->ActionChanged(unit);
}

bool VHUGLocation::EvaluateCondition(VHComplexUnit* unit, unsigned long condition)
{
    switch (condition) {
    case kVHConditionUnitFacingNotRequired:
        // A unit with more than one goal in this queue need not turn here, because it will be
        // moving on. Only at the last stop does the yaw matter.
        return !mShouldFace || unit->GetQueueGoals(0).size() > 1;
    // This question has an effect: once the unit is close enough, asking it also sets the heading.
    case kVHConditionCompletedUnitFacing: return FaceYaw(unit);
    default: return false;
    }
}

// The goal holds a point and no units, so there is nothing to exchange.
void VHUGLocation::ReplaceUnit(VHComplexUnit*, VHComplexUnit*, VHComplexUnit*) {}

bool VHUGLocation::Suits(VHUnit*)
{
    return true;
}

bool VHUGLocation::IsAutoWaypoint() const
{
    return mIsAutoWaypoint;
}

bool VHUGLocation::FaceYaw(VHComplexUnit* unit)
{
    // The difference is brought back into one half turn either way, so that headings on both sides
    // of the wrap compare as close. A heading of 3.1 and a yaw of -3.1 differ by 6.2, which
    // becomes about -0.083. One correction is enough while both angles lie within half a turn of
    // zero.
    double difference = static_cast<double>(unit->GetHeading()) - static_cast<double>(mYaw);
    if (difference < -kVHPi)
        difference += kVHTwoPi;
    else if (difference > kVHPi)
        difference -= kVHTwoPi;
    const bool facing = std::fabs(difference) <= kVHOneDegree;
    if (facing) {
        // Within one degree the unit is set exactly to the yaw, with pitch and roll at zero, so
        // the remaining error does not stay. Working on a copy keeps the rest of the
        // transformation.
        GETransformation transformation = unit->mPhysicalModel.mTransformation;
        transformation.SetOrientationYPR(mYaw, 0.0f, 0.0f);
        unit->SetTransformation(transformation, true);
    }
    return facing;
}

VHUGLocation* VHAsLocationGoal(VHUnitGoal* goal)
{
    // Null comes back both for a null goal and for a goal of another type.
    return goal != nullptr ? dynamic_cast<VHUGLocation*>(goal) : nullptr;
}
