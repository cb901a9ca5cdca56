/*
 * Keeps a group's members, shared movement values, reservations and path requests in step while
 * units join, leave, die or get new orders. A unit's link counts as a reference on its group, so
 * unlinking the last member can destroy the group; RemoveUnit, Clear, KeepIf and Validate hold a
 * temporary reference for that reason. Joining and leaving both rerun ComputeValues, whose results
 * the speed getters return once SetGoal has turned group speed on. Fill takes units from a
 * selection, RequestPaths asks for one path per cluster, and Validate drops dead members, passes
 * on found paths and calls Finish when nothing is left.
 */
#include "VHActiveGroup.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "USort.h"
#include "VHComplexUnit.h"
#include "VHFormation.h"
#include "VHGroupCluster.h"
#include "VHGroupPathRequest.h"
#include "VHPlayer.h"
#include "VHSelectedGroup.h"
#include "VHSimulationHost.h"
#include "VHSmallTables.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitGoal.h"
#include "VHUGLocation.h"
#include "VHWorld.h"

namespace {

// The world table's entry that caps a moving group's speed at a multiple of its slowest member's.
constexpr unsigned long kSpeedFactorEntry = 49;
// Without that entry the group moves no faster than its slowest member.
constexpr float kSpeedFactorWithoutEntry = 1.0f;
// The side of a cell of the map's unit region table, in tiles.
constexpr long kRegionCellTiles = 3;
// The distance (in tiles) within which members share a group path.
constexpr long kClusterDistance = 10;

// The same category that VHUnitDomain maps to the submerged domain; IsInFormationSlot uses it to
// tell the two priest filters apart.
constexpr int64_t kCategorySubmerged = 10;
// The kinds are single bits tested against a class's mGroupFlags, so one class can carry several
// kinds and pass several filters.
constexpr uint64_t kKindCitizen = 1;
constexpr uint64_t kKindMilitary = 2;
constexpr uint64_t kKindPriest = 4;
constexpr uint64_t kKindResource = 8;
// The role bit of the class flags that makes a unit with no attack value an attacker.
constexpr long kRoleAttacksWithoutValue = 19;

// Can be null, so callers check it and mostly count a missing record as zero movement.
const VHUnitClassUpgrade* Values(const VHComplexUnit* unit)
{
    return unit->mPlayerUnitClass;
}

// A unit without a class is no citizen, so KeepNonCitizens keeps it and KeepCitizens drops it.
bool IsCitizenCategory(const VHComplexUnit* unit)
{
    const VHUnitClass* const c = unit->mUnitClass;
    return c != nullptr &&
           (c->mCategory == kVHCategoryLandCitizen || c->mCategory == kVHCategoryNavalCitizen);
}

float SpeedFactor()
{
    const VHDTRecords::VHWorldTableEntry* const entry = gWorldTable.GetEntry(kSpeedFactorEntry);
    return entry != nullptr ? entry->mFloatValue : kSpeedFactorWithoutEntry;
}

} // namespace

// A result of 0 equals kVHDomainAll in value but means "no domain" here. In Fill such a unit
// differs from every specific domain, so it joins only when Fill is called for all domains.
long VHUnitDomain(const VHComplexUnit* unit)
{
    VHUnitClass* const c = unit != nullptr ? unit->mUnitClass : nullptr;
    if (c == nullptr)
        return 0;
    switch (c->mCategory) {
    // Airplanes, helicopters, helicopter transports and priests, air animals.
    case 3:
    case 7:
    case 17:
    case 26:
    case 28: return kVHDomainAir;
    // Ships, sea priests, sea transports, sea citizens, sea animals.
    case 4:
    case 14:
    case 18:
    case 22:
    case 27: return kVHDomainSea;
    case 10: return kVHDomainSubmerged;
    // Ambient objects, resources and missiles move in no domain.
    case 0:
    case 1:
    case 9:
    case 11:
    case 12:
    case 20: return 0;
    default: break;
    }
    // Reached only by categories the switch does not list. A building that is not a land building
    // gets no domain, and everything else left over counts as land.
    if (c->IsBuilding())
        return c->IsLandBuilding() ? kVHDomainLand : 0;
    return kVHDomainLand;
}

