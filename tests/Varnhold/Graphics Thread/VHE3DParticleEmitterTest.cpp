// The particle emitter: its bursts by the timer (the first at once), the particles' start box and
// velocities, its end after its duration, free flight and the saved record.
#include "VHE3DParticleEmitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "VHComplexUnit.h"
#include "VHE3DParticle.h"
#include "VHParticleTestSupport.h"
#include "VHUnitAction.h"

namespace {

using namespace VHParticleTest;
using VHDbDataRoot::kFlatParticleEmitter;
using VHDbDataRoot::kParticleEmitter;
using VHDbDataRoot::kUnitParticleEmitter;

class VHE3DParticleEmitterTest : public ::testing::Test
{
protected:
    // The model particles the manager holds now.
    std::vector<VHE3DParticle*> Particles() const
    {
        std::vector<VHE3DParticle*> particles;
        for (VHEffect* effect = mScene.mManager->GetFirstEffect(); effect != nullptr;
             effect = effect->mNext)
            if (VHE3DParticle* const particle = dynamic_cast<VHE3DParticle*>(effect))
                particles.push_back(particle);
        return particles;
    }

    ParticleScene mScene;
};

TEST_F(VHE3DParticleEmitterTest, BurstsAtOnceThenByItsTimerAndEndsAfterItsDuration)
{
    GE3DPoint at(16.0f, 16.0f, 1.0f);
    VHEffectID id = 0;
    ASSERT_EQ(mScene.mManager->CreatePlacedEffect(at, mScene.Row(kParticleEmitter), &id), keseOK);
    VHE3DParticleEmitter* const emitter =
        dynamic_cast<VHE3DParticleEmitter*>(mScene.mManager->GetEffect(id));
    ASSERT_NE(emitter, nullptr);
    VHEffectQueue queues[kVHEffectQueueCount];
    EXPECT_EQ(emitter->Queue(queues), kVHEffectNotQueued) << "never drawn";
    // Ticks of 100 ms, bursts of 3 every 200 ms from the first step, a life of 500 ms.
    struct Case
    {
        unsigned long particles; // model particles alive after the tick
        bool emitterAlive;
        float timer;
    };
    const Case cases[] = {
        {3, true, 200.0f}, {3, true, 100.0f}, {6, true, 200.0f},
        {6, true, 100.0f}, {9, true, 200.0f}, {9, false, 200.0f},
    };
    unsigned long tick = 0;
    for (const Case& c : cases) {
        ++tick;
        const bool alive = mScene.mManager->GetEffect(id) != nullptr;
        mScene.Tick();
        EXPECT_EQ(Particles().size(), c.particles) << "tick " << tick;
        EXPECT_EQ(mScene.mManager->GetEffect(id) != nullptr, c.emitterAlive) << "tick " << tick;
        if (alive && c.emitterAlive) {
            EXPECT_EQ(emitter->mBurstTimer, c.timer) << "tick " << tick;
            EXPECT_FALSE(emitter->mFirstStep);
        }
    }
    // Straight up at speed 2 (no pitch or yaw), each within the box of side 1 around the point.
    for (const VHE3DParticle* particle : Particles()) {
        EXPECT_EQ(particle->Flight().Velocity(), GEVector(0.0f, 0.0f, 2.0f));
        const GE3DPoint start = particle->Flight().LivePosition();
        EXPECT_LE(std::fabs(start.x - at.x), 0.5f);
        EXPECT_LE(std::fabs(start.y - at.y), 0.5f);
    }
}

TEST_F(VHE3DParticleEmitterTest, FlatBurstsStartAtTheEmissionHeightAlongTheSpreadDirection)
{
    GE3DPoint at(16.0f, 16.0f, 1.0f);
    VHEffectID id = 0;
    ASSERT_EQ(mScene.mManager->CreatePlacedEffect(at, mScene.Row(kFlatParticleEmitter), &id),
              keseOK);
    mScene.Tick();
    const std::vector<VHE3DParticle*> particles = Particles();
    ASSERT_EQ(particles.size(), 2u);
    for (const VHE3DParticle* particle : particles) {
        // The burst happened at the step's time; the particles have not flown yet.
        EXPECT_EQ(particle->mTransformation.GetPosition().z, 1.0f);
        // A pitch of 0.5 turns the up axis; the speed stays 2 (the engine's tables: a looser cosine).
        EXPECT_NEAR(particle->Flight().Velocity().GetMagnitude(), 2.0, 1e-5);
        EXPECT_NEAR(std::fabs(particle->Flight().Velocity().z), 2.0f * std::cos(0.5f), 2e-4f);
    }
}

TEST_F(VHE3DParticleEmitterTest, FlyingEmitterMovesAndItsRecordRoundTrips)
{
    GE3DLine line(GE3DPoint(16.0f, 16.0f, 1.0f), GEVector(1.0f, 0.0f, 0.0f));
    VHEffectID id = 0;
    ASSERT_EQ(mScene.mManager->CreateLineEffect(line, mScene.Row(kParticleEmitter), &id), keseOK);
    VHE3DParticleEmitter* const emitter =
        dynamic_cast<VHE3DParticleEmitter*>(mScene.mManager->GetEffect(id));
    ASSERT_NE(emitter, nullptr);
    mScene.Tick();
    EXPECT_NEAR(emitter->mTransformation.GetPosition().x, 16.1f, 1e-5f);
    const std::vector<uint8_t> bytes = Saved(*emitter);
    VHE3DParticleEmitter loaded(VHE3DParticleEmitter::kEffectType);
    ASSERT_EQ(LoadInto(loaded, bytes), keseOK);
    EXPECT_EQ(loaded.mVelocity, emitter->mVelocity);
    EXPECT_EQ(loaded.mAge, 100.0f);
    EXPECT_EQ(loaded.mBurstTimer, 200.0f);
    EXPECT_TRUE(loaded.mFirstStep);
    EXPECT_EQ(loaded.mSound, nullptr);
    EXPECT_EQ(Saved(loaded), bytes);
    VHE3DParticleEmitter cut(VHE3DParticleEmitter::kEffectType);
    EXPECT_NE(LoadInto(cut, std::vector<uint8_t>(bytes.begin(), bytes.end() - 2)), keseOK);
}

TEST(VHE3DParticleEmitterUnitTest,
     OnAComplexUnitWithFlag2ItOutlivesItsDurationUntilTheUnitIsRemoved)
{
    // The unit outlives the scene's effects.
    VHComplexUnit unit;
    unit.Reference();
    unit.mComplexUnit = &unit;
    unit.mPhysicalModel.mTransformation.MakeIdentity();
    unit.mPhysicalModel.mTransformation.SetPosition(GE3DPoint(16.0f, 16.0f, 2.0f));
    VHUnitAction removed(kVHActionRemoved);
    {
        ParticleScene scene;
        VHEffectID id = 0;
        ASSERT_EQ(scene.mManager->CreateUnitEffect(&unit, scene.Row(kUnitParticleEmitter), &id),
                  keseOK);
        VHE3DParticleEmitter* const emitter =
            dynamic_cast<VHE3DParticleEmitter*>(scene.mManager->GetEffect(id));
        ASSERT_NE(emitter, nullptr);
        // Ten times its duration of 100 ms: still emitting from the unit's own place (kind 21).
        for (int i = 0; i < 10; ++i) {
            scene.Tick();
            ASSERT_NE(scene.mManager->GetEffect(id), nullptr) << "tick " << i;
        }
        EXPECT_EQ(emitter->mTransformation.GetPosition(), GE3DPoint(16.0f, 16.0f, 2.0f));
        unit.mAction = &removed;
        scene.Tick();
        EXPECT_EQ(scene.mManager->GetEffect(id), nullptr);
        unit.mAction = nullptr;
        scene.mManager->ClearEffects();
    }
}

} // namespace
