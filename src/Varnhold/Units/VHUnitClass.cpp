/*
 * Turns a unit class record into the values the game reads and supplies the base behaviour of a
 * class. Construct copies and converts the record's fields, then derives flags, epochs, commands
 * and script from them, and several of those steps read fields set by earlier ones. Constructors,
 * media loading, path and action handling go through mod slots, so the body that runs may be a
 * replacement. The destructor gives back the effect references that Construct took and the
 * references on linked classes. The remaining methods are neutral defaults or questions answered
 * from the fields and the script.
 */
#include "VHUnitClass.h"

#include <cmath>
#include <cstring>

#include "ESErrorLog.h"
#include "TMTime.h"
#include "VHAnimal.h"
#include "VHButtonObject.h"
#include "VHCombatTables.h"
#include "VHEpochNumber.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHModHost.h"
#include "VHModOverridables.h"
#include "VHSmallTables.h"
#include "VHSoundObject.h"
#include "VHTechTree.h"
#include "VHUCTransport.h"
#include "VHUnitClassServices.h"
#include "VHUnitClassTable.h"

namespace {

typedef void (*ConstructBody)(VHUnitClass&, long, const VHUnitClassRecord*, VHPhysicsModel*);
typedef bool (*SharesResearchBody)(const VHUnitClass&, long);
typedef void (*PlayerBody)(VHUnitClass&, VHPlayer*);
typedef void (*UnitBody)(VHUnitClass&, VHComplexUnit*);
typedef long (*ConditionBody)(VHUnitClass&, VHComplexUnit*, unsigned long);

// Types 41 and 35 share research with each other and with themselves. Every other type gets false,
// even when it is compared with itself.
bool SharesResearchDefault(const VHUnitClass& unitClass, long other)
{
    const bool own = unitClass.mUnitType == 41 || unitClass.mUnitType == 35;
    return own && (other == 41 || other == 35);
}

VHModOverridable* const sCompleteConstructor = gVHModOverridables.Add(
    "VHUnitClass::VHUnitClass", kVHOverridableSimulation, &VHUnitClass::Construct);
VHModOverridable* const sBaseConstructor = gVHModOverridables.Add(
    "VHUnitClass::VHUnitClass(base)", kVHOverridableSimulation, &VHUnitClass::Construct);
VHModOverridable* const sSharesResearch = gVHModOverridables.Add(
    "VHUnitClass::SharesResearch", kVHOverridableSimulation, &SharesResearchDefault);
VHModOverridable* const sLoadMedia = gVHModOverridables.Add(
    "VHUnitClass::LoadMedia", kVHOverridableSimulation, &VHUnitClass::LoadMediaBody);
VHModOverridable* const sUnloadMedia = gVHModOverridables.Add(
    "VHUnitClass::UnloadMedia", kVHOverridableSimulation, &VHUnitClass::UnloadMediaBody);
VHModOverridable* const sPathToGoal = gVHModOverridables.Add(
    "VHUnitClass::PathToGoal", kVHOverridableSimulation, &VHUnitClass::PathToGoalBody);
VHModOverridable* const sActionChanged = gVHModOverridables.Add(
    "VHUnitClass::ActionChanged", kVHOverridableSimulation, &VHUnitClass::ActionChangedBody);
VHModOverridable* const sEvaluateCondition =
    gVHModOverridables.Add("VHUnitClass::EvaluateCondition", kVHOverridableSimulation,
                           &VHUnitClass::EvaluateConditionBody);

// A record float as a whole number, truncated toward zero; values that no 64-bit integer holds
// (damaged data, NaN) give 0.
int64_t Truncate(float value)
{
    // Written as a negation because a comparison with NaN is false, which sends NaN to the zero
    // branch too. The limit stays below 2^63, about 9.22e18, so the cast is defined; 2.7 gives 2
    // and -2.7 gives -2.
    if (!(std::fabs(value) < 9.0e18f))
        return 0;
    return static_cast<int64_t>(value);
}

int32_t Word(const uint8_t* bytes)
{
    int32_t value = 0;
    // Copying the bytes avoids any demand on the alignment of the reserved fields, which a cast
    // pointer would make. The value is taken in the machine's own byte order.
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

float Float(const uint8_t* bytes)
{
    float value = 0.0f;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// Stores a text field of the record, which need not end with a zero.
template <size_t kSize>
void SetRecordText(UString& target, const char (&field)[kSize])
{
    // One byte longer than the field, so a text that fills the field to its last character still
    // gets its end mark.
    char text[kSize + 1];
    std::memcpy(text, field, kSize);
    text[kSize] = '\0';
    target = text;
}

VHSoundObject* Sound(int32_t id)
{
    // A negative id turns into a large unsigned number, -1 into 4294967295, so the single bound
    // test below is meant to catch both ends.
    const unsigned long index = static_cast<uint32_t>(id);
    return index < gSoundObjects.size() ? gSoundObjects[index] : nullptr;
}

// A counted reference on the graphic effect of an id, null without one.
VHGraphicEffect* Effect(int32_t id)
{
    VHGraphicEffect* const effect = VHGraphicEffect::Get(static_cast<uint32_t>(id));
    // The reference taken here is owed back through Release, which the destructor calls for each
    // effect member.
    if (effect != nullptr)
        effect->Reference();
    return effect;
}

void Release(VHGraphicEffect*& effect)
{
    if (effect != nullptr)
        effect->Dereference();
    // Clearing the caller's pointer makes a second Release of the same member do nothing.
    effect = nullptr;
}

template <typename Entry>
Entry* TableEntry(const std::vector<Entry*>& table, int32_t index)
{
    // The sign is tested before the cast, because a negative index would otherwise become a huge
    // size.
    return index >= 0 && static_cast<size_t>(index) < table.size() ? table[index] : nullptr;
}

} // namespace

bool VHIsWallPieceType(int64_t unitType)
{
    return (unitType >= 461 && unitType <= 466) || unitType == 47;
}

// The category decides the kind of path; a category without a case gets 0, meaning no path flag at
// all. The caller passes wallPiece in, so it has to be worked out first.
uint8_t VHPathFlagsOf(int64_t category, int64_t unitType, bool wallPiece)
{
    switch (category) {
    case 3:
    case 7:
    case 17:
    case 26:
    case 28: return kVHPathAir;
    case 5:
    case 6:
    case 13:
    case 16:
    case 23: return kVHPathLand;
    // Among the units of category 2, just type 67 and the wall pieces get the land flag; the
    // others get 0.
    case 2: return unitType == 67 || wallPiece ? kVHPathLand : 0;
    case 4:
    case 8:
    case 10:
    case 14:
    case 18:
    case 21:
    case 22:
    case 27: return kVHPathWater;
    default: return 0;
    }
}

// Builds a bit set from one base group chosen by category plus one bit for each kind of carrier
// the class may enter. It reads mIsWallPiece, mRange, mLineOfSight and the entry flags, so those
// must be final before the call. A category 6 class that may enter land transports gives 1 | 0x800
// = 0x801.
uint64_t VHGroupFlagsOf(const VHUnitClass& c)
{
    uint64_t flags = 0;
    switch (c.mCategory) {
    case 0: flags = c.mUnitType == 223 ? 32 : 0; break;
    case 1: flags = 8; break;
    case 2:
    case 19:
    case 21:
    case 24:
    case 25: {
        const int64_t t = c.mUnitType;
        // Some types count with the wall group although they are not wall pieces: they get 2 like
        // the combat categories below, where other members of these categories get 16.
        const bool wall = c.mIsWallPiece || t == 66 || t == 67 || t == 126 || t == 127 || t == 606;
        flags = wall ? 2 : 16;
        break;
    }
    case 3:
    case 4:
    case 5:
    case 7:
    case 8:
    case 10:
    case 15:
    // A class that shoots farther than it sees gets the extra bit 0x8000. Range 12 with sight 8
    // gives 0x8002; range 8 with sight 8 gives 2.
    case 23: flags = c.mRange > c.mLineOfSight ? 0x8002 : 2; break;
    case 6: flags = 1; break;
    case 13:
    case 14:
    case 26: flags = c.mUnitType == 216 ? 2 : 4; break;
    case 16: flags = 256; break;
    case 17: flags = 128; break;
    case 18: flags = 512; break;
    case 22: flags = 64; break;
    case 29: flags = 0x4000; break;
    default: break;
    }
    if (c.mCanEnterAirTransports)
        flags |= 0x400;
    if (c.mCanEnterLandTransports)
        flags |= 0x800;
    if (c.mCanEnterSeaTransports)
        flags |= 0x1000;
    if (c.mCanEnterFortresses)
        flags |= 0x2000;
    return flags;
}

VHUnitClass::VHUnitClass()
{
    // No type test in this file matches -1, so an object built without a record falls through to
    // the general answers.
    mUnitType = -1;
}

// The whole work is done by the slot's body, which receives the object by reference after its
// members have been initialised.
VHUnitClass::VHUnitClass(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
{
    sCompleteConstructor->Get<ConstructBody>()(*this, isComplex, record, model);
}

// The tag argument is not read; it selects this overload. The two constructors have separate slots
// with the same default body, so a mod that replaces one leaves the other as it was.
VHUnitClass::VHUnitClass(BaseObject, long isComplex, const VHUnitClassRecord* record,
                         VHPhysicsModel* model)
{
    sBaseConstructor->Get<ConstructBody>()(*this, isComplex, record, model);
}

void VHUnitClass::Construct(VHUnitClass& c, long isComplex, const VHUnitClassRecord* record,
                            VHPhysicsModel* model)
{
    c.mIsComplex = isComplex;
    c.mPhysicsModel = model;
    // Without a record just the complex flag and the physics model are set, and the other members
    // keep their initial values.
    if (record == nullptr)
        return;
    const VHUnitClassRecord& r = *record;

    // The count comes from data, so it is forced into the range 0 to kVHUnitClassMaxAttributes. A
    // negative count would put the end of the copied range before its start.
    int32_t count = r.mNumAttributes;
    if (count < 0)
        count = 0;
    if (count > static_cast<int32_t>(kVHUnitClassMaxAttributes))
        count = kVHUnitClassMaxAttributes;
    c.mAttributes.assign(r.mAttributes, r.mAttributes + count);

    // The name is set early because the line of sight message further down prints it.
    SetRecordText(c.mName, r.mName);
    SetRecordText(c.mAIScriptName, r.mAIScriptName);
    c.mAirTrafficType = r.mAirTrafficType;
    // The cast is unchecked, so the record's id has to belong to a graphic object and not to
    // another kind of media.
    c.mGraphic = static_cast<VHGraphicObject*>(VHMedia::Get(static_cast<uint32_t>(r.mGraphic)));
    c.mButton = VHButtonObject::Get(static_cast<uint32_t>(r.mButton));
    c.mCreationSound = Sound(r.mCreationSound);
    c.mAcknowledgeSound1 = Sound(r.mAcknowledgeSound1);
    c.mAcknowledgeSound2 = Sound(r.mAcknowledgeSound2);
    c.mSelectionSound1 = Sound(r.mSelectionSound1);
    c.mSelectionSound2 = Sound(r.mSelectionSound2);
    c.mDeathSound = Sound(r.mDeathSound);

    c.mCruiseAltitude = r.mCruiseAltitude;
    c.mMinRange = r.mMinRange;
    c.mRange = r.mRange;
    c.mAreaEffect = r.mAreaEffect;
    c.mUpgradeFactor1 = 1.0f;
    // Scales of 0.0001 or less, negative ones included, become exactly 0, so later code can test
    // for a missing scale by comparing with 0.
    c.mScale = r.mScale > 0.0001f ? r.mScale : 0.0f;
    c.mMaxVelocity = r.mMaxVelocity;
    c.mAcceleration = r.mAcceleration;
    c.mAngularAcceleration = r.mAngularAcceleration;
    c.mMaxAngularVelocity = r.mMaxAngularVelocity;
    c.mUpgradeCostFactor = 1.0f;
    c.mTurretMaxAngularVelocity = r.mTurretMaxAngularVelocity;
    c.mUpgradeFactor2 = 1.0f;
    c.mGarrisonBonus = r.mGarrisonBonus;
    c.mMaxRoll = r.mMaxRoll;
    c.mFacingOffset = r.mFacingOffset;
    // A firing arc of 0 in the record stands for the default arc, not for a weapon that cannot
    // fire.
    c.mFiringArc = r.mFiringArc == 0.0f ? kVHDefaultFiringArc : r.mFiringArc;
    c.mLineOfSight = r.mLineOfSight;
    // The stored sight is capped, while the message reports the record's uncapped value so that
    // the data can be found. VHGroupFlagsOf later compares the range with the capped value.
    if (r.mLineOfSight > kVHMaxLineOfSight) {
        c.mLineOfSight = kVHMaxLineOfSight;
        ESDebugOut("VHUnitClass::VHUnitClass: unit %s has an LOS of %f.\n", c.mName.GetText(),
                   static_cast<double>(r.mLineOfSight));
    }
    c.mSelectionSize = r.mSelectionSize;
    c.mShadowScale = r.mShadowScale;
    c.mValue508 = Float(r.mReserved508);
    c.mOuterCollisionSphere = r.mOuterCollisionSphere;
    c.mInnerCollisionSphere = r.mInnerCollisionSphere;
    // The record holds degrees and the class holds radians: 90 becomes about 1.571. mBobPitch is
    // converted the same way.
    c.mLaunchPitch = r.mLaunchPitch * kVHDegreesToRadians;
    c.mValue544 = Word(r.mReserved540 + 4);
    c.mConversionResistance = r.mConversionResistance;
    // The record gives a percentage and the class keeps a fraction, so 25 becomes 0.25.
    c.mConversionRate = static_cast<float>(r.mConversionRate) * 0.01f;
    c.mSlopeSpeedPenalty = r.mSlopeSpeedPenalty;
    c.mBobHeight = r.mBobHeight;
    c.mBobPitch = r.mBobPitch * kVHDegreesToRadians;
    c.mFriendlyDamageFactor = r.mFriendlyDamageFactor;
    const float value872 = Float(r.mReserved868 + 4);
    // Zero means that the record gives no value, and -20 takes its place. A record therefore
    // cannot ask for 0 itself.
    c.mValue872 = value872 == 0.0f ? -20.0f : value872;
    c.mHealThreshold = r.mHealThreshold;
    c.mHealRange = r.mHealRange;
    c.mHealDelay = r.mHealDelay;
    c.mLoadRange = r.mLoadRange;
    c.mUnloadRange = r.mUnloadRange;

    c.mCategory = r.mCategory;
    c.mUnitType = r.mUnitType;
    c.mCombatReaction = 0;
    c.mWeapon = r.mWeapon;
    c.mFamily = r.mFamily;
    c.mAmmoType = r.mAmmoType;
    c.mAIKind = r.mAIKind;
    c.mCounterKind1 = r.mCounterKind1;
    c.mCounterKind2 = r.mCounterKind2;
    c.mCounterKind3 = r.mCounterKind3;
    c.mTechnology = r.mTechnology;
    c.mGarrisonTechnology = r.mGarrisonTechnology;
    c.mWaterKind = r.mWaterKind;
    // The position in this list is the index into mArmor, so a change of order here changes what
    // each index means to every reader of the array.
    const int32_t armor[kVHUnitClassArmors] = {r.mShockArmor, r.mArrowArmor, r.mPierceArmor,
                                               r.mGunArmor,   r.mLaserArmor, r.mMissileArmor};
    for (unsigned long k = 0; k < kVHUnitClassArmors; ++k)
        c.mArmor[k] = armor[k];
    c.mValue108 = Word(r.mReserved108);
    // The record's seconds become milliseconds. Scaling comes before truncation, so 1.5 gives
    // 1500; the other order would give 1000.
    c.mReloadTime = Truncate(r.mReloadTime * 1000.0f);
    c.mAttack = r.mAttack;
    c.mWorkRate = Truncate(r.mWorkRate);
    // As with the armors, the position is the index into mGatherTime. These values are truncated
    // without scaling, so a time of 2.9 is stored as 2.
    const float gather[kVHUnitClassGatherTimes] = {
        r.mWoodGatherTime, r.mStoneGatherTime,  r.mGoldGatherTime, r.mIronGatherTime,
        r.mHuntGatherTime, r.mForageGatherTime, r.mFarmGatherTime};
    for (unsigned long k = 0; k < kVHUnitClassGatherTimes; ++k)
        c.mGatherTime[k] = Truncate(gather[k]);
    // The value is widened before the multiplication, so the product is computed in 64 bits and a
    // large flight time does not overflow 32.
    c.mFlightTime = static_cast<int64_t>(r.mFlightTime) * 1000;
    c.mLeadership = r.mLeadership;
    c.mMaxObjectCarry = r.mMaxObjectCarry;
    // A class that can attack has an influence of at least 1 when the record leaves it at 0.
    // Attack 5 with influence 0 gives 1; attack 0 with influence 0 stays 0.
    c.mInfluence = r.mInfluence == 0 && r.mAttack > 0 ? 1 : r.mInfluence;
    c.mRottingTime = Truncate(r.mRottingTime * 1000.0f);
    c.mTransportCapacity = r.mTransportCapacity;
    c.mGarrisonCapacity = r.mGarrisonCapacity;
    c.mRepairRate = r.mRepairRate;
    c.mTransportSize = r.mTransportSize;
    c.mHitPoints = r.mHitPoints;
    c.mNameStringID = r.mNameStringID;
    c.mTargetSearchInterval = r.mTargetSearchInterval;
    c.mResourceType = r.mResourceType;
    c.mResourceAmount = Truncate(r.mResourceAmount);
    c.mCarryAmount = Truncate(r.mCarryAmount);
    c.mHealingPoints = r.mHealingPoints;
    c.mRegeneration = r.mRegeneration;
    c.mPowerRegeneration = r.mPowerRegeneration;
    c.mPower = r.mPower;
    c.mValue540 = Word(r.mReserved540);
    c.mMissileDelayTime = Truncate(r.mMissileDelayTime * 1000.0f);
    c.mTileSize = r.mTileSize;
    c.mCloakRadius = r.mCloakRadius;
    c.mPopLimitBonus = r.mPopLimitBonus;
    c.mValue812 = Word(r.mReserved812);
    c.mOverlapUnitSet = r.mOverlapUnitSet;
    c.mAmmunition = r.mAmmunition;
    c.mLiveUnitCount = 0;
    c.mLastRemovalTime = 0;
    c.mMiniMapColor = r.mMiniMapColor;
    c.mInitialGarrisonCount = r.mInitialGarrisonCount;
    c.mWonderBonus = r.mWonderBonus;
    c.mWonderUnitSet = r.mWonderUnitSet;
    c.mMinConversionTime = r.mMinConversionTime;

    // The position is the terrain number that CanMoveOnTerrain looks up. Terrains 0 and 5 both
    // take the land flag, since the record has no separate field for the latter.
    const uint8_t moves[12] = {
        r.mCanMoveOnLand,         r.mCanMoveOnDeepWater,    r.mCanMoveOnRock,
        r.mCanMoveOnTerrainType3, r.mCanMoveOnMud,          r.mCanMoveOnLand,
        r.mCanMoveOnRoughGrass,   r.mCanMoveOnTerrainType7, r.mCanMoveOnPavement,
        r.mCanMoveOnCliffs,       r.mCanMoveOnShallowWater, r.mCanMoveOnSand};
    // The test of k comes first so that moves is never read past its 12 entries; any further
    // terrain is closed to the class.
    for (unsigned long k = 0; k < kVHUnitClassMoveBytes; ++k)
        c.mCanMoveOn[k] = k < 12 && moves[k] != 0;
    c.mIsAffectedByGravity = r.mIsAffectedByGravity != 0;
    c.mUsesAmmunition = r.mUsesAmmunition != 0;
    c.mShootsHigh = r.mShootsHigh != 0;
    c.mCanUpgradeAreaEffect = r.mCanUpgradeAreaEffect != 0;
    c.mCanUpgradeRepair = r.mCanUpgradeRepair != 0;
    c.mCanUpgradeShockArmor = r.mCanUpgradeShockArmor != 0;
    c.mCanUpgradePierceArmor = r.mCanUpgradePierceArmor != 0;
    c.mCanUpgradeArrowArmor = r.mCanUpgradeArrowArmor != 0;
    c.mCanUpgradeLaserArmor = r.mCanUpgradeLaserArmor != 0;
    c.mCanUpgradeGunArmor = r.mCanUpgradeGunArmor != 0;
    c.mCanUpgradeMissileArmor = r.mCanUpgradeMissileArmor != 0;
    c.mCanUpgradeRange = r.mCanUpgradeRange != 0;
    c.mPitchesWithTerrain = r.mPitchesWithTerrain != 0;
    c.mRollsWithTerrain = r.mRollsWithTerrain != 0;
    c.mFiresBroadside = r.mFiresBroadside != 0;
    c.mCanAttackGround = r.mCanAttackGround != 0;
    c.mCanFireOverWalls = r.mCanFireOverWalls != 0;
    c.mIsScenarioSelectable = r.mIsScenarioSelectable != 0;
    c.mIsEnabled = r.mIsEnabled != 0;
    c.mFacesCamera = r.mFacesCamera != 0;
    c.mIsDecoration = r.mIsDecoration != 0;
    c.mFiresWhileMoving = r.mFiresWhileMoving != 0;
    c.mCanFly = r.mCanFly != 0;
    c.mFlag793 = r.mReserved793[0] != 0;
    c.mBuildsOnElevation = r.mBuildsOnElevation != 0;
    c.mBlocksTile = r.mBlocksTile != 0;
    c.mCanEnterAirTransports = r.mCanEnterAirTransports != 0;
    c.mCanEnterLandTransports = r.mCanEnterLandTransports != 0;
    c.mCanEnterSeaTransports = r.mCanEnterSeaTransports != 0;
    // Both sea flags come from the same record field, but CanEnter tests them against different
    // categories, 18 and 33.
    c.mCanEnterSeaTransports2 = r.mCanEnterSeaTransports != 0;
    c.mCanEnterFortresses = r.mCanEnterFortresses != 0;
    c.mCanGarrison = r.mCanGarrison != 0;
    c.mIsCollidable = r.mIsCollidable != 0;
    c.mCanSetRallyPoint = r.mCanSetRallyPoint != 0;
    c.mFlag521 = r.mReserved521[0] != 0;
    c.mIsGaiaPlaceable = r.mIsGaiaPlaceable != 0;
    c.mConvertsBuildings = false;
    c.mConvertsPriests = false;
    c.mIsPlayerPlaceable = r.mIsPlayerPlaceable != 0;
    c.mIsVital = r.mIsVital != 0;
    c.mIsCloakable = r.mIsCloakable != 0;
    c.mIsExpansionUnit = r.mIsExpansionUnit != 0;
    c.mCanEnterAirports = r.mCanEnterAirports != 0;
    c.mCanEnterCarriers = r.mCanEnterCarriers != 0;
    c.mIsDeletable = r.mIsDeletable != 0;
    c.mIsInactive = r.mIsInactive != 0;
    c.mIsAttackUnit = r.mIsAttackUnit != 0;
    c.mIsDefenseUnit = r.mIsDefenseUnit != 0;
    c.mCanCrossForest = r.mCanCrossForest != 0;
    c.mIsMelee = r.mIsMelee != 0;
    c.mCanDisband = r.mCanDisband != 0;

    if (c.mCategory == 12)
        ESDebugOut("found a missile\n");

    // Flags derived from the unit type and category.
    c.mEntersNavyYards =
        ((VHUnitRolesOf(c.mUnitType, c.mCategory) >> kVHRoleEntersNavyYards) & 1) != 0;
    // Has to be set before the next line and before VHGroupFlagsOf, as both depend on it.
    c.mIsWallPiece = VHIsWallPieceType(c.mUnitType);
    c.mPathFlags = VHPathFlagsOf(c.mCategory, c.mUnitType, c.mIsWallPiece);
    // Overrides the record's flag for these two types, so it must stay after the line that copies
    // mIsCollidable.
    if (c.mUnitType == 314 || c.mUnitType == 661)
        c.mIsCollidable = false;
    const VHAnimal* const animal = VHAnimal::Find(static_cast<long>(c.mUnitType));
    // A type without an animal entry gets the fixed value 1000.
    c.mAnimalValue = animal != nullptr ? animal->mWord156 : 1000;
    c.mIsProjectileKind =
        c.mCategory == 9 || c.mCategory == 11 || c.mCategory == 12 || c.mCategory == 20;
    c.mIsFarmResource = r.mResourceType == 3;

    // The epoch: the node of the technology, else the record's epoch in the game's numbering.
    const VHTechTreeNode* const node = VHTechTreeFindNode(static_cast<long>(c.mTechnology));
    // The technology's node wins over the record. Without a node, a record epoch of 4 becomes 1 +
    // VHEpochNumber(3), and values below 1 are stored unchanged because there is no epoch to
    // translate.
    if (node != nullptr)
        c.mEpoch = node->GetEpochID();
    else
        c.mEpoch = r.mEpoch < 1 ? r.mEpoch : 1 + VHEpochNumber(r.mEpoch - 1);

    // The command list in the game's epoch numbering, with the mod epochs that copy an offered one.
    VHModHost& mods = VHMod();
    const long epochs = mods.GetEpochCount();
    // Attributes from 1 up to, but not including, the epoch count are taken as epochs and
    // translated in place. Zero, negative numbers and larger values are other commands and stay.
    // This must run before the next loop, which compares against translated numbers.
    for (int64_t& attribute : c.mAttributes) {
        if (attribute >= 1 && attribute < epochs)
            attribute = VHEpochNumber(static_cast<long>(attribute));
    }
    for (long epoch = mods.GetOwnEpochCount(); epoch < epochs; ++epoch) {
        const long source = mods.GetEpochSource(epoch);
        // A negative source means the epoch copies none. The size test keeps the list within its
        // maximum, so mod epochs beyond a full list are left out.
        if (source < 0 || c.mAttributes.size() >= kVHUnitClassMaxAttributes)
            continue;
        const int64_t offered = VHEpochNumber(source);
        for (const int64_t attribute : c.mAttributes) {
            if (attribute == offered) {
                c.mAttributes.push_back(VHEpochNumber(epoch));
                // Leaving the loop at once is required: push_back may move the vector's storage,
                // which would invalidate the iterators of this loop. It also adds the epoch once
                // even if the source occurs twice.
                break;
            }
        }
    }
    c.mHasCalamityCommand = false;
    // Looks at the finished list, after translation and after the mod epochs were added. One
    // command whose node is of kind 5 is enough.
    for (const int64_t attribute : c.mAttributes) {
        const VHTechTreeNode* const command = VHTechTreeFindNode(static_cast<long>(attribute));
        if (command != nullptr && command->GetKind() == 5) {
            c.mHasCalamityCommand = true;
            break;
        }
    }

    // Tables by record index: an index outside its table gives no entry.
    c.mUpgradeTable = TableEntry(VHUCUpgradeTable::sTable, r.mUpgradeTableIndex);
    c.mBehavior = TableEntry(VHUnitBehavior::sTable, r.mBehavior);
    c.mAreaEffectTemplate0 = r.mAreaEffectTemplate0;
    c.mAreaEffectTemplate1 = r.mAreaEffectTemplate1;
    c.mAreaEffectTemplate2 = r.mAreaEffectTemplate2;
    c.mAreaEffectTemplate3 = r.mAreaEffectTemplate3;
    // Called this late because its inputs, mIsWallPiece, the capped sight and the entry flags, are
    // all final by now.
    c.mGroupFlags = VHGroupFlagsOf(c);

    // Each of these members holds a reference of its own, even when two ids name the same effect.
    // An effect member added here also needs an entry in the destructor's list, or its reference
    // is never given back.
    c.mAttachedEffect = Effect(r.mAttachedEffect);
    c.mDeathEffect = Effect(r.mDeathEffect);
    c.mDamageEffect = Effect(r.mDamageEffect);
    c.mHealEffect = Effect(r.mHealEffect);
    c.mEffect616 = Effect(Word(r.mReserved616));
    c.mTrailEffect = Effect(r.mTrailEffect);
    c.mMuzzleFlashEffect = Effect(r.mMuzzleFlashEffect);
    c.mRippleEffect = Effect(r.mRippleEffect);
    c.mSplashEffect = Effect(r.mSplashEffect);
    c.mImpactSparksEffect = Effect(r.mImpactSparksEffect);
    c.mImpactBloodEffect = Effect(r.mImpactBloodEffect);
    c.mEffect632 = Effect(Word(r.mReserved632));
    c.mCreationEffect = Effect(r.mCreationEffect);
    // This and the next four members take consecutive 32-bit ids from one reserved block, at byte
    // offsets 0, 4, 8, 12 and 16.
    c.mEffect640 = Effect(Word(r.mReserved640));
    c.mEffect644 = Effect(Word(r.mReserved640 + 4));
    c.mEffect648 = Effect(Word(r.mReserved640 + 8));
    c.mEffect652 = Effect(Word(r.mReserved640 + 12));
    c.mEffect656 = Effect(Word(r.mReserved640 + 16));
    c.mSpecialAttackEffect = Effect(r.mSpecialAttackEffect);
    c.mEffect664 = Effect(Word(r.mReserved664));
    c.mShotEffect = Effect(r.mShotEffect);
    c.mLeprosyEffect = Effect(r.mLeprosyEffect);
    c.mPlagueEffect = Effect(r.mPlagueEffect);
    c.mPulseCannonEffect = Effect(r.mPulseCannonEffect);
    c.mMoraleEffect = Effect(r.mMoraleEffect);
    c.mBattleCryEffect = Effect(r.mBattleCryEffect);

    // Classes with the same script name share one cached map. An empty name gives a null script,
    // for which FindAction answers null. The script must be set before the command loop below,
    // which searches it.
    c.mScript =
        c.mAIScriptName.GetLength() > 0 ? VHUnitAction::GetScript(c.mAIScriptName) : nullptr;

    const int32_t commands[kVHUnitClassCommands] = {r.mCommand0, r.mCommand1, r.mCommand2,
                                                    r.mCommand3, r.mCommand4, r.mCommand5,
                                                    r.mCommand6, r.mCommand7, r.mCommand8};
    c.mHasCommand29 = false;
    c.mHasAction8020Command = false;
    for (unsigned long k = 0; k < kVHUnitClassCommands; ++k) {
        c.mCommand[k] = commands[k];
        // The ninth command, index 8, is stored but does not count for either flag.
        if (k < 8 && commands[k] == 29)
            c.mHasCommand29 = true;
        // Command 18 alone is not enough: the class's script must also hold action 8020. A class
        // without a script therefore never gets this flag.
        if (k < 8 && commands[k] == 18 && c.FindAction(8020) != nullptr)
            c.mHasAction8020Command = true;
    }
    c.mIsObstacle = r.mIsObstacle != 0;
}

VHUnitClass::~VHUnitClass()
{
    // The list mirrors the effect members that Construct fills. Members that are still null, as
    // after construction without a record, are skipped by Release.
    VHGraphicEffect** const effects[] = {
        &mAttachedEffect, &mDeathEffect,        &mDamageEffect,        &mHealEffect,
        &mEffect616,      &mTrailEffect,        &mMuzzleFlashEffect,   &mRippleEffect,
        &mSplashEffect,   &mImpactSparksEffect, &mImpactBloodEffect,   &mEffect632,
        &mCreationEffect, &mEffect640,          &mEffect644,           &mEffect648,
        &mEffect652,      &mEffect656,          &mSpecialAttackEffect, &mEffect664,
        &mShotEffect,     &mLeprosyEffect,      &mPlagueEffect,        &mPulseCannonEffect,
        &mMoraleEffect,   &mBattleCryEffect};
    for (VHGraphicEffect** const effect : effects)
        Release(*effect);
    // The pointer is dropped and not deleted, because the script cache owns the map and other
    // classes may still be using it.
    mScript = nullptr;
    // Construct does not fill these links, so the code that sets one must also provide the
    // reference that is given back here.
    VHUnitClass** const links[] = {&mProjectileClass, &mScaffoldingClass, &mDeathClass,
                                   &mDeathSpawnClass, &mPackedClass,      &mRemainsClass};
    for (VHUnitClass** const link : links) {
        if (*link != nullptr)
            (*link)->Dereference();
        *link = nullptr;
    }
}

// The empty and constant bodies from here on are neutral answers. Where a method has output
// parameters, as this one and the next do, they stay as the caller left them, so the caller must
// give them sensible values beforehand.
void VHUnitClass::GroundLocation(GE3DPoint&) {}
void VHUnitClass::LocationToTile(const GE3DPoint&, long&, long&) {}
void VHUnitClass::AdjustPath(VHComplexUnit*, std::vector<GE3DPoint>&, bool) {}
bool VHUnitClass::CanAttackMove()
{
    return false;
}
void VHUnitClass::CargoRemoved(VHComplexUnit*, VHComplexUnit*) {}
void VHUnitClass::CargoAdded(VHComplexUnit*, VHComplexUnit*) {}
// Drops the last argument and goes on to the two-argument form, so a single body handles both
// calls.
void VHUnitClass::CargoAdded(VHComplexUnit* transport, VHComplexUnit* cargo, bool)
{
    CargoAdded(transport, cargo);
}
void VHUnitClass::CargoUnloaded(VHComplexUnit*, VHComplexUnit*) {}
void VHUnitClass::GateReplaced(VHUnit*, VHUnit*) {}
// Without a surface of its own the class reports the point's own height, so a unit standing there
// is neither raised nor lowered.
float VHUnitClass::GetHeightAt(VHComplexUnit*, const GE3DPoint& point)
{
    return point.z;
}
bool VHUnitClass::IsBuilding()
{
    return false;
}
bool VHUnitClass::Virtual4C(unsigned long)
{
    return false;
}
void VHUnitClass::Virtual50(unsigned long) {}
bool VHUnitClass::IsLandBuilding()
{
    return false;
}
bool VHUnitClass::IsPartLeftOut(VHComplexUnit*)
{
    return false;
}
bool VHUnitClass::FliesOver()
{
    return false;
}
bool VHUnitClass::IsPickable()
{
    return true;
}
bool VHUnitClass::IsSelectable(VHUnit*)
{
    return true;
}
// Depends on mInSet138, which Construct does not write, so the answer follows whatever fills that
// member later.
bool VHUnitClass::CanBeAttacked()
{
    return !mInSet138;
}
// A unit takes as much population as it takes room in a transport: a transport size of 2 costs 2.
int64_t VHUnitClass::GetPopulationCost()
{
    return mTransportSize;
}
long VHUnitClass::Virtual70()
{
    return 0;
}
// Goes through the mod slot, whose default is ActionChangedBody, as do the other methods here that
// call Get on a slot. Calling the body directly would bypass a replacement.
void VHUnitClass::ActionChanged(VHComplexUnit* unit)
{
    sActionChanged->Get<UnitBody>()(*this, unit);
}
void VHUnitClass::BadlyHurt(VHUnit*) {}
void VHUnitClass::UnitDamaged(VHComplexUnit*, VHComplexUnit*, long) {}
long VHUnitClass::EvaluateCondition(VHComplexUnit* unit, unsigned long condition)
{
    return sEvaluateCondition->Get<ConditionBody>()(*this, unit, condition);
}
void VHUnitClass::LoadButtons(VHPlayer* player)
{
    // Loading and unloading share one body, and the last argument tells them apart, so both work
    // on the same buttons.
    ButtonsBody(*this, player, true);
}
void VHUnitClass::LoadMedia(VHPlayer* player)
{
    sLoadMedia->Get<PlayerBody>()(*this, player);
}
bool VHUnitClass::LaunchProjectile(VHComplexUnit*, const GE3DPoint&)
{
    return false;
}
void VHUnitClass::UnloadButtons(VHPlayer* player)
{
    ButtonsBody(*this, player, false);
}
void VHUnitClass::UnloadMedia(VHPlayer* player)
{
    sUnloadMedia->Get<PlayerBody>()(*this, player);
}
void VHUnitClass::Update(VHComplexUnit*) {}
void VHUnitClass::UpdateEffects(VHComplexUnit*) {}
void VHUnitClass::PathToGoal(VHComplexUnit* unit)
{
    sPathToGoal->Get<UnitBody>()(*this, unit);
}

// Null means either that the class has no script or that its script lacks the action; callers must
// allow for both.
VHUnitAction* VHUnitClass::FindAction(long id) const
{
    if (mScript == nullptr)
        return nullptr;
    // find is used instead of the subscript, which would insert a null action into a map shared
    // with other classes.
    const auto action = mScript->find(id);
    return action != mScript->end() ? action->second : nullptr;
}

bool VHUnitClass::IsAirBase()
{
    // Both conditions are needed: an air traffic type on a class that is not a building does not
    // make it a base.
    return mAirTrafficType != 0 && IsBuilding();
}

// Type 194 qualifies whatever its other values are. Any other class must be a land building with a
// resource type from 1 to 6, and types 36, 42 and 65 are left out even then. A farm, type 42, with
// resource type 3 therefore gives false.
bool VHUnitClass::IsDropSite()
{
    if (mUnitType == 194)
        return true;
    return IsLandBuilding() && mUnitType != 36 && mUnitType != 42 && mUnitType != 65 &&
           mResourceType >= 1 && mResourceType <= 6;
}

bool VHUnitClass::IsTransport() const
{
    // Decided by the C++ class of the object, not by its category or its transport capacity.
    return dynamic_cast<const VHUCTransport*>(this) != nullptr;
}

bool VHUnitClass::IsPriest() const
{
    return HasRole(kVHRolePriest);
}

bool VHUnitClass::IsCrusader() const
{
    return HasRole(kVHRoleConvertsByAttack);
}

// True when the other class's kind is one of this class's three counter kinds. The relation runs
// one way: the reverse question looks at the other class's counter kinds. An unknown unit type
// gives false.
bool VHUnitClass::IsCounteredBy(long unitType) const
{
    const VHUnitClass* const other = VHGetUnitClass(unitType);
    if (other == nullptr)
        return false;
    const int64_t kind = other->mAIKind;
    // Kind 0 means no kind. Without this test a class with an unused counter kind of 0 would match
    // all classes that have no kind.
    return kind != 0 && (kind == mCounterKind1 || kind == mCounterKind2 || kind == mCounterKind3);
}

// The tests run from the most specific to the most general, and the first match decides. The
// result is at least 1.
unsigned long VHUnitClass::GetNumGoalQueues()
{
    const long modQueues =
        static_cast<long>(VHMod().GetUnitNumber(static_cast<long>(mUnitType), kVHModGoalQueues));
    // A mod's number overrides all the rules below; 0 or less counts as not set and leaves the
    // decision to them.
    if (modQueues > 0)
        return static_cast<unsigned long>(modQueues);
    // Tested ahead of the building rule below, which would give a category 2 class of this type 2
    // queues instead of 4.
    if (mUnitType == 66)
        return 4;
    if (mUnitType == 65)
        return 2;
    if (IsAirBase() && !IsLandBuilding())
        return 2;
    if (mCategory == 2 || HasRole(kVHRoleAirplane))
        return 2;
    return 1;
}

// Whether a unit of this class may go into a unit of the other class. Each entry flag opens one
// kind of carrier, recognised by its category, kind or unit type. This checks the classes alone
// and not whether there is room left.
bool VHUnitClass::CanEnter(const VHUnitClass* other) const
{
    if (other == nullptr)
        return false;
    const int64_t category = other->mCategory;
    if ((mCanEnterAirTransports && category == 17) || (mCanEnterLandTransports && category == 16) ||
        (mCanEnterSeaTransports && category == 18) || (mCanEnterSeaTransports2 && category == 33) ||
        (mCanEnterFortresses && category == 29) || (mCanEnterCarriers && other->mAIKind == 15) ||
        (mCanEnterAirports && other->mUnitType == 66) ||
        (HasRole(kVHRoleEntersNavyYards) && other->mUnitType == 65))
        return true;
    // This pair of categories needs no entry flag.
    return mCategory == 34 && category == 32;
}

// The argument is a single bit, which is translated into the class number that the unit set lookup
// expects: 4 becomes 10, for example. Combined bits such as 3 match no case and give false.
bool VHUnitClass::IsAffectedByCalamity(unsigned long calamity) const
{
    long calamityClass = -1;
    switch (calamity) {
    case 1: calamityClass = 7; break;
    case 2: calamityClass = 8; break;
    case 4: calamityClass = 10; break;
    case 8: calamityClass = 17; break;
    case 16: calamityClass = 19; break;
    default: return false;
    }
    long unitSet = -1;
    // A calamity without a unit set affects no class; unitSet is used just when the lookup
    // succeeds.
    if (!VHGetCalamityUnitSet(calamityClass, unitSet))
        return false;
    return VHUnitSetContains(unitSet, static_cast<unsigned long>(mUnitType));
}

bool VHUnitClass::CanMoveOnTerrain(VHUnit* unit, long terrain) const
{
    // With a unit, its own movement mask decides instead of the class table, so the answer may
    // differ from that of the class. The remainder keeps the shift count of a non-negative terrain
    // below 32.
    if (unit != nullptr)
        return ((VHGetUnitMovementMask(unit) >> (static_cast<unsigned long>(terrain) % 32)) & 1) !=
               0;
    // The bounds are tested before the table is read, so a terrain outside it gives false.
    return terrain >= 0 && static_cast<unsigned long>(terrain) < kVHUnitClassMoveBytes &&
           mCanMoveOn[terrain];
}

bool VHUnitClass::SharesRallyPoint(unsigned long other) const
{
    // Each row ends with -1. The shorter rows are filled up with zeros behind it, so the search
    // must stop at the mark or type 0 would be found in a group.
    static const int64_t kGroups[][8] = {
        {34, 54, 63, 64, 68, 69, 586, -1}, {35, 41, -1}, {36, 65, -1}};
    const auto groupOf = [](int64_t type) -> long {
        for (long g = 0; g < 3; ++g) {
            for (const int64_t member : kGroups[g]) {
                if (member < 0)
                    break;
                if (member == type)
                    return g;
            }
        }
        return -1;
    };
    const long own = groupOf(mUnitType);
    // The first test matters because two types outside all groups both give -1 and would otherwise
    // count as sharing. Types 35 and 41 share; type 50 does not share even with itself.
    return own >= 0 && own == groupOf(static_cast<int64_t>(other));
}

bool VHUnitClass::SharesResearch(long otherUnitType) const
{
    return sSharesResearch->Get<SharesResearchBody>()(*this, otherUnitType);
}

// Must be called once for each unit that was counted in mLiveUnitCount, as the comparison with 0
// relies on an exact count.
void VHUnitClass::UnitRemoved()
{
    --mLiveUnitCount;
    // The time is noted when the last unit goes, not at each removal. If units appear again later,
    // the old time stays until the count next returns to 0.
    if (mLiveUnitCount == 0)
        mLastRemovalTime = TMGetTime();
}

void VHUnitClass::HandleActionChanged(VHComplexUnit* unit)
{
    // Runs the same slot as ActionChanged without calling that method, so a mod's replacement
    // takes effect on both routes.
    sActionChanged->Get<UnitBody>()(*this, unit);
}
