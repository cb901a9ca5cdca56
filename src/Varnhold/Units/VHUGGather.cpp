/*
 * Drives a citizen round its work cycle: go to a resource, work it until the load is full, bring
 * the load to a storage and turn back. Step runs the handler for the unit's current action,
 * EvaluateCondition answers numbered conditions about the goal, and Work performs a single stroke.
 * The gathering flag is the central shared state, as it decides whether the resource or the
 * storage is the current target. Both targets are counted references to units that may leave the
 * world meanwhile, so Start, Step, Work and EvaluateCondition first drop the gone ones, while
 * Clone, the dump, the checksum and Save treat them as none without changing the goal. Load reads
 * only unit ids; RepairPointers must follow it to turn them into targets.
 */
#include "VHUGGather.h"

#include <cstring>

#include "FSFile.h"
#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHPathLength.h"
#include "VHPlayer.h"
#include "VHPlayerWorld.h"
#include "VHSmallTables.h"
#include "VHTile.h"
#include "VHUCBasicCitizen.h"
#include "VHUUGathering.h"
#include "VHUULineOfFire.h"
#include "VHUUTileGeometry.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitHelpers.h"
#include "VHUnitMath.h"
#include "VHWorld.h"

const char* const VHUGGather::sData = "VHUGGather-Data";