U2DPoint<long> VHGroupTileOf(const GE3DPoint& point)
{
    // Flooring differs from a plain cast below zero: -0.5 gives tile -1, where the cast alone
    // would give 0. The height is ignored.
    return U2DPoint<long>(static_cast<long>(std::floor(point.x)),
                          static_cast<long>(std::floor(point.y)));
}

VHActiveGroup::VHActiveGroup(VHPlayer* player) : VHGroup(player)
{
    // A default formation is made only when the base constructor left none. The Dereference gives
    // up the reference from creation once SetFormation has the formation.
    if (mFormation == nullptr) {
        VHFormation* const formation = VHSimulation().CreateFormation(kVHFormationShortLine);
        SetFormation(formation);
        if (formation != nullptr)
            formation->Dereference();
    }
    ComputeValues();
}

VHActiveGroup::~VHActiveGroup()
{
    // No member links here any more (each link holds a reference); links to other groups go.
    ReleaseLinks();
    // The base version is called directly because this class's Clear would take and drop a
    // reference on a group that is already being destroyed.
    VHGroup::Clear();
    delete mGoal;
    mGoal = nullptr;
    // The loop ends because CancelPathRequest takes its entry out of mPathRequests; it starts from
    // begin() each time, since a kept iterator would not survive that removal.
    while (!mPathRequests.empty())
        CancelPathRequest(static_cast<long>(mPathRequests.begin()->first));
    SetFormation(nullptr);
}

void VHActiveGroup::AddMember(VHComplexUnit* unit, bool leaveOldGroup)
{
    if (unit == nullptr || unit->mHitPoints < 1 || unit->mUnitClass == nullptr ||
        unit->mUnitClass->mUnitType == kVHGroupExcludedUnitType)
        return;
    // Leaving properly lets the old group drop the unit's reservation and path request and
    // recompute its values. Without the flag only the unit's link moves, and the old group's
    // member list is not touched here.
    if (leaveOldGroup && mPlayer != nullptr) {
        if (VHActiveGroup* const old = mPlayer->GetActiveGroupOf(unit))
            old->RemoveUnit(unit);
    }
    unit->SetActiveGroup(this);
    VHGroup::Add(unit);
    ComputeValues();
}

void VHActiveGroup::Add(VHComplexUnit* unit)
{
    AddMember(unit, false);
}

bool VHActiveGroup::RemoveUnit(VHComplexUnit* unit)
{
    // The cleanup below runs even when the base class did not find the unit, so leftover
    // reservations and requests go as well. `removed` is a local, so it can still be returned
    // after Dereference has destroyed the group.
    if (unit == nullptr)
        return false;
    // The unit's link may hold the last reference on the group: it stays alive to the end.
    Reference();
    const int64_t id = static_cast<int64_t>(unit->mUnitID);
    const bool removed = VHGroup::RemoveUnit(unit);
    // A unit that already moved on to another group keeps that newer link.
    if (unit->mActiveGroup == this)
        unit->SetActiveGroup(nullptr);
    mReservations.erase(static_cast<uint32_t>(unit->mUnitID));
    ComputeValues();
    for (auto it = mPathRequests.begin(); it != mPathRequests.end(); ++it) {
        VHGroupPathRequest* const request = it->second;
        const auto listed = std::find(request->mUnitIDs.begin(), request->mUnitIDs.end(), id);
        if (listed == request->mUnitIDs.end())
            continue;
        request->RemoveUnit(static_cast<long>(id));
        // A request without units has nobody to serve and is cancelled. That invalidates the
        // iterator, so the loop must not advance afterwards; the break also means only the first
        // request listing the unit is changed.
        if (request->mUnitIDs.empty())
            CancelPathRequest(static_cast<long>(it->first));
        break;
    }
    Dereference();
    return removed;
}

