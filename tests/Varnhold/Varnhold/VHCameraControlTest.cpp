// The game camera: the pitch of the zoom modes, the distances "Max Zoom" scales, moves without
// travel and the rate cap, followed units that die or leave the map, key-framed paths, scrolling
// inside the map, the height clamp, the field of view of the window, the orthographic bounds, and
// the mutex that keeps setters on other threads from tearing the graphics thread's update.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <thread>

#include "GEViewport.h"
#include "UMFastMath.h"
#include "VHCameraControl.h"
#include "VHMap.h"
#include "VHMiniMap.h"
#include "VHPreferences.h"
#include "VHRenderObjects.h"
#include "VHRendererPresentation.h"
#include "VHUnit.h"
#include "VHWorld.h"

namespace {

// Only the x coordinate marks a point as absent: the look-at test below checks x alone after a
// target has been dropped.
const GE3DPoint kNone(kVHCameraNoPoint, 0.0f, 0.0f);

// Each test starts with a world that has no map, and most add one first, because without a map the
// camera neither advances nor builds a view. mCamera is the fixture's own instance; only the
// presentation test works on the shared VHCamera().
class VHCameraControlTest : public ::testing::Test
{
protected:
    VHCameraControlTest()
    {
        // The settings are copied before they are overwritten, so that the destructor can put them
        // back. A mMaxZoom of 100 leaves the distances unscaled, which the expected numbers of the
        // tests below rely on.
        mSavedSettings = gGamePreferences.mSettings;
        gGamePreferences.mSettings.mMaxZoom = 100;
        gGamePreferences.mSettings.mFarRearClipping = false;
        gOrthographicView = false;
        gFreeCamera = false;
        gInCinematic = false;
        // The static IsInsideMap takes no world or map argument, so the fixture's world has to be
        // reachable through the global.
        gWorld = &mWorld;
        SetWindow(640.0f, 480.0f);
    }
    // gWorld is reset here because mWorld is a member and is destroyed right after this body; the
    // global would otherwise point at a dead world.
    ~VHCameraControlTest() override
    {
        for (VHUnit* unit : mUnits)
            unit->Release();
        mCamera.ClearUnitA();
        mCamera.ClearUnitB();
        gWorld = nullptr;
        gGamePreferences.mSettings = mSavedSettings;
        gOrthographicView = false;
    }
    static void SetWindow(float width, float height)
    {
        gViewport.SetViewRectangle(GERectangle::FromEdges(0.0f, 0.0f, width, height));
    }
    // Calling it again gives the world a fresh map, which the last test uses so that the terrain
    // raised by one row does not reach the next.
    void AddMap(long size = 16) { mWorld.SetMap(new VHMap(size, size, 1, 0)); }
    // A simple unit of the test on a tile, alive, held by the test.
    VHUnit* AddUnit(long x, long y)
    {
        VHUnit* const unit = new VHUnit();
        // This reference pairs with the Release in the fixture's destructor, so a test must not
        // release the unit itself.
        unit->Reference();
        // The hit points must be above zero, as the camera lets go of a followed unit that has
        // none.
        unit->mHitPoints = 10;
        unit->mTileX = x;
        unit->mTileY = y;
        mUnits.push_back(unit);
        return unit;
    }
    // The middle of the map's band.
    GE3DPoint Middle() const
    {
        const VHMap* const map = mWorld.GetMap();
        // The map's band is bounded by x + y, so the middle is the mean of both sums, shared
        // equally by x and y. Sums from 10 to 30 would give 20 and the point (10, 10).
        const float sum = static_cast<float>(map->mMinCoordinateSum + map->mMaxCoordinateSum) / 2;
        return GE3DPoint(sum / 2.0f, sum / 2.0f, 0.0f);
    }
    // Runs the current move to its end. The limit of 200 steps of 0.1 s ends the loop even if the
    // camera never arrives, as happens without a map, where the progress stays at 0.
    void Settle()
    {
        for (int i = 0; i < 200 && mCamera.GetProgress() < 1.0f; ++i)
            mCamera.Update(0.1f);
    }