namespace {

// These types must match the signatures of the two static bodies registered below, because the
// callers name the type themselves when they fetch the function with Get.
typedef void (*BeginGatheringFunction)(VHUGGather*, VHComplexUnit*);
typedef bool (*EvaluateConditionFunction)(VHUGGather*, VHComplexUnit*, unsigned long);

// Registered when the statics are initialised. BeginGathering and EvaluateCondition call whatever
// function the entry holds, so a change made directly in a body has no effect while the entry
// points to another function.
VHModOverridable* const sBeginGathering = gVHModOverridables.Add(
    "VHUGGather::BeginGathering", kVHOverridableSimulation, &VHUGGather::BeginGatheringBody);
VHModOverridable* const sEvaluateCondition = gVHModOverridables.Add(
    "VHUGGather::EvaluateCondition", kVHOverridableSimulation, &VHUGGather::EvaluateConditionBody);

// Stands for "no unit" in the saved game and the dump. The checksum differs: there a missing unit
// adds 0.
constexpr uint32_t kNoUnitID = 0xFFFFFFFFu;
constexpr long kPathLengthLimit = 16;

// Animations of the gathering work.
constexpr long kAnimationChop = 3;
constexpr long kAnimationFarm = 6;
constexpr long kAnimationMine = 9;
constexpr long kAnimationForage = 10;
constexpr long kAnimationHunt = 11;

// Physics actions.
constexpr int64_t kPhysicsActionWork = 6;

// Resource classes of these categories are animals: worked while they live, then butchered.
bool IsAnimalCategory(int64_t category)
{
    return category == 5 || category == 6;
}

// A null unit or one without a class is simply not a farm, so callers may pass a target unchecked.
bool IsFarm(const VHUnit* unit)
{
    return unit != nullptr && unit->mUnitClass != nullptr &&
           unit->mUnitClass->mUnitType == kVHUnitTypeFarm;
}

bool IsNavalCitizen(const VHUnit* unit)
{
    return unit->mUnitClass != nullptr && unit->mUnitClass->mCategory == kVHCategoryNavalCitizen;
}

bool IsLandCitizen(const VHUnit* unit)
{
    return unit->mUnitClass != nullptr && unit->mUnitClass->mCategory == kVHCategoryLandCitizen;
}

bool IsValid(const VHUnit* unit)
{
    return unit != nullptr && unit->mIsValid;
}

uint32_t IDOf(const VHUnit* unit)
{
    return static_cast<uint32_t>(unit->mUnitID);
}

// The id of a target still in the world, else none: a target gone from the world counts as none,
// as a saved game keeps only the targets still there.
uint32_t LiveIDOf(const VHUnit* unit)
{
    return IsValid(unit) ? IDOf(unit) : kNoUnitID;
}

// Whether the unit was a target and has left the world since.
bool IsGone(const VHUnit* unit)
{
    // Not the opposite of IsValid: for null both are false. A goal that never had a resource
    // therefore keeps its flags, while one whose resource left the world loses them.
    return unit != nullptr && !unit->mIsValid;
}

int32_t Bits(float value)
{
    // Copies the representation instead of converting the value, so two floats that differ only in
    // the last bit still give different checksums.
    int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The gather-time slot of a resource: wood, stone, gold and iron by kind; food by farm, hunted
// animal or forage; -1 for other kinds.
long GatherTimeIndex(const VHUnit* resource)
{
    switch (resource->mResourceType) {
    case 3: return 0;
    case 4: return 1;
    case 5: return 2;
    // Farms share slot 6 whether their kind is 6 or 2; the farm test has to come before the family
    // test below, or a farm of kind 2 would end up in slot 5.
    case 6: return IsFarm(resource) ? 6 : 3;
    case 2: {
        if (IsFarm(resource))
            return 6;
        // A resource without a class gets family 0 here.
        const int64_t family = resource->mUnitClass != nullptr ? resource->mUnitClass->mFamily : 0;
        return family == kVHFamilyHunted || family == kVHFamilyHuntedLarge ? 4 : 5;
    }
    default: return -1;
    }
}

// The work interval at a resource from the unit's upgrade; for kinds other than 4 it is scaled
// by the game variant's gather factor and rounded to the nearest integer.
int64_t GatherTime(const VHComplexUnit* unit, const VHUnit* resource)
{
    const long index = GatherTimeIndex(resource);
    if (index < 0)
        return 0;
    // The upgrade's values replace those of the class. Without an upgrade the class is read
    // directly, so the unit must have one.
    const VHUnitClassUpgrade* const upgrade = unit->GetUpgrade();
    const int64_t time =
        upgrade != nullptr ? upgrade->mGatherTime[index] : unit->mUnitClass->mGatherTime[index];
    const VHGameVariant* const variant = VHPlayerWorldGameVariant();
    if (resource->mResourceType == 4 || variant == nullptr)
        return time;
    // For example, a time of 15 with a factor of 1.5 gives 22.5 before rounding. Without a game
    // variant the time is returned unscaled.
    return VHRoundToInt32(static_cast<double>(static_cast<float>(time) * variant->mWorkTimeFactor));
}

int64_t CarryCapacity(const VHComplexUnit* unit)
{
    const VHUnitClassUpgrade* const upgrade = unit->GetUpgrade();
    return upgrade != nullptr ? upgrade->mCarryAmount : unit->mUnitClass->mCarryAmount;
}

VHMap* WorldMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

void PrintAxis(std::FILE* file, const char* name, const GE3DPoint& point)
{
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGGather - %s X: %6.6f\n", name,
                 static_cast<double>(point.x));
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGGather - %s Y: %6.6f\n", name,
                 static_cast<double>(point.y));
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGGather - %s Z: %6.6f\n", name,
                 static_cast<double>(point.z));
}

ESResult WritePoint(FSFile& file, const GE3DPoint& point)
{
    // Stops at the first failed write, so a failure can leave a part of the point in the file.
    // ReadPoint must read the coordinates in the same order.
    ESResult result = keseOK;
    if ((result = file.Write(point.x)) != keseOK || (result = file.Write(point.y)) != keseOK ||
        (result = file.Write(point.z)) != keseOK)
        return result;
    return keseOK;
}

ESResult ReadPoint(FSFile& file, GE3DPoint& point)
{
    ESResult result = keseOK;
    if ((result = file.Read(point.x)) != keseOK || (result = file.Read(point.y)) != keseOK ||
        (result = file.Read(point.z)) != keseOK)
        return result;
    return keseOK;
}

} // namespace

// The pointers start as null because the setters work on the old value. The resource is preferred
// over the storage as the first destination; with neither, the constructor leaves both points as
// they were initialised.
VHUGGather::VHUGGather(VHUnit* resource, VHUnit* storage, bool playerInitiated)
    : VHUnitGoal(kVHGoalGather, playerInitiated), mResource(nullptr), mStorage(nullptr),
      mGathering(false), mWaiting(false)
{
    SetResource(resource);
    SetStorage(storage);
    const VHUnit* const target = resource != nullptr ? resource : storage;
    if (target != nullptr) {
        mActualDestination =
            VHGetTileLocation(static_cast<long>(target->mTileX), static_cast<long>(target->mTileY));
        mWaitingArea = mActualDestination;
    }
}

