// Map-edge skirts of the terrain mesh: untextured strips that carry the ground from each visible
// map edge down to height 0 within 5 tiles and then flat to the end of the view, and corner fans
// that join two strips or carry one past its corner. The per-polygon drawing path draws them with
// material 0.
#include <cmath>

#include "GETerrainMesh.h"
#include "GEViewport.h"

namespace {

// The values index kEdgeDirections and the plane list in EdgeReach, so all three must keep the
// same order.
enum EdgeKind
{
    kFront,
    kBack,
    kLeft,
    kRight
};

// Outward direction and the step along each edge.
struct EdgeDirections
{
    long mOx, mOy, mSx, mSy;
};
// Every along-step raises x by 1, which GenerateEdgePolygons relies on to count an edge's points
// from x alone. An outward step is a tile diagonal, about 1.41 units long.
constexpr EdgeDirections kEdgeDirections[4] = {
    {-1, 1, 1, 1}, {1, -1, 1, 1}, {-1, -1, 1, -1}, {1, 1, 1, -1}};

// A corner offset from the fan's centre: constant + l x first reach + m x second reach.
struct Offset
{
    // With reaches l = 40 and m = 30, the entry {0, -1, -1, 0, 1, -1} gives x = -40 - 30 = -70 and
    // y = 40 - 30 = 10, the sum of both edges' outward reaches.
    long mX, mXL, mXM, mY, mYL, mYM;
};

// One case of a corner: which record gives the centre (the first or second edge, its first or
// last point), the offsets of E1 .. E6 (E6 only with both edges) and the tile that must be
// missing for a one-edge corner.
struct CornerCase
{
    int mEdge;  // 0 the first edge's record, 1 the second's
    int mPoint; // 0 first, 1 last
    Offset mE[6];
    // This is the tile one along-step past the centre, on the side where the edge would go on.
    long mMissingX, mMissingY;
};

// Per corner (front-left, front-right, back-left, back-right): both edges, second only, first
// only.
constexpr CornerCase kCorners[4][3] = {
    // front-left
    {{0,
      0,
      {{-5, 0, 0, 5, 0, 0},
       {-7, 0, 0, 0, 0, 0},
       {-5, 0, 0, -5, 0, 0},
       {0, -1, 0, 0, 1, 0},
       {0, -1, -1, 0, 1, -1},
       {0, 0, -1, 0, 0, -1}},
      0,
      0},
     {1,
      0,
      {{-5, 0, 0, -5, 0, 0},
       {0, 0, -1, 0, 0, -1},
       {-1000, 0, 0, 1000, 0, 0},
       {-1005, 0, 0, 995, 0, 0},
       {-1000, 0, -1, 1000, 0, -1},
       {}},
      -1,
      1},
     {0,
      0,
      {{-5, 0, 0, 5, 0, 0},
       {0, -1, 0, 0, 1, 0},
       {-1000, 0, 0, -1000, 0, 0},
       {-1005, 0, 0, -995, 0, 0},
       {-1000, -1, 0, -1000, 1, 0},
       {}},
      -1,
      -1}},
    // front-right
    {{0,
      1,
      {{-5, 0, 0, 5, 0, 0},
       {0, 0, 0, 7, 0, 0},
       {5, 0, 0, 5, 0, 0},
       {0, -1, 0, 0, 1, 0},
       {0, -1, 1, 0, 1, 1},
       {0, 0, 1, 0, 0, 1}},
      0,
      0},
     {1,
      0,
      {{5, 0, 0, 5, 0, 0},
       {0, 0, 1, 0, 0, 1},
       {-1000, 0, 0, 1000, 0, 0},
       {-995, 0, 0, 1005, 0, 0},
       {-1000, 0, 1, 1000, 0, 1},
       {}},
      -1,
      1},
     {0,
      1,
      {{-5, 0, 0, 5, 0, 0},
       {0, -1, 0, 0, 1, 0},
       {1000, 0, 0, 1000, 0, 0},
       {995, 0, 0, 1005, 0, 0},
       {1000, -1, 0, 1000, 1, 0},
       {}},
      1,
      1}},
    // back-left
    {{0,
      0,
      {{-5, 0, 0, -5, 0, 0},
       {0, 0, 0, -7, 0, 0},
       {5, 0, 0, -5, 0, 0},
       {0, 0, -1, 0, 0, -1},
       {0, 1, -1, 0, -1, -1},
       {0, 1, 0, 0, -1, 0}},
      0,
      0},
     {1,
      1,
      {{-5, 0, 0, -5, 0, 0},
       {0, 0, -1, 0, 0, -1},
       {1000, 0, 0, -1000, 0, 0},
       {995, 0, 0, -1005, 0, 0},
       {1000, 0, -1, -1000, 0, -1},
       {}},
      1,
      -1},
     {0,
      0,
      {{5, 0, 0, -5, 0, 0},
       {0, 1, 0, 0, -1, 0},
       {-1000, 0, 0, -1000, 0, 0},
       {-995, 0, 0, -1005, 0, 0},
       {-1000, 1, 0, -1000, -1, 0},
       {}},
      -1,
      -1}},
    // back-right
    {{0,
      1,
      {{5, 0, 0, 5, 0, 0},
       {7, 0, 0, 0, 0, 0},
       {5, 0, 0, -5, 0, 0},
       {0, 0, 1, 0, 0, 1},
       {0, 1, 1, 0, -1, 1},
       {0, 1, 0, 0, -1, 0}},
      0,
      0},
     {1,
      1,
      {{5, 0, 0, 5, 0, 0},
       {0, 0, 1, 0, 0, 1},
       {1000, 0, 0, -1000, 0, 0},
       {1005, 0, 0, -995, 0, 0},
       {1000, 0, 1, -1000, 0, 1},
       {}},
      1,
      -1},
     {0,
      1,
      {{5, 0, 0, -5, 0, 0},
       {0, 1, 0, 0, -1, 0},
       {1000, 0, 0, 1000, 0, 0},
       {1005, 0, 0, 995, 0, 0},
       {1000, 1, 0, 1000, -1, 0},
       {}},
      1,
      1}},
};

} // namespace

