/*
 * Checks how a group turns a route into waypoints for its members and where each unit is sent. The
 * first tests build a route by hand, already marked as done, wrap it in a request and hand it to
 * MoveAlong. Later ones go through RequestPath, where an installed path manager holds the search
 * and MoveAlongFoundPaths picks up the result. The fixture gives these tests one channel map and
 * three units with move orders in one group. The last test plans a larger move twice in separate
 * worlds and compares the two plans.
 */
#include "VHGroupPathRequest.h"

#include <gtest/gtest.h>

#include <cmath>

#include "VHAIAnalysisTestMap.h"
#include "VHAIPathSector.h"
#include "VHAIPathTestWorld.h"
#include "VHGroup.h"
#include "VHGroupCluster.h"
#include "VHGroupTestSupport.h"
#include "VHPathManager.h"

namespace {

using VHAIAnalysisTest::Analysis;
using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;
using VHDbDataRoot::kFixtureSpearman;
using VHGroupSupport::AutoWaypoints;
using VHGroupSupport::OffsetFormation;
using Manager = VHAIPathTest::InstalledPathManager;

// The far end of the land, beyond what a route search finishes in one pass.
constexpr long kFar = 58;

// Land in rows 0 to 4 and 6, a channel of deep water in row 5.
Rows Channel()
{
    // The columns run from 0 to 59, so the goal column 58 still has land beyond it.
    Rows rows = VHAIPathTest::Land(kFar + 2, 7);
    rows[5] = std::string(kFar + 2, '~');
    return rows;
}

bool Same(const GE3DPoint& a, const GE3DPoint& b)
{
    // The height is left out, and the comparison is exact: the expected points are worked out by
    // the same sums of tile centres and offsets.
    return a.x == b.x && a.y == b.y;
}

// A move order of the player to the tile's centre.
void GiveMoveOrder(VHComplexUnit* unit, const U2DPoint<long>& goal)
{
    unit->mGoalQueues[0].Add(new VHUGLocation(static_cast<float>(goal.mX) + 0.5f,
                                              static_cast<float>(goal.mY) + 0.5f, 0.0f, true, false,
                                              false, 0.0f, false, 0));
    unit->RefreshGoals();
    unit->RefreshActiveGoal();
}

// Places three spearmen of player 1 in row 2, columns 1 to 3, each with a move order to the far
// end, and puts them in one group. mUnits keeps them in placing order, which is the order Ids()
// lists them in and the one the expected slots refer to.
class VHGroupPathRequestTest : public ::testing::Test
{
protected:
    VHGroupPathRequestTest() : mWorld(Channel()), mAnalysis(mWorld, 3)
    {
        for (long column = 1; column <= 3; ++column) {
            VHComplexUnit* const unit = mWorld.Place(kFixtureSpearman, 1, column, 2);
            Order(unit);
            mUnits.push_back(unit);
        }
        mGroup = new VHGroup(mWorld.mPlayers[1]);
        for (VHComplexUnit* const unit : mUnits)
            mGroup->Add(unit);
    }
    ~VHGroupPathRequestTest() override
    {
        // The group is released through its reference count, so a test that drops mGroup itself
        // has to put another one in its place. This body runs before the members are destroyed,
        // while the units' world still exists.
        mGroup->Dereference();
        for (VHComplexUnit* const unit : mUnits)
            unit->ClearAllGoalQueues();
    }
    // A move order of the player to the far end of the land.
    void Order(VHComplexUnit* unit) { GiveMoveOrder(unit, mWorld.Tile(kFar, 2)); }
    // A finished route through the ASCII tiles, listing the units in this order.
    VHAutoPathRequest* Route(const std::vector<std::pair<long, long>>& tiles)
    {
        // The caller owns the new route's first reference. The tests give it up as soon as a
        // request holds the route, and the request keeps the route alive for MoveAlong.
        VHAutoPathRequest* const route =
            new VHAutoPathRequest(7, 1, mWorld.Tile(1, 2), mWorld.Tile(kFar, 2), nullptr);
        // The first and last tiles are the start and the goal, which get no waypoint; four tiles
        // therefore give two route points.
        for (const auto& tile : tiles)
            route->mRoute.push_back(mWorld.Tile(tile.first, tile.second));
        // Marked as finished by hand, so no path manager is needed to run a search.
        route->mDone = true;
        return route;
    }
    std::vector<int64_t> Ids() const
    {
        std::vector<int64_t> ids;
        for (const VHComplexUnit* const unit : mUnits)
            ids.push_back(static_cast<int64_t>(unit->mUnitID));
        return ids;
    }
    // The point a route tile stands for: its sub-sector's reference tile's centre.
    GE3DPoint RoutePoint(long column, long row) const
    {
        // The reference tile need not be the tile asked for, so expected waypoints are built from
        // this point and not from the tile named in the route.
        const VHAIPathSubSector* const subSector =
            mAnalysis.GetPathSubSectorAt(mWorld.Tile(column, row));
        EXPECT_NE(subSector, nullptr);
        return GE3DPoint(static_cast<float>(subSector->mLocation.mX) + 0.5f,
                         static_cast<float>(subSector->mLocation.mY) + 0.5f, 0.0f);
    }

