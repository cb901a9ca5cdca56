// A rasterizer of the tests: one screen whose surfaces keep their pixels in memory (16-bit surfaces
// as plain arrays of 16-bit pixels, the others 32-bit) and load every image a surface reads.
// Installed as gRasterizer for its lifetime.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "FSFileSpec.h"
#include "GEMemoryRasterizer.h"
#include "GERasterizer.h"
#include "GESurface.h"
#include "GETexture.h"

namespace VHDbTableTest {

class FakeSurface : public GEMemorySurface
{
public:
    explicit FakeSurface(const GESurfaceDescription& description) : GEMemorySurface(description) {}

    // A pixel of a 16-bit surface.
    uint16_t Pixel16(unsigned long x, unsigned long y) const
    {
        uint16_t pixel = 0;
        std::memcpy(&pixel,
                    reinterpret_cast<const uint8_t*>(mPixels.data()) +
                        2 * (y * mDescription.mWidth + x),
                    sizeof pixel);
        return pixel;
    }
};

// A counted texture around a new 32-bit memory surface of the size, as a texture manager of the
// tests hands out; the texture holds the surface's only reference.
inline GETexture* MakeFakeTexture(unsigned long width, unsigned long height,
                                  unsigned long mipSkip = 0)
{
    GESurfaceDescription description;
    description.mType = kgeSurfaceTexture;
    description.mWidth = width;
    description.mHeight = height;
    description.mBitDepth = 32;
    GESurface* const surface = new GEMemorySurface(description);
    GETexture* const texture = new GETexture(surface, nullptr);
    surface->Dereference();
    texture->mMipSkip = mipSkip;
    return texture;
}

class FakeScreen : public GEScreen
{
public:
    ESResult CreateSurface(GESurfaceDescription& description, GESurface** surface) override
    {
        mDescriptions.push_back(description);
        if (mFail) {
            *surface = nullptr;
            return keseFailed;
        }
        FakeSurface* const made = new FakeSurface(description);
        made->mLockResult = mLockResult;
        *surface = made;
        ++mSurfaces;
        return keseOK;
    }
    std::vector<GESurfaceDescription> mDescriptions;
    int mSurfaces = 0;
    bool mFail = false;
    ESResult mLockResult = keseOK; // what the surfaces' Lock answers
};

class FakeRasterizer : public GERasterizer
{
public:
    // Installed as gRasterizer with its screen as the valid screen of gScreenIndex (the lower
    // indices are screens of no display).
    FakeRasterizer()
    {
        for (unsigned long index = 0; index < gScreenIndex; ++index)
            AddValidScreen(nullptr);
        AddValidScreen(&mScreen);
        gRasterizer = this;
    }
    ~FakeRasterizer() override { gRasterizer = nullptr; }
    FakeRasterizer(const FakeRasterizer&) = delete;
    FakeRasterizer& operator=(const FakeRasterizer&) = delete;

    FakeScreen mScreen;
};

} // namespace VHDbTableTest
