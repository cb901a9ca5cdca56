// The graphics thread's stand-in as start-up and the game's end use it: requests are handled in
// the order posted, the hand-shake returns only after everything posted before it, pause and
// resume show in the paused flag, and the end message ends the thread.
#include <gtest/gtest.h>

#include "RTSMousePointer.h"
#include "TSEvent.h"
#include "TSThread.h"
#include "VHGraphics.h"

namespace {

TEST(VHGraphicsTest, TheHandShakeReturnsAfterEveryRequestPostedBeforeIt)
{
    VHGraphics graphics(nullptr, 0, nullptr, nullptr, 0);
    EXPECT_STREQ(graphics.GetThread()->GetName().GetText(), "Graphics");
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(graphics.PostReleaseScene(), keseOK);
    ASSERT_EQ(graphics.PostMessage50AAndWait(), keseOK);
    EXPECT_EQ(graphics.GetSceneReleases(), 20u);
}

TEST(VHGraphicsTest, PausedTheThreadStillTakesRequestsAndEndsOnItsEndMessage)
{
    VHGraphics graphics(nullptr, 0, nullptr, nullptr, 0);
    graphics.PostPause();
    graphics.PostReleaseScene();
    graphics.PostMessage50AAndWait();
    EXPECT_TRUE(graphics.IsPaused());
    EXPECT_EQ(graphics.GetSceneReleases(), 1u);
    graphics.PostResume();
    graphics.PostMessage50AAndWait();
    EXPECT_FALSE(graphics.IsPaused());
    graphics.Shutdown();
    EXPECT_FALSE(graphics.IsRunning());
    EXPECT_EQ(graphics.GetEndEvent()->Wait(0), keseOK);
}

TEST(VHGraphicsTest, TheMousePointerKeepsItsNewSurfaceAndPauses)
{
    RTSMousePointer pointer(nullptr, nullptr, 0);
    EXPECT_STREQ(pointer.GetThread()->GetName().GetText(), "MousePtr");
    int surface = 0;
    pointer.Post(kRTSMousePointerNewSurface, reinterpret_cast<uintptr_t>(&surface));
    pointer.PostPause();
    // The end message comes after both, and the thread takes its messages in order.
    pointer.StopThread();
    EXPECT_FALSE(pointer.IsRunning());
    EXPECT_TRUE(pointer.IsPaused());
    EXPECT_EQ(pointer.GetFrontSurface(), &surface);
}

} // namespace