    // Declared before mAnalysis, which is built from it: members are initialised in this order and
    // destroyed in reverse.
    PathWorld mWorld;
    Analysis mAnalysis;
    std::vector<VHComplexUnit*> mUnits;
    VHGroup* mGroup = nullptr;
};

} // namespace

// The route passes P twice (a unit takes auto-waypoints from two points on); the formation's
// slots are offsets from P, and each member's waypoints are named by the slot it takes (-1: P
// itself).
struct LayoutCase
{
    const char* mName;
    bool mFormation;
    std::vector<GE3DPoint> mSlots; // offsets from P
    std::vector<long> mTaken;      // per unit in id-list order
};

TEST_F(VHGroupPathRequestTest,
       TheFirstListedUnitTakesTheLastSlotAndUnusableSlotsSendUnitsToThePoint)
{
    const GE3DPoint point = RoutePoint(20, 2);
    const U2DPoint<long> water = mWorld.Tile(20, 5);
    // Taken relative to the route point, so that adding the offset back lands on the centre of
    // tile (20, 5), in the channel.
    const GE3DPoint onWater(static_cast<float>(water.mX) + 0.5f - point.x,
                            static_cast<float>(water.mY) + 0.5f - point.y, 0.0f);
    // Slots are handed out from the last down to the first, and units left over share the first.
    // With two slots, unit 0 takes slot 1, unit 1 takes slot 0, and unit 2 takes slot 0 again. An
    // unusable slot still counts as used: with three slots and the last off the map, unit 0 goes
    // to the point itself while units 1 and 2 take slots 1 and 0.
    const std::vector<LayoutCase> cases = {
        {"fewer slots than units", true, {{1, 0, 0}, {2, 0, 0}}, {1, 0, 0}},
        {"a slot across the water", true, {{1, 0, 0}, onWater}, {-1, 0, 0}},
        {"a slot off the map", true, {{1, 0, 0}, {2, 0, 0}, {-1000, 0, 0}}, {-1, 1, 0}},
        {"a formation that gives no slot", true, {}, {-1, -1, -1}},
        {"no formation", false, {}, {-1, -1, -1}},
    };
    for (const LayoutCase& test : cases) {
        SCOPED_TRACE(test.mName);
        // Made even for the case without a formation, since the centre is read from it after the
        // move in each round.
        OffsetFormation* const formation = new OffsetFormation(test.mSlots);
        // A centre that no route point here shares, so a layout that left the formation at the
        // route point would show below.
        formation->mCenter = GE3DPoint(3.0f, 4.0f, 5.0f);
        mGroup->SetFormation(test.mFormation ? formation : nullptr);
        VHAutoPathRequest* const route = Route({{1, 2}, {20, 2}, {20, 2}, {kFar, 2}});
        VHGroupPathRequest request(route, Ids(), 0);
        route->Dereference();
        mGroup->MoveAlong(&request);
        for (size_t i = 0; i < mUnits.size(); ++i) {
            const std::vector<GE3DPoint> points = AutoWaypoints(mUnits[i]);
            ASSERT_EQ(points.size(), 2u) << "unit " << i;
            // Both route points are the same tile, so a second layout that went on from the slots
            // used by the first would give a different place.
            EXPECT_TRUE(Same(points[0], points[1]));
            GE3DPoint expected = point;
            if (test.mTaken[i] >= 0) {
                const GE3DPoint& offset = test.mSlots[static_cast<size_t>(test.mTaken[i])];
                expected = GE3DPoint(point.x + offset.x, point.y + offset.y, 0.0f);
            }
            EXPECT_TRUE(Same(points[0], expected))
                << "unit " << i << " at " << points[0].x << ", " << points[0].y;
        }
        // The anchor is put back.
        EXPECT_EQ(formation->mCenter.x, 3.0f);
        EXPECT_EQ(formation->mCenter.y, 4.0f);
        // The group lets go of the formation first; the reference dropped next is the test's own.
        mGroup->SetFormation(nullptr);
        formation->Dereference();
        for (VHComplexUnit* const unit : mUnits) {
            // Clearing takes away the move order along with the waypoints, so each unit needs a
            // new order before the next case.
            unit->ClearAllGoalQueues();
            Order(unit);
        }
    }
}

