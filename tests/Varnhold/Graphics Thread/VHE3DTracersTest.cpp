// Tracers, shells and tracer beams between complex units: the tracer's speed from mDuration, its
// arrival leaving its linked effect, a target at the muzzle, shells flying as tracers, the factory
// refusals; the beam's aim at the middle, its width pulse and scroll, its timed and lasting lives,
// its draw from the queued placement (and nothing at length 0), and the saved records.
#include "VHE3DTracers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "DX7TestModels.h"
#include "GEModel.h"
#include "GERecordingRasterizer.h"
#include "VHComplexUnit.h"
#include "VHDemoModels.h"
#include "VHE2DImpact.h"
#include "VHGraphicObject.h"
#include "VHParticleTestSupport.h"
#include "VHUnitClassUpgrade.h"

namespace {

using namespace VHParticleTest;
using VHDbDataRoot::kLastingBeam;
using VHDbDataRoot::kShell;
using VHDbDataRoot::kTimedBeam;
using VHDbDataRoot::kTracer;

class VHE3DTracersTest : public ::testing::Test
{
protected:
    VHE3DTracersTest()
    {
        Put(mShooter, GE3DPoint(16.0f, 16.0f, 1.0f));
        Put(mTarget, GE3DPoint(21.0f, 16.0f, 1.0f));
        // The test's own references: the effects' releases never end these units.
        mShooter.Reference();
        mTarget.Reference();
    }
    ~VHE3DTracersTest() override { mScene.mManager->ClearEffects(); }

    static void Put(VHComplexUnit& unit, const GE3DPoint& at)
    {
        unit.mComplexUnit = &unit;
        unit.mPhysicalModel.mTransformation.MakeIdentity();
        unit.mPhysicalModel.mTransformation.SetPosition(at);
    }

    template <class Kind>
    Kind* Between(long row, ESResult expected = keseOK)
    {
        VHEffectID id = 0;
        EXPECT_EQ(
            mScene.mManager->CreateEffectBetweenUnits(&mShooter, &mTarget, mScene.Row(row), &id),
            expected);
        return dynamic_cast<Kind*>(mScene.mManager->GetEffect(id));
    }

    // The units outlive the scene's effects.
    VHComplexUnit mShooter;
    VHComplexUnit mTarget;
    ParticleScene mScene;
};

TEST_F(VHE3DTracersTest, TracersAndShellsFlyTenUnitsASecondAndLeaveTheirImpact)
{
    for (const long row : {kTracer, kShell}) {
        VHE3DTracers* const tracer = Between<VHE3DTracers>(row);
        ASSERT_NE(tracer, nullptr) << row;
        EXPECT_EQ(tracer->mEffectType, row == kTracer ? 33 : 38);
        EXPECT_EQ(tracer->mUnit, nullptr) << "a tracer has no unit of its own";
        EXPECT_NEAR(tracer->mSpeed, 0.002f, 1e-8f) << "0.01 units per ms over 5 units";
        const unsigned long before = mScene.mManager->GetEffectCount();
        int steps = 0;
        while (steps < 10 && tracer->Step() == keseOK) {
            ++steps;
            EXPECT_NEAR(tracer->mTransformation.GetPosition().x, 16.0f + 5.0f * tracer->mProgress,
                        1e-4f);
        }
        // 0.2 of the way per 100 ms tick: it arrives after about 500 ms.
        EXPECT_GE(steps, 4) << row;
        EXPECT_LE(steps, 5) << row;
        EXPECT_EQ(mScene.mManager->GetEffectCount(), before + 1) << "the linked impact";
        VHE2DImpact* const impact = dynamic_cast<VHE2DImpact*>(mScene.mManager->GetFirstEffect());
        ASSERT_NE(impact, nullptr) << row;
        EXPECT_NEAR(impact->mImpactPoint.x, tracer->mTransformation.GetPosition().x, 1e-5f);
        mScene.mManager->ClearEffects();
    }

    // A target at the muzzle: the tracer ends at its first step.
    Put(mTarget, GE3DPoint(16.0f, 16.0f, 1.0f));
    VHE3DTracers* const still = Between<VHE3DTracers>(kTracer);
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->Step(), kVHEffectFinished);

    // Units without complex parts are refused.
    VHUnit simple;
    VHEffectID id = 0;
    for (const long row : {kTracer, kShell, kTimedBeam})
        EXPECT_EQ(
            mScene.mManager->CreateEffectBetweenUnits(&simple, &mTarget, mScene.Row(row), &id),
            kVHEffectNotQueued)
            << row;
}

