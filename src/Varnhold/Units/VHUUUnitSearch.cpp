/*
 * Collects units into a caller's vector by place, owner or type, and walks players' unit lists for
 * a visitor. Place searches take one of two paths: CollectFromRegions scans cells of the map's
 * unit region grid, while the tile searches follow the unit lists that hang from the tiles. Either
 * path can meet a large unit more than once, so both can finish with a sort by id and a pass that
 * drops repeats, ascending for the grid and descending for the tiles. Some functions clear the
 * vector first and others append, and the result is either the vector's whole size or just the
 * number added, so check both before swapping one search for another.
 */
#include "VHUUUnitSearch.h"

#include <algorithm>
#include <cmath>

#include "GERectangle.h"
#include "UMFastMath.h"
#include "UPrefetch.h"
#include "USort.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHTile.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHWorld.h"

namespace {

VHMap* WorldMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

bool IsMultiTile(const VHUnit* unit)
{
    return unit->mUnitClass != nullptr && unit->mUnitClass->mTileSize > 1;
}

// The ceiling of a coordinate: rounded to the nearest, plus one when below the value.
long CeilToTile(float value)
{
    // 2.25 floors to 2, which is below the value, so the result is 3; 3.0 floors to 3 and stays 3.
    // The marker for an unusable value is returned as it is, because adding one to it would turn
    // it into an ordinary number.
    const long floor = VHFloorToTile(value);
    if (floor == -2147483648L)
        return floor;
    return static_cast<float>(floor) < value ? floor + 1 : floor;
}

// Whole tiles of a radius: rounded to the nearest, ties to even; a value that names no tile gives
// -1.
long RoundRadius(float radius)
{
    // Written as a negated comparison so that a value that is no number, for which every
    // comparison is false, also ends in -1. With the default rounding mode 2.5 gives 2 and 3.5
    // gives 4.
    if (!(std::fabs(radius) < 2147483648.0f))
        return -1;
    return static_cast<long>(std::nearbyint(radius));
}

// Shared body of the grid searches. The vector is not cleared here, and the result counts entries
// that were already in it. Callers that need an empty start clear it themselves.
template <typename Screen>
long CollectFromRegions(const U2DRectangle<long>& area, VHUnitList& units, const Screen& screen,
                        bool sortById)
{
    VHMap* const map = WorldMap();
    const RTSRegionTable<VHComplexUnit*>* const table =
        map != nullptr ? map->mUnitRegionTable : nullptr;
    // The cell size is the divisor of the bounds below, so a table with size zero is treated like
    // a missing one.
    if (table == nullptr || table->mCellSize == 0)
        return static_cast<long>(units.size());
    const long cell = static_cast<long>(table->mCellSize);
    const long columns = static_cast<long>(table->mColumns);
    const long rows = static_cast<long>(table->mRows);
    // Cells inside the grid only: negative tiles belong to no cell.
    const long firstColumn = std::max(0L, area.mLeft) / cell;
    // Integer division rounds towards zero, so a right edge of -3 would land in cell 0; the
    // explicit -1 makes the loop empty instead. With cells of 16 tiles, an area from 20 to 40
    // scans columns 1 to 2.
    const long lastColumn = std::min(columns - 1, area.mRight < 0 ? -1 : area.mRight / cell);
    const long firstRow = std::max(0L, area.mBottom) / cell;
    const long lastRow = std::min(rows - 1, area.mTop < 0 ? -1 : area.mTop / cell);
    bool multiTile = false;
    for (long column = firstColumn; column <= lastColumn; ++column) {
        for (long row = firstRow; row <= lastRow; ++row) {
            // Cells are stored row after row although the walk goes column by column: in a grid of
            // 10 columns, row 2 and column 3 is entry 23. Swapping the two loops would change the
            // order of unsorted results.
            const std::vector<VHComplexUnit*>& list =
                table->mCells[static_cast<unsigned long>(row) * table->mColumns +
                              static_cast<unsigned long>(column)];
            for (auto entry = list.rbegin(); entry != list.rend(); ++entry) {
                VHComplexUnit* const unit = *entry;
                const U2DPoint<long> tile(static_cast<long>(unit->mTileX),
                                          static_cast<long>(unit->mTileY));
                // A cell usually reaches beyond the area, so the unit's own tile is tested as
                // well. For a large unit that one tile decides, not the rest of its footprint.
                if (!area.Contains(tile) || !screen(unit))
                    continue;
                units.push_back(unit);
                multiTile = multiTile || IsMultiTile(unit);
            }
        }
    }
    // Removing repeats needs equal ids side by side, hence the sort first. Both steps cover the
    // whole vector, including entries from before the call. If just one-tile units were met, the
    // cell order stays; without sortById a large unit listed in several cells stays repeated.
    if (sortById && multiTile) {
        USort(units.begin(), units.end(), VHUUUnitIDLess());
        units.erase(std::unique(units.begin(), units.end(), VHUUUnitIDEqual()), units.end());
    }
    return static_cast<long>(units.size());
}

// Appends the units of the tiles, first tile first, in each tile's list order, that the test
// accepts; tiles off the map are skipped. Returns the number appended (0 without a map).
template <typename Accept>
long AppendTileUnits(const VHTileList& tiles, VHUnitList& units, Accept accept)
{
    const VHMap* const map = WorldMap();
    if (map == nullptr)
        return 0;
    long added = 0;
    for (const U2DPoint<long>& point : tiles) {
        const VHTile* const tile = map->GetTileAtLocation(point);
        if (tile == nullptr)
            continue;
        // A unit listed on several of the given tiles is offered to the test, and counted, once
        // per listing.
        for (const RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
            if (accept(node->mUnit)) {
                units.push_back(node->mUnit);
                ++added;
            }
        }
    }
    return added;
}

// Visits a player's units in list order, then (when asked) its pending units.
void VisitUnitsOf(VHPlayer* player, VHUUUnitFunctor* functor, bool includePending)
{
    // The complex view is read after ApplyToUnit returns, so ApplyToUnit must leave the unit
    // alive. Apply comes last and nothing of the unit is read after it.
    const auto visit = [functor](RTSUnit* unit) {
        functor->ApplyToUnit(unit);
        VHComplexUnit* const complex = static_cast<VHUnit*>(unit)->mComplexUnit;
        if (complex != nullptr)
            functor->Apply(complex);
    };
    for (RTSUnit* unit = player->GetFirstUnit(); unit != nullptr;) {
        // The link is taken before the visit, so a visit may unlink the current unit without
        // breaking the walk. The saved next unit has to survive the visit.
        RTSUnit* const next = unit->mNextInPlayer;
        // The list's units lie scattered through memory: the next one is asked for while this
        // one is visited (see UPrefetch).
        if (next != nullptr) {
            UPrefetch(next);
            // Just the address of the member is formed here, so nothing is read yet; the member
            // can lie on another cache line than the start of the unit.
            UPrefetch(&static_cast<VHUnit*>(next)->mComplexUnit);
        }
        visit(unit);
        unit = next;
    }
    if (includePending) {
        // The pending units are walked in place, not from a copy, so a visitor must not add or
        // remove entries meanwhile.
        for (RTSUnit* const unit : player->mPendingUnits) {
            if (unit != nullptr)
                visit(unit);
        }
    }
}

} // namespace

