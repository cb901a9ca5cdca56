/*
 * Provides monotonic time and condition waits with an absolute deadline on that clock, so setting
 * the system time does not disturb them. Conditions passed to WaitUntil should come from
 * InitMonotonicCondition, which selects the matching clock where the platform allows it.
 */
#include "PlatPosixClock.h"

#include <cerrno>
#include <ctime>

namespace PlatPosix {

uint64_t MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

int InitMonotonicCondition(pthread_cond_t* const condition)
{
#ifdef __APPLE__
    // macOS offers relative waits instead of a selectable clock.
    return pthread_cond_init(condition, nullptr);
#else
    pthread_condattr_t attributes;
    int result = pthread_condattr_init(&attributes);
    if (result != 0)
        return result;
    result = pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
    if (result == 0)
        result = pthread_cond_init(condition, &attributes);
    pthread_condattr_destroy(&attributes);
    return result;
#endif
}

int WaitUntil(pthread_cond_t* const condition, pthread_mutex_t* const mutex,
              const uint64_t deadline)
{
    const uint64_t now = MonotonicNanoseconds();
    // A passed deadline returns at once without releasing the mutex, so a deadline of 0 acts as a
    // poll.
    if (now >= deadline)
        return ETIMEDOUT;
#ifdef __APPLE__
    const uint64_t left = deadline - now;
    const timespec relative{static_cast<time_t>(left / 1000000000ull),
                            static_cast<long>(left % 1000000000ull)};
    return pthread_cond_timedwait_relative_np(condition, mutex, &relative);
#else
    // 2500000000 splits into 2 s and 500000000 ns. Since the deadline is absolute, a caller woken
    // early can wait again with the same value.
    const timespec absolute{static_cast<time_t>(deadline / 1000000000ull),
                            static_cast<long>(deadline % 1000000000ull)};
    return pthread_cond_timedwait(condition, mutex, &absolute);
#endif
}

} // namespace PlatPosix