    VHGameSettings mSavedSettings;
    VHWorld mWorld;
    VHCameraControl mCamera;
    std::vector<VHUnit*> mUnits;
};

TEST_F(VHCameraControlTest, PitchFollowsTheZoomModeTable)
{
    struct Case
    {
        long mode;
        float zoom;
        float pitch;
    };
    // Pitches are in radians, negative when looking down. Mode 0 is linear in the zoom: at 0.5 it
    // gives -(0.2618 + 0.0873) = -0.3491. Mode 1 follows 1 - (1 - zoom)^0.3 and is still at about
    // -0.186 there. Mode 2 ignores the zoom. Mode 3 changes sign with the zoom and is not
    // proportional to it: 0.75 gives half the full angle. Mode 7, which has no rule of its own,
    // gives 0.
    const Case cases[] = {
        {0, 0.0f, -0.0872665f},
        {0, 1.0f, -0.6108653f},
        {0, 0.5f, -(0.5235988f * 0.5f) - 0.0872665f},
        {1, 0.0f, -0.0872665f},
        {1, 1.0f, -0.6108653f},
        {1, 0.5f, -(0.5235988f * (1.0f - std::pow(0.5f, 0.3f))) - 0.0872665f},
        {2, 0.0f, -0.6108652f},
        {2, 1.0f, -0.6108652f},
        {3, 0.0f, 0.0f},
        {3, 1.0f, -0.6108652f},
        {3, -1.0f, 0.6108652f},
        {3, 0.75f, -0.6108652f * 0.5f},
        {7, 0.5f, 0.0f},
    };
    // GetPitch takes both zoom and mode as arguments, so the camera's own state plays no part and
    // no map is needed.
    for (const Case& c : cases)
        EXPECT_NEAR(mCamera.GetPitch(c.zoom, c.mode), c.pitch, 1e-6f)
            << "mode " << c.mode << " zoom " << c.zoom;
}

TEST_F(VHCameraControlTest, MaxZoomScalesTheFarthestDistanceAndRearClippingWithinItsBounds)
{
    AddMap();
    struct Case
    {
        long maxZoom;
        bool farRear;
        float farthest;
        float rear;
    };
    // The plain rows scale 41 and 70 by one common factor: 1 at 100, 5.5 at 1000 and 0.5 at 0,
    // which fits 0.5 + maxZoom / 200. 5000 and the negative values give the same results as 1000
    // and 0, so the factor stays between 0.5 and 5.5. Far rear clipping has its own pair, 42 and
    // 58.
    const Case cases[] = {
        {100, false, 41.0f, 70.0f}, {1000, false, 225.5f, 385.0f}, {5000, false, 225.5f, 385.0f},
        {0, false, 20.5f, 35.0f},   {-100, false, 20.5f, 35.0f},   {-400, false, 20.5f, 35.0f},
        {100, true, 42.0f, 58.0f},
    };
    for (const Case& c : cases) {
        gGamePreferences.mSettings.mMaxZoom = c.maxZoom;
        gGamePreferences.mSettings.mFarRearClipping = c.farRear;
        EXPECT_FLOAT_EQ(mCamera.GetFarthestDistance(), c.farthest) << c.maxZoom;
        mCamera.SetLocation(Middle(), true, false);
        // SetChanged followed by an update of zero length rebuilds the view without any travel, so
        // the viewport shows this row's preferences and not those of the row before.
        mCamera.SetChanged();
        mCamera.Update(0.0f);
        EXPECT_FLOAT_EQ(gViewport.mFar, c.rear) << c.maxZoom;
        EXPECT_GT(gViewport.mFar, 0.0f);
    }
}

TEST_F(VHCameraControlTest, SetZoomStoresTheValueAndScalesTheOffsetDistance)
{
    AddMap();
    struct Case
    {
        float zoom;
        float distance;
    };
    // The distance runs from 0.1 to 41, so it is 0.1 + 40.9 * zoom: 0.5 gives 20.55, and 1.5 goes
    // past the far end to 61.45. The offset's y is negative because the camera stands behind its
    // focus, hence the minus sign in the check.
    const Case cases[] = {{0.0f, 0.1f}, {1.0f, 41.0f}, {0.5f, 20.55f}, {1.5f, 61.45f}};
    for (const Case& c : cases) {
        mCamera.SetZoom(c.zoom);
        EXPECT_EQ(mCamera.GetZoom(), c.zoom) << "the store is not clamped";
        EXPECT_NEAR(-mCamera.mOffsetTo.y, c.distance, 1e-4f) << c.zoom;
    }
    // Below zero the stored zoom and the distance part ways: the value is kept as given, while the
    // distance stops at 0.1. Mode 3 needs the negative value, since its pitch tilts upwards with
    // it.
    mCamera.SetZoom(-0.5f);
    EXPECT_EQ(mCamera.GetZoom(), -0.5f);
    EXPECT_NEAR(-mCamera.mOffsetTo.y, 0.1f, 1e-5f) << "a negative zoom gives the nearest distance";
    mCamera.SetZoom(-3.0f);
    EXPECT_EQ(mCamera.GetZoom(), -3.0f);
    EXPECT_NEAR(-mCamera.mOffsetTo.y, 0.1f, 1e-5f) << "below -1 the distance stays";
}

TEST_F(VHCameraControlTest, SmallMovesTakeEffectWithoutTravelAndTheRateIsCapped)
{
    AddMap();
    const GE3DPoint start = Middle();
    mCamera.SetLocation(start, true, false);
    Settle();
    struct Case
    {
        float step;
        bool travels;
    };
    // The limit for a move without travel lies between 0.0009 and 0.01. The last row is long
    // enough to show that distance does not push the rate above 2.5.
    const Case cases[] = {{0.0005f, false}, {0.0009f, false}, {0.01f, true}, {5.0f, true}};
    for (const Case& c : cases) {
        GE3DPoint here;
        mCamera.GetLocation(1.0f, here);
        here.x += c.step;
        mCamera.SetLocation(here, false, false);
        GE3DPoint from;
        // Progress 0 reads the start of the move and 1 its target. A move too small to travel sets
        // both to the same point, so the start already equals the new location.
        mCamera.GetLocation(0.0f, from);
        EXPECT_EQ(from == here, !c.travels) << c.step;
        EXPECT_LE(mCamera.GetRate(), 2.5f) << c.step;
        // The next row measures its step from the current target, so the camera has to be at rest
        // there first.
        Settle();
    }
}

TEST_F(VHCameraControlTest, FollowingAUnitLiftsTheRateCapAndDropsItWhenItDiesOrLeavesTheMap)
{
    AddMap();
    struct Case
    {
        const char* name;
        void (*end)(VHUnit*);
    };
    // The two ways in which a unit stops being worth following. The lambdas capture nothing, which
    // lets them convert to the plain function pointer in Case.
    const Case cases[] = {
        {"dies", [](VHUnit* unit) { unit->mHitPoints = 0; }},
        {"leaves the map", [](VHUnit* unit) { unit->mTileX = kRTSOffMap; }},
    };
    for (const Case& c : cases) {
        const GE3DPoint middle = Middle();
        VHUnit* const unit = AddUnit(static_cast<long>(middle.x) + 3, static_cast<long>(middle.y));
        // The camera starts six tiles from the unit, three on either side of the middle, so there
        // is a real distance to cover.
        mCamera.SetLocation(GE3DPoint(middle.x - 3.0f, middle.y, 0.0f), true, false);
        Settle();
        mCamera.Follow(unit, true, 0.0f, 0.0f, 0.0f);
        ASSERT_EQ(mCamera.GetUnitA(), unit) << c.name;
        EXPECT_EQ(mCamera.GetUnitB(), unit) << c.name;
        mCamera.Follow(unit, false, 0.1f, 0.0f, 0.0f);
        EXPECT_GT(mCamera.GetRate(), 2.5f) << "a followed unit is chased faster: " << c.name;
        // An update with the unit still alive must keep it; otherwise the drop checked below could
        // not be put down to its end.
        mCamera.Update(0.016f);
        EXPECT_EQ(mCamera.GetUnitA(), unit) << c.name;
        c.end(unit);
        // Nobody tells the camera about the unit's end. It finds out during its next update, which
        // clears both unit slots at once.
        mCamera.Update(0.016f);
        EXPECT_EQ(mCamera.GetUnitA(), nullptr) << c.name;
        EXPECT_EQ(mCamera.GetUnitB(), nullptr) << c.name;
    }
}

TEST_F(VHCameraControlTest, LookingAtAPointKeepsItUntilAnotherMoveAndForgetAndSwapMoveTheHold)
{
    AddMap();
    const GE3DPoint middle = Middle();
    const GE3DPoint target(middle.x + 4.0f, middle.y, 0.0f);
    mCamera.MoveTo(nullptr, middle, false, 1.0f, nullptr, target, true, 0.5f, 0.0f, 0.0f);
    EXPECT_EQ(mCamera.GetTargetPoint(), target);
    Settle();
    EXPECT_EQ(mCamera.GetTargetPoint(), target) << "kept while looking";
    GETransformation view = mCamera.GetView();
    // Column 1 of the view is its forward direction and row 0 the x axis. An unturned camera looks
    // along +y and would have 0 here; above 0.5 means within 60 degrees of +x.
    EXPECT_GT(view.m[0][1], 0.5f) << "the camera looks along +x toward the point";
    mCamera.SetLocation(middle, true, false);
    EXPECT_EQ(mCamera.GetTargetPoint().x, kVHCameraNoPoint);

    VHUnit* const a = AddUnit(static_cast<long>(middle.x), static_cast<long>(middle.y));
    VHUnit* const b = AddUnit(static_cast<long>(middle.x), static_cast<long>(middle.y) + 1);
    mCamera.Follow(a, false, 1.0f, 0.0f, 0.0f);
    // The swap puts b in the place of a while the follow goes on, so forgetting b afterwards has
    // to leave the slot empty.
    mCamera.SwapUnit(a, b);
    EXPECT_EQ(mCamera.GetUnitA(), b);
    mCamera.ForgetUnit(b);
    EXPECT_EQ(mCamera.GetUnitA(), nullptr);
}

// Each update that moves the camera redraws the minimap's view frame from the view it has just
// made, before any frame is prepared: the global viewport, which takes the view only as a frame
// is prepared, still holds the old camera (here none at all, as no frame is drawn).
TEST_F(VHCameraControlTest, EachUpdateRedrawsTheMinimapsViewFrameFromItsNewView)
{
    AddMap(32);
    // The minimap lives on this test's stack, so gMiniMap must be cleared before the test returns.
    VHMiniMap miniMap(nullptr, mWorld.GetMap());
    gMiniMap = &miniMap;
    const GE3DPoint middle = Middle();
    using Frame = std::array<GE2DPoint, 4>;
    const auto corners = [&] {
        Frame frame;
        std::copy(std::begin(miniMap.mViewCorners), std::end(miniMap.mViewCorners), frame.begin());
        return frame;
    };
    const auto frameAfterMovingTo = [&](const GE3DPoint& at) {
        // The corners are set to a value that no drawn frame is expected to have, so an update
        // that skips the redraw is noticed instead of passing with the old corners.
        for (GE2DPoint& corner : miniMap.mViewCorners)
            corner = GE2DPoint(-1.0f, -1.0f);
        mCamera.MoveTo(nullptr, at, false, 0.0f, nullptr, kNone, false, 0.5f, 0.0f, 0.0f);
        mCamera.Update(0.1f);
        return corners();
    };
    // The viewport is global and takes this camera's view further down, so a whole copy is kept
    // and put back at the end.
    const GEViewport saved = gViewport;
    const Frame here = frameAfterMovingTo(middle);
    EXPECT_NE(here[0], GE2DPoint(-1.0f, -1.0f)) << "each update redraws the frame";
    const Frame there = frameAfterMovingTo(GE3DPoint(middle.x + 6.0f, middle.y, 0.0f));
    EXPECT_NE(there[0], here[0]) << "and it follows the view without a frame drawn between";
    // The next frame's viewport takes the view; the frame drawn from it is the same.
    gViewport.SetCameraTransformation(mCamera.GetView());
    miniMap.Refresh();
    const Frame drawn = corners();
    for (size_t corner = 0; corner < 4; ++corner) {
        EXPECT_FLOAT_EQ(there[corner].x, drawn[corner].x) << corner;
        EXPECT_FLOAT_EQ(there[corner].y, drawn[corner].y) << corner;
    }
    gViewport = saved;
    gMiniMap = nullptr;
}

TEST_F(VHCameraControlTest, PathsHoldEachKeyCutWhenAskedAndClearTheKeysAfterTheLastHold)
{
    AddMap();
    const GE3DPoint middle = Middle();
    VHCameraKey first;
    first.mLocation = middle;
    first.mOffset = GE3DPoint(0.0f, -10.0f, 0.0f);
    first.mSpeed = 1.0f;
    first.mHoldTime = 0.5f;
    // A cut key is jumped to, while one without a cut is travelled to. The path has one of each,
    // with holds of 0.5 s and 0.25 s.
    first.mCut = true;
    VHCameraKey second = first;
    second.mLocation.x += 2.0f;
    second.mCut = false;
    second.mHoldTime = 0.25f;
    ASSERT_EQ(mCamera.AddKey(first), 0);
    ASSERT_EQ(mCamera.AddKey(second), 0);
    mCamera.StartPath();
    EXPECT_TRUE(mCamera.IsPathPlaying());
    // AddKey answers 0 when the key is taken and 5 when a path is playing; the refused key must
    // not change the count either.
    EXPECT_EQ(mCamera.AddKey(first), 5) << "no keys are added while a path plays";
    EXPECT_EQ(mCamera.GetKeyCount(), 2u);

    mCamera.Update(0.01f);
    EXPECT_EQ(mCamera.GetProgress(), 1.0f) << "a cut key is reached at once";
    GE3DPoint here;
    mCamera.GetLocation(1.0f, here);
    EXPECT_EQ(here, first.mLocation);
    mCamera.SetLocation(GE3DPoint(1, 1, 1), true, false);
    mCamera.Scroll(1.0f, 0.0f);
    mCamera.GetLocation(1.0f, here);
    EXPECT_EQ(here, first.mLocation) << "setters and scrolling wait for the path";

    // Held for 0.5 s: four updates of 0.125 s, then the move to the second key starts.
    for (int i = 0; i < 4; ++i) {
        mCamera.Update(0.125f);
        EXPECT_EQ(mCamera.mKeyIndex, 0) << i;
    }
    // Four updates of 0.125 s use up the hold of exactly 0.5 s with the index still at 0; only the
    // fifth moves on. Steps of 0.125 are exact in binary, so no rounding error shifts the count.
    mCamera.Update(0.125f);
    EXPECT_EQ(mCamera.mKeyIndex, 1);
    EXPECT_LT(mCamera.GetProgress(), 1.0f) << "the second key is travelled to";
    // Settle stops as soon as the second key is reached. Its hold of 0.25 s then takes two
    // updates, and the third ends the path, the same pattern as at the first key.
    Settle();
    for (int i = 0; i < 2; ++i)
        mCamera.Update(0.125f);
    EXPECT_TRUE(mCamera.IsPathPlaying());
    mCamera.Update(0.125f);
    EXPECT_FALSE(mCamera.IsPathPlaying());
    EXPECT_EQ(mCamera.GetKeyCount(), 0u) << "the keys are cleared after the last hold";
    mCamera.SetLocation(middle, true, false);
    mCamera.GetLocation(1.0f, here);
    EXPECT_EQ(here, middle) << "the camera is free again";
}

TEST_F(VHCameraControlTest, ScrollingStaysInsideTheMapAndMovesStartAndTargetDuringAMove)
{
    AddMap(16);
    const VHMap* const map = mWorld.GetMap();
    const GE3DPoint middle = Middle();
    mCamera.SetLocation(middle, true, false);
    mCamera.SetChanged();
    mCamera.Update(0.0f);
    struct Case
    {
        float dx, dy;
    };
    // Each scroll is far longer than the 16-tile map is wide, so every row must end at a border.
    const Case cases[] = {
        {500.0f, 0.0f}, {-500.0f, 0.0f}, {0.0f, 500.0f}, {0.0f, -500.0f}, {300.0f, 300.0f}};
    for (const Case& c : cases) {
        mCamera.SetLocation(middle, true, false);
        mCamera.SetChanged();
        mCamera.Update(0.0f);
        mCamera.Scroll(c.dx, c.dy);
        GE3DPoint here;
        mCamera.GetLocation(1.0f, here);
        // The map's borders run diagonally, so they are simple in x + y and x - y: the sum lies
        // between the minimum and maximum sums plus 1, and the difference within the map height
        // either way. The extra 0.001 is for float rounding.
        const float sum = here.x + here.y;
        const float difference = here.x - here.y;
        EXPECT_GE(sum, static_cast<float>(map->mMinCoordinateSum) + 0.999f) << c.dx << "," << c.dy;
        EXPECT_LE(sum, static_cast<float>(map->mMaxCoordinateSum) + 1.001f) << c.dx << "," << c.dy;
        EXPECT_LE(std::fabs(difference), static_cast<float>(map->mMapHeight) + 0.001f);
        // A scroll that is too long is shortened to the border, not refused, so the camera must
        // have moved.
        EXPECT_NE(here, middle) << c.dx << "," << c.dy;
        EXPECT_TRUE(VHCameraControl::IsInsideMap(here)) << c.dx << "," << c.dy;
    }
    // Past each side plane a point is outside; on it, inside.
    const float low = static_cast<float>(map->mMinCoordinateSum) + 1.0f;
    const float high = static_cast<float>(map->mMaxCoordinateSum) + 1.0f;
    const float side = static_cast<float>(map->mMapHeight);
    // low + high is twice the middle sum, and that sum is shared by x and y, hence a quarter.
    const float centre = (low + high) * 0.25f;
    EXPECT_TRUE(VHCameraControl::IsInsideMap(GE3DPoint(centre, centre, 0.0f)));
    EXPECT_TRUE(VHCameraControl::IsInsideMap(GE3DPoint(low * 0.5f, low * 0.5f, 0.0f)));
    // Lowering x alone by 0.1 lowers x + y by 0.1, just past the border that the line above stands
    // on.
    EXPECT_FALSE(VHCameraControl::IsInsideMap(GE3DPoint(low * 0.5f - 0.1f, low * 0.5f, 0.0f)));
    EXPECT_FALSE(VHCameraControl::IsInsideMap(GE3DPoint(high * 0.5f + 0.1f, high * 0.5f, 0.0f)));
    EXPECT_FALSE(VHCameraControl::IsInsideMap(
        GE3DPoint(centre + side * 0.5f + 0.1f, centre - side * 0.5f, 0.0f)));
    EXPECT_FALSE(VHCameraControl::IsInsideMap(
        GE3DPoint(centre - side * 0.5f - 0.1f, centre + side * 0.5f, 0.0f)));

    // A zoom change under way: the scroll moves start and target together.
    mCamera.SetLocation(middle, true, false);
    mCamera.SetChanged();
    mCamera.Update(0.0f);
    mCamera.SetZoom(1.0f);
    // The check below means something only while the zoom is still travelling.
    ASSERT_LT(mCamera.GetProgress(), 1.0f);
    mCamera.Scroll(1.0f, 0.0f);
    GE3DPoint from;
    GE3DPoint to;
    mCamera.GetLocation(0.0f, from);
    mCamera.GetLocation(1.0f, to);
    // Start and target location were equal before the scroll, as only the zoom is changing. Had
    // the scroll moved the target alone, they would now differ and the camera would drift.
    EXPECT_EQ(from, to);
    EXPECT_NE(to, middle);
}

TEST_F(VHCameraControlTest, RevolveTurnsTheViewAndRotateCirclesTheFocus)
{
    AddMap();
    mCamera.SetLocation(Middle(), true, false);
    struct Case
    {
        bool revolve;
        float yaw;
    };
    // The rows build on one another, so each is compared with the turns read just before it and
    // not with a fixed yaw.
    for (const Case c : {Case{true, 0.5f}, Case{false, 0.5f}, Case{false, -0.25f}}) {
        GETransformation viewBefore;
        GETransformation offsetBefore;
        // Reading at progress 1 gives the target of the turn, so the result can be checked at
        // once, without any update.
        mCamera.GetViewTurn(1.0f, viewBefore);
        mCamera.GetOffsetTurn(1.0f, offsetBefore);
        if (c.revolve)
            mCamera.Revolve(GE3DPoint(c.yaw, 0.0f, 0.0f));
        else
            mCamera.Rotate(GE3DPoint(c.yaw, 0.0f, 0.0f));
        GETransformation view;
        GETransformation offset;
        mCamera.GetViewTurn(1.0f, view);
        mCamera.GetOffsetTurn(1.0f, offset);
        const GETransformation& turned = c.revolve ? view : offset;
        const GETransformation& kept = c.revolve ? offset : view;
        const GETransformation& turnedBefore = c.revolve ? viewBefore : offsetBefore;
        const GETransformation& keptBefore = c.revolve ? offsetBefore : viewBefore;
        // The yaw wraps around, so the plain difference can be off by a full turn: from 3.0 a turn
        // of 0.5 may read as -2.783, a difference of -5.783. The remainder brings it back to 0.5.
        EXPECT_NEAR(std::remainder(turned.GetYaw() - turnedBefore.GetYaw(), 2.0 * kUMPi), c.yaw,
                    1e-3)
            << c.revolve;
        EXPECT_NEAR(kept.GetYaw(), keptBefore.GetYaw(), 1e-5) << c.revolve;
        EXPECT_LT(mCamera.GetProgress(), 1.0f) << "the turn is travelled";
    }
}

TEST_F(VHCameraControlTest, ClampHeightKeepsTheViewAboveTheGroundAndTheFloor)
{
    AddMap();
    const GE3DPoint middle = Middle();
    struct Case
    {
        float z;
        long mode;
        float expected;
    };
    const Case cases[] = {
        {-5.0f, 0, 0.4f}, {0.2f, 0, 0.4f}, {3.0f, 0, 3.0f}, {-5.0f, 3, 0.4f}, {0.2f, 3, 0.4f}};
    for (const Case& c : cases) {
        // The mode is written directly because ClampHeight is called here on a hand-made view,
        // with no update in between.
        mCamera.mMode = c.mode;
        GETransformation view;
        view.SetPosition(GE3DPoint(middle.x, middle.y, c.z));
        mCamera.ClampHeight(view);
        EXPECT_FLOAT_EQ(view.GetPosition().z, c.expected) << c.z << " mode " << c.mode;
    }
    // Following something, only the ground clearance of the mode holds.
    const GE3DPoint target(middle.x + 1.0f, middle.y, 0.0f);
    // The same height in mode 3 gave 0.4 in the table. With a target point set, that floor no
    // longer applies and mode 3's own clearance of 0.1 over flat ground is left.
    mCamera.mMode = 3;
    mCamera.mTargetPoint = target;
    GETransformation view;
    view.SetPosition(GE3DPoint(middle.x, middle.y, -5.0f));
    mCamera.ClampHeight(view);
    EXPECT_FLOAT_EQ(view.GetPosition().z, 0.1f);
    // Off the map the clearance stands above height 0.
    mCamera.mMode = 0;
    // The target point is still set here, so the 0.4 is the ground clearance of mode 0 and not the
    // floor.
    view.SetPosition(GE3DPoint(-50.0f, -50.0f, -5.0f));
    mCamera.ClampHeight(view);
    EXPECT_FLOAT_EQ(view.GetPosition().z, 0.4f);
}

TEST_F(VHCameraControlTest, FieldOfViewFollowsTheWindowShape)
{
    AddMap();
    struct Case
    {
        float width, height;
        float fov;
    };
    // A 4:3 window has the base angle. At 16:9 the tangent of the half angle grows by (16/9) /
    // (4/3) = 4/3, from 0.268 to 0.357, which gives about 0.686. A window without a size falls
    // back to the base angle instead of dividing by zero.
    const Case cases[] = {
        {640.0f, 480.0f, 0.5235988f},
        {1280.0f, 720.0f, 2.0f * std::atan((16.0f / 9.0f) / (4.0f / 3.0f) * std::tan(0.2617994f))},
        {0.0f, 0.0f, 0.5235988f},
    };
    for (const Case& c : cases) {
        SetWindow(c.width, c.height);
        mCamera.SetLocation(Middle(), true, false);
        mCamera.SetChanged();
        mCamera.Update(0.0f);
        EXPECT_NEAR(gViewport.mFieldOfView, c.fov, 2e-4f) << c.width << "x" << c.height;
    }
}

TEST_F(VHCameraControlTest, OrthographicViewSetsItsBoundsFromTheZoom)
{
    AddMap();
    gOrthographicView = true;
    struct Case
    {
        float zoom;
    };
    for (const Case c : {Case{0.0f}, Case{0.5f}, Case{1.0f}}) {
        mCamera.SetZoom(c.zoom);
        mCamera.SetChanged();
        mCamera.Update(0.0f);
        // The bounds follow the camera distance. Zoom 0 gives g = -4.9 / 43 = -0.114 and e of
        // about 2.60; zoom 1 gives g = 36 / 43 = 0.837 and e of about 11.28. Both branches of e
        // give the same value at g = 0.5, so the bounds do not jump there.
        const float g = (-5.0f + (0.1f + 40.9f * c.zoom)) / 43.0f;
        const float e = (g < 0.5f ? g + 0.5f : 2.0f * g) * 800.0f * 0.0084179379f;
        EXPECT_NEAR(gViewport.mOrthographicRectangle.right, e, 1e-4f) << c.zoom;
        EXPECT_NEAR(gViewport.mOrthographicRectangle.left, -e, 1e-4f) << c.zoom;
        EXPECT_FLOAT_EQ(gViewport.mFar, 85.0f);
        EXPECT_FLOAT_EQ(gViewport.mNear, 0.1f);
    }
}

TEST_F(VHCameraControlTest, WithoutAMapNothingMovesAndNoViewIsBuilt)
{
    // The move is not a cut, so its progress would rise with the updates below if they did
    // anything.
    mCamera.SetLocation(GE3DPoint(3.0f, 4.0f, 1.0f), false, false);
    const GETransformation before = mWorld.mCameraTransformation;
    mCamera.Update(0.5f);
    EXPECT_EQ(mCamera.GetProgress(), 0.0f);
    EXPECT_TRUE(mWorld.mCameraTransformation == before);
    mCamera.Scroll(1.0f, 1.0f);
    mCamera.Update(0.5f);
    EXPECT_EQ(mCamera.GetProgress(), 0.0f);
    // With no map there are no borders, so even a point this far out counts as inside.
    EXPECT_TRUE(VHCameraControl::IsInsideMap(GE3DPoint(-500.0f, 3.0f, 0.0f)));
}

TEST_F(VHCameraControlTest, BuiltViewLooksDownAtTheFocusByTheModePitch)
{
    AddMap();
    const GE3DPoint middle = Middle();
    struct Case
    {
        long mode;
        float zoom;
    };
    for (const Case c : {Case{0, 1.0f}, Case{0, 0.0f}, Case{2, 0.5f}}) {
        mCamera.SetMode(c.mode);
        mCamera.SetZoom(c.zoom);
        mCamera.SetLocation(middle, true, false);
        mCamera.SetChanged();
        mCamera.Update(0.0f);
        const GETransformation view = mWorld.mCameraTransformation;
        const float pitch = mCamera.GetPitch(c.zoom, c.mode);
        // The forward vector has length 1, so its z is the sine of the pitch: about -0.574 for
        // mode 0 at zoom 1.
        EXPECT_NEAR(view.m[2][1], std::sin(pitch), 2e-3f) << "forward z, mode " << c.mode;
        EXPECT_NEAR(mWorld.mCameraPitch, pitch, 2e-3f);
    }
}

TEST_F(VHCameraControlTest, SettersOnOtherThreadsDoNotTearTheUpdate)
{
    AddMap();
    const GE3DPoint middle = Middle();
    mCamera.SetLocation(middle, true, false);
    std::atomic<bool> stop{false};
    std::thread interface([&] {
        for (int i = 0; i < 2000; ++i) {
            mCamera.SetZoom(static_cast<float>(i % 10) / 10.0f);
            mCamera.Scroll(0.01f, 0.0f);
        }
    });
    std::thread simulation([&] {
        // Odd rounds cut and even rounds travel, so both kinds of move meet the running updates.
        for (int i = 0; i < 2000; ++i)
            mCamera.SetLocation(middle, (i & 1) != 0, false);
    });
    std::thread graphics([&] {
        while (!stop.load())
            mCamera.Update(0.016f);
    });
    interface.join();
    simulation.join();
    // The flag is set only after both setter threads have finished, so updates can overlap all of
    // their calls. The graphics thread would loop forever without it.
    stop.store(true);
    graphics.join();
    const GE3DPoint p = mWorld.mCameraTransformation.GetPosition();
    // Where the camera ends up depends on how the threads interleave, so the test can only ask for
    // finite numbers.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

TEST_F(VHCameraControlTest, ThePresentationAnswersThroughTheLocalCamera)
{
    AddMap();
    VHRendererPresentation presentation;
    // The presentation works on this shared camera and not on mCamera, so the fixture's clean-up
    // does not cover it.
    VHCameraControl& camera = VHCamera();
    const GE3DPoint middle = Middle();
    presentation.ResetCamera(middle, true);
    presentation.UpdateCameraControl();
    const GE3DPoint location = presentation.GetCameraLocation();
    EXPECT_FLOAT_EQ(location.x, middle.x);
    EXPECT_FLOAT_EQ(location.y, middle.y);
    // The ratio is height over width: 480 / 640.
    EXPECT_FLOAT_EQ(presentation.GetViewportAspectRatio(), 0.75f);

    float x = 0.0f;
    float y = 0.0f;
    float depth = 0.0f;
    presentation.GetCameraPoint(location, x, y, depth);
    EXPECT_GT(depth, 0.0f) << "the focus is ahead";
    EXPECT_NEAR(x, 0.0f, 1e-3f) << "and in the middle of the screen";
    VHUnit* const near = AddUnit(static_cast<long>(middle.x), static_cast<long>(middle.y));
    // This unit stands 60 tiles off to the side, while the view is centred on the focus.
    VHUnit* const far = AddUnit(static_cast<long>(middle.x) - 60, static_cast<long>(middle.y) + 60);
    EXPECT_TRUE(presentation.IsModelInView(near));
    EXPECT_FALSE(presentation.IsModelInView(far));

    presentation.SetCameraZoom(0.25f);
    EXPECT_EQ(camera.GetZoom(), 0.25f);
    const GE3DPoint moved(middle.x + 1.0f, middle.y, 0.0f);
    presentation.MoveCamera(moved);
    EXPECT_FLOAT_EQ(presentation.GetCameraLocation().x, moved.x);
    camera.Follow(near, false, 1.0f, 0.0f, 0.0f);
    // Besides being the call under test, this makes the shared camera let go of the unit before
    // the fixture releases it.
    presentation.StopCameraFollowing();
    EXPECT_EQ(camera.GetUnitA(), nullptr);
    camera.Reset(GE3DPoint(), true);
}

} // namespace

namespace {

// Scrolling close in: the ground under the bottom centre of the screen lifts the new focus when
// it is higher than the ground under the focus itself (a rise between the camera and what it
// looks at); on flat ground the focus stays on the ground.
TEST_F(VHCameraControlTest, ScrollingCloseInIsLiftedByTheGroundUnderTheScreensBottom)
{
    struct Case
    {
        const char* what;
        float rise;
    };
    // The new focus should stand 0.4 above the higher ground: 0.4 on the flat map and 1.0 behind
    // the rise.
    const Case cases[] = {{"flat ground", 0.0f}, {"a rise in front of the camera", 0.6f}};
    for (const Case& c : cases) {
        AddMap(16);
        VHMap* const map = mWorld.GetMap();
        const GE3DPoint middle = Middle();
        mCamera.SetZoom(0.15f);
        mCamera.SetLocation(middle, true, false);
        Settle();
        mCamera.SetChanged();
        mCamera.Update(0.0f);
        GE3DPoint offset;
        mCamera.GetOffset(1.0f, offset);
        // Zoom 0.15 gives a distance of 0.1 + 40.9 * 0.15 = 6.235, within the 10 that this test
        // treats as close in.
        ASSERT_LE(std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z), 10.0f)
            << "close in";
        // The frame's view through the camera, as the graphics thread sets it.
        gViewport.SetCameraTransformation(mWorld.mCameraTransformation);
        const GE3DPoint eye = mWorld.mCameraTransformation.GetPosition();
        // The vertices nearer the eye than the focus rise.
        for (long y = 0; y <= 40; ++y)
            for (long x = 0; x <= 40; ++x) {
                // The loops run past the map's vertices, and the null check skips positions that
                // have none. The ground at the focus itself stays at 0, so a lifted focus can only
                // come from the rise in front of it.
                float* const z = map->GetVertexHeight(x, y);
                const float toEye = std::hypot(x - eye.x, y - eye.y);
                const float toFocus = std::hypot(x - middle.x, y - middle.y);
                if (z != nullptr && toEye < toFocus)
                    *z = c.rise;
            }
        // Writing through the vertex pointers does not update the mesh's stored maximum height, so
        // it is set by hand to match.
        map->mTerrainMesh.mMaxHeight = c.rise;
        // A tiny step is enough to have the focus height worked out again while the focus stays
        // almost in the middle.
        mCamera.Scroll(0.01f, 0.0f);
        GE3DPoint here;
        mCamera.GetLocation(1.0f, here);
        EXPECT_NEAR(here.z, c.rise + 0.4f, 0.01f) << c.what;
    }
}

} // namespace
