/*
 * Finds stretches of open land between different obstacles and turns them into choke points of the
 * continent manager. VHAIBuildChokePoints sorts the tiles into a kind grid and a serial grid, lets
 * WideningPass spread the obstacles over the open tiles, and hands the flagged tiles to a search
 * machine patch by patch. The kind, serial and flag grids are globals shared by these steps and
 * indexed x * n + y. VHAIContinentManager::Build runs the detection and then prunes the result
 * along the border, so continents and forests must be registered before it.
 */
#include "VHAIChokePoints.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "VHAIAStarRegionGoals.h"
#include "VHAIContinentManager.h"
#include "VHMap.h"
#include "VHTile.h"

int64_t gVHAIChokeWidth = 0;
int64_t gVHAIChokeHeight = 0;

namespace {

// Forests smaller than this block movement but separate nothing.
constexpr int64_t kVHAIChokeForestTiles = 7;
// Marks slots without a tile. It differs from 0, which stands for no serial.
constexpr int64_t kVHAIChokeNoTileSerial = -1;

// The serial of the forest at every slot (0 for none), from the forests' own tile sets.
std::vector<uint64_t> ForestSerials(const VHAIContinentManager& manager, long n)
{
    std::vector<uint64_t> serials(static_cast<size_t>(n * n), 0);
    std::vector<U2DPoint<long>> tiles;
    for (const VHAIForest* forest : manager.mForests) {
        if (forest == nullptr)
            continue;
        tiles.clear();
        forest->mTiles.BuildPointList(tiles, 1);
        for (const U2DPoint<long>& t : tiles) {
            // A negative coordinate becomes a huge unsigned value, so one comparison per axis
            // rejects both ends of the range.
            if (static_cast<uint64_t>(t.mX) < static_cast<uint64_t>(n) &&
                static_cast<uint64_t>(t.mY) < static_cast<uint64_t>(n))
                serials[static_cast<size_t>(t.mX * n + t.mY)] = forest->mAreaID;
        }
    }
    return serials;
}

// The tile count of the forest with an area serial.
int64_t ForestTileCount(const VHAIContinentManager& manager, uint64_t serial)
{
    // An unknown serial counts as 0 tiles, which puts it below the forest limit.
    const VHAIArea* const area = manager.GetArea(serial);
    return area != nullptr ? area->mTiles.GetCount() : 0;
}

// The kind only tells blocked from open, while the serial names the obstacle. Open land keeps
// serial 0 until WideningPass spreads the serials.
void BuildKindGrids(VHMap* map, long n)
{
    const size_t size = static_cast<size_t>(n * n);
    gVHAIChokeTileKinds = new int64_t[size > 0 ? size : 1]();
    if (gVHAIChokeTileSerials == nullptr)
        gVHAIChokeTileSerials = new int64_t[size > 0 ? size : 1]();
    const VHAIContinentManager& manager = *gContinentManager;
    const std::vector<uint64_t> forests = ForestSerials(manager, n);
    for (long x = n; x-- > 0;) {
        for (long y = n; y-- > 0;) {
            const size_t i = static_cast<size_t>(x * n + y);
            const VHTile* const tile = map->GetTileAtLocation(x, y);
            int64_t kind = 0;
            int64_t serial = 0;
            const VHAIContinent* const continent =
                tile != nullptr ? manager.GetContinentByID(manager.GetContinentID(x, y)) : nullptr;
            if (tile == nullptr) {
                kind = kVHAIChokeBlockedKind;
                serial = kVHAIChokeNoTileSerial;
            } else if (continent == nullptr) {
                kind = kVHAIChokeBlockedKind;
            } else if (continent->mContinentKind != kVHContinentLand &&
                       continent->mContinentKind != kVHContinentCliffs) {
                kind = kVHAIChokeBlockedKind;
                serial = static_cast<int64_t>(continent->mAreaID);
            } else if (VHAIHasResourceUnit(tile) != 0) {
                kind = kVHAIChokeBlockedKind;
                // A resource unit outside the forests takes the serial of the land it stands on. A
                // forest of 7 tiles brings its own serial; one of 6 leaves 0, so it can't pair
                // with another obstacle.
                const uint64_t forest = forests[i];
                if (forest == 0)
                    serial = static_cast<int64_t>(continent->mAreaID);
                else if (ForestTileCount(manager, forest) >= kVHAIChokeForestTiles)
                    serial = static_cast<int64_t>(forest);
            }
            gVHAIChokeTileKinds[i] = kind;
            gVHAIChokeTileSerials[i] = serial;
        }
    }
}

// One widening pass of the box filter: a reads the values of the last pass, b holds the kinds
// as classified and receives the averages, flags receive the new candidates.
void WideningPass(long n, bool first, const int64_t* a, int64_t* b, uint8_t* flags)
{
    int64_t* const serials = gVHAIChokeTileSerials;
    const uint8_t* const oldFlags = gVHAIChokeTileFlags;
    // The outermost rows and columns are left out so that the 3 x 3 window stays inside the grid.
    for (long x = 1; x + 1 < n; ++x) {
        for (long y = 1; y + 1 < n; ++y) {
            const size_t c = static_cast<size_t>(x * n + y);
            if (b[c] == kVHAIChokeBlockedKind)
                continue;
            // Read before the tile can receive a serial below, so a tile reached in this pass
            // becomes a candidate in a later pass at the earliest.
            const int64_t centre = serials[c];
            int64_t count = 0;
            int64_t sum = 0;
            int64_t last = 0;
            bool candidate = false;
            for (long bx = x - 1; bx <= x + 1; ++bx) {
                for (long by = y - 1; by <= y + 1; ++by) {
                    const size_t i = static_cast<size_t>(bx * n + by);
                    // The first pass averages the blocked slots in; later passes leave them out.
                    // Beside a straight wall the first pass gives 3 * 54 / 9 = 18, the second 3 *
                    // 18 / 9 = 6 one tile further out. An open tile can't reach 54 itself: eight
                    // blocked neighbours give 432 / 9 = 48.
                    if (!first && a[i] == kVHAIChokeBlockedKind)
                        continue;
                    ++count;
                    sum += a[i];
                    // The slots beyond the map's edge lie behind its border continent: they
                    // separate nothing from it.
                    if (a[i] == 0 || serials[i] == kVHAIChokeNoTileSerial)
                        continue;
                    const int64_t e = serials[i];
                    last = e;
                    // Two different serials make a candidate, and so does a neighbour flagged in
                    // an earlier pass, which widens the patch by a ring. Flags set in this pass go
                    // to another array and don't spread within it.
                    if (e != 0 && centre != 0 && (e != centre || oldFlags[i] != 0))
                        candidate = true;
                }
            }
            if (candidate)
                flags[c] = 1;
            // The serial of the last slot that counted is taken, the one with the highest x and
            // then the highest y.
            if (sum != 0 && centre == 0)
                serials[c] = last;
            // Integer division makes the spread fade: a sum of 6 over 9 slots stores 0, and the
            // next pass then ignores this tile as a source.
            b[c] = count != 0 ? sum / count : 0;
        }
    }
}

} // namespace

