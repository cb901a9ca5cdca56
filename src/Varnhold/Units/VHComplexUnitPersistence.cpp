// The complex unit's saved-game record, written after the VHUnit record, and the three phases of
// reading it back: Load stores values and keeps references as saved ids, RepairPointers turns the
// ids into units once every player's units exist, FinishLoad turns the saved fractions back into
// values of the owner's classes.
#include "VHComplexUnit.h"

#include <algorithm>
#include <bit>

#include "GEColor.h"
#include "GEOrientation.h"
#include "GETransformation.h"
#include "VHAreaEffect.h"
#include "VHHerd.h"
#include "VHCombatTables.h"
#include "VHDataPreLoading.h"
#include "VHGameLayerHost.h"
#include "VHGraphicObject.h"
#include "VHModOverridables.h"
#include "VHPathManager.h"
#include "VHPlayer.h"
#include "VHRecordPoint.h"
#include "VHRecordStream.h"
#include "VHSimulationHost.h"
#include "VHTagPoint.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUGAttackUnit.h"
#include "VHUGBuildRepair.h"
#include "VHUnitAction.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitGoal.h"
#include "VHUnitHelpers.h"
#include "VHWorld.h"

namespace {

// A unit's saving, loading and pointer repair are overridable: the members forward through
// their slots.
VHModOverridable* const sSaveSlot =
    VHModMemberSlot<&VHComplexUnit::SaveBase>::Add("VHComplexUnit::Save", kVHOverridableSimulation);
VHModOverridable* const sLoadSlot =
    VHModMemberSlot<&VHComplexUnit::LoadBase>::Add("VHComplexUnit::Load", kVHOverridableSimulation);
VHModOverridable* const sRepairPointersSlot =
    VHModMemberSlot<&VHComplexUnit::RepairPointersBase>::Add("VHComplexUnit::RepairPointers",
                                                             kVHOverridableSimulation);

constexpr uint32_t kNoUnit = 0xFFFFFFFFu;
constexpr float kUnsetYaw = -10000.0f;
// Behaviour index written for a behaviour that is not one of the table's eight.
constexpr uint32_t kNoBehaviorIndex = 8;
// The class state values the unit keeps; the record's count says how many follow.
constexpr size_t kClassStateValues = 3;
// After them the class state carries the conversion state: the start time (low and high words)
// and the immunity flag. Records with only the three values predate it and leave it reset.
constexpr uint32_t kClassStateWithConversion = kClassStateValues + 3;
// The turret angles a record may hold for a unit whose model is not known.
constexpr uint64_t kMaxTurretAngles = 32;
// Behaviour indexes 3 and 4 are not kept by a loaded unit; the fallback is entry 5.
constexpr size_t kFallbackBehavior = 5;
// Production items from this id on are not the tech tree's.
constexpr int64_t kFirstNonTechTreeItem = 200000;
// The action of a citizen whose carried resources rot away.
constexpr long kActionResourcesRotting = 6001;
// The unit type that is never a foundation in records before the foundation flag.
constexpr int64_t kFarmUnitType = 42;

uint32_t IdOf(const RTSUnit* unit)
{
    return unit != nullptr ? static_cast<uint32_t>(unit->mUnitID) : kNoUnit;
}

// A value as a share of a maximum, 0 when either is not positive.
float Fraction(int64_t value, int64_t maximum)
{
    if (value <= 0 || maximum <= 0)
        return 0.0f;
    return static_cast<float>(value) / static_cast<float>(maximum);
}

// A saved share of a maximum back as a value: plus 0.00001, truncated, 1 in place of 0 when the
// share was not 0.
int64_t FromFraction(float fraction, int64_t maximum)
{
    const int64_t value = static_cast<int64_t>(
        static_cast<double>(fraction) * static_cast<double>(maximum) + 0.00001);
    return value == 0 && fraction != 0.0f ? 1 : value;
}

// The flight time: an aircraft's, which runs down from its owner's maximum, as a share of that
// maximum; a shot's, whose class has no maximum and which counts the milliseconds since its
// launch, as those milliseconds (its arc is computed from them: lost, a shot in flight at the save
// would start its arc again from its launch point).
float SavedFlightTime(int64_t value, int64_t maximum)
{
    if (maximum <= 0)
        return value > 0 ? static_cast<float>(value) : 0.0f;
    return Fraction(value, maximum);
}

int64_t LoadedFlightTime(float saved, int64_t maximum)
{
    if (maximum > 0)
        return FromFraction(saved, maximum);
    // A damaged record's value (negative, too large or not a number) gives no flight time.
    if (!(saved > 0.0f) || saved > 2147483647.0f)
        return 0;
    return static_cast<int64_t>(saved);
}

// The world's unit of a saved id, or null (also for "no unit").
RTSUnit* WorldUnit(uint32_t id)
{
    if (id == kNoUnit || gWorld == nullptr)
        return nullptr;
    return gWorld->GetUnit(id);
}

VHComplexUnit* WorldComplexUnit(uint32_t id)
{
    RTSUnit* const unit = WorldUnit(id);
    return unit != nullptr ? static_cast<VHUnit*>(unit)->GetComplexUnit() : nullptr;
}

int64_t OwnerMaximumFlightTime(const VHComplexUnit& unit)
{
    return unit.mPlayerUnitClass != nullptr ? unit.mPlayerUnitClass->mFlightTime : 0;
}

int64_t OwnerMaximumPower(const VHComplexUnit& unit)
{
    return unit.mPlayerUnitClass != nullptr ? unit.mPlayerUnitClass->mPower : 0;
}

int64_t GarrisonCapacity(const VHComplexUnit& unit)
{
    return unit.mUnitClass != nullptr ? unit.mUnitClass->mGarrisonCapacity : 0;
}

// The index of a behaviour in the table, 8 when it is none of its first eight entries.
uint32_t BehaviorIndex(const VHUnitBehavior* behavior)
{
    const std::vector<VHUnitBehavior*>& table = VHUnitBehavior::sTable;
    for (size_t i = 0; i < table.size() && i < kNoBehaviorIndex; ++i) {
        if (behavior != nullptr && table[i] == behavior)
            return static_cast<uint32_t>(i);
    }
    return kNoBehaviorIndex;
}

VHUnitBehavior* BehaviorEntry(size_t index)
{
    const std::vector<VHUnitBehavior*>& table = VHUnitBehavior::sTable;
    return index < table.size() ? table[index] : nullptr;
}

// The number of turrets of the unit's current model; `known` tells whether it has one.
uint64_t ModelTurretCount(const VHComplexUnit& unit, bool& known)
{
    const VHGraphicObject* const graphic = unit.GetGraphicObject();
    known = graphic != nullptr;
    return graphic != nullptr ? graphic->mTurretParts.size() : 0;
}

// The movement models' state that carries from one tick to the next beside the saved members, in
// the record's spare word of the counters (a zero in files that did not keep it, which is the state
// of a unit made anew): the blocked time of the tile the unit left (a non-negative count of
// milliseconds, its float bits in the low 31 bits) and, in the top bit, whether the unit reached
// its next waypoint in the last tick (the unit's AI reads that in its next update).
constexpr uint32_t kArrivedBit = 0x80000000u;

uint32_t MovementWord(float previousBlockedTime, bool arrived)
{
    const float kept = previousBlockedTime > 0.0f ? previousBlockedTime : 0.0f;
    return (std::bit_cast<uint32_t>(kept) & ~kArrivedBit) | (arrived ? kArrivedBit : 0u);
}

// The yaw, pitch and roll that the movement models fly a projectile, an aircraft or a sea animal
// from (a projectile's launch angles are not those of its transformation, which follows its arc),
// as float bits in three spare words of the record: the last word of the simple unit's part, and
// two of the counters. Files that did not keep them hold zeros, the angles of a unit made anew.
uint32_t AngleWord(float angle)
{
    return std::bit_cast<uint32_t>(angle);
}

float AngleOf(uint64_t word)
{
    return std::bit_cast<float>(static_cast<uint32_t>(word));
}

// The owner's patrol group of a saved id, null when it has none.
VHPPatrolGroup* OwnersPatrolGroup(const VHPlayer* owner, uint32_t id)
{
    if (owner == nullptr)
        return nullptr;
    for (VHPPatrolGroup* const group : owner->mPatrolGroups) {
        if (group != nullptr && static_cast<uint32_t>(VHSimulation().GetPatrolGroupID(group)) == id)
            return group;
    }
    return nullptr;
}

// The id of the next unit along a part chain: a unit of this load answers with its saved id
// until it is finished (so that every unit of a loop finds the same loop, whichever is repaired
// first), any other with its link.
uint32_t NextInChain(const VHComplexUnit& unit, bool linked)
{
    const VHComplexUnitLoadedRecord* const saved = unit.mLoadedRecord.get();
    if (saved != nullptr)
        return linked ? saved->mLinkedPart : saved->mNextPart;
    return IdOf(linked ? unit.mLinkedPart : unit.mNextPart);
}

// Whether following one kind of part link from the unit comes back to a unit already met: such a
// chain never reaches its end, and the walks to the main part and along the parts would not stop.
bool ChainLoops(const VHComplexUnit& unit, uint32_t firstID, bool linked)
{
    if (firstID == kNoUnit)
        return false;
    std::vector<uint32_t> met{static_cast<uint32_t>(unit.mUnitID)};
    uint32_t id = firstID;
    while (id != kNoUnit) {
        if (std::find(met.begin(), met.end(), id) != met.end())
            return true;
        met.push_back(id);
        const VHComplexUnit* const next = WorldComplexUnit(id);
        if (next == nullptr)
            return false;
        id = NextInChain(*next, linked);
    }
    return false;
}

// A saved frame that the current animation does not have (at or past its first frame plus its
// frame count) starts the animation again on its first frame, on the animation's model (a
// foundation keeps the foundation's model, as SetAnimation leaves it). Nothing is known of the
// frames of a unit without a look, or of an animation without frames.
void RestartFrameBeyondAnimation(VHComplexUnit& unit)
{
    const VHGraphicObject* const graphic = unit.GetGraphicObject();
    const int64_t animation = unit.mAnimation;
    if (graphic == nullptr || animation < 0 ||
        animation >= static_cast<int64_t>(kVHGraphicSlotCount))
        return;
    const int64_t count = graphic->mFrameCount[animation];
    const int64_t first = graphic->mFirstFrame[animation];
    if (count <= 0 || first < 0 ||
        static_cast<uint64_t>(unit.mPhysicalModel.mFrame) < static_cast<uint64_t>(first + count))
        return;
    if (unit.mFoundation)
        unit.mPhysicalModel.mFrame = static_cast<unsigned long>(first);
    else
        unit.SetAnimationFrame(static_cast<unsigned long>(first));
}

// A shot index past the muzzles of the current animation starts over at the first muzzle. The
// muzzles are known only once the look's models are loaded; until then the index stays (where it
// is used it is taken modulo the muzzle count).
void RestartShotBeyondMuzzles(VHComplexUnit& unit)
{
    const VHUnitClassUpgrade* const upgrade = unit.GetUpgrade();
    const VHGraphicObject* const graphic = upgrade != nullptr ? upgrade->mGraphic : nullptr;
    const int64_t animation = unit.mAnimation;
    if (graphic == nullptr || animation < 0 ||
        animation >= static_cast<int64_t>(kVHGraphicSlotCount))
        return;
    const VHTagPointList* const muzzles = graphic->mWeaponMounts[animation];
    if (muzzles != nullptr && static_cast<uint64_t>(unit.mShotIndex) >= muzzles->GetCount())
        unit.mShotIndex = 0;
}

// A wonder that stands complete with hit points joins its owner's wonders again: the counts per
// wonder type and the powers are not part of the owner's record. Records after minor version 225
// list the wonders in the owner's record, so the wonder is only counted; older ones list it here.
// The healing pulse of a power keeps the time the owner's record holds.
void RegisterLoadedWonder(VHComplexUnit& unit, unsigned long major, unsigned long minor)
{
    VHPlayer* const owner = unit.mPlayer;
    VHTechTree* const tree = owner != nullptr ? owner->GetTechTree() : nullptr;
    if (tree == nullptr || unit.mUnitClass == nullptr || !unit.mIsComplete ||
        unit.mLoadedHitPointFraction <= 0.0f)
        return;
    const VHTechTreeNode* const node = tree->Get(static_cast<long>(unit.mUnitClass->mTechnology));
    if (node == nullptr || node->GetKind() != kVHTechKindLater)
        return;
    const float healTimer = owner->mWonderHealTimer;
    owner->AddWonder(&unit, major != 0 || minor > 225);
    owner->mWonderHealTimer = healTimer;
}

// The time a rotting unit has left is at most its class's whole rotting time. A citizen whose
// carried resources rot (action 6001) counts that time up for the resources instead: it stays.
void ClampRottingTime(VHComplexUnit& unit)
{
    const int64_t maximum = unit.mUnitClass->mRottingTime;
    if (unit.GetActionID() != kActionResourcesRotting && maximum >= 0 &&
        unit.mRottingAwayTime > maximum)
        unit.mRottingAwayTime = maximum;
}

} // namespace

