/*
 * Checks what the storm path modifiers charge for entering a place and which places they let in.
 * The route planners are asked the price of one step, from a fixed node into a sub-sector whose
 * sector and kind vary, so the fixture builds only the two ends of that step. The shaper is tested
 * apart from any graph, on its node budget, its random draw and its cost without a map; the draw
 * tests depend on the state of the fixture's generator.
 */
#include "VHStormModifiers.h"

#include <gtest/gtest.h>

#include "VHAIAStarGraphMachine.h"
#include "VHAIAStarStorage.h"
#include "VHAIPathSector.h"
#include "VHEnvironmentTestSupport.h"
#include "VHTile.h"

namespace {

// A node in sector (1, 1) and sub-sectors entered in the same sector, one of its row and one
// diagonal to it.
class VHStormModifiersTest : public ::testing::Test
{
protected:
    VHStormModifiersTest()
    {
        // The index into this table is the sector argument of Cost: 0 gives the base price 1, 1
        // the base 10 and 2 the base 14.
        const long places[3][2] = {{1, 1}, {2, 1}, {2, 2}};
        for (int i = 0; i < 3; ++i) {
            mSectors[i].mSectorX = places[i][0];
            mSectors[i].mSectorY = places[i][1];
        }
        mFrom.mSector = &mSectors[0];
        mNode.mObject = &mFrom;
        mNode.mX = 1;
        mNode.mY = 1;
    }
    uint64_t Cost(VHAIGraphPathGoalModifierBase& planner, int sector, long kind)
    {
        VHAIPathSubSector next;
        next.mSector = &mSectors[sector];
        next.mKind = kind;
        return planner.GetCost(&mNode, &next);
    }

    VHEnvironmentTest::Generator mGenerator;
    VHAIPathSector mSectors[3];
    VHAIPathSubSector mFrom;
    VHAIAStarGraphNode mNode{};
};

TEST_F(VHStormModifiersTest, RoutePlannersPriceTheKindEntered)
{
    VHAIGPGModifierStormRoutePlannerRain rain;
    VHAIGPGModifierStormRoutePlannerSnow snow;
    struct Case
    {
        bool snow;
        long kind;
        // A price is the base plus what the kind adds: kind 2 in rain adds 20, so 1, 10 and 14
        // become 21, 30 and 34. Kinds 8 and 11 in rain and kind 3 in snow cost 1 for every step,
        // so there the base is replaced, not added to.
        uint64_t same, row, diagonal; // base 1, 10 and 14
    } cases[] = {
        {false, 2, 21, 30, 34},    {false, 3, 21, 30, 34},     {false, 7, 21, 30, 34},
        {false, 6, 501, 510, 514}, {false, 15, 501, 510, 514}, {false, 8, 1, 1, 1},
        {false, 11, 1, 1, 1},      {false, 1, 101, 110, 114},  {false, 12, 101, 110, 114},
        {true, 1, 3, 12, 16},      {true, 3, 1, 1, 1},         {true, 4, 21, 30, 34},
        {true, 7, 21, 30, 34},     {true, 6, 501, 510, 514},   {true, 13, 6, 15, 19},
        {true, 14, 6, 15, 19},     {true, 2, 101, 110, 114},   {true, 8, 101, 110, 114},
    };
    for (const Case& c : cases) {
        VHAIGraphPathGoalModifierBase& planner =
            c.snow ? static_cast<VHAIGraphPathGoalModifierBase&>(snow) : rain;
        EXPECT_EQ(Cost(planner, 0, c.kind), c.same) << c.snow << " " << c.kind;
        EXPECT_EQ(Cost(planner, 1, c.kind), c.row) << c.snow << " " << c.kind;
        EXPECT_EQ(Cost(planner, 2, c.kind), c.diagonal) << c.snow << " " << c.kind;
    }
    VHAIPathSubSector any;
    EXPECT_TRUE(rain.CanEnter(&any, nullptr));
    EXPECT_TRUE(snow.CanEnter(&any, &mFrom));
}

TEST_F(VHStormModifiersTest, ShaperStopsAtItsNodeLimit)
{
    VHAIBPGModifierStormShaper shaper;
    shaper.mNodeLimit = 3;
    VHAIAStarNode node{};
    // A null node ends the search at once and is not counted: the three real nodes alone bring the
    // count to the limit, and the third is the one that answers true.
    EXPECT_TRUE(shaper.CheckNode(nullptr));
    EXPECT_FALSE(shaper.CheckNode(&node));
    EXPECT_FALSE(shaper.CheckNode(&node));
    EXPECT_TRUE(shaper.CheckNode(&node));
    EXPECT_EQ(shaper.mNodeCount, 3);
}

TEST_F(VHStormModifiersTest, ShaperLetsTilesInByTheirBox)
{
    VHAIBPGModifierStormShaper shaper;
    shaper.mInner = U2DRectangle<long>(14, 6, 14, 6); // origin (10, 10) +/- 4
    shaper.mOuter = U2DRectangle<long>(18, 2, 18, 2);
    VHTile tile;
    EXPECT_FALSE(shaper.CanEnter(nullptr, 10, 10, false));
    // Inside the inner box every tile may be entered, without a draw.
    const uint32_t start = mGenerator.mRandom.mState;
    EXPECT_TRUE(shaper.CanEnter(&tile, 14, 6, false));
    EXPECT_EQ(mGenerator.mRandom.mState, start);
    // Farther out one draw decides, against the chance of the place.
    struct Case
    {
        long x, y;
        float chance;
    } cases[] = {{15, 10, 0.83f}, {18, 18, 0.83f}, {19, 10, 0.2325f}, {0, 5, 0.685f}};
    for (const Case& c : cases) {
        for (int i = 0; i < 20; ++i) {
            // The copy draws the number the shaper is about to draw without moving the shared
            // generator. Equal states after the call show that the shaper drew once, and the
            // twenty rounds go on from there with new numbers.
            URandom replay = mGenerator.mRandom;
            const bool expected = static_cast<float>(replay.Generate()) <= c.chance;
            EXPECT_EQ(shaper.CanEnter(&tile, c.x, c.y, false), expected) << c.x << "," << c.y;
            EXPECT_EQ(mGenerator.mRandom.mState, replay.mState);
        }
    }
    // Without a map every position costs as if off the map.
    EXPECT_EQ(shaper.GetCost(0, 0, 3, 3, 0, 0), 40u);
}

} // namespace
