// Edge scrolling: the edges the pointer touches, only in a full-screen game, the step of the
// scroll action, and the frame's scroll that is proportional to its time (two half frames scroll
// as far as one whole) and stops once the note is older than 100 ms, on a driven clock.
#include <gtest/gtest.h>

#include "TMTime.h"
#include "VHAScroll.h"
#include "VHPreferences.h"

namespace {

uint64_t sTicks = 0;
uint64_t DrivenCounter()
{
    return sTicks;
}

class VHAScrollTest : public testing::Test
{
protected:
    VHAScrollTest()
    {
        TMSetCounterFunction(&DrivenCounter);
        sTicks = 1000 * TMGetCounterFrequency();
        mFullScreen = gGamePreferences.mSettings.GetFullScreen();
        gGamePreferences.mSettings.mFullScreen = true;
        mScroll.mLeftEdge = 0.0f;
        mScroll.mTopEdge = 0.0f;
        mScroll.mRightEdge = 639.0f;
        mScroll.mBottomEdge = 479.0f;
    }
    ~VHAScrollTest() override
    {
        gGamePreferences.mSettings.mFullScreen = mFullScreen;
        VHAScroll::sEdges.store(0);
        TMSetCounterFunction(nullptr);
    }
    void Advance(uint64_t microseconds)
    {
        sTicks += microseconds * TMGetCounterFrequency() / 1000000;
    }

    bool mFullScreen = true;
    VHAScroll mScroll;
};

TEST_F(VHAScrollTest, ThePointerAtTheEdgesNotesThem)
{
    const struct
    {
        GE2DPoint mPointer;
        bool mTouched;
        uint64_t mEdges;
    } rows[] = {
        {{320, 240}, false, 0},
        {{0, 240}, true, kVHScrollLeft},
        {{639, 240}, true, kVHScrollRight},
        {{320, 0}, true, kVHScrollUp},
        {{320, 479}, true, kVHScrollDown},
        {{0, 479}, true, kVHScrollLeft | kVHScrollDown},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(mScroll.Update(row.mPointer), row.mTouched) << row.mPointer.x;
        EXPECT_EQ(VHAScroll::sEdges.load(), row.mEdges) << row.mPointer.x;
    }
    // A one-pixel-wide window touches left and right at once: the view scrolls left.
    mScroll.mRightEdge = 0.0f;
    mScroll.Update(GE2DPoint(0, 240));
    float dx = 0.0f;
    float dy = 0.0f;
    ASSERT_TRUE(VHScrollEdgesNow(0.025f, dx, dy));
    EXPECT_LT(dx, 0.0f);
    EXPECT_EQ(dy, 0.0f);
}

TEST_F(VHAScrollTest, AWindowedGameNeverScrollsAtTheEdges)
{
    gGamePreferences.mSettings.mFullScreen = false;
    EXPECT_FALSE(mScroll.Update(GE2DPoint(0, 0)));
    EXPECT_EQ(VHAScroll::sEdges.load(), 0u);
    float dx = 0.0f;
    float dy = 0.0f;
    EXPECT_FALSE(VHScrollEdgesNow(0.025f, dx, dy));
}

TEST_F(VHAScrollTest, TheScrollIsProportionalToTheFrameTime)
{
    const double step = 1.5;
    const struct
    {
        uint64_t mEdges;
        float mDx;
        float mDy;
    } rows[] = {
        {kVHScrollLeft, -1.5f, 0.0f},
        {kVHScrollRight, 1.5f, 0.0f},
        {kVHScrollUp, 0.0f, 1.5f},
        {kVHScrollDown | kVHScrollUp, 0.0f, -1.5f},
        {kVHScrollLeft | kVHScrollRight | kVHScrollUp, -1.5f, 1.5f},
    };
    for (const auto& row : rows) {
        float dx = 0.0f;
        float dy = 0.0f;
        VHScrollAmounts(row.mEdges, 0.025f, step, dx, dy);
        EXPECT_FLOAT_EQ(dx, row.mDx);
        EXPECT_FLOAT_EQ(dy, row.mDy);
    }
    // Frames of 10, 25 and 40 ms: the distance per second is the same.
    for (const float seconds : {0.01f, 0.025f, 0.04f}) {
        float dx = 0.0f;
        float dy = 0.0f;
        VHScrollAmounts(kVHScrollRight, seconds, step, dx, dy);
        EXPECT_NEAR(dx / seconds, 1.5f / 0.025f, 1.0e-2f);
    }
}

TEST_F(VHAScrollTest, ANoteOlderThanATenthOfASecondScrollsNoMore)
{
    mScroll.Update(GE2DPoint(0, 240));
    float dx = 0.0f;
    float dy = 0.0f;
    Advance(100000);
    EXPECT_TRUE(VHScrollEdgesNow(0.02f, dx, dy));
    Advance(1);
    EXPECT_FALSE(VHScrollEdgesNow(0.02f, dx, dy));
    // Leaving the edge stops the step poll and clears the note.
    mScroll.Update(GE2DPoint(0, 240));
    EXPECT_TRUE(mScroll.mPoll.IsRunning());
    EXPECT_EQ(mScroll.mScrollSteps, 1u);
    mScroll.Update(GE2DPoint(300, 240));
    EXPECT_FALSE(mScroll.mPoll.IsRunning());
    EXPECT_FALSE(VHScrollEdgesNow(0.02f, dx, dy));
}

} // namespace
