// The post-game line graph: series made from statistics points into stored graphs, the shown
// graph a copy taken by ShowGraph only, and the axis labels as minutes:seconds and rounded whole
// values.
#include "VHUIPGSLineGraph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tests format single axis values into text, and follow series from statistics points into a
// stored graph and from there to the shown one. MakeGraph gives each test a fresh control without
// a form, so no stored graph carries over. AddGraphSeries and SetGraphAt change only the stored
// graph at an index, while GetGraph reads the copy that the last ShowGraph took.
VHUIPGSLineGraph MakeGraph()
{
    return VHUIPGSLineGraph(1, GERectangle::FromEdges(0, 0, 200, 100), nullptr, 0, 1);
}

TEST(VHUIPGSLineGraphTest, XLabelsAreMinutesAndSecondsOfAtLeastOneMillisecond)
{
    VHUIPGSLineGraph graph = MakeGraph();
    // Values are milliseconds and part seconds are dropped: 59999 gives 0:59. Minutes don't roll
    // over into hours: 3723000 is 3723 seconds, which is 62:03. A negative value reads as zero.
    const struct
    {
        float mValue;
        const char* mText;
    } rows[] = {
        {0.0f, "0:00"},     {-5.0f, "0:00"},    {999.0f, "0:00"},     {1000.0f, "0:01"},
        {61000.0f, "1:01"}, {59999.0f, "0:59"}, {600000.0f, "10:00"}, {3723000.0f, "62:03"},
    };
    for (const auto& row : rows) {
        UWideString text;
        graph.FormatXValues(row.mValue, text);
        EXPECT_STREQ(text.GetText(), row.mText) << row.mValue;
    }
}

TEST(VHUIPGSLineGraphTest, YLabelsRoundHalfUpTowardZero)
{
    VHUIPGSLineGraph graph = MakeGraph();
    // A half is added and the sum cut toward zero: 2.49 becomes 2.99 and reads 2, while -2.0
    // becomes -1.5 and reads -1.
    const struct
    {
        float mValue;
        const char* mText;
    } rows[] = {
        {2.5f, "3"}, {2.49f, "2"}, {0.0f, "0"}, {1234.5f, "1235"}, {-0.4f, "0"}, {-2.0f, "-1"},
    };
    for (const auto& row : rows) {
        UWideString text;
        graph.FormatYValues(row.mValue, text);
        EXPECT_STREQ(text.GetText(), row.mText) << row.mValue;
    }
}

TEST(VHUIPGSLineGraphTest, SeriesGoToTheirStoredGraphAndShowOnlyWhenAsked)
{
    VHUIPGSLineGraph graph = MakeGraph();
    // A statistics point holds the value first and the time second; the series swaps them, so {10,
    // 1000} is read back as x 1000, y 10.
    const std::vector<VHStatisticsPoint> first = {{0, 0}, {10, 1000}, {25, 2000}};
    const std::vector<VHStatisticsPoint> second = {{0, 0}, {7, 1500}};
    graph.AddGraphSeries(first, 4, GEColor{1.0f, 0.0f, 0.0f});
    graph.AddGraphSeries(second, 4, GEColor{0.0f, 0.0f, 1.0f});
    // Index 31 is not stored: the series is dropped without disturbing the other graphs.
    graph.AddGraphSeries(first, 31, GEColor{});

    const UGraph& stored = graph.GetGraphAt(4);
    ASSERT_EQ(stored.GetSeriesCount(), 2u);
    const UGraphSeries& red = stored.GetSeries(0);
    ASSERT_EQ(red.GetDataPointCount(), 3u);
    EXPECT_EQ(red.GetDataPoint(1).mX, 1000);
    EXPECT_EQ(red.GetDataPoint(1).mY, 10);
    EXPECT_EQ(red.GetDataPoint(2).mX, 2000);
    EXPECT_EQ(red.GetRed(), 1.0f);
    EXPECT_EQ(stored.GetSeries(1).GetBlue(), 1.0f);
    // The maximum runs over all series of the graph: 25 from the first, against 7 from the second.
    EXPECT_EQ(stored.GetMaxY(), 25);
    EXPECT_EQ(graph.GetGraphAt(31).GetSeriesCount(), 0u);
    EXPECT_EQ(graph.GetGraphAt(3).GetSeriesCount(), 0u);

    EXPECT_EQ(graph.GetGraph().GetSeriesCount(), 0u);
    graph.ShowGraph(4);
    EXPECT_EQ(graph.GetGraph().GetSeriesCount(), 2u);
    // Showing the same graph again replaces the copy; if it appended, there would be four series.
    graph.ShowGraph(4);
    EXPECT_EQ(graph.GetGraph().GetSeriesCount(), 2u);
    // A changed stored graph shows only after the next ShowGraph.
    graph.SetGraphAt(UGraph(), 4);
    EXPECT_EQ(graph.GetGraph().GetSeriesCount(), 2u);
    EXPECT_EQ(graph.GetGraphAt(4).GetSeriesCount(), 0u);
    graph.ShowGraph(4);
    EXPECT_EQ(graph.GetGraph().GetSeriesCount(), 0u);
}

} // namespace
