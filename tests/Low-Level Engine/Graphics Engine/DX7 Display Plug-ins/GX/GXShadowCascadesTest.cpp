// The cascades' splits, held map sizes and snapping, and the sun's raising and motion.
#include "GXShadowCascades.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(GXShadowCascades, FourCascadesBetweenOneAnd71SplitAtTheBlendOfGeometricAndEvenSplits)
{
    double splits[5];
    GXCascadeSplits(1.0, 71.0, 4, splits);
    const double expected[5] = {1.0, 6.8, 15.3, 31.7, 71.0};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(splits[i], expected[i], 0.06) << "split " << i;
}

TEST(GXShadowCascades, ReceiversNearerThanHalfGiveHalfAndThoseBeyondSeventyMoreAreLeftOut)
{
    struct Case
    {
        std::vector<float> z;
        double nearDepth, farDepth;
    };
    const Case cases[] = {
        {{0.1f, 0.3f, 20.0f}, 0.5, 20.0},
        {{2.0f, 50.0f, 72.0f, 80.0f}, 2.0, 72.0},
        {{5.0f}, 5.0, 5.0},
    };
    for (const Case& c : cases) {
        double nearDepth = 0;
        double farDepth = 0;
        ASSERT_TRUE(GXReceiverRange(c.z.data(), c.z.size(), nearDepth, farDepth));
        EXPECT_DOUBLE_EQ(nearDepth, c.nearDepth);
        EXPECT_DOUBLE_EQ(farDepth, c.farDepth);
    }
    double nearDepth = 0;
    double farDepth = 0;
    EXPECT_FALSE(GXReceiverRange(nullptr, 0, nearDepth, farDepth));
}

// Whatever the count and the stride, and wherever the nearest receiver and the deepest one within
// reach sit (first, in the middle, in the last few), the range is the one of a walk in order.
TEST(GXShadowCascades, TheRangeIsFoundWhereverItsEndsSitAndWhateverTheStride)
{
    for (const unsigned long stride : {1ul, 3ul})
        for (unsigned long count = 1; count <= 11; ++count)
            for (unsigned long nearest = 0; nearest < count; ++nearest)
                for (unsigned long deepest = 0; deepest < count; ++deepest) {
                    std::vector<float> z(count * stride, -1.0f);
                    for (unsigned long i = 0; i < count; ++i)
                        z[i * stride] = 10.0f + static_cast<float>(i % 3);
                    // A receiver beyond reach after the deepest one within it.
                    if (deepest + 1 < count && deepest + 1 != nearest)
                        z[(deepest + 1) * stride] = 200.0f;
                    if (deepest != nearest)
                        z[deepest * stride] = 40.0f;
                    z[nearest * stride] = 3.0f;
                    double expectedFar = 3.0;
                    for (unsigned long i = 0; i < count; ++i)
                        if (z[i * stride] <= 3.0 + kGXShadowReach)
                            expectedFar = std::max<double>(expectedFar, z[i * stride]);
                    double nearDepth = 0;
                    double farDepth = 0;
                    ASSERT_TRUE(GXReceiverRange(z.data(), count, nearDepth, farDepth, stride));
                    EXPECT_EQ(nearDepth, 3.0) << count << " " << nearest << " " << stride;
                    EXPECT_EQ(farDepth, expectedFar) << count << " " << deepest << " " << stride;
                }
}

