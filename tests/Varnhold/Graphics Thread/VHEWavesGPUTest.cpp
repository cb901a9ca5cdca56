// A shockwave at half its life on the display back end (the WebGPU library and lavapipe) at
// 640 x 480, seen from above: the flat ring's plane at its eased size, read back and compared
// with named points and a golden picture.
#include "VHEffectGPUTestSupport.h"

#include <cstring>
#include <string>

#include "GEModelManager.h"
#include "GEViewport.h"
#include "VHDTRecords.h"
#include "VHEWaves.h"
#include "VHEffectBatches.h"
#include "VHGraphicEffect.h"
#include "VHRenderObjects.h"

namespace {

using DX7Golden::Difference;
using namespace VHEffectGPUTest;

// Straight down from 10 units above the origin, the screen's up along +y.
GEViewport DownCamera()
{
    const float m[4][4] = {{1.0f, 0.0f, 0.0f, 0.0f},
                           {0.0f, 0.0f, 1.0f, 0.0f},
                           {0.0f, -1.0f, 0.0f, 10.0f},
                           {0.0f, 0.0f, 0.0f, 1.0f}};
    return CameraViewport(m);
}

class VHEWavesGPUTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        if (HasFatalFailure())
            return;
        gRasterizer = mRasterizer;
        gModelManager = &mModels;
        CreatePlaneModels();
        mEffect = Effect(VHE2DShockwave::kEffectType, 1000, 4.0f,
                         [](VHDTRecords::VHGraphicEffectRecord& record) {
                             record.mStartSize = 1.0f;
                             record.mTime1 = 0;
                             record.mTime2 = 0;
                         });
    }
    void TearDown() override
    {
        if (mWave != nullptr)
            mWave->Release();
        if (mEffect != nullptr)
            mEffect->Dereference();
        ReleasePlaneModels();
        gModelManager = nullptr;
        gRasterizer = nullptr;
        FrameTest::TearDown();
    }

    GEModelManager mModels;
    VHGraphicEffect* mEffect = nullptr;
    VHE2DShockwave* mWave = nullptr;
};

TEST_F(VHEWavesGPUTest, AShockwaveAtHalfItsLifeDrawsItsEasedRing)
{
    mWave = new VHE2DShockwave(GE3DPoint(0.0f, 0.0f, 0.0f), mEffect);
    ASSERT_EQ(mWave->SetUp(), keseOK);
    mWave->mDrawnProgress = 0.5f;
    mWave->mDrawnPosition = GE3DPoint(0.0f, 0.0f, 0.0f);
    const float scale = mWave->DrawnScale();
    EXPECT_FLOAT_EQ(scale, 3.8125f);
    const GEViewport viewport = DownCamera();
    mRasterizer->SetViewport(viewport, 0);
    mRasterizer->SetProjectionMode(1, 0);
    ASSERT_EQ(mRasterizer->BeginScene(Render(), 0), keseOK);
    ASSERT_EQ(
        mRasterizer->Clear(GEColor{0.0f, 0.0f, 0.0f}, GERectangle::FromEdges(0, 0, 640, 480), 0),
        keseOK);
    mRasterizer->ClearZBuffer(1.0f, GERectangle::FromEdges(0, 0, 640, 480), 0);
    EXPECT_EQ(mWave->DrawPass6(), keseOK);
    ASSERT_EQ(mRasterizer->EndScene(0), keseOK);
    ASSERT_EQ(mRasterizer->ShowScene(0), keseOK);
    const std::vector<uint32_t> pixels = ReadPixels(*Render());
    ASSERT_EQ(pixels.size(), kWidth * kHeight);
    const auto at = [&](long x, long y) {
        return pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
    };
    // The ring covers the middle of the view; the corners stay black.
    EXPECT_GE(Difference(at(320, 240), 0), 100) << std::hex << at(320, 240);
    // Its eased size: 3.8125 of 4 reaches about 90 pixels to each side here.
    EXPECT_GE(Difference(at(405, 240), 0), 100) << std::hex << at(405, 240);
    EXPECT_EQ(at(420, 240) & 0xFFFFFF, 0u);
    EXPECT_EQ(at(5, 5) & 0xFFFFFF, 0u);
    EXPECT_EQ(at(634, 474) & 0xFFFFFF, 0u);

    ExpectGolden("VHShockwave.png", pixels, 3, 200);
}

} // namespace
