// Edge positions of every offset type in a 4:3 and a wide reference, and whole rectangles.
#include "UILayoutUtility.h"

#include <gtest/gtest.h>

namespace {

const GERectangle kNarrow = GERectangle::FromEdges(0.0f, 0.0f, 800.0f, 600.0f);
const GERectangle kWide = GERectangle::FromEdges(0.0f, 0.0f, 1600.0f, 600.0f);

struct PointCase
{
    unsigned long type;
    float offset;
    float narrow; // horizontal position in 800 x 600
    float wide;   // horizontal position in 1600 x 600
    float vertical;
};

TEST(UILayoutUtilityTest, EdgePositionsOfEveryType)
{
    // D = min(width, (600 + 1) x 4/3 - 1): 800 in both (800.33 capped by 800 in the narrow one).
    const float design = 601.0f * 4.0f / 3.0f - 1.0f;
    const PointCase cases[] = {
        {0, 10.0f, 10.0f, 10.0f, 10.0f},
        {1, 10.0f, 410.0f, 810.0f, 310.0f},
        {2, 10.0f, 390.0f, 790.0f, 290.0f},
        {3, 10.0f, 790.0f, 1590.0f, 590.0f},
        {4, 0.25f, 200.0f, 400.0f, 150.0f},
        {6, 0.25f, 200.0f, 0.25f * design, 0.0f},
        {7, 0.25f, 200.0f, 800.0f - 0.25f * design, 0.0f},
        {8, 0.25f, 200.0f, 1600.0f - 0.75f * design, 0.0f},
        {9, 0.25f, 0.0f, 0.0f, 0.0f},
    };
    UILayoutUtility layout;
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_FLOAT_EQ(layout.GetHorizontalPoint(kNarrow, c.type, c.offset), c.narrow);
        EXPECT_FLOAT_EQ(layout.GetHorizontalPoint(kWide, c.type, c.offset), c.wide);
        EXPECT_FLOAT_EQ(layout.GetVerticalPoint(kNarrow, c.type, c.offset), c.vertical);
    }
    // A centred 4:3 area in the wide screen: about 599.9.
    EXPECT_NEAR(layout.GetHorizontalPoint(kWide, 7, 0.25f), 599.9f, 0.05f);
    EXPECT_FLOAT_EQ(UILayoutUtility::GetDesignWidth(kWide), design);
    EXPECT_FLOAT_EQ(UILayoutUtility::GetDesignWidth(kNarrow), 800.0f);
}

TEST(UILayoutUtilityTest, TheDefaultLayoutCoversTheReference)
{
    const UILayoutUtility layout;
    EXPECT_TRUE(layout.IsDefault());
    const GERectangle reference = GERectangle::FromEdges(0.0f, 0.0f, 799.0f, 599.0f);
    GERectangle out;
    layout.CalculateRectangle(reference, out, false);
    EXPECT_EQ(out, reference);
    layout.CalculateRectangle(reference, out, true);
    EXPECT_EQ(out, GERectangle::FromEdges(0.0f, 0.0f, 798.0f, 598.0f));
}

TEST(UILayoutUtilityTest, SizesFromTheOppositeEdgeAndRounding)
{
    UILayoutUtility layout;
    layout.mLeftOffset = 100.4f;
    layout.mRightOffset = 50.0f;
    layout.mRightOffsetType = kUIOffsetSize;
    layout.mTopOffset = 0.5f;
    layout.mTopOffsetType = kUIOffsetFraction;
    layout.mBottomOffset = 20.0f;
    layout.mBottomOffsetType = kUIOffsetSize;
    GERectangle out;
    layout.CalculateRectangle(kNarrow, out, false);
    EXPECT_EQ(out, GERectangle::FromEdges(100.0f, 300.0f, 150.0f, 320.0f));
    // A left edge measured as a size refers to itself and is not placed.
    layout.mLeftOffsetType = kUIOffsetSize;
    EXPECT_FLOAT_EQ(layout.GetHorizontalPoint(kNarrow, kUIOffsetSize, 50.0f), 0.0f);
}

TEST(UILayoutUtilityTest, OffsetsMoveByTheRuleOfTheirType)
{
    UILayoutUtility layout;
    layout.mLeftOffset = 10.0f;
    layout.OffsetLeft(5, 801);
    EXPECT_FLOAT_EQ(layout.mLeftOffset, 15.0f);
    layout.mRightOffset = 10.0f;
    layout.OffsetRight(5, 801); // type 3: from the right edge
    EXPECT_FLOAT_EQ(layout.mRightOffset, 5.0f);
    layout.mTopOffsetType = kUIOffsetFraction;
    layout.mTopOffset = 0.5f;
    layout.OffsetTop(8, 801);
    EXPECT_FLOAT_EQ(layout.mTopOffset, 0.51f);
    layout.OffsetTop(8, 1); // no fractions in one pixel
    EXPECT_FLOAT_EQ(layout.mTopOffset, 0.51f);
    layout.mBottomOffsetType = 7;
    layout.mBottomOffset = 0.3f;
    layout.OffsetBottom(8, 801);
    EXPECT_FLOAT_EQ(layout.mBottomOffset, 0.3f);
}

} // namespace
