// Where a gathering citizen goes: the free place beside its resource, whether the resource has
// room for one more gatherer, the next tree, fish, farm or animal when its resource is used up or
// crowded, the storage that takes its load, and whether a finished path really ends at the goal's
// target.
#include <vector>

#include "VHComplexUnit.h"
#include "VHComputerPlayerHost.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHPlacementSearch.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHTile.h"
#include "VHUCBasicCitizen.h"
#include "VHUGAttackUnit.h"
#include "VHUGBuildRepair.h"
#include "VHUGGather.h"
#include "VHUUFootprints.h"
#include "VHUUGathering.h"
#include "VHUUPlacement.h"
#include "VHUUTileGeometry.h"
#include "VHUUUnitSearch.h"
#include "VHUUUnitValues.h"
#include "VHUUVisibility.h"
#include "VHUnitClass.h"
#include "VHUnitMath.h"
#include "USort.h"
#include "VHWorld.h"

namespace {

typedef void (*FindStorageFunction)(VHUGGather*, VHComplexUnit*);

// FindStorage calls through this entry and casts it to FindStorageFunction, so that type must keep
// the exact parameters of FindStorageBody, which is the function registered here.
VHModOverridable* const sFindStorage = gVHModOverridables.Add(
    "VHUGGather::FindStorage", kVHOverridableSimulation, &VHUGGather::FindStorageBody);

// The storage reach: the storage's inner collision radius times this factor.
constexpr double kStorageReachFactor = 1.4142135381698608;
// The squared distance from a resource's centre within which a citizen walks on to it at once.
constexpr float kNearResourceSquared = 36.0f;
// Four world units, squared. IsAtResourceSpot uses it to turn away distant citizens before it
// builds the list of spots.
constexpr double kSpotDistanceSquared = 16.0;
// Unit types: the drop sites of farms, the buildings a citizen helps to finish on its way, the
// unfinished farm, and the resources fished from a boat that look for the next fish.
constexpr long kFarmDropSiteA = 698;
constexpr long kFarmDropSiteB = 52;
constexpr long kSettlementSite = 35;
constexpr long kFarmSite = 43;
constexpr long kFishType = 315;
// Physics actions.
constexpr int64_t kPhysicsActionAdvance = 0;
constexpr int64_t kPhysicsActionStop = 4;
// Animations of a boat at work.
constexpr long kAnimationIdle = 7;

bool IsFarm(const VHUnit* unit)
{
    return unit != nullptr && unit->mUnitClass != nullptr &&
           unit->mUnitClass->mUnitType == kVHUnitTypeFarm;
}

bool IsCitizen(const VHUnit* unit)
{
    return unit->mUnitClass != nullptr && (unit->mUnitClass->mCategory == kVHCategoryLandCitizen ||
                                           unit->mUnitClass->mCategory == kVHCategoryNavalCitizen);
}

bool IsLandCitizen(const VHUnit* unit)
{
    return unit->mUnitClass != nullptr && unit->mUnitClass->mCategory == kVHCategoryLandCitizen;
}

// The result is at least 1: a unit without a class, or one whose class gives size 0, still covers
// one tile, so footprint centres and side tiles stay meaningful.
long TileSize(const VHUnit* unit)
{
    const long size =
        unit->mUnitClass != nullptr ? static_cast<long>(unit->mUnitClass->mTileSize) : 1;
    return size > 0 ? size : 1;
}

long UnitType(const VHUnit* unit)
{
    return unit->mUnitClass != nullptr ? static_cast<long>(unit->mUnitClass->mUnitType) : -1;
}

int64_t Family(const VHUnit* unit)
{
    return unit->mUnitClass != nullptr ? unit->mUnitClass->mFamily : 0;
}

VHMap* WorldMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

bool IsComputerPlayer(VHPlayer* player)
{
    return player != nullptr && VHComputerPlayers().HasComputerPlayer(player);
}

// The centre of a unit's footprint: its tile plus half its footprint size.
GE2DPoint FootprintCentre(const VHUnit* unit)
{
    // A unit on tile 10 with size 3 has its centre at 10 + 1.5 = 11.5 on that axis.
    const float half = static_cast<float>(TileSize(unit)) * 0.5f;
    return GE2DPoint(static_cast<float>(unit->mTileX) + half,
                     static_cast<float>(unit->mTileY) + half);
}

float SquaredTo(const GE2DPoint& centre, float x, float y)
{
    const float dx = x - centre.x;
    const float dy = y - centre.y;
    return dx * dx + dy * dy;
}

bool Contains(const std::vector<VHUnit*>& units, const VHUnit* unit)
{
    for (const VHUnit* const entry : units) {
        if (entry == unit)
            return true;
    }
    return false;
}

// The storage reach test for a point.
bool WithinStorageReach(const GE3DPoint& point, const VHUnit* storage)
{
    GE3DPoint position;
    storage->GetPosition(position);
    // The storage must have a class; callers check that first. With an inner radius of 2 the reach
    // is about 2.83 and the limit about 8, because the factor squared is close to 2. Height plays
    // no part in the distance.
    const double radius =
        static_cast<double>(storage->mUnitClass->mInnerCollisionSphere) * kStorageReachFactor;
    const float limit = static_cast<float>(radius * radius);
    return VHUUGroundDistanceSquared(point, position) <= limit;
}

void StartAndTell(VHComplexUnit* unit, long action)
{
    // The action starts before the class is told, so that ActionChanged finds the unit already in
    // its new action.
    unit->StartAction(action);
    if (unit->mUnitClass != nullptr)
        unit->mUnitClass->ActionChanged(unit);
}

} // namespace

