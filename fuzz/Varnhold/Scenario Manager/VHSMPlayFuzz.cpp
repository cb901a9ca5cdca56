// A scenario manager's chunk from any bytes, loaded and then played: byte 0 chooses the chunk's
// minor version as scenario_record does (bits 2 and 3: 200, 205, 231), the rest is the chunk. It is
// loaded into the manager of the scenario tests' world (an island, four players, units of five
// classes, two towns) and updated 40 times at 500 ms ticks, so that its triggers evaluate their
// conditions and run their effects on the world with whatever numbers the file holds; then it is
// saved. A chunk loads or fails with a result; one that loads plays and saves without undefined
// behaviour (a clock or delay beyond a game's reach is refused at the load).
#include <cstdint>
#include <cstring>

#include "FSMemoryFile.h"
#include "VHSMTestWorld.h"
#include "VHScenarioManager.h"

namespace {

constexpr unsigned long kMinors[3] = {200, 205, 231};
constexpr int kUpdates = 40;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const unsigned long minor = kMinors[(data[0] >> 2) % 3];
    VHSMTest::ScenarioWorld world;
    world.mPath.mSimulation.mTickLength = 500;
    VHScenarioManager& manager = world.Manager();
    unsigned char* const buffer = new unsigned char[size];
    if (size > 1)
        std::memcpy(buffer, data + 1, size - 1);
    FSMemoryFile file(buffer, static_cast<unsigned long>(size - 1), 64, true);
    if (manager.Load(0, minor, file) != keseOK)
        return 0;
    for (int tick = 0; tick < kUpdates; ++tick)
        manager.Update();
    FSMemoryFile out(64, true, 64);
    manager.Save(0, 231, out);
    return 0;
}
