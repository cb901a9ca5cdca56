// Keyboard scrolling and zooming: the arrow keys scroll while they read down and fired within the
// lapse, opposite keys cancel, the held keys are forgotten when the hot keys that own them go, and
// the bracket zoom follows its curve within 0 to 1 and gives way to the normal camera; the middle
// button's grab keeps the held ground point under the pointer or drags relatively, and swaps
// itself in as the form's mouse-move event while held.
#include "VHUIEScroll.h"

#include <gtest/gtest.h>

#include <cmath>

#include "GEViewport.h"
#include "ISMouse.h"
#include "UIHotKey.h"
#include "UITestInput.h"
#include "VHCameraControl.h"
#include "VHPreferences.h"
#include "VHUIFMainGame.h"

namespace {

// The arrow keys' codes by slot: up, down, left, right.
constexpr unsigned long kArrowKeys[kVHScrollSlots] = {200, 208, 203, 205};

class VHUIEScrollTest : public testing::Test
{
protected:
    VHUIEScrollTest()
    {
        mInput.mClock.SetMilliseconds(1000);
        for (long slot = 0; slot < kVHScrollSlots; ++slot)
            mKeys[slot].SetKey(kArrowKeys[slot]);
    }
    ~VHUIEScrollTest() override { VHClearHeldScrollKeys(); }

    // The key goes down and its held event fires.
    void Hold(long slot)
    {
        mInput.Press(kArrowKeys[slot]);
        mInput.Refresh();
        VHUIEKeyboardScroll event(slot);
        event.ProcessEvent(nullptr, &mKeys[slot]);
    }
    bool Scroll(float& dx, float& dy)
    {
        return VHHeldKeysScroll(1.0f / 470.0f, TMGetMicroTime(), 0.5f, 0.5f, dx, dy);
    }

