// A line on the screen between two vertices, each with its colour and opacity, optionally
// textured (one texture per screen). Vertex 0 takes texture coordinate (0, 0), vertex 1 (1, 1).
#pragma once

#include "GE2DPoint.h"
#include "GEColor.h"
#include "GETextureSlots.h"

class GETexture;
class GEVertexArray;

class GELine
{
public:
    // Both ends at (0, 0, 0), white and opaque.
    GELine();
    // From p1 in colour c1 to p2 in colour c2 at z 0, both with the opacity.
    GELine(const GE2DPoint& p1, const GE2DPoint& p2, const GEColor& c1, const GEColor& c2,
           float opacity);
    ~GELine();
    GELine(const GELine&) = delete;
    GELine& operator=(const GELine&) = delete;

    // The screen's slot releases its texture and takes this one (null empties it).
    void SetTexture(GETexture* texture, unsigned long screen);
    GETexture* GetTexture(unsigned long screen) const { return mTextures.Get(screen); }
    GEVertexArray* GetVertices() const { return mVertices; }
    unsigned long GetSlotCount() const { return mTextures.GetCount(); }

    GEVertexArray* mVertices;
    GETextureSlots mTextures;
};
