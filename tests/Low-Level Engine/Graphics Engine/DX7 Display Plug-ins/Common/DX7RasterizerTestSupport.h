// The display back end's rasterizer in a test's process: the plug-in's hardware TnL rasterizer,
// activated on the GX layer's adapter, with screen 0 drawn into a 640 x 480 render surface, and
// small helpers that make 32-bit textures and read pixels back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "DX7Rasterizer.h"
#include "DX7Screen.h"
#include "DX7Surface.h"
#include "DX7TnLRasterizer.h"
#include "GESurface.h"
#include "GETexture.h"
#include "GEVertexArray.h"
#include "GEWindow.h"
#include "GXCore.h"
#include "GXLock.h"

// Gives each test its own rasterizer and window, and releases them with the test's textures when
// it ends. A test draws through mRasterizer into the surface from Render(), submits the GX work
// and waits for it, and only then calls ReadPixels. Textures from MakeTexture are filled by
// WritePixels and recorded in mTextures for TearDown. A derived fixture that overrides TearDown
// has to call this one as well.
class DX7RasterizerTest : public testing::Test
{
protected:
    static constexpr unsigned long kWidth = 640;
    static constexpr unsigned long kHeight = 480;

    // A failed ASSERT leaves SetUp at once and the test body is skipped, but TearDown still runs,
    // with mWindow still null if the window was not reached.
    void SetUp() override
    {
        mRasterizer = new DX7TnLRasterizer(UString("Direct3D Hardware TnL"));
        ASSERT_EQ(mRasterizer->Activate(), keseOK);
        ASSERT_GT(mRasterizer->GetScreenCount(), 0u)
            << "the WebGPU library and lavapipe come with scripts/setup";
        mWindow = new GEWindow(nullptr, 0, 0, kWidth, kHeight);
        ASSERT_EQ(mRasterizer->ActivateScreen(0, nullptr, mWindow, 1, false, 0), keseOK);
    }

    void TearDown() override
    {
        {
            // Submitted work may still use the textures, so it is finished before they are
            // released. The inner braces drop the GX lock before the releases below.
            GXLockGuard guard;
            GXGetCore().Submit();
            GXGetCore().Wait();
        }
        for (GETexture* const texture : mTextures)
            texture->Dereference();
        mRasterizer->Deactivate();
        delete mRasterizer;
        delete mWindow;
    }

    // The cast is unchecked and screen 0 is dereferenced, so this needs a SetUp that got past its
    // screen count check.
    DX7Screen& Screen() const { return *static_cast<DX7Screen*>(mRasterizer->GetScreen(0)); }

    GESurface* Render() const { return mRasterizer->GetRenderSurface(0); }

    // A 32-bit texture (format 0, ARGB) whose texel (x, y) is pixel(x, y); the test keeps it.
    template <typename Pixel>
    GETexture* MakeTexture(const unsigned long width, const unsigned long height, Pixel pixel)
    {
        GESurfaceDescription description;
        description.mType = kgeSurfaceTexture;
        description.mPixelFormat = 0;
        description.mBitDepth = 32;
        description.mWidth = width;
        description.mHeight = height;
        GESurface* surface = nullptr;
        EXPECT_EQ(Screen().CreateSurface(description, &surface), keseOK);
        // The EXPECT above records a failure without returning, so callers can receive null.
        if (surface == nullptr)
            return nullptr;
        WritePixels(*surface, pixel);
        GETexture* const texture = new GETexture(surface, nullptr);
        surface->Dereference();
        // TearDown drops this reference once per entry, so a caller must not drop it too.
        mTextures.push_back(texture);
        return texture;
    }

    template <typename Pixel>
    static void WritePixels(GESurface& surface, Pixel pixel)
    {
        EXPECT_EQ(surface.Lock(), keseOK);
        uint8_t* const base = static_cast<uint8_t*>(surface.GetMemoryAddress());
        for (unsigned long y = 0; y < surface.GetHeight(); ++y)
            for (unsigned long x = 0; x < surface.GetWidth(); ++x) {
                const uint32_t value = pixel(x, y);
                // Rows are stepped by the surface's own row size, which may exceed width * 4. With
                // 2560 bytes a row, pixel (3, 2) starts at 2 * 2560 + 12 = 5132.
                std::memcpy(base + y * surface.GetBytesPerRow() + x * 4, &value, 4);
            }
        EXPECT_EQ(surface.Unlock(), keseOK);
    }

    // The surface's 32-bit pixels, rows top first, with the alpha byte dropped.
    static std::vector<uint32_t> ReadPixels(GESurface& surface)
    {
        std::vector<uint32_t> pixels(surface.GetWidth() * surface.GetHeight());
        EXPECT_EQ(surface.Lock(), keseOK);
        const uint8_t* const base = static_cast<const uint8_t*>(surface.GetMemoryAddress());
        for (unsigned long y = 0; y < surface.GetHeight(); ++y)
            for (unsigned long x = 0; x < surface.GetWidth(); ++x) {
                uint32_t value;
                std::memcpy(&value, base + y * surface.GetBytesPerRow() + x * 4, 4);
                // The result is packed without row padding: at width 640, pixel (400, 350) is
                // element 350 * 640 + 400 = 224400. Opaque red, 0xFFFF0000, becomes 0xFF0000, so
                // expected values are written without alpha.
                pixels[y * surface.GetWidth() + x] = value & 0xFFFFFF;
            }
        EXPECT_EQ(surface.Unlock(), keseOK);
        return pixels;
    }

    DX7TnLRasterizer* mRasterizer = nullptr;
    GEWindow* mWindow = nullptr;
    std::vector<GETexture*> mTextures;
};