bool VHUUCircleScreen::operator()(const VHUnit* unit) const
{
    GE3DPoint position;
    unit->GetPosition(position);
    const float dx = position.x - mCentre.x;
    const float dy = position.y - mCentre.y;
    // Comparing squares saves the root, and the rim counts as inside. For radius 3 an offset of
    // (2, 2) gives 8 against 9 and passes, while (3, 1) gives 10 and fails. Height plays no part.
    return dx * dx + dy * dy <= mRadiusSquared;
}

bool VHUUUnitIDLess::operator()(const VHUnit* a, const VHUnit* b) const
{
    // Narrowed in the same way as in VHUUUnitIDEqual, so ids that count as equal there end up next
    // to each other after a sort, which std::unique relies on.
    return static_cast<uint32_t>(a->mUnitID) < static_cast<uint32_t>(b->mUnitID);
}

bool VHUUUnitIDEqual::operator()(const VHUnit* a, const VHUnit* b) const
{
    return static_cast<uint32_t>(a->mUnitID) == static_cast<uint32_t>(b->mUnitID);
}

bool VHUUUnitIDGreater::operator()(const VHUnit* a, const VHUnit* b) const
{
    return static_cast<uint32_t>(a->mUnitID) > static_cast<uint32_t>(b->mUnitID);
}

