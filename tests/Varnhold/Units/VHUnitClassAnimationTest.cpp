// Animation and unit sound: frames advance by the tick, speed-scaled walks, rests, one-shots,
// idle swaps, the renderer's blend, frame sounds and the refresh of a playing sound.
#include <gtest/gtest.h>

#include <cmath>

#include "VHSoundObject.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;
using VHDbDataRoot::kFixtureHouse;
using VHDbDataRoot::kFixtureSwordsman;

constexpr long kWalk = 13;

class VHUnitClassAnimationTest : public ::testing::Test
{
protected:
    VHUnitClassAnimationTest()
        : mWorld(64), mUnit(mWorld.Make(kFixtureSwordsman, 1, 64.5f, 64.5f)), mGraphic(mUnit)
    {
        mUnit->mAnimation = kWalk;
    }

    long Animate() { return mUnit->mUnitClass->Animate(mUnit); }
    unsigned long Frame() const { return mUnit->mPhysicalModel.mFrame; }

    DrivenSimulation mSimulation;
    RecordingPresentation mPresentation;
    FixtureClasses mClasses;
    UnitWorld mWorld;
    VHComplexUnit* mUnit;
    TestGraphic mGraphic;
};

TEST_F(VHUnitClassAnimationTest, FramesAdvanceByTheTickAndKeepTheRemainder)
{
    struct Case
    {
        long frameTime, tick, hold;
        bool loops;
        long first, last, start;
        long advanced, frame, kept;
        bool finished;
    } cases[] = {
        // 100 ms frames under a 250 ms tick: two frames, 50 ms kept.
        {100, 250, 0, true, 0, 9, 0, 2, 2, 50, false},
        {100, 50, 0, true, 0, 9, 4, 0, 4, 50, false},
        // A looping animation without a rest wraps; with one it finishes on its first frame.
        {100, 100, 0, true, 2, 5, 5, 1, 2, 0, false},
        {100, 100, 300, true, 2, 5, 5, 1, 2, 0, true},
        {100, 300, 0, true, 2, 5, 4, 3, 3, 0, false},
        // A one-shot advances while frames are left and stops on its last frame.
        {100, 200, 0, false, 0, 3, 1, 2, 3, 0, false},
        {100, 300, 0, false, 0, 3, 2, 3, 3, 0, true},
        // A frame time of 0 advances one frame a tick.
        {0, 100, 0, true, 0, 9, 3, 1, 4, 0, false},
    };
    for (const Case& c : cases) {
        mGraphic.Slot(kWalk, c.first, c.last, c.frameTime, c.hold, c.loops);
        mSimulation.mTickLength = static_cast<unsigned long>(c.tick);
        mUnit->mPhysicalModel.mFrame = static_cast<unsigned long>(c.start);
        mUnit->mAnimationCounter = 0;
        mUnit->mAnimationFlag = false;
        EXPECT_EQ(Animate(), c.advanced) << c.frameTime << " " << c.tick << " " << c.start;
        EXPECT_EQ(Frame(), static_cast<unsigned long>(c.frame)) << c.start;
        EXPECT_EQ(mUnit->mAnimationCounter, c.kept) << c.start;
        EXPECT_EQ(mUnit->mAnimationFlag, c.finished) << c.start;
    }
}

TEST_F(VHUnitClassAnimationTest, SpeedScaledFramesPlayFasterWhenMovingAndAtHalfSpeedStanding)
{
    // The swordsman's maximum velocity is 3; 100 ms frames, ticks of 100 ms.
    struct Case
    {
        float velocity;
        long ticks;
        long frame;
    } cases[] = {
        {6.0f, 1, 2},                // twice the maximum: 50 ms a frame
        {3.0f, 1, 1},                // the maximum: 100 ms
        {0.0f, 1, 0},                // standing: 200 ms
        {0.0f, 2, 1}, {12.0f, 1, 4}, // four times: 25 ms
    };
    mGraphic.Slot(kWalk, 0, 9, 100, 0, true, true);
    for (const Case& c : cases) {
        mUnit->mVelocity = c.velocity;
        mUnit->mPhysicalModel.mFrame = 0;
        mUnit->mAnimationCounter = 0;
        for (long i = 0; i < c.ticks; ++i)
            Animate();
        EXPECT_EQ(Frame(), static_cast<unsigned long>(c.frame)) << c.velocity << " " << c.ticks;
    }
}

