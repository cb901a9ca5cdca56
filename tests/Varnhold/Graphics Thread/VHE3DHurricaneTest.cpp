// The hurricane: made only on complex units, growing from a tenth of its size and shrinking back
// after its unit dies, throwing off its linked effect from its tag points at its interval, playing
// animation 13 and starting its sound only on a changed frame, drawn in pass 6 with clockwise faces culled, and its saved record.
#include "VHE3DHurricane.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GERecordingRasterizer.h"
#include "VHE2DImpact.h"
#include "VHRecordingSounds.h"
#include "VHSoundObject.h"
#include "VHUnitEffectTestSupport.h"

namespace {

using VHDbDataRoot::kCalmHurricane;
using VHDbDataRoot::kGustyHurricane;
using VHDbDataRoot::kHurricane;

class VHE3DHurricaneTest : public ::testing::Test
{
protected:
    VHE3DHurricaneTest()
    {
        mScene.GiveBoxModel();
        // Animation 13: frames 0 to 3, 100 ms a frame.
        mScene.mObject->mFirstFrame[VHE3DHurricane::kAnimation] = 0;
        mScene.mObject->mLastFrame[VHE3DHurricane::kAnimation] = 3;
        mScene.mObject->mFrameTime[VHE3DHurricane::kAnimation] = 100;
        mRasterizer.Activate();
        mRasterizer.ActivateRenderingSurface(0, nullptr, nullptr, 64, 48);
        gRasterizer = &mRasterizer;
    }
    ~VHE3DHurricaneTest() override
    {
        TakeBackSpawnPoints();
        mScene.mManager->ClearEffects();
        mScene.TakeBackBoxModel();
        gRasterizer = nullptr;
    }

    // Graphic object 0's animation-0 model (the box while its media are loaded) shows spawn tag
    // points at the places; TakeBackSpawnPoints removes them before the media go.
    void SetSpawnPoints(const std::vector<GE3DPoint>& points)
    {
        GEModel* const box = mScene.mWorld.mBox;
        ASSERT_EQ(mScene.mObject->mModels[0], box);
        mSpawnPoints = std::make_unique<VHTagPointList>();
        for (const GE3DPoint& point : points)
            mSpawnPoints->Append(new VHTagPoint(box, box->AddTagPoint("spawn", {point})));
        mSpawnByModel[box] = mSpawnPoints.get();
        mScene.mObject->mTagPoints[VHE3DHurricane::kSpawnTagPointKind] = &mSpawnByModel;
    }
    void TakeBackSpawnPoints()
    {
        if (mSpawnPoints == nullptr)
            return;
        mScene.mObject->mTagPoints.erase(VHE3DHurricane::kSpawnTagPointKind);
        mSpawnPoints.reset();
    }

    // The impacts the hurricanes have thrown off so far.
    std::vector<VHE2DImpact*> Impacts() const
    {
        std::vector<VHE2DImpact*> impacts;
        for (VHEffect* e = mScene.mManager->GetFirstEffect(); e != nullptr; e = e->mNext)
            if (VHE2DImpact* const impact = dynamic_cast<VHE2DImpact*>(e))
                impacts.push_back(impact);
        return impacts;
    }

