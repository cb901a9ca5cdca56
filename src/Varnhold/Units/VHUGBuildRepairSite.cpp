// The build and repair goal's look at the ground of its site (whether the builder stands at the
// site, whether the footprint is clear of blocking units and free of other units, who takes the
// site) and the choice of a human player's builder's next job once its building is done: tend a
// farm, move on to the nearest construction site, gather near a drop site or help build nearby.
#include <vector>

#include "USort.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHUCBasicCitizen.h"
#include "VHUGBuildRepair.h"
#include "VHUGGather.h"
#include "VHUUGathering.h"
#include "VHUUFootprints.h"
#include "VHUUPlacement.h"
#include "VHUURanges.h"
#include "VHUUUnitSearch.h"
#include "VHUUVisibility.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

typedef bool (*FootprintFunction)(VHUGBuildRepair*);

// Registering at static initialization lets an override replace the test. IsFootprintClear calls
// whatever function is held here, so code that calls IsFootprintClearBody directly bypasses the
// override.
VHModOverridable* const sIsFootprintClear =
    gVHModOverridables.Add("VHUGBuildRepair::IsFootprintClear", kVHOverridableSimulation,
                           &VHUGBuildRepair::IsFootprintClearBody);

constexpr long kUnitTypeRunway = 240;
constexpr long kResourceKindNear = 6;
// This value of mUserLimit is a marker, not a count: a resource class that carries it takes its
// limit from the owner's mMaxGatherersPerResource.
constexpr int64_t kUserLimitOfOwner = 1000;
constexpr float kHelpRadius = 4.0f;

// Gives null when there is no world or map, so callers pass that null on to the tile queries.
VHTile* TileOf(const U2DPoint<long>& point)
{
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    return map != nullptr ? map->GetTileAtLocation(point) : nullptr;
}

bool Contains(const std::vector<VHUnit*>& units, const VHUnit* unit)
{
    for (const VHUnit* const entry : units) {
        if (entry == unit)
            return true;
    }
    return false;
}

VHPlayer* OwnerOf(const VHUnit* unit)
{
    return unit != nullptr ? static_cast<VHPlayer*>(unit->mPlayer) : nullptr;
}

// The main part of a gate and every part of its chain; empty for any other target.
std::vector<VHUnit*> GateParts(const VHUnit* target)
{
    std::vector<VHUnit*> parts;
    if (target == nullptr || target->mComplexUnit == nullptr || target->mUnitClass == nullptr ||
        target->mUnitClass->mCategory != kVHCategoryGate)
        return parts;
    // The walk starts at the main part, so the result is the same whichever part of the gate is
    // the target.
    for (VHComplexUnit* part = VHGetMainPart(target->mComplexUnit); part != nullptr;
         part = part->mNextPart)
        parts.push_back(part);
    return parts;
}

bool AnyIsPart(const std::vector<VHUnit*>& units, const std::vector<VHUnit*>& parts)
{
    for (const VHUnit* const unit : units) {
        if (Contains(parts, unit))
            return true;
    }
    return false;
}

// Orders units by squared tile distance from a tile, the farthest first.
class VHTileDistanceLess
{
public:
    VHTileDistanceLess(long x, long y) : mX(x), mY(y) {}
    // The comparison is reversed on purpose: after a sort the nearest unit is the last element,
    // and TendNextFarm takes it from the back.
    bool operator()(const VHUnit* a, const VHUnit* b) const { return Distance(a) > Distance(b); }

private:
    int64_t Distance(const VHUnit* unit) const
    {
        // The differences are 64-bit so that their squares cannot overflow a 32-bit long.
        const int64_t dx = static_cast<int64_t>(unit->mTileX) - mX;
        const int64_t dy = static_cast<int64_t>(unit->mTileY) - mY;
        return dx * dx + dy * dy;
    }
    int64_t mX;
    int64_t mY;
};

void DepositAt(VHComplexUnit* builder, VHComplexUnit* site)
{
    // An empty-handed builder or a site that refuses the carried resource type leaves the load
    // untouched.
    if (site != nullptr && builder->mResourceAmount >= 1 &&
        site->CanTake(builder, static_cast<unsigned long>(builder->mResourceType)))
        VHDepositLoad(builder, site);
}

