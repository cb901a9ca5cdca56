// Icons and goal markers: the pulse between the two sizes, the fade-in, animation 13's frames
// (with a frame time of 0 holding the frame), the duration, placed icons moved by SetLocation and
// icons on units following them, the icon hidden until its unit is built, the queue pass, the
// draw and the saved records.
#include "VHE3DIcon.h"

#include <gtest/gtest.h>

#include <vector>

#include "GEModel.h"
#include "GERecordingRasterizer.h"
#include "VHParticleTestSupport.h"
#include "VHUnitClass.h"
#include "VHUnitEffectTestSupport.h"

namespace {

using VHDbDataRoot::kGoalIcon;
using VHDbDataRoot::kIcon;
using VHDbDataRoot::kTimedIcon;
using VHParticleTest::QueuedPass;

// Runs icons in a scene that supplies a unit and graphic object 0. The animation is set before a
// test makes its icon, because the icon already holds its frame count (frames 0 to 3 make 4)
// before its first step.
class VHE3DIconTest : public ::testing::Test
{
protected:
    VHE3DIconTest()
    {
        // Animation 13 of graphic object 0: four frames of 100 ms.
        mScene.mObject->mFirstFrame[VHE3DIcon::kIconAnimation] = 0;
        mScene.mObject->mLastFrame[VHE3DIcon::kIconAnimation] = 3;
        mScene.mObject->mFrameTime[VHE3DIcon::kIconAnimation] = 100;
    }
    VHE3DIcon* Placed(long row, const GE3DPoint& at) { return mScene.AtPoint<VHE3DIcon>(row, at); }

    VHUnitEffectTest::UnitEffectScene mScene;
};

TEST_F(VHE3DIconTest, PulsesFadesInAndPlaysItsFrames)
{
    VHE3DIcon* const icon = Placed(kIcon, GE3DPoint(16.0f, 16.0f, 0.0f));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->mScale, 2.0f) << "it starts at its largest size";
    EXPECT_EQ(icon->mFrameCount, 4u);
    EXPECT_EQ(icon->mTransformation.GetPosition(), GE3DPoint(16.0f, 16.0f, 1.0f))
        << "its offset above the anchor";
    // The state expected after one 100 ms step. Scale, direction and frame are changed by Step
    // itself; the opacity is read from mDrawnOpacity once QueuedPass has run.
    struct StepCase
    {
        float scale;
        bool growing;
        uint64_t frame;
        float opacity; // as queued after the step
    };
    // Shrinking by 0.25 to 1, then growing back; fading in from 0.2 to 1 over 400 ms.
    const StepCase steps[] = {
        {1.75f, false, 1, 0.4f}, {1.5f, false, 2, 0.6f}, {1.25f, false, 3, 0.8f},
        {1.0f, true, 0, 1.0f},   {1.25f, true, 1, 1.0f}, {1.5f, true, 2, 1.0f},
        {1.75f, true, 3, 1.0f},  {2.0f, false, 0, 1.0f}, {1.75f, false, 1, 1.0f},
    };
    // The direction turns in the step that reaches a limit, not in the one after: the fourth step
    // lands on 1.0 with mGrowing already true, the eighth on 2.0 with it false again. The fade
    // adds 0.8 * 100 / 400 = 0.2 a step, so the opacity is 0.4 after the first step and stays at 1
    // from the fourth on.
    for (const StepCase& s : steps) {
        EXPECT_EQ(icon->Step(), keseOK) << "a duration of 0 never ends";
        EXPECT_FLOAT_EQ(icon->mScale, s.scale) << icon->mAge;
        EXPECT_EQ(icon->mGrowing, s.growing) << icon->mAge;
        EXPECT_EQ(icon->mFrame, s.frame) << icon->mAge;
        EXPECT_EQ(QueuedPass(*icon), 6u);
        EXPECT_FLOAT_EQ(icon->mDrawnOpacity, s.opacity) << icon->mAge;
    }
}

