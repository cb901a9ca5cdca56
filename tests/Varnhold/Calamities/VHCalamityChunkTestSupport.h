// The saved game's calamity chunk for the calamity tests (the chunk lives in the game library,
// which the model's benchmarks do not link, so it stays out of VHCalamityTestSupport.h).
#pragma once

#include <vector>

#include "VHCalamityTestSupport.h"
#include "VHPCalamityHelper.h"

namespace VHCalamityTest {

// The calamity chunk of the running game as saved at a version (minor 231, the current one,
// unless told).
inline std::vector<uint8_t> SavedChunk(unsigned long minor = 231)
{
    VHPCalamityHelper helper;
    FSMemoryFile file(256, true, 1);
    EXPECT_EQ(helper.Save(0, minor, file), keseOK);
    return Bytes(file);
}

} // namespace VHCalamityTest
