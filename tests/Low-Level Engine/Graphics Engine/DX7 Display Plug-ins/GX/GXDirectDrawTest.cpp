/*
 * Checks display mode listing, interface queries, vertex buffer arithmetic and surface creation
 * and locking through result codes, sizes and reference counts. Each test builds its own
 * GXDirectDraw or vertex buffer, so no state passes between tests. Surfaces are made from a
 * GXSURFACEDESC whose flags name the fields filled in, and the test releases what it gets. A
 * primary surface depends on the display mode, so SetDisplayMode comes before its creation.
 */
#include "GXDirectDraw.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Joins the modes into one string, so a single comparison checks both which modes are listed and
// their order.
std::string Modes(const unsigned long width, const unsigned long height)
{
    std::string text;
    for (const GXMode& mode : GXDisplayModes(width, height))
        text += std::to_string(mode.width) + "x" + std::to_string(mode.height) + " ";
    return text;
}

TEST(GXDirectDraw, ListsTheModesThatFitTheDisplay)
{
    // A mode exactly as large as the display still fits.
    EXPECT_EQ(Modes(1024, 768), "640x480 800x600 1024x768 ");
    EXPECT_EQ(Modes(2560, 1440), "640x480 800x600 1024x768 1152x864 1280x960 1600x1200 1280x720 "
                                 "1600x900 1920x1080 2560x1440 1366x768 1280x1024 1920x1200 "
                                 "1920x1440 ");
    // Besides the fixed modes there is a 4:3 one at the display's full height: 2160 * 4 / 3 = 2880
    // here and 1440 * 4 / 3 = 1920 above. That is why 1920x1440 is missing from this list though
    // it would fit. For 1024x768 the result is already listed and isn't repeated.
    EXPECT_EQ(Modes(3840, 2160), "640x480 800x600 1024x768 1152x864 1280x960 1600x1200 1280x720 "
                                 "1600x900 1920x1080 2560x1440 3840x2160 1366x768 1280x1024 "
                                 "1920x1200 2880x2160 ");
    // A display size of zero is treated as 1024x768.
    EXPECT_EQ(Modes(0, 0), Modes(1024, 768));
}

// Stores each mode's bit depth and answers 0 at the second, so a third entry would mean the answer
// was ignored.
long CountModes(GXSURFACEDESC* const mode, void* const context)
{
    auto& seen = *static_cast<std::vector<uint64_t>*>(context);
    seen.push_back(mode->pixelFormat.bitsPerPixel);
    return seen.size() < 2 ? 1 : 0;
}

TEST(GXDirectDraw, EnumerationStopsWhenTheCallbackAnswers0)
{
    GXDirectDraw directDraw;
    std::vector<uint64_t> seen;
    EXPECT_EQ(directDraw.EnumDisplayModes(0, nullptr, &seen, CountModes), kGXOK);
    EXPECT_EQ(seen, (std::vector<uint64_t>{16, 16}));
}

TEST(GXDirectDraw, QueryInterfaceAnswersOnlyTheDirect3DInterface)
{
    // Created with new because this test counts references down to 0. The count starts at 1, and
    // the successful query returns the same object with one more, so the two releases answer 1 and
    // 0.
    GXDirectDraw* const directDraw = new GXDirectDraw;
    void* out = nullptr;
    EXPECT_EQ(directDraw->QueryInterface(2, &out), kGXNotImplemented);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(directDraw->QueryInterface(kGXIIDDirect3D, &out), kGXOK);
    EXPECT_EQ(out, directDraw);
    EXPECT_EQ(directDraw->Release(), 1u);
    EXPECT_EQ(directDraw->Release(), 0u);
}

