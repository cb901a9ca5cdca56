// The civilization builder's backdrop drawn on the display back end (the WebGPU library on Mesa's
// software Vulkan driver) at 640 x 480: form 7 of the data root's tables with its backdrop made
// as the game's form manager makes it, the data root's one-colour picture stretched over the
// whole screen, read back at named points.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "UIBFull.h"
#include "UIHotKey.h"
#include "UIGPUTest.h"
#include "VHInterfaceRoot.h"
#include "VHInterfaceTextures.h"
#include "VHUIBBackdrop.h"

namespace {

const GEColor kClear{0x20 / 255.0f, 0x30 / 255.0f, 0x40 / 255.0f};

class VHUIBBackdropGPUTest : public UIGPUTest
{
protected:
    void SetUp() override
    {
        UIGPUTest::SetUp();
        if (HasFatalFailure())
            return;
        // True-colour textures keep the picture's colour exactly.
        mSavedDepth = gTexturePixelDepth;
        gTexturePixelDepth = 32;
        mManager->SetScreenSize(kWidth, kHeight);
        mManager->LoadDatabase(mTables.mPath, UString(""));
    }
    void TearDown() override
    {
        if (mManager != nullptr) {
            while (mManager->GetTopForm() != nullptr)
                mManager->Pop();
            // The tables are the toolkit's globals: let them go with the manager's rows.
            mManager->RemoveDatabase();
            UIHotKey::DeleteHotKeys();
        }
        gTexturePixelDepth = mSavedDepth;
        UIGPUTest::TearDown();
    }

    unsigned long mSavedDepth = 16;
};

TEST_F(VHUIBBackdropGPUTest, TheBackdropFillsTheScreenWithTheDataRootsPicture)
{
    UIForm* const form = mManager->GetFormByID(VHInterfaceRoot::kCivilizationBuilderForm);
    ASSERT_NE(form, nullptr);
    VHAddBackdrop(*mManager);
    const auto* const backdrop = dynamic_cast<const UIBFull*>(form->GetBackgroundByID(1001));
    ASSERT_NE(backdrop, nullptr);
    EXPECT_TRUE(backdrop->GetSingleFile()) << "the one picture, not a grid of cells";
    mManager->Push(form);
    const std::vector<uint32_t> pixels = DrawFrame(kClear);
    const auto at = [&](long x, long y) {
        return pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] & 0xFFFFFFu;
    };
    // The picture's one colour, as the data root writes it, at points no control of the form covers
    // (its buttons stand in a column left of the middle).
    const uint32_t seed = VHInterfaceRoot::kBackdropSeed;
    const uint32_t colour = (seed * 90 & 0xFF) << 16 | (seed * 20 & 0xFF) << 8 | (seed * 50 & 0xFF);
    const struct
    {
        const char* mName;
        long mX, mY;
    } points[] = {{"top-left corner", 0, 0},         {"top-right corner", 639, 0},
                  {"bottom-left corner", 0, 479},    {"bottom-right corner", 639, 479},
                  {"right of the middle", 560, 240}, {"left third", 150, 100},
                  {"right third", 427, 380}};
    for (const auto& point : points)
        EXPECT_EQ(at(point.mX, point.mY), colour)
            << point.mName << " (" << point.mX << ", " << point.mY << "): " << std::hex
            << at(point.mX, point.mY);
}

} // namespace
