/*
 * Flood-fill rules that cut the map into choke points, continents, hills, path areas with forests,
 * and path sub-sectors. In the usual pattern AcceptTile lets the first tile of a region fix its
 * traits and then admits tiles that match; CollectTiles gathers the accepted tiles under the
 * region's id; the Create method builds the object, passes its bounds to the storage and clears
 * the traits so that the next tile starts a new region. Path areas and hills read continent ids
 * from the global continent manager, and sub-sectors read path areas, so continents have to be
 * labelled first and path areas before sub-sectors. VHAIPathAreaTileRule and VHAIClassifyFirstTile
 * are shared by the path-area flood and the sub-sector repair, which keeps both in agreement on
 * tile kinds.
 */
#include "VHAIAStarRegionGoals.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "USort.h"
#include "VHAIContinentManager.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHTile.h"
#include "VHUnit.h"
#include "VHUnitClass.h"

// Three parallel grids, read here with the index x * side + y. The choke-point goal accepts no
// tile until all three are set, and they must cover the full square grid of the map the goal is
// attached to.
uint8_t* gVHAIChokeTileFlags = nullptr;
int64_t* gVHAIChokeTileKinds = nullptr;
int64_t* gVHAIChokeTileSerials = nullptr;

namespace {

using ClassifyTileFunction = bool (*)(VHAIAStarPathAreaGoal*, VHTile*, VHMap*, long, long,
                                      unsigned char*, bool);
// Calls to the water and land group test go through this entry, so a replacement body takes effect
// for both the flood and outside callers. ClassifyTileFunction must keep the exact signature of
// ClassifyTileBody, because Get casts to it; the goal travels as an explicit first argument since
// the body is static.
VHModOverridable* const sClassifyTile =
    gVHModOverridables.Add("VHAIAStarPathAreaGoal::ClassifyTile", kVHOverridableSimulation,
                           &VHAIAStarPathAreaGoal::ClassifyTileBody);

// The two unit types that let a building's tile on shallow water join a water group.
constexpr int64_t kVHAIWaterGroupUnitTypeA = 65;
constexpr int64_t kVHAIWaterGroupUnitTypeB = 36;

// A gate counts as a blocker even when its class does not have mBlocksTile set.
bool IsBlocker(const VHUnitClass* c)
{
    return c != nullptr && (c->mBlocksTile || c->mCategory == kVHCategoryGate);
}
// Resources stay live at zero hit points, so a tile with such a resource unit is still seen as
// occupied by the tests below.
bool IsLive(const VHUnit* unit)
{
    const VHUnitClass* const c = unit->GetUnitClass();
    return unit->mHitPoints > 0 || (c != nullptr && c->mCategory == kVHCategoryResource);
}
// Foundations do not block: a building under construction leaves its tile in the surrounding area
// until it is finished.
bool IsBlockingUnit(const VHUnit* unit)
{
    return IsBlocker(unit->GetUnitClass()) && IsLive(unit) && !unit->IsFoundation();
}
bool IsGate(const VHUnitClass* c)
{
    return c != nullptr && c->mCategory == kVHCategoryGate;
}
// Gates are taken out of the wall class here because they form areas of their own kind.
bool IsWallUnit(const VHUnit* unit)
{
    const VHUnitClass* const c = unit->GetUnitClass();
    return VHAIIsWallClass(c) && !IsGate(c);
}
// A unit without a player gets -1, which matches other ownerless units but no real player number.
int64_t PlayerSlot(const VHUnit* unit)
{
    return unit->mPlayer != nullptr ? static_cast<int64_t>(unit->mPlayer->mPlayerNumber) : -1;
}
// The first blocking unit of a tile in list order, or null.
const VHUnit* FirstBlockingUnit(const VHTile* tile)
{
    for (const RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
        if (node->mUnit != nullptr && IsBlockingUnit(node->mUnit))
            return node->mUnit;
    }
    return nullptr;
}
// Whether the first unit that qualifies has the unit id; without one, whether the id is -1.
template <class Qualifies>
bool FirstQualifyingIs(const VHTile* tile, int64_t unitID, Qualifies qualifies)
{
    // The walk stops at the first match, so list order decides. With qualifying units 7 and then 9
    // on the tile, id 7 gives true and id 9 gives false, although unit 9 stands there too. With no
    // qualifying unit, only -1 gives true.
    for (const RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
        const VHUnit* const unit = node->mUnit;
        if (unit != nullptr && IsLive(unit) && qualifies(unit))
            return static_cast<int64_t>(unit->mUnitID) == unitID;
    }
    return unitID == -1;
}

// The tile value the path-area flood reads: the working values while they exist.
int64_t PathAreaTileValue(const VHTile* tile, long x, long y)
{
    // Falls back to the value stored on the tile when there is no manager, no working grid, or the
    // position lies outside that grid.
    const VHAIContinentManager* const manager = gContinentManager;
    if (manager != nullptr && manager->mTileValues != nullptr && manager->IsInside(x, y))
        return manager->mTileValues[manager->GridIndex(x, y)];
    return tile->mTileValue;
}

// Null without a manager. A non-null result therefore also proves that gContinentManager is set,
// which VHAIAStarPathSectorGoal::ClassifyTile relies on.
VHAIContinent* ContinentOf(long x, long y)
{
    return gContinentManager != nullptr
               ? gContinentManager->GetContinentByID(gContinentManager->GetContinentID(x, y))
               : nullptr;
}

// Gives 0 without a manager; the hill goal reads 0 as "no continent chosen yet".
uint16_t ContinentIDOf(long x, long y)
{
    return gContinentManager != nullptr ? gContinentManager->GetContinentID(x, y) : 0;
}

// Top is the largest y and bottom the smallest, and the rectangle takes its arguments as top,
// left, right, bottom. Starting from tile (5, 9) all sides are 9, 5, 5, 9; adding (3, 12) gives
// top 12, left 3, right 5, bottom 9.
void Grow(U2DRectangle<long>& bounds, bool first, long x, long y)
{
    if (first) {
        bounds = U2DRectangle<long>(y, x, x, y);
        return;
    }
    bounds.mTop = std::max(bounds.mTop, y);
    bounds.mLeft = std::min(bounds.mLeft, x);
    bounds.mRight = std::max(bounds.mRight, x);
    bounds.mBottom = std::min(bounds.mBottom, y);
}

// Reads the bounds out of the finished area, so it has to run after Create and before the Create
// methods delete an object whose id was already taken.
template <class Storage>
void SetRegionToHull(Storage* storage, const VHAIArea& area)
{
    const U2DRectangle<long>& b = area.mHull.mBounds;
    storage->SetRegion(b.mTop, b.mLeft, b.mRight, b.mBottom);
}

} // namespace

