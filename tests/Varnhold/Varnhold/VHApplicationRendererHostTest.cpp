// The program's renderer host scrolls the camera at the screen edges that the pointer touched, as
// the graphics thread asks it at each frame start, and not once the pointer has left them.
#include <gtest/gtest.h>

#include "VHAScroll.h"
#include "VHApplicationRendererHost.h"
#include "VHCameraControl.h"
#include "VHPreferences.h"
#include "VHRendererHost.h"

namespace {

GE3DPoint CameraTarget()
{
    GE3DPoint location;
    VHCamera().GetLocation(1.0f, location);
    return location;
}

TEST(VHApplicationRendererHostTest, TheFrameScrollsTowardsTheTouchedEdge)
{
    VHInstallApplicationRendererHost();
    const bool fullScreen = gGamePreferences.mSettings.mFullScreen;
    gGamePreferences.mSettings.mFullScreen = true;
    const GE3DPoint start = CameraTarget();
    VHAScroll* const scroll = new VHAScroll();
    scroll->mRightEdge = 639.0f;
    scroll->mBottomEdge = 479.0f;

    ASSERT_TRUE(scroll->Update(GE2DPoint(300.0f, 0.0f)));
    VHRenderer().ScrollEdges(0.05f);
    const GE3DPoint moved = CameraTarget();
    EXPECT_NE(moved.x == start.x && moved.y == start.y, true);

    scroll->Update(GE2DPoint(300.0f, 200.0f));
    VHRenderer().ScrollEdges(0.05f);
    EXPECT_EQ(CameraTarget().x, moved.x);
    EXPECT_EQ(CameraTarget().y, moved.y);

    scroll->Dereference();
    VHCamera().SetLocation(start, true, false);
    gGamePreferences.mSettings.mFullScreen = fullScreen;
    VHRemoveApplicationRendererHost();
}

} // namespace
