/*
 * Takes a unit from the pool through its defaults, its class setup and its model parts to its
 * return to the pool. Both Create functions take recycled storage, so the reset rewrites nearly
 * all of the object's state before Init fills in what the class and placement decide.
 * LastDereference runs the path backwards: FreeNode gives up the model, its parts and the load
 * record, then the object goes back to the pool. In between, the goal functions keep mCurrentGoal
 * and mActiveGoal in step with queue 0, and the setters keep the reference counts of linked
 * objects, sounds and contacts balanced.
 */
#include "VHComplexUnit.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "FSFileSpec.h"
#include "SESoundManager.h"
#include "UWideString.h"
#include "VHAEManager.h"
#include "VHAreaEffect.h"
#include "VHCombatTables.h"
#include "VHGraphicObject.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHOrbital.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHUnitAction.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitGoal.h"
#include "VHUnitHelpers.h"
#include "VHUnitMath.h"
#include "VHWheel.h"
#include "VHWorld.h"

const char* const VHComplexUnit::sData = "VHComplexUnit-Data";
const char* const VHComplexUnit::sCloakableOpacity = "VHComplexUnit-CloakableOpacity";
const char* const VHComplexUnit::sIsCloaked = "VHComplexUnit-IsCloaked";
const char* const VHComplexUnit::sDrawAreaEffects = "VHComplexUnit-DrawAreaEffects";
const char* const VHComplexUnit::sAreaEffectsTick = "VHComplexUnit-AreaEffectsTick";

UMemoryPool<VHComplexUnit> VHComplexUnit::sMemoryPool;

namespace {

typedef void (*ResetFunction)(VHComplexUnit*, unsigned long, bool);
// Registers the default reset body at static initialization. ResetVHComplexUnit looks the function
// up on each call, so whatever is installed must have the exact signature of ResetFunction.
VHModOverridable* const sReset =
    gVHModOverridables.Add("VHComplexUnit::ResetVHComplexUnit", kVHOverridableSimulation,
                           &VHComplexUnit::ResetVHComplexUnitBody);

constexpr float kVHTwoPi = 6.2831855f;
// The default behaviour of the behaviour table, and the two a human player's swapped unit drops.
constexpr size_t kVHFallbackBehavior = 5;

// The size test makes this usable while the behaviour table is still short or empty: five entries
// give null, six give the entry at index 5. The reset therefore has to accept a null behaviour.
VHUnitBehavior* FallbackBehavior()
{
    const std::vector<VHUnitBehavior*>& table = VHUnitBehavior::sTable;
    return table.size() > kVHFallbackBehavior ? table[kVHFallbackBehavior] : nullptr;
}

// Init uses this to keep such units from being collidable or, unless their family says otherwise,
// hideable.
bool IsProjectileCategory(int64_t category)
{
    return category == 9 || category == 11 || category == 12 || category == 20;
}

} // namespace

// Null in gives null out, and a unit with no linked part is its own main part. The walk ends only
// at a null link, so the links must never form a ring. No reference is taken for the caller.
VHComplexUnit* VHGetMainPart(VHComplexUnit* unit)
{
    while (unit != nullptr && unit->mLinkedPart != nullptr)
        unit = unit->mLinkedPart;
    return unit;
}

// The reset body leaves mProtectionKind and mActiveListMarks alone, so this initializer list is
// what gives them their starting values.
VHComplexUnit::VHComplexUnit()
    : mNumTurretAngles(0), mOrbitals(nullptr), mWheels(nullptr), mTurretAngles(nullptr),
      mNumOrbitals(0), mNumWheels(0), mKillCount(0), mProtectionKind(0), mActiveListMarks(0)
{
    mColor.red = 1.0f;
    mColor.green = 1.0f;
    mColor.blue = 1.0f;
    ClearCountedMembers();
    RTSUnit::Reset();
    ResetVHUnit();
    // Construction calls the default body directly and not through the overridable slot, with one
    // goal queue and no random draw.
    ResetVHComplexUnitBody(this, 1, false);
    mReferenceCount = 0;
}

