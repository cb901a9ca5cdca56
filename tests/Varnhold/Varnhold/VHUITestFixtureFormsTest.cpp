#include "VHUITestFixtureForms.h"

#include <gtest/gtest.h>

namespace {

// The view point the mouse reads at a pixel of the picture area: the pixel over the area's side
// less one, times the view's side, kept inside the view and cut to a whole pixel (ISMouse,
// RTSMouse and the map view).
long MousePoint(long pixel, long area, unsigned long view)
{
    const float unit = static_cast<float>(pixel) / static_cast<float>(area - 1);
    const float point = unit * static_cast<float>(view);
    const float last = static_cast<float>(view) - 1.0f;
    return static_cast<long>(point < last ? point : last);
}

TEST(VHUITestFixtureFormsTest, EveryGameViewPointIsReadBackAtItsPicturePixel)
{
    struct Case
    {
        long areaWidth;
        long areaHeight;
    };
    // The game view's own size, the window's least size, a large window and a small one.
    const Case cases[] = {{640, 480}, {800, 600}, {1920, 1440}, {320, 240}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.areaWidth) + " x " + std::to_string(c.areaHeight));
        const bool exact = c.areaWidth > 640;
        for (long x = 0; x < 640; ++x) {
            long pictureX = -1;
            long pictureY = -1;
            VHGameViewToPicture(c.areaWidth, c.areaHeight, 640, 480, x, x * 3 / 4, pictureX,
                                pictureY);
            ASSERT_GE(pictureX, 0);
            ASSERT_LT(pictureX, c.areaWidth);
            ASSERT_LT(pictureY, c.areaHeight);
            const long readX = MousePoint(pictureX, c.areaWidth, 640);
            const long readY = MousePoint(pictureY, c.areaHeight, 480);
            if (exact || c.areaWidth == 640) {
                ASSERT_EQ(readX, x);
                ASSERT_EQ(readY, x * 3 / 4);
            } else {
                // A picture smaller than the view reaches every other point: the nearest above.
                ASSERT_GE(readX, x);
                ASSERT_LE(readX, x + 2);
            }
        }
    }
    // An area too small to hold a pointer gives its corner.
    long pictureX = -1;
    long pictureY = -1;
    VHGameViewToPicture(1, 0, 640, 480, 300, 200, pictureX, pictureY);
    EXPECT_EQ(pictureX, 0);
    EXPECT_EQ(pictureY, 0);
}

} // namespace
