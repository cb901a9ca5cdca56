// A sprite: a textured, tinted and rotatable quad on the screen, the 2D draw request most of the
// user interface uses. Its four vertices (top-left, top-right, bottom-left, bottom-right) live in
// a vertex array of the active rasterizer; screen coordinates are pixels with y growing downwards
// and z is the depth handed to the rasterizer. It holds one texture per screen.
#pragma once

#include "GE2DPoint.h"
#include "GEColor.h"
#include "GERectangle.h"
#include "GETextureCoordinate.h"
#include "GETextureSlots.h"
#include "UReferenceCounter.h"

class GETexture;
class GEVertexArray;

class GEBitmap : public UReferenceCounter
{
public:
    // At (0, 0), no size, no rotation, scale 1, white and opaque, the full texture on the quad.
    GEBitmap();
    ~GEBitmap() override;
    GEBitmap(const GEBitmap&) = delete;
    GEBitmap& operator=(const GEBitmap&) = delete;

    // Nothing when the screen's slot holds the texture already. Otherwise the slot takes the
    // texture, the size becomes that of one atlas cell of its current frame (a null texture keeps
    // the size), and the corners are computed again. A screen without a slot changes nothing.
    void SetTexture(GETexture* texture, unsigned long screen);
    GETexture* GetTexture(unsigned long screen) const { return mTextures.Get(screen); }
    // Radians about the quad's centre.
    void SetRotation(float angle);
    // Both scales.
    void SetScale(float scale);
    // The drawn size: scale x size.
    float GetWidth() const { return mScaleX * mWidth; }
    float GetHeight() const { return mScaleY * mHeight; }

    // All four vertices.
    void SetColor(const GEColor& colour);
    void SetOpacity(float opacity);
    void SetZ(float z);
    // Vertices 0 to 3 in order.
    void SetColorPerVertex(const GEColor& c0, const GEColor& c1, const GEColor& c2,
                           const GEColor& c3);
    void SetOpacityPerVertex(float o0, float o1, float o2, float o3);
    void SetTextureCoordinates(const GETextureCoordinate& t0, const GETextureCoordinate& t1,
                               const GETextureCoordinate& t2, const GETextureCoordinate& t3);
    void SetZPerVertex(float z0, float z1, float z2, float z3);
    void GetColorPerVertex(GEColor& c0, GEColor& c1, GEColor& c2, GEColor& c3) const;
    void GetOpacityPerVertex(float& o0, float& o1, float& o2, float& o3) const;
    void GetTextureCoordinatesPerVertex(GETextureCoordinate& t0, GETextureCoordinate& t1,
                                        GETextureCoordinate& t2, GETextureCoordinate& t3) const;
    // The x and y of each vertex.
    void GetLocationPerVertex(GE2DPoint& p0, GE2DPoint& p1, GE2DPoint& p2, GE2DPoint& p3) const;
    void GetZPerVertex(float& z0, float& z1, float& z2, float& z3) const;

    // The full texture mirrored left to right, or top to bottom; whatever coordinates were set
    // before are replaced.
    void FlipHorizontally();
    void FlipVertically();

    // Places the corners from the location, the scaled size and the rotation, half a pixel up and
    // to the left so that texel centres fall on pixel centres; the z values stay.
    void ComputeRotation();
    // Shows the part source (in texels of the full-size texture, before dropped mip levels) of
    // the screen's texture stretched over bounds, of which only visible is drawn: sets the
    // texture coordinates and the scales, then the corners. Nothing without a texture.
    void ComputeStretchedCoordsAndScale(const GERectangle& bounds, const GERectangle& visible,
                                        const GERectangle& source, unsigned long screen);

    GEVertexArray* GetVertices() const { return mVertices; }
    unsigned long GetSlotCount() const { return mTextures.GetCount(); }

    // The top-left corner; users set it and then call ComputeRotation.
    GE2DPoint mLocation;
    GEVertexArray* mVertices;
    GETextureSlots mTextures;
    // The texture's size in pixels.
    float mHeight = 0.0f;
    float mWidth = 0.0f;
    float mRotation = 0.0f;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
};
