/*
 * Decides which buildings a town may hold and keeps its tiles, outline, counts and patrol route in
 * step as they come and go. A building enters through CanTake and AddUnit, which adds its tile,
 * rebuilds the hull if needed, refreshes the route and then counts it; RemoveUnit takes the same
 * things back. The hull is derived from mTiles, and both the route and the water test follow the
 * hull, so they are updated after it. While gLoadingSavedGame is set, the water test and route
 * updates on these paths are put off.
 */
#include "VHTown.h"

#include <algorithm>

#include "VHAIContinentManager.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHTechTreeNode.h"
#include "VHTile.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

constexpr int64_t kVHTownFamilyExcluded = 35;
constexpr int64_t kVHTownCategory = 19;
constexpr int64_t kVHTownNodeType = 4;
constexpr int64_t kVHPatrolMarkerType = 223;
// Squared, so no root is needed: a distance of 10. Points 6 and 8 tiles apart on the two axes give
// 36 + 64 = 100 and are still near.
constexpr long kVHNearDistanceSquared = 100;

// Adding, removing and testing a building all find its tile through this one call, so that they
// agree on it.
U2DPoint<long> AreaTileOf(VHUnit* unit)
{
    return unit->FindAreaTile(true, 1);
}

uint16_t ContinentOf(const U2DPoint<long>& p)
{
    // 0 stands for no known continent; AddTile and CanTake rely on that meaning.
    return gContinentManager != nullptr ? gContinentManager->GetContinentID(p.mX, p.mY) : 0;
}

// Adds sign to a count, never below 0.
template <class T>
void Step(T& count, int sign, T amount = 1)
{
    // Compared before subtracting because the influence is unsigned: 30 less 50 would wrap to a
    // huge number, and here gives 0.
    if (sign > 0)
        count += amount;
    else
        count = count > amount ? count - amount : 0;
}

} // namespace


VHTown::VHTown(VHPlayer* player, int64_t number)
    : VHAIArea(kVHAIAreaTown), mPlayer(player), mTownNumber(number)
{}

VHTown::~VHTown()
{
    // Gives back the reference to the patrol group.
    Reset();
}

void VHTown::Reset()
{
    mContinentID = 0;
    mTownInfluence = 0;
    mWallCount = mOtherCount = mNodeType4Count = mType36Count = mType66Count = mUnitCount = 0;
    mTakeDistanceSquared = 256;
    if (mPatrolGroup != nullptr)
        VHSimulation().ReleasePatrolGroup(mPatrolGroup);
    // Cleared after the release, so a second Reset, such as the one in the destructor, does not
    // release the group twice.
    mPatrolGroup = nullptr;
}

// Passes a unit that stands on the map, cannot move and is a land building or of the one extra
// category, on a land continent. Walls pass for human players only. The tile is tested with
// IsInside before its continent is looked up.
bool VHTown::IsTownUnit(VHUnit* unit)
{
    VHUnitClass* const c = unit != nullptr ? unit->GetUnitClass() : nullptr;
    if (c == nullptr || unit->mTile == nullptr || c->mFamily == kVHTownFamilyExcluded)
        return false;
    if (!c->IsLandBuilding() && c->mCategory != kVHTownCategory)
        return false;
    if (c->mMaxVelocity != 0.0f)
        return false;
    if (VHAIIsWallClass(c) && (unit->mPlayer == nullptr || !unit->mPlayer->IsHuman()))
        return false;
    const U2DPoint<long> tile = AreaTileOf(unit);
    if (gContinentManager == nullptr || !gContinentManager->IsInside(tile.mX, tile.mY))
        return false;
    const VHAIContinent* const continent = gContinentManager->GetContinentByID(ContinentOf(tile));
    return continent != nullptr && continent->mContinentKind == kVHContinentLand;
}

bool VHTown::CanTake(VHUnit* unit)
{
    if (unit == nullptr || unit->mPlayer != mPlayer || !IsTownUnit(unit))
        return false;
    // An empty town has no continent or outline to compare with, so it takes any town building of
    // its player.
    if (mTiles.GetCount() == 0)
        return true;
    const U2DPoint<long> t = AreaTileOf(unit);
    if (mContinentID != 0 && ContinentOf(t) != mContinentID)
        return false;
    if (mHull.BoundedContains(t))
        return true;
    // Outside the hull the reach is 16 tiles by default: 16 straight tiles give 256 and pass, 17
    // give 289 and do not.
    return VHAIDistanceSquared(t, GetClosestHullPoint(t)) <= mTakeDistanceSquared;
}

bool VHTown::IsHullVertex(const U2DPoint<long>& p) const
{
    return std::find(mHull.mPoints.begin(), mHull.mPoints.end(), p) != mHull.mPoints.end();
}

