// A surface of the graphics engine: a reference-counted block of pixels in one of the engine's
// pixel formats (GEPixelFormat.h), with attached surfaces (the next mip level or back buffer), that
// callers lock for direct access, copy, clear and flip. The display back end implements it; the
// image files (TGA, BMP, JPEG and the JPEG-with-alpha block) are read and written by the
// non-virtual functions every surface has.
#pragma once

#include <cstdint>

#include "ESResult.h"
#include "GEColor.h"
#include "GERectangle.h"
#include "UReferenceCounter.h"

class FSFileSpec;
class GEScreen;

// Surface types.
constexpr unsigned long kgeSurfacePrimary = 0;
constexpr unsigned long kgeSurfaceOffscreen = 1;
constexpr unsigned long kgeSurfaceFlipChain = 2;
constexpr unsigned long kgeSurfaceDepthBuffer = 3;
constexpr unsigned long kgeSurfaceSystemMemory = 4;
constexpr unsigned long kgeSurfaceTexture = 5;
constexpr unsigned long kgeSurfaceMipMappedTexture = 6;
constexpr unsigned long kgeSurfaceBackBuffer = 7;

// The request a screen creates a surface from.
struct GESurfaceDescription
{
    unsigned long mType = 0;
    unsigned long mPixelFormat = 0;
    // 0 for surfaces rewritten often, nonzero for surfaces that rarely change.
    unsigned long mVolatility = 0;
    unsigned long mWidth = 0;
    unsigned long mHeight = 0;
    unsigned long mBackBufferCount = 0; // flip chains only
    unsigned long mMipLevels = 0;       // mip-mapped textures: the levels including the top one
    unsigned long mBitDepth = 0;        // 16, 24 or 32
    uint8_t m3DRenderable = 0;
    uint8_t mTransparencyEnabled = 0;
    // Images loaded into the surface get full opacity whatever alpha they hold.
    uint8_t mOpaque = 0;
};

// Image formats of GESurface::Load and Save and of the texture file.
constexpr unsigned char kgeImageTarga = 0;
constexpr unsigned char kgeImageBitmap = 1;
constexpr unsigned char kgeImageJPEG = 2;
constexpr unsigned char kgeImageJPEGWithAlpha = 3;

class GESurface : public UReferenceCounter
{
public:
    ~GESurface() override = default;

    virtual ESResult AttachSurface(GESurface* surface) = 0;
    // Fills the whole surface, or a rectangle of it (right and bottom exclusive).
    virtual ESResult Clear(const GEColor& colour, float opacity) = 0;
    virtual ESResult Clear(const GERectangle& rectangle, const GEColor& colour, float opacity) = 0;
    // Copies the source rectangle into the destination's rectangle, stretching as needed; with
    // colourKey, source pixels of the transparency colour are left out.
    virtual ESResult CopyTo(GESurface* destination, const GERectangle& source,
                            const GERectangle& destinationRectangle, bool colourKey) = 0;
    // The same with filtering (mip levels are built this way).
    virtual ESResult CopyWithFilter(GESurface* destination, const GERectangle& source,
                                    const GERectangle& destinationRectangle) = 0;
    virtual ESResult DetachSurface(unsigned long index) = 0;
    virtual ESResult Flip(bool wait) = 0;
    virtual unsigned long GetAllocatedSize() = 0;
    // Index 0 is the next mip level or back buffer; null past the end.
    virtual GESurface* GetAttachedSurface(unsigned long index) = 0;
    virtual unsigned long GetAttachedSurfaceCount() = 0;
    virtual unsigned long GetBytesPerRow() = 0;
    virtual unsigned long GetHeight() = 0;
    virtual bool GetIs3DRenderable() = 0;
    virtual bool GetIsTextLocked() = 0;
    virtual bool GetIsTransparencyEnabled() = 0;
    // The locked pixels.
    virtual void* GetMemoryAddress() = 0;
    virtual GEScreen* GetParentScreen() = 0;
    virtual unsigned long GetPixelFormat() = 0;
    virtual unsigned long GetPixelDepth() = 0;
    virtual unsigned long GetSurfaceVolatility() = 0;
    virtual const GESurfaceDescription& GetSurfaceDescription() = 0;
    virtual GEColor GetTransparencyColor() = 0;
    virtual unsigned long GetType() = 0;
    virtual unsigned long GetWidth() = 0;
    virtual ESResult Lock() = 0;
    virtual ESResult RestoreSurface() = 0;
    virtual ESResult SetTransparencyColor(const GEColor& colour) = 0;
    virtual ESResult TextLock() = 0;
    virtual ESResult TextUnlock() = 0;
    virtual ESResult Unlock() = 0;

    // The image files. A file that is open must be open for reading (loads) or writing (saves),
    // else keseBadData, and stays open, positioned after the image; a closed file is opened and
    // closed again. The result is the operation's first failure, else the close's result.
    // Images smaller than the surface are written at its top-left corner; larger ones, and images
    // other than 24- or 32-bit true colour (TGA) or three-component colour (JPEG), give
    // keseBadData and leave the surface as it was.
    ESResult Load(FSFileSpec& file, unsigned char format);
    ESResult Save(FSFileSpec& file, unsigned char format);
    ESResult LoadTGA(FSFileSpec& file);
    ESResult LoadBMP(FSFileSpec& file); // keseBadData: bitmaps are written, never read
    ESResult LoadJPG(FSFileSpec& file);
    ESResult LoadJPG2(FSFileSpec& file);
    // Without the trailer for images inside a texture file, where the next image's format byte
    // follows the pixels at once.
    ESResult SaveAsTGA(FSFileSpec& file, bool trailer = true);
    ESResult SaveAsBMP(FSFileSpec& file);
    ESResult SaveAsJPG(FSFileSpec& file);
    ESResult SaveAsJPG2(FSFileSpec& file);

    // The size and bits per pixel an image file records.
    static ESResult GetImageFileAttributes(FSFileSpec& file, unsigned char format,
                                           unsigned long& width, unsigned long& height,
                                           unsigned long& depth);
    static ESResult GetTGAFileAttributes(FSFileSpec& file, unsigned long& width,
                                         unsigned long& height, unsigned long& depth);
    static ESResult GetBMPFileAttributes(FSFileSpec& file, unsigned long& width,
                                         unsigned long& height, unsigned long& depth);
    static ESResult GetJPGFileAttributes(FSFileSpec& file, unsigned long& width,
                                         unsigned long& height, unsigned long& depth);
    static ESResult GetJPG2FileAttributes(FSFileSpec& file, unsigned long& width,
                                          unsigned long& height, unsigned long& depth);

private:
    // Writes 32-bit 0xAARRGGBB pixels (rows top first) into the locked surface's top-left corner
    // in its pixel format; with keepColour only the alpha of the pixels already there changes.
    void StorePixels(const uint32_t* pixels, unsigned long width, unsigned long height,
                     bool keepColour);
    // Reads the surface's locked pixels as 0xFFRRGGBB, rows top first.
    void FetchPixels(uint32_t* pixels, bool withAlpha);
};
