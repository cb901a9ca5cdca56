// The nuclear explosion: its place on the ground at a complex or a simple unit, its flash, life
// and scroll over the ticks, the scroll drawn once per tick, the draw of stem, cap and flash with
// the scrolled textures and the restored depth state, and its saved record.
#include "VHE3DNuclearExplosion.h"

#include <gtest/gtest.h>

#include <vector>

#include "GEModelArrays.h"
#include "GERecordingRasterizer.h"
#include "GETestModels.h"
#include "VHEffectBatches.h"
#include "VHUnitEffectTestSupport.h"

namespace {

using VHDbDataRoot::kNuclearExplosion;

// The v coordinates of a model's vertices.
std::vector<float> Vs(const GEModel& model)
{
    std::vector<float> vs;
    for (const auto& list : model.mVertexArrays)
        for (const GEModelVertex& vertex : list->mVertices)
            vs.push_back(vertex.mTextureCoordinate.v);
    return vs;
}

class VHE3DNuclearExplosionTest : public ::testing::Test
{
protected:
    VHE3DNuclearExplosionTest()
    {
        // The graphic object's cap and stem models, held by the references its media lets go.
        mCap = GEMakeBox("cap", GE3DPoint(-1.0f, -1.0f, 1.0f), GE3DPoint(1.0f, 1.0f, 2.0f));
        mStem = GEMakeBox("stem", GE3DPoint(-0.2f, -0.2f, 0.0f), GE3DPoint(0.2f, 0.2f, 1.0f));
        mScene.mObject->mModels[VHE3DNuclearExplosion::kCapAnimation] = mCap;
        mScene.mObject->mModels[VHE3DNuclearExplosion::kStemAnimation] = mStem;
        mCap->Reference();
        mStem->Reference();
        mRasterizer.Activate();
        mRasterizer.ActivateRenderingSurface(0, nullptr, nullptr, 64, 48);
        gRasterizer = &mRasterizer;
        // The flash's standing plane (a thin box in this test's world).
        mPlane = GEMakeBox("plane", GE3DPoint(-0.5f, 0.0f, -0.5f), GE3DPoint(0.5f, 0.01f, 0.5f));
        mKeptPlane = gEffect2DModel;
        gEffect2DModel = mPlane;
    }
    ~VHE3DNuclearExplosionTest() override
    {
        mScene.mManager->ClearEffects();
        for (const unsigned long slot :
             {VHE3DNuclearExplosion::kCapAnimation, VHE3DNuclearExplosion::kStemAnimation})
            if (GEModel*& model = mScene.mObject->mModels[slot]) {
                model->Dereference();
                model = nullptr;
            }
        mCap->Dereference();
        mStem->Dereference();
        gEffect2DModel = mKeptPlane;
        mPlane->Dereference();
        gRasterizer = nullptr;
    }