TEST_F(VHE3DTracersTest, TurretMountedTracerLeavesFromTheMountTurnedWithTheTurret)
{
    // The shooter's graphic: the data root's model with a turret part carrying the weapon mount.
    VHGraphicObject graphic;
    graphic.mMainModel = DX7LoadModel(VHDemoRoot::TurretModel());
    graphic.LoadMedia();
    ASSERT_EQ(graphic.mTurretParts.size(), 1u);
    VHUnitClassUpgrade upgrade(nullptr);
    upgrade.mGraphic = &graphic;
    mShooter.mPlayerUnitClass = &upgrade;
    float angles[1] = {0.0f};
    mShooter.mTurretAngles = angles;
    mShooter.mNumTurretAngles = 1;
    mShooter.mShotIndex = 0;
    struct Case
    {
        float yaw;       // of the turret
        GE3DPoint start; // the shooter stands at (16, 16, 1)
    };
    const Case cases[] = {
        {0.0f, {17.0f, 16.0f, 2.25f}},
        {1.5707964f, {16.0f, 17.0f, 2.25f}},
        {3.1415927f, {15.0f, 16.0f, 2.25f}},
    };
    for (const Case& c : cases) {
        angles[0] = c.yaw;
        VHE3DTracers* const tracer = Between<VHE3DTracers>(kTracer);
        ASSERT_NE(tracer, nullptr) << c.yaw;
        const GE3DPoint start = tracer->mPath.mStart;
        EXPECT_NEAR(start.x, c.start.x, 1e-4f) << c.yaw;
        EXPECT_NEAR(start.y, c.start.y, 1e-4f) << c.yaw;
        EXPECT_NEAR(start.z, c.start.z, 1e-4f) << c.yaw;
        mScene.mManager->ClearEffects();
    }
    // A mount index outside the list: the shot leaves from the unit's own place.
    mShooter.mShotIndex = 3;
    VHE3DTracers* const outside = Between<VHE3DTracers>(kTracer);
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(outside->mPath.mStart, GE3DPoint(16.0f, 16.0f, 1.0f));
    mScene.mManager->ClearEffects();
    mShooter.mTurretAngles = nullptr;
    mShooter.mNumTurretAngles = 0;
    mShooter.mPlayerUnitClass = nullptr;
}