// Works on camera-space points, with y as the depth. The test is conservative: a segment is
// refused only when both ends lie outside the same plane, so one that passes a frustum corner
// outside two different planes still counts as visible.
bool GETerrainMesh::IsSegmentInFrustum(const GEViewport& viewport, const GE3DPoint& a,
                                       const GE3DPoint& b)
{
    if (a.y < viewport.mNear && b.y < viewport.mNear)
        return false;
    if (a.y > viewport.mFar && b.y > viewport.mFar)
        return false;
    // Near and far were tested through y above, so only planes 2 to 5 remain. An end lying exactly
    // on a plane counts as inside.
    for (int i = 2; i < 6; ++i) {
        const GE3DPlane& side = viewport.mLocalPlanes[i];
        if (!side.IsPointOnOrAbovePlane(a) && !side.IsPointOnOrAbovePlane(b))
            return false;
    }
    return true;
}

// Gives the number of outward steps to the skirt's outer border, so that it shrinks as the eye
// moves inward from the edge. With a unit normal, mFar 100 and the eye 20 inside the plane, t is
// 20 and the reach 100 - 20 + 1 = 81.
long GETerrainMesh::EdgeReach(const GEViewport& viewport, int edge) const
{
    const GE3DPlane* const planes[4] = {&mFrontPlane, &mBackPlane, &mLeftPlane, &mRightPlane};
    const GE3DPlane& plane = *planes[edge];
    const GE3DPoint eye = viewport.mCamera.GetPosition();
    // The line from the eye along the outward direction (against the inward normal) meets the
    // plane at t = distance / |n|^2.
    const GEVector& n = plane.mNormal;
    const double nn = static_cast<double>(n.x) * n.x + static_cast<double>(n.y) * n.y +
                      static_cast<double>(n.z) * n.z;
    double reach = viewport.mFar;
    // A zero normal would divide by zero, and an eye on or outside the plane gives t <= 0; both
    // keep the full view distance.
    if (nn > 0.0) {
        const double t = plane.SignedDistance(eye) / nn;
        if (t > 0.0)
            reach = viewport.mFar - t + 1.0;
    }
    return static_cast<long>(std::floor(reach));
}