// After FreeNode the arrays are already null with zero counts, so this frees nothing twice.
VHComplexUnit::~VHComplexUnit()
{
    FreeModelParts();
}

// Writes null without dropping references, so whoever calls it on a unit in use must have released
// the counted ones first. Uncounted links such as mAction, mCurrentGoal and mHerdLink are cleared
// along with them.
void VHComplexUnit::ClearCountedMembers()
{
    mProjectileClass = nullptr;
    mPatrolGroup = nullptr;
    mActiveGroup = nullptr;
    mLinkedPart = nullptr;
    mNextPart = nullptr;
    mHomeBase = nullptr;
    mTransport = nullptr;
    mLastAttacker = nullptr;
    mLauncher = nullptr;
    mHolder = nullptr;
    mAction = nullptr;
    mActiveGoal = nullptr;
    mCurrentGoal = nullptr;
    mLastResource = nullptr;
    mGatheredResource = nullptr;
    mMine = nullptr;
    mHerdLink = nullptr;
    mBlockingUnit = nullptr;
    mSound = nullptr;
}

void VHComplexUnit::ResetVHComplexUnit(unsigned long queues, bool randomPhase)
{
    sReset->Get<ResetFunction>()(this, queues, randomPhase);
}

// A static function taking the unit, so that its plain address fits the overridable slot. It reads
// mUnitClass and mPlayerUnitClass for several defaults and falls back to neutral values when they
// are null.
void VHComplexUnit::ResetVHComplexUnitBody(VHComplexUnit* unit, unsigned long queues,
                                           bool randomPhase)
{
    VHComplexUnit& u = *unit;
    u.mProductionQueue.clear();
    u.mBuildTargets.clear();
    u.mCargo.clear();
    u.mWaypoints.clear();
    // Queue 0 must exist, because the current and active goals are taken from it; a request for 0
    // queues gives 1.
    if (queues < 1)
        queues = 1;
    // Existing queues are reused instead of rebuilt. A unit with three queues that is reset to one
    // loses the last two and has the first cleared; a unit with one that is reset to three keeps
    // it and gains two new ones.
    while (u.mGoalQueues.size() > queues)
        u.mGoalQueues.pop_back();
    for (VHUnitVectorItem& queue : u.mGoalQueues) {
        queue.Clear();
        queue.SetOwner(unit);
    }
    while (u.mGoalQueues.size() < queues)
        u.mGoalQueues.emplace_back(unit);
    u.ReleaseHeldUnits();
    u.mClassState.assign(3, 0);
    u.mTeleportOrigin = GE2DPoint(-10000.0f, -10000.0f);
    u.mAreaEffectsGenerated.Release();
    u.mAreaEffectsAffecting.Release();
    u.mProjectileStart = GE3DPoint(0.0f, 0.0f, 0.0f);
    u.mLastMapPosition = GE3DPoint(0.0f, 0.0f, 0.0f);
    u.mPhysicalModel.mTransformation.MakeIdentity();
    u.mPhysicalModel.mModel = nullptr;
    u.mPhysicalModel.mScale = 1.0f;
    u.mPhysicalModel.mFrame = 0;
    u.mAngularVelocity = GEOrientation();
    u.mAngularAcceleration = GEOrientation();
    u.mPlannedPath.clear();
    u.mAvoidTiles.clear();
    u.mCollisionTileX = kRTSOffMap;
    u.mCollisionTileY = kRTSOffMap;
    u.mColor.red = 1.0f;
    u.mColor.green = 1.0f;
    u.mColor.blue = 1.0f;
    // Only the pointers are forgotten here; the arrays must already have been freed through
    // FreeModelParts. Their counts go back to 0 further down, and pointer and count have to stay
    // in agreement.
    u.mOrbitals = nullptr;
    u.mWheels = nullptr;
    u.ClearCountedMembers();
    u.mTurretAngles = nullptr;
    u.mBehavior = FallbackBehavior();
    if (u.mUnitClass != nullptr && u.mUnitClass->mBehavior != nullptr)
        u.mBehavior = u.mUnitClass->mBehavior;
    u.mCruiseAltitude = 0.0f;
    u.mInitialYaw = kVHNoInitialYaw;
    u.mCamouflageTimer = 0.0f;
    // The simulation's random generator is advanced only when randomPhase is true, so resets of
    // empty or cleared units do not disturb its sequence. A draw of 0.25 gives a phase of about
    // 1.57; without a draw the phase is the full turn.
    u.mBobPhase =
        randomPhase ? static_cast<float>(VHSimulation().GetRandom()) * kVHTwoPi : kVHTwoPi;
    u.mDockAngle = 0.0f;
    u.mGateTimer = 0.0f;
    u.mPartIndex = 0;
    u.mGateOrientation = 0;
    u.mHealSearchTimer = 0.0f;
    u.mMoveFlags = 0;
    u.mArrivedAtWaypoint = false;
    u.mYawPitchRoll = GEOrientation();
    u.mHighlighted = false;
    u.mVelocity = 0.0f;
    u.mAnimationValue = 0.0f;
    u.mGrowth = 1.0f;
    u.mCollisionRadius = 0.0f;
    u.mCollisionResolutionCount = 0.0f;
    u.mPrevCollisionResolutionCount = 0.0f;
    u.mLineOfSightBonus = 0.0f;
    u.mCalamityFlags = 0;
    u.mAIStepValue = -1;
    u.mProductionItem = kVHNoProductionItem;
    u.mAnimation = 0;
    u.mPhysicsAction = 6;
    u.mPhysicsOrder = 5;
    u.mFacingQuarter = 0;
    u.mKeptValue = 0;
    u.mBuilderCount = 0;
    u.mCrewHitPoints = 0;
    u.mTimeLeft = 0;
    u.mTrailTimer = 0;
    u.mGarrisonCount = u.mUnitClass != nullptr ? u.mUnitClass->mInitialGarrisonCount : 0;
    u.mGarrisonPopulation = 0;
    u.mFlightTime = 0;
    u.mRegenerationTimer = 0;
    u.mReleaseSelection = -1;
    u.mLoadable = true;
    u.mFormationSlot = 1;
    u.mLastHitPoints = 0;
    u.mReloadTimer = u.mPlayerUnitClass != nullptr ? u.mPlayerUnitClass->mReloadTime : 0;
    u.mFreeCargoSpace = 0;
    u.mRottingAwayTime = 0;
    u.mTargetSearchTimer = 0;
    u.mAreaEffectCount = 0;
    u.mRippleTimer = 0;
    u.mWorkTimer = 0;
    u.mConversionEffect = kVHNoEffect;
    u.mConversionStartTime = 0;
    u.mConversionImmune = false;
    u.mHealEffect = kVHNoEffect;
    u.mMoraleBonus = 0;
    u.mMoralePenalty = 0;
    u.mPowerTimer = u.mPlayerUnitClass != nullptr ? u.mPlayerUnitClass->mPowerRegeneration : 0;
    u.mPower = 0;
    u.mPathRequestCount = 0;
    u.mIsCollidable = 1;
    u.mFormationQuarter = 0;
    u.mWaterState = 0;
    u.mAmmunition = 0;
    u.mShotIndex = 0;
    u.mNumOrbitals = 0;
    u.mNumWheels = 0;
    u.mNumTurretAngles = 0;
    u.mAnimationCounter = 0;
    u.mConversionCost = 0;
    u.mTimesUpdated = 0;
    u.mNextFrame = 0;
    u.mGrazeTimer = 0;
    u.mGrowthTimer = 0;
    u.mAttackGoalCount = 0;
    u.mWonderState = 0;
    u.mPathBlockValue = 0;
    u.mTwoValues[0] = u.mTwoValues[1] = 0;
    u.mPersonnelSlot = kVHNoPersonnelSlot;
    u.mTwoTimers[0] = u.mTwoTimers[1] = 0;
    u.mCollisionState = 0;
    u.mSpecialState = 0;
    u.mKillCount = 0;
    u.mDeletable = true;
    u.mIsCommandable = true;
    u.mClearanceGranted = false;
    u.mAnimationFlag = false;
    // Only a land building starts unpaid. With no class the inner test is false, so the unit
    // counts as paid for.
    u.mPaidFor = !(u.mUnitClass != nullptr && u.mUnitClass->IsLandBuilding());
    u.mIsCloakable = u.mUnitClass != nullptr && u.mUnitClass->mIsCloakable;
    u.mIsCloaked = false;
    u.mDisabled = false;
    u.mIsLocked = false;
    u.mSpareFlag = false;
    u.mStateFlag = true;
    u.mMotionFlag = false;
    u.mIsComplete = true;
    u.mAIDetached = false;
    u.mAttackFlag = false;
    u.mB34F = false;
    u.mCopiedFlag = false;
    u.mFoundation = false;
    u.mCanBeHidden = false;
    u.mIsCitizen = false;
    u.mByte = 0;
    u.mFacingFlag = false;
    u.mTwoValues16[0] = u.mTwoValues16[1] = 0;
    u.mLastDamageValue = 0;
    u.mPush = GE2DPoint(0.0f, 0.0f);
    u.mBank = 0.0f;
}

