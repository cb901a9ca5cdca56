// Flying model projectiles and pulse cannon balls: a flight lasting seven to nine eighths of its
// duration along its line, a flight whose ends coincide, the cannon ball's throbbing by progress
// band and its burst to progress 1.5, the queue passes and the saved records.
#include "VHE3DLinearProjectile.h"

#include <gtest/gtest.h>

#include <vector>

#include "VHParticleTestSupport.h"
#include "VHUnit.h"

namespace {

using namespace VHParticleTest;
using VHDbDataRoot::kModelProjectile;
using VHDbDataRoot::kPulseCannonBall;

class VHE3DLinearProjectileTest : public ::testing::Test
{
protected:
    // Makes the projectile through the manager's two-point factory and finds it again by its id.
    // The factory works on copies of the ends, as the parameters are const. The cast gives null
    // for an effect of another class.
    VHE3DLinearProjectile* Fly(const GE3DPoint& from, const GE3DPoint& to)
    {
        GE3DPoint a = from;
        GE3DPoint b = to;
        VHEffectID id = 0;
        EXPECT_EQ(mScene.mManager->CreateEffectBetween(a, b, mScene.Row(kModelProjectile), &id),
                  keseOK);
        return dynamic_cast<VHE3DLinearProjectile*>(mScene.mManager->GetEffect(id));
    }