TEST(GXDirectDraw, VertexSizesFollowTheFormatFlags)
{
    // The sizes add up by flag: 0x2 gives 12 bytes, 0x10 adds 12, 0x40 adds 4 and 0x100 adds 8, so
    // 0x152 is 12 + 12 + 4 + 8 = 36.
    const struct
    {
        uint64_t format;
        uint64_t size;
    } cases[] = {{0x152, 36}, {0x2, 12}, {0x42, 16}, {0x102, 20}, {0x1, 0}, {0x112, 32}};
    for (const auto& c : cases)
        EXPECT_EQ(GXVertexSize(c.format), c.size) << std::hex << c.format;
}

TEST(GXDirectDraw, UnlockRangeWritesTheChangedVerticesRoundedToWords)
{
    GXVertexBuffer buffer(0x152, 100);
    unsigned long start = 0;
    unsigned long end = 0;
    // Takes a first vertex and a count and gives byte offsets, the end being exclusive: 10 * 36 =
    // 360 and (10 + 5) * 36 = 540.
    buffer.UploadRange(10, 5, start, end);
    EXPECT_EQ(start, 360u);
    EXPECT_EQ(end, 540u);
    GXVertexBuffer narrow(0x40, 5); // 4-byte vertices
    narrow.UploadRange(4, 1, start, end);
    EXPECT_EQ(start, 16u);
    EXPECT_EQ(end, 20u);
    // 98 + 5 = 103 runs past the 100 vertices, while 95 + 5 ends exactly at the last one.
    EXPECT_EQ(buffer.UnlockRange(98, 5), kGXInvalidArgument);
    EXPECT_EQ(buffer.UnlockRange(95, 5), kGXOK);
}

TEST(GXDirectDraw, AMipMappedTextureGetsItsLevelsHalvedDownToOnePixel)
{
    GXDirectDraw directDraw;
    GXSURFACEDESC desc;
    desc.flags =
        kGXDescCaps | kGXDescWidth | kGXDescHeight | kGXDescPixelFormat | kGXDescMipMapCount;
    desc.width = 256;
    desc.height = 64;
    // Nine levels take 256 down to 1. The loop below lists the eight under the top one, and the
    // shorter side stays at 1 once it gets there.
    desc.mipMapCount = 9;
    desc.caps = kGXCapsTexture | kGXCapsMipMap;
    desc.pixelFormat = GXMakePixelFormat(16, 0xF800, 0x07E0, 0x001F);
    GXSurface* surface = nullptr;
    ASSERT_EQ(directDraw.CreateSurface(&desc, &surface, nullptr), kGXOK);
    std::string sizes;
    GXSurface* level = surface;
    // GetAttachedSurface hands out a reference with each level. This extra one on the top level
    // lets the loop release every level it leaves in the same way, and the final Release answers 0
    // only if the counts balance.
    level->AddRef();
    GXSCAPS caps;
    caps.caps = kGXCapsMipMap;
    GXSurface* next = nullptr;
    while (level->GetAttachedSurface(&caps, &next) == kGXOK) {
        level->Release();
        level = next;
        sizes += std::to_string(level->Data()->width) + "x" +
                 std::to_string(level->Data()->height) + " ";
    }
    level->Release();
    EXPECT_EQ(sizes, "128x32 64x16 32x8 16x4 8x2 4x1 2x1 1x1 ");
    EXPECT_EQ(surface->Release(), 0u);
}

TEST(GXDirectDraw, SurfacesOfOtherThan16Or32BitsAreRefusedExceptThePrimary)
{
    GXDirectDraw directDraw;
    GXSURFACEDESC desc;
    desc.flags = kGXDescCaps | kGXDescWidth | kGXDescHeight | kGXDescPixelFormat;
    desc.width = 8;
    desc.height = 8;
    desc.pixelFormat = GXMakePixelFormat(24, 0xFF0000, 0xFF00, 0xFF);
    GXSurface* surface = nullptr;
    EXPECT_EQ(directDraw.CreateSurface(&desc, &surface, nullptr), kGXNotImplemented);
    EXPECT_EQ(surface, nullptr);
    // The primary follows the display mode, so a 24-bit one can be created, but locking it is
    // still refused.
    directDraw.SetDisplayMode(640, 480, 24, 0, 0);
    desc.caps = kGXCapsPrimary;
    ASSERT_EQ(directDraw.CreateSurface(&desc, &surface, nullptr), kGXOK);
    GXSURFACEDESC locked;
    EXPECT_EQ(surface->Lock(nullptr, &locked, 0, nullptr), kGXNotImplemented);
    surface->Release();
}