// Expects a unit whose model parts are already freed, since the reset it runs forgets their
// arrays. Graphics are not loaded here; that is left to LoadMedia.
void VHComplexUnit::Init(VHUnitClass* unitClass, const GETransformation& placement,
                         VHPlayer* player, unsigned long queues)
{
    // The base goes first because the reset reads the class and the owner's class data for the
    // behaviour, garrison count, reload and power timers and cloaking.
    VHUnit::Init(unitClass, player);
    ResetVHComplexUnit(queues, true);
    // Without a class the unit is left at its defaults: it is not moved to a tile and gets no area
    // effects.
    if (unitClass == nullptr)
        return;
    const int64_t category = unitClass->mCategory;
    const bool projectile = IsProjectileCategory(category);
    const bool air = (unitClass->mPathFlags & kVHPathAir) != 0;
    // One failed condition is enough for 0. An air class whose FliesOver() is false is not
    // collidable even if the class sets mIsCollidable.
    mIsCollidable = unitClass->mIsCollidable && !(air && !unitClass->FliesOver()) && !projectile &&
                            unitClass->mUnitType != kVHUnitTypeWaypointMarker
                        ? 1
                        : 0;
    // The family test stands outside the bracket, so family 46 qualifies whatever its path flags
    // or speed. Anything else has to be a moving, non-air unit that is neither obstacle nor
    // projectile.
    mCanBeHidden =
        (!air && !unitClass->mIsObstacle && !projectile && unitClass->mMaxVelocity > 0.0f) ||
        unitClass->mFamily == 46;
    GETransformation transformation = placement;
    const GE3DPoint position = placement.GetPosition();
    int64_t tileX = VHFloorToInt32(position.x);
    int64_t tileY = VHFloorToInt32(position.y);
    // A placement outside every tile number (not a number, or beyond the integer range) is off
    // the map, as the unit's other code knows it.
    if (tileX == kVHOutOfRangeInteger || tileY == kVHOutOfRangeInteger) {
        tileX = kRTSOffMap;
        tileY = kRTSOffMap;
    }
    // The tile comes from the placement before the footprint offset below is added, so it names
    // the footprint's lowest tile in x and y, which IsNextToTile counts from.
    MoveTo(static_cast<long>(tileX), static_cast<long>(tileY), false);
    mWaterState = unitClass->mWaterKind == 2 ? 3 : (unitClass->mWaterKind == 1 ? 2 : 0);
    if (unitClass->mTileSize > 1) {
        // Moves the model from the centre of the first tile to the centre of the footprint. Size 2
        // gives 0.5 and size 3 gives 1, so a size 3 unit placed at x 10.5 stands at 11.5, the
        // middle of tiles 10 to 12.
        const float offset = static_cast<float>(unitClass->mTileSize) * 0.5f - 0.5f;
        GE3DPoint moved = position;
        moved.x += offset;
        moved.y += offset;
        transformation.SetPosition(moved);
    }
    mPhysicalModel.mTransformation = transformation;
    mPhysicalModel.mScale = mPlayerUnitClass != nullptr ? mPlayerUnitClass->mScale : 1.0f;
    mFreeCargoSpace = unitClass->mTransportCapacity;
    mCollisionRadius = unitClass->mInnerCollisionSphere;
    mIsCitizen = category == kVHCategoryLandCitizen || category == kVHCategoryNavalCitizen;
    mDeletable = unitClass->mIsDeletable;
    if (mPlayerUnitClass != nullptr) {
        // A new effect stands at its unit from the start, as a loaded one does, not at the
        // origin until the area-effect manager's next pass moves it there.
        const GE3DPoint centre = transformation.GetPosition();
        for (const int64_t id : mPlayerUnitClass->mAreaEffectTemplate) {
            // Template entries of 0 or below are empty. The test has to come before the cast to
            // unsigned, which would turn a negative id into a huge one.
            if (id <= 0)
                continue;
            VHAreaEffect* const effect =
                gAEManager.CreateAreaEffect(static_cast<unsigned long>(id), this);
            if (effect != nullptr) {
                effect->mPosition = GE2DPoint(centre.x, centre.y);
                mAreaEffectsGenerated.Add(effect);
                // Drops the reference that came with creation. The list must have the effect
                // before this, or the effect could be gone before it is added.
                effect->Dereference();
            }
        }
    }
}

