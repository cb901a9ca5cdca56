/*
 * Checks that the JPEG decoder turns a file into 32-bit words with alpha 0, and gives null for
 * files it cannot or must not decode. Fixture files go through the decoder, and the result is
 * compared with fixed words or with the rows that the engine's own reader makes from the same
 * bytes. The engine comparison is exact, while checks against the painted colours allow a
 * tolerance, because JPEG is lossy.
 */
#include "JPGDecoder.h"

#include "AllocationProbe.h"
#include "DecoderCases.h"
#include "GEJPEGCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace QORAPI {
namespace {

// The grey file gives 64 words, 8 x 8, with its one channel repeated in red, green and blue. Rows
// without words expect null: a picture over the size cap, and a file of another format.
const DecoderCase kCases[] = {
    {"jpeg-grey.jpg", std::vector<uint32_t>(64, 0x00808080), 8, 0},
    {"jpeg-over-cap.jpg", {}},
    {"png-plain.png", {}},
};

class JPGRaw : public testing::TestWithParam<DecoderCase>
{};

TEST_P(JPGRaw, DecodesToItsWordsOrNullWithoutALargeAllocation)
{
    const DecoderCase& c = GetParam();
    const std::vector<uint8_t>& bytes = FixtureOf(c);
    JPGDecoder decoder;
    // Starts after the fixture is loaded, so that reading the file does not count.
    const AllocationProbe probe;
    ExpectRaw(c, decoder.DecodeRaw(bytes.data(), bytes.size()));
    // The limit is 1 MiB. A header that claims a huge size must be refused before a buffer is made
    // for it.
    EXPECT_LT(probe.Largest(), size_t{1} << 20) << c.mFixture;
    ExpectNative(c, decoder.Decode(nullptr, bytes.data(), bytes.size()));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, JPGRaw, testing::ValuesIn(kCases));

// The engine reader's rows of the same file as words: the decoder adds only the packing.
std::vector<uint32_t> EngineWords(const std::vector<uint8_t>& bytes, ESResult& result)
{
    std::vector<uint8_t> rgb;
    unsigned long width = 0;
    unsigned long height = 0;
    unsigned long components = 0;
    size_t consumed = 0;
    // The status goes back through result, and the rows are packed even when it is an error, which
    // the cut file relies on.
    result = GEDecodeJPEG(bytes.data(), bytes.size(), rgb, width, height, components, consumed);
    std::vector<uint32_t> words;
    // Writing i + 2 < size avoids the unsigned wrap of size - 2 on an empty vector. The colour
    // 200, 40, 90 packs to 0x00C8285A.
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        words.push_back(static_cast<uint32_t>(rgb[i]) << 16 |
                        static_cast<uint32_t>(rgb[i + 1]) << 8 | rgb[i + 2]);
    return words;
}

// Compares channel by channel in int, since an unsigned difference could not go below zero. The
// top byte is ignored.
bool Near(const uint32_t word, const int r, const int g, const int b, const int tolerance)
{
    return std::abs(static_cast<int>(word >> 16 & 0xFF) - r) <= tolerance &&
           std::abs(static_cast<int>(word >> 8 & 0xFF) - g) <= tolerance &&
           std::abs(static_cast<int>(word & 0xFF) - b) <= tolerance;
}

TEST(JPGDecoder, AColourPictureHasAlphaZeroAndNoTransparency)
{
    const std::vector<uint8_t>& bytes = VHGUIFixtures::FixtureBytes("jpeg-colour.jpg");
    JPGDecoder decoder;
    const SmartPtr<RawImage> raw = decoder.DecodeRaw(bytes.data(), bytes.size());
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->GetWidth(), 8);
    EXPECT_EQ(raw->GetHeight(), 8);
    EXPECT_FALSE(raw->HasTransparency());
    // Preset to an error, so that the check for keseOK proves the reader wrote it.
    ESResult result = keseBadData;
    const std::vector<uint32_t> words = WordsOf(*raw);
    EXPECT_EQ(words, EngineWords(bytes, result));
    EXPECT_EQ(result, keseOK);
    for (const uint32_t word : words) {
        EXPECT_EQ(word >> 24, 0u);
        EXPECT_TRUE(Near(word, 200, 40, 90, 3)) << std::hex << word;
    }
    // Size and attributes can be read without decoding to an image first, and must agree with it.
    ImageAttributes a;
    ASSERT_TRUE(decoder.GetImageAttributes(bytes.data(), bytes.size(), a));
    EXPECT_EQ(a.mWidth, 8);
    EXPECT_EQ(a.mHeight, 8);
}

TEST(JPGDecoder, AFileCutInItsScanKeepsItsFullSize)
{
    const std::vector<uint8_t>& bytes = VHGUIFixtures::FixtureBytes("jpeg-cut.jpg");
    // Preset to success here, because this file is expected to report damage.
    ESResult result = keseOK;
    const std::vector<uint32_t> engine = EngineWords(bytes, result);
    EXPECT_EQ(result, keseBadData) << "the engine reports the damage and keeps the rows";
    JPGDecoder decoder;
    const SmartPtr<RawImage> raw = decoder.DecodeRaw(bytes.data(), bytes.size());
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->GetWidth(), VHGUIFixtures::kJpegCutSide);
    EXPECT_EQ(raw->GetHeight(), VHGUIFixtures::kJpegCutSide);
    const std::vector<uint32_t> words = WordsOf(*raw);
    EXPECT_EQ(words, engine);
    // The top row came before the cut: the gradient red = 5 x, green 0 (blue, sampled at half
    // the resolution, takes some of the row below).
    for (int x = 0; x < VHGUIFixtures::kJpegCutSide; ++x) {
        const uint32_t word = words[static_cast<size_t>(x)];
        // Blue is compared with itself and so always passes; red and green are tested. At x 10 red
        // may be 38 to 62.
        EXPECT_TRUE(Near(word, x * 5, 0, static_cast<int>(word & 0xFF), 12))
            << x << ": " << std::hex << word;
    }
}

TEST(JPGDecoder, EmptyOrHeaderlessFilesGiveNull)
{
    JPGDecoder decoder;
    ImageAttributes a;
    EXPECT_FALSE(decoder.DecodeRaw(nullptr, 0));
    EXPECT_FALSE(decoder.GetImageAttributes(nullptr, 0, a));
    // The file is cut by passing a shorter length over the same bytes; std::min keeps that length
    // within the fixture.
    const std::vector<uint8_t>& grey = VHGUIFixtures::FixtureBytes("jpeg-grey.jpg");
    // Cuts before the scan data starts hold no picture.
    for (const size_t size : {size_t{1}, size_t{2}, size_t{20}, size_t{100}})
        EXPECT_FALSE(decoder.DecodeRaw(grey.data(), std::min(size, grey.size()))) << size;
    // The size cap also applies when just the attributes are asked for.
    const std::vector<uint8_t>& huge = VHGUIFixtures::FixtureBytes("jpeg-over-cap.jpg");
    EXPECT_FALSE(decoder.GetImageAttributes(huge.data(), huge.size(), a));
}

} // namespace
} // namespace QORAPI
