/*
 * Turns each pair of neighbouring points in a series into a line on the screen. DrawPolygons picks
 * the series of the copied graph and hands them to DrawSeries, which cuts each segment with
 * ClipSegment in graph units and then scales what is left into the copied plot rectangle. The two
 * formatters stand apart from that path and write axis values as text.
 */
#include "UILineGraph.h"

#include <algorithm>

void UILineGraph::FormatYValues(const float value, UWideString& text)
{
    sprintf(text, "%.2f", static_cast<double>(value));
}

void UILineGraph::FormatXValues(const float value, UWideString& text)
{
    sprintf(text, "%.2f", static_cast<double>(value));
}

// Works on the segment as start + t x (dx, dy) with t from 0 to 1. For the box 0 to 10 both ways,
// (-5, 0)-(15, 10) gets t0 = 5/20 = 0.25 and t1 = 15/20 = 0.75, which gives (0, 2.5)-(10, 7.5).
// The ends are changed only when the result is true.
bool UILineGraph::ClipSegment(float& x0, float& y0, float& x1, float& y1, const float left,
                              const float top, const float right, const float bottom)
{
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    float t0 = 0.0f, t1 = 1.0f;
    // Each bound narrows [t0, t1]: p t <= q.
    const float p[4] = {-dx, dx, -dy, dy};
    const float q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
    for (int edge = 0; edge < 4; ++edge) {
        // A segment parallel to this edge never crosses it, so the sign of q decides alone, and
        // the division below is kept from a zero divisor.
        if (p[edge] == 0.0f) {
            if (q[edge] < 0.0f)
                return false;
            continue;
        }
        const float t = q[edge] / p[edge];
        if (p[edge] < 0.0f)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const float ox = x0, oy = y0;
    x0 = ox + t0 * dx;
    y0 = oy + t0 * dy;
    x1 = ox + t1 * dx;
    y1 = oy + t1 * dy;
    return true;
}

void UILineGraph::DrawSeries(const UGraphSeries& series)
{
    const GERectangle& p = mCopyPlotRectangle;
    const float spanX = static_cast<float>(mCopyGraph.GetMaxX() - mCopyGraph.GetMinX());
    const float spanY = static_cast<float>(mCopyGraph.GetMaxY() - mCopyGraph.GetMinY());
    // A range without extent is scaled by 1 instead of being divided by 0.
    const float sx = (p.right - p.left) / (spanX != 0.0f ? spanX : 1.0f);
    const float sy = (p.bottom - p.top) / (spanY != 0.0f ? spanY : 1.0f);
    const float minX = static_cast<float>(mCopyGraph.GetMinX());
    const float minY = static_cast<float>(mCopyGraph.GetMinY());
    const GEColor colour{series.GetRed(), series.GetGreen(), series.GetBlue()};
    const auto& points = series.GetDataPoints();
    for (size_t index = 1; index < points.size(); ++index) {
        const U2DPoint<long>& a = points[index - 1];
        const U2DPoint<long>& b = points[index];
        if (a.mX == b.mX && a.mX <= series.GetMinX())
            continue;
        float x0 = static_cast<float>(a.mX), y0 = static_cast<float>(a.mY);
        float x1 = static_cast<float>(b.mX), y1 = static_cast<float>(b.mY);
        if (!ClipSegment(x0, y0, x1, y1, static_cast<float>(mMinX), static_cast<float>(mMinY),
                         static_cast<float>(mMaxX), static_cast<float>(mMaxY)))
            continue;
        // Pixel y grows downwards, so values are measured up from the bottom edge.
        DrawLine(p.left + (x0 - minX) * sx, p.bottom - (y0 - minY) * sy, p.left + (x1 - minX) * sx,
                 p.bottom - (y1 - minY) * sy, colour, 1.0f);
    }
}

void UILineGraph::DrawPolygons()
{
    UIGraph::DrawPolygons();
    for (unsigned long index = 0; index < mCopyGraph.GetSeriesCount(); ++index) {
        const UGraphSeries& series = mCopyGraph.GetSeries(index);
        if (series.GetIsEnabled() && series.GetDataPointCount() >= 2)
            DrawSeries(series);
    }
}
