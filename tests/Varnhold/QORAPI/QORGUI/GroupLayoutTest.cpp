#include "GroupLayout.h"

#include "Container.h"

#include <gtest/gtest.h>

namespace QORAPI {
namespace {

// A container of 90 x 58 (an instruction runs once as it is added) with three children: a at
// (10, 5, 20, 10), b at (40, 20, 20, 15) and d at (0, 50, 20, 8).
struct Group
{
    Group()
    {
        c->SetSize(90, 58);
        a->SetPosSize(10, 5, 20, 10);
        b->SetPosSize(40, 20, 20, 15);
        d->SetPosSize(0, 50, 20, 8);
        c->AddChild(a.get());
        c->AddChild(b.get());
        c->AddChild(d.get());
    }

    SmartPtr<Container> c{new Container()};
    SmartPtr<Component> a{new Component()};
    SmartPtr<Component> b{new Component()};
    SmartPtr<Component> d{new Component()};
};

template <typename T>
T* Listing(T* layout, std::initializer_list<Component*> components)
{
    for (Component* const component : components)
        layout->Add(component);
    return layout;
}

TEST(GroupLayout, EachKindThroughTwoResizes)
{
    struct Row
    {
        const char* name;
        void (*setUp)(Group& g);
        QORRectangle a100, b100, d100; // after a resize to 100 x 60
        QORRectangle a101, b101, d101; // after a further resize to 101 x 80
    };
    const QORRectangle a0{10, 5, 20, 10};
    const QORRectangle b0{40, 20, 20, 15};
    const QORRectangle d0{0, 50, 20, 8};
    const Row kRows[] = {
        {"space evenly across",
         [](Group& g) {
             g.c->AddChildLayout(Listing(new SpaceEvenlyLayout(g.c.get(), 5, 5, true),
                                         {g.a.get(), g.b.get(), g.d.get()}),
                                 0);
         },
         {5, 5, 20, 10},
         {40, 20, 20, 15},
         {75, 50, 20, 8},
         {5, 5, 20, 10},
         {41, 20, 20, 15},
         {76, 50, 20, 8}},
        {"space evenly down",
         [](Group& g) {
             g.c->AddChildLayout(
                 Listing(new SpaceEvenlyLayout(g.c.get(), 0, 0, false), {g.a.get(), g.b.get()}), 0);
         },
         {10, 0, 20, 10},
         {40, 45, 20, 15},
         d0,
         {10, 0, 20, 10},
         {40, 65, 20, 15},
         d0},
        {"space evenly wider than the reference packs from the padding",
         [](Group& g) {
             g.a->SetSize(60, 10);
             g.b->SetSize(60, 15);
             g.c->AddChildLayout(
                 Listing(new SpaceEvenlyLayout(g.c.get(), 3, 3, true), {g.a.get(), g.b.get()}), 0);
         },
         {3, 5, 60, 10},
         {63, 20, 60, 15},
         d0,
         {3, 5, 60, 10},
         {63, 20, 60, 15},
         d0},
        {"space evenly inside a sibling",
         [](Group& g) {
             g.d->SetPosSize(7, 50, 60, 8);
             g.c->AddChildLayout(
                 Listing(new SpaceEvenlyLayout(g.d.get(), 0, 0, true), {g.a.get(), g.b.get()}), 0);
         },
         {7, 5, 20, 10},
         {47, 20, 20, 15},
         {7, 50, 60, 8},
         {7, 5, 20, 10},
         {47, 20, 20, 15},
         {7, 50, 60, 8}},
        {"no overlap right of a sibling carries the further component",
         [](Group& g) {
             g.a->SetSize(50, 10);
             g.c->AddChildLayout(
                 Listing(new NoOverlapLayout(g.b.get(), kLayoutRight, g.a.get(), 4, 0),
                         {g.d.get()}),
                 0);
         },
         {10, 5, 50, 10},
         {64, 20, 20, 15},
         {24, 50, 20, 8},
         {10, 5, 50, 10},
         {64, 20, 20, 15},
         {24, 50, 20, 8}},
        {"no overlap below the container's bottom less 5",
         [](Group& g) {
             g.c->AddChildLayout(new NoOverlapLayout(g.d.get(), kLayoutBelow, g.c.get(), 0, -5), 0);
         },
         a0,
         b0,
         {0, 45, 20, 8},
         a0,
         b0,
         {0, 45, 20, 8}},
        {"no overlap left wins over right",
         [](Group& g) {
             g.c->AddChildLayout(
                 new NoOverlapLayout(g.b.get(), kLayoutLeft | kLayoutRight, g.a.get(), 0, 0), 0);
         },
         a0,
         {-10, 20, 20, 15},
         d0,
         a0,
         {-10, 20, 20, 15},
         d0},
        {"same width keeps heights",
         [](Group& g) {
             g.a->SetSize(40, 10);
             g.b->SetSize(60, 15);
             g.c->AddChildLayout(Listing(new SameSizeLayout(true, false), {g.a.get(), g.b.get()}),
                                 0);
         },
         {10, 5, 60, 10},
         {40, 20, 60, 15},
         d0,
         {10, 5, 60, 10},
         {40, 20, 60, 15},
         d0},
        {"same size",
         [](Group& g) {
             g.a->SetSize(40, 10);
             g.c->AddChildLayout(
                 Listing(new SameSizeLayout(true, true), {g.a.get(), g.b.get(), g.d.get()}), 0);
         },
         {10, 5, 40, 15},
         {40, 20, 40, 15},
         {0, 50, 40, 15},
         {10, 5, 40, 15},
         {40, 20, 40, 15},
         {0, 50, 40, 15}},
        {"clear right",
         [](Group& g) {
             g.c->AddChildLayout(
                 Listing(new ClearRightLayout(g.d.get(), 3), {g.a.get(), g.b.get()}), 0);
         },
         a0,
         b0,
         {63, 50, 20, 8},
         a0,
         b0,
         {63, 50, 20, 8}},
        {"clear right of nothing",
         [](Group& g) { g.c->AddChildLayout(new ClearRightLayout(g.d.get(), 3), 0); },
         a0,
         b0,
         {3, 50, 20, 8},
         a0,
         b0,
         {3, 50, 20, 8}},
        {"size at least",
         [](Group& g) {
             g.c->AddChildLayout(
                 Listing(new SizeAtLeastLayout(g.d.get(), 2, 3), {g.a.get(), g.b.get()}), 0);
         },
         a0,
         b0,
         {0, 50, 22, 18},
         a0,
         b0,
         {0, 50, 22, 18}},
        {"percent of the container from a bottom reference alone",
         [](Group& g) {
             g.c->AddChildLayout(new PercentLayout(g.a.get(), nullptr, nullptr, nullptr, g.c.get(),
                                                   50, -1, -1, 50, 0, 0, 0, 0),
                                 0);
         },
         {50, 5, 20, 30},
         b0,
         d0,
         {50, 5, 20, 40},
         b0,
         d0},
        {"percent between a sibling's edges with paddings",
         [](Group& g) {
             g.c->AddChildLayout(
                 new PercentLayout(g.a.get(), g.b.get(), g.c.get(), 0, 10, 100, -1, 2, 0, 2, 0), 0);
         },
         {42, 6, 16, 10},
         b0,
         d0,
         {42, 8, 16, 10},
         b0,
         d0},
        {"vertical flow from the container's top",
         [](Group& g) {
             auto* flow = new VerticalFlowLayout(g.c.get());
             flow->Add(g.a.get(), 2, 5)->Add(g.b.get(), 3, -1)->Add(g.d.get(), 0, 0);
             g.c->AddChildLayout(flow, 0);
         },
         {5, 2, 20, 10},
         {40, 15, 20, 15},
         {0, 30, 20, 8},
         {5, 2, 20, 10},
         {40, 15, 20, 15},
         {0, 30, 20, 8}},
        {"vertical flow below a sibling",
         [](Group& g) {
             auto* flow = new VerticalFlowLayout(g.a.get());
             flow->Add(g.b.get(), 1, 0)->Add(g.d.get(), 2, 4);
             g.c->AddChildLayout(flow, 0);
         },
         a0,
         {10, 16, 20, 15},
         {14, 33, 20, 8},
         a0,
         {10, 16, 20, 15},
         {14, 33, 20, 8}},
        {"centre in the container",
         [](Group& g) {
             g.c->AddChildLayout(
                 Listing(new CenterLayout(true, true, nullptr), {g.a.get(), g.b.get()}), 0);
         },
         {25, 15, 20, 10},
         {55, 30, 20, 15},
         d0,
         {25, 25, 20, 10},
         {55, 40, 20, 15},
         d0},
        {"centre across a sibling",
         [](Group& g) {
             g.d->SetPosSize(30, 50, 40, 8);
             g.c->AddChildLayout(Listing(new CenterLayout(true, false, g.d.get()), {g.a.get()}), 0);
         },
         {40, 5, 20, 10},
         b0,
         {30, 50, 40, 8},
         {40, 5, 20, 10},
         b0,
         {30, 50, 40, 8}},
        {"a group switched off does nothing",
         [](Group& g) {
             auto* same = new SameSizeLayout(true, true);
             ChildLayoutList(g.a.get(), g.b.get()).AddTo(same->mComponents);
             g.c->AddChildLayout(same, 1);
             g.c->EnableLayoutInstructions(1, false);
         },
         a0, b0, d0, a0, b0, d0},
        {"a group from a list left on",
         [](Group& g) {
             auto* same = new SameSizeLayout(false, true);
             ChildLayoutList(g.a.get(), g.b.get(), g.d.get()).AddTo(same->mComponents);
             g.c->AddChildLayout(same, 1);
             g.c->EnableLayoutInstructions(1, true);
         },
         {10, 5, 20, 15},
         b0,
         {0, 50, 20, 15},
         {10, 5, 20, 15},
         b0,
         {0, 50, 20, 15}},
    };
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        Group g;
        row.setUp(g);
        g.c->SetSize(100, 60);
        EXPECT_EQ(g.a->GetRect(), row.a100);
        EXPECT_EQ(g.b->GetRect(), row.b100);
        EXPECT_EQ(g.d->GetRect(), row.d100);
        g.c->SetSize(101, 80);
        EXPECT_EQ(g.a->GetRect(), row.a101);
        EXPECT_EQ(g.b->GetRect(), row.b101);
        EXPECT_EQ(g.d->GetRect(), row.d101);
    }
}

TEST(GroupLayout, InstructionsStayWhenAListedComponentLeaves)
{
    Group g;
    g.c->AddChildLayout(Listing(new ClearRightLayout(g.d.get(), 3), {g.a.get(), g.b.get()}), 0);
    g.c->RemoveChild(g.b.get());
    EXPECT_EQ(g.c->GetLayoutManager().GetInstructionCount(), 1u);
    g.c->SetSize(100, 60);
    EXPECT_EQ(g.d->GetRect(), QORRectangle(63, 50, 20, 8));
}

TEST(GroupLayout, PercentReferencesAreCompleted)
{
    Component l, t, r, b;
    const struct
    {
        Component *left, *top, *right, *bottom;
        Component *wantLeft, *wantTop, *wantRight, *wantBottom;
    } kRows[] = {
        {&l, &t, &r, &b, &l, &t, &r, &b},
        {nullptr, nullptr, &r, nullptr, &r, &r, &r, &r},
        {&l, nullptr, nullptr, nullptr, &l, &l, &l, &l},
        {nullptr, &t, nullptr, nullptr, &t, &t, &t, &t},
        {&l, nullptr, nullptr, &b, &l, &b, &l, &b},
        {nullptr, &t, &r, nullptr, &r, &t, &r, &t},
    };
    for (const auto& row : kRows) {
        PercentLayoutParam p(row.left, row.top, row.right, row.bottom, 0, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_EQ(p.mLeft, row.wantLeft);
        EXPECT_EQ(p.mTop, row.wantTop);
        EXPECT_EQ(p.mRight, row.wantRight);
        EXPECT_EQ(p.mBottom, row.wantBottom);
    }
}

TEST(GroupLayout, StaticCenterCentresInTheReferencesOwnArea)
{
    SmartPtr<Container> parent(new Container());
    parent->SetPosSize(200, 300, 100, 40);
    SmartPtr<Component> child(new Component());
    child->SetPosSize(0, 7, 30, 10);
    parent->AddChild(child.get());
    CenterLayout::Center(parent.get(), child.get(), true, false);
    EXPECT_EQ(child->GetRect(), QORRectangle(35, 7, 30, 10));
    CenterLayout::Center(parent.get(), child.get(), true, true);
    EXPECT_EQ(child->GetRect(), QORRectangle(35, 15, 30, 10));
}

TEST(GroupLayout, ChildLayoutListReadsInOrderAndRewinds)
{
    Component x, y, z;
    const ChildLayoutList list(&x, &y, &z);
    EXPECT_EQ(list.GetNext(), &x);
    EXPECT_EQ(list.GetNext(), &y);
    EXPECT_EQ(list.GetNext(), &z);
    EXPECT_FALSE(list.HasMore());
    EXPECT_EQ(list.GetNext(), nullptr);
    std::list<Component*> out{&z};
    list.AddTo(out);
    EXPECT_EQ(out, (std::list<Component*>{&z, &x, &y, &z}));
    EXPECT_FALSE(list.HasMore());
    list.Rewind();
    EXPECT_EQ(list.GetNext(), &x);
}

} // namespace
} // namespace QORAPI
