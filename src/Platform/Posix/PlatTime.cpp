/*
 * Answers time questions from the POSIX clocks and keeps no state between calls. Tick counts and
 * milliseconds share one monotonic reading and suit durations. The calendar and 100-nanosecond
 * values follow the real-time clock, which can be set back or forward.
 */
#include "PlatTime.h"

#include "PlatPosixClock.h"

#include <cerrno>
#include <ctime>
#include <sched.h>
#include <sys/time.h>

namespace {

constexpr uint64_t kNanosecondsPerSecond = 1000000000ull;
// 100-nanosecond units from 1601-01-01 to 1970-01-01.
constexpr uint64_t kUnixEpochIn100ns = 116444736000000000ull;

} // namespace

// The cast keeps the low 32 bits, so take differences in uint32_t: from 4294967290 to 10 is 16 ms,
// across the wrap.
uint32_t PlatTimeMilliseconds()
{
    return static_cast<uint32_t>(PlatPosix::MonotonicNanoseconds() / 1000000ull);
}

uint64_t PlatTimeMilliseconds64()
{
    return PlatPosix::MonotonicNanoseconds() / 1000000ull;
}

uint64_t PlatCounterFrequency()
{
    return kNanosecondsPerSecond;
}

uint64_t PlatCounterTicks()
{
    return PlatPosix::MonotonicNanoseconds();
}

uint64_t PlatThreadCPUNanoseconds()
{
    timespec used{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used) != 0)
        return 0;
    return static_cast<uint64_t>(used.tv_sec) * kNanosecondsPerSecond +
           static_cast<uint64_t>(used.tv_nsec);
}

void PlatSleep(const uint32_t milliseconds)
{
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    timespec left{static_cast<time_t>(milliseconds / 1000),
                  static_cast<long>(milliseconds % 1000) * 1000000L};
    // A signal ends nanosleep early with the remainder in left, so the loop sleeps only the rest;
    // any other error ends it.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

uint32_t PlatTimeBeginPeriod(const uint32_t resolution)
{
    return resolution;
}

void PlatTimeEndPeriod(uint32_t) {}

void PlatGetLocalTime(PlatLocalTime* const time)
{
    if (time == nullptr)
        return;
    timeval now{};
    gettimeofday(&now, nullptr);
    const time_t seconds = now.tv_sec;
    tm local{};
    localtime_r(&seconds, &local);
    // tm counts years from 1900 and months from 0: 124 and 0 mean January 2024.
    time->year = static_cast<uint16_t>(local.tm_year + 1900);
    time->month = static_cast<uint16_t>(local.tm_mon + 1);
    time->dayOfWeek = static_cast<uint16_t>(local.tm_wday);
    time->day = static_cast<uint16_t>(local.tm_mday);
    time->hour = static_cast<uint16_t>(local.tm_hour);
    time->minute = static_cast<uint16_t>(local.tm_min);
    time->second = static_cast<uint16_t>(local.tm_sec > 59 ? 59 : local.tm_sec);
    time->millisecond = static_cast<uint16_t>(now.tv_usec / 1000);
}

uint64_t PlatTimeWallClock100ns()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // One second after the start of 1970 gives 10000000 + 116444736000000000.
    return static_cast<uint64_t>(now.tv_sec) * 10000000ull +
           static_cast<uint64_t>(now.tv_nsec) / 100ull + kUnixEpochIn100ns;
}
