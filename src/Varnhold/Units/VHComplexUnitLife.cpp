// Copying one complex unit's state into another when units are swapped, and the reports of units
// still taken from the pool at the end of a game.
#include <cstdio>

#include "FSFileSpec.h"
#include "SESoundManager.h"
#include "VHCombatTables.h"
#include "VHComplexUnit.h"
#include "VHModOverridables.h"
#include "VHOrbital.h"
#include "VHPlayer.h"
#include "VHUnitAction.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitGoal.h"
#include "VHUUConversion.h"
#include "VHUnitMath.h"
#include "VHWheel.h"

namespace {

typedef void (*CopyFromFunction)(VHComplexUnit*, VHComplexUnit*);
VHModOverridable* const sCopyFrom = gVHModOverridables.Add(
    "VHComplexUnit::CopyFrom", kVHOverridableSimulation, &VHComplexUnit::CopyFromBody);

constexpr size_t kVHFallbackBehavior = 5;

// A value of another owner's per-class maximum scaled to this one's, in single precision.
int64_t Scale(int64_t value, int64_t otherMaximum, int64_t maximum)
{
    // The share of the other maximum is taken first and then applied to this one: 30 of 120 is
    // 0.25, which gives 20 of 80.
    const float scaled =
        static_cast<float>(value) / static_cast<float>(otherMaximum) * static_cast<float>(maximum);
    return VHRoundToInt32(scaled);
}

int64_t MaxPower(const VHComplexUnit& unit)
{
    return unit.mPlayerUnitClass != nullptr ? unit.mPlayerUnitClass->mPower : 0;
}

int64_t MaxFlightTime(const VHComplexUnit& unit)
{
    return unit.mPlayerUnitClass != nullptr ? unit.mPlayerUnitClass->mFlightTime : 0;
}

int64_t ReloadTime(const VHComplexUnit& unit)
{
    return unit.mPlayerUnitClass != nullptr ? unit.mPlayerUnitClass->mReloadTime : 0;
}

VHUnitBehavior* BehaviorEntry(size_t index)
{
    const std::vector<VHUnitBehavior*>& table = VHUnitBehavior::sTable;
    // An index past the end of the table gives null, so a short table leaves a unit without that
    // behaviour instead of reading beyond it.
    return index < table.size() ? table[index] : nullptr;
}

} // namespace

void VHComplexUnit::CopyFrom(RTSUnit* other)
{
    // The cast is unchecked, so the caller has to pass a complex unit.
    sCopyFrom->Get<CopyFromFunction>()(this, static_cast<VHComplexUnit*>(other));
}

