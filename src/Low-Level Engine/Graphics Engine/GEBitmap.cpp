/*
 * Keeps the four vertices of a screen quad in step with its location, size, scale, rotation and
 * texture. The setters for texture, rotation and scale store their value and finish in
 * ComputeRotation, which works the corners out anew from the fields. Colour, opacity, depth and
 * texture coordinates have no field here: they go straight into the vertex array, and the getters
 * read them back from it.
 */
#include "GEBitmap.h"

#include "GEDrawRequestVertices.h"
#include "GESurface.h"
#include "GETexture.h"
#include "GEVertexArray.h"

// The vertex array is made first because the calls in the body write into it. The size is still 0,
// so the four corners start at one point.
GEBitmap::GEBitmap() : mVertices(GEMakeRequestVertices(4))
{
    GEResetRequestVertices(*mVertices);
    SetTextureCoordinates(GETextureCoordinate(0.0f, 0.0f), GETextureCoordinate(1.0f, 0.0f),
                          GETextureCoordinate(0.0f, 1.0f), GETextureCoordinate(1.0f, 1.0f));
    ComputeRotation();
}

GEBitmap::~GEBitmap()
{
    // The bitmap owns the array, so a pointer from GetVertices must not outlive it.
    delete mVertices;
}

void GEBitmap::SetTexture(GETexture* const texture, const unsigned long screen)
{
    // A screen without a slot changes nothing.
    if (screen >= mTextures.GetCount() || texture == mTextures.Get(screen))
        return;
    // A texture the slot already holds has returned by now, so its size is not measured again even
    // if it has moved to a frame of another size.
    mTextures.Set(texture, screen);
    if (texture != nullptr) {
        // The surface is that of the current frame, or of the texture itself when it has none, but
        // the cell fraction comes from the texture: a surface 256 wide with mFrameSize 0.25 gives
        // mWidth 64. Without a surface the old size stays.
        const GETexture* const frame =
            texture->mCurrentFrame != nullptr ? texture->mCurrentFrame : texture;
        if (frame->mSurface != nullptr) {
            mHeight = static_cast<float>(frame->mSurface->GetHeight()) * texture->mFrameSize;
            mWidth = static_cast<float>(frame->mSurface->GetWidth()) * texture->mFrameSize;
        }
    }
    ComputeRotation();
}

void GEBitmap::SetRotation(const float angle)
{
    mRotation = angle;
    ComputeRotation();
}

void GEBitmap::SetScale(const float scale)
{
    mScaleX = scale;
    mScaleY = scale;
    ComputeRotation();
}

void GEBitmap::SetColor(const GEColor& colour)
{
    SetColorPerVertex(colour, colour, colour, colour);
}

void GEBitmap::SetOpacity(const float opacity)
{
    SetOpacityPerVertex(opacity, opacity, opacity, opacity);
}

void GEBitmap::SetZ(const float z)
{
    SetZPerVertex(z, z, z, z);
}

void GEBitmap::SetColorPerVertex(const GEColor& c0, const GEColor& c1, const GEColor& c2,
                                 const GEColor& c3)
{
    mVertices->SetColor(c0, 0);
    mVertices->SetColor(c1, 1);
    mVertices->SetColor(c2, 2);
    mVertices->SetColor(c3, 3);
}

void GEBitmap::SetOpacityPerVertex(const float o0, const float o1, const float o2, const float o3)
{
    mVertices->SetOpacity(o0, 0);
    mVertices->SetOpacity(o1, 1);
    mVertices->SetOpacity(o2, 2);
    mVertices->SetOpacity(o3, 3);
}

void GEBitmap::SetTextureCoordinates(const GETextureCoordinate& t0, const GETextureCoordinate& t1,
                                     const GETextureCoordinate& t2, const GETextureCoordinate& t3)
{
    mVertices->SetTextureCoordinate(t0, 0);
    mVertices->SetTextureCoordinate(t1, 1);
    mVertices->SetTextureCoordinate(t2, 2);
    mVertices->SetTextureCoordinate(t3, 3);
}

void GEBitmap::SetZPerVertex(const float z0, const float z1, const float z2, const float z3)
{
    const float z[4] = {z0, z1, z2, z3};
    for (unsigned long index = 0; index < 4; ++index) {
        GE3DPoint point;
        // SetPoint takes a whole point, so x and y are read back first; a fresh point would move
        // the corner to (0, 0).
        mVertices->GetPoint(point, index);
        point.z = z[index];
        mVertices->SetPoint(point, index);
    }
}

void GEBitmap::GetColorPerVertex(GEColor& c0, GEColor& c1, GEColor& c2, GEColor& c3) const
{
    mVertices->GetColor(c0, 0);
    mVertices->GetColor(c1, 1);
    mVertices->GetColor(c2, 2);
    mVertices->GetColor(c3, 3);
}

void GEBitmap::GetOpacityPerVertex(float& o0, float& o1, float& o2, float& o3) const
{
    o0 = mVertices->GetOpacity(0);
    o1 = mVertices->GetOpacity(1);
    o2 = mVertices->GetOpacity(2);
    o3 = mVertices->GetOpacity(3);
}

