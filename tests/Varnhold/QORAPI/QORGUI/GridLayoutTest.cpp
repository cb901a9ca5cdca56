#include "GridLayout.h"

#include "Component.h"
#include "Container.h"

#include <gtest/gtest.h>

#include <vector>

namespace QORAPI {
namespace {

SmartPtr<Component> Sized(const int w, const int h)
{
    SmartPtr<Component> c(new Component());
    c->SetSize(w, h);
    return c;
}

struct GridCase
{
    const char* mName;
    int mAreaWidth;
    // Padding of column 0 set by SetColumnPad, -1 for the default.
    int mColumnPad;
    int mColumn1Left;
    int mColumn1Width;
};

TEST(GridLayout, ColumnsTakeTheirWidestCellAndTheLastTakesWhatIsLeft)
{
    const GridCase cases[] = {
        {"stretched last column", 200, -1, 60, 140},
        {"columns wider than the area", 50, -1, 60, 20},
        {"no padding after column 0", 200, 0, 50, 150},
    };
    for (const GridCase& k : cases) {
        const SmartPtr<Component> a = Sized(30, 15);
        const SmartPtr<Component> b = Sized(20, 25);
        const SmartPtr<Component> c = Sized(50, 5);
        GridLayout grid(2, 2);
        grid.SetCell(0, 0, a.get());
        grid.SetCell(0, 1, b.get());
        grid.SetCell(1, 0, c.get());
        grid.SetPosSize(7, 9, k.mAreaWidth, 100);
        if (k.mColumnPad != -1)
            grid.SetColumnPad(0, k.mColumnPad);
        grid.Execute();
        EXPECT_EQ(grid.GetColumn(0).mPosition, 0) << k.mName;
        EXPECT_EQ(grid.GetColumn(0).mSize, 50) << k.mName;
        EXPECT_EQ(grid.GetColumn(1).mPosition, k.mColumn1Left) << k.mName;
        EXPECT_EQ(grid.GetColumn(1).mSize, k.mColumn1Width) << k.mName;
        // Rows are not stretched; components fill their cells, the area's origin not added.
        EXPECT_EQ(grid.GetRow(1).mPosition, 35) << k.mName;
        EXPECT_EQ(grid.GetRow(1).mSize, 5) << k.mName;
        EXPECT_EQ(a->GetRect(), QORRectangle(0, 0, 50, 25)) << k.mName;
        EXPECT_EQ(b->GetRect(), QORRectangle(k.mColumn1Left, 0, k.mColumn1Width, 25)) << k.mName;
        EXPECT_EQ(c->GetRect(), QORRectangle(0, 35, 50, 5)) << k.mName;
    }
}

TEST(GridLayout, CellSizesAreThoseAtSetCellAndRowPaddingsApply)
{
    const SmartPtr<Component> a = Sized(10, 10);
    const SmartPtr<Component> b = Sized(10, 10);
    GridLayout grid(3, 1);
    grid.SetCell(0, 0, a.get());
    grid.SetCell(2, 0, b.get());
    // Outside the grid: ignored.
    grid.SetCell(3, 0, a.get());
    grid.SetCell(0, -1, a.get());
    a->SetSize(99, 99);
    grid.SetPadding(4, 2);
    grid.SetRowPad(1, 7);
    grid.Execute();
    EXPECT_EQ(a->GetRect(), QORRectangle(0, 0, 10, 10));
    // Row 1 is empty (height 0) with its own padding 7.
    EXPECT_EQ(grid.GetRow(1).mPosition, 12);
    EXPECT_EQ(b->GetRect(), QORRectangle(0, 19, 10, 10));
    // Registered with a container, the grid does nothing by itself.
    SmartPtr<Container> parent(new Container());
    parent->AddChild(a.get());
    parent->AddChildLayout(new GridLayout(1, 1), 0);
    parent->SetSize(300, 300);
    EXPECT_EQ(a->GetRect(), QORRectangle(0, 0, 10, 10));
}

} // namespace
} // namespace QORAPI
