// Command confirmations: the colour by kind (an enemy's unit turns kind 4 red, one's own stays
// yellow; an order without a unit is pink), the ring sized by the unit, the pulse over the life
// with opacity 0 at both ends, following the unit, the end after the duration, and no saving.
#include "VHE3DCommandConfirmation.h"

#include <gtest/gtest.h>

#include "GERecordingRasterizer.h"
#include "VHEffectBatches.h"
#include "VHParticleTestSupport.h"
#include "VHUnitClass.h"
#include "VHUnitEffectTestSupport.h"

namespace {

using VHDbDataRoot::kConfirmation0;
using VHParticleTest::QueuedPass;

// The members are built before the constructor body and destroyed after the destructor body, so
// the scene and the model manager are alive in both.
class VHE3DCommandConfirmationTest : public ::testing::Test
{
protected:
    VHE3DCommandConfirmationTest() { CreatePlaneModels(); }
    ~VHE3DCommandConfirmationTest() override
    {
        // The effects go first, while the plane models still exist; the models are released last.
        mScene.mManager->ClearEffects();
        gRasterizer = nullptr;
        ReleasePlaneModels();
    }

    VHE3DCommandConfirmation* OnUnit(long kind, VHUnit* unit)
    {
        // The kinds lie in consecutive rows from kConfirmation0, so kind 3 is row kConfirmation0 +
        // 3.
        return mScene.OnUnit<VHE3DCommandConfirmation>(kConfirmation0 + kind, unit);
    }
    VHE3DCommandConfirmation* AtPoint(long kind, VHUnit* unit, const GE3DPoint& at)
    {
        VHEffectID id = 0;
        GE3DPoint point = at;
        EXPECT_EQ(mScene.mManager->CreateEffect(
                      unit, point,
                      VHGraphicEffect::Get(static_cast<unsigned long>(kConfirmation0 + kind)), &id,
                      0),
                  keseOK);
        // An effect of another class, or none at all, comes back as null, which the callers'
        // ASSERT_NE catches.
        return dynamic_cast<VHE3DCommandConfirmation*>(mScene.mManager->GetEffect(id));
    }

    // Declared before mScene, so it is built first and outlives the scene.
    VHDbFake::ModelManager mModels;
    VHUnitEffectTest::UnitEffectScene mScene;
};

TEST_F(VHE3DCommandConfirmationTest, ColourFollowsTheKindAndTheUnitsOwner)
{
    // Owned by player 2, so that kind 4 can be tried on units of two owners.
    VHComplexUnit* const enemy =
        mScene.mWorld.Make(VHRenderTest::kFixtureSwordsman, 2, 10.0f, 10.0f);
    struct Case
    {
        long kind;
        VHUnit* unit;
        GEColor color;
    };
    const GEColor red{1.0f, 0.15f, 0.15f};
    const GEColor yellow{1.0f, 1.0f, 0.1f};
    const GEColor green{0.37f, 1.0f, 0.37f};
    const GEColor pink{1.0f, 0.5f, 1.0f};
    const Case cases[] = {
        {1, mScene.mUnit, red},    {2, mScene.mUnit, yellow}, {3, mScene.mUnit, green},
        {4, mScene.mUnit, yellow}, {4, enemy, red},           {0, nullptr, pink},
        {0, mScene.mUnit, pink}, // an order with no goal queued and no unloading
    };
    for (const Case& c : cases) {
        // A case without a unit has nothing to stand on, so its ring is made at a fixed point.
        VHE3DCommandConfirmation* const ring = c.unit != nullptr
                                                   ? OnUnit(c.kind, c.unit)
                                                   : AtPoint(c.kind, nullptr, GE3DPoint(3, 3, 0));
        ASSERT_NE(ring, nullptr) << c.kind;
        EXPECT_FALSE(ring->mSaved);
        EXPECT_FLOAT_EQ(ring->mColor.red, c.color.red) << c.kind;
        EXPECT_FLOAT_EQ(ring->mColor.green, c.color.green) << c.kind;
        EXPECT_FLOAT_EQ(ring->mColor.blue, c.color.blue) << c.kind;
    }
    // Sized by the unit's selection size (0.5): 1.25 x 0.5 at the top of the pulse.
    EXPECT_FLOAT_EQ(OnUnit(2, mScene.mUnit)->mRingEndSize, 0.625f);
    // Without a unit to measure, the ring takes a fixed end size of 2.
    EXPECT_FLOAT_EQ(AtPoint(2, nullptr, GE3DPoint(3, 3, 0))->mRingEndSize, 2.0f);
}

TEST_F(VHE3DCommandConfirmationTest, PulsesOnceFromNothingAndBackThenEnds)
{
    VHE3DCommandConfirmation* const ring = AtPoint(2, nullptr, GE3DPoint(16.0f, 16.0f, 0.0f));
    ASSERT_NE(ring, nullptr);
    struct Case
    {
        float age;
        float size;
    };
    // The life is 1000 ms with its peak halfway: at 500 the size is 2 and the opacity 2 / 2 = 1,
    // and at 0 and 1000 both are 0.
    const Case cases[] = {{0.0f, 0.0f}, {500.0f, 2.0f}, {1000.0f, 0.0f}};
    for (const Case& c : cases) {
        ring->mAge = c.age;
        EXPECT_EQ(QueuedPass(*ring), 4u);
        // The age changes after queueing, so the drawn values match only if they were fixed when
        // the ring was queued.
        ring->mAge = 250.0f;
        EXPECT_NEAR(ring->DrawnSize(), c.size, 1e-5f) << c.age;
        EXPECT_NEAR(ring->DrawnPulse(), c.size / 2.0f, 1e-5f) << "the opacity";
    }
    GERecordingRasterizer rasterizer;
    rasterizer.Activate();
    rasterizer.ActivateRenderingSurface(0, nullptr, nullptr, 64, 48);
    gRasterizer = &rasterizer;
    // The last queueing was at age 1000, so the size is 0 here although mAge now reads 250.
    EXPECT_EQ(ring->DrawPass4(), keseOK);
    EXPECT_EQ(rasterizer.Count("Draw(GEModel)"), 0u) << "nothing to draw at the end";
    ring->mAge = 500.0f;
    // Queueing again takes over the peak age. The call count runs on from 0, so the single draw is
    // this one.
    EXPECT_EQ(QueuedPass(*ring), 4u);
    EXPECT_EQ(ring->DrawPass4(), keseOK);
    EXPECT_EQ(rasterizer.Count("Draw(GEModel)"), 1u);
    EXPECT_EQ(rasterizer.Last("SetBlending").mValues[0], 4.0);
    // The rasterizer is a local of this test, so the global must not keep pointing to it.
    gRasterizer = nullptr;
    ring->mAge = 0.0f;
    // Ten ticks of 100 ms use up the 1000 ms and still continue; the eleventh reports the end.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(ring->Step(), keseOK) << i;
    EXPECT_EQ(ring->Step(), kVHEffectFinished);

    // A ring on a unit follows it.
    VHE3DCommandConfirmation* const onUnit = OnUnit(3, mScene.mUnit);
    // Only the unit is moved; the ring takes up the new position in its next step.
    mScene.mUnit->mPhysicalModel.mTransformation.SetPosition(GE3DPoint(9.0f, 8.0f, 0.0f));
    EXPECT_EQ(onUnit->Step(), keseOK);
    GE3DPoint unit;
    mScene.mUnit->GetPosition(unit);
    EXPECT_EQ(onUnit->mPosition, unit);
}

} // namespace