void VHActiveGroup::Clear()
{
    // The members' links may hold the last references on the group: it stays alive to the end.
    Reference();
    ReleaseLinks();
    VHGroup::Clear();
    ComputeValues();
    Dereference();
}

// Each unlink can drop a reference while the loop is still walking mUnits, so Clear holds its own
// reference around this call.
void VHActiveGroup::ReleaseLinks()
{
    for (VHComplexUnit* const unit : mUnits)
        unit->SetActiveGroup(nullptr);
}

// The old goal is deleted here because Clear does not do it. Even with a null selection the group
// ends up empty, with the default action and no formation.
void VHActiveGroup::Fill(VHSelectedGroup* selection, long sortMode, long domain)
{
    delete mGoal;
    mGoal = nullptr;
    Clear();
    mAction = kVHGroupDefaultAction;
    SetFormation(selection != nullptr ? selection->GetFormation() : nullptr);
    if (selection == nullptr)
        return;
    // This reorders the selection itself, and the members then join in that order. Sorting by
    // speed happens after the loop instead and touches only the group's own list.
    if (sortMode == kVHFillSortSelection)
        selection->SortUnits();
    const long count = selection->GetNumUnits();
    for (long i = 0; i < count; ++i) {
        VHComplexUnit* const unit = selection->GetUnit(i);
        if (unit == nullptr || !unit->mIsValid || unit->mHitPoints <= 0 ||
            unit->mTileX == kRTSOffMap)
            continue;
        // With domain 3, for example, ships pass while a land unit and a unit of domain 0 are
        // skipped.
        if (domain != kVHDomainAll && VHUnitDomain(unit) != domain)
            continue;
        // A selection can still hold a unit that changed hands (a conversion, a swap) or that its
        // player only looks at: a player's group takes that player's own units alone.
        if (mPlayer != nullptr && unit->mPlayer != mPlayer)
            continue;
        // Add alone would only switch the link, so the unit first leaves its old group here. A
        // unit that already links to this group is left alone, as removing it would undo its
        // membership.
        if (unit->mActiveGroup != nullptr && unit->mActiveGroup != this)
            unit->mActiveGroup->RemoveUnit(unit);
        Add(unit);
    }
    ComputeValues();
    if (sortMode == kVHFillSortBySpeed)
        USort(mUnits.begin(), mUnits.end(), VHAGIncreasingVelocityUnitSorter());
}

// A unit without a class passes only filter 0, and an unknown filter number passes nobody. Filters
// 3 and 4 split the priests by category, so no unit passes both.
bool VHActiveGroup::IsInFormationSlot(VHComplexUnit* unit, long filter)
{
    VHUnitClass* const c = unit != nullptr ? unit->mUnitClass : nullptr;
    if (c == nullptr)
        return filter == 0;
    const uint64_t kinds = c->mGroupFlags;
    switch (filter) {
    case 0: return true;
    case 1: return (kinds & kKindCitizen) != 0;
    case 2: return (kinds & kKindMilitary) != 0 || c->IsLandBuilding();
    case 3: return (kinds & kKindPriest) != 0 && c->mCategory != kCategorySubmerged;
    case 4: return (kinds & kKindPriest) != 0 && c->mCategory == kCategorySubmerged;
    case 5: return (kinds & kKindResource) != 0;
    default: return false;
    }
}

template <class Keep>
void VHActiveGroup::KeepIf(Keep keep)
{
    // Members to drop are collected first because RemoveUnit changes mUnits, which would break a
    // loop still walking it. RemoveUnit also recomputes the shared values and trims path requests
    // for each one.
    std::vector<VHComplexUnit*> dropped;
    for (VHComplexUnit* const unit : mUnits) {
        if (!keep(unit))
            dropped.push_back(unit);
    }
    // The links of the members that leave may hold the last references on the group.
    Reference();
    for (VHComplexUnit* const unit : dropped)
        RemoveUnit(unit);
    Dereference();
}