void VHComplexUnit::Clear()
{
    // The reset forgets the model parts' arrays: a unit cleared in use gives them back first.
    FreeModelParts();
    ResetVHComplexUnit(1, false);
    ResetVHUnit();
    RTSUnit::Reset();
    mIsValid = false;
}

// The pool.

VHComplexUnit* VHComplexUnit::Create()
{
    // Recycled storage still carries values of its earlier use, so all three levels are reset,
    // base first. The class-dependent defaults are set last, after the base levels are back to
    // their own.
    VHComplexUnit* const unit = sMemoryPool.New();
    unit->RTSUnit::Reset();
    unit->ResetVHUnit();
    unit->ResetVHComplexUnit(1, false);
    return unit;
}

VHComplexUnit* VHComplexUnit::Create(VHUnitClass* unitClass, const GETransformation& placement,
                                     VHPlayer* player, unsigned long queues)
{
    VHComplexUnit* const unit = sMemoryPool.New();
    unit->Init(unitClass, placement, player, queues);
    return unit;
}

// Both sizes are set before the results are combined, so a refusal by the node pool does not keep
// the unit pool from being tried. With 100 objects per chunk the node pool gets 200.
bool VHComplexUnit::SetPoolSize(unsigned long objectsPerChunk, unsigned long maximumChunks)
{
    const bool nodes =
        UList<VHComplexUnit*>::sNodePool.SetSize(2 * objectsPerChunk, maximumChunks, 3);
    const bool units = sMemoryPool.SetSize(objectsPerChunk, maximumChunks, 1);
    return nodes && units;
}