VHUGGather::~VHUGGather()
{
    // Gives back the references taken through SetResource and SetStorage. Assigning the members
    // directly, without the setters, would upset the counts.
    VHReleaseCounted(mResource);
    VHReleaseCounted(mStorage);
}

void VHUGGather::SetResource(VHUnit* resource)
{
    VHSetCounted(mResource, resource);
}

void VHUGGather::SetStorage(VHUnit* storage)
{
    VHSetCounted(mStorage, storage);
}

// Writes the action only when the goal is inactive; while it is active the caller's variable stays
// as it was, so the caller must not read it without having set it.
bool VHUGGather::IsActive(unsigned long* action)
{
    if (!mIsActive && action != nullptr)
        *action = static_cast<unsigned long>(kVHActionIdle);
    return mIsActive;
}

VHUnitGoal* VHUGGather::Clone()
{
    // Gone targets are left out of the copy, but this goal keeps them, so cloning does not change
    // the state of the original.
    const bool resourceGone = IsGone(mResource);
    VHUGGather* const clone =
        new VHUGGather(resourceGone ? nullptr : mResource, IsGone(mStorage) ? nullptr : mStorage,
                       mPlayerInitiated);
    clone->mGathering = !resourceGone && mGathering;
    clone->mWaiting = !resourceGone && mWaiting;
    // The points must be copied after construction, since the constructor has already set both of
    // them to the location of the target's tile.
    clone->mWaitingArea = mWaitingArea;
    clone->mActualDestination = mActualDestination;
    return clone;
}

void VHUGGather::DumpOutOfSynch(std::FILE* file)
{
    PrintAxis(file, "Waiting Area", mWaitingArea);
    PrintAxis(file, "Actual Destination", mActualDestination);
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGGather - Resource Target ID: #%08lx\n",
                 static_cast<unsigned long>(LiveIDOf(mResource)));
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGGather - Storage Target ID: #%08lx\n",
                 static_cast<unsigned long>(LiveIDOf(mStorage)));
    // The flags are printed as false once the resource is gone, the values they will have after
    // the next DropGoneTargets. Dumping thus shows the same state before and after the drop.
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGGather - Gathering Flag %d\n",
                 static_cast<int>(!IsGone(mResource) && mGathering));
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHUGGather - Waiting Flag %d\n",
                 static_cast<int>(!IsGone(mResource) && mWaiting));
    VHUnitGoal::DumpOutOfSynch(file);
}

int64_t VHUGGather::GetOutOfSynchChecksum()
{
    // Summed unsigned, so that an overflow wraps in a defined way. Negative float bits are
    // sign-extended to 64 bits before they are added; changing that cast changes the checksum.
    uint64_t sum = static_cast<uint64_t>(VHUnitGoal::GetOutOfSynchChecksum());
    // Targets gone from the world count as none, as they do once the game is saved and loaded.
    const bool resourceGone = IsGone(mResource);
    sum += IsValid(mResource) ? IDOf(mResource) : 0u;
    for (const float value : {mWaitingArea.x, mWaitingArea.y, mWaitingArea.z, mActualDestination.x,
                              mActualDestination.y, mActualDestination.z})
        sum += static_cast<uint64_t>(static_cast<int64_t>(Bits(value)));
    sum += IsValid(mStorage) ? IDOf(mStorage) : 0u;
    sum += static_cast<uint8_t>(!resourceGone && mWaiting);
    sum += static_cast<uint8_t>(!resourceGone && mGathering);
    return static_cast<int64_t>(sum);
}