// ---- Choke points.

void VHAIAStarChokePointGoal::Attach(VHMap* map, VHAIAStarChokePointStorage* storage,
                                     VHAIAStarMachineBase* machine)
{
    // The extents come from the map's grid side, the same for both axes, and AcceptTile needs them
    // for its range check and its index, so nothing is accepted sensibly before Attach.
    VHAIAStarRegionGoalBase::Attach(map, storage, machine);
    mExtentWidth = mExtentHeight = VHAIAStarGridSide(map);
}

bool VHAIAStarChokePointGoal::AcceptTile(long x, long y, bool)
{
    if (x < 0 || y < 0 || x >= mExtentWidth || y >= mExtentHeight)
        return false;
    if (gVHAIChokeTileFlags == nullptr || gVHAIChokeTileKinds == nullptr ||
        gVHAIChokeTileSerials == nullptr)
        return false;
    // Column-major index: with a side of 100, tile (3, 7) reads entry 307. The range check above
    // must come first, since a negative coordinate would wrap to a huge unsigned index.
    const uint64_t i =
        static_cast<uint64_t>(x) * static_cast<uint64_t>(mExtentWidth) + static_cast<uint64_t>(y);
    // A tile needs a set flag and a kind other than the blocked one to join a choke point.
    if (gVHAIChokeTileFlags[i] == 0 || gVHAIChokeTileKinds[i] == kVHAIChokeBlockedKind)
        return false;
    ++mCount;
    // Pushed once per accepted tile, so the same serial can occur many times; CreateChokePoint
    // removes the repeats.
    mSerials.push_back(static_cast<uint64_t>(gVHAIChokeTileSerials[i]));
    return true;
}

void VHAIAStarChokePointGoal::CollectTiles()
{
    // Labels the tiles with mNextID, which CreateChokePoint then gives to the object and
    // increments. Collecting must come before creating, or tiles and object would carry different
    // ids.
    CollectInto(mTiles, mCount, mNextID);
}

void VHAIAStarChokePointGoal::CreateChokePoint()
{
    VHAIChokePoint* const chokePoint = new VHAIChokePoint();
    chokePoint->mAreaID = 0;
    chokePoint->mChokePointID = mNextID;
    chokePoint->Create(mTiles);
    // std::unique drops only neighbouring equals, hence the sort first: serials 4, 2, 4 become 2,
    // 4, 4 and then 2, 4.
    USort(mSerials.begin(), mSerials.end(), std::less<uint64_t>());
    mSerials.erase(std::unique(mSerials.begin(), mSerials.end()), mSerials.end());
    chokePoint->AddAreaSerials(mSerials);
    if (!mTiles.empty())
        chokePoint->mContinentID = ContinentIDOf(mTiles.front().mX, mTiles.front().mY);
    SetRegionToHull(mStorage, *chokePoint);
    mCount = 0;
    mTiles.clear();
    mSerials.clear();
    // The map takes ownership on success. If the id is already in use, the existing entry stays
    // and the new object is freed.
    if (!mChokePoints.emplace(mNextID, chokePoint).second)
        delete chokePoint;
    ++mNextID;
}

