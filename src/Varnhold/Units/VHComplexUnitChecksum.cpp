// The complex unit's share of the out-of-synch checksum and its block of the out-of-synch dump,
// with which machines of a lock-step game find where their worlds went apart. Floats enter the
// checksum by their bit patterns, never by value.
#include "VHComplexUnit.h"

#include <cstring>

#include "UPrefetch.h"
#include "VHAreaEffect.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHUGLocation.h"
#include "VHUnitAction.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitGoal.h"

namespace {

// The type Get is asked for in OutOfSynchDump, so it has to match the signature of
// OutOfSynchDumpBody exactly: the unit comes first as a plain argument, not as this.
typedef void (*DumpFunction)(VHComplexUnit*, std::FILE*, unsigned long);
// Registered during static initialization under a fixed name. OutOfSynchDump calls the body
// through this entry, so a registered replacement runs in its place. The kind is presentation,
// unlike the reach tests of this class, which are registered as simulation.
VHModOverridable* const sOutOfSynchDump =
    gVHModOverridables.Add("VHComplexUnit::OutOfSynchDump", kVHOverridablePresentation,
                           &VHComplexUnit::OutOfSynchDumpBody);

// Bits to be combined: 1 + 2 + 32 = 35 sums hit points, motion and goals and leaves out the area
// effects. GetChecksum also hands the whole mask on to VHUnit::GetChecksum. Machines can compare
// sums only if they passed the same mask.
constexpr unsigned long kVHChecksumHitPoints = 1;
constexpr unsigned long kVHChecksumMotion = 2;
constexpr unsigned long kVHChecksumAreaEffects = 8;
constexpr unsigned long kVHChecksumGoals = 32;

// A float's bit pattern read as a signed 32-bit integer, widened.
uint64_t Bits(float value)
{
    // memcpy reads the bits without breaking the aliasing rules, and nothing is rounded. 1.0f
    // gives 0x3F800000, which is 1065353216. Values that compare equal can still differ here: 0.0f
    // gives 0, while -0.0f gives the sign bit alone.
    int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // The step through int64_t extends the sign: -1.0f has the pattern 0xBF800000 and becomes
    // 0xFFFFFFFFBF800000. Widening as unsigned would change the upper half of the sum, which shows
    // wherever unsigned long has 64 bits.
    return static_cast<uint64_t>(static_cast<int64_t>(bits));
}

// Marks the dump's lines so that they can be picked out of a shared log. It is written with fputs
// or through %s, never pasted into a format.
const char* const kPrefix = "OUT OF SYNCH DUMP:  ";

// The format must hold exactly one conversion for a long. With only long and double to choose
// from, an int or long long argument would be ambiguous, which is why the callers cast.
void Line(std::FILE* file, const char* format, long value)
{
    std::fputs(kPrefix, file);
    std::fprintf(file, format, value);
}

void Line(std::FILE* file, const char* format, double value)
{
    std::fputs(kPrefix, file);
    std::fprintf(file, format, value);
}

// Has its own name, apart from the Line overloads, because a size_t needs %zu in the format.
void LineCount(std::FILE* file, const char* format, size_t value)
{
    std::fputs(kPrefix, file);
    std::fprintf(file, format, value);
}

// Asks the goal for its location instead of reading a member, so every kind of goal is printed in
// the same three lines. The goal must not be null.
void GoalLocation(std::FILE* file, VHUnitGoal* goal)
{
    GE3DPoint point;
    goal->GetGoalLocation(point);
    Line(file, "Goal Location (x): %6.6f\n", static_cast<double>(point.x));
    Line(file, "Goal Location (y): %6.6f\n", static_cast<double>(point.y));
    Line(file, "Goal Location (z): %6.6f\n", static_cast<double>(point.z));
}

// Brings the 64-bit members to the type that %ld expects. Where long has 32 bits only the low half
// is printed: 4294967301 comes out as 5.
long AsLong(int64_t value)
{
    return static_cast<long>(value);
}

// The walk loads what the checksum of a unit reads in stages, each a few units ahead of the
// unit being summed, because each stage needs the pointers the one before it brought in: the
// unit's own lines, then its action and goal queues (which hold their first goals' pointers),
// then the goals.
constexpr size_t kChecksumStage = 16;

// First stage, run 48 units ahead. It touches one address in each region of the unit that
// GetChecksum or the next stage reads. A field newly added to the checksum may lie on a line not
// listed here; that costs time but never changes the result.
void PrefetchUnitLines(const VHComplexUnit* unit)
{
    const GETransformation& t = unit->mPhysicalModel.mTransformation;
    UPrefetch(&unit->mTileX);
    UPrefetch(&unit->mHitPoints);
    UPrefetch(&unit->mConversionStartTime);
    UPrefetch(&unit->mGoalQueues);
    UPrefetch(&unit->mCruiseAltitude);
    UPrefetch(&t.m[2][3]);
}

// Second stage, run 32 units ahead. It reads mAction and the queue array itself, so it is cheap
// only once the first stage has brought those lines in.
void PrefetchQueues(const VHComplexUnit* unit)
{
    if (unit->mAction != nullptr)
        UPrefetch(unit->mAction);
    for (const VHUnitVectorItem& queue : unit->mGoalQueues) {
        // The sequence object may straddle two cache lines, so its first and its last byte are
        // both requested.
        UPrefetch(&queue.mGoals);
        UPrefetch(reinterpret_cast<const char*>(&queue.mGoals) + sizeof queue.mGoals - 1);
    }
}

// Third stage, run 16 units ahead. Walking the queues reads the goal pointers, which the second
// stage requested; the goals themselves are not read yet.
void PrefetchGoals(const VHComplexUnit* unit)
{
    for (const VHUnitVectorItem& queue : unit->mGoalQueues) {
        for (const VHUnitGoal* const goal : queue.mGoals) {
            // Both lines of a small block: the goal's base and its kind's own members.
            UPrefetch(goal);
            // Only an address is computed from the block size, and no member is read through it.
            UPrefetch(reinterpret_cast<const char*>(goal) + VHUnitGoal::kSmallBlockSize - 1);
        }
    }
}

} // namespace

