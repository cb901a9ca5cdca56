// A rasterizer of the tests: one screen whose surfaces keep their pixels in memory (16-bit surfaces
// as plain arrays of 16-bit pixels, the others 32-bit) and load uncompressed 32-bit Targa images
// (type 2, either row order), which is what the terrain colour palette needs. Installed as
// gRasterizer for its lifetime.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "FSFileSpec.h"
#include "GERasterizer.h"
#include "GESurface.h"

namespace VHDbTableTest {

class FakeSurface : public GESurface
{
public:
    explicit FakeSurface(const GESurfaceDescription& description)
        : mWidth(description.mWidth), mHeight(description.mHeight),
          mBytesPerPixel(description.mPixelDepth == 16 ? 2 : 4),
          mPixels(description.mWidth * description.mHeight)
    {}

    ESResult Load(FSFileSpec& file, unsigned char type) override
    {
        ++mLoads;
        if (type != kgeImageTarga)
            return keseBadData;
        std::vector<uint8_t> bytes;
        if (!ReadAll(file, bytes) || bytes.size() < 18)
            return keseBadData;
        const unsigned long width = bytes[12] | (bytes[13] << 8);
        const unsigned long height = bytes[14] | (bytes[15] << 8);
        const bool topDown = (bytes[17] & 0x20) != 0;
        const size_t start = 18 + bytes[0];
        if (bytes[1] != 0 || bytes[2] != 2 || bytes[16] != 32 || width != mWidth ||
            height != mHeight || bytes.size() < start + 4 * width * height)
            return keseBadData;
        for (unsigned long y = 0; y < height; ++y) {
            const unsigned long row = topDown ? y : height - 1 - y;
            for (unsigned long x = 0; x < width; ++x) {
                const uint8_t* const p = &bytes[start + 4 * (y * width + x)];
                mPixels[row * width + x] = static_cast<uint32_t>(p[3]) << 24 |
                                           static_cast<uint32_t>(p[2]) << 16 |
                                           static_cast<uint32_t>(p[1]) << 8 | p[0];
            }
        }
        return keseOK;
    }
    ESResult Lock() override
    {
        ++mLocks;
        return mLockResult;
    }
    void* GetMemoryAddress() override { return mPixels.data(); }
    unsigned long GetBytesPerRow() override { return mBytesPerPixel * mWidth; }
    unsigned long GetWidth() override { return mWidth; }
    unsigned long GetHeight() override { return mHeight; }
    ESResult Unlock() override
    {
        ++mUnlocks;
        return keseOK;
    }

    // A pixel of a 16-bit surface.
    uint16_t Pixel16(unsigned long x, unsigned long y) const
    {
        uint16_t pixel = 0;
        std::memcpy(&pixel, reinterpret_cast<const uint8_t*>(mPixels.data()) + 2 * (y * mWidth + x),
                    sizeof pixel);
        return pixel;
    }

    unsigned long mWidth;
    unsigned long mHeight;
    unsigned long mBytesPerPixel;
    std::vector<uint32_t> mPixels;
    int mLoads = 0;
    int mLocks = 0;
    int mUnlocks = 0;
    ESResult mLockResult = keseOK;

private:
    static bool ReadAll(FSFileSpec& file, std::vector<uint8_t>& bytes)
    {
        if (file.Open(1) != keseOK)
            return false;
        unsigned long length = 0;
        bool ok = file.GetLength(length) == keseOK;
        bytes.resize(length);
        unsigned long count = 0;
        if (ok && length > 0)
            ok = file.Read(bytes.data(), length, count) == keseOK && count == length;
        file.Close();
        return ok;
    }
};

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
    FakeRasterizer() { gRasterizer = this; }
    ~FakeRasterizer() override { gRasterizer = nullptr; }
    FakeRasterizer(const FakeRasterizer&) = delete;
    FakeRasterizer& operator=(const FakeRasterizer&) = delete;

    GEScreen* GetScreen(unsigned long index) override
    {
        return index == gScreenIndex ? &mScreen : nullptr;
    }

    FakeScreen mScreen;
};

} // namespace VHDbTableTest
