/*
 * Searches routes over a small hand-linked graph of path sub-sectors and checks their cost, their
 * order and where they end. The Graph fixture owns the continent manager that creates the nodes
 * and one search machine, which Route replaces on each call. Nodes and links therefore come first,
 * then Route, and after that Path and Cost read the latest search. Paths are listed from the end
 * back to the origin, and points in them are sector coordinates rather than tiles. The last test
 * leaves the hand-built graph for a fixture world, where a gate's state decides whether its
 * sub-sector may be entered.
 */
#include "VHAIAStarGraphMachine.h"

#include <gtest/gtest.h>
#include <vector>

#include "VHAIAnalysisTestMap.h"
#include "VHAIContinentManager.h"
#include "VHAIGraphPathGoalModifier.h"
#include "VHAIPathTestWorld.h"
#include "VHComplexUnit.h"
#include "VHPlayer.h"
#include "VHUnitAction.h"

namespace {

// Hand-built sectors: a 21 x 21 analysis cut into 3 x 3 sectors of 7 tiles.
class Graph
{
public:
    Graph()
    {
        mManager.SetContinentGrid(21, 21);
        mManager.CreatePathSectors(7);
    }
    // The body of a destructor runs before the members are destroyed, so the manager is shut down
    // while it and the machine both still exist.
    ~Graph() { mManager.Shutdown(); }

    // A sub-sector of one tile in sector (sx, sy), at offset k inside it.
    VHAIPathSubSector* Add(long sx, long sy, long kind, long k = 0)
    {
        // Sector (1,1) with k = 3 gives tile (10,10). k has to stay within 0 to 6, or the tile
        // falls into another sector.
        return mManager.CreateSubSector(kind, {U2DPoint<long>(sx * 7 + k, sy * 7 + k)});
    }
    // AddNeighbor records one direction, so a link that can be walked both ways needs both calls.
    static void Link(VHAIPathSubSector* a, VHAIPathSubSector* b)
    {
        a->AddNeighbor(b);
        b->AddNeighbor(a);
    }
    // Runs a route from origin to target for flags entering the kinds given.
    VHAIAStarGraphMachine& Route(VHAIPathSubSector* origin, VHAIPathSubSector* target,
                                 std::vector<long> kinds = {1}, long revLimit = -1)
    {
        // The machine is sized by the number of sub-sectors at this moment, so all of them must be
        // added before the call. Replacing it also destroys the previous machine, and a reference
        // returned by an earlier Route is then invalid.
        mMachine = std::make_unique<VHAIAStarGraphMachine>(
            static_cast<long>(mManager.mPathSubSectors.size()));
        mMachine->SetEnds(origin, target);
        // Kinds that are not listed keep their default in the new machine's flags, so permissions
        // do not carry over from an earlier Route.
        for (const long kind : kinds)
            mMachine->mGoal.mFlags.mKinds[kind] = 1;
        mMachine->SetRevLimit(revLimit);
        long runs = 0;
        // A rev limit can pause the search with mSearching still 1, so Run is repeated until it
        // ends. The counter stops the loop after 1000 runs, so a search that does not finish fails
        // the test's checks instead of hanging.
        do {
            mMachine->Run();
        } while (mMachine->mSearching == 1 && ++runs < 1000);
        return *mMachine;
    }
    std::vector<long> Path()
    {
        std::vector<long> ids;
        mMachine->GetPath(ids);
        return ids;
    }
    // Gives 0 when the machine has no result, so a failed search shows up as a wrong cost rather
    // than a null access.
    uint64_t Cost() const { return mMachine->mResult != nullptr ? mMachine->mResult->mCost : 0; }

    VHAIContinentManager mManager;
    std::unique_ptr<VHAIAStarGraphMachine> mMachine;
};

} // namespace

TEST(VHAIAStarGraphMachineTest, StepCostsInsideAndBetweenSectors)
{
    struct Case
    {
        const char* name;
        long sx, sy;
        uint64_t cost;
    };
    const Case cases[] = {
        {"same sector", 0, 0, 1},
        {"next sector in the row", 1, 0, 10},
        {"next sector in the column", 0, 1, 10},
        {"diagonal sector", 1, 1, 14},
    };
    for (const Case& c : cases) {
        Graph graph;
        VHAIPathSubSector* const origin = graph.Add(0, 0, 1);
        // Offset 3 keeps the target apart from the origin when both are in sector (0,0). It also
        // shows that the price follows the sectors and not the tiles: from (0,0) to (10,10) costs
        // 14, the same as any single diagonal sector step.
        VHAIPathSubSector* const target = graph.Add(c.sx, c.sy, 1, 3);
        Graph::Link(origin, target);
        graph.Route(origin, target);
        EXPECT_EQ(graph.Cost(), c.cost) << c.name;
        EXPECT_EQ(graph.Path(), (std::vector<long>{target->mID, origin->mID})) << c.name;
        EXPECT_EQ(graph.mMachine->mGoal.mNoPath, 0) << c.name;
    }
}