// Adds up the parts chosen by flags, then the base class's share. Unsigned arithmetic wraps in a
// defined way, so negative members and overflow give the same sum on each machine. Addition also
// makes the order of the terms irrelevant. Any field added here must be simulation state that is
// equal on all machines; a pointer or a local display value would report a false split.
unsigned long VHComplexUnit::GetChecksum(unsigned long flags)
{
    uint64_t sum = 0;
    if ((flags & kVHChecksumHitPoints) != 0) {
        // Plain integers go in by value: 100 hit points on tile (12, 7) add 119.
        sum += static_cast<uint64_t>(mHitPoints) + static_cast<uint64_t>(mTileX) +
               static_cast<uint64_t>(mTileY);
        // The conversion state: when a priest's running conversion started and whether the
        // unit can never be converted.
        sum += static_cast<uint64_t>(mConversionStartTime) + (mConversionImmune ? 1 : 0);
    }
    if ((flags & kVHChecksumMotion) != 0) {
        // Position is taken from the model's transformation, which is finer than the tile numbers
        // above, so a drift within one tile already changes the sum.
        const GE3DPoint position = mPhysicalModel.mTransformation.GetPosition();
        sum += static_cast<uint64_t>(mTimesUpdated) + Bits(position.x) + Bits(position.y) +
               Bits(position.z);
        // Only the action's ID is counted, with 0 for no action. The dump prints the same number,
        // so the two can be compared.
        sum += mAction != nullptr ? static_cast<uint64_t>(mAction->mID) : 0;
        // Having a group counts as 1. The pointer itself would differ from machine to machine.
        sum += mActiveGroup != nullptr ? 1 : 0;
        sum += Bits(mCruiseAltitude);
    }
    if ((flags & kVHChecksumGoals) != 0) {
        // The queues must hold no null goals: they are dereferenced here and in the dump without a
        // test.
        for (const VHUnitVectorItem& queue : mGoalQueues) {
            for (VHUnitGoal* const goal : queue.mGoals)
                sum += static_cast<uint64_t>(goal->GetOutOfSynchChecksum());
        }
    }
    if ((flags & kVHChecksumAreaEffects) != 0) {
        // Effects acting on the unit and effects it generates are separate lists. One that stands
        // in both is counted twice, which does no harm as long as it does so on every machine.
        for (VHAreaEffect* const effect : mAreaEffectsAffecting.mEffects)
            sum += static_cast<uint64_t>(effect->Checksum());
        for (VHAreaEffect* const effect : mAreaEffectsGenerated.mEffects)
            sum += static_cast<uint64_t>(effect->Checksum());
    }
    // Added whatever the flags are; the base class gets the same mask and decides for itself what
    // to sum.
    sum += VHUnit::GetChecksum(flags);
    // Where unsigned long has 32 bits this keeps the low half of the sum.
    return static_cast<unsigned long>(sum);
}

