#include "MSScrollContainer.h"

#include "PaintRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QORAPI {
namespace {

using Calls = std::vector<std::string>;

TEST(MSScrollContainer, BarsAreaAndCornerFollowTheFrameInset)
{
    const struct
    {
        const char* name;
        bool frame3D;
        bool horzShown;
        const char* vert;
        const char* horz;
        const char* area;
        Calls paint;
    } cases[] = {
        {"sunken bevel, both bars",
         true,
         true,
         "183,2 15x81",
         "2,83 181x15",
         "2,2 181x81",
         {"s fill 183,83,15,15", "H rect 0,0,200,100", "D line 0,0,199,0", "D line 0,0,0,99",
          "F line 198,1,198,98", "F line 198,98,2,98", "S line 1,1,198,1", "S line 1,1,1,98"}},
        {"flat outline",
         false,
         true,
         "185,0 15x85",
         "0,85 185x15",
         "0,0 185x85",
         {"s fill 185,85,15,15", "D rect 0,0,200,100"}},
        {"no horizontal bar",
         true,
         false,
         "183,2 15x96",
         "0,0 15x15",
         "2,2 181x96",
         {"H rect 0,0,200,100", "D line 0,0,199,0", "D line 0,0,0,99", "F line 198,1,198,98",
          "F line 198,98,2,98", "S line 1,1,198,1", "S line 1,1,1,98"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<ScrollArea> area(new ScrollArea());
        SmartPtr<MSScrollContainer> box(new MSScrollContainer(area.get()));
        box->mHorzScrollbar->SetVisible(c.horzShown);
        box->SetSize(200, 100);
        box->SetDraw3DFrame(c.frame3D);
        EXPECT_EQ(Where(box->mVertScrollbar.get()), c.vert);
        EXPECT_EQ(Where(box->mHorzScrollbar.get()), c.horz);
        EXPECT_EQ(Where(area.get()), c.area);
        PaintRecorder g;
        box->Paint(g);
        EXPECT_EQ(g.mCalls, c.paint);
    }
}

TEST(MSScrollContainer, WithoutFrameOrAreaLittleHappens)
{
    SmartPtr<ScrollArea> area(new ScrollArea());
    SmartPtr<MSScrollContainer> box(new MSScrollContainer(area.get()));
    box->SetSize(100, 60);
    box->SetDrawFrame(false);
    EXPECT_EQ(Where(area.get()), "0,0 85x45");
    box->SetTransparent(true);
    PaintRecorder g;
    box->Paint(g);
    EXPECT_TRUE(g.mCalls.empty());

    SmartPtr<MSScrollContainer> empty(new MSScrollContainer());
    empty->SetSize(100, 60);
    EXPECT_EQ(Where(empty->mVertScrollbar.get()), "0,0 15x15");
}

} // namespace
} // namespace QORAPI