TEST_F(VHGroupPathRequestTest, EveryRoutePointGetsItsLayoutInRouteOrder)
{
    OffsetFormation* const formation = new OffsetFormation({{0, 1, 0}, {0, -1, 0}});
    mGroup->SetFormation(formation);
    VHAutoPathRequest* const route = Route({{1, 2}, {14, 2}, {26, 2}, {kFar, 2}});
    VHGroupPathRequest request(route, Ids(), 0);
    route->Dereference();
    mGroup->MoveAlong(&request);
    // One placement for each route point, not one for each unit.
    EXPECT_EQ(formation->mPlacements, 2);
    const GE3DPoint first = RoutePoint(14, 2);
    const GE3DPoint second = RoutePoint(26, 2);
    const std::vector<GE3DPoint> lead = AutoWaypoints(mUnits[0]);
    ASSERT_EQ(lead.size(), 2u);
    EXPECT_TRUE(Same(lead[0], GE3DPoint(first.x, first.y - 1.0f, 0.0f)));
    EXPECT_TRUE(Same(lead[1], GE3DPoint(second.x, second.y - 1.0f, 0.0f)));
    // Three units share two slots, so the third falls back to the first slot, one tile up in y,
    // while the lead unit has the last slot, one tile down.
    const std::vector<GE3DPoint> last = AutoWaypoints(mUnits[2]);
    ASSERT_EQ(last.size(), 2u);
    EXPECT_TRUE(Same(last[1], GE3DPoint(second.x, second.y + 1.0f, 0.0f)));
    formation->Dereference();
}

TEST_F(VHGroupPathRequestTest, ShortRoutesAndMembersThatLeftOrDiedGetNoWaypoints)
{
    // Start and goal only: no route point.
    {
        VHAutoPathRequest* const route = Route({{1, 2}, {kFar, 2}});
        VHGroupPathRequest request(route, Ids(), 0);
        route->Dereference();
        mGroup->MoveAlong(&request);
        for (VHComplexUnit* const unit : mUnits)
            EXPECT_TRUE(AutoWaypoints(unit).empty());
    }
    // A cancelled request has no route at all.
    {
        VHGroupPathRequest request(nullptr, Ids(), 0);
        mGroup->MoveAlong(&request);
        for (VHComplexUnit* const unit : mUnits)
            EXPECT_TRUE(AutoWaypoints(unit).empty());
    }
    // The second unit left the group and the third died since the request was made.
    mGroup->RemoveUnit(mUnits[1]);
    // This unit is still a member but has no hit points, while the one removed above is alive but
    // no longer a member. The two are separate reasons to be passed over, and Ids() still names
    // both.
    mUnits[2]->mHitPoints = 0;
    VHAutoPathRequest* const route = Route({{1, 2}, {20, 2}, {30, 2}, {kFar, 2}});
    VHGroupPathRequest request(route, Ids(), 0);
    route->Dereference();
    mGroup->MoveAlong(&request);
    EXPECT_EQ(AutoWaypoints(mUnits[0]).size(), 2u);
    EXPECT_TRUE(AutoWaypoints(mUnits[1]).empty());
    EXPECT_TRUE(AutoWaypoints(mUnits[2]).empty());
}

