/*
 * Checks how a VHTown reacts as buildings join and leave it: its counts and influence, which
 * buildings it accepts, its hull, its patrol group and whether water is near. Each test places
 * units in a small text-drawn world, hands them to a town and reads the town's fields directly.
 * Patrol calls made by the town end up in RecordingPatrols, whose vectors show which groups were
 * created, who still holds references and which routes were sent. Tests that set loading flags
 * clear them again, since the flags decide whether a changed hull may produce a group.
 */
#include "VHTown.h"

#include <gtest/gtest.h>
#include <vector>

#include "VHAIAnalysisTestMap.h"
#include "VHAIPathTestWorld.h"
#include "VHComplexUnit.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

using VHAIAnalysisTest::Analysis;
using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;

namespace {

// The simulation's patrol groups, recorded: groups are numbered handles.
class RecordingPatrols : public VHUnitTest::DrivenSimulation
{
public:
    VHPPatrolGroup* CreatePatrolGroup(bool town) override
    {
        // A new group starts with one reference, which belongs to the caller. The flag and the
        // count are pushed together, so one index serves both vectors.
        mTownFlags.push_back(town);
        mReferences.push_back(1);
        return Handle(mReferences.size());
    }
    void AddPatrolGroupReference(VHPPatrolGroup* group) override { ++mReferences[Index(group)]; }
    void ReleasePatrolGroup(VHPPatrolGroup* group) override { --mReferences[Index(group)]; }
    void SetPatrolPoints(VHPPatrolGroup* group, const std::vector<U2DPoint<long>>& points,
                         long player) override
    {
        mRoutes.push_back({Index(group), points});
        mPlayers.push_back(player);
    }
    // Handles are made-up addresses that must never be dereferenced. They count from 1 so that
    // none is null: the first group is address 16, and Index turns it back into 16 / 16 - 1 = 0. A
    // null handle would wrap around to a huge index.
    static VHPPatrolGroup* Handle(size_t n) { return reinterpret_cast<VHPPatrolGroup*>(n * 16); }
    static size_t Index(VHPPatrolGroup* group) { return reinterpret_cast<size_t>(group) / 16 - 1; }

    std::vector<bool> mTownFlags;
    std::vector<long> mReferences;
    // One entry per SetPatrolPoints call, not per group, in step with mPlayers; the points are
    // copied, so later hull changes don't alter a recorded route.
    std::vector<std::pair<size_t, std::vector<U2DPoint<long>>>> mRoutes;
    std::vector<long> mPlayers;
};

const Rows kLand(40, std::string(40, '.'));

} // namespace

class VHTownTest : public ::testing::Test
{
protected:
    VHTownTest() : mWorld(kLand), mAnalysis(mWorld) {}
    // The player's list may still hold made-up handles. Members are destroyed in reverse order,
    // mPatrols first and mWorld last, so the list is emptied here while both exist.
    ~VHTownTest() override { mWorld.mPlayers[1]->mPatrolGroups.clear(); }

    VHComplexUnit* Build(long type, long column, long row)
    {
        return mWorld.Place(type, 1, column, row);
    }

    // The order matters: mAnalysis is built from mWorld, so the world must come first and be
    // destroyed after it.
    PathWorld mWorld;
    Analysis mAnalysis;
    RecordingPatrols mPatrols;
};

TEST_F(VHTownTest, WallsCountATenthOfTheirInfluence)
{
    // Walls count as town units only for a human player, so this must be set before the wall is
    // offered to the town.
    mWorld.mPlayers[1]->mHuman = true;
    VHComplexUnit* const house = Build(VHDbDataRoot::kFixtureHouse, 5, 5);
    VHComplexUnit* const wall = Build(VHDbDataRoot::kFixtureWall, 8, 5);
    // A tenth of 25 in whole numbers is 2, and the house adds 0, so the total of 2 below comes
    // from the wall alone.
    wall->GetUnitClass()->mInfluence = 25;
    house->GetUnitClass()->mInfluence = 0;
    VHTown town(mWorld.mPlayers[1], 1);
    ASSERT_TRUE(VHTown::IsTownUnit(house));
    ASSERT_TRUE(VHTown::IsTownUnit(wall));
    ASSERT_TRUE(town.AddUnit(house));
    ASSERT_TRUE(town.CanTake(wall));
    ASSERT_TRUE(town.AddUnit(wall));
    EXPECT_EQ(town.mTownInfluence, 2u);
    EXPECT_EQ(town.mWallCount, 1);
    EXPECT_EQ(town.mUnitCount, 2);
    EXPECT_EQ(town.mOtherCount, 1);
    town.RemoveUnit(wall);
    EXPECT_EQ(town.mTownInfluence, 0u);
    EXPECT_EQ(town.mWallCount, 0);
    EXPECT_EQ(town.mUnitCount, 1);
    // Counts never fall below 0.
    town.RemoveUnit(wall);
    EXPECT_EQ(town.mWallCount, 0);
    // A computer player's walls belong to no town.
    mWorld.mPlayers[1]->mHuman = false;
    EXPECT_FALSE(VHTown::IsTownUnit(wall));
}

