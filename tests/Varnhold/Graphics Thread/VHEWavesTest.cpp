// Pulse, shock and blast waves: the registries each class is made from, the step and end rules
// (the pulse wave dipping when its unit is hit, the flare looping on its unit), the shockwave's
// easing and start point, the blast wave's floor, the queue pass with its drawn fields, the
// additive draw and the saved records.
#include "VHEWaves.h"

#include <gtest/gtest.h>

#include <vector>

#include "GEModel.h"
#include "GERecordingRasterizer.h"
#include "VHEffectBatches.h"
#include "VHParticleTestSupport.h"
#include "VHUnitEffectTestSupport.h"

namespace {

using VHDbDataRoot::kBlastWave;
using VHDbDataRoot::kPlasmaPulse;
using VHDbDataRoot::kPulseWave;
using VHDbDataRoot::kShockwave;
using VHDbDataRoot::kShrinkingBlastWave;
using VHDbDataRoot::kShrinkingShockwave;
using VHParticleTest::LoadInto;
using VHParticleTest::QueuedPass;
using VHParticleTest::Saved;

// The members are built in the order they are declared, mModels and then mScene, and the
// constructor body makes the plane models last. The destructor body runs before either member is
// destroyed, so effects and planes go while the scene and the model manager still exist. Keep the
// two fields in this order.
class VHEWavesTest : public ::testing::Test
{
protected:
    VHEWavesTest() { CreatePlaneModels(); }
    ~VHEWavesTest() override
    {
        // Effects go before the planes because an effect keeps a pointer to its plane, as mModel
        // does in the draw test.
        mScene.mManager->ClearEffects();
        // The draw test points this global at a rasterizer on its own stack, so it is reset here
        // and no later test inherits that pointer.
        gRasterizer = nullptr;
        ReleasePlaneModels();
    }

    VHDbFake::ModelManager mModels;
    VHUnitEffectTest::UnitEffectScene mScene;
};

TEST_F(VHEWavesTest, EachClassComesFromItsRegistries)
{
    struct Case
    {
        long row;
        long type;
        // True when the row can also be made at a point with no unit. The two pulse classes need a
        // unit, and making one at a point gives kVHEffectNotQueued and no effect.
        bool placed;
    };
    const Case cases[] = {
        {kPlasmaPulse, VHE2DPlasmaPulse::kEffectType, false},
        {kPulseWave, VHE2DPulseWave::kEffectType, false},
        {kShockwave, VHE2DShockwave::kEffectType, true},
        {kBlastWave, VHE3DBlastWave::kEffectType, true},
    };
    VHUnit* const simple = mScene.mWorld.MakeSimple(VHRenderTest::kFixtureTree, 0, 3, 3);
    for (const Case& c : cases) {
        VHEffect* const onUnit = mScene.OnUnit<VHEffect>(c.row);
        ASSERT_NE(onUnit, nullptr) << c.row;
        EXPECT_EQ(onUnit->mEffectType, c.type);
        EXPECT_EQ(onUnit->mUnit, mScene.mUnit);
        // Starts at 0 so that the check after the refused creation shows no id was handed out.
        VHEffectID refused = 0;
        EXPECT_EQ(mScene.OnUnit<VHEffect>(c.row, simple, &refused, kVHEffectNotQueued), nullptr);
        EXPECT_EQ(refused, 0u) << "a unit without a complex part is refused";
        VHEffect* const placed = mScene.AtPoint<VHEffect>(c.row, GE3DPoint(10.0f, 12.0f, 1.0f),
                                                          c.placed ? keseOK : kVHEffectNotQueued);
        EXPECT_EQ(placed != nullptr, c.placed) << c.row;
        // Find gives a creating function, which is called at once. The manager never receives this
        // effect, so the test releases it itself.
        VHEffect* const saved = gSavedEffectClasses.Find(static_cast<unsigned long>(c.type))();
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->mEffectType, c.type);
        saved->Release();
    }
}