ESResult VHComplexUnit::Save(unsigned long major, unsigned long minor, FSFile& file) const
{
    return VHModMemberSlot<&VHComplexUnit::SaveBase>::Call(sSaveSlot, this, major, minor, file);
}

ESResult VHComplexUnit::SaveBase(unsigned long major, unsigned long minor, FSFile& file) const
{
    VHRecordWriter out(file);
    out.Take(VHUnit::SaveRecord(major, minor, file, AngleWord(mYawPitchRoll.mRoll)));
    // 1-4: production queue, valid build targets, cargo, waypoints.
    out.I32(static_cast<int64_t>(mProductionQueue.size()));
    for (const VHProductionEntry& entry : mProductionQueue)
        out.I32(entry.mID);
    int64_t validTargets = 0;
    for (const VHUnit* const target : mBuildTargets)
        validTargets += target != nullptr && target->mIsValid ? 1 : 0;
    out.I32(validTargets);
    for (const VHUnit* const target : mBuildTargets) {
        if (target != nullptr && target->mIsValid)
            out.U32(IdOf(target));
    }
    out.I32(static_cast<int64_t>(mCargo.size()));
    for (const VHComplexUnit* const cargo : mCargo)
        out.U32(IdOf(cargo));
    out.I32(static_cast<int64_t>(mWaypoints.size()));
    for (const VHComplexUnitWaypoint& waypoint : mWaypoints) {
        WritePoint(out, waypoint.mPoint);
        out.Float(waypoint.mPathDistance);
        out.Float(waypoint.mLegStartDistance);
    }
    // 5-11: projectile start, transformation, attack flag, scale, frame, angular motion, collision
    // tile.
    WritePoint(out, mProjectileStart);
    if (out.Ok())
        out.Take(mPhysicalModel.mTransformation.Save(file));
    out.Bool(mAttackFlag);
    out.Float(mPhysicalModel.mScale);
    out.U32(mPhysicalModel.mFrame);
    if (out.Ok())
        out.Take(mAngularVelocity.Save(file));
    if (out.Ok())
        out.Take(mAngularAcceleration.Save(file));
    out.I32(mCollisionTileX);
    out.I32(mCollisionTileY);
    // 12-16: projectile class, patrol group, parts and home base, transport, action.
    out.U32(mProjectileClass != nullptr ? static_cast<uint64_t>(mProjectileClass->mUnitType) : 0);
    const int64_t patrolGroup =
        mPatrolGroup != nullptr ? VHSimulation().GetPatrolGroupID(mPatrolGroup) : -1;
    out.U32(static_cast<uint64_t>(patrolGroup));
    out.U32(IdOf(mLinkedPart));
    out.U32(IdOf(mNextPart));
    out.U32(IdOf(mHomeBase));
    const bool carried = mTransport != nullptr && mTransport->mUnitClass != nullptr &&
                         mTransport->mUnitClass->mTransportCapacity > 0;
    out.U32(carried ? IdOf(mTransport) : kNoUnit);
    out.U32(mAction != nullptr ? static_cast<uint64_t>(mAction->mID) : 0);
    // 17: turret angles.
    out.I32(static_cast<int64_t>(mNumTurretAngles));
    for (uint64_t i = 0; i < mNumTurretAngles && mTurretAngles != nullptr; ++i)
        out.Float(mTurretAngles[i]);
    // 18-27: motion, production, animation, timers.
    out.Float(mCruiseAltitude);
    out.Float(mVelocity);
    out.Float(mBobPhase);
    out.Float(mStepValue);
    out.I32(mProductionItem);
    out.U32(static_cast<uint64_t>(mAnimation));
    out.U32(static_cast<uint64_t>(mPhysicsAction));
    out.U32(static_cast<uint64_t>(mPhysicsOrder));
    out.U32(static_cast<uint64_t>(mFacingQuarter));
    out.Float(mDockAngle);
    out.Float(Fraction(mLastHitPoints, GetMaxHitPoints()));
    out.I32(mReleaseSelection);
    out.I32(mCrewHitPoints);
    out.I32(mTimeLeft);
    out.Float(SavedFlightTime(mFlightTime, OwnerMaximumFlightTime(*this)));
    for (const int64_t value : {mReloadTimer, mFreeCargoSpace, mRottingAwayTime, mTargetSearchTimer,
                                mWorkTimer, mRegenerationTimer})
        out.I32(value);
    out.Float(mHealSearchTimer);
    out.Float(mCollisionResolutionCount);
    out.I32(mRippleTimer);
    out.I32(mTrailTimer);
    // 28-32: counters, collision state, flags, camouflage.
    const uint32_t movement = MovementWord(mPrevCollisionResolutionCount, mArrivedAtWaypoint);
    for (const int64_t value : {mAmmunition, mAnimationCounter, int64_t{movement}, mShotIndex,
                                mTimesUpdated, mConversionCost})
        out.U32(static_cast<uint64_t>(value));
    out.U16(mCollisionState);
    for (const bool flag : {mDisabled, mDeletable, mIsCommandable, mAnimationFlag, mMotionFlag,
                            mStateFlag, mClearanceGranted, mIsComplete})
        out.Bool(flag);
    if (major == 0 && minor <= 27) {
        out.Bool(false);
        out.Bool(false);
    } else {
        out.Float(mCamouflageTimer);
        out.Bool(mIsCloaked);
    }
    // 33-47.
    out.U32(IdOf(mGatheredResource));
    out.I32(mAreaEffectCount);
    out.U32(AngleWord(mYawPitchRoll.mYaw));
    out.U32(IdOf(mLastAttacker));
    out.U32(IdOf(mLauncher));
    out.Float(Fraction(mGarrisonCount, GarrisonCapacity(*this)));
    out.I32(mGarrisonPopulation);
    out.Bool(mPaidFor);
    out.I32(mBuilderCount);
    out.U32(IdOf(mMine));
    out.Float(mTeleportOrigin.x);
    out.Float(mTeleportOrigin.y);
    out.Bool(mAIDetached);
    if (out.Ok())
        out.Take(mColor.Save(file));
    out.Bool(mSpareFlag);
    out.Bool(mIsLocked);
    out.U32(static_cast<uint64_t>(mKeptValue));
    out.Float(mGateTimer);
    // 48: the goal queues.
    out.U32(mGoalQueues.size());
    for (size_t i = 0; i < mGoalQueues.size() && out.Ok(); ++i)
        out.Take(mGoalQueues[i].Save(major, minor, file));
    // 49-56.
    out.I32(mConversionEffect);
    out.I32(mHealEffect);
    const VHHerd* const herd = static_cast<const VHHerd*>(mHerdLink);
    out.U32(herd != nullptr ? static_cast<uint64_t>(static_cast<uint16_t>(herd->mHerdID)) : 0);
    out.U32(IdOf(mHolder));
    out.I32(static_cast<int64_t>(mHeldUnits.size()));
    for (const VHComplexUnit* const held : mHeldUnits)
        out.U32(IdOf(held));
    out.Float(mGrowth);
    out.Bool(mB34F);
    out.Bool(mCopiedFlag);
    for (const int64_t value : {mAttackGoalCount, mGrowthTimer, mGrazeTimer})
        out.U32(static_cast<uint64_t>(value));
    out.U32(AngleWord(mYawPitchRoll.mPitch));
    // The path goal: whether no tile search of the unit waits, then the waiting search's goal.
    U2DPoint<long> pathGoal;
    pathGoal.mX = 0;
    pathGoal.mY = 0;
    const bool noneWaiting = gPathManager == nullptr ||
                             gPathManager->GetPathGoal(const_cast<VHComplexUnit*>(this), pathGoal);
    out.Bool(noneWaiting);
    out.I32(pathGoal.mX);
    out.I32(pathGoal.mY);
    // 57-65.
    out.I32(mMoraleBonus);
    out.I32(mMoralePenalty);
    const int64_t maximumPower = OwnerMaximumPower(*this);
    out.Float(maximumPower < 1 ? 0.0f
                               : static_cast<float>(mPower) / static_cast<float>(maximumPower));
    out.I32(mPowerTimer);
    out.Bool(mIsCloakable);
    WritePoint(out, mInitialContactLocation);
    out.Float(mInitialYaw);
    out.U32(BehaviorIndex(mBehavior));
    out.U16(mSpecialState);
    out.U32(IdOf(mLastResource));
    // 66-70, each from its version on.
    if (VHRecordAtLeast(major, minor, 201))
        out.Bool(mFoundation);
    if (VHRecordAtLeast(major, minor, 205)) {
        out.I32(kClassStateWithConversion);
        for (size_t i = 0; i < kClassStateValues; ++i)
            out.I32(i < mClassState.size() ? mClassState[i] : 0);
        out.U32(static_cast<uint64_t>(mConversionStartTime) & 0xFFFFFFFFu);
        out.U32(static_cast<uint64_t>(mConversionStartTime) >> 32);
        out.I32(mConversionImmune ? 1 : 0);
    }
    if (VHRecordAtLeast(major, minor, 211)) {
        out.I32(mFormationQuarter);
        out.I32(mWaterState);
    }
    if (VHRecordAtLeast(major, minor, 213))
        WritePoint(out, mLastMapPosition);
    if (VHRecordAtLeast(major, minor, 226))
        out.U32(static_cast<uint64_t>(mWonderState));
    return out.Result();
}

