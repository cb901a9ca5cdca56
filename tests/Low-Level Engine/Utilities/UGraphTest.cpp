/*
 * Checks how UGraphSeries keeps its points sorted by x with their ranges, and how UGraph combines,
 * prunes and copies such series. Adding a point whose x equals that of the last point replaces it,
 * while any other point is sorted in. Ranges grow as points and series are added, but removals
 * leave them alone until RecomputeMinMaxValues is called. A series is read as steps: a value holds
 * from its x until the next point.
 */
#include "UGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

typedef U2DPoint<long> Point;

// Adds the points one by one, so a point may replace the one before it and the series can end up
// shorter than the input.
UGraphSeries Series(const std::vector<Point>& points)
{
    UGraphSeries series;
    for (const Point& point : points) {
        series.AddDataPoint(point);
    }
    return series;
}

// An empty range is inverted, with the minimum at the largest 32-bit value and the maximum at the
// smallest, so that any first value lies below the one and above the other.
void ExpectEmptyRanges(long minX, long maxX, long minY, long maxY)
{
    EXPECT_EQ(minX, 2147483647);
    EXPECT_EQ(maxX, -2147483648L);
    EXPECT_EQ(minY, 2147483647);
    EXPECT_EQ(maxY, -2147483648L);
}

// Adding many points at once, and adding them one by one in the fast in-order way, end as the
// one-by-one adds with a sort each: the same points in order and the same ranges, also when a
// replaced point held a range or the points come out of order.
TEST(UGraphTest, BulkAndInOrderAddsEndAsSortedAddsDo)
{
    const std::vector<std::vector<Point>> cases = {
        {Point(0, 0), Point(0, 5), Point(1, 7), Point(1, 2), Point(2, 3)},
        {Point(0, 9), Point(0, 1), Point(3, 4)},
        {Point(5, 1), Point(2, 8), Point(2, 0), Point(7, 7), Point(6, 6)},
        {Point(1, 1), Point(1, 1), Point(1, -4)},
        {},
    };
    // In the second case (0, 9) gives way to (0, 1), so the largest y must end as 4, not 9. In the
    // third, (2, 0) arrives while the last x is 5, so both points with x 2 stay.
    for (const std::vector<Point>& points : cases) {
        // The reference: every add sorts the whole series and measures it again.
        std::vector<Point> expected;
        for (const Point& point : points) {
            // Only the last point is compared, and it has the largest x because the list is sorted
            // after every add.
            if (!expected.empty() && expected.back().mX == point.mX)
                expected.pop_back();
            expected.push_back(point);
            std::stable_sort(expected.begin(), expected.end(), UUGraphSeriesDataPointSorter());
        }
        UGraphSeries bulk;
        bulk.AddDataPoints(points);
        UGraphSeries taken;
        // A temporary goes in here, where the call above passed a named vector, so an overload
        // that takes over its argument would be covered too.
        taken.AddDataPoints(std::vector<Point>(points));
        const UGraphSeries single = Series(points);
        for (const UGraphSeries* series :
             std::vector<const UGraphSeries*>{&bulk, &taken, &single}) {
            EXPECT_EQ(series->GetDataPoints(), expected);
            // Without points there is no first element to measure from, so only the point lists
            // are compared.
            if (expected.empty())
                continue;
            long minY = expected[0].mY;
            long maxY = expected[0].mY;
            for (const Point& point : expected) {
                minY = std::min(minY, point.mY);
                maxY = std::max(maxY, point.mY);
            }
            EXPECT_EQ(series->GetMinX(), expected.front().mX);
            EXPECT_EQ(series->GetMaxX(), expected.back().mX);
            EXPECT_EQ(series->GetMinY(), minY);
            EXPECT_EQ(series->GetMaxY(), maxY);
        }
    }
}

