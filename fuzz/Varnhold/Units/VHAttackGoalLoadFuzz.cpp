// A saved attack goal read from any bytes: the first byte picks the kind (attack unit or attack
// ground), the rest is the goal's record at the newest version. A goal that loads saves again, and
// what it saves loads and saves once more to the same bytes.
#include <cstddef>
#include <cstdint>

#include "VHGoalLoadFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const unsigned char kind = (data[0] & 1) != 0 ? kVHGoalAttackGround : kVHGoalAttackUnit;
    VHFuzz::GoalRoundTrip(kind, data + 1, size - 1);
    return 0;
}