// ---- Continents.

bool VHAIAStarContinentGoal::AcceptTile(long x, long y, bool)
{
    const VHTile* const tile = mMap != nullptr ? mMap->GetTileAtLocation(x, y) : nullptr;
    if (tile == nullptr)
        return false;
    const long terrain = tile->mTerrainType;
    const bool edge = mMap->IsEdgeTile(U2DPoint<long>(x, y));
    // mKind 0 means no tile has been accepted yet for this continent. The first tile picks the
    // kind from its terrain, and later tiles have to fit it.
    switch (mKind) {
    case 0:
        mKind = terrain == kVHAITerrainDeepWater ? kVHContinentWater
                : terrain == kVHAITerrainSpace   ? kVHContinentSpace
                : terrain == kVHAITerrainCliffs  ? kVHContinentCliffs
                                                 : kVHContinentLand;
        // The map edge overrides terrain, so a deep-water tile on the edge starts a border
        // continent, not a water one.
        if (edge)
            mKind = kVHContinentBorder;
        break;
    case kVHContinentLand:
        // Land is defined by exclusion: shallow water and any other terrain not named here belong
        // to it, so shallow tiles lie on land continents.
        if (terrain == kVHAITerrainDeepWater || terrain == kVHAITerrainCliffs ||
            terrain == kVHAITerrainSpace)
            return false;
        break;
    case kVHContinentWater:
        if (terrain != kVHAITerrainDeepWater)
            return false;
        break;
    case kVHContinentCliffs:
        if (terrain != kVHAITerrainCliffs)
            return false;
        break;
    case kVHContinentSpace:
        if (terrain != kVHAITerrainSpace)
            return false;
        break;
    case kVHContinentBorder:
        if (!edge)
            return false;
        break;
    default: return false;
    }
    // Keeps edge tiles out of the four terrain kinds; without it a land flood would run into the
    // border ring.
    if (edge != (mKind == kVHContinentBorder))
        return false;
    ++mCount;
    return true;
}

void VHAIAStarContinentGoal::CollectTiles()
{
    CollectInto(mTiles, mCount, VHAIContinentLabel{mKind, mNextID});
}

void VHAIAStarContinentGoal::CreateContinent()
{
    VHAIContinent* const continent = new VHAIContinent();
    continent->mContinentID = mNextID;
    continent->mContinentKind = mKind;
    continent->Create(mTiles);
    SetRegionToHull(mStorage, *continent);
    mCount = 0;
    mTiles.clear();
    if (!mContinents.emplace(mNextID, continent).second)
        delete continent;
    ++mNextID;
    // Back to 0 so that the next accepted tile chooses a kind again. It must happen after mKind
    // has been copied to the continent.
    mKind = 0;
}

// ---- Hills.

long VHAIHillLevel(float elevation, float heightStep)
{
    // Counts elevation in half height steps. With a step of 2.0, elevation 4.0 gives level 4 and
    // 3.9 gives level 3. The small addend keeps a quotient such as 3.999995, left by rounding,
    // from dropping a level, and floor rounds negative elevations down where a plain cast would
    // round toward zero.
    const double quotient =
        static_cast<double>(elevation) / (0.5 * static_cast<double>(heightStep));
    const float sum = static_cast<float>(quotient + 0.00001);
    return static_cast<long>(std::floor(sum));
}

bool VHAIAStarHillGoal::AcceptTile(long x, long y, bool)
{
    const VHTile* const tile = mMap != nullptr ? mMap->GetTileAtLocation(x, y) : nullptr;
    if (tile == nullptr || tile->mTerrainType == kVHAITerrainCliffs)
        return false;
    // A hill needs level 4 or more, that is, at least two full height steps of elevation.
    if (VHAIHillLevel(tile->mElevation, mMap->mElevationStep) <= 3)
        return false;
    const uint16_t continent = ContinentIDOf(x, y);
    // The first tile that passes the terrain and height tests fixes the continent, which keeps a
    // hill from spanning two continents. Testing height first matters: a low tile must not set
    // mContinentID.
    if (mContinentID != 0) {
        if (continent != mContinentID)
            return false;
    } else {
        mContinentID = continent;
    }
    ++mCount;
    return true;
}

void VHAIAStarHillGoal::CollectTiles()
{
    CollectInto(mTiles, mCount, VHAIHillLabel{mContinentID, mNextID});
}