TEST_F(VHGroupPathRequestTest, AQueuedSearchWaitsUnderItsIdUntilItEndsAndIsThenLaidOut)
{
    Manager manager;
    std::vector<VHGroupCluster*> clusters;
    std::vector<VHComplexUnit*> members = mUnits;
    // Columns 1 to 3 lie well within the distance of 10, so the three units form one cluster. The
    // caller owns the clusters and deletes them at the end.
    VHGroup::MakeClusters(members, clusters, 10, true);
    ASSERT_EQ(clusters.size(), 1u);
    mGroup->RequestPath(mWorld.Tile(1, 2), mWorld.Tile(kFar, 2), clusters[0]);
    ASSERT_EQ(mGroup->mPathRequests.size(), 1u);
    VHGroupPathRequest* const request = mGroup->mPathRequests.begin()->second;
    ASSERT_NE(request->mAutoPathRequest, nullptr);
    EXPECT_EQ(mGroup->mPathRequests.begin()->first, request->mAutoPathRequest->mID);
    // The ids in reverse cluster order: the cluster met the units from the last.
    EXPECT_EQ(request->mUnitIDs, Ids());
    for (VHComplexUnit* const unit : mUnits)
        EXPECT_EQ(mGroup->FindPathRequest(unit), request);
    // Same player and same row, but not listed in the request, so the lookup has to go by the
    // listed units.
    VHComplexUnit* const other = mWorld.Place(kFixtureSpearman, 1, 5, 2);
    EXPECT_FALSE(mGroup->HasPathRequest(other));

    mGroup->MoveAlongFoundPaths(); // still searching
    EXPECT_EQ(mGroup->mPathRequests.size(), 1u);
    // Ends the search without ticking the manager. The next MoveAlongFoundPaths finds it done,
    // lays it out and drops the request from the map.
    manager.CompleteAutoPath(request->mAutoPathRequest);
    mGroup->MoveAlongFoundPaths();
    EXPECT_TRUE(mGroup->mPathRequests.empty());
    for (VHComplexUnit* const unit : mUnits) {
        const std::vector<GE3DPoint> points = AutoWaypoints(unit);
        ASSERT_FALSE(points.empty());
        // The goal lies straight east along row 2, so x has to grow from each waypoint to the
        // next; a swapped or repeated point would fail here.
        for (size_t i = 1; i < points.size(); ++i)
            EXPECT_GT(points[i].x, points[i - 1].x);
    }

    // A search cancelled by the group, and one the group still holds when it goes, leave the
    // path manager's queue.
    mGroup->RequestPath(mWorld.Tile(1, 2), mWorld.Tile(kFar, 2), clusters[0]);
    // A count of one also shows that the search completed above has left the queue.
    ASSERT_EQ(manager.mAutoPaths.size(), 1u);
    // The map is keyed by the search's id, which is what the cancel call takes.
    mGroup->CancelPathRequest(static_cast<long>(mGroup->mPathRequests.begin()->first));
    EXPECT_TRUE(mGroup->mPathRequests.empty());
    EXPECT_TRUE(manager.mAutoPaths.empty());
    mGroup->RequestPath(mWorld.Tile(1, 2), mWorld.Tile(kFar, 2), clusters[0]);
    ASSERT_EQ(manager.mAutoPaths.size(), 1u);
    // Drops the group while its search is still queued; the manager is alive, so the queue can be
    // checked afterwards. The new group is there for the fixture's destructor to release.
    mGroup->Dereference();
    mGroup = new VHGroup(mWorld.mPlayers[1]);
    EXPECT_TRUE(manager.mAutoPaths.empty());
    for (VHGroupCluster* const cluster : clusters)
        delete cluster;
}

TEST_F(VHGroupPathRequestTest, ASearchThatEndsAtOnceIsLaidOutAtOnceAndNotKept)
{
    Manager manager;
    VHGroupCluster cluster;
    cluster.mUnits = mUnits;
    cluster.mKind = kVHClusterMobile;
    // Terrain no sub-sector allows: the search fails inside the call.
    mGroup->RequestPath(mWorld.Tile(1, 2), mWorld.Tile(kFar, 2), &cluster);
    // The failed search leaves neither a request in the group nor an entry in the manager, so
    // there is nothing for a later pass to pick up.
    EXPECT_TRUE(mGroup->mPathRequests.empty());
    EXPECT_TRUE(manager.mAutoPaths.empty());
    for (VHComplexUnit* const unit : mUnits)
        EXPECT_TRUE(AutoWaypoints(unit).empty());
    // Without units there is nobody to move, and no search is queued.
    VHGroupCluster empty;
    mGroup->RequestPath(mWorld.Tile(1, 2), mWorld.Tile(kFar, 2), &empty);
    EXPECT_TRUE(manager.mAutoPaths.empty());
}

TEST(VHGroupPathRequest, RemovingAnIdErasesItsFirstEntryOnly)
{
    // The id 4 is listed twice: removing it once leaves 9, 4, 2 in their old order, and removing
    // the absent 5 changes nothing.
    VHGroupPathRequest request(nullptr, {4, 9, 4, 2}, 0);
    request.RemoveUnit(4);
    EXPECT_EQ(request.mUnitIDs, (std::vector<int64_t>{9, 4, 2}));
    request.RemoveUnit(5);
    EXPECT_EQ(request.mUnitIDs, (std::vector<int64_t>{9, 4, 2}));
    request.Cancel(); // nothing to withdraw
    EXPECT_EQ(request.mAutoPathRequest, nullptr);
}

