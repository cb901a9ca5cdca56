/*
 * Reads the time and sleeps through two atomic function pointers that can be swapped while other
 * threads run. Each call loads its pointer once and tests that copy, so a pointer cleared in
 * between is never called as null.
 */
#include "RTSClock.h"

#include <atomic>
#include <chrono>

#include "PlatTime.h"

namespace {

std::atomic<RTSMonotonicFunction> sClock{nullptr};
std::atomic<RTSSleepFunction> sSleep{nullptr};

} // namespace

double RTSMonotonicSeconds()
{
    if (const RTSMonotonicFunction clock = sClock.load())
        return clock();
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) /
           1e9;
}

void RTSSleep(const uint32_t milliseconds)
{
    if (const RTSSleepFunction sleep = sSleep.load())
        sleep(milliseconds);
    else
        PlatSleep(milliseconds);
}

void RTSSetClock(const RTSMonotonicFunction clock, const RTSSleepFunction sleep)
{
    sClock.store(clock);
    sSleep.store(sleep);
}