TEST_F(VHTownTest, BuildingsJoinWithinSixteenTilesOfTheOutline)
{
    VHComplexUnit* const first = Build(VHDbDataRoot::kFixtureHouse, 2, 2);
    VHTown town(mWorld.mPlayers[1], 1);
    ASSERT_TRUE(town.AddUnit(first));
    VHComplexUnit* const near = Build(VHDbDataRoot::kFixtureHouse, 18, 2);
    // 17 columns and 2 rows from the first house: 289 + 4 = 293, above 256. It must be tested
    // before near joins, because near at column 18 would bring the outline within reach.
    VHComplexUnit* const far = Build(VHDbDataRoot::kFixtureHouse, 19, 4);
    EXPECT_TRUE(town.CanTake(near)) << "16 tiles: 256";
    EXPECT_FALSE(town.CanTake(far)) << "17 tiles and more";
    // One tile from the first house, so distance can't be the reason for the refusal.
    VHComplexUnit* const theirs = mWorld.Place(VHDbDataRoot::kFixtureHouse, 2, 3, 2);
    EXPECT_FALSE(town.CanTake(theirs)) << "another player's";
    // Another continent than the town's is refused even inside the hull.
    ASSERT_TRUE(town.AddUnit(near));
    VHComplexUnit* const inside = Build(VHDbDataRoot::kFixtureHouse, 10, 2);
    EXPECT_TRUE(town.CanTake(inside));
    // The same building was accepted just before, so the continent is the only thing that differs.
    town.mContinentID = 99;
    EXPECT_FALSE(town.CanTake(inside));
    VHComplexUnit* const spearman = Build(VHDbDataRoot::kFixtureSpearman, 4, 4);
    EXPECT_FALSE(VHTown::IsTownUnit(spearman)) << "units that move";
}

TEST_F(VHTownTest, PatrolGroupsFollowTheOutline)
{
    VHTown town(mWorld.mPlayers[1], 1);
    ASSERT_TRUE(town.AddUnit(Build(VHDbDataRoot::kFixtureHouse, 4, 4)));
    EXPECT_EQ(town.mPatrolGroup, nullptr) << "one vertex: no group";
    EXPECT_TRUE(mPatrols.mTownFlags.empty());
    ASSERT_TRUE(town.AddUnit(Build(VHDbDataRoot::kFixtureHouse, 12, 4)));
    ASSERT_NE(town.mPatrolGroup, nullptr);
    EXPECT_EQ(mPatrols.mTownFlags, (std::vector<bool>{true}));
    EXPECT_EQ(mWorld.mPlayers[1]->mPatrolGroups.size(), 1u);
    // Creation counts 1 and the player's list adds 1.
    EXPECT_EQ(mPatrols.mReferences[0], 2) << "the town's and the player's";
    ASSERT_FALSE(mPatrols.mRoutes.empty());
    EXPECT_EQ(mPatrols.mRoutes.back().second, town.mHull.mPoints);
    EXPECT_EQ(mPatrols.mPlayers.back(), 1);
    const size_t routes = mPatrols.mRoutes.size();
    // A copy, so the hull after the removal is compared with the one from before inner was added.
    const std::vector<U2DPoint<long>> hull = town.mHull.mPoints;

    // A building inside the outline, not on a vertex: only the tile set changes.
    VHComplexUnit* const inner = Build(VHDbDataRoot::kFixtureHouse, 8, 4);
    ASSERT_TRUE(town.AddUnit(inner));
    const size_t afterAdd = mPatrols.mRoutes.size();
    town.RemoveUnit(inner);
    EXPECT_EQ(town.mHull.mPoints, hull);
    EXPECT_EQ(mPatrols.mRoutes.size(), afterAdd) << "no new route";
    EXPECT_GE(afterAdd, routes);

    town.Reset();
    EXPECT_EQ(town.mPatrolGroup, nullptr);
    EXPECT_EQ(mPatrols.mReferences[0], 1) << "the player's reference remains";
}

TEST_F(VHTownTest, WhileASavedGameLoadsNoPatrolGroupIsMade)
{
    // This global outlives the test, so it is set back before anything is checked, and also before
    // the refresh, which is expected to make the group that was held back.
    gLoadingSavedGame = true;
    VHTown town(mWorld.mPlayers[1], 1);
    town.AddUnit(Build(VHDbDataRoot::kFixtureHouse, 4, 4));
    town.AddUnit(Build(VHDbDataRoot::kFixtureHouse, 12, 4));
    gLoadingSavedGame = false;
    EXPECT_EQ(town.mPatrolGroup, nullptr);
    town.RefreshPatrolGroup();
    EXPECT_NE(town.mPatrolGroup, nullptr);
}

