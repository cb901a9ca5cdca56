// The rasterizer of a program that has no display device: one screen whose surfaces keep 32-bit
// pixels in memory and load Targa images (GETargaImage.h). The game runs on it headless: the
// tables that read images into surfaces (the terrain colour palette) load as with a display.
#pragma once

#include <cstdint>
#include <vector>

#include "GERasterizer.h"
#include "GESurface.h"

class GEMemorySurface : public GESurface
{
public:
    explicit GEMemorySurface(const GESurfaceDescription& description);

    // A Targa image replaces the surface's size and pixels; anything else leaves them.
    ESResult Load(FSFileSpec& file, unsigned char type) override;
    ESResult Lock() override { return keseOK; }
    void* GetMemoryAddress() override { return mPixels.data(); }
    unsigned long GetBytesPerRow() override { return 4 * mWidth; }
    unsigned long GetWidth() override { return mWidth; }
    unsigned long GetHeight() override { return mHeight; }
    ESResult Unlock() override { return keseOK; }

private:
    unsigned long mWidth;
    unsigned long mHeight;
    std::vector<uint32_t> mPixels;
};

class GEMemoryScreen : public GEScreen
{
public:
    ESResult CreateSurface(GESurfaceDescription& description, GESurface** surface) override;
};

class GEMemoryRasterizer : public GERasterizer
{
public:
    // Screen 0 only.
    GEScreen* GetScreen(unsigned long index) override { return index == 0 ? &mScreen : nullptr; }

private:
    GEMemoryScreen mScreen;
};