// Each slice's bounds are those of a plain walk over the points it holds: with slices that
// overlap, points on a slice's very ends, points in no slice, a projection that is not a number,
// slices holding nothing, every point in all eight slices at once, and no slice at all.
TEST(GXShadowCascades, EachSlicesBoundsAreThoseOfTheLargestAndSmallestProjectionsItHolds)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const double axes[3][3] = {{0.8, 0.6, 0.0}, {-0.36, 0.48, 0.8}, {0.48, -0.64, 0.6}};
    struct Case
    {
        std::vector<float> points;
        std::vector<double> low, high;
    };
    std::vector<float> field;
    for (int i = 0; i < 301; ++i) {
        field.push_back(static_cast<float>(i % 17) * 0.7f - 5.0f);
        field.push_back(static_cast<float>(i % 5) * -1.3f + 2.0f);
        field.push_back(1.0f + static_cast<float>((i * 37) % 61));
    }
    // Depths rising and falling again, so that long stretches of points lie in one set of
    // slices and a set comes back after others.
    std::vector<float> ridge;
    for (int i = 0; i < 240; ++i) {
        ridge.push_back(static_cast<float>((i * 13) % 29) * 0.5f - 7.0f);
        ridge.push_back(static_cast<float>((i * 7) % 11) * -0.9f + 4.0f);
        ridge.push_back(2.0f + static_cast<float>(i < 120 ? i : 239 - i) * 0.25f);
    }
    const Case cases[] = {
        // Overlapping slices; depth 10 and 12 sit on the ends of two slices each.
        {field, {0.5, 9.0, 10.0, 30.0}, {10.0, 12.0, 31.0, 40.0}},
        {ridge, {0.0, 8.0, 12.0, 20.0}, {9.0, 14.0, 21.0, 40.0}},
        {{1, 2, 10, -3, 4, 12, 5, -6, 12, 7, 8, 9.5f, 0, 0, 100},
         {9.5, 12.0, 50.0},
         {12.0, 12.0, 60.0}},
        // One point holding a projection that is not a number beside a plain one.
        {{nan, 1, 5, 2, 3, 5}, {4.0}, {6.0}},
        // A depth that is not a number lies in no slice, between points of one slice and
        // before a point of none.
        {{1, 2, 5, 0, 0, nan, -3, 4, 5.5f, 0, 0, nan, 9, 9, 20, 7, -8, 3},
         {4.0, 10.0},
         {6.0, 12.0}},
        // Every point at one depth, so in all eight slices.
        {{1, 2, 3, -1, -2, 3, 4, 0, 3}, {3, 3, 3, 3, 3, 3, 3, 3}, {3, 3, 3, 3, 3, 3, 3, 3}},
        {field, {}, {}},
        {{}, {1.0, 2.0}, {2.0, 3.0}},
    };
    for (const Case& c : cases) {
        const unsigned slices = static_cast<unsigned>(c.low.size());
        const unsigned long count = c.points.size() / 3;
        double least[kGXMaxCascades][3];
        double most[kGXMaxCascades][3];
        bool held[kGXMaxCascades];
        GXSliceBounds(c.points.data(), count, axes, c.low.data(), c.high.data(), slices, least,
                      most, held);
        for (unsigned s = 0; s < slices; ++s) {
            const double inf = std::numeric_limits<double>::infinity();
            double low[3] = {inf, inf, inf};
            double high[3] = {-inf, -inf, -inf};
            bool any = false;
            for (unsigned long i = 0; i < count; ++i) {
                const double P[3] = {c.points[i * 3], c.points[i * 3 + 1], c.points[i * 3 + 2]};
                if (!(P[2] >= c.low[s] && P[2] <= c.high[s]))
                    continue;
                any = true;
                for (int a = 0; a < 3; ++a) {
                    const double on = axes[a][0] * P[0] + axes[a][1] * P[1] + axes[a][2] * P[2];
                    if (std::isnan(on))
                        continue;
                    low[a] = std::min(low[a], on);
                    high[a] = std::max(high[a], on);
                }
            }
            EXPECT_EQ(held[s], any) << "slice " << s << " of " << slices;
            for (int a = 0; a < 3; ++a) {
                EXPECT_EQ(least[s][a], low[a]) << "slice " << s << " axis " << a;
                EXPECT_EQ(most[s][a], high[a]) << "slice " << s << " axis " << a;
            }
        }
    }
}

TEST(GXShadowCascades, AMapSizeChangesOnlyWhenTheNeededSizeLeavesABandOfTwoSteps)
{
    double held = 0;
    // Extent 10: e = 13, step 2, needed (7 + 1) x 2 = 16.
    EXPECT_DOUBLE_EQ(GXHoldMapSize(10.0, held), 16.0);
    // Shrinking a little keeps the size (needed 14, within 14 + 4).
    EXPECT_DOUBLE_EQ(GXHoldMapSize(8.5, held), 16.0);
    // Growing beyond it takes the new need at once (e = 17, step 4, (5 + 1) x 4).
    EXPECT_DOUBLE_EQ(GXHoldMapSize(14.0, held), 24.0);
    // Shrinking far below gives the small size (e = 3, step 0.5, (6 + 1) x 0.5).
    EXPECT_DOUBLE_EQ(GXHoldMapSize(0.0, held), 3.5);
}

TEST(GXShadowCascades, TheCentreSnapsToWholeTexelsCountedFromTheWorldOrigin)
{
    EXPECT_DOUBLE_EQ(GXSnapCentre(10.3, 0.0, 0.5), 10.5);
    EXPECT_DOUBLE_EQ(GXSnapCentre(10.3, 0.2, 0.5), 10.2);
    // Moving the middle by less than half a texel leaves the centre where it was.
    EXPECT_DOUBLE_EQ(GXSnapCentre(10.4, 0.2, 0.5), GXSnapCentre(10.3, 0.2, 0.5));
}

TEST(GXShadowCascades, ASunLowerThan30DegreesShinesAsIfAt30FromTheSameCompassDirection)
{
    const double angle = 10.0 * kPi / 180.0;
    const double low[3] = {std::cos(angle), 0.0, -std::sin(angle)};
    double raised[3];
    GXRaiseSun(low, raised);
    EXPECT_NEAR(std::atan2(-raised[2], std::hypot(raised[0], raised[1])) * 180.0 / kPi, 30.0, 1e-9);
    EXPECT_NEAR(raised[1], 0.0, 1e-12);
    EXPECT_GT(raised[0], 0.0);
    const double high[3] = {0.5, 0.0, -0.8660254};
    GXRaiseSun(high, raised);
    EXPECT_EQ(raised[2], high[2]);
}

