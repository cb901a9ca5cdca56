// Orders on the minimap: the selection sent to the tile centre under the point, queued with
// Shift, unforced with Ctrl, facing from the group's centre; buildings get a rally point; a point
// off the map takes the nearest tile; and the camera centred there.
#include <gtest/gtest.h>

#include <cmath>

#include "VHAMiniMap.h"
#include "VHCameraControl.h"
#include "VHMMovementOrders.h"
#include "VHMUnitControlOrders.h"
#include "VHMapViewTestSupport.h"
#include "VHOrderTestSupport.h"

namespace {

using VHDbDataRoot::kFixtureBarracks;
using VHDbDataRoot::kFixtureSoldier;

class VHAMiniMapTest : public testing::Test
{
protected:
    VHAMiniMapTest()
    {
        // One minimap pixel per tile, the minimap's origin at tile (2, 3).
        gMiniMapTransformation = GETransformation();
        gMiniMapTransformation.m[0][3] = 2.0f;
        gMiniMapTransformation.m[1][3] = 3.0f;
    }
    ~VHAMiniMapTest() override
    {
        gMiniMapTransformation = GETransformation();
        mComms.Clear();
        mWorld.Player(1)->mSyncedSelection->Clear();
        mAction->Dereference();
    }
    void Select(long type)
    {
        VHSelectedGroup* const shown = mWorld.Player(1)->mSyncedSelection;
        shown->AddUnit(mWorld.Unit(type, 1, 0, 0), false);
        shown->AddUnit(mWorld.Unit(type, 1, 2, 0), false);
    }
    void Send(float x, float y, uint64_t modifiers)
    {
        mAction->mPoint = GE2DPoint(x, y);
        mAction->mMode = 1;
        mAction->mModifiers = modifiers;
        mAction->Virtual4();
    }

    VHOrderTest::OrderWorld mWorld;
    VHMapViewTest::RecordingCommunications mComms;
    VHAMiniMap* mAction = new VHAMiniMap();
};

TEST_F(VHAMiniMapTest, TheSelectionIsSentToTheTileUnderThePoint)
{
    const struct
    {
        uint64_t mModifiers;
        uint8_t mQueue;
        uint8_t mForced;
    } rows[] = {{0, 0, 1}, {1, 1, 1}, {2, 0, 0}, {3, 1, 0}};
    Select(kFixtureSoldier);
    for (const auto& row : rows) {
        mComms.Clear();
        Send(20.7f, 17.2f, row.mModifiers);
        VHMPathTo* const move = mComms.Only<VHMPathTo>();
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->mX, 22.5f);
        EXPECT_EQ(move->mY, 20.5f);
        EXPECT_EQ(move->mQueue, row.mQueue);
        EXPECT_EQ(move->mForcedMove, row.mForced);
        EXPECT_EQ(move->mShouldFace, 1);
        EXPECT_EQ(move->mUseGroupMovement, 0);
        // From the group's centre (21.5, 20.5) to the point (22.7, 20.2).
        EXPECT_NEAR(move->mFacingYaw, std::atan2(-(22.7f - 21.5f), 20.2f - 20.5f), 1.0e-3f);
    }
}

TEST_F(VHAMiniMapTest, BuildingsTakeARallyPointAndNothingSelectedSendsNothing)
{
    Send(20.0f, 17.0f, 0);
    EXPECT_TRUE(mComms.mMessages.empty());
    Select(kFixtureBarracks);
    Send(20.0f, 17.0f, 1);
    VHMSetRallyGoal* const rally = mComms.Only<VHMSetRallyGoal>();
    ASSERT_NE(rally, nullptr);
    EXPECT_EQ(rally->mX, 22.5f);
    EXPECT_EQ(rally->mTargetID, -1);
    EXPECT_EQ(rally->mRallierID,
              static_cast<int32_t>(mWorld.Player(1)->mSyncedSelection->GetFirstUnit()->mUnitID));
    EXPECT_EQ(rally->mAppend, 1);
}

TEST_F(VHAMiniMapTest, APointOffTheMapTakesTheNearestTile)
{
    Select(kFixtureSoldier);
    Send(-40.0f, 8.0f, 0);
    VHMPathTo* const move = mComms.Only<VHMPathTo>();
    ASSERT_NE(move, nullptr);
    VHMap* const map = mWorld.mWorld.mWorld.GetMap();
    EXPECT_NE(map->GetTile(static_cast<long>(move->mX), static_cast<long>(move->mY)), nullptr);
    EXPECT_EQ(move->mX - std::floor(move->mX), 0.5f);

    // Centring the camera there: the same tile's centre.
    mAction->mMode = 0;
    mAction->Virtual4();
    GE3DPoint location;
    VHCamera().GetLocation(1.0f, location);
    EXPECT_EQ(location.x, move->mX);
    EXPECT_EQ(location.y, move->mY);
    EXPECT_EQ(mComms.mMessages.size(), 1u);
}

} // namespace