// Tests the line that runs outward from one edge point. Both ends are taken at height 0, so the
// point's own height has no influence on the result.
bool GETerrainMesh::IsEdgeVisible(const GEViewport& viewport, int edge, long col, long row,
                                  long reach) const
{
    // A position without a point is past the map's end, and this is what stops the widening of an
    // edge there.
    if (GetPoint(col, row) == nullptr)
        return false;
    const EdgeDirections& d = kEdgeDirections[edge];
    GE3DPoint a;
    GE3DPoint b;
    viewport.mWorldToCamera.Apply(GE3DPoint(static_cast<float>(col), static_cast<float>(row), 0.0f),
                                  a);
    viewport.mWorldToCamera.Apply(GE3DPoint(static_cast<float>(col + reach * d.mOx),
                                            static_cast<float>(row + reach * d.mOy), 0.0f),
                                  b);
    return IsSegmentInFrustum(viewport, a, b);
}

// Appends to two lists that must stay parallel: entry i of mEdgeWorldPoints is the world position
// of entry i of mEdgeRenderVertices. The render vertex's own mPosition stays zero here.
void GETerrainMesh::CreateNewEdgeVertex(long x, long y, float z)
{
    mEdgeWorldPoints.emplace_back(static_cast<float>(x), static_cast<float>(y), z);
    GETMRenderVertex* const vertex = new GETMRenderVertex();
    vertex->mColor = GEColor{0.0f, 0.0f, 0.0f};
    vertex->mFog = 1.0f;
    // Sets the six low bits, one per frustum plane, so the vertex starts out marked as outside all
    // of them.
    vertex->mClipFlags = 63;
    mEdgeRenderVertices.push_back(vertex);
}

// Takes one polygon from the pool at next and files it under material 0. The corners a, b and c
// are relative to base, the index of the first vertex of the current strip segment or fan.
void GETerrainMesh::DefineNewEdgePolygon(unsigned long base, unsigned long a, unsigned long b,
                                         unsigned long c, GETMPolygon*& next)
{
    if (next >= mPolygons + kPolygonCount || mMaterials.empty())
        return; // the pool is full: the triangle is dropped, its vertices stay
    const unsigned long corners[3] = {base + a, base + b, base + c};
    GETMPolygon& polygon = *next++;
    for (int k = 0; k < 3; ++k) {
        polygon.mVertices[k] =
            corners[k] < mEdgeRenderVertices.size() ? mEdgeRenderVertices[corners[k]] : nullptr;
        polygon.mAlpha[k] = 1.0f;
    }
    if (polygon.mVertices[0] == nullptr || polygon.mVertices[1] == nullptr ||
        polygon.mVertices[2] == nullptr) {
        // Hands the slot back, so the next triangle overwrites it and mPolygonCount counts only
        // complete triangles.
        --next;
        return;
    }
    mMaterials[0].mPolygons.push_back(&polygon);
    ++mPolygonCount;
}