bool VHComplexUnit::ReleasePool()
{
    // The balance is read before Release, while the counters still describe the units handed out.
    const bool allBack = sMemoryPool.GetObjectsOut() == 0 &&
                         sMemoryPool.GetNormalNews() == sMemoryPool.GetNormalDeletes();
    // Release stands on the left of the && so that it runs even when units are missing; the other
    // order would skip it.
    return sMemoryPool.Release() && allBack;
}

// Can be called repeatedly, since it leaves null pointers and zero counts. The unit owns each
// orbital and wheel as well as the arrays, so the elements are deleted before the array that lists
// them. The counts must match the real array lengths.
void VHComplexUnit::FreeModelParts()
{
    delete[] mTurretAngles;
    mTurretAngles = nullptr;
    mNumTurretAngles = 0;
    for (uint64_t i = 0; mOrbitals != nullptr && i < mNumOrbitals; ++i)
        delete mOrbitals[i];
    delete[] mOrbitals;
    mOrbitals = nullptr;
    mNumOrbitals = 0;
    for (uint64_t i = 0; mWheels != nullptr && i < mNumWheels; ++i)
        delete mWheels[i];
    delete[] mWheels;
    mWheels = nullptr;
    mNumWheels = 0;
}

// Recycling does not destroy the object, so what its members own is given up explicitly here, this
// class's share before the base's.
void VHComplexUnit::FreeNode()
{
    FreeModelParts();
    mPhysicalModel.SetModel(nullptr);
    mLoadedRecord.reset();
    VHUnit::FreeNode();
}

