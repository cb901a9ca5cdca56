#include "VHPlayersUnitArray.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "VHUnitTestSupport.h"

namespace {

using namespace VHDbDataRoot;

class VHPlayersUnitArrayTest : public testing::Test
{
protected:
    VHUnitTest::FixtureClasses mClasses{true, true};
    VHUnitTest::DrivenSimulation mSimulation;
    VHUnitTest::UnitWorld mWorld{64};
    VHPlayersUnitArray mArray;

    // The walk of the lists of players 1 and 2, slot by slot.
    std::vector<RTSUnit*> Walk() const
    {
        std::vector<RTSUnit*> units;
        for (long slot = 1; slot <= 2; ++slot) {
            for (RTSUnit* unit = mWorld.mPlayers[slot]->GetFirstUnit(); unit != nullptr;
                 unit = unit->mNextInPlayer)
                units.push_back(unit);
        }
        return units;
    }
};

TEST_F(VHPlayersUnitArrayTest, TheArrayFollowsEveryChangeOfTheLists)
{
    mWorld.MakeSimple(kFixtureTree, 0, 30, 40); // nature's units are not taken
    VHComplexUnit* const a = mWorld.Make(kFixtureSwordsman, 1, 40.5f, 40.5f);
    VHComplexUnit* const b = mWorld.Make(kFixtureSwordsman, 2, 41.5f, 40.5f);
    mWorld.Make(kFixtureSwordsman, 1, 42.5f, 40.5f);
    EXPECT_EQ(mArray.Get(), Walk());
    EXPECT_EQ(mArray.Get().size(), 3u);
    EXPECT_EQ(mArray.Get(), Walk()); // unchanged lists: the same units

    // A unit added behind the first, one removed from the middle, the first one removed.
    VHComplexUnit* const c = mWorld.Make(kFixtureSwordsman, 1, 43.5f, 40.5f);
    EXPECT_EQ(mArray.Get(), Walk());
    EXPECT_EQ(std::count(mArray.Get().begin(), mArray.Get().end(), c), 1);
    mWorld.mPlayers[1]->KillUnit(c, false);
    mWorld.EndTick();
    EXPECT_EQ(mArray.Get(), Walk());
    EXPECT_EQ(std::count(mArray.Get().begin(), mArray.Get().end(), c), 0);
    mWorld.mPlayers[2]->KillUnit(b, false);
    mWorld.EndTick();
    EXPECT_EQ(mArray.Get(), Walk());
    EXPECT_EQ(mArray.Get().size(), 2u);
    mWorld.mPlayers[1]->KillUnit(a, false);
    mWorld.EndTick();
    EXPECT_EQ(mArray.Get(), Walk());
    EXPECT_EQ(mArray.Get().size(), 1u);

    // Without a world there are no units; with it back they are there again.
    VHWorld* const world = gWorld;
    gWorld = nullptr;
    EXPECT_TRUE(mArray.Get().empty());
    gWorld = world;
    EXPECT_EQ(mArray.Get(), Walk());
    mArray.Clear();
    EXPECT_EQ(mArray.Get(), Walk());
}

} // namespace
