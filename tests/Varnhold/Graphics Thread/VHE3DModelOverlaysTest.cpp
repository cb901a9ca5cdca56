// Model overlays: creation from their registries (units without a complex part refused), the
// additive pass following its unit's animation and drawn added on, the disease's animation-13
// frames, its end with the unit or its duration, no orbitals from a graphic object without them,
// the fade from progress 0.9, the vortex's turning phase, and the saved records.
#include "VHE3DModelOverlays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GEModel.h"
#include "GERecordingRasterizer.h"
#include "VHParticleTestSupport.h"
#include "VHUnitEffectTestSupport.h"

namespace {

using VHDbDataRoot::kAdditivePass;
using VHDbDataRoot::kDisease;
using VHDbDataRoot::kVortex;
using VHParticleTest::QueuedPass;

// Each test gets one scene and one rasterizer that records its calls instead of showing anything.
// Overlays are made through mScene, stepped by hand, and their draws are checked either as calls
// in mRasterizer or as state left on the scene's box model.
class VHE3DModelOverlaysTest : public ::testing::Test
{
protected:
    VHE3DModelOverlaysTest()
    {
        // Animation 13 of graphic object 0: four frames of 100 ms; its model the fixture's box.
        mScene.mObject->mFirstFrame[VHE3DDisease::kDiseaseAnimation] = 0;
        // The last frame is inclusive, so 0 to 3 makes four frames. At 100 ms a frame, a 100 ms
        // step moves the disease on by exactly one.
        mScene.mObject->mLastFrame[VHE3DDisease::kDiseaseAnimation] = 3;
        mScene.mObject->mFrameTime[VHE3DDisease::kDiseaseAnimation] = 100;
        mScene.GiveBoxModel();
        mRasterizer.Activate();
        mRasterizer.ActivateRenderingSurface(0, nullptr, nullptr, 64, 48);
        gRasterizer = &mRasterizer;
    }
    ~VHE3DModelOverlaysTest() override
    {
        // The effects go first, while the model they draw and the rasterizer behind gRasterizer
        // are both still in place.
        mScene.mManager->ClearEffects();
        mScene.TakeBackBoxModel();
        gRasterizer = nullptr;
    }

    GERecordingRasterizer mRasterizer;
    // Declared after the rasterizer, so it is destroyed before it.
    VHUnitEffectTest::UnitEffectScene mScene;
};

TEST_F(VHE3DModelOverlaysTest, UnitOverlaysRefuseUnitsWithoutAComplexPart)
{
    VHUnit* const tree = mScene.mWorld.MakeSimple(VHDbDataRoot::kFixtureTree, 0, 3, 3);
    // Each row is first made on the scene's own unit, so when the tree is refused, the kind of
    // unit is the only difference.
    for (const long row : {kAdditivePass, kDisease}) {
        EXPECT_NE(mScene.OnUnit<VHEffect3D>(row), nullptr) << row;
        mScene.OnUnit<VHEffect3D>(row, tree, nullptr, kVHEffectNotQueued);
    }
    // The vortex is placed at a point and has no unit, so the rule about complex parts does not
    // touch it.
    EXPECT_NE(mScene.AtPoint<VHE2DVortex>(kVortex, GE3DPoint(16.0f, 16.0f, 0.0f)), nullptr);
}

TEST_F(VHE3DModelOverlaysTest, TheAdditivePassDrawsTheAnimationItsUnitShowsAddedOn)
{
    VHE3DAdditivePass* const pass = mScene.OnUnit<VHE3DAdditivePass>(kAdditivePass);
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->mUnitGraphicObject, &mScene.mWorld.mGraphic);
    EXPECT_GT(pass->mRadius, 0.0f) << "the reach of the unit's model";
    // Animation and frame get different numbers, so that mixing up the two would show in the
    // checks below.
    mScene.mUnit->mAnimation = 2;
    mScene.mUnit->mPhysicalModel.mFrame = 3;
    EXPECT_EQ(pass->Step(), keseOK);
    ASSERT_EQ(QueuedPass(*pass), 5u);
    EXPECT_EQ(pass->mDrawnAnimation, 2u) << "the animation of this frame";
    EXPECT_EQ(pass->mDrawnFrame, 3u);
    // Clears the calls made so far, so that the single draw counted below belongs to DrawPass5
    // alone.
    mRasterizer.ClearCalls();
    EXPECT_EQ(pass->DrawPass5(), keseOK);
    EXPECT_EQ(mRasterizer.Count("Draw(GEModel)"), 1u);
    EXPECT_EQ(mRasterizer.Last("SetBlending").mValues[0], 1.0);
    EXPECT_EQ(mRasterizer.Last("SetBlending").mValues[1], 1.0) << "added on";
    EXPECT_EQ(mScene.mWorld.mBox->mCurrentFrame, 3u);
    // A unit without hit points ends the overlay at its next step.
    mScene.mUnit->mHitPoints = 0;
    EXPECT_EQ(pass->Step(), kVHEffectFinished);
    mScene.mUnit->mAnimation = 0;
    mScene.mUnit->mPhysicalModel.mFrame = 0;
}

