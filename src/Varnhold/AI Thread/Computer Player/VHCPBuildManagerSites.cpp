// The build manager's site search: the search for each kind of building, the common site test
// CanBuildAt and the near queries over the player's units. Every search stops at the first site
// that passes, in the fixed order of its rings and lists. The block test of a search reads a
// summed-area table of the tiles blocked for the class, made once per search.
#include "VHCPBuildManager.h"

#include <algorithm>
#include <functional>

#include "RTSTile.h"
#include "USort.h"
#include "VHAEManager.h"
#include "VHAIChokePoints.h"
#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHCPCivilizationManager.h"
#include "VHCPResourceCenter.h"
#include "VHCPRounding.h"
#include "VHCPUnitManager.h"
#include "VHCPWallManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHInfluenceTable.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHSimulationHost.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUCBuilding.h"
#include "VHUUFootprints.h"
#include "VHUUTileGeometry.h"
#include "VHUUUnitSearch.h"
#include "VHUnitClass.h"
#include "VHTown.h"
#include "VHWorld.h"

namespace {

// Overridable (computer player): these members forward through their slots to their own
// bodies.
VHModOverridable* const sCanBuildAtSlot = VHModMemberSlot<&VHCPBuildManager::CanBuildAtBase>::Add(
    "VHCPBuildManager::CanBuildAt", kVHOverridableComputerPlayer);

// The build manager's site searches are overridable: the members forward through their slots.
VHModOverridable* const sFindSiteSlot = VHModMemberSlot<&VHCPBuildManager::FindSiteBase>::Add(
    "VHCPBuildManager::FindSite", kVHOverridableComputerPlayer);
VHModOverridable* const sFindAirportSiteSlot =
    VHModMemberSlot<&VHCPBuildManager::FindAirportSiteBase>::Add(
        "VHCPBuildManager::FindAirportSite", kVHOverridableComputerPlayer);

// Class ids with a rule of their own in the searches below. They must match the indexes of
// gUnitClassTable, since ClassOf looks them up there.
constexpr long kFishingBoatChecker = 108;
constexpr long kDockClass = 36;
constexpr long kNavalYardClass = 65;
constexpr long kPlotClass = 42;
constexpr long kGranaryClass = 52;
constexpr long kAirportClass = 66;
constexpr long kRunwayClass = 240;
constexpr long kAntiAirA = 145;
constexpr long kAntiAirB = 147;
constexpr long kMineClass = 55;
// Bits of mRandomMapFlags; HasEnemyNear joins the two with a bitwise or, so either one being set
// is enough.
constexpr long kIslandMapFlag = 1;
constexpr long kThirdMapFlag = 4;
constexpr long kWonderKind = 4;

// Returns null for a negative id or one past the table. The sign is tested first because the cast
// would turn a negative id into a huge unsigned one. Every caller tests the result for null.
VHUnitClass* ClassOf(long classId)
{
    if (classId < 0 || static_cast<unsigned long>(classId) >= gUnitClassTableSize)
        return nullptr;
    return gUnitClassTable[classId];
}

// An unknown class counts as one tile, so the block arithmetic of the searches always has a size
// to work with.
long TileSizeOf(long classId)
{
    const VHUnitClass* const unitClass = ClassOf(classId);
    return unitClass != nullptr ? static_cast<long>(unitClass->mTileSize) : 1;
}

VHMap* WorldMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

// The differences are stored in 64 bits before they are multiplied, so the squares do not overflow
// where long has 32 bits. Callers compare squared values and need no root.
int64_t DistanceSquared(long x0, long y0, long x1, long y1)
{
    const int64_t dx = x0 - x1;
    const int64_t dy = y0 - y1;
    return dx * dx + dy * dy;
}

// The terrain byte itself (0 or 1 here), -1 without a tile.
long TerrainByte(long classId, long x, long y)
{
    const VHMap* const map = WorldMap();
    const VHUnitClass* const unitClass = ClassOf(classId);
    const RTSTile* const tile = map != nullptr ? map->GetTile(x, y) : nullptr;
    // The terrain type indexes mCanMoveOn, so it is checked against the array's bounds first.
    // Callers that test for a result above 0 treat a missing tile like terrain the class cannot
    // enter.
    if (tile == nullptr || unitClass == nullptr || tile->mTerrainType < 0 ||
        tile->mTerrainType >= static_cast<long>(kVHUnitClassMoveBytes))
        return -1;
    return unitClass->mCanMoveOn[tile->mTerrainType] ? 1 : 0;
}

// Without a continent manager every tile reads 0, so the comparisons in CanBuildAtBase between two
// such values still agree and the continent test lets the site through.
uint16_t ContinentAt(const U2DPoint<long>& tile)
{
    return gContinentManager != nullptr ? gContinentManager->GetContinent(tile, 2) : 0;
}

// The range of a class for the player: its own class's range (the player's improvements of it
// are kept on the class).
float RangeOf(long classId)
{
    const VHUnitClass* const unitClass = ClassOf(classId);
    return unitClass != nullptr ? unitClass->mRange : 0.0f;
}

long RoundHalfEven(double value)
{
    return static_cast<long>(VHCPRoundToInteger(value));
}

// Sorts tiles by squared distance from a point, equal distances in tile order (x, then y).
void SortByDistance(std::vector<U2DPoint<long>>& tiles, const U2DPoint<long>& from)
{
    USort(tiles.begin(), tiles.end(), [&from](const U2DPoint<long>& a, const U2DPoint<long>& b) {
        const int64_t da = DistanceSquared(a.mX, a.mY, from.mX, from.mY);
        const int64_t db = DistanceSquared(b.mX, b.mY, from.mX, from.mY);
        if (da != db)
            return da < db;
        if (a.mX != b.mX)
            return a.mX < b.mX;
        return a.mY < b.mY;
    });
}

} // namespace

// Keeps the blocked-tile table of a search alive from its first block test to the search's end.
class VHCPSiteSearch
{
public:
    explicit VHCPSiteSearch(VHCPBuildManager& manager) : mManager(manager)
    {
        // Searches nest: FindSiteBase opens one and the search it calls opens another. The depth
        // lets the inner one end without dropping the table, which is cleared when the outermost
        // object goes.
        ++mManager.mSearchDepth;
    }
    ~VHCPSiteSearch()
    {
        if (--mManager.mSearchDepth == 0)
            mManager.mBlocked.Clear();
    }
    // A copy would lower the depth in its destructor without having raised it, and the table would
    // be cleared under a running search.
    VHCPSiteSearch(const VHCPSiteSearch&) = delete;
    VHCPSiteSearch& operator=(const VHCPSiteSearch&) = delete;

private:
    VHCPBuildManager& mManager;
};