bool VHUUAngleLess::operator()(const VHUnit* a, const VHUnit* b) const
{
    // The angle runs from the +y axis towards -x: a unit due +x of the reference gives minus a
    // quarter turn, due +y gives 0 and due -x gives plus a quarter turn, so a sort yields them in
    // that order. Units on the same bearing compare as equal, whatever their distance.
    const auto heading = [this](const VHUnit* unit) {
        return UMArcTan2(static_cast<float>(-(unit->mTileX - mReference->mTileX)),
                         static_cast<float>(unit->mTileY - mReference->mTileY));
    };
    return heading(a) < heading(b);
}

long VHGetUnitsInRectangle(const U2DRectangle<long>& area, VHUnitList& units,
                           const VHUUCircleScreen& screen, bool sortById)
{
    return CollectFromRegions(area, units, screen, sortById);
}

long VHGetUnitsInRectangle(const U2DRectangle<long>& area, VHUnitList& units,
                           const VHAnyUnit& screen, bool sortById)
{
    return CollectFromRegions(area, units, screen, sortById);
}

long VHGetUnitsInRectangle(const GERectangle& rectangle, VHUnitList& units)
{
    const long left = VHFloorToTile(rectangle.left);
    const long right = VHFloorToTile(rectangle.right);
    // Bottom and top are put in order here, so a rectangle may give its y edges either way round.
    // The x edges are taken as they are, and a left beyond the right yields no tiles.
    const long bottom = std::min(VHFloorToTile(rectangle.bottom), VHFloorToTile(rectangle.top));
    const long top = std::max(VHFloorToTile(rectangle.bottom), VHFloorToTile(rectangle.top));
    VHTileList tiles;
    // A rectangle larger than any map names no more units than the map's own tiles.
    const long side = static_cast<long>(kRTSMapMaxSide) * 2;
    // Clamping to -1 and to twice the largest map side bounds the work for a huge rectangle. The
    // surplus tiles do no harm, since the lookup in VHGetUnitsOnTiles skips tiles the map lacks.
    for (long x = std::max(left, -1L); x <= std::min(right, side); ++x) {
        for (long y = std::max(bottom, -1L); y <= std::min(top, side); ++y)
            tiles.emplace_back(x, y);
    }
    return VHGetUnitsOnTiles(tiles, units);
}

long VHGetUnitsInRadius(GE2DPoint point, float radius, VHUnitList& units)
{
    units.clear();
    const long c = RoundRadius(radius);
    if (c < 0)
        return 0;
    const long tx = VHFloorToTile(point.x);
    const long ty = VHFloorToTile(point.y);
    const float fx = point.x - static_cast<float>(tx);
    const float fy = point.y - static_cast<float>(ty);
    // One coordinate within a quarter tile of a tile border is enough to pull in the right and top
    // bounds on both axes. With radius 2, the point (10.5, 10.5) gives bounds 8 to 12 each way,
    // while (10.0, 10.5) gives 8 to 11 each way.
    const bool nearEdge = fx <= 0.25f || fx >= 0.75f || fy <= 0.25f || fy >= 0.75f;
    const long g = nearEdge ? c - 1 : c;
    const U2DRectangle<long> area(ty + g, tx - c, tx + g, ty - c);
    return CollectFromRegions(area, units, VHAnyUnit(), true);
}

long VHGetUnitsNear(const GE3DPoint& point, float radius, VHUnitList& units)
{
    units.clear();
    // The bounds are rounded outwards so that the rectangle encloses the circle, and the screen
    // then makes the exact test on positions. For (10.5, 10.5) and radius 2 they run from 8 to 13.
    const U2DRectangle<long> area(CeilToTile(point.y + radius), VHFloorToTile(point.x - radius),
                                  CeilToTile(point.x + radius), VHFloorToTile(point.y - radius));
    return CollectFromRegions(area, units, VHUUCircleScreen(point, radius), true);
}

