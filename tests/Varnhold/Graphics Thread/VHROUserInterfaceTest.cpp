// The interface layer on the recording rasterizer with a toolkit manager showing two forms: the
// panel areas' depth cleared to 0 after the effects layer's clear to 1 (none in a cinematic or
// with the free camera, the unit panel only with a selection), the forms drawn through the whole
// surface, and the fog and alpha test of the scene layers the same after the layer as before.
#include <gtest/gtest.h>

#include "UIAnchor.h"
#include "UIBackground.h"
#include "UIForm.h"
#include "UIManager.h"
#include "VHLayerTestSupport.h"
#include "VHROUserInterface.h"
#include "VHRendererHost.h"
#include "VHComplexUnit.h"
#include "VHSelectedGroup.h"

namespace {

using namespace VHLayerTest;

// A background that writes down that it was drawn.
class CountingBackground : public UIBackground
{
public:
    // The count is taken by reference, so whoever owns it has to keep it while the form may still
    // be drawn.
    CountingBackground(uint64_t id, UIForm* form, const GERectangle& place, unsigned long& count)
        : UIBackground(id, UILayoutUtility(), form, 1, true), mCount(count)
    {
        mRectangle = place;
    }
    void Open() override {}
    void LoadBackground() override {}
    void UnloadBackground() override {}
    void DrawBackground(const GERectangle&) override { ++mCount; }
    unsigned long& mCount;
};

class GameFormHost : public VHRendererHost
{
public:
    // What the layer asks the host about the main game's form: the cases below use 0 for normal
    // play, kVHCinematicUIState for a cinematic and -1 when there is no such form.
    long MainGameUIState() override { return mState; }
    long mState = 0;
};

class VHROUserInterfaceTest : public ::testing::Test
{
protected:
    VHROUserInterfaceTest()
    {
        VHSetRendererHost(&mHost);
        mManager.SetRasterizer(&mScene.mRasterizer, 0);
        mManager.SetDirtyFrameCount(2);
        // One less than the 640 x 480 surface on both axes, so a viewport of 640 x 480 in the last
        // test comes from the surface's size and not from a form's rectangle.
        const GERectangle screen = GERectangle::FromEdges(0.0f, 0.0f, 639.0f, 479.0f);
        for (UIForm* const form : {&mLower, &mUpper}) {
            form->SetRectangle(screen);
            form->SetControlCount(0);
            // Both backgrounds add to the same mDrawn, so the total tells that something was drawn
            // but not which form drew it.
            new CountingBackground(form == &mLower ? 2 : 3, form, screen, mDrawn);
            mManager.Push(form);
        }
        // The view stops 20 short of the surface at top and bottom, so a panel ending at the
        // view's bottom (460) can be told from one ending at the surface's (480).
        gU4E8F08.mViewRectangle = GERectangle::FromEdges(0.0f, 20.0f, 640.0f, 460.0f);
    }
    ~VHROUserInterfaceTest() override
    {
        // The forms are declared after the manager and so are destroyed before it; popping them
        // here keeps the manager from holding pointers to dead forms.
        while (mManager.GetTopForm() != nullptr)
            mManager.Pop();
        VHSetRendererHost(nullptr);
        gUnitPanelActive = false;
    }
    // The effects layer's depth clear to 1 over the view, then the interface layer's phases.
    void Frame()
    {
        // Dropping the setup's calls makes entry 0 of Clears() the clear made by hand below, with
        // the layer's own clears from entry 1 on.
        mScene.mRasterizer.ClearCalls();
        mLayer.FrameStarting();
        mScene.mRasterizer.ClearZBuffer(1.0f, gU4E8F08.mViewRectangle, 0);
        mLayer.SceneStarting();
        mLayer.RenderScene();
        mLayer.FrameDone();
    }
    std::vector<const GERecordedCall*> Clears() const
    {
        return mScene.mRasterizer.Calls("ClearZBuffer");
    }