TEST(VHAIAStarGraphMachineTest, RoutesTakeTheCheapestChainAndReadEndFirst)
{
    Graph graph;
    // Two ways from (0, 0) to (2, 2): along the edge (4 straight steps, 40) or across the
    // diagonal (two diagonal steps, 28).
    VHAIPathSubSector* const a = graph.Add(0, 0, 1);
    VHAIPathSubSector* const right1 = graph.Add(1, 0, 1);
    VHAIPathSubSector* const right2 = graph.Add(2, 0, 1);
    VHAIPathSubSector* const up = graph.Add(2, 1, 1);
    VHAIPathSubSector* const middle = graph.Add(1, 1, 1);
    VHAIPathSubSector* const target = graph.Add(2, 2, 1);
    Graph::Link(a, right1);
    Graph::Link(right1, right2);
    Graph::Link(right2, up);
    Graph::Link(up, target);
    Graph::Link(a, middle);
    Graph::Link(middle, target);
    graph.Route(a, target, {1}, 1);
    EXPECT_EQ(graph.Cost(), 28u);
    EXPECT_EQ(graph.Path(), (std::vector<long>{target->mID, middle->mID, a->mID}));
    // The middle may not be entered: the long way.
    graph.Route(a, target, {1}, 1);
    // Kind 3 is not among the flags of the next Route, so the node stays linked but cannot be
    // entered. What remains is four straight steps of 10, through five nodes.
    middle->mKind = 3;
    graph.Route(a, target, {1});
    EXPECT_EQ(graph.Cost(), 40u);
    EXPECT_EQ(graph.Path().size(), 5u);
    std::vector<U2DPoint<long>> points;
    std::vector<long> ids;
    graph.mMachine->GetPath(points, ids);
    // The target's tile is (14,14), but the path reports its sector (2,2).
    EXPECT_EQ(points.front(), U2DPoint<long>(2, 2));
    EXPECT_EQ(points.back(), U2DPoint<long>(0, 0));
    U2DPoint<long> point;
    int64_t id = 0;
    ASSERT_TRUE(graph.mMachine->GetFirstPathNode(point, id));
    EXPECT_EQ(id, target->mID);
    // GetFirstPathNode has already delivered one node, so the count starts at 1 and the loop adds
    // the other four. The call that returns false also resets point and id, so the last node must
    // be used before asking for the next.
    long read = 1;
    while (graph.mMachine->GetNextPathNode(point, id))
        ++read;
    EXPECT_EQ(read, 5);
    EXPECT_EQ(point, U2DPoint<long>());
    EXPECT_EQ(id, 0);
}

TEST(VHAIAStarGraphMachineTest, LinksAndTheirPermissionBytes)
{
    Graph graph;
    VHAIPathSubSector* const a = graph.Add(0, 0, 1);
    VHAIPathSubSector* const b = graph.Add(1, 0, 1);
    VHAIPathSubSector* const wall = graph.Add(0, 1, 13);
    VHAIPathSubSector* const gate = graph.Add(1, 1, 14);
    Graph::Link(a, b);
    VHCPASGFlags flags;
    flags.mKinds[1] = 1;
    // A true result from AreLinksBlocked means that the step can be taken. A null target, the
    // sub-sector itself and one that is not a neighbour all give true as well, so the answer
    // matters just for real neighbours.
    EXPECT_TRUE(a->AreLinksBlocked(b, flags)) << "neighbours without links can be crossed";
    EXPECT_TRUE(a->AreLinksBlocked(nullptr, flags));
    EXPECT_TRUE(a->AreLinksBlocked(a, flags));
    EXPECT_TRUE(a->AreLinksBlocked(wall, flags)) << "not a neighbour";
    // b touches a only through a wall piece.
    b->AddLink(a->mID, wall, wall);
    EXPECT_FALSE(a->AreLinksBlocked(b, flags));
    graph.Route(a, b);
    EXPECT_EQ(graph.mMachine->mGoal.mNoPath, 1);
    EXPECT_EQ(graph.Path(), (std::vector<long>{a->mID})) << "ends at the nearest sub-sector";
    // A second link through a gate whose byte is exactly 1 makes the move possible.
    b->AddLink(a->mID, wall, gate);
    flags.mKinds[14] = 1;
    EXPECT_TRUE(a->AreLinksBlocked(b, flags));
    graph.Route(a, b, {1, 14});
    EXPECT_EQ(graph.Path(), (std::vector<long>{b->mID, a->mID}));
    std::vector<VHAIPathSubSector::Link> links;
    b->GetLinks(a->mID, links);
    EXPECT_EQ(links.size(), 2u);
    b->RemoveLinks(a->mID);
    EXPECT_TRUE(b->mLinks.empty());
    // The return value tells whether the neighbour was present, so removing it a second time gives
    // false.
    EXPECT_TRUE(a->RemoveNeighbor(b));
    EXPECT_FALSE(a->RemoveNeighbor(b));
}

