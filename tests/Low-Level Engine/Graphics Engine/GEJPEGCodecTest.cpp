/*
 * Encodes small synthetic images in memory, decodes them again and checks result codes, sizes and
 * samples. Decode gathers the decoder's output parameters into one value, and Gradient supplies
 * samples that vary across the image. The tests cover a single-component stream, a refused
 * component count, and streams cut short in the scan or in the header.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "GEJPEGCodec.h"

namespace {

struct Decoded
{
    ESResult mResult = keseOK;
    std::vector<uint8_t> mRgb;
    unsigned long mWidth = 0;
    unsigned long mHeight = 0;
    unsigned long mComponents = 0;
};

Decoded Decode(const std::vector<uint8_t>& bytes, const size_t size)
{
    Decoded d;
    size_t consumed = 0;
    // Stale samples put in before the call: the header cuts below expect an empty vector, so the
    // decoder has to clear what it is given.
    d.mRgb = {1, 2, 3};
    d.mResult =
        GEDecodeJPEG(bytes.data(), size, d.mRgb, d.mWidth, d.mHeight, d.mComponents, consumed);
    return d;
}

// Samples are interleaved by pixel. With side 32 and three components the largest is 31 * 4 + 31 *
// 2 = 186, so no value wraps in its byte.
std::vector<uint8_t> Gradient(const unsigned long side, const unsigned long components)
{
    std::vector<uint8_t> samples;
    for (unsigned long y = 0; y < side; ++y)
        for (unsigned long x = 0; x < side; ++x)
            for (unsigned long c = 0; c < components; ++c)
                samples.push_back(static_cast<uint8_t>(x * 4 + y * c));
    return samples;
}

TEST(GEJPEGCodecTest, GreyStreamsHaveOneComponentAndComeOutInAllThreeChannels)
{
    std::vector<uint8_t> grey;
    ASSERT_EQ(GEEncodeJPEG(std::vector<uint8_t>(64, 0x80).data(), 8, 8, 90, grey, 1), keseOK);
    const Decoded d = Decode(grey, grey.size());
    ASSERT_EQ(d.mResult, keseOK);
    EXPECT_EQ(d.mComponents, 1u);
    EXPECT_EQ(d.mRgb, std::vector<uint8_t>(64 * 3, 0x80));
    std::vector<uint8_t> none;
    EXPECT_EQ(GEEncodeJPEG(grey.data(), 8, 8, 90, none, 2), keseBadData);
    EXPECT_TRUE(none.empty());
}

TEST(GEJPEGCodecTest, AStreamCutInItsScanIsBadDataWithItsRowsKept)
{
    std::vector<uint8_t> stream;
    ASSERT_EQ(GEEncodeJPEG(Gradient(32, 3).data(), 32, 32, 90, stream), keseOK);
    const Decoded whole = Decode(stream, stream.size());
    ASSERT_EQ(whole.mResult, keseOK);
    // 0xFF 0xDA is JPEG's start-of-scan marker. The offset kept is the one just after it, at least
    // 2, so 0 can stand for "not found".
    size_t scan = 0;
    for (size_t i = 0; i + 1 < stream.size() && scan == 0; ++i)
        if (stream[i] == 0xFF && stream[i + 1] == 0xDA)
            scan = i + 2;
    ASSERT_NE(scan, 0u);
    const Decoded cut = Decode(stream, scan + (stream.size() - scan) / 2);
    EXPECT_EQ(cut.mResult, keseBadData);
    EXPECT_EQ(cut.mWidth, 32u);
    EXPECT_EQ(cut.mHeight, 32u);
    ASSERT_EQ(cut.mRgb.size(), 32u * 32 * 3);
    // The first row came before the cut (the library's upsampling may blend in a little of the
    // completed part).
    for (size_t i = 0; i < 32 * 3; ++i)
        EXPECT_NEAR(cut.mRgb[i], whole.mRgb[i], 8) << i;
    // Cut inside the header: nothing to keep.
    for (const size_t size : {size_t{0}, size_t{2}, size_t{30}}) {
        const Decoded header = Decode(stream, size);
        EXPECT_EQ(header.mResult, keseBadData) << size;
        EXPECT_TRUE(header.mRgb.empty()) << size;
        EXPECT_EQ(header.mWidth, 0u) << size;
    }
}

} // namespace
