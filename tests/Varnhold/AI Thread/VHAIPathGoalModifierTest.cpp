// The path-goal modifiers: sea step costs for standing and moving ships and the submerged kinds,
// the shore cost inside and outside the goal window, the bounded sea rules, walls that do not
// block, the attack modifier's flat step and range test, the wall pather, and the overridable
// slots.
#include <gtest/gtest.h>

#include <functional>

#include "VHAIPathGoalModifier.h"
#include "VHAIPathTestSearch.h"
#include "VHAIPathTestWorld.h"
#include "VHActiveGroup.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHTile.h"
#include "VHUnitClassUpgrade.h"

using namespace VHAIPathTest;

namespace {

// Open water, nine columns by five rows, so the mover on (4, 2) and the neighbours of its
// destination lie well inside the map.
const Rows kSea = {"~~~~~~~~~", "~~~~~~~~~", "~~~~~~~~~", "~~~~~~~~~", "~~~~~~~~~"};

// Attaches a goal of the world's map to the mover and a fresh modifier to the goal, which then
// holds the only reference on the modifier.
template <class Goal, class Modifier>
Modifier* AttachModifier(Goal& goal, PathWorld& world, VHComplexUnit* mover, Modifier* modifier)
{
    // The goal needs its map before it gets the unit and the modifier, so Attach comes first.
    goal.Attach(&world.Map(), nullptr, nullptr);
    goal.SetUnit(mover);
    goal.SetModifier(modifier);
    // Gives up the reference from creation. The returned pointer is then good for as long as the
    // goal keeps the modifier, so callers reset the goal after their last use of it.
    modifier->Dereference();
    return modifier;
}

} // namespace