// Outside a search the block is tested directly. Inside one the table is built at the first test
// and then answers each later test for the same class. It holds one class at a time, so a test for
// another class rebuilds it. Nothing refreshes it while the search runs, so a search must not
// place or remove units between its tests.
bool VHCPBuildManager::BlockTakes(long classId, long x0, long y0, long width, long height)
{
    if (mSearchDepth == 0)
        return VHPlayerBlockTakes(mPlayer, classId, x0, y0, width, height, 0);
    if (!mBlocked.IsBuilt() || mBlocked.GetUnitType() != classId)
        mBlocked.Build(mPlayer, classId);
    return mBlocked.Takes(x0, y0, width, height);
}

// These classes go to FindProductionSite, which shares them out over the resource centres in turn.
// FindSiteBase asks only after the wonder test, so a wonder in this list would still be placed as
// a wonder.
bool VHCPBuildManager::IsProductionBuilding(long classId)
{
    switch (classId) {
    case 34:
    case 54:
    case 63:
    case 64:
    case 67:
    case 68:
    case 69:
    case 586: return true;
    default: return false;
    }
}

bool VHCPBuildManager::FindSite(long classId, U2DPoint<long>& site)
{
    return VHModMemberSlot<&VHCPBuildManager::FindSiteBase>::Call(sFindSiteSlot, this, classId,
                                                                  site);
}

// Picks the search by class. The order matters: wonders are recognised by their tech tree node,
// then the production buildings, and only then the switch over single ids. A class that none of
// them names has no site and gives false. The search object opened here keeps one blocked-tile
// table for all the passes below.
bool VHCPBuildManager::FindSiteBase(long classId, U2DPoint<long>& site)
{
    VHCPSiteSearch search(*this);
    const VHTechTreeNode* const node = NodeOfClass(classId);
    if (node != nullptr && node->GetKind() == kWonderKind) {
        // The widest free border is tried first over the whole search area, then narrower ones. A
        // far site with a border of 10 therefore wins over a near one that only has room for 8.
        for (const unsigned long margin : {10ul, 8ul, 6ul, 4ul, 2ul}) {
            if (FindWonderSite(classId, margin, site))
                return true;
        }
        return false;
    }
    if (IsProductionBuilding(classId))
        return FindProductionSite(classId, site);
    switch (classId) {
    case kDockClass:
    case kNavalYardClass: return FindShoreSite(classId, TileSizeOf(classId), site);
    case 39:
    case 43:
    case 60:
    case 62: return FindCenterSite(classId, site);
    case kPlotClass:
        // For this class no new ground is searched. The site is the tile of the first unit of the
        // class the player already has that is incomplete and has exactly 1 hit point. Without a
        // player the loop does not start.
        for (VHComplexUnit* unit = mPlayer != nullptr ? mPlayer->GetNextComplexUnit(nullptr)
                                                      : nullptr;
             unit != nullptr; unit = mPlayer->GetNextComplexUnit(unit)) {
            if (unit->mUnitClass != nullptr && unit->mUnitClass->mUnitType == kPlotClass &&
                !unit->mIsComplete && unit->mHitPoints == 1) {
                site = U2DPoint<long>(static_cast<long>(unit->mTileX),
                                      static_cast<long>(unit->mTileY));
                return true;
            }
        }
        return false;
    case 47:
    case 328:
    case 461:
    case 462:
    case 463:
    case 464:
    case 465:
    case 466: return FindTowerSite(classId, TileSizeOf(classId), site);
    case kGranaryClass: return FindGranarySite(site);
    case kAirportClass: return FindAirportSite(site);
    case kAntiAirA:
    case kAntiAirB: return FindAntiAirSite(site);
    default: return false;
    }
}

// The searches here call this member and not the base body, so an override of the slot governs
// them all. refX and refY are handed on to the override; the base body does not read them.
bool VHCPBuildManager::CanBuildAt(unsigned short continent, long classId, U2DPoint<long>& tile,
                                  long size, bool margin, bool strict, long refX, long refY)
{
    return VHModMemberSlot<&VHCPBuildManager::CanBuildAtBase>::Call(sCanBuildAtSlot, this, continent, classId, tile, size, margin, strict, refX, refY);
}

