// The virus: made only on complex units, at the unit's "blast_wave" tag point or its own place,
// its frames, scroll and fade, its end with the unit's hit points or its duration, its queue pass
// and scrolled draw, and its saved record.
#include "VHE3DVirus.h"

#include <gtest/gtest.h>

#include <vector>

#include "GEModelArrays.h"
#include "GERecordingRasterizer.h"
#include "VHUnitEffectTestSupport.h"

namespace {

using VHDbDataRoot::kVirus;

class VHE3DVirusTest : public ::testing::Test
{
protected:
    VHE3DVirusTest()
    {
        mScene.GiveBoxModel();
        mRasterizer.Activate();
        mRasterizer.ActivateRenderingSurface(0, nullptr, nullptr, 64, 48);
        gRasterizer = &mRasterizer;
    }
    ~VHE3DVirusTest() override
    {
        mScene.mManager->ClearEffects();
        mScene.TakeBackBoxModel();
        gRasterizer = nullptr;
    }

    GERecordingRasterizer mRasterizer;
    VHUnitEffectTest::UnitEffectScene mScene;
};

TEST_F(VHE3DVirusTest, SitsAtTheBlastWaveTagPointOrTheUnitsPlaceOnComplexUnitsOnly)
{
    VHUnit* const tree = mScene.mWorld.MakeSimple(VHDbDataRoot::kFixtureTree, 0, 3, 3);
    mScene.OnUnit<VHE3DVirus>(kVirus, tree, nullptr, kVHEffectNotQueued);
    const GE3DPoint own = mScene.mUnit->mPhysicalModel.mTransformation.GetPosition();
    // Without a "blast_wave" tag point: the unit's model's own place.
    VHE3DVirus* const plain = mScene.OnUnit<VHE3DVirus>(kVirus);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->mTransformation.GetPosition(), own);
    EXPECT_EQ(plain->mRadius, 1.0f);
    // With one: its point on the unit's model, there after every step too.
    mScene.SetTagPoints(VHE3DVirus::kTagPointKind, {GE3DPoint(0.0f, 0.0f, 0.5f)});
    VHE3DVirus* const tagged = mScene.OnUnit<VHE3DVirus>(kVirus);
    ASSERT_NE(tagged, nullptr);
    GE3DPoint expected;
    GETransformation t = mScene.mUnit->mPhysicalModel.mTransformation;
    VHTagPointList::Scale(t, mScene.mUnit->mPhysicalModel.mScale);
    mScene.mTags[VHE3DVirus::kTagPointKind].mList.Get(0)->GetPoint(0, t, expected);
    EXPECT_EQ(tagged->mTransformation.GetPosition(), expected);
    EXPECT_NE(expected, own);
    mScene.Tick();
    EXPECT_EQ(tagged->mTransformation.GetPosition(), expected);
}

TEST_F(VHE3DVirusTest, PlaysItsFramesScrollsAndEndsWithItsUnitOrItsDuration)
{
    VHE3DVirus* const virus = mScene.OnUnit<VHE3DVirus>(kVirus);
    ASSERT_NE(virus, nullptr);
    // Frames of 100 ms over four frames, the scroll 0.4 a tick wrapping below 1.
    struct Case
    {
        uint64_t frame;
        float scroll;
    };
    const Case cases[] = {{1, 0.4f}, {2, 0.8f}, {3, 0.2f}, {0, 0.6f}, {1, 1.0f}, {2, 0.4f}};
    for (const Case& c : cases) {
        ASSERT_EQ(virus->Step(), keseOK);
        EXPECT_EQ(virus->mFrame, c.frame) << virus->mProgress;
        EXPECT_NEAR(virus->mScroll, c.scroll, 1e-5f) << virus->mProgress;
    }
    // A graphic object without frames counts on without wrapping.
    mScene.mObject->mLastFrame[0] = -1;
    const uint64_t before = virus->mFrame;
    ASSERT_EQ(virus->Step(), keseOK);
    EXPECT_EQ(virus->mFrame, before + 1);
    mScene.mObject->mLastFrame[0] = 3;
    // Steps of 250 ms: four reach the whole second, the fifth ends it.
    mScene.mWorld.mSimulation.mTickLength = 250;
    VHE3DVirus* const timed = mScene.OnUnit<VHE3DVirus>(kVirus);
    ASSERT_NE(timed, nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(timed->Step(), keseOK);
    EXPECT_EQ(timed->Step(), kVHEffectFinished) << "past its 1 s";
    mScene.mWorld.mSimulation.mTickLength = 100;
    mScene.mUnit->mHitPoints = 0;
    EXPECT_EQ(virus->Step(), kVHEffectFinished) << "no hit points left";
}

TEST_F(VHE3DVirusTest, DrawsInPassFiveWithItsScrollAndPutsTheTextureBack)
{
    GEModel& box = *mScene.mWorld.mBox;
    ASSERT_FALSE(box.mVertexArrays.empty());
    std::vector<float> us;
    for (const GEModelVertex& vertex : box.mVertexArrays.front()->mVertices)
        us.push_back(vertex.mTextureCoordinate.u);
    VHE3DVirus* const virus = mScene.OnUnit<VHE3DVirus>(kVirus);
    ASSERT_NE(virus, nullptr);
    ASSERT_EQ(virus->Step(), keseOK);
    ASSERT_EQ(VHParticleTest::QueuedPass(*virus), 5u);
    EXPECT_NEAR(virus->mDrawnScroll, 0.4f, 1e-6f);
    EXPECT_EQ(virus->mDrawnFrame, 1u);
    mRasterizer.ClearCalls();
    ASSERT_EQ(virus->DrawPass5(), keseOK);
    EXPECT_EQ(mRasterizer.Count("Draw(GEModel)"), 1u);
    EXPECT_EQ(mRasterizer.Last("SetZBuffer").mValues.front(), 3.0);
    EXPECT_EQ(box.mCurrentFrame, 1u);
    std::vector<float> after;
    for (const GEModelVertex& vertex : box.mVertexArrays.front()->mVertices)
        after.push_back(vertex.mTextureCoordinate.u);
    EXPECT_EQ(after, us) << "the texture coordinates are put back";
}

TEST_F(VHE3DVirusTest, SavedRecordRoundTrips)
{
    VHE3DVirus* const virus = mScene.OnUnit<VHE3DVirus>(kVirus);
    ASSERT_NE(virus, nullptr);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(virus->Step(), keseOK);
    VHUnitEffectTest::ExpectRoundTrip(*virus,
                                      [] { return static_cast<VHEffect*>(new VHE3DVirus()); });
    VHE3DVirus loaded;
    ASSERT_EQ(VHParticleTest::LoadInto(loaded, VHParticleTest::Saved(*virus)), keseOK);
    EXPECT_EQ(loaded.mFrame, 3u);
    EXPECT_EQ(loaded.mScroll, virus->mScroll);
    EXPECT_EQ(loaded.mProgress, virus->mProgress);
    EXPECT_EQ(loaded.mGraphicObject, mScene.mObject);
}

} // namespace
