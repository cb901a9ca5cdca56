// A surface of the display back end: a GX surface in one of the engine's pixel formats, with its
// attached surfaces (mip levels, back buffers, a depth buffer), locking, fills, copies (plain on
// the GX layer, bilinear on the CPU), flipping and the transparency colour.
#pragma once

#include <vector>

#include "GESurface.h"

class GXSurface;

class DX7Surface : public GESurface
{
public:
    // Takes over the GX surface's reference (none for a back buffer, whose flip chain owns it).
    DX7Surface(GXSurface* surface, const GESurfaceDescription& description, GEScreen* screen);
    ~DX7Surface() override;
    DX7Surface(const DX7Surface&) = delete;
    DX7Surface& operator=(const DX7Surface&) = delete;

    ESResult AttachSurface(GESurface* surface) override;
    ESResult Clear(const GEColor& colour, float opacity) override;
    ESResult Clear(const GERectangle& rectangle, const GEColor& colour, float opacity) override;
    ESResult CopyTo(GESurface* destination, const GERectangle& source,
                    const GERectangle& destinationRectangle, bool colourKey) override;
    ESResult CopyWithFilter(GESurface* destination, const GERectangle& source,
                            const GERectangle& destinationRectangle) override;
    ESResult DetachSurface(unsigned long index) override;
    ESResult Flip(bool wait) override;
    unsigned long GetAllocatedSize() override;
    GESurface* GetAttachedSurface(unsigned long index) override;
    unsigned long GetAttachedSurfaceCount() override
    {
        return static_cast<unsigned long>(mAttached.size());
    }
    unsigned long GetBytesPerRow() override { return mBytesPerRow; }
    unsigned long GetHeight() override { return mDescription.mHeight; }
    bool GetIs3DRenderable() override { return mDescription.m3DRenderable != 0; }
    bool GetIsTextLocked() override { return mTextLocked; }
    bool GetIsTransparencyEnabled() override { return mDescription.mTransparencyEnabled != 0; }
    void* GetMemoryAddress() override { return mMemory; }
    GEScreen* GetParentScreen() override { return mScreen; }
    unsigned long GetPixelFormat() override { return mDescription.mPixelFormat; }
    unsigned long GetPixelDepth() override { return mDescription.mBitDepth; }
    unsigned long GetSurfaceVolatility() override { return mDescription.mVolatility; }
    const GESurfaceDescription& GetSurfaceDescription() override { return mDescription; }
    GEColor GetTransparencyColor() override { return mTransparencyColor; }
    unsigned long GetType() override { return mDescription.mType; }
    unsigned long GetWidth() override { return mDescription.mWidth; }
    ESResult Lock() override;
    ESResult RestoreSurface() override;
    ESResult SetTransparencyColor(const GEColor& colour) override;
    ESResult TextLock() override;
    ESResult TextUnlock() override;
    ESResult Unlock() override;

    GXSurface* GetGXSurface() const { return mSurface; }
    bool GetIsLocked() const { return mLocked; }
    // Appends a surface made with this one (a mip level or back buffer); the list takes the
    // caller's reference.
    void AppendAttached(DX7Surface* surface) { mAttached.push_back(surface); }

private:
    GESurfaceDescription mDescription;
    std::vector<GESurface*> mAttached;
    GEColor mTransparencyColor{1.0f, 1.0f, 1.0f};
    GXSurface* mSurface;
    GEScreen* mScreen;
    void* mMemory = nullptr;
    unsigned long mBytesPerRow = 0;
    bool mLocked = false;
    bool mTextLocked = false;
};

// The bilinear copy of a source rectangle onto a destination rectangle, both surfaces locked by
// the copy, in 32-bit or 16-bit pixels.
ESResult DX7CopyWithFilter(GESurface& source, GESurface& destination, const GERectangle& from,
                           const GERectangle& to);
