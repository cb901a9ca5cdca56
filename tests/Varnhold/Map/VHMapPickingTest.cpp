#include <gtest/gtest.h>

#include "GEViewport.h"
#include "VHMap.h"
#include "VHMapTestTerrain.h"
#include "VHTile.h"

namespace {

using namespace VHMapTest;

GE3DPoint Point(float x, float y, float z)
{
    GE3DPoint point;
    point.x = x;
    point.y = y;
    point.z = z;
    return point;
}

class VHMapPickingTest : public ::testing::Test
{
protected:
    void SetUp() override { mMap = MakeMap(8, 8, 2); }

    TerrainDatabase mDatabase;
    std::unique_ptr<VHMap> mMap;
};

TEST_F(VHMapPickingTest, TileCentresAndGroundPoints)
{
    SetHeight(*mMap, 8, 8, 1.0f);
    GE3DPoint centre = Point(-1.0f, -1.0f, -1.0f);
    ASSERT_TRUE(mMap->GetTileLocation(7, 7, centre));
    EXPECT_FLOAT_EQ(centre.x, 7.5f);
    EXPECT_FLOAT_EQ(centre.y, 7.5f);
    EXPECT_FLOAT_EQ(centre.z, 0.5f); // the diagonal's midpoint between 0 and 1
    GE3DPoint untouched = Point(-1.0f, -1.0f, -1.0f);
    EXPECT_FALSE(mMap->GetTileLocation(0, 0, untouched)); // a corner cell outside the band
    EXPECT_FLOAT_EQ(untouched.x, -1.0f);

    GE3DPoint ground;
    mMap->GetGroundPoint(Point(7.5f, 7.5f, 9.0f), ground);
    EXPECT_FLOAT_EQ(ground.z, 0.5f);
    mMap->GetGroundPoint(Point(0.5f, 0.5f, 9.0f), ground); // beyond the band
    EXPECT_FLOAT_EQ(ground.z, 9.0f);
}

TEST_F(VHMapPickingTest, PickLinesSeeWaterBeforeAHill)
{
    // Water at columns 5 to 7 and a hill from column 8 on; the line goes down from above the shore
    // and meets height 0 over the water (x = 6.5) before it reaches the hill's side (x = 7.2).
    for (long y = 5; y <= 10; ++y) {
        for (long x = 5; x <= 7; ++x)
            SetHeight(*mMap, x, y, -1.0f);
        for (long x = 8; x <= 10; ++x)
            SetHeight(*mMap, x, y, 3.0f);
    }
    const GE3DLine line(Point(2.5f, 7.5f, 1.0f), Point(12.5f, 7.5f, -1.5f));
    long x = -1, y = -1;
    EXPECT_EQ(mMap->GetTileOnLine(line, x, y, true), mMap->GetTileAtLocation(6, 7));
    EXPECT_EQ(x, 6);
    EXPECT_EQ(y, 7);
    EXPECT_EQ(mMap->GetTileOnLine(line, x, y, false), mMap->GetTileAtLocation(7, 7));
    EXPECT_EQ(x, 7);
    GE3DPoint hit;
    EXPECT_EQ(mMap->GetLocationOnLine(line, hit, true), mMap->GetTileAtLocation(6, 7));
    EXPECT_FLOAT_EQ(hit.x, 6.5f);
    EXPECT_FLOAT_EQ(hit.z, 0.0f);
    // A line that never reaches the ground or the water finds nothing.
    const GE3DLine high(Point(2.5f, 7.5f, 9.0f), Point(12.5f, 7.5f, 8.0f));
    EXPECT_EQ(mMap->GetTileOnLine(high, x, y, true), nullptr);
}

// A camera straight above (7.5, 7.5): one pixel from the screen's centre is one tile, the view
// volume runs from height 10 down to -10.
class ScreenCamera
{
public:
    ScreenCamera(bool orthographic) : mSaved(gViewport), mSavedOrthographic(gOrthographicView)
    {
        GETransformation down;
        down.m[0][3] = 7.5f;
        down.m[1][3] = 7.5f;
        down.m[2][2] = -20.0f;
        down.m[2][3] = 10.0f;
        gViewport.mHalfWidth = 1.0f;
        gViewport.mCenterX = 0.0f;
        gViewport.mCenterY = 0.0f;
        gViewport.mNear = 1.0f;
        gViewport.mFar = 1.0f;
        gViewport.mOrthographicUnprojection = down;
        gViewport.mPerspectiveUnprojection = down;
        gOrthographicView = orthographic;
    }
    ~ScreenCamera()
    {
        gViewport = mSaved;
        gOrthographicView = mSavedOrthographic;
    }

private:
    GEViewport mSaved;
    bool mSavedOrthographic;
};

TEST_F(VHMapPickingTest, ScreenPointsPickTheTilesUnderThem)
{
    for (long y = 8; y <= 9; ++y) {
        for (long x = 8; x <= 9; ++x)
            SetHeight(*mMap, x, y, 2.0f); // tile (8, 8) lies level at 2
    }
    for (const bool orthographic : {true, false}) {
        ScreenCamera camera(orthographic);
        GE3DLine line;
        mMap->GetScreenLine(GE2DPoint(1.0f, -1.0f), line); // one right, one up
        EXPECT_FLOAT_EQ(line.mStart.x, 8.5f);
        EXPECT_FLOAT_EQ(line.mStart.y, 8.5f);
        EXPECT_FLOAT_EQ(line.mStart.z, 10.0f);
        EXPECT_FLOAT_EQ(line.mDirection.z, -20.0f);
        long x = -1, y = -1;
        EXPECT_EQ(mMap->PickScreenTile(GE2DPoint(1.0f, -1.0f), x, y, false),
                  mMap->GetTileAtLocation(8, 8));
        GE3DPoint ground;
        EXPECT_EQ(mMap->GetLocationAt(GE2DPoint(1.0f, -1.0f), ground, false),
                  mMap->GetTileAtLocation(8, 8));
        EXPECT_FLOAT_EQ(ground.z, 2.0f);
        EXPECT_EQ(mMap->GetTileAt(GE2DPoint(0.0f, 0.0f), x, y), mMap->GetTileAtLocation(7, 7));
        EXPECT_EQ(x, 7);
        EXPECT_EQ(y, 7);
    }
}

TEST_F(VHMapPickingTest, PitchAndRollFollowTheGround)
{
    GETransformation level;
    level.m[0][3] = 7.5f;
    level.m[1][3] = 7.5f;
    EXPECT_NEAR(mMap->GetTerrainPitch(level), 0.0f, 1e-3f);
    EXPECT_NEAR(mMap->GetTerrainRoll(level), 0.0f, 1e-3f);
    // Ground rising towards +y: facing +y the pitch is positive, the roll stays level.
    for (long y = 0; y <= 16; ++y) {
        for (long x = 0; x <= 16; ++x)
            SetHeight(*mMap, x, y, 0.2f * static_cast<float>(y));
    }
    const float pitch = mMap->GetTerrainPitch(level);
    EXPECT_GT(pitch, 0.15f);
    EXPECT_LT(pitch, 0.25f); // atan(0.2) is about 0.197
    EXPECT_NEAR(mMap->GetTerrainRoll(level), 0.0f, 1e-3f);
}

TEST_F(VHMapPickingTest, AreasOnTheMap)
{
    EXPECT_TRUE(mMap->IsAreaOnMap(7, 7, 0));  // the tile itself, four times
    EXPECT_FALSE(mMap->IsAreaOnMap(0, 0, 0)); // a gap of the band
    EXPECT_TRUE(mMap->IsAreaOnMap(7, 7, 3));  // r = 4
    EXPECT_FALSE(mMap->IsAreaOnMap(7, 7, 6)); // r = 8 reaches past the band
}

TEST_F(VHMapPickingTest, ClosestTilesArePulledOntoTheMap)
{
    long x = -1, y = -1;
    const GE3DPoint inside = Point(7.5f, 8.5f, 0.0f);
    EXPECT_EQ(mMap->GetClosestTile(&inside, &x, &y), mMap->GetTileAtLocation(7, 8));
    const GE3DPoint far = Point(-40.0f, -40.0f, 0.0f);
    // Pulled just inside the left boundary line x + y = 8, next to the left edge's half tiles.
    EXPECT_NE(mMap->GetClosestTile(&far, &x, &y), nullptr);
    EXPECT_EQ(x + y, 8);
    EXPECT_EQ(mMap->GetClosestTile(nullptr, &x, &y), nullptr);
}

} // namespace