long VHGetUnitsNearTile(const GE3DPoint& point, float radius, VHUnitList& units)
{
    units.clear();
    VHTileList tiles;
    VHGetTilesNearPoint(point, radius, tiles);
    // The returned count is ignored because the distance filter below still shrinks the vector.
    VHGetUnitsOnTiles(tiles, units);
    const float limit = radius * radius;
    // A tile can touch the circle while the unit on it stands outside, so distances are checked
    // again. A unit without a complex view is measured from the centre of its tile: on tile (12,
    // 10), seen from (10.5, 10.5) with radius 2, the square is 4 against 4 and it stays.
    const auto farther = [&point, limit](const VHUnit* unit) {
        GE3DPoint centre;
        if (unit->mComplexUnit != nullptr) {
            unit->mComplexUnit->GetPosition(centre);
        } else {
            centre.x = static_cast<float>(unit->mTileX) + 0.5f;
            centre.y = static_cast<float>(unit->mTileY) + 0.5f;
        }
        const float dx = centre.x - point.x;
        const float dy = centre.y - point.y;
        return dx * dx + dy * dy > limit;
    };
    // std::remove_if keeps the survivors in their order, so the order made by VHGetUnitsOnTiles
    // remains.
    units.erase(std::remove_if(units.begin(), units.end(), farther), units.end());
    return static_cast<long>(units.size());
}

long VHGetUnitsOn(const VHTileList& tiles, VHUnitList& units)
{
    return AppendTileUnits(tiles, units, [](const VHUnit*) { return true; });
}

long VHGetUnitsOnTiles(const VHTileList& tiles, VHUnitList& units)
{
    const VHMap* const map = WorldMap();
    if (map == nullptr)
        return static_cast<long>(units.size());
    bool multiTile = false;
    // Reading the tiles backwards is part of the result: while no large unit is met, this order
    // reaches the caller unsorted. A tile given twice then also yields its units twice.
    for (auto point = tiles.rbegin(); point != tiles.rend(); ++point) {
        const VHTile* const tile = map->GetTileAtLocation(*point);
        if (tile == nullptr)
            continue;
        for (const RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
            units.push_back(node->mUnit);
            multiTile = multiTile || IsMultiTile(node->mUnit);
        }
    }
    // One large unit is enough to re-sort the whole vector, including entries that were there
    // before the call.
    if (multiTile) {
        USort(units.begin(), units.end(), VHUUUnitIDGreater());
        units.erase(std::unique(units.begin(), units.end(), VHUUUnitIDEqual()), units.end());
    }
    return static_cast<long>(units.size());
}

long VHGetUnitsOfTypeOnTiles(const VHTileList& tiles, VHPlayer* owner, long unitType,
                             VHUnitList& units)
{
    return AppendTileUnits(tiles, units, [owner, unitType](const VHUnit* unit) {
        // A null owner matches units that have no player; units without a class never match.
        return unit->mPlayer == owner && unit->mUnitClass != nullptr &&
               unit->mUnitClass->mUnitType == unitType;
    });
}

long VHGetUnitsInFan(const GE2DPoint& origin, float radius, float startAngle, float endAngle,
                     long count, VHUnitList& units)
{
    VHTileList tiles;
    // The fan's list arrives sorted and free of repeated tiles, so the order of the units does not
    // depend on the order in which the rays were drawn. The vector is not cleared.
    VHGetFanTiles(origin, radius, startAngle, endAngle, count, tiles);
    return VHGetUnitsOnTiles(tiles, units);
}

VHUnit* VHGetTileUnitOfType(const U2DPoint<long>& point, unsigned long unitType)
{
    const VHMap* const map = WorldMap();
    const VHTile* const tile = map != nullptr ? map->GetTileAtLocation(point) : nullptr;
    if (tile == nullptr)
        return nullptr;
    for (const RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
        VHUnit* const unit = node->mUnit;
        const VHUnitClass* const unitClass = unit->mUnitClass;
        if (unitClass == nullptr)
            continue;
        // A farm resource is accepted even with no hit points left, while other classes need at
        // least one.
        if ((unit->mHitPoints > 0 || unitClass->mIsFarmResource) &&
            unitClass->mUnitType == static_cast<int64_t>(unitType))
            return unit;
    }
    return nullptr;
}

