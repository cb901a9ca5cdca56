// Explosion, fire and exhaust sprites on a unit without tag points of their kind: one part at the
// unit's place; the frame advance by the tick (frames skipped by long ticks, the end past the last
// frame, the fire's wrap), the fire's health threshold, the exhaust's turning, the queue passes
// and the drawn planes on the recording rasterizer, and the saved records.
#include "VHE2DExplosion.h"

#include <gtest/gtest.h>

#include <vector>

#include "DX7TestModels.h"
#include "GEModel.h"
#include "GERecordingRasterizer.h"
#include "VHEffectBatches.h"
#include "VHParticleTestSupport.h"
#include "VHRecordingSounds.h"
#include "VHDemoModels.h"
#include "VHSoundObject.h"
#include "VHUnit.h"
#include "VHUnitClassUpgrade.h"

namespace {

using namespace VHParticleTest;
using VHDbDataRoot::kExhaustTrail;
using VHDbDataRoot::kExplosion;
using VHDbDataRoot::kFire;
using VHEffectSoundTest::RecordingSounds;

class VHE2DExplosionTest : public ::testing::Test
{
protected:
    VHE2DExplosionTest() : mUpgrade(nullptr)
    {
        mUpgrade.mHitPoints = 100;
        mUpgrade.mScale = 1.0f;
        mUnit = new VHUnit();
        mUnit->Reference();
        mUnit->mHitPoints = 100;
        mUnit->mTileX = 16;
        mUnit->mTileY = 16;
        mUnit->mPlayerUnitClass = &mUpgrade;
    }
    ~VHE2DExplosionTest() override
    {
        mScene.mManager->ClearEffects();
        mUnit->mPlayerUnitClass = nullptr;
        mUnit->Release();
    }

    // An effect of a row made on the unit by the manager.
    template <class Kind>
    Kind* Make(long row)
    {
        VHEffectID id = 0;
        EXPECT_EQ(mScene.mManager->CreateUnitEffect(mUnit, mScene.Row(row), &id), keseOK);
        return dynamic_cast<Kind*>(mScene.mManager->GetEffect(id));
    }