// The receiving unit needs its player and player class beforehand, because they decide the
// behaviour, the scaled values and whether the passengers change sides. The other unit is not only
// read: it loses its passengers, its load, its area effects and its place in its carrier.
void VHComplexUnit::CopyFromBody(VHComplexUnit* unit, VHComplexUnit* other)
{
    VHComplexUnit& u = *unit;
    const VHComplexUnit& o = *other;
    // Guards the steps that would destroy their own source if a unit were copied into itself, such
    // as clearing a goal queue before cloning from it.
    const bool same = unit == other;
    // 1. Position, animation, turning and the behaviour.
    u.mProjectileStart = o.mProjectileStart;
    u.mAnimation = o.mAnimation;
    u.SetAnimationFrame(o.mPhysicalModel.mFrame);
    u.SetAnimation(-1, false);
    u.mPhysicalModel.mTransformation = o.mPhysicalModel.mTransformation;
    u.mAngularVelocity = o.mAngularVelocity;
    u.mAngularAcceleration = o.mAngularAcceleration;
    u.mInitialContactLocation = o.mInitialContactLocation;
    u.mInitialYaw = o.mInitialYaw;
    if (!same)
        u.mClassState = o.mClassState;
    u.mBehavior = o.mBehavior;
    // A human player's unit does not take over entries 3 and 4 of the behaviour table. Clearing
    // the pointer sends it to the fallback below: the behaviour of its class, or entry 5 if the
    // class has none.
    if (u.mPlayer != nullptr && u.mPlayer->IsHuman() &&
        (u.mBehavior == BehaviorEntry(3) || u.mBehavior == BehaviorEntry(4)))
        u.mBehavior = nullptr;
    if (u.mBehavior == nullptr)
        u.mBehavior = u.mUnitClass != nullptr && u.mUnitClass->mBehavior != nullptr
                          ? u.mUnitClass->mBehavior
                          : BehaviorEntry(kVHFallbackBehavior);
    // 2. Cruise altitude and launcher.
    u.mCruiseAltitude = o.mCruiseAltitude;
    // Without a launcher on the other unit, this one keeps the launcher it has.
    if (o.mLauncher != nullptr)
        u.SetLauncher(o.mLauncher);
    // 3. Turrets, orbitals and wheels of the same unit type.
    const bool sameType = u.mUnitClass != nullptr && o.mUnitClass != nullptr &&
                          u.mUnitClass->mUnitType == o.mUnitClass->mUnitType;
    // The types are compared and not the classes, so two classes of one type exchange angles. The
    // numbers of parts can still differ, so each loop stops at the smaller one.
    if (sameType && !same) {
        for (uint64_t i = 0; i < u.mNumTurretAngles && i < o.mNumTurretAngles; ++i)
            u.mTurretAngles[i] = o.mTurretAngles[i];
        for (uint64_t i = 0; i < u.mNumOrbitals && i < o.mNumOrbitals; ++i)
            u.mOrbitals[i]->mAngle = o.mOrbitals[i]->mAngle;
        for (uint64_t i = 0; i < u.mNumWheels && i < o.mNumWheels; ++i)
            u.mWheels[i]->mAngle = o.mWheels[i]->mAngle;
    }
    // 4. Timers and the sound.
    u.mVelocity = o.mVelocity;
    u.mBobPhase = o.mBobPhase;
    u.mStepValue = o.mStepValue;
    u.mCamouflageTimer = o.mCamouflageTimer;
    u.mFacingQuarter = o.mFacingQuarter;
    u.mCrewHitPoints = o.mCrewHitPoints;
    u.mRottingAwayTime = o.mRottingAwayTime;
    u.mTargetSearchTimer = o.mTargetSearchTimer;
    u.mWorkTimer = o.mWorkTimer;
    u.mRegenerationTimer = o.mRegenerationTimer;
    u.mHealSearchTimer = o.mHealSearchTimer;
    u.mRippleTimer = o.mRippleTimer;
    u.mTrailTimer = o.mTrailTimer;
    u.mKeptValue = o.mKeptValue;
    u.mGateTimer = o.mGateTimer;
    u.mPartIndex = o.mPartIndex;
    u.mGateOrientation = o.mGateOrientation;
    u.mHighlighted = o.mHighlighted;
    u.mSpecialState = o.mSpecialState;
    u.mAttackGoalCount = o.mAttackGoalCount;
    // The sound goes through SetSound and not a plain assignment, because the unit keeps a
    // reference to its sound node.
    if (!same)
        u.SetSound(o.mSound);
    // 5. Values of the owners' per-class maxima.
    u.mLastHitPoints = Scale(o.mLastHitPoints, o.GetMaxHitPoints(), u.GetMaxHitPoints());
    // These values keep their share of the maximum rather than their amount: a power of 60 out of
    // 120 becomes 100 for a unit whose maximum is 200.
    u.mPower = Scale(o.mPower, MaxPower(o), MaxPower(u));
    u.mFlightTime = Scale(o.mFlightTime, MaxFlightTime(o), MaxFlightTime(u));
    u.mReloadTimer = Scale(o.mReloadTimer, ReloadTime(o), ReloadTime(u));
    u.mPowerTimer = o.mPowerTimer;
    u.mAmmunition = o.mAmmunition;
    // The shot index is not carried over; it starts again at zero.
    u.mShotIndex = 0;
    // 6. Flags and the rest of the state.
    u.mIsCommandable = o.mIsCommandable;
    u.mClearanceGranted = o.mClearanceGranted;
    u.mIsComplete = o.mIsComplete;
    u.mIsCloaked = o.mIsCloaked;
    u.mSpareFlag = o.mSpareFlag;
    u.mIsLocked = o.mIsLocked;
    u.mDisabled = o.mDisabled;
    u.mDeletable = o.mDeletable;
    u.mPaidFor = o.mPaidFor;
    u.mAttackFlag = false;
    u.mB34F = true;
    u.mCopiedFlag = o.mCopiedFlag;
    u.mConversionCost = o.mConversionCost;
    u.mWonderState = o.mWonderState;
    u.mDockAngle = o.mDockAngle;
    u.mColor = o.mColor;
    u.mPathRequestCount = o.mPathRequestCount;
    u.mLastMapPosition = o.mLastMapPosition;
    u.mTeleportOrigin = o.mTeleportOrigin;
    // Both units then point to the same action object, unlike the goals, which are cloned below.
    // The assignment bypasses StartAction, so no announcement is made.
    u.mAction = o.mAction;
    u.mPhysicsAction = o.mPhysicsAction;
    u.mPhysicsOrder = o.mPhysicsOrder;
    u.mGrowth = o.mGrowth;
    u.mCalamityFlags = o.mCalamityFlags;
    // No generated effects are copied, so the count starts at zero; MakeAreaEffects counts the
    // ones it makes for this unit.
    u.mAreaEffectCount = 0;
    // 7. Passengers and garrison move over; passengers of a unit changing sides change with it.
    if (!same) {
        VHMovePassengers(unit, other, u.mPlayer != o.mPlayer);
        VHTakeOverLoad(unit, other);
    }
    // 8. Every goal queue of the other unit, cloned into the same queue here.
    if (!same) {
        // Queues beyond the smaller number of the two units are left alone. Clones are needed
        // because each unit starts, abandons and drops its goals by itself; with shared goals, a
        // change made through one unit would show in the other.
        for (size_t i = 0; i < o.mGoalQueues.size() && i < u.mGoalQueues.size(); ++i) {
            u.mGoalQueues[i].Clear();
            for (VHUnitGoal* const goal : o.mGoalQueues[i].mGoals) {
                VHUnitGoal* const clone = goal->Clone();
                u.mGoalQueues[i].Add(clone);
            }
        }
        // 9. Path and production queue.
        u.mWaypoints = o.mWaypoints;
        u.mProductionQueue = o.mProductionQueue;
    }
    // 10. Production, area effects, the computer player's values, home base and carrier.
    u.PlayEffect(o.mProductionItem);
    u.mTimeLeft = o.mTimeLeft;
    if (!same) {
        // The other unit gives up its effects here so that it does not go on emitting them beside
        // its replacement.
        other->mAreaEffectsGenerated.Release();
        other->mAreaEffectsAffecting.Release();
    }
    u.mTwoTimers[0] = o.mTwoTimers[0];
    u.mTwoTimers[1] = o.mTwoTimers[1];
    u.mPersonnelSlot = o.mPersonnelSlot;
    u.mBuilderCount = o.mBuilderCount;
    u.mAIDetached = o.mAIDetached;
    u.SetHomeBase(o.mHomeBase);
    if (o.mTransport != nullptr && !same) {
        VHComplexUnit* const carrier = o.mTransport;
        // The new carrier is referenced before the old one is released. If both units are in the
        // same carrier, the reverse order could give up its last reference while it is still
        // needed.
        carrier->Reference();
        if (u.mTransport != nullptr)
            u.mTransport->Release();
        u.mTransport = carrier;
        // The carrier's load still names the other unit, so the entry is changed to this one.
        // Otherwise the unit would point to a carrier that does not list it.
        carrier->ReplaceCargo(other, unit);
    }
    // 11. The goal caches.
    u.RefreshGoals();
    // Both caches are read from the queues again after the cloning, since until then they can
    // still name goals that were cleared from this unit's queues.
    u.RefreshActiveGoal();
    // 12. Resources and hit points.
    u.VHUnit::CopyFrom(other);
}