namespace {

// Thirty spearmen in three bands of the channel map, too far apart to share a cluster, ordered
// across it: the clusters, the route
// searches and their layouts, as each unit's auto-waypoints and checksum.
struct PlannedMove
{
    // One entry for each unit in placing order, empty where a unit got no waypoints. mChecksums
    // runs parallel to it, so the same index means the same unit in both worlds.
    std::vector<std::vector<GE3DPoint>> mWaypoints;
    std::vector<unsigned long> mChecksums;
    size_t mClusters = 0;
};

// Builds everything from scratch and returns plain values, so the two plans can be compared after
// both worlds are gone. The world comes first and the manager last, so the manager is destroyed
// before the map it was used with.
PlannedMove PlanInAFreshWorld()
{
    PathWorld world(Channel());
    Analysis analysis(world, 3);
    Manager manager;
    VHGroup* const group = new VHGroup(world.mPlayers[1]);
    OffsetFormation* const formation =
        new OffsetFormation({{0, 0, 0}, {0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}});
    group->SetFormation(formation);
    // The group holds its own reference from here on.
    formation->Dereference();
    std::vector<VHComplexUnit*> units;
    for (long i = 0; i < 30; ++i) {
        // Ten units to a band: columns 1 to 10, 23 to 32 and 45 to 54, in rows 0 to 4. Unit 13,
        // for example, stands at column 1 + 3 + 22 = 26, row 3. The gap of 13 columns between
        // bands is more than the cluster distance of 10.
        VHComplexUnit* const unit =
            world.Place(kFixtureSpearman, 1, 1 + (i % 10) + (i / 10) * 22, i % 5);
        GiveMoveOrder(unit, world.Tile(kFar, 2));
        group->Add(unit);
        units.push_back(unit);
    }
    std::vector<VHGroupCluster*> clusters;
    VHGroup::MakeClusters(units, clusters, 10, true);
    // Counts down with the test before the decrement, so the unsigned index stops at 0 without
    // wrapping round.
    for (size_t c = clusters.size(); c-- > 0;) {
        const VHComplexUnit* const first = clusters[c]->mUnits.front();
        group->RequestPath(
            U2DPoint<long>(static_cast<long>(first->mTileX), static_cast<long>(first->mTileY)),
            world.Tile(kFar, 2), clusters[c]);
        // The cluster can go while its search is still queued, because the request keeps unit ids
        // and not the cluster. Only the size of the vector is used after this loop.
        delete clusters[c];
    }
    PlannedMove planned;
    planned.mClusters = clusters.size();
    // The limit of 200 ticks turns a search that never ends into a failed check below instead of a
    // hang.
    for (long tick = 0; tick < 200 && !group->mPathRequests.empty(); ++tick) {
        manager.Update();
        group->MoveAlongFoundPaths();
    }
    EXPECT_TRUE(group->mPathRequests.empty());
    for (VHComplexUnit* const unit : units) {
        planned.mWaypoints.push_back(AutoWaypoints(unit));
        // Read before the queues are cleared, while the unit still has its orders and waypoints.
        planned.mChecksums.push_back(unit->GetChecksum(1 | 2 | 32));
        unit->ClearAllGoalQueues();
    }
    group->Dereference();
    return planned;
}

} // namespace

TEST(VHGroupPlanning, TheSameMoveOfThirtyUnitsPlansAlikeInTwoFreshWorlds)
{
    const PlannedMove first = PlanInAFreshWorld();
    const PlannedMove second = PlanInAFreshWorld();
    // With a single cluster, the order in which clusters are planned could not make a difference.
    EXPECT_GT(first.mClusters, 1u);
    ASSERT_EQ(first.mWaypoints.size(), second.mWaypoints.size());
    // Counts the units that got waypoints, since two plans with no waypoints at all would also
    // compare as equal.
    size_t laidOut = 0;
    for (size_t i = 0; i < first.mWaypoints.size(); ++i) {
        ASSERT_EQ(first.mWaypoints[i].size(), second.mWaypoints[i].size()) << i;
        for (size_t k = 0; k < first.mWaypoints[i].size(); ++k)
            EXPECT_TRUE(Same(first.mWaypoints[i][k], second.mWaypoints[i][k])) << i << ", " << k;
        laidOut += first.mWaypoints[i].empty() ? 0 : 1;
    }
    EXPECT_GE(laidOut, 20u); // the bands far from the goal
    EXPECT_EQ(first.mChecksums, second.mChecksums);
}