    UITestInput mInput;
    UIHotKey mKeys[kVHScrollSlots];
};

TEST_F(VHUIEScrollTest, EachArrowScrollsItsWayAndOppositeKeysCancel)
{
    // One frame at the reference rate, speed and zoom 0.5: a step of 0.05.
    const struct
    {
        std::vector<long> mSlots;
        float mX;
        float mY;
    } rows[] = {
        {{0}, 0.0f, 0.05f},         {{1}, 0.0f, -0.05f},    {{2}, -0.05f, 0.0f},
        {{3}, 0.05f, 0.0f},         {{0, 3}, 0.05f, 0.05f}, {{0, 1}, 0.0f, 0.0f},
        {{0, 1, 2, 3}, 0.0f, 0.0f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mSlots.size());
        for (const long slot : row.mSlots)
            Hold(slot);
        float dx = 1.0f;
        float dy = 1.0f;
        EXPECT_EQ(Scroll(dx, dy), row.mX != 0.0f || row.mY != 0.0f);
        EXPECT_NEAR(dx, row.mX, 1e-6f);
        EXPECT_NEAR(dy, row.mY, 1e-6f);
        for (const long slot : row.mSlots)
            mInput.Release(kArrowKeys[slot]);
        mInput.Refresh();
        VHClearHeldScrollKeys();
    }
}

TEST_F(VHUIEScrollTest, AKeyLapsesAHundredMillisecondsAfterItLastFired)
{
    Hold(0);
    float dx = 0.0f;
    float dy = 0.0f;
    mInput.mClock.AdvanceMicroseconds(kVHScrollKeyLapse);
    EXPECT_TRUE(Scroll(dx, dy));
    // The release was missed: still down, but the repeat is too old.
    mInput.mClock.AdvanceMicroseconds(1);
    EXPECT_FALSE(Scroll(dx, dy));
    // A key that fired but reads up does not scroll either.
    Hold(0);
    mInput.Release(kArrowKeys[0]);
    mInput.Refresh();
    EXPECT_FALSE(Scroll(dx, dy));
}

TEST_F(VHUIEScrollTest, TheHeldKeysAreForgottenWhenTheFormsHotKeysGo)
{
    auto form = std::make_unique<VHUIFMainGame>(11);
    Hold(2);
    ASSERT_EQ(VHHeldScrollKey(2), mKeys[2].GetKey());
    // Made again, the form's hot keys replace those the slots point at.
    auto remade = std::make_unique<VHUIFMainGame>(11);
    EXPECT_EQ(VHHeldScrollKey(2), nullptr);
    Hold(2);
    remade.reset();
    EXPECT_EQ(VHHeldScrollKey(2), nullptr);
    float dx = 0.0f;
    float dy = 0.0f;
    EXPECT_FALSE(Scroll(dx, dy));
    EXPECT_EQ(VHHeldScrollKey(7), nullptr);
}

TEST(VHUIEZoomTest, TheBracketStepsFollowTheCurveWithinZeroToOne)
{
    const struct
    {
        float mZoom;
        long mDirection;
        float mAfter;
    } rows[] = {
        {0.0f, 1, 0.0035f},
        {0.0f, 0, 0.0f},
        {1.0f, 0, 0.99f},
        {1.0f, 1, 1.0f},
        {0.5f, 1, 0.5f + std::sin(0.5f * 1.5707964f) * 0.0065f + 0.0035f},
        {0.5f, 0, 0.5f - std::sin(0.5f * 1.5707964f) * 0.0065f - 0.0035f},
    };
    for (const auto& row : rows)
        EXPECT_NEAR(VHZoomStep(row.mZoom, row.mDirection), row.mAfter, 1e-6f)
            << row.mZoom << " " << row.mDirection;
}

TEST(VHUIEZoomTest, TheWheelZoomsWithinZeroToOneAndIsTheMainGameFormsWheelEvent)
{
    const struct
    {
        float mZoom;
        long mAmount;
        float mAfter;
    } rows[] = {
        {0.5f, 1, 0.45f}, {0.5f, -2, 0.6f}, {0.02f, 1, 0.0f}, {0.98f, -1, 1.0f}, {0.3f, 0, 0.3f},
    };
    for (const auto& row : rows)
        EXPECT_NEAR(VHWheelZoomStep(row.mZoom, row.mAmount), row.mAfter, 1e-6f) << row.mZoom;
    VHUIFMainGame form(11);
    EXPECT_NE(dynamic_cast<VHUIEWheelZoom*>(form.GetFormEvent(kUIFormWheelEvent)), nullptr);
}

TEST(VHUIEZoomTest, AZoomKeyResetsTheCentredCameraInsteadOfZooming)
{
    VHCameraControl& camera = VHCamera();
    const long savedMode = camera.GetMode();
    const float savedZoom = camera.GetZoom();
    const bool savedEnabled = *gZoomEnabled;
    *gZoomEnabled = true;
    camera.SetMode(3);
    camera.SetZoom(0.25f);
    VHUIEHotKeyZoom(1).ProcessEvent(nullptr, nullptr);
    EXPECT_EQ(camera.GetMode(), 0);
    EXPECT_EQ(camera.GetZoom(), 1.0f);
    VHUIEHotKeyZoom(0).ProcessEvent(nullptr, nullptr);
    EXPECT_FLOAT_EQ(camera.GetZoom(), VHZoomStep(1.0f, 0));
    // With zooming switched off the keys do nothing.
    *gZoomEnabled = false;
    VHUIEHotKeyZoom(0).ProcessEvent(nullptr, nullptr);
    EXPECT_FLOAT_EQ(camera.GetZoom(), VHZoomStep(1.0f, 0));
    *gZoomEnabled = savedEnabled;
    camera.SetMode(savedMode);
    camera.SetZoom(savedZoom);
}

// A view straight down on (7.5, 7.5) from height 10: ten pixels a tile around (320, 240).
GEViewport DownView()
{
    GEViewport view;
    GETransformation down;
    down.m[0][3] = 7.5f;
    down.m[1][3] = 7.5f;
    down.m[2][2] = -20.0f;
    down.m[2][3] = 10.0f;
    view.mHalfWidth = 10.0f;
    view.mCenterX = 320.0f;
    view.mCenterY = 240.0f;
    view.mNear = 1.0f;
    view.mFar = 1.0f;
    view.mOrthographicUnprojection = down;
    view.mPerspectiveUnprojection = down;
    return view;
}

// A camera turned by an angle about the vertical: its scroll axes on the ground.
GETransformation Turned(float angle)
{
    GETransformation camera;
    camera.m[0][0] = std::cos(angle);
    camera.m[1][0] = std::sin(angle);
    camera.m[0][1] = -std::sin(angle);
    camera.m[1][1] = std::cos(angle);
    return camera;
}

TEST(VHUIEGrabScrollTest, TheHeldGroundComesBackUnderThePointer)
{
    const GEViewport view = DownView();
    // The ground at height 2 held under the centre of the view.
    const GE3DPoint anchor(7.5f, 7.5f, 2.0f);
    const struct
    {
        const char* mName;
        bool mOrthographic;
        float mAngle;
        GE2DPoint mPointer;
        GE2DPoint mGone;
        bool mMoves;
        // The camera's move on the ground: the anchor less the ground now under the pointer.
        float mX, mY;
    } rows[] = {
        {"right and down, straight camera", true, 0.0f, {340.0f, 250.0f}, {0, 0}, true, -2, 1},
        {"a turned camera moves the same way", true, 0.5f, {340.0f, 250.0f}, {0, 0}, true, -2, 1},
        {"perspective", false, 1.0f, {300.0f, 200.0f}, {0, 0}, true, 2, -4},
        {"the camera's earlier move counts", true, 0.0f, {340.0f, 250.0f}, {-1, 0}, true, -1, 1},
        {"already followed", true, 0.3f, {340.0f, 250.0f}, {-2, 1}, false, 0, 0},
        {"the pointer over the anchor", true, 0.0f, {320.0f, 240.0f}, {0, 0}, false, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mName);
        const GETransformation camera = Turned(row.mAngle);
        float a = 0.0f;
        float b = 0.0f;
        ASSERT_EQ(VHGrabGroundScroll(view, row.mOrthographic, anchor, row.mGone, row.mPointer,
                                     camera, a, b),
                  row.mMoves);
        if (!row.mMoves)
            continue;
        // As the camera scrolls: along a u + b v, by the length of (a, b).
        const float(&m)[4][4] = camera.m;
        const float vx = a * m[0][0] + b * m[0][1];
        const float vy = a * m[1][0] + b * m[1][1];
        const float scale = std::hypot(a, b) / std::hypot(vx, vy);
        EXPECT_NEAR(vx * scale, row.mX, 1e-4f);
        EXPECT_NEAR(vy * scale, row.mY, 1e-4f);
    }
    // Axes that do not span the ground solve nothing.
    GETransformation flat;
    flat.m[0][0] = flat.m[1][0] = flat.m[0][1] = flat.m[1][1] = 0.0f;
    float a = 0.0f;
    float b = 0.0f;
    EXPECT_FALSE(VHGrabGroundScroll(view, true, anchor, GE2DPoint(0, 0), GE2DPoint(340.0f, 250.0f),
                                    flat, a, b));
}

// The renderer's own pointer while the ground is held: it comes and goes only on frames where the
// pointer moved, and a grab that is over with no pointer drawn forgets where the pointer was.
TEST(VHUIEGrabScrollTest, TheOwnPointerIsDrawnWhileTheGroundIsHeldAndTheChoiceWaitsForAMove)
{
    using Action = VHGrabPointerAction;
    const struct
    {
        const char* mName;
        bool mLive;
        GE2DPoint mPixel;
        Action mAction;
    } frames[] = {
        {"no grab", false, {10, 10}, Action::None},
        {"the grab starts: a first read counts as a move", true, {10, 10}, Action::Draw},
        {"held still", true, {10, 10}, Action::Draw},
        {"held and moved", true, {12, 10}, Action::Draw},
        {"let go without a move: still drawn", false, {12, 10}, Action::Draw},
        {"let go and moved: the pointer goes", false, {14, 10}, Action::Clear},
        {"no grab, nothing drawn", false, {14, 10}, Action::None},
        // The position was forgotten: the next live frame counts as a move even at the old spot.
        {"a new grab at the same spot", true, {14, 10}, Action::Draw},
    };
    VHGrabPointer state;
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.mName);
        EXPECT_EQ(VHGrabPointerStep(state, frame.mLive, frame.mPixel), frame.mAction);
    }
    EXPECT_TRUE(state.mDraws);
}