    GERecordingRasterizer mRasterizer;
    VHUnitEffectTest::UnitEffectScene mScene;
    std::unique_ptr<VHTagPointList> mSpawnPoints;
    VHGraphicObject::TagPointsByModel mSpawnByModel;
};

TEST_F(VHE3DHurricaneTest, IsMadeOnComplexUnitsOnlyAtATenthOfItsSizeOnTheFirstFrame)
{
    VHUnit* const tree = mScene.mWorld.MakeSimple(VHDbDataRoot::kFixtureTree, 0, 3, 3);
    mScene.OnUnit<VHE3DHurricane>(kHurricane, tree, nullptr, kVHEffectNotQueued);
    mScene.mObject->mFirstFrame[VHE3DHurricane::kAnimation] = 2;
    VHE3DHurricane* const storm = mScene.OnUnit<VHE3DHurricane>(kHurricane);
    ASSERT_NE(storm, nullptr);
    EXPECT_EQ(storm->mScale, 0.1f);
    EXPECT_EQ(storm->mFrame, 2u);
    EXPECT_EQ(storm->mRadius, 2.0f);
    EXPECT_EQ(storm->mTransformation.GetPosition(),
              mScene.mUnit->mPhysicalModel.mTransformation.GetPosition());
}

TEST_F(VHE3DHurricaneTest, GrowsOverItsFirstPartShrinksAfterItsUnitDiesThenEnds)
{
    // Steps of 100 ms: 0.05 of size a step. The long storm grows for 18 steps; the short one's
    // growing part is over after 300 ms, when it stands at full size at once.
    struct Case
    {
        long row;
        int steps;
        float scale;
    };
    const Case cases[] = {{kHurricane, 1, 0.15f},    {kHurricane, 10, 0.6f},
                          {kHurricane, 18, 1.0f},    {kHurricane, 25, 1.0f},
                          {kCalmHurricane, 2, 0.2f}, {kCalmHurricane, 3, 1.0f},
                          {kCalmHurricane, 30, 1.0f}};
    for (const Case& c : cases) {
        VHE3DHurricane* const storm = mScene.OnUnit<VHE3DHurricane>(c.row);
        ASSERT_NE(storm, nullptr);
        for (int i = 0; i < c.steps; ++i)
            ASSERT_EQ(storm->Step(), keseOK);
        EXPECT_NEAR(storm->mScale, c.scale, 1e-5f) << c.row << " after " << c.steps;
    }
    // A unit that dies at full size: 18 steps (1.8 s) back to a tenth, then the end.
    VHE3DHurricane* const storm = mScene.OnUnit<VHE3DHurricane>(kHurricane);
    ASSERT_NE(storm, nullptr);
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(storm->Step(), keseOK);
    ASSERT_EQ(storm->mScale, 1.0f);
    mScene.mUnit->mHitPoints = 0;
    const float progress = storm->mProgress;
    for (int i = 0; i < 18; ++i)
        ASSERT_EQ(storm->Step(), keseOK) << i;
    EXPECT_NEAR(storm->mScale, 0.1f, 1e-5f);
    EXPECT_EQ(storm->mProgress, progress) << "a dead unit's storm does not age";
    EXPECT_EQ(storm->Step(), kVHEffectFinished);
}

TEST_F(VHE3DHurricaneTest, ThrowsOffItsLinkedEffectAtItsIntervalFromATagPoint)
{
    // Every 300 ms without spread, the first at the first step; the calm storm has no linked
    // effect and throws nothing off.
    VHE3DHurricane* const calm = mScene.OnUnit<VHE3DHurricane>(kCalmHurricane);
    ASSERT_NE(calm, nullptr);
    for (int i = 0; i < 7; ++i)
        ASSERT_EQ(calm->Step(), keseOK);
    EXPECT_TRUE(Impacts().empty());
    VHE3DHurricane* const storm = mScene.OnUnit<VHE3DHurricane>(kHurricane);
    ASSERT_NE(storm, nullptr);
    const size_t thrown[] = {1, 1, 1, 2, 2, 2, 3};
    for (const size_t count : thrown) {
        ASSERT_EQ(storm->Step(), keseOK);
        EXPECT_EQ(Impacts().size(), count) << storm->mSpawnTimer;
    }
    // Without spawn tag points the effects start at the origin; with one, at its place on the
    // unit's model scaled by the storm's size, at the storm's frame.
    EXPECT_EQ(Impacts().front()->mPosition, GE3DPoint(0.0f, 0.0f, 0.0f));
    SetSpawnPoints({GE3DPoint(0.25f, 0.0f, 0.5f)});
    storm->mSpawnTimer = 0.0f;
    ASSERT_EQ(storm->Step(), keseOK);
    ASSERT_EQ(Impacts().size(), 4u);
    GETransformation t = mScene.mUnit->mPhysicalModel.mTransformation;
    VHTagPointList::Scale(t, 2.0f);
    GE3DPoint expected;
    mScene.mObject->GetTagPoints(0, VHE3DHurricane::kSpawnTagPointKind)
        ->Get(0)
        ->GetPoint(static_cast<unsigned long>(storm->mFrame), t, expected);
    EXPECT_EQ(Impacts().front()->mPosition, expected);
    EXPECT_NE(expected, GE3DPoint(0.0f, 0.0f, 0.0f));
    // With a spread of 200 ms the next one follows in 200 to 400 ms.
    VHE3DHurricane* const gusty = mScene.OnUnit<VHE3DHurricane>(kGustyHurricane);
    ASSERT_NE(gusty, nullptr);
    for (int i = 0; i < 5; ++i) {
        gusty->mSpawnTimer = 0.0f;
        ASSERT_EQ(gusty->Step(), keseOK);
        EXPECT_GE(gusty->mSpawnTimer, 200.0f);
        EXPECT_LE(gusty->mSpawnTimer, 400.0f);
    }
}

TEST_F(VHE3DHurricaneTest, PlaysTheFramesOfAnimationThirteen)
{
    VHE3DHurricane* const storm = mScene.OnUnit<VHE3DHurricane>(kHurricane);
    ASSERT_NE(storm, nullptr);
    // Four frames, wrapping over the frame count.
    const uint64_t frames[] = {1, 2, 3, 0, 1};
    for (const uint64_t frame : frames) {
        ASSERT_EQ(storm->Step(), keseOK);
        EXPECT_EQ(storm->mFrame, frame);
    }
    // Two frames in one step of 200 ms; a frame time of 0 holds the frame.
    mScene.mWorld.mSimulation.mTickLength = 200;
    ASSERT_EQ(storm->Step(), keseOK);
    EXPECT_EQ(storm->mFrame, 3u);
    mScene.mObject->mFrameTime[VHE3DHurricane::kAnimation] = 0;
    ASSERT_EQ(storm->Step(), keseOK);
    EXPECT_EQ(storm->mFrame, 3u);
}

TEST_F(VHE3DHurricaneTest, StartsItsSoundOnlyOnItsFirstStepAndOnStepsThatChangeTheFrame)
{
    VHEffectSoundTest::RecordingSounds sounds;
    // Animation 0's sounds: sample 7 at frame 0, sample 8 at frame 1; frames of animation 13
    // last 250 ms, so a 100 ms step changes the frame only now and then.
    VHSoundObject first;
    first.mSampleId = 7;
    first.mVolume = 1.0f;
    VHSoundObject second;
    second.mSampleId = 8;
    second.mVolume = 1.0f;
    VHGraphicObject& object = *mScene.mObject;
    object.mSound1[0] = &first;
    object.mSound1Frame[0] = 0;
    object.mSound2[0] = &second;
    object.mSound2Frame[0] = 1;
    object.mFrameTime[VHE3DHurricane::kAnimation] = 250;
    {
        VHE3DHurricane* const storm = mScene.OnUnit<VHE3DHurricane>(kHurricane);
        ASSERT_NE(storm, nullptr);
        struct Case
        {
            uint64_t frame;
            size_t started; // instances started so far
            size_t stopped;
            int updates; // the playing instance following the storm
        };
        const Case cases[] = {
            {0, 1, 0, 0}, // the first step starts frame 0's sound though the frame stays
            {0, 1, 0, 1}, // the same frame: no restart, the instance follows
            {1, 2, 1, 1}, // frame 1 starts the second sound and stops the first
            {1, 2, 1, 2},
            {2, 2, 1, 2}, // frame 2 has no sound: the second plays on untouched
            {2, 2, 1, 3},
            {2, 2, 1, 4},
            {3, 2, 1, 4},
            {3, 2, 1, 5},
            {0, 3, 2, 5}, // back at frame 0 (not a first step): the first sound again
        };
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            ASSERT_EQ(storm->Step(), keseOK);
            EXPECT_EQ(storm->mFrame, c.frame) << i;
            EXPECT_EQ(sounds.mStarted.size(), c.started) << i;
            EXPECT_EQ(sounds.mStopped.size(), c.stopped) << i;
            EXPECT_EQ(sounds.mUpdates, c.updates) << i;
            EXPECT_EQ(storm->mSound, sounds.mStarted.back()) << i;
        }
        EXPECT_EQ(sounds.mStarted[0]->mSound, 7);
        EXPECT_EQ(sounds.mStarted[1]->mSound, 8);
        EXPECT_EQ(sounds.mStarted[2]->mSound, 7);
        // The held instance: the manager's reference and the storm's own.
        EXPECT_EQ(storm->mSound->GetReferenceCount(), 2);
        EXPECT_EQ(sounds.mStarted[1]->GetReferenceCount(), 1) << "the second was let go";

        // No sound is restored with a saved storm.
        const std::vector<uint8_t> bytes = VHParticleTest::Saved(*storm);
        VHE3DHurricane loaded;
        ASSERT_EQ(VHParticleTest::LoadInto(loaded, bytes), keseOK);
        EXPECT_EQ(loaded.mSound, nullptr);
        mScene.mManager->ClearEffects();
    }
    // Destroyed, the storm stops its sound and lets it go.
    ASSERT_EQ(sounds.mStopped.size(), 3u);
    EXPECT_EQ(sounds.mStopped[2], sounds.mStarted[2]);
    EXPECT_EQ(sounds.mStarted[2]->GetReferenceCount(), 1);
    object.mSound1[0] = nullptr;
    object.mSound2[0] = nullptr;
}

