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
