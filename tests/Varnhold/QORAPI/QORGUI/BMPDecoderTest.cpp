#include "BMPDecoder.h"

#include "AllocationProbe.h"
#include "DecoderCases.h"

#include <gtest/gtest.h>

namespace QORAPI {
namespace {

// The full reader (native pictures) over every BMP fixture.
const DecoderCase kNativeCases[] = {
    {"bmp1.bmp", {0xAABBCC, 0x112233, 0x112233, 0xAABBCC}, 2},
    {"bmp4.bmp", {0x303030, 0xF0F0F0, 0x101010, 0x202020}, 2},
    {"bmp4-wide.bmp", {0x44, 0x55, 0x66, 0x11, 0x22, 0x33}, 3},
    // Sixteen colours in use: the index 200 gives black.
    {"bmp8.bmp", {0x0F1E2D, 0x000000, 0x010203, 0x020406}, 2},
    {"bmp16.bmp", {0xFFFFFF, 0x848484, 0x000000, 0xFF0000}, 2},
    {"bmp16-565.bmp", {0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF}, 2},
    {"bmp24.bmp", {0x131211, 0x232221, 0x030201, 0x060504}, 2},
    {"bmp24-topdown.bmp", {0x030201, 0x060504, 0x131211, 0x232221}, 2},
    {"bmp32.bmp", {0xA0B0C0, 0xFFFFFF, 0x010203, 0x040506}, 2},
    {"bmp24-size0.bmp", {}},
    {"bmp24-2gb.bmp", {}},
    {"bmp24-huge.bmp", {}},
    {"bmp8-short-palette.bmp", {}},
};

// The raw reader: 24 bits as 32-bit words, 8 and 4 bits as palette pictures; it ignores the
// file-size field, and takes neither 1, 16 nor 32 bits.
const DecoderCase kRawCases[] = {
    {"bmp1.bmp", {}},
    {"bmp4.bmp", {0x303030, 0xF0F0F0, 0x101010, 0x202020}, 2, 0},
    {"bmp4-wide.bmp", {0x44, 0x55, 0x66, 0x11, 0x22, 0x33}, 3, 0},
    {"bmp8.bmp", {0x0F1E2D, 0x000000, 0x010203, 0x020406}, 2, 0},
    {"bmp16.bmp", {}},
    {"bmp16-565.bmp", {}},
    {"bmp32.bmp", {}},
    {"bmp24.bmp", {0x131211, 0x232221, 0x030201, 0x060504}, 2, 0},
    {"bmp24-topdown.bmp", {0x030201, 0x060504, 0x131211, 0x232221}, 2, 0},
    {"bmp24-size0.bmp", {0x131211, 0x232221, 0x030201, 0x060504}, 2, 0},
    {"bmp24-2gb.bmp", {0x131211, 0x232221, 0x030201, 0x060504}, 2, 0},
    {"bmp24-huge.bmp", {}},
    {"bmp8-short-palette.bmp", {}},
};

class BMPNative : public testing::TestWithParam<DecoderCase>
{};
class BMPRaw : public testing::TestWithParam<DecoderCase>
{};

TEST_P(BMPNative, DecodesToItsPixelsOrNull)
{
    const DecoderCase& c = GetParam();
    const std::vector<uint8_t>& bytes = FixtureOf(c);
    BMPDecoder decoder;
    const AllocationProbe probe;
    ExpectNative(c, decoder.Decode(nullptr, bytes.data(), bytes.size()));
    // No header makes the reader allocate much more than its file holds; the probe does see the
    // picture's own pixels.
    EXPECT_LT(probe.Largest(), bytes.size() + 4096) << c.mFixture;
    EXPECT_GE(probe.Largest(), c.mPixels.size() * 4) << c.mFixture;
}

TEST_P(BMPRaw, DecodesToItsPixelsOrNull)
{
    const DecoderCase& c = GetParam();
    const std::vector<uint8_t>& bytes = FixtureOf(c);
    BMPDecoder decoder;
    const AllocationProbe probe;
    ExpectRaw(c, decoder.DecodeRaw(bytes.data(), bytes.size()));
    EXPECT_LT(probe.Largest(), bytes.size() + 4096) << c.mFixture;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BMPNative, testing::ValuesIn(kNativeCases));
INSTANTIATE_TEST_SUITE_P(Fixtures, BMPRaw, testing::ValuesIn(kRawCases));

TEST(BMPDecoder, AttributesReportTheHeightsAbsoluteValueAndRefuseOtherFiles)
{
    BMPDecoder decoder;
    ImageAttributes a;
    const std::vector<uint8_t>& topDown = VHGUIFixtures::FixtureBytes("bmp24-topdown.bmp");
    ASSERT_TRUE(decoder.GetImageAttributes(topDown.data(), topDown.size(), a));
    EXPECT_EQ(a.mWidth, 2);
    EXPECT_EQ(a.mHeight, 2);
    const std::vector<uint8_t>& qri = VHGUIFixtures::FixtureBytes("qri-alpha.qri");
    EXPECT_FALSE(decoder.GetImageAttributes(qri.data(), qri.size(), a));
    // A header cut short throws inside and answers false.
    EXPECT_FALSE(decoder.GetImageAttributes(topDown.data(), 16, a));
}

TEST(BMPDecoder, EveryCutOfAPictureGivesNullAndADuplicateIsAFreshBMPDecoder)
{
    const std::vector<uint8_t>& bytes = VHGUIFixtures::FixtureBytes("bmp24.bmp");
    BMPDecoder decoder;
    for (size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_FALSE(decoder.Decode(nullptr, bytes.data(), n)) << n;
        EXPECT_FALSE(decoder.DecodeRaw(bytes.data(), n)) << n;
    }
    ImageDecoder* const copy = decoder.Duplicate();
    EXPECT_NE(dynamic_cast<BMPDecoder*>(copy), nullptr);
    EXPECT_TRUE(copy->DecodeRaw(bytes.data(), bytes.size()));
    delete copy;
}

} // namespace
} // namespace QORAPI
