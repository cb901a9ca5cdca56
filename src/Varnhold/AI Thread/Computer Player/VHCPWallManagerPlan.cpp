// The wall manager's choice of a stretch: the enemy's route walked tile by tile from the town,
// a cross line at each step of the searched part, cut into runs of open tiles between obstacles,
// and the nearest affordable run that takes a gate, or the runs kept for a wall near the
// player's gates when nine attempts find none.
#include "VHCPWallManager.h"

#include <algorithm>

#include "USort.h"
#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHAIPathGoalModifier.h"
#include "VHCPBuildManager.h"
#include "VHCPCivilizationManager.h"
#include "VHCPDebugLog.h"
#include "VHCPResourceCenter.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHMap.h"
#include "VHPathManager.h"
#include "VHUCGate.h"
#include "VHUUTileGeometry.h"
#include "VHUUUnitSearch.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHWalls.h"
#include "VHWorld.h"

namespace {

// IsPathBlocked excludes this category from the player's own wall pieces, so a piece of it
// standing on the line blocks the line where a plain wall piece would not.
constexpr long kGateCategory = 25;
// Both the least length of a run that PlanWall accepts as a candidate and the size of the window
// of tiles that must be level for it to take a gate.
constexpr long kGateRun = 5;
constexpr float kGateRadius = 10.0f;
constexpr float kWallDistanceSquared = 100.0f;
constexpr long kCitizenProducer = 32;

U2DPoint<long> TileOf(const VHUnit* unit)
{
    return U2DPoint<long>(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
}

int64_t SquaredDistance(const U2DPoint<long>& a, const U2DPoint<long>& b)
{
    // The differences are widened before they are multiplied, because long has only 32 bits on
    // some platforms and the squares could overflow there.
    const int64_t dx = a.mX - b.mX;
    const int64_t dy = a.mY - b.mY;
    return dx * dx + dy * dy;
}

bool Same(const U2DPoint<long>& a, const U2DPoint<long>& b)
{
    return a.mX == b.mX && a.mY == b.mY;
}

// The cross line of the step from `at` to `next`, half width h to each side.
void CrossLine(const U2DPoint<long>& at, const U2DPoint<long>& next, long h,
               std::vector<U2DPoint<long>>& line)
{
    // Only the signs of the step matter, so a jump across a missing leg of the route still gets a
    // line. A step from (10, 10) to (11, 10) has dy == 0 and gives the line (10, 10 - h) to (10,
    // 10 + h); a step to (11, 11) gives the falling diagonal (10 - h, 10 + h) to (10 + h, 10 - h).
    // The first branch also takes a step that does not move at all.
    const long x = at.mX;
    const long y = at.mY;
    const long dx = next.mX - x;
    const long dy = next.mY - y;
    if (dx == 0)
        VHGetWallLine(U2DPoint<long>(x - h, y), U2DPoint<long>(x + h, y), line);
    else if (dy == 0)
        VHGetWallLine(U2DPoint<long>(x, y - h), U2DPoint<long>(x, y + h), line);
    else if ((dx > 0) == (dy > 0))
        VHGetWallLine(U2DPoint<long>(x - h, y + h), U2DPoint<long>(x + h, y - h), line);
    else
        VHGetWallLine(U2DPoint<long>(x + h, y + h), U2DPoint<long>(x - h, y - h), line);
}

// On the map, not a forest, and of a continent that is neither water nor another closed kind.
bool IsOpenTile(const U2DPoint<long>& tile)
{
    // Without a world, a map or a continent manager every tile counts as closed, so CutRuns finds
    // no runs.
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (map == nullptr || gContinentManager == nullptr || tile.mX < 0 || tile.mY < 0 ||
        map->GetTileAtLocation(tile) == nullptr)
        return false;
    if (gContinentManager->GetForestAt(tile) != nullptr)
        return false;
    const VHAIContinent* const continent = gContinentManager->FindContinent(tile.mX, tile.mY);
    // A tile that belongs to no continent gets kind 0 and so counts as open.
    const long kind = continent != nullptr ? continent->mContinentKind : 0;
    return kind != 2 && kind != 3 && kind != 4;
}

// The maximal stretches of open tiles of the line with a closed tile on both sides, as index
// ranges [first, last].
void CutRuns(const std::vector<U2DPoint<long>>& line, std::vector<std::pair<size_t, size_t>>& runs)
{
    // With tiles 0 and 4 closed in a line of eight, the result is the one range [1, 3]. Tiles 5 to
    // 7 are open too, but they reach the end of the line and are dropped.
    runs.clear();
    size_t k = 0;
    while (k < line.size()) {
        if (!IsOpenTile(line[k])) {
            ++k;
            continue;
        }
        const size_t first = k;
        while (k < line.size() && IsOpenTile(line[k]))
            ++k;
        // Here k is one past the last open tile, so k < line.size() means a closed tile follows,
        // and first > 0 means one precedes. A run touching an end of the line has no known
        // obstacle there, and units could walk round a wall built on it.
        if (first > 0 && k < line.size())
            runs.emplace_back(first, k - 1);
    }
}

// The length is counted on the wall line itself, not taken from the distance of its ends, so that
// the cost check and the ordering use the tiles VHGetWallLine gives.
size_t LineLength(const RTSMapTileRun& run)
{
    std::vector<U2DPoint<long>> line;
    VHGetWallLine(run.mFrom, run.mTo, line);
    return line.size();
}

U2DPoint<long> MiddleOf(const RTSMapTileRun& run)
{
    std::vector<U2DPoint<long>> line;
    VHGetWallLine(run.mFrom, run.mTo, line);
    // With five tiles this is the third; with four it is also the third, the later of the two
    // middle ones.
    return line.empty() ? run.mFrom : line[line.size() / 2];
}

} // namespace

bool VHCPWallManager::IsPathBlocked(const std::vector<U2DPoint<long>>& tiles) const
{
    // The band is the line and two square rings round each of its tiles, each tile listed once.
    // The duplicate test scans the whole band, so the cost grows with the square of the line's
    // length.
    std::vector<U2DPoint<long>> band;
    auto add = [&band](const U2DPoint<long>& tile) {
        if (std::none_of(band.begin(), band.end(),
                         [&tile](const U2DPoint<long>& t) { return Same(t, tile); }))
            band.push_back(tile);
    };
    for (const U2DPoint<long>& tile : tiles) {
        add(tile);
        for (long ring = 1; ring <= 2; ++ring) {
            VHTileList around;
            VHGetSquareRingTiles(tile.mX, tile.mY, ring, around);
            for (const U2DPoint<long>& t : around)
                add(t);
        }
    }
    VHUnitList units;
    VHGetUnitsOn(band, units);
    for (VHUnit* const unit : units) {
        if (unit == nullptr || unit->mUnitClass == nullptr || !unit->mUnitClass->IsLandBuilding())
            continue;
        // An own wall piece is excused only when its own tile is on the line, so that a new wall
        // can take in an old one. The same piece one tile beside the line blocks it, as does any
        // other land building in the band, whoever owns it.
        const bool ownPiece = unit->mPlayer == mPlayer && unit->mUnitClass->mInSet9 &&
                              unit->mUnitClass->mCategory != kGateCategory;
        const U2DPoint<long> at = TileOf(unit);
        const bool onLine = std::any_of(tiles.begin(), tiles.end(),
                                        [&at](const U2DPoint<long>& t) { return Same(t, at); });
        if (!(ownPiece && onLine))
            return true;
    }
    return false;
}

bool VHCPWallManager::IsRunClear(const U2DPoint<long>& start, const U2DPoint<long>& end,
                                 bool skipTownTest, bool skipPathTest) const
{
    // The two tests are independent and each can be skipped. The path test reads mWallPath, so
    // PlanWall must have filled it for the current route first.
    std::vector<U2DPoint<long>> line;
    VHGetWallLine(start, end, line);
    if (!skipTownTest && mPlayer != nullptr) {
        const double reach =
            0.75 * static_cast<double>(static_cast<int64_t>(mPlayer->mTuning.mDropOffDistance));
        // The squared reach is rounded to a whole number to compare with whole squared distances.
        // A drop-off distance of 10 gives a reach of 7.5 and a threshold of 56: a tile at squared
        // distance 56 rejects the run, one at 57 does not.
        const auto threshold = static_cast<int64_t>(reach * reach + 0.5);
        for (const VHCPResourceCenter* const centre : mPlayer->mResourceCenters) {
            if (centre == nullptr)
                continue;
            U2DPoint<long> middle;
            centre->GetCenter(middle);
            for (const U2DPoint<long>& tile : line) {
                if (SquaredDistance(tile, middle) <= threshold)
                    return false;
            }
        }
    }
    if (!skipPathTest) {
        // A cross line can be cut into several runs, and only one that shares a tile with the
        // route lies in the enemy's way. Walling a gap beside it would leave the route open.
        const bool crosses = std::any_of(line.begin(), line.end(), [this](const U2DPoint<long>& t) {
            return std::any_of(mWallPath.begin(), mWallPath.end(),
                               [&t](const U2DPoint<long>& p) { return Same(p, t); });
        });
        if (!crosses)
            return false;
    }
    return true;
}

bool VHCPWallManager::CanAffordLine(VHTechTreeNode* node, const RTSMapTileRun& run) const
{
    return mPlayer != nullptr &&
           mPlayer->CanAfford(node, kCitizenProducer, static_cast<long>(LineLength(run)));
}

bool VHCPWallManager::ChooseRun(const std::vector<RTSMapTileRun>& runs, U2DPoint<long>& start,
                                U2DPoint<long>& end)
{
    VHTechTreeNode* const node = WallNode();
    if (node == nullptr || mTownUnit == nullptr)
        return false;
    std::vector<RTSMapTileRun> sorted;
    // The clamp keeps the index inside mSizes. The width handed over is that of the row PlanWall
    // searched with, so the distance bands match the scale of the search.
    OrderRuns(runs, TileOf(mTownUnit), mSizes[std::clamp(mAttempt, 0L, kAttempts - 1)].mWidth,
              sorted);
    return TakeAffordable(sorted, node, start, end);
}

void VHCPWallManager::OrderRuns(const std::vector<RTSMapTileRun>& runs, const U2DPoint<long>& town,
                                int64_t width, std::vector<RTSMapTileRun>& sorted)
{
    // Each run's key: its middle's band of squared distance (the band as wide as the width
    // squared), its line's length and its place in the list.
    struct Keyed
    {
        int64_t mBand;
        size_t mLength;
        size_t mIndex;
    };
    // The lower bound of 1 prevents a division by zero for a width of 0. With a width of 20 the
    // band is 400: squared distances 410 and 790 both fall in band 1, where the shorter line wins,
    // while 390 is in band 0 and goes ahead of both.
    const int64_t band = std::max<int64_t>(width * width, 1);
    std::vector<Keyed> keys;
    keys.reserve(runs.size());
    // The keys are worked out once per run, since each needs the wall line built twice and the
    // comparison would otherwise repeat that many times.
    for (size_t k = 0; k < runs.size(); ++k)
        keys.push_back(
            Keyed{SquaredDistance(MiddleOf(runs[k]), town) / band, LineLength(runs[k]), k});
    USort(keys.begin(), keys.end(), [](const Keyed& a, const Keyed& b) {
        if (a.mBand != b.mBand)
            return a.mBand < b.mBand;
        if (a.mLength != b.mLength)
            return a.mLength < b.mLength;
        // No two keys share an index, so no two compare equal and the result does not depend on
        // how the sort treats ties.
        return a.mIndex < b.mIndex;
    });
    sorted.clear();
    for (const Keyed& key : keys)
        sorted.push_back(runs[key.mIndex]);
}

bool VHCPWallManager::TakeAffordable(const std::vector<RTSMapTileRun>& runs, VHTechTreeNode* node,
                                     U2DPoint<long>& start, U2DPoint<long>& end) const
{
    // The outputs are written only on success; when no run is affordable the caller's start and
    // end stay as they were.
    for (const RTSMapTileRun& run : runs) {
        if (CanAffordLine(node, run)) {
            start = run.mFrom;
            end = run.mTo;
            return true;
        }
    }
    return false;
}

bool VHCPWallManager::ChooseRunNearGates(const std::vector<RTSMapTileRun>& runs,
                                         U2DPoint<long>& start, U2DPoint<long>& end)
{
    VHTechTreeNode* const node = WallNode();
    if (node == nullptr || mPlayer == nullptr)
        return false;
    // Sorts all the runs by distance from one point and takes the first affordable one, passing
    // over nearer runs that cost too much.
    auto nearest = [&](const U2DPoint<long>& to) {
        // Nearest first; runs at one distance keep their list order.
        std::vector<std::pair<int64_t, size_t>> keys;
        keys.reserve(runs.size());
        for (size_t k = 0; k < runs.size(); ++k)
            keys.emplace_back(SquaredDistance(MiddleOf(runs[k]), to), k);
        USort(keys.begin(), keys.end(),
              [](const std::pair<int64_t, size_t>& a, const std::pair<int64_t, size_t>& b) {
                  return a < b;
              });
        std::vector<RTSMapTileRun> sorted;
        for (const auto& key : keys)
            sorted.push_back(runs[key.second]);
        return TakeAffordable(sorted, node, start, end);
    };
    VHUnitList gates;
    VHGetPlayerUnitsOfType(GateClass(), static_cast<long>(mPlayer->mPlayerNumber), gates);
    // Gates are tried in list order and the first that yields a run ends the search; distances are
    // compared per gate, not across all of them.
    for (const VHUnit* const gate : gates) {
        if (gate != nullptr && nearest(TileOf(gate)))
            return true;
    }
    const VHCPBuildManager* const build =
        mCivilizationManager != nullptr ? mCivilizationManager->GetBuildManager() : nullptr;
    // A value of -10000 in either coordinate is treated as no home tile being set, and then there
    // is nothing left to measure from.
    if (build == nullptr || build->mTownCenter.mX == -10000 || build->mTownCenter.mY == -10000)
        return false;
    return nearest(build->mTownCenter);
}

bool VHCPWallManager::PlanWall()
{
    if (mPathRequest == nullptr || mTownUnit == nullptr || mTarget == nullptr ||
        gPathManager == nullptr || gWorld == nullptr || mPathRequest->mRoute.empty())
        return false;
    const VHCPWMWallSize& size = mSizes[std::clamp(mAttempt, 0L, kAttempts - 1)];
    // Integer halving makes widths 20 and 21 alike: both give h = 10, ten steps to each side of
    // the route tile.
    const long h = static_cast<long>(size.mWidth / 2);
    // The route from the town to the enemy, its ends the two units' tiles.
    std::vector<U2DPoint<long>> waypoints(mPathRequest->mRoute.rbegin(),
                                          mPathRequest->mRoute.rend());
    // The request's route runs from the enemy to the town, hence the reversal above. Its end
    // points are replaced by the units' own tiles; a route of a single point gets the target added
    // instead, so there is at least one leg to walk.
    waypoints.front() = TileOf(mTownUnit);
    if (waypoints.size() > 1)
        waypoints.back() = TileOf(mTarget);
    else
        waypoints.push_back(TileOf(mTarget));
    mWallPath.clear();
    // One modifier serves the searches of all legs. It is given up through Dereference after the
    // loop, so an early return added in between would leak it.
    auto* const pather = new VHAIGPGModifierComputerPlayerWallPather();
    for (size_t i = 0; i + 1 < waypoints.size(); ++i) {
        const U2DPoint<long>& a = waypoints[i];
        const U2DPoint<long>& b = waypoints[i + 1];
        const U2DRectangle<long> bounds(std::max(a.mY, b.mY), std::min(a.mX, b.mX),
                                        std::max(a.mX, b.mX), std::min(a.mY, b.mY));
        std::vector<U2DPoint<long>> tiles;
        gPathManager->FindPath(mTownUnit, gWorld->GetMap(), b, a, bounds, tiles, 1, 50, pather,
                               nullptr);
        // A leg without tiles leaves a gap in the route but does not end the planning. Skipping it
        // here also keeps the pop_back below from removing a tile of the leg before.
        if (tiles.empty())
            continue;
        mWallPath.insert(mWallPath.end(), tiles.begin(), tiles.end());
        // Neighbouring legs share a waypoint; dropping each leg's last tile keeps that tile from
        // being listed twice.
        mWallPath.pop_back();
    }
    pather->Dereference();
    const double n = static_cast<double>(mWallPath.size());
    // The row's fractions become indices into the route: with 200 tiles, 0.25 and 0.5 give 50 and
    // 100, so lines are drawn at steps 50 to 99.
    const auto from = static_cast<long>(std::lround(static_cast<float>(size.mFrom * n)));
    const auto to = static_cast<long>(std::lround(static_cast<float>(size.mTo * n)));
    const VHCPBuildManager* const build =
        mCivilizationManager != nullptr ? mCivilizationManager->GetBuildManager() : nullptr;
    std::vector<RTSMapTileRun> candidates;
    std::vector<U2DPoint<long>> line;
    std::vector<std::pair<size_t, size_t>> runs;
    long blocked = 0;
    size_t cut = 0;
    // The direction of a cross line needs the next tile too, so the route's last tile gets no line
    // and an empty route gets none at all.
    for (long i = std::max(from, 0L); i < to && i + 1 < static_cast<long>(mWallPath.size()); ++i) {
        CrossLine(mWallPath[static_cast<size_t>(i)], mWallPath[static_cast<size_t>(i + 1)], h,
                  line);
        if (IsPathBlocked(line)) {
            ++blocked;
            continue;
        }
        CutRuns(line, runs);
        cut += runs.size();
        auto gateNear = [build](const U2DPoint<long>& t) {
            return build != nullptr && build->HasGateNear(t.mX, t.mY, kGateRadius);
        };
        // The shortest run that takes a gate (ties: the first).
        const std::pair<size_t, size_t>* best = nullptr;
        for (const auto& run : runs) {
            const size_t length = run.second - run.first + 1;
            // Only a strictly shorter run replaces the best so far, which keeps the first of
            // equals. The length is tested first because it spares the costlier searches below.
            if (length < static_cast<size_t>(kGateRun) ||
                (best != nullptr && length >= best->second - best->first + 1))
                continue;
            const U2DPoint<long>& s = line[run.first];
            const U2DPoint<long>& e = line[run.second];
            if (!IsRunClear(s, e, false, false) || gateNear(s) || gateNear(e))
                continue;
            bool level = false;
            // The window slides over the run one tile at a time, so a run of seven tiles has three
            // positions. One level position is enough, since the wall needs room for only one
            // gate.
            for (size_t w = run.first; !level && w + kGateRun - 1 <= run.second; ++w) {
                const VHTileList window(line.begin() + static_cast<long>(w),
                                        line.begin() + static_cast<long>(w + kGateRun));
                level = VHAreTilesLevel(window);
            }
            if (level)
                best = &run;
        }
        if (best != nullptr) {
            candidates.emplace_back(line[best->first], line[best->second]);
            // The kept runs serve only when no gate-taking run is found, so a candidate discards
            // them. Lines further along the route may still add new ones.
            mRunsNearGates.clear();
            continue;
        }
        // The fallback is looser: runs may be shorter than five tiles, uneven or close to a town,
        // but they must still cross the route.
        for (const auto& run : runs) {
            const RTSMapTileRun tileRun(line[run.first], line[run.second]);
            if (!IsRunClear(tileRun.mFrom, tileRun.mTo, true, false))
                continue;
            const VHTileList tiles(line.begin() + static_cast<long>(run.first),
                                   line.begin() + static_cast<long>(run.second + 1));
            VHUnitList standing;
            // Units of any kind on the tiles rule the run out here, not just buildings. The list
            // is not emptied when planning starts, so it gathers runs over several attempts, and
            // the search for an equal one keeps a repeated route from adding duplicates.
            if (VHGetUnitsOn(tiles, standing) > 0 ||
                std::find(mRunsNearGates.begin(), mRunsNearGates.end(), tileRun) !=
                    mRunsNearGates.end())
                continue;
            // A single tile close to an existing wall or gate is enough to reject the run. Without
            // a build manager no tile counts as close.
            const bool walled =
                std::any_of(tiles.begin(), tiles.end(), [&](const U2DPoint<long>& t) {
                    return build != nullptr &&
                           (build->HasWallNear(t.mX, t.mY, kWallDistanceSquared) || gateNear(t));
                });
            if (!walled)
                mRunsNearGates.push_back(tileRun);
        }
    }
    VHCPDebugOut("VHCPWallManager::PlanWall  route of %zu tiles, lines %ld to %ld of width %ld: "
                 "%ld blocked, %zu runs, %zu taking a gate, %zu kept\n",
                 mWallPath.size(), from, to, static_cast<long>(size.mWidth), blocked, cut,
                 candidates.size(), mRunsNearGates.size());
    // Candidates that are all too expensive also give false, with mRunStart and mRunEnd left
    // unchanged.
    return !candidates.empty() && ChooseRun(candidates, mRunStart, mRunEnd);
}
