/*
 * Tests GETexture on files built in memory: frames packed into one atlas surface or kept as
 * separate textures, saving, mip skipping, damaged input and change marks. FramesFile builds the
 * bytes, Named wraps them in a named memory file, and the fixture's Load hands them to the texture
 * with a memory screen. Each frame has its own pixel pattern, so reading one pixel shows which
 * frame landed where.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "GEMemoryRasterizer.h"
#include "GETestFiles.h"
#include "GETestImages.h"
#include "GETexture.h"

namespace {

constexpr unsigned long kSide = 4;

// A texture file of `frames` frames of kSide x kSide 32-bit Targa images, frame f of pattern f.
std::vector<uint8_t> FramesFile(uint32_t frames, uint8_t stored = 1)
{
    // stored is the number of images the header promises for each frame. The loop below writes
    // one, so values other than 1 make a file that contradicts itself.
    std::vector<uint8_t> bytes = GETextureHeader(stored, frames, kSide, kSide);
    for (uint32_t f = 0; f < frames; ++f) {
        bytes.push_back(0);
        // The pattern's seed is f + 1, so frame 4 begins with GEPattern(1, 5)[0].
        const std::vector<uint8_t> image =
            GETarga(kSide, kSide, 32, 0x20, GEPattern(kSide * kSide, f + 1));
        bytes.insert(bytes.end(), image.begin(), image.end());
    }
    return bytes;
}

std::unique_ptr<FSMemoryFile> Named(const std::vector<uint8_t>& bytes, const char* name)
{
    auto file = GEReadFile(std::vector<unsigned char>(bytes.begin(), bytes.end()));
    // Load is given no format, so the name's extension has to fit the bytes: .kxt for texture
    // files, .tga for plain Targa images.
    file->SetFile(UString(name));
    return file;
}

GESurfaceDescription ThirtyTwoBits()
{
    GESurfaceDescription description;
    description.mBitDepth = 32;
    return description;
}

class GETextureTest : public ::testing::Test
{
protected:
    ESResult Load(GETexture& texture, const std::vector<uint8_t>& bytes, const char* name,
                  unsigned long layout, long mipSkip = 0, bool fullMipChain = false)
    {
        auto file = Named(bytes, name);
        // Set afresh each time, because a load writes the resulting size back into the
        // description.
        mDescription = ThirtyTwoBits();
        return texture.Load(*file, mDescription, &mScreen, fullMipChain, mipSkip, layout);
    }

    GEMemoryScreen mScreen;
    GESurfaceDescription mDescription;
};

TEST_F(GETextureTest, FiveFramesInAnAtlasTakeAFourByFourGrid)
{
    GETexture texture(static_cast<GETextureManager*>(nullptr));
    ASSERT_EQ(Load(texture, FramesFile(5), "five.kxt", kgeAtlasFrames), keseOK);
    // The grid side is a power of two: 2 x 2 holds only 4 frames, so 5 frames need 4 x 4, and each
    // frame covers 1 / 4 of the atlas.
    EXPECT_EQ(texture.mFramesPerRow, 4u);
    EXPECT_EQ(texture.mFrameSize, 0.25f);
    EXPECT_EQ(texture.mFrameCount, 5u);
    ASSERT_NE(texture.mSurface, nullptr);
    EXPECT_EQ(texture.mSurface->GetWidth(), 4 * kSide);
    // Frame 4 sits in column 0 of row 1.
    auto& atlas = *static_cast<GEMemorySurface*>(texture.mSurface);
    // Pixel (0, 4) is the first of column 0, row 1, which is frame 4. Pixel (4, 0) on the next
    // line is the first of frame 1.
    EXPECT_EQ(GEPixelAt(atlas, 0, kSide, 4 * kSide), GEPattern(1, 5)[0]);
    EXPECT_EQ(GEPixelAt(atlas, kSide, 0, 4 * kSide), GEPattern(1, 2)[0]);
    // The offset is (frame % 4, frame / 4) times 0.25: frame 4 gives (0, 0.25) and frame 3 gives
    // (0.75, 0).
    const struct
    {
        unsigned long mFrame;
        float mU, mV;
    } frames[] = {{4, 0.0f, 0.25f}, {1, 0.25f, 0.0f}, {3, 0.75f, 0.0f}, {0, 0.0f, 0.0f}};
    for (const auto& f : frames) {
        // Cleared before each step, so that the mark must come from this SetFrame.
        texture.mChanged = 0;
        ASSERT_EQ(texture.SetFrame(f.mFrame), keseOK);
        EXPECT_EQ(texture.mFrameOffset[0], f.mU) << f.mFrame;
        EXPECT_EQ(texture.mFrameOffset[1], f.mV) << f.mFrame;
        EXPECT_EQ(texture.mChanged, 1);
    }
    // The grid has 16 cells, but only the 5 real frames can be chosen.
    EXPECT_EQ(texture.SetFrame(5), keseOutOfRange);
}

TEST_F(GETextureTest, GridSizesOfOtherFrameCounts)
{
    const struct
    {
        uint32_t mFrames;
        unsigned long mPerRow;
    } cases[] = {{1, 1}, {4, 2}, {2, 2}};
    // Two frames also take a 2 x 2 grid, with two cells unused; four fill it exactly.
    for (const auto& k : cases) {
        GETexture texture(static_cast<GETextureManager*>(nullptr));
        ASSERT_EQ(Load(texture, FramesFile(k.mFrames), "t.kxt", kgeAtlasFrames), keseOK);
        EXPECT_EQ(texture.mFramesPerRow, k.mPerRow) << k.mFrames;
        EXPECT_EQ(texture.mFrameOffset[0], 0.0f);
        EXPECT_EQ(texture.mFrameOffset[1], 0.0f);
    }
}

TEST_F(GETextureTest, SeparateFramesSaveAndLoadByteForByte)
{
    GETexture first(static_cast<GETextureManager*>(nullptr));
    ASSERT_EQ(Load(first, FramesFile(5), "five.kxt", kgeSeparateFrames), keseOK);
    EXPECT_EQ(first.mSingleSurface, 0u);
    ASSERT_EQ(first.SetFrame(3), keseOK);
    ASSERT_NE(first.mCurrentFrame, nullptr);
    // Frame 3 was built with seed 4.
    EXPECT_EQ(static_cast<GEMemorySurface*>(first.mCurrentFrame->mSurface)->mPixels[0],
              GEPattern(1, 4)[0]);
    auto saved = GENewWriteFile();
    ASSERT_EQ(first.Save(*saved, kgeImageTarga, 0), keseOK);
    const std::vector<unsigned char> bytes = GEBytesOf(*saved);

    GETexture second(static_cast<GETextureManager*>(nullptr));
    ASSERT_EQ(Load(second, std::vector<uint8_t>(bytes.begin(), bytes.end()), "again.kxt",
                   kgeSeparateFrames),
              keseOK);
    auto resaved = GENewWriteFile();
    ASSERT_EQ(second.Save(*resaved, kgeImageTarga, 0), keseOK);
    // Two saves are compared, not a save with the input, so the saved form may differ from what
    // FramesFile writes but must then stay the same.
    EXPECT_EQ(GEBytesOf(*resaved), bytes);
}

TEST_F(GETextureTest, JpegWithAlphaFramesLoad)
{
    GEMemorySurface* const source = GENewSurface(8, 8);
    // One colour for all pixels, with alpha 0x80 in the top byte and red 0xC0 below it. A flat
    // image keeps the JPEG loss within the small tolerances used below.
    source->mPixels.assign(64, 0x80C08040u);
    GETexture texture(source, nullptr);
    source->Dereference();
    auto saved = GENewWriteFile();
    ASSERT_EQ(texture.Save(*saved, kgeImageJPEGWithAlpha, 0), keseOK);
    const std::vector<unsigned char> bytes = GEBytesOf(*saved);
    GETexture loaded(static_cast<GETextureManager*>(nullptr));
    ASSERT_EQ(
        Load(loaded, std::vector<uint8_t>(bytes.begin(), bytes.end()), "j.kxt", kgeAtlasFrames),
        keseOK);
    // Pixel 9 is (1, 1) in a row of 8. A single frame fills the atlas, so the row is as wide as
    // the source.
    const uint32_t pixel = static_cast<GEMemorySurface*>(loaded.mSurface)->mPixels[9];
    EXPECT_NEAR(static_cast<int>(pixel >> 24), 0x80, 3);
    EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), 0xC0, 6);
}

TEST_F(GETextureTest, MipSkipOnAWideTargaAndItsExtreme)
{
    const std::vector<uint8_t> wide = GETarga(256, 4, 32, 0, GEPattern(256 * 4));
    GETexture texture(static_cast<GETextureManager*>(nullptr));
    // Skipping 2 levels halves each side twice: 256 becomes 64 and 4 becomes 1. The capitals in
    // the name check that the extension's case does not matter.
    ASSERT_EQ(Load(texture, wide, "Wide.TGA", kgeSeparateFrames, 2), keseOK);
    ASSERT_NE(texture.mSurface, nullptr);
    EXPECT_EQ(texture.mSurface->GetWidth(), 64u);
    EXPECT_EQ(texture.mSurface->GetHeight(), 1u);
    EXPECT_EQ(texture.mSurface->GetAttachedSurfaceCount(), 0u);
    EXPECT_EQ(texture.mMipLevels, 1);
    EXPECT_EQ(texture.mMipSkip, 2u);
    EXPECT_EQ(mDescription.mWidth, 64u);

    GETexture tiny(static_cast<GETextureManager*>(nullptr));
    // Nine halvings would take 256 to 0; each side stops at 1 instead.
    ASSERT_EQ(Load(tiny, wide, "wide.tga", kgeSeparateFrames, 9), keseOK);
    EXPECT_EQ(tiny.mSurface->GetWidth(), 1u);
    EXPECT_EQ(tiny.mSurface->GetHeight(), 1u);

    GETexture full(static_cast<GETextureManager*>(nullptr));
    ASSERT_EQ(Load(full, wide, "wide.tga", kgeSeparateFrames, 0, true), keseOK);
    unsigned long levels = 1;
    // Each level hangs on the one above as its first attached surface. From 256 down to 1 that
    // makes 9 levels, the height staying at 1 once it gets there.
    for (GESurface* s = full.mSurface; s->GetAttachedSurfaceCount() > 0;
         s = s->GetAttachedSurface(0))
        ++levels;
    EXPECT_EQ(levels, 9u);
}

TEST_F(GETextureTest, DamagedTextureFilesAreBadData)
{
    std::vector<uint8_t> manyFrames = FramesFile(2);
    // Byte 2 is the low byte of the frame count, so the header now claims 64 frames.
    manyFrames[2] = 0x40; // frame count 64 with the bytes of two
    std::vector<uint8_t> truncatedImage = FramesFile(2);
    // The cut falls in the second frame's image, so the first still reads well before the load
    // fails.
    truncatedImage.resize(truncatedImage.size() - 3);
    std::vector<uint8_t> badFormat = FramesFile(1);
    // Byte 14 is the one ahead of the first frame's image, which names the image's format.
    badFormat[14] = 9;
    const struct
    {
        const char* mName;
        std::vector<uint8_t> mBytes;
        unsigned long mLayout;
    } cases[] = {
        {"frame count past the bytes", manyFrames, kgeSeparateFrames},
        {"frame count past the bytes, atlas", manyFrames, kgeAtlasFrames},
        {"no frames", GETextureHeader(1, 0, 4, 4), kgeSeparateFrames},
        {"short header", std::vector<uint8_t>(10, 0), kgeSeparateFrames},
        {"truncated image", truncatedImage, kgeSeparateFrames},
        {"truncated image, atlas", truncatedImage, kgeAtlasFrames},
        {"unknown image format", badFormat, kgeSeparateFrames},
        {"nothing stored per frame", FramesFile(1, 0), kgeAtlasFrames},
        {"levels past the bytes", FramesFile(1, 9), kgeAtlasFrames},
        {"unknown layout", FramesFile(1), 2},
    };
    for (const auto& k : cases) {
        GETexture texture(static_cast<GETextureManager*>(nullptr));
        EXPECT_EQ(Load(texture, k.mBytes, "bad.kxt", k.mLayout), keseBadData) << k.mName;
    }
}

TEST_F(GETextureTest, StageSettersMarkChangesOnlyForNewValues)
{
    GETexture texture(static_cast<GETextureManager*>(nullptr));
    // Cleared so that only the setters below can raise it.
    texture.mChanged = 0;
    texture.SetStageColorMode(1, kgeAllStages); // the default
    texture.SetStageMipMapBias(0.0f, 0);
    EXPECT_EQ(texture.mChanged, 0);
    texture.SetStageColorMode(2, kgeAllStages);
    EXPECT_EQ(texture.mChanged, 1);
    EXPECT_EQ(texture.mColorMode, 2u);

    // Separate frames: every frame gets the mode.
    GETexture frames(static_cast<GETextureManager*>(nullptr));
    ASSERT_EQ(Load(frames, FramesFile(3), "f.kxt", kgeSeparateFrames), keseOK);
    frames.SetStageTextureAddressingMode(2, kgeAllStages);
    for (unsigned long f = 0; f < 3; ++f)
        EXPECT_EQ(frames.mFrames[f]->mAddressingMode, 2u);
}

TEST_F(GETextureTest, UnmanagedDereferenceCounts)
{
    // Made with new, since the last release deletes the object. The count goes 1, 3, 2, 1.
    GETexture* const texture = new GETexture(static_cast<GETextureManager*>(nullptr));
    texture->Reference();
    texture->Reference();
    texture->Dereference();
    EXPECT_EQ(texture->GetReferenceCount(), 2);
    texture->Dereference();
    EXPECT_EQ(texture->GetReferenceCount(), 1);
    texture->Dereference(); // the last holder's release deletes it (the leak check sees it)
}

} // namespace