void VHUGGather::GetDebugLine(UWideString& text)
{
    const VHUnit* const r = mResource;
    if (mGathering) {
        text += "gather";
        // Only the low 24 bits of the id are shown: 0x02000011 is printed as 17.
        if (r != nullptr)
            VHAppendFormatted(text, "(uid %ld, at %ld,%ld, type %ld, amount %ld)",
                              static_cast<long>(r->mUnitID & 0xFFFFFF),
                              static_cast<long>(r->mTileX), static_cast<long>(r->mTileY),
                              static_cast<long>(r->mResourceType),
                              static_cast<long>(r->mResourceAmount));
    } else {
        text += "dropoff";
        if (r != nullptr)
            VHAppendFormatted(text, "(uid %ld, at %ld,%ld)",
                              static_cast<long>(r->mUnitID & 0xFFFFFF),
                              static_cast<long>(r->mTileX), static_cast<long>(r->mTileY));
    }
    text += ":";
}

void VHUGGather::GetDebugText(UWideString& text)
{
    const VHUnit* const r = mResource;
    const char* const name =
        r != nullptr && r->mUnitClass != nullptr ? r->mUnitClass->mName.GetText() : "";
    if (mGathering) {
        text += "Gathering\n";
        if (r != nullptr)
            VHAppendFormatted(text, "Unit: %s at (%ld,%ld)\nType:%ld\nAmount:%ld\n", name,
                              static_cast<long>(r->mTileX), static_cast<long>(r->mTileY),
                              static_cast<long>(r->mResourceType),
                              static_cast<long>(r->mResourceAmount));
    } else {
        text += "Dropping Off\n";
        if (r != nullptr)
            VHAppendFormatted(text, "Unit: %s at (%ld,%ld)\n", name, static_cast<long>(r->mTileX),
                              static_cast<long>(r->mTileY));
    }
}

void VHUGGather::GetGoalLocation(GE3DPoint& point)
{
    // A target gone from the world counts as none, and with the resource go both flags.
    const bool resourceGone = IsGone(mResource);
    // The waiting area is returned only while the goal waits and its current target is missing.
    // For example, waiting without gathering and without a storage gives the waiting area, but as
    // soon as a valid storage is set the answer is the actual destination.
    const bool noTarget = !resourceGone && mGathering ? mResource == nullptr : !IsValid(mStorage);
    point = !resourceGone && mWaiting && noTarget ? mWaitingArea : mActualDestination;
}

void VHUGGather::GetActualDestination(GE3DPoint& point) const
{
    point = mActualDestination;
}

// Tests validity instead of dropping gone targets, so asking has no side effect. The resource
// comes first: the storage decides only when there is no valid resource, and with neither the unit
// looks for a new resource.
long VHUGGather::GetStartAction()
{
    if (IsValid(mResource))
        return kVHActionMoveToWaitingArea;
    if (IsValid(mStorage))
        return kVHActionMoveToStorage;
    return kVHActionFindNewResource;
}

void VHUGGather::Start(VHComplexUnit* unit)
{
    // Must come before the test below, or a resource that left the world would still send the unit
    // to the waiting area. Unlike GetStartAction, a goal without a resource starts idle even when
    // it has a storage.
    DropGoneTargets();
    unit->StartAction(mResource != nullptr ? kVHActionMoveToWaitingArea : kVHActionIdle);
    if (unit->mUnitClass != nullptr)
        unit->mUnitClass->ActionChanged(unit);
}

// Only the storage is followed through a replacement; a replaced unit that is the resource is not
// handled here. If the new unit belongs to another player, or there is none, the goal is left
// without a storage.
void VHUGGather::ReplaceUnit(VHComplexUnit* oldUnit, VHComplexUnit* newUnit, VHComplexUnit*)
{
    if (oldUnit == nullptr || static_cast<VHUnit*>(oldUnit) != mStorage)
        return;
    const bool samePlayer = newUnit != nullptr && newUnit->mPlayer == oldUnit->mPlayer;
    SetStorage(samePlayer ? newUnit : nullptr);
}

bool VHUGGather::Suits(VHUnit* unit)
{
    return unit != nullptr && (IsLandCitizen(unit) || IsNavalCitizen(unit));
}

