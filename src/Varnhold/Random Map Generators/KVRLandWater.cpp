// Land and water, flat ground, shallows and forests around the areas' starts.
#include <cmath>

#include "ESErrorLog.h"
#include "KVRGenerator.h"
#include "TMTime.h"
#include "UMFastMath.h"
#include "VHClumps.h"
#include "VHModOverridables.h"
#include "VHRMNumbers.h"
#include "VHRandomMap.h"

namespace {

// Turns per-area settings into clump runs that claim land, flat ground and trees, and joins areas
// with raised shallows. Each step splits a share of the map's tiles by kind of area, derives a
// target and step size per clump, and lets a clump object do the growing. KVRCreateLandWaterMap
// has to come first: it records the tiles that KVRGenerateShallows picks from and the clump
// centres that KVRCreateTreesBody plants around. Shallows and trees also need heights, the first
// to raise them and the second to test sites.
typedef VHClumps* (*FactoryFunction)(VHRandomMap*, std::vector<uint64_t>&, uint64_t, int64_t, float,
                                     uint64_t);
typedef int64_t (*StepFunction)(VHRandomMap*);
// These pointers are filled during static initialisation, so the wrappers that use them must not
// be called from static initialisers elsewhere.
VHModOverridable* const sCreatePlayerClumps =
    gVHModOverridables.Add("CreatePlayerClumps", kVHOverridableSimulation, &CreatePlayerClumpsBody);
VHModOverridable* const sCreateFlatMap =
    gVHModOverridables.Add("KVRCreateFlatMap", kVHOverridableSimulation, &KVRCreateFlatMapBody);
VHModOverridable* const sCreateTrees =
    gVHModOverridables.Add("KVRCreateTrees", kVHOverridableSimulation, &KVRCreateTreesBody);

// The areas of each kind.
struct Counts
{
    // Floats because these are divisors: a kind with no areas then gives infinity or NaN where an
    // integer division by zero would be undefined.
    float mAreas = 0.0f;
    float mOuter = 0.0f;
    float mInner = 0.0f;
    float mSpecial = 0.0f;
};

Counts CountAreas(const VHRandomMap& map)
{
    Counts c;
    // Counts every area, neutral ones included. Callers subtract the neutral kinds to get the
    // number of players.
    c.mAreas = static_cast<float>(map.mData.mPlayers.size());
    c.mOuter = static_cast<float>(map.mNumOuterNeutrals);
    c.mInner = static_cast<float>(map.mNumInnerNeutrals);
    c.mSpecial = static_cast<float>(map.mSpecialAreaCount);
    return c;
}

// L: the map's tiles times the share, rounded.
float LandOf(const VHRandomMap& map, float share)
{
    return static_cast<float>(VHRMRound(static_cast<float>(map.mTileCount) * share));
}

// What the players, the outer and the inner neutral areas each get of the land L (from
// PercentLand) for one kind of ground, by that kind's share of each area's land.
struct Shares
{
    float mPlayer;
    float mOuter;
    float mInner;
};

Shares ShareOfLand(const VHRandomMap& map, float player, float outer, float inner)
{
    const Counts c = CountAreas(map);
    const float l = LandOf(map, map.mPercentLand);
    const float o = map.mOuterNeutralPercentLand;
    const float i = map.mInnerNeutralPercentLand;
    // With l = 4000, neutral shares 0.2 and 0.1, a player share of 0.25 and 8 areas of which 2 are
    // outer and 1 inner, each player gets 4000 * 0.7 * 0.25 / 5 = 140 tiles. An outer share of
    // 0.25 gives 4000 * 0.2 * 0.25 / 2 = 100.
    return {static_cast<float>(
                VHRMRound(l * (1.0f - o - i) * player / (c.mAreas - c.mOuter - c.mInner))),
            static_cast<float>(VHRMRound(l * o * outer / c.mOuter)),
            static_cast<float>(VHRMRound(l * i * inner / c.mInner))};
}

// A plain cast would turn a negative count or size into a huge unsigned one.
uint64_t NonNegative(int64_t value)
{
    return value > 0 ? static_cast<uint64_t>(value) : 0;
}

float Elapsed(uint32_t began)
{
    return static_cast<float>(TMGetTime() - began) * 0.001f;
}

} // namespace