void VHActiveGroup::KeepNonCitizens()
{
    KeepIf([](VHComplexUnit* unit) {
        return unit->mIsCommandable && unit->mHitPoints >= 1 && !IsCitizenCategory(unit);
    });
}

void VHActiveGroup::KeepCitizens()
{
    KeepIf([](VHComplexUnit* unit) {
        return unit->mIsCommandable && unit->mHitPoints > 0 && IsCitizenCategory(unit);
    });
}

void VHActiveGroup::KeepMobileUnits()
{
    KeepIf([](VHComplexUnit* unit) {
        const VHUnitClassUpgrade* const values = Values(unit);
        const bool moves = values != nullptr && values->mMaxVelocity != 0.0f;
        // An airport has no speed of its own but stays, because its orders go to its rally queues.
        const bool airport =
            unit->mUnitClass != nullptr && unit->mUnitClass->mUnitType == kVHGroupRallyUnitType;
        return unit->mIsCommandable && unit->mHitPoints >= 1 && (moves || airport);
    });
}

void VHActiveGroup::KeepGroundAttackers()
{
    // Looks at the class alone: hit points and whether the unit can be commanded play no part
    // here, unlike in the neighbouring filters.
    KeepIf([](VHComplexUnit* unit) {
        return unit->mUnitClass != nullptr && unit->mUnitClass->mCanAttackGround;
    });
}

void VHActiveGroup::KeepAttackers()
{
    KeepIf([](VHComplexUnit* unit) {
        const VHUnitClass* const c = unit->mUnitClass;
        const VHUnitClassUpgrade* const values = Values(unit);
        if (!unit->mIsCommandable || unit->mHitPoints < 1 || !unit->mIsComplete || c == nullptr)
            return false;
        // An attack value of zero does not rule a unit out: a class with an air traffic type, the
        // special role or priest status also stays. Unfinished units have already been turned away
        // above.
        return (values != nullptr && values->mAttack != 0.0f) || c->mAirTrafficType != 0 ||
               c->HasRole(kRoleAttacksWithoutValue) || c->IsPriest();
    });
}

