// A graph that draws each enabled series of two points or more as connected segments, clipped to
// the shown range, and labels its axes with two decimals.
#pragma once

#include "UIGraph.h"

class UILineGraph : public UIGraph
{
public:
    using UIGraph::UIGraph;

    void DrawPolygons() override;
    void FormatYValues(float value, UWideString& text) override;
    void FormatXValues(float value, UWideString& text) override;
    virtual void DrawSeries(const UGraphSeries& series);

    // Cuts the segment (x0, y0)-(x1, y1) to the box; false when nothing of it is inside.
    static bool ClipSegment(float& x0, float& y0, float& x1, float& y1, float left, float top,
                            float right, float bottom);
};