TEST_F(VHUnitClassAnimationTest, AnImmobileClassPlaysAtHalfSpeedWithoutNaN)
{
    VHComplexUnit* const house = mWorld.Make(kFixtureHouse, 1, 56.5f, 56.5f);
    ASSERT_EQ(house->mUnitClass->mMaxVelocity, 0.0f);
    ASSERT_EQ(house->mUnitClass->mMaxAngularVelocity, 0.0f);
    TestGraphic graphic(house);
    graphic.Slot(0, 0, 5, 100, 0, true, true);
    house->mAnimation = 0;
    EXPECT_EQ(house->mUnitClass->Animate(house), 0);
    EXPECT_EQ(house->mAnimationCounter, 100);
    EXPECT_TRUE(std::isfinite(house->mAnimationValue));
    EXPECT_FLOAT_EQ(house->mAnimationValue, 0.5f);
    EXPECT_EQ(house->mUnitClass->Animate(house), 1);
    EXPECT_EQ(house->mPhysicalModel.mFrame, 1u);
    EXPECT_EQ(house->mAnimationCounter, 0);
}

TEST_F(VHUnitClassAnimationTest, AFinishedLoopRestsForItsHoldTimeThenStartsAgain)
{
    mGraphic.Slot(kWalk, 2, 5, 100, 300, true);
    mUnit->mPhysicalModel.mFrame = 4;
    mUnit->mAnimationFlag = true;
    mUnit->mAnimationCounter = 0;
    const long draws = mSimulation.mDraws;
    EXPECT_EQ(Animate(), 0);
    EXPECT_EQ(Animate(), 0);
    EXPECT_TRUE(mUnit->mAnimationFlag);
    EXPECT_EQ(Frame(), 4u);
    EXPECT_EQ(Animate(), 0);
    EXPECT_FALSE(mUnit->mAnimationFlag);
    EXPECT_EQ(Frame(), 2u);
    EXPECT_EQ(mUnit->mAnimationCounter, 0);
    EXPECT_EQ(mSimulation.mDraws, draws); // only idle animations draw
}

TEST_F(VHUnitClassAnimationTest, AFinishedOneShotStaysOnItsLastFrameAndStopsItsSound)
{
    RecordingSounds sounds;
    VHSoundObject sound;
    sound.mSampleId = 7;
    sound.mLooping = true;
    mGraphic.Slot(kWalk, 0, 3, 100, 0, false);
    mGraphic.mObject.mSound1[kWalk] = &sound;
    mGraphic.mObject.mSound1Frame[kWalk] = 2;
    mUnit->mPhysicalModel.mFrame = 1;
    Animate();
    ASSERT_EQ(sounds.mNodes.size(), 1u);
    EXPECT_EQ(sounds.mNodes[0]->mSample, 7u);
    EXPECT_EQ(mUnit->mSound, sounds.mNodes[0]);
    Animate();
    Animate();
    EXPECT_TRUE(mUnit->mAnimationFlag);
    EXPECT_EQ(Frame(), 3u);
    EXPECT_EQ(mUnit->mSound, nullptr);
    EXPECT_TRUE(sounds.mNodes[0]->mStopped);
    for (long i = 0; i < 5; ++i)
        EXPECT_EQ(Animate(), 0);
    EXPECT_EQ(Frame(), 3u);
}

TEST_F(VHUnitClassAnimationTest, IdleAnimationsSwapByTheSimulationsGenerator)
{
    for (const bool overWalls : {false, true}) {
        mUnit->mPlayerUnitClass->mCanFireOverWalls = overWalls;
        bool sawAlternate = false;
        for (long i = 0; i < 20; ++i) {
            const long slot = i % 2 == 0 ? 7 : 8;
            mGraphic.Slot(7, 0, 3, 100, 0, true);
            mGraphic.Slot(8, 4, 7, 100, 0, true);
            mUnit->mAnimation = overWalls ? 7 : slot;
            mUnit->mAnimationFlag = true;
            mUnit->mAnimationCounter = 0;
            const long draws = mSimulation.mDraws;
            EXPECT_EQ(Animate(), 0);
            EXPECT_EQ(mSimulation.mDraws, draws + 1);
            EXPECT_FALSE(mUnit->mAnimationFlag);
            ASSERT_TRUE(mUnit->mAnimation == 7 || mUnit->mAnimation == 8);
            EXPECT_EQ(Frame(), mUnit->mAnimation == 7 ? 0u : 4u);
            sawAlternate = sawAlternate || mUnit->mAnimation == 8;
        }
        // A unit that fires over walls has no second idle animation.
        EXPECT_EQ(sawAlternate, !overWalls);
    }
}

