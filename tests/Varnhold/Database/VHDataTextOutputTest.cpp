// The images of the compile benchmark's inputs, pinned by checksum: a faster compiler must give
// exactly the same bytes.
#include "VHDataText.h"
#include "VHDataTextSamples.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Xors each byte in before multiplying, the FNV-1a order, and relies on unsigned wraparound at 64
// bits. The result depends on byte order, and empty input returns the starting value unchanged.
std::uint64_t Fnv1a(const std::vector<uint8_t>& data)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (uint8_t byte : data) {
        hash = (hash ^ byte) * 1099511628211ull;
    }
    return hash;
}

} // namespace

TEST(VHDataTextOutput, BenchmarkInputsGiveTheSameImages)
{
    struct Case
    {
        const char* mTable;
        std::string mText;
        size_t mLength;
        std::uint64_t mChecksum;
    };
    // Both lengths are a 4-byte row count plus fixed-size records: 65536 * 232 + 4 = 15204356 and
    // 2000 * 1948 + 4 = 3896004. A changed row count changes both the length and the checksum.
    const Case cases[] = {
        {"dbgfxeffects", VHDataTextSamples::EffectsCsv(65536), 15204356, 0x5040d0c54184c617ull},
        {"dbobjects", VHDataTextSamples::UnitClassYaml(2000), 3896004, 0x3cfb61416c9e5fd3ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mTable);
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(VHDataText::Compile(c.mTable, c.mText.data(), c.mText.size(), image, error))
            << error;
        EXPECT_EQ(image.size(), c.mLength);
        EXPECT_EQ(Fnv1a(image), c.mChecksum);
    }
}
