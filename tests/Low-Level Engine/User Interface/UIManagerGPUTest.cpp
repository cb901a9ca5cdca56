// The demo root's screens drawn by the UI manager on the display back end (the WebGPU library on
// Mesa's software Vulkan driver) at 640 x 480: the full-screen menu form with the dialog on top,
// loaded from the interface tables with the generated textures, their polygons in the scene and
// their texts into the frame, read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "UIForm.h"
#include "UIGPUTest.h"
#include "UIGoldenPicture.h"
#include "UIHotKey.h"
#include "UIManager.h"
#include "VHInterfaceRoot.h"
#include "VHInterfaceTextures.h"

namespace {

const GEColor kClear{0.0f, 0.0f, 0.0f};

class UIManagerGPUTest : public UIGPUTest
{
protected:
    void SetUp() override
    {
        UIGPUTest::SetUp();
        if (HasFatalFailure())
            return;
        mManager->SetScreenSize(kWidth, kHeight);
        mManager->LoadDatabase(mTables.mPath, UString(""));
    }
    void TearDown() override
    {
        if (mManager != nullptr) {
            while (mManager->GetTopForm() != nullptr)
                mManager->Pop();
            mManager->RemoveDatabase();
            UIHotKey::DeleteHotKeys();
        }
        UIGPUTest::TearDown();
    }
};

// The menu (its picture of 4 x 2 cells stretched over the screen and its controls over the
// top-left cell) with the dialog on top (its tiled backgrounds filling exactly its rectangle from
// (160, 144) to (479, 335)). Away from the texel edges each cell's colour is the picture's own;
// the top control (a one-pixel sunken border from (64, 48) to (179, 96)) has its dark strips at
// the top and left and its light ones at the bottom and right.
TEST_F(UIManagerGPUTest, TheMenuWithTheDialogOnTopIsDrawnWithItsPictureTilesBordersAndFill)
{
    UIForm* const menu = mManager->GetFormByID(VHInterfaceRoot::kMenuForm);
    UIForm* const dialog = mManager->GetFormByID(VHInterfaceRoot::kDialogForm);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(dialog, nullptr);
    mManager->Push(menu);
    mManager->Push(dialog);
    ASSERT_EQ(dialog->GetRectangle(), GERectangle::FromEdges(160.0f, 144.0f, 479.0f, 335.0f));
    const std::vector<uint32_t> pixels = DrawFrame(kClear);
    const auto at = [&](long x, long y) { return pixels[static_cast<size_t>(y) * kWidth + x]; };
    const auto tile = [](uint32_t cell) {
        return VHInterfaceRoot::CellColour(VHInterfaceRoot::kMenuPictureSeed, cell);
    };
    const uint32_t fill = VHInterfaceRoot::CellColour(VHInterfaceRoot::kTileSeed, 0);
    struct Point
    {
        const char* mName;
        long mX, mY;
        uint32_t mColour;
    };
    const Point points[] = {
        {"menu tile 0 below the controls", 20, 200, tile(0)},
        {"menu tile 1", 200, 20, tile(1)},
        {"menu tile 2", 400, 20, tile(2)},
        {"menu tile 3", 600, 20, tile(3)},
        {"menu tile 4", 20, 300, tile(4)},
        {"menu tile 5", 200, 400, tile(5)},
        {"menu tile 6", 400, 400, tile(6)},
        {"menu tile 7", 600, 300, tile(7)},
        {"dialog fill, top-left corner", 160, 144, fill},
        {"dialog fill, bottom-right corner", 479, 335, fill},
        {"dialog fill", 400, 300, fill},
        {"left of the dialog", 159, 144, tile(0)},
        {"above the dialog", 170, 143, tile(1)},
        {"below the dialog", 479, 336, tile(6)},
        {"control's top strip", 100, 48, 0x000000},
        {"control's left strip", 64, 70, 0x000000},
        {"control's bottom strip", 100, 96, 0xFFFFFF},
        {"control's right strip", 179, 70, 0xFFFFFF},
        {"outside the control's top-left corner", 63, 47, tile(0)},
    };
    for (const Point& p : points)
        EXPECT_EQ(at(p.mX, p.mY), p.mColour)
            << p.mName << std::hex << " 0x" << at(p.mX, p.mY) << " for 0x" << p.mColour;
    UICompareWithGolden(pixels, "UIMenuDialogForm.png");
}

} // namespace