TEST(VHUIEGrabScrollTest, ARelativeDragScrollsBySevenHundredthsPerCount)
{
    const struct
    {
        float mSpeed, mZoom;
        long mDx, mDy;
        float mX, mY;
    } rows[] = {
        {0.5f, 0.5f, 10, 0, 0.7f, 0.0f},
        {0.5f, 0.5f, 0, 10, 0.0f, -0.7f},
        {1.5f, 0.0f, -4, 2, -0.28f, -0.14f},
    };
    for (const auto& row : rows) {
        float x = 0.0f;
        float y = 0.0f;
        VHGrabDragScroll(row.mSpeed, row.mZoom, row.mDx, row.mDy, x, y);
        EXPECT_NEAR(x, row.mX, 1e-5f) << row.mDx;
        EXPECT_NEAR(y, row.mY, 1e-5f) << row.mDy;
    }
}

// The middle button's press makes the grab the form's mouse-move event, without a ground to hold
// (no world) the drag is relative, and the release gives the form back its own event.
TEST(VHUIEGrabScrollTest, TheGrabIsTheMouseMoveEventOnlyWhileTheButtonIsHeld)
{
    ISDeviceInput buttons;
    ISMouse mouse(&buttons, nullptr, UString("System Mouse"));
    mouse.Resume();
    ISMouse* const saved = gISMouse;
    gISMouse = &mouse;
    const long savedHold = gGamePreferences.mSettings.mGrabScrollHoldsGround;
    gGamePreferences.mSettings.mGrabScrollHoldsGround = 1;
    {
        VHUIFMainGame form(11);
        auto* const grab =
            dynamic_cast<VHUIEGrabScroll*>(form.GetFormEvent(kUIFormMiddlePressedEvent));
        ASSERT_NE(grab, nullptr);
        EXPECT_EQ(form.GetFormEvent(kUIFormMiddleReleasedEvent), grab);
        UIEvent* const own = form.GetFormEvent(kUIFormMouseMoveEvent);
        // Without the button down nothing starts.
        grab->ProcessEvent(&form, nullptr);
        EXPECT_FALSE(grab->IsActive());
        buttons.MouseButton(2, true);
        mouse.Refresh();
        grab->ProcessEvent(&form, nullptr);
        EXPECT_TRUE(grab->IsActive());
        EXPECT_EQ(form.GetFormEvent(kUIFormMouseMoveEvent), grab);
        EXPECT_FALSE(VHGrabScrollHoldsGround());
        // Held and moved: still active.
        buttons.MouseMove(5, 0);
        mouse.Refresh();
        grab->ProcessEvent(&form, nullptr);
        EXPECT_TRUE(grab->IsActive());
        buttons.MouseButton(2, false);
        mouse.Refresh();
        grab->ProcessEvent(&form, nullptr);
        EXPECT_FALSE(grab->IsActive());
        EXPECT_EQ(form.GetFormEvent(kUIFormMouseMoveEvent), own);
    }
    gGamePreferences.mSettings.mGrabScrollHoldsGround = savedHold;
    gISMouse = saved;
}

} // namespace
