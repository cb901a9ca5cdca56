// The map page's values: its 25 sizes in order, and renewed seeds that lie in 0 to 1000000 and
// follow the editor's seed.
#include <gtest/gtest.h>

#include "VHSEAPaint.h"
#include "VHUIFSEMapValues.h"

TEST(VHUIFSEMapValuesTest, TheSizesRiseFrom15To400AndEverySeedLiesInItsRange)
{
    ASSERT_EQ(kVHSEMapSizeCount, 25);
    EXPECT_EQ(kVHSEMapSizes[0], 15);
    EXPECT_EQ(kVHSEMapSizes[24], 400);
    for (long i = 1; i < kVHSEMapSizeCount; ++i)
        EXPECT_LT(kVHSEMapSizes[i - 1], kVHSEMapSizes[i]);
    for (const uint32_t editorSeed : {0u, 1u, 12345u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        VHSESetEditorSeed(true, editorSeed);
        const uint32_t seed = VHSERenewRandomSeed();
        EXPECT_LE(seed, kVHSELargestSeed) << editorSeed;
        EXPECT_EQ(VHSERenewRandomSeed(), seed) << editorSeed;
    }
    VHSESetEditorSeed(true, 1);
    const uint32_t one = VHSERenewRandomSeed();
    VHSESetEditorSeed(true, 2);
    EXPECT_NE(VHSERenewRandomSeed(), one);
    VHSESetEditorSeed(false);
}