TEST_F(VHE3DModelOverlaysTest, TheDiseasePlaysItsFramesAndEndsWithItsUnitOrItsDuration)
{
    VHE3DDisease* const disease = mScene.OnUnit<VHE3DDisease>(kDisease);
    ASSERT_NE(disease, nullptr);
    EXPECT_EQ(disease->mOrbitalCount, 0) << "a graphic object without orbital parts";
    EXPECT_TRUE(disease->mOrbitals.empty());
    // The disease starts on frame 0 and each step shows the next one; the fourth step goes past
    // frame 3 and wraps to 0. Six steps make 600 ms, still inside its life of 1 s.
    const uint64_t frames[] = {1, 2, 3, 0, 1, 2};
    for (const uint64_t frame : frames) {
        EXPECT_EQ(disease->Step(), keseOK);
        EXPECT_EQ(disease->mFrame, frame) << disease->mProgress;
    }
    // Steps of 250 ms: four reach the whole second, the fifth ends it.
    mScene.mWorld.mSimulation.mTickLength = 250;
    VHE3DDisease* const timed = mScene.OnUnit<VHE3DDisease>(kDisease);
    ASSERT_NE(timed, nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(timed->Step(), keseOK);
    // Progress of exactly 1 still counts as alive: 4 x 250 ms gives 1.0 and keseOK, and only the
    // fifth step, at 1.25, finishes it.
    EXPECT_FLOAT_EQ(timed->mProgress, 1.0f);
    EXPECT_EQ(timed->Step(), kVHEffectFinished) << "past its 1 s";
    // Back to short ticks, so that the next disease is only at progress 0.2 in its second step and
    // can end there only through its unit.
    mScene.mWorld.mSimulation.mTickLength = 100;

    VHE3DDisease* const dying = mScene.OnUnit<VHE3DDisease>(kDisease);
    ASSERT_NE(dying, nullptr);
    EXPECT_EQ(dying->Step(), keseOK);
    mScene.mUnit->mHitPoints = 0;
    EXPECT_EQ(dying->Step(), kVHEffectFinished);
}

TEST_F(VHE3DModelOverlaysTest, DiseaseAndVortexFadeOutFromProgressNineTenths)
{
    struct Case
    {
        float progress;
        float opacity;
    };
    // Up to 0.9 the opacity is 1, then it falls in a straight line as (1 - progress) / 0.1: 0.95
    // gives 0.05 / 0.1 = 0.5. At 0.9 itself the result is still 1, so the fade starts without a
    // jump.
    const Case cases[] = {{0.0f, 1.0f},  {0.5f, 1.0f},  {0.89f, 1.0f}, {0.9f, 1.0f},
                          {0.95f, 0.5f}, {0.99f, 0.1f}, {1.0f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(VHE3DOverlayModel::Opacity(c.progress), c.opacity, 1e-5f) << c.progress;
    // A faded draw leaves the model as opaque as it found it.
    VHE3DDisease* const disease = mScene.OnUnit<VHE3DDisease>(kDisease);
    ASSERT_NE(disease, nullptr);
    // Set directly, without queuing, so that the draw works at opacity 0.5. The box is shared with
    // other overlays, which would be drawn faded too if that value stayed on it.
    disease->mDrawnProgress = 0.95f;
    EXPECT_EQ(disease->DrawPass5(), keseOK);
    EXPECT_EQ(mRasterizer.Count("Draw(GEModel)"), 1u);
    EXPECT_EQ(mScene.mWorld.mBox->mOpacity, 1.0f);
}

TEST_F(VHE3DModelOverlaysTest, TheVortexTurnsByItsPhase)
{
    VHE2DVortex* const vortex = mScene.AtPoint<VHE2DVortex>(kVortex, GE3DPoint(16.0f, 16.0f, 0.0f));
    ASSERT_NE(vortex, nullptr);
    EXPECT_FLOAT_EQ(vortex->mPhase, 0.1f);
    // 0.001 a ms for 250 ms steps: 0.25 further each step, wrapped at 1; the fifth step ends it.
    mScene.mWorld.mSimulation.mTickLength = 250;
    // The fourth step takes 0.85 to 1.10, which wraps to 0.10, the phase it started with. Those
    // four steps add up to exactly 1 s, so the vortex is still alive.
    const float phases[] = {0.35f, 0.6f, 0.85f, 0.1f};
    for (const float phase : phases) {
        EXPECT_EQ(vortex->Step(), keseOK);
        EXPECT_NEAR(vortex->mPhase, phase, 1e-5f);
    }
    EXPECT_EQ(vortex->Step(), kVHEffectFinished) << "past its 1 s";
    mScene.mWorld.mSimulation.mTickLength = 100;
    vortex->mPhase = 0.25f;
    // Progress goes back from past its end to the middle of its life, where the vortex is fully
    // opaque and can be queued again.
    vortex->mProgress = 0.5f;
    ASSERT_EQ(QueuedPass(*vortex), 5u);
    EXPECT_EQ(vortex->DrawPass5(), keseOK);
    const GETransformation& placed = mScene.mWorld.mBox->mPlacementTransformation;
    EXPECT_NEAR(placed.GetPosition().z, 0.2f, 1e-5f) << "lifted above its point";
    GE3DPoint east;
    // Sends a point one unit along x through the placement. Taking the position off leaves only
    // the turned axis, whose angle does not depend on the model's scale: phase 0.25 x 2 pi =
    // 1.5708.
    placed.Apply(GE3DPoint(1.0f, 0.0f, 0.0f), east);
    EXPECT_NEAR(std::atan2(east.y - placed.GetPosition().y, east.x - placed.GetPosition().x),
                1.5707964f, 1e-4f)
        << "a quarter of its cycle turns it a quarter turn";
}

TEST_F(VHE3DModelOverlaysTest, SavedRecordsRoundTrip)
{
    VHE3DAdditivePass* const pass = mScene.OnUnit<VHE3DAdditivePass>(kAdditivePass);
    VHE3DDisease* const disease = mScene.OnUnit<VHE3DDisease>(kDisease);
    VHE2DVortex* const vortex = mScene.AtPoint<VHE2DVortex>(kVortex, GE3DPoint(5.0f, 6.0f, 0.0f));
    ASSERT_TRUE(pass != nullptr && disease != nullptr && vortex != nullptr);
    // One step each, so that the records hold more than the values of a fresh effect.
    for (VHEffect* const effect : std::vector<VHEffect*>{pass, disease, vortex})
        EXPECT_EQ(effect->Step(), keseOK);
    struct Case
    {
        VHEffect* effect;
        // Makes an empty effect of the same class to load into. The lambdas capture nothing, so
        // they convert to this plain function pointer, and their casts give the exact return type
        // it needs.
        VHEffect* (*bare)();
    };
    const Case cases[] = {
        {pass, [] { return static_cast<VHEffect*>(new VHE3DAdditivePass()); }},
        {disease, [] { return static_cast<VHEffect*>(new VHE3DDisease()); }},
        {vortex, [] { return static_cast<VHEffect*>(new VHE2DVortex()); }},
    };
    for (const Case& c : cases) {
        if (c.effect == pass) {
            // Only the base record: a cut one still fails in the base.
            const std::vector<uint8_t> bytes = VHParticleTest::Saved(*c.effect);
            VHEffect* const loaded = c.bare();
            ASSERT_EQ(VHParticleTest::LoadInto(*loaded, bytes), keseOK);
            // Pointers are repaired after loading and before the second save, which must give the
            // same bytes again.
            EXPECT_EQ(loaded->RepairPointers(), keseOK);
            EXPECT_EQ(VHParticleTest::Saved(*loaded), bytes);
            // This copy came from new and was not handed to the manager, so the test has to
            // release it.
            loaded->Release();
            continue;
        }
        VHUnitEffectTest::ExpectRoundTrip(*c.effect, c.bare);
    }
}

} // namespace
