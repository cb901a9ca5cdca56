// The unit path goal: default step costs with occupant surcharges and the crowding doubling, the
// default acceptance, the blocker collector, and the bounded goal's rectangle.
#include <gtest/gtest.h>

#include <functional>

#include "VHAIAStarBoundedPathGoal.h"
#include "VHAIAStarPathfindingGoal.h"
#include "VHAIContinentManager.h"
#include "VHAIPathTestSearch.h"
#include "VHAIPathTestWorld.h"
#include "VHActiveGroup.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHTile.h"
#include "VHUnitAction.h"

using namespace VHAIPathTest;

namespace {

// The actions live for the whole program and the units only point at them, so one object can serve
// several units and cases.
VHUnitAction gIdle(kVHActionIdle);
VHUnitAction gAttack(kVHActionAttackEnemyUnit);
VHUnitAction gMove(8000);

const Rows kOpen = {".......", ".......", ".......", ".......", "......."};

// A continent manager installed for a test.
class Continents : public VHAIContinentManager
{
public:
    // Puts the whole square grid on continent 1, including positions outside the map's diamond, so
    // a case can make a continent border by relabelling a single tile. The global is set last,
    // once the labels are complete.
    explicit Continents(const VHMap& map)
    {
        SetContinentGrid(map.mGridSize, map.mGridSize);
        for (long x = 0; x < static_cast<long>(map.mGridSize); ++x) {
            for (long y = 0; y < static_cast<long>(map.mGridSize); ++y)
                SetContinentID(x, y, 1);
        }
        gContinentManager = this;
    }
    // Clears the global so that nothing run after the test reaches a destroyed manager.
    ~Continents() override { gContinentManager = nullptr; }
};

} // namespace

