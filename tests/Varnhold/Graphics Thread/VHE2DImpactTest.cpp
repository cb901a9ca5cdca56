// Impact, blood and muzzle flash sprites: playing once, looping, looping for a time while the unit
// lives, the point of a placed impact, the blood drawn only with "Show Blood", the muzzle flash's
// refusal of a simple unit, the queue pass and the saved record.
#include "VHE2DImpact.h"

#include <gtest/gtest.h>

#include <vector>

#include "GEModel.h"
#include "GERecordingRasterizer.h"
#include "VHEffectBatches.h"
#include "VHParticleTestSupport.h"
#include "VHPreferences.h"
#include "VHUnit.h"

namespace {

using namespace VHParticleTest;
using VHDbDataRoot::kBloodImpact;
using VHDbDataRoot::kImpact;
using VHDbDataRoot::kLoopingImpact;
using VHDbDataRoot::kMuzzleFlash;
using VHDbDataRoot::kTimedImpact;

// Each test drives effects by hand: an effect is made through the scene's manager, on the ground
// with Place or on mUnit with CreateUnitEffect, and then stepped one tick at a time. mUnit is a
// plain VHUnit without a complex part, alive with 10 hit points, so a test that needs a dead unit
// sets them to 0 itself.
class VHE2DImpactTest : public ::testing::Test
{
protected:
    VHE2DImpactTest()
    {
        mUnit = new VHUnit();
        // The fixture holds its own reference, so the unit outlives whatever effects are put on
        // it.
        mUnit->Reference();
        mUnit->mHitPoints = 10;
        mUnit->mTileX = 16;
        mUnit->mTileY = 16;
    }
    ~VHE2DImpactTest() override
    {
        // Effects go first because they may still point at mUnit; only then is the fixture's
        // reference given up.
        mScene.mManager->ClearEffects();
        mUnit->Release();
    }

    // Gives null when the effect made is of another class, so callers check the result before
    // using it. The manager keeps the effect, and the pointer must not be used after ClearEffects.
    // The check is an EXPECT because a gtest ASSERT cannot return from a function with a result.
    VHE2DImpact* Place(long row, const GE3DPoint& at)
    {
        GE3DPoint point = at;
        VHEffectID id = 0;
        EXPECT_EQ(mScene.mManager->CreatePlacedEffect(point, mScene.Row(row), &id), keseOK);
        return dynamic_cast<VHE2DImpact*>(mScene.mManager->GetEffect(id));
    }