// Recomputes everything from scratch, so it can run after any change of membership. The order of
// the members does not matter to the results.
void VHActiveGroup::ComputeValues()
{
    mSpeedFactor = SpeedFactor();
    const float largest = std::numeric_limits<float>::max();
    float sumVelocity = 0.0f;
    float sumAcceleration = 0.0f;
    float sumAngularVelocity = 0.0f;
    float sumAngularAcceleration = 0.0f;
    mLargestMaxVelocity = mLargestAcceleration = 0.0f;
    mLargestMaxAngularVelocity = mLargestAngularAcceleration = 0.0f;
    // The minimums start at the largest float so that the first member replaces them. In an empty
    // group they stay there, while the averages and inverses are 0.
    mSmallestMaxVelocity = mSmallestAcceleration = largest;
    mSmallestMaxAngularVelocity = mSmallestAngularAcceleration = largest;
    mAverageMaxVelocity = mAverageAcceleration = 0.0f;
    mAverageMaxAngularVelocity = mAverageAngularAcceleration = 0.0f;
    mInverseMaxVelocity = mInverseAcceleration = 0.0f;
    mInverseMaxAngularVelocity = mInverseAngularAcceleration = 0.0f;
    if (mUnits.empty())
        return;
    for (VHComplexUnit* const unit : mUnits) {
        const VHUnitClassUpgrade* const values = Values(unit);
        // A member without a value record counts as 0. That pulls the smallest value to 0 and,
        // through the cap below, the group's average too, so one immobile member gives the whole
        // group a shared speed of 0.
        const float velocity = values != nullptr ? values->mMaxVelocity : 0.0f;
        const float acceleration = values != nullptr ? values->mAcceleration : 0.0f;
        const float angularVelocity = values != nullptr ? values->mMaxAngularVelocity : 0.0f;
        const float angularAcceleration = values != nullptr ? values->mAngularAcceleration : 0.0f;
        sumVelocity += velocity;
        sumAcceleration += acceleration;
        sumAngularVelocity += angularVelocity;
        sumAngularAcceleration += angularAcceleration;
        mLargestMaxVelocity = std::max(mLargestMaxVelocity, velocity);
        mSmallestMaxVelocity = std::min(mSmallestMaxVelocity, velocity);
        mLargestAcceleration = std::max(mLargestAcceleration, acceleration);
        mSmallestAcceleration = std::min(mSmallestAcceleration, acceleration);
        mLargestMaxAngularVelocity = std::max(mLargestMaxAngularVelocity, angularVelocity);
        mSmallestMaxAngularVelocity = std::min(mSmallestMaxAngularVelocity, angularVelocity);
        mLargestAngularAcceleration = std::max(mLargestAngularAcceleration, angularAcceleration);
        mSmallestAngularAcceleration = std::min(mSmallestAngularAcceleration, angularAcceleration);
    }
    const float count = static_cast<float>(mUnits.size());
    mAverageMaxVelocity = sumVelocity / count;
    mAverageAcceleration = sumAcceleration / count;
    mAverageMaxAngularVelocity = sumAngularVelocity / count;
    mAverageAngularAcceleration = sumAngularAcceleration / count;
    // The first three caps compare in double precision, the angular acceleration in single.
    const double factor = static_cast<double>(mSpeedFactor);
    // Limits the average to the factor times the slowest member's value. With speeds 2, 4 and 9
    // the average is 5; a factor of 1.5 gives a limit of 3, so the group moves at 3. With a factor
    // of 1 it moves at 2.
    const auto cap = [factor](float& average, float smallest) {
        const double limit = factor * static_cast<double>(smallest);
        if (static_cast<double>(average) > limit)
            average = static_cast<float>(limit);
    };
    cap(mAverageMaxVelocity, mSmallestMaxVelocity);
    cap(mAverageAcceleration, mSmallestAcceleration);
    cap(mAverageMaxAngularVelocity, mSmallestMaxAngularVelocity);
    const float angularLimit = mSpeedFactor * mSmallestAngularAcceleration;
    if (mAverageAngularAcceleration > angularLimit)
        mAverageAngularAcceleration = angularLimit;
    // Runs after the caps, so the inverses match the final averages. An average of 0 gives 0
    // instead of a division by zero, so an inverse of 0 means no movement rather than infinite
    // time.
    const auto inverse = [](float average) { return average > 0.0f ? 1.0f / average : 0.0f; };
    mInverseMaxVelocity = inverse(mAverageMaxVelocity);
    mInverseAcceleration = inverse(mAverageAcceleration);
    mInverseMaxAngularVelocity = inverse(mAverageMaxAngularVelocity);
    mInverseAngularAcceleration = inverse(mAverageAngularAcceleration);
}

// SetGoal decides which source is used. The group's value ignores `unit`; the member's own value
// reads through it, so it must not be null then. The other movement getters follow the same
// pattern.
float VHActiveGroup::GetMaxVelocity(const VHComplexUnit* unit) const
{
    if (mUseGroupSpeed)
        return mAverageMaxVelocity;
    return Values(unit) != nullptr ? Values(unit)->mMaxVelocity : 0.0f;
}

float VHActiveGroup::GetAcceleration(const VHComplexUnit* unit) const
{
    if (mUseGroupSpeed)
        return mAverageAcceleration;
    return Values(unit) != nullptr ? Values(unit)->mAcceleration : 0.0f;
}

float VHActiveGroup::GetMaxAngularVelocity(const VHComplexUnit* unit) const
{
    if (mUseGroupSpeed)
        return mAverageMaxAngularVelocity;
    return Values(unit) != nullptr ? Values(unit)->mMaxAngularVelocity : 0.0f;
}

float VHActiveGroup::GetAngularAcceleration(const VHComplexUnit* unit) const
{
    if (mUseGroupSpeed)
        return mAverageAngularAcceleration;
    return Values(unit) != nullptr ? Values(unit)->mAngularAcceleration : 0.0f;
}