// The limits are inclusive: height 58 gives 5 and 59 gives 6, of which VHAIBuildChokePoints runs
// five widening passes.
long VHAIChokePassCount(long mapHeight)
{
    if (mapHeight <= 42)
        return 4;
    if (mapHeight <= 58)
        return 5;
    if (mapHeight <= 105)
        return 6;
    return 7;
}

// An existing kind grid is copied without another look at the map. out needs room for n * n
// values; when it is null the call only makes sure that the grids exist.
void VHAIChokeGetKinds(VHMap* map, int64_t* out)
{
    if (map == nullptr || gContinentManager == nullptr)
        return;
    const long n = static_cast<long>(map->mGridSize);
    if (gVHAIChokeTileKinds == nullptr)
        BuildKindGrids(map, n);
    if (out != nullptr && n > 0)
        std::memcpy(out, gVHAIChokeTileKinds, static_cast<size_t>(n * n) * sizeof(int64_t));
}

void VHAIBuildChokePoints(VHMap* map, long passes)
{
    VHAIContinentManager* const manager = gContinentManager;
    if (map == nullptr || manager == nullptr)
        return;
    const long n = static_cast<long>(map->mGridSize);
    const size_t size = static_cast<size_t>(n * n > 0 ? n * n : 1);
    std::vector<int64_t> a(size, 0);
    std::vector<int64_t> b(size, 0);
    // With the kind grid null, the next VHAIChokeGetKinds classifies the tiles anew and fills the
    // serial grid allocated here.
    delete[] gVHAIChokeTileKinds;
    gVHAIChokeTileKinds = nullptr;
    delete[] gVHAIChokeTileSerials;
    gVHAIChokeTileSerials = new int64_t[size]();
    delete[] gVHAIChokeTileFlags;
    gVHAIChokeTileFlags = new uint8_t[size]();
    VHAIChokeGetKinds(map, a.data());
    std::vector<uint8_t> flags(size, 0);
    for (long pass = 0; pass + 1 < passes; ++pass) {
        // b starts each pass from the unwidened kinds, so blocked tiles keep their kind in the
        // result; the swap then makes the new averages the input of the next pass.
        VHAIChokeGetKinds(map, b.data());
        std::memcpy(flags.data(), gVHAIChokeTileFlags, size);
        WideningPass(n, pass == 0, a.data(), b.data(), flags.data());
        std::memcpy(gVHAIChokeTileFlags, flags.data(), size);
        a.swap(b);
    }
    gVHAIChokeWidth = n;
    gVHAIChokeHeight = n;
    {
        // The machine has its own scope so that it is gone before the grids are freed.
        VHAIChokePointMachine machine(map);
        machine.PrepareGrid(n, n);
        for (long x = n; x-- > 0;) {
            for (long y = n; y-- > 0;) {
                const size_t i = static_cast<size_t>(x * n + y);
                if (gVHAIChokeTileFlags[i] == 0 ||
                    gVHAIChokeTileKinds[i] == kVHAIChokeBlockedKind || machine.LabelAt(x, y) != 0)
                    continue;
                machine.mCornerRule = 0;
                machine.SetStart(x, y);
                // (n, n) lies outside the grid, whose last tile is (n - 1, n - 1), so no tile is
                // the goal.
                machine.SetGoal(n, n);
                machine.Run();
                machine.mGoal.CollectTiles();
                machine.mGoal.CreateChokePoint();
            }
        }
        VHAIAStarChokePointGoal& goal = machine.mGoal;
        manager->mChokePoints.assign(static_cast<size_t>(goal.mNextID), nullptr);
        for (auto& [id, chokePoint] : goal.mChokePoints) {
            // Set before AddChokePoint, which files the area in mAreas under this id.
            chokePoint->mAreaID = manager->NewAreaID();
            manager->AddChokePoint(chokePoint);
        }
        // The manager's table holds the choke points now and DeleteChokePoints deletes them, so
        // the goal gives up its pointers.
        goal.mChokePoints.clear();
    }
    delete[] gVHAIChokeTileKinds;
    delete[] gVHAIChokeTileSerials;
    delete[] gVHAIChokeTileFlags;
    gVHAIChokeTileKinds = nullptr;
    gVHAIChokeTileSerials = nullptr;
    gVHAIChokeTileFlags = nullptr;
}

