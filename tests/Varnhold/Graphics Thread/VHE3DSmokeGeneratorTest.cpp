// Smoke generators: one puff a step at most, the placed generator's end after its duration, the
// unit generator's end with the unit's removal, damage smoke by health from every attachment
// point, destruction smoke's ring of particles, and the saved records.
#include "VHE3DSmokeGenerator.h"

#include <gtest/gtest.h>

#include <vector>

#include "VHComplexUnit.h"
#include "VHE2DSmoke.h"
#include "VHParticleTestSupport.h"
#include "VHUnitAction.h"
#include "VHUnitClass.h"
#include "VHUnitEffectTestSupport.h"

namespace {

using VHDbDataRoot::kDamageSmoke;
using VHDbDataRoot::kDestructionSmoke;
using VHDbDataRoot::kSmokeGenerator;
using VHDbDataRoot::kSteadySmokeGenerator;
using VHParticleTest::LoadInto;
using VHParticleTest::Saved;

class VHE3DSmokeGeneratorTest : public ::testing::Test
{
protected:
    // The effects of a type the manager holds.
    unsigned long CountOf(long type) const
    {
        unsigned long count = 0;
        for (VHEffect* e = mScene.mManager->GetFirstEffect(); e != nullptr; e = e->mNext)
            if (e->mEffectType == type)
                ++count;
        return count;
    }
    unsigned long Plumes() const { return CountOf(VHE2DSmokePlume::kEffectType); }