// Makes the area anew from its own tiles. The water test comes second because it measures from the
// new outline.
void VHTown::Rebuild(bool updateNearWater)
{
    std::vector<U2DPoint<long>> tiles;
    mTiles.BuildPointList(tiles, 1);
    Create(tiles);
    if (updateNearWater)
        UpdateNearWater();
}

bool VHTown::AddTile(const U2DPoint<long>& p)
{
    if (mContinentID == 0)
        mContinentID = ContinentOf(p);
    // Judged against the hull as it was before the tile came in. A tile inside it that is no
    // vertex skips the rebuild, which has to list all the tiles.
    const bool inside = mHull.BoundedContains(p);
    mTiles.Insert(p);
    if (!inside || IsHullVertex(p))
        Rebuild(!gLoadingSavedGame);
    return true;
}

void VHTown::RouteAlongHull()
{
    if (mPatrolGroup != nullptr)
        VHSimulation().SetPatrolPoints(mPatrolGroup, mHull.mPoints,
                                       mPlayer != nullptr ? mPlayer->mPlayerNumber : 0);
}

void VHTown::RefreshPatrolGroup()
{
    // An outline needs two points to make a route. A group already standing on the hull is looked
    // for first, and a new one is created and given to the player only if none is found.
    if (mPatrolGroup == nullptr && mHull.mPoints.size() >= 2) {
        FindPatrolGroup();
        if (mPatrolGroup == nullptr) {
            mPatrolGroup = VHSimulation().CreatePatrolGroup(true);
            if (mPatrolGroup != nullptr && mPlayer != nullptr)
                mPlayer->AddPatrolGroup(mPatrolGroup);
        }
    }
    RouteAlongHull();
}

void VHTown::Count(VHUnit* unit, int sign)
{
    // Adding and removing run through the same steps with the same class values, so a removal
    // takes back just what the addition gave. A negative influence counts as 0.
    const VHUnitClass* const c = unit->GetUnitClass();
    uint64_t value = c->mInfluence > 0 ? static_cast<uint64_t>(c->mInfluence) : 0;
    const bool wall = VHAIIsWallClass(c);
    if (wall) {
        Step(mWallCount, sign);
        // A wall gives a tenth, cut to a whole number: 25 becomes 2.
        value = static_cast<uint64_t>(static_cast<float>(value) * 0.1f);
    }
    if (c->mUnitType == 36 || c->mUnitType == 65)
        Step(mType36Count, sign);
    else if (c->mUnitType == 66)
        Step(mType66Count, sign);
    const VHTechTreeNode* const node = unit->GetTechTreeNode();
    const bool nodeType4 = node != nullptr && node->GetKind() == kVHTownNodeType;
    if (nodeType4)
        Step(mNodeType4Count, sign);
    Step(mUnitCount, sign);
    if (!wall && !nodeType4)
        Step(mOtherCount, sign);
    Step(mTownInfluence, sign, value);
}

bool VHTown::AddUnit(VHUnit* unit)
{
    // Only an empty town checks the unit here. With tiles present the caller must have asked
    // CanTake already, as the unit is added without a test.
    if (unit == nullptr || (mTiles.GetCount() == 0 && !CanTake(unit)))
        return false;
    AddTile(AreaTileOf(unit));
    // While a loaded game's buildings join their towns, the route waits for the whole outline.
    if (!gLoadingSavedGame && (mPlayer == nullptr || !mPlayer->mTownRoutesHeld))
        RefreshPatrolGroup();
    Count(unit, 1);
    return true;
}

bool VHTown::RemoveUnit(VHUnit* unit)
{
    // Asked while the tile and hull are still in place, since CanTake depends on them. A unit the
    // town could not hold counts as removed.
    if (!CanTake(unit))
        return true;
    const bool removed = RemoveHullTile(AreaTileOf(unit));
    Count(unit, -1);
    return removed;
}

bool VHTown::RemoveHullTile(const U2DPoint<long>& p)
{
    const bool removed = mTiles.Remove(p);
    // Losing a tile that is no vertex leaves the outline, and with it the route, as it was.
    if (!IsHullVertex(p))
        return removed;
    if (mTiles.GetCount() == 0) {
        mHull.Clear();
    } else {
        std::vector<U2DPoint<long>> tiles;
        mTiles.BuildPointList(tiles, 1);
        mHull.SetPoints(tiles, false);
        if (!gLoadingSavedGame && !gWorldClearing)
            UpdateNearWater();
    }
    if (!gLoadingSavedGame) {
        // Looks for an existing group but, unlike RefreshPatrolGroup, never creates one for a
        // shrinking town.
        if (mPatrolGroup == nullptr)
            FindPatrolGroup();
        RouteAlongHull();
    }
    return removed;
}

