// Monotonic clock reads and timed condition waits on it (shared by events, threads and timers).
#pragma once

#include <cstdint>
#include <pthread.h>

namespace PlatPosix {

// Monotonic nanoseconds.
uint64_t MonotonicNanoseconds();
// Initialises a condition variable whose timed waits run on the monotonic clock.
int InitMonotonicCondition(pthread_cond_t* condition);
// Waits on the condition until the monotonic deadline (nanoseconds) at the latest; the system's
// result (ETIMEDOUT when the deadline passed).
int WaitUntil(pthread_cond_t* condition, pthread_mutex_t* mutex, uint64_t deadline);

} // namespace PlatPosix
