/*
 * Checks how a Container places its children by layout instructions, each tying a target to a
 * reference through relation flags, four offsets and a group number. Instructions run when they
 * are added, when the container's size changes and on Relayout, provided their group is on.
 * LayoutTree supplies the common setup: r follows the container's corner and t is then placed
 * relative to r, so a resize has to carry through both. The remaining tests cover the container as
 * reference, groups, removal and layout points.
 */
#include "ChildLayout.h"

#include "Container.h"
#include "TreeProbe.h"

#include <gtest/gtest.h>

namespace QORAPI {
namespace {

// A container with a sibling r kept 10 pixels inside its bottom-right corner (40 x 30) and a
// target t at (5, 6, 10, 12).
struct LayoutTree
{
    LayoutTree()
    {
        r->SetSize(40, 30);
        t->SetPosSize(5, 6, 10, 12);
        c->AddChild(r.get());
        c->AddChild(t.get());
        // Added before any instruction of a test, since t is derived from r and r has to be in
        // place first. In a 200 x 100 container r lands at x 200 - 10 - 40 = 150 and y 100 - 10 -
        // 30 = 60.
        c->Fn2F6140(r.get(), kLayoutSameRight | kLayoutSameBottom, c.get(), -10, -10, 0, 0, 0);
    }

    SmartPtr<Container> c{new Container()};
    SmartPtr<Component> r{new Component()};
    SmartPtr<Probe> t{new Probe(nullptr, "t")};
};

// The offsets 1, 2, 3 and 4 go to x, y, width and height, and being different they show which one
// a relation uses. With r at (150, 60, 40, 30), Above gives y 60 - 12 + 2 = 50 and GrowToRight
// gives width 190 - 5 + 3 = 188, with x left at 5. At 300 x 150 r moves by (100, 50), while
// relations that only copy its size give the same result.
TEST(ChildLayout, EachEdgeRelationThroughTwoResizes)
{
    const struct
    {
        uint32_t flag;
        QORRectangle at200x100;
        QORRectangle at300x150;
    } kRows[] = {
        {kLayoutSameWidth, {5, 6, 43, 12}, {5, 6, 43, 12}},
        {kLayoutSameHeight, {5, 6, 10, 34}, {5, 6, 10, 34}},
        {kLayoutAbove, {5, 50, 10, 12}, {5, 100, 10, 12}},
        {kLayoutBelow, {5, 92, 10, 12}, {5, 142, 10, 12}},
        {kLayoutRight, {191, 6, 10, 12}, {291, 6, 10, 12}},
        {kLayoutLeft, {141, 6, 10, 12}, {241, 6, 10, 12}},
        {kLayoutSameLeft, {151, 6, 10, 12}, {251, 6, 10, 12}},
        {kLayoutSameRight, {181, 6, 10, 12}, {281, 6, 10, 12}},
        {kLayoutSameTop, {5, 62, 10, 12}, {5, 112, 10, 12}},
        {kLayoutSameBottom, {5, 80, 10, 12}, {5, 130, 10, 12}},
        {kLayoutGrowToRight, {5, 6, 188, 12}, {5, 6, 288, 12}},
        {kLayoutGrowToLeft, {5, 6, 148, 12}, {5, 6, 248, 12}},
        {kLayoutGrowToTop, {5, 6, 10, 58}, {5, 6, 10, 108}},
        {kLayoutGrowToBottom, {5, 6, 10, 88}, {5, 6, 10, 138}},
    };
    for (const auto& row : kRows) {
        LayoutTree l;
        l.c->Fn2F6140(l.t.get(), static_cast<int>(row.flag), l.r.get(), 1, 2, 3, 4, 0);
        l.c->SetSize(200, 100);
        EXPECT_EQ(l.r->GetRect(), QORRectangle(150, 60, 40, 30));
        EXPECT_EQ(l.t->GetRect(), row.at200x100) << std::hex << row.flag;
        l.c->SetSize(300, 150);
        EXPECT_EQ(l.t->GetRect(), row.at300x150) << std::hex << row.flag;
    }
}

TEST(ChildLayout, LowerBitsApplyFirstAndTheUnusedBitsDoNothing)
{
    LayoutTree l;
    // SameWidth is final before SameRight uses it; GrowToBottom uses the final y.
    l.c->Fn2F6140(l.t.get(),
                  kLayoutSameWidth | kLayoutSameRight | kLayoutSameTop | kLayoutGrowToBottom | 0xFC,
                  l.r.get(), 0, 5, 10, 0, 0);
    l.c->SetSize(200, 100);
    // Width is 40 + 10 = 50, so x is 190 - 50 = 140; with the old width of 10 it would have been
    // 180. y is 60 + 5 = 65, so the height is 90 - 65 = 25.
    EXPECT_EQ(l.t->GetRect(), QORRectangle(140, 65, 50, 25));
}

TEST(ChildLayout, RelationsToTheContainerItself)
{
    const SmartPtr<Container> c(new Container());
    const SmartPtr<Component> a(new Component());
    const SmartPtr<Component> b(new Component());
    const SmartPtr<Component> fill(new Component());
    a->SetSize(20, 10);
    b->SetSize(20, 10);
    c->AddChild(a.get());
    c->AddChild(b.get());
    c->AddChild(fill.get());
    c->Fn2F6140(a.get(), kLayoutSameRight, c.get(), -10, 0, 0, 0, 0);
    c->Fn2F6140(b.get(), kLayoutRight | kLayoutGrowToRight, c.get(), -30, 0, 5, 0, 0);
    c->Fn2F6140(fill.get(), kLayoutSameSize, c.get(), 0, 0, 0, 0, 0);
    c->SetSize(100, 50);
    EXPECT_EQ(a->GetX() + a->GetWidth(), 90);
    // Right of the container starts from its right edge: x is 100 - 30 = 70. The growth is then
    // measured from that new x, 100 - 70 + 5 = 35.
    EXPECT_EQ(b->GetRect(), QORRectangle(70, 0, 35, 10));
    EXPECT_EQ(fill->GetRect(), QORRectangle(0, 0, 100, 50));
}

TEST(ChildLayout, GroupsRunOnlyWhenSwitchedOn)
{
    LayoutTree l;
    l.c->Fn2F6140(l.t.get(), kLayoutSameLeft, l.r.get(), 0, 0, 0, 0, 3);
    l.c->SetSize(200, 100);
    EXPECT_EQ(l.t->GetX(), 5);
    // Switching a group on only marks it as active; t stays at 5 until the Relayout below runs the
    // instruction.
    l.c->EnableLayoutInstructions(3, true);
    EXPECT_EQ(l.t->GetX(), 5);
    l.c->Relayout();
    EXPECT_EQ(l.t->GetX(), 150);
    // Switching group 0 off stops the always-on instruction that places r.
    l.c->EnableLayoutInstructions(0, false);
    l.c->SetSize(300, 150);
    EXPECT_EQ(l.r->GetX(), 150);
    EXPECT_EQ(l.t->GetX(), 150);
    // The roles are swapped: r follows the corner again, to 300 - 10 - 40 = 250, while t keeps its
    // 150 because its own group is now off.
    l.c->EnableLayoutInstructions(0, true);
    l.c->EnableLayoutInstructions(3, false);
    l.c->Relayout();
    EXPECT_EQ(l.r->GetX(), 250);
    EXPECT_EQ(l.t->GetX(), 150);
}

TEST(ChildLayout, ASizeChangeToTheSameSizeRunsNothing)
{
    LayoutTree l;
    l.c->Fn2F6140(l.t.get(), kLayoutRight, l.r.get(), 0, 0, 0, 0, 0);
    l.c->SetSize(200, 100);
    // Read after the first resize, so that only moves caused by the repeated size would show.
    const int moves = l.t->mPositionChanges;
    l.c->SetSize(200, 100);
    EXPECT_EQ(l.t->mPositionChanges, moves);
}

TEST(ChildLayout, RelayoutFollowsAChildsSizeChange)
{
    const SmartPtr<Container> c(new Container());
    const SmartPtr<Component> a(new Component());
    const SmartPtr<Component> b(new Component());
    a->SetPosSize(10, 0, 20, 10);
    b->SetSize(20, 10);
    c->AddChild(a.get());
    c->AddChild(b.get());
    c->Fn2F6140(b.get(), kLayoutRight, a.get(), 5, 0, 0, 0, 0);
    // The instruction ran as soon as it was added: 10 + 20 + 5 = 35. Resizing a does not trigger
    // it again, so b keeps its place until Relayout gives 10 + 50 + 5 = 65.
    EXPECT_EQ(b->GetX(), 35);
    a->SetSize(50, 10);
    EXPECT_EQ(b->GetX(), 35);
    c->Relayout();
    EXPECT_EQ(b->GetX(), 65);
}

TEST(ChildLayout, RemovingTheTargetOrTheReferenceDropsItsInstructions)
{
    LayoutTree l;
    const SmartPtr<Component> other(new Component());
    l.c->AddChild(other.get());
    l.c->Fn2F6140(l.t.get(), kLayoutRight, l.r.get(), 0, 0, 0, 0, 0);
    l.c->Fn2F6140(other.get(), kLayoutBelow, l.t.get(), 0, 0, 0, 0, 0);
    // One from LayoutTree for r and two added here. t is the target of one and the reference of
    // the other, so removing it drops both and leaves the one for r.
    EXPECT_EQ(l.c->GetLayoutManager().GetInstructionCount(), 3u);
    l.c->RemoveChild(l.t.get());
    EXPECT_EQ(l.c->GetLayoutManager().GetInstructionCount(), 1u);
    l.c->RemoveChild(l.r.get());
    EXPECT_EQ(l.c->GetLayoutManager().GetInstructionCount(), 0u);
    // Resizes with no instructions left, after both children they named are gone.
    l.c->SetSize(50, 50);
}

TEST(ChildLayout, LayoutPointsAreReferencesOutsideTheChildList)
{
    const SmartPtr<Container> c(new Container());
    const SmartPtr<LayoutPoint> middle(new LayoutPoint());
    const SmartPtr<Component> a(new Component());
    a->SetSize(10, 10);
    c->AddChild(a.get());
    c->AddLayoutPoint(middle.get());
    EXPECT_EQ(middle->GetParent(), c.get());
    EXPECT_EQ(c->GetChildCount(), 1u);
    // The point sits at half the container's width, the child right of it.
    c->Fn2F6140(middle.get(), kLayoutSameWidth, c.get(), 0, 0, 0, 0, 0);
    c->Fn2F6140(a.get(), kLayoutRight, middle.get(), 0, 0, 0, 0, 0);
    c->SetSize(80, 20);
    // The point takes the container's width of 80, so the child to its right starts at x 80.
    EXPECT_EQ(a->GetX(), 80);
    // RemoveChild ignores a layout point.
    c->RemoveChild(middle.get());
    EXPECT_EQ(c->GetLayoutManager().GetLayoutPointCount(), 1u);
    // The child covers x 80 to 90, so the hit test finds it at 85 even though the container is
    // only 80 wide.
    EXPECT_EQ(c->FindChildAt(85, 5), a.get());
}

} // namespace
} // namespace QORAPI
