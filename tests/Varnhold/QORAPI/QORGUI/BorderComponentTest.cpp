/*
 * Checks where a border component puts its four corners and four edges, and which points inside it
 * take the mouse. A helper fills the eight slots with plain components and sets the border's size,
 * before or after the pieces are added as children. Placement needs both steps, a size and
 * AddControls, and the tests run them in either order, comparing pieces as text of the form x,y
 * WxH.
 */
#include "BorderComponent.h"

#include "PaintRecorder.h"
#include <gtest/gtest.h>

#include <string>

namespace QORAPI {
namespace {

using Pos = BorderComponent::BorderPos;

// 8 x 8 corners and 20 x 20 edges, sized to w x h before or after AddControls.
SmartPtr<BorderComponent> Frame(const int w, const int h, const bool add)
{
    SmartPtr<BorderComponent> border(new BorderComponent());
    for (int i = 0; i < BorderComponent::kPieces; ++i) {
        // Relies on the enum's order: values 0 to 3 are the corners, 4 to 7 the left, top, right
        // and bottom edges. The expected texts below are listed in the same order.
        const int side = i < 4 ? 8 : 20;
        border->SetComponent(static_cast<Pos>(i), new Component(), side, side);
    }
    if (add)
        border->AddControls();
    border->SetSize(w, h);
    return border;
}

TEST(BorderComponent, PiecesFollowTheSizeOnceAdded)
{
    // For 100 x 50 the top edge is 100 - 8 - 8 = 84 wide and the right edge starts at 100 - 20 =
    // 80. At 10 x 10 the width would be -6 and is held at 0, while the position 10 - 20 = -10 is
    // kept.
    const struct
    {
        int w, h;
        const char* expected[BorderComponent::kPieces];
    } cases[] = {
        {100,
         50,
         {"0,0 8x8", "92,0 8x8", "0,42 8x8", "92,42 8x8", "0,8 20x34", "8,0 84x20", "80,8 20x34",
          "8,30 84x20"}},
        {60,
         40,
         {"0,0 8x8", "52,0 8x8", "0,32 8x8", "52,32 8x8", "0,8 20x24", "8,0 44x20", "40,8 20x24",
          "8,20 44x20"}},
        // Smaller than its corners: the corners overlap and the edges get no room.
        {10,
         10,
         {"0,0 8x8", "2,0 8x8", "0,2 8x8", "2,2 8x8", "0,8 20x0", "8,0 0x20", "-10,8 20x0",
          "8,-10 0x20"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const SmartPtr<BorderComponent> border = Frame(c.w, c.h, true);
        EXPECT_EQ(border->GetChildCount(), 8u);
        for (int i = 0; i < BorderComponent::kPieces; ++i)
            EXPECT_EQ(Where(border->GetPiece(static_cast<Pos>(i))), c.expected[i]) << i;
    }
}

TEST(BorderComponent, NothingIsPlacedBeforeAddControls)
{
    const SmartPtr<BorderComponent> border = Frame(100, 50, false);
    EXPECT_EQ(border->GetChildCount(), 0u);
    EXPECT_EQ(Where(border->GetPiece(BorderComponent::kBottomRight)), "0,0 8x8");
    EXPECT_EQ(Where(border->GetPiece(BorderComponent::kTop)), "0,0 20x20");
    // AddControls places the pieces itself from the size set earlier, so no further SetSize is
    // needed.
    border->AddControls();
    EXPECT_EQ(Where(border->GetPiece(BorderComponent::kBottomRight)), "92,42 8x8");
}

TEST(BorderComponent, EmptySlotsGetPlainPiecesAndMinusOneKeepsASize)
{
    SmartPtr<BorderComponent> border(new BorderComponent());
    SmartPtr<Component> corner(new Component());
    corner->SetSize(6, 7);
    // A -1 for one dimension leaves both alone: the 10 is not applied here, nor in the mirrored
    // call below.
    border->SetComponent(BorderComponent::kTopLeft, corner.get(), -1, 10);
    EXPECT_EQ(Where(corner.get()), "0,0 6x7");
    border->SetComponent(BorderComponent::kTopLeft, corner.get(), 10, -1);
    EXPECT_EQ(Where(corner.get()), "0,0 6x7");
    // A position out of range is ignored.
    border->SetComponent(static_cast<Pos>(8), corner.get(), 1, 1);
    EXPECT_EQ(Where(corner.get()), "0,0 6x7");

    border->SetSize(40, 30);
    border->AddControls();
    EXPECT_EQ(border->GetChildCount(), 8u);
    // Starts at 1 because slot 0 holds the corner set above; the other seven were left for
    // AddControls to fill.
    for (int i = 1; i < BorderComponent::kPieces; ++i)
        ASSERT_NE(border->GetPiece(static_cast<Pos>(i)), nullptr) << i;
    // The plain top edge has no height of its own but spans between the corners.
    EXPECT_EQ(Where(border->GetPiece(BorderComponent::kTop)), "6,0 34x0");
    EXPECT_EQ(Where(border->GetPiece(BorderComponent::kLeft)), "0,7 0x23");
}

TEST(BorderComponent, TheInsideLetsTheMouseThrough)
{
    const SmartPtr<BorderComponent> border = Frame(100, 50, true);
    // The point lies between the top edge, which ends at y = 20, and the bottom edge, which starts
    // at y = 30, and clear of both sides.
    EXPECT_FALSE(border->HitTest(50, 25));
    EXPECT_TRUE(border->HitTest(2, 2));
    EXPECT_TRUE(border->HitTest(50, 45));
}

} // namespace
} // namespace QORAPI
