// The areas of the map and their starts: players scattered on their ring, spread apart, grouped
// by team, drawn together within a maximum angle and pushed until their start area fits; neutral
// areas scattered and spread on their rings.
#include <cmath>
#include <limits>

#include "KVRGenerator.h"
#include "UMFastMath.h"
#include "VHModOverridables.h"
#include "VHRMNumbers.h"
#include "VHRandomMap.h"

namespace {

// Two entry points fill mPlayers: KVRGeneratePlayerPositions appends the player areas, and
// KVRGenerateNeutralPositions, which has to run after it, appends the neutral ones and treats the
// player starts as obstacles for the outer areas. Both scatter points on a ring, push the closest
// pair apart until the smallest distance settles, then relax towards a layout better than the
// settled average. Player points are also dealt to teams and drawn together in angle. Both end in
// KVRAdjustPositions, which calls through an overridable slot and handles just the starts not yet
// marked as adjusted. Distances are compared squared.
typedef void (*AdjustFunction)(VHRandomMap*);
VHModOverridable* const sAdjustPositions =
    gVHModOverridables.Add("KVRAdjustPositions", kVHOverridableSimulation, &KVRAdjustPositionsBody);

struct KVRTeamAngle
{
    float mRadius = 0.0f;
    // Relative to the team's mean angle, not to the ring's zero direction.
    float mAngle = 0.0f;
    // Index into the team's mPositions, kept because sorting by angle reorders the entries.
    uint64_t mMember = 0;
};

// Puts the point back on the ring when it left it.
void ClampToRing(GE2DPoint& p, const VHRMRing& ring, int64_t inner, int64_t outer)
{
    const GE2DPoint offset(p.x - ring.mCenter.x, p.y - ring.mCenter.y);
    const float d = offset.x * offset.x + offset.y * offset.y;
    // The bounds inner and outer are squared radii, so no root is needed to test the point. A
    // radius still negative after the tests means the point is within the ring and stays
    // untouched. For radii 10 and 12 the bounds are 100 and 144: a squared distance of 150 puts
    // the point back at radius 12.
    float radius = -1.0f;
    if (d > static_cast<float>(outer))
        radius = ring.mOuterRadius;
    else if (d < static_cast<float>(inner))
        radius = ring.mInnerRadius;
    if (radius < 0.0f)
        return;
    const GE2DPoint unit = KVRNormalize(offset);
    p = GE2DPoint(ring.mCenter.x + radius * unit.x, ring.mCenter.y + radius * unit.y);
}

// The smallest squared distance between two points, and between a point and a fixed point.
float SmallestDistance(const std::vector<GE2DPoint>& points, const std::vector<GE2DPoint>* fixed)
{
    // Stays at the float maximum when there is no pair to measure, as for a single point without
    // fixed points. Distances between two fixed points are left out, since no step can change
    // them.
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < points.size(); ++i) {
        for (size_t j = i + 1; j < points.size(); ++j) {
            const float d = KVRDistanceSquared(points[i], points[j]);
            best = d < best ? d : best;
        }
        if (fixed != nullptr) {
            for (const GE2DPoint& f : *fixed) {
                const float d = KVRDistanceSquared(points[i], f);
                best = d < best ? d : best;
            }
        }
    }
    return best;
}

// The area behind a team member number (1-based), or null.
VHRMPlayer* MemberArea(VHRandomMap* map, uint64_t member)
{
    std::vector<VHRMPlayer>& areas = map->mData.mPlayers;
    // Member 1 is entry 0, which holds because the player areas are the first ones put into
    // mPlayers. The pointer lasts only until the next push_back on that list.
    return member >= 1 && member <= areas.size() ? &areas[member - 1] : nullptr;
}