bool VHCPBuildManager::CanBuildAtBase(unsigned short continent, long classId, U2DPoint<long>& tile,
                                      long size, bool margin, bool strict, long, long)
{
    // With margin the tested block grows by one tile on each side: size 3 at (10, 10) becomes a 5
    // by 5 block from (9, 9). The later tests go on using the tile and size as given.
    const long m = margin ? 1 : 0;
    const long x = tile.mX;
    const long y = tile.mY;
    if (!BlockTakes(classId, x - m, y - m, size + 2 * m, size + 2 * m))
        return false;
    // The two shore classes are tied to the continent by what their block touches, the other
    // classes by their own tile. Classes 145 and 147 skip the continent test altogether.
    const bool shore = classId == kDockClass || classId == kNavalYardClass;
    if (shore) {
        VHTileList sides;
        // One side tile on the wanted continent is enough. The corner tiles are asked only when no
        // side touches, so a block that meets the land just diagonally still passes.
        VHGetSideTiles(x, y, size, sides);
        bool touches = false;
        for (const U2DPoint<long>& side : sides)
            touches = touches || ContinentAt(side) == continent;
        if (!touches) {
            VHTileList corners;
            VHGetCornerTiles(true, x, y, size, corners);
            for (const U2DPoint<long>& corner : corners)
                touches = touches || ContinentAt(corner) == continent;
        }
        if (!touches)
            return false;
    } else if (classId != kAntiAirA && classId != kAntiAirB) {
        if (ContinentAt(tile) != continent)
            return false;
    }
    if (HasEnemyNear(x, y))
        return false;
    // Callers that are not strict get a site that is free, on the right continent and without
    // enemies near. All the rules below shape the base and apply to strict calls only.
    if (!strict)
        return true;
    // Island maps drop two rules, the one against choke points and the one against gates. The hill
    // rule holds on every map.
    const bool islands = VHCPIsIslandMap();
    if (gContinentManager != nullptr) {
        if (!islands && gContinentManager->GetChokePointAt(tile) != nullptr)
            return false;
        if (gContinentManager->GetHillAt(tile) != nullptr)
            return false;
    }
    if (classId == kPlotClass && VHGetTileUnitOfType(tile, kMineClass) != nullptr)
        return false;
    if (OwnsUnitOf(kAirportClass) && IsNearAirportEnd(x, y, size, 2.0f))
        return false;
    // Radius 3 is compared squared: a unit 3 tiles away in a straight line gives 9 and rejects the
    // site, one at 3 by 1 tiles gives 10 and does not. Shore buildings are exempt, as their place
    // is bound to the coast.
    if (!shore && HasTownCenterNear(x, y, 3.0f))
        return false;
    if (!islands && HasGateNear(x, y, 4.0f))
        return false;
    // These classes leave before the ring walk, so they may stand where they close a passage
    // around them.
    if (classId == kPlotClass || classId == kGranaryClass || classId == kAntiAirA ||
        classId == kAntiAirB)
        return true;
    // The closed ring just outside the block, walked from its low corner.
    std::vector<U2DPoint<long>> ring;
    // The first three sides add size + 1 tiles each, the last adds size, and the push after the
    // loop adds the final one. For size 3 that is 4 + 4 + 4 + 3 + 1 = 16, the border of a 5 by 5
    // square with no corner counted twice. The tiles must stay in walking order, because the steps
    // below look for unbroken runs.
    U2DPoint<long> at(x - 1, y - 1);
    const long steps[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    for (long side = 0; side < 4; ++side) {
        const long count = side == 3 ? size : size + 1;
        for (long k = 0; k < count; ++k) {
            ring.push_back(at);
            at.mX += steps[side][0];
            at.mY += steps[side][1];
        }
    }
    ring.push_back(at);
    // The ring is judged by what can move there: class 108 for a shore building, the first citizen
    // class for the rest.
    const long checker = shore ? kFishingBoatChecker : kVHCPFirstCitizenClass;
    auto passable = [checker](const U2DPoint<long>& p) {
        return TerrainByte(checker, p.mX, p.mY) > 0;
    };
    // The ring is closed but the list has a start, so a blocked run may lie across its ends.
    // Turning to a passable tile first, then past the passable ones, puts the beginning of a
    // blocked run in front. With B blocked and P passable, BBPPPB becomes PPPBBB and then BBBPPP,
    // one run of three. The bound of one full turn ends both loops when the ring is all of one
    // sort.
    for (size_t k = 0; k < ring.size() && !passable(ring.front()); ++k)
        std::rotate(ring.begin(), ring.begin() + 1, ring.end());
    for (size_t k = 0;
         k < ring.size() && TerrainByte(checker, ring.front().mX, ring.front().mY) == 1; ++k)
        std::rotate(ring.begin(), ring.begin() + 1, ring.end());
    size_t removed = 0;
    while (!ring.empty() && !passable(ring.front())) {
        ring.erase(ring.begin());
        ++removed;
    }
    // A shore site needs at least three blocked tiles in one run, which is where its land lies,
    // and at least one tile left that the checker can use.
    if (shore && (removed <= 2 || ring.empty()))
        return false;
    // The first blocked run is gone, so a blocked tile found here belongs to a second one. The
    // building would then join two obstacles and cut the way around it, and the site is refused.
    for (const U2DPoint<long>& p : ring) {
        if (!passable(p))
            return false;
    }
    return true;
}

// d2 is a squared distance in tiles and the limit itself still counts as near. The distance runs
// from the unit's own tile, not from the edge of its footprint, so callers must allow for large
// buildings. Without a player nothing is near.
bool VHCPBuildManager::HasUnitNear(long classId, long x, long y, float d2) const
{
    if (mPlayer == nullptr)
        return false;
    VHUnitList units;
    VHGetPlayerUnitsOfType(classId, static_cast<long>(mPlayer->mPlayerNumber), units);
    for (const VHUnit* const unit : units) {
        if (static_cast<float>(DistanceSquared(static_cast<long>(unit->mTileX),
                                               static_cast<long>(unit->mTileY), x, y)) <= d2)
            return true;
    }
    return false;
}

bool VHCPBuildManager::OwnsUnitOf(long classId) const
{
    if (mPlayer == nullptr)
        return false;
    VHUnitList units;
    return VHGetPlayerUnitsOfType(classId, static_cast<long>(mPlayer->mPlayerNumber), units) > 0;
}

// Takes a squared distance, which is passed on as it is.
bool VHCPBuildManager::HasTowerNear(long x, long y, float d2) const
{
    return HasUnitNear(mCivilizationManager->GetTowerClass(), x, y, d2);
}

// Squared as in HasTowerNear, whereas the gate and town centre queries take a radius and square it
// themselves. A value of 2 here reaches the diagonal neighbour, at 1 + 1, but not a tile two steps
// away, at 4.
bool VHCPBuildManager::HasWallNear(long x, long y, float d2) const
{
    return HasUnitNear(mCivilizationManager->GetWallClass(), x, y, d2);
}

bool VHCPBuildManager::HasGateNear(long x, long y, float r) const
{
    return HasUnitNear(mCivilizationManager->GetGateClass(), x, y, r * r);
}

// Three classes count as a town centre here: 43, 35 and 41. One unit of any of them within r tiles
// is enough.
bool VHCPBuildManager::HasTownCenterNear(long x, long y, float r) const
{
    return HasUnitNear(43, x, y, r * r) || HasUnitNear(35, x, y, r * r) ||
           HasUnitNear(41, x, y, r * r);
}

// Near means within the anti-air class's own range, so a spot that an existing building already
// reaches is not given another. With a range of 0 only the building's own tile counts.
bool VHCPBuildManager::HasAntiAirNear(long x, long y) const
{
    const long antiAir = mCivilizationManager->GetAntiAirClass();
    const float range = RangeOf(antiAir);
    return HasUnitNear(antiAir, x, y, range * range);
}

// Works in two stages: the influence table's sum over whole regions is a coarse filter, then the
// units in the exact box are looked at. If the influence table, the map or the unit region table
// is missing, the answer is false and the site is not held back.
bool VHCPBuildManager::HasEnemyNear(long x, long y) const
{
    const VHMap* const map = WorldMap();
    if (gInfluenceTable == nullptr || map == nullptr || mPlayer == nullptr)
        return false;
    const long s = gInfluenceTable->GetRegionSize() > 0 ? gInfluenceTable->GetRegionSize() : 1;
    const bool small =
        (map->mRandomMapFlags & (kIslandMapFlag | kThirdMapFlag)) != 0 && map->mMapHeight <= 42;
    // The box normally reaches one influence region each way, but on a small map with one of the
    // two flags just one tile, since a full region would rule out much of the little land there
    // is.
    const long reach = small ? 1 : s;
    const long left = x - reach;
    const long right = x + reach;
    const long bottom = y - reach;
    const long top = y + reach;
    // The rectangle takes top, left, right, bottom, and top is the larger y. Tiles are divided
    // down to regions: with a region size of 8, x = 20 gives 12 to 28 and so regions 1 to 3.
    const U2DRectangle<long> regions(top / s, (left < 0 ? 0 : left) / s, right / s,
                                     (bottom < 0 ? 0 : bottom) / s);
    if (gInfluenceTable->SumEnemyValue(static_cast<uint64_t>(mPlayer->mPlayerNumber), regions,
                                       false) <= 0)
        return false;
    if (map->mUnitRegionTable == nullptr)
        return false;
    std::vector<VHComplexUnit*> units;
    const long cell = static_cast<long>(map->mUnitRegionTable->mCellSize);
    // The unit table has its own cell size, so the box is divided again. The low side is clamped
    // at 0, while cells beyond the high side are left to the null test on GetCell's result.
    for (long cx = (left < 0 ? 0 : left) / cell; cx <= right / cell; ++cx) {
        for (long cy = (bottom < 0 ? 0 : bottom) / cell; cy <= top / cell; ++cy) {
            const std::vector<VHComplexUnit*>* const values =
                map->mUnitRegionTable->GetCell(cx * cell, cy * cell);
            if (values == nullptr)
                continue;
            for (VHComplexUnit* const unit : *values) {
                // A cell can stick out beyond the box, so each unit is tested against the exact
                // limits.
                if (unit->mTileX >= left && unit->mTileX <= right && unit->mTileY >= bottom &&
                    unit->mTileY <= top)
                    units.push_back(unit);
            }
        }
    }
    for (const VHComplexUnit* const unit : units) {
        // A unit that cannot attack does not hold a site back, nor does one of the player's own or
        // one whose search timer is above 60000.
        if (unit->mPlayer == mPlayer || unit->mUnitClass == nullptr ||
            unit->mUnitClass->mAttack == 0 || unit->mTargetSearchTimer > 60000)
            continue;
        return true;
    }
    return false;
}

// Tells whether the middle of a block lies within r tiles, plus half a runway piece, of the far
// end of one of the player's airports. This keeps that end open when other buildings are placed.
// With a runway size of 4 and r = 2 the limit is (2 + 2) squared, 16.
bool VHCPBuildManager::IsNearAirportEnd(long x, long y, long size, float r) const
{
    if (mPlayer == nullptr)
        return false;
    const long h = RoundHalfEven(0.5 * static_cast<double>(TileSizeOf(kRunwayClass)));
    const long runway = TileSizeOf(kRunwayClass);
    const double limit = (static_cast<double>(r) + h) * (static_cast<double>(r) + h);
    VHUnitList airports;
    VHGetPlayerUnitsOfType(kAirportClass, static_cast<long>(mPlayer->mPlayerNumber), airports);
    for (VHUnit* const unit : airports) {
        VHComplexUnit* end = unit->mComplexUnit;
        if (end == nullptr)
            continue;
        // The facing is read from the airport itself before the walk, which then follows the
        // linked parts to the last one. The test for a part linked to itself keeps the walk from
        // running forever.
        const long quarter = static_cast<long>(end->mFacingQuarter);
        while (end->mLinkedPart != nullptr && end->mLinkedPart != end)
            end = end->mLinkedPart;
        const long ex = static_cast<long>(end->mTileX);
        const long ey = static_cast<long>(end->mTileY);
        long px = ex;
        long py = ey;
        // The measured point is the middle of the last part's outer edge: the high y edge for
        // quarter 0, low y for 1, high x for 2 and low x for 3. FindAirportSiteBase lays its strip
        // in the same directions, so the two must change together.
        if (quarter == 0) {
            px = ex + h;
            py = ey + runway;
        } else if (quarter == 1) {
            px = ex + h;
        } else if (quarter == 2) {
            px = ex + runway;
            py = ey + h;
        } else {
            py = ey + h;
        }
        const double dx = static_cast<double>(x + size / 2 - px);
        const double dy = static_cast<double>(y + size / 2 - py);
        if (dx * dx + dy * dy <= limit)
            return true;
    }
    return false;
}

// Goes round the resource centres so that production buildings spread over them. The search starts
// at the centre after the one that took the last building and passes over null and inactive ones.
bool VHCPBuildManager::FindProductionSite(long classId, U2DPoint<long>& site)
{
    if (mPlayer == nullptr)
        return false;
    VHCPSiteSearch search(*this);
    std::vector<VHCPResourceCenter*>& centers = mPlayer->mResourceCenters;
    const size_t count = centers.size();
    for (size_t k = 0; k < count; ++k) {
        // The remainder keeps the start inside the list even if it has become shorter. With 3
        // centres and a stored index of 3 the order is 0, 1, 2. An empty list never gets here, so
        // there is no division by zero.
        const size_t index = static_cast<size_t>((mNextCenterIndex + k) % count);
        VHCPResourceCenter* const center = centers[index];
        if (center == nullptr || !center->IsActive())
            continue;
        if (center->FindBuildSite(classId, site)) {
            // Stored only on success, so a failed search does not move the turn on.
            mNextCenterIndex = index + 1;
            return true;
        }
    }
    return false;
}

// Fills the list that FindShoreSite walks, or the separate one for kind 4, with the tiles along
// the shore between the home continent and the largest continent of the given kind. The list is
// emptied first, so every early return leaves it empty and not stale.
void VHCPBuildManager::CollectSiteTiles(char kind)
{
    std::vector<U2DPoint<long>>& tiles = kind == 4 ? mKind4ShoreTiles : mShoreTiles;
    tiles.clear();
    const VHMap* const map = WorldMap();
    if (map == nullptr || gContinentManager == nullptr || !HasTownCenter())
        return;
    const uint16_t largest = gContinentManager->GetLargestContinent(kind);
    // The adjacency table and the sea's shore speak of continents, so home is the continent at
    // the home tile, not a group id of its path area: the two are numbered apart.
    const uint16_t home = gContinentManager->GetContinentID(mTownCenter.mX, mTownCenter.mY);
    if (home == 0)
        return;
    // Set as soon as home is known, even if no tile follows, so an empty list can be told from one
    // that was never collected. The returns above leave the flag as it was.
    mSiteTilesCollected = true;
    VHAIContinent* const sea = gContinentManager->GetContinentByID(largest);
    if (sea == nullptr || largest == home)
        return;
    std::vector<uint16_t> adjacent;
    gContinentManager->GetAdjacentIDs(adjacent, largest);
    bool neighbours = false;
    for (const uint16_t id : adjacent)
        neighbours = neighbours || id == home;
    if (!neighbours)
        return;
    std::vector<U2DPoint<long>> shore;
    // Only a sea that borders the home continent counts. Each shore tile brings in the ring around
    // it, so tiles on both sides of the coast line become candidates.
    sea->GetShoreNextTo(home, shore);
    for (const U2DPoint<long>& p : shore) {
        VHTileList ring;
        VHGetSquareRingTiles(p.mX, p.mY, 1, ring);
        tiles.insert(tiles.end(), ring.begin(), ring.end());
    }
    // The rings of neighbouring shore tiles overlap. std::unique only drops equal tiles that stand
    // side by side, so the list has to be sorted by tile before it.
    USort(tiles.begin(), tiles.end(), [](const U2DPoint<long>& a, const U2DPoint<long>& b) {
        return a.mX != b.mX ? a.mX < b.mX : a.mY < b.mY;
    });
    tiles.erase(std::unique(tiles.begin(), tiles.end()), tiles.end());
    std::vector<U2DPoint<long>> kept;
    for (const U2DPoint<long>& p : tiles) {
        const RTSTile* const tile = map->GetTile(p.mX, p.mY);
        if (tile == nullptr)
            continue;
        const long type = tile->mTerrainType;
        // The terrain types that can carry a site depend on the kind. For a kind other than 2 or 4
        // nothing is kept and the list ends up empty.
        if ((kind == 2 && (type == 1 || type == 10)) || (kind == 4 && type == 12))
            kept.push_back(p);
    }
    // This second sort gives the order FindShoreSite relies on, nearest to the town centre first.
    SortByDistance(kept, mTownCenter);
    tiles.swap(kept);
}

// Walks the tiles that CollectSiteTiles left in mShoreTiles, so that has to run before; with an
// empty list the answer is false.
bool VHCPBuildManager::FindShoreSite(long classId, long size, U2DPoint<long>& site)
{
    if (mShoreTiles.empty() || mCivilizationManager == nullptr)
        return false;
    VHCPSiteSearch search(*this);
    const uint16_t home = ContinentAt(mTownCenter);
    for (U2DPoint<long>& tile : mShoreTiles) {
        // Shore buildings keep apart from docks and naval yards alike. 75 is a squared distance: 8
        // tiles in a straight line give 64 and are too near, 9 give 81 and are enough.
        if (HasUnitNear(kDockClass, tile.mX, tile.mY, 75.0f) ||
            HasUnitNear(kNavalYardClass, tile.mX, tile.mY, 75.0f))
            continue;
        if (!CanBuildAt(home, classId, tile, size, false, true, mTownCenter.mX, mTownCenter.mY))
            continue;
        if (mCivilizationManager->mUnitManager->FindBuilderForTile(tile, classId) != nullptr)
            site = tile;
        return true;
    }
    return false;
}

// Class 43 goes to centres that have no drop site yet, in list order. The other classes go to
// centres that have one, those with the fewest units under the matching area effect first. The
// first centre that finds a site ends the search.
bool VHCPBuildManager::FindCenterSite(long classId, U2DPoint<long>& site)
{
    if (mPlayer == nullptr)
        return false;
    VHCPSiteSearch search(*this);
    std::vector<VHCPResourceCenter*> centers;
    for (VHCPResourceCenter* const center : mPlayer->mResourceCenters) {
        if (center == nullptr)
            continue;
        // A centre's town building is the drop site that serves it.
        const bool hasTown = center->GetDropSite() != nullptr;
        // Reads as two cases: for class 43 a centre is kept when hasTown is false, for any other
        // class when it is true.
        if ((classId == 43) != hasTown)
            centers.push_back(center);
    }
    if (classId != 43) {
        const long kind = classId == 60 ? 4 : classId == 62 ? 1 : classId == 39 ? 3 : 0;
        const long player = static_cast<long>(mPlayer->mPlayerNumber);
        std::vector<std::pair<long, VHCPResourceCenter*>> counted;
        for (VHCPResourceCenter* const center : centers)
            counted.push_back({center->CountUnderAreaEffect(kind, player), center});
        // Fewest first; centres with equal counts keep their list order.
        USort(counted.begin(), counted.end(),
              [](const std::pair<long, VHCPResourceCenter*>& a,
                 const std::pair<long, VHCPResourceCenter*>& b) { return a.first < b.first; });
        centers.clear();
        for (const auto& entry : counted)
            centers.push_back(entry.second);
    }
    for (VHCPResourceCenter* const center : centers) {
        if (center->FindBuildSite(classId, site))
            return true;
    }
    return false;
}

// Looks for ground where the granary can stand with a free band of its own width all round,
// starting just beyond the drop-off distance from each centre and going out 29 rings.
bool VHCPBuildManager::FindGranarySite(U2DPoint<long>& site)
{
    if (mPlayer == nullptr || mPlayer->mResourceCenters.empty())
        return false;
    VHCPSiteSearch search(*this);
    const long a = TileSizeOf(kGranaryClass);
    const long d = static_cast<long>(mPlayer->mTuning.mDropOffDistance);
    for (VHCPResourceCenter* const center : mPlayer->mResourceCenters) {
        if (center == nullptr)
            continue;
        U2DPoint<long> middle;
        center->GetCenter(middle);
        const uint16_t continent = ContinentAt(middle);
        for (long i = d + 1; i <= d + 29; ++i) {
            VHTileList ring;
            VHGetSquareRingTiles(middle.mX, middle.mY, i, ring);
            for (U2DPoint<long>& t : ring) {
                // The whole square of three granary widths is tested as class 42, the class that
                // is to fill the band. With a granary of 4 tiles this is a 12 by 12 block at t.
                if (!CanBuildAt(continent, kPlotClass, t, 3 * a, false, true, middle.mX, middle.mY))
                    continue;
                // The granary takes the middle of that block: with a width of 4 it stands at t +
                // 4, with 4 tiles free on each side. It needs its own test because the terrain and
                // the blocked tiles are judged by class.
                U2DPoint<long> inner(t.mX + a, t.mY + a);
                if (CanBuildAt(continent, kGranaryClass, inner, a, false, true, middle.mX,
                               middle.mY)) {
                    site = inner;
                    return true;
                }
            }
        }
    }
    return false;
}

// Searches outward from the town centre for a block that is margin tiles wider than the wonder,
// and puts the wonder in its middle. It waits for the wall manager's gate tile: while either
// coordinate is 0 there is no site.
bool VHCPBuildManager::FindWonderSite(long classId, unsigned long margin, U2DPoint<long>& site)
{
    if (!HasTownCenter() || mCivilizationManager == nullptr)
        return false;
    const U2DPoint<long>& gate = mCivilizationManager->mWallManager->mGateTile;
    if (gate.mX == 0 || gate.mY == 0)
        return false;
    VHCPSiteSearch search(*this);
    const long b = TileSizeOf(classId);
    const long n = static_cast<long>(margin);
    const uint16_t home = ContinentAt(mTownCenter);
    for (long i = 1; i <= 199; ++i) {
        VHTileList ring;
        VHGetSquareRingTiles(mTownCenter.mX, mTownCenter.mY, i, ring);
        // An empty ring ends the search before the last radius of 199, as there are no more tiles
        // to try.
        if (ring.empty())
            break;
        for (U2DPoint<long>& t : ring) {
            if (CanBuildAt(home, classId, t, n + b, false, true, mTownCenter.mX, mTownCenter.mY)) {
                // The margin is split evenly, which is why FindSiteBase passes even numbers. With
                // a margin of 10 the wonder stands 5 tiles in from the block's corner and has 5
                // free tiles on each side.
                site = U2DPoint<long>(t.mX + n / 2, t.mY + n / 2);
                return true;
            }
        }
    }
    return false;
}

// Tries four sources in turn and takes the first site: the coast on island maps, the resource
// centres, the surroundings of the gates, and last the choke points.
bool VHCPBuildManager::FindTowerSite(long classId, long size, U2DPoint<long>& site)
{
    if (!HasTownCenter() || mPlayer == nullptr)
        return false;
    VHCPSiteSearch search(*this);
    // Towers found at the coast or by a gate keep one and a half ranges apart. With a range of 6
    // that is 9 tiles, compared as 81.
    const double spacing = 1.5 * static_cast<double>(RangeOf(classId));
    const float d2 = static_cast<float>(spacing * spacing);
    const long tower = mCivilizationManager->GetTowerClass();
    auto spaced = [&](long x, long y) { return !HasUnitNear(tower, x, y, d2); };
    if (VHCPIsIslandMap() && FindCoastTowerSite(classId, size, spaced, site))
        return true;
    for (VHCPResourceCenter* const center : mPlayer->mResourceCenters) {
        if (center != nullptr && center->FindBuildSite(classId, site))
            return true;
    }
    VHUnitList gates;
    VHGetPlayerUnitsOfType(mCivilizationManager->GetGateClass(),
                           static_cast<long>(mPlayer->mPlayerNumber), gates);
    std::vector<U2DPoint<long>> gateTiles;
    for (const VHUnit* const gate : gates) {
        const VHComplexUnit* const part = gate->mComplexUnit;
        // A gate can consist of several parts. Only one with a next part and no linked part gives
        // its tile; the others are passed over.
        if (part != nullptr && part->mNextPart != nullptr && part->mLinkedPart == nullptr)
            gateTiles.push_back(
                U2DPoint<long>(static_cast<long>(gate->mTileX), static_cast<long>(gate->mTileY)));
    }
    SortByDistance(gateTiles, mTownCenter);
    for (const U2DPoint<long>& gate : gateTiles) {
        if (!spaced(gate.mX, gate.mY))
            continue;
        VHTileList around;
        VHGetTilesInRadius(gate.mX, gate.mY, 5, true, around);
        std::vector<U2DPoint<long>> tiles;
        for (const U2DPoint<long>& t : around) {
            // Tiles close to a gate or a wall are left out, so the tower does not crowd the wall
            // line or the way through it.
            if (!HasGateNear(t.mX, t.mY, 2.0f) && !HasWallNear(t.mX, t.mY, 2.0f) &&
                spaced(t.mX, t.mY))
                tiles.push_back(t);
        }
        // Shuffles the tiles so that the tower does not always stand on the same side of a gate.
        // One number is drawn from the simulation for each tile after the first, so the length of
        // the list decides how many draws are made.
        for (size_t i = 1; i < tiles.size(); ++i) {
            const long j = VHSimulation().GetRandom(0L, static_cast<long>(i));
            std::swap(tiles[i], tiles[static_cast<size_t>(j)]);
        }
        for (const U2DPoint<long>& t : tiles) {
            // Only the block is tested here, without the continent, enemy and base rules of
            // CanBuildAt.
            if (BlockTakes(classId, t.mX, t.mY, size, size)) {
                site = t;
                return true;
            }
        }
    }
    return FindChokePointTowerSite(classId, size, site);
}

// Looks along the outlines of the continents that hold the player's towns, the continent nearest
// to home first. The caller has to make sure that mPlayer is set, since it is used without a test.
bool VHCPBuildManager::FindCoastTowerSite(long classId, long size,
                                          const std::function<bool(long, long)>& spaced,
                                          U2DPoint<long>& site)
{
    const VHMap* const map = WorldMap();
    if (map == nullptr || gContinentManager == nullptr)
        return false;
    // The grid's two sides: each coordinate is tested against its own.
    const long width = static_cast<long>(map->mGridSize);
    const long height = static_cast<long>(map->mGridSize);
    struct Pair
    {
        int64_t mDistance;
        VHAIContinent* mContinent;
        VHTown* mTown;
    };
    std::vector<Pair> pairs;
    for (VHTown* const town : mPlayer->mTowns) {
        if (town == nullptr || town->mContinentID == 0)
            continue;
        VHAIContinent* const continent =
            gContinentManager->GetContinentByID(static_cast<uint16_t>(town->mContinentID));
        if (continent == nullptr)
            continue;
        const U2DPoint<long>& centre = continent->mHull.mCenter;
        pairs.push_back(Pair{DistanceSquared(mTownCenter.mX, mTownCenter.mY, centre.mX, centre.mY),
                             continent, town});
    }
    USort(pairs.begin(), pairs.end(),
          [](const Pair& a, const Pair& b) { return a.mDistance < b.mDistance; });
    for (const Pair& pair : pairs) {
        // A copy, because the sort below must not reorder the hull's own points, whose order forms
        // the outline.
        std::vector<U2DPoint<long>> outline = pair.mContinent->mHull.mPoints;
        SortByDistance(outline, pair.mTown->mHull.mCenter);
        for (const U2DPoint<long>& point : outline) {
            if (!spaced(point.mX, point.mY))
                continue;
            VHTileList ring;
            VHGetSquareRingTiles(point.mX, point.mY, 1, ring);
            for (const U2DPoint<long>& t : ring) {
                // Tiles beyond the grid and terrain the class cannot stand on are dropped before
                // the block is tested.
                if (t.mX < 0 || t.mY < 0 || t.mX >= width || t.mY >= height ||
                    TerrainByte(classId, t.mX, t.mY) <= 0)
                    continue;
                if (BlockTakes(classId, t.mX, t.mY, size, size)) {
                    site = t;
                    return true;
                }
            }
        }
    }
    return false;
}

// Guards the choke points of the home continent, nearest to home first, leaving out those far from
// any town and those that already have a tower of this class. Relies on FindTowerSite having
// checked mPlayer.
bool VHCPBuildManager::FindChokePointTowerSite(long classId, long size, U2DPoint<long>& site)
{
    if (gContinentManager == nullptr)
        return false;
    std::vector<VHAIChokePoint*> chokePoints;
    gContinentManager->GetChokePoints(
        chokePoints, gContinentManager->FindContinentID(mTownCenter.mX, mTownCenter.mY), true);
    std::vector<std::pair<int64_t, VHAIChokePoint*>> sorted;
    for (VHAIChokePoint* const chokePoint : chokePoints) {
        const U2DPoint<long>& centre = chokePoint->mHull.mCenter;
        sorted.push_back(
            {DistanceSquared(mTownCenter.mX, mTownCenter.mY, centre.mX, centre.mY), chokePoint});
    }
    USort(sorted.begin(), sorted.end(),
          [](const std::pair<int64_t, VHAIChokePoint*>& a,
             const std::pair<int64_t, VHAIChokePoint*>& b) { return a.first < b.first; });
    // The bounds are widened by twice the tower's range on each side; a range of 6 widens them by
    // 12 tiles.
    const long widen = RoundHalfEven(2.0 * static_cast<double>(RangeOf(classId)));
    for (const auto& entry : sorted) {
        VHAIChokePoint* const chokePoint = entry.second;
        const U2DPoint<long>& centre = chokePoint->mHull.mCenter;
        bool nearTown = false;
        for (const VHTown* const town : mPlayer->mTowns) {
            const U2DPoint<long>& at = town->mHull.mCenter;
            // 49 is 7 tiles squared, measured between the centres of the town's hull and the choke
            // point's.
            nearTown = nearTown || DistanceSquared(at.mX, at.mY, centre.mX, centre.mY) <= 49;
        }
        if (!nearTown)
            continue;
        const U2DRectangle<long>& bounds = chokePoint->mHull.mBounds;
        const U2DRectangle<long> guarded(
            bounds.mTop + widen, bounds.mLeft - widen < 0 ? 0 : bounds.mLeft - widen,
            bounds.mRight + widen, bounds.mBottom - widen < 0 ? 0 : bounds.mBottom - widen);
        VHUnitList guards;
        VHGetPlayerUnitsOfType(classId, static_cast<long>(mPlayer->mPlayerNumber), guards);
        bool guardedAlready = false;
        for (const VHUnit* const guard : guards) {
            // A tower without hit points does not count as a guard, so its choke point may be
            // given a new one.
            guardedAlready = guardedAlready ||
                             (guard->mHitPoints >= 1 &&
                              guarded.Contains(U2DPoint<long>(static_cast<long>(guard->mTileX),
                                                              static_cast<long>(guard->mTileY))));
        }
        if (guardedAlready)
            continue;
        std::vector<U2DPoint<long>> points;
        chokePoint->GetTiles(points);
        SortByDistance(points, mTownCenter);
        for (const U2DPoint<long>& t : points) {
            if (BlockTakes(classId, t.mX, t.mY, size, size)) {
                site = t;
                return true;
            }
        }
    }
    return false;
}

// Goes outward from a block of the given size, one ring at a time, for as many rings as the
// anti-air range has tiles. The building therefore ends up as near as possible to what it
// protects. A range that rounds to 0 gives no site.
bool VHCPBuildManager::FindAntiAirSiteAround(U2DPoint<long>& centre, long size,
                                             U2DPoint<long>& site)
{
    const long antiAir = mCivilizationManager->GetAntiAirClass();
    const long n = RoundHalfEven(static_cast<double>(RangeOf(antiAir)));
    if (n <= 0)
        return false;
    VHCPSiteSearch search(*this);
    const uint16_t continent = ContinentAt(centre);
    const long tileSize = TileSizeOf(antiAir);
    for (long k = 0; k < n; ++k) {
        VHTileList ring;
        // The block grows by a tile on every side with each step: size 3 at (20, 20) is a 7 by 7
        // block from (18, 18) when k is 2.
        VHGetSquareBlockRing(true, centre.mX - k, centre.mY - k, size + 2 * k, ring, false);
        for (U2DPoint<long>& t : ring) {
            // One tile more than the building needs is tested, which leaves a free strip along its
            // high x and high y sides.
            if (CanBuildAt(continent, antiAir, t, tileSize + 1, false, true, centre.mX,
                           centre.mY)) {
                site = t;
                return true;
            }
        }
    }
    return false;
}

// Takes the unit's whole footprint as the block to go round, so the first ring follows its edge
// and not its corner tile.
bool VHCPBuildManager::FindAntiAirSiteNear(VHUnit* unit, U2DPoint<long>& site)
{
    if (unit == nullptr || unit->mUnitClass == nullptr)
        return false;
    U2DPoint<long> tile(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
    return FindAntiAirSiteAround(tile, static_cast<long>(unit->mUnitClass->mTileSize), site);
}

// Covers the most valuable targets first: capitols, then wonders, then the densest groups of land
// buildings. A target that is already within range of an anti-air building is passed over. An
// anti-air class of 0 means the player has none, and no site is sought.
bool VHCPBuildManager::FindAntiAirSite(U2DPoint<long>& site)
{
    if (mPlayer == nullptr || mCivilizationManager->GetAntiAirClass() == 0)
        return false;
    VHCPSiteSearch search(*this);
    VHUnitList capitols;
    VHGetPlayerUnitsOfType(41, static_cast<long>(mPlayer->mPlayerNumber), capitols);
    for (VHUnit* const capitol : capitols) {
        if (!HasAntiAirNear(static_cast<long>(capitol->mTileX),
                            static_cast<long>(capitol->mTileY)) &&
            FindAntiAirSiteNear(capitol, site))
            return true;
    }
    const long antiAir = mCivilizationManager->GetAntiAirClass();
    // Half the range is the reach of a group's box each way from its first building, so a building
    // in the middle can cover the group.
    const long b = RoundHalfEven(0.5 * static_cast<double>(RangeOf(antiAir)));
    struct Cluster
    {
        U2DRectangle<long> mBounds;
        long mCount;
    };
    std::vector<Cluster> clusters;
    VHTechTree* const tree = mPlayer->GetTechTree();
    for (VHComplexUnit* unit = mPlayer->GetNextComplexUnit(nullptr); unit != nullptr;
         unit = mPlayer->GetNextComplexUnit(unit)) {
        VHUnitClass* const unitClass = unit->mUnitClass;
        if (unitClass == nullptr || !unitClass->IsLandBuilding())
            continue;
        const long type = static_cast<long>(unitClass->mUnitType);
        // Anti-air buildings and the wall set's pieces (not its towers) make no cluster.
        if (type == kAntiAirA || type == kAntiAirB ||
            (unitClass->mInSet9 && !unitClass->mIsWallPiece))
            continue;
        // Wonders first, as the capitols: each without anti-air near it.
        const VHTechTreeNode* const node =
            tree != nullptr ? tree->Get(static_cast<long>(unitClass->mTechnology)) : nullptr;
        if (node != nullptr && node->GetKind() == kWonderKind &&
            !HasAntiAirNear(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY)) &&
            FindAntiAirSiteNear(unit, site))
            return true;
        const U2DPoint<long> tile(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
        bool inside = false;
        // A building joins the first box that holds its tile; otherwise it opens a box centred on
        // itself, which is never moved afterwards. With b = 4 a building at (30, 30) opens a box
        // from 26 to 34: one at (33, 31) joins it, one at (36, 30) opens its own. The groups thus
        // depend on the order of the units.
        for (Cluster& cluster : clusters) {
            if (cluster.mBounds.Contains(tile)) {
                ++cluster.mCount;
                inside = true;
                break;
            }
        }
        if (!inside) {
            const long left = tile.mX - b < 0 ? 0 : tile.mX - b;
            const long bottom = tile.mY - b < 0 ? 0 : tile.mY - b;
            clusters.push_back(
                Cluster{U2DRectangle<long>(tile.mY + b, left, tile.mX + b, bottom), 1});
        }
    }
    USort(clusters.begin(), clusters.end(),
          [](const Cluster& a, const Cluster& c) { return a.mCount > c.mCount; });
    for (const Cluster& cluster : clusters) {
        // The centre is worked out from the low corner, which was clamped at 0. For a building at
        // x = 2 with b = 4 the box starts at 0 and the centre comes to 4, a little further inland
        // than the building.
        U2DPoint<long> centre(cluster.mBounds.mLeft + b, cluster.mBounds.mBottom + b);
        if (!HasAntiAirNear(centre.mX, centre.mY) && FindAntiAirSiteAround(centre, 1, site))
            return true;
    }
    return false;
}

bool VHCPBuildManager::FindAirportSite(U2DPoint<long>& site)
{
    return VHModMemberSlot<&VHCPBuildManager::FindAirportSiteBase>::Call(sFindAirportSiteSlot, this,
                                                                         site);
}

// Looks for an airport tile with a clear strip for the runway in the direction the building will
// face. Rings 5 to 99 around the town centre are searched with room for four runway pieces, and
// only if that fails with room for three.
bool VHCPBuildManager::FindAirportSiteBase(U2DPoint<long>& site)
{
    if (!HasTownCenter())
        return false;
    VHCPSiteSearch search(*this);
    const long c = TileSizeOf(kAirportClass);
    const long r = TileSizeOf(kRunwayClass);
    // The airport's own size and one tile on each side. With an airport of 4 tiles and a runway of
    // 3 this is 6, and the strips are 6 + 12 = 18 and 6 + 9 = 15 tiles long.
    const long e = c + 2;
    // The same lookup is used for home and for each candidate tile below, because ids from
    // different lookups cannot be compared. Without a manager both are 0 and every tile counts as
    // home.
    const uint16_t home = gContinentManager != nullptr
                              ? gContinentManager->FindContinentID(mTownCenter.mX, mTownCenter.mY)
                              : 0;
    for (const long length : {e + 4 * r, e + 3 * r}) {
        for (long i = 5; i <= 99; ++i) {
            VHTileList ring;
            VHGetSquareRingTiles(mTownCenter.mX, mTownCenter.mY, i, ring);
            for (const U2DPoint<long>& t : ring) {
                const VHMap* const map = WorldMap();
                if (map == nullptr || map->GetTile(t.mX, t.mY) == nullptr)
                    continue;
                const uint16_t continent = gContinentManager != nullptr
                                               ? gContinentManager->FindContinentID(t.mX, t.mY)
                                               : 0;
                if (continent != home)
                    continue;
                long x0 = t.mX - 1;
                long y0 = t.mY - 1;
                long width = e;
                long height = length;
                // The facing follows from the tile, so the strip has to be laid out anew for each
                // one. Quarters 0 and 2 run towards higher y and x from one tile before the
                // airport, quarters 1 and 3 towards lower ones.
                switch (VHGetFacingQuarter(t.mX, t.mY)) {
                case 0: break;
                // The strip ends one tile past the airport. With an airport of 4, a length of 18
                // and t.mY = 50 it starts at 37 and ends at 54; the airport takes 50 to 53, and 13
                // rows remain before it.
                case 1: y0 = t.mY + c - length + 1; break;
                case 2:
                    width = length;
                    height = e;
                    break;
                case 3:
                    x0 = t.mX + c - length + 1;
                    width = length;
                    height = e;
                    break;
                default: continue;
                }
                // CanBuildAt only takes squares, so the long strip is tested directly and the
                // enemy test is made here. The block test comes first, as it reads the table that
                // is already built for the airport class.
                if (BlockTakes(kAirportClass, x0, y0, width, height) && !HasEnemyNear(t.mX, t.mY)) {
                    site = t;
                    return true;
                }
            }
        }
    }
    return false;
}
