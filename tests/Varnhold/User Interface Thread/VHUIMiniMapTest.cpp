// The mini-map control: click bounds and the world picture's share from the tile transformation on
// a square map and a 48 x 96 one, the picture scales, clicks clamped into the map's diamond, the
// view outline in control pixels, and the flare sent in flare mode only where a tile lies.
#include "VHUIMiniMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "GEBitmap.h"
#include "GERecordingRasterizer.h"
#include "GETexture.h"
#include "RTSMiniMap.h"
#include "UIAnchor.h"
#include "UIManager.h"
#include "VHAMiniMap.h"
#include "VHMChatMessages.h"
#include "VHMiniMap.h"
#include "VHMapViewTestSupport.h"
#include "VHOrderTestSupport.h"
#include "VHUIFMainGame.h"

namespace {

class TestMiniMap : public RTSMiniMap
{
public:
    // The diamond of the game's mini-map: x' = x + y, y' = (y - x) / 2 + 32.
    TestMiniMap() : RTSMiniMap(nullptr, nullptr)
    {
        mTileToPixel.MakeIdentity();
        mTileToPixel.m[0][0] = 1.0f;
        mTileToPixel.m[0][1] = 1.0f;
        mTileToPixel.m[1][0] = -0.5f;
        mTileToPixel.m[1][1] = 0.5f;
        mTileToPixel.m[1][3] = 32.0f;
        mPixelToTile.MakeIdentity();
    }
    void RedrawAll() override {}
};

// The recording rasterizer that also notes the interface's draw mapping at each line draw.
class LineMappingRecorder : public GERecordingRasterizer
{
public:
    struct Mapping
    {
        float mScale, mX, mY;
    };
    ESResult Draw(GELine* lines, unsigned long count, unsigned long screen) override
    {
        Mapping mapping{};
        UIAnchor::GetDrawMapping(mapping.mScale, mapping.mX, mapping.mY);
        mLineMappings.push_back(mapping);
        return GERecordingRasterizer::Draw(lines, count, screen);
    }
    using GERecordingRasterizer::Draw;
    std::vector<Mapping> mLineMappings;
};

// The form draws through a toolkit manager on the recording rasterizer while it lives.
class DrawnOn
{
public:
    DrawnOn(UIForm& form, GERecordingRasterizer& rasterizer) : mForm(form)
    {
        rasterizer.Activate();
        mManager.SetRasterizer(&rasterizer, 0);
        mForm.SetManager(&mManager);
    }
    ~DrawnOn() { mForm.SetManager(nullptr); }
    DrawnOn(const DrawnOn&) = delete;
    DrawnOn& operator=(const DrawnOn&) = delete;

private:
    UIForm& mForm;
    UIManager mManager;
};

TEST(VHUIMiniMapUpdateTest, TheBoundsAndTheWorldPictureFollowTheMapsSize)
{
    TestMiniMap miniMap;
    const struct
    {
        long mWidth;
        long mHeight;
        float mLeft;
        float mTop;
        float mRight;
        float mBottom;
        float mExtent;
    } rows[] = {
        {64, 64, 64.0f, 64.0f, 192.0f, 0.0f, 1.0f},
        {48, 96, 96.0f, 80.0f, 192.0f, -16.0f, 0.75f},
        {256, 256, 256.0f, 160.0f, 768.0f, -96.0f, 1.0f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mWidth);
        VHUIMiniMap::Update(miniMap, row.mWidth, row.mHeight);
        const GERectangle& bounds = VHUIMiniMap::GetBounds();
        EXPECT_FLOAT_EQ(bounds.left, row.mLeft);
        EXPECT_FLOAT_EQ(bounds.top, row.mTop);
        EXPECT_FLOAT_EQ(bounds.right, row.mRight);
        EXPECT_FLOAT_EQ(bounds.bottom, row.mBottom);
        EXPECT_FLOAT_EQ(VHUIMiniMap::GetWorldExtent(), row.mExtent);
    }
}

// The pictures come with the game media: a new mini-map gives the map picture its terrain
// texture and the world picture its world texture, of which the share the map uses is shown; once
// the media are released an update has no pictures to give them to.
TEST(VHUIMiniMapUpdateTest, AnUpdateGivesTheLoadedPicturesTheMiniMapsTextures)
{
    GERecordingRasterizer rasterizer;
    rasterizer.Activate();
    TestMiniMap miniMap;
    miniMap.mTerrainTexture = new GETexture(static_cast<GETextureManager*>(nullptr));
    miniMap.mWorldTexture = new GETexture(static_cast<GETextureManager*>(nullptr));
    VHUIMiniMap::LoadMedia();
    ASSERT_NE(VHUIMiniMap::GetMapBitmap(), nullptr);
    ASSERT_NE(VHUIMiniMap::GetWorldBitmap(), nullptr);
    ASSERT_NE(VHUIMiniMap::GetFlareBitmap(), nullptr);
    EXPECT_EQ(VHUIMiniMap::GetFlareBitmap()->GetTexture(0), nullptr) << "no texture manager";
    VHUIMiniMap::Update(miniMap, 48, 96);
    EXPECT_EQ(VHUIMiniMap::GetMapBitmap()->GetTexture(0), miniMap.mTerrainTexture);
    EXPECT_EQ(VHUIMiniMap::GetWorldBitmap()->GetTexture(0), miniMap.mWorldTexture);
    GETextureCoordinate t[4];
    VHUIMiniMap::GetWorldBitmap()->GetTextureCoordinatesPerVertex(t[0], t[1], t[2], t[3]);
    EXPECT_FLOAT_EQ(t[0].u, 0.0f);
    EXPECT_FLOAT_EQ(t[0].v, 0.0f);
    EXPECT_FLOAT_EQ(t[3].u, 0.75f);
    EXPECT_FLOAT_EQ(t[3].v, 0.75f);
    VHUIMiniMap::UnloadMedia();
    EXPECT_EQ(VHUIMiniMap::GetMapBitmap(), nullptr);
    EXPECT_EQ(VHUIMiniMap::GetWorldBitmap(), nullptr);
    EXPECT_EQ(VHUIMiniMap::GetFlareBitmap(), nullptr);
    VHUIMiniMap::UnloadMedia();
    VHUIMiniMap::Update(miniMap, 64, 64);
}

TEST(VHUIMiniMapUpdateTest, ThePicturesScaleWithTheWindowUnlessTheFormDoesNot)
{
    const struct
    {
        bool mUnscaled;
        GE2DPoint mWindow;
        float mShare;
        float mX;
        float mY;
    } rows[] = {
        {true, {1600.0f, 1200.0f}, 1.0f, 1.0f, 1.0f},
        {false, {1600.0f, 1200.0f}, 1.0f, 2.0f, 2.0f},
        {false, {1000.0f, 1200.0f}, 1.0f, 1.25f, 2.0f},
        {false, {1600.0f, 1200.0f}, 0.5f, 1.0f, 1.0f},
    };
    for (const auto& row : rows) {
        float sx = 0.0f;
        float sy = 0.0f;
        VHUIMiniMap::GetScales(row.mUnscaled, row.mWindow, row.mShare, sx, sy);
        EXPECT_FLOAT_EQ(sx, row.mX);
        EXPECT_FLOAT_EQ(sy, row.mY);
    }
}

class VHUIMiniMapTest : public testing::Test
{
protected:
    VHUIMiniMapTest()
    {
        VHUIMiniMap::Update(mMiniMap, 64, 64);
        mForm.SetControlCount(10);
        mForm.SetControl(5, &mControl);
    }
    ~VHUIMiniMapTest() override
    {
        mForm.SetControl(5, nullptr);
        mComms.Clear();
    }

