// The interface's font caches are the program's until its shut-down gives them back; the test
// program gives them back after its last test, as the shut-down does, so that the fonts the
// message boxes and labels made are not reported as lost.
#include <gtest/gtest.h>

#include "UIFontTable.h"

namespace {

class VHFontCacheRelease : public testing::Environment
{
public:
    void TearDown() override { UIFontTable::DeleteAll(); }
};

testing::Environment* const gFontCacheRelease =
    testing::AddGlobalTestEnvironment(new VHFontCacheRelease());

} // namespace