TEST_F(VHUnitClassAnimationTest, TheRendererBlendsTowardTheNextFrameOrTheNextPair)
{
    struct Case
    {
        long first, last;
        bool loops, paired;
        long frame, counter;
        long blend;
        float fraction;
    } cases[] = {
        {0, 9, true, false, 3, 50, 4, 0.5f},
        {0, 9, true, false, 9, 0, 0, 0.0f},
        {0, 9, false, false, 9, 0, 9, 0.0f},
        {4, 4, true, false, 4, 25, 4, 0.25f},
        // Pairs: two ahead, half the fraction, plus a half on the odd frames of a pair.
        {0, 9, true, true, 2, 50, 4, 0.25f},
        {0, 9, true, true, 3, 50, 5, 0.75f},
        {0, 9, true, true, 8, 0, 0, 0.0f},  // even count, looping: the next pair is the first
        {0, 8, true, true, 7, 0, 8, 0.5f},  // odd count: the last frame
        {0, 8, true, true, 8, 50, 0, 0.5f}, // the last frame of an odd count keeps the fraction
    };
    mSimulation.mTickLength = 0;
    for (const Case& c : cases) {
        mGraphic.Slot(kWalk, c.first, c.last, 100, 0, c.loops, false, c.paired);
        mUnit->mPhysicalModel.mFrame = static_cast<unsigned long>(c.frame);
        mUnit->mAnimationCounter = c.counter;
        Animate();
        EXPECT_EQ(mUnit->mNextFrame, c.blend) << c.frame << " " << c.paired;
        EXPECT_FLOAT_EQ(mUnit->mAnimationValue, c.fraction) << c.frame << " " << c.paired;
    }
}

TEST_F(VHUnitClassAnimationTest, ALoopingFrameSoundFollowsTheUnitInsteadOfStartingAgain)
{
    RecordingSounds sounds;
    VHSoundObject sound;
    sound.mSampleId = 3;
    sound.mLooping = true;
    sound.mVolume = 0.8f;
    mGraphic.Slot(kWalk, 0, 1, 100, 0, true);
    mGraphic.mObject.mSound1[kWalk] = &sound;
    mGraphic.mObject.mSound1Frame[kWalk] = 1;
    mUnit->mPhysicalModel.mFrame = 0;
    Animate(); // frame 1: starts
    Animate(); // frame 0
    Animate(); // frame 1 again: the looping instance of the same sample goes on
    ASSERT_EQ(sounds.mNodes.size(), 1u);
    EXPECT_EQ(sounds.mNodes[0]->mUpdates, 1);
    EXPECT_FALSE(sounds.mNodes[0]->mStopped);
    // A one-shot sample starts anew each time.
    sound.mLooping = false;
    mUnit->ReleaseSound();
    Animate(); // frame 0
    Animate(); // frame 1: a new instance
    Animate(); // frame 0
    Animate(); // frame 1: the instance before stops, another starts
    EXPECT_EQ(sounds.mNodes.size(), 3u);
    EXPECT_TRUE(sounds.mNodes[1]->mStopped);
}

TEST_F(VHUnitClassAnimationTest, PlayingSoundsAreRefreshedEveryThirdTickByUnitId)
{
    RecordingSounds sounds;
    VHSoundObject sound;
    sound.mSampleId = 4;
    sound.mLooping = true;
    mGraphic.Slot(kWalk, 0, 3, 100, 0, true);
    mGraphic.mObject.mSound2[kWalk] = &sound;
    mGraphic.mObject.mSound2Frame[kWalk] = 1;
    mUnit->mPhysicalModel.mFrame = 0;
    Animate();
    ASSERT_NE(mUnit->mSound, nullptr);
    RecordingSounds::Node* const node = sounds.mNodes.back();
    const unsigned long id = static_cast<unsigned long>(mUnit->mUnitID);
    struct Case
    {
        unsigned long tick;
        bool inView;
        bool refreshed;
    } cases[] = {
        {id % 3 + 3, true, true},    // the unit's third of the ticks, in view
        {id % 3 + 4, true, false},   // another unit's tick
        {id % 21 + 3, false, false}, // the unit's tick, out of view
        {id % 21 + 21, false, true}, // its twenty-first tick even out of view
    };
    for (const Case& c : cases) {
        mSimulation.mTickCount = c.tick;
        mPresentation.mModelInView = c.inView;
        const long before = node->mUpdates;
        mUnit->mUnitClass->RefreshSound(mUnit);
        EXPECT_EQ(node->mUpdates - before, c.refreshed ? 1 : 0) << c.tick << " " << c.inView;
    }
}

} // namespace