// Makes `count` neutral areas on the ring.
void AddNeutralAreas(VHRandomMap* map, const VHRMRing& ring, int64_t count, uint64_t firstArea,
                     int64_t team, bool outer, bool special, std::vector<GE2DPoint>* fixed)
{
    if (count <= 0)
        return;
    std::vector<GE2DPoint> points(static_cast<size_t>(count));
    PlacePointsOnRing(map->mData.mRandom, ring, points);
    // A single area has no partner among its own points, so it keeps its random place, even with
    // fixed points present.
    if (points.size() >= 2) {
        const double spread = SpreadPoints(points, fixed, ring, 1.0f, map->mConvergentSampleSize,
                                           map->mConvergentThreshold, map->mMaxLoopCount);
        RelaxPoints(points, fixed, ring, 1.0f, static_cast<float>(spread), map->mMaxLoopCount);
    }
    for (size_t i = 0; i < points.size(); ++i) {
        VHRMPlayer area;
        area.mStart = points[i];
        area.mArea = firstArea + i;
        area.mTeam = team;
        area.mNeutral = 1;
        area.mOuter = outer ? 1 : 0;
        area.mSpecial = special ? 1 : 0;
        map->mData.mPlayers.push_back(area);
        // The new starts join the fixed points, so a later call given the same list would keep
        // clear of them too.
        if (fixed != nullptr)
            fixed->push_back(points[i]);
    }
}

} // namespace

// Brings an angle into -pi to pi by whole turns, both ends included: 3.5 becomes 3.5 - 6.283 =
// -2.783.
float KVRWrapAngle(float angle)
{
    const float twoPi = static_cast<float>(kUMTwoPi);
    // Bounded: an angle beyond any sensible range is left as it is.
    for (int i = 0; i < 64 && angle > kUMPi; ++i)
        angle -= twoPi;
    for (int i = 0; i < 64 && angle < -kUMPi; ++i)
        angle += twoPi;
    return angle;
}

// Angle 0 points along +y and growing angles turn towards -x; KVRSpreadTeams relies on this
// convention when it recovers angles from points. Each point takes two draws, radius first, so
// changing their number or order changes every later result of the same random stream. The radius
// is drawn evenly, which makes points denser towards the inner edge.
void PlacePointsOnRing(URandom& random, const VHRMRing& ring, std::vector<GE2DPoint>& points)
{
    for (GE2DPoint& point : points) {
        const double u1 = random.Generate();
        const double u2 = random.Generate();
        const float radius =
            ring.mInnerRadius + (ring.mOuterRadius - ring.mInnerRadius) * static_cast<float>(u1);
        const float angle = static_cast<float>(kUMTwoPi * u2);
        point = GE2DPoint(ring.mCenter.x - radius * KVRSin(angle),
                          ring.mCenter.y + radius * UMCos(angle));
    }
}

// Draws only the radius; the direction is the caller's angle, which is advanced by about one
// degree so that repeated calls walk around the ring.
void PlacePointOnRing(URandom& random, const VHRMRing& ring, GE2DPoint& point, float& angle)
{
    const double u = random.Generate();
    const float radius =
        ring.mInnerRadius + (ring.mOuterRadius - ring.mInnerRadius) * static_cast<float>(u);
    point =
        GE2DPoint(ring.mCenter.x - radius * KVRSin(angle), ring.mCenter.y + radius * UMCos(angle));
    angle += 0.0175f;
}