void VHAIAStarHillGoal::CreateHill()
{
    VHAIHill* const hill = new VHAIHill();
    hill->mContinentID = mContinentID;
    hill->mHillID = mNextID;
    hill->Create(mTiles);
    SetRegionToHull(mStorage, *hill);
    mCount = 0;
    mTiles.clear();
    if (!mHills.emplace(mNextID, hill).second)
        delete hill;
    ++mNextID;
    mContinentID = 0;
}

// ---- Path areas.

bool VHAIPathAreaTileRule(const VHTile* tile, long tileKind, int64_t value, int64_t blockingUnit,
                          int64_t blockingPlayer, uint64_t* resources)
{
    // Callers compare the continent before asking this rule. The land case depends on that, as it
    // refuses shallow water and space itself but does not look for deep water or cliffs.
    const long terrain = tile->mTerrainType;
    const long resource = VHAIHasResourceUnit(tile);
    const auto unblocked = [&] { return resource == 0 && FirstBlockingUnit(tile) == nullptr; };
    switch (tileKind) {
    case kVHTileKindLand:
        return terrain != kVHAITerrainShallowWater && terrain != kVHAITerrainSpace && unblocked();
    case kVHTileKindWater: return terrain == kVHAITerrainDeepWater && value == 0;
    case kVHTileKindCliffs: return terrain == kVHAITerrainCliffs;
    case kVHTileKindResource:
        if (resource == 0)
            return false;
        // Counts resource kinds 1 to 3 in slots 0 to 2 for the forest totals. The sub-sector
        // repair passes null and gets the same answer without counting.
        if (resources != nullptr && resource >= 1 && resource <= 3)
            ++resources[resource - 1];
        return true;
    case kVHTileKindBorder: return true;
    case kVHTileKindShallow:
        return terrain == kVHAITerrainShallowWater && value == 0 && unblocked();
    case kVHTileKindShallowNegative:
        return terrain == kVHAITerrainShallowWater && value < 0 && unblocked();
    case kVHTileKindShallowPositive:
        return terrain == kVHAITerrainShallowWater && value > 0 && unblocked();
    // Water and space continents share the negative and positive kinds, so both terrains pass
    // here; the caller's continent comparison keeps them apart. The zero-valued kinds are separate
    // for each terrain.
    case kVHTileKindWaterNegative:
        return (terrain == kVHAITerrainSpace || terrain == kVHAITerrainDeepWater) && value < 0;
    case kVHTileKindWaterPositive:
        return (terrain == kVHAITerrainSpace || terrain == kVHAITerrainDeepWater) && value > 0;
    case kVHTileKindBlocked:
        // Bound to one unit id, so two different buildings standing side by side give two areas.
        // Gates qualify even as foundations, other units only when finished.
        return resource == 0 && FirstQualifyingIs(tile, blockingUnit, [](const VHUnit* unit) {
                   const VHUnitClass* const c = unit->GetUnitClass();
                   return (c != nullptr && c->mBlocksTile && !unit->IsFoundation()) || IsGate(c);
               });
    case kVHTileKindWall:
        if (resource != 0)
            return false;
        // Walls are matched by player, not by unit id, so adjoining wall pieces of one player
        // merge into a single area. A different finished blocker earlier in the list ends the
        // search with false, while foundations are passed over.
        for (const RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
            const VHUnit* const unit = node->mUnit;
            if (unit == nullptr)
                continue;
            if (IsWallUnit(unit) && unit->mHitPoints > 0 && !unit->IsFoundation() &&
                PlayerSlot(unit) == blockingPlayer)
                return true;
            if (IsBlockingUnit(unit))
                return false;
        }
        return false;
    case kVHTileKindGate:
        // A gate of the area's player qualifies even as a foundation; other blockers, including
        // another player's gate, only when finished. The first qualifying unit must then have the
        // area's unit id.
        return resource == 0 &&
               FirstQualifyingIs(tile, blockingUnit, [blockingPlayer](const VHUnit* unit) {
                   const VHUnitClass* const c = unit->GetUnitClass();
                   return (IsGate(c) && PlayerSlot(unit) == blockingPlayer) ||
                          (IsBlocker(c) && !unit->IsFoundation());
               });
    case kVHTileKindSpace: return terrain == kVHAITerrainSpace && value == 0;
    default: return false;
    }
}