// Widens the edge's visible range in both directions, then builds a strip with three vertices per
// point: at the ground's height, 5 steps out at height 0, and at full reach at height 0. The
// record is changed in place, and the corner fans later start from the widened ends.
void GETerrainMesh::GenerateEdgePolygons(const GEViewport& viewport, int edge,
                                         U2DPoint<long> (&record)[2], GETMPolygon*& next,
                                         unsigned long& vertexIndex)
{
    const EdgeDirections& d = kEdgeDirections[edge];
    const long reach = EdgeReach(viewport, edge);
    const U2DPoint<long> step(d.mSx, d.mSy);
    const auto widen = [&](U2DPoint<long>& end, long sign) {
        // Bounded by the map's size: an edge has no more points than it has rows.
        for (unsigned long guard = 0; guard <= mPointRowCount; ++guard) {
            const U2DPoint<long> beyond(end.mX + sign * step.mX, end.mY + sign * step.mY);
            if (!IsEdgeVisible(viewport, edge, beyond.mX, beyond.mY, reach))
                break;
            end = beyond;
        }
        // Goes one point further than the last visible one if a tile lies there, so the strip ends
        // beyond the view and not at its border.
        if (GetTile(end.mX + sign * step.mX, end.mY + sign * step.mY) != nullptr)
            end = U2DPoint<long>(end.mX + sign * step.mX, end.mY + sign * step.mY);
    };
    widen(record[0], -1);
    widen(record[1], 1);
    // For x from 12 to 15 this is 4 points, hence 12 vertices and 3 segments of 4 triangles. A
    // last point before the first gives zero or less, and nothing is built.
    const long count = (record[1].mX - record[0].mX) / step.mX + 1;
    for (long i = 0; i < count; ++i) {
        const long x = record[0].mX + i * step.mX;
        const long y = record[0].mY + i * step.mY;
        const GETMPoint* const point = GetPoint(x, y);
        CreateNewEdgeVertex(x, y, point != nullptr ? point->mZ : 0.0f);
        CreateNewEdgeVertex(x + 5 * d.mOx, y + 5 * d.mOy, 0.0f);
        CreateNewEdgeVertex(x + reach * d.mOx, y + reach * d.mOy, 0.0f);
        if (i == 0)
            continue;
        // q is the previous point's first vertex: 0, 1, 2 belong to that point and 3, 4, 5 to the
        // one just created. The first two triangles form the slope, the other two the flat part.
        const unsigned long q = vertexIndex;
        DefineNewEdgePolygon(q, 0, 4, 1, next);
        DefineNewEdgePolygon(q, 0, 3, 4, next);
        DefineNewEdgePolygon(q, 1, 5, 2, next);
        DefineNewEdgePolygon(q, 1, 4, 5, next);
        vertexIndex += 3;
    }
    // The loop advances once per segment, one fewer than the points, so the last point's three
    // vertices are added here. Without this the next strip or fan would start on the wrong
    // vertices.
    if (count > 0)
        vertexIndex += 3;
}