TEST(GXShadowCascades, TurningTheSunByTenDegreesGlidesAndByThirtyJumps)
{
    GXSunMotion motion;
    double shown[3];
    const double first[3] = {0.0, 0.0, -1.0};
    motion.Aim(first, 1000, shown);
    EXPECT_NEAR(shown[2], -1.0, 1e-12);
    // Ten degrees, 2 s after the last change: it glides over 2 s.
    const double a = 10.0 * kPi / 180.0;
    const double turned[3] = {std::sin(a), 0.0, -std::cos(a)};
    motion.Aim(turned, 3000, shown);
    EXPECT_NEAR(shown[0], 0.0, 1e-12);
    motion.Aim(turned, 4000, shown);
    EXPECT_GT(shown[0], 0.05);
    EXPECT_LT(shown[0], turned[0] - 0.02);
    motion.Aim(turned, 5000, shown);
    EXPECT_NEAR(shown[0], turned[0], 1e-9);
    // Thirty degrees more: at once.
    const double b = 40.0 * kPi / 180.0;
    const double far[3] = {std::sin(b), 0.0, -std::cos(b)};
    motion.Aim(far, 5001, shown);
    EXPECT_NEAR(shown[0], far[0], 1e-9);
}

TEST(GXShadowCascades, AGlideLastsAtLeast250AndAtMost5000Milliseconds)
{
    const double a = 5.0 * kPi / 180.0;
    const double start[3] = {0.0, 0.0, -1.0};
    const double turned[3] = {std::sin(a), 0.0, -std::cos(a)};
    struct Case
    {
        uint64_t sinceLast, length;
    };
    for (const Case c : {Case{10, 250}, Case{100000, 5000}}) {
        GXSunMotion motion;
        double shown[3];
        motion.Aim(start, 1000, shown);
        motion.Aim(turned, 1000 + c.sinceLast, shown);
        motion.Aim(turned, 1000 + c.sinceLast + c.length - 1, shown);
        EXPECT_LT(shown[0], turned[0]) << c.length;
        motion.Aim(turned, 1000 + c.sinceLast + c.length, shown);
        EXPECT_NEAR(shown[0], turned[0], 1e-9) << c.length;
    }
}

TEST(GXShadowCascades, TheLevelsHaveFourMapsOf2048AndEightOf4096Texels)
{
    EXPECT_EQ(GXShadowLevelOf(0).maps, 0u);
    EXPECT_EQ(GXShadowLevelOf(1).maps, 4u);
    EXPECT_EQ(GXShadowLevelOf(1).texels, 2048u);
    EXPECT_EQ(GXShadowLevelOf(2).maps, 8u);
    EXPECT_EQ(GXShadowLevelOf(2).texels, 4096u);
}

// The four maps of 2048 texels share one layer of 4096, a tile in each quarter; the eight of
// 4096 fill two layers of 8192, four to a layer.
TEST(GXShadowCascades, TheMapsLieAsTilesFourToALayer)
{
    struct Case
    {
        uint64_t level;
        unsigned cascade;
        unsigned layer;
        unsigned long x, y, side;
        unsigned layers;
    };
    const Case cases[] = {
        {1, 0, 0, 0, 0, 4096, 1},       {1, 1, 0, 2048, 0, 4096, 1}, {1, 2, 0, 0, 2048, 4096, 1},
        {1, 3, 0, 2048, 2048, 4096, 1}, {2, 0, 0, 0, 0, 8192, 2},    {2, 3, 0, 4096, 4096, 8192, 2},
        {2, 4, 1, 0, 0, 8192, 2},       {2, 5, 1, 4096, 0, 8192, 2}, {2, 7, 1, 4096, 4096, 8192, 2},
    };
    for (const Case& c : cases) {
        const GXShadowTile tile = GXShadowTileOf(GXShadowLevelOf(c.level), c.cascade);
        EXPECT_EQ(tile.layer, c.layer) << c.level << " " << c.cascade;
        EXPECT_EQ(tile.x, c.x) << c.level << " " << c.cascade;
        EXPECT_EQ(tile.y, c.y) << c.level << " " << c.cascade;
        EXPECT_EQ(tile.side, c.side) << c.level;
        EXPECT_EQ(tile.layers, c.layers) << c.level;
    }
    // Maps too large for two across take a layer each.
    const GXShadowTile alone = GXShadowTileOf(GXShadowLevel{3, 8192}, 2);
    EXPECT_EQ(alone.layer, 2u);
    EXPECT_EQ(alone.x, 0u);
    EXPECT_EQ(alone.side, 8192u);
    EXPECT_EQ(alone.layers, 3u);
    EXPECT_EQ(GXShadowTileOf(GXShadowLevelOf(0), 0).layers, 0u);
}

} // namespace
