// Keyboard scrolling and zooming: the arrow keys scroll while they read down and fired within the
// lapse, opposite keys cancel, the held keys are forgotten when the hot keys that own them go, and
// the bracket zoom follows its curve within 0 to 1 and gives way to the normal camera.
#include "VHUIEScroll.h"

#include <gtest/gtest.h>

#include <cmath>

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

} // namespace
