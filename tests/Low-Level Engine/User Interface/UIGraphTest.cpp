// Line graphs with the platform's fixed-advance face: the layout of the title, captions, value
// labels and plot, the grid's divisions by zoom, the "%.2f" labels, the series drawn as segments
// clipped to the shown range, and the series that draw nothing.
#include "UILineGraph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GEText.h"
#include "UITestControlForm.h"

namespace {

const GERectangle kPlace = GERectangle::FromEdges(20.0f, 20.0f, 619.0f, 419.0f);

// The colour is the same for all series, so tests tell segments apart by their count and place in
// the call record. With enabled false the points stay in the series, which makes a switched-off
// series distinct from one with too few points.
UGraphSeries Series(const std::vector<std::pair<long, long>>& points, bool enabled = true)
{
    UGraphSeries series;
    for (const auto& [x, y] : points)
        series.AddDataPoint(U2DPoint<long>(x, y));
    series.SetColor(1.0f, 0.0f, 0.0f);
    series.SetIsEnabled(enabled);
    return series;
}

class UIGraphTest : public UIControlFormTest
{
protected:
    // The texts are part of the expectations: "Score" is 5 characters wide in the title rectangle,
    // "Pts" 3 in the plot's left edge, and the three open the list of drawn texts. A test that
    // builds a second graph calls Clear() before it.
    UILineGraph& Graph(const std::vector<UGraphSeries>& series)
    {
        UILineGraph& graph = Make<UILineGraph>("g", 1, kPlace, &mForm, 1, 0);
        graph.SetFont(Font());
        UGraph data;
        for (const UGraphSeries& s : series)
            data.AddSeries(s);
        data.SetTitle(UWideString("Score"));
        data.SetXAxisText(UWideString("Time"));
        data.SetYAxisText(UWideString("Pts"));
        graph.SetGraph(data);
        return graph;
    }
    // The line pointers refer to calls held by mRasterizer, while the texts are copies. Read the
    // lines before the next Draw(), which clears that record.
    struct Drawn
    {
        std::vector<const GERecordedCall*> lines;
        std::vector<std::string> texts;
    };
    Drawn Draw()
    {
        // CopyData() comes first so that the draw calls see the graph as it was just set up.
        // Clearing the record next keeps an earlier draw in the same test out of the counts.
        mManager.CopyData();
        mRasterizer.ClearCalls();
        mManager.DrawPolygons();
        mManager.DrawTextA();
        Drawn drawn;
        drawn.lines = mRasterizer.Calls("Draw(GELine)");
        for (const GERecordedCall* const call : mRasterizer.Calls("Draw(GEText, clip)"))
            drawn.texts.push_back(call->mText);
        return drawn;
    }
};

TEST_F(UIGraphTest, TheLayoutLeavesRoomForTitleCaptionsAndLabels)
{
    for (const bool title : {true, false}) {
        Clear();
        UILineGraph& graph = Graph({Series({{0, 0}, {150, 100}})});
        graph.SetShowTitle(title);
        mManager.CopyData();
        const float h = static_cast<float>(Font()->mHeight);
        const float a = static_cast<float>(Width(1));
        // The widest y label is "100.00" (6 characters), the y caption "Pts" 3, the x caption a
        // line high, the x labels a line high.
        const float wy = 6.0f * a + 10.0f;
        // With a = 8 and h = 16, for example, wy is 58, so the plot runs from x = 20 + 58 + 24 +
        // 10 = 112 to 619 - 68 = 551 and ends at y = 419 - 42 = 377. Its top is 46 with the title
        // and 30 without, the one edge the title moves.
        EXPECT_EQ(graph.GetPlotRectangle(),
                  GERectangle::FromEdges(20.0f + wy + 3.0f * a + 10.0f,
                                         20.0f + (title ? h : 0.0f) + 10.0f, 619.0f - (wy + 10.0f),
                                         419.0f - (h + h + 10.0f)))
            << title;
        // 319.5 is the middle of kPlace, (20 + 619) / 2, and the five characters spread 2.5
        // advances to each side. The title, like both captions below, keeps 5 pixels from the
        // control's edge.
        if (title)
            EXPECT_EQ(
                graph.GetTitleRectangle(),
                GERectangle::FromEdges(319.5f - 2.5f * a, 25.0f, 319.5f + 2.5f * a, 25.0f + h));
        else
            EXPECT_EQ(graph.GetTitleRectangle(), GERectangle());
        EXPECT_EQ(graph.GetYAxisRectangle().left, 25.0f);
        EXPECT_EQ(graph.GetXAxisRectangle().bottom, 414.0f);
    }
}

TEST_F(UIGraphTest, TheGridAndLabelsFollowTheRangeAndTheZoom)
{
    UILineGraph& graph = Graph({Series({{0, 0}, {150, 100}})});
    Drawn drawn = Draw();
    // 16 vertical and 11 horizontal grid lines, then the series' one segment.
    EXPECT_EQ(drawn.lines.size(), 16u + 11u + 1u);
    // The title and the two captions are drawn before the labels. The x labels follow in rising
    // order, then the y labels from the top down; the loop stops above 0 because the y axis has no
    // label of its own there.
    std::vector<std::string> labels(drawn.texts.begin() + 3, drawn.texts.end());
    std::vector<std::string> expected;
    for (int x = 0; x <= 150; x += 10)
        expected.push_back(std::to_string(x) + ".00");
    for (int y = 100; y > 0; y -= 10)
        expected.push_back(std::to_string(y) + ".00");
    EXPECT_EQ(labels, expected);
    EXPECT_EQ((std::vector<std::string>(drawn.texts.begin(), drawn.texts.begin() + 3)),
              (std::vector<std::string>{"Score", "Time", "Pts"}));
    struct Zoom
    {
        bool in;
        float zoom;
        int64_t maxX;
        uint64_t divisions;
    };
    // The rows run in order on one graph, so each starts from the zoom the last one left. Zooming
    // out at 1 and in at 4 changes nothing. The maximum is 150 / zoom cut to a whole number (37.5
    // gives 37), and the divisions are 15 / zoom rounded (7.5 gives 8, 3.75 gives 4).
    const Zoom zooms[] = {{false, 1.0f, 150, 15}, {true, 2.0f, 75, 8}, {true, 3.0f, 50, 5},
                          {true, 4.0f, 37, 4},    {true, 4.0f, 37, 4}, {false, 3.0f, 50, 5}};
    for (const Zoom& z : zooms) {
        if (z.in)
            graph.ZoomIn(GE2DPoint(300.0f, 200.0f));
        else
            graph.ZoomOut();
        mManager.CopyData();
        EXPECT_EQ(graph.GetZoom(), z.zoom);
        EXPECT_EQ(graph.GetMaxX(), z.maxX) << z.zoom;
        EXPECT_EQ(graph.GetXDivisions(), z.divisions) << z.zoom;
    }
}

TEST_F(UIGraphTest, SeriesAreDrawnAsClippedSegmentsAndEmptyOnesNotAtAll)
{
    struct Case
    {
        const char* name;
        std::vector<UGraphSeries> series;
        size_t segments;
    };
    // A series of n points gives n - 1 segments, so a single point gives none. The first case
    // therefore expects 0 + 2, the second 0 + 1.
    const Case cases[] = {
        {"one point", {Series({{0, 0}}), Series({{0, 0}, {10, 10}, {20, 0}})}, 2},
        {"disabled", {Series({{0, 0}, {10, 10}}, false), Series({{0, 5}, {20, 5}})}, 1},
        {"flat", {Series({{0, 7}, {10, 7}, {20, 7}})}, 2},
    };
    for (const Case& c : cases) {
        Clear();
        Graph(c.series);
        const Drawn drawn = Draw();
        // 27 is the 16 + 11 grid lines at zoom 1. It holds here although these ranges are much
        // smaller than 150 x 100, since the number of divisions does not follow the range.
        EXPECT_EQ(drawn.lines.size() - 27u, c.segments) << c.name;
    }
    // A flat series sits on the plot's bottom edge (a span of 1).
    Clear();
    UILineGraph& flat = Graph({Series({{0, 7}, {10, 7}})});
    const Drawn drawn = Draw();
    // The series are drawn after the grid, so the last line is the flat series' segment. Its
    // second point has the largest x and so lies on the plot's right edge.
    const GERecordedCall* const segment = drawn.lines.back();
    EXPECT_FLOAT_EQ(segment->mVertices.at(0).mPoint.y, flat.GetPlotRectangle().bottom);
    EXPECT_FLOAT_EQ(segment->mVertices.at(1).mPoint.x, flat.GetPlotRectangle().right);
}

TEST_F(UIGraphTest, SegmentsAreCutToTheShownRange)
{
    struct Case
    {
        float x0, y0, x1, y1;
        bool inside;
        float cx0, cy0, cx1, cy1;
    };
    // The shown range is 0 to 5 on both axes. The cases cut one end, cut both ends, miss to the
    // right with a vertical line, miss above with a sloping one, and leave an inner segment as it
    // is.
    const Case cases[] = {{0, 0, 10, 10, true, 0, 0, 5, 5},
                          {-5, 2, 10, 2, true, 0, 2, 5, 2},
                          {6, 0, 6, 5, false, 0, 0, 0, 0},
                          {0, 6, 10, 9, false, 0, 0, 0, 0},
                          {1, 1, 2, 2, true, 1, 1, 2, 2}};
    for (const Case& c : cases) {
        // ClipSegment() writes the cut ends back into its arguments, so it gets copies. After a
        // miss their values are not checked.
        float x0 = c.x0, y0 = c.y0, x1 = c.x1, y1 = c.y1;
        EXPECT_EQ(UILineGraph::ClipSegment(x0, y0, x1, y1, 0.0f, 0.0f, 5.0f, 5.0f), c.inside);
        if (!c.inside)
            continue;
        EXPECT_FLOAT_EQ(x0, c.cx0);
        EXPECT_FLOAT_EQ(y0, c.cy0);
        EXPECT_FLOAT_EQ(x1, c.cx1);
        EXPECT_FLOAT_EQ(y1, c.cy1);
    }
}

} // namespace
