// The game's render object base: the letterbox bars of cinematics (view rectangle, bar clears,
// panel backgrounds), the per-frame guard of the view preparation, the visible terrain it
// recomputes, and the game's stack posted to the graphics thread.
#include <gtest/gtest.h>

#include "GERecordingRasterizer.h"
#include "GETerrainMeshSlots.h"
#include "GEViewport.h"
#include "RTSGraphicsTestSupport.h"
#include "TMTime.h"
#include "VHGameUtilities.h"
#include "VHGraphics.h"
#include "VHRenderObject.h"
#include "VHRenderObjects.h"
#include "VHMap.h"
#include "VHROUnits.h"
#include "VHWorld.h"

namespace {

using namespace RTSGraphicsTestSupport;

// Drives the view preparation with a fake clock and records what it asks of the host and the
// rasterizer. A test starts with the scene set up, the bars open and both call records empty.
class VHRenderObjectTest : public ::testing::Test
{
protected:
    VHRenderObjectTest()
    {
        mRasterizer.Activate();
        mRasterizer.ActivateRenderingSurface(0, nullptr, nullptr, 64, 48);
        // The global points at a member of the fixture, so the destructor sets it back to null
        // after the scene is released.
        gRasterizer = &mRasterizer;
        VHInitialiseScene();
        // The first preparation only starts the clocks.
        Frame(0);
        mRasterizer.ClearCalls();
        mHost.mCalls.clear();
    }
    ~VHRenderObjectTest() override
    {
        VHReleaseScene();
        gRasterizer = nullptr;
    }
    // One frame's preparation after ms of driven time.
    void Frame(uint64_t ms)
    {
        mClock.AdvanceMilliseconds(ms);
        VHClearFrameGuards();
        VHRenderObject::Fn10C036();
    }
    unsigned long Clears() const { return mRasterizer.Count("Clear"); }