TEST_F(VHEWavesTest, PulseWaveDipsWhenItsUnitIsHitAndGrowsBack)
{
    VHE2DPulseWave* const wave = mScene.OnUnit<VHE2DPulseWave>(kPulseWave);
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->mSizeFraction, 1.0f) << "the largest fraction at first";
    EXPECT_EQ(wave->mRadius, 3.0f);
    mScene.mUnit->mHitPoints = 100;
    // Equal to the unit's hit points, so the first step sees no loss and the wave stays at full
    // size.
    wave->mLastHitPoints = 100;
    struct StepCase
    {
        // Each row sets the hit points before one step and gives the state after it. The step that
        // notices a loss only turns the wave to shrinking: at 90 the fraction is still 1, and the
        // next step brings it to 0.75. Reaching 0.5 turns it back to growing even though that same
        // step sees the drop to 80, so a hit at the bottom does not prolong the dip.
        int64_t hitPoints;
        float fraction;
        bool shrinking;
    };
    // Step 0.25 between 0.5 and 1.
    const StepCase steps[] = {
        {100, 1.0f, false}, {90, 1.0f, true},  {90, 0.75f, true}, {80, 0.5f, false},
        {80, 0.75f, false}, {80, 1.0f, false}, {80, 1.0f, false}, {70, 1.0f, true},
    };
    for (const StepCase& s : steps) {
        mScene.mUnit->mHitPoints = s.hitPoints;
        EXPECT_EQ(wave->Step(), keseOK);
        EXPECT_FLOAT_EQ(wave->mSizeFraction, s.fraction) << s.hitPoints;
        EXPECT_EQ(wave->mShrinking, s.shrinking) << s.hitPoints;
        EXPECT_EQ(wave->mLastHitPoints, s.hitPoints);
    }
    EXPECT_EQ(wave->mPosition, mScene.mUnit->mPhysicalModel.mTransformation.GetPosition());
    // Eight of its ten ticks are gone: at most three more, and a dead unit ends it at once.
    int more = 0;
    // Only steps that succeed are counted, not the one that ends the wave, so 1 or 2 here means it
    // ended on the second or third further step. The limit of 5 makes a wave that never ends fail
    // the test instead of hanging it.
    while (wave->Step() == keseOK && more < 5)
        ++more;
    EXPECT_GE(more, 1);
    EXPECT_LE(more, 2);
    // A new wave has its whole life left, so only the unit's death can end it on its first step.
    VHE2DPulseWave* const other = mScene.OnUnit<VHE2DPulseWave>(kPulseWave);
    mScene.mUnit->mHitPoints = 0;
    EXPECT_EQ(other->Step(), kVHEffectFinished);
}

