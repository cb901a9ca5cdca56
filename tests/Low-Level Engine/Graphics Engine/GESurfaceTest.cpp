/*
 * Checks how GESurface reads and writes Targa, bitmap and JPEG images and how it copies with a
 * filter, using surfaces held in memory whose pixels can be set and compared directly. Most tests
 * build a file image or save one, read it back through a fresh file object, and compare pixels or
 * raw bytes. Targa results are compared exactly, JPEG ones within a tolerance because that format
 * is lossy. Damaged input has to give keseBadData and leave the pixels as they were. Surfaces are
 * reference counted, so each test gives its own back with Dereference.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "GEImageFile.h"
#include "GEPixelFormat.h"
#include "GESurface.h"
#include "GETestFiles.h"
#include "GETestImages.h"

namespace {

std::vector<unsigned char> Bytes(const std::vector<uint8_t>& bytes)
{
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

// Every channel of two 32-bit pixels within the tolerance.
bool Near(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8) {
        // The channels become signed so that the difference can go below zero; in unsigned
        // arithmetic 1 - 2 would wrap to a huge value.
        const int x = static_cast<int>((a >> shift) & 0xFF);
        const int y = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(x - y) > tolerance)
            return false;
    }
    return true;
}

// A smooth picture (JPEG keeps it close), alpha from the position.
std::vector<uint32_t> Smooth(unsigned long width, unsigned long height)
{
    // Alpha and red rise with x, green rises with y and blue stays at 128. With a width of 16 the
    // last column gets 15 * 255 / 16 = 239, so a ramp stops short of 255.
    std::vector<uint32_t> pixels(width * height);
    for (unsigned long y = 0; y < height; ++y)
        for (unsigned long x = 0; x < width; ++x)
            pixels[y * width + x] =
                (x * 255 / width) << 24 | (x * 255 / width) << 16 | (y * 255 / height) << 8 | 128u;
    return pixels;
}

// Stores one pixel in each element of mPixels, so it suits 32-bit surfaces, and the list must not
// be longer than the surface has pixels. The caller has to release the result with Dereference.
GEMemorySurface* Filled(unsigned long width, unsigned long height,
                        const std::vector<uint32_t>& pixels)
{
    GEMemorySurface* const surface = GENewSurface(width, height);
    for (size_t i = 0; i < pixels.size(); ++i)
        surface->mPixels[i] = pixels[i];
    return surface;
}

TEST(GESurface, TargaRowAndColumnOrderFollowTheDescriptor)
{
    // Stored pixels a, b / c, d; where each lands by the descriptor bits 0x20 (top row first) and
    // 0x10 (right to left).
    const uint32_t a = 0xFF000001, b = 0xFF000002, c = 0xFF000003, d = 0xFF000004;
    struct Case
    {
        uint8_t mDescriptor;
        uint32_t mTopLeft, mTopRight, mBottomLeft, mBottomRight;
    };
    // With 0x00 the first stored row a, b is the bottom one, so c, d come out on top. With 0x10
    // the rows also run right to left, which puts a at the bottom right and d at the top left.
    const Case cases[] = {
        {0x00, c, d, a, b},
        {0x20, a, b, c, d},
        {0x10, d, c, b, a},
        {0x30, b, a, d, c},
    };
    for (const Case& k : cases) {
        // Adds the descriptor to the message of a failed check, since all four cases share the
        // same lines.
        SCOPED_TRACE(static_cast<int>(k.mDescriptor));
        GEMemorySurface* const surface = GENewSurface(2, 2);
        auto file = GEReadFile(Bytes(GETarga(2, 2, 32, k.mDescriptor, {a, b, c, d})));
        ASSERT_EQ(surface->LoadTGA(*file), keseOK);
        EXPECT_EQ(GEPixelAt(*surface, 0, 0, 2), k.mTopLeft);
        EXPECT_EQ(GEPixelAt(*surface, 1, 0, 2), k.mTopRight);
        EXPECT_EQ(GEPixelAt(*surface, 0, 1, 2), k.mBottomLeft);
        EXPECT_EQ(GEPixelAt(*surface, 1, 1, 2), k.mBottomRight);
        surface->Dereference();
    }
}

TEST(GESurface, TargaAlphaIsFullForTwentyFourBitsAndForOpaqueSurfaces)
{
    struct Case
    {
        uint8_t mDepth;
        bool mOpaque;
        uint32_t mExpected;
    };
    // A 24-bit pixel stores no alpha, so 0xFF is filled in. A 32-bit pixel keeps its 0x40 unless
    // the surface is opaque, which replaces it by 0xFF.
    const Case cases[] = {
        {24, false, 0xFF123456},
        {32, false, 0x40123456},
        {32, true, 0xFF123456},
    };
    for (const Case& k : cases) {
        GEMemorySurface* const surface = GENewSurface(1, 1, 32, 0, k.mOpaque);
        auto file = GEReadFile(Bytes(GETarga(1, 1, k.mDepth, 0x20, {0x40123456})));
        ASSERT_EQ(surface->Load(*file, kgeImageTarga), keseOK);
        EXPECT_EQ(surface->mPixels[0], k.mExpected) << static_cast<int>(k.mDepth);
        surface->Dereference();
    }
}

TEST(GESurface, TargaPacksIntoSixteenBitSurfaces)
{
    GEMemorySurface* const surface = GENewSurface(2, 1, 16, kgePixelFormatRGB565);
    auto file = GEReadFile(Bytes(GETarga(2, 1, 24, 0x20, {0xFFFFFFFF, 0xFF00FF00})));
    ASSERT_EQ(surface->LoadTGA(*file), keseOK);
    // Two 16-bit pixels share one element: the left one, white as 0xFFFF, is in the low half and
    // the right one, pure green as 0x07E0, in the high half.
    EXPECT_EQ(surface->mPixels[0], 0x07E0u << 16 | 0xFFFFu);
    surface->Dereference();
}

TEST(GESurface, DamagedOrOversizedTargaIsRefusedAndLeavesThePixels)
{
    std::vector<uint8_t> truncated = GETarga(2, 2, 32, 0, GEPattern(4));
    // One missing byte is enough for a refusal, even though nearly all the pixels are there.
    truncated.resize(truncated.size() - 1);
    std::vector<uint8_t> colourMapped = GETarga(2, 2, 32, 0, GEPattern(4));
    // Byte 1 of the header tells whether a colour map is present.
    colourMapped[1] = 1;
    const std::vector<std::vector<uint8_t>> damaged = {
        truncated, std::vector<uint8_t>(truncated.begin(), truncated.begin() + 10), // short header
        colourMapped, GETarga(3, 2, 32, 0, GEPattern(6)), // wider than the surface
    };
    for (size_t i = 0; i < damaged.size(); ++i) {
        GEMemorySurface* const surface = GENewSurface(2, 2);
        // A recognisable fill makes a partial write visible: a loader that stored rows before
        // finding the damage would fail the comparison below.
        surface->mPixels.assign(4, 0xABCDEF01u);
        auto file = GEReadFile(Bytes(damaged[i]));
        EXPECT_EQ(surface->LoadTGA(*file), keseBadData) << i;
        EXPECT_EQ(surface->mPixels, std::vector<uint32_t>(4, 0xABCDEF01u)) << i;
        surface->Dereference();
    }
}

TEST(GESurface, SmallerImageIsWrittenAtTheTopLeft)
{
    GEMemorySurface* const surface = GENewSurface(3, 2);
    auto file = GEReadFile(Bytes(GETarga(1, 1, 32, 0, {0x11223344})));
    ASSERT_EQ(surface->LoadTGA(*file), keseOK);
    // The file is stored bottom row first, yet its single row lands in row 0, so rows are placed
    // by the height of the image and not by that of the surface. The other five pixels keep their
    // zeros.
    EXPECT_EQ(surface->mPixels, std::vector<uint32_t>({0x11223344, 0, 0, 0, 0, 0}));
    surface->Dereference();
}

TEST(GESurface, TargaSavedLoadsBackAndEndsWithTheTrailer)
{
    // Every alpha is 0xFF because the file is saved with 24 bits and alpha is filled in on
    // loading; any other alpha would not survive the round trip.
    const std::vector<uint32_t> pixels = {0xFF102030, 0xFF405060, 0xFF708090,
                                          0xFFA0B0C0, 0xFFD0E0F0, 0xFF010203};
    GEMemorySurface* const source = Filled(3, 2, pixels);
    auto file = GENewWriteFile();
    ASSERT_EQ(source->SaveAsTGA(*file), keseOK);
    const std::vector<unsigned char> bytes = GEBytesOf(*file);
    // An 18-byte header, 3 bytes for each of the 3 * 2 pixels and a 2-byte trailer make 38 bytes.
    // Targa rows have no padding.
    ASSERT_EQ(bytes.size(), 18u + 3 * 3 * 2 + 2);
    EXPECT_EQ(bytes[16], 24);
    EXPECT_EQ(bytes[bytes.size() - 1], 0);
    GEMemorySurface* const loaded = GENewSurface(3, 2);
    auto in = GEReadFile(bytes);
    ASSERT_EQ(loaded->LoadTGA(*in), keseOK);
    EXPECT_EQ(loaded->mPixels, pixels);
    source->Dereference();
    loaded->Dereference();
}

// Both savers write their header before they lock the surface, so a failed save still leaves bytes
// in the file. A caller has to go by the result and not by whether the file is empty.
TEST(GESurface, SavesOfASurfaceThatCannotBeLockedAnswerTheLockError)
{
    GEMemorySurface* const surface = GENewSurface(4, 4);
    surface->mLockResult = keseFailed;
    auto targa = GENewWriteFile();
    EXPECT_EQ(surface->SaveAsTGA(*targa), keseFailed);
    EXPECT_EQ(GEBytesOf(*targa).size(), 18u); // the header only, no pixels and no trailer
    auto bitmap = GENewWriteFile();
    EXPECT_EQ(surface->SaveAsBMP(*bitmap), keseFailed);
    // The 14-byte file header and the 40-byte info header make 54, so no pixels follow here
    // either.
    EXPECT_EQ(GEBytesOf(*bitmap).size(), 54u);
    surface->Dereference();
}

TEST(GESurface, BitmapRowsArePaddedToFourBytes)
{
    GEMemorySurface* const surface =
        Filled(3, 2, {0xFF010203, 0xFF040506, 0xFF070809, 0xFF0A0B0C, 0xFF0D0E0F, 0xFF101112});
    auto file = GENewWriteFile();
    ASSERT_EQ(surface->Save(*file, kgeImageBitmap), keseOK);
    const std::vector<unsigned char> bytes = GEBytesOf(*file);
    // A row of 3 pixels takes 9 bytes and is padded to 12. Two rows make 24, and with the 54
    // header bytes and 2 more at the end the file has 80, which is also the size stored at offset
    // 2.
    ASSERT_EQ(bytes.size(), 2u * 12 + 56);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(GEReadU32(bytes.data() + 2), 2u * 12 + 56);
    EXPECT_EQ(GEReadU32(bytes.data() + 18), 3u);
    // The height is stored as a positive number, which in a bitmap means that the rows run from
    // bottom to top.
    EXPECT_EQ(GEReadU32(bytes.data() + 22), 2u);
    // The first stored row is the bottom one: blue, green, red.
    EXPECT_EQ(bytes[54], 0x0C);
    EXPECT_EQ(bytes[55], 0x0B);
    EXPECT_EQ(bytes[56], 0x0A);
    EXPECT_EQ(bytes[54 + 12], 0x03); // the top row after 9 bytes of pixels and 3 of padding
    GEMemorySurface* const other = GENewSurface(3, 2);
    auto in = GEReadFile(bytes);
    // Bitmaps can be saved but not loaded: even a file that Save has just written is refused.
    EXPECT_EQ(other->Load(*in, kgeImageBitmap), keseBadData);
    surface->Dereference();
    other->Dereference();
}

TEST(GESurface, JpegRoundTripKeepsThePictureAndForcesFullAlpha)
{
    const std::vector<uint32_t> pixels = Smooth(16, 8);
    GEMemorySurface* const source = Filled(16, 8, pixels);
    auto file = GENewWriteFile();
    ASSERT_EQ(source->SaveAsJPG(*file), keseOK);
    auto in = GEReadFile(GEBytesOf(*file));
    unsigned long width = 0, height = 0, depth = 0;
    ASSERT_EQ(GESurface::GetImageFileAttributes(*in, kgeImageJPEG, width, height, depth), keseOK);
    EXPECT_EQ(width, 16u);
    EXPECT_EQ(height, 8u);
    EXPECT_EQ(depth, 24u);
    GEMemorySurface* const loaded = GENewSurface(16, 8);
    // Reading the attributes moves the position in the file, so the load starts again from a fresh
    // one.
    auto again = GEReadFile(GEBytesOf(*file));
    ASSERT_EQ(loaded->LoadJPG(*again), keseOK);
    int worst = 0;
    // Finds for each pixel the smallest tolerance that accepts it and keeps the largest of these.
    // Channels differ by at most 255, so the inner loop always reaches its break. The expected
    // alpha is set to 0xFF, as a plain JPEG does not carry the alpha of the source.
    for (size_t i = 0; i < pixels.size(); ++i)
        for (int tolerance = 0; tolerance < 256; ++tolerance)
            if (Near(loaded->mPixels[i], 0xFF000000u | pixels[i], tolerance)) {
                worst = tolerance > worst ? tolerance : worst;
                break;
            }
    EXPECT_LE(worst, 24);
    source->Dereference();
    loaded->Dereference();
}

TEST(GESurface, TwoJpegWithAlphaBlocksReadBackOneAfterTheOther)
{
    const std::vector<uint32_t> first = Smooth(16, 16);
    // One flat colour with the low alpha 0x20, which a loader that fills in full alpha would get
    // wrong.
    std::vector<uint32_t> second(64, 0x20FF0000u);
    GEMemorySurface* const a = Filled(16, 16, first);
    GEMemorySurface* const b = Filled(8, 8, second);
    auto file = GENewWriteFile();
    ASSERT_EQ(a->Save(*file, kgeImageJPEGWithAlpha), keseOK);
    unsigned long middle = 0;
    file->GetPosition(middle);
    ASSERT_EQ(b->Save(*file, kgeImageJPEGWithAlpha), keseOK);
    const std::vector<unsigned char> bytes = GEBytesOf(*file);
    // Bytes 4 to 7 of a block hold its end, lowest byte first.
    EXPECT_EQ(GEReadU32(bytes.data() + 4), middle); // the first block ends where the second starts

    auto in = GEReadFile(bytes);
    GEMemorySurface* const loadedA = GENewSurface(16, 16);
    GEMemorySurface* const loadedB = GENewSurface(8, 8);
    ASSERT_EQ(loadedA->Load(*in, kgeImageJPEGWithAlpha), keseOK);
    unsigned long position = 0;
    in->GetPosition(position);
    // Load has to stop exactly at the end of its block, as the next Load starts from the current
    // position without a seek.
    EXPECT_EQ(position, middle);
    ASSERT_EQ(loadedB->Load(*in, kgeImageJPEGWithAlpha), keseOK);
    in->GetPosition(position);
    EXPECT_EQ(position, bytes.size());
    // Alpha is compared along with the colours here, as this format keeps it.
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_TRUE(Near(loadedA->mPixels[i], first[i], 12)) << i;
    for (size_t i = 0; i < second.size(); ++i)
        ASSERT_TRUE(Near(loadedB->mPixels[i], second[i], 12)) << i;
    for (GEMemorySurface* const s : {a, b, loadedA, loadedB})
        s->Dereference();
}

TEST(GESurface, DamagedJpegGivesBadDataAndLeavesThePixels)
{
    GEMemorySurface* const source = Filled(16, 16, Smooth(16, 16));
    auto file = GENewWriteFile();
    ASSERT_EQ(source->SaveAsJPG(*file), keseOK);
    std::vector<unsigned char> good = GEBytesOf(*file);
    // SaveAsJPG2 writes the block form that is loaded as kgeImageJPEGWithAlpha, so the offset
    // cases below start from a good block.
    auto block = GENewWriteFile();
    ASSERT_EQ(source->SaveAsJPG2(*block), keseOK);
    std::vector<unsigned char> goodBlock = GEBytesOf(*block);

    std::vector<unsigned char> truncated(good.begin(), good.begin() + good.size() / 2);
    std::vector<unsigned char> scrambled = good;
    // The first two bytes, the JPEG start marker, stay as they are, so the data still looks like a
    // JPEG and the damage is met further on.
    for (size_t i = 2; i < 40 && i < scrambled.size(); ++i)
        scrambled[i] = static_cast<unsigned char>(scrambled[i] ^ 0x5A);
    std::vector<unsigned char> badOffsets = goodBlock;
    badOffsets[4] = 0xFF; // an end past the file
    // This is the highest byte of the end offset, so the offset becomes at least 0x7F0000FF, far
    // past the file, while its sign bit stays clear.
    badOffsets[7] = 0x7F;
    // The truncated and scrambled files skip the header check, because the size may still be
    // readable when the picture itself is not.
    const struct
    {
        const char* mName;
        unsigned char mFormat;
        std::vector<unsigned char> mBytes;
        bool mCheckHeader; // the size cannot be told either
    } cases[] = {
        {"truncated", kgeImageJPEG, truncated, false},
        {"scrambled", kgeImageJPEG, scrambled, false},
        {"not a JPEG", kgeImageJPEG, {1, 2, 3, 4, 5}, true},
        {"empty", kgeImageJPEG, {}, true},
        {"block end past the file", kgeImageJPEGWithAlpha, badOffsets, true},
        {"block truncated", kgeImageJPEGWithAlpha,
         std::vector<unsigned char>(goodBlock.begin(), goodBlock.begin() + 6), true},
    };
    for (const auto& k : cases) {
        GEMemorySurface* const surface = GENewSurface(16, 16);
        auto in = GEReadFile(k.mBytes);
        EXPECT_EQ(surface->Load(*in, k.mFormat), keseBadData) << k.mName;
        // A new surface starts with zeros, so all 16 * 16 = 256 pixels must still be zero after
        // the refusal.
        EXPECT_EQ(surface->mPixels, std::vector<uint32_t>(256, 0)) << k.mName;
        unsigned long width = 0, height = 0, depth = 0;
        // A second file object, as the failed Load may have moved the position of the first.
        auto attributes = GEReadFile(k.mBytes);
        if (k.mCheckHeader) {
            EXPECT_NE(
                GESurface::GetImageFileAttributes(*attributes, k.mFormat, width, height, depth),
                keseOK)
                << k.mName;
        }
        surface->Dereference();
    }
    source->Dereference();
}

// Unlike the Targa and bitmap savers, SaveAsJPG answers keseOK when the lock fails and writes a
// black picture. The result alone therefore does not tell a caller that the pixels were saved.
TEST(GESurface, SurfaceThatCannotBeLockedSavesABlackJpegOfItsSize)
{
    // The source is white, so the black that is read back cannot come from its pixels.
    GEMemorySurface* const surface = Filled(8, 4, std::vector<uint32_t>(32, 0xFFFFFFFFu));
    surface->mLockResult = keseFailed;
    auto file = GENewWriteFile();
    EXPECT_EQ(surface->SaveAsJPG(*file), keseOK);
    GEMemorySurface* const loaded = GENewSurface(8, 4);
    auto in = GEReadFile(GEBytesOf(*file));
    ASSERT_EQ(loaded->LoadJPG(*in), keseOK);
    for (const uint32_t pixel : loaded->mPixels)
        EXPECT_TRUE(Near(pixel, 0xFF000000u, 2));
    surface->Dereference();
    loaded->Dereference();
}

TEST(GESurface, UnknownFormatsAreBadData)
{
    GEMemorySurface* const surface = GENewSurface(1, 1);
    auto file = GENewWriteFile();
    // The bitmap format is refused by Load and by GetImageFileAttributes, though Save accepts it.
    EXPECT_EQ(surface->Load(*file, kgeImageBitmap), keseBadData);
    EXPECT_EQ(surface->Load(*file, 7), keseBadData);
    EXPECT_EQ(surface->Save(*file, 7), keseBadData);
    unsigned long width = 0, height = 0, depth = 0;
    EXPECT_EQ(GESurface::GetImageFileAttributes(*file, kgeImageBitmap, width, height, depth),
              keseBadData);
    surface->Dereference();
}

TEST(GESurface, FilteredCopyAveragesTwoByTwoBlocks)
{
    GEMemorySurface* const source = Filled(2, 2, {0xFF000000, 0xFF040404, 0xFF080808, 0xFF0C0C0C});
    GEMemorySurface* const half = GENewSurface(1, 1);
    ASSERT_EQ(source->CopyWithFilter(half, GERectangle::FromEdges(0, 0, 2, 2),
                                     GERectangle::FromEdges(0, 0, 1, 1)),
              keseOK);
    // The channels 0, 4, 8 and 12 add up to 24, and 24 / 4 = 6. Alpha is 0xFF in all four and
    // stays so.
    EXPECT_EQ(half->mPixels[0], 0xFF060606u);
    source->Dereference();
    half->Dereference();
}

TEST(GESurface, FilteredHalvingMatchesTheMeanOfEachChannel)
{
    constexpr unsigned long kSide = 16;
    GEMemorySurface* const source = GENewSurface(kSide, kSide);
    uint32_t seed = 7;
    for (uint32_t& pixel : source->mPixels) {
        // The product wraps at 32 bits, which is well defined for unsigned numbers. The fixed seed
        // gives the same pixels on every run, with all four channels varying.
        seed = seed * 1664525u + 1013904223u;
        pixel = seed;
    }
    GEMemorySurface* const half = GENewSurface(kSide / 2, kSide / 2);
    ASSERT_EQ(source->CopyWithFilter(half, GERectangle::FromEdges(0, 0, kSide, kSide),
                                     GERectangle::FromEdges(0, 0, kSide / 2, kSide / 2)),
              keseOK);
    for (unsigned long y = 0; y < kSide / 2; ++y)
        for (unsigned long x = 0; x < kSide / 2; ++x) {
            unsigned long sums[4] = {0, 0, 0, 0};
            for (unsigned long sy = 2 * y; sy < 2 * y + 2; ++sy)
                for (unsigned long sx = 2 * x; sx < 2 * x + 2; ++sx) {
                    const uint32_t pixel = source->mPixels[sy * kSide + sx];
                    sums[0] += GEUnpackRed(0, pixel);
                    sums[1] += GEUnpackGreen(0, pixel);
                    sums[2] += GEUnpackBlue(0, pixel);
                    sums[3] += GEUnpackAlpha(0, pixel);
                }
            // Adding 2 before dividing by 4 rounds to the nearest value with halves going up: a
            // sum of 5 gives 1 and a sum of 6 gives 2.
            const uint32_t expected = static_cast<uint32_t>(GEPackColor(
                0, (sums[0] + 2) / 4, (sums[1] + 2) / 4, (sums[2] + 2) / 4, (sums[3] + 2) / 4));
            // No tolerance is allowed, so the filter has to round in just this way, and alpha is
            // averaged like a colour without weighting the others.
            EXPECT_EQ(half->mPixels[y * (kSide / 2) + x], expected) << x << ", " << y;
        }
    source->Dereference();
    half->Dereference();
}

} // namespace
