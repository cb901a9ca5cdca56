// An untextured rectangle on the screen, rotatable about its centre: diamond tile outlines and
// selection boxes. Its four vertices follow the corner order of a bitmap (top-left, top-right,
// bottom-left, bottom-right).
#pragma once

#include "GERectangle.h"

class GEVertexArray;

class GERhombus
{
public:
    // Zero bounds, no rotation, white and opaque corners.
    GERhombus();
    ~GERhombus();
    GERhombus(const GERhombus&) = delete;
    GERhombus& operator=(const GERhombus&) = delete;

    // Places the corners at the bounds, turned by the rotation about their centre; the z values
    // stay. Users set the bounds and the rotation and then call it.
    void ComputeRotation();
    GEVertexArray* GetVertices() const { return mVertices; }

    GEVertexArray* mVertices;
    GERectangle mBounds;
    // Radians.
    float mRotation = 0.0f;
};