// The count is zeroed after FreeNode, so the object enters the pool at 0 whatever the cleanup did
// to it. Once it is handed to the pool, this unit must not be touched again.
void VHComplexUnit::LastDereference()
{
    FreeNode();
    mReferenceCount = 0;
    sMemoryPool.Delete(this);
}

// Media.

GEModel* VHComplexUnit::GetModel()
{
    VHGraphicObject* const graphic =
        mPlayerUnitClass != nullptr ? mPlayerUnitClass->mGraphic : nullptr;
    if (graphic == nullptr)
        return nullptr;
    // SetAnimation puts no upper bound on the number, so the range is checked here before
    // indexing. An animation outside the slots, or one without a model of its own, shows the main
    // model.
    if (mAnimation >= 0 && mAnimation < static_cast<int64_t>(kVHGraphicSlotCount) &&
        graphic->mModels[mAnimation] != nullptr)
        return graphic->mModels[mAnimation];
    return graphic->mMainModel;
}

void VHComplexUnit::LoadMedia(bool foundation)
{
    VHUnit::LoadMedia(foundation);
    if (mUnitClass != nullptr && !mUnitClass->IsLandBuilding() && mPlayer != nullptr)
        mPlayer->LoadUnitClassButtons(static_cast<long>(mUnitClass->mUnitType));
    // Stored before the early return, so a foundation is marked as one although its model and
    // parts are left as they were.
    mFoundation = foundation;
    VHGraphicObject* const graphic =
        mPlayerUnitClass != nullptr ? mPlayerUnitClass->mGraphic : nullptr;
    if (foundation) {
        // The foundation model of the owner's class graphic comes with the renderer's graphics.
        return;
    }
    mPhysicalModel.SetModel(GetModel());
    // Frees the parts of an earlier load, so loading twice does not leak. It comes before the test
    // for a missing graphic, so a unit without one ends up with no parts instead of stale ones.
    FreeModelParts();
    if (graphic == nullptr)
        return;
    mNumTurretAngles = graphic->mTurretParts.size();
    // The trailing parentheses zero the array; without them the angles would start with undefined
    // values.
    if (mNumTurretAngles > 0)
        mTurretAngles = new float[mNumTurretAngles]();
    mNumOrbitals = graphic->mOrbitals.size();
    if (mNumOrbitals > 0) {
        mOrbitals = new VHOrbital*[mNumOrbitals];
        // Each unit gets its own copies, because the graphic is shared by the owner's units of the
        // class while the parts turn separately on each.
        for (uint64_t i = 0; i < mNumOrbitals; ++i)
            mOrbitals[i] = new VHOrbital(*graphic->mOrbitals[i]);
    }
    mNumWheels = graphic->mWheels.size();
    if (mNumWheels > 0) {
        mWheels = new VHWheel*[mNumWheels];
        for (uint64_t i = 0; i < mNumWheels; ++i) {
            mWheels[i] = new VHWheel(*graphic->mWheels[i]);
            mWheels[i]->mAngle = 0.0f;
        }
    }
}

void VHComplexUnit::SetAnimationFrame(unsigned long frame)
{
    // The model is chosen from mAnimation before the frame is set, so the frame number applies to
    // the current animation's model. The frame is not checked against the model's length.
    mPhysicalModel.SetModel(GetModel());
    mPhysicalModel.mFrame = frame;
}

// The animation tables come with the unit effects; the unit keeps the animation number.
void VHComplexUnit::SetAnimation(long animation, bool)
{
    // A negative number keeps the current animation. The model shown does not change until
    // SetAnimationFrame or LoadMedia asks GetModel again.
    if (animation >= 0)
        mAnimation = animation;
}

// Queries and small slots.

bool VHComplexUnit::IsFoundation() const
{
    return mFoundation;
}