TEST(VHAIAStarPathfindingGoalTest, DefaultStepCosts)
{
    // One step from (2, 2) to (toX, toY) with its expected cost. The goal tile is given separately
    // because a step onto the goal itself is priced differently.
    struct Case
    {
        const char* name;
        long mover;
        // Copied to the mover's mFormationQuarter; 0 stands for no formation.
        long spread;
        std::function<void(PathWorld&, VHComplexUnit* mover)> setup;
        long toX, toY;
        long goalX, goalY;
        uint64_t cost;
    };
    // Builds a setup function that puts one unit on (3, 2), the destination of the straight step.
    // The inner lambda captures by value because it is called long after these parameters are
    // gone.
    const auto occupant = [](long type, VHUnitAction* action, float growth, bool sameGroup,
                             bool foundation) {
        return [=](PathWorld& world, VHComplexUnit* mover) {
            VHComplexUnit* const unit = world.Place(type, 2, 3, 2);
            unit->mAction = action;
            unit->mGrowth = growth;
            unit->mFoundation = foundation;
            if (sameGroup)
                unit->mActiveGroup = mover->mActiveGroup;
        };
    };
    const long spear = VHDbDataRoot::kFixtureSpearman;
    const long giant = VHDbDataRoot::kFixtureGiant;
    // A straight step costs 10 and a diagonal one 14. An idle grown occupant adds 150 for the
    // small mover (10 + 150 = 160) but 50 for the large one (10 + 50 = 60). An attacking occupant
    // that is still growing adds 50 even for the small mover. Crowding doubles the step, 10 to 20.
    const Case cases[] = {
        {"straight", spear, 0, nullptr, 3, 2, 6, 4, 10},
        {"diagonal", spear, 0, nullptr, 3, 3, 6, 4, 14},
        {"idle full-grown occupant, small mover", spear, 0,
         occupant(spear, &gIdle, 1.0f, false, false), 3, 2, 6, 4, 160},
        {"idle occupant, large mover", giant, 0, occupant(spear, &gIdle, 1.0f, false, false), 3, 2,
         6, 4, 60},
        {"attacking growing occupant", spear, 0, occupant(spear, &gAttack, 0.5f, false, false), 3,
         2, 6, 4, 60},
        {"moving occupant", spear, 0, occupant(spear, &gMove, 1.0f, false, false), 3, 2, 6, 4, 10},
        {"occupant without action", spear, 0, occupant(spear, nullptr, 1.0f, false, false), 3, 2, 6,
         4, 10},
        {"foundation", spear, 0, occupant(spear, &gIdle, 1.0f, false, true), 3, 2, 6, 4, 10},
        {"growing member of the mover's group", spear, 0,
         occupant(spear, &gIdle, 0.5f, true, false), 3, 2, 6, 4, 10},
        {"grown member of the mover's group", spear, 0, occupant(spear, &gIdle, 1.0f, true, false),
         3, 2, 6, 4, 160},
        {"the goal tile pays no surcharge", spear, 0, occupant(spear, &gIdle, 1.0f, false, false),
         3, 2, 3, 2, 10},
        {"two idle units of another group", giant, 0,
         [](PathWorld& world, VHComplexUnit*) {
             // Both units stand on the same tile, which shows that the surcharge is added per
             // unit: 10 + 2 * 50 = 110.
             for (long k = 0; k < 2; ++k)
                 world.Place(VHDbDataRoot::kFixtureSpearman, 2, 3, 2)->mAction = &gIdle;
         },
         3, 2, 6, 4, 110},
        {"crowding: a tile value at the spread", giant, 2,
         [](PathWorld& world, VHComplexUnit*) {
             // Tile (3, 4) is two rows beside the destination (3, 2), exactly the spread of 2, so
             // the value there doubles the step.
             world.Map().GetTileAtLocation(world.Tile(3, 4))->mTileValue = -10;
         },
         3, 2, 6, 4, 20},
        {"crowding: clear sides", giant, 2, nullptr, 3, 2, 6, 4, 10},
        {"crowding: no formation", giant, 0,
         [](PathWorld& world, VHComplexUnit*) {
             // The same tile value as above, but with spread 0 the sides do not count and the step
             // stays at 10.
             world.Map().GetTileAtLocation(world.Tile(3, 4))->mTileValue = -10;
         },
         3, 2, 6, 4, 10},
        {"crowding: small mover", spear, 2,
         [](PathWorld& world, VHComplexUnit*) {
             world.Map().GetTileAtLocation(world.Tile(3, 4))->mTileValue = -10;
         },
         3, 2, 6, 4, 10},
        {"crowding: another continent", giant, 2,
         [](PathWorld& world, VHComplexUnit*) {
             // Only the destination moves to continent 2. The tiles beside it keep the 1 given by
             // Continents, and that difference alone doubles the step.
             gContinentManager->SetContinentID(world.Tile(3, 2).mX, world.Tile(3, 2).mY, 2);
         },
         3, 2, 6, 4, 20},
    };
    // Each case gets a fresh world, so occupants, tile values and continent labels never carry
    // over. The world comes before the continents because their grid is sized from its map.
    for (const Case& c : cases) {
        PathWorld world(kOpen);
        Continents continents(world.Map());
        VHComplexUnit* const mover = world.Place(c.mover, 1, 2, 2);
        VHActiveGroup* const group = new VHActiveGroup();
        mover->mActiveGroup = group;
        mover->mFormationQuarter = c.spread;
        // Runs after the mover has its group and spread, because an occupant of the same group
        // copies the group pointer from the mover.
        if (c.setup)
            c.setup(world, mover);
        VHAIAStarPathfindingGoal goal;
        goal.SetUnit(mover);
        const U2DPoint<long> from = world.Tile(2, 2);
        const U2DPoint<long> to = world.Tile(c.toX, c.toY);
        EXPECT_EQ(goal.GetDefaultCost(&world.Map(), from.mX, from.mY, to.mX, to.mY,
                                      world.Tile(c.goalX, c.goalY)),
                  c.cost)
            << c.name;
        goal.Reset();
        // The placed units let go of the group before its reference is dropped below; otherwise
        // they would keep pointing at it until the world is destroyed.
        for (const auto& placed : world.mPlaced) {
            if (placed.second->GetComplexUnit() != nullptr)
                placed.second->GetComplexUnit()->mActiveGroup = nullptr;
        }
        group->Dereference();
    }
}

