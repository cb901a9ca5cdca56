/*
 * Makes vertex arrays for the 2D draw requests, gives them default values and places quads in
 * them. GERotateQuad changes positions only, so normals, colors and opacity set before it survive.
 */
#include "GEDrawRequestVertices.h"

#include "GE2DPoint.h"
#include "GEMemoryArrays.h"
#include "GERasterizer.h"

GEVertexArray* GEMakeRequestVertices(const unsigned long count)
{
    GERasterizer* const rasterizer = GERasterizer::sActiveRasterizer;
    GEVertexArray* const vertices =
        rasterizer != nullptr ? rasterizer->CreateVertexArray(kGEVertexColored, count) : nullptr;
    // Also reached when the rasterizer itself returns null.
    return vertices != nullptr ? vertices : new GEMemoryVertexArray(kGEVertexColored, count);
}

void GEResetRequestVertices(GEVertexArray& vertices)
{
    const unsigned long count = vertices.GetSize();
    for (unsigned long index = 0; index < count; ++index) {
        vertices.SetPoint(GE3DPoint(0.0f, 0.0f, 0.0f), index);
        vertices.SetNormal(GEVector(0.0f, 0.0f, -1.0f), index);
        vertices.SetColor(GEColor{1.0f, 1.0f, 1.0f}, index);
        vertices.SetOpacity(1.0f, index);
    }
}

void GERotateQuad(GEVertexArray& vertices, GE2DPoint (&corners)[4], const float rotation)
{
    if (rotation != 0.0f) {
        // Taken before the loop, which turns the caller's own corners in place. Corners (10, 20),
        // (30, 20), (10, 60) and (30, 60) give the centre (20, 40).
        const GE2DPoint centre((corners[0].x + corners[1].x) / 2.0f,
                               (corners[0].y + corners[2].y) / 2.0f);
        for (GE2DPoint& corner : corners)
            corner.RotatePoint(rotation, centre);
    }
    for (unsigned long index = 0; index < 4; ++index) {
        GE3DPoint point;
        // Read first so that z is written back unchanged.
        vertices.GetPoint(point, index);
        point.x = corners[index].x;
        point.y = corners[index].y;
        vertices.SetPoint(point, index);
    }
}
