// The renderer's clocks: the monotonic clock in seconds that paces frames, and the sleep of its
// threads (0 yields the processor). Both go through one pair of functions so that tests drive
// time instead of waiting for it; the defaults are the steady clock and PlatSleep.
#pragma once

#include <cstdint>

typedef double (*RTSMonotonicFunction)();
typedef void (*RTSSleepFunction)(uint32_t milliseconds);

// The steady clock in nanoseconds divided by 1e9, or the installed clock.
double RTSMonotonicSeconds();
void RTSSleep(uint32_t milliseconds);
// Installs a clock and a sleep; null goes back to the default of each.
void RTSSetClock(RTSMonotonicFunction clock, RTSSleepFunction sleep);
