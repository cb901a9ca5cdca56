/*
 * Checks the edge cases of rectangle intersection, union and overlap.
 */
#include "QORRectangle.h"

#include <gtest/gtest.h>

namespace QORAPI {
namespace {

TEST(QORRectangle, IntersectionUnionAndTheOneSidedTouchTest)
{
    QORRectangle a(0, 0, 10, 10);
    // Without overlap the result is empty but sits at the argument's corner.
    a.DoIntersect(QORRectangle(20, 20, 5, 5));
    EXPECT_EQ(a, QORRectangle(20, 20, 0, 0));
    QORRectangle b(0, 0, 10, 10);
    b.DoIntersect(QORRectangle(5, -5, 10, 10));
    EXPECT_EQ(b, QORRectangle(5, 0, 5, 5));
    QORRectangle c(0, 0, 10, 10);
    c.DoUnion(QORRectangle(20, 20, 5, 5));
    EXPECT_EQ(c, QORRectangle(0, 0, 25, 25));
    // Zero width counts as empty, so the union is just the argument.
    QORRectangle d(0, 0, 0, 10);
    d.DoUnion(QORRectangle(3, 4, 5, 6));
    EXPECT_EQ(d, QORRectangle(3, 4, 5, 6));
    // Touching at x = 10 counts only when the argument lies on the far side.
    EXPECT_TRUE(QORRectangle(0, 0, 10, 10).Intersects(QORRectangle(10, 0, 5, 5)));
    EXPECT_FALSE(QORRectangle(10, 0, 5, 5).Intersects(QORRectangle(0, 0, 10, 10)));
    EXPECT_FALSE(QORRectangle(0, 0, 10, 10).Intersects(QORRectangle(0, 11, 5, 5)));
    EXPECT_TRUE(QORRectangle(0, 0, 10, 10).Intersects(QORRectangle(0, 10, 5, 5)));
}

} // namespace
} // namespace QORAPI
