/*
 * Checks the exact painting of the frames and panels and whether they take the mouse. Each table
 * row builds its component through a function, and the loop sizes it, paints it into a recorder
 * and compares the calls in order.
 */
#include "MSFrame.h"

#include "PaintRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace QORAPI {
namespace {

using Calls = std::vector<std::string>;

TEST(MSFrame, PanelsPaintTheirExactCallSequences)
{
    // At 20 by 10 the last column is 19 and the last row 9, where the line end points stop. Order
    // is part of the check: the etched frame's shadow rectangle goes over its highlights, so
    // swapping them would change the picture. A frame type of 4 matches no style and paints
    // nothing.
    const struct
    {
        const char* name;
        std::function<Component*()> make;
        Calls expected;
    } cases[] = {
        {"raised bevel frame",
         [] { return new MS3DFrame(MS3DFrame::kBevel, true); },
         {"H rect 0,0,20,10", "D line 19,0,19,9", "D line 0,9,19,9", "S line 1,8,18,8",
          "S line 18,8,18,1"}},
        {"flat thin frame",
         [] { return new MS3DFrame(MS3DFrame::kThin, false); },
         {"S rect 0,0,20,10"}},
        {"field frame",
         [] { return new MS3DFrame(MS3DFrame::kField, true); },
         {"D rect 0,0,20,10", "H line 19,0,19,9", "H line 0,9,19,9", "S line 1,1,18,1",
          "S line 1,1,1,8", "F line 18,1,18,8", "F line 1,8,18,8"}},
        {"unknown frame type", [] { return new MS3DFrame(4, true); }, {}},
        {"etched frame",
         [] { return new MSEtchedFrame(); },
         {"H rect 0,0,20,10", "H rect 1,1,19,9", "S rect 0,0,19,9"}},
        {"dialog back", [] { return new MSDlgBack(); }, {"F fill 0,0,20,10"}},
        {"thumb",
         [] { return new MSScrollThumb(); },
         {"F fill 0,0,20,10", "D line 19,0,19,9", "D line 0,9,19,9", "H line 1,1,1,8",
          "H line 1,1,18,1", "S line 1,8,18,8", "S line 18,8,18,1"}},
        {"popup",
         [] { return new MSPopup(); },
         {"m fill 0,0,20,10", "H line 1,1,18,1", "H line 1,1,1,8", "D line 19,0,19,9",
          "D line 1,9,19,9", "S line 18,0,18,8", "S line 2,8,18,8"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each call of make returns a new component, which the smart pointer then owns for this
        // case.
        SmartPtr<Component> panel(c.make());
        panel->SetSize(20, 10);
        PaintRecorder g;
        panel->Paint(g);
        EXPECT_EQ(g.mCalls, c.expected);
    }
}

TEST(MSFrame, FramesLetTheMouseThrough)
{
    SmartPtr<MS3DFrame> frame(new MS3DFrame(4, true));
    SmartPtr<MSEtchedFrame> etched(new MSEtchedFrame());
    EXPECT_FALSE(frame->HitTest(1, 1));
    EXPECT_FALSE(etched->HitTest(1, 1));
    SmartPtr<MSDlgBack> back(new MSDlgBack());
    // The same point hits the dialog back, so the misses above come from the frames and not from
    // the point chosen.
    EXPECT_TRUE(back->HitTest(1, 1));
}

} // namespace
} // namespace QORAPI