void GiveGather(VHComplexUnit* builder, VHUnit* resource, VHUnit* building, long action)
{
    // The goal is set before the action starts, and the unit class is told last, so that it sees
    // the new goal and action together.
    builder->SetGoal(new VHUGGather(resource, building, false), false, 0);
    builder->StartAction(action);
    builder->mUnitClass->ActionChanged(builder);
}

bool MayTakeGatherer(VHUnit* resource, const VHPlayer* owner)
{
    const VHUnitClass* const resourceClass = resource->mUnitClass;
    if (resourceClass->mUnlimitedUsers || resourceClass->mUserLimit != kUserLimitOfOwner)
        return true;
    // Without an owner the limit is 0, and without a world the answer is false. With a limit of 5,
    // a resource with 4 users is accepted and one with 5 is refused.
    const int64_t limit = owner != nullptr ? owner->mMaxGatherersPerResource : 0;
    return gWorld != nullptr && static_cast<int64_t>(gWorld->GetResourceUsers(resource)) < limit;
}

} // namespace

void VHUGBuildRepair::GiveGoal(VHComplexUnit* builder, VHUnitGoal* goal, long action)
{
    builder->SetGoal(goal, false, 0);
    builder->StartAction(action);
    builder->mUnitClass->ActionChanged(builder);
}

bool VHUGBuildRepair::IsAtBuildSite(VHComplexUnit* builder)
{
    VHComplexUnit* part = GetSite();
    if (mTarget == nullptr || part == nullptr)
        return false;
    // A site of several parts is measured at the part picked for this builder, so the reach and
    // tile tests below both apply to that part and not to the whole chain.
    if (part->mNextPart != nullptr)
        part = VHGetAttackPart(builder, part);
    if (part == nullptr || !VHIsInWorkReach(builder, part))
        return false;
    // With this flag, being in work reach is enough. Other classes also need the builder to stand
    // exactly on one of the surrounding tiles.
    if ((part->mUnitClass->mBuildFlags & 1) != 0)
        return true;
    VHTileList tiles;
    part->mUnitClass->GetSurroundingTiles(part, tiles, 1, false);
    for (const U2DPoint<long>& tile : tiles) {
        if (tile.mX == builder->mTileX && tile.mY == builder->mTileY)
            return true;
    }
    return false;
}

bool VHUGBuildRepair::IsFootprintClear()
{
    return sIsFootprintClear->Get<FootprintFunction>()(this);
}

bool VHUGBuildRepair::IsFootprintClearBody(VHUGBuildRepair* goal)
{
    // Farms skip the tile tests altogether, and a goal without a target counts as clear, so
    // neither holds the builder back.
    if (goal->mTargetType == kVHUnitTypeFarm)
        return true;
    if (goal->mTarget == nullptr)
        return true;
    const std::vector<VHUnit*> parts = GateParts(goal->mTarget);
    const long type = static_cast<long>(goal->mTargetType);
    VHTileList tiles;
    VHGetFootprintTiles(goal->mTarget, tiles);
    std::vector<VHUnit*> blocking;
    std::vector<VHUnit*> movable;
    for (const U2DPoint<long>& point : tiles) {
        VHTile* const tile = TileOf(point);
        VHGetBlockingUnits(goal->mPlayer, type, tile, false, blocking);
        // The site itself may stand on its own tiles, and an airport may share a tile with a
        // single runway. Either exception holds only when that unit is the sole blocker.
        const bool onlyTarget = blocking.size() == 1 && blocking[0] == goal->mTarget;
        const bool onlyRunway = blocking.size() == 1 && type == kVHUnitTypeAirport &&
                                blocking[0]->mUnitClass->mUnitType == kUnitTypeRunway;
        bool clear = false;
        if (blocking.empty() || onlyTarget || onlyRunway) {
            VHGetMovableTileUnits(goal->mPlayer, type, tile, false, movable);
            // For a target that is no gate, a tile with any movable unit is not clear. For a gate,
            // the tile passes when it has no movable unit or when at least one of them belongs to
            // the gate.
            clear = parts.empty() || movable.empty() ? movable.empty() : AnyIsPart(movable, parts);
        } else {
            // Other blockers are accepted only for a gate, and only when one of its own parts is
            // among them.
            clear = !parts.empty() && AnyIsPart(blocking, parts);
        }
        if (!clear)
            return false;
    }
    return true;
}