    Scene mScene;
    GameFormHost mHost;
    UIManager mManager;
    UIForm mLower{1};
    UIForm mUpper{2};
    unsigned long mDrawn = 0;
    // Declared last because it is built from the address of mManager, which must exist before it
    // and outlive it.
    VHROUserInterface mLayer{&mManager};
};

void ExpectRectangle(const GERectangle& actual, const GERectangle& expected)
{
    EXPECT_FLOAT_EQ(actual.left, expected.left);
    EXPECT_FLOAT_EQ(actual.top, expected.top);
    EXPECT_FLOAT_EQ(actual.right, expected.right);
    EXPECT_FLOAT_EQ(actual.bottom, expected.bottom);
}

TEST_F(VHROUserInterfaceTest, ThePanelsDepthIsClearedToZeroAfterTheViewsClearToOne)
{
    const struct
    {
        const char* what;
        long state;
        bool freeCamera;
        bool selection;
        // How many clears to 0 must follow the view's clear to 1; a selection gives 2, so three
        // clears are recorded in all.
        unsigned long panels;
    } cases[] = {
        {"no selection: the lower left shows the scene", 0, false, false, 1},
        {"a selection: the unit panel too", 0, false, true, 2},
        {"a cinematic", kVHCinematicUIState, false, true, 0},
        {"the free camera", 0, true, true, 0},
        {"no main game form", -1, false, true, 0},
    };
    VHSelectedGroup group;
    VHComplexUnit* const unit = new VHComplexUnit();
    group.AddUnit(unit, false);
    VHPlayer& local = *mScene.mPlayers[1];
    // The group is a local of this test, so the player's own selection is kept here and put back
    // after the loop, before the group dies.
    VHSelectedGroup* const own = local.mSyncedSelection;
    for (const auto& c : cases) {
        mHost.mState = c.state;
        gFreeCamera = c.freeCamera;
        local.mSyncedSelection = c.selection ? &group : own;
        Frame();
        const auto clears = Clears();
        // An assert rather than an expectation, since the entries up to c.panels are indexed
        // below.
        ASSERT_EQ(clears.size(), 1 + c.panels) << c.what;
        EXPECT_EQ(clears[0]->mValues[0], 1.0);
        for (size_t i = 1; i < clears.size(); ++i)
            EXPECT_EQ(clears[i]->mValues[0], 0.0) << c.what;
        const GERectangle& view = gU4E8F08.mViewRectangle;
        if (c.panels >= 1)
            ExpectRectangle(clears[1]->mRectangle, VHLowerRightPanel(640, 480, view));
        if (c.panels == 2)
            ExpectRectangle(clears[2]->mRectangle, VHUnitPanel(640, 480, view));
    }
    local.mSyncedSelection = own;
    gFreeCamera = false;
}

TEST_F(VHROUserInterfaceTest, ThePanelRectanglesFollowTheAnchorsAndTheViewsBottom)
{
    const GERectangle view = GERectangle::FromEdges(0.0f, 20.0f, 640.0f, 460.0f);
    const GERectangle right = VHLowerRightPanel(640, 480, view);
    EXPECT_FLOAT_EQ(right.left, UIAnchor::GetPoint(8, 0.8275f, 640, 480));
    EXPECT_FLOAT_EQ(right.top, UIAnchor::GetVerticalPoint(0.71666664f, 640, 480));
    // Compared exactly, as the outer edges are the view's own values; the inner edges come from
    // the anchors and are compared as floats.
    EXPECT_EQ(right.right, 640.0f);
    EXPECT_EQ(right.bottom, 460.0f);
    const GERectangle unit = VHUnitPanel(640, 480, view);
    EXPECT_EQ(unit.left, 0.0f);
    EXPECT_FLOAT_EQ(unit.right, UIAnchor::GetPoint(6, 0.17f, 640, 480));
    EXPECT_EQ(unit.bottom, 460.0f);
}

TEST_F(VHROUserInterfaceTest, FormsAreDrawnThroughTheWholeSurfaceAndFogAndAlphaComeBack)
{
    // Values the layer has to bring back. Frame() clears the recorded calls first, so entry 0 of
    // the SetFog calls is the layer's switch to 0 and not this one.
    mScene.mRasterizer.SetFog(1, 0);
    mScene.mRasterizer.SetAlphaTestingRefValue(0.35f, 0);
    mLower.AddDirtyRectangle(GERectangle::FromEdges(0.0f, 0.0f, 9.0f, 9.0f));
    Frame();
    EXPECT_GT(mDrawn, 0u) << "the forms' backgrounds were drawn";
    const GERScreenState* const state = mScene.mRasterizer.GetScreenState(0);
    EXPECT_EQ(state->mFog, 1u);
    EXPECT_FLOAT_EQ(state->mAlphaRefValue, 0.35f);
    ExpectRectangle(state->mViewport.mViewRectangle,
                    GERectangle::FromEdges(0.0f, 0.0f, 640.0f, 480.0f));
    // Find gives positions in the recorded calls, so the comparison below shows that fog is off
    // before the viewport is widened.
    const size_t viewport = mScene.Find("SetViewport");
    const size_t fogOff = mScene.Find("SetFog");
    EXPECT_EQ(mScene.mRasterizer.Calls("SetFog")[0]->mValues[0], 0.0) << "drawn without fog";
    EXPECT_LT(fogOff, viewport);
}

} // namespace
