/*
 * Checks how a LayoutHelper hands one child's layout instruction on to the next. The tests build a
 * Row, place children through one helper and compare the resulting positions. Call order matters,
 * because a repeated call builds on the relation, reference and offsets that earlier calls left in
 * the helper.
 */
#include "LayoutHelper.h"

#include "ChildLayout.h"
#include "Container.h"

#include <gtest/gtest.h>

namespace QORAPI {
namespace {

struct Row
{
    Row()
    {
        parent->SetSize(300, 100);
        // The braced list is evaluated before the loop variable comes into scope, so its c is
        // still the member.
        for (const SmartPtr<Component>& c : {r, a, b, c, d}) {
            c->SetPosSize(0, 0, 20, 10);
            parent->AddChild(c.get());
        }
        // This follows the loop, which puts r at the origin; r now ends at x 30 and y 40.
        r->SetPosSize(10, 30, 20, 10);
    }
    SmartPtr<Container> parent{new Container()};
    SmartPtr<Component> r{new Component()};
    SmartPtr<Component> a{new Component()};
    SmartPtr<Component> b{new Component()};
    SmartPtr<Component> c{new Component()};
    SmartPtr<Component> d{new Component()};
};

TEST(LayoutHelper, FlowRepeatPlacesEachTargetAfterThePreviousOne)
{
    Row row;
    LayoutHelper helper(row.parent.get());
    helper.Add(row.a.get(), kLayoutRight, row.r.get(), 5, 0, 0, 0);
    helper.FlowRepeat(row.b.get());
    helper.FlowRepeat(row.c.get());
    EXPECT_EQ(row.a->GetRect().x, 35);
    // 35 + 20 wide + the remembered gap of 5.
    EXPECT_EQ(row.b->GetRect().x, 60);
    EXPECT_EQ(row.c->GetRect().x, 85);
    // New offsets are remembered for the next call.
    helper.FlowRepeat(row.d.get(), 1, 0, 0, 0);
    EXPECT_EQ(row.d->GetRect().x, 106);
}

TEST(LayoutHelper, RepeatKeepsWhatItIsNotGiven)
{
    Row row;
    LayoutHelper helper(row.parent.get());
    helper.Add(row.a.get(), kLayoutBelow | kLayoutSameLeft, row.r.get(), 0, 2, 0, 0);
    EXPECT_EQ(row.a->GetRect(), QORRectangle(10, 42, 20, 10));
    // Same relation to the same reference.
    helper.Repeat(row.b.get());
    EXPECT_EQ(row.b->GetRect(), QORRectangle(10, 42, 20, 10));
    // A new reference.
    helper.Repeat(row.c.get(), row.a.get());
    // The reference a ends at 42 + 10 = 52, and the remembered offset adds 2.
    EXPECT_EQ(row.c->GetRect(), QORRectangle(10, 54, 20, 10));
    // New offsets, reference a still.
    helper.Repeat(row.d.get(), 3, 4, 0, 0);
    EXPECT_EQ(row.d->GetRect(), QORRectangle(13, 56, 20, 10));
    // The instructions stay: they follow the reference as it moves.
    row.r->SetPosSize(50, 10, 20, 10);
    row.parent->Relayout();
    EXPECT_EQ(row.a->GetRect(), QORRectangle(50, 22, 20, 10));
    EXPECT_EQ(row.c->GetRect(), QORRectangle(50, 34, 20, 10));
}

} // namespace
} // namespace QORAPI
