// Drifting smoke sprites: the plume's brightness range, rise and wind drift, the still plume, the
// velocity particle losing its own velocity, the muzzle smoke's aim and puffs, the winter
// breath's mouth, its second and third puffs and its end without a mouth, the blended sprites
// each draws, and the saved records.
#include "VHE2DSmoke.h"

#include <gtest/gtest.h>

#include <vector>

#include "GE3DLine.h"
#include "GERecordingRasterizer.h"
#include "VHEffectBatches.h"
#include "VHParticleTestSupport.h"
#include "VHUnitEffectTestSupport.h"

namespace {

using VHDbDataRoot::kMuzzleSmoke;
using VHDbDataRoot::kSmokePlume;
using VHDbDataRoot::kStillSmokePlume;
using VHDbDataRoot::kVelocityParticle;
using VHDbDataRoot::kWinterBreath;
using VHParticleTest::LoadInto;
using VHParticleTest::QueuedPass;
using VHParticleTest::Saved;

// Sets a light wind of 0.001 along x, so any drift shows in x alone and y stays free for the
// effects' own motion.
class VHE2DSmokeTest : public ::testing::Test
{
protected:
    VHE2DSmokeTest() { mScene.mWorld.mWorld.mWorld.mWindVector = GE3DPoint(0.001f, 0.0f, 0.0f); }

    VHE2DSmokePlume* Plume(long row, const GE3DPoint& at)
    {
        return mScene.AtPoint<VHE2DSmokePlume>(row, at);
    }
    // The line carries two things: its start is the particle's place and its direction the
    // velocity, with its length kept.
    VHE2DVelocityParticle* Particle(const GE3DPoint& at, const GEVector& velocity)
    {
        GE3DLine line(at, velocity);
        VHEffectID id = 0;
        EXPECT_EQ(
            mScene.mManager->CreateLineEffect(
                line, VHGraphicEffect::Get(static_cast<unsigned long>(kVelocityParticle)), &id),
            keseOK);
        return dynamic_cast<VHE2DVelocityParticle*>(mScene.mManager->GetEffect(id));
    }
    // Made between two units with no second one, because a breath has no target. What the mouth
    // and the unit's speed decide is fixed at this moment, so a test has to set both before the
    // call.
    VHE2DWinterBreath* Breath()
    {
        VHEffectID id = 0;
        EXPECT_EQ(mScene.mManager->CreateEffectBetweenUnits(
                      mScene.mUnit, nullptr,
                      VHGraphicEffect::Get(static_cast<unsigned long>(kWinterBreath)), &id),
                  keseOK);
        return dynamic_cast<VHE2DWinterBreath*>(mScene.mManager->GetEffect(id));
    }
    VHE2DSmokeMuzzleBlast* MuzzleSmokeAt(const GE3DPoint& target)
    {
        VHEffectID id = 0;
        GE3DPoint point = target;
        EXPECT_EQ(mScene.mManager->CreateEffect(
                      mScene.mUnit, point,
                      VHGraphicEffect::Get(static_cast<unsigned long>(kMuzzleSmoke)), &id),
                  keseOK);
        return dynamic_cast<VHE2DSmokeMuzzleBlast*>(mScene.mManager->GetEffect(id));
    }
    // The blended sprites a draw adds.
    static unsigned long BlendedSprites(VHEffect& effect)
    {
        // The count is taken between draw and flush, while the batch still holds this effect's
        // vertices, 4 to a sprite.
        BeginEffectBatches(nullptr);
        EXPECT_EQ(effect.DrawPass6(), keseOK);
        const unsigned long sprites = sEffectGroundBatch.mCount / 4;
        FlushEffectBatches();
        EndEffectBatches();
        return sprites;
    }

