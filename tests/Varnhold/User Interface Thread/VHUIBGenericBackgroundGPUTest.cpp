// The framed panel drawn on the display back end (the WebGPU library on Mesa's software Vulkan
// driver) at 640 x 480 from the data root's panel texture, read back: the fill's colour inside,
// and the texel cells of an edge and of two frame corners, one of them mirrored both ways, each
// at a pixel in the middle of a cell so that filtering keeps the cell's colour.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "UIGPUTest.h"
#include "VHInterfaceTextures.h"
#include "VHUIBGenericBackground.h"

namespace {

const GEColor kClear{0x20 / 255.0f, 0x30 / 255.0f, 0x40 / 255.0f};

class VHUIBGenericBackgroundGPUTest : public UIGPUTest
{};

// Each channel within one step of the expected colour.
bool Near(uint32_t actual, uint32_t expected)
{
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > 1)
            return false;
    }
    return true;
}

TEST_F(VHUIBGenericBackgroundGPUTest, TheFramedPanelShowsItsFillEdgesAndCornersCells)
{
    UIForm form(2);
    form.SetManager(mManager);
    form.SetRectangle(GERectangle::FromEdges(0.0f, 0.0f, 639.0f, 479.0f));
    auto* const panel = new VHUIBGenericBackground(
        0, UString("textures\\VHGenericBack_Gold"), VHGenericBackgroundDescription(mManager, true),
        UILayoutUtility(), &form, 1, GEColor{0.91f, 0.85f, 0.73f}, 1.0f, 1.0f, 1.0f, true,
        VHUIBGenericBackground::kEdges | VHUIBGenericBackground::kFrameCorners);
    mManager->Push(&form);
    panel->SetRectangle(GERectangle::FromEdges(100.0f, 100.0f, 299.0f, 199.0f));
    ASSERT_NE(panel->GetTexture(), nullptr);
    const std::vector<uint32_t> pixels = DrawFrame(kClear);
    mManager->Pop();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth * kHeight));
    const auto at = [&](long x, long y) { return pixels[static_cast<size_t>(y) * kWidth + x]; };
    using VHInterfaceRoot::CellColour;
    using VHInterfaceRoot::kPanelSeed;
    const struct
    {
        const char* mName;
        long mX, mY;
        uint32_t mColour;
    } points[] = {
        {"outside the panel", 50, 50, 0x203040},
        {"the fill", 200, 150, 0xE8D9BA},
        // Texel (4.5, 4.5): cell 0 of the 8 x 8 grid.
        {"the top-left frame corner", 104, 104, CellColour(kPanelSeed, 0)},
        // Mirrored both ways, the same texel lies 4.5 pixels in from the bottom-right corner;
        // unmirrored this pixel would show texel (23.5, 33.5), cell 34.
        {"the bottom-right frame corner", 295, 195, CellColour(kPanelSeed, 0)},
        // The left edge, texel (60.5, 36.1): column 7, row 4.
        {"the left edge", 103, 155, CellColour(kPanelSeed, 4 * 8 + 7)},
    };
    for (const auto& p : points)
        EXPECT_TRUE(Near(at(p.mX, p.mY), p.mColour))
            << p.mName << std::hex << " 0x" << at(p.mX, p.mY) << " expected 0x" << p.mColour;
}

} // namespace