// Chooses the traits that VHAIPathAreaTileRule later holds other tiles to, so a new kind needs a
// case in both. Units and resources are looked at on land continents only.
VHAIPathAreaStart VHAIClassifyFirstTile(const VHTile* tile, uint8_t continentKind, int64_t value,
                                        bool resourceCorner)
{
    VHAIPathAreaStart start;
    // Picks a kind by sign: on shallow water a value of -3 gives the negative kind, 5 the positive
    // one and 0 the plain one.
    const auto byValue = [value](long negative, long positive, long zero) {
        return value < 0 ? negative : (value > 0 ? positive : zero);
    };
    switch (continentKind) {
    case kVHContinentLand: {
        start.mTileKind = tile->mTerrainType == kVHAITerrainShallowWater
                              ? byValue(kVHTileKindShallowNegative, kVHTileKindShallowPositive,
                                        kVHTileKindShallow)
                              : kVHTileKindLand;
        start.mResourceKind = VHAIHasResourceUnit(tile);
        // A resource takes precedence over any building on the tile. Only the path-area flood
        // passes resourceCorner as true and so switches the corner rule off for resources.
        if (start.mResourceKind != 0) {
            start.mTileKind = kVHTileKindResource;
            if (resourceCorner)
                start.mCornerRule = 0;
            break;
        }
        const VHUnit* const blocking = FirstBlockingUnit(tile);
        if (blocking != nullptr) {
            start.mBlockingUnit = static_cast<int64_t>(blocking->mUnitID);
            start.mBlockingPlayer = PlayerSlot(blocking);
            start.mCornerRule = 0;
            // Gates are tested before walls, so a gate whose class also passes the wall test still
            // gets the gate kind.
            const VHUnitClass* const c = blocking->GetUnitClass();
            start.mTileKind = IsGate(c)            ? kVHTileKindGate
                              : VHAIIsWallClass(c) ? kVHTileKindWall
                                                   : kVHTileKindBlocked;
        }
        break;
    }
    case kVHContinentWater:
        start.mTileKind =
            byValue(kVHTileKindWaterNegative, kVHTileKindWaterPositive, kVHTileKindWater);
        break;
    case kVHContinentCliffs:
        start.mTileKind = kVHTileKindCliffs;
        start.mCornerRule = 0;
        break;
    case kVHContinentSpace:
        start.mTileKind =
            byValue(kVHTileKindWaterNegative, kVHTileKindWaterPositive, kVHTileKindSpace);
        break;
    case kVHContinentBorder:
        start.mTileKind = kVHTileKindBorder;
        start.mCornerRule = 0;
        break;
    default: start.mTileKind = 0; break;
    }
    return start;
}

void VHAIAStarPathAreaGoal::GrowBounds(long x, long y)
{
    Grow(mBounds, false, x, y);
}

// Works in two modes. With a group type, it joins existing areas into larger groups through the
// overridable test; with group type 0, it floods a new path area inside one continent.
bool VHAIAStarPathAreaGoal::AcceptTile(long x, long y, bool)
{
    VHTile* const tile = mMap != nullptr ? mMap->GetTileAtLocation(x, y) : nullptr;
    if (tile == nullptr)
        return false;
    if (mGroupType != 0) {
        // While the count is 0 the bounds restart at the current tile, so the previous group's
        // rectangle does not leak into this one.
        if (mCount == 0)
            mBounds = U2DRectangle<long>(y, x, x, y);
        if (!sClassifyTile->Get<ClassifyTileFunction>()(this, tile, mMap, x, y, &mClass, true))
            return false;
        ++mCount;
        GrowBounds(x, y);
        return true;
    }
    const VHAIContinent* const continent = ContinentOf(x, y);
    if (continent == nullptr)
        return false;
    const int64_t value = PathAreaTileValue(tile, x, y);
    // mContinentID 0 marks the first tile of an area. Later tiles must share both kind and id of
    // the continent before the tile rule is asked.
    if (mContinentID != 0) {
        if (continent->mContinentKind != mClass || continent->mContinentID != mContinentID)
            return false;
        if (!VHAIPathAreaTileRule(tile, mTileKind, value, mBlockingUnitID, mBlockingPlayer,
                                  mResourceCounts))
            return false;
    } else {
        mMachine->mCornerRule = 1;
        mBounds = U2DRectangle<long>(y, x, x, y);
        mContinentID = continent->mContinentID;
        mClass = continent->mContinentKind;
        const VHAIPathAreaStart start = VHAIClassifyFirstTile(tile, mClass, value, true);
        mTileKind = start.mTileKind;
        // The corner rule belongs to the machine, not the goal, so the first tile has to set it
        // anew for each area; otherwise the setting of the previous one would carry over.
        mMachine->mCornerRule = start.mCornerRule;
        if (start.mResourceKind >= 1 && start.mResourceKind <= 3)
            ++mResourceCounts[start.mResourceKind - 1];
        mBlockingUnitID = start.mBlockingUnit;
        mBlockingPlayer = start.mBlockingPlayer;
    }
    if (mMap->IsEdgeTile(U2DPoint<long>(x, y)) != (mClass == kVHContinentBorder))
        return false;
    ++mCount;
    GrowBounds(x, y);
    return true;
}