void VHUGGather::FinishGathering(VHComplexUnit* unit)
{
    // After wood or an animal of the hunted family the unit keeps its gathered resource; after
    // other kinds, or without a resource, it is cleared.
    const bool keepsResource =
        mResource != nullptr &&
        (mResource->mResourceType == kVHResourceKindWood ||
         (mResource->mUnitClass != nullptr && mResource->mUnitClass->mFamily == kVHFamilyHunted));
    if (!keepsResource)
        unit->SetGatheredResource(nullptr);
    if (unit->mActiveGoal != nullptr)
        unit->mActiveGoal->SetPathAttempts(0);
    // From here on the storage is the current target, which changes the answers of conditions
    // 2042, 5007 and 8011. The waiting flag is not touched, so condition 5008 becomes true only if
    // the goal is not waiting either.
    mGathering = false;
    // The way to the storage is a new leg: the path requested for the way here is no answer for
    // it, so the next path-to-goal step asks for one again.
    mPathPlanned = false;
}

void VHUGGather::Step(VHComplexUnit* unit)
{
    // The running goal reads a target gone from the world as none, as a loaded game's does.
    DropGoneTargets();
    // The action id does not always describe the handler: kVHActionMoveToStorage runs BuildFarms
    // and kVHActionMoveToResource runs GatherNextTree. Ids not listed do nothing here.
    switch (unit->GetActionID()) {
    case kVHActionGatherResource: BeginGathering(unit); break;
    case kVHActionAddResourceToStorage:
        // Without a storage, or with one that has no complex unit, nothing is deposited, yet the
        // path state below is still reset.
        if (mStorage != nullptr && mStorage->mComplexUnit != nullptr)
            VHDepositLoad(unit, mStorage->mComplexUnit);
        SetPathAttempts(0);
        // Back to the resource: a new leg, whose path is asked for anew.
        mPathPlanned = false;
        break;
    case kVHActionFindNewResource: FindNewResource(unit); break;
    case kVHActionFindNewStorage:
    case kVHActionFindStorage: FindStorage(unit); break;
    case kVHActionMoveToWaitingArea: ArriveAtResource(unit); break;
    case kVHActionNotifyWaitingCitizen: FinishGathering(unit); break;
    case kVHActionWaitForOpenPosition: SearchNavalResource(unit); break;
    case kVHActionFindFarm: SendToNextFarm(unit); break;
    case kVHActionMoveToResource: GatherNextTree(unit); break;
    case kVHActionMoveToStorage: BuildFarms(unit); break;
    default: break;
    }
}

void VHUGGather::BeginGathering(VHComplexUnit* unit)
{
    // Goes through the registered entry rather than straight to the body, which is static and so
    // gets the goal as a parameter.
    sBeginGathering->Get<BeginGatheringFunction>()(this, unit);
}

void VHUGGather::BeginGatheringBody(VHUGGather* goal, VHComplexUnit* unit)
{
    VHUnit* const resource = goal->mResource;
    if (resource == nullptr)
        return;
    const VHUnitClass* const resourceClass = resource->mUnitClass;
    // The order of the tests matters: a naval citizen uses the hunt animation for whatever it
    // works, and an animal is recognised by its category before the resource kind is looked at.
    if (IsNavalCitizen(unit)) {
        unit->SetAnimation(kAnimationHunt, false);
    } else if (resourceClass != nullptr && IsAnimalCategory(resourceClass->mCategory)) {
        unit->SetAnimation(resource->mHitPoints > 0 ? kAnimationHunt : kAnimationForage, false);
    } else {
        switch (resource->mResourceType) {
        case 4:
        case 5:
        case 6: unit->SetAnimation(kAnimationMine, false); break;
        case 3: unit->SetAnimation(kAnimationChop, false); break;
        case 2:
            unit->SetAnimation(IsFarm(resource) ? kAnimationFarm : kAnimationForage, false);
            break;
        default: break;
        }
    }
    // The unit takes over the kind of the resource before the first stroke, so the load that Work
    // adds later is counted under this kind.
    unit->mResourceType = resource->mResourceType;
    if (IsLandCitizen(unit))
        unit->FaceTarget(resource);
    unit->mWorkTimer = GatherTime(unit, resource);
    // The unit now stands and works: its path is dropped, its velocity is zeroed and the attempts
    // are reset.
    unit->DropPath();
    if (unit->mActiveGoal != nullptr)
        unit->mActiveGoal->SetPathAttempts(0);
    unit->mPhysicsAction = kPhysicsActionWork;
    unit->mVelocity = 0.0f;
    const VHUnitClassUpgrade* const upgrade = unit->GetUpgrade();
    const float step = upgrade != nullptr ? upgrade->mMinAccelerationOrVelocity : 0.0f;
    // A missing upgrade or a negative value gives a step of 0.
    unit->mStepValue = step > 0.0f ? step : 0.0f;
    unit->mAngularVelocity.mYaw = 0.0f;
    unit->mAngularVelocity.mRoll = 0.0f;
}