void VHComplexUnit::SetFoundation(bool foundation)
{
    mFoundation = foundation;
}

void VHComplexUnit::GetPosition(GE3DPoint& point) const
{
    point = mPhysicalModel.mTransformation.GetPosition();
}

void VHComplexUnit::SightOnHere()
{
    SightOn(static_cast<unsigned long>(mTileX), static_cast<unsigned long>(mTileY));
}

void VHComplexUnit::SightOffHere()
{
    SightOff(static_cast<unsigned long>(mTileX), static_cast<unsigned long>(mTileY));
}

void VHComplexUnit::ResearchCompleted(unsigned long) {}

// Tests the footprint widened by one tile on every side, corners included; tiles of the footprint
// itself also count. A size 3 unit at tile (10, 20) accepts x from 9 to 13 and y from 19 to 23. A
// size below 1 is treated as 1.
bool VHComplexUnit::IsNextToTile(long x, long y)
{
    const long size = mUnitClass != nullptr ? static_cast<long>(mUnitClass->mTileSize) : 1;
    const long left = static_cast<long>(mTileX) - 1;
    const long bottom = static_cast<long>(mTileY) - 1;
    const long right = static_cast<long>(mTileX) + (size > 1 ? size : 1);
    const long top = static_cast<long>(mTileY) + (size > 1 ? size : 1);
    return x >= left && x <= right && y >= bottom && y <= top;
}

void VHComplexUnit::Describe(UWideString& text) const
{
    VHUnit::Describe(text);
    // A null action name is replaced by an empty text, because formatting a null string with %s is
    // undefined.
    if (mAction != nullptr)
        VHAppendFormatted(
            text, "act %s:", mAction->mName.GetText() != nullptr ? mAction->mName.GetText() : "");
    VHAppendFormatted(text, "coll %d", static_cast<int>(mCollisionState));
    if (mCollisionState != 0)
        VHAppendFormatted(text, " / tile(%ld,%ld)", static_cast<long>(mCollisionTileX),
                          static_cast<long>(mCollisionTileY));
    text += ":";
    VHAppendFormatted(text, "vel %.4f:", static_cast<double>(mVelocity));
    if (mCurrentGoal != nullptr)
        mCurrentGoal->GetDebugLine(text);
}

void VHComplexUnit::DescribeLong(UWideString&) const {}

// Goal queues.

VHUnitGoal* VHComplexUnit::GetQueuedGoal(unsigned long i) const
{
    if (i >= mGoalQueues.size() || mGoalQueues[i].IsEmpty())
        return nullptr;
    return mGoalQueues[i].GetFront();
}

// mCurrentGoal is a cached copy of the front of queue 0. Run this after that queue changes, or the
// pointer may name a goal the queue no longer holds.
void VHComplexUnit::RefreshGoals()
{
    mCurrentGoal = GetQueuedGoal(0);
}

// Looks past the automatic waypoints to the order they lead to. With two automatic waypoints ahead
// of an attack goal, mCurrentGoal is the first waypoint and mActiveGoal the attack; with nothing
// but automatic waypoints it is null.
void VHComplexUnit::RefreshActiveGoal()
{
    mActiveGoal = nullptr;
    if (mGoalQueues.empty())
        return;
    for (VHUnitGoal* const goal : mGoalQueues[0].mGoals) {
        if (goal->mKind == kVHGoalLocation && goal->IsAutoWaypoint())
            continue;
        mActiveGoal = goal;
        return;
    }
}

// An index past the queues changes nothing. Goals are abandoned only in queue 0, the one the unit
// acts on; other queues are just emptied.
void VHComplexUnit::ClearGoalQueue(unsigned long i)
{
    if (i >= mGoalQueues.size())
        return;
    if (i == 0) {
        // Abandon may not change the queue; a copy of the sequence keeps the walk safe.
        const VHGoalSequence goals = mGoalQueues[0].mGoals;
        for (VHUnitGoal* const goal : goals)
            goal->Abandon(this);
    }
    // Comes after the Abandon calls, which still need the goals.
    mGoalQueues[i].Clear();
    SetGatheredResource(nullptr);
    if (mUnitClass == nullptr)
        return;
    // For an air base with air traffic, the simulation's airport queue of the same index is
    // emptied together with the goal queue.
    if (mUnitClass->IsAirBase() && mUnitClass->mAirTrafficType != 0)
        VHSimulation().ClearAirportQueue(this, static_cast<long>(i));
    RefreshGoals();
    RefreshActiveGoal();
}

