/*
 * Checks what route modifiers charge for a step between path sub-sectors: attack planners for
 * land, helicopters and airplanes, the sea and wall planners, enemy avoidance and the land wall
 * avoider. The fixture builds sectors, continents and an influence table by hand, publishes them
 * through gContinentManager and gInfluenceTable, and keeps mNode as the start of the steps. Tests
 * add sub-sectors, change wall owners, links or influence, and compare GetCost with sums worked
 * out by hand. The globals and the computer player host are set on construction and cleared on
 * destruction, so two fixtures cannot be alive together.
 */
#include "VHAIGraphRouteModifiers.h"

#include <gtest/gtest.h>
#include <vector>

#include "VHAIAStarGraphMachine.h"
#include "VHAIContinentManager.h"
#include "VHAIPathTestWorld.h"
#include "VHComputerPlayerHost.h"
#include "VHInfluenceTable.h"

namespace {

using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;

// The subgroup's owner is player 1, its task aims at player 2.
class Subgroups : public VHComputerPlayerHost
{
public:
    explicit Subgroups(PathWorld& world) : mWorld(world) { VHSetComputerPlayerHost(this); }
    ~Subgroups() override { VHSetComputerPlayerHost(nullptr); }
    // Neither answer looks at the sub-group, so the tests can pass nullptr for it.
    VHPlayer* GetSubGroupOwner(VHCPAttackSubGroup*) override { return mWorld.mPlayers[1]; }
    long GetSubGroupTaskPlayer(VHCPAttackSubGroup*) override { return 2; }
    PathWorld& mWorld;
};

// Hand-built sectors of 7 tiles over a 21 x 21 analysis, the influence table over it, and
// players 1 and 2 at war.
class VHAIGraphRouteModifiersTest : public ::testing::Test
{
protected:
    VHAIGraphRouteModifiersTest()
        : mWorld(Rows(5, std::string(5, '.'))), mSubgroups(mWorld), mTable(21, 3)
    {
        mManager.SetContinentGrid(21, 21);
        mManager.CreatePathSectors(7);
        // No analysis counts continents here, so the count is given by hand ahead of
        // CreateAdjacency; 4 covers the ids 1 to 3 used below.
        mManager.mContinentCount = 4;
        mManager.CreateAdjacency();
        // Continent 1 is the start and 2 the goal that LandCost passes to the planner; 3 is a
        // third one that touches the start.
        mManager.SetAdjacent(1, 3);
        mManager.SetAdjacent(1, 2);
        gContinentManager = &mManager;
        gInfluenceTable = &mTable;
        // Each player keeps its own stance, so war is entered on both sides.
        mWorld.mPlayers[1]->mDiplomaticStance[2] = 3;
        mWorld.mPlayers[2]->mDiplomaticStance[1] = 3;
        mFrom = Add(0, 0, kVHTileKindLand);
        mNode.mObject = mFrom;
        mNode.mID = mFrom->mID;
        mNode.mX = mFrom->mSector->mSectorX;
        mNode.mY = mFrom->mSector->mSectorY;
    }
    ~VHAIGraphRouteModifiersTest() override
    {
        // The globals are cleared first, so they never point to the table or the manager once
        // those are gone.
        gInfluenceTable = nullptr;
        gContinentManager = nullptr;
        mManager.Shutdown();
    }

    // A one-tile sub-sector of a kind in sector (sx, sy).
    VHAIPathSubSector* Add(long sx, long sy, long kind, long k = 1)
    {
        // k moves the tile inside its sector of 7: Add(0, 0, kind, 3) takes tile (3, 3), apart
        // from mFrom on (1, 1), so several sub-sectors can share a sector.
        return mManager.CreateSubSector(kind, {U2DPoint<long>(sx * 7 + k, sy * 7 + k)});
    }
    // Builds a new planner for each call, so weights and the continent flag can differ from case
    // to case. Continents are ignored by default, which keeps their factor out of the other cost
    // tests.
    uint64_t LandCost(VHAIPathSubSector* next, const VHCPASGWeights& weights = VHCPASGWeights(),
                      bool ignoreContinents = true)
    {
        VHAIGPGModifierLandAttackSubGroupRoutePlanner* const planner =
            new VHAIGPGModifierLandAttackSubGroupRoutePlanner(nullptr, 1, 2, ignoreContinents,
                                                              weights);
        const uint64_t cost = planner->GetCost(&mNode, next);
        planner->Dereference();
        return cost;
    }

