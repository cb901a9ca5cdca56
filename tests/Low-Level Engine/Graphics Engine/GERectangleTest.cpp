/*
 * Checks GERectangle by exact comparison of edges: containment, intersection, rounding, extension,
 * cutting and the saved byte form. The R helper builds a rectangle from its left, top, right and
 * bottom edges, and the cutting cases all run through one parameterised test. Edges belong to the
 * rectangle, so a rectangle of zero width or height still contains points and can be an
 * intersection.
 */
#include "GERectangle.h"

#include <gtest/gtest.h>

#include "GETestFiles.h"

namespace {

GERectangle R(float left, float top, float right, float bottom)
{
    return GERectangle::FromEdges(left, top, right, bottom);
}

TEST(GERectangle, PointRectangleContainsOnlyItsPoint)
{
    const GERectangle r(GE2DPoint(3, 4));
    EXPECT_TRUE(r.Contains(GE2DPoint(3, 4)));
    EXPECT_FALSE(r.Contains(GE2DPoint(3.0f, 4.001f)));
    EXPECT_FALSE(r.Contains(GE2DPoint(2.999f, 4.0f)));
    EXPECT_EQ(GERectangle(tagRECT{1, 2, 3, 4}), R(1, 2, 3, 4));
}

TEST(GERectangle, AndOfRectanglesSharingAnEdge)
{
    GERectangle a = R(0, 0, 5, 5);
    // The larger left edge and the smaller right edge are both 5, so the overlap has zero width
    // and And still answers true.
    ASSERT_TRUE(a.And(R(5, 1, 9, 3)));
    EXPECT_EQ(a, R(5, 1, 5, 3));
    GERectangle b = R(0, 0, 5, 5);
    // Starting from a value that differs from both inputs shows that a failed And leaves its
    // output unwritten.
    GERectangle out = R(7, 7, 7, 7);
    EXPECT_FALSE(b.And(R(6, 0, 9, 5), out));
    EXPECT_EQ(out, R(7, 7, 7, 7));
}

TEST(GERectangle, RoundToNearestAndCentreAndExtend)
{
    GERectangle r = R(1.5f, 2.49f, -0.5f, 3.5f);
    r.RoundToNearest();
    // -0.5 has to become 0, where rounding halves away from zero would give -1.
    EXPECT_EQ(r, R(2, 2, 0, 4));
    GE2DPoint centre;
    R(0, 0, 10, 4).GetCenter(centre);
    EXPECT_EQ(centre, GE2DPoint(5, 2));
    GERectangle grown(GE2DPoint(1, 1));
    grown.Extend(GE2DPoint(-2, 5));
    EXPECT_EQ(grown, R(-2, 1, 1, 5));
}

struct RemoveCase
{
    GERectangle mOther;
    std::vector<GERectangle> mPieces;
};

class GERectangleRemove : public ::testing::TestWithParam<RemoveCase>
{};

TEST_P(GERectangleRemove, CutsStripsAround)
{
    std::vector<GERectangle> pieces;
    R(0, 0, 10, 10).RemoveIntersectingRectangle(GetParam().mOther, pieces);
    // Whole vectors are compared, so the order of the pieces counts too. In the first case the
    // left and right strips keep the full height 0 to 10, and the top and bottom ones span only 3
    // to 6, so no area is covered twice.
    EXPECT_EQ(pieces, GetParam().mPieces);
}

INSTANTIATE_TEST_SUITE_P(Cases, GERectangleRemove,
                         ::testing::Values(RemoveCase{R(3, 3, 6, 6),
                                                      {R(0, 0, 3, 10), R(6, 0, 10, 10),
                                                       R(3, 0, 6, 3), R(3, 6, 6, 10)}},
                                           RemoveCase{R(-1, -1, 11, 11), {}},
                                           RemoveCase{R(20, 20, 30, 30), {R(0, 0, 10, 10)}},
                                           RemoveCase{R(5, -5, 15, 15), {R(0, 0, 5, 10)}}));

TEST(GERectangle, SavedFormIsLeftTopRightBottom)
{
    auto out = GENewWriteFile();
    ASSERT_EQ(R(1, 2, 3, 4).Save(*out), keseOK);
    const std::vector<unsigned char> bytes = GEBytesOf(*out);
    ASSERT_EQ(bytes.size(), 16u);
    float values[4];
    std::memcpy(values, bytes.data(), 16);
    EXPECT_EQ(values[0], 1.0f);
    EXPECT_EQ(values[1], 2.0f);
    EXPECT_EQ(values[3], 4.0f);
    GERectangle back;
    ASSERT_EQ(back.Load(*GEReadFile(bytes)), keseOK);
    EXPECT_EQ(back, R(1, 2, 3, 4));
}

} // namespace