TEST_F(VHE3DIconTest, FrameTimerRoundsToTheNearestFrameAndAZeroFrameTimeHolds)
{
    mScene.mWorld.mSimulation.mTickLength = 160;
    VHE3DIcon* const icon = Placed(kIcon, GE3DPoint(16.0f, 16.0f, 0.0f));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Step(), keseOK);
    EXPECT_EQ(icon->mFrame, 2u) << "1.6 frame times are 2 frames";
    // Two frames use up 200 ms of a timer that holds 160, so it keeps the missing 40 ms as a
    // negative value.
    EXPECT_FLOAT_EQ(icon->mFrameTimer, -40.0f);
    mScene.mObject->mFrameTime[VHE3DIcon::kIconAnimation] = 0;
    VHE3DIcon* const held = Placed(kIcon, GE3DPoint(16.0f, 16.0f, 0.0f));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(held->Step(), keseOK);
    EXPECT_EQ(held->mFrame, 0u);
    EXPECT_EQ(QueuedPass(*held), 6u);
    // A frame time of 0 leaves nothing to divide the timer by, so the fraction between two frames
    // must come out as a plain 0.
    EXPECT_EQ(held->mDrawnFrameFraction, 0.0f);
}

TEST_F(VHE3DIconTest, TimedIconEndsAndEqualSizesDoNotPulse)
{
    VHE3DIcon* const icon = Placed(kTimedIcon, GE3DPoint(16.0f, 16.0f, 0.0f));
    ASSERT_NE(icon, nullptr);
    // Four steps make 400 ms, still short of the end. With equal sizes there is no range to pulse
    // in, so the scale has to hold at 2.0.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(icon->Step(), keseOK);
        EXPECT_EQ(icon->mScale, 2.0f);
    }
    EXPECT_EQ(icon->Step(), kVHEffectFinished) << "500 ms";
    // Step reports the end; queueing the icon after that still gives pass 6.
    EXPECT_EQ(QueuedPass(*icon), 6u);
    EXPECT_EQ(icon->mDrawnOpacity, 1.0f) << "no fade-in time: full at once";
}

