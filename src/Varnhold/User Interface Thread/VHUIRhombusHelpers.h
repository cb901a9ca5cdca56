// What the game's controls share about their flat quads: one colour and opacity at all four
// corners, placement over a rectangle, and the rectangle of a list box from its corner and size.
#pragma once

#include "GEColor.h"
#include "GERectangle.h"
#include "GERhombus.h"
#include "GEVertexArray.h"

inline void VHColourRhombus(GERhombus& rhombus, const GEColor& colour, float opacity)
{
    for (unsigned long corner = 0; corner < 4; ++corner) {
        rhombus.GetVertices()->SetColor(colour, corner);
        rhombus.GetVertices()->SetOpacity(opacity, corner);
    }
}

inline void VHPlaceRhombus(GERhombus& rhombus, float left, float top, float right, float bottom)
{
    rhombus.mBounds = GERectangle::FromEdges(left, top, right, bottom);
    rhombus.ComputeRotation();
}

// From (x, y) to (x + width - 1, y + height - 1).
inline GERectangle VHCornerRectangle(const GE2DPoint& topLeft, unsigned long width,
                                     unsigned long height)
{
    return GERectangle::FromEdges(topLeft.x, topLeft.y,
                                  topLeft.x + static_cast<float>(width) - 1.0f,
                                  topLeft.y + static_cast<float>(height) - 1.0f);
}