    VHUnitEffectTest::UnitEffectScene mScene;
};

// The plume's motion is kept in mPuffPosition, apart from mPosition, which stays at the starting
// place.
TEST_F(VHE2DSmokeTest, PlumeRisesDriftsWithTheWindAndStaysInItsBrightnessRange)
{
    const GE3DPoint at(16.0f, 16.0f, 1.0f);
    // Brightness and rotation differ from plume to plume, so a single one would say little about
    // the range.
    for (int i = 0; i < 20; ++i) {
        VHE2DSmokePlume* const plume = Plume(kSmokePlume, at);
        ASSERT_NE(plume, nullptr);
        EXPECT_GE(plume->mBrightness, 0.6f);
        EXPECT_LE(plume->mBrightness, 1.0f);
        EXPECT_GE(plume->mRotation, 0.0f);
        EXPECT_LT(plume->mRotation, 6.2832f);
    }
    VHE2DSmokePlume* const plume = Plume(kSmokePlume, at);
    VHE2DSmokePlume* const still = Plume(kStillSmokePlume, at);
    EXPECT_EQ(plume->mRadius, 3.0f);
    EXPECT_EQ(plume->Step(), keseOK);
    EXPECT_EQ(still->Step(), keseOK);
    // t = 0.1 after 100 ms: the wind moves it by t x 0.001 x 100 x 0.25, the rise by
    // 0.9 x 0.001 x 100.
    EXPECT_FLOAT_EQ(plume->mPuffPosition.x, 16.0f + 0.1f * 0.001f * 100.0f * 0.25f);
    // The wind has no y part, so x becomes 16.0025 and z 1.09 while y does not change.
    EXPECT_FLOAT_EQ(plume->mPuffPosition.y, 16.0f);
    EXPECT_FLOAT_EQ(plume->mPuffPosition.z, 1.0f + 0.9f * 0.001f * 100.0f);
    EXPECT_EQ(plume->mPosition, at) << "its place for the view stays where it started";
    EXPECT_EQ(still->mPuffPosition, at) << "a still plume only grows and fades";
    EXPECT_FLOAT_EQ(still->mProgress, 0.1f);
    // Counts the successful steps, beginning with the one already made. The limit of 20 stops the
    // loop if the plume never ends.
    int steps = 1;
    while (plume->Step() == keseOK && steps < 20)
        ++steps;
    // Ten ticks of its second: it ends on the tenth or the eleventh.
    EXPECT_GE(steps, 9);
    EXPECT_LE(steps, 10);
}

// The particle's own velocity fades to nothing while wind and rise go on at full strength.
TEST_F(VHE2DSmokeTest, VelocityParticleLosesItsVelocityOverItsSlowDownTime)
{
    VHE2DVelocityParticle* const particle =
        Particle(GE3DPoint(16.0f, 16.0f, 0.0f), GEVector(0.0f, 0.1f, 0.0f));
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->mEffectType, VHE2DVelocityParticle::kEffectType);
    // k = 1 - 1000 t / 500: 0.8 after one step, 0 from the fifth on.
    const float ys[] = {0.08f, 0.14f, 0.18f, 0.2f, 0.2f, 0.2f};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(particle->Step(), keseOK);
        EXPECT_NEAR(particle->mPuffPosition.y - 16.0f, ys[i], 1e-5f) << i;
    }
    // Six steps of 0.0125 give 0.075, the same share in each step, so the slowing down does not
    // touch the wind.
    EXPECT_NEAR(particle->mPuffPosition.x, 16.0f + 6 * 0.001f * 100.0f * 0.125f, 1e-5f)
        << "the wind keeps blowing";
    EXPECT_GT(particle->mPuffPosition.z, 0.0f) << "and it keeps rising";
    EXPECT_EQ(particle->mPosition, particle->mPuffPosition) << "its place follows the puff";
}