bool VHAIAStarPathAreaGoal::ClassifyTile(VHTile* tile, VHMap* map, long x, long y,
                                         unsigned char* groupClass, bool shallowWater)
{
    return sClassifyTile->Get<ClassifyTileFunction>()(this, tile, map, x, y, groupClass,
                                                      shallowWater);
}

bool VHAIAStarPathAreaGoal::ClassifyTile(VHTile* tile, long x, long y, long)
{
    return ClassifyTile(tile, mMap, x, y, &mClass, true);
}

bool VHAIAStarPathAreaGoal::ClassifyTileBody(VHAIAStarPathAreaGoal* goal, VHTile* tile, VHMap* map,
                                             long x, long y, unsigned char* groupClass,
                                             bool shallowWater)
{
    if (tile == nullptr || map == nullptr || groupClass == nullptr)
        return false;
    const long terrain = tile->mTerrainType;
    const bool edge = map->IsEdgeTile(U2DPoint<long>(x, y));
    // groupClass is both input and output: 0 asks for a class to be chosen from this tile, any
    // other value is the class the tile must fit. Passing the goal's mClass is what carries the
    // choice from the first tile to the rest.
    switch (*groupClass) {
    case 0:
        if (terrain == kVHAITerrainDeepWater)
            *groupClass = 2;
        else if (terrain == kVHAITerrainShallowWater)
            *groupClass = shallowWater ? 2 : 1;
        else if (terrain == kVHAITerrainCliffs)
            *groupClass = 9;
        else
            *groupClass = 1;
        if (edge)
            *groupClass = 5;
        return true;
    case 1:
        return terrain != kVHAITerrainDeepWater && terrain != kVHAITerrainCliffs && !edge &&
               VHAIHasResourceUnit(tile) == 0;
    case 2: {
        if ((terrain != kVHAITerrainDeepWater && terrain != kVHAITerrainShallowWater) || edge)
            return false;
        // Deep water and empty shallow tiles join at once; only a shallow tile with something in
        // its unit list needs its path area looked up.
        if (terrain == kVHAITerrainDeepWater || tile->mUnitList == nullptr)
            return true;
        // A goal with an area cache uses the cache alone, even where it has no entry; the
        // manager's lookup serves calls without a goal or cache.
        const VHAIPathArea* const area =
            goal != nullptr && goal->mAreaCache != nullptr
                ? goal->GetArea(static_cast<unsigned long>(x), static_cast<unsigned long>(y))
                : (gContinentManager != nullptr
                       ? gContinentManager->GetPathAreaAt(U2DPoint<long>(x, y))
                       : nullptr);
        if (area == nullptr)
            return true;
        const int64_t kind = area->mTileKind;
        if (kind == kVHTileKindWater ||
            (kind >= kVHTileKindShallow && kind <= kVHTileKindWaterPositive))
            return true;
        // A blocked area normally ends the water group. It continues only over a finished unit of
        // one of the two types with at least 1 hit point.
        if (kind != kVHTileKindBlocked)
            return false;
        for (const RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
            const VHUnit* const unit = node->mUnit;
            const VHUnitClass* const c = unit != nullptr ? unit->GetUnitClass() : nullptr;
            if (c != nullptr &&
                (c->mUnitType == kVHAIWaterGroupUnitTypeA ||
                 c->mUnitType == kVHAIWaterGroupUnitTypeB) &&
                unit->mHitPoints >= 1 && !unit->IsFoundation())
                return true;
        }
        return false;
    }
    case 5: return edge;
    // Class 9 ends here, so a cliff tile is accepted as the start of a group but no further tile
    // joins it.
    default: return false;
    }
}

VHAIPathArea* VHAIAStarPathAreaGoal::GetArea(unsigned long x, unsigned long y) const
{
    // The unsigned parameters make one comparison per axis enough: a negative coordinate converted
    // by the caller becomes huge and yields null.
    if (mAreaCache == nullptr || x >= mCacheSide || y >= mCacheSide)
        return nullptr;
    return mAreaCache[x * mCacheSide + y];
}

void VHAIAStarPathAreaGoal::CollectTiles()
{
    CollectInto(mTiles, mCount, mNextPathAreaID);
}