// Goes through the registry so that a replacement for the body is honoured. FactoryFunction must
// keep the body's signature.
VHClumps* CreatePlayerClumps(VHRandomMap* map, std::vector<uint64_t>& steps, uint64_t area,
                             int64_t count, float chaos, uint64_t land)
{
    return sCreatePlayerClumps->Get<FactoryFunction>()(map, steps, area, count, chaos, land);
}

// The caller owns the returned object and has to delete it. area indexes mPlayers and must be in
// range.
VHClumps* CreatePlayerClumpsBody(VHRandomMap* map, std::vector<uint64_t>& steps, uint64_t area,
                                 int64_t count, float chaos, uint64_t land)
{
    const uint64_t n = NonNegative(count);
    // Integer division drops the remainder: 1000 tiles over 3 clumps aim at 333 each. With no
    // clumps the target is 0, which avoids dividing by zero.
    const uint64_t target = n != 0 ? land / n : 0;
    const bool neutral = map->mData.mPlayers[area].mNeutral != 0;
    if (map->mRiverWidth != 0)
        return new VHIslandClumps(*map, map->mData.mOccupiedGrid, steps, n, chaos, target,
                                  static_cast<int64_t>(area), neutral);
    return new VHLandClumps(*map, map->mData.mOccupiedGrid, steps, n, chaos, target,
                            static_cast<int64_t>(area), neutral);
}

// Creates one clump run per area and advances them in turn, so neighbouring areas compete for
// ground on equal terms instead of the first one filling up before the rest begin. The results are
// copied into the areas before the runs are deleted.
int64_t KVRCreateLandWaterMap(VHRandomMap* map, KVRClumpFactory factory)
{
    VHRandomMapData& data = map->mData;
    std::vector<VHRMPlayer>& areas = data.mPlayers;
    if (data.mClumpCircles.empty())
        data.mClumpCircles.resize(areas.size());
    const Counts c = CountAreas(*map);
    // The landfill share is added to the land handed out here, while ShareOfLand reckons from
    // mPercentLand alone.
    const float l = LandOf(*map, map->mPercentLand + map->mLandfillPercentage);
    // Special areas leave the divisor because their size is fixed separately. With l = 6000, both
    // neutral shares 0.1 and 9 areas of which 1 is special, 2 outer and 2 inner, each player gets
    // 4800 / 4 = 1200.
    const float playerLand = static_cast<float>(
        VHRMRound(l * (1.0f - map->mOuterNeutralPercentLand - map->mInnerNeutralPercentLand) /
                  (c.mAreas - c.mSpecial - c.mOuter - c.mInner)));
    const float innerLand =
        static_cast<float>(VHRMRound(l * map->mInnerNeutralPercentLand / c.mInner));
    const float outerLand =
        static_cast<float>(VHRMRound(l * map->mOuterNeutralPercentLand / c.mOuter));
    // A square's worth of tiles, whatever the land percentage: size 12 gives 144.
    const float specialLand =
        static_cast<float>(map->mSpecialAreaSize) * static_cast<float>(map->mSpecialAreaSize);
    // Sized once and never resized, so the references handed to the factory stay valid for as long
    // as the runs exist.
    std::vector<std::vector<uint64_t>> steps(areas.size());
    std::vector<VHClumps*> runs(areas.size(), nullptr);
    for (size_t i = 0; i < areas.size(); ++i) {
        const VHRMPlayer& area = areas[i];
        float chaos = map->mPlayerLandChaos;
        int64_t n = map->mPlayerLandClumps;
        float land = playerLand;
        // Special is tested before outer, so a neutral area with both flags gets the fixed size
        // and a single clump. The special flag has no effect on an area that isn't neutral.
        if (area.mNeutral != 0 && area.mSpecial != 0) {
            chaos = 0.8f;
            n = 1;
            land = specialLand;
        } else if (area.mNeutral != 0 && area.mOuter != 0) {
            chaos = map->mOuterNeutralLandChaos;
            n = map->mOuterNeutralLandClumps;
            land = outerLand;
        } else if (area.mNeutral != 0) {
            chaos = map->mInnerNeutralLandChaos;
            n = map->mInnerNeutralLandClumps;
            land = innerLand;
        }
        // A land share that is no number or negative gives no land; a clump count of 0 no clumps.
        const uint64_t whole = land > 0.0f && land < 4.0e9f ? static_cast<uint64_t>(land) : 0;
        const uint64_t clumps = NonNegative(n);
        // The step is the side of a square holding one clump's tiles: 1200 tiles in 3 clumps give
        // 400 and a step of 20. With 0 clumps the list stays empty and the division is skipped.
        if (clumps != 0)
            steps[i].assign(clumps, static_cast<uint64_t>(NonNegative(
                                        VHRMRound(std::sqrt(static_cast<float>(whole / clumps))))));
        // The result is used at once, so a factory must return an object even for an area without
        // clumps or land.
        runs[i] = factory(map, steps[i], i, static_cast<int64_t>(clumps), chaos, whole);
        runs[i]->Begin(area.mStart);
    }
    // The square of the limit caps the passes, so growth ends even if some run keeps reporting
    // progress: a limit of 40 allows 1600.
    const int64_t limit = map->mMaxIterationsClumpGrowth;
    const uint64_t passes = static_cast<uint64_t>(limit) * static_cast<uint64_t>(limit);
    for (uint64_t pass = 0; pass < passes; ++pass) {
        bool progress = false;
        for (VHClumps* const run : runs)
            progress = run->Step() || progress;
        if (!progress)
            break;
    }
    for (size_t i = 0; i < areas.size(); ++i) {
        VHClumps& run = *runs[i];
        VHRMPlayer& area = areas[i];
        area.mClumpCentres.clear();
        // Clumps that claimed nothing are left out, so the centres kept for the forests all belong
        // to real ground.
        for (size_t k = 0; k < run.mCenters.size() && k < run.mSizes.size(); ++k) {
            if (run.mSizes[k] > 0)
                area.mClumpCentres.push_back(run.mCenters[k]);
        }
        area.mTileCount = static_cast<int64_t>(run.GetTotalSize());
        area.mTiles = run.mClaimed;
        // Only players get a radius, the distance from the start to their farthest tile. Squares
        // are compared and one root is taken at the end: a farthest tile 3 across and 4 up gives
        // 25, then 5.
        if (area.mNeutral == 0) {
            float farthest = 0.0f;
            for (const GE2DPoint& tile : area.mTiles) {
                const float d = KVRDistanceSquared(area.mStart, tile);
                farthest = d > farthest ? d : farthest;
            }
            area.mRadius = std::sqrt(farthest);
        }
    }
    // The runs are released only here, after every area has copied its centres and tiles.
    for (size_t i = 0; i < areas.size(); ++i) {
        delete runs[i];
        ESDebugOut("::KVRCreateLandWaterMap: P%ld tiles:   %ld\n", static_cast<long>(i),
                   static_cast<long>(areas[i].mTileCount));
    }
    return 0;
}