TEST_F(VHE3DHurricaneTest, DrawsInPassSixAtItsSizeWithClockwiseFacesCulled)
{
    VHE3DHurricane* const storm = mScene.OnUnit<VHE3DHurricane>(kHurricane);
    ASSERT_NE(storm, nullptr);
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(storm->Step(), keseOK);
    ASSERT_EQ(VHParticleTest::QueuedPass(*storm), 6u);
    EXPECT_NEAR(storm->mDrawnScale, 0.3f, 1e-5f);
    EXPECT_EQ(storm->mDrawnFrame, 0u);
    mRasterizer.SetCulling(2);
    mRasterizer.ClearCalls();
    ASSERT_EQ(storm->DrawPass6(), keseOK);
    EXPECT_EQ(mRasterizer.Count("Draw(GEModel)"), 1u);
    EXPECT_EQ(mRasterizer.Count("SetCulling"), 2u);
    EXPECT_EQ(mRasterizer.mCullingMode, 2u) << "the culling mode is put back";
    EXPECT_EQ(mRasterizer.Last("SetZBuffer").mValues.front(), 3.0);
    EXPECT_NEAR(mScene.mWorld.mBox->mScale, 0.6f, 1e-5f);
    EXPECT_EQ(mScene.mWorld.mBox->mCurrentFrame, 0u);
}

TEST_F(VHE3DHurricaneTest, SavedRecordRoundTrips)
{
    VHE3DHurricane* const storm = mScene.OnUnit<VHE3DHurricane>(kGustyHurricane);
    ASSERT_NE(storm, nullptr);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(storm->Step(), keseOK);
    VHUnitEffectTest::ExpectRoundTrip(*storm,
                                      [] { return static_cast<VHEffect*>(new VHE3DHurricane()); });
    VHE3DHurricane loaded;
    ASSERT_EQ(VHParticleTest::LoadInto(loaded, VHParticleTest::Saved(*storm)), keseOK);
    EXPECT_EQ(loaded.mFrame, 3u);
    EXPECT_EQ(loaded.mFrameTimer, storm->mFrameTimer);
    EXPECT_EQ(loaded.mSpawnTimer, storm->mSpawnTimer);
    EXPECT_EQ(loaded.mProgress, storm->mProgress);
    EXPECT_EQ(loaded.mScale, storm->mScale);
    EXPECT_EQ(loaded.mGraphicObject, mScene.mObject);
}

} // namespace
