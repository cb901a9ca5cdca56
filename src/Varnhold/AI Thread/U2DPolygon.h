// Integer polygons of the map analysis: the vertices, their bounding rectangle, centre and area,
// closest-point queries on the outline, containment and the 32-bit saved form. U2DConvexHull keeps
// the convex hull of the points it is given (Graham order, counter-clockwise with y up, no
// collinear vertices) and converts its outline into rows of tiles.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "ESResult.h"
#include "U2DPoint.h"

class FSFile;
class GE3DLine;

template <class T>
class U2DPolygon
{
public:
    virtual ~U2DPolygon() = default;

    virtual float ComputeArea() = 0;
    virtual float SetPoints(const std::vector<U2DPoint<T>>& points, bool sorted) = 0;
    virtual void Validate() {}
    // The foot of the perpendicular from p on the line through from and to (not limited to the
    // segment); cosine is that of the angle at from between p and to.
    virtual U2DPoint<T> ProjectPoint(const U2DPoint<T>& p, float cosine, const U2DPoint<T>& from,
                                     const U2DPoint<T>& to);
    virtual U2DPoint<T> GetClosestOutlinePoint(const U2DPoint<T>& p);
    virtual void GetClosestPoints(U2DPolygon<T>& other, U2DPoint<T>& here, U2DPoint<T>& there);
    // The nearest vertex, (0, 0) without vertices.
    virtual U2DPoint<T> GetClosestPoint(const U2DPoint<T>& p);
    // The nearest vertex's index (the highest among equals), -1 without vertices.
    virtual long GetClosestPointIndex(const U2DPoint<T>& p);
    // The vertex count, each vertex and the bounds as 32-bit integers. A count that the bytes left
    // in the file cannot hold is refused with keseBadData and changes nothing.
    virtual ESResult Load(FSFile& file);
    virtual ESResult Save(FSFile& file);
    // The crossing-number test of a general polygon (points on the outline are inside).
    virtual bool Contains(const U2DPoint<T>& p);
    virtual void ComputeCenter();
    // The vertices become their Graham hull.
    virtual void Sort();

    // The vertices and the bounding rectangle of the points last given to SetPoints.
    std::vector<U2DPoint<T>> mPoints;
    U2DRectangle<T> mBounds;
    U2DPoint<T> mCenter;
    float mArea = 0.0f;
};

template <class T>
class U2DConvexHull : public U2DPolygon<T>
{
public:
    using U2DPolygon<T>::mPoints;
    using U2DPolygon<T>::mBounds;
    using U2DPolygon<T>::mCenter;
    using U2DPolygon<T>::mArea;

    // Negative for a hull of three or more vertices in Graham order; 0, 1 or 2 below that.
    float ComputeArea() override;
    // Replaces the vertices by the hull of the points (sorted: already in U2DPointLess order
    // without duplicates); answers the area.
    float SetPoints(const std::vector<U2DPoint<T>>& points, bool sorted) override;
    ESResult Load(FSFile& file) override { return U2DPolygon<T>::Load(file); }
    ESResult Save(FSFile& file) override { return U2DPolygon<T>::Save(file); }
    // Inside or on the outline; a one-point hull holds every point, a two-point hull every point
    // of its line (callers add the bounds test).
    bool Contains(const U2DPoint<T>& p) override;

    // Per row y the smallest and largest column the outline reaches.
    virtual void GetScanLines(std::map<long, std::pair<long, long>>& rows);
    virtual void AddScanLine(const GE3DLine& edge, std::map<long, std::pair<long, long>>& rows);
    virtual void Compute(bool sorted);

    bool BoundedContains(const U2DPoint<T>& p) { return mBounds.Contains(p) && Contains(p); }
    // Every grid point inside the outline, row by row.
    void GetTiles(std::vector<U2DPoint<T>>& out);
    // Back to no points, bounds, centre and area 0.
    void Clear();
};

// Sorts points by U2DPointLess (USort) and drops adjacent duplicates.
template <class T>
void U2DSortUniquePoints(std::vector<U2DPoint<T>>& points);

// The bounding rectangle of points (all 0 for none).
template <class T>
U2DRectangle<T> U2DBoundsOf(const std::vector<U2DPoint<T>>& points);

extern template class U2DPolygon<long>;
extern template class U2DConvexHull<long>;