// Gives the plain sum of GetChecksum over the array, and 0 for an empty one. The prefetches only
// affect speed. No entry may be null.
unsigned long VHComplexUnit::SumChecksums(VHComplexUnit* const* units, size_t count,
                                          unsigned long flags)
{
    unsigned long sum = 0;
    for (size_t i = 0; i < count; ++i) {
        // Unit 48, for example, has its lines requested at i = 0, its queues at i = 16 and its
        // goals at i = 32, and is summed at i = 48. Units 0 to 15 get no prefetch at all. The test
        // adds to i because subtracting 48 from a smaller count would wrap around.
        if (i + 3 * kChecksumStage < count)
            PrefetchUnitLines(units[i + 3 * kChecksumStage]);
        if (i + 2 * kChecksumStage < count)
            PrefetchQueues(units[i + 2 * kChecksumStage]);
        if (i + kChecksumStage < count)
            PrefetchGoals(units[i + kChecksumStage]);
        sum += units[i]->GetChecksum(flags);
    }
    return sum;
}

// Only forwards to the registered function, so the layout of the block is changed in
// OutOfSynchDumpBody.
void VHComplexUnit::OutOfSynchDump(std::FILE* file, unsigned long flags)
{
    sOutOfSynchDump->Get<DumpFunction>()(this, file, flags);
}

