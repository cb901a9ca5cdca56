// A single point on the screen with its colour and opacity, optionally textured (one texture per
// screen).
#pragma once

#include "GE2DPoint.h"
#include "GEColor.h"
#include "GETextureSlots.h"

class GETexture;
class GEVertexArray;

class GEPoint
{
public:
    // Opaque, texture coordinate (0, 0); position and colour as the vertex array began.
    GEPoint();
    // At (p.x, p.y, 0) in the colour and opacity.
    GEPoint(const GE2DPoint& p, const GEColor& colour, float opacity);
    ~GEPoint();
    GEPoint(const GEPoint&) = delete;
    GEPoint& operator=(const GEPoint&) = delete;

    // The screen's slot releases its texture and takes this one (null empties it).
    void SetTexture(GETexture* texture, unsigned long screen);
    GETexture* GetTexture(unsigned long screen) const { return mTextures.Get(screen); }
    GEVertexArray* GetVertices() const { return mVertices; }
    unsigned long GetSlotCount() const { return mTextures.GetCount(); }

    GEVertexArray* mVertices;
    GETextureSlots mTextures;
};
