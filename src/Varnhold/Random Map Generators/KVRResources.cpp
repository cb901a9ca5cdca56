// Resources and objects: single objects near the players and in the neutral areas, objects on
// rings around the players, gold and iron in special areas, and herds around players or in the
// neutral areas. Every placement reserves its tiles and keeps a path free to the nearest thing
// already placed for its area.
#include <cmath>

#include "ESErrorLog.h"
#include "KVRGenerator.h"
#include "UMFastMath.h"
#include "VHRMNumbers.h"
#include "VHRandomMap.h"

namespace {

// One generation at a time uses the order.
std::vector<uint64_t> gPlayerOrder;
// Counts the turns handed out and is not set back between kinds or herds, so these share one
// rotation. With 3 areas and 5 objects of a kind, the turns go to entries 0, 1, 2, 0, 1, and the
// next kind begins at entry 2.
uint64_t gPlayerOrderIndex = 0;

using Placed = std::vector<std::vector<GE2DPoint>>;

// The next area of the neutral-area order; false when there is none.
bool NextNeutralArea(VHRandomMap* map, uint64_t& area)
{
    // The order is built on first use, which needs the areas' tiles to be assigned by then. If it
    // is still empty afterwards, no neutral area has tiles.
    if (gPlayerOrder.empty())
        BuildPlayerOrder(map);
    if (gPlayerOrder.empty())
        return false;
    area = gPlayerOrder[gPlayerOrderIndex % gPlayerOrder.size()];
    ++gPlayerOrderIndex;
    // The turn is used up even when the entry does not fit the current area list.
    return area < map->mData.mPlayers.size();
}

// A random tile of the area (its point), false for an area without tiles.
bool RandomTile(VHRandomMap* map, const VHRMPlayer& area, GE2DPoint& point)
{
    const int64_t i = KVRRandomIndex(map->mData.mRandom2, static_cast<uint64_t>(area.mTileCount));
    // The index is drawn from mTileCount, so it is checked against the list itself before use.
    if (!KVRInside(i, area.mTiles.size()))
        return false;
    point = area.mTiles[static_cast<size_t>(i)];
    return true;
}

// Floors rather than casts: -0.5 gives -1, which lies outside the grid, where a cast would give
// cell 0.
int64_t CellX(const GE2DPoint& p)
{
    return KVRFloor(p.x);
}

int64_t CellY(const GE2DPoint& p)
{
    return KVRFloor(p.y);
}

bool IsStartCell(const VHRandomMap* map, int64_t x, int64_t y)
{
    for (const VHRMPlayer& area : map->mData.mPlayers) {
        if (KVRFloor(area.mStart.x) == x && KVRFloor(area.mStart.y) == y)
            return true;
    }
    return false;
}

// Entry 0 of each placed list is the area's start, the rest are things placed for it. A candidate
// must not coincide with any start, must keep the separation from things placed for any area, and
// must respect the kind's distance limits from its own start if the area belongs to a player. All
// distances are squared.
bool IsWellSpaced(const VHRandomMap* map, const Placed& placed, int64_t kind, int64_t x, int64_t y,
                  uint64_t area)
{
    if (placed.empty())
        return true;
    const GE2DPoint p(static_cast<float>(x), static_cast<float>(y));
    const VHRMPlacementLimit& limit = map->mData.mPlacementLimits[kind];
    const float separation = map->mResourceSeperation * map->mResourceSeperation;
    for (size_t i = 0; i < placed.size(); ++i) {
        for (size_t k = 0; k < placed[i].size(); ++k) {
            const float d = KVRDistanceSquared(p, placed[i][k]);
            if (k == 0) {
                if (p == placed[i][0])
                    return false;
                // Only the area's own start is tested against the limits: with limits of 100 and
                // 400 a candidate 15 away (225) passes and one 25 away (625) fails. Starts are
                // exempt from the separation test.
                if (i == area && map->mData.mPlayers[i].mNeutral == 0 &&
                    (static_cast<double>(d) < static_cast<double>(limit.mMinDistanceSquared) ||
                     static_cast<double>(d) > static_cast<double>(limit.mMaxDistanceSquared)))
                    return false;
            } else if (d < separation) {
                return false;
            }
        }
    }
    return true;
}

// Keeps a path free from the point to the nearest entry of the area's placed list (the last of
// equal distances) and adds the point to the list.
void KeepPathAndAdd(VHRandomMap* map, Placed& placed, const GE2DPoint& point, uint64_t area)
{
    if (area >= placed.size())
        return;
    std::vector<GE2DPoint>& list = placed[area];
    size_t nearest = 0;
    float best = 0.0f;
    // Must be searched before the point joins the list, or the point would be its own nearest
    // entry at distance 0.
    for (size_t i = 0; i < list.size(); ++i) {
        const float d = KVRDistanceSquared(point, list[i]);
        if (i == 0 || d <= best) {
            best = d;
            nearest = i;
        }
    }
    // The line is marked as occupied, so later placements that test this grid leave it free. Since
    // the list begins with the area's start, each new point is linked to the start directly or
    // through earlier ones.
    if (!list.empty())
        MarkLine(map->mData.mOccupiedGrid, point, list[nearest], 0.75f);
    list.push_back(point);
}

// Does no checks of its own; callers have chosen the point. Fish get tiles reserved but neither a
// path nor an entry in the placed list, so later spacing tests do not see them.
void PlaceObjectAt(VHRandomMap* map, Placed& placed, int64_t kind, const GE2DPoint& point,
                   uint64_t area)
{
    VHRandomMapData& data = map->mData;
    VHRMObject object{point.x, point.y, kind, 0};
    if (kind == kVHRMFish && map->mSpecialMap == 1) {
        const int64_t pick = VHRMRound(static_cast<float>(data.mRandom2.Generate() * 3.0));
        // Any pick other than 0 and 1 gives iron. Only the object's kind changes; the tests below
        // still use the requested kind, so the replacement gets no path either.
        object.mKind = pick == 0 ? kVHRMStone : (pick == 1 ? kVHRMGold : kVHRMIron);
    }
    if (kind == kVHRMTree) {
        // With characteristic 4 the tree takes the forest of its own tile, otherwise a random one
        // of those available. The check below comes before the object is stored, so a tree without
        // a forest reserves nothing.
        const std::vector<int64_t>& forests = data.mAvailableForests;
        const int64_t i = KVRHasCharacteristic(*map, 4)
                              ? KVRTileForestIndex(*map, CellX(point), CellY(point))
                              : KVRRandomIndex(data.mRandom2, forests.size());
        // No forest available: no tree.
        if (!KVRInside(i, forests.size()))
            return;
        object.mForest = forests[static_cast<size_t>(i)];
    }
    data.mObjects.push_back(object);
    MarkSquare(data.mOccupiedGrid, KVRFloor(point.x - 2.0f), KVRFloor(point.y - 2.0f), 4);
    if (kind != kVHRMFish)
        KeepPathAndAdd(map, placed, point, area);
}

// The deviation of a squared distance from a limit pair.
double Deviation(double d, double low, double high)
{
    // Outside the limits this is the distance to the nearer one, inside it is the distance to the
    // upper one. For limits of 100 and 400, 64 gives 36, 500 gives 100 and 225 gives 175. A
    // candidate inside the limits can need a value too, when it was refused for lying close to
    // another object.
    return std::fabs(d - (d < low ? low : high));
}

// For each object, takes the first candidate that is both valid and well spaced. If the attempts
// run out, the valid candidate with the smallest deviation is used, so the spacing may be broken
// but the site rules are not. With no valid candidate the object is left out.
void PlaceObjectsForPlayer(VHRandomMap* map, Placed& placed, int64_t kind, uint64_t area)
{
    const VHRMPlayer& owner = map->mData.mPlayers[area];
    const int64_t count = map->mResourcePerPlayer[kind];
    if (owner.mTiles.empty() || count <= 0)
        return;
    const VHRMPlacementLimit& limit = map->mData.mPlacementLimits[kind];
    for (int64_t object = 0; object < count && map->mMaxLoopCount != 0; ++object) {
        bool done = false;
        bool haveFallback = false;
        GE2DPoint fallback;
        double fallbackDeviation = 0.0;
        for (int64_t attempt = 0; attempt < map->mMaxLoopCount && !done; ++attempt) {
            GE2DPoint candidate;
            bool valid = false;
            if (kind == kVHRMFish) {
                // Fish are drawn from the map's free cells, not from the player's own tiles.
                const std::vector<GE2DPoint>& cells = map->mData.mFreeCells;
                if (cells.empty())
                    continue;
                candidate =
                    cells[static_cast<size_t>(KVRRandomIndex(map->mData.mRandom2, cells.size()))];
                valid = IsShoreSite(*map, CellX(candidate), CellY(candidate));
            } else if (RandomTile(map, owner, candidate)) {
                valid = CanPlaceResource(*map, kind, CellX(candidate), CellY(candidate));
            }
            if (!valid)
                continue;
            if (IsWellSpaced(map, placed, kind, CellX(candidate), CellY(candidate), area)) {
                PlaceObjectAt(map, placed, kind, candidate, area);
                done = true;
                continue;
            }
            const double d = static_cast<double>(KVRDistanceSquared(owner.mStart, candidate));
            const double deviation = Deviation(d, static_cast<double>(limit.mMinDistanceSquared),
                                               static_cast<double>(limit.mMaxDistanceSquared));
            if (!haveFallback || deviation < fallbackDeviation) {
                haveFallback = true;
                fallback = candidate;
                fallbackDeviation = deviation;
            }
        }
        // The fallback is still a valid site here, because nothing has been placed since it was
        // tested.
        if (!done && haveFallback)
            PlaceObjectAt(map, placed, kind, fallback, area);
    }
}

// The farther of two points from the area's start (b unless it is strictly nearer).
GE2DPoint GetFartherPoint(const VHRandomMap* map, uint64_t area, const GE2DPoint& a,
                          const GE2DPoint& b)
{
    const GE2DPoint& start = map->mData.mPlayers[area].mStart;
    // On a tie the second point wins; the caller passes the newer tile there, so later draws
    // replace equal earlier ones.
    return KVRDistanceSquared(b, start) < KVRDistanceSquared(a, start) ? a : b;
}

void PlaceObjectsNearPlayer(VHRandomMap* map, Placed& placed, int64_t kind, uint64_t area)
{
    const VHRMPlayer& owner = map->mData.mPlayers[area];
    // A special area can come up in the neutral order; its turn then passes without an object.
    if (owner.mSpecial != 0)
        return;
    // A neutral area gets one object per call, and PlaceObjects calls once for each object wanted.
    const int64_t count = owner.mNeutral != 0 ? 1 : map->mResourcePerPlayer[kind];
    for (int64_t object = 0; object < count && map->mMaxLoopCount != 0; ++object) {
        bool done = false;
        bool haveFallback = false;
        GE2DPoint fallback;
        for (int64_t attempt = 0; attempt < map->mMaxLoopCount && !done; ++attempt) {
            if (kind == kVHRMFish) {
                const std::vector<GE2DPoint>& cells = map->mData.mFreeCells;
                if (cells.empty())
                    continue;
                const GE2DPoint cell =
                    cells[static_cast<size_t>(KVRRandomIndex(map->mData.mRandom2, cells.size()))];
                // Fish need only a shore site; the spacing test is not asked.
                if (IsShoreSite(*map, CellX(cell), CellY(cell))) {
                    PlaceObjectAt(map, placed, kVHRMFish, cell, area);
                    done = true;
                }
                continue;
            }
            GE2DPoint tile;
            if (!RandomTile(map, owner, tile) ||
                !CanPlaceResource(*map, kind, CellX(tile), CellY(tile)))
                continue;
            if (IsWellSpaced(map, placed, kind, CellX(tile), CellY(tile), area)) {
                PlaceObjectAt(map, placed, kind, tile, area);
                done = true;
            } else {
                // Unlike for players, the fallback is the valid tile farthest from the area's
                // start.
                fallback = haveFallback ? GetFartherPoint(map, area, fallback, tile) : tile;
                haveFallback = true;
            }
        }
        if (!done && haveFallback)
            PlaceObjectAt(map, placed, kind, fallback, area);
    }
}

// Serves only special areas, whatever the owner. Its objects are not entered in the placed lists,
// so later placements keep off them only through the occupied grid.
void PlacePlayerObjects(VHRandomMap* map)
{
    VHRandomMapData& data = map->mData;
    for (const VHRMPlayer& area : data.mPlayers) {
        if (area.mSpecial == 0 || area.mTiles.empty())
            continue;
        int64_t made = 0;
        // The attempts are capped at 64 per object wanted, so 3 objects take at most 192 draws,
        // and a crowded area ends up with fewer.
        for (int64_t attempt = 0;
             attempt < map->mSpecialAreaObjects * 64 && made < map->mSpecialAreaObjects;
             ++attempt) {
            GE2DPoint tile;
            if (!RandomTile(map, area, tile))
                continue;
            const int64_t x = CellX(tile);
            const int64_t y = CellY(tile);
            if (IsSquareOpen(data.mInMapGrid, x, y, 1) ||
                IsAnyMaskedTileClear(data.mInMapGrid, data.mLandGrid, x, y, 1) ||
                KVRIsCellSet(data.mOccupiedGrid, x, y))
                continue;
            const int64_t kind = data.mRandom2.Generate() < 0.5 ? kVHRMGold : kVHRMIron;
            data.mObjects.push_back({tile.x, tile.y, kind, 0});
            MarkSquare(data.mOccupiedGrid, x, y, 4);
            ++made;
        }
    }
}

void PlaceObjects(VHRandomMap* map, Placed& placed, int64_t kind)
{
    for (size_t area = 0; area < map->mData.mPlayers.size(); ++area) {
        if (map->mData.mPlayers[area].mNeutral == 0)
            PlaceObjectsForPlayer(map, placed, kind, area);
    }
    for (int64_t i = 0; i < map->mResourcePerNeutralLand[kind]; ++i) {
        uint64_t area = 0;
        // Without a usable area the remaining objects of this kind are dropped.
        if (!NextNeutralArea(map, area))
            return;
        PlaceObjectsNearPlayer(map, placed, kind, area);
    }
}

// Each rule asks for one object per player, at a random angle and a distance between its two radii
// from the start.
void PlaceSpacedObjects(VHRandomMap* map, Placed& placed)
{
    VHRandomMapData& data = map->mData;
    for (size_t area = 0; area < data.mPlayers.size(); ++area) {
        if (data.mPlayers[area].mNeutral != 0)
            continue;
        const GE2DPoint start = data.mPlayers[area].mStart;
        for (const VHRMSpacingRule& rule : data.mRingResources) {
            // The kind indexes the placement limits, so a kind out of range must be skipped before
            // it gets that far.
            if (map->mMaxLoopCount == 0 || !KVRInside(rule.mKind, kVHRMResourceKinds))
                continue;
            bool done = false;
            bool haveFallback = false;
            GE2DPoint fallback;
            double fallbackDeviation = 0.0;
            const float low = static_cast<float>(rule.mMinRadius);
            const float high = static_cast<float>(rule.mMaxRadius);
            for (int64_t attempt = 0; attempt < map->mMaxLoopCount && !done; ++attempt) {
                const float angle = KVRRandomAngle(data.mRandom);
                const float distance =
                    static_cast<float>(data.mRandom.Generate()) * (high - low) + low;
                const GE2DPoint offset = KVRRotateLength(distance, angle);
                const GE2DPoint point(start.x + offset.x, start.y + offset.y);
                const int64_t x = CellX(point);
                const int64_t y = CellY(point);
                // The ring may reach beyond the map, so a drawn point can miss the grid or the
                // playable cells.
                if (!KVRIsCellSet(data.mInMapGrid, x, y))
                    continue;
                const bool valid = rule.mKind == kVHRMFish
                                       ? IsShoreSite(*map, x, y)
                                       : CanPlaceResource(*map, rule.mKind, x, y);
                if (!valid)
                    continue;
                // The kind's own distance limits apply here as well as the rule's radii. A rule
                // whose ring lies wholly outside those limits can place its object only through
                // the fallback.
                if (IsWellSpaced(map, placed, rule.mKind, x, y, area)) {
                    PlaceObjectAt(map, placed, rule.mKind, point, area);
                    done = true;
                    continue;
                }
                const double d = static_cast<double>(KVRDistanceSquared(start, point));
                // Picks the radius to compare with, which is squared below to match d. With radii
                // 10 and 20, d = 225 is measured against 400 and deviates by 175, so among points
                // within the ring the outermost is preferred.
                const double b = d < static_cast<double>(low) * static_cast<double>(low)
                                     ? static_cast<double>(low)
                                     : static_cast<double>(high);
                const double deviation = std::fabs(d - b * b);
                if (!haveFallback || deviation < fallbackDeviation) {
                    haveFallback = true;
                    fallback = point;
                    fallbackDeviation = deviation;
                }
            }
            if (!done && haveFallback)
                PlaceObjectAt(map, placed, rule.mKind, fallback, area);
        }
    }
}

// Half the side of a square with room for the herd, plus one spare cell: 16 animals give 4 * 0.5 +
// 1 = 3, a square of 36 cells. A count of 0 or less gives 1, which keeps the root defined.
int64_t HerdReach(const VHRMResourceKind& herd)
{
    const float root = std::sqrt(static_cast<float>(herd.mCount > 0 ? herd.mCount : 0));
    return VHRMRound(root * 0.5f) + 1;
}

bool IsGoodResourceSite(const VHRandomMap* map, const VHRMResourceKind& herd, int64_t r, int64_t x,
                        int64_t y)
{
    const VHRandomMapData& data = map->mData;
    if (IsStartCell(map, x, y))
        return false;
    if (!AreAllMasked(data.mInMapGrid, data.mOccupiedGrid, x, y, r))
        return false;
    // Must come before the height is read; the height grid is taken as square, so one size serves
    // both indices.
    if (!KVRInside(x, data.mHeights.size()) || !KVRInside(y, data.mHeights.size()))
        return false;
    const float h = data.mHeights[static_cast<size_t>(x)][static_cast<size_t>(y)];
    // The negated form also refuses a height that is NaN.
    if (!(h >= map->mLandElevationThreshold && h <= map->mMaxResourceElevation))
        return false;
    // The margins are never smaller than the herd's reach, so that the whole square around the
    // site keeps to them, not just its middle.
    const int64_t edge = map->mResourceToEdgeDistance > r ? map->mResourceToEdgeDistance : r;
    const int64_t water = map->mResourceToWaterDistance > r ? map->mResourceToWaterDistance : r;
    if (IsSquareOpen(data.mInMapGrid, x, y, edge) ||
        IsAnyMaskedTileClear(data.mInMapGrid, data.mLandGrid, x, y, water))
        return false;
    // The square of side 2r, less its steep cells, must hold the herd. With 16 animals and r = 3,
    // up to 20 of the 36 cells may be steep.
    return herd.mCount <= 4 * r * r - CountSteepCells(*map, x, y, r);
}

// Adds one animal of the herd as a feature, reserves its tiles and links it to its area.
void PlaceResource(VHRandomMap* map, Placed& placed, const VHRMResourceKind& herd,
                   const GE2DPoint& point, uint64_t area)
{
    VHRandomMapData& data = map->mData;
    VHRMFeature feature;
    feature.mAngle = KVRRandomAngle(data.mRandom);
    // Shifts the animal by up to 0.375 each way. PlaceResourcesNear passes cell centres, so it
    // stays in its cell, between 0.125 and 0.875 across. The reservation and the path below use
    // the unshifted point.
    feature.mX = (static_cast<float>(data.mRandom.Generate()) - 0.5f) * 0.75f + point.x;
    feature.mY = (static_cast<float>(data.mRandom.Generate()) - 0.5f) * 0.75f + point.y;
    feature.mUnitType = herd.mUnitType;
    feature.mOwnerArea = static_cast<int64_t>(area);
    feature.mWorld = 1;
    feature.mInRing = 0;
    feature.mAbsolute = 1;
    data.mFeatures.push_back(feature);
    MarkSquare(data.mOccupiedGrid, KVRFloor(point.x - 2.0f), KVRFloor(point.y - 2.0f), 4);
    KeepPathAndAdd(map, placed, point, area);
}

// The cells are gathered once, before any animal is placed. Each animal marks the tiles around it,
// so testing the grid again for each one would drive the herd apart or leave it short.
void PlaceResourcesNear(VHRandomMap* map, Placed& placed, const VHRMResourceKind& herd, int64_t x,
                        int64_t y, int64_t r, uint64_t area)
{
    const VHRandomMapData& data = map->mData;
    const int64_t last = static_cast<int64_t>(map->mGridSize) - 1;
    // Keeps the scan within the grid when the reach crosses its edge.
    const auto clamp = [last](int64_t v) { return v < 0 ? 0 : (v > last ? last : v); };
    std::vector<GE2DPoint> candidates;
    for (int64_t i = clamp(x - r); i <= clamp(x + r); ++i) {
        for (int64_t j = clamp(y - r); j <= clamp(y + r); ++j) {
            if (KVRIsCellSet(data.mInMapGrid, i, j) && !KVRIsCellSet(data.mOccupiedGrid, i, j) &&
                !IsSteep(*map, i, j))
                candidates.emplace_back(static_cast<float>(i) + 0.5f, static_cast<float>(j) + 0.5f);
        }
    }
    // A herd with too few free cells is cut down to their number, which also keeps the list from
    // running empty during the draws.
    const int64_t count = herd.mCount < static_cast<int64_t>(candidates.size())
                              ? herd.mCount
                              : static_cast<int64_t>(candidates.size());
    for (int64_t k = 0; k < count; ++k) {
        const int64_t pick = KVRRandomIndex(map->mData.mRandom2, candidates.size());
        PlaceResource(map, placed, herd, candidates[static_cast<size_t>(pick)], area);
        // Taking the cell out stops two animals from sharing it.
        candidates.erase(candidates.begin() + pick);
    }
}

// Looks for one site at the herd's distance from the start and sets the whole herd there. There is
// no fallback: if no attempt finds a good site, the player goes without this herd.
void PlaceResourceAroundPlayer(VHRandomMap* map, Placed& placed, const VHRMResourceKind& herd,
                               uint64_t area)
{
    VHRandomMapData& data = map->mData;
    const int64_t r = HerdReach(herd);
    const GE2DPoint start = data.mPlayers[area].mStart;
    const float low = static_cast<float>(herd.mMinDistance);
    const float high = static_cast<float>(herd.mMaxDistance);
    for (int64_t attempt = 0; attempt < map->mMaxLoopCount; ++attempt) {
        const float angle = KVRRandomAngle(data.mRandom);
        const float distance = static_cast<float>(data.mRandom.Generate()) * (high - low) + low;
        const GE2DPoint offset = KVRRotateLength(distance, angle);
        const GE2DPoint point(start.x + offset.x, start.y + offset.y);
        if (point.x < 0.0f || point.y < 0.0f)
            continue;
        const int64_t x = CellX(point);
        const int64_t y = CellY(point);
        if (IsGoodResourceSite(map, herd, r, x, y)) {
            PlaceResourcesNear(map, placed, herd, x, y, r, area);
            return;
        }
    }
}

// Sets one herd in the next neutral area. The turn is used up even if no site is found there, and
// special areas are not passed over here.
void PlaceResourceKind(VHRandomMap* map, Placed& placed, const VHRMResourceKind& herd)
{
    uint64_t area = 0;
    if (!NextNeutralArea(map, area))
        return;
    const int64_t r = HerdReach(herd);
    const VHRMPlayer& owner = map->mData.mPlayers[area];
    for (int64_t attempt = 0; attempt < map->mMaxLoopCount; ++attempt) {
        GE2DPoint tile;
        if (!RandomTile(map, owner, tile))
            continue;
        if (IsGoodResourceSite(map, herd, r, CellX(tile), CellY(tile))) {
            PlaceResourcesNear(map, placed, herd, CellX(tile), CellY(tile), r, area);
            return;
        }
    }
}

// The first herd with the id, or null. The pointer leads into mHerds and holds only while that
// list is unchanged.
const VHRMResourceKind* FindHerd(const VHRandomMap* map, int64_t id)
{
    for (const VHRMResourceKind& herd : map->mData.mHerds) {
        if (herd.mId == id)
            return &herd;
    }
    return nullptr;
}

// The herd of a slot for one served area: a random one of the random herd set, or the slot's.
const VHRMResourceKind* SlotHerd(VHRandomMap* map, const VHRMResourceSlot& slot)
{
    if (slot.mRandom == 0)
        return FindHerd(map, slot.mHerd);
    const std::vector<int64_t>& set = map->mData.mRandomHerdSet;
    const int64_t i = KVRRandomIndex(map->mData.mRandom2, set.size());
    // The set holds herd ids, not positions. An index outside the set or an id without a herd
    // gives null, and the caller skips that area.
    return KVRInside(i, set.size()) ? FindHerd(map, set[static_cast<size_t>(i)]) : nullptr;
}

void PlaceResources(VHRandomMap* map, Placed& placed)
{
    const std::vector<VHRMResourceSlot> slots = map->mData.mHerdSlots;
    for (const VHRMResourceSlot& slot : slots) {
        if (slot.mPerPlayer == 0) {
            if (const VHRMResourceKind* const herd = SlotHerd(map, slot))
                PlaceResourceKind(map, placed, *herd);
            continue;
        }
        for (size_t area = 0; area < map->mData.mPlayers.size(); ++area) {
            if (map->mData.mPlayers[area].mNeutral != 0)
                continue;
            // Asked anew for each player, so a random slot can give different herds to different
            // players.
            if (const VHRMResourceKind* const herd = SlotHerd(map, slot))
                PlaceResourceAroundPlayer(map, placed, *herd, area);
        }
    }
}

} // namespace