TEST_F(VHEWavesTest, ShockwaveEasesGrowingOrShrinkingAndFadesInItsSecondHalf)
{
    struct Case
    {
        long row;
        float progress;
        // At t = 0.5 the fourth power is 0.0625. Growing gives s = 0.9375 and 3 x 0.9375 + 1 =
        // 3.8125; shrinking gives 3 x 0.0625 + 1 = 1.1875.
        float scale;
        // Stays 1 up to half the life and then falls as 2 (1 - t): 0.5 at t = 0.75 and 0 at the
        // end. Growing and shrinking waves fade alike.
        float brightness;
    };
    // Sizes 1 to 4: scale = 3 s + 1 with s = 1 - ((1 - t)^2)^2 growing, ((1 - t)^2)^2 shrinking.
    const Case cases[] = {
        {kShockwave, 0.0f, 1.0f, 1.0f},          {kShockwave, 0.5f, 3.8125f, 1.0f},
        {kShockwave, 0.75f, 3.98828125f, 0.5f},  {kShockwave, 1.0f, 4.0f, 0.0f},
        {kShrinkingShockwave, 0.0f, 4.0f, 1.0f}, {kShrinkingShockwave, 0.5f, 1.1875f, 1.0f},
        {kShrinkingShockwave, 1.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        VHE2DShockwave* const wave =
            mScene.AtPoint<VHE2DShockwave>(c.row, GE3DPoint(16.0f, 16.0f, 0.5f));
        ASSERT_NE(wave, nullptr);
        wave->mProgress = c.progress;
        EXPECT_EQ(QueuedPass(*wave), 6u);
        wave->mProgress = 0.25f; // a later step does not reach the draw
        EXPECT_FLOAT_EQ(wave->DrawnScale(), c.scale) << c.row << " " << c.progress;
        EXPECT_FLOAT_EQ(wave->DrawnBrightness(), c.brightness) << c.row << " " << c.progress;
    }
}

TEST_F(VHEWavesTest, ShockwaveStartsAtARandomStartPointOrAtTheOrigin)
{
    VHE2DShockwave* const bare = mScene.OnUnit<VHE2DShockwave>(kShockwave);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->mPosition, GE3DPoint()) << "no start point: the origin, not the unit";
    // A list of one point leaves the random choice a single outcome, so the position can be
    // checked exactly.
    mScene.SetTagPoints(VHE2DShockwave::kStartTagPointKind, {GE3DPoint(0.5f, 0.0f, 1.0f)});
    VHE2DShockwave* const wave = mScene.OnUnit<VHE2DShockwave>(kShockwave);
    ASSERT_NE(wave, nullptr);
    const GE3DPoint unit = mScene.mUnit->mPhysicalModel.mTransformation.GetPosition();
    EXPECT_NEAR(wave->mPosition.x, unit.x + 0.5f, 1e-5f);
    EXPECT_NEAR(wave->mPosition.y, unit.y, 1e-5f);
    EXPECT_NEAR(wave->mPosition.z, unit.z + 1.0f, 1e-5f);
    EXPECT_EQ(wave->mRadius, 4.0f);
    // Ten ticks of its second: it ends on the tenth or the eleventh.
    int steps = 0;
    // The ending step is not counted: 9 means the wave ended on the tenth step, 10 on the
    // eleventh.
    while (wave->Step() == keseOK && steps < 20)
        ++steps;
    EXPECT_GE(steps, 9);
    EXPECT_LE(steps, 10);
}

TEST_F(VHEWavesTest, BlastWaveNeverDrawsBelowItsFloor)
{
    struct Case
    {
        long row;
        float progress;
        // At t = 0.5 the fourth power is 0.0625, giving 2 x 0.9375 = 1.875 growing and 0.125
        // shrinking, both above their floors. The floor decides at t = 0 growing, where 0 becomes
        // 0.2, and at t = 0.9 shrinking, where 0.0002 becomes 0.1.
        float scale;
    };
    // Height 2: growing 2 (1 - (1 - t)^4) but at least 0.2; shrinking 2 (1 - t)^4, at least 0.1.
    const Case cases[] = {
        {kBlastWave, 0.0f, 0.2f},
        {kBlastWave, 0.5f, 1.875f},
        {kBlastWave, 1.0f, 2.0f},
        {kShrinkingBlastWave, 0.0f, 2.0f},
        {kShrinkingBlastWave, 0.5f, 0.125f},
        {kShrinkingBlastWave, 0.9f, 0.1f},
    };
    for (const Case& c : cases) {
        VHE3DBlastWave* const wave =
            mScene.AtPoint<VHE3DBlastWave>(c.row, GE3DPoint(16.0f, 16.0f, 0.0f));
        ASSERT_NE(wave, nullptr);
        EXPECT_EQ(wave->mRadius, 2.0f);
        wave->mProgress = c.progress;
        EXPECT_EQ(QueuedPass(*wave), 6u);
        EXPECT_FLOAT_EQ(wave->DrawnScale(), c.scale) << c.row << " " << c.progress;
    }
    // An untimed wave neither advances nor ends; one on a unit follows its first follow point.
    VHE3DBlastWave* const held = mScene.AtPoint<VHE3DBlastWave>(kBlastWave, GE3DPoint());
    held->mIsTimed = false;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(held->Step(), keseOK);
    EXPECT_EQ(held->mProgress, 0.0f);
    // The two points differ in x and z so that the result tells them apart: following the second
    // would give x = 13 and z = 0 below.
    mScene.SetTagPoints(VHE3DBlastWave::kFollowTagPointKind,
                        {GE3DPoint(0.0f, 0.0f, 2.0f), GE3DPoint(1.0f, 0.0f, 0.0f)});
    VHE3DBlastWave* const onUnit = mScene.OnUnit<VHE3DBlastWave>(kBlastWave);
    ASSERT_NE(onUnit, nullptr);
    // Moved after the wave was made, so only a step that reads the unit's place again can pass.
    mScene.mUnit->mPhysicalModel.mTransformation.SetPosition(GE3DPoint(12.0f, 14.0f, 0.0f));
    EXPECT_EQ(onUnit->Step(), keseOK);
    EXPECT_NEAR(onUnit->mTransformation.GetPosition().x, 12.0f, 1e-5f);
    EXPECT_NEAR(onUnit->mTransformation.GetPosition().z, 2.0f, 1e-5f);
}

