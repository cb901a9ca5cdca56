// The gate tool: a left release ends the placement whether or not a wall there takes the gate, a
// right release cancels it, presses and held buttons do nothing, and leaving the gate state lets
// go of the cursor kind.
#include "VHUIBuildGate.h"

#include <gtest/gtest.h>

#include "VHMapViewTestSupport.h"
#include "VHOrderTestSupport.h"
#include "VHUIFMainGame.h"

namespace {

class VHUIBuildGateTest : public testing::Test
{
protected:
    ~VHUIBuildGateTest() override { mComms.Clear(); }

    VHOrderTest::OrderWorld mWorld;
    VHMapViewTest::FakeMapView mView;
    VHMapViewTest::RecordingCommunications mComms;
    VHUIFMainGame mForm{11};
};

TEST_F(VHUIBuildGateTest, AReleaseEndsThePlacementAndOnlyAMarkedWallTakesTheGate)
{
    const struct
    {
        const char* mName;
        VHUIMouseButtons mButtons;
        long mState;
    } rows[] = {
        {"left press", {true, true, false, false, false, false}, 11},
        {"left held", {false, true, false, false, false, false}, 11},
        {"right held", {false, false, false, false, true, false}, 11},
        {"no button", {}, 11},
        {"left release over no wall", {false, false, true, false, false, false}, 0},
        {"right release", {false, false, false, false, false, true}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mName);
        mForm.StartGate(8000, nullptr, 0, 1);
        mForm.SetCursorKindHeld(true);
        ASSERT_EQ(mForm.GetUIState(), 11);
        mForm.GetGateTool().Step(5, 5, GE2DPoint(100.0f, 100.0f), row.mButtons);
        EXPECT_EQ(mForm.GetUIState(), row.mState);
        EXPECT_TRUE(mComms.mMessages.empty());
        // Leaving the gate state ends the tool, which lets go of the cursor kind.
        EXPECT_EQ(mForm.GetCursorKindHeld(), row.mState == 11);
        mForm.SetUIState(0);
    }
    EXPECT_EQ(mForm.GetGateTool().mTechnology, 8000);
    EXPECT_EQ(mForm.GetGateTool().mOrientation, 2);
}

} // namespace