ESResult VHComplexUnit::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    return VHModMemberSlot<&VHComplexUnit::LoadBase>::Call(sLoadSlot, this, major, minor, file);
}

ESResult VHComplexUnit::LoadBase(unsigned long major, unsigned long minor, FSFile& file)
{
    VHRecordReader in(file);
    mInitialYaw = kUnsetYaw;
    mBehavior = BehaviorEntry(kFallbackBehavior);
    mLoadedRecord = std::make_unique<VHComplexUnitLoadedRecord>();
    VHComplexUnitLoadedRecord& saved = *mLoadedRecord;
    uint32_t roll = 0;
    in.Take(VHUnit::LoadRecord(major, minor, file, roll));
    mYawPitchRoll.mRoll = AngleOf(roll);
    // 1-4.
    const uint32_t queued = in.SignedCount(4);
    for (uint32_t i = 0; i < queued && in.Ok(); ++i) {
        VHProductionEntry entry;
        entry.mID = in.I32();
        mProductionQueue.push_back(entry);
    }
    const uint32_t targets = in.SignedCount(4);
    for (uint32_t i = 0; i < targets && in.Ok(); ++i)
        saved.mBuildTargets.push_back(in.U32());
    const uint32_t cargo = in.SignedCount(4);
    for (uint32_t i = 0; i < cargo && in.Ok(); ++i)
        saved.mCargo.push_back(in.U32());
    const uint32_t waypoints = in.SignedCount(20);
    for (uint32_t i = 0; i < waypoints && in.Ok(); ++i) {
        VHComplexUnitWaypoint waypoint;
        waypoint.mPoint = ReadPoint(in);
        waypoint.mPathDistance = in.Float();
        waypoint.mLegStartDistance = in.Float();
        if (in.Ok())
            mWaypoints.push_back(waypoint);
    }
    // 5-11.
    mProjectileStart = ReadPoint(in);
    if (in.Ok())
        in.Take(mPhysicalModel.mTransformation.Load(file));
    mAttackFlag = in.Bool();
    const float scale = in.Float();
    // A saved scale of 0, and every scale of a scenario, takes the class's (1 for a unit without
    // a class whose saved scale is 0).
    if (mUnitClass != nullptr && (scale == 0.0f || VHGameLayer().IsLoadingScenario()))
        mPhysicalModel.mScale = mUnitClass->mScale;
    else
        mPhysicalModel.mScale = scale == 0.0f ? 1.0f : scale;
    mPhysicalModel.mFrame = in.U32();
    if (in.Ok())
        in.Take(mAngularVelocity.Load(file));
    if (in.Ok())
        in.Take(mAngularAcceleration.Load(file));
    mCollisionTileX = in.I32();
    mCollisionTileY = in.I32();
    // 12-16.
    const uint32_t projectileType = in.U32();
    mProjectileClass = nullptr;
    if (projectileType != 0 && projectileType != kNoUnit && projectileType < gUnitClassTableSize)
        mProjectileClass = gUnitClassTable[projectileType];
    saved.mPatrolGroup = in.U32();
    saved.mLinkedPart = in.U32();
    saved.mNextPart = in.U32();
    saved.mHomeBase = in.U32();
    saved.mTransport = in.U32();
    const uint32_t action = in.U32();
    if (in.Ok() && mUnitClass != nullptr && action != 0) {
        // Starting the action sets its animation's first frame: the saved frame stays. An action
        // its class no longer has becomes idling. A unit saved without an action stays without
        // one, as it was: idling it would change how it acts and is passed by others, so the
        // loaded game would go on otherwise than the saved one.
        const bool known = mUnitClass->FindAction(static_cast<long>(action)) != nullptr;
        const unsigned long frame = mPhysicalModel.mFrame;
        StartAction(known ? static_cast<long>(action) : kVHUnitActionIdle);
        if (known)
            mPhysicalModel.mFrame = frame;
    }
    // 17: more angles than the unit's model has turrets (or than any model has, for a unit
    // without one) make the record malformed.
    const uint32_t turrets = in.SignedCount(4);
    bool modelKnown = false;
    const uint64_t modelTurrets = ModelTurretCount(*this, modelKnown);
    if (in.Ok() && turrets > (modelKnown ? modelTurrets : kMaxTurretAngles))
        in.Fail();
    saved.mTurretCount = turrets;
    if (in.Ok()) {
        ResizeTurretAngles(turrets);
        for (uint32_t i = 0; i < turrets && in.Ok(); ++i) {
            const float angle = in.Float();
            if (mTurretAngles != nullptr && i < mNumTurretAngles)
                mTurretAngles[i] = angle;
        }
        mNumTurretAngles = turrets;
    }
    // 18-27.
    mCruiseAltitude = in.Float();
    mVelocity = in.Float();
    mBobPhase = in.Float();
    mStepValue = in.Float();
    mProductionItem = in.I32();
    mAnimation = in.U32();
    mPhysicsAction = in.U32();
    mPhysicsOrder = in.U32();
    mFacingQuarter = in.U32();
    mDockAngle = in.Float();
    saved.mLastHitPoints = in.Float();
    mReleaseSelection = in.I32();
    mCrewHitPoints = in.I32();
    mTimeLeft = in.I32();
    saved.mFlightTime = in.Float();
    for (int64_t* const value : {&mReloadTimer, &mFreeCargoSpace, &mRottingAwayTime,
                                 &mTargetSearchTimer, &mWorkTimer, &mRegenerationTimer})
        *value = in.I32();
    mHealSearchTimer = in.Float();
    mCollisionResolutionCount = in.Float();
    mRippleTimer = in.I32();
    mTrailTimer = in.I32();
    // 28-32.
    mAmmunition = in.U32();
    mAnimationCounter = in.U32();
    const uint32_t movement = static_cast<uint32_t>(in.U32());
    mPrevCollisionResolutionCount = std::bit_cast<float>(movement & ~kArrivedBit);
    mArrivedAtWaypoint = (movement & kArrivedBit) != 0;
    mShotIndex = in.U32();
    mTimesUpdated = in.U32();
    mConversionCost = in.U32();
    mCollisionState = in.U16();
    for (bool* const flag : {&mDisabled, &mDeletable, &mIsCommandable, &mAnimationFlag,
                             &mMotionFlag, &mStateFlag, &mClearanceGranted, &mIsComplete})
        *flag = in.Bool();
    if (major == 0 && minor <= 27) {
        in.Bool();
        in.Bool();
    } else {
        mCamouflageTimer = in.Float();
        mIsCloaked = in.Bool();
    }
    // 33-47.
    saved.mGatheredResource = in.U32();
    mAreaEffectCount = in.I32();
    mYawPitchRoll.mYaw = AngleOf(in.U32());
    saved.mLastAttacker = in.U32();
    saved.mLauncher = in.U32();
    saved.mGarrisonCount = in.Float();
    mGarrisonPopulation = in.I32();
    mPaidFor = in.Bool();
    mBuilderCount = in.I32();
    saved.mMine = in.U32();
    mTeleportOrigin.x = in.Float();
    mTeleportOrigin.y = in.Float();
    mAIDetached = in.Bool();
    if (in.Ok())
        in.Take(mColor.Load(file));
    mSpareFlag = in.Bool();
    mIsLocked = in.Bool();
    mKeptValue = in.U32();
    mGateTimer = in.Float();
    // 48: queues beyond the unit's own are read into a scratch queue and dropped.
    const uint32_t queues = in.Count(4);
    for (uint32_t i = 0; i < queues && in.Ok(); ++i) {
        if (i < mGoalQueues.size()) {
            in.Take(mGoalQueues[i].Load(major, minor, file));
        } else {
            VHUnitVectorItem scratch(this);
            in.Take(scratch.Load(major, minor, file));
        }
    }
    // 49-56.
    // Games saved while a handle of none was -1 read as none.
    const int32_t conversion = in.I32();
    const int32_t heal = in.I32();
    mConversionEffect = conversion > 0 ? static_cast<VHEffectHandle>(conversion) : kVHNoEffect;
    mHealEffect = heal > 0 ? static_cast<VHEffectHandle>(heal) : kVHNoEffect;
    in.U32(); // the herd: its members are registered again by the owner's herds
    saved.mHolder = in.U32();
    const uint32_t held = in.SignedCount(4);
    for (uint32_t i = 0; i < held && in.Ok(); ++i)
        saved.mHeldUnits.push_back(in.U32());
    mGrowth = in.Float();
    mB34F = in.Bool();
    mCopiedFlag = in.Bool();
    for (int64_t* const value : {&mAttackGoalCount, &mGrowthTimer, &mGrazeTimer})
        *value = in.U32();
    mYawPitchRoll.mPitch = AngleOf(in.U32());
    // A path search that waited when the game was saved is asked for again.
    const bool noneWaiting = in.Bool();
    U2DPoint<long> pathGoal;
    pathGoal.mX = in.I32();
    pathGoal.mY = in.I32();
    if (in.Ok() && !noneWaiting && gPathManager != nullptr) {
        VHPathManagerPending pending;
        pending.mUnitID = mUnitID;
        pending.mGoalTile = pathGoal;
        gPathManager->mPendingPaths.push_back(pending);
    }
    // 57-65.
    mMoraleBonus = in.I32();
    mMoralePenalty = in.I32();
    saved.mPower = in.Float();
    mPowerTimer = in.I32();
    mIsCloakable = in.Bool();
    mInitialContactLocation = ReadPoint(in);
    mInitialYaw = in.Float();
    saved.mBehaviorIndex = in.U32();
    mSpecialState = in.U16();
    saved.mLastResource = in.U32();
    // 66-70, each from its version on.
    if (VHRecordAtLeast(major, minor, 201))
        mFoundation = in.Bool();
    if (VHRecordAtLeast(major, minor, 205)) {
        const uint32_t values = in.SignedCount(4);
        std::vector<uint32_t> words;
        for (uint32_t i = 0; i < values && in.Ok(); ++i)
            words.push_back(in.U32());
        for (size_t i = 0; i < kClassStateValues && i < words.size() && i < mClassState.size(); ++i)
            mClassState[i] = static_cast<int32_t>(words[i]);
        if (in.Ok() && words.size() >= kClassStateWithConversion) {
            mConversionStartTime =
                static_cast<int64_t>(static_cast<uint64_t>(words[kClassStateValues]) |
                                     (static_cast<uint64_t>(words[kClassStateValues + 1]) << 32));
            mConversionImmune = words[kClassStateValues + 2] != 0;
        }
    }
    if (VHRecordAtLeast(major, minor, 211)) {
        mFormationQuarter = in.I32();
        mWaterState = in.I32();
    }
    if (VHRecordAtLeast(major, minor, 213))
        mLastMapPosition = ReadPoint(in);
    if (VHRecordAtLeast(major, minor, 226))
        mWonderState = in.U32();
    return in.Result();
}