TEST(VHAIPathGoalModifierTest, SeaStepCosts)
{
    // One step from (4, 2) to (toX, toY). setup runs after the mover is placed and may add ships
    // or change tiles and the mover itself.
    struct Case
    {
        const char* name;
        long mover;
        bool human;
        bool bounded;
        bool wide;
        std::function<void(PathWorld&, VHComplexUnit*)> setup;
        long toX, toY;
        uint64_t cost;
    };
    const auto ship = [](long type, float speed) {
        // Type and speed are captured by value, because the returned function runs after this call
        // has ended.
        return [=](PathWorld& world, VHComplexUnit*) {
            world.Place(type, 2, 5, 2)->mVelocity = speed;
        };
    };
    const auto shore = [](PathWorld& world, VHComplexUnit*) {
        world.Map().GetTileAtLocation(world.Tile(5, 2))->mTileValue = -10;
    };
    const long galley = VHDbDataRoot::kFixtureGalley;
    const long submarine = VHDbDataRoot::kFixtureSubmarine;
    // Prices start from 10 for a straight step and 14 for a diagonal one. A standing ship on the
    // destination raises 10 to 100 for a human's ship but to 50 for a computer player's, and one
    // beside it raises 10 to 20.
    const Case cases[] = {
        {"straight in open water", galley, true, false, false, nullptr, 5, 2, 10},
        {"diagonal in open water", galley, true, false, false, nullptr, 5, 3, 14},
        {"standing ship on the destination", galley, true, false, false, ship(galley, 0.0f), 5, 2,
         100},
        {"a computer player's warship skips the scan", galley, false, false, false,
         ship(galley, 0.0f), 5, 2, 50},
        {"a moving ship", galley, true, false, false, ship(galley, 2.0f), 5, 2, 10},
        {"a standing ship beside the destination", galley, true, false, false,
         [](PathWorld& world, VHComplexUnit*) {
             // (6, 3) touches the destination (5, 2) but not the mover's tile, so the higher price
             // comes from the surroundings of the destination.
             world.Place(VHDbDataRoot::kFixtureGalley, 2, 6, 3);
         },
         5, 2, 20},
        {"a submarine ignores a surface ship", submarine, true, false, false, ship(galley, 0.0f), 5,
         2, 10},
        {"a submarine is slowed by a submarine", submarine, true, false, false,
         ship(submarine, 0.0f), 5, 2, 100},
        {"a surface ship ignores a submarine", galley, true, false, false, ship(submarine, 0.0f), 5,
         2, 10},
        {"shore outside the goal window", galley, true, false, false, shore, 5, 2, 20},
        {"bounded: a wide request does not multiply for ships nearby", galley, true, true, true,
         [](PathWorld& world, VHComplexUnit*) {
             world.Place(VHDbDataRoot::kFixtureGalley, 2, 6, 3);
         },
         5, 2, 10},
        {"bounded: the scan without the wide flag", galley, true, true, false,
         [](PathWorld& world, VHComplexUnit*) {
             // The same ship on the same tile as in the case above: the wide flag alone decides
             // between 10 and 20.
             world.Place(VHDbDataRoot::kFixtureGalley, 2, 6, 3);
         },
         5, 2, 20},
        {"formation spread: the side tile is land", galley, true, false, false,
         [](PathWorld& world, VHComplexUnit* mover) {
             // The step runs along the row, so (5, 3) lies beside the destination, across the
             // direction of travel. Land there takes 10 to 20.
             mover->mFormationQuarter = 1;
             world.Map().GetTileAtLocation(world.Tile(5, 3))->mTerrainType = 0;
         },
         5, 2, 20},
        {"formation spread: a tile value adds and doubles", galley, true, false, false,
         [](PathWorld& world, VHComplexUnit* mover) {
             // The value of -5 adds 5 and the spread rule doubles the sum: (10 + 5) x 2 = 30.
             mover->mFormationQuarter = 1;
             world.Map().GetTileAtLocation(world.Tile(5, 2))->mTileValue = -5;
         },
         5, 2, 30},
        {"bounded wide: the spread rule is the lone ship's", galley, true, true, true,
         [](PathWorld& world, VHComplexUnit* mover) {
             // The same tile value as above, but without the doubling: 10 + 5 = 15.
             mover->mFormationQuarter = 1;
             world.Map().GetTileAtLocation(world.Tile(5, 2))->mTileValue = -5;
         },
         5, 2, 15},
    };
    for (const Case& c : cases) {
        // A new world for each case, so ships and tile values of one case do not reach the next.
        PathWorld world(kSea);
        world.mPlayers[1]->mHuman = c.human;
        VHComplexUnit* const mover = world.Place(c.mover, 1, 4, 2);
        if (c.setup)
            c.setup(world, mover);
        const U2DPoint<long> from = world.Tile(4, 2);
        const U2DPoint<long> to = world.Tile(c.toX, c.toY);
        uint64_t cost = 0;
        if (c.bounded) {
            VHAIAStarBoundedPathGoal goal;
            goal.mWideBlockers = c.wide ? 1 : 0;
            VHAIBPGModifierSea* const modifier =
                AttachModifier(goal, world, mover, new VHAIBPGModifierSea(nullptr));
            // The goal window sits in the corner, far from the destination (5, 2), so the rules
            // for tiles outside the window apply; the unbounded branch below does the same.
            goal.SetGoalBounds(world.Tile(0, 0), 1);
            cost = modifier->GetCost(from.mX, from.mY, to.mX, to.mY, -10000, -10000);
            goal.Reset();
        } else {
            VHAIAStarPathfindingGoal goal;
            VHAIPathGoalModifierSea* const modifier =
                AttachModifier(goal, world, mover, new VHAIPathGoalModifierSea());
            goal.SetGoalBounds(world.Tile(0, 0), 1);
            cost = modifier->GetCost(from.mX, from.mY, to.mX, to.mY, -10000, -10000);
            goal.Reset();
        }
        EXPECT_EQ(cost, c.cost) << c.name;
    }
}

TEST(VHAIPathGoalModifierTest, ShoreCostsNothingInsideTheGoalWindowOrInAGroup)
{
    PathWorld world(kSea);
    world.mPlayers[1]->mHuman = true;
    VHComplexUnit* const mover = world.Place(VHDbDataRoot::kFixtureGalley, 1, 4, 2);
    world.Map().GetTileAtLocation(world.Tile(5, 2))->mTileValue = -10;
    VHAIAStarPathfindingGoal goal;
    VHAIPathGoalModifierSea* const modifier =
        AttachModifier(goal, world, mover, new VHAIPathGoalModifierSea());
    const U2DPoint<long> from = world.Tile(4, 2);
    const U2DPoint<long> to = world.Tile(5, 2);
    // Three tiles around (7, 2) reach from column 4 on, so the shore tile (5, 2) is inside the
    // window and the step stays at 10.
    goal.SetGoalBounds(world.Tile(7, 2), 3);
    EXPECT_EQ(modifier->GetCost(from.mX, from.mY, to.mX, to.mY, -10000, -10000), 10u);
    // One tile around (0, 4) leaves the shore tile outside, and its cost comes back.
    goal.SetGoalBounds(world.Tile(0, 4), 1);
    EXPECT_EQ(modifier->GetCost(from.mX, from.mY, to.mX, to.mY, -10000, -10000), 20u);
    VHActiveGroup* const group = new VHActiveGroup();
    group->Add(mover);
    // The second member stands in the far corner, so it cannot change the price of the step by
    // being near it.
    group->Add(world.Place(VHDbDataRoot::kFixtureGalley, 1, 0, 0));
    mover->mActiveGroup = group;
    // The window still excludes the shore tile, so the drop from 20 to 10 is due to the group
    // alone.
    EXPECT_EQ(modifier->GetCost(from.mX, from.mY, to.mX, to.mY, -10000, -10000), 10u);
    // The mover lets go of the group before the test drops its reference, so no pointer to a
    // released group stays behind.
    mover->mActiveGroup = nullptr;
    group->Dereference();
    goal.Reset();
}