TEST(VHAIAStarPathfindingGoalTest, DefaultAcceptance)
{
    const Rows terrain = {"..~#", "...."};
    const Rows units = {"    ", "THW "};
    PathWorld world(terrain, units);
    VHComplexUnit* const mover = world.Place(VHDbDataRoot::kFixtureSpearman, 1, 0, 0);
    VHAIAStarPathfindingGoal goal;
    goal.Attach(&world.Map(), nullptr, nullptr);
    goal.SetUnit(mover);
    struct Case
    {
        long column, row;
        bool accepted;
    };
    // Covers open land, deep water, a cliff, then the tree, house and wall tiles of the second
    // row, and open land again. The last entry is the tile the mover itself stands on, which must
    // not count as blocked.
    for (const Case c :
         {Case{1, 0, true}, Case{2, 0, false}, Case{3, 0, false}, Case{0, 1, false},
          Case{1, 1, false}, Case{2, 1, false}, Case{3, 1, true}, Case{0, 0, true}}) {
        const U2DPoint<long> tile = world.Tile(c.column, c.row);
        EXPECT_EQ(goal.AcceptTile(tile.mX, tile.mY, false), c.accepted) << c.column << "," << c.row;
    }
    // Outside the grid, and on the diamond's edge even where the terrain is land.
    EXPECT_FALSE(goal.AcceptTile(-1, 3, false));
    const U2DPoint<long> edge(0, world.mSide - 1);
    ASSERT_TRUE(world.Map().IsEdgeTile(edge));
    // Turning the tile into land leaves the edge rule as the only reason for the refusal below.
    world.Map().GetTileAtLocation(edge)->mTerrainType = 0;
    EXPECT_FALSE(goal.AcceptTile(edge.mX, edge.mY, false));
    goal.Reset();
}

TEST(VHAIAStarPathfindingGoalTest, StandingShipsNearAShipAreBlocked)
{
    const Rows terrain = {"~~~~~~", "~~~~~~", "~~~~~~"};
    struct Case
    {
        const char* name;
        long type;
        float speed;
        bool sameGroup;
        bool blocked;
    };
    // A ship blocks here only if it stands still, is outside the mover's group and is not a
    // submarine. Each refused case breaks exactly one of these conditions.
    const Case cases[] = {
        {"a standing galley", VHDbDataRoot::kFixtureGalley, 0.0f, false, true},
        {"a moving galley", VHDbDataRoot::kFixtureGalley, 1.0f, false, false},
        {"a galley of the mover's group", VHDbDataRoot::kFixtureGalley, 0.0f, true, false},
        {"a submarine", VHDbDataRoot::kFixtureSubmarine, 0.0f, false, false},
        {"a standing frigate", VHDbDataRoot::kFixtureFrigate, 0.0f, false, true},
    };
    for (const Case& c : cases) {
        PathWorld world(terrain);
        VHComplexUnit* const mover = world.Place(VHDbDataRoot::kFixtureGalley, 1, 0, 1);
        VHComplexUnit* const other = world.Place(c.type, 2, 3, 1);
        other->mVelocity = c.speed;
        VHActiveGroup* const group = new VHActiveGroup();
        mover->mActiveGroup = group;
        if (c.sameGroup)
            other->mActiveGroup = group;
        // The other ship is entered as a contact by hand, as no simulation step runs in this test
        // to do it.
        mover->mContacts.InsertAfter(nullptr, other);
        UnitSearch search(world.Map());
        search.Find(mover, world.Tile(0, 1), world.Tile(5, 1));
        // A reference into the machine's goal, so it has to be read before the machine is reset at
        // the end of the pass.
        const std::vector<U2DPoint<long>>& blocked = search.mMachine.mGoal.mBlockedTiles;
        bool found = false;
        // Looks only for the tile the other ship was placed on, so the result does not depend on
        // how many further tiles its hull covers.
        for (const U2DPoint<long>& tile : blocked)
            found = found || tile == world.Tile(3, 1);
        EXPECT_EQ(found, c.blocked) << c.name;
        // The mover's own tiles are collected for ships.
        EXPECT_FALSE(search.mMachine.mGoal.mUnitTiles.empty()) << c.name;
        // The search is reset first, then contacts and group pointers are cleared, and the group's
        // reference goes last, when neither ship points at it.
        search.mMachine.Reset();
        mover->mContacts.Clear();
        mover->mActiveGroup = nullptr;
        other->mActiveGroup = nullptr;
        group->Dereference();
    }
}