ESResult VHComplexUnit::RepairPointers(unsigned long major, unsigned long minor)
{
    return VHModMemberSlot<&VHComplexUnit::RepairPointersBase>::Call(sRepairPointersSlot, this,
                                                                     major, minor);
}

ESResult VHComplexUnit::RepairPointersBase(unsigned long major, unsigned long minor)
{
    const ESResult base = VHUnit::RepairPointers(major, minor);
    if (base != keseOK)
        return base;
    // A unit made rather than read idles; one read keeps the action it was saved with (none
    // included).
    if (mUnitClass != nullptr && mAction == nullptr && mLoadedRecord == nullptr)
        StartAction(kVHUnitActionIdle);
    // Units written before the record existed, and units made rather than read, have nothing
    // saved to repair.
    if (mLoadedRecord == nullptr || mLoadedRecord->mRepaired)
        return keseOK;
    VHComplexUnitLoadedRecord saved = std::move(*mLoadedRecord);
    // The fractions wait for FinishLoad; the record tells the units repaired after this one that
    // this unit's links are resolved.
    mLoadedRecord = std::make_unique<VHComplexUnitLoadedRecord>();
    mLoadedRecord->mLastHitPoints = saved.mLastHitPoints;
    mLoadedRecord->mFlightTime = saved.mFlightTime;
    mLoadedRecord->mGarrisonCount = saved.mGarrisonCount;
    mLoadedRecord->mPower = saved.mPower;
    mLoadedRecord->mLinkedPart = saved.mLinkedPart;
    mLoadedRecord->mNextPart = saved.mNextPart;
    mLoadedRecord->mRepaired = true;
    const bool oldSave = major == 0 && minor < 224;
    // Goals: a queue in which a goal fails is cleared; when that is queue 0, the unit idles. A
    // failing patrol goal sends the unit back on patrol.
    const VHUnitGoal* lastGoal = nullptr;
    for (size_t q = 0; q < mGoalQueues.size(); ++q) {
        VHUnitVectorItem& queue = mGoalQueues[q];
        bool failed = false;
        bool patrolFailed = false;
        for (VHUnitGoal* const goal : queue.mGoals) {
            const bool goalFailed = goal->RepairPointers(major, minor) != keseOK;
            failed = failed || goalFailed;
            patrolFailed = patrolFailed || (goalFailed && goal->mKind == kVHGoalPatrol);
            if (!goalFailed && oldSave && goal->mKind == kVHGoalAttackUnit)
                static_cast<VHUGAttackUnit*>(goal)->mOwner = this;
            lastGoal = goal;
        }
        if (failed) {
            queue.Clear();
            lastGoal = nullptr;
            if (q == 0 && mUnitClass != nullptr) {
                StartAction(kVHUnitActionIdle);
                mPhysicsAction = 3;
            }
        }
        if (patrolFailed && mPlayer != nullptr)
            mPlayer->AddUnitToRepatrol(this);
    }
    const bool dropAutoWaypoints = lastGoal != nullptr && lastGoal->IsAutoWaypoint();
    if (!mGoalQueues.empty() && !mGoalQueues[0].IsEmpty() &&
        mGoalQueues[0].GetFront()->mKind == kVHGoalBuildRepair)
        mProductionItem = static_cast<VHUGBuildRepair*>(mGoalQueues[0].GetFront())->mTechTreeID;
    if (mUnitClass == nullptr) {
        // A unit without a class keeps no references: the saved ids are dropped unread.
        mProductionQueue.clear();
        mProductionItem = kVHNoProductionItem;
        mBehavior = nullptr;
        return keseOK;
    }
    // Build targets and cargo.
    for (const uint32_t id : saved.mBuildTargets) {
        if (VHUnit* const target = static_cast<VHUnit*>(WorldUnit(id))) {
            target->Reference();
            mBuildTargets.push_back(target);
        }
    }
    for (const uint32_t id : saved.mCargo) {
        if (mPlayer != nullptr && mPlayer->HasLoadedUnitID(id))
            continue;
        if (VHComplexUnit* const carried = WorldComplexUnit(id)) {
            carried->Reference();
            mCargo.push_back(carried);
        }
    }
    // The patrol group; a group the owner does not have fails the repair once the rest is done.
    mPatrolGroup = nullptr;
    bool patrolGroupMissing = false;
    if (saved.mPatrolGroup != kNoUnit) {
        mPatrolGroup = OwnersPatrolGroup(mPlayer, saved.mPatrolGroup);
        patrolGroupMissing = mPatrolGroup == nullptr;
    }
    // Parts, home base and carrier. A part chain that comes back to a unit it met never ends:
    // the unit keeps neither part link.
    const bool loops =
        ChainLoops(*this, saved.mLinkedPart, true) || ChainLoops(*this, saved.mNextPart, false);
    VHSetCounted(mLinkedPart, loops ? nullptr : WorldComplexUnit(saved.mLinkedPart));
    VHSetCounted(mNextPart, loops ? nullptr : WorldComplexUnit(saved.mNextPart));
    VHSetCounted(mHomeBase, WorldComplexUnit(saved.mHomeBase));
    bool stranded = false;
    VHComplexUnit* const carrier = WorldComplexUnit(saved.mTransport);
    bool carries = false;
    if (carrier != nullptr && carrier->mUnitClass != nullptr &&
        carrier->mUnitClass->mTransportCapacity > 0) {
        for (const VHComplexUnit* const cargoUnit : carrier->mCargo)
            carries = carries || cargoUnit == this;
        const VHComplexUnitLoadedRecord* const carrierRecord = carrier->mLoadedRecord.get();
        if (!carries && carrierRecord != nullptr && !carrierRecord->mRepaired) {
            for (const uint32_t id : carrierRecord->mCargo)
                carries = carries || id == static_cast<uint32_t>(mUnitID);
        }
    }
    VHSetCounted(mTransport, carries ? carrier : nullptr);
    stranded = saved.mTransport != kNoUnit && !carries;
    RepairProduction();
    // Resources, attacker, launcher, mine.
    if (VHUnit* const resource = static_cast<VHUnit*>(WorldUnit(saved.mGatheredResource)))
        SetGatheredResource(resource);
    VHSetCounted(mLastAttacker, WorldComplexUnit(saved.mLastAttacker));
    if (saved.mLauncher != 0 && saved.mLauncher != kNoUnit) {
        VHUnit* const launcher = static_cast<VHUnit*>(WorldUnit(saved.mLauncher));
        VHSetCounted(mLauncher, launcher);
        stranded = stranded || launcher == nullptr;
    }
    VHSetCounted(mMine, static_cast<VHUnit*>(WorldUnit(saved.mMine)));
    mHerdLink = nullptr;
    // Turret angles: a model of another turret count keeps the saved angles that fit.
    bool modelKnown = false;
    const uint64_t modelTurrets = ModelTurretCount(*this, modelKnown);
    if (modelKnown && modelTurrets != saved.mTurretCount) {
        std::vector<float> angles(static_cast<size_t>(modelTurrets), 0.0f);
        for (uint64_t i = 0; i < modelTurrets && i < mNumTurretAngles && mTurretAngles != nullptr;
             ++i)
            angles[static_cast<size_t>(i)] = mTurretAngles[i];
        ResizeTurretAngles(static_cast<unsigned long>(modelTurrets));
        for (uint64_t i = 0; i < modelTurrets; ++i)
            mTurretAngles[i] = angles[static_cast<size_t>(i)];
    }
    RestartFrameBeyondAnimation(*this);
    if (mProductionItem != kVHNoProductionItem && gDataPreLoading != nullptr)
        gDataPreLoading->PostLoadTechnology(
            mPlayer != nullptr ? static_cast<long>(mPlayer->mPlayerNumber) : 0,
            static_cast<long>(mProductionItem));
    RegisterLoadedWonder(*this, major, minor);
    // Held units and holder.
    for (const uint32_t id : saved.mHeldUnits) {
        if (VHComplexUnit* const heldUnit = WorldComplexUnit(id)) {
            heldUnit->Reference();
            mHeldUnits.push_back(heldUnit);
        }
    }
    VHSetCounted(mHolder, WorldComplexUnit(saved.mHolder));
    if (stranded && mPlayer != nullptr)
        mPlayer->AddStrandedUnit(this);
    // Behaviour: an index above 7 (older saves wrote the behaviour itself) names none; 3 and 4
    // are not kept; an empty behaviour becomes the class's default, else entry 5.
    const uint32_t behavior = saved.mBehaviorIndex;
    mBehavior = behavior < kNoBehaviorIndex && behavior != 3 && behavior != 4
                    ? BehaviorEntry(behavior)
                    : nullptr;
    if (mBehavior == nullptr)
        mBehavior = mUnitClass->mBehavior != nullptr ? mUnitClass->mBehavior
                                                     : BehaviorEntry(kFallbackBehavior);
    RestartShotBeyondMuzzles(*this);
    if (RTSUnit* const last = WorldUnit(saved.mLastResource))
        SetLastResource(last);
    // A unit saved without hit points has no effects to give; the others make theirs again, at
    // the unit, as a new unit makes them.
    if (mLoadedHitPointFraction != 0.0f)
        MakeAreaEffects();
    RefreshGoals();
    RefreshActiveGoal();
    // Location goals that group planning laid ahead of an order that is no longer there.
    if (dropAutoWaypoints && !mGoalQueues.empty()) {
        VHUnitVectorItem& queue = mGoalQueues[0];
        while (!queue.IsEmpty() && queue.mGoals.back()->IsAutoWaypoint())
            queue.PopBack();
        RefreshGoals();
        RefreshActiveGoal();
    }
    ClampRottingTime(*this);
    if (major == 0 && minor <= 202)
        mDeletable = mUnitClass->mIsDeletable;
    if (mIsCitizen && GetActionID() == kActionResourcesRotting)
        mResourceAmount = 0;
    return patrolGroupMissing ? keseNotFound : keseOK;
}

