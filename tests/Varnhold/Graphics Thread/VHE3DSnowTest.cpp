// Snow: the fall divided by the game speed, the turn and drift of each flake, the end once the
// life time is over and the last flake has landed, and the fade of flakes near the camera.
#include "VHE3DSnow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GEModel.h"
#include "GEModelManager.h"
#include "GERecordingRasterizer.h"
#include "VHLayerTestSupport.h"
#include "VHWeatherTestSupport.h"

namespace {

using VHDbDataRoot::kSnow;
using VHWeatherTest::WeatherScene;

// Writes down the opacity of every model it is asked to draw.
class OpacityRasterizer : public GERecordingRasterizer
{
public:
    ESResult Draw(GEModel* model, unsigned long screen, float scale, bool orthographic) override
    {
        mOpacities.push_back(model->mOpacity);
        return GERecordingRasterizer::Draw(model, screen, scale, orthographic);
    }
    using GERecordingRasterizer::Draw;
    std::vector<float> mOpacities;
};

class VHE3DSnowTest : public ::testing::Test
{
protected:
    VHE3DSnow* Snow()
    {
        VHE3DSnow* const snow = mScene.Make<VHE3DSnow>(kSnow, WeatherScene::Block(14, 14, 15, 15));
        EXPECT_NE(snow, nullptr);
        snow->mElapsed = 5000.0f; // past its life time: no more flakes are made
        return snow;
    }

    WeatherScene mScene;
};

TEST_F(VHE3DSnowTest, FlakesFallByGameSpeedTurnAndDriftALittle)
{
    struct Case
    {
        float speed;
        float z; // after one 100 ms step from 1 at 1 unit a second
    };
    const Case cases[] = {{1.0f, 0.9f}, {2.0f, 0.95f}, {0.5f, 0.8f}};
    for (const Case& c : cases) {
        mScene.mWorld.mGameSpeed = c.speed;
        VHE3DSnow* const snow = Snow();
        snow->mFlakes.assign(1, VHE3DSnowFlake(GE3DPoint(14.5f, 14.5f, 1.0f), 0.0f, 0.5f));
        EXPECT_EQ(snow->UpdateFlakes(), keseOK);
        ASSERT_EQ(snow->mFlakes.size(), 1u);
        const VHE3DSnowFlake& flake = snow->mFlakes[0];
        EXPECT_FLOAT_EQ(flake.mZ, c.z) << c.speed;
        EXPECT_FLOAT_EQ(flake.mAngle, 0.5f + VHE3DSnow::kTurnPerStep);
        EXPECT_LE(std::fabs(flake.mX - 14.5f), 0.005f);
        EXPECT_LE(std::fabs(flake.mY - 14.5f), 0.005f);
        EXPECT_EQ(flake.mDriftZ, 0.0f);
        mScene.mManager->ClearEffects();
    }
    mScene.mWorld.mGameSpeed = 1.0f;
}

TEST_F(VHE3DSnowTest, SnowEndsOnlyWhenTheLastFlakeHasLanded)
{
    VHE3DSnow* const snow = Snow();
    snow->mFlakes = {VHE3DSnowFlake(GE3DPoint(14.5f, 14.5f, 0.15f), 0.0f, 0.0f),
                     VHE3DSnowFlake(GE3DPoint(14.5f, 14.5f, 0.05f), 0.0f, 0.0f)};
    EXPECT_EQ(snow->Step(), keseOK);
    EXPECT_EQ(snow->mFlakes.size(), 1u) << "the lower flake landed";
    EXPECT_EQ(snow->Step(), kVHEffectFinished);
    // A storm's snow goes on past its life time.
    VHE3DSnow* const sustained = Snow();
    sustained->mSustained = true;
    EXPECT_EQ(sustained->Step(), keseOK);
}

TEST_F(VHE3DSnowTest, FlakesNearTheCameraFadeWithTheirDistance)
{
    VHLayerTest::Textures textures;
    GEModelManager models;
    gModelManager = &models;
    OpacityRasterizer rasterizer;
    rasterizer.Activate();
    gRasterizer = &rasterizer;
    {
        VHE3DSnow* const snow = Snow();
        ASSERT_NE(snow->mParticleModel, nullptr);
        EXPECT_EQ(snow->mParticleModel->GetVertexList(0)->GetSize(), 4u);
        EXPECT_FLOAT_EQ(snow->mParticleModel->GetMaterial(0)->mOpacity, 0.8f);
        EXPECT_NE(textures.Named("textures\\snowflake"), nullptr);
        mScene.mWorld.mCameraTransformation.MakeIdentity();
        mScene.mWorld.mCameraTransformation.SetPosition(GE3DPoint(15.0f, 15.0f, 2.0f));
        snow->mFlakes = {VHE3DSnowFlake(GE3DPoint(15.0f, 15.0f, 1.5f), 0.0f, 0.0f),
                         VHE3DSnowFlake(GE3DPoint(15.0f, 15.0f, 1.75f), 0.0f, 0.0f),
                         VHE3DSnowFlake(GE3DPoint(15.0f, 12.0f, 2.0f), 0.0f, 0.0f)};
        EXPECT_EQ(VHParticleTest::QueuedPass(*snow), 6u);
        EXPECT_EQ(snow->DrawPass6(), keseOK);
        ASSERT_EQ(rasterizer.mOpacities.size(), 3u);
        EXPECT_FLOAT_EQ(rasterizer.mOpacities[0], 0.5f);
        EXPECT_FLOAT_EQ(rasterizer.mOpacities[1], 0.25f);
        EXPECT_FLOAT_EQ(rasterizer.mOpacities[2], 1.0f);
        EXPECT_EQ(snow->mParticleModel->mOpacity, 1.0f) << "given back";
        mScene.mManager->ClearEffects();
    }
    gRasterizer = nullptr;
    gModelManager = nullptr;
}

} // namespace