long VHGetPlayerUnitsOfType(long unitType, long playerSlot, VHUnitList& units)
{
    VHPlayer* const player = gWorld != nullptr ? gWorld->GetPlayer(playerSlot) : nullptr;
    if (player == nullptr)
        return 0;
    long added = 0;
    for (RTSUnit* unit = player->GetFirstUnit(); unit != nullptr; unit = unit->mNextInPlayer) {
        VHUnit* const gameUnit = static_cast<VHUnit*>(unit);
        if (gameUnit->mUnitClass != nullptr && gameUnit->mUnitClass->mUnitType == unitType) {
            units.push_back(gameUnit);
            ++added;
        }
    }
    return added;
}

void VHForEachPlayersUnit(VHUUUnitFunctor* functor)
{
    if (gWorld == nullptr || functor == nullptr)
        return;
    // The player count includes slot 0, which the loop leaves out: with a count of 5, slots 1 to 4
    // are visited. The cap keeps the slot number within the world's slots, and empty slots are
    // passed over.
    const long count =
        static_cast<long>(std::min<uint64_t>(gWorld->mNumPlayers, kRTSWorldPlayerSlots));
    for (long slot = 1; slot < count; ++slot) {
        if (VHPlayer* const player = gWorld->GetPlayer(slot))
            VisitUnitsOf(player, functor, false);
    }
}

void VHForEachUnitOf(VHPlayer* player, VHUUUnitFunctor* functor, bool includePending)
{
    if (player != nullptr && functor != nullptr)
        VisitUnitsOf(player, functor, includePending);
}

void VHGetSelectionBounds(const VHUnitList& units, GERectangle& bounds, long domain)
{
    if (units.empty())
        return;
    const auto tilePoint = [](const VHUnit* unit) {
        return GE2DPoint(static_cast<float>(unit->mTileX), static_cast<float>(unit->mTileY));
    };
    // Starts as a single point, so one unit gives a rectangle without area. Units on tiles (3, 8)
    // and (7, 5) give 3 to 7 in x and 5 to 8 in y. Tile coordinates are used, not positions or
    // footprints.
    bounds = GERectangle(tilePoint(units.front()));
    for (size_t i = 1; i < units.size(); ++i) {
        VHUnit* const unit = units[i];
        const VHUnitClass* const unitClass = unit->mUnitClass;
        // A unit without a class suits every domain. Land is tested as being unable to enter deep
        // water, so a unit that can move on both counts for domain 2 and not for domain 1.
        bool suits = true;
        if (unitClass != nullptr) {
            if (domain == 3)
                suits = unitClass->CanMoveOnTerrain(unit, kRTSTerrainSpace);
            else if (domain == 2)
                suits = unitClass->CanMoveOnTerrain(unit, kRTSTerrainDeepWater);
            else if (domain == 1)
                suits = !unitClass->CanMoveOnTerrain(unit, kRTSTerrainDeepWater);
        }
        if (suits)
            bounds.Extend(tilePoint(unit));
    }
}

float VHGetDistanceSquared(VHComplexUnit* a, VHComplexUnit* b)
{
    GE3DPoint pa;
    GE3DPoint pb;
    // Both units must exist, as neither pointer is tested. The result stays squared, so compare it
    // with a squared range.
    a->GetPosition(pa);
    b->GetPosition(pb);
    const float dx = pb.x - pa.x;
    const float dy = pb.y - pa.y;
    return dx * dx + dy * dy;
}

long VHGetTownCenterLastRing(long* tileSize)
{
    const VHUnitClass* const townCenter = VHGetUnitClass(52);
    // The caller receives the real size, or 0 when the class is missing; the minimum applies just
    // to the ring. Size 4 gives 4 x 4 - 1 = 15, while size 3 or a missing class gives 8.
    const long size = townCenter != nullptr ? static_cast<long>(townCenter->mTileSize) : 0;
    if (tileSize != nullptr)
        *tileSize = size;
    const long s = size < 4 ? 3 : size;
    return s * s - 1;
}