void VHComplexUnit::RepairProduction()
{
    if (mProductionItem == kVHNoProductionItem)
        mTimeLeft = 0;
    VHTechTree* const tree = mPlayer != nullptr ? mPlayer->GetTechTree() : nullptr;
    // Without a tree nothing can be checked: the saved entries stay.
    if (tree == nullptr)
        return;
    // A node that names a unit class must name one that exists.
    const auto namesMissingClass = [](const VHTechTreeNode* node) {
        const int64_t index = node->mData != nullptr ? node->mData->mUnitClass : 0;
        return index >= 1 && (static_cast<uint64_t>(index) >= gUnitClassTableSize ||
                              gUnitClassTable[index] == nullptr);
    };
    if (mProductionItem != kVHNoProductionItem && mProductionItem < kFirstNonTechTreeItem) {
        VHTechTreeNode* const node = tree->Get(static_cast<long>(mProductionItem));
        if (node == nullptr) {
            mProductionItem = kVHNoProductionItem;
            mTimeLeft = 0;
        }
    }
    std::vector<VHProductionEntry> kept;
    for (const VHProductionEntry& entry : mProductionQueue) {
        if (entry.mID >= kFirstNonTechTreeItem)
            continue;
        VHTechTreeNode* const node = tree->Get(static_cast<long>(entry.mID));
        if (node != nullptr && !namesMissingClass(node))
            kept.push_back(entry);
    }
    mProductionQueue = std::move(kept);
}

void VHComplexUnit::FinishLoad(long major, long minor)
{
    if (mLoadedRecord != nullptr) {
        const VHComplexUnitLoadedRecord& saved = *mLoadedRecord;
        mLastHitPoints = FromFraction(saved.mLastHitPoints, GetMaxHitPoints());
        mFlightTime = LoadedFlightTime(saved.mFlightTime, OwnerMaximumFlightTime(*this));
        mGarrisonCount = FromFraction(saved.mGarrisonCount, GarrisonCapacity(*this));
        mPower = FromFraction(saved.mPower, OwnerMaximumPower(*this));
        mLoadedRecord.reset();
    }
    VHUnit::FinishLoad(major, minor);
    // Records before the foundation flag: a land building with exactly 1 hit point (as the
    // saved share gives it back), neither complete nor a farm, is a foundation.
    if (major == 0 && minor <= 200 && mUnitClass != nullptr && mUnitClass->IsLandBuilding())
        mFoundation = mUnitClass->mUnitType != kFarmUnitType && !mIsComplete && mHitPoints == 1;
}