void VHComplexUnit::ReportLeakingUnits()
{
    // Despite the name, nothing is written here. The reference count of each unit still out of the
    // pool is set to zero directly, without going through Release.
    sMemoryPool.ForEachObjectOut([](VHComplexUnit& unit) { unit.mReferenceCount = 0; });
}

void VHComplexUnit::DumpLeakedUnits(FSFileSpec& file)
{
    // The file has to be open already; without a stream the call does nothing, and the heading is
    // not written either.
    std::FILE* const stream = file.mStream;
    if (stream == nullptr)
        return;
    std::fputs("\n\n**********LEAKED UNITS*********\n\n", stream);
    sMemoryPool.ForEachObjectOut([stream](VHComplexUnit& unit) {
        // A unit may have no class, or a name without text. Both cases become an empty string,
        // here and for the action below, because a null pointer for %s is undefined.
        const char* const name = unit.mUnitClass != nullptr && unit.mUnitClass->mName.GetText()
                                     ? unit.mUnitClass->mName.GetText()
                                     : "";
        const char* const action = unit.mAction != nullptr && unit.mAction->mName.GetText()
                                       ? unit.mAction->mName.GetText()
                                       : "";
        // The casts make the arguments match the format, as printf cannot convert them itself. The
        // unit is only read, so the dump leaves its reference count as it was.
        std::fprintf(stream,
                     "Leaking Unit: %s at (%ld,%ld). UnitID: %ld with action:%s, with %6.6f "
                     "growth rate\n",
                     name, static_cast<long>(unit.mTileX), static_cast<long>(unit.mTileY),
                     static_cast<long>(unit.mUnitID), action, static_cast<double>(unit.mGrowth));
    });
}