TEST_F(VHEWavesTest, PlasmaPulseLoopsItsFlareOnItsUnitUntilTheUnitDies)
{
    VHE2DPlasmaPulse* const pulse = mScene.OnUnit<VHE2DPlasmaPulse>(kPlasmaPulse);
    ASSERT_NE(pulse, nullptr);
    EXPECT_EQ(pulse->mGraphicObject, mScene.mObject);
    // The last frame's number is 3 and it is shown too, so the loop has four frames and 3 is
    // followed by 0.
    const uint64_t frames[] = {1, 2, 3, 0, 1};
    for (const uint64_t frame : frames) {
        EXPECT_EQ(pulse->Step(), keseOK);
        EXPECT_EQ(pulse->mFrame, frame);
    }
    mScene.mUnit->mPhysicalModel.mTransformation.SetPosition(GE3DPoint(11.0f, 13.0f, 0.0f));
    EXPECT_EQ(pulse->Step(), keseOK);
    EXPECT_EQ(pulse->mPosition, GE3DPoint(11.0f, 13.0f, 0.0f));
    // An animation without frames counts on without wrapping.
    mScene.mObject->mLastFrame[0] = -1;
    // The frame is 2 here and must become 3. Wrapping whenever the frame exceeds the last one
    // would send it back to 0, since every frame exceeds -1.
    const uint64_t before = pulse->mFrame;
    EXPECT_EQ(pulse->Step(), keseOK);
    EXPECT_EQ(pulse->mFrame, before + 1);
    mScene.mObject->mLastFrame[0] = 3;
    mScene.mUnit->mHitPoints = 0;
    EXPECT_EQ(pulse->Step(), kVHEffectFinished);
}

TEST_F(VHEWavesTest, DrawsAdditivelyFromTheFieldsQueueCopied)
{
    GERecordingRasterizer rasterizer;
    rasterizer.Activate();
    rasterizer.ActivateRenderingSurface(0, nullptr, nullptr, 64, 48);
    gRasterizer = &rasterizer;
    VHE2DPulseWave* const wave = mScene.OnUnit<VHE2DPulseWave>(kPulseWave);
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->mModel, gU4E8DF4) << "a flat ring";
    EXPECT_EQ(wave->Step(), keseOK);
    VHEffectQueue queues[kVHEffectQueueCount];
    ASSERT_EQ(wave->Queue(queues), keseOK);
    // The index in the queue array is not the pass number: the wave lies in entry 4 and is drawn
    // below by DrawPass6.
    ASSERT_EQ(queues[4].size(), 1u);
    EXPECT_EQ(queues[4].begin()->first, nullptr) << "no graphic object: no texture";
    const GE3DPoint drawn = wave->mPosition;
    // The simulation moves on after the queue: the draw still shows the queued state.
    mScene.mUnit->mPhysicalModel.mTransformation.SetPosition(GE3DPoint(3.0f, 4.0f, 0.0f));
    mScene.mUnit->mHitPoints = 50;
    // Two steps are needed to show a dip: the first notices the loss and keeps the fraction at 1,
    // the second lowers it to 0.75.
    EXPECT_EQ(wave->Step(), keseOK);
    EXPECT_EQ(wave->Step(), keseOK);
    EXPECT_FLOAT_EQ(wave->mSizeFraction, 0.75f);
    EXPECT_EQ(wave->mPosition, GE3DPoint(3.0f, 4.0f, 0.0f));
    // Drops the calls recorded so far, so the count of one covers this draw alone.
    rasterizer.ClearCalls();
    EXPECT_EQ(wave->DrawPass6(), keseOK);
    EXPECT_EQ(rasterizer.Count("Draw(GEModel)"), 1u);
    EXPECT_EQ(rasterizer.Last("SetBlending").mValues[0], 1.0);
    EXPECT_EQ(rasterizer.Last("SetBlending").mValues[1], 1.0);
    EXPECT_EQ(rasterizer.Last("SetAlphaTestingRefValue").mValues[0], 0.0);
    // Drawing writes the position and scale into the shared plane model, so they are read from
    // there and must be checked before anything else draws with it.
    const GE3DPoint placed = gU4E8DF4->mPlacementTransformation.GetPosition();
    EXPECT_FLOAT_EQ(placed.x, drawn.x);
    EXPECT_FLOAT_EQ(placed.z, drawn.z + 0.2f) << "raised above its unit";
    // Radius 3 times the queued fraction 1; the live fraction of 0.75 would give 2.25.
    EXPECT_FLOAT_EQ(gU4E8DF4->mScale, 3.0f) << "the fraction queued (1), not the dip";
}

