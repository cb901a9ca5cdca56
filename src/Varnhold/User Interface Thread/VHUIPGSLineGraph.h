// The post-game summary's line graph: a toolkit line graph that keeps 31 prepared graphs (one per
// statistic) and shows one of them at a time, so that switching statistics needs no
// recomputation. The x axis is game time labelled as minutes and seconds, the y axis the
// statistic's value labelled as a whole number. Made from the control tables as type 1016.
#pragma once

#include <array>
#include <vector>

#include "GEColor.h"
#include "UILineGraph.h"
#include "VHPlayerStatistics.h"

constexpr unsigned long kVHUIPGSGraphCount = 31;

class VHUIPGSLineGraph : public UILineGraph
{
public:
    VHUIPGSLineGraph(unsigned long id, const GERectangle& rectangle, UIForm* form,
                     unsigned long formIndex, unsigned long borderThickness);
    ~VHUIPGSLineGraph() override;

    void DrawPolygons() override;
    // "%ld" of the value plus 0.5, cut toward zero.
    void FormatYValues(float value, UWideString& text) override;
    // The value (at least 1) as a game time in milliseconds, "minutes:seconds" with two digits of
    // seconds.
    void FormatXValues(float value, UWideString& text) override;
    void DrawSeries(const UGraphSeries& series) override;

    // Appends to the stored graph a series of the colour with one point (game time, value) per
    // statistics point, in order. An index outside 0 to 30 does nothing.
    virtual void AddGraphSeries(const std::vector<VHStatisticsPoint>& points, unsigned long index,
                                const GEColor& colour);
    // The stored graph; an index outside 0 to 30 gives an empty graph.
    virtual const UGraph& GetGraphAt(unsigned long index) const;
    // The shown graph becomes a copy of the stored graph; the control is marked dirty.
    virtual void ShowGraph(unsigned long index);
    virtual void SetGraphAt(const UGraph& graph, unsigned long index);
    // The stored graph itself, to change in place (null outside 0 to 30).
    UGraph* GetStoredGraph(unsigned long index);

private:
    std::array<UGraph, kVHUIPGSGraphCount> mGraphs;
    UGraph mEmpty;
};