void VHComplexUnit::ClearAllGoalQueues()
{
    for (unsigned long i = 0; i < mGoalQueues.size(); ++i)
        ClearGoalQueue(i);
}

int64_t VHComplexUnit::GetActionID() const
{
    return mAction != nullptr ? mAction->mID : -1;
}

// Counted references.

void VHComplexUnit::SetLastAttacker(VHComplexUnit* attacker)
{
    VHSetCounted(mLastAttacker, attacker);
}

void VHComplexUnit::SetLauncher(VHUnit* launcher)
{
    VHSetCounted(mLauncher, launcher);
}

void VHComplexUnit::SetBlockingUnit(RTSUnit* unit)
{
    VHSetCounted(mBlockingUnit, unit);
}

void VHComplexUnit::SetHomeBase(VHComplexUnit* base)
{
    VHSetCounted(mHomeBase, base);
}

void VHComplexUnit::SetSound(SESMInstanceNode* sound)
{
    // Setting the sound that is already playing must do nothing; going on would stop it through
    // ReleaseSound.
    if (sound == mSound)
        return;
    // The new sound is referenced before the old one is released, so the unit holds it before
    // anything is let go.
    if (sound != nullptr)
        sound->Reference();
    ReleaseSound();
    mSound = sound;
}

void VHComplexUnit::ReleaseSound()
{
    SESMInstanceNode* const sound = mSound;
    // The member is cleared before the sound is stopped, so nothing called from here can find and
    // release the same sound again through this unit.
    mSound = nullptr;
    if (sound == nullptr)
        return;
    // The looping state is asked while the unit's reference still keeps the node alive. The flag
    // passed to Stop is true for a sound that plays once and false for a looping one. The
    // reference is dropped even when there is no sound manager.
    if (gSoundManager != nullptr)
        gSoundManager->Stop(sound, !gSoundManager->GetIsLooping(sound));
    sound->Dereference();
}

// The later behaviour's places in the life cycle.

void VHComplexUnit::ClearContacts()
{
    // Contacts are mutual, so two references go for each entry: the contact's on this unit,
    // dropped in RemoveContactUnit, and this list's on the contact. The callee edits only its own
    // list, so this walk stays valid. Something besides the contacts must hold this unit, or it
    // could be recycled midway.
    for (UListNode<VHComplexUnit*>* node = mContacts.GetHead(); node != nullptr;
         node = node->mNext) {
        VHComplexUnit* const contact = node->mValue;
        contact->RemoveContactUnit(this);
        contact->Release();
    }
    mContacts.Clear();
}

// Clears one side only; the other unit's list is left to the caller. A unit that is not listed
// changes nothing, so no reference is dropped that was never taken.
void VHComplexUnit::RemoveContactUnit(VHComplexUnit* unit)
{
    for (UListNode<VHComplexUnit*>* node = mContacts.GetHead(); node != nullptr;
         node = node->mNext) {
        if (node->mValue == unit) {
            // The walk must end here, because the removed node can no longer be used to reach the
            // next one.
            mContacts.Remove(node);
            unit->Release();
            return;
        }
    }
}

void VHComplexUnit::ReleaseConversionEffect()
{
    if (mConversionEffect != kVHNoEffect)
        VHPresentation().DestroyEffect(mConversionEffect);
    // Resetting the handle makes a second call harmless, since the effect is destroyed only while
    // the handle names one.
    mConversionEffect = kVHNoEffect;
}

void VHComplexUnit::ReleaseHealEffect()
{
    if (mHealEffect != kVHNoEffect)
        VHPresentation().DestroyEffect(mHealEffect);
    mHealEffect = kVHNoEffect;
}