TEST(VHAIAStarGraphMachineTest, UnreachableTargetsEndAtTheNearestSubSector)
{
    Graph graph;
    VHAIPathSubSector* const a = graph.Add(0, 0, 1);
    VHAIPathSubSector* const b = graph.Add(1, 0, 1);
    VHAIPathSubSector* const c = graph.Add(1, 1, 1);
    VHAIPathSubSector* const island = graph.Add(2, 2, 1, 5);
    Graph::Link(a, b);
    Graph::Link(b, c);
    graph.Route(a, island);
    EXPECT_EQ(graph.mMachine->mGoal.mNoPath, 1);
    EXPECT_EQ(graph.Path(), (std::vector<long>{c->mID, b->mID, a->mID}));
    // The machine overwrites its target with the place where the search ended, so the requested
    // target cannot be read back from it after a failure. The point is the sector (1,1), not the
    // tile (7,7).
    EXPECT_EQ(graph.mMachine->mTargetID, c->mID);
    EXPECT_EQ(graph.mMachine->mTarget, U2DPoint<long>(1, 1));
    // Nothing enterable at all: the origin alone.
    Graph lone;
    VHAIPathSubSector* const o = lone.Add(0, 0, 1);
    VHAIPathSubSector* const t = lone.Add(2, 2, 1);
    lone.Route(o, t, {});
    EXPECT_EQ(lone.Path().size(), 1u);
}

TEST(VHAIAStarGraphMachineTest, ATargetTheUnitMayNotEnterIsReachedFromItsNeighbour)
{
    Graph graph;
    VHAIPathSubSector* const a = graph.Add(0, 0, 1);
    VHAIPathSubSector* const b = graph.Add(1, 0, 1);
    VHAIPathSubSector* const water = graph.Add(2, 0, 2);
    Graph::Link(a, b);
    Graph::Link(b, water);
    // Kind 2 is missing from the flags, so the route stops at b, the last sub-sector before the
    // target that may be entered.
    graph.Route(a, water);
    EXPECT_EQ(graph.Path().front(), b->mID);
}

TEST(VHAIAStarGraphMachineTest, RevLimitsSliceTheSearchAndTheSameRouteComesOut)
{
    Graph graph;
    std::vector<VHAIPathSubSector*> chain;
    for (long s = 0; s < 3; ++s) {
        for (long k = 0; k < 3; ++k)
            chain.push_back(graph.Add(s, s == 1 ? k : 0, 1, k));
    }
    // Nine nodes are linked one after another, so there is a single route and a difference between
    // the two searches can come only from the slicing.
    for (size_t i = 1; i < chain.size(); ++i)
        Graph::Link(chain[i - 1], chain[i]);
    graph.Route(chain.front(), chain.back());
    const std::vector<long> whole = graph.Path();
    graph.Route(chain.front(), chain.back(), {1}, 1);
    // Makes sure that the limit really paused the search; otherwise the comparison of the paths
    // would prove nothing.
    EXPECT_GT(graph.mMachine->mRuns, 1u);
    EXPECT_EQ(graph.Path(), whole);
}

namespace {

class CountingModifier : public VHAIGraphPathGoalModifierBase
{
public:
    uint64_t GetCost(VHAIAStarGraphNode* node, VHAIPathSubSector* next) override
    {
        ++mCalls;
        // Keeping the base cost in the sum shows that both parts arrive: a step to the next sector
        // costs 10 + 100 = 110.
        return VHAIGraphPathGoalModifierBase::GetCost(node, next) + 100;
    }
    long mCalls = 0;
};

} // namespace