// One step of the spreading: finds the closest pair by trying all pairs, moves its points apart
// along their connecting line and clamps them to the ring. Two free points 3 apart end 5 apart
// with a step of 1; against a fixed point only one moves and they end 4 apart, in both cases
// before clamping.
void SeparateClosestPair(std::vector<GE2DPoint>& points, const std::vector<GE2DPoint>* fixed,
                         const VHRMRing& ring, float step)
{
    float best = std::numeric_limits<float>::infinity();
    GE2DPoint* p = nullptr;
    GE2DPoint* q = nullptr;
    bool qFixed = false;
    for (size_t i = 0; i < points.size(); ++i) {
        for (size_t j = i + 1; j < points.size(); ++j) {
            const float d = KVRDistanceSquared(points[i], points[j]);
            if (d < best) {
                best = d;
                p = &points[i];
                q = &points[j];
                qFixed = false;
            }
        }
        if (fixed != nullptr) {
            for (const GE2DPoint& f : *fixed) {
                const float d = KVRDistanceSquared(points[i], f);
                if (d < best) {
                    best = d;
                    p = &points[i];
                    // The const is cast away only to store the pointer; qFixed keeps the fixed
                    // point from being written.
                    q = const_cast<GE2DPoint*>(&f);
                    qFixed = true;
                }
            }
        }
    }
    // No pair exists for an empty list, or for a single point without fixed points.
    if (p == nullptr)
        return;
    // Taken before either point moves, so that both steps use the same direction.
    const GE2DPoint d = KVRNormalize(GE2DPoint(p->x - q->x, p->y - q->y));
    const int64_t inner = VHRMRound(ring.mInnerRadius * ring.mInnerRadius);
    const int64_t outer = VHRMRound(ring.mOuterRadius * ring.mOuterRadius);
    *p = GE2DPoint(p->x + step * d.x, p->y + step * d.y);
    ClampToRing(*p, ring, inner, outer);
    if (!qFixed) {
        *q = GE2DPoint(q->x - step * d.x, q->y - step * d.y);
        ClampToRing(*q, ring, inner, outer);
    }
}

// Returns the average of the smallest squared distance over the last pass of sampleSize steps.
// Passes repeat until two successive averages differ by less than the threshold or the passes run
// out. Averages of 40, 46 and 46.3 with a threshold of 0.5 end in the third pass with 46.3. The
// first pass is compared with 0.
double SpreadPoints(std::vector<GE2DPoint>& points, const std::vector<GE2DPoint>* fixed,
                    const VHRMRing& ring, float step, float sampleSize, float threshold,
                    int64_t passes)
{
    if (passes == 0)
        return 0.0;
    double previous = 0.0;
    double average = 0.0;
    for (int64_t pass = 1; pass <= passes; ++pass) {
        double sum = 0.0;
        for (int64_t j = 0; static_cast<float>(j) < sampleSize; ++j) {
            SeparateClosestPair(points, fixed, ring, step);
            // A lone point measures the float maximum at each step. The double sum can hold many
            // of these, where a float sum would overflow to infinity and the averages could never
            // be seen to settle.
            sum += static_cast<double>(SmallestDistance(points, fixed));
        }
        average = sampleSize > 0.0f ? sum / static_cast<double>(sampleSize) : 0.0;
        if (pass == passes || std::fabs(average - previous) < static_cast<double>(threshold))
            return average;
        previous = average;
    }
    return average;
}

// Steps on until the smallest squared distance exceeds the bound, for which callers pass the
// average from SpreadPoints. That distance can go up and down from step to step, so stopping above
// the average avoids keeping one of the poorer layouts. If the passes run out, the last distance
// is returned and may be below the bound.
float RelaxPoints(std::vector<GE2DPoint>& points, const std::vector<GE2DPoint>* fixed,
                  const VHRMRing& ring, float step, float bound, int64_t passes)
{
    // Written as a negation so that a NaN bound is turned away along with a negative one.
    if (!(bound >= 0.0f) || passes == 0)
        return 0.0f;
    float m = 0.0f;
    for (int64_t pass = 0; pass < passes; ++pass) {
        SeparateClosestPair(points, fixed, ring, step);
        m = SmallestDistance(points, fixed);
        if (m > bound)
            break;
    }
    return m;
}

// Position becomes -1 for an empty list, so callers must check for that before using it as an
// index. Of equal distances the first point wins.
float FindClosestPoint(const std::vector<GE2DPoint>& points, const GE2DPoint& point,
                       int64_t& position)
{
    float best = std::numeric_limits<float>::max();
    position = -1;
    for (size_t i = 0; i < points.size(); ++i) {
        const float d = KVRDistanceSquared(points[i], point);
        if (position < 0 || d < best) {
            best = d;
            position = static_cast<int64_t>(i);
        }
    }
    return best;
}