// A long history pruned and combined: one point per time with its largest value, and the sum of
// two step series at every time either has.
TEST(UGraphTest, LongHistoriesPruneAndCombine)
{
    std::vector<Point> army;
    std::vector<Point> citizens;
    // Two successive army values share one x, and the later replaces the earlier on adding, so
    // 4000 adds leave 2000 points. For x 50 these are 10 and 11, and 11 stays.
    for (long s = 0; s < 4000; ++s) {
        army.emplace_back((s / 2) * 10, s);
        citizens.emplace_back(s * 15, 2 * s);
    }
    UGraph first;
    UGraph second;
    UGraphSeries unsorted;
    for (const Point& point : army)
        unsorted.AddDataPoint(point);
    first.AddSeries(unsorted);
    second.AddSeries(Series(citizens));
    first.PruneGraph();
    ASSERT_EQ(first.GetSeries(0).GetDataPointCount(), 2000u);
    EXPECT_EQ(first.GetSeries(0).GetDataPoint(5), Point(50, 11));
    UGraph both;
    first.CombineGraph(second, both);
    ASSERT_EQ(both.GetSeriesCount(), 1u);
    const UGraphSeries& sum = both.GetSeries(0);
    // At time 30: army 7 (from time 30) plus citizens 4 (from time 30).
    EXPECT_EQ(sum.GetValueAt(30), 7 + 4);
    // At time 40: army 9 (time 40) plus citizens 4 (time 30 is the last at or before 40).
    EXPECT_EQ(sum.GetValueAt(40), 9 + 4);
    // The army ends at x 19990 and the citizens at 59985. The last army value, 3999, carries on to
    // the end, where it meets the last citizens value, 7998, for a sum of 11997.
    EXPECT_EQ(sum.GetMaxY(), 3999 + 2 * 3999);
}

} // namespace

TEST(UGraphTest, NewSeriesAndGraphsHaveEmptyRanges)
{
    const UGraphSeries series;
    ExpectEmptyRanges(series.GetMinX(), series.GetMaxX(), series.GetMinY(), series.GetMaxY());
    EXPECT_TRUE(series.GetIsEnabled());
    EXPECT_EQ(series.GetRed(), 1.0f);
    EXPECT_EQ(series.GetGreen(), 1.0f);
    EXPECT_EQ(series.GetBlue(), 1.0f);
    const UGraph graph;
    ExpectEmptyRanges(graph.GetMinX(), graph.GetMaxX(), graph.GetMinY(), graph.GetMaxY());
    EXPECT_TRUE(graph.GetTitle().IsEmpty());
}

TEST(UGraphTest, ANewValueForTheNewestXReplacesTheOldOne)
{
    UGraphSeries series;
    series.AddDataPoint(Point(10, 5));
    series.AddDataPoint(Point(10, 7));
    EXPECT_EQ(series.GetDataPoints(), (std::vector<Point>{Point(10, 7)}));
    series.AddDataPoint(Point(5, 1));
    EXPECT_EQ(series.GetDataPoints(), (std::vector<Point>{Point(5, 1), Point(10, 7)}));
    series.AddDataPoint(Point(5, 2)); // the last point's x is 10: appended, not replaced
    EXPECT_EQ(series.GetDataPoints(), (std::vector<Point>{Point(5, 1), Point(5, 2), Point(10, 7)}));
    EXPECT_EQ(series.GetMinX(), 5);
    EXPECT_EQ(series.GetMaxX(), 10);
    EXPECT_EQ(series.GetMinY(), 1);
    EXPECT_EQ(series.GetMaxY(), 7);
}

TEST(UGraphTest, RemovalsKeepTheRangesUntilRecomputed)
{
    UGraphSeries series = Series({Point(1, 1), Point(2, 9), Point(3, 4)});
    // The index counts in sorted order, so this takes out (2, 9), the point that holds the largest
    // y.
    series.RemoveDataPoint(1);
    EXPECT_EQ(series.GetDataPoints(), (std::vector<Point>{Point(1, 1), Point(3, 4)}));
    EXPECT_EQ(series.GetMaxY(), 9);
    series.RecomputeMinMaxValues();
    EXPECT_EQ(series.GetMaxY(), 4);

    UGraph graph;
    graph.AddSeries(Series({Point(0, 0)}));
    graph.AddSeries(Series({Point(50, 80)}));
    EXPECT_EQ(graph.GetMaxX(), 50);
    // The graph follows the same rule as the series: its largest x stays 50 after the series
    // holding it is gone, and falls to 0 on recomputing.
    graph.RemoveSeries(1);
    EXPECT_EQ(graph.GetSeriesCount(), 1u);
    EXPECT_EQ(graph.GetMaxX(), 50);
    graph.RecomputeMinMaxValues();
    EXPECT_EQ(graph.GetMaxX(), 0);
}