int64_t KVRCreateFlatMap(VHRandomMap* map)
{
    return sCreateFlatMap->Get<StepFunction>()(map);
}

// Runs flat clumps for one area to completion before starting the next. Special areas have no case
// of their own: they take the outer or inner settings according to mOuter.
int64_t KVRCreateFlatMapBody(VHRandomMap* map)
{
    const uint32_t began = TMGetTime();
    std::vector<VHRMPlayer>& areas = map->mData.mPlayers;
    const Shares flats = ShareOfLand(*map, map->mPlayerPercentFlat, map->mOuterNeutralPercentFlat,
                                     map->mInnerNeutralPercentFlat);
    std::vector<uint64_t> flatTiles(areas.size(), 0);
    for (size_t i = 0; i < areas.size(); ++i) {
        const VHRMPlayer& area = areas[i];
        int64_t n = map->mPlayerFlatClumps;
        float chaos = map->mPlayerFlatChaos;
        float flat = flats.mPlayer;
        if (area.mNeutral != 0 && area.mOuter != 0) {
            n = map->mOuterNeutralFlatClumps;
            chaos = map->mOuterNeutralFlatChaos;
            flat = flats.mOuter;
        } else if (area.mNeutral != 0) {
            n = map->mInnerNeutralFlatClumps;
            chaos = map->mInnerNeutralFlatChaos;
            flat = flats.mInner;
        }
        // Leaving here keeps the area's logged count at 0 and protects the division by clumps
        // below.
        const uint64_t clumps = NonNegative(n);
        if (clumps == 0)
            continue;
        // NaN fails both comparisons and becomes 0, as do negative and oversized shares, so the
        // conversion to an integer is always defined.
        const uint64_t whole = flat > 0.0f && flat < 4.0e9f ? static_cast<uint64_t>(flat) : 0;
        // A share of 90 tiles in 4 clumps gives a target of 22; its root is about 4.69, so the
        // step rounds to 5.
        const uint64_t target = whole / clumps;
        std::vector<uint64_t> steps(clumps,
                                    NonNegative(VHRMRound(std::sqrt(static_cast<float>(target)))));
        VHFlatClumps run(*map, steps, clumps, chaos, target, static_cast<int64_t>(area.mArea),
                         area.mNeutral != 0);
        run.Begin(area.mStart);
        run.Generate();
        flatTiles[i] = run.GetTotalSize();
    }
    ESDebugOut("KVRCreateFlatMap: time:     %6.2f s\n", static_cast<double>(Elapsed(began)));
    for (size_t i = 0; i < areas.size(); ++i)
        ESDebugOut("KVRCreateFlatMap: P%d flat tiles:   %d\n", static_cast<int>(i),
                   static_cast<int>(flatTiles[i]));
    return 0;
}