    ParticleScene mScene;
    VHUnit* mUnit = nullptr;
};

TEST_F(VHE2DImpactTest, AnimationPlaysOnceLoopsOrLoopsForItsTime)
{
    struct Case
    {
        long row;
        std::vector<uint64_t> frames; // after each step that continues
        bool ends;                    // the next step ends it
    };
    // The animation has frames 0 to 3 and starts at 0. Played once, three steps reach frame 3 and
    // the fourth ends it. Looping, the step after frame 3 goes back to 0, so the ninth step shows
    // frame 1 and the tenth still continues.
    const Case cases[] = {
        {kImpact, {1, 2, 3}, true},
        {kLoopingImpact, {1, 2, 3, 0, 1, 2, 3, 0, 1}, false},
        // 400 ms at 100 ms a tick: the progress reaches exactly 1 and ends past it.
        {kTimedImpact, {1, 2, 3, 0}, true},
    };
    const GE3DPoint at(16.0f, 16.0f, 2.0f);
    for (const Case& c : cases) {
        VHE2DImpact* const impact = Place(c.row, at);
        ASSERT_NE(impact, nullptr);
        EXPECT_EQ(impact->mImpactPoint, at);
        EXPECT_EQ(impact->mPosition, at);
        EXPECT_EQ(impact->mFrame, 0u);
        for (size_t i = 0; i < c.frames.size(); ++i) {
            EXPECT_EQ(impact->Step(), keseOK) << c.row << " step " << i;
            EXPECT_EQ(impact->mFrame, c.frames[i]) << c.row << " step " << i;
        }
        EXPECT_EQ(impact->Step(), c.ends ? kVHEffectFinished : keseOK) << c.row;
        EXPECT_EQ(impact->mImpactPoint, at) << "a placed impact keeps its point";
        // Empties the manager between rows, which leaves the impact pointer of this row dangling.
        mScene.mManager->ClearEffects();
    }
}

// Creation on a dead unit still succeeds; it is the first Step that finishes the effect, before
// the frame or its timer moves.
TEST_F(VHE2DImpactTest, TimedImpactOnADeadUnitEndsBeforeAFrame)
{
    mUnit->mHitPoints = 0;
    VHEffectID id = 0;
    ASSERT_EQ(mScene.mManager->CreateUnitEffect(mUnit, mScene.Row(kTimedImpact), &id), keseOK);
    VHE2DImpact* const impact = dynamic_cast<VHE2DImpact*>(mScene.mManager->GetEffect(id));
    ASSERT_NE(impact, nullptr);
    EXPECT_EQ(impact->mImpactPoint, GE3DPoint()) << "a simple unit has no impact points";
    EXPECT_EQ(impact->Step(), kVHEffectFinished);
    EXPECT_EQ(impact->mFrame, 0u);
    EXPECT_EQ(impact->mFrameTimer, 0.0f);
}

// A refusal leaves nothing behind: the id stays 0 and the manager holds no effect.
TEST_F(VHE2DImpactTest, MuzzleFlashRefusesAUnitWithoutAComplexPart)
{
    VHEffectID id = 0;
    EXPECT_EQ(mScene.mManager->CreateUnitEffect(mUnit, mScene.Row(kMuzzleFlash), &id),
              kVHEffectNotQueued);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(mScene.mManager->GetEffectCount(), 0u);
}

TEST_F(VHE2DImpactTest, BloodStepsAndQueuesButDrawsOnlyWithShowBlood)
{
    VHDbFake::ModelManager models;
    CreatePlaneModels();
    GERecordingRasterizer rasterizer;
    rasterizer.Activate();
    rasterizer.ActivateRenderingSurface(0, nullptr, nullptr, 64, 48);
    gRasterizer = &rasterizer;
    // The preference is global, so its value is kept here and put back at the end for the tests
    // that follow.
    const bool showBlood = *gDrawBlood;
    {
        VHEffectID id = 0;
        ASSERT_EQ(mScene.mManager->CreateUnitEffect(mUnit, mScene.Row(kBloodImpact), &id), keseOK);
        VHE2DImpact* const blood = dynamic_cast<VHE2DImpactBlood*>(mScene.mManager->GetEffect(id));
        ASSERT_NE(blood, nullptr);
        // The plain unit supplies no impact point, so one away from the origin is set by hand; the
        // placement check after the loop can then tell it from a default point.
        blood->mImpactPoint = GE3DPoint(16.0f, 16.0f, 1.0f);
        blood->mPosition = blood->mImpactPoint;
        // The order matters: with true last, the blending, placement and colour checks after the
        // loop look at a blood sprite that was really drawn.
        for (const bool on : {false, true}) {
            *gDrawBlood = on;
            EXPECT_EQ(blood->Step(), keseOK) << on;
            // New queues on each turn, so a size of 1 means queued once in this turn. The
            // preference does not affect queuing, only drawing.
            VHEffectQueue queues[kVHEffectQueueCount];
            EXPECT_EQ(blood->Queue(queues), keseOK) << on;
            EXPECT_EQ(queues[4].size(), 1u) << on;
            // Drops the calls recorded so far, so that the count covers this one draw.
            rasterizer.ClearCalls();
            EXPECT_EQ(blood->DrawPass6(), keseOK) << on;
            EXPECT_EQ(rasterizer.Count("Draw(GEModel)"), on ? 1u : 0u) << on;
        }
        EXPECT_EQ(rasterizer.Last("SetBlending").mValues[0], 4.0);
        EXPECT_EQ(gEffect2DModel->mPlacementTransformation.GetPosition(), blood->mImpactPoint);
        // gEffect2DModel is shared by the sprites, so a tint left on it would colour the next one
        // drawn.
        const GEColor& color = gEffect2DModel->GetMaterialColor(0);
        EXPECT_EQ(color.red, 1.0f) << "the tint is taken off after the draw";
        EXPECT_EQ(color.green, 1.0f);

        // The impact draws additively at its drawn place, facing the camera.
        VHE2DImpact* const impact = Place(kImpact, GE3DPoint(17.0f, 16.0f, 1.0f));
        VHEffectQueue queues[kVHEffectQueueCount];
        EXPECT_EQ(impact->Queue(queues), keseOK);
        rasterizer.ClearCalls();
        EXPECT_EQ(impact->DrawPass6(), keseOK);
        EXPECT_EQ(rasterizer.Count("Draw(GEModel)"), 1u);
        EXPECT_EQ(rasterizer.Last("SetBlending").mValues[0], 1.0);
        EXPECT_EQ(gEffect2DModel->mPlacementTransformation.GetPosition(),
                  GE3DPoint(17.0f, 16.0f, 1.0f));
        // Done while the rasterizer and the plane models still exist, since both are taken down
        // right after this block.
        mScene.mManager->ClearEffects();
    }
    *gDrawBlood = showBlood;
    gRasterizer = nullptr;
    ReleasePlaneModels();
}

TEST_F(VHE2DImpactTest, SavedRecordRoundTrips)
{
    VHE2DImpact* const impact = Place(kLoopingImpact, GE3DPoint(16.0f, 16.0f, 2.0f));
    ASSERT_NE(impact, nullptr);
    // A tick other than the usual 100 ms, followed by one step, so the record is taken from an
    // effect that has already run.
    mScene.mClock.mTick = 150;
    impact->Step();
    const std::vector<uint8_t> bytes = Saved(*impact);
    VHE2DImpact loaded(VHE2DImpact::kEffectType);
    ASSERT_EQ(LoadInto(loaded, bytes), keseOK);
    EXPECT_EQ(loaded.mImpactPoint, impact->mImpactPoint);
    EXPECT_EQ(loaded.mFrame, impact->mFrame);
    EXPECT_EQ(loaded.mFrameTimer, impact->mFrameTimer);
    // Saving the loaded effect again must give the same bytes, which also covers saved fields not
    // compared by name above.
    EXPECT_EQ(Saved(loaded), bytes);
    // A record one byte short must be reported as an error, not accepted with its last field
    // incomplete.
    VHE2DImpact cut(VHE2DImpact::kEffectType);
    EXPECT_NE(LoadInto(cut, std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)), keseOK);
}

} // namespace