TEST(VHAIAStarPathfindingGoalTest, SmallerShipsBlockOnlyWhilePushed)
{
    const Rows terrain = {"~~~~~~", "~~~~~~", "~~~~~~"};
    for (const bool pushed : {false, true}) {
        PathWorld world(terrain);
        VHComplexUnit* const mover = world.Place(VHDbDataRoot::kFixtureFrigate, 1, 0, 1);
        VHComplexUnit* const galley = world.Place(VHDbDataRoot::kFixtureGalley, 2, 3, 1);
        world.mSimulation.mTime = 1000;
        // With the time at 1000, a value of 6000 lies ahead of it and the galley blocks the larger
        // frigate. A value equal to the time does not block.
        galley->mPathBlockValue = pushed ? 6000 : 1000;
        mover->mContacts.InsertAfter(nullptr, galley);
        VHAIAStarPathfindingGoal goal;
        goal.SetUnit(mover);
        goal.CollectBlockedTiles(world.Tile(5, 1));
        EXPECT_EQ(goal.mBlockedTiles.empty(), !pushed);
        // The unit's own avoid list comes first.
        mover->mAvoidTiles.push_back(world.Tile(1, 0));
        // In the pushed pass the list already holds the galley's tiles from the first call.
        // Finding the avoid tile in front shows that a new call does not just append to the old
        // list.
        goal.CollectBlockedTiles(world.Tile(5, 1));
        ASSERT_FALSE(goal.mBlockedTiles.empty());
        EXPECT_EQ(goal.mBlockedTiles.front(), world.Tile(1, 0));
        goal.Reset();
        mover->mContacts.Clear();
    }
}

TEST(VHAIAStarPathfindingGoalTest, BoundedSearchStaysInsideItsRectangle)
{
    const Rows terrain = {"..........", "..........", "..........", "..........", ".........."};
    PathWorld world(terrain);
    VHComplexUnit* const mover = world.Place(VHDbDataRoot::kFixtureSpearman, 1, 0, 2);
    const U2DPoint<long> start = world.Tile(0, 2);
    // One search object serves every Find below, so a result left over from an earlier path would
    // show up in a later one.
    BoundedSearch search(world.Map());
    // The goal inside the bounds is reached by stepping onto it.
    const U2DRectangle<long> bounds(start.mY + 2, start.mX, start.mX + 6, start.mY - 2);
    std::vector<U2DPoint<long>> path = search.Find(mover, start, world.Tile(5, 2), bounds);
    ASSERT_FALSE(path.empty());
    // Paths are listed from their end, so the front is the tile reached.
    EXPECT_EQ(path.front(), world.Tile(5, 2));
    EXPECT_EQ(search.mMachine.mTarget, world.Tile(5, 2));
    // A goal outside: the path ends on the explored tile nearest to it, inside the bounds.
    path = search.Find(mover, start, world.Tile(9, 2), bounds);
    ASSERT_FALSE(path.empty());
    // The goal in column 9 is three columns past the limit, so column 6 of the same row is the
    // nearest tile that may be explored.
    EXPECT_EQ(path.front(), world.Tile(6, 2));
    EXPECT_EQ(search.mMachine.mTarget, world.Tile(6, 2));
    EXPECT_EQ(search.mMachine.mGoal.mNearestTaken, 1);
    for (const U2DPoint<long>& tile : path)
        EXPECT_TRUE(bounds.Contains(tile));
    // Zero bounds admit only (0, 0), never a tile of the diamond: the start alone.
    path = search.Find(mover, start, world.Tile(5, 2), U2DRectangle<long>());
    EXPECT_EQ(path, std::vector<U2DPoint<long>>{start});
    // A blocked goal inside the bounds is reached at an orthogonal neighbour.
    world.PlaceSimple(VHDbDataRoot::kFixturePine, 0, 4, 1);
    path = search.Find(mover, start, world.Tile(4, 1), bounds);
    ASSERT_FALSE(path.empty());
    // Converted back to column and row to measure the distance. A sum of 1 rules out both the
    // tree's tile and its diagonals: (3, 1) gives 1, while (3, 0) gives 2.
    const U2DPoint<long> end = world.Ascii(path.front());
    EXPECT_EQ(std::abs(end.mX - 4) + std::abs(end.mY - 1), 1);
}