void VHAIContinentManager::Build(VHMap* map)
{
    if (map == nullptr)
        return;
    VHAIBuildChokePoints(map, VHAIChokePassCount(map->mMapHeight));
    PruneChokePoints();
}

// Drops choke points beside a border continent when nearly all obstacles around them reach the
// border too. Slot 0 of both tables is skipped.
void VHAIContinentManager::PruneChokePoints()
{
    std::vector<VHAIContinent*> border;
    for (size_t id = mContinents.size(); id-- > 1;) {
        if (mContinents[id] != nullptr && mContinents[id]->mContinentKind == kVHContinentBorder)
            border.push_back(mContinents[id]);
    }
    U2DPoint<long> here;
    U2DPoint<long> there;
    for (size_t id = mChokePoints.size(); id-- > 1;) {
        VHAIChokePoint* const chokePoint = mChokePoints[id];
        if (chokePoint == nullptr)
            continue;
        bool touches = false;
        for (size_t e = border.size(); e-- > 0 && !touches;) {
            // A shared side gives a squared distance of 1; a diagonal contact gives 2 and does not
            // count.
            touches = border[e]->GetClosestPoints(chokePoint, here, there) &&
                      VHAIDistanceSquared(here, there) <= 1;
        }
        if (!touches)
            continue;
        int64_t reaching = 0;
        const std::vector<uint64_t>& serials = chokePoint->mAreaSerials;
        for (size_t s = serials.size(); s-- > 0;) {
            VHAIArea* const area = GetArea(serials[s]);
            if (area == nullptr)
                continue;
            for (size_t e = border.size(); e-- > 0;) {
                if (border[e] == area)
                    continue;
                if (border[e]->GetClosestPoints(area, here, there) &&
                    VHAIDistanceSquared(here, there) < 2)
                    ++reaching;
            }
        }
        // With one border continent and three serials, two reaching areas meet 3 - 1 and the choke
        // point goes, while one keeps it. The allowance of one leaves room for the border's own
        // serial, which is not counted above.
        if (reaching < 1 || reaching < static_cast<int64_t>(serials.size()) - 1)
            continue;
        // The map entry goes first, while the id can still be read from the object.
        mAreas.erase(chokePoint->mAreaID);
        mChokePoints[id] = nullptr;
        delete chokePoint;
    }
}