void GEBitmap::GetTextureCoordinatesPerVertex(GETextureCoordinate& t0, GETextureCoordinate& t1,
                                              GETextureCoordinate& t2,
                                              GETextureCoordinate& t3) const
{
    mVertices->GetTextureCoordinate(t0, 0);
    mVertices->GetTextureCoordinate(t1, 1);
    mVertices->GetTextureCoordinate(t2, 2);
    mVertices->GetTextureCoordinate(t3, 3);
}

void GEBitmap::GetLocationPerVertex(GE2DPoint& p0, GE2DPoint& p1, GE2DPoint& p2,
                                    GE2DPoint& p3) const
{
    GE2DPoint* const out[4] = {&p0, &p1, &p2, &p3};
    for (unsigned long index = 0; index < 4; ++index) {
        GE3DPoint point;
        mVertices->GetPoint(point, index);
        *out[index] = GE2DPoint(point.x, point.y);
    }
}

void GEBitmap::GetZPerVertex(float& z0, float& z1, float& z2, float& z3) const
{
    float* const out[4] = {&z0, &z1, &z2, &z3};
    for (unsigned long index = 0; index < 4; ++index) {
        GE3DPoint point;
        mVertices->GetPoint(point, index);
        *out[index] = point.z;
    }
}

void GEBitmap::FlipHorizontally()
{
    // These are constants, not a swap of the current values, so a second call does not flip back,
    // and a later FlipVertically drops this flip.
    SetTextureCoordinates(GETextureCoordinate(1.0f, 0.0f), GETextureCoordinate(0.0f, 0.0f),
                          GETextureCoordinate(1.0f, 1.0f), GETextureCoordinate(0.0f, 1.0f));
}

void GEBitmap::FlipVertically()
{
    SetTextureCoordinates(GETextureCoordinate(0.0f, 1.0f), GETextureCoordinate(1.0f, 1.0f),
                          GETextureCoordinate(0.0f, 0.0f), GETextureCoordinate(1.0f, 0.0f));
}

void GEBitmap::ComputeRotation()
{
    const double w = static_cast<double>(mScaleX) * static_cast<double>(mWidth);
    const double h = static_cast<double>(mScaleY) * static_cast<double>(mHeight);
    const double left = static_cast<double>(mLocation.x) - 0.5;
    const double top = static_cast<double>(mLocation.y) - 0.5;
    // The corners follow the vertex order and are not yet turned. At location (10, 20) with a
    // drawn size of 64 by 32 they span 9.5 to 73.5 across and 19.5 to 51.5 down.
    GE2DPoint corners[4] = {
        GE2DPoint(static_cast<float>(left), static_cast<float>(top)),
        GE2DPoint(static_cast<float>(left + w), static_cast<float>(top)),
        GE2DPoint(static_cast<float>(left), static_cast<float>(top + h)),
        GE2DPoint(static_cast<float>(left + w), static_cast<float>(top + h)),
    };
    GERotateQuad(*mVertices, corners, mRotation);
}

void GEBitmap::ComputeStretchedCoordsAndScale(const GERectangle& bounds, const GERectangle& visible,
                                              const GERectangle& source, const unsigned long screen)
{
    GETexture* const texture = mTextures.Get(screen);
    if (texture == nullptr || texture->mSurface == nullptr)
        return;
    GESurface* const surface = texture->mSurface;
    const float surfaceWidth = static_cast<float>(surface->GetWidth());
    const float surfaceHeight = static_cast<float>(surface->GetHeight());
    // Undoes the dropped mip levels: a surface 128 wide with mMipSkip 1 counts as 256.
    const float fullWidth = static_cast<float>(surface->GetWidth() << texture->mMipSkip);
    const float fullHeight = static_cast<float>(surface->GetHeight() << texture->mMipSkip);
    // The right and bottom of bounds and visible are the last pixel covered, hence the + 1, while
    // those of source are exclusive.
    const float bw = bounds.right - bounds.left + 1.0f;
    const float bh = bounds.bottom - bounds.top + 1.0f;
    const float sw = source.right - source.left;
    const float sh = source.bottom - source.top;
    // Maps the visible edges into source, then to 0..1. With bounds 0 to 99, visible 50 to 99,
    // source 0 to 64 and a full width of 256, uL is 0.5 x 64 / 256 = 0.125 and uR is 0.25.
    const float uL = ((visible.left - bounds.left) / bw * sw + source.left) / fullWidth;
    const float uR = ((visible.right + 1.0f - bounds.left) / bw * sw + source.left) / fullWidth;
    const float vT = ((visible.top - bounds.top) / bh * sh + source.top) / fullHeight;
    const float vB = ((visible.bottom + 1.0f - bounds.top) / bh * sh + source.top) / fullHeight;
    SetTextureCoordinates(GETextureCoordinate(uL, vT), GETextureCoordinate(uR, vT),
                          GETextureCoordinate(uL, vB), GETextureCoordinate(uR, vB));
    // ComputeRotation multiplies this by mWidth, so the quad is as wide as visible when mWidth
    // equals surfaceWidth. mLocation is not touched, so the quad stays where the caller put it.
    mScaleX = (visible.right - visible.left + 1.0f) / surfaceWidth;
    mScaleY = (visible.bottom - visible.top + 1.0f) / surfaceHeight;
    ComputeRotation();
}
