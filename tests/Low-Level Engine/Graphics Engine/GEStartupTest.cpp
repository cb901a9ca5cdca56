/*
 * Checks that start-up fills the shared list GERasterizer::sRasterizers, that a second start-up
 * adds nothing to it, and that shutdown empties both the list and the wrappers. A small display
 * plug-in defined here hands out its rasterizer through a table of named functions. The list and
 * the plug-in registration outlive a single test, so each test ends its start-up with a shutdown.
 */
#include <gtest/gtest.h>

#include "GERasterizer.h"
#include "GEStartup.h"
#include "GXDisplay.h"
#include "PIMPlugins.h"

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

// A display plug-in of the test's whose validity the test sets.
bool sDisplayValid = false;

const UString& DisplayName()
{
    static const UString name("Test Display");
    return name;
}

unsigned long DisplayType()
{
    return kPIMTypeRasterizer;
}

bool DisplayValid()
{
    return sDisplayValid;
}

void* DisplayRasterizer()
{
    // Static, so the returned address stays good after the call and is the same at each request.
    static GERasterizer rasterizer(UString("Test"));
    return &rasterizer;
}

const PIMEntry kDisplayEntries[] = {
    PIM_ENTRY("PIMGetName", DisplayName),
    PIM_ENTRY("PIMGetType", DisplayType),
    PIM_ENTRY("PIMIsValid", DisplayValid),
    PIM_ENTRY("RPIMGetRasterizer", DisplayRasterizer),
    {nullptr, nullptr},
};
const PIMPlugin kDisplay = {"Test Display.dll", kDisplayEntries};

TEST(GEStartup, ARegisteredDisplayStaysOnlyWhileItIsValid)
{
    for (const bool valid : {true, false}) {
        // DisplayValid reads this flag when it is called, so it has to be set before start-up.
        sDisplayValid = valid;
        ASSERT_EQ(PIMModule::RegisterPlugin(&kDisplay), keseOK);
        ASSERT_EQ(GEInitialize(), keseOK);
        ASSERT_EQ(GERasterizer::sRasterizers.size(), 1u);
        // One rasterizer is expected in both rounds, so only its name tells them apart: in the
        // false round it must be another than "Test".
        EXPECT_EQ(GERasterizer::sRasterizers.front()->GetName() == UString("Test"), valid)
            << "valid " << valid;
        GEShutdown(true);
    }
    // Registers the headless display again for tests that run later in the same process.
    PIMModule::RegisterPlugin(&gPIMPluginHeadlessDisplay);
}

} // namespace
