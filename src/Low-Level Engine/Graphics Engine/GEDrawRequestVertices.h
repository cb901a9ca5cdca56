// The vertex work that the 2D draw requests share: making their array, its first values and
// placing a rotated quad.
#pragma once

class GE2DPoint;
class GEVertexArray;

// A new array of colored vertices from the active rasterizer, or an array in memory when there is
// none (a request made before the display started keeps its geometry all the same).
GEVertexArray* GEMakeRequestVertices(unsigned long count);
// Every vertex at (0, 0, 0) with normal (0, 0, -1), white and opaque.
void GEResetRequestVertices(GEVertexArray& vertices);
// Writes the four corners (top-left, top-right, bottom-left, bottom-right) into vertices 0 to 3,
// each turned by the rotation (when it is not 0) about the centre of the quad; the z values stay.
void GERotateQuad(GEVertexArray& vertices, GE2DPoint (&corners)[4], float rotation);