TEST_F(VHE3DIconTest, PlacedIconsMoveBySetLocationAndUnitIconsFollowTheirUnit)
{
    VHE3DIcon* const placed = Placed(kIcon, GE3DPoint(16.0f, 16.0f, 0.0f));
    // SetLocation stores the new anchor and leaves the transformation alone. The next Step places
    // the icon there and adds its offset of 1, so z goes from 0 to 1.
    placed->SetLocation(GE3DPoint(10.0f, 12.0f, 0.0f));
    EXPECT_EQ(placed->mTransformation.GetPosition(), GE3DPoint(16.0f, 16.0f, 1.0f))
        << "at the next step";
    EXPECT_EQ(placed->Step(), keseOK);
    EXPECT_EQ(placed->mTransformation.GetPosition(), GE3DPoint(10.0f, 12.0f, 1.0f));

    VHE3DIcon* const onUnit = mScene.OnUnit<VHE3DIcon>(kIcon);
    ASSERT_NE(onUnit, nullptr);
    EXPECT_TRUE(onUnit->mFollowsUnit);
    // This must have no effect on an icon that follows its unit: after the step x and y are the
    // unit's, not 1.
    onUnit->SetLocation(GE3DPoint(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(onUnit->Step(), keseOK);
    GE3DPoint unit;
    mScene.mUnit->GetPosition(unit);
    const GE3DPoint at = onUnit->mTransformation.GetPosition();
    EXPECT_FLOAT_EQ(at.x, unit.x);
    EXPECT_FLOAT_EQ(at.y, unit.y);
    EXPECT_GE(at.z, unit.z + 1.0f) << "above the unit's effect height";
}

TEST_F(VHE3DIconTest, AnIconWaitsForItsUnitToBeBuiltWhenItsClassSaysSo)
{
    VHUnitClass* const unitClass = mScene.mUnit->GetUnitClass();
    const uint64_t roles = unitClass->mRoles;
    // The role is a bit number in a 64-bit mask, so the 1 is widened before the shift. The class
    // belongs to the unit and not to the icon, so its old mask is put back at the end.
    unitClass->mRoles |= uint64_t{1} << VHE3DIcon::kHidesIconUntilBuilt;
    VHE3DIcon* const icon = mScene.OnUnit<VHE3DIcon>(kTimedIcon);
    ASSERT_NE(icon, nullptr);
    // The same icon is queued in both rounds, so the unit's state has to be looked at when
    // queueing and not once when the icon is made.
    for (const bool built : {false, true}) {
        mScene.mUnit->mIsComplete = built;
        ESResult result = keseOK;
        EXPECT_EQ(QueuedPass(*icon, &result), built ? 6u : 0u);
        EXPECT_EQ(result, built ? keseOK : kVHEffectNotQueued);
    }
    unitClass->mRoles = roles;
}

TEST_F(VHE3DIconTest, DrawsTheAnimationModelFromTheQueuedState)
{
    GERecordingRasterizer rasterizer;
    rasterizer.Activate();
    rasterizer.ActivateRenderingSurface(0, nullptr, nullptr, 64, 48);
    // The rasterizer is local to this test, so the global pointer is cleared before it goes out of
    // scope.
    gRasterizer = &rasterizer;
    mScene.mObject->mModels[0] = mScene.mWorld.mBox;
    VHE3DIcon* const icon = Placed(kIcon, GE3DPoint(16.0f, 16.0f, 0.0f));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Step(), keseOK);
    EXPECT_EQ(QueuedPass(*icon), 6u);
    // Moves the live icon on after it was queued: the second step takes it to scale 1.5 and frame
    // 2 at the new place. The draw must still show the state queued after the first step, so
    // reading the live fields would fail the checks below.
    icon->mPlacedLocation = GE3DPoint(2.0f, 2.0f, 0.0f);
    EXPECT_EQ(icon->Step(), keseOK);
    // Drops the calls recorded so far, so that the counts below belong to DrawPass6 alone.
    rasterizer.ClearCalls();
    EXPECT_EQ(icon->DrawPass6(), keseOK);
    EXPECT_EQ(rasterizer.Count("Draw(GEModel)"), 1u);
    EXPECT_EQ(rasterizer.Last("SetBlending").mValues[0], 1.0) << "additive";
    EXPECT_EQ(mScene.mWorld.mBox->mPlacementTransformation.GetPosition(),
              GE3DPoint(16.0f, 16.0f, 1.0f))
        << "where it was queued";
    EXPECT_EQ(mScene.mWorld.mBox->mScale, 1.75f) << "the size queued, not the next step's";
    EXPECT_FLOAT_EQ(mScene.mWorld.mBox->mOpacity, 0.4f);
    EXPECT_EQ(mScene.mWorld.mBox->mCurrentFrame, 1u);
    EXPECT_EQ(mScene.mWorld.mBox->mNextFrame, 2u);
    mScene.mObject->mModels[0] = nullptr;
    gRasterizer = nullptr;
}

TEST_F(VHE3DIconTest, SavedRecordsRoundTrip)
{
    VHE3DIcon* const placed = Placed(kIcon, GE3DPoint(3.0f, 4.0f, 0.0f));
    VHE3DIcon* const onUnit = mScene.OnUnit<VHE3DIcon>(kIcon);
    auto* const goal = mScene.AtPoint<VHE3DGoal>(kGoalIcon, GE3DPoint(5.0f, 6.0f, 0.0f));
    ASSERT_TRUE(placed != nullptr && onUnit != nullptr && goal != nullptr);
    // Set before the step and still 1234 in the loaded record, so Step leaves the countdown as it
    // is.
    goal->mCountdown = 1234;
    for (VHEffect* const effect : std::vector<VHEffect*>{placed, onUnit, goal})
        EXPECT_EQ(effect->Step(), keseOK);
    // Each round trip gets a maker of blank effects of the matching class; the cast makes the
    // lambda return the base pointer.
    VHUnitEffectTest::ExpectRoundTrip(*placed,
                                      [] { return static_cast<VHEffect*>(new VHE3DIcon(2)); });
    VHUnitEffectTest::ExpectRoundTrip(*onUnit,
                                      [] { return static_cast<VHEffect*>(new VHE3DIcon(2)); });
    VHUnitEffectTest::ExpectRoundTrip(*goal,
                                      [] { return static_cast<VHEffect*>(new VHE3DGoal()); });
    VHE3DGoal loaded;
    ASSERT_EQ(VHParticleTest::LoadInto(loaded, VHParticleTest::Saved(*goal)), keseOK);
    EXPECT_EQ(loaded.mCountdown, 1234);
    EXPECT_EQ(loaded.mPlacedLocation, GE3DPoint(5.0f, 6.0f, 0.0f));
}

} // namespace