TEST(VHAIAStarGraphMachineTest, AModifierReplacesTheStepCost)
{
    Graph graph;
    VHAIPathSubSector* const a = graph.Add(0, 0, 1);
    VHAIPathSubSector* const b = graph.Add(1, 0, 1);
    Graph::Link(a, b);
    CountingModifier* const modifier = new CountingModifier;
    // Route is no help here, because it builds its own machine and runs it before a modifier could
    // be set.
    graph.mMachine = std::make_unique<VHAIAStarGraphMachine>(
        static_cast<long>(graph.mManager.mPathSubSectors.size()));
    graph.mMachine->SetEnds(a, b);
    graph.mMachine->mGoal.mFlags.mKinds[1] = 1;
    graph.mMachine->mGoal.SetModifier(modifier);
    graph.mMachine->Run();
    EXPECT_EQ(graph.Cost(), 110u);
    EXPECT_EQ(modifier->mCalls, 1);
    EXPECT_EQ(modifier->mGoal, &graph.mMachine->mGoal);
    // Gives up the test's own reference, so the counters are read before this point. Reset then
    // has to clear the goal's modifier pointer.
    modifier->Dereference();
    graph.mMachine->Reset();
    EXPECT_EQ(graph.mMachine->mGoal.mModifier, nullptr);
}

// Walks one gate through its states: open, locked while open, closed and locked, closed with
// different relations, and destroyed. The unit and the stances are changed in place, so each check
// builds on the settings left by the ones before it.
TEST(VHAIAStarGraphMachineTest, OpenAndLockedGates)
{
    using VHAIPathTest::PathWorld;
    PathWorld world({"......."}, {"...G..."});
    VHAIAnalysisTest::Analysis analysis(world);
    VHAIPathSubSector* const gate = analysis.CreateSubSector(14, {world.Tile(3, 0)});
    ASSERT_NE(gate, nullptr);
    VHComplexUnit* const unit = world.UnitAt(3, 0)->GetComplexUnit();
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(gate->IsPassable(1)) << "no closed action: passable";
    EXPECT_EQ(gate->GetBlockingUnit(), unit);
    unit->mIsLocked = true;
    EXPECT_TRUE(gate->IsPassable(1)) << "a lock counts only while the gate is closed";
    // Closed: locked, or owned by a player whose relation to the mover is not 0, blocks.
    VHUnitAction closed(15001);
    VHUnitAction* const before = unit->mAction;
    // The action is a local object that is destroyed before the world, so the saved pointer has to
    // be put back before the test ends.
    unit->mAction = &closed;
    EXPECT_FALSE(gate->IsPassable(1)) << "locked";
    unit->mIsLocked = false;
    EXPECT_TRUE(gate->IsPassable(1)) << "the owner's own units";
    // The stance that counts is the owner's towards the mover: player 1 holds the gate and index 2
    // is the player who wants to pass.
    world.mPlayers[1]->mDiplomaticStance[2] = 1;
    EXPECT_FALSE(gate->IsPassable(2)) << "an enemy of the owner";
    world.mPlayers[1]->mDiplomaticStance[2] = 0;
    EXPECT_TRUE(gate->IsPassable(2)) << "an ally of the owner";
    // A closed gate sub-sector is entered only when the flags allow its kind or it is passable.
    VHAIPathSubSector* const before1 = analysis.CreateSubSector(1, {world.Tile(2, 0)});
    Graph::Link(before1, gate);
    VHAIAStarPathGraphGoal goal;
    goal.mFlags.mKinds[1] = 1;
    goal.mPlayerIndex = 2;
    world.mPlayers[1]->mDiplomaticStance[2] = 1;
    // The gate is the sub-sector to be entered and before1 the one it is entered from. Kind 14 is
    // not yet allowed and the stance is 1, so both ways in are shut; allowing the kind is then
    // enough, although the gate itself stays impassable to player 2.
    EXPECT_FALSE(goal.AcceptNeighbor(gate, before1));
    goal.mFlags.mKinds[14] = 1;
    EXPECT_TRUE(goal.AcceptNeighbor(gate, before1));
    unit->mAction = before;
    unit->mHitPoints = 0;
    EXPECT_TRUE(gate->IsPassable(2)) << "a destroyed gate";
    VHAIPathSubSector* const empty = analysis.CreateSubSector(14, {world.Tile(5, 0)});
    EXPECT_TRUE(empty->IsPassable(1)) << "a tile without a gate";
    EXPECT_EQ(empty->GetBlockingUnit(), nullptr);
}
