/*
 * Runs PNGDecoder over PNG, JPEG and BMP fixtures and compares what comes out with pixel words
 * written in the test. Cases() feeds one parameterised test that checks the raw and the native
 * form of each picture. Two plain tests then cover reading the size from the header and input that
 * is cut short or empty.
 */
#include "PNGDecoder.h"

#include "AllocationProbe.h"
#include "DecoderCases.h"

#include <gtest/gtest.h>

namespace QORAPI {
namespace {

std::vector<uint32_t> TwinPixels()
{
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            pixels.push_back(VHGUIFixtures::PngTwinPixel(x, y));
    return pixels;
}

std::vector<DecoderCase> Cases()
{
    constexpr uint32_t W = 0xFFFFFFFF;
    constexpr uint32_t K = 0xFF000000;
    return {
        // Alphas from the tRNS entries; the third index lies past them and is opaque.
        {"png-palette-trns.png", {0x00FF0000, 0x8000FF00, 0xFF0000FF}, 3, 1},
        {"png-rgb16.png", {0xFF12ABFF, 0xFF008000}, 2, 0},
        {"png-grey1.png", {W, K, W, W, K, K, K, W, K, W}, 10, 0},
        {"png-plain.png", TwinPixels(), 9, 1},
        {"png-adam7.png", TwinPixels(), 9, 1},
        {"png-truncated.png", {}},
        {"png-over-cap.png", {}},
        {"jpeg-grey.jpg", {}},
        {"bmp24.bmp", {}},
    };
}

class PNGRaw : public testing::TestWithParam<DecoderCase>
{};

TEST_P(PNGRaw, DecodesToItsWordsOrNullWithoutALargeAllocation)
{
    const DecoderCase& c = GetParam();
    const std::vector<uint8_t>& bytes = FixtureOf(c);
    PNGDecoder decoder;
    // The probe starts before the decode, so the largest block requested while decoding counts. At
    // 5000 x 4000 the over-cap picture would need 80,000,000 bytes as 32-bit words, far above the
    // 1 MiB limit, so it has to be refused before its pixels are allocated.
    const AllocationProbe probe;
    ExpectRaw(c, decoder.DecodeRaw(bytes.data(), bytes.size()));
    EXPECT_LT(probe.Largest(), size_t{1} << 20) << c.mFixture;
    // The native form of a transparent picture clears its fully transparent pixels.
    DecoderCase native = c;
    // A word below 0x01000000 has alpha 0. In the palette picture 0x00FF0000 becomes 0, while
    // 0x8000FF00 stays as it is.
    for (uint32_t& p : native.mPixels)
        if (c.mTransparent == 1 && p < 0x01000000u)
            p = 0;
    ExpectNative(native, decoder.Decode(nullptr, bytes.data(), bytes.size()));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PNGRaw, testing::ValuesIn(Cases()));

TEST(PNGDecoder, AttributesComeFromTheHeaderAlone)
{
    PNGDecoder decoder;
    ImageAttributes a;
    const std::vector<uint8_t>& adam7 = VHGUIFixtures::FixtureBytes("png-adam7.png");
    ASSERT_TRUE(decoder.GetImageAttributes(adam7.data(), adam7.size(), a));
    EXPECT_EQ(a.mWidth, 9);
    EXPECT_EQ(a.mHeight, 9);
    // The header is whole even where the data is not.
    const std::vector<uint8_t>& big = VHGUIFixtures::FixtureBytes("png-over-cap.png");
    // 33 bytes are the 8-byte signature plus the 25-byte IHDR chunk (length 4, type 4, data 13,
    // CRC 4). With 32 the CRC lacks its last byte and the header must be refused.
    ASSERT_TRUE(decoder.GetImageAttributes(big.data(), 33, a));
    EXPECT_EQ(a.mWidth, 5000);
    EXPECT_EQ(a.mHeight, 4000);
    EXPECT_FALSE(decoder.GetImageAttributes(big.data(), 32, a));
    const std::vector<uint8_t>& grey = VHGUIFixtures::FixtureBytes("jpeg-grey.jpg");
    EXPECT_FALSE(decoder.GetImageAttributes(grey.data(), grey.size(), a));
}

TEST(PNGDecoder, EveryCutOfAFileAndAnEmptyOneGiveNull)
{
    const std::vector<uint8_t>& plain = VHGUIFixtures::FixtureBytes("png-plain.png");
    PNGDecoder decoder;
    EXPECT_FALSE(decoder.DecodeRaw(plain.data(), 0));
    EXPECT_FALSE(decoder.DecodeRaw(nullptr, 0));
    // The last 12 bytes of a PNG are its IEND chunk, so the longest cut tried here also lacks the
    // final byte before that chunk.
    for (size_t size = 0; size < plain.size() - 12; ++size)
        EXPECT_FALSE(decoder.DecodeRaw(plain.data(), size)) << size;
}

} // namespace
} // namespace QORAPI