// The member's own inverse comes ready-made from its value record, while the group's is derived
// from the capped average in ComputeValues.
float VHActiveGroup::GetInverseMaxVelocity(const VHComplexUnit* unit) const
{
    if (mUseGroupSpeed)
        return mInverseMaxVelocity;
    return Values(unit) != nullptr ? Values(unit)->mInverseMaxVelocity : 0.0f;
}

float VHActiveGroup::GetInverseAcceleration(const VHComplexUnit* unit) const
{
    if (mUseGroupSpeed)
        return mInverseAcceleration;
    return Values(unit) != nullptr ? Values(unit)->mInverseAcceleration : 0.0f;
}

float VHActiveGroup::GetInverseAngularAcceleration(const VHComplexUnit* unit) const
{
    if (mUseGroupSpeed)
        return mInverseAngularAcceleration;
    return Values(unit) != nullptr ? Values(unit)->mInverseAngularAcceleration : 0.0f;
}

// The caller deletes an earlier goal first, as Fill does. Group speed is set anew with each goal:
// a null goal or one that is not a location goal turns it off, and each member then uses its own
// values.
void VHActiveGroup::SetGoal(VHUnitGoal* goal, bool queue)
{
    mGoal = goal;
    mQueueOrders = queue;
    // The kind is checked before the goal is treated as a location goal, as only that kind carries
    // the flag.
    const VHUGLocation* const location =
        goal != nullptr && goal->mKind == kVHGoalLocation ? VHAsLocationGoal(goal) : nullptr;
    mUseGroupSpeed = location != nullptr && location->mUseGroupMovement;
}

// Can be called again without harm: the goal is null by then, and the list check below stops a
// second entry.
void VHActiveGroup::Finish()
{
    delete mGoal;
    mGoal = nullptr;
    mIsFinished = true;
    // The player drops the group after its next removal pass; a group listed already keeps its
    // one entry, so that the pass releases it once.
    if (mPlayer == nullptr)
        return;
    std::vector<VHActiveGroup*>& finished = mPlayer->mFinishedGroups;
    if (std::find(finished.begin(), finished.end(), this) != finished.end())
        return;
    // The list entry owns this reference, so the group outlives its last member's link until the
    // player has dropped it.
    Reference();
    finished.push_back(this);
}

void VHActiveGroup::ResetUnitsPaths()
{
    for (VHComplexUnit* const unit : mUnits)
        unit->ClearBuildTargets();
}

bool VHActiveGroup::RequestPaths(std::vector<VHComplexUnit*>& units)
{
    if (mGoal == nullptr)
        return false;
    // The goal is resolved to one tile up front, so all clusters head for the same destination
    // even though each starts elsewhere.
    GE3DPoint location;
    mGoal->GetGoalLocation(location);
    const U2DPoint<long> goalTile = VHGroupTileOf(location);
    std::vector<VHGroupCluster*> clusters;
    MakeClusters(units, clusters, kClusterDistance, true);
    // Counts down with an unsigned index: for three clusters the body sees 2, 1, 0, and the test
    // stops before the value could wrap.
    for (size_t i = clusters.size(); i-- > 0;) {
        VHGroupCluster* const cluster = clusters[i];
        if (!cluster->mUnits.empty()) {
            // The first member's tile stands for the whole cluster as the start of its path, which
            // works because clusters hold units close to each other.
            const VHComplexUnit* const first = cluster->mUnits.front();
            RequestPath(
                U2DPoint<long>(static_cast<long>(first->mTileX), static_cast<long>(first->mTileY)),
                goalTile, cluster);
        }
        delete cluster;
    }
    // The clusters are already deleted here; only the number of pointers in the list is looked at,
    // not what they point to.
    return !clusters.empty();
}

