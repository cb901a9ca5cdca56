// A surface of the graphics engine: a reference-counted block of pixels that images load into and
// that callers lock to read. The display back end implements it.
#pragma once

#include "ESResult.h"
#include "UReferenceCounter.h"

class FSFileSpec;

struct GESurfaceDescription
{
    unsigned long mKind = 0;
    unsigned long mPixelFormat = 0;
    unsigned long mWidth = 0;
    unsigned long mHeight = 0;
    unsigned long mPixelDepth = 0;
};

// Image types of GESurface::Load.
constexpr unsigned char kgeImageTarga = 0;

class GESurface : public UReferenceCounter
{
public:
    // Loads an image file into the surface: keseOK, or keseBadData for an unknown type.
    virtual ESResult Load(FSFileSpec& file, unsigned char type) = 0;
    virtual ESResult Lock() = 0;
    virtual void* GetMemoryAddress() = 0;
    virtual unsigned long GetBytesPerRow() = 0;
    virtual unsigned long GetWidth() = 0;
    virtual unsigned long GetHeight() = 0;
    virtual ESResult Unlock() = 0;
};

// The 8-bit components of a pixel value. Pixel format 0 is 32 bits, 0xAARRGGBB.
inline unsigned long GEUnpackRed(unsigned long pixel, unsigned long)
{
    return (pixel >> 16) & 0xFFu;
}
inline unsigned long GEUnpackGreen(unsigned long pixel, unsigned long)
{
    return (pixel >> 8) & 0xFFu;
}
inline unsigned long GEUnpackBlue(unsigned long pixel, unsigned long)
{
    return pixel & 0xFFu;
}
