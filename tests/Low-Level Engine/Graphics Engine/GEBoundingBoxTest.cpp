/*
 * Exercises axis-aligned boxes: ordering of corners, containment, hits by lines and other boxes,
 * turning, and saving. The extents are derived from the two corners, so they have to be computed
 * again whenever the corners are written directly. The tests build their boxes through one helper
 * that does this.
 */
#include "GEBoundingBox.h"

#include <gtest/gtest.h>

#include "GE3DLine.h"
#include "GETestFiles.h"
#include "GETransformation.h"

namespace {

// Takes the corners in either order, since computing the dimensions also sorts them axis by axis.
GEBoundingBox Box(GE3DPoint minimum, GE3DPoint maximum)
{
    GEBoundingBox box{minimum, maximum};
    box.ComputeDimensions();
    return box;
}

struct ContainsCase
{
    GE3DPoint mPoint;
    bool mInside;
};

class GEBoundingBoxContains : public ::testing::TestWithParam<ContainsCase>
{};

TEST_P(GEBoundingBoxContains, WithinTheTolerance)
{
    const GEBoundingBox box = Box(GE3DPoint(0, 0, 0), GE3DPoint(1, 2, 3));
    EXPECT_EQ(box.Contains(GetParam().mPoint), GetParam().mInside);
}

// The cases bracket the tolerance: 0.000005 beyond a face is still inside, 0.0001 beyond is not.
INSTANTIATE_TEST_SUITE_P(Cases, GEBoundingBoxContains,
                         ::testing::Values(ContainsCase{GE3DPoint(0.5f, 1, 1.5f), true},
                                           ContainsCase{GE3DPoint(1.000005f, 1, 1), true},
                                           ContainsCase{GE3DPoint(1.0001f, 1, 1), false},
                                           ContainsCase{GE3DPoint(0.5f, -0.000005f, 1), true},
                                           ContainsCase{GE3DPoint(0.5f, 1, 3.0001f), false}));

TEST(GEBoundingBox, DimensionsSwapCornersAndKeepTheXZYOrder)
{
    const GEBoundingBox box = Box(GE3DPoint(4, 0, 9), GE3DPoint(1, 2, 3));
    // x and z arrive reversed and are swapped, y is already in order. The extents follow as 4 - 1,
    // 9 - 3 and 2 - 0.
    EXPECT_EQ(box.mMinimum, GE3DPoint(1, 0, 3));
    EXPECT_EQ(box.mMaximum, GE3DPoint(4, 2, 9));
    EXPECT_EQ(box.mXExtent, 3.0f);
    EXPECT_EQ(box.mZExtent, 6.0f);
    EXPECT_EQ(box.mYExtent, 2.0f);
}

TEST(GEBoundingBox, VerticalLineHitsTheNearerHorizontalFace)
{
    const GEBoundingBox box = Box(GE3DPoint(0, 0, 0), GE3DPoint(2, 2, 2));
    float t = 0.0f;
    ASSERT_TRUE(box.Intersects(GE3DLine(GE3DPoint(1, 1, 10), GEVector(0, 0, -1)), t));
    // 10 - t = 2 at the top face gives t = 8; the bottom face would give 10.
    EXPECT_FLOAT_EQ(t, 8.0f);
    EXPECT_FALSE(box.Intersects(GE3DLine(GE3DPoint(5, 1, 10), GEVector(0, 0, -1)), t));
    // Boxes that share just the corner (2, 2, 2) count as meeting.
    EXPECT_TRUE(box.Intersects(Box(GE3DPoint(2, 2, 2), GE3DPoint(3, 3, 3))));
    EXPECT_FALSE(box.Intersects(Box(GE3DPoint(2.1f, 0, 0), GE3DPoint(3, 3, 3))));
}

TEST(GEBoundingBox, TransformBoxesTheTurnedCorners)
{
    GETransformation quarter;
    quarter.SetOrientationYPR(1.5707964f, 0.0f, 0.0f);
    quarter.SetPosition(GE3DPoint(10, 0, 0));
    GEBoundingBox out;
    Box(GE3DPoint(0, 0, 0), GE3DPoint(2, 1, 1)).Transform(quarter, out);
    // The quarter turn takes (x, y) to (-y, x), so x runs from -1 to 0 before the move by 10, and
    // y takes over the old length of 2.
    EXPECT_NEAR(out.mMinimum.x, 9.0f, 1e-4);
    EXPECT_NEAR(out.mMaximum.x, 10.0f, 1e-4);
    EXPECT_NEAR(out.mMaximum.y, 2.0f, 1e-4);
    EXPECT_NEAR(out.mXExtent, 1.0f, 1e-4);
}

TEST(GEBoundingBox, LoadRecomputesTheExtents)
{
    auto out = GENewWriteFile();
    ASSERT_EQ(Box(GE3DPoint(0, 1, 2), GE3DPoint(3, 5, 7)).Save(*out), keseOK);
    // Six 4-byte floats, the two corners; the extents are not stored and follow on loading as 7 -
    // 2 and 5 - 1.
    EXPECT_EQ(out->GetDataLength(), 24u);
    GEBoundingBox back;
    ASSERT_EQ(back.Load(*GEReadFile(GEBytesOf(*out))), keseOK);
    EXPECT_EQ(back.mZExtent, 5.0f);
    EXPECT_EQ(back.mYExtent, 4.0f);
}

} // namespace