bool VHActiveGroup::RequestAllPaths()
{
    // RequestPaths takes a list it may change, so it gets a copy and the group's membership stays
    // as it is.
    std::vector<VHComplexUnit*> units = mUnits;
    return RequestPaths(units);
}

void VHActiveGroup::TellGroup(VHComplexUnit* unit, const GE3DPoint& point)
{
    // Keyed by unit id, so a unit has one reservation at a time and a new one overwrites the old.
    // RemoveUnit erases it when the member leaves.
    if (unit != nullptr)
        mReservations[static_cast<uint32_t>(unit->mUnitID)] = point;
}

// The reservations of all members count, including that of the unit for which the caller is
// asking.
bool VHActiveGroup::IsReserved(const GE3DPoint& point) const
{
    for (const auto& [id, reserved] : mReservations) {
        if (reserved == point)
            return true;
        // A reservation whose unit can no longer be found blocks only its exact point, since there
        // is no class to give it a size.
        RTSUnit* const found = gWorld != nullptr ? gWorld->GetUnit(id) : nullptr;
        const VHUnit* const unit = dynamic_cast<VHUnit*>(found);
        if (unit == nullptr || unit->mUnitClass == nullptr)
            continue;
        const float half = unit->mUnitClass->mInnerCollisionSphere * 0.5f;
        const float dx = reserved.x - point.x;
        const float dy = reserved.y - point.y;
        const float dz = reserved.z - point.z;
        // Compares squares to avoid a root. With an inner sphere of 2 the limit is 1: a point 0.5
        // away in both x and y gives 0.5 and is reserved, while one exactly 1 away is free.
        if (dx * dx + dy * dy + dz * dz < half * half)
            return true;
    }
    return false;
}

bool VHActiveGroup::IsCellTaken(const GE3DPoint& point) const
{
    // Drops the fraction and then divides by 3, so x from 6 up to just under 9 falls in cell 2,
    // and 9 starts cell 3. Height plays no part in the cell test.
    const auto cell = [](float value) { return static_cast<long>(value) / kRegionCellTiles; };
    for (const auto& entry : mReservations) {
        const GE3DPoint& reserved = entry.second;
        if (reserved == point)
            return true;
        if (cell(reserved.x) == cell(point.x) && cell(reserved.y) == cell(point.y))
            return true;
    }
    return false;
}

void VHActiveGroup::Validate()
{
    // The links of members that died may hold the last references on the group.
    Reference();
    // Dead members leave first because RemoveUnit cancels requests that become empty. When the
    // last member dies, its request can thus be gone before the check below, and the group
    // finishes in the same pass.
    KeepIf([](VHComplexUnit* unit) { return unit->mIsValid && unit->mHitPoints > 0; });
    if (!mPathRequests.empty())
        MoveAlongFoundPaths();
    else if (mUnits.empty() && !mIsFinished)
        Finish();
    Dereference();
}

// Changes only the link and its reference; the member lists of both groups are left to the caller.
void VHComplexUnit::SetActiveGroup(VHActiveGroup* group)
{
    if (group == mActiveGroup)
        return;
    if (group != nullptr)
        group->Reference();
    VHActiveGroup* const old = mActiveGroup;
    // The new link is stored before the old group is released, because that release can destroy
    // the old group, and by then the unit must no longer point to it.
    mActiveGroup = group;
    if (old != nullptr)
        old->Dereference();
}

bool VHAGIncreasingVelocityUnitSorter::operator()(VHComplexUnit* const& a,
                                                  VHComplexUnit* const& b) const
{
    // Two units without an owner class also land here and are ordered by hit points. Against a
    // unit that has one, a missing class counts as speed 0.
    if (a->mPlayerUnitClass == b->mPlayerUnitClass)
        return a->mHitPoints < b->mHitPoints;
    const float va = a->mPlayerUnitClass != nullptr ? a->mPlayerUnitClass->mMaxVelocity : 0.0f;
    const float vb = b->mPlayerUnitClass != nullptr ? b->mPlayerUnitClass->mMaxVelocity : 0.0f;
    return va < vb;
}