    // The members are built before the constructor's body sets up the scene and outlive the
    // destructor's body that releases it.
    FakeClock mClock;
    RecordingHost mHost;
    GERecordingRasterizer mRasterizer;
};

TEST_F(VHRenderObjectTest, BarsComingInNarrowTheViewHideThePanelsAndAreRepaintedWhileClosed)
{
    VHStartLetterboxIn(100);
    Frame(50);
    // Openness runs from 1, open, to 0, closed: 50 of 100 ms leaves 0.5.
    EXPECT_FLOAT_EQ(gF4BE374, 0.5f);
    ASSERT_EQ(mHost.mViewRectangles.size(), 1u);
    EXPECT_FLOAT_EQ(mHost.mViewRectangles[0].top, VHLetterboxTop(0.5f));
    EXPECT_FLOAT_EQ(mHost.mViewRectangles[0].bottom, VHLetterboxBottom(0.5f));
    EXPECT_EQ(mHost.mViewRectangles[0].right, 1600.0f);
    EXPECT_EQ(mHost.Count("HideAllBackgrounds"), 1u) << "leaving 1 hides the panels";
    // One clear for the top bar and one for the bottom bar.
    EXPECT_EQ(Clears(), 2u);

    Frame(50);
    EXPECT_EQ(gF4BE374, 0.0f);
    // The closed view is 940.43 - 259.57 = 680.85 high, which for a width of 1600 is a ratio of
    // 2.35 to 1.
    EXPECT_FLOAT_EQ(mHost.mViewRectangles.back().top, 259.574462890625f);
    EXPECT_FLOAT_EQ(mHost.mViewRectangles.back().bottom, 940.425537109375f);
    mRasterizer.ClearCalls();
    Frame(16);
    EXPECT_EQ(Clears(), 2u) << "both bars every frame while closed";
    // The count stays at 2 because the openness no longer changes: the bars are repainted, but the
    // view rectangle is not set again.
    EXPECT_EQ(mHost.mViewRectangles.size(), 2u);
    // The bottom bar is cleared last. Its far corner is (64, 48), the size of the rendering
    // surface, not of the 1600-wide view rectangle.
    const GERecordedCall& bottom = mRasterizer.Last("Clear");
    EXPECT_EQ(bottom.mRectangle.bottom, 48.0f);
    EXPECT_EQ(bottom.mRectangle.right, 64.0f);
    EXPECT_EQ(mHost.Count("ShowAllBackgrounds"), 0u);
}

TEST_F(VHRenderObjectTest, BarsGoingOutInNoTimeOpenTheViewAtTheNextFrameAndShowThePanels)
{
    // A duration of 0 must end the fade at the next frame, with no partly closed step.
    VHStartLetterboxIn(0);
    Frame(16);
    EXPECT_EQ(gF4BE374, 0.0f);
    VHStartLetterboxOut(0);
    Frame(16);
    EXPECT_EQ(gF4BE374, 1.0f);
    EXPECT_EQ(mHost.mViewRectangles.back().top, 35.0f);
    EXPECT_EQ(mHost.mViewRectangles.back().bottom, 1085.0f);
    EXPECT_EQ(mHost.Count("ShowAllBackgrounds"), 1u);
    mRasterizer.ClearCalls();
    Frame(16);
    EXPECT_EQ(Clears(), 0u) << "nothing is cleared while open";
}

TEST_F(VHRenderObjectTest, AFadeTowardsWhereTheBarsAreChangesNothing)
{
    VHStartLetterboxOut(0);
    Frame(16);
    EXPECT_EQ(gF4BE374, 1.0f);
    EXPECT_TRUE(mHost.mViewRectangles.empty());
    EXPECT_EQ(Clears(), 0u);
}

TEST_F(VHRenderObjectTest, ReversingHalfWayContinuesFromTheCurrentOpenness)
{
    // The new fade spends its full 100 ms on the half that is left: after 50 ms the openness is
    // 0.5 + 0.5 x 0.5 = 0.75, not 1.
    VHStartLetterboxIn(100);
    Frame(50);
    ASSERT_FLOAT_EQ(gF4BE374, 0.5f);
    VHStartLetterboxOut(100);
    Frame(0);
    EXPECT_FLOAT_EQ(gF4BE374, 0.5f) << "no jump";
    Frame(50);
    EXPECT_FLOAT_EQ(gF4BE374, 0.75f);
}

// The frame tests' clock of the animations: held, the fade stands while the system clock runs;
// advanced, the fade follows it; unset, the system clock drives the fade again.
uint32_t gTestRenderTime = 0;

TEST_F(VHRenderObjectTest, ASetRenderClockDrivesTheFadesInPlaceOfTheSystemClock)
{
    gTestRenderTime = TMGetTime();
    VHSetRenderClock([] { return gTestRenderTime; });
    VHStartLetterboxIn(100);
    // Moves the system clock alone; the render clock is still held, so the fade must not have
    // begun to close.
    Frame(50);
    EXPECT_EQ(gF4BE374, 1.0f) << "the system clock's time is not the frame's";
    EXPECT_EQ(VHRenderTime(), gTestRenderTime);
    gTestRenderTime += 50;
    Frame(0);
    EXPECT_FLOAT_EQ(gF4BE374, 0.5f);
    // The scroll is compared with its own earlier value, as earlier frames may have moved it: 250
    // ms at 0.8 a second adds 0.2.
    const float scroll = gU4E9330;
    gTestRenderTime += 250;
    Frame(0);
    EXPECT_FLOAT_EQ(gU4E9330, scroll + 0.2f) << "0.8 a second";
    // Goes back to the system clock, so that later tests do not read the held time.
    VHSetRenderClock(nullptr);
    EXPECT_EQ(VHRenderTime(), TMGetTime());
}

TEST_F(VHRenderObjectTest, TwoAsksForTheViewPreparationInOneFrameRunItOnce)
{
    VHClearFrameGuards();
    // This call runs the preparation itself, so the second ask finds the guard set and adds no
    // SetViewport. The count goes to 2 only after the guards are cleared.
    VHRenderObject::Fn10E8D1();
    VHRenderObject::Fn10C036();
    EXPECT_EQ(mRasterizer.Count("SetViewport"), 1u);
    EXPECT_TRUE(gCameraFollowing.load());
    VHClearFrameGuards();
    VHRenderObject::Fn10C036();
    EXPECT_EQ(mRasterizer.Count("SetViewport"), 2u);
}

// The visible-terrain calls of the frame preparation, as the mesh's slot sees them.
struct VisibleTerrainCall
{
    const GEViewport* viewport;
    unsigned long a, b, c;
    bool orthographic;
};
// Lives at namespace scope because the slot takes a plain function, which has no test object to
// write to; the test empties it before use.
std::vector<VisibleTerrainCall> sVisibleTerrainCalls;

void RecordVisibleTerrain(GETerrainMesh&, const GETransformation&, GEViewport& viewport,
                          unsigned long a, unsigned long b, unsigned long c, bool orthographic)
{
    sVisibleTerrainCalls.push_back({&viewport, a, b, c, orthographic});
}

struct TerrainFrameCase
{
    const char* what;
    bool following;
    bool meshChanged;
    bool orthographic;
    bool recomputed;
};

TEST_F(VHRenderObjectTest, TheVisibleTerrainIsRecomputedUnlessTheCameraFollowsAnUnchangedMesh)
{
    VHWorld world;
    world.SetMap(new VHMap(16, 16, 1, 0));
    gWorld = &world;
    gGETerrainMeshSlots.mUpdateVisibleTerrain = RecordVisibleTerrain;
    sVisibleTerrainCalls.clear();
    // The order of the rows matters, as state carries over from frame to frame. The flag is true
    // in the first two rows and false in the next two, and with a following camera the recompute
    // is expected just where it flips. The last two rows differ in following and in the view.
    const TerrainFrameCase cases[] = {
        {"a camera that does not follow", false, true, false, true},
        {"a following camera over an unchanged mesh", true, true, false, false},
        {"a following camera over a changed mesh", true, false, false, true},
        {"the changed mesh once more", true, false, false, false},
        {"the orthographic view", false, false, true, true},
    };
    for (const TerrainFrameCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for every row, because the preparation leaves the camera following.
        gCameraFollowing.store(c.following);
        world.GetMap()->mTerrainMesh.mAllChanged = c.meshChanged;
        gOrthographicView = c.orthographic;
        const size_t before = sVisibleTerrainCalls.size();
        mClock.AdvanceMilliseconds(16);
        VHClearFrameGuards();
        VHRenderObject::Fn10E8D1();
        // Stops the test on a mismatch, so that the last entry read below is the one this frame
        // added.
        ASSERT_EQ(sVisibleTerrainCalls.size(), before + (c.recomputed ? 1u : 0u));
        EXPECT_TRUE(gCameraFollowing.load());
        if (!c.recomputed)
            continue;
        const VisibleTerrainCall& call = sVisibleTerrainCalls.back();
        EXPECT_EQ(call.viewport, &gViewport);
        EXPECT_EQ(call.a, 2u);
        EXPECT_EQ(call.b, 1u);
        EXPECT_EQ(call.c, 3u);
        EXPECT_EQ(call.orthographic, c.orthographic);
    }
    // The switch, the slots and the world are globals that outlast the test, and the world is a
    // local about to go.
    gOrthographicView = false;
    gGETerrainMeshSlots = kGETerrainMeshBuiltInSlots;
    gWorld = nullptr;
}

TEST_F(VHRenderObjectTest, TheSceneIsSetUpAndReleasedOnce)
{
    EXPECT_TRUE(sSceneInitialised);
    // A marker value: a set-up that ran again would put the openness back to 1, as the one after
    // the release does.
    gF4BE374 = 0.25f;
    VHInitialiseScene();
    EXPECT_EQ(gF4BE374, 0.25f) << "a second set-up does nothing";
    VHReleaseScene();
    VHReleaseScene();
    EXPECT_FALSE(sSceneInitialised);
    VHInitialiseScene();
    EXPECT_EQ(gF4BE374, 1.0f);
}

// Takes the pointer by reference, so that the global itself becomes null and not a copy of it.
template <typename Layer>
void DeleteLayer(Layer*& layer)
{
    delete layer;
    layer = nullptr;
}

TEST(VHRenderObjectStackTest, TheGamesStackIsPostedInLayerOrderWithTheInterfaceLast)
{
    RTSGraphics::sFrameLimit = 0.0;
    gROEffects = new VHROEffects();
    gROTerrain = new VHROTerrain();
    gROGroundShadows = new VHROGroundShadows();
    gROUnits = new VHROUnits();
    gROWater = new VHROWater();
    gROUserInterface = new VHROUserInterface();
    gGraphics = new VHGraphics(nullptr, 0, nullptr, nullptr, true, 0);
    VHPostGraphicsAll();
    // Waits until the graphics thread has dealt with what was posted; reading the render objects
    // earlier could find the stack incomplete.
    gGraphics->PostMessage50AAndWait();
    const std::vector<RTSRenderObject*> all = {gROEffects, gROTerrain, gROGroundShadows,
                                               gROUnits,   gROWater,   gROUserInterface};
    EXPECT_EQ(gGraphics->GetRenderObjects(), all);
    VHResetGraphicsValues();
    gGraphics->PostMessage50AAndWait();
    // The reset takes off the interface, the last entry, and leaves the five other layers in their
    // order.
    EXPECT_EQ(gGraphics->GetRenderObjects(),
              std::vector<RTSRenderObject*>(all.begin(), all.end() - 1));
    // The graphics object goes before the layers, because its list holds plain pointers to them.
    delete gGraphics;
    gGraphics = nullptr;
    DeleteLayer(gROEffects);
    DeleteLayer(gROTerrain);
    DeleteLayer(gROGroundShadows);
    DeleteLayer(gROUnits);
    DeleteLayer(gROWater);
    DeleteLayer(gROUserInterface);
}

} // namespace