    ParticleScene mScene;
};

TEST_F(VHE3DLinearProjectileTest, FlightLastsSevenToNineEighthsOfItsDurationAlongItsLine)
{
    // The second target equals the start, so the line has no length: x must stay 16 while the
    // flight still takes its time and ends.
    for (const GE3DPoint& to : {GE3DPoint(20.0f, 16.0f, 1.0f), GE3DPoint(16.0f, 16.0f, 1.0f)}) {
        VHE3DLinearProjectile* const shot = Fly(GE3DPoint(16.0f, 16.0f, 1.0f), to);
        ASSERT_NE(shot, nullptr);
        // The speed is progress per millisecond: 7/8 and 9/8 of a 1000 ms duration are 875 and
        // 1125 ms.
        EXPECT_GE(shot->mSpeed, 1.0f / 1125.0f);
        EXPECT_LE(shot->mSpeed, 1.0f / 875.0f);
        EXPECT_EQ(shot->mRadius, 1.0f);
        EXPECT_EQ(QueuedPass(*shot), 5u);
        unsigned long ticks = 0;
        // The limit of 20 stops the loop should the flight never end. The finishing step is not
        // counted, hence ticks + 1 below: a flight of 875 ms ends in the 9th step, one of 1125 ms
        // in the 12th.
        while (ticks < 20 && shot->Step() == keseOK) {
            ++ticks;
            const GE3DPoint at = shot->mTransformation.GetPosition();
            EXPECT_NEAR(at.x, 16.0f + shot->mProgress * (to.x - 16.0f), 1e-5f);
            EXPECT_EQ(at.y, 16.0f);
        }
        // Ended at the first tick past the flight time: after 900 to 1200 ms.
        EXPECT_GE(ticks + 1, 9u);
        EXPECT_LE(ticks + 1, 12u);
        // The last step can overshoot, as in 900 / 875 = 1.03, yet the progress is held at 1.
        EXPECT_EQ(shot->mProgress, 1.0f);
        mScene.mManager->ClearEffects();
    }

    VHE3DLinearProjectile* const shot =
        Fly(GE3DPoint(16.0f, 16.0f, 1.0f), GE3DPoint(18.0f, 16.0f, 1.0f));
    shot->Step();
    const std::vector<uint8_t> bytes = Saved(*shot);
    VHE3DLinearProjectile loaded;
    ASSERT_EQ(LoadInto(loaded, bytes), keseOK);
    EXPECT_EQ(loaded.mProgress, shot->mProgress);
    EXPECT_EQ(loaded.mSpeed, shot->mSpeed);
    // The direction is the whole way from start to target, 18 - 16 = 2, not a vector of length 1.
    EXPECT_EQ(loaded.mPath.mDirection, GEVector(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(Saved(loaded), bytes);
}

TEST_F(VHE3DLinearProjectileTest, CannonBallThrobsInFlightAndBurstsToProgressOneAndAHalf)
{
    // Made directly and not through the manager, so the test calls SetUp itself. Without a unit
    // the line starts at the origin.
    VHE3DPulseCannonBall ball(nullptr, GE3DPoint(10.0f, 0.0f, 0.0f), mScene.Row(kPulseCannonBall),
                              VHE3DPulseCannonBall::kEffectType, 1);
    ASSERT_EQ(ball.SetUp(), keseOK);
    EXPECT_NEAR(ball.mSpeed, 0.001f, 1e-8f) << "1000 hundredths of a unit per second over 10";
    EXPECT_EQ(ball.mCoreScale, 1.0f);
    EXPECT_EQ(ball.mHaloScale, 0.1f);
    struct Case
    {
        float progress;
        ESResult result;
        float core, halo;
    };
    // In flight the core alternates between 1.0 and 1.25 by tenths of progress; 0.1 and 1.0 still
    // count with the tenth below. Past 1 the core doubles each tenth from 2 to 32 while the halo
    // falls from 2.0 to 0.1.
    const Case cases[] = {
        {0.05f, keseOK, 1.0f, 0.1f},
        {0.1f, keseOK, 1.0f, 0.1f},
        {0.15f, keseOK, 1.25f, 0.1f},
        {0.25f, keseOK, 1.0f, 0.1f},
        {0.35f, keseOK, 1.25f, 0.1f},
        {0.95f, keseOK, 1.25f, 0.1f},
        {1.0f, keseOK, 1.25f, 0.1f},
        {1.05f, keseOK, 2.0f, 2.0f},
        {1.15f, keseOK, 4.0f, 1.5f},
        {1.25f, keseOK, 8.0f, 1.0f},
        {1.35f, keseOK, 16.0f, 0.5f},
        {1.45f, keseOK, 32.0f, 0.1f},
        {1.5f, kVHEffectFinished, 32.0f, 0.1f},
    };
    // With a tick of 0 a step adds no progress, so each case is judged at the progress it sets. A
    // 100 ms tick would add 0.1 and reach the next band.
    mScene.mClock.mTick = 0;
    for (const Case& c : cases) {
        ball.mProgress = c.progress;
        EXPECT_EQ(ball.Step(), c.result) << c.progress;
        EXPECT_EQ(ball.mCoreScale, c.core) << c.progress;
        EXPECT_EQ(ball.mHaloScale, c.halo) << c.progress;
    }
    // In flight the ball moves along its line; in the burst it stays at the target.
    ball.mProgress = 0.5f;
    ball.Step();
    EXPECT_EQ(ball.mTransformation.GetPosition(), GE3DPoint(5.0f, 0.0f, 0.0f));
    // A burst step does not place the ball: it stays at (5, 0, 0), where the flight step at
    // progress 0.5 left it.
    ball.mProgress = 1.2f;
    ball.Step();
    EXPECT_EQ(ball.mTransformation.GetPosition(), GE3DPoint(5.0f, 0.0f, 0.0f));

    // Saved in the burst, when both scales differ from those after SetUp, so a scale missing from
    // the record would show.
    const std::vector<uint8_t> bytes = Saved(ball);
    VHE3DPulseCannonBall loaded(VHE3DPulseCannonBall::kEffectType);
    ASSERT_EQ(LoadInto(loaded, bytes), keseOK);
    EXPECT_EQ(loaded.mCoreScale, ball.mCoreScale);
    EXPECT_EQ(loaded.mHaloScale, ball.mHaloScale);
    EXPECT_EQ(Saved(loaded), bytes);

    // The point factory refuses a unit without a complex part.
    VHUnit* const unit = new VHUnit();
    // The test holds its own reference across the refused call and gives it back with Release.
    unit->Reference();
    GE3DPoint target(16.0f, 16.0f, 0.0f);
    VHEffectID id = 0;
    EXPECT_EQ(mScene.mManager->CreateEffect(unit, target, mScene.Row(kPulseCannonBall), &id),
              kVHEffectNotQueued);
    unit->Release();
}

} // namespace