// Without a tag point for the mouth the breath still gets a place, but a lifetime of 0, so its
// first step ends it. With one it starts at the tag point and lives for a second.
TEST_F(VHE2DSmokeTest, WinterBreathPuffsFromTheMouthAndEndsAtOnceWithoutOne)
{
    VHE2DWinterBreath* const mouthless = Breath();
    ASSERT_NE(mouthless, nullptr);
    const GE3DPoint unit = mScene.mUnit->mPhysicalModel.mTransformation.GetPosition();
    EXPECT_NEAR(mouthless->mPosition.y, unit.y + 0.4f, 1e-5f) << "the class table's mouth";
    EXPECT_NEAR(mouthless->mPosition.z, unit.z + 0.405f, 1e-5f);
    EXPECT_EQ(mouthless->mLifetime, 0u);
    EXPECT_EQ(mouthless->Step(), kVHEffectFinished);

    // The mouth is looked up when a breath is made, so the tag point comes first and a new breath
    // is needed.
    mScene.SetTagPoints(VHE2DWinterBreath::kMouthTagPointKind, {GE3DPoint(0.0f, 0.3f, 0.8f)});
    VHE2DWinterBreath* const breath = Breath();
    ASSERT_NE(breath, nullptr);
    EXPECT_NEAR(breath->mPosition.y, unit.y + 0.3f, 1e-5f);
    EXPECT_NEAR(breath->mPosition.z, unit.z + 0.8f, 1e-5f);
    EXPECT_EQ(breath->mLifetime, 1000u);
    EXPECT_FLOAT_EQ(breath->mOpacity, 0.8f);
    // Equal parts forward and down at length 1: each is 1 / sqrt 2 = 0.7071, with the downward one
    // negative.
    EXPECT_NEAR(breath->mDirection.y, 0.70710677f, 1e-5f) << "forward and down";
    EXPECT_NEAR(breath->mDirection.z, -0.70710677f, 1e-5f);

    GERecordingRasterizer rasterizer;
    rasterizer.Activate();
    rasterizer.ActivateRenderingSurface(0, nullptr, nullptr, 64, 48);
    gRasterizer = &rasterizer;
    CreateEffectBatchBuffers();
    // Further puffs every 200 ms, one step of 100 ms after another.
    const unsigned long puffs[] = {1, 1, 2, 2, 3, 3};
    for (const unsigned long expected : puffs) {
        // Has to come before the draw, which goes by mDrawnAge as copied here and not by the age
        // the step advances.
        EXPECT_EQ(QueuedPass(*breath), 6u);
        EXPECT_EQ(BlendedSprites(*breath), expected) << breath->mDrawnAge;
        EXPECT_EQ(breath->Step(), keseOK);
    }
    DeleteEffectBatchBuffers();
    gRasterizer = nullptr;

    // A moving unit's breath is shorter, faster and slows down later.
    mScene.mUnit->mVelocity = 2.0f;
    VHE2DWinterBreath* const moving = Breath();
    EXPECT_EQ(moving->mLifetime, 550u);
    EXPECT_FLOAT_EQ(moving->mSpeed, 1.05f);
    EXPECT_FLOAT_EQ(moving->mSlowdownTime, 575.0f);
    mScene.mUnit->mVelocity = 0.0f;
}

// The smoke is blown along the line from the firing point to the target, more slowly with time,
// and rises as well.
TEST_F(VHE2DSmokeTest, MuzzleSmokeBlowsTowardsItsTargetAndPuffsByItsDelay)
{
    // Without wind the sideways motion comes from the aim alone.
    mScene.mWorld.mWorld.mWorld.mWindVector = GE3DPoint();
    const GE3DPoint from = mScene.mUnit->mPhysicalModel.mTransformation.GetPosition();
    struct Case
    {
        const char* name;
        GE3DPoint target;
        GEVector direction;
    };
    // The directions have length 1 whatever the distance: 3 north and 4 up is 5 away and gives 0.6
    // and 0.8. A target at the firing point has no length to divide by, and its direction must
    // come out as zero.
    const Case cases[] = {
        {"east", GE3DPoint(from.x + 5.0f, from.y, from.z), GEVector(1.0f, 0.0f, 0.0f)},
        {"up and north", GE3DPoint(from.x, from.y + 3.0f, from.z + 4.0f), GEVector(0, 0.6f, 0.8f)},
        // At the firing point there is no direction: every puff stands at one place.
        {"at the firing point", from, GEVector()},
    };
    for (const Case& c : cases) {
        VHE2DSmokeMuzzleBlast* const blast = MuzzleSmokeAt(c.target);
        ASSERT_NE(blast, nullptr) << c.name;
        EXPECT_EQ(blast->mPosition, from) << c.name << ": a unit without mounts fires from itself";
        EXPECT_NEAR(blast->mDirection.x, c.direction.x, 1e-5f) << c.name;
        EXPECT_NEAR(blast->mDirection.y, c.direction.y, 1e-5f) << c.name;
        EXPECT_NEAR(blast->mDirection.z, c.direction.z, 1e-5f) << c.name;
        // One 100 ms step: k = 1 - 100 / 500, blown k^2 x 0.1 s x speed 1 along the direction.
        EXPECT_EQ(blast->Step(), keseOK);
        // k is 0.8, so the puff moves 0.64 x 0.1 = 0.064 along the direction. For the target up
        // and north z gains 0.0512 from that and 0.0035 from the rise.
        EXPECT_NEAR(blast->mPosition.x, from.x + c.direction.x * 0.064f, 1e-5f) << c.name;
        EXPECT_NEAR(blast->mPosition.z, from.z + c.direction.z * 0.064f + 0.0035f, 1e-5f)
            << c.name << ": and it rises";
    }

    GERecordingRasterizer rasterizer;
    rasterizer.Activate();
    rasterizer.ActivateRenderingSurface(0, nullptr, nullptr, 64, 48);
    gRasterizer = &rasterizer;
    CreateEffectBatchBuffers();
    VHE2DSmokeMuzzleBlast* const blast = MuzzleSmokeAt(GE3DPoint(from.x + 5.0f, from.y, from.z));
    ASSERT_NE(blast, nullptr);
    // Further puffs every 200 ms, one step of 100 ms after another; the life ends after 1 s.
    const unsigned long puffs[] = {1, 1, 2, 2, 3, 3, 3, 3, 3, 3, 3};
    for (const unsigned long expected : puffs) {
        EXPECT_EQ(QueuedPass(*blast), 6u);
        EXPECT_EQ(BlendedSprites(*blast), expected) << blast->mDrawnAge;
        // Stepped before the comparison because the expected result depends on the age after the
        // step. At exactly 1000 ms the smoke still lives; the eleventh step takes it to 1100 and
        // ends it.
        const ESResult stepped = blast->Step();
        EXPECT_EQ(stepped, blast->mAge <= 1000.0f ? keseOK : kVHEffectFinished);
    }
    // Makes sure that the loop got past the lifetime, so that the finished result was really met.
    EXPECT_GT(blast->mAge, 1000.0f);
    DeleteEffectBatchBuffers();
    gRasterizer = nullptr;

    // Between units both need a complex part.
    VHUnit* const tree = mScene.mWorld.MakeSimple(VHDbDataRoot::kFixtureTree, 0, 3, 3);
    EXPECT_EQ(mScene.mManager->CreateEffectBetweenUnits(
                  mScene.mUnit, tree,
                  VHGraphicEffect::Get(static_cast<unsigned long>(kMuzzleSmoke)), nullptr),
              kVHEffectNotQueued);
}