// Later steps work with the tiles that earlier ones left free: special areas first, then each kind
// in number order, the ring rules, and the herds last. Changing the order changes both the
// reservations and the random draws, and so the whole result.
int64_t KVRGenerateResources(VHRandomMap* map)
{
    Placed placed;
    // One list per area, in the order of mPlayers and beginning with the start. IsWellSpaced and
    // KeepPathAndAdd depend on both.
    for (const VHRMPlayer& area : map->mData.mPlayers)
        placed.push_back({area.mStart});
    PlacePlayerObjects(map);
    for (int64_t kind = 0; kind < static_cast<int64_t>(kVHRMResourceKinds); ++kind)
        PlaceObjects(map, placed, kind);
    PlaceSpacedObjects(map, placed);
    PlaceResources(map, placed);
    return 0;
}

// Orders the neutral areas for taking turns, switching between inner and outer ones and tending to
// put each far from the one before. It begins with a random inner area, or an outer one if there
// are no inner ones.
void BuildPlayerOrder(VHRandomMap* map)
{
    gPlayerOrder.clear();
    const std::vector<VHRMPlayer>& areas = map->mData.mPlayers;
    std::vector<uint64_t> lists[2]; // 0 outer, 1 inner
    for (size_t i = 0; i < areas.size(); ++i) {
        // Areas without tiles are left out, since no random tile could be drawn for them.
        if (areas[i].mNeutral == 0 || areas[i].mTiles.empty())
            continue;
        lists[areas[i].mOuter != 0 ? 0 : 1].push_back(i);
    }
    if (lists[0].empty() && lists[1].empty())
        return;
    int from = lists[1].empty() ? 0 : 1;
    {
        std::vector<uint64_t>& list = lists[from];
        const int64_t i = KVRRandomIndex(map->mData.mRandom2, list.size());
        gPlayerOrder.push_back(list[static_cast<size_t>(i)]);
        list.erase(list.begin() + i);
    }
    from = 1 - from;
    while (!lists[0].empty() || !lists[1].empty()) {
        // When one list runs out the other supplies the rest: three inner and one outer area give
        // inner, outer, inner, inner.
        if (lists[from].empty())
            from = 1 - from;
        std::vector<uint64_t>& list = lists[from];
        const GE2DPoint& last = areas[gPlayerOrder.back()].mStart;
        // Below any squared distance, so the first candidate is taken even at distance 0.
        double threshold = -1.0;
        size_t choice = 0;
        for (size_t k = 0; k < list.size(); ++k) {
            const double d = static_cast<double>(KVRDistanceSquared(areas[list[k]].mStart, last));
            if (d > threshold) {
                choice = k;
                // Lowers the bar by up to half the distance, so a nearer area later in the list
                // can still win. A first distance of 100 with a draw of 0.6 sets the bar at 70,
                // and a following 80 beats it. A number is drawn only when a candidate is taken.
                threshold = d - 0.5 * map->mData.mRandom.Generate() * d;
            }
        }
        gPlayerOrder.push_back(list[choice]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(choice));
        from = 1 - from;
    }
}

// Needed between maps: NextNeutralArea builds an order only when none exists, so without this the
// old map's order and turn count would carry over.
void ResetPlayerOrder()
{
    gPlayerOrder.clear();
    gPlayerOrderIndex = 0;
}

const std::vector<uint64_t>& KVRGetPlayerOrder()
{
    // A reference to the live list: it changes with the next build or reset, and it is empty until
    // a neutral area has been asked for or the order built directly.
    return gPlayerOrder;
}