TEST(VHAIPathGoalModifierTest, SeaTileRuleFollowsTheWaterState)
{
    PathWorld world({"~~,.", "~~~~"});
    VHComplexUnit* const mover = world.Place(VHDbDataRoot::kFixtureGalley, 1, 0, 0);
    VHAIAStarPathfindingGoal goal;
    VHAIPathGoalModifierSea* const modifier =
        AttachModifier(goal, world, mover, new VHAIPathGoalModifierSea());
    VHTile* const deep = world.Map().GetTileAtLocation(world.Tile(1, 0));
    VHTile* const land = world.Map().GetTileAtLocation(world.Tile(3, 0));
    const U2DPoint<long> d = world.Tile(1, 0);
    const U2DPoint<long> l = world.Tile(3, 0);
    EXPECT_FALSE(modifier->CanEnter(land, l.mX, l.mY, false));
    struct Case
    {
        int64_t state;
        int8_t value;
        bool accepted;
    };
    // The same tile passes or fails by the mover's state: state 0 takes -10, state 2 refuses -10
    // but takes 4, and state 3 refuses 4 but takes 0.
    for (const Case c : {Case{0, -10, true}, Case{2, -10, false}, Case{2, 4, true},
                         Case{3, 4, false}, Case{3, 0, true}}) {
        // State and tile value change between calls on one modifier, so CanEnter has to read both
        // afresh.
        mover->mWaterState = c.state;
        deep->mTileValue = c.value;
        // The value is widened for the message, since an int8_t would be streamed as a character.
        EXPECT_EQ(modifier->CanEnter(deep, d.mX, d.mY, false), c.accepted)
            << c.state << " " << static_cast<int>(c.value);
    }
    goal.Reset();
}

TEST(VHAIPathGoalModifierTest, WallsDoNotBlockButOtherUnitsDo)
{
    const Rows terrain = {".......", ".......", "......."};
    const Rows walls = {"   W   ", "   W   ", "   W   "};
    const Rows pines = {"   T   ", "   T   ", "   T   "};
    for (const bool wallLine : {true, false}) {
        PathWorld world(terrain, wallLine ? walls : pines);
        // The fixture's unit sets are not loaded here: the wall class is marked a member of set 9.
        VHUnitTest::FixtureClasses::Get(VHDbDataRoot::kFixtureWall)->mInSet9 = true;
        VHComplexUnit* const mover = world.Place(VHDbDataRoot::kFixtureSpearman, 1, 0, 1);
        const U2DPoint<long> start = world.Tile(0, 1);
        // The box takes in the whole map of 7 x 3 tiles, and the line in column 3 fills all three
        // rows, so there is no way round it.
        const U2DRectangle<long> bounds(start.mY + 1, start.mX, start.mX + 6, start.mY - 1);
        BoundedSearch plain(world.Map());
        std::vector<U2DPoint<long>> path = plain.Find(mover, start, world.Tile(6, 1), bounds);
        // Paths run from their end back to the start, so front is the tile the search got to. A
        // blocked search still returns a path, which ends short of the goal.
        EXPECT_NE(path.front(), world.Tile(6, 1)) << "the line blocks the default rule";
        BoundedSearch ignoring(world.Map());
        VHAIBPGModifierWallsDoNotBlock* const modifier = new VHAIBPGModifierWallsDoNotBlock();
        path = ignoring.Find(mover, start, world.Tile(6, 1), bounds, -1, modifier);
        modifier->Dereference();
        EXPECT_EQ(path.front() == world.Tile(6, 1), wallLine);
        if (wallLine) {
            // Columns 0 to 6 with start and end included: the path goes straight through the wall.
            EXPECT_EQ(path.size(), 7u);
        }
    }
}

