// A farm field of 3 tiles with its crops and a shower of raindrops over and beside it, drawn by
// the effects' own passes (the field in pass 2, the drops in pass 6) on the display back end at
// 640 x 480, read back: the field's middle and each drop's foot show them at their projected
// points, a place beside the field shows the cleared background, and the frame matches its
// golden picture within a tolerance for the edges.
#include "VHEffectGPUTestSupport.h"

#include <algorithm>
#include <vector>

#include "GEMaterial.h"
#include "GEModel.h"
#include "U2DPoint.h"
#include "VHComplexUnit.h"
#include "VHE3DFarm.h"
#include "VHE3DRain.h"
#include "VHEffectQueues.h"
#include "VHROUnits.h"
#include "VHUnitClass.h"

namespace {

using DX7Golden::Channel;
using DX7Golden::Difference;
using VHEffectGPUTest::Effect;

// The field's ground and crop textures (0xAARRGGBB).
constexpr uint32_t kGroundColour = 0xFFA07030;
constexpr uint32_t kCropColour = 0xFF70C020;
// The drops' feet: two over the field, two beside it.
const GE3DPoint kDrops[] = {GE3DPoint(15.0f, 15.2f, 1.2f), GE3DPoint(16.2f, 15.8f, 2.0f),
                            GE3DPoint(18.5f, 15.5f, 1.5f), GE3DPoint(13.0f, 16.5f, 2.5f)};

class VHFarmRainGPUTest : public VHEffectGPUTest::Scene
{
protected:
    void SetUp() override
    {
        Scene::SetUp();
        if (HasFatalFailure())
            return;
        // A slight rise under the field's north-east corner.
        Raise(17, 17, 17, 17, 0.3f);
        mFarmClass.mTileSize = 3;
        mFarm = new VHComplexUnit();
        mFarm->Reference();
        mFarm->mComplexUnit = mFarm;
        mFarm->mUnitClass = &mFarmClass;
        mFarm->mHitPoints = 100;
        mFarm->mTileX = 14;
        mFarm->mTileY = 14;
        mFarm->mIsComplete = true;
        // Two crop lines a tile row, swaying 0.05 of a tile one place each 100 ms.
        mFieldEffect = Effect(VHE3DFarm::kEffectType, 0, 0.4f, [](auto& record) {
            record.mParam2 = 100.0f;
            record.mParam3 = 0.05f;
            record.mIntParam1 = 2;
        });
        mRainEffect = Effect(VHE3DRain::kEffectType, 10000, 5.0f);
    }
    void TearDown() override
    {
        delete mField;
        delete mRain;
        if (mFarm != nullptr) {
            mFarm->mPhysicalModel.SetModel(nullptr);
            mFarm->mComplexUnit = nullptr;
            mFarm->mUnitClass = nullptr;
            mFarm->Release();
        }
        for (VHGraphicEffect* const effect : {mFieldEffect, mRainEffect})
            if (effect != nullptr)
                effect->Dereference();
        Scene::TearDown();
    }