// Unlike IsFootprintClear, this looks once at the units on the whole footprint, and farms get no
// exemption. The loop stops at the first unit that rules the site out.
bool VHUGBuildRepair::IsSiteFreeOfUnits()
{
    if (mTarget == nullptr)
        return true;
    VHTileList tiles;
    VHGetFootprintTiles(mTarget, tiles);
    std::vector<VHUnit*> units;
    VHGetUnitsOn(tiles, units);
    const std::vector<VHUnit*> parts = GateParts(mTarget);
    const long type = static_cast<long>(mTargetType);
    bool free = true;
    for (size_t i = 0; i < units.size() && free; ++i) {
        VHUnit* const unit = units[i];
        if (unit == mTarget || Contains(parts, unit))
            continue;
        // The runway exception here also requires the runway to belong to the goal's player.
        if (type == kVHUnitTypeAirport && unit->mUnitClass->mUnitType == kUnitTypeRunway &&
            unit->mPlayer == mPlayer)
            continue;
        const long standing = VHGetTileUnitStanding(unit, mPlayer, type, false);
        // Another foundation is tolerated only while it has fewer than 2 hit points and does not
        // block. One with 2 hit points makes the site not free even if its standing is harmless.
        if (unit->IsFoundation())
            free = unit->mHitPoints < 2 && standing != kVHStandingBlocking;
        else
            free = standing != kVHStandingBlocking;
    }
    return free;
}

void VHUGBuildRepair::ClearBuildSite(VHComplexUnit*)
{
    if (mTarget == nullptr)
        return;
    // The cast drops the fraction of the target's position, so 12.5 becomes tile 12.
    U2DPoint<long> tile(static_cast<long>(mTarget->mTileX), static_cast<long>(mTarget->mTileY));
    VHStepAsideFromSite(mTarget, mTarget->mUnitClass, OwnerOf(mTarget), tile, false);
}

// Stricter than IsFootprintClear: any blocker other than the target counts, with no exception for
// gate parts, runways or farms.
bool VHUGBuildRepair::IsBuildSiteTaken()
{
    if (mTarget == nullptr)
        return false;
    VHTileList tiles;
    VHGetFootprintTiles(mTarget, tiles);
    std::vector<VHUnit*> blocking;
    for (const U2DPoint<long>& point : tiles) {
        VHGetBlockingUnits(mPlayer, static_cast<long>(mTargetType), TileOf(point), false, blocking);
        if (blocking.size() > 1 || (blocking.size() == 1 && blocking[0] != mTarget))
            return true;
    }
    return false;
}

// The branches are tried in order and each one returns, so the first that matches decides. A
// branch that finds no work gives the builder no new goal and does not fall through to
// HelpBuildNearby.
void VHUGBuildRepair::FindNextWork(VHComplexUnit* builder)
{
    if (mTarget == nullptr)
        return;
    VHComplexUnit* const site = GetSite();
    const VHUnitClass* const targetClass = mTarget->mUnitClass;
    if (mTargetType == kVHUnitTypeFarm) {
        // The new farm goes to its builder only while nobody uses it; otherwise the builder looks
        // for another free farm.
        if (gWorld != nullptr && gWorld->GetResourceUsers(mTarget) != 0)
            TendNextFarm(builder, site);
        else
            GiveGather(builder, mTarget, nullptr, kVHActionMoveToResource);
        return;
    }
    if (targetClass->mTendsFarms) {
        DepositAt(builder, site);
        TendNextFarm(builder, site);
        return;
    }
    if (targetClass->mMovesOnAfterBuild == 1 && !targetClass->mMoveOnException) {
        VHPlayer* const owner = OwnerOf(builder);
        VHUnit* const next =
            owner != nullptr ? owner->GetNearestConstructionSite(builder) : nullptr;
        // The new goal is made for the owner of the site found, not for this goal's player.
        if (next != nullptr)
            GiveGoal(builder, new VHUGBuildRepair(OwnerOf(next), next, false),
                     kVHActionMoveToRepairSite);
        return;
    }
    if (mTarget->mUnitClass->IsDropSite() && site != nullptr) {
        DepositAt(builder, site);
        // The load is dropped off in either case, but gathering follows only when the player gave
        // the build order.
        if (mPlayerInitiated)
            GatherNearBuilding(builder, site);
        return;
    }
    HelpBuildNearby(builder, mTarget);
}