TEST(VHAIPathGoalModifierTest, AttackModifierPricesEveryStepAtTenAndStopsInRange)
{
    const Rows terrain = {"..........", "..........", "..........", ".........."};
    PathWorld world(terrain);
    VHComplexUnit* const attacker = world.Place(VHDbDataRoot::kFixtureSpearman, 1, 0, 0);
    VHComplexUnit* const target = world.Place(VHDbDataRoot::kFixtureSpearman, 2, 9, 3);
    // Set before the modifier is made, because the constructor takes the range and keeps its
    // square, 3 x 3 = 9.
    attacker->GetUpgrade()->mRange = 3.0f;
    VHAIBPGModifierEnemyIsAttackableByUnit* const modifier =
        new VHAIBPGModifierEnemyIsAttackableByUnit(attacker, target);
    EXPECT_EQ(modifier->mRangeSquared, 9.0f);
    // A diagonal step costs the same as a straight one here, not 14.
    EXPECT_EQ(modifier->GetCost(0, 0, 1, 1, -10000, -10000), 10u);
    EXPECT_EQ(modifier->GetCost(0, 0, 1, 0, -10000, -10000), 10u);
    BoundedSearch search(world.Map());
    const U2DPoint<long> start = world.Tile(0, 0);
    const U2DRectangle<long> bounds(start.mY + 3, start.mX, start.mX + 9, start.mY);
    const std::vector<U2DPoint<long>> path =
        search.Find(attacker, start, world.Tile(9, 3), bounds, -1, modifier);
    modifier->Dereference();
    ASSERT_FALSE(path.empty());
    const U2DPoint<long> end = world.Ascii(path.front());
    const long dx = end.mX - 9;
    const long dy = end.mY - 3;
    // Compares squares, as the modifier does. Tile (6, 3), for example, is just in range of the
    // target on (9, 3): 9 + 0 = 9.
    EXPECT_LE(dx * dx + dy * dy, 9) << end.mX << "," << end.mY;
    // The first node in range became the goal.
    EXPECT_EQ(search.mMachine.mGoal.mRequestedGoal, search.mMachine.mGoal.mGoalTile);
    EXPECT_NE(search.mMachine.mGoal.mGoalTile, world.Tile(9, 3));
}

TEST(VHAIPathGoalModifierTest, WallPatherCrossesShallowWaterAndTrees)
{
    const Rows terrain = {".,,.", "...."};
    const Rows units = {"    ", " T  "};
    PathWorld world(terrain, units);
    VHComplexUnit* const mover = world.Place(VHDbDataRoot::kFixtureSpearman, 1, 0, 0);
    VHAIAStarBoundedPathGoal goal;
    VHAIGPGModifierComputerPlayerWallPather* const modifier =
        AttachModifier(goal, world, mover, new VHAIGPGModifierComputerPlayerWallPather());
    const auto enters = [&](long column, long row) {
        const U2DPoint<long> tile = world.Tile(column, row);
        return modifier->CanEnter(world.Map().GetTileAtLocation(tile), tile.mX, tile.mY, false);
    };
    // Column 1 holds shallow water in row 0 and a tree in row 1; the wall pather may enter both.
    EXPECT_TRUE(enters(1, 0));
    EXPECT_TRUE(enters(1, 1));
    EXPECT_EQ(modifier->GetCost(0, 0, 1, 1), 14u);
    goal.Reset();
}

namespace {

// Takes the modifier as an explicit first parameter, because the slot calls a plain function. The
// built-in rules price an open step at 10 or 14, so a 7 shows that the replacement ran.
uint64_t FlatCost(VHAIPathGoalModifierSea*, long, long, long, long, long, long)
{
    return 7;
}

} // namespace

TEST(VHAIPathGoalModifierTest, SeaCostGoesThroughItsOverridableSlot)
{
    PathWorld world(kSea);
    VHComplexUnit* const mover = world.Place(VHDbDataRoot::kFixtureGalley, 1, 4, 2);
    VHAIAStarPathfindingGoal goal;
    VHAIPathGoalModifierSea* const modifier =
        AttachModifier(goal, world, mover, new VHAIPathGoalModifierSea());
    // The cast drops the signature, so the compiler no longer checks that FlatCost's parameters
    // match those of the slot.
    ASSERT_TRUE(gVHModOverridables.Replace("VHAIPathGoalModifierSea::GetCost",
                                           reinterpret_cast<VHModFunction>(&FlatCost)));
    // EXPECT rather than ASSERT, so a mismatch does not leave the test before the defaults are
    // restored.
    EXPECT_EQ(modifier->GetCost(1, 1, 2, 2, -10000, -10000), 7u);
    // The table is global: without this, later tests in the same process would also be charged 7.
    gVHModOverridables.RestoreDefaults();
    EXPECT_EQ(modifier->GetCost(1, 1, 2, 2, -10000, -10000), 14u);
    // The other modifiers have slots under their own names, apart from the one replaced above.
    EXPECT_NE(gVHModOverridables.Find("VHAIPathGoalModifierBase::GetCost"), nullptr);
    EXPECT_NE(gVHModOverridables.Find("VHAIBPGModifierSea::GetCost"), nullptr);
    goal.Reset();
}