// Builds the fan at one map corner from the table case that fits the visible edges, and nothing if
// neither edge is visible. It reads the edge records after GenerateEdgePolygons has widened them.
void GETerrainMesh::GenerateCornerPolygons(const GEViewport& viewport, int corner,
                                           U2DPoint<long> (&first)[2], bool hasFirst,
                                           U2DPoint<long> (&second)[2], bool hasSecond,
                                           GETMPolygon*& next, unsigned long& vertexIndex)
{
    if (!hasFirst && !hasSecond)
        return;
    // The first edge is the front (corners 0, 1) or back (2, 3); the second left or right.
    const int firstEdge = corner < 2 ? kFront : kBack;
    const int secondEdge = corner % 2 == 0 ? kLeft : kRight;
    // The reaches come from the same function as the strips', so the fan's outer vertices line up
    // with the outer ends of the strips.
    const long l = EdgeReach(viewport, firstEdge);
    const long m = EdgeReach(viewport, secondEdge);
    // Selects the table column: 0 for both edges, 1 for the second only, 2 for the first only.
    const int which = hasFirst && hasSecond ? 0 : hasSecond ? 1 : 2;
    const CornerCase& c = kCorners[corner][which];
    const U2DPoint<long>& p = (c.mEdge == 0 ? first : second)[c.mPoint];
    const GETMPoint* const centre = GetPoint(p.mX, p.mY);
    const float z = centre != nullptr ? centre->mZ : 0.0f;
    // With one visible edge, its widened end need not be the map's corner. A tile one step further
    // means the edge goes on there, so no fan is due; a row outside the map counts as missing.
    if (which != 0) {
        const long missingRow = p.mY + c.mMissingY;
        if (missingRow >= 0 && static_cast<unsigned long>(missingRow) < mTileRowCount &&
            GetTile(p.mX + c.mMissingX, missingRow) != nullptr)
            return; // the corner lies outside the view
    }
    // Together with the centre this makes 7 or 6 vertices, and the additions to vertexIndex below
    // must match.
    const int corners = which == 0 ? 6 : 5;
    CreateNewEdgeVertex(p.mX, p.mY, z);
    for (int i = 0; i < corners; ++i) {
        const Offset& o = c.mE[i];
        const bool raised = which != 0 && i == 2; // E3 of a one-edge corner keeps the height
        CreateNewEdgeVertex(p.mX + o.mX + o.mXL * l + o.mXM * m,
                            p.mY + o.mY + o.mYL * l + o.mYM * m, raised ? z : 0.0f);
    }
    const unsigned long q = vertexIndex;
    // Vertex 0 is the centre and i is Ei. E1, E2 and E3 lie about 7 units out, as 5 diagonal steps
    // are 7.07, and form the foot of the slope; the last four triangles fill the flat part out to
    // E5, where both reaches add up.
    if (which == 0) {
        DefineNewEdgePolygon(q, 0, 2, 1, next);
        DefineNewEdgePolygon(q, 0, 3, 2, next);
        DefineNewEdgePolygon(q, 1, 2, 4, next);
        DefineNewEdgePolygon(q, 2, 3, 6, next);
        DefineNewEdgePolygon(q, 2, 6, 4, next);
        DefineNewEdgePolygon(q, 4, 6, 5, next);
        vertexIndex += 7;
    } else {
        // Carries the strip straight on for 1000 steps past the corner: 0 and 3 are its upper
        // line, 1 and 4 the foot of the slope, 2 and 5 the outer border.
        DefineNewEdgePolygon(q, 0, 4, 1, next);
        DefineNewEdgePolygon(q, 0, 3, 4, next);
        DefineNewEdgePolygon(q, 1, 4, 5, next);
        DefineNewEdgePolygon(q, 1, 5, 2, next);
        vertexIndex += 6;
    }
}

// Edges must come before corners, because the fans are centred on the ends that the edge pass
// widens. One vertexIndex runs through all calls in the order in which vertices are created.
void GETerrainMesh::GenerateSkirts(const GEViewport& viewport, GETMPolygon*& next)
{
    // Counting starts at 0, so mEdgeRenderVertices has to be empty on entry; otherwise the
    // triangles would pick up older vertices.
    unsigned long vertexIndex = 0;
    if (sHasFrontEdge)
        GenerateEdgePolygons(viewport, kFront, sFrontEdge, next, vertexIndex);
    if (sHasBackEdge)
        GenerateEdgePolygons(viewport, kBack, sBackEdge, next, vertexIndex);
    if (sHasLeftEdge)
        GenerateEdgePolygons(viewport, kLeft, sLeftEdge, next, vertexIndex);
    if (sHasRightEdge)
        GenerateEdgePolygons(viewport, kRight, sRightEdge, next, vertexIndex);
    GenerateCornerPolygons(viewport, 0, sFrontEdge, sHasFrontEdge, sLeftEdge, sHasLeftEdge, next,
                           vertexIndex);
    GenerateCornerPolygons(viewport, 1, sFrontEdge, sHasFrontEdge, sRightEdge, sHasRightEdge, next,
                           vertexIndex);
    GenerateCornerPolygons(viewport, 2, sBackEdge, sHasBackEdge, sLeftEdge, sHasLeftEdge, next,
                           vertexIndex);
    GenerateCornerPolygons(viewport, 3, sBackEdge, sHasBackEdge, sRightEdge, sHasRightEdge, next,
                           vertexIndex);
    // Holds the number of skirt vertices created, including those whose triangles were dropped
    // because the pool was full.
    mEdgeVertexIndex = vertexIndex;
}
