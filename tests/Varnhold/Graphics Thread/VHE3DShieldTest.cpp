// The shield: made only on complex units, at the unit's shield tag point, its sliding texture,
// its flare on a hit and settling back, its end with the unit's hit points or its duration, its
// pass-5 draw with the fade over the last tenth, and its saved record of old and new versions.
#include "VHE3DShield.h"

#include <gtest/gtest.h>

#include <vector>

#include "GEModelArrays.h"
#include "GERecordingRasterizer.h"
#include "VHUnitEffectTestSupport.h"

namespace {

using VHDbDataRoot::kShield;
using VHDbDataRoot::kSteadyShield;

// The recording rasterizer that also keeps a drawn model's opacity and first texture
// coordinates as they are at the draw.
class DrawnModelRasterizer : public GERecordingRasterizer
{
public:
    using GERecordingRasterizer::Draw;
    ESResult Draw(GEModel* const model, const unsigned long screen, const float scale,
                  const bool orthographic) override
    {
        mOpacity = model->mOpacity;
        mVs.clear();
        if (!model->mVertexArrays.empty())
            for (const GEModelVertex& vertex : model->mVertexArrays.front()->mVertices)
                mVs.push_back(vertex.mTextureCoordinate.v);
        return GERecordingRasterizer::Draw(model, screen, scale, orthographic);
    }

    float mOpacity = -1.0f;
    std::vector<float> mVs;
};

class VHE3DShieldTest : public ::testing::Test
{
protected:
    VHE3DShieldTest()
    {
        mScene.GiveBoxModel();
        mRasterizer.Activate();
        mRasterizer.ActivateRenderingSurface(0, nullptr, nullptr, 64, 48);
        gRasterizer = &mRasterizer;
    }
    ~VHE3DShieldTest() override
    {
        mScene.mManager->ClearEffects();
        mScene.TakeBackBoxModel();
        gRasterizer = nullptr;
    }

    std::vector<float> Vs() const
    {
        std::vector<float> vs;
        for (const GEModelVertex& vertex : mScene.mWorld.mBox->mVertexArrays.front()->mVertices)
            vs.push_back(vertex.mTextureCoordinate.v);
        return vs;
    }