// Picks one random tile per area and joins these points into a single network, then draws it into
// the heights. Areas without tiles take no part.
int64_t KVRGenerateShallows(VHRandomMap* map)
{
    if (map->mGenerateShallows == 0 || map->mMaxShallowConnectionsPerPlayer <= 0)
        return 0;
    VHRandomMapData& data = map->mData;
    std::vector<GE2DPoint> pending;
    for (const VHRMPlayer& area : data.mPlayers) {
        if (area.mTiles.empty())
            continue;
        // Drawn from mRandom2, so the number of areas handled here doesn't shift the mRandom
        // sequence that the forests use.
        const int64_t i = KVRRandomIndex(data.mRandom2, area.mTiles.size());
        pending.push_back(area.mTiles[static_cast<size_t>(i)]);
    }
    if (pending.empty())
        return 0;
    // The network starts from the lower-indexed end of the most distant pair. For (0, 0), (3, 0)
    // and (10, 0) the squared distances are 9, 100 and 49, so the first point is chosen. A lone
    // point, or points that all coincide, leave index 0.
    size_t chosen = 0;
    float best = 0.0f;
    for (size_t i = 0; i < pending.size(); ++i) {
        for (size_t j = i + 1; j < pending.size(); ++j) {
            const float d = KVRDistanceSquared(pending[i], pending[j]);
            if (d > best) {
                best = d;
                chosen = i;
            }
        }
    }
    std::vector<GE2DPoint> connected{pending[chosen]};
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(chosen));
    std::vector<KVRSegment> segments;
    // Each call moves exactly one point from pending to connected, which is what ends the loop.
    while (!pending.empty())
        KVRConnectNext(pending, connected, segments, map->mMaxShallowConnectionsPerPlayer);
    KVRDrawShallows(map, segments);
    return 0;
}

// Both lists must hold at least one point on entry. The first segment ties the point to the
// network already built, so everything stays connected whatever the limit.
void KVRConnectNext(std::vector<GE2DPoint>& pending, std::vector<GE2DPoint>& connected,
                    std::vector<KVRSegment>& segments, int64_t maxConnections)
{
    // A copy, because the element is erased from pending before the function returns.
    const GE2DPoint p = pending.front();
    int64_t nearest = 0;
    FindClosestPoint(connected, p, nearest);
    segments.push_back({p, connected[static_cast<size_t>(nearest)]});
    // The limit covers the segments made in this point's own turn: 3 means the nearest link plus
    // two more. Later points may still link to it, so more segments can meet there.
    if (maxConnections >= 2) {
        struct Candidate
        {
            GE2DPoint mTo;
            float mLength;
        };
        std::vector<Candidate> candidates;
        // Starts at 1 because index 0 is the point itself. A link to a pending point doesn't take
        // that point off the list, so the same pair may be joined again on its turn; drawing it
        // twice gives the same heights.
        for (size_t i = 1; i < pending.size(); ++i)
            candidates.push_back({pending[i], KVRDistanceSquared(p, pending[i])});
        for (size_t i = 0; i < connected.size(); ++i) {
            // The nearest point already has its segment and would otherwise win again as the
            // shortest candidate.
            if (static_cast<int64_t>(i) != nearest)
                candidates.push_back({connected[i], KVRDistanceSquared(p, connected[i])});
        }
        for (int64_t k = 0; k + 1 < maxConnections && !candidates.empty(); ++k) {
            size_t shortest = 0;
            for (size_t i = 1; i < candidates.size(); ++i) {
                // The strict comparison keeps the earlier candidate on a tie, so pending points
                // win over connected ones.
                if (candidates[i].mLength < candidates[shortest].mLength)
                    shortest = i;
            }
            segments.push_back({p, candidates[shortest].mTo});
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(shortest));
        }
    }
    // Added only after the candidates were gathered, or the point would be offered a link to
    // itself at distance 0.
    connected.push_back(p);
    pending.erase(pending.begin());
}