void VHUGGather::Work(VHComplexUnit* unit)
{
    // The resource may have left the world since the last stroke; then it is dropped and this
    // stroke does nothing, not even set the timer again.
    DropGoneTargets();
    VHUnit* const resource = mResource;
    if (resource == nullptr)
        return;
    const VHUnitClass* const resourceClass = resource->mUnitClass;
    const bool animal = resourceClass != nullptr && IsAnimalCategory(resourceClass->mCategory);
    // A stroke either hits or harvests, never both. While the resource has hit points it is
    // attacked and the load does not grow; at 0 each stroke moves one unit from the resource to
    // the load. Farms are harvested at once, as their hit points do not stand in the way.
    if (resource->mHitPoints > 0 && !IsFarm(resource)) {
        const VHUnitClassUpgrade* const upgrade = unit->GetUpgrade();
        const float attack =
            upgrade != nullptr ? upgrade->mAttack : static_cast<float>(unit->mUnitClass->mAttack);
        resource->TakeHit(
            unit, static_cast<long>(VHRoundToInt32(static_cast<double>(attack))),
            unit->mPlayer != nullptr ? static_cast<unsigned long>(unit->mPlayer->mPlayerNumber) : 0,
            0);
        // The hit points are read again after the hit, so the stroke that brings an animal to 0
        // already switches from hunting to foraging.
        if (animal)
            unit->SetAnimation(resource->mHitPoints > 0 ? kAnimationHunt : kAnimationForage, false);
    } else {
        // Set only when it differs, so that the running animation is not set anew on each stroke.
        if (animal && unit->mAnimation != kAnimationForage)
            unit->SetAnimation(kAnimationForage, false);
        resource->DepleteResource(1);
        unit->AddResourceAmount(1);
        unit->SetLastResource(resource);
    }
    if (resourceClass != nullptr && resourceClass->mCanCrossForest)
        resource->RegrowForest(unit);
    // Sets the interval until the next stroke, looked up afresh so that an upgrade gained in the
    // meantime counts from here.
    unit->mWorkTimer = GatherTime(unit, resource);
}

bool VHUGGather::EvaluateCondition(VHComplexUnit* unit, unsigned long condition)
{
    // A resource or storage that left the world answers as none, and the gathering and waiting
    // flags go with the resource: the saved game holds neither, so the game that saved and the
    // game loaded from it take the same way through the script.
    DropGoneTargets();
    // The targets are dropped before this call, so a replacement for the body sees the same state
    // as the body itself. Note that asking for a condition can therefore change the goal.
    return sEvaluateCondition->Get<EvaluateConditionFunction>()(this, unit, condition);
}