TEST_F(VHE3DTracersTest, TracerRecordRoundTrips)
{
    VHE3DTracers* const tracer = Between<VHE3DTracers>(kTracer);
    ASSERT_NE(tracer, nullptr);
    tracer->Step();
    const std::vector<uint8_t> bytes = Saved(*tracer);
    VHE3DTracers loaded(VHE3DTracers::kEffectType);
    ASSERT_EQ(LoadInto(loaded, bytes), keseOK);
    EXPECT_EQ(loaded.mPath.mDirection, GEVector(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(loaded.mProgress, tracer->mProgress);
    EXPECT_EQ(Saved(loaded), bytes);
}

TEST_F(VHE3DTracersTest, BeamsFollowTheirTargetsPulseAndEndByTheirTimer)
{
    VHE3DTracerBeam* const timed = Between<VHE3DTracerBeam>(kTimedBeam);
    ASSERT_NE(timed, nullptr);
    EXPECT_EQ(timed->mUnit, &mShooter);
    EXPECT_EQ(timed->mLength, 5.0f);
    EXPECT_EQ(timed->mTransformation.GetPosition(), GE3DPoint(18.5f, 16.0f, 1.0f));
    EXPECT_TRUE(timed->mTimed);
    int steps = 0;
    while (steps < 10 && timed->Step() == keseOK) {
        ++steps;
        EXPECT_EQ(timed->mWidth, 2.0f) << "no growth keeps the starting width";
    }
    EXPECT_EQ(steps, 5) << "500 ms at 100 ms a tick, ending past the end";
    // 0.01 x 100 / 5 a tick over six steps, brought back into [0, 1).
    EXPECT_NEAR(timed->mScroll, 0.2f, 1e-4f);

    VHE3DTracerBeam* const lasting = Between<VHE3DTracerBeam>(kLastingBeam);
    ASSERT_NE(lasting, nullptr);
    EXPECT_FALSE(lasting->mTimed);
    // Width 2 to start, +1 a tick; past 2 it falls back to 1.
    const float widths[] = {1.0f, 2.0f, 1.0f, 2.0f};
    for (const float width : widths) {
        EXPECT_EQ(lasting->Step(), keseOK);
        EXPECT_EQ(lasting->mWidth, width);
    }
    // The beam follows its target.
    Put(mTarget, GE3DPoint(16.0f, 19.0f, 1.0f));
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(lasting->Step(), keseOK) << "a lasting beam never ends by itself";
    EXPECT_EQ(lasting->mLength, 3.0f);
    EXPECT_EQ(lasting->mTransformation.GetPosition(), GE3DPoint(16.0f, 17.5f, 1.0f));
}

TEST_F(VHE3DTracersTest, BeamDrawsWithTheQueuedPlacementAndNothingAtLengthZero)
{
    GERecordingRasterizer rasterizer;
    rasterizer.Activate();
    rasterizer.ActivateRenderingSurface(0, nullptr, nullptr, 64, 48);
    gRasterizer = &rasterizer;
    GEModel* const model = new GEModel("beam");
    model->AddFrame(GETransformation(), GEBoundingBox{GE3DPoint{0, 0, 0}, GE3DPoint{1, 1, 1}});
    mScene.mGraphicObject->mMainModel = model;
    {
        VHE3DTracerBeam* const beam = Between<VHE3DTracerBeam>(kLastingBeam);
        ASSERT_NE(beam, nullptr);
        VHEffectQueue queues[kVHEffectQueueCount];
        ASSERT_EQ(beam->Queue(queues), keseOK);
        EXPECT_EQ(queues[4].size(), 1u);
        // The simulation re-aims before the frame draws: the draw keeps the queued placement.
        Put(mTarget, GE3DPoint(16.0f, 19.0f, 1.0f));
        beam->Step();
        rasterizer.ClearCalls();
        EXPECT_EQ(beam->DrawPass6(), keseOK);
        EXPECT_EQ(rasterizer.Count("Draw(GEModel)"), 1u);
        EXPECT_EQ(model->mPlacementTransformation.GetPosition(), GE3DPoint(18.5f, 16.0f, 1.0f));

        Put(mTarget, GE3DPoint(16.0f, 16.0f, 1.0f));
        beam->Step();
        EXPECT_EQ(beam->mLength, 0.0f);
        ASSERT_EQ(beam->Queue(queues), keseOK);
        rasterizer.ClearCalls();
        EXPECT_EQ(beam->DrawPass6(), keseOK);
        EXPECT_EQ(rasterizer.Count("Draw(GEModel)"), 0u);
        VHReleaseEffectQueues();
        mScene.mManager->ClearEffects();
    }
    gRasterizer = nullptr;
}

TEST_F(VHE3DTracersTest, PointBeamSavesItsPointAndALostTargetIsReported)
{
    GE3DPoint point(20.0f, 16.0f, 1.0f);
    VHEffectID id = 0;
    ASSERT_EQ(mScene.mManager->CreateEffect(&mShooter, point, mScene.Row(kTimedBeam), &id), keseOK);
    VHE3DTracerBeam* const beam = dynamic_cast<VHE3DTracerBeam*>(mScene.mManager->GetEffect(id));
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->mTarget, nullptr);
    EXPECT_EQ(beam->mLength, 4.0f);
    beam->Step();
    const std::vector<uint8_t> bytes = Saved(*beam);
    VHE3DTracerBeam loaded(VHE3DTracerBeam::kEffectType);
    ASSERT_EQ(LoadInto(loaded, bytes), keseOK);
    EXPECT_EQ(loaded.mTargetPoint, point);
    EXPECT_EQ(loaded.mSavedTargetID, -1);
    EXPECT_EQ(loaded.mScroll, beam->mScroll);
    EXPECT_EQ(Saved(loaded), bytes);

    // A beam whose saved target is not in the world any more.
    VHE3DTracerBeam* const between = Between<VHE3DTracerBeam>(kTimedBeam);
    ASSERT_NE(between, nullptr);
    mTarget.mUnitID = 4321;
    mShooter.mUnitID = 4320;
    VHE3DTracerBeam lost(VHE3DTracerBeam::kEffectType);
    ASSERT_EQ(LoadInto(lost, Saved(*between)), keseOK);
    EXPECT_EQ(lost.mSavedTargetID, 4321);
    lost.mSavedUnitID = kVHEffectNoUnit;
    EXPECT_EQ(lost.RepairPointers(), kVHEffectFinished);
    EXPECT_EQ(lost.mTarget, nullptr);
}

TEST_F(VHE3DTracersTest, ADamagedRecordPlacingAShellNowhereLeavesItWithoutARegionCell)
{
    VHE3DShells* const shell = Between<VHE3DShells>(kShell);
    ASSERT_NE(shell, nullptr);
    const std::vector<uint8_t> bytes = Saved(*shell);
    const float nowhere[] = {std::numeric_limits<float>::quiet_NaN(), 1.0e30f, -1.0e30f};
    for (const float x : nowhere) {
        VHE3DShells loaded;
        ASSERT_EQ(LoadInto(loaded, bytes), keseOK);
        loaded.mPath.mStart.x = x;
        // The step moves the shell to a place with no cell number: it joins no cell.
        EXPECT_EQ(loaded.Step(), keseOK) << x;
        EXPECT_EQ(loaded.mRegionX, -1) << x;
        EXPECT_EQ(loaded.mRegionY, -1) << x;
    }
}

} // namespace