TEST_F(VHEWavesTest, SavedRecordsRoundTrip)
{
    VHE2DPlasmaPulse* const pulse = mScene.OnUnit<VHE2DPlasmaPulse>(kPlasmaPulse);
    VHE2DPulseWave* const wave = mScene.OnUnit<VHE2DPulseWave>(kPulseWave);
    VHE2DShockwave* const shock =
        mScene.AtPoint<VHE2DShockwave>(kShockwave, GE3DPoint(5.0f, 6.0f, 0.0f));
    VHE3DBlastWave* const blast =
        mScene.AtPoint<VHE3DBlastWave>(kBlastWave, GE3DPoint(7.0f, 8.0f, 0.0f));
    ASSERT_TRUE(pulse != nullptr && wave != nullptr && shock != nullptr && blast != nullptr);
    mScene.mWorld.mSimulation.mTickLength = 150;
    // The vector's type is spelled out because a braced list of four different pointer types has
    // no common type to deduce.
    for (VHEffect* const effect : std::vector<VHEffect*>{pulse, wave, shock, blast})
        EXPECT_EQ(effect->Step(), keseOK);
    mScene.mUnit->mHitPoints = 40;
    // This second step sees the drop to 40, which sets mLastHitPoints and mShrinking to the values
    // checked after loading.
    EXPECT_EQ(wave->Step(), keseOK);
    // Set only after the steps, since an untimed wave would not have advanced.
    blast->mIsTimed = false;
    struct Case
    {
        VHEffect* effect;
        // Makes an empty effect of the same class. The lambdas below cast to VHEffect* because a
        // lambda returning the derived pointer would not convert to this function type.
        VHEffect* (*bare)();
    };
    const Case cases[] = {
        {pulse, [] { return static_cast<VHEffect*>(new VHE2DPlasmaPulse()); }},
        {wave, [] { return static_cast<VHEffect*>(new VHE2DPulseWave()); }},
        {shock, [] { return static_cast<VHEffect*>(new VHE2DShockwave()); }},
        {blast,
         [] { return static_cast<VHEffect*>(new VHE3DBlastWave(VHE3DBlastWave::kEffectType)); }},
    };
    for (const Case& c : cases)
        VHUnitEffectTest::ExpectRoundTrip(*c.effect, c.bare);
    VHE2DPulseWave loaded;
    ASSERT_EQ(LoadInto(loaded, Saved(*wave)), keseOK);
    EXPECT_EQ(loaded.mSizeFraction, wave->mSizeFraction);
    EXPECT_EQ(loaded.mLastHitPoints, 40);
    EXPECT_TRUE(loaded.mShrinking);
    VHE3DBlastWave held(VHE3DBlastWave::kEffectType);
    ASSERT_EQ(LoadInto(held, Saved(*blast)), keseOK);
    EXPECT_FALSE(held.mIsTimed);
}

} // namespace