    GERecordingRasterizer mRasterizer;
    VHUnitEffectTest::UnitEffectScene mScene;
    GEModel* mCap = nullptr;
    GEModel* mStem = nullptr;
    GEModel* mPlane = nullptr;
    GEModel* mKeptPlane = nullptr;
};

TEST_F(VHE3DNuclearExplosionTest, StandsOnTheGroundAtItsUnit)
{
    VHE3DNuclearExplosion* const atComplex =
        mScene.OnUnit<VHE3DNuclearExplosion>(kNuclearExplosion);
    ASSERT_NE(atComplex, nullptr);
    GE3DPoint unit;
    mScene.mUnit->GetPosition(unit);
    EXPECT_EQ(atComplex->mTransformation.GetPosition(), GE3DPoint(unit.x, unit.y, 0.0f));
    EXPECT_EQ(atComplex->mRadius, 3.0f);
    // A simple unit: the middle of the tiles it covers.
    VHUnit* const tree = mScene.mWorld.MakeSimple(VHDbDataRoot::kFixtureTree, 0, 3, 5);
    VHE3DNuclearExplosion* const atTree =
        mScene.OnUnit<VHE3DNuclearExplosion>(kNuclearExplosion, tree);
    ASSERT_NE(atTree, nullptr);
    const float half = static_cast<float>(tree->GetUnitClass()->mTileSize) * 0.5f;
    EXPECT_EQ(atTree->mTransformation.GetPosition(), GE3DPoint(3.0f + half, 5.0f + half, 0.0f));
}

TEST_F(VHE3DNuclearExplosionTest, FlashLifeAndScrollMoveOnByTheTick)
{
    VHE3DNuclearExplosion* const cloud = mScene.OnUnit<VHE3DNuclearExplosion>(kNuclearExplosion);
    ASSERT_NE(cloud, nullptr);
    // Ticks of 100 ms: the flash over 500 ms (held at 1), the life over 1 s, 0.5 of scroll.
    struct Case
    {
        int ticks;
        float flash;
        float life;
    };
    const Case cases[] = {{1, 0.2f, 0.1f}, {2, 0.4f, 0.2f}, {5, 1.0f, 0.5f}, {8, 1.0f, 0.8f}};
    int done = 0;
    for (const Case& c : cases) {
        for (; done < c.ticks; ++done)
            ASSERT_EQ(cloud->Step(), keseOK);
        EXPECT_NEAR(cloud->mFlashProgress, c.flash, 1e-5f) << c.ticks;
        EXPECT_NEAR(cloud->mProgress, c.life, 1e-5f) << c.ticks;
        EXPECT_FLOAT_EQ(cloud->mScrollStep, 0.5f);
    }
    // The scroll of a tick is drawn once: a second queue after it draws none.
    ASSERT_EQ(VHParticleTest::QueuedPass(*cloud), 6u);
    EXPECT_FLOAT_EQ(cloud->mDrawnScrollStep, 0.5f);
    ASSERT_EQ(VHParticleTest::QueuedPass(*cloud), 6u);
    EXPECT_EQ(cloud->mDrawnScrollStep, 0.0f);
    EXPECT_NEAR(cloud->mDrawnProgress, 0.8f, 1e-5f);
    ASSERT_EQ(cloud->Step(), keseOK);
    ESResult last = keseOK;
    for (int tick = 0; tick < 3 && last == keseOK; ++tick)
        last = cloud->Step();
    EXPECT_EQ(last, kVHEffectFinished) << "past its life of 1 s";
}

TEST_F(VHE3DNuclearExplosionTest, DrawsStemCapAndFlashWithOppositeScrolls)
{
    VHE3DNuclearExplosion* const cloud = mScene.OnUnit<VHE3DNuclearExplosion>(kNuclearExplosion);
    ASSERT_NE(cloud, nullptr);
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(cloud->Step(), keseOK);
    ASSERT_EQ(VHParticleTest::QueuedPass(*cloud), 6u);
    const std::vector<float> stemBefore = Vs(*mStem);
    const std::vector<float> capBefore = Vs(*mCap);
    mRasterizer.ClearCalls();
    ASSERT_EQ(cloud->DrawPass6(), keseOK);
    // p = 0.5: f = 0.75 x 2 x 0.5, opacity 0.75, scroll 0.75 x 0.5.
    const std::vector<const GERecordedCall*> draws = mRasterizer.Calls("Draw(GEModel)");
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0]->mObject, mStem);
    EXPECT_EQ(draws[1]->mObject, mCap);
    EXPECT_EQ(draws[2]->mObject, gEffect2DModel);
    EXPECT_FLOAT_EQ(mStem->mScale, 2.0f);
    EXPECT_FLOAT_EQ(mCap->mScale, 2.75f);
    EXPECT_FLOAT_EQ(mCap->mOpacity, 0.75f);
    EXPECT_FLOAT_EQ(gEffect2DModel->mScale, 3.0f);
    const std::vector<float> stemAfter = Vs(*mStem);
    const std::vector<float> capAfter = Vs(*mCap);
    ASSERT_EQ(stemAfter.size(), stemBefore.size());
    for (size_t i = 0; i < stemAfter.size(); ++i)
        EXPECT_NEAR(stemAfter[i] - stemBefore[i], 0.375f, 1e-5f);
    for (size_t i = 0; i < capAfter.size(); ++i)
        EXPECT_NEAR(capAfter[i] - capBefore[i], -0.375f, 1e-5f);
    // The flash is added on at the front of the depth range; the range and compare come back.
    EXPECT_EQ(mRasterizer.Last("SetZCompare").mValues.front(), 2.0);
    EXPECT_EQ(mRasterizer.Last("SetZBuffer").mValues.front(), 3.0);
    EXPECT_EQ(gU4E8F08.mMaximumDepth, 1.0f);
    EXPECT_EQ(mRasterizer.Count("SetViewport"), 2u);
}

TEST_F(VHE3DNuclearExplosionTest, SavedRecordRoundTrips)
{
    VHE3DNuclearExplosion* const cloud = mScene.OnUnit<VHE3DNuclearExplosion>(kNuclearExplosion);
    ASSERT_NE(cloud, nullptr);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(cloud->Step(), keseOK);
    VHUnitEffectTest::ExpectRoundTrip(
        *cloud, [] { return static_cast<VHEffect*>(new VHE3DNuclearExplosion()); });
    VHE3DNuclearExplosion loaded;
    ASSERT_EQ(VHParticleTest::LoadInto(loaded, VHParticleTest::Saved(*cloud)), keseOK);
    EXPECT_EQ(loaded.mFlashProgress, cloud->mFlashProgress);
    EXPECT_EQ(loaded.mProgress, cloud->mProgress);
    EXPECT_EQ(loaded.mGraphicObject, mScene.mObject);
}

} // namespace