    ParticleScene mScene;
    VHUnitClassUpgrade mUpgrade;
    VHUnit* mUnit = nullptr;
};

TEST_F(VHE2DExplosionTest, ExplosionPlaysOnceWithFramesSkippedByLongTicks)
{
    struct Case
    {
        unsigned long tick;
        std::vector<int64_t> frames; // after each step that continues; then the end
    };
    const Case cases[] = {
        {100, {1, 2, 3}},
        {60, {0, 1, 1, 2, 3, 3}}, // below the frame time the frame stays
        {250, {2}},               // 2.5 frames round to 2 (ties to even); 50 ms left over
        {350, {}},                // 3.5 frames round to 4: past the last frame at once
    };
    for (const Case& c : cases) {
        mScene.mClock.mTick = c.tick;
        VHE2DExplosion* const explosion = Make<VHE2DExplosion>(kExplosion);
        ASSERT_NE(explosion, nullptr);
        ASSERT_EQ(explosion->mParts.size(), 1u);
        EXPECT_EQ(explosion->mParts[0].mTagPoint, kVHEffectNoTagPoint);
        EXPECT_EQ(explosion->mParts[0].mPosition, GE3DPoint(16.5f, 16.5f, 0.0f));
        EXPECT_EQ(explosion->mRadius, 2.0f);
        for (size_t i = 0; i < c.frames.size(); ++i) {
            EXPECT_EQ(explosion->Step(), keseOK) << c.tick << " step " << i;
            EXPECT_EQ(explosion->mParts[0].mFrame, c.frames[i]) << c.tick << " step " << i;
        }
        EXPECT_EQ(explosion->Step(), kVHEffectFinished) << c.tick;
        EXPECT_TRUE(explosion->mParts[0].mDone);
        mScene.mManager->ClearEffects();
    }
    mScene.mClock.mTick = 250;
    VHE2DExplosion* const explosion = Make<VHE2DExplosion>(kExplosion);
    explosion->Step();
    EXPECT_EQ(explosion->mParts[0].mFrameTime, 50.0f);

    // Without a unit there are no parts, and the explosion ends at its first step.
    VHE2DExplosion lone(nullptr, mScene.Row(kExplosion));
    EXPECT_EQ(lone.SetUp(), keseOK);
    EXPECT_TRUE(lone.mParts.empty());
    EXPECT_EQ(lone.Step(), kVHEffectFinished);
}

TEST_F(VHE2DExplosionTest, FireBurnsAtOrBelowItsThresholdLoopsAndEndsOnRepairOrDeath)
{
    struct Case
    {
        int64_t hitPoints;
        ESResult step;
        ESResult queue;
    };
    const Case cases[] = {
        {50, keseOK, keseOK}, // exactly at the threshold: the first flame burns
        {1, keseOK, keseOK},
        {51, kVHEffectFinished, VHE2DFire::kNotBurning}, // repaired above it
        {0, kVHEffectFinished, VHE2DFire::kNotBurning},  // dead
    };
    for (const Case& c : cases) {
        mUnit->mHitPoints = c.hitPoints;
        VHE2DFire* const fire = Make<VHE2DFire>(kFire);
        ASSERT_NE(fire, nullptr);
        ASSERT_EQ(fire->mParts.size(), 1u);
        EXPECT_EQ(fire->mParts[0].mPosition.z, 1.0f) << "lifted by half the height";
        EXPECT_GE(fire->mParts[0].mFrame, 0);
        EXPECT_LE(fire->mParts[0].mFrame, 3);
        ESResult queued = keseOK;
        const unsigned long pass = QueuedPass(*fire, &queued);
        EXPECT_EQ(queued, c.queue) << c.hitPoints;
        EXPECT_EQ(pass, c.queue == keseOK ? 6u : 0u) << c.hitPoints;
        if (c.queue == keseOK) {
            EXPECT_EQ(fire->mLastShownPart, 0);
        }
        EXPECT_EQ(fire->Step(), c.step) << c.hitPoints;
        mScene.mManager->ClearEffects();
    }

    // The flames loop through the four frames.
    mUnit->mHitPoints = 10;
    VHE2DFire* const fire = Make<VHE2DFire>(kFire);
    const int64_t first = fire->mParts[0].mFrame;
    for (int64_t i = 1; i <= 8; ++i) {
        EXPECT_EQ(fire->Step(), keseOK);
        EXPECT_EQ(fire->mParts[0].mFrame, (first + i) % 4);
    }
    const std::vector<uint8_t> bytes = Saved(*fire);
    VHE2DFire loaded;
    ASSERT_EQ(LoadInto(loaded, bytes), keseOK);
    EXPECT_EQ(loaded.mParts.size(), 1u);
    EXPECT_EQ(loaded.mParts[0].mFrame, fire->mParts[0].mFrame);
    EXPECT_EQ(Saved(loaded), bytes);
}

TEST_F(VHE2DExplosionTest, FireBurnsAtEachFireTagPointOfItsUnitsModelByDamage)
{
    // The unit's graphic: the data root's model with three fire tag points.
    VHGraphicObject graphic;
    graphic.mMainModel = DX7LoadModel(VHDemoRoot::FireTagModel());
    graphic.LoadMedia();
    mUpgrade.mGraphic = &graphic;
    VHDbFake::ModelManager models;
    CreatePlaneModels();
    GERecordingRasterizer rasterizer;
    rasterizer.Activate();
    rasterizer.ActivateRenderingSurface(0, nullptr, nullptr, 64, 48);
    gRasterizer = &rasterizer;
    // The unit's place (16.5, 16.5, 0) and each tag point, lifted by half the fire's height.
    const GE3DPoint expected[3] = {
        {16.0f, 16.5f, 2.0f}, {17.0f, 16.5f, 2.0f}, {16.5f, 17.0f, 3.0f}};
    struct Case
    {
        int64_t hitPoints; // of 100; the fire burns at 50 or less
        int64_t lastShown; // (1 - health / 0.5) x 3 parts, rounded to nearest, ties to even
    };
    const Case cases[] = {{50, 0}, {40, 1}, {25, 2}, {10, 2}};
    for (const Case& c : cases) {
        mUnit->mHitPoints = c.hitPoints;
        VHE2DFire* const fire = Make<VHE2DFire>(kFire);
        ASSERT_NE(fire, nullptr);
        ASSERT_EQ(fire->mParts.size(), 3u);
        for (unsigned long i = 0; i < 3; ++i) {
            EXPECT_EQ(fire->mParts[i].mTagPoint, static_cast<int64_t>(i));
            EXPECT_EQ(fire->mParts[i].mPosition, expected[i]) << "part " << i;
        }
        EXPECT_EQ(QueuedPass(*fire), 6u) << c.hitPoints;
        EXPECT_EQ(fire->mLastShownPart, c.lastShown) << c.hitPoints;
        rasterizer.ClearCalls();
        EXPECT_EQ(fire->DrawPass6(), keseOK);
        EXPECT_EQ(rasterizer.Count("Draw(GEModel)"), static_cast<size_t>(c.lastShown + 1))
            << c.hitPoints;
        EXPECT_EQ(gEffect2DModel->mPlacementTransformation.GetPosition(), expected[c.lastShown])
            << "the last flame drawn, at " << c.hitPoints;
        mScene.mManager->ClearEffects();
    }
    VHReleaseEffectQueues();
    gRasterizer = nullptr;
    ReleasePlaneModels();
    mUpgrade.mGraphic = nullptr;
}

TEST_F(VHE2DExplosionTest, ExhaustTurnsOneTurnASecondWithinItsRangeAndEndsAfterItsAnimation)
{
    for (const unsigned long tick : {100ul, 250ul, 700ul, 1000ul}) {
        mScene.mClock.mTick = tick;
        VHE2DExhaustTrail* const exhaust = Make<VHE2DExhaustTrail>(kExhaustTrail);
        ASSERT_NE(exhaust, nullptr);
        const float sign = exhaust->mRotatesForward ? 1.0f : -1.0f;
        float previous = exhaust->mRotation;
        for (int i = 0; i < 12 && exhaust->mRotation == exhaust->mRotation; ++i) {
            exhaust->Step();
            EXPECT_GT(exhaust->mRotation, -3.14159265f) << tick;
            EXPECT_LE(exhaust->mRotation, 3.14159265f) << tick;
            float turned = (exhaust->mRotation - previous) * sign;
            if (turned < 0.0f)
                turned += 6.2831855f;
            EXPECT_NEAR(turned, std::fmod(tick / 1000.0f * 6.2831855f, 6.2831855f), 1e-4f) << tick;
            previous = exhaust->mRotation;
        }
        mScene.mManager->ClearEffects();
    }
    mScene.mClock.mTick = 100;
    VHE2DExhaustTrail* const exhaust = Make<VHE2DExhaustTrail>(kExhaustTrail);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(exhaust->Step(), keseOK);
    EXPECT_EQ(exhaust->Step(), kVHEffectFinished);
    EXPECT_EQ(QueuedPass(*exhaust), 5u);
    const std::vector<uint8_t> bytes = Saved(*exhaust);
    VHE2DExhaustTrail loaded;
    ASSERT_EQ(LoadInto(loaded, bytes), keseOK);
    EXPECT_EQ(loaded.mRotation, exhaust->mRotation);
    EXPECT_EQ(loaded.mRotatesForward, exhaust->mRotatesForward);
    EXPECT_EQ(Saved(loaded), bytes);
}

TEST_F(VHE2DExplosionTest, PassesDrawThePlaneAtEachPartWithTheDrawnFrameAndScale)
{
    VHDbFake::ModelManager models;
    CreatePlaneModels();
    GERecordingRasterizer rasterizer;
    rasterizer.Activate();
    rasterizer.ActivateRenderingSurface(0, nullptr, nullptr, 64, 48);
    gRasterizer = &rasterizer;
    {
        VHE2DExplosion* const explosion = Make<VHE2DExplosion>(kExplosion);
        ASSERT_NE(explosion, nullptr);
        explosion->Step();
        EXPECT_EQ(QueuedPass(*explosion), 6u);
        EXPECT_EQ(explosion->mParts[0].mDrawnFrame, 1);
        rasterizer.ClearCalls();
        EXPECT_EQ(explosion->DrawPass6(), keseOK);
        ASSERT_EQ(rasterizer.Count("Draw(GEModel)"), 1u);
        EXPECT_EQ(rasterizer.Last("SetBlending").mValues[0], 1.0);
        EXPECT_EQ(rasterizer.Last("SetBlending").mValues[1], 1.0);
        EXPECT_EQ(rasterizer.Last("SetAlphaTestingRefValue").mValues[0], 0.5);
        EXPECT_EQ(gEffect2DModel->mScale, 2.0f);
        EXPECT_EQ(gEffect2DModel->mPlacementTransformation.GetPosition(),
                  GE3DPoint(16.5f, 16.5f, 0.0f));

        // The exhaust's puffs grow with the frame: frame 2 of 4 gives 1 + 6 x 2 / 4 times.
        VHE2DExhaustTrail* const exhaust = Make<VHE2DExhaustTrail>(kExhaustTrail);
        exhaust->Step();
        exhaust->Step();
        QueuedPass(*exhaust);
        rasterizer.ClearCalls();
        EXPECT_EQ(exhaust->DrawPass5(), keseOK);
        EXPECT_EQ(rasterizer.Count("Draw(GEModel)"), 1u);
        EXPECT_EQ(gEffect2DModel->mScale, 4.0f);
        EXPECT_EQ(rasterizer.Last("SetBlending").mValues[0], 4.0);
        mScene.mManager->ClearEffects();
    }
    gRasterizer = nullptr;
    ReleasePlaneModels();
}

TEST_F(VHE2DExplosionTest, ExplosionSoundsItsFirstFrameAtOnceAndFollowsItsFrames)
{
    RecordingSounds sounds;
    VHSoundObject first;
    first.mSampleId = 7;
    first.mVolume = 1.0f;
    VHSoundObject second;
    second.mSampleId = 8;
    second.mVolume = 1.0f;
    VHGraphicObject& object = *mScene.mGraphicObject;
    object.mSound1[0] = &first;
    object.mSound1Frame[0] = 0;
    object.mSound2[0] = &second;
    object.mSound2Frame[0] = 2;
    mScene.mClock.mTick = 60;
    {
        VHE2DExplosion* const explosion = Make<VHE2DExplosion>(kExplosion);
        ASSERT_NE(explosion, nullptr);
        struct Case
        {
            int64_t frame;
            size_t started; // instances started so far
            size_t stopped;
            int updates;
        };
        const Case cases[] = {
            {0, 1, 0, 0}, // the first step sounds frame 0 although the frame did not change
            {1, 1, 0, 0}, // frame 1 starts nothing; the changed frame is not a follow-up
            {1, 1, 0, 1}, // the same frame: the playing instance follows the place
            {2, 2, 1, 1}, // frame 2 starts the second sound and stops the first
        };
        for (const Case& c : cases) {
            EXPECT_EQ(explosion->Step(), keseOK);
            EXPECT_EQ(explosion->mParts[0].mFrame, c.frame);
            EXPECT_EQ(sounds.mStarted.size(), c.started) << c.frame;
            EXPECT_EQ(sounds.mStopped.size(), c.stopped) << c.frame;
            EXPECT_EQ(sounds.mUpdates, c.updates) << c.frame;
            EXPECT_EQ(explosion->mSound, sounds.mStarted.back());
        }
        EXPECT_EQ(sounds.mStarted[0]->mSound, 7);
        EXPECT_EQ(sounds.mStarted[1]->mSound, 8);
        // The held instance: the manager's reference and the explosion's own.
        EXPECT_EQ(explosion->mSound->GetReferenceCount(), 2);
        EXPECT_EQ(sounds.mStarted[0]->GetReferenceCount(), 1) << "the first was let go";
        mScene.mManager->ClearEffects();
    }
    // Destroyed, the explosion stops its sound and lets it go.
    ASSERT_EQ(sounds.mStopped.size(), 2u);
    EXPECT_EQ(sounds.mStopped[1], sounds.mStarted[1]);
    EXPECT_EQ(sounds.mStarted[1]->GetReferenceCount(), 1);
    object.mSound1[0] = nullptr;
    object.mSound2[0] = nullptr;
}

} // namespace