TEST(UGraphTest, ClearingKeepsColourFlagAndTexts)
{
    UGraphSeries series = Series({Point(1, 1)});
    series.SetColor(0.5f, 0.25f, 0.0f);
    series.SetIsEnabled(false);
    // Unlike a removal, clearing resets the ranges at once, with no recompute.
    series.ClearAllDataPoints();
    EXPECT_EQ(series.GetDataPointCount(), 0u);
    EXPECT_EQ(series.GetRed(), 0.5f);
    EXPECT_FALSE(series.GetIsEnabled());
    ExpectEmptyRanges(series.GetMinX(), series.GetMaxX(), series.GetMinY(), series.GetMaxY());

    UGraph graph;
    graph.SetTitle("Army Size");
    graph.AddSeries(Series({Point(1, 1)}));
    graph.ClearAllSeries();
    EXPECT_EQ(graph.GetSeriesCount(), 0u);
    EXPECT_EQ(graph.GetTitle(), "Army Size");
    ExpectEmptyRanges(graph.GetMinX(), graph.GetMaxX(), graph.GetMinY(), graph.GetMaxY());
}

TEST(UGraphTest, CombineSumsTheStepValues)
{
    UGraph a;
    a.AddSeries(Series({Point(0, 1), Point(10, 3)}));
    a.AddSeries(Series({Point(0, 100)}));
    UGraph b;
    b.AddSeries(Series({Point(5, 2)}));
    UGraph result;
    result.AddSeries(Series({Point(-4, -4)}));
    // At x 0 the second graph has no point yet and adds nothing, which gives 1. At 5 the sum is 1
    // + 2 = 3, and at 10 it is 3 + 2 = 5.
    a.CombineGraph(b, result);
    ASSERT_EQ(result.GetSeriesCount(),
              2u); // only the index both graphs have; the old one stays in front
    EXPECT_EQ(result.GetSeries(0).GetDataPoints(), (std::vector<Point>{Point(-4, -4)}));
    EXPECT_EQ(result.GetSeries(1).GetDataPoints(),
              (std::vector<Point>{Point(0, 1), Point(5, 3), Point(10, 5)}));
    // The ranges of the result span the series it already had as well as the new sum.
    EXPECT_EQ(result.GetMinX(), -4);
    EXPECT_EQ(result.GetMaxY(), 5);
}

TEST(UGraphTest, CombineIntoOneOfItsOwnGraphs)
{
    UGraph a;
    a.AddSeries(Series({Point(0, 1), Point(4, 2)}));
    // Source, argument and result are one object, so appending the sum changes the very list being
    // read. Exactly one series may be added, holding 1 + 1 and 2 + 2.
    a.CombineGraph(a, a);
    ASSERT_EQ(a.GetSeriesCount(), 2u);
    EXPECT_EQ(a.GetSeries(1).GetDataPoints(), (std::vector<Point>{Point(0, 2), Point(4, 4)}));
}

TEST(UGraphTest, PruneKeepsTheLargestValueOfEachX)
{
    UGraph graph;
    UGraphSeries series;
    series.AddDataPoint(Point(3, 1));
    series.AddDataPoint(Point(5, 2));
    series.AddDataPoint(Point(3, 4)); // last x is 5, so it is appended and sorted in
    // Red differs from its default of 1, so the check after pruning shows that the colour is kept.
    series.SetColor(0.0f, 1.0f, 0.0f);
    graph.AddSeries(series);
    graph.PruneGraph();
    EXPECT_EQ(graph.GetSeries(0).GetDataPoints(), (std::vector<Point>{Point(3, 4), Point(5, 2)}));
    EXPECT_EQ(graph.GetSeries(0).GetRed(), 0.0f);
    EXPECT_EQ(graph.GetMaxY(), 4);
}

TEST(UGraphTest, CopiesAreDeep)
{
    UGraph graph;
    graph.SetTitle("Economy");
    graph.AddSeries(Series({Point(1, 2)}));
    UGraph copy;
    // Assigns to an existing graph, so this covers the assignment operator, not the copy
    // constructor. The changes that follow go to the source and must not reach the copy.
    copy = graph;
    graph.SetIsSeriesEnabled(0, false);
    graph.SetTitle("Changed");
    EXPECT_TRUE(copy.GetSeries(0).GetIsEnabled());
    EXPECT_EQ(copy.GetTitle(), "Economy");
    EXPECT_EQ(copy.GetMaxY(), 2);
}