bool VHUGGather::EvaluateConditionBody(VHUGGather* goal, VHComplexUnit* unit,
                                       unsigned long condition)
{
    VHUnit* const resource = goal->mResource;
    VHUnit* const storage = goal->mStorage;
    // While gathering, a missing resource leaves the target null; the storage does not step in for
    // it.
    VHUnit* const target = goal->mGathering ? resource : storage;
    switch (condition) {
    case 2042:
        return target != nullptr && VHIsLineToUnitBlocked(unit, target, nullptr, nullptr, nullptr);
    // With a capacity of 10, a load of 4 makes both this condition and 4005 false; a load of 10 or
    // more makes this one true.
    case 4003: return unit->mResourceAmount >= CarryCapacity(unit);
    case 4005: return unit->mResourceAmount == 0;
    case 4006: return resource != nullptr;
    // A missing resource counts as exhausted, so this can be true together with a false 4006.
    case 4008: return resource == nullptr || !resource->mIsValid || resource->mResourceAmount == 0;
    case 4009: return IsValid(resource) && goal->IsAtResource(unit);
    case 4010: return IsValid(storage) && goal->IsAtStorage(unit);
    case 4011: return storage != nullptr;
    // A missing storage counts as destroyed, in the same way as the resource in 4008.
    case 4020: return storage == nullptr || !storage->mIsValid || storage->mHitPoints == 0;
    case 4026: {
        if (resource == nullptr)
            return false;
        VHMap* const map = WorldMap();
        const VHTile* const tile = map != nullptr
                                       ? map->GetTileAtLocation(static_cast<long>(resource->mTileX),
                                                                static_cast<long>(resource->mTileY))
                                       : nullptr;
        // Without a map or a tile the resource counts as being on land: a naval citizen is
        // refused, while a land citizen goes on to the checks below.
        const bool onWater = tile != nullptr && (tile->mTerrainType == kRTSTerrainDeepWater ||
                                                 tile->mTerrainType == kRTSTerrainShallowWater);
        if (IsNavalCitizen(unit) ? !onWater : onWater)
            return false;
        // The continent check is skipped when there is no continent manager; a free gather point
        // is looked for last, and only for a citizen class.
        if (gContinentManager != nullptr && !gContinentManager->InSameContinent(unit, resource))
            return false;
        VHUCBasicCitizen* const citizen = VHAsCitizenClass(unit->mUnitClass);
        return citizen != nullptr && citizen->HasGatherPoint(unit, resource);
    }
    case 4027:
        // Compares tiles, not exact positions: a waiting area at x 12.5 is reached from anywhere
        // on tile column 12.
        return unit->mTileX == VHFloorToTile(goal->mWaitingArea.x) &&
               unit->mTileY == VHFloorToTile(goal->mWaitingArea.y);
    case 4028: return resource != nullptr && resource->mResourceType == kVHResourceKindWood;
    case 4029: return goal->HasGatherRoom(unit, resource);
    case 4034: return IsFarm(resource);
    case 4035: return true;
    case 4038: return goal->IsAtResourceSpot(unit);
    case 5007: return goal->mGathering;
    // Neither gathering nor waiting, which leaves the way to the storage; the debug texts call it
    // a drop-off by the gathering flag alone.
    case 5008: return !goal->mGathering && !goal->mWaiting;
    case 5019: return goal->mWaiting;
    case 8011: {
        // True when no path to the current target is found. Without a target the waiting area is
        // tried if the goal is waiting; otherwise there is nothing to reach and the answer is
        // false, not "unreachable".
        U2DPoint<long> tile;
        if (target != nullptr) {
            tile = U2DPoint<long>(static_cast<long>(target->mTileX),
                                  static_cast<long>(target->mTileY));
        } else if (goal->mWaiting) {
            tile = U2DPoint<long>(VHFloorToTile(goal->mWaitingArea.x),
                                  VHFloorToTile(goal->mWaitingArea.y));
        } else {
            return false;
        }
        return VHGetPathLengthTo(unit, tile, kPathLengthLimit, false) == kVHNoPathLength;
    }
    default: return goal->VHUnitGoal::EvaluateCondition(unit, condition);
    }
}

void VHUGGather::DropGoneTargets()
{
    // Both flags describe work at the resource, so they are cleared with it. Losing the storage
    // changes no flag, and the unit can go on gathering until it needs a new one.
    if (IsGone(mResource)) {
        SetResource(nullptr);
        mGathering = false;
        mWaiting = false;
    }
    if (IsGone(mStorage))
        SetStorage(nullptr);
}