void VHAIAStarPathAreaGoal::AssignKindIDs()
{
    // Group types outside 1 to 3 share slot 4, so type 7 is stored in mGroupIDs[3].
    const long type = mGroupType >= 1 && mGroupType <= 3 ? static_cast<long>(mGroupType) : 4;
    std::vector<VHAIPathArea*> noted;
    for (size_t i = mTiles.size(); i-- > 0;) {
        VHAIPathArea* const area = GetArea(static_cast<unsigned long>(mTiles[i].mX),
                                           static_cast<unsigned long>(mTiles[i].mY));
        if (area == nullptr)
            continue;
        // Repeated for each tile of an area with the same values, which is harmless; the noted
        // list exists so that the continent step below runs once per area.
        area->SetGroupID(type, mGroupCounter);
        if (std::find(noted.begin(), noted.end(), area) == noted.end())
            noted.push_back(area);
    }
    for (VHAIPathArea* area : noted) {
        VHAIContinent* const continent =
            gContinentManager != nullptr ? gContinentManager->GetContinentByID(area->mContinentID)
                                         : nullptr;
        if (continent == nullptr)
            continue;
        std::vector<uint16_t>& ids = continent->mGroupIDs[type - 1];
        // Several areas of the group can lie on one continent, so the id is looked for before it
        // is added.
        if (std::find(ids.begin(), ids.end(), mGroupCounter) == ids.end())
            ids.push_back(mGroupCounter);
    }
}

void VHAIAStarPathAreaGoal::CreateAreas()
{
    // Group mode builds no new object: it raises the counter first, so the new number is the one
    // written to the areas and continents.
    if (mGroupType != 0) {
        ++mGroupCounter;
        AssignKindIDs();
    } else {
        VHAIPathArea* const area = new VHAIPathArea();
        area->mPathAreaID = mNextPathAreaID;
        area->mContinentID = mContinentID;
        area->mTileKind = mTileKind;
        area->mWallID = mTileKind == kVHTileKindBlocked ? mBlockingUnitID : -1;
        area->Create(mTiles);
        if (!mPathAreas.emplace(mNextPathAreaID, area).second)
            delete area;
        ++mNextPathAreaID;
        // A resource area also yields a forest over the same tiles, with its own id sequence.
        // Counts of 5, 2 and 0 give a total of 7; UpdateResourceKind runs after the counts are
        // filled in.
        if (mTileKind == kVHTileKindResource) {
            VHAIForest* const forest = new VHAIForest();
            forest->mForestID = mNextForestID;
            forest->mContinentID = mContinentID;
            forest->Create(mTiles);
            for (long kind = 0; kind < 3; ++kind)
                forest->mTreeCounts[kind] = static_cast<int64_t>(mResourceCounts[kind]);
            forest->mTreeCount =
                static_cast<long>(mResourceCounts[0] + mResourceCounts[1] + mResourceCounts[2]);
            forest->UpdateResourceKind();
            if (!mForests.emplace(mNextForestID, forest).second)
                delete forest;
            ++mNextForestID;
        }
    }
    // Uses the bounds grown tile by tile, as group mode has no area object whose hull could be
    // read.
    mStorage->SetRegion(mBounds.mTop, mBounds.mLeft, mBounds.mRight, mBounds.mBottom);
    mTiles.clear();
    mCount = 0;
    mResourceCounts[0] = mResourceCounts[1] = mResourceCounts[2] = 0;
    // Zero in mClass and mContinentID is what makes the next tile a first tile in group mode and
    // area mode respectively.
    mClass = 0;
    mContinentID = 0;
    mTileKind = 0;
    mBlockingUnitID = -1;
}

// ---- Path sub-sectors.

void VHAIAStarPathSectorGoal::GrowBounds(long x, long y)
{
    Grow(mBounds, false, x, y);
}

bool VHAIAStarPathSectorGoal::AcceptTile(long x, long y, bool)
{
    VHTile* const tile = mMap != nullptr ? mMap->GetTileAtLocation(x, y) : nullptr;
    if (tile == nullptr)
        return false;
    if (mCount == 0)
        mBounds = U2DRectangle<long>(y, x, x, y);
    // Outside repair mode the flood follows the finished path-area labels; in repair mode it
    // classifies the tiles afresh from terrain and units.
    if (mRepairMode == 0) {
        if (mPathAreaLabels == nullptr || mPathAreaLabels->mLabels == nullptr ||
            !mPathAreaLabels->InGrid(x, y))
            return false;
        const uint16_t label = mPathAreaLabels->LabelAt(x, y);
        if (mPathAreaID != 0) {
            // Sector bounds cut a path area into sub-sectors: a tile with the right label is still
            // refused once it lies outside the sector.
            if (label != mPathAreaID || !mSectorBounds.Contains(U2DPoint<long>(x, y)))
                return false;
        } else {
            mPathAreaID = label;
            const VHAIPathArea* const area =
                gContinentManager != nullptr ? gContinentManager->GetPathAreaByID(label) : nullptr;
            mContinentID = area != nullptr ? area->mContinentID : 0;
            mAreaTileKind = area != nullptr ? area->mTileKind : 0;
            const int64_t kind = mAreaTileKind;
            // Resources and the shallow and water kinds keep the corner rule although they may
            // fall in the range from cliffs to gate; the other kinds in that range switch it off.
            if (kind < kVHTileKindCliffs || kind > kVHTileKindGate)
                mMachine->mCornerRule = 1;
            else if (kind == kVHTileKindResource ||
                     (kind >= kVHTileKindShallow && kind <= kVHTileKindWaterPositive))
                mMachine->mCornerRule = 1;
            else
                mMachine->mCornerRule = 0;
        }
    } else if (!ClassifyTile(tile, static_cast<unsigned long>(x), static_cast<unsigned long>(y),
                             false)) {
        return false;
    }
    ++mCount;
    GrowBounds(x, y);
    return true;
}

