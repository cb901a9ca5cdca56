// The float convex hull of the terrain code: the ground footprint of the view frustum (its corners
// seen from above) as a counter-clockwise outline without collinear or repeated vertices, and the
// tile rows that its edges cross. The Graham scan pivots on the lowest point (the rightmost of the
// lowest on a tie) and sorts the others by angle with USort, so that every machine builds the same
// hull from the same points.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "U2DPoint.h"

class GE3DLine;

class GEConvexHull
{
public:
    // Copies the points, takes their bounds, replaces them by their hull (presorted: already in
    // U2DPointLess order without duplicates) and answers the area.
    float SetPoints(const std::vector<U2DPoint<float>>& points, bool presorted);
    // Sorts and deduplicates unless presorted, then keeps the hull of three or more points.
    void Compute(bool presorted);
    // The point count below three points; otherwise the signed area (negative in Graham order).
    float ComputeArea();
    // The mean of the points, (0, 0) for none.
    void ComputeCenter();
    // Inside or on the outline.
    bool Contains(const U2DPoint<float>& point) const;

    // Widens rows[row] to every column of the tiles the edge crosses, from the tile of its start
    // to the tile of start + direction. A coordinate v lies in tile floor(v), and 0 in tile -1.
    static void AddScanLine(const GE3DLine& edge, std::map<long, std::pair<long, long>>& rows);
    // AddScanLine for every edge of the outline, the last back to the first.
    void GetScanLines(std::map<long, std::pair<long, long>>& rows) const;

    // The tile of a scan coordinate.
    static long ScanTile(float v);

    std::vector<U2DPoint<float>> mPoints;
    U2DRectangle<float> mBounds;
    U2DPoint<float> mCenter;
    float mArea = 0.0f;
};

// Graham's scan of float points: out becomes the hull of in; fewer than 3 points leave out alone.
void GEGrahamScan(const std::vector<U2DPoint<float>>& in, std::vector<U2DPoint<float>>& out);