// Only reads the other town, which keeps its tiles, counts and patrol group; the caller has to
// dispose of it. This town's hull does not cover the new tiles until it is rebuilt.
void VHTown::Merge(VHTown* other)
{
    if (other == nullptr)
        return;
    mTownInfluence += other->mTownInfluence;
    mWallCount += other->mWallCount;
    mOtherCount += other->mOtherCount;
    mNodeType4Count += other->mNodeType4Count;
    mType36Count += other->mType36Count;
    mType66Count += other->mType66Count;
    mUnitCount += other->mUnitCount;
    std::vector<U2DPoint<long>> tiles;
    other->mTiles.BuildPointList(tiles, 1);
    mTiles.Insert(tiles);
}

namespace {

// A path marker of the player with a patrol group.
bool IsRouteMarker(const VHUnit* unit, const VHPlayer* player)
{
    const VHComplexUnit* const complex = unit != nullptr ? unit->GetComplexUnit() : nullptr;
    return complex != nullptr && unit->GetUnitClass() != nullptr &&
           unit->GetUnitClass()->mUnitType == kVHPatrolMarkerType && unit->mPlayer == player &&
           complex->mPatrolGroup != nullptr;
}

} // namespace

void VHTown::FindPatrolGroup()
{
    VHMap* const map = VHAIWorldMap();
    if (map == nullptr)
        return;
    for (const U2DPoint<long>& vertex : mHull.mPoints) {
        if (mPatrolGroup != nullptr)
            return;
        const VHTile* const tile = map->GetTileAtLocation(vertex);
        for (const RTSTUnitList* node = tile != nullptr ? tile->mUnitList : nullptr;
             node != nullptr; node = node->mNext) {
            VHUnit* const unit = node->mUnit;
            if (!IsRouteMarker(unit, mPlayer))
                continue;
            mPatrolGroup = unit->GetComplexUnit()->mPatrolGroup;
            // A group found on the map belongs to others too, so the town adds its own reference,
            // which Reset later releases.
            VHSimulation().AddPatrolGroupReference(mPatrolGroup);
            return;
        }
    }
    // The units of a loaded game are not yet in their tiles' lists when its towns are refreshed:
    // the player's markers standing on a vertex give the route back with the saving game's
    // markers.
    if (mPlayer != nullptr && mPlayer->mTakingLoadedTownRoutes) {
        for (const U2DPoint<long>& vertex : mHull.mPoints) {
            for (RTSUnit* unit = mPlayer->GetFirstUnit(); unit != nullptr;
                 unit = unit->mNextInPlayer) {
                VHUnit* const marker = static_cast<VHUnit*>(unit);
                if (!IsRouteMarker(marker, mPlayer) || marker->mTileX != vertex.mX ||
                    marker->mTileY != vertex.mY)
                    continue;
                mPatrolGroup = marker->GetComplexUnit()->mPatrolGroup;
                VHSimulation().AddPatrolGroupReference(mPatrolGroup);
                return;
            }
        }
    }
}

bool VHTown::UpdateNearWater()
{
    mNearWater = 0;
    mNearSpace = 0;
    if (mContinentID == 0 || mTiles.GetCount() == 0 || gContinentManager == nullptr)
        return false;
    std::vector<uint16_t> ids;
    gContinentManager->GetConnectedIDs(ids, static_cast<uint16_t>(mContinentID));
    // Runs from the last ID to the first and stops at the first water found near; testing i before
    // lowering it keeps the unsigned index from wrapping.
    for (size_t i = ids.size(); i-- > 0 && mNearWater == 0;) {
        VHAIContinent* const continent = gContinentManager->GetContinentByID(ids[i]);
        if (continent == nullptr)
            continue;
        if (continent->mContinentKind != kVHContinentWater &&
            continent->mContinentKind != kVHContinentSpace)
            continue;
        U2DPoint<long> here;
        U2DPoint<long> there;
        const bool near = continent->GetClosestPoints(this, here, there) &&
                          VHAIDistanceSquared(here, there) <= kVHNearDistanceSquared;
        if (continent->mContinentKind == kVHContinentWater)
            mNearWater = near ? 1 : 0;
        else
            mNearSpace = near ? 1 : 0;
    }
    return mNearWater != 0;
}

U2DPoint<long> VHTown::GetRandomPoint()
{
    VHMap* const map = VHAIWorldMap();
    if (map != nullptr) {
        const U2DRectangle<long>& b = mHull.mBounds;
        for (int i = 0; i < 16; ++i) {
            // x is drawn before y.
            const long x = b.mLeft + VHSimulation().GetRandom(0L, b.mRight - b.mLeft);
            const long y = b.mBottom + VHSimulation().GetRandom(0L, b.mTop - b.mBottom);
            const U2DPoint<long> p(x, y);
            // The bounds are a rectangle around the hull, so a drawn point may lie off the map or
            // outside the outline and is then drawn again. Each try takes two numbers from the
            // simulation's generator: success on the third try has used six.
            if (map->GetTileAtLocation(p) != nullptr && mHull.BoundedContains(p))
                return p;
        }
    }
    return VHAIArea::GetRandomPoint();
}