namespace {

// Walks the chain of points from point s through the teams in order: each member takes the pool
// point nearest the cursor. The cost, and each team's chosen points when asked.
float WalkChain(const std::vector<VHRMTeam>& teams, const std::vector<GE2DPoint>& points, size_t s,
                std::vector<std::vector<GE2DPoint>>* groups)
{
    // The small shift leaves point s the nearest to the cursor unless another lies almost on top
    // of it, so the walk begins there at a cost of about 0.0001.
    GE2DPoint cursor(points[s].x + 0.01f, points[s].y);
    std::vector<GE2DPoint> pool = points;
    float cost = 0.0f;
    for (const VHRMTeam& team : teams) {
        std::vector<GE2DPoint> group;
        for (size_t k = 0; k < team.mPlayers.size() && !pool.empty(); ++k) {
            int64_t position = 0;
            cost += FindClosestPoint(pool, cursor, position);
            cursor = pool[static_cast<size_t>(position)];
            group.push_back(cursor);
            pool.erase(pool.begin() + position);
        }
        if (!pool.empty()) {
            int64_t position = 0;
            // Takes off the hop to the next team, which that team's first member adds again, so in
            // effect only hops within teams count. For two teams of two and points at 0, 1, 5 and
            // 6 on a line, starting at 0: 0.0001 + 1 - 16 + 16 + 1 = 2.0001.
            cost -= FindClosestPoint(pool, cursor, position);
        }
        if (groups != nullptr)
            groups->push_back(group);
    }
    return cost;
}

} // namespace

// Tries each point as the start of the chain and keeps the cheapest, the first on a tie. The work
// grows with the cube of the number of points.
void KVRAssignTeamPositions(VHRandomMap* map, std::vector<VHRMTeam>& teams,
                            const std::vector<GE2DPoint>& points)
{
    if (points.empty())
        return;
    size_t bestStart = 0;
    float bestCost = 0.0f;
    for (size_t s = 0; s < points.size(); ++s) {
        const float cost = WalkChain(teams, points, s, nullptr);
        if (s == 0 || cost < bestCost) {
            bestCost = cost;
            bestStart = s;
        }
    }
    std::vector<std::vector<GE2DPoint>> groups;
    // The walk draws no random numbers, so repeating it from the best start yields the very groups
    // that were costed.
    WalkChain(teams, points, bestStart, &groups);
    std::vector<bool> served(teams.size(), false);
    for (const std::vector<GE2DPoint>& group : groups) {
        for (size_t t = 0; t < teams.size(); ++t) {
            // Groups arrive in team order, and marking teams as served keeps equal sizes apart:
            // with sizes 2, 3 and 2 the third group passes over team 0 and reaches team 2.
            if (served[t] || teams[t].mPlayers.size() != group.size())
                continue;
            served[t] = true;
            teams[t].mPositions.resize(teams[t].mPlayers.size());
            for (size_t k = 0; k < group.size(); ++k)
                teams[t].mPositions[k] = group[k];
            break;
        }
    }
    for (size_t t = 0; t < teams.size(); ++t) {
        for (const uint64_t member : teams[t].mPlayers) {
            if (VHRMPlayer* const area = MemberArea(map, member))
                area->mTeam = static_cast<int64_t>(t);
        }
    }
}

