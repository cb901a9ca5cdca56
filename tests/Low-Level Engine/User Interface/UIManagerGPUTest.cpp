// The demo root's screens drawn by the UI manager on the display back end (the WebGPU library on
// Mesa's software Vulkan driver) at 640 x 480: the full-screen menu form with the dialog on top,
// loaded from the interface tables with the generated textures, their polygons in the scene and
// their texts into the frame, read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "UIEntityGroup.h"
#include "UIForm.h"
#include "UIGPUTest.h"
#include "UIGoldenPicture.h"
#include "UIHotKey.h"
#include "UIManager.h"
#include "UResourceFile.h"
#include "VHInterfaceRoot.h"
#include "VHInterfaceTextures.h"

namespace {

const GEColor kClear{0.0f, 0.0f, 0.0f};

// The rows' texts: "text <id>" for the controls' text ids; the font faces are the table's own.
bool RowTexts(const long id, UWideString& text)
{
    if (id < 10 || id > 39999)
        return false;
    text = UWideString(("text " + std::to_string(id)).c_str());
    return true;
}

class UIManagerGPUTest : public UIGPUTest
{
protected:
    void SetUp() override
    {
        UIGPUTest::SetUp();
        if (HasFatalFailure())
            return;
        mSaved = gResource;
        gResource = &mTexts;
        UResourceFile::sStringOverride = &RowTexts;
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
            UResourceFile::sStringOverride = nullptr;
            gResource = mSaved;
        }
        UIGPUTest::TearDown();
    }

    UResourceFile mTexts;
    UResourceFile* mSaved = nullptr;
};

// The menu (its picture of 4 x 2 cells stretched over the screen and its controls over the
// top-left cell) with the dialog on top (its tiled backgrounds filling exactly its rectangle from
// (160, 144) to (479, 335)). Away from the texel edges each cell's colour is the picture's own;
// the menu's top control (a one-pixel sunken border from (64, 48) to (179, 96)) and the dialog's
// text label (from (192, 192) to (319, 239)) have their dark strips at the top and left and their
// light ones at the bottom and right; the label's text is compared with the golden picture.
TEST_F(UIManagerGPUTest, TheMenuWithTheDialogOnTopIsDrawnWithItsPictureTilesBordersAndFill)
{
    UIForm* const menu = mManager->GetFormByID(VHInterfaceRoot::kMenuForm);
    UIForm* const dialog = mManager->GetFormByID(VHInterfaceRoot::kDialogForm);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(dialog, nullptr);
    // The dialog's second group holds its text label.
    ASSERT_GE(dialog->GetEntityGroupCount(), 2u);
    dialog->GetEntityGroup(1)->Enable();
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
        {"dialog label's top strip", 300, 192, 0x000000},
        {"dialog label's left strip", 192, 230, 0x000000},
        {"dialog label's bottom strip", 250, 239, 0xFFFFFF},
        {"dialog label's right strip", 319, 200, 0xFFFFFF},
        {"dialog fill right of its label", 320, 200, fill},
    };
    for (const Point& p : points)
        EXPECT_EQ(at(p.mX, p.mY), p.mColour)
            << p.mName << std::hex << " 0x" << at(p.mX, p.mY) << " for 0x" << p.mColour;
    // The label's text: red glyphs on its first line, none below it.
    const auto redIn = [&](long top, long bottom) {
        int red = 0;
        for (long y = top; y <= bottom; ++y)
            for (long x = 193; x < 319; ++x)
                if ((at(x, y) >> 16) > 0xC0 && ((at(x, y) >> 8) & 0xFF) < 0x40)
                    ++red;
        return red;
    };
    EXPECT_GT(redIn(193, 212), 100);
    EXPECT_EQ(redIn(220, 238), 0);
    UICompareWithGolden(pixels, "UIMenuDialogForm.png");
}

} // namespace