    PathWorld mWorld;
    Subgroups mSubgroups;
    VHInfluenceTable mTable;
    VHAIContinentManager mManager;
    VHAIPathSubSector* mFrom = nullptr;
    VHAIAStarGraphNode mNode{};
};

VHCPASGWeights Weights(long index, float value)
{
    VHCPASGWeights weights;
    // The other weights keep their defaults, so a case varies one factor at a time.
    weights.mWeights[index] = value;
    return weights;
}

} // namespace

TEST_F(VHAIGraphRouteModifiersTest, WeightingRoundsThroughSinglePrecisionHalvesToEven)
{
    struct Case
    {
        int64_t value;
        float weight;
        int64_t expected;
    };
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 4.5 gives 4. Weight 1 passes
    // 3000000000 through unchanged, while 2147483647 x 2 leaves the 32-bit range and ends at its
    // lowest value. The last case fixes the order of rounding: the product is just over 16777219,
    // and single precision, which has steps of 2 at that size, takes it to 16777220. Rounding the
    // value to single first would give 16777218.
    const Case cases[] = {
        {5, 1.0f, 5},
        {5, 0.5f, 2},
        {7, 0.5f, 4},
        {3, 1.5f, 4},
        {10, 0.0f, 0},
        {3000000000LL, 1.0f, 3000000000LL},
        {2147483647, 2.0f, -2147483648LL},
        {1, 1.85f, 2},
        {16777217, 1.0000001f, 16777220},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VHAIWeigh(c.value, c.weight), c.expected) << c.value << " x " << c.weight;
    // 1.85 as a single-precision constant, taken in double precision.
    EXPECT_EQ(VHAIRoundWeighted(1.0 * static_cast<double>(1.85f) * 1.0), 2);
    EXPECT_EQ(VHAIRoundWeighted(2.5), 2);
    EXPECT_EQ(VHAIRoundWeighted(-3.0e10), -2147483648LL);
}

