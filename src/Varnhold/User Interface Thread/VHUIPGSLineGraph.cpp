/*
 * Prepares graphs in numbered slots and hands one at a time to the base line graph for drawing.
 * AddGraphSeries, SetGraphAt and GetStoredGraph change only a slot, so a change to the slot on
 * display appears after the next ShowGraph.
 */
#include "VHUIPGSLineGraph.h"

#include <utility>

#include "U2DPoint.h"

VHUIPGSLineGraph::VHUIPGSLineGraph(unsigned long id, const GERectangle& rectangle, UIForm* form,
                                   unsigned long formIndex, unsigned long borderThickness)
    : UILineGraph(id, rectangle, form, formIndex, borderThickness)
{}

VHUIPGSLineGraph::~VHUIPGSLineGraph() = default;

void VHUIPGSLineGraph::DrawPolygons()
{
    UILineGraph::DrawPolygons();
}

void VHUIPGSLineGraph::DrawSeries(const UGraphSeries& series)
{
    UILineGraph::DrawSeries(series);
}

void VHUIPGSLineGraph::FormatYValues(float value, UWideString& text)
{
    // Adding 0.5 before the cut rounds to the nearest whole number: 12.6 becomes 13.1 and prints
    // as 13.
    sprintf(text, "%ld", static_cast<long>(value + 0.5f));
}

void VHUIPGSLineGraph::FormatXValues(float value, UWideString& text)
{
    long time = static_cast<long>(value);
    // Keeps negative times from putting minus signs in the label; 1 still prints as 0:00.
    if (time < 1)
        time = 1;
    const long minutes = time / 60000;
    // The remainder drops whole minutes first: 125900 gives 2 and 5900 / 1000 = 5, so "2:05".
    const long seconds = (time % 60000) / 1000;
    sprintf(text, "%ld:%.2ld", minutes, seconds);
}

void VHUIPGSLineGraph::AddGraphSeries(const std::vector<VHStatisticsPoint>& points,
                                      unsigned long index, const GEColor& colour)
{
    if (index >= kVHUIPGSGraphCount)
        return;
    UGraphSeries series;
    series.SetColor(colour.red, colour.green, colour.blue);
    std::vector<U2DPoint<long>> data;
    data.reserve(points.size());
    for (const VHStatisticsPoint& point : points)
        data.emplace_back(static_cast<long>(point.mTime), static_cast<long>(point.mValue));
    series.AddDataPoints(std::move(data));
    mGraphs[index].AddSeries(std::move(series));
}

const UGraph& VHUIPGSLineGraph::GetGraphAt(unsigned long index) const
{
    // The result is a reference, so a refused index needs a member that outlives the call.
    return index < kVHUIPGSGraphCount ? mGraphs[index] : mEmpty;
}

void VHUIPGSLineGraph::ShowGraph(unsigned long index)
{
    // An index out of range therefore blanks the display.
    SetGraph(GetGraphAt(index));
    SetDirty(true);
}

UGraph* VHUIPGSLineGraph::GetStoredGraph(unsigned long index)
{
    return index < kVHUIPGSGraphCount ? &mGraphs[index] : nullptr;
}

void VHUIPGSLineGraph::SetGraphAt(const UGraph& graph, unsigned long index)
{
    if (index < kVHUIPGSGraphCount)
        mGraphs[index] = graph;
}