// Limits the angle between neighbouring members of a team, not that of the whole team: n members
// may still span (n - 1) * maxAngle. Radii are kept, so the points stay on the ring.
void KVRSpreadTeams(std::vector<VHRMTeam>& teams, const VHRMRing& ring, float maxAngle)
{
    for (VHRMTeam& team : teams) {
        const size_t n = team.mPositions.size();
        if (n <= 1)
            continue;
        std::vector<KVRTeamAngle> entries(n);
        float mean = 0.0f;
        for (size_t u = 0; u < n; ++u) {
            const GE2DPoint v(team.mPositions[u].x - ring.mCenter.x,
                              team.mPositions[u].y - ring.mCenter.y);
            entries[u].mRadius = KVRLength(v);
            entries[u].mMember = u;
            const float angle = static_cast<float>(UMArcTan2(-v.x, v.y));
            if (u == 0) {
                mean = angle;
                entries[u].mAngle = 0.0f;
                continue;
            }
            // Running mean on a circle. For 3.0 and -3.0 the difference -6.0 wraps to 0.283, half
            // of it moves the mean to about 3.142, and the members lie 0.142 to either side. A
            // plain average would give 0, the opposite side of the ring.
            const float delta = KVRWrapAngle(angle - mean) / static_cast<float>(u + 1);
            mean = KVRWrapAngle(mean + delta);
            entries[u].mAngle = KVRWrapAngle(angle - mean);
            // The earlier entries are relative to the old mean and must shift with it.
            for (size_t e = 0; e < u; ++e)
                entries[e].mAngle = KVRWrapAngle(entries[e].mAngle - delta);
        }
        for (size_t i = 0; i + 1 < n; ++i) {
            for (size_t j = i + 1; j < n; ++j) {
                if (entries[j].mAngle < entries[i].mAngle) {
                    const KVRTeamAngle swap = entries[i];
                    entries[i] = entries[j];
                    entries[j] = swap;
                }
            }
        }
        // The middle entry is the anchor and keeps its angle. Working outwards, each entry is
        // measured against a neighbour already settled. With a limit of 0.3, the angles -0.9,
        // -0.1, 0.1, 0.9 become -0.4, -0.1, 0.1, 0.4.
        const size_t m = n / 2;
        for (size_t k = 0; k < n; ++k) {
            // The lower side: pair (m - 1 - k, m - k).
            if (k < m) {
                KVRTeamAngle& lower = entries[m - 1 - k];
                const KVRTeamAngle& upper = entries[m - k];
                if (upper.mAngle - lower.mAngle > maxAngle)
                    lower.mAngle = upper.mAngle - maxAngle;
            }
            // The upper side: pair (m + k, m + k + 1).
            if (m + k + 1 < n) {
                const KVRTeamAngle& lower = entries[m + k];
                KVRTeamAngle& upper = entries[m + k + 1];
                if (upper.mAngle - lower.mAngle > maxAngle)
                    upper.mAngle = lower.mAngle + maxAngle;
            }
        }
        for (const KVRTeamAngle& entry : entries) {
            const float angle = mean + entry.mAngle;
            team.mPositions[entry.mMember] =
                GE2DPoint(ring.mCenter.x - entry.mRadius * KVRSin(angle),
                          ring.mCenter.y + entry.mRadius * UMCos(angle));
        }
    }
}

int64_t KVRGeneratePlayerPositions(VHRandomMap* map)
{
    VHRandomMapData& data = map->mData;
    uint64_t count = 0;
    for (const VHRMTeam& team : data.mTeams)
        count += team.mPlayers.size();
    map->mPlacedPlayerCount = static_cast<int64_t>(count);
    // Area numbers and team member numbers both count from 1, so these areas must come first in
    // mPlayers for MemberArea to find them.
    for (uint64_t i = 0; i < count; ++i) {
        VHRMPlayer area;
        area.mArea = i + 1;
        area.mOuter = 1;
        data.mPlayers.push_back(area);
    }
    std::vector<GE2DPoint> points(count);
    PlacePointsOnRing(data.mRandom, map->mPlayerRing, points);
    const double spread =
        SpreadPoints(points, nullptr, map->mPlayerRing, 1.0f, map->mConvergentSampleSize,
                     map->mConvergentThreshold, map->mMaxLoopCount);
    RelaxPoints(points, nullptr, map->mPlayerRing, 1.0f, static_cast<float>(spread),
                map->mMaxLoopCount);
    KVRAssignTeamPositions(map, data.mTeams, points);
    KVRSpreadTeams(data.mTeams, map->mPlayerRing, map->mMaxAngleBetweenTeamMembers);
    for (const VHRMTeam& team : data.mTeams) {
        for (size_t k = 0; k < team.mPlayers.size() && k < team.mPositions.size(); ++k) {
            if (VHRMPlayer* const area = MemberArea(map, team.mPlayers[k]))
                area->mStart = team.mPositions[k];
        }
    }
    // Has to follow the copying of the starts: it marks the areas as adjusted, and later calls
    // skip them.
    KVRAdjustPositions(map);
    return 0;
}

