// The sprite batches of the effects' last draw pass on the display back end (the WebGPU library
// and lavapipe) at 640 x 480: 600 camera-facing sprites of one test effect class over two
// textures, 520 under the first (so that its batch is drawn once when the 513th quad arrives and
// again at the end) and 80 under the second, read back and compared with named points and with a
// golden picture.
#include "DX7RasterizerTestSupport.h"

#include "DX7GoldenPicture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "GEViewport.h"
#include "VHEffect.h"
#include "VHEffectBatches.h"
#include "VHEffectQueues.h"
#include "VHRenderObject.h"
#include "VHTestPaths.h"

namespace {

constexpr unsigned long kColumns = 30;
constexpr unsigned long kRows = 20;
constexpr unsigned long kSprites = kColumns * kRows;
constexpr unsigned long kFirstTextureSprites = 520;
constexpr float kSpacing = 0.25f;
constexpr float kSize = 0.15f;
// Texel colours (0xAARRGGBB) of the two textures.
constexpr uint32_t kWarm = 0xFFC06020;
constexpr uint32_t kCold = 0xFF2080E0;

// One sprite of a texture, facing the camera, drawn in the last pass.
class GridSprite : public VHEffect2D
{
public:
    explicit GridSprite(const GE3DPoint& centre)
        : VHEffect2D(nullptr, nullptr, 2, false), mCentre(centre)
    {}
    ESResult PrepareQueue() override { return keseOK; }
    ESResult SetUp() override { return keseOK; }
    ESResult Step() override { return keseOK; }
    ESResult DrawPass6() override
    {
        AddGlowSprite(mCentre, GEColor{1.0f, 1.0f, 1.0f}, 0.0f, kSize, 1.0f, 1.0f, 0.0f);
        return keseOK;
    }
    GE3DPoint mCentre;
};

// Sprite k of the grid: columns left to right, rows top to bottom, in the plane y = 0.
GE3DPoint Centre(const unsigned long k)
{
    const float column = static_cast<float>(k % kColumns);
    const float row = static_cast<float>(k / kColumns);
    return GE3DPoint((column - (kColumns - 1) * 0.5f) * kSpacing, 0.0f,
                     ((kRows - 1) * 0.5f - row) * kSpacing);
}

using DX7Golden::Difference;

std::string GoldenPath()
{
    return std::string(VH_SOURCE_DIR) + "/tests/Varnhold/Graphics Thread/VHEffectSprites.png";
}

class VHEffectBatchesGPUTest : public DX7RasterizerTest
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
    }
    void TearDown() override
    {
        for (VHEffectQueue& queue : gEffectQueues)
            queue.clear();
        for (GridSprite* const sprite : mSprites)
            sprite->Release();
        DeleteEffectBatchBuffers();
        gRasterizer = nullptr;
        DX7RasterizerTest::TearDown();
    }

    std::vector<GridSprite*> mSprites;
};

TEST_F(VHEffectBatchesGPUTest, SixHundredSpritesOverTwoTexturesCrossAFlushAndMatchThePicture)
{
    GETexture* const warm = MakeTexture(4, 4, [](unsigned long, unsigned long) { return kWarm; });
    GETexture* const cold = MakeTexture(4, 4, [](unsigned long, unsigned long) { return kCold; });
    ASSERT_NE(warm, nullptr);
    ASSERT_NE(cold, nullptr);
    for (unsigned long k = 0; k < kSprites; ++k) {
        GridSprite* const sprite = new GridSprite(Centre(k));
        mSprites.push_back(sprite);
        gEffectQueues[4][k < kFirstTextureSprites ? warm : cold].push_back(sprite);
    }
    ASSERT_EQ(mRasterizer->BeginScene(Render(), 0), keseOK);
    ASSERT_EQ(
        mRasterizer->Clear(GEColor{0.0f, 0.0f, 0.0f}, GERectangle::FromEdges(0, 0, 640, 480), 0),
        keseOK);
    mRasterizer->ClearZBuffer(1.0f, GERectangle::FromEdges(0, 0, 640, 480), 0);
    VHRunEffectPass(6);
    ASSERT_EQ(mRasterizer->EndScene(0), keseOK);
    ASSERT_EQ(mRasterizer->ShowScene(0), keseOK);
    const std::vector<uint32_t> pixels = ReadPixels(*Render());
    ASSERT_EQ(pixels.size(), kWidth * kHeight);

    // The window point of a world point on the plane: the view's scale at depth 6.
    const float scale = 320.0f / (6.0f * std::tan(1.0471976f * 0.5f));
    const auto at = [&](const GE3DPoint& p) {
        const long x = static_cast<long>(320.0f + p.x * scale);
        const long y = static_cast<long>(240.0f - p.z * scale);
        return pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
    };
    struct Case
    {
        const char* what;
        unsigned long sprite;
        uint32_t colour;
    };
    const Case cases[] = {
        {"the first sprite", 0, kWarm & 0xFFFFFF},
        {"the 512th sprite, the last before the flush", 511, kWarm & 0xFFFFFF},
        {"the 513th sprite, the first after it", 512, kWarm & 0xFFFFFF},
        {"the last sprite of the first texture", 519, kWarm & 0xFFFFFF},
        {"the first sprite of the second texture", 520, kCold & 0xFFFFFF},
        {"the last sprite", kSprites - 1, kCold & 0xFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_LE(Difference(at(Centre(c.sprite)), c.colour), 2)
            << c.what << ": " << std::hex << at(Centre(c.sprite));
    // Between four sprites the additive sprites leave the black clear.
    GE3DPoint gap = Centre(0);
    gap.x += kSpacing * 0.5f;
    gap.z -= kSpacing * 0.5f;
    EXPECT_EQ(at(gap), 0u);

    if (std::getenv("VH_WRITE_GOLDEN") != nullptr) {
        DX7Golden::Write(GoldenPath(), pixels, static_cast<int>(kWidth), static_cast<int>(kHeight));
        GTEST_SKIP() << "wrote " << GoldenPath();
    }
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> golden = DX7Golden::Read(GoldenPath(), width, height);
    ASSERT_EQ(width, static_cast<int>(kWidth)) << GoldenPath();
    ASSERT_EQ(height, static_cast<int>(kHeight));
    // Texture filtering and coverage may round a few sprite edges the other way.
    long off = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
        off += Difference(pixels[i], golden[i]) > 3 ? 1 : 0;
    EXPECT_LE(off, 200) << "pixels differing from " << GoldenPath();
}

} // namespace
