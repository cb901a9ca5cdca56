#include <gtest/gtest.h>

#include "GERasterizer.h"
#include "GEStartup.h"

namespace {

TEST(GEStartup, InitializingTwiceBindsEachValidPluginOnce)
{
    ASSERT_EQ(GEInitialize(), keseOK);
    const size_t first = GERasterizer::sRasterizers.size();
    ASSERT_GE(first, 1u);
    EXPECT_EQ(GERasterizerWrapperCount(), first);
    ASSERT_EQ(GEInitialize(), keseOK);
    EXPECT_EQ(GERasterizer::sRasterizers.size(), first);
    EXPECT_EQ(GERasterizerWrapperCount(), first);
    GEShutdown(true);
    EXPECT_TRUE(GERasterizer::sRasterizers.empty());
    EXPECT_EQ(GERasterizerWrapperCount(), 0u);
}

} // namespace