// Saves four effects that have moved and been queued, so the records hold more than starting
// values.
TEST_F(VHE2DSmokeTest, SavedRecordsRoundTrip)
{
    VHE2DSmokePlume* const plume = Plume(kSmokePlume, GE3DPoint(10.0f, 11.0f, 1.0f));
    VHE2DVelocityParticle* const particle =
        Particle(GE3DPoint(12.0f, 13.0f, 0.0f), GEVector(0.1f, 0.2f, 0.0f));
    // Without a mouth the breath would end at its first step, and the check for keseOK below would
    // fail.
    mScene.SetTagPoints(VHE2DWinterBreath::kMouthTagPointKind, {GE3DPoint(0.0f, 0.3f, 0.8f)});
    VHE2DWinterBreath* const breath = Breath();
    VHE2DSmokeMuzzleBlast* const blast = MuzzleSmokeAt(GE3DPoint(20.0f, 16.0f, 1.0f));
    ASSERT_TRUE(plume != nullptr && particle != nullptr && breath != nullptr && blast != nullptr);
    for (VHEffect* const effect : std::vector<VHEffect*>{plume, particle, breath, blast}) {
        EXPECT_EQ(effect->Step(), keseOK);
        QueuedPass(*effect);
    }
    struct Case
    {
        VHEffect* effect;
        VHEffect* (*bare)();
    };
    const Case cases[] = {
        {plume, [] { return static_cast<VHEffect*>(new VHE2DSmokePlume(11)); }},
        {particle, [] { return static_cast<VHEffect*>(new VHE2DVelocityParticle()); }},
        {breath, [] { return static_cast<VHEffect*>(new VHE2DWinterBreath()); }},
        {blast, [] { return static_cast<VHEffect*>(new VHE2DSmokeMuzzleBlast()); }},
    };
    for (const Case& c : cases)
        VHUnitEffectTest::ExpectRoundTrip(*c.effect, c.bare);
    // The saved particle keeps its velocity.
    VHEffect* const made = gSavedEffectClasses.Find(VHE2DVelocityParticle::kEffectType)();
    auto* const loaded = dynamic_cast<VHE2DVelocityParticle*>(made);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(LoadInto(*loaded, Saved(*particle)), keseOK);
    EXPECT_EQ(loaded->mVelocity, particle->mVelocity);
    // Here made and loaded are the same object, so it is released once.
    made->Release();
}

} // namespace
