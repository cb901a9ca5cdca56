/*
 * Decodes TGA fixtures and compares the result with listed pixels, or with null for input that
 * must be turned down. The parameterised test runs each row of the case table through DecodeRaw
 * and Decode and bounds what the first may allocate. The tests after it cover the header check,
 * cut data and the place where a shared reader stops.
 */
#include "TGADecoder.h"

#include "AllocationProbe.h"
#include "DecoderCases.h"
#include "FileReader.h"

#include <gtest/gtest.h>

namespace QORAPI {
namespace {

// An empty pixel list means that decoding must answer null. In the 16-bit rows a full five-bit
// channel becomes 31 << 3 = 0xF8, not 0xFF.
const DecoderCase kCases[] = {
    // The packet 0x81: one value repeated for two opaque pixels.
    {"tga24-rle.tga", {0xFF302010, 0xFF302010}, 2, 1},
    {"tga16.tga", {0xFFF8F8F8, 0x00F8F8F8}, 2, 1},
    {"tga16-clear.tga", {0x00F8F8F8, 0x00000000}, 2, 0},
    {"tga-grey.tga", {}},
    // Descriptor bit 5 clear: the first stored row is at the bottom.
    {"tga24-bottom.tga", {0xFF060504, 0xFF030201}, 1, 1},
    {"tga8-map.tga", {0xFF665544, 0xFF332211}, 2, 1},
    {"tga32.tga", {0x7F030201, 0x80060504}, 2, 1},
    {"tga24-rle-huge.tga", {}},
};

class TGARaw : public testing::TestWithParam<DecoderCase>
{};

TEST_P(TGARaw, DecodesToItsPixelsOrNullWithoutALargeAllocation)
{
    const DecoderCase& c = GetParam();
    const std::vector<uint8_t>& bytes = FixtureOf(c);
    TGADecoder decoder;
    const AllocationProbe probe;
    ExpectRaw(c, decoder.DecodeRaw(bytes.data(), bytes.size()));
    // The limit grows with the input and not with the size a header claims, and it is checked
    // before Decode makes its own image.
    EXPECT_LT(probe.Largest(), bytes.size() + 4096) << c.mFixture;
    const SmartPtr<NativeImage> native = decoder.Decode(nullptr, bytes.data(), bytes.size());
    EXPECT_EQ(static_cast<bool>(native), !c.mPixels.empty()) << c.mFixture;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, TGARaw, testing::ValuesIn(kCases));

TEST(TGADecoder, TheHeaderCheckThrowsWithAnEmptyMessageAndTheEntryPointsAnswerNull)
{
    const std::vector<uint8_t>& grey = VHGUIFixtures::FixtureBytes("tga-grey.tga");
    FileReader reader(grey.data(), grey.size());
    TGAHeader header;
    try {
        TGA_ReadHeader(reader, header);
        ADD_FAILURE() << "a grey picture was taken";
    } catch (const FileReaderException& e) {
        EXPECT_STREQ(e.what(), "");
    }
    TGADecoder decoder;
    ImageAttributes a;
    EXPECT_FALSE(decoder.GetImageAttributes(grey.data(), grey.size(), a));
    const std::vector<uint8_t>& rle = VHGUIFixtures::FixtureBytes("tga24-rle.tga");
    ASSERT_TRUE(decoder.GetImageAttributes(rle.data(), rle.size(), a));
    EXPECT_EQ(a.mWidth, 2);
    EXPECT_EQ(a.mHeight, 1);
    // Every cut of the data ends early: null, never an exception.
    for (size_t n = 0; n < rle.size(); ++n)
        EXPECT_FALSE(decoder.DecodeRaw(rle.data(), n)) << n;
}

TEST(TGADecoder, AReaderIsLeftJustAfterThePicture)
{
    std::vector<uint8_t> two = VHGUIFixtures::FixtureBytes("tga24-rle.tga");
    const std::vector<uint8_t>& second = VHGUIFixtures::FixtureBytes("tga32.tga");
    // Taken before the second picture is appended, while the size is still that of the first
    // alone.
    const size_t first = two.size();
    two.insert(two.end(), second.begin(), second.end());
    FileReader reader(two.data(), two.size());
    TGADecoder decoder;
    ASSERT_TRUE(decoder.DecodeRaw(reader));
    // The next decode starts from here, so one byte too many or too few would spoil the second
    // header.
    EXPECT_EQ(reader.pos(), first);
    const SmartPtr<RawImage> next = decoder.DecodeRaw(reader);
    ASSERT_TRUE(next);
    EXPECT_EQ(WordsOf(*next), (std::vector<uint32_t>{0x7F030201, 0x80060504}));
}

} // namespace
} // namespace QORAPI