ESResult VHUGGather::Save(unsigned long major, unsigned long minor, FSFile& file)
{
    // The base class's data comes first. The order and the types written below are the file
    // format: Load has to read exactly the same sequence, with the waiting flag between the two
    // points.
    ESResult result = VHUnitGoal::Save(major, minor, file);
    if (result != keseOK)
        return result;
    // The flags are saved as false when there is no valid resource, so that a saved game never
    // holds a gathering goal without its resource.
    const bool resourceValid = IsValid(mResource);
    const uint32_t resourceID = LiveIDOf(mResource);
    const uint32_t storageID = LiveIDOf(mStorage);
    if ((result = file.Write(resourceID)) != keseOK || (result = file.Write(storageID)) != keseOK ||
        (result = file.Write(resourceValid && mGathering)) != keseOK ||
        (result = WritePoint(file, mWaitingArea)) != keseOK ||
        (result = file.Write(resourceValid && mWaiting)) != keseOK ||
        (result = WritePoint(file, mActualDestination)) != keseOK)
        return result;
    return keseOK;
}

ESResult VHUGGather::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    ESResult result = VHUnitGoal::Load(major, minor, file);
    if (result != keseOK)
        return result;
    // The ids are kept aside because the units may not exist yet at this moment; mResource and
    // mStorage are not changed until RepairPointers runs.
    if ((result = file.Read(mLoadedResourceID)) != keseOK ||
        (result = file.Read(mLoadedStorageID)) != keseOK ||
        (result = file.Read(mGathering)) != keseOK ||
        (result = ReadPoint(file, mWaitingArea)) != keseOK ||
        (result = file.Read(mWaiting)) != keseOK ||
        (result = ReadPoint(file, mActualDestination)) != keseOK)
        return result;
    return keseOK;
}

ESResult VHUGGather::RepairPointers(unsigned long major, unsigned long minor)
{
    ESResult result = VHUnitGoal::RepairPointers(major, minor);
    if (result != keseOK)
        return result;
    const uint32_t resourceID = mLoadedResourceID;
    const uint32_t storageID = mLoadedStorageID;
    // The ids are used up here, so this must run once per Load: a second call would find no ids
    // and clear both targets.
    mLoadedResourceID = kNoUnitID;
    mLoadedStorageID = kNoUnitID;
    if (resourceID == kNoUnitID) {
        SetResource(nullptr);
        mGathering = false;
        mWaiting = false;
    } else {
        RTSUnit* const found = gWorld != nullptr ? gWorld->GetUnit(resourceID) : nullptr;
        if (found == nullptr) {
            // A resource id that is not found in the world is an error, in contrast to a saved
            // "none". The storage is cleared without being looked up.
            SetStorage(nullptr);
            return keseNotFound;
        }
        SetResource(static_cast<VHUnit*>(found));
    }
    if (storageID == kNoUnitID) {
        SetStorage(nullptr);
        return keseOK;
    }
    RTSUnit* const found = gWorld != nullptr ? gWorld->GetUnit(storageID) : nullptr;
    // The storage has to be a complex unit. If the unit is missing or is not one, the goal ends up
    // without a storage and reports not found, but keeps the resource set above.
    VHComplexUnit* const storage =
        found != nullptr ? static_cast<VHUnit*>(found)->mComplexUnit : nullptr;
    SetStorage(storage);
    return storage != nullptr ? keseOK : keseNotFound;
}

VHAIForest* VHUGGather::GetForest(VHUnit* tree, long* treeCount)
{
    VHAIForest* const forest = gContinentManager != nullptr && tree != nullptr
                                   ? gContinentManager->GetForestAt(tree)
                                   : nullptr;
    // The count is optional and is written even when no forest is found, as 0, so the caller need
    // not initialise it.
    if (treeCount != nullptr)
        *treeCount = forest != nullptr ? forest->mTreeCount : 0;
    return forest;
}

GE3DPoint VHGetTileLocation(long x, long y)
{
    // Starts from the centre of the tile at height 0: tile (12, 7) gives (12.5, 7.5, 0). That is
    // the result when there is no map; otherwise the map is handed the point to fill in.
    GE3DPoint point(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0.0f);
    VHMap* const map = WorldMap();
    if (map != nullptr)
        map->GetTileLocation(x, y, point);
    return point;
}

VHUGGather* VHAsGatherGoal(VHUnitGoal* goal)
{
    // The kind is checked before the cast, since static_cast does not check the type itself. Null
    // and goals of another kind give null.
    return goal != nullptr && goal->GetKind() == kVHGoalGather ? static_cast<VHUGGather*>(goal)
                                                               : nullptr;
}
