// The one clock of the online-service library: milliseconds of the platform's monotonic clock,
// with a test seam (an offset added to it, or a replacement clock) so that the wrap of the 32-bit
// millisecond clock, the cache purge and renewal timers can be driven without waiting.
#pragma once

#include <cstdint>

namespace QORAPI {

// 64-bit milliseconds (the platform's clock, plus the offset, or the replacement clock).
uint64_t QORClockMilliseconds64();
// The low 32 bits, on which the library computes elapsed times in wrap-around arithmetic.
uint32_t QORClockMilliseconds();
// Elapsed milliseconds since a 32-bit start time, in wrap-around arithmetic.
inline uint32_t QORClockElapsed(uint32_t start)
{
    return QORClockMilliseconds() - start;
}

// Test seam: an offset added to the platform clock, or a replacement clock (null: the platform).
void QORClockSetOffset(int64_t milliseconds);
typedef uint64_t (*QORClockFunction)();
void QORClockSetReplacement(QORClockFunction clock);

} // namespace QORAPI