// Sweeps a band of mShallowsWidth along each segment by stepping across it at every point of its
// length, and stamps a 3 by 3 block at each sample.
void KVRDrawShallows(VHRandomMap* map, const std::vector<KVRSegment>& segments)
{
    VHRMGrid<float>& heights = map->mData.mHeights;
    const float level = map->mShallowsElevation;
    const float half = static_cast<float>(map->mShallowsWidth) * 0.5f;
    std::vector<GE2DPoint> along;
    std::vector<GE2DPoint> across;
    for (const KVRSegment& segment : segments) {
        const GE2DPoint& a = segment.mFrom;
        const GE2DPoint& b = segment.mTo;
        const GE2DPoint unit = KVRNormalize(GE2DPoint(-(b.y - a.y), b.x - a.x));
        const GE2DPoint p(unit.x * half, unit.y * half);
        a.InterpolateTo(b, 1.0f, along);
        for (const GE2DPoint& l : along) {
            GE2DPoint(l.x + p.x, l.y + p.y)
                .InterpolateTo(GE2DPoint(l.x - p.x, l.y - p.y), 1.0f, across);
            for (const GE2DPoint& q : across) {
                // The low corner of a block around the sample: q.x = 10.3 gives 9, so columns 9 to
                // 11 are covered.
                const int64_t x0 = VHRMRound(q.x - 1.0f);
                const int64_t y0 = VHRMRound(q.y - 1.0f);
                if (x0 < 0 || y0 < 0)
                    continue;
                for (int64_t x = x0; x < x0 + 3; ++x) {
                    for (int64_t y = y0; y < y0 + 3; ++y) {
                        if (!KVRInside(x, heights.size()) ||
                            !KVRInside(y, heights[static_cast<size_t>(x)].size()))
                            continue;
                        float& h = heights[static_cast<size_t>(x)][static_cast<size_t>(y)];
                        // Only raises. With a level of 0.45, a height of 0.3 becomes 0.45 and one
                        // of 0.6 is kept, so bands can cross land and overlap in any order.
                        h = h < level ? level : h;
                    }
                }
            }
        }
    }
}

int64_t KVRCreateTrees(VHRandomMap* map)
{
    return sCreateTrees->Get<StepFunction>()(map);
}