namespace {

// The camera projection that the frame's preparation leaves places a world point where the
// units layer projects it: the camera point is the window offset from the view's centre in half
// widths, y up; in either view, for points ahead, beside and above.
TEST_F(VHRenderObjectTest, TheFramesCameraProjectionPlacesPointsWhereTheViewShowsThem)
{
    VHWorld world;
    gWorld = &world;
    GETransformation camera;
    camera.SetOrientationYPR(0.6f, -0.5f, 0.0f);
    camera.SetPosition(GE3DPoint(10.0f, 4.0f, 12.0f));
    world.mCameraTransformation = camera;
    const bool savedOrthographic = gOrthographicView;
    const GE3DPoint points[] = {GE3DPoint(12.0f, 20.0f, 0.0f), GE3DPoint(3.0f, 25.0f, 1.5f),
                                GE3DPoint(18.0f, 15.0f, 4.0f)};
    for (const bool orthographic : {false, true}) {
        gOrthographicView = orthographic;
        // Wipes what the previous round left, so that the comparison below shows that this frame
        // wrote the projection.
        gCameraProjection = VHCameraProjection();
        VHClearFrameGuards();
        VHRenderObject::Fn10C036();
        // The compared element must not be 0, or a projection that was never filled in could match
        // it by chance.
        ASSERT_NE(gU4E8F08.mWorldToCamera.m[0][3], 0.0f);
        ASSERT_EQ(gCameraProjection.mRows[0][3], gU4E8F08.mWorldToCamera.m[0][3])
            << "the projection is the frame's";
        for (const GE3DPoint& p : points) {
            GE3DPoint cameraPoint;
            float depth = 0.0f;
            VHGetCameraPoint(p, cameraPoint, depth);
            GE2DPoint screen;
            GetScreenPoint(p, screen);
            const GEViewport& view = gU4E8F08;
            // Both offsets are scaled by the half width, so x and y share one unit: with a half
            // width of 320, a camera x of 0.5 lies 160 pixels right of the centre. The y term is
            // subtracted because camera y points up and window y down.
            EXPECT_NEAR(view.mCenterX - view.mViewRectangle.left + view.mHalfWidth * cameraPoint.x,
                        screen.x, 0.01f)
                << (orthographic ? "orthographic" : "perspective");
            EXPECT_NEAR(view.mCenterY - view.mViewRectangle.top - view.mHalfWidth * cameraPoint.y,
                        screen.y, 0.01f)
                << (orthographic ? "orthographic" : "perspective");
            GE3DPoint local;
            view.mWorldToCamera.Apply(p, local);
            // In perspective the depth is the distance along the camera's y axis; the orthographic
            // view gives 1 for every point.
            EXPECT_FLOAT_EQ(depth, orthographic ? 1.0f : local.y);
        }
    }
    gOrthographicView = savedOrthographic;
    gWorld = nullptr;
}

} // namespace