// Writes the unit's block as text to be compared between machines. The mask is unnamed because the
// full block is written whatever was asked for. Labels, order and number formats should stay the
// same on all machines, or a comparison shows differences that are not in the worlds.
void VHComplexUnit::OutOfSynchDumpBody(VHComplexUnit* unit, std::FILE* file, unsigned long)
{
    const VHComplexUnit& u = *unit;
    const VHUnitClass* const c = u.mUnitClass;
    const VHUnitClassUpgrade* const up = u.mPlayerUnitClass;
    // A unit without class or upgrade dumps the values of a neutral class and upgrade.
    static VHUnitClass* const sNeutralClass = new VHUnitClass();
    // Both neutral objects are made on the first dump that gets here and kept for the rest of the
    // run, so later dumps reuse them.
    static VHUnitClassUpgrade* const sNeutralUpgrade = new VHUnitClassUpgrade(nullptr);
    // Class and upgrade are replaced independently. From here on k and g can be read without null
    // tests, and the block keeps its lines for a unit that lacks either.
    const VHUnitClass& k = c != nullptr ? *c : *sNeutralClass;
    const VHUnitClassUpgrade& g = up != nullptr ? *up : *sNeutralUpgrade;
    const long action = u.mAction != nullptr ? AsLong(u.mAction->mID) : 0;

    std::fputs("\n", file);
    // The ID is printed in hexadecimal, padded to eight digits: 255 appears as 000000ff.
    std::fprintf(file, "%s**************  Unit ID: %08lx  *************\n", kPrefix,
                 static_cast<unsigned long>(u.mUnitID));
    Line(file, "Times Updated:      %ld\n", AsLong(u.mTimesUpdated));
    // A unit without a player prints 0, just as a player with number 0 would.
    Line(file, "Owner:              %2ld\n",
         u.mPlayer != nullptr ? AsLong(u.mPlayer->mPlayerNumber) : 0L);
    Line(file, "Object Type:        %4ld\n", AsLong(k.mUnitType));
    Line(file, "Tile (x):           %4ld\n", AsLong(u.mTileX));
    Line(file, "Tile (y):           %4ld\n", AsLong(u.mTileY));
    Line(file, "Hit Points:         %6ld\n", AsLong(u.mHitPoints));
    Line(file, "Action:             %6ld\n", action);
    // The group's current action comes with the active groups' planning.
    if (u.mActiveGroup != nullptr)
        Line(file, "This unit has an active group with an action of %ld\n", 0L);
    else
        std::fprintf(file, "%sThis unit has no active group\n", kPrefix);
    std::fprintf(file, "%s**************    GOALS        *************\n", kPrefix);
    for (size_t i = 0; i < u.mGoalQueues.size(); ++i) {
        // A copy: a goal's dump cannot change the sequence being listed.
        const VHGoalSequence goals = u.mGoalQueues[i].mGoals;
        std::fprintf(file,
                     "%s************** GOAL Queue(%6ld) Number Of Goals(%6zu) *************\n",
                     kPrefix, static_cast<long>(i), goals.size());
        for (size_t j = 0; j < goals.size(); ++j) {
            VHUnitGoal* const goal = goals[j];
            // The kind is printed as its number, so reading a dump needs the goal kind enumeration
            // at hand.
            std::fprintf(file, "%sGoal Number(%6ld) Has a type of:\t%6d\n", kPrefix,
                         static_cast<long>(j), static_cast<int>(goal->mKind));
            goal->DumpOutOfSynch(file);
            GoalLocation(file, goal);
            if (goal->mKind == kVHGoalLocation) {
                VHUGLocation* const location = VHAsLocationGoal(goal);
                // If the cast to a location goal yields null, the goal is reported as not being an
                // AutoWaypoint.
                const bool autoWaypoint = location != nullptr && location->mIsAutoWaypoint;
                std::fprintf(file,
                             autoWaypoint ? "%sLocation Goal Is An AutoWaypoint\n"
                                          : "%sLocation Goal Is Not An AutoWaypoint\n",
                             kPrefix);
            }
            goal->DumpOutOfSynch(file);
        }
    }
    // Without a current goal these lines are missing altogether, so blocks of two units can differ
    // in length.
    if (u.mCurrentGoal != nullptr) {
        std::fprintf(file, "%sCurrent Goal:\t%6d\n", kPrefix,
                     static_cast<int>(u.mCurrentGoal->mKind));
        GoalLocation(file, u.mCurrentGoal);
    }
    Line(file, "CurrentPhysicsAction: %2ld\n", AsLong(u.mPhysicsAction));
    Line(file, "CurrentPhysicsOrder:  %2ld\n", AsLong(u.mPhysicsOrder));
    Line(file, "Queued for delete:  %2ld\n", static_cast<long>(u.mQueuedForDelete));
    // The unit's own remaining ammunition. The second line with this label, further down, is the
    // class's value.
    Line(file, "Ammunition:         %6ld\n", AsLong(u.mAmmunition));
    Line(file, "Animation:          %6ld\n", AsLong(u.mAnimation));
    Line(file, "Yaw Velocity:       %6.6f\n", static_cast<double>(u.mAngularVelocity.mYaw));
    Line(file, "Pitch Velocity:     %6.6f\n", static_cast<double>(u.mAngularVelocity.mPitch));
    Line(file, "Roll Velocity:      %6.6f\n", static_cast<double>(u.mAngularVelocity.mRoll));
    LineCount(file, "Blg Queue Count:    %6zu\n", u.mProductionQueue.size());
    LineCount(file, "Cit Build Que Size: %6zu\n", u.mBuildTargets.size());
    Line(file, "Clearance granted:  %2ld\n", static_cast<long>(u.mClearanceGranted));
    Line(file, "Coll Resolut Cnt:   %6.6f\n", static_cast<double>(u.mCollisionResolutionCount));
    Line(file, "Collision State:    %6ld\n", static_cast<long>(u.mCollisionState));
    Line(file, "Collision Tile (x): %6ld\n", AsLong(u.mCollisionTileX));
    Line(file, "Collision Tile (y): %6ld\n", AsLong(u.mCollisionTileY));
    Line(file, "Crew Hit Points:    %6ld\n", AsLong(u.mCrewHitPoints));
    Line(file, "Current Frame:      %6ld\n", static_cast<long>(u.mPhysicalModel.mFrame));
    Line(file, "Flight Time:        %6ld\n", AsLong(u.mFlightTime));
    Line(file, "ProjectileStart X:  %6.6f\n", static_cast<double>(u.mProjectileStart.x));
    Line(file, "ProjectileStart Y:  %6.6f\n", static_cast<double>(u.mProjectileStart.y));
    Line(file, "ProjectileStart Z:  %6.6f\n", static_cast<double>(u.mProjectileStart.z));
    Line(file, "Rotting Away Time:  %6ld\n", AsLong(u.mRottingAwayTime));
    Line(file, "Velocity:           %6.6f\n", static_cast<double>(u.mVelocity));
    // From here the values come mostly from the class k, with those the player can upgrade taken
    // from g. They are equal for units of one class and player, so a difference points at the data
    // or the upgrades rather than at this unit.
    Line(file, "Affected by Grav:   %2ld\n", static_cast<long>(k.mIsAffectedByGravity));
    Line(file, "Ammunition:         %6ld\n", AsLong(k.mAmmunition));
    Line(file, "Ammo Type:          %6ld\n", AsLong(k.mAmmoType));
    Line(file, "Base Accel:         %6.6f\n", static_cast<double>(k.mAcceleration));
    Line(file, "Ang Accel:\t\t\t%6.6f\n", static_cast<double>(g.mAngularAcceleration));
    Line(file, "Base Area Effect:   %6.6f\n", static_cast<double>(k.mAreaEffect));
    Line(file, "Base Attack         %6ld\n", AsLong(k.mAttack));
    Line(file, "Base Build On Elev: %2ld\n", static_cast<long>(k.mBuildsOnElevation));
    Line(file, "Base Convert Blg:   %2ld\n", static_cast<long>(k.mConvertsBuildings));
    Line(file, "Base Conver Priest: %2ld\n", static_cast<long>(k.mConvertsPriests));
    Line(file, "Base Carry Ammt:    %6ld\n", AsLong(k.mCarryAmount));
    Line(file, "Base Flight Time:   %6ld\n", AsLong(k.mFlightTime));
    Line(file, "Base Healing Pts:   %6ld\n", AsLong(k.mHealingPoints));
    Line(file, "Base Hit Points:    %6ld\n", AsLong(k.mHitPoints));
    Line(file, "LOS:\t\t\t\t%6.6f\n", static_cast<double>(g.mLineOfSight));
    Line(file, "Max Ang Vel:\t\t%6.6f\n", static_cast<double>(g.mMaxAngularVelocity));
    Line(file, "Base Max Obj Carry: %6ld\n", AsLong(k.mMaxObjectCarry));
    Line(file, "Max Vel:\t\t\t%6.6f\n", static_cast<double>(g.mMaxVelocity));
    Line(file, "Base Range:         %6.6f\n", static_cast<double>(k.mRange));
    Line(file, "Base Reload Time:   %6ld\n", AsLong(k.mReloadTime));
    Line(file, "Base Repair Rate:   %6ld\n", AsLong(k.mRepairRate));
    Line(file, "Base Turret MaxAV:  %6.6f\n", static_cast<double>(k.mTurretMaxAngularVelocity));
    Line(file, "Base Work Rate:     %6ld\n", AsLong(k.mWorkRate));
    Line(file, "Fire While Moving:  %2ld\n", static_cast<long>(k.mFiresWhileMoving));
    Line(file, "Combat Reaction:    %6ld\n", AsLong(k.mCombatReaction));
    // The label is part of a printf format, so the percent sign has to be doubled to print once.
    Line(file, "Cnvert %% per sec:   %6.6f\n", static_cast<double>(g.mConversionRate));
    // Among the class values this one belongs to the unit itself; it is also part of the motion
    // checksum.
    Line(file, "Cruise Altitude:    %6.6f\n", static_cast<double>(u.mCruiseAltitude));
    Line(file, "Inner Coll Sphere:  %6.6f\n", static_cast<double>(k.mInnerCollisionSphere));
    Line(file, "Min Range:          %6.6f\n", static_cast<double>(k.mMinRange));
    Line(file, "Missle Delay Time:  %6ld\n", AsLong(k.mMissileDelayTime));
    Line(file, "Outer Coll Sphere:  %6.6f\n", static_cast<double>(k.mOuterCollisionSphere));
    Line(file, "Shoots High:        %2ld\n", static_cast<long>(k.mShootsHigh));
    const GETransformation& t = u.mPhysicalModel.mTransformation;
    const GE3DPoint position = t.GetPosition();
    Line(file, "Model Location (x): %6.6f\n", static_cast<double>(position.x));
    Line(file, "Model Location (y): %6.6f\n", static_cast<double>(position.y));
    Line(file, "Model Location (z): %6.6f\n", static_cast<double>(position.z));
    // All sixteen elements are printed, so a difference in rotation shows even where the position
    // agrees.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            std::fprintf(file, "%sTrans (%d,%d):        %6.6f\n", kPrefix, row, column,
                         static_cast<double>(t.m[row][column]));
    }
    LineCount(file, "Waypoint Size:%zu\n", u.mWaypoints.size());
    for (size_t i = 0; i < u.mWaypoints.size(); ++i) {
        const GE3DPoint& point = u.mWaypoints[i].mPoint;
        std::fprintf(file, "%sWaypoint[%ld]: X:%f, Y:%f, Z:%f\n", kPrefix, static_cast<long>(i),
                     static_cast<double>(point.x), static_cast<double>(point.y),
                     static_cast<double>(point.z));
    }
    std::fprintf(file, "%s**************************** Unit Area Effects ********************\n\n",
                 kPrefix);
    // The general heading above is always written; this one and its list appear only when there
    // are effects.
    if (u.mAreaEffectsAffecting.GetCount() > 0) {
        std::fprintf(file,
                     "%s**************************** Unit Area Effects Affected By "
                     "********************\n",
                     kPrefix);
        for (VHAreaEffect* const effect : u.mAreaEffectsAffecting.mEffects)
            effect->Dump(file);
    }
    // The heading starts with a line break, ahead of the prefix, to set it off from what was
    // printed before.
    if (u.mAreaEffectsGenerated.GetCount() > 0) {
        std::fprintf(file,
                     "\n%s**************************** Unit Area Effects Generated "
                     "********************\n",
                     kPrefix);
        for (VHAreaEffect* const effect : u.mAreaEffectsGenerated.mEffects)
            effect->Dump(file);
    }
}
