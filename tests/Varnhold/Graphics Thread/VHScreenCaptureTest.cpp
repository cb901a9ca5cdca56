// The pictures' file names from their two patterns, and the tiling of a map picture: the width a
// map wider than high lowers, the zoom stepped down until a tile fits the viewport and the width
// halved past zoom 0, and the last column and row.
#include "VHScreenCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(VHScreenCaptureTest, NamesFollowTheScreenshotAndPostGamePatterns)
{
    VHScreenShotDate date;
    date.mMonth = 3;
    date.mDay = 17;
    date.mYear = 2026;
    struct Case
    {
        bool postGame;
        bool jpeg;
        unsigned long n;
        const char* name;
    };
    const Case cases[] = {
        {false, false, 0, "VH000.bmp"},
        {false, false, 12, "VH012.bmp"},
        {false, true, 7, "VH007.jpg"},
        {false, false, 1234, "VH1234.bmp"},
        {true, true, 0, "VHPostGame-3-17-2026-000.jpg"},
        {true, true, 45, "VHPostGame-3-17-2026-045.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(VHScreenShotName(c.postGame, c.jpeg, date, c.n).GetText()), c.name);
}

TEST(VHScreenCaptureTest, AMapPictureIsTiledToFitTheViewport)
{
    // The extent at a zoom: 20 world units at zoom 1, in proportion below; or fixed.
    const auto scaled = [](float zoom) { return 20.0f * zoom; };
    struct Case
    {
        const char* what;
        int64_t requested;
        float mapWidth, mapHeight;
        float fixedExtent; // 0: the scaled extent
        int64_t width, height;
        unsigned long columns, rows;
        bool partialColumn;
    };
    // A tile of 256 x 128 pixels exactly for 1024 pixels over 16 map rows.
    const float exact = 5.65685463f;
    const Case cases[] = {
        // 1024 / 16 x 20 x 0.7071 = 905 pixels at zoom 1: the zoom steps down to 0.7 (634).
        {"square", 1024, 16.0f, 16.0f, 0.0f, 1024, 512, 2, 2, true},
        // Four times wider than high: the width falls to 1024 / (4 x 0.5).
        {"wide", 1024, 64.0f, 16.0f, exact, 512, 1024, 4, 16, false},
        // Higher than wide: the width stays.
        {"high", 1024, 16.0f, 32.0f, exact, 1024, 256, 8, 4, false},
        {"exact multiple", 1024, 16.0f, 16.0f, exact, 1024, 512, 4, 4, false},
        // A tile of 4525 pixels at every zoom: the width halves down to 128 (565 pixels).
        {"halved", 1024, 16.0f, 16.0f, 100.0f, 128, 64, 1, 1, true},
    };
    for (const Case& c : cases) {
        const auto extent = [&](float zoom) {
            return c.fixedExtent > 0.0f ? c.fixedExtent : scaled(zoom);
        };
        const VHMapPictureLayout layout =
            VHLayOutMapPicture(c.requested, c.mapWidth, c.mapHeight, 0.5f, 640.0f, 480.0f, extent);
        EXPECT_EQ(layout.mWidth, c.width) << c.what;
        EXPECT_EQ(layout.mHeight, c.height) << c.what;
        EXPECT_EQ(layout.mColumns, c.columns) << c.what;
        EXPECT_EQ(layout.mRows, c.rows) << c.what;
        EXPECT_LE(layout.mTileWidth, 640.0f) << c.what;
        EXPECT_LE(layout.mTileHeight, 480.0f) << c.what;
        EXPECT_FLOAT_EQ(layout.mTileHeight, layout.mTileWidth * 0.5f) << c.what;
        EXPECT_EQ(layout.mLastColumn > 0.001f, c.partialColumn) << c.what;
    }
    // The square map's zoom: 0.7 (three steps of 0.1 from 1).
    const VHMapPictureLayout square =
        VHLayOutMapPicture(1024, 16.0f, 16.0f, 0.5f, 640.0f, 480.0f, scaled);
    EXPECT_NEAR(square.mZoom, 0.7f, 1e-5f);
    EXPECT_NEAR(square.mLastColumn, 1024.0f / square.mTileWidth - 1.0f, 1e-5f);
    // No map, or no width: nothing to draw.
    EXPECT_EQ(VHLayOutMapPicture(1024, 0.0f, 16.0f, 0.5f, 640.0f, 480.0f, scaled).mWidth, 0);
    EXPECT_EQ(VHLayOutMapPicture(0, 16.0f, 16.0f, 0.5f, 640.0f, 480.0f, scaled).mWidth, 0);
}

} // namespace