    DrawnModelRasterizer mRasterizer;
    VHUnitEffectTest::UnitEffectScene mScene;
};

TEST_F(VHE3DShieldTest, SitsAtTheShieldTagPointOfComplexUnitsOnly)
{
    VHUnit* const tree = mScene.mWorld.MakeSimple(VHDbDataRoot::kFixtureTree, 0, 3, 3);
    mScene.OnUnit<VHE3DShield>(kShield, tree, nullptr, kVHEffectNotQueued);
    mScene.SetTagPoints(VHE3DShield::kTagPointKind, {GE3DPoint(0.0f, 0.0f, 0.5f)});
    VHE3DShield* const shield = mScene.OnUnit<VHE3DShield>(kShield);
    ASSERT_NE(shield, nullptr);
    GE3DPoint expected;
    GETransformation t = mScene.mUnit->mPhysicalModel.mTransformation;
    VHTagPointList::Scale(t, mScene.mUnit->mPhysicalModel.mScale);
    mScene.mTags[VHE3DShield::kTagPointKind].mList.Get(0)->GetPoint(0, t, expected);
    EXPECT_EQ(shield->mTransformation.GetPosition(), expected);
    EXPECT_NE(expected, mScene.mUnit->mPhysicalModel.mTransformation.GetPosition());
    EXPECT_EQ(shield->mRadius, 2.0f);
    EXPECT_EQ(shield->mOpacity, 0.5f);
    EXPECT_EQ(shield->mDrawnOpacity, 0.5f);
    EXPECT_EQ(shield->mLastHitPoints, mScene.mUnit->GetHitPoints());
    mScene.Tick();
    EXPECT_EQ(shield->mTransformation.GetPosition(), expected);
}

TEST_F(VHE3DShieldTest, SlidesItsTextureAndFlaresOnEveryHit)
{
    // Steps of 100 ms: the scroll 0.1 a step; hits set 0.9, else the opacity falls by 0.1 (the
    // steady row: never) to 0.5. The steady row's low end lies over its high end: once past the
    // high end it turns at every step.
    struct Case
    {
        long row;
        bool hit;
        float scroll;
        bool falling;
        float opacity;
    };
    const Case cases[] = {
        {kShield, false, 0.1f, false, 0.5f},       {kShield, true, 0.2f, false, 0.9f},
        {kShield, false, 0.3f, false, 0.8f},       {kShield, true, 0.2f, true, 0.9f},
        {kShield, true, 0.1f, true, 0.9f},         {kShield, false, 0.0f, true, 0.8f},
        {kSteadyShield, true, 0.1f, false, 0.9f},  {kSteadyShield, false, 0.2f, false, 0.9f},
        {kSteadyShield, false, 0.3f, false, 0.9f}, {kSteadyShield, false, 0.2f, true, 0.9f},
        {kSteadyShield, false, 0.3f, false, 0.9f}, {kSteadyShield, false, 0.2f, true, 0.9f},
    };
    VHE3DShield* shield = nullptr;
    long row = -1;
    int step = 0;
    for (const Case& c : cases) {
        if (c.row != row) {
            row = c.row;
            step = 0;
            shield = mScene.OnUnit<VHE3DShield>(row);
            ASSERT_NE(shield, nullptr);
        }
        SCOPED_TRACE(testing::Message() << row << " step " << ++step);
        if (c.hit)
            mScene.mUnit->mHitPoints -= 1;
        ASSERT_EQ(shield->Step(), keseOK);
        EXPECT_NEAR(shield->mScroll, c.scroll, 1e-5f);
        EXPECT_EQ(shield->mScrollFalling, c.falling ? 1 : 0);
        EXPECT_NEAR(shield->mOpacity, c.opacity, 1e-5f);
        EXPECT_EQ(shield->mLastHitPoints, mScene.mUnit->GetHitPoints());
    }
}

TEST_F(VHE3DShieldTest, EndsAfterItsDurationOrWithItsUnit)
{
    // Steps of 250 ms: four reach the whole second, the fifth ends it.
    mScene.mWorld.mSimulation.mTickLength = 250;
    VHE3DShield* const timed = mScene.OnUnit<VHE3DShield>(kShield);
    ASSERT_NE(timed, nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(timed->Step(), keseOK) << i;
    EXPECT_EQ(timed->Step(), kVHEffectFinished) << "past its 1 s";
    VHE3DShield* const shield = mScene.OnUnit<VHE3DShield>(kShield);
    ASSERT_NE(shield, nullptr);
    mScene.mUnit->mHitPoints = 0;
    EXPECT_EQ(shield->Step(), kVHEffectFinished) << "no hit points left";
}

TEST_F(VHE3DShieldTest, DrawsInPassFiveSlidTranslucentAndFadingAtTheEnd)
{
    const std::vector<float> vs = Vs();
    VHE3DShield* const shield = mScene.OnUnit<VHE3DShield>(kShield);
    ASSERT_NE(shield, nullptr);
    ASSERT_EQ(shield->Step(), keseOK);
    ASSERT_EQ(VHParticleTest::QueuedPass(*shield), 5u);
    EXPECT_NEAR(shield->mDrawnScroll, 0.1f, 1e-6f);
    EXPECT_EQ(shield->mDrawnPosition, shield->mTransformation.GetPosition());
    // Before the last tenth the opacity is the shield's; in it the fade (1 - progress) x 10.
    struct Case
    {
        float progress;
        float opacity;
    };
    for (const Case c : {Case{0.5f, 0.5f}, Case{0.95f, 0.5f}, Case{0.98f, 0.2f}}) {
        SCOPED_TRACE(c.progress);
        shield->mDrawnProgress = c.progress;
        mRasterizer.ClearCalls();
        ASSERT_EQ(shield->DrawPass5(), keseOK);
        ASSERT_EQ(mRasterizer.Count("Draw(GEModel)"), 1u);
        EXPECT_NEAR(mRasterizer.mOpacity, c.opacity, 1e-5f);
        EXPECT_EQ(mRasterizer.Last("SetZBuffer").mValues.front(), 3.0);
        const GERecordedCall& blending = mRasterizer.Last("SetBlending");
        EXPECT_EQ(blending.mValues, (std::vector<double>{4.0, 5.0}));
        ASSERT_EQ(mRasterizer.mVs.size(), vs.size());
        for (size_t i = 0; i < vs.size(); ++i)
            EXPECT_NEAR(mRasterizer.mVs[i], vs[i] + 0.1f, 1e-6f) << i;
        EXPECT_EQ(mScene.mWorld.mBox->mOpacity, 1.0f);
        EXPECT_EQ(Vs(), vs) << "the texture coordinates are put back";
        EXPECT_EQ(mScene.mWorld.mBox->mScale, 2.0f);
        EXPECT_EQ(mScene.mWorld.mBox->mPlacementTransformation.GetPosition(),
                  shield->mDrawnPosition);
    }
}

TEST_F(VHE3DShieldTest, SavedRecordRoundTripsAndAnOldRecordKeepsTheDirection)
{
    VHE3DShield* const shield = mScene.OnUnit<VHE3DShield>(kShield);
    ASSERT_NE(shield, nullptr);
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(shield->Step(), keseOK);
    ASSERT_EQ(shield->mScrollFalling, 1);
    VHUnitEffectTest::ExpectRoundTrip(*shield,
                                      [] { return static_cast<VHEffect*>(new VHE3DShield()); });
    VHE3DShield loaded;
    ASSERT_EQ(VHParticleTest::LoadInto(loaded, VHParticleTest::Saved(*shield)), keseOK);
    EXPECT_EQ(loaded.mProgress, shield->mProgress);
    EXPECT_EQ(loaded.mOpacity, shield->mOpacity);
    EXPECT_EQ(loaded.mLastHitPoints, shield->mLastHitPoints);
    EXPECT_EQ(loaded.mScroll, shield->mScroll);
    EXPECT_EQ(loaded.mScrollFalling, 1);
    EXPECT_EQ(loaded.mGraphicObject, mScene.mObject);
    // A record of a version before the direction was saved ends before it: the shield still
    // rises.
    std::vector<uint8_t> bytes = VHParticleTest::Saved(*shield, 179);
    bytes.pop_back();
    VHE3DShield old;
    ASSERT_EQ(VHParticleTest::LoadInto(old, bytes, 179), keseOK);
    EXPECT_EQ(old.mScrollFalling, 0);
    EXPECT_EQ(old.mScroll, shield->mScroll);
}

} // namespace
