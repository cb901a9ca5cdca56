// A shockwave at half its life on the display back end (the WebGPU library and lavapipe) at
// 640 x 480, seen from above: the flat ring's plane at its eased size, read back and compared
// with named points and a golden picture.
#include "DX7RasterizerTestSupport.h"

#include "DX7GoldenPicture.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "GEModelManager.h"
#include "GEViewport.h"
#include "VHDTRecords.h"
#include "VHEWaves.h"
#include "VHEffectBatches.h"
#include "VHGraphicEffect.h"
#include "VHRenderObjects.h"
#include "VHTestPaths.h"

namespace {

using DX7Golden::Difference;

std::string GoldenPath()
{
    return std::string(VH_SOURCE_DIR) + "/tests/Varnhold/Graphics Thread/VHShockwave.png";
}

// Straight down from 10 units above the origin, the screen's up along +y.
GEViewport Camera()
{
    const float m[4][4] = {{1.0f, 0.0f, 0.0f, 0.0f},
                           {0.0f, 0.0f, 1.0f, 0.0f},
                           {0.0f, -1.0f, 0.0f, 10.0f},
                           {0.0f, 0.0f, 0.0f, 1.0f}};
    GEViewport viewport(GERectangle::FromEdges(0, 0, 640, 480),
                        GERectangle::FromEdges(0, 0, 40, 30), GETransformation(m), 1.0f, 200.0f,
                        1.2f);
    viewport.SetCameraTransformation(GETransformation(m));
    return viewport;
}

class VHEWavesGPUTest : public DX7RasterizerTest
{
protected:
    void SetUp() override
    {
        DX7RasterizerTest::SetUp();
        if (HasFatalFailure())
            return;
        gRasterizer = mRasterizer;
        gModelManager = &mModels;
        CreatePlaneModels();
        VHDTRecords::VHGraphicEffectRecord record;
        std::memset(&record, 0, sizeof record);
        record.mMediaIndex = -1;
        record.mLinkedEffectIndex1 = record.mLinkedEffectIndex2 = record.mLinkedEffectIndex3 = -1;
        record.mKind = static_cast<int32_t>(VHE2DShockwave::kEffectType);
        record.mHeight = 4.0f;
        record.mStartSize = 1.0f;
        record.mDuration = 1000;
        mEffect = new VHGraphicEffect(&record);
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
        DX7RasterizerTest::TearDown();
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
    const GEViewport viewport = Camera();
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

    if (std::getenv("VH_WRITE_GOLDEN") != nullptr) {
        DX7Golden::Write(GoldenPath(), pixels, static_cast<int>(kWidth), static_cast<int>(kHeight));
        GTEST_SKIP() << "wrote " << GoldenPath();
    }
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> golden = DX7Golden::Read(GoldenPath(), width, height);
    ASSERT_EQ(width, static_cast<int>(kWidth)) << GoldenPath();
    ASSERT_EQ(height, static_cast<int>(kHeight));
    long off = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
        off += Difference(pixels[i], golden[i]) > 3 ? 1 : 0;
    EXPECT_LE(off, 200) << "pixels differing from " << GoldenPath();
}

} // namespace