// Gives each area mForestsPerPlayer attempts at a forest, each one a clump run started at a random
// valid site near one of the area's land clumps.
int64_t KVRCreateTreesBody(VHRandomMap* map)
{
    const uint32_t began = TMGetTime();
    ESDebugOut("KVRCreateTrees start of function\n");
    VHRandomMapData& data = map->mData;
    const int64_t forests = map->mForestsPerPlayer;
    const int64_t clumps = map->mMaxClumpsPerForest;
    if (data.mAvailableForests.empty() || forests <= 0 || clumps <= 0)
        return 0;
    std::vector<VHRMPlayer>& areas = data.mPlayers;
    const Shares trees =
        ShareOfLand(*map, map->mPlayerTreePercentage, map->mOuterNeutralTreePercentage,
                    map->mInnerNeutralTreePercentage);
    const uint64_t f = static_cast<uint64_t>(forests);
    // The area's share is spread over every clump of every forest: 3 forests of 4 clumps make 12,
    // so 200 trees give a target of 16 per clump and a step of 4.
    const uint64_t perForest = f * static_cast<uint64_t>(clumps);
    long mapTrees = 0;
    std::vector<long> areaTrees(areas.size(), 0);
    for (size_t i = 0; i < areas.size(); ++i) {
        const VHRMPlayer& area = areas[i];
        float share = trees.mPlayer;
        if (area.mNeutral != 0)
            share = area.mOuter != 0 ? trees.mOuter : trees.mInner;
        const uint64_t t = share > 0.0f && share < 4.0e9f ? static_cast<uint64_t>(share) : 0;
        // A share too small to go round still aims at one tree per clump.
        const uint64_t target = t < perForest ? 1 : t / perForest;
        const uint64_t step = NonNegative(VHRMRound(std::sqrt(static_cast<float>(target))));
        const uint64_t n = area.mClumpCentres.size();
        // An area without clump centres is skipped, because the centre list is indexed below and n
        // is used as a modulus.
        if (n == 0)
            continue;
        // Spreads the forests over the centres: 3 forests and 7 centres give stride 3 and centres
        // 0, 3 and 6. With 5 forests and 2 centres the stride is again 3 and they alternate 0, 1,
        // 0, 1, 0.
        const uint64_t stride = f < n ? n / f + 1 : (n < f ? f / n + 1 : 1);
        uint64_t centre = 0;
        for (uint64_t forest = 0; forest < f; ++forest) {
            std::vector<uint64_t> steps(static_cast<size_t>(clumps), step);
            VHTreeClumps run(*map, data.mOccupiedGrid, map->mForestChaosLevel,
                             static_cast<uint64_t>(clumps), target, steps,
                             static_cast<int64_t>(area.mArea), area.mNeutral != 0);
            // Sites are sought between one and two free radii from the centre: a radius of 6
            // searches from 6 to 12.
            const VHRMRing ring{area.mClumpCentres[centre], map->mForestFreeRadius,
                                2.0f * map->mForestFreeRadius};
            float angle = static_cast<float>(data.mRandom.Generate() * kUMTwoPi);
            bool found = false;
            int64_t tries = 0;
            int64_t x = 0;
            int64_t y = 0;
            // The try count bounds the search where no valid site exists. If it is 0, the forest
            // counts as not found and the log shows point (0, 0).
            for (; tries < map->mMaxTreeLoopCount; ++tries) {
                GE2DPoint point;
                PlacePointOnRing(data.mRandom, ring, point, angle);
                // Rounded before testing, so the cell that passes the checks is exactly the one
                // the run begins on.
                x = VHRMRound(point.x);
                y = VHRMRound(point.y);
                if (KVRIsCellSet(data.mInMapGrid, x, y) &&
                    CanPlaceResource(*map, kVHRMTree, x, y)) {
                    found = true;
                    break;
                }
            }
            if (found) {
                // Begin runs only for an accepted site; without one, the run is dropped unused and
                // adds nothing to the totals.
                run.Begin(GE2DPoint(static_cast<float>(x), static_cast<float>(y)));
                run.Generate();
                mapTrees += static_cast<long>(run.GetTotalSize());
                areaTrees[i] += static_cast<long>(run.GetTotalSize());
            } else {
                // A failed forest is logged and given up, not tried at another centre, so an area
                // can end up with fewer than it was due.
                ESDebugOut("KVRCreateTrees could not locate a center for");
                ESDebugOut(" [KVR] the tree clumps in %ld iterations for treeClump %ld\n",
                           static_cast<long>(tries), static_cast<long>(forest));
                ESDebugOut("KVRCreateTrees center(%ld,%ld) point (%ld,%ld) innerR = %6.2f outerR "
                           "= %6.2f\n",
                           static_cast<long>(VHRMRound(ring.mCenter.x)),
                           static_cast<long>(VHRMRound(ring.mCenter.y)), static_cast<long>(x),
                           static_cast<long>(y), static_cast<double>(ring.mInnerRadius),
                           static_cast<double>(ring.mOuterRadius));
            }
            // Moves on after failures too, so one crowded centre doesn't use up all the area's
            // forests.
            centre = (centre + stride) % n;
        }
    }
    ESDebugOut("KVRCreateTrees: %ld trees in time:     %6.2f s\n", mapTrees,
               static_cast<double>(Elapsed(began)));
    for (size_t i = 0; i < areas.size(); ++i)
        ESDebugOut("KVRCreateTrees: P%ld trees:   %ld\n", static_cast<long>(i), areaTrees[i]);
    return 0;
}
