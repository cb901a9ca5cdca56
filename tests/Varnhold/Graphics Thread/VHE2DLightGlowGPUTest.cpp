// Light glows on the display back end (the WebGPU library and lavapipe) at 640 x 480: a glow with
// two lights in their lit phase and one in its dark phase, drawn through the last pass's glow
// sprite batch on a texture with the graphic objects' stage modes, read back and compared by
// colour at named points and with a golden picture.
#include "DX7RasterizerTestSupport.h"

#include "DX7GoldenPicture.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "GEViewport.h"
#include "VHDTRecords.h"
#include "VHE2DLightGlow.h"
#include "VHEffectBatches.h"
#include "VHEffectQueues.h"
#include "VHGraphicEffect.h"
#include "VHLighting.h"
#include "VHRenderObject.h"
#include "VHTestPaths.h"

namespace {

using DX7Golden::Difference;

std::string GoldenPath()
{
    return std::string(VH_SOURCE_DIR) + "/tests/Varnhold/Graphics Thread/VHLightGlows.png";
}

class VHE2DLightGlowGPUTest : public DX7RasterizerTest
{
protected:
    void SetUp() override
    {
        DX7RasterizerTest::SetUp();
        if (HasFatalFailure())
            return;
        gRasterizer = mRasterizer;
        // The camera stands 6 units in front of the plane y = 0 and looks at it.
        GETransformation camera;
        camera.SetPosition(GE3DPoint(0.0f, -6.0f, 0.0f));
        GEViewport viewport(GERectangle::FromEdges(0.0f, 0.0f, 640.0f, 480.0f),
                            GERectangle::FromEdges(-4.0f, -3.0f, 4.0f, 3.0f), camera, 0.5f, 100.0f,
                            1.0471976f);
        viewport.SetCameraTransformation(camera);
        mRasterizer->SetViewport(viewport, 0);
        mRasterizer->SetProjectionMode(1, 0);
        CreateEffectBatchBuffers();
        VHDTRecords::VHGraphicEffectRecord record;
        std::memset(&record, 0, sizeof record);
        record.mMediaIndex = -1;
        record.mLinkedEffectIndex1 = record.mLinkedEffectIndex2 = record.mLinkedEffectIndex3 = -1;
        record.mKind = static_cast<int32_t>(VHE2DLightGlow::kEffectType);
        record.mHeight = 0.6f;
        mEffect = new VHGraphicEffect(&record);
    }
    void TearDown() override
    {
        for (VHEffectQueue& queue : gEffectQueues)
            queue.clear();
        if (mGlow != nullptr)
            mGlow->Release();
        if (mEffect != nullptr)
            mEffect->Dereference();
        DeleteEffectBatchBuffers();
        gRasterizer = nullptr;
        DX7RasterizerTest::TearDown();
    }

    VHGraphicEffect* mEffect = nullptr;
    VHE2DLightGlow* mGlow = nullptr;
};

TEST_F(VHE2DLightGlowGPUTest, LitLightsGlowInTheirColoursAndADarkOneStaysBlack)
{
    GETexture* const white =
        MakeTexture(4, 4, [](unsigned long, unsigned long) { return 0xFFFFFFFFu; });
    ASSERT_NE(white, nullptr);
    // The stage modes every graphic object's texture gets (VHGraphicObject's LoadTexture): the
    // texture modulates the sprite's vertex colour.
    white->SetStageColorMode(2, kgeAllStages);
    white->SetStageAlphaMode(2, kgeAllStages);
    mGlow = new VHE2DLightGlow(nullptr, mEffect, false);
    struct Light
    {
        const char* name;
        GE3DPoint at;
        bool lit;
        uint32_t colour; // 0xRRGGBB
    };
    const Light lights[] = {
        {"light_255_0_0_", GE3DPoint(-1.5f, 0.0f, 0.5f), true, 0xFF0000u},
        {"light_0_0_255_", GE3DPoint(1.5f, 0.0f, 0.5f), true, 0x0000FFu},
        {"light_0_255_0_", GE3DPoint(0.0f, 0.0f, -1.0f), false, 0x00FF00u},
    };
    for (const Light& light : lights) {
        VHE2DLightGlowSpot spot = VHE2DLightGlowSpot::Parse(light.name);
        spot.mDrawn = light.lit;
        spot.mDrawnPosition = light.at;
        mGlow->mSpots.push_back(spot);
    }
    gEffectQueues[4][white].push_back(mGlow);
    ASSERT_EQ(mRasterizer->BeginScene(Render(), 0), keseOK);
    ASSERT_EQ(
        mRasterizer->Clear(GEColor{0.0f, 0.0f, 0.0f}, GERectangle::FromEdges(0, 0, 640, 480), 0),
        keseOK);
    mRasterizer->ClearZBuffer(1.0f, GERectangle::FromEdges(0, 0, 640, 480), 0);
    // The frame's lighting of the glows: white ambient light only.
    SetWhiteLighting();
    VHRunEffectPass(6);
    ASSERT_EQ(mRasterizer->EndScene(0), keseOK);
    ASSERT_EQ(mRasterizer->ShowScene(0), keseOK);
    const std::vector<uint32_t> pixels = ReadPixels(*Render());
    ASSERT_EQ(pixels.size(), kWidth * kHeight);

    const float scale = 320.0f / (6.0f * std::tan(1.0471976f * 0.5f));
    const auto at = [&](const GE3DPoint& p) {
        const long x = static_cast<long>(320.0f + p.x * scale);
        const long y = static_cast<long>(240.0f - p.z * scale);
        return pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
    };
    // The lit lights shine in their own colours at full strength; the dark one leaves the black
    // clear.
    for (const Light& light : lights)
        EXPECT_LE(Difference(at(light.at), light.lit ? light.colour : 0x000000u), 3)
            << light.name << ": " << std::hex << at(light.at);

    if (std::getenv("VH_WRITE_GOLDEN") != nullptr) {
        DX7Golden::Write(GoldenPath(), pixels, static_cast<int>(kWidth), static_cast<int>(kHeight));
        GTEST_SKIP() << "wrote " << GoldenPath();
    }
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> golden = DX7Golden::Read(GoldenPath(), width, height);
    ASSERT_EQ(width, static_cast<int>(kWidth)) << GoldenPath();
    ASSERT_EQ(height, static_cast<int>(kHeight));
    // Texture filtering may round a few sprite edges the other way.
    long off = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
        off += Difference(pixels[i], golden[i]) > 3 ? 1 : 0;
    EXPECT_LE(off, 100) << "pixels differing from " << GoldenPath();
}

} // namespace