bool VHAIAStarPathSectorGoal::ClassifyTile(VHTile*, unsigned long ux, unsigned long uy, bool)
{
    const long x = static_cast<long>(ux);
    const long y = static_cast<long>(uy);
    // The tile is looked up again from the coordinates; the tile argument is not used.
    VHTile* const tile = mMap != nullptr ? mMap->GetTileAtLocation(x, y) : nullptr;
    const VHAIContinent* const continent = ContinentOf(x, y);
    if (tile == nullptr || continent == nullptr)
        return false;
    const int64_t value = tile->mTileValue;
    const U2DPoint<long> p(x, y);
    if (mContinentID != 0) {
        if (continent->mContinentKind != mContinentKind || continent->mContinentID != mContinentID)
            return false;
        if (!VHAIPathAreaTileRule(tile, mTileKind, value, mBlockingUnitID, mBlockingPlayer,
                                  nullptr))
            return false;
        if (!mSectorBounds.Contains(p))
            return false;
    } else {
        mMachine->mCornerRule = 1;
        mContinentID = continent->mContinentID;
        mContinentKind = continent->mContinentKind;
        // Needs no null test on the manager, because the continent found above came from it.
        const VHAIPathArea* const area = gContinentManager->GetPathAreaAt(p);
        mPathAreaID = area != nullptr ? area->mPathAreaID : 0;
        // Passing false leaves the corner rule of resource tiles alone, unlike the path-area
        // flood.
        const VHAIPathAreaStart start = VHAIClassifyFirstTile(tile, mContinentKind, value, false);
        mTileKind = start.mTileKind;
        mMachine->mCornerRule = start.mCornerRule;
        mBlockingUnitID = start.mBlockingUnit;
        mBlockingPlayer = start.mBlockingPlayer;
    }
    if (mMap->IsEdgeTile(p) != (mContinentKind == kVHContinentBorder))
        return false;
    // Tiles whose recorded area is absent or of another kind are noted for repair. This comes
    // after the tests above, so a refused tile is not put on the list.
    const VHAIPathArea* const area = gContinentManager->GetPathAreaAt(p);
    if (area == nullptr || area->mTileKind != mTileKind)
        mRepairList.push_back(p);
    return true;
}

void VHAIAStarPathSectorGoal::CollectTiles()
{
    // The id is drawn before collecting because the tiles are labelled with it. When none can be
    // had, the sub-sector carries id 0.
    uint16_t id = 0;
    if (gContinentManager != nullptr && gContinentManager->NewSubSectorID(id))
        mSubSectorID = id;
    else
        mSubSectorID = 0;
    CollectInto(mTiles, mCount, mSubSectorID);
}

void VHAIAStarPathSectorGoal::CreateSubSector()
{
    VHAIPathSubSector* const subSector = new VHAIPathSubSector();
    USort(mTiles.begin(), mTiles.end(), U2DPointLess());
    subSector->mID = mSubSectorID;
    subSector->mContinentID = mContinentID;
    subSector->mPathAreaID = mPathAreaID;
    subSector->mSector = mSector;
    subSector->mTileCount = static_cast<int64_t>(mCount);
    subSector->CreateTiles(mTiles);
    // The kind comes from whichever mode filled it: fresh classification in repair mode, the
    // existing path area otherwise.
    subSector->mKind = mRepairMode != 0 ? mTileKind : mAreaTileKind;
    bool owned = false;
    if (mSector != nullptr)
        owned = mSector->mSubSectors.emplace(mSubSectorID, subSector).second;
    mSubSectors.emplace(mSubSectorID, subSector);
    // The same pointer is entered in the sector's map and in this goal's map, and it is freed only
    // if neither took it. The emplace above guarantees that the key exists, so the indexing adds
    // no entry.
    if (!owned && mSubSectors[mSubSectorID] != subSector)
        delete subSector;
    mStorage->SetRegion(mBounds.mTop, mBounds.mLeft, mBounds.mRight, mBounds.mBottom);
    mCount = 0;
    mTiles.clear();
    // Clearing the continent and path-area ids makes the next tile a first tile in repair mode and
    // label mode respectively.
    mContinentID = 0;
    mContinentKind = 0;
    mPathAreaID = 0;
    mTileKind = 0;
    mAreaTileKind = 0;
    mBlockingUnitID = -1;
    mBlockingPlayer = 0;
}
