// The wall tool: left releases over the game view order the wall segment by segment through the
// form's build action as wall messages, presses and releases outside the view order nothing, a
// right release ends the placement, and the preview follows the pointer from the last point.
#include "VHUIBuildWall.h"

#include <gtest/gtest.h>

#include <vector>

#include "VHABuild.h"
#include "VHMConstructionOrders.h"
#include "VHMapViewTestSupport.h"
#include "VHOrderTestSupport.h"
#include "VHUIFMainGame.h"

namespace {

using VHDbDataRoot::kFixtureWall;

constexpr long kWallTechnology = 5000;

VHUIMouseButtons LeftRelease()
{
    VHUIMouseButtons buttons;
    buttons.mLeftJustReleased = true;
    return buttons;
}

class VHUIBuildWallTest : public testing::Test
{
protected:
    VHUIBuildWallTest() : mTree(mWorld.Player(1))
    {
        mTree.Add(kWallTechnology, 0, kFixtureWall, {kVHBuilderProducer});
        mForm.StartWall(kWallTechnology, 1);
    }
    ~VHUIBuildWallTest() override { mComms.Clear(); }

    // The pass at a tile; the build action's waiting message is sent at once.
    void Step(long x, long y, const VHUIMouseButtons& buttons, bool inView = true)
    {
        mForm.GetWallTool().Step(x, y, inView, buttons);
        mForm.GetBuildAction()->Virtual4();
    }

    VHOrderTest::OrderWorld mWorld;
    VHOrderTest::NodeTree mTree;
    VHMapViewTest::FakeMapView mView;
    VHMapViewTest::RecordingCommunications mComms;
    VHUIFMainGame mForm{11};
};

TEST_F(VHUIBuildWallTest, EachLeftReleaseOrdersTheSegmentFromThePreviousPoint)
{
    ASSERT_EQ(mForm.GetUIState(), 6);
    struct Case
    {
        long mX;
        long mY;
        float mStartX;
        float mStartY;
        float mEndX;
        float mEndY;
    };
    // The first release orders the one-tile wall at its tile; each further one continues it.
    const Case cases[] = {{3, 4, 3.5f, 4.5f, 3.5f, 4.5f},
                          {8, 4, 3.5f, 4.5f, 8.5f, 4.5f},
                          {8, 6, 8.5f, 4.5f, 8.5f, 6.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mX * 100 + c.mY);
        mComms.Clear();
        Step(c.mX, c.mY, LeftRelease());
        VHMBuildWall* const wall = mComms.Only<VHMBuildWall>();
        ASSERT_NE(wall, nullptr);
        EXPECT_EQ(wall->mStartX, c.mStartX);
        EXPECT_EQ(wall->mStartY, c.mStartY);
        EXPECT_EQ(wall->mEndX, c.mEndX);
        EXPECT_EQ(wall->mEndY, c.mEndY);
        EXPECT_EQ(wall->mTechnology, kWallTechnology);
        EXPECT_EQ(mForm.GetUIState(), 6);
    }
}

TEST_F(VHUIBuildWallTest, PressesAndReleasesOutsideTheViewOrderNothing)
{
    VHUIMouseButtons held;
    held.mLeftHeld = true;
    held.mLeftJustReleased = true;
    VHUIMouseButtons rightPress;
    rightPress.mRightJustPressed = true;
    const VHUIMouseButtons cases[] = {held, rightPress};
    for (const VHUIMouseButtons& buttons : cases)
        Step(3, 4, buttons);
    Step(3, 4, LeftRelease(), false);
    EXPECT_TRUE(mComms.mMessages.empty());
    EXPECT_EQ(mForm.GetUIState(), 6);
    EXPECT_EQ(mForm.GetWallTool().mState, 0);
}

TEST_F(VHUIBuildWallTest, AQuickClickPressedAndReleasedWithinOneRefreshIsARelease)
{
    // A slow frame sees the press and the release of a quick click together: the left one
    // orders the wall's first tile, the right one ends the placement.
    VHUIMouseButtons left = LeftRelease();
    left.mLeftJustPressed = true;
    Step(3, 4, left);
    VHMBuildWall* const wall = mComms.Only<VHMBuildWall>();
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->mStartX, 3.5f);
    EXPECT_EQ(wall->mEndY, 4.5f);
    VHUIMouseButtons right;
    right.mRightJustPressed = true;
    right.mRightJustReleased = true;
    Step(5, 5, right);
    EXPECT_EQ(mForm.GetUIState(), 0);
}

TEST_F(VHUIBuildWallTest, ARightReleaseEndsThePlacementWithoutAnOrder)
{
    Step(3, 4, LeftRelease());
    mComms.Clear();
    mForm.SetCursorKindHeld(true);
    VHUIMouseButtons right;
    right.mRightJustReleased = true;
    Step(9, 9, right);
    EXPECT_TRUE(mComms.mMessages.empty());
    EXPECT_EQ(mForm.GetUIState(), 0);
    // Ending the tool gives the cursor kind back to the status refresh.
    EXPECT_FALSE(mForm.GetCursorKindHeld());
}

TEST_F(VHUIBuildWallTest, ThePreviewFollowsThePointerFromTheLastPoint)
{
    using Tiles = std::vector<U2DPoint<long>>;
    const VHUIMouseButtons none;
    Step(2, 2, none);
    EXPECT_EQ(mForm.GetWallTool().GetPreview(), (Tiles{{2, 2}}));
    Step(3, 4, LeftRelease());
    Step(6, 4, none);
    EXPECT_EQ(mForm.GetWallTool().GetPreview(), (Tiles{{3, 4}, {4, 4}, {5, 4}, {6, 4}}));
    // On the start tile the preview stays as it was.
    Step(3, 4, none);
    EXPECT_EQ(mForm.GetWallTool().GetPreview(), (Tiles{{3, 4}, {4, 4}, {5, 4}, {6, 4}}));
    EXPECT_TRUE(mComms.mMessages.size() == 1u);
}

TEST_F(VHUIBuildWallTest, EnteringTheWallStateAgainEndsTheTool)
{
    mForm.SetCursorKindHeld(true);
    ASSERT_TRUE(mForm.SetUIState(6));
    EXPECT_EQ(mForm.GetUIState(), 6);
    EXPECT_FALSE(mForm.GetCursorKindHeld());
    // Another state's change leaves the hold alone.
    mForm.SetUIState(1);
    mForm.SetCursorKindHeld(true);
    mForm.SetUIState(2);
    EXPECT_TRUE(mForm.GetCursorKindHeld());
}

} // namespace
