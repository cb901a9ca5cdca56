/*
 * Runs the decoder over whole and damaged fixtures, then reads image attributes alone. Each case
 * goes through both DecodeRaw and Decode, and an empty pixel list in the table means that both
 * must give null.
 */
#include "QRIDecoder.h"

#include "AllocationProbe.h"
#include "DecoderCases.h"

#include <gtest/gtest.h>

namespace QORAPI {
namespace {

// Pixel i of the fixtures: blue i, green 0x40 + i, red 0x80 + i, alpha 0x10 x i.
const DecoderCase kCases[] = {
    {"qri-alpha.qri", {0x00804000, 0x10814101, 0x20824202, 0x30834303}, 2, 1},
    {"qri-opaque.qri", {0x00804000, 0x10814101, 0x20824202, 0x30834303}, 2, 0},
    {"qri-short.qri", {}},
    {"qri-negative.qri", {}},
    {"qri-wide.qri", {}},
};

class QRIRaw : public testing::TestWithParam<DecoderCase>
{};

TEST_P(QRIRaw, DecodesToItsPixelsOrNullWithoutALargeAllocation)
{
    const DecoderCase& c = GetParam();
    const std::vector<uint8_t>& bytes = FixtureOf(c);
    QRIDecoder decoder;
    const AllocationProbe probe;
    ExpectRaw(c, decoder.DecodeRaw(bytes.data(), bytes.size()));
    // The limit follows the file's length, not the size its header claims: 70000 x 1 pixels at
    // four bytes each would be 280,000 bytes. It is checked before Decode, so the native image's
    // allocations do not count.
    EXPECT_LT(probe.Largest(), bytes.size() + 4096) << c.mFixture;
    // The native form goes through the same reader.
    const SmartPtr<NativeImage> native = decoder.Decode(nullptr, bytes.data(), bytes.size());
    EXPECT_EQ(static_cast<bool>(native), !c.mPixels.empty()) << c.mFixture;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, QRIRaw, testing::ValuesIn(kCases));

TEST(QRIDecoder, AttributesReadTheHeaderOnly)
{
    QRIDecoder decoder;
    ImageAttributes a;
    const std::vector<uint8_t>& wide = VHGUIFixtures::FixtureBytes("qri-wide.qri");
    ASSERT_TRUE(decoder.GetImageAttributes(wide.data(), 16, a));
    // 70000 needs more than 16 bits; cut to 16 it would read 4464.
    EXPECT_EQ(a.mWidth, 70000);
    EXPECT_EQ(a.mHeight, 1);
    const std::vector<uint8_t>& bmp = VHGUIFixtures::FixtureBytes("bmp24.bmp");
    EXPECT_FALSE(decoder.GetImageAttributes(bmp.data(), bmp.size(), a));
    EXPECT_FALSE(decoder.DecodeRaw(bmp.data(), bmp.size()));
}

} // namespace
} // namespace QORAPI