int64_t KVRGenerateNeutralPositions(VHRandomMap* map)
{
    VHRandomMapData& data = map->mData;
    std::vector<GE2DPoint> fixed;
    for (const VHRMPlayer& area : data.mPlayers)
        fixed.push_back(area.mStart);
    // Negative counts become 0 because the sums below number the areas. With 3 outer and 2 inner
    // areas the numbers are 0 to 2, 3 to 4, and from 5 on for the special ones.
    const int64_t outer = map->mNumOuterNeutrals > 0 ? map->mNumOuterNeutrals : 0;
    const int64_t inner = map->mNumInnerNeutrals > 0 ? map->mNumInnerNeutrals : 0;
    AddNeutralAreas(map, map->mPlayerRing, outer, 0, -15, true, false, &fixed);
    // Inner and special areas get no fixed points, so they are spread only among themselves.
    AddNeutralAreas(map, map->mNeutralRing, inner, static_cast<uint64_t>(outer), -16, false, false,
                    nullptr);
    AddNeutralAreas(map, map->mBorderRing, map->mSpecialAreaCount,
                    static_cast<uint64_t>(outer + inner), -14, true, true, nullptr);
    KVRAdjustPositions(map);
    return 0;
}

// Callers go through here rather than to the body, so that a replacement registered in the slot
// takes effect.
void KVRAdjustPositions(VHRandomMap* map)
{
    sAdjustPositions->Get<AdjustFunction>()(map);
}

void KVRAdjustPositionsBody(VHRandomMap* map)
{
    VHRandomMapData& data = map->mData;
    const float w = std::fabs(data.mFeatureMaxX - data.mFeatureMinX);
    const float h = std::fabs(data.mFeatureMinY - data.mFeatureMaxY);
    const int64_t footprint = VHRMRound(w > h ? w : h);
    const GE2DPoint middle(static_cast<float>(map->mGridHeight / 2),
                           static_cast<float>(map->mGridWidth / 2));
    for (VHRMPlayer& area : data.mPlayers) {
        if (area.mAdjusted != 0)
            continue;
        const GE2DPoint dir =
            KVRNormalize(GE2DPoint(area.mStart.x - middle.x, area.mStart.y - middle.y));
        // Players need extra room for the larger side of the feature bounds; neutral areas do not.
        const int64_t margin = area.mNeutral != 0 ? 0 : footprint;
        if (map->mMaxLoopCount != 0) {
            int64_t d =
                area.mOuter != 0 ? map->mOuterPushFromMapCenter : map->mInnerPushFromMapCenter;
            // Tries the full push first and comes in by one each time, past 0 and on through the
            // middle's side: a push of 10 gives 10, 9, ... 0, -1. The first cell accepted wins, so
            // the start ends as far out as the tests allow. If none is accepted the start stays
            // where it was.
            for (int64_t attempt = 0; attempt < map->mMaxLoopCount; ++attempt, --d) {
                const float push = static_cast<float>(d);
                const int64_t x = VHRMRound(area.mStart.x + push * dir.x);
                const int64_t y = VHRMRound(area.mStart.y + push * dir.y);
                if (KVRInside(x, map->mGridSize) && KVRInside(y, map->mGridSize) &&
                    KVRIsCellSet(data.mInMapGrid, x, y) &&
                    !IsSquareOpen(data.mInMapGrid, x, y,
                                  map->mMinimumStartPositionToMapEdge + map->mWaterBorder +
                                      margin)) {
                    area.mStart = GE2DPoint(static_cast<float>(x), static_cast<float>(y));
                    break;
                }
            }
        }
        // Set even when no place was found, so the area is not tried again.
        area.mAdjusted = 1;
    }
}