// The buildings of a loaded game join their town with the routes held; the refresh then takes the
// route of the saved markers on the outline, which are not yet in their tiles' lists, and makes no
// group of its own.
TEST_F(VHTownTest, ALoadedTownTakesTheRouteOfItsSavedMarkers)
{
    // Created with false, while a group made by a town is recorded as true; the flag list at the
    // end therefore shows that the town made none.
    VHPPatrolGroup* const saved = mPatrols.CreatePatrolGroup(false);
    VHTown town(mWorld.mPlayers[1], 1);
    mWorld.mPlayers[1]->mTownRoutesHeld = true;
    ASSERT_TRUE(town.AddUnit(Build(VHDbDataRoot::kFixtureHouse, 4, 4)));
    ASSERT_TRUE(town.AddUnit(Build(VHDbDataRoot::kFixtureHouse, 12, 4)));
    mWorld.mPlayers[1]->mTownRoutesHeld = false;
    EXPECT_EQ(town.mPatrolGroup, nullptr) << "no route while held";
    EXPECT_TRUE(mPatrols.mRoutes.empty());
    ASSERT_GE(town.mHull.mPoints.size(), 2u);

    VHComplexUnit* const marker = Build(VHDbDataRoot::kFixturePathMarker, 20, 20);
    // Lifted first, then given the coordinates of a hull vertex by hand, so the marker can be
    // found by its position but not through the tile's list.
    mWorld.Lift(marker);
    marker->mTileX = town.mHull.mPoints.back().mX;
    marker->mTileY = town.mHull.mPoints.back().mY;
    marker->mPatrolGroup = saved;
    mWorld.mPlayers[1]->mTakingLoadedTownRoutes = true;
    town.RefreshPatrolGroup();
    mWorld.mPlayers[1]->mTakingLoadedTownRoutes = false;
    // The marker was given the handle directly, without a reference being counted for it, so the
    // handle is taken away again here.
    marker->mPatrolGroup = nullptr;
    EXPECT_EQ(town.mPatrolGroup, saved);
    EXPECT_EQ(mPatrols.mTownFlags, (std::vector<bool>{false})) << "no new group";
    EXPECT_EQ(mPatrols.mReferences[0], 2) << "the saved one's and the town's";
    ASSERT_EQ(mPatrols.mRoutes.size(), 1u);
    EXPECT_EQ(mPatrols.mRoutes[0].second, town.mHull.mPoints);
    town.Reset();
}

TEST_F(VHTownTest, MergeTakesCountsAndTiles)
{
    VHTown a(mWorld.mPlayers[1], 1);
    VHTown b(mWorld.mPlayers[1], 2);
    a.AddUnit(Build(VHDbDataRoot::kFixtureHouse, 2, 2));
    b.AddUnit(Build(VHDbDataRoot::kFixtureHouse, 30, 30));
    a.Merge(&b);
    EXPECT_EQ(a.mUnitCount, 2);
    EXPECT_EQ(a.mTiles.GetCount(), 2);
    // Merge leaves the hull as it was, with only the first house's point, although two tiles are
    // now held. The hull is out of date until the caller rebuilds it.
    EXPECT_EQ(a.mHull.mPoints.size(), 1u) << "the player rebuilds the hull";
}

TEST_F(VHTownTest, RandomPointsLieInsideTheTown)
{
    VHTown town(mWorld.mPlayers[1], 1);
    town.AddUnit(Build(VHDbDataRoot::kFixtureHouse, 2, 2));
    town.AddUnit(Build(VHDbDataRoot::kFixtureHouse, 12, 2));
    town.AddUnit(Build(VHDbDataRoot::kFixtureHouse, 7, 12));
    // The three houses form a triangle that fills half of its 10 by 10 bounding box, so points
    // drawn from the box alone would almost certainly fail within 20 tries.
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(town.mHull.BoundedContains(town.GetRandomPoint()));
}

TEST(VHTownNearWaterTest, TenTilesFromTheSeaIsNear)
{
    // A sea of one column; buildings 10 tiles to the right, level with it and one row below.
    const Rows terrain = {
        "~..............",
        "~..............",
        "~..............",
        "...............",
    };
    struct Case
    {
        const char* name;
        long column, row;
        bool near;
    };
    for (const Case& c :
         {Case{"squared distance 100", 10, 1, true}, Case{"squared distance 101", 10, 3, false},
          Case{"squared distance 121", 11, 2, false}}) {
        PathWorld world(terrain);
        Analysis analysis(world);
        VHTown town(world.mPlayers[1], 1);
        ASSERT_TRUE(town.AddUnit(world.Place(VHDbDataRoot::kFixtureHouse, 1, c.column, c.row)))
            << c.name;
        EXPECT_EQ(town.mNearWater != 0, c.near) << c.name;
        EXPECT_EQ(town.mNearSpace, 0) << c.name;
    }
}
