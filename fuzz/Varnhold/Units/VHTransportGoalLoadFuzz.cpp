// A saved loading or unload goal read from any bytes: the first byte picks the kind (load a
// transport, unload a transport, load a garrison), the rest is the goal's record at the newest
// version. The saved ids are not repaired, so a goal writes no units again: the record it writes
// is the one that must round-trip.
#include <cstddef>
#include <cstdint>

#include "VHGoalLoadFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const unsigned char kinds[] = {kVHGoalLoadTransport, kVHGoalUnloadTransport,
                                   kVHGoalLoadGarrison};
    VHFuzz::GoalRoundTrip(kinds[data[0] % 3], data + 1, size - 1);
    return 0;
}
