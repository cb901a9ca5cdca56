// Lightning and linear projectile sprites: the bolt's one pass through its animation raised above
// its point, drawn on frames 0 and 2 only (never when its animation starts at frame 5); the
// projectile's speed from mDuration, its looping frames, its end past progress 1, a speed of 0
// that never ends, the factories' refusals and the saved line written twice.
#include "VHE2DLightning.h"

#include <gtest/gtest.h>

#include <vector>

#include "GEModel.h"
#include "GERecordingRasterizer.h"
#include "VHEffectBatches.h"
#include "VHParticleTestSupport.h"
#include "VHUnit.h"

namespace {

using namespace VHParticleTest;
using VHDbDataRoot::kLateLightning;
using VHDbDataRoot::kLightning;
using VHDbDataRoot::kSpriteProjectile;
using VHDbDataRoot::kStillSpriteProjectile;

class VHE2DLightningTest : public ::testing::Test
{
protected:
    VHE2DLightningTest()
    {
        CreatePlaneModels();
        mRasterizer.Activate();
        mRasterizer.ActivateRenderingSurface(0, nullptr, nullptr, 64, 48);
        gRasterizer = &mRasterizer;
    }
    ~VHE2DLightningTest() override
    {
        mScene.mManager->ClearEffects();
        gRasterizer = nullptr;
        ReleasePlaneModels();
    }

    // Queued and drawn: the number of planes drawn.
    unsigned long Drawn(VHEffect& effect)
    {
        VHEffectQueue queues[kVHEffectQueueCount];
        EXPECT_EQ(effect.Queue(queues), keseOK);
        mRasterizer.ClearCalls();
        EXPECT_EQ(effect.DrawPass6(), keseOK);
        return mRasterizer.Count("Draw(GEModel)");
    }