TEST_F(VHAIGraphRouteModifiersTest, LandPlannerCostTable)
{
    VHAIPathSubSector* const row = Add(1, 0, kVHTileKindLand);
    VHAIPathSubSector* const diagonal = Add(1, 1, kVHTileKindLand);
    // The base price depends on whether one or both sector coordinates differ, not on the
    // distance: this wall two sectors along the row is charged 10, the gate at (1, 2) is charged
    // 14.
    VHAIPathSubSector* const enemyWall = Add(2, 0, kVHTileKindWall);
    // mBuildValue names the wall's player: 2 is the enemy and 1 the sub-group's owner, whose own
    // wall costs five times as much, 3750 against 750.
    enemyWall->mBuildValue = 2;
    VHAIPathSubSector* const ownWall = Add(0, 1, kVHTileKindWall);
    ownWall->mBuildValue = 1;
    VHAIPathSubSector* const noOwnerWall = Add(0, 2, kVHTileKindWall);
    VHAIPathSubSector* const gate = Add(1, 2, kVHTileKindGate);
    VHAIPathSubSector* const resource = Add(2, 1, kVHTileKindResource);
    struct Case
    {
        const char* name;
        VHAIPathSubSector* next;
        VHCPASGWeights weights;
        uint64_t expected;
    };
    // The 2 in the sums is the influence part of an empty cell. Weights [3] and [2] scale just the
    // wall or gate part, whereas [0] scales the whole sum, influence included: (14 + 2) x 3 = 48.
    // Weight 0 would make that 0, and the result is held at 1.
    const Case cases[] = {
        {"a step along a row: 10 + round(1 x 1.85)", row, VHCPASGWeights(), 12},
        {"a diagonal step", diagonal, VHCPASGWeights(), 16},
        {"no influence with weight [4] 0", row, Weights(4, 0.0f), 10},
        {"an enemy wall", enemyWall, VHCPASGWeights(), 10 + 750 + 2},
        {"the owner's wall", ownWall, VHCPASGWeights(), 10 + 3750 + 2},
        {"a wall of no player", noOwnerWall, VHCPASGWeights(), 10 + 750 + 2},
        {"an enemy wall, weight [3] 2", enemyWall, Weights(3, 2.0f), 10 + 1500 + 2},
        {"the owner's wall, weight [3] 2", ownWall, Weights(3, 2.0f), 10 + 7500 + 2},
        {"a gate", gate, VHCPASGWeights(), 14 + 800 + 2},
        {"a gate, weight [2] 0.5", gate, Weights(2, 0.5f), 14 + 400 + 2},
        {"resources weighed by [0]", resource, Weights(0, 3.0f), (14 + 2) * 3},
        {"never below 1", resource, Weights(0, 0.0f), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LandCost(c.next, c.weights), c.expected) << c.name;
    // Influence of the task's target player in the cell: e = value + 1, and 10 x 1.85 is 18.5 in
    // single precision, which rounds to the even 18.
    (*mTable.CellAt(0, 0))[2].second = 9;
    EXPECT_EQ(LandCost(row), 10u + 18u);
}

TEST_F(VHAIGraphRouteModifiersTest, LandPlannerChargesOneLinkAndThirdContinents)
{
    VHAIPathSubSector* const next = Add(1, 0, kVHTileKindLand);
    VHAIPathSubSector* const wall = Add(2, 2, kVHTileKindWall);
    wall->mBuildValue = 2;
    VHAIPathSubSector* const gate = Add(2, 1, kVHTileKindGate);
    // Both links start at mFrom. If both were charged, the gate's 800 would come on top of the
    // wall's 750.
    next->AddLink(mFrom->mID, gate, next);
    next->AddLink(mFrom->mID, wall, next);
    // The last pair with a wall is charged, and only one link.
    EXPECT_EQ(LandCost(next), 12u + 750u);
    // A third continent that touches the start continent multiplies by 50; the goal's does not.
    VHAIPathSubSector* const third = Add(0, 2, kVHTileKindLand);
    // Writing the continent of the tile is enough; the sub-sector itself is not touched.
    mManager.SetContinentID(static_cast<long>(third->mLocation.mX),
                            static_cast<long>(third->mLocation.mY), 3);
    EXPECT_EQ(LandCost(third, VHCPASGWeights(), false), 12u * 50u);
    EXPECT_EQ(LandCost(third, VHCPASGWeights(), true), 12u);
    mManager.SetContinentID(static_cast<long>(third->mLocation.mX),
                            static_cast<long>(third->mLocation.mY), 2);
    EXPECT_EQ(LandCost(third, VHCPASGWeights(), false), 12u);
}

TEST_F(VHAIGraphRouteModifiersTest, EnemyAvoidanceAddsThreeHundredFiftyOnce)
{
    // A second sub-sector in the sector of mFrom, where a step costs 1 instead of 10.
    VHAIPathSubSector* const same = Add(0, 0, kVHTileKindLand, 3);
    VHAIPathSubSector* const row = Add(1, 0, kVHTileKindLand);
    VHAIGPModifierEnemyAvoidance* const modifier = new VHAIGPModifierEnemyAvoidance(1);
    EXPECT_EQ(modifier->GetCost(&mNode, same), 1u);
    EXPECT_EQ(modifier->GetCost(&mNode, row), 10u);
    (*mTable.CellAt(1, 1))[2].second = 1;
    // An influence of 1 already brings the whole surcharge: 10 + 350.
    EXPECT_EQ(modifier->GetCost(&mNode, row), 360u);
    (*mTable.CellAt(1, 0))[2].second = 500;
    // The surcharge grows neither with the amount nor with a second cell, so 500 more influence
    // leaves 360 as it was.
    EXPECT_EQ(modifier->GetCost(&mNode, row), 360u);
    EXPECT_EQ(modifier->GetCost(&mNode, same), 351u);
    modifier->Dereference();
}

TEST_F(VHAIGraphRouteModifiersTest, SeaHelicopterAirplaneAndWallPlanners)
{
    VHAIPathSubSector* const row = Add(1, 0, kVHTileKindWater);
    VHAIPathSubSector* const same = Add(0, 0, kVHTileKindLand, 4);
    // With weight [4] at 2 the influence part is (value + 1) x 2: an empty cell adds 2 and a value
    // of 4 adds 10.
    const VHCPASGWeights weights = Weights(4, 2.0f);
    VHAIGPGModiferUseInfluenceCostsBase* const planners[] = {
        new VHAIGPGModifierSeaRoutePlanner(1, nullptr, weights),
        new VHAIGPGModifierHelicopterAttackSubGroupRoutePlanner(nullptr, weights),
        new VHAIGPGModifierAirplaneAttackSubGroupRoutePlanner(nullptr, weights)};
    // The planners share one table, so each round sets the cell back to 0 for the next planner,
    // which first expects an empty cell.
    for (VHAIGPGModiferUseInfluenceCostsBase* const planner : planners) {
        EXPECT_EQ(planner->mInfluencePlayer, 2u);
        EXPECT_EQ(planner->GetCost(&mNode, row), 10u + 2u);
        (*mTable.CellAt(0, 0))[2].second = 4;
        EXPECT_EQ(planner->GetCost(&mNode, row), 10u + 10u);
        (*mTable.CellAt(0, 0))[2].second = 0;
        planner->Dereference();
    }
    VHAIGPGModifierComputerPlayerWallPlanner* const walls =
        new VHAIGPGModifierComputerPlayerWallPlanner(1, 0);
    // With this weight at 0 influence adds nothing, which leaves the bare steps of 1 and 10 below.
    EXPECT_EQ(walls->mWeights.mWeights[4], 0.0f);
    EXPECT_EQ(walls->GetCost(&mNode, same), 1u);
    EXPECT_EQ(walls->GetCost(&mNode, row), 10u);
    // A gate sub-sector without a gate unit on its tiles is open.
    VHAIPathSubSector* const gate = mManager.CreateSubSector(kVHTileKindGate, {mWorld.Tile(1, 1)});
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(walls->IsGateOpen(gate, 1));
    walls->Dereference();
}

namespace {

TEST_F(VHAIGraphRouteModifiersTest, TheWallAvoiderDoublesWallStepsAndLinksThroughWalls)
{
    VHCPASGFlags mask;
    // Water is the one kind the mask forbids; the link test further down depends on it.
    for (int64_t kind = 0; kind < static_cast<int64_t>(kVHCPASGFlagKinds); ++kind)
        mask.mKinds[kind] = kind == kVHTileKindWater ? 0 : 1;
    auto* const avoider = new VHAIGPGModifierLandWallAvoider(nullptr, VHCPASGWeights(), mask);
    VHAIPathSubSector* const row = Add(1, 0, kVHTileKindLand);
    VHAIPathSubSector* const diagonal = Add(1, 1, kVHTileKindLand);
    VHAIPathSubSector* const wall = Add(0, 1, kVHTileKindWall);
    // The default weights bring no influence part here: 10 and 14 are the bare steps.
    EXPECT_EQ(avoider->GetCost(&mNode, row), 10u);
    EXPECT_EQ(avoider->GetCost(&mNode, diagonal), 14u);
    EXPECT_EQ(avoider->GetCost(&mNode, wall), 20u);
    // A link from here whose wall end meets water, which the mask forbids, doubles once more; a
    // wall end meeting open land does not.
    VHAIPathSubSector* const water = Add(2, 0, kVHTileKindWater);
    row->AddLink(mFrom->mID, wall, mFrom);
    EXPECT_EQ(avoider->GetCost(&mNode, row), 10u);
    // The harmless link from before stays in place, so one link that meets forbidden ground is
    // enough to take 10 to 20.
    row->AddLink(mFrom->mID, wall, water);
    EXPECT_EQ(avoider->GetCost(&mNode, row), 20u);
    avoider->Dereference();
}

} // namespace