    VHUnitClass mFarmClass;
    VHComplexUnit* mFarm = nullptr;
    VHGraphicEffect* mFieldEffect = nullptr;
    VHGraphicEffect* mRainEffect = nullptr;
    VHE3DFarm* mField = nullptr;
    VHE3DRain* mRain = nullptr;
};

TEST_F(VHFarmRainGPUTest, AFarmFieldAndRainOverItAtTheirProjectedPoints)
{
    mField = new VHE3DFarm(mFarm, mFieldEffect);
    ASSERT_EQ(mField->SetUp(), keseOK);
    ASSERT_EQ(mField->Step(), keseOK);
    ASSERT_NE(mField->mDisplayGroundModel, nullptr);
    ASSERT_NE(mField->mDisplayCropModel, nullptr);
    mField->mDisplayGroundModel->GetMaterial(0)->SetTexture(
        MakeTexture(4, 4, [](unsigned long, unsigned long) { return kGroundColour; }), 0);
    mField->mDisplayCropModel->GetMaterial(0)->SetTexture(
        MakeTexture(4, 4, [](unsigned long, unsigned long) { return kCropColour; }), 0);
    mRain = new VHE3DRain({U2DPoint<long>(14, 14), U2DPoint<long>(18, 17)}, mRainEffect);
    ASSERT_EQ(mRain->SetUp(), keseOK);
    ASSERT_NE(mRain->mParticleModel, nullptr);
    mRain->mDrops.clear();
    for (const GE3DPoint& foot : kDrops)
        mRain->mDrops.push_back({foot.x, foot.y, foot.z, 0.0f, 0.0f, 0});
    gViewport = VHEffectGPUTest::Camera();
    VHEffectQueue queues[kVHEffectQueueCount];
    ASSERT_EQ(mField->Queue(queues), keseOK);
    ASSERT_TRUE(mField->mShowCrops);
    ASSERT_EQ(mRain->Queue(queues), keseOK);
    VHReleaseEffectQueues();

    const std::vector<uint32_t> pixels = DrawFrame([&] {
        EXPECT_EQ(mField->DrawPass2(), keseOK);
        EXPECT_EQ(mRain->DrawPass6(), keseOK);
    });
    ASSERT_EQ(pixels.size(), kWidth * kHeight);
    const auto at = [&](const GE3DPoint& point) {
        GE2DPoint screen;
        GetScreenPoint(point, screen);
        EXPECT_GE(screen.x, 0.0f);
        EXPECT_LT(screen.x, 640.0f);
        EXPECT_GE(screen.y, 0.0f);
        EXPECT_LT(screen.y, 480.0f);
        const size_t x = static_cast<size_t>(std::clamp(screen.x, 0.0f, 639.0f));
        const size_t y = static_cast<size_t>(std::clamp(screen.y, 0.0f, 479.0f));
        return pixels[y * kWidth + x];
    };
    const uint32_t background = pixels[5 * kWidth + 5];
    // The field's middle shows its ground or crops in the noon light: brownish or yellow green,
    // more red than blue (the background is blue).
    for (const GE3DPoint& point : {GE3DPoint(15.5f, 15.5f, 0.0f), GE3DPoint(14.7f, 16.2f, 0.0f),
                                   GE3DPoint(16.3f, 14.8f, 0.0f)}) {
        const uint32_t pixel = at(point);
        EXPECT_GE(Difference(pixel, background), 40) << std::hex << pixel;
        EXPECT_GT(Channel(pixel, 16), Channel(pixel, 0) + 20) << std::hex << pixel;
    }
    EXPECT_EQ(at(GE3DPoint(11.0f, 15.5f, 0.0f)), background) << "beside the field";
    // A drop's foot is its widest part, about two pixels wide: the light blue drop lightens the
    // background or the field within two pixels of its projected point (the view's slant moves
    // its line by a pixel), beyond what stands six pixels beside it.
    for (const GE3DPoint& foot : kDrops) {
        GE2DPoint screen;
        GetScreenPoint(GE3DPoint(foot.x, foot.y, foot.z + 0.05f), screen);
        ASSERT_GE(screen.x, 8.0f);
        ASSERT_LT(screen.x, 632.0f);
        ASSERT_GE(screen.y, 0.0f);
        ASSERT_LT(screen.y, 480.0f);
        const size_t row = static_cast<size_t>(screen.y) * kWidth;
        const size_t x = static_cast<size_t>(screen.x);
        int lightest = 0;
        for (size_t dx = x - 2; dx <= x + 2; ++dx)
            lightest = std::max(lightest, Channel(pixels[row + dx], 0));
        EXPECT_GE(lightest, Channel(pixels[row + x - 6], 0) + 30)
            << "the drop at " << foot.x << ", " << foot.y << " (" << x << ", " << screen.y << ")";
    }
    ExpectGolden("VHFarmRain.png", pixels, 300);
}

} // namespace