    ParticleScene mScene;
    VHDbFake::ModelManager mModels;
    GERecordingRasterizer mRasterizer;
};

TEST_F(VHE2DLightningTest, BoltPlaysOnceAndShowsOnFramesZeroAndTwoOnly)
{
    struct Case
    {
        long row;
        std::vector<unsigned long> drawn; // planes drawn at frames first, first + 1, ...
    };
    const Case cases[] = {
        {kLightning, {1, 0, 1, 0}},
        {kLateLightning, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        GE3DPoint at(16.0f, 16.0f, 1.0f);
        VHEffectID id = 0;
        ASSERT_EQ(mScene.mManager->CreatePlacedEffect(at, mScene.Row(c.row), &id), keseOK);
        VHE2DLightning* const bolt = dynamic_cast<VHE2DLightning*>(mScene.mManager->GetEffect(id));
        ASSERT_NE(bolt, nullptr);
        EXPECT_EQ(bolt->mPosition, GE3DPoint(16.0f, 16.0f, 2.0f)) << "raised by half its height";
        for (size_t i = 0; i < c.drawn.size(); ++i) {
            EXPECT_EQ(Drawn(*bolt), c.drawn[i]) << c.row << " frame " << bolt->mFrame;
            EXPECT_EQ(bolt->Step(), i + 1 < c.drawn.size() ? keseOK : kVHEffectFinished)
                << c.row << " step " << i;
        }
        mScene.mManager->ClearEffects();
    }

    // A bolt on a unit without a complex part stands at the origin, raised.
    VHUnit* const unit = new VHUnit();
    unit->Reference();
    unit->mTileX = unit->mTileY = 16;
    VHE2DLightning onUnit(unit, mScene.Row(kLightning));
    EXPECT_EQ(onUnit.SetUp(), keseOK);
    EXPECT_EQ(onUnit.mPosition, GE3DPoint(0.0f, 0.0f, 1.0f));
    const std::vector<uint8_t> bytes = Saved(onUnit);
    VHE2DLightning loaded;
    ASSERT_EQ(LoadInto(loaded, bytes), keseOK);
    EXPECT_EQ(Saved(loaded), bytes);
    unit->Release();
}

TEST_F(VHE2DLightningTest, ProjectileFliesAtItsSpeedLoopsItsFramesAndEndsPastItsTarget)
{
    VHE2DLinearProjectile shot(nullptr, GE3DPoint(17.0f, 16.0f, 1.0f),
                               mScene.Row(kSpriteProjectile));
    shot.mStart = GE3DPoint(16.0f, 16.0f, 1.0f);
    shot.mTravel = GEVector(1.0f, 0.0f, 0.0f);
    ASSERT_EQ(shot.SetUp(), keseOK);
    EXPECT_NEAR(shot.mSpeed, 0.001f, 1e-9f) << "100 x 0.00001 units per ms over 1 unit";
    int steps = 0;
    while (shot.Step() == keseOK && steps < 20) {
        ++steps;
        EXPECT_NEAR(shot.mPosition.x, 16.0f + shot.mProgress, 1e-5f);
        EXPECT_EQ(shot.mFrame, static_cast<uint64_t>(steps % 4)) << "the animation loops";
    }
    // 0.1 a tick: the summed progress passes 1 after ten or eleven ticks.
    EXPECT_GE(steps, 9);
    EXPECT_LE(steps, 10);
    EXPECT_GT(shot.mProgress, 1.0f);
    EXPECT_EQ(Drawn(shot), 1u);

    VHE2DLinearProjectile still(nullptr, GE3DPoint(17.0f, 16.0f, 1.0f),
                                mScene.Row(kStillSpriteProjectile));
    still.mStart = GE3DPoint(16.0f, 16.0f, 1.0f);
    still.mTravel = GEVector(1.0f, 0.0f, 0.0f);
    ASSERT_EQ(still.SetUp(), keseOK);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(still.Step(), keseOK);
    EXPECT_EQ(still.mPosition, GE3DPoint(16.0f, 16.0f, 1.0f));
}

TEST_F(VHE2DLightningTest,
       ProjectileFactoriesRefuseShootersWithoutComplexPartsAndLinesAreSavedTwice)
{
    VHUnit* const unit = new VHUnit();
    unit->Reference();
    VHEffectID id = 0;
    EXPECT_EQ(
        mScene.mManager->CreateEffectBetweenUnits(unit, unit, mScene.Row(kSpriteProjectile), &id),
        kVHEffectNotQueued);
    GE3DPoint point(16.0f, 16.0f, 0.0f);
    EXPECT_EQ(mScene.mManager->CreateEffect(unit, point, mScene.Row(kSpriteProjectile), &id),
              kVHEffectNotQueued);
    EXPECT_EQ(mScene.mManager->GetEffectCount(), 0u);
    unit->Release();

    VHE2DLinearProjectile shot(nullptr, GE3DPoint(18.0f, 16.0f, 1.0f),
                               mScene.Row(kSpriteProjectile));
    shot.mStart = GE3DPoint(16.0f, 16.0f, 1.0f);
    shot.mTravel = GEVector(2.0f, 0.0f, 0.0f);
    ASSERT_EQ(shot.SetUp(), keseOK);
    shot.Step();
    const std::vector<uint8_t> bytes = Saved(shot);
    // After the sprite data: progress, speed, the line, timer, frame and the line again.
    const size_t own = 4 + 4 + 24 + 4 + 4 + 24;
    ASSERT_GT(bytes.size(), own);
    const size_t line = bytes.size() - 24;
    EXPECT_TRUE(std::equal(bytes.begin() + static_cast<long>(line), bytes.end(),
                           bytes.begin() + static_cast<long>(line - 32)));
    VHE2DLinearProjectile loaded;
    ASSERT_EQ(LoadInto(loaded, bytes), keseOK);
    EXPECT_EQ(loaded.mStart, shot.mStart);
    EXPECT_EQ(loaded.mTravel, shot.mTravel);
    EXPECT_EQ(loaded.mProgress, shot.mProgress);
    EXPECT_EQ(Saved(loaded), bytes);
}

} // namespace