    VHUnitEffectTest::UnitEffectScene mScene;
};

TEST_F(VHE3DSmokeGeneratorTest, GeneratorEmitsAtMostOnePuffAStepAndEndsAfterItsDuration)
{
    struct Case
    {
        long row;
        float timer;                       // the emit timer before the first step
        std::vector<unsigned long> plumes; // after each step
    };
    // 100 ms ticks: every 300 ms; with an interval of 0 every step; a timer of 900 ms catches up
    // one puff a step.
    const Case cases[] = {
        {kSmokeGenerator, 0.0f, {0, 0, 1, 1, 1, 2}},
        {kSteadySmokeGenerator, 0.0f, {1, 2, 3, 4}},
        {kSmokeGenerator, 900.0f, {1, 2, 3, 4, 4, 5}},
    };
    for (const Case& c : cases) {
        auto* const generator =
            mScene.AtPoint<VHE3DSmokeGenerator>(c.row, GE3DPoint(16.0f, 16.0f, 0.0f));
        ASSERT_NE(generator, nullptr);
        EXPECT_EQ(generator->Queue(nullptr), kVHEffectNotQueued);
        generator->mEmitTimer = c.timer;
        for (size_t i = 0; i < c.plumes.size(); ++i) {
            EXPECT_EQ(generator->Step(), keseOK);
            EXPECT_EQ(Plumes(), c.plumes[i]) << c.row << " step " << i;
        }
        mScene.mManager->ClearEffects();
    }
    // A placed generator lives its 1000 ms and emits its last puff in the step it ends.
    auto* const generator =
        mScene.AtPoint<VHE3DSmokeGenerator>(kSteadySmokeGenerator, GE3DPoint(16.0f, 16.0f, 0.0f));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(generator->Step(), keseOK) << i;
    EXPECT_EQ(generator->Step(), kVHEffectFinished);
    EXPECT_EQ(Plumes(), 11u);
    auto* const plume = dynamic_cast<VHE2DSmokePlume*>(mScene.mManager->GetFirstEffect());
    ASSERT_NE(plume, nullptr);
    EXPECT_EQ(plume->mPuffPosition, GE3DPoint(16.0f, 16.0f, 0.0f)) << "no jitter";
}

TEST_F(VHE3DSmokeGeneratorTest, UnitGeneratorFollowsItsUnitUntilItIsRemoved)
{
    auto* const generator = mScene.OnUnit<VHE3DSmokeGenerator>(kSteadySmokeGenerator);
    ASSERT_NE(generator, nullptr);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(generator->Step(), keseOK) << "a unit's generator has no duration";
    auto* const plume = dynamic_cast<VHE2DSmokePlume*>(mScene.mManager->GetFirstEffect());
    ASSERT_NE(plume, nullptr);
    EXPECT_EQ(plume->mPuffPosition, mScene.mUnit->mPhysicalModel.mTransformation.GetPosition());
    VHUnitAction removed(kVHActionRemoved);
    VHUnitAction* const before = mScene.mUnit->mAction;
    mScene.mUnit->mAction = &removed;
    EXPECT_EQ(generator->Step(), kVHEffectFinished);
    EXPECT_EQ(Plumes(), 16u) << "its last puff in the step it ends";
    mScene.mUnit->mAction = before;
}

TEST_F(VHE3DSmokeGeneratorTest, DamageSmokeSmokesFromEveryPointFasterTheMoreItIsHurt)
{
    struct Case
    {
        long tags; // -1: no list of the kind
        int64_t hitPoints;
        unsigned long steps;   // steps before the first emission
        unsigned long perPuff; // plumes of one emission
    };
    // Half health is the threshold; the interval runs from 100 ms (no health) to 500 ms.
    const Case cases[] = {
        {2, 25, 3, 2},  // 300 ms
        {2, 1, 2, 2},   // 108 ms: a timer of 200 ms after the second step
        {-1, 25, 3, 1}, // one puff at the unit
        {0, 25, 3, 0},  // an empty list: nothing, but the timer restarts
    };
    for (const Case& c : cases) {
        std::vector<GE3DPoint> points;
        for (long i = 0; i < c.tags; ++i)
            points.emplace_back(0.2f * static_cast<float>(i), 0.0f, 1.0f);
        mScene.SetTagPoints(VHE3DDamageSmoke::kSmokeTagPointKind, points, c.tags < 0);
        mScene.mUnit->mHitPoints = c.hitPoints;
        auto* const smoke = mScene.OnUnit<VHE3DDamageSmoke>(kDamageSmoke);
        ASSERT_NE(smoke, nullptr);
        for (unsigned long i = 1; i < c.steps; ++i) {
            EXPECT_EQ(smoke->Step(), keseOK);
            EXPECT_EQ(Plumes(), 0u) << c.hitPoints << " step " << i;
        }
        EXPECT_EQ(smoke->Step(), keseOK);
        EXPECT_EQ(Plumes(), c.perPuff) << c.tags << " " << c.hitPoints;
        EXPECT_LT(smoke->mEmitTimer, 100.0f) << "the interval is taken off the timer";
        mScene.mManager->ClearEffects();
    }
    // Healed to the threshold it ends; at full health it ends at its first step.
    for (const int64_t hitPoints : {50, 100}) {
        mScene.mUnit->mHitPoints = hitPoints;
        auto* const smoke = mScene.OnUnit<VHE3DDamageSmoke>(kDamageSmoke);
        EXPECT_EQ(smoke->Step(), kVHEffectFinished) << hitPoints;
    }
}

TEST_F(VHE3DSmokeGeneratorTest, DestructionSmokeThrowsARingOnceByItsClassSize)
{
    VHUnitClass* const unitClass = mScene.mUnit->GetUnitClass();
    const float scale = unitClass->mScale;
    struct Case
    {
        float scale;
        unsigned long particles;
    };
    // 2 particles per 0.25 of a radius of half the scale.
    const Case cases[] = {{1.0f, 4}, {2.0f, 8}, {0.0f, 0}};
    for (const Case& c : cases) {
        unitClass->mScale = c.scale;
        auto* const smoke = mScene.OnUnit<VHE3DDestructionSmoke>(kDestructionSmoke);
        ASSERT_NE(smoke, nullptr);
        EXPECT_EQ(smoke->mUnit, nullptr) << "it keeps no unit";
        EXPECT_EQ(CountOf(VHE2DVelocityParticle::kEffectType), c.particles) << c.scale;
        const GE3DPoint centre = smoke->mTransformation.GetPosition();
        for (VHEffect* e = mScene.mManager->GetFirstEffect(); e != nullptr; e = e->mNext) {
            auto* const particle = dynamic_cast<VHE2DVelocityParticle*>(e);
            if (particle == nullptr)
                continue;
            const float dx = particle->mPuffPosition.x - centre.x;
            const float dy = particle->mPuffPosition.y - centre.y;
            EXPECT_LE(dx * dx + dy * dy, c.scale * c.scale * 0.25f + 1e-4f) << "inside the ring";
            EXPECT_NEAR(particle->mVelocity.x, 2.0f * dx, 1e-4f) << "outwards";
            EXPECT_NEAR(particle->mVelocity.y, 2.0f * dy, 1e-4f);
            EXPECT_EQ(particle->mVelocity.z, 0.0f);
        }
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(smoke->Step(), keseOK);
        EXPECT_EQ(smoke->Step(), kVHEffectFinished) << "its duration of 500 ms";
        mScene.mManager->ClearEffects();
    }
    unitClass->mScale = scale;
}

TEST_F(VHE3DSmokeGeneratorTest, SavedRecordsRoundTrip)
{
    auto* const generator =
        mScene.AtPoint<VHE3DSmokeGenerator>(kSmokeGenerator, GE3DPoint(4.0f, 5.0f, 0.0f));
    mScene.mUnit->mHitPoints = 20;
    auto* const damage = mScene.OnUnit<VHE3DDamageSmoke>(kDamageSmoke);
    auto* const destruction = mScene.OnUnit<VHE3DDestructionSmoke>(kDestructionSmoke);
    ASSERT_TRUE(generator != nullptr && damage != nullptr && destruction != nullptr);
    mScene.mWorld.mSimulation.mTickLength = 150;
    for (VHEffect* const effect : std::vector<VHEffect*>{generator, damage, destruction})
        EXPECT_EQ(effect->Step(), keseOK);
    struct Case
    {
        VHEffect* effect;
        VHEffect* (*bare)();
    };
    const Case cases[] = {
        {generator, [] { return static_cast<VHEffect*>(new VHE3DSmokeGenerator(43)); }},
        {damage, [] { return static_cast<VHEffect*>(new VHE3DDamageSmoke()); }},
        {destruction, [] { return static_cast<VHEffect*>(new VHE3DDestructionSmoke()); }},
    };
    for (const Case& c : cases) {
        VHUnitEffectTest::ExpectRoundTrip(*c.effect, c.bare);
        VHEffect* const made =
            gSavedEffectClasses.Find(static_cast<unsigned long>(c.effect->mEffectType))();
        EXPECT_EQ(typeid(*made), typeid(*c.effect)) << "the saved maker makes the same class";
        made->Release();
    }
    VHE3DDestructionSmoke loaded;
    const std::vector<uint8_t> bytes = Saved(*destruction);
    ASSERT_EQ(LoadInto(loaded, bytes), keseOK);
    EXPECT_EQ(loaded.mDebrisRadius, destruction->mDebrisRadius);
}

} // namespace