bool VHGatherTileFarther::operator()(const U2DPoint<long>& a, const U2DPoint<long>& b) const
{
    // With the reference at (10, 10), tile (13, 14) scores 25 and tile (11, 10) scores 1, so (13,
    // 14) sorts first. Equal distances compare false both ways, as a sort comparator must.
    // FindGatherSpot relies on this order and reads the list from its end.
    const double ax = static_cast<double>(a.mX) - static_cast<double>(mX);
    const double ay = static_cast<double>(a.mY) - static_cast<double>(mY);
    const double bx = static_cast<double>(b.mX) - static_cast<double>(mX);
    const double by = static_cast<double>(b.mY) - static_cast<double>(mY);
    return static_cast<float>(ax * ax + ay * ay) > static_cast<float>(bx * bx + by * by);
}

// Picks the target from the flags: the waiting area, else the storage, else a tile of the farm,
// else a spot beside the resource. This is more than a query, since a storage or resource without
// a free place may be exchanged for another one through SetStorage or SetResource.
void VHUGGather::GetDestination(VHComplexUnit* unit, GE3DPoint& point)
{
    if (mWaiting) {
        point = mWaitingArea;
        return;
    }
    VHUCBasicCitizen* const citizen = VHAsCitizenClass(unit->mUnitClass);
    if (!mGathering || mResource == nullptr) {
        // Without a storage the citizen is sent to the tile it stands on, which amounts to staying
        // put. This return and the one for waiting leave mActualDestination at its former value.
        if (mStorage == nullptr) {
            const GE3DPoint tile =
                VHGetTileLocation(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
            point = GE3DPoint(static_cast<float>(unit->mTileX), static_cast<float>(unit->mTileY),
                              tile.z);
            return;
        }
        std::vector<VHUnit*> tried;
        while (mStorage != nullptr) {
            VHComplexUnit* const storage = mStorage->mComplexUnit;
            if (storage != nullptr && VHFindNextFreeTile(unit, storage, point))
                break;
            // The search may offer a storage that was already full. If it yields A, then B, then A
            // again, the loop stops here with A as the storage instead of going round forever. A
            // null result, also the outcome for a unit without a citizen class, ends the loop as
            // well.
            if (Contains(tried, mStorage))
                break;
            tried.push_back(mStorage);
            SetStorage(citizen != nullptr ? citizen->FindStorage(unit, true) : nullptr);
        }
    } else if (IsFarm(mResource)) {
        VHTileList tiles;
        VHGetFootprintTiles(mResource, tiles);
        // When the load goes to one of the two farm drop sites, the farm tile nearest to that
        // building is chosen, which shortens the carrying trips. Otherwise the tile nearest to the
        // citizen wins.
        const bool fromStorage = mStorage != nullptr && (UnitType(mStorage) == kFarmDropSiteA ||
                                                         UnitType(mStorage) == kFarmDropSiteB);
        const VHUnit* const from = fromStorage ? mStorage : unit;
        USort(tiles.begin(), tiles.end(),
              VHUUTileNearerToPoint(static_cast<long>(from->mTileX),
                                    static_cast<long>(from->mTileY)));
        if (!tiles.empty()) {
            // Half a tile is added to aim at the middle of the tile: tile 7 gives 7.5. Only x and
            // y are set; the height stays as the caller passed it.
            point.x = static_cast<float>(tiles.front().mX) + 0.5f;
            point.y = static_cast<float>(tiles.front().mY) + 0.5f;
        }
    } else {
        std::vector<VHUnit*> tried;
        while (mResource != nullptr) {
            if (VHFindResourceSpot(unit, mResource, point))
                break;
            const VHComplexUnit* const moving = mResource->mComplexUnit;
            const bool moves = moving != nullptr && moving->GetMaxVelocity() > 0.0f;
            // Only trees and resources that can move are exchanged when no spot is free. Any other
            // resource is kept, and the goal holds on to it even though no spot was found.
            if (mResource->mResourceType != kVHResourceKindWood && !moves)
                break;
            // Each resource that failed goes on the list handed to the search. The arguments below
            // read mResource before SetResource lets go of it, so the old kind and position still
            // guide the search.
            tried.push_back(mResource);
            SetResource(citizen != nullptr ? citizen->FindNextResource(
                                                 unit, mResource,
                                                 static_cast<long>(mResource->mResourceType), tried)
                                           : nullptr);
        }
    }
    mActualDestination = point;
}

// True when the citizen's own tile is one of the resource's spots and a place for it can still be
// found there. Standing on the right tile is not enough if that tile offers no place.
bool VHUGGather::IsAtResourceSpot(VHComplexUnit* unit)
{
    if (mResource == nullptr || unit->DistanceSquaredToUnit(mResource) > kSpotDistanceSquared)
        return false;
    VHTileList spots;
    VHGetResourceSpots(mResource, spots);
    const U2DPoint<long> own(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
    for (const U2DPoint<long>& spot : spots) {
        if (spot.mX == own.mX && spot.mY == own.mY) {
            GE3DPoint place;
            // Only the success of the search counts here; the place it finds is dropped, and the
            // citizen is not moved.
            return VHFindPlaceOnTile(unit, unit->mUnitClass, own.mX, own.mY, 1, own.mX, own.mY, 0,
                                     &place);
        }
    }
    return false;
}

// Compares the places around the resource with the number of its users. A farm has one place. For
// others, say 8 surrounding tiles with one off the map and two blocking units leave 5; if the
// owner allows 4 gatherers per resource, the fourth is still admitted and the fifth is not.
bool VHUGGather::HasGatherRoom(VHComplexUnit* unit, VHUnit* resource)
{
    if (resource == nullptr)
        return false;
    int64_t room = 1;
    if (!IsFarm(resource)) {
        const long x = static_cast<long>(resource->mTileX);
        const long y = static_cast<long>(resource->mTileY);
        const long size = TileSize(resource);
        VHTileList tiles;
        VHTileList corners;
        VHGetSideTiles(x, y, size, tiles);
        VHGetCornerTiles(true, x, y, size, corners);
        tiles.insert(tiles.end(), corners.begin(), corners.end());
        room = static_cast<int64_t>(tiles.size());
        VHMap* const map = WorldMap();
        for (const U2DPoint<long>& tile : tiles) {
            const VHTile* const record = map != nullptr ? map->GetTileAtLocation(tile) : nullptr;
            // A tile outside the map, or any tile when there is no map, cannot hold a gatherer.
            if (record == nullptr) {
                --room;
                continue;
            }
            for (const RTSTUnitList* node = record->mUnitList; node != nullptr;
                 node = node->mNext) {
                // Citizens are not counted as obstacles, because gatherers are compared separately
                // through the resource's user count. Each other unit that this citizen cannot pass
                // takes one place away.
                VHUnit* const other = node->mUnit;
                if (other != nullptr && !IsCitizen(other) && !other->IsPassableBy(unit))
                    --room;
            }
        }
        const VHPlayer* const owner = unit->mPlayer;
        if (owner != nullptr && room > owner->mMaxGatherersPerResource)
            room = owner->mMaxGatherersPerResource;
    }
    const uint64_t users = gWorld != nullptr ? gWorld->GetResourceUsers(resource) : 0;
    // The room is signed and can fall below zero when several units block the tiles. It must be
    // tested before the cast, which would turn -1 into a huge unsigned number and admit everybody.
    return room > 0 && users < static_cast<uint64_t>(room);
}

// Decides what a citizen does near its resource: walk on to it, wait beside it, hunt it, or go
// idle when no spot can be found. Resources of the two hunted families skip the spot and room
// tests.
void VHUGGather::ArriveAtResource(VHComplexUnit* unit)
{
    VHUnit* const resource = mResource;
    if (resource == nullptr || resource->mUnitClass == nullptr ||
        resource->mUnitClass->mCanCrossForest)
        return;
    unit->mPhysicsAction = kPhysicsActionAdvance;
    const int64_t family = Family(resource);
    if (family != kVHFamilyHunted && family != kVHFamilyHuntedLarge) {
        // Besides answering whether a spot exists, this call stores it in mWaitingArea. It has to
        // come before the distance comparison below, which reads that point.
        if (!FindGatherSpot(unit)) {
            StartAndTell(unit, kVHActionIdle);
            return;
        }
        unit->SetGatheredResource(nullptr);
        const GE2DPoint centre = FootprintCentre(resource);
        GE3DPoint position;
        unit->GetPosition(position);
        const float unitDistance = SquaredTo(centre, position.x, position.y);
        const float areaDistance = SquaredTo(centre, mWaitingArea.x, mWaitingArea.y);
        // Room is required in either case. A citizen 5 units from the centre (25, within 36) walks
        // on at once. One 8 units away (64) walks on if the waiting area is 9 away (81), but waits
        // if it is 7 away (49), since the area then lies closer to the resource.
        if (HasGatherRoom(unit, resource) &&
            (unitDistance <= kNearResourceSquared || areaDistance > unitDistance)) {
            StartAndTell(unit, kVHActionMoveToResource);
        } else {
            // With these flags GetDestination returns mWaitingArea, and PathTaken tests the path
            // against that point instead of the resource.
            mWaiting = true;
            mGathering = false;
        }
        return;
    }
    // A living animal is hunted through an attack goal, provided the citizen's class knows the
    // hunt action. A dead one, or a citizen that cannot hunt, leads to a plain walk to the
    // resource.
    if (resource->mHitPoints > 0 && unit->mUnitClass != nullptr &&
        unit->mUnitClass->FindAction(kVHActionHunt) != nullptr) {
        unit->SetGoal(new VHUGAttackUnit(unit, resource, mPlayerInitiated, false), true, 0);
        StartAndTell(unit, kVHActionHunt);
    } else {
        StartAndTell(unit, kVHActionMoveToResource);
    }
}

// Puts the citizen back to gathering and, if its tree has no free spot, first looks for another
// tree of the same forest. Whatever the search yields, even without a resource, the goal ends in
// the gathering state and no longer waits.
void VHUGGather::GatherNextTree(VHComplexUnit* unit)
{
    VHUnit* const resource = mResource;
    if (resource != nullptr) {
        // A citizen carries one kind of resource at a time, so a load of another kind is lost as
        // soon as it turns to this resource. A load of the same kind is kept.
        if (unit->mResourceAmount > 0 && unit->mResourceType != resource->mResourceType)
            unit->mResourceAmount = 0;
        GE3DPoint spot;
        // Anything but a tree is accepted without a spot test. VHFindResourceSpot runs only for
        // trees, and its point is not used, only its answer.
        if (resource->mResourceType != kVHResourceKindWood ||
            VHFindResourceSpot(unit, resource, spot)) {
            if (Family(resource) != kVHFamilyHunted)
                unit->SetGatheredResource(resource);
        } else {
            long trees = 0;
            VHAIForest* const forest = GetForest(resource, &trees);
            // A forest of one tree has nothing else to offer, so the search needs at least two.
            if (forest != nullptr && trees > 1) {
                VHUCBasicCitizen* const citizen = VHAsCitizenClass(unit->mUnitClass);
                // The last drop site for wood within the citizen's sight of the tree.
                const VHComplexUnit* dropSite = nullptr;
                VHUnitList near;
                GE3DPoint treePosition;
                resource->GetPosition(treePosition);
                VHGetUnitsNear(treePosition, VHUUGetLineOfSight(unit), near);
                for (VHUnit* const candidate : near) {
                    VHComplexUnit* const complex = candidate->mComplexUnit;
                    if (complex != nullptr && candidate->mPlayer == unit->mPlayer &&
                        candidate->mUnitClass != nullptr && candidate->mUnitClass->IsDropSite() &&
                        complex->CanTake(unit, static_cast<unsigned long>(kVHResourceKindWood)))
                        dropSite = complex;
                }
                // The line starts at the drop site when there is one, so the trees considered lie
                // between the place of delivery and the old tree. Without a drop site it starts at
                // the citizen.
                const VHUnit* const from = dropSite != nullptr ? dropSite : unit;
                VHTileList line;
                VHGetTileLine(static_cast<long>(from->mTileX), static_cast<long>(from->mTileY),
                              static_cast<long>(resource->mTileX),
                              static_cast<long>(resource->mTileY), line, true, true);
                VHMap* const map = WorldMap();
                VHUnit* next = nullptr;
                for (const U2DPoint<long>& tile : line) {
                    const VHTile* const record =
                        map != nullptr ? map->GetTileAtLocation(tile) : nullptr;
                    for (const RTSTUnitList* node = record != nullptr ? record->mUnitList : nullptr;
                         node != nullptr && next == nullptr; node = node->mNext) {
                        // A replacement must be a tree this citizen can gather, have a gather
                        // point for it and belong to the same forest. The first match in line
                        // order wins. A unit without a citizen class never finds one.
                        VHUnit* const tree = node->mUnit;
                        if (tree != nullptr && tree->mResourceType == kVHResourceKindWood &&
                            unit->CanGather(tree, tile.mX, tile.mY, false, false) &&
                            citizen != nullptr && citizen->HasGatherPoint(unit, tree) &&
                            GetForest(tree, nullptr) == forest)
                            next = tree;
                    }
                    if (next != nullptr)
                        break;
                }
                // Without a match the goal keeps its crowded tree.
                if (next != nullptr)
                    SetResource(next);
            }
        }
    }
    unit->mPhysicsAction = kPhysicsActionAdvance;
    mGathering = true;
    mWaiting = false;
}

// For a boat whose resource needs replacing. It goes idle without a resource, or on a farm owned
// by nobody's choice but a computer player's; it halts beside any resource other than the fish
// type; and only for that type does it look for another one.
void VHUGGather::SearchNavalResource(VHComplexUnit* unit)
{
    VHUnit* const resource = mResource;
    if (resource == nullptr || (IsComputerPlayer(unit->mPlayer) && IsFarm(resource))) {
        StartAndTell(unit, kVHActionIdle);
        return;
    }
    if (UnitType(resource) != kFishType) {
        unit->mPhysicsAction = kPhysicsActionStop;
        unit->FaceTarget(resource);
        // A random draw below 0.5 keeps animation 7, and one of 0.5 or more selects 8.
        long animation = kAnimationIdle;
        if (VHSimulation().GetRandom() >= 0.5)
            animation = kAnimationIdle + 1;
        unit->SetAnimation(animation, false);
        mGathering = false;
        return;
    }
    VHUCBasicCitizen* const citizen = VHAsCitizenClass(unit->mUnitClass);
    if (citizen == nullptr)
        return;
    // The search reaches five times as far as the unit sees: a sight of 8 gives a radius of 40. A
    // negative value becomes 0 before the cast to unsigned, which would otherwise make it
    // enormous.
    const int64_t radius = VHRoundToInt32(5.0 * static_cast<double>(VHUUGetLineOfSight(unit)));
    const std::vector<VHUnit*> excluded;
    VHUnit* const found = citizen->FindResourceOfKind(
        unit, unit, resource, static_cast<long>(resource->mResourceType),
        static_cast<unsigned long>(radius > 0 ? radius : 0), excluded, false);
    // Getting the present resource back counts as finding nothing. Resource and action then stay
    // as they are, so the boat does not start its walk anew for the same target.
    if (found != nullptr && found != resource) {
        SetResource(found);
        StartAndTell(unit, kVHActionMoveToWaitingArea);
    }
}

// Hands the citizen over to building when it has no farm of its own: own, living, unfinished sites
// of the two site types within sight each get a build goal.
void VHUGGather::BuildFarms(VHComplexUnit* unit)
{
    unit->mPhysicsAction = kPhysicsActionAdvance;
    if (!IsFarm(mResource)) {
        VHUnitList near;
        GE3DPoint position;
        unit->GetPosition(position);
        VHGetUnitsNear(position, VHUUGetLineOfSight(unit), near);
        // The list is read from its end and the loop does not stop at a match. With several sites,
        // mStorage therefore ends as the matching site that stands earliest in the list.
        for (size_t i = near.size(); i > 0; --i) {
            VHComplexUnit* const site = near[i - 1]->mComplexUnit;
            if (site == nullptr || site->mPlayer != unit->mPlayer || site->mHitPoints <= 0 ||
                site->mIsComplete)
                continue;
            const long type = UnitType(site);
            if (type != kSettlementSite && type != kFarmSite)
                continue;
            SetStorage(site);
            unit->SetGoal(new VHUGBuildRepair(unit->mPlayer, site, mPlayerInitiated), true, 0);
            if (unit->mUnitClass != nullptr)
                unit->mUnitClass->ActionChanged(unit);
        }
    }
    // Both flags are cleared even when no site was found, so GetDestination treats the citizen as
    // on its way to a storage from here on.
    mGathering = false;
    mWaiting = false;
}

// Asks the drop sites of the present farm in turn and puts the citizen to work on the first free
// farm one of them reports. If none is free, or the resource is not a complex unit, nothing
// changes.
void VHUGGather::SendToNextFarm(VHComplexUnit* unit)
{
    VHComplexUnit* const farm = mResource != nullptr ? mResource->mComplexUnit : nullptr;
    if (farm == nullptr)
        return;
    std::vector<VHUnit*> dropSites;
    VHGetFarmDropSites(farm, dropSites);
    for (VHUnit* const site : dropSites) {
        VHComplexUnit* const dropSite = site->mComplexUnit;
        if (dropSite == nullptr)
            continue;
        long slot = 0;
        VHComplexUnit* const free = VHFindFreeFarm(dropSite, true, &slot);
        if (free != nullptr) {
            VHWorkFarm(free, unit);
            return;
        }
    }
}

// Looks twice as far as the citizen sees, reads the list from its end and returns the first
// living, unfinished farm site met, or null. Unlike BuildFarms it does not compare owners, and it
// takes no reference on the result.
VHComplexUnit* VHUGGather::FindUnfinishedFarm(VHComplexUnit* unit)
{
    VHUnitList near;
    GE3DPoint position;
    unit->GetPosition(position);
    VHGetUnitsNear(position, 2.0f * VHUUGetLineOfSight(unit), near);
    for (size_t i = near.size(); i > 0; --i) {
        VHComplexUnit* const farm = near[i - 1]->mComplexUnit;
        if (farm != nullptr && UnitType(farm) == kFarmSite && farm->mHitPoints > 0 &&
            !farm->mIsComplete)
            return farm;
    }
    return nullptr;
}

// Replaces the resource by the next one of the same kind. The result may be null, and a unit
// without a citizen class always ends without a resource, so callers must expect GetResource to
// return null afterwards.
void VHUGGather::FindNewResource(VHComplexUnit* unit)
{
    VHUCBasicCitizen* const citizen = VHAsCitizenClass(unit->mUnitClass);
    if (citizen == nullptr) {
        SetResource(nullptr);
        return;
    }
    // The kind of the resource worked, else of the load carried.
    const std::vector<VHUnit*> excluded;
    // A citizen whose tree is gone but who still carries wood goes on looking for wood, because
    // the kind then comes from its load.
    const int64_t kind = mResource != nullptr ? mResource->mResourceType : unit->mResourceType;
    SetResource(citizen->FindNextResource(unit, mResource, static_cast<long>(kind), excluded));
}

// Callers should use this method and not the body, since only this way does a replacement
// registered for the entry take effect.
void VHUGGather::FindStorage(VHComplexUnit* unit)
{
    sFindStorage->Get<FindStorageFunction>()(this, unit);
}

void VHUGGather::FindStorageBody(VHUGGather* goal, VHComplexUnit* unit)
{
    const int64_t action = unit->GetActionID();
    // Both search actions let a computer player build a settlement first. If it does, the method
    // returns and the old storage stays in place until a later search.
    const bool searchAction = action == kVHActionFindNewStorage || action == kVHActionFindStorage;
    if (searchAction && IsComputerPlayer(unit->mPlayer) &&
        VHComputerPlayers().BuildSettlementFor(unit->mPlayer, unit))
        return;
    VHUCBasicCitizen* const citizen = VHAsCitizenClass(unit->mUnitClass);
    // Only the action for a new storage passes true to the citizen's search; the other action, and
    // calls made during any other action, pass false.
    goal->SetStorage(citizen != nullptr
                         ? citizen->FindStorage(unit, action == kVHActionFindNewStorage)
                         : nullptr);
}

// Judges a path by its last waypoint, not by where the unit stands, and stores the verdict in
// mIsActive. The flags select the target to compare with: waiting area, resource or storage. An
// empty path, or a state whose target is missing, makes the goal inactive.
void VHUGGather::PathTaken(VHComplexUnit* unit)
{
    GE3DPoint last;
    if (unit->mWaypoints.empty()) {
        mIsActive = false;
        return;
    }
    last = unit->mWaypoints.back().mPoint;
    if (mWaiting) {
        GE3DPoint area = mWaitingArea;
        // A path end with height 0 is compared on the ground only. For an end at (5, 5, 0) and an
        // area at (5.5, 5, 3) the squared distance is 0.25 and the path counts; with the height
        // left in it would be 9.25 and fail the limit of 1.
        if (last.z == 0.0f)
            area.z = 0.0f;
        const float dx = last.x - area.x;
        const float dy = last.y - area.y;
        const float dz = last.z - area.z;
        mIsActive = dx * dx + dy * dy + dz * dz < 1.0f;
    } else if (mGathering && mResource != nullptr) {
        mIsActive = VHIsWithinReachOf(last, unit, mResource);
    } else if (!mGathering && mStorage != nullptr && mStorage->mUnitClass != nullptr) {
        mIsActive = WithinStorageReach(last, mStorage);
    } else {
        mIsActive = false;
    }
}

// On a farm the citizen must stand on one of the footprint tiles; beside any other resource, being
// within reach is enough. The call is not a pure question: a land citizen that has arrived is also
// turned toward the resource.
bool VHUGGather::IsAtResource(VHComplexUnit* unit)
{
    if (mResource == nullptr)
        return false;
    bool at = false;
    if (IsFarm(mResource)) {
        VHTileList tiles;
        VHGetFootprintTiles(mResource, tiles);
        for (const U2DPoint<long>& tile : tiles)
            at = at || (tile.mX == unit->mTileX && tile.mY == unit->mTileY);
    } else {
        at = VHIsWithinReach(unit, mResource);
    }
    if (at && IsLandCitizen(unit))
        unit->FaceTarget(mResource);
    return at;
}

bool VHUGGather::IsAtStorage(VHComplexUnit* unit)
{
    if (mStorage == nullptr || mStorage->mUnitClass == nullptr)
        return false;
    GE3DPoint position;
    unit->GetPosition(position);
    return WithinStorageReach(position, mStorage);
}

// Tests a given point instead of the unit's position and, unlike IsAtResource, neither turns the
// unit nor treats farms by their tiles.
bool VHUGGather::IsResourceInReach(const GE3DPoint& point, VHComplexUnit* unit)
{
    return mResource != nullptr && VHIsWithinReachOf(point, unit, mResource);
}

// The reach depends on the storage's size alone, so the unit is not looked at.
bool VHUGGather::IsStorageInReach(const GE3DPoint& point, VHComplexUnit*)
{
    return mStorage != nullptr && mStorage->mUnitClass != nullptr &&
           WithinStorageReach(point, mStorage);
}