    VHOrderTest::OrderWorld mWorld;
    VHMapViewTest::FakeMapView mView;
    VHMapViewTest::RecordingCommunications mComms;
    TestMiniMap mMiniMap;
    VHUIFMainGame mForm{11};
    VHUIMiniMap mControl{5, GERectangle::FromEdges(100.0f, 200.0f, 300.0f, 300.0f), &mForm, 5,
                         4.0f};
};

TEST_F(VHUIMiniMapTest, ClicksAreClampedIntoTheMapsDiamond)
{
    mControl.SetScales(2.0f, 2.0f);
    const struct
    {
        GE2DPoint mPointer;
        GE2DPoint mPoint;
    } rows[] = {
        {{104.0f + 200.0f, 204.0f + 60.0f}, {100.0f, 30.0f}},
        {{104.0f, 204.0f}, {64.0f, 0.0f}},
        {{1000.0f, 1000.0f}, {192.0f, 64.0f}},
    };
    for (const auto& row : rows) {
        const GE2DPoint point = mControl.ToMiniMap(row.mPointer);
        EXPECT_FLOAT_EQ(point.x, row.mPoint.x);
        EXPECT_FLOAT_EQ(point.y, row.mPoint.y);
    }
}

TEST_F(VHUIMiniMapTest, TheViewOutlineIsPlacedInControlPixels)
{
    mControl.SetScales(2.0f, 1.5f);
    mMiniMap.mViewCorners[0] = GE2DPoint(10.0f, 20.0f);
    mMiniMap.mViewCorners[1] = GE2DPoint(30.0f, 20.0f);
    mMiniMap.mViewCorners[2] = GE2DPoint(30.0f, 40.0f);
    mMiniMap.mViewCorners[3] = GE2DPoint(10.0f, 40.0f);
    mControl.PlaceOutline(mMiniMap);
    const GE2DPoint expected[] = {{24.0f, 34.0f}, {64.0f, 34.0f}, {64.0f, 64.0f}, {24.0f, 64.0f}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(mControl.GetOutline()[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(mControl.GetOutline()[i].y, expected[i].y) << i;
    }
}

TEST_F(VHUIMiniMapTest, InFlareModeAClickOnATileSendsAFlareAndEndsTheMode)
{
    ASSERT_TRUE(mForm.SetUIState(18));
    const struct
    {
        GE2DPoint mPointer;
        bool mSent;
    } rows[] = {
        // Outside the control: the capture is only released.
        {{50.0f, 50.0f}, false},
        // On the control where no tile lies.
        {{100.0f + 150.0f, 200.0f + 90.0f}, false},
        // Tile (25, 27).
        {{125.5f, 227.5f}, true},
    };
    for (const auto& row : rows) {
        mView.mPointer = row.mPointer;
        mControl.MouseLButtonDown();
        mControl.MouseLButtonUp();
        EXPECT_FALSE(mControl.GetHasMouseCapture());
        EXPECT_EQ(mComms.mMessages.size(), row.mSent ? 1u : 0u);
    }
    auto* const flare = mComms.Only<VHMSendFlare>();
    ASSERT_NE(flare, nullptr);
    EXPECT_EQ(flare->mX, 25);
    EXPECT_EQ(flare->mY, 27);
    EXPECT_EQ(mForm.GetUIState(), 0);
}

// The copy pass places the map picture at the location with the window's scales and the world
// picture at twice them; the draw gives the map picture, then the world picture, then the view's
// sides inside a clip of the control widened by a pixel, and gives the viewport back. The sides
// are drawn with the draw mapping moved back by the clip's corner, since 2D drawing under a
// viewport counts from its corner, and the mapping is given back. A corner without a ground point
// leaves out the two sides that touch it.
TEST_F(VHUIMiniMapTest, ThePicturesAndTheViewOutlineAreDrawnInOrderInsideTheControl)
{
    LineMappingRecorder rasterizer;
    const DrawnOn drawn(mForm, rasterizer);
    VHUIMiniMap::LoadMedia();
    VHMiniMap world;
    world.mTerrainTexture = new GETexture(static_cast<GETextureManager*>(nullptr));
    world.mWorldTexture = new GETexture(static_cast<GETextureManager*>(nullptr));
    VHUIMiniMap::Update(world, 64, 64);
    gMiniMap = &world;
    mView.mWindow = GE2DPoint(1600.0f, 1200.0f);
    float sx = 0.0f;
    float sy = 0.0f;
    VHUIMiniMap::GetScales(false, mView.mWindow, UIAnchor::GetShare(&mForm), sx, sy);
    ASSERT_GT(sx, 1.0f);

    const float kSky = std::numeric_limits<float>::infinity();
    const struct
    {
        GE2DPoint mThirdCorner;
        std::vector<size_t> mSides;
    } rows[] = {
        {{30.0f, 40.0f}, {0, 1, 2, 3}},
        {{kSky, 40.0f}, {0, 3}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mSides.size());
        world.mViewCorners[0] = GE2DPoint(10.0f, 20.0f);
        world.mViewCorners[1] = GE2DPoint(30.0f, 20.0f);
        world.mViewCorners[2] = row.mThirdCorner;
        world.mViewCorners[3] = GE2DPoint(10.0f, 40.0f);
        mControl.CopyData();
        GEBitmap* const map = VHUIMiniMap::GetMapBitmap();
        GEBitmap* const picture = VHUIMiniMap::GetWorldBitmap();
        EXPECT_FLOAT_EQ(map->mLocation.x, 104.0f);
        EXPECT_FLOAT_EQ(map->mLocation.y, 204.0f);
        EXPECT_FLOAT_EQ(map->mScaleX, sx);
        EXPECT_FLOAT_EQ(map->mScaleY, sy);
        EXPECT_FLOAT_EQ(picture->mLocation.x, 104.0f);
        EXPECT_FLOAT_EQ(picture->mScaleX, 2.0f * sx);
        EXPECT_FLOAT_EQ(picture->mScaleY, 2.0f * sy);

        rasterizer.ClearCalls();
        rasterizer.mLineMappings.clear();
        mControl.DrawPolygons();
        ASSERT_EQ(rasterizer.mLineMappings.size(), row.mSides.size());
        for (const LineMappingRecorder::Mapping& mapping : rasterizer.mLineMappings) {
            EXPECT_FLOAT_EQ(mapping.mScale, 1.0f);
            EXPECT_FLOAT_EQ(mapping.mX, -99.0f);
            EXPECT_FLOAT_EQ(mapping.mY, -199.0f);
        }
        float scale = 0.0f, x = 0.0f, y = 0.0f;
        UIAnchor::GetDrawMapping(scale, x, y);
        EXPECT_FLOAT_EQ(scale, 1.0f);
        EXPECT_FLOAT_EQ(x, 0.0f);
        EXPECT_FLOAT_EQ(y, 0.0f);
        std::vector<std::string> draws;
        for (const std::string& name : rasterizer.Names()) {
            if (name == "Draw(GEBitmap)" || name == "Draw(GELine)" || name == "SetViewport")
                draws.push_back(name);
        }
        std::vector<std::string> expected = {"Draw(GEBitmap)", "Draw(GEBitmap)", "SetViewport"};
        expected.insert(expected.end(), row.mSides.size(), "Draw(GELine)");
        expected.push_back("SetViewport");
        EXPECT_EQ(draws, expected);
        const auto bitmaps = rasterizer.Calls("Draw(GEBitmap)");
        ASSERT_EQ(bitmaps.size(), 2u);
        EXPECT_EQ(bitmaps[0]->mTextures.at(0), world.mTerrainTexture);
        EXPECT_EQ(bitmaps[1]->mTextures.at(0), world.mWorldTexture);

        const auto viewports = rasterizer.Calls("SetViewport");
        ASSERT_EQ(viewports.size(), 2u);
        const GERectangle& clip =
            static_cast<const GEViewport*>(viewports[0]->mObject)->mViewRectangle;
        EXPECT_FLOAT_EQ(clip.left, 99.0f);
        EXPECT_FLOAT_EQ(clip.top, 199.0f);
        EXPECT_FLOAT_EQ(clip.right, 302.0f);
        EXPECT_FLOAT_EQ(clip.bottom, 302.0f);

        // Each side runs from its corner to the next, in window pixels of the control.
        const auto lines = rasterizer.Calls("Draw(GELine)");
        ASSERT_EQ(lines.size(), row.mSides.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            const size_t side = row.mSides[i];
            const GE2DPoint from = world.mViewCorners[side];
            const GE2DPoint to = world.mViewCorners[(side + 1) % 4];
            ASSERT_EQ(lines[i]->mVertices.size(), 2u);
            EXPECT_FLOAT_EQ(lines[i]->mVertices[0].mPoint.x, sx * from.x + 104.0f) << side;
            EXPECT_FLOAT_EQ(lines[i]->mVertices[0].mPoint.y, sy * from.y + 204.0f) << side;
            EXPECT_FLOAT_EQ(lines[i]->mVertices[1].mPoint.x, sx * to.x + 104.0f) << side;
            EXPECT_FLOAT_EQ(lines[i]->mVertices[1].mPoint.y, sy * to.y + 204.0f) << side;
        }
    }
    gMiniMap = nullptr;
    VHUIMiniMap::UnloadMedia();
}

// Under a draw mapping the border lands on whole window pixels around the mapped rectangle and
// is drawn unmapped; the mapping is given back.
TEST_F(VHUIMiniMapTest, UnderADrawMappingTheBorderIsDrawnOnWholeWindowPixels)
{
    GERecordingRasterizer rasterizer;
    const DrawnOn drawn(mForm, rasterizer);
    UIAnchor::SetDrawMapping(1.5f, 10.25f, 20.0f);
    mControl.DrawBorder(GERectangle::FromEdges(100.0f, 200.0f, 300.0f, 300.0f), 2);
    float scale = 0.0f, x = 0.0f, y = 0.0f;
    UIAnchor::GetDrawMapping(scale, x, y);
    UIAnchor::SetDrawMapping(1.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(scale, 1.5f);
    EXPECT_FLOAT_EQ(x, 10.25f);
    EXPECT_FLOAT_EQ(y, 20.0f);
    // left = floor((100 + 2) 1.5 + 10.25 + 0.5) - 2 = 161, top = floor(202 x 1.5 + 20.5) - 2 =
    // 321, right = floor((300 + 1 - 2) 1.5 + 10.75) - 1 + 2 = 460, bottom = floor(299 x 1.5 +
    // 20.5) - 1 + 2 = 470.
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (const std::string& name : rasterizer.Names()) {
        if (name.rfind("Draw(", 0) != 0)
            continue;
        for (const GERecordedCall* call : rasterizer.Calls(name)) {
            for (const auto& vertex : call->mVertices) {
                left = std::min(left, vertex.mPoint.x);
                top = std::min(top, vertex.mPoint.y);
                right = std::max(right, vertex.mPoint.x);
                bottom = std::max(bottom, vertex.mPoint.y);
            }
        }
        break;
    }
    // The strips reach half a pixel past the pixel centres of the border's edges.
    EXPECT_FLOAT_EQ(left, 160.5f);
    EXPECT_FLOAT_EQ(top, 320.5f);
    EXPECT_FLOAT_EQ(right, 460.5f);
    EXPECT_FLOAT_EQ(bottom, 470.5f);
}

} // namespace