TEST(GXDirectDraw, SurfacesWiderOrTallerThanTheDeviceLimitAreRefusedExceptThePrimary)
{
    struct Case
    {
        unsigned long mWidth;
        unsigned long mHeight;
        uint64_t mCaps;
        GXResult mResult;
    };
    // A damaged texture file may ask for 65535 x 65535 (17 GB of pixels).
    const Case cases[] = {
        {kGXLargestSide, kGXLargestSide, kGXCapsTexture, kGXOK},
        {kGXLargestSide + 1, 16, kGXCapsTexture, kGXInvalidArgument},
        {16, kGXLargestSide + 1, 0, kGXInvalidArgument},
        {65535, 65535, kGXCapsTexture | kGXCapsMipMap, kGXInvalidArgument},
        // The primary takes the display's size, whatever the description says.
        {65535, 65535, kGXCapsPrimary, kGXOK},
    };
    GXDirectDraw directDraw;
    directDraw.SetDisplayMode(640, 480, 32, 0, 0);
    // Every row asks for 4 mip levels and a 32-bit format, so only size and caps decide the
    // result.
    for (const Case& c : cases) {
        GXSURFACEDESC desc;
        desc.flags =
            kGXDescCaps | kGXDescWidth | kGXDescHeight | kGXDescPixelFormat | kGXDescMipMapCount;
        desc.width = c.mWidth;
        desc.height = c.mHeight;
        desc.mipMapCount = 4;
        desc.caps = c.mCaps;
        desc.pixelFormat = GXMakePixelFormat(32, 0xFF0000, 0xFF00, 0xFF);
        GXSurface* surface = nullptr;
        EXPECT_EQ(directDraw.CreateSurface(&desc, &surface, nullptr), c.mResult)
            << c.mWidth << " x " << c.mHeight;
        // A refusal must leave the pointer null as well as return an error.
        EXPECT_EQ(surface != nullptr, c.mResult == kGXOK);
        if (surface == nullptr)
            continue;
        EXPECT_EQ(surface->Data()->width, c.mCaps == kGXCapsPrimary ? 640u : c.mWidth);
        // The caller holds the only outside reference, even to a surface with mip levels.
        EXPECT_EQ(surface->Release(), 0u);
    }
}

TEST(GXDirectDraw, UnlockWithoutLockIsRefused)
{
    GXDirectDraw directDraw;
    GXSURFACEDESC desc;
    // No pixel format is given, and the pitch of 16 bytes for 4 pixels below shows that such a
    // surface gets 4 bytes a pixel.
    desc.flags = kGXDescCaps | kGXDescWidth | kGXDescHeight;
    desc.width = 4;
    desc.height = 4;
    GXSurface* surface = nullptr;
    ASSERT_EQ(directDraw.CreateSurface(&desc, &surface, nullptr), kGXOK);
    EXPECT_EQ(surface->Unlock(nullptr), kGXNotLocked);
    GXSURFACEDESC locked;
    EXPECT_EQ(surface->Lock(nullptr, &locked, 0, nullptr), kGXOK);
    EXPECT_EQ(locked.pitch, 16u);
    EXPECT_EQ(surface->Unlock(nullptr), kGXOK);
    // One Unlock ends the lock, so a second is refused just like one with no Lock before it.
    EXPECT_EQ(surface->Unlock(nullptr), kGXNotLocked);
    surface->Release();
}

} // namespace