bool VHUGBuildRepair::HelpBuildNearby(VHComplexUnit* builder, VHUnit* finished)
{
    std::vector<VHUnit*> units;
    VHGetUnitsInRadius(
        GE2DPoint(static_cast<float>(finished->mTileX), static_cast<float>(finished->mTileY)),
        kHelpRadius, units);
    for (VHUnit* const unit : units) {
        const VHComplexUnit* const complex = unit->mComplexUnit;
        // Only a living, paid-for, unfinished land building of the builder's own player qualifies.
        // The first match in search order is taken, which need not be the nearest.
        if (unit == finished || complex == nullptr || complex->mIsComplete ||
            unit->mHitPoints < 1 || !unit->mUnitClass->IsLandBuilding() || !complex->mPaidFor ||
            unit->mPlayer != builder->mPlayer)
            continue;
        GiveGoal(builder, new VHUGBuildRepair(OwnerOf(unit), unit, false),
                 kVHActionMoveToRepairSite);
        return true;
    }
    return false;
}

bool VHUGBuildRepair::TendNextFarm(VHComplexUnit* builder, VHComplexUnit* dropSite)
{
    std::vector<VHUnit*> sites;
    if (!VHGetFarmDropSites(dropSite, sites))
        return false;
    // One cursor over every drop site, as the farms are numbered across them.
    long cursor = 1;
    std::vector<VHUnit*> farms;
    for (VHUnit* const site : sites) {
        for (VHUnit* farm = VHFindFreeFarm(site->mComplexUnit, true, &cursor); farm != nullptr;
             farm = VHFindFreeFarm(site->mComplexUnit, true, &cursor))
            farms.push_back(farm);
    }
    if (farms.empty())
        return false;
    USort(
        farms.begin(), farms.end(),
        VHTileDistanceLess(static_cast<long>(builder->mTileX), static_cast<long>(builder->mTileY)));
    // The back of the list is the nearest farm. For a builder at (10, 10), farms at (13, 14) and
    // (11, 10) have squared distances 25 and 1, so the second is last and is chosen.
    VHWorkFarm(farms.back()->mComplexUnit, builder);
    return true;
}

bool VHUGBuildRepair::GatherNearBuilding(VHComplexUnit* builder, VHComplexUnit* building)
{
    VHUCBasicCitizen* const citizen = dynamic_cast<VHUCBasicCitizen*>(builder->mUnitClass);
    // A builder whose class is not a basic citizen has no resource search and gets no goal.
    if (citizen == nullptr)
        return false;
    std::vector<VHUnit*> excluded;
    VHUnit* resource = citizen->FindResourceOfKind(builder, building, nullptr, kResourceKindNear, 1,
                                                   excluded, false);
    if (resource == nullptr)
        resource = citizen->FindResourceOfKind(builder, building, nullptr, kResourceKindNear, 1,
                                               excluded, false);
    const VHPlayer* const owner = OwnerOf(builder);
    while (resource != nullptr) {
        if (MayTakeGatherer(resource, owner)) {
            GiveGather(builder, resource, building, kVHActionMoveToWaitingArea);
            return true;
        }
        // Each full resource is excluded from the next search, which lets the loop advance to
        // another one and finally end.
        excluded.push_back(resource);
        resource = citizen->FindResourceOfKind(builder, building, nullptr, kResourceKindNear, 1,
                                               excluded, false);
    }
    // Nothing excluded here means that no resource was found at all, as opposed to all being full.
    if (excluded.empty())
        return false;
    // Every resource is at its limit: one of them, chosen by the simulation's generator.
    for (size_t i = 1; i < excluded.size(); ++i) {
        // The shuffle draws once per element after the first, so 4 resources cost 3 draws although
        // only the front one is used. Changing the number of draws would shift the results of
        // later users of the simulation's generator.
        const size_t j = static_cast<size_t>(VHSimulation().GetRandom(0L, static_cast<long>(i)));
        std::swap(excluded[i], excluded[j]);
    }
    GiveGather(builder, excluded.front(), building, kVHActionMoveToWaitingArea);
    return true;
}
