/*
 * Compares the drawing of the arrow and close buttons, call by call, with expected strings. A
 * PaintRecorder turns each paint into a list of calls, so both the shapes and their order count.
 * State is set before painting, through ButtonDown and SetEnabled.
 */
#include "MSArrowButton.h"

#include "PaintRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QORAPI {
namespace {

using Calls = std::vector<std::string>;

TEST(MSArrowButton, PaintsAFlatFrameWhenPressedAndAGreyArrowWhenDisabled)
{
    // A fill or rect gives x, y, width and height; a line gives its two end points. The arrow is
    // four lines, 1, 3, 5 and 7 pixels wide, on rows 5 to 8. Disabled adds a highlight under the
    // last one, moved one right and down: 4 to 10 on row 8 becomes 5 to 11 on row 9.
    const struct
    {
        const char* name;
        bool pressed;
        bool disabled;
        Calls expected;
    } cases[] = {
        {"up",
         false,
         false,
         {"F fill 0,0,15,15", "D line 14,0,14,14", "D line 0,14,14,14", "H line 1,1,1,13",
          "H line 1,1,13,1", "S line 1,13,13,13", "S line 13,13,13,1", "B line 7,5,7,5",
          "B line 6,6,8,6", "B line 5,7,9,7", "B line 4,8,10,8"}},
        {"pressed: the arrow stays",
         true,
         false,
         {"F fill 0,0,15,15", "S rect 0,0,15,15", "B line 7,5,7,5", "B line 6,6,8,6",
          "B line 5,7,9,7", "B line 4,8,10,8"}},
        {"disabled",
         false,
         true,
         {"F fill 0,0,15,15", "D line 14,0,14,14", "D line 0,14,14,14", "H line 1,1,1,13",
          "H line 1,1,13,1", "S line 1,13,13,13", "S line 13,13,13,1", "G line 7,5,7,5",
          "G line 6,6,8,6", "G line 5,7,9,7", "G line 4,8,10,8", "H line 5,9,11,9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<MSArrowButton> b(new MSArrowButton());
        EXPECT_TRUE(b->HasButtonFlags(kButtonRepeatFire));
        b->SetSize(15, 15);
        if (c.pressed)
            b->ButtonDown();
        b->SetEnabled(!c.disabled);
        PaintRecorder g;
        b->Paint(g);
        EXPECT_EQ(g.mCalls, c.expected);
    }
}

TEST(MSCloseButton, Is16By14AndMovesItsCrossWhenPressed)
{
    SmartPtr<MSCloseButton> b(new MSCloseButton());
    EXPECT_EQ(b->GetWidth(), 16);
    EXPECT_EQ(b->GetHeight(), 14);
    int w = 0, h = 0;
    b->GetDesiredSize(w, h);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 14);
    PaintRecorder up;
    b->Paint(up);
    // One fill, five frame calls and sixteen cross strokes, so the cross starts at index 6.
    ASSERT_EQ(up.mCalls.size(), 1u + 5u + 16u);
    EXPECT_EQ(up.mCalls[0], "F fill 0,0,16,14");
    EXPECT_EQ(up.mCalls[1], "H rect 0,0,16,14");
    // First stroke of the cross: row cy - 4 = 3, x from cx - 4 = 4.
    EXPECT_EQ(up.mCalls[6], "B line 4,3,5,3");
    b->ButtonDown();
    PaintRecorder down;
    b->Paint(down);
    EXPECT_EQ(down.mCalls[2], "D line 0,0,15,0");
    // The same stroke, one right and one down; it comes at index 8 because the pressed frame takes
    // two more calls.
    EXPECT_EQ(down.mCalls[8], "B line 5,4,6,4");
}

} // namespace
} // namespace QORAPI
