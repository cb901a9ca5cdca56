// Clocks, sleeping, calendar time and timers served by one timer thread.
#pragma once

#include <cstdint>

struct PlatEvent;

// Local calendar time, fields in the order of the Windows record.
struct PlatLocalTime
{
    uint16_t year;
    uint16_t month;     // 1 to 12
    uint16_t dayOfWeek; // 0 Sunday to 6 Saturday
    uint16_t day;       // 1 to 31
    uint16_t hour;
    uint16_t minute;
    uint16_t second; // 0 to 59 (a leap second reads 59)
    uint16_t millisecond;
};

typedef void (*PlatTimerCallback)(void* argument);

// Monotonic milliseconds (wraps after about 49.7 days).
uint32_t PlatTimeMilliseconds();
uint64_t PlatTimeMilliseconds64();
// 1,000,000,000 ticks per second.
uint64_t PlatCounterFrequency();
// Monotonic nanoseconds.
uint64_t PlatCounterTicks();
// The processor time the calling thread has used, in nanoseconds (measurements only).
uint64_t PlatThreadCPUNanoseconds();
// 0 yields the processor.
void PlatSleep(uint32_t milliseconds);
uint32_t PlatTimeBeginPeriod(uint32_t resolution);
void PlatTimeEndPeriod(uint32_t resolution);
void PlatGetLocalTime(PlatLocalTime* time);
// 100-nanosecond units since 1601-01-01 00:00 UTC.
uint64_t PlatTimeWallClock100ns();

// One-shot or repeating timers on the timer thread; the first firing is one period after the
// start (0 ms means 1 ms). Timer id, or 0.
uint32_t PlatTimerStartCallback(uint32_t milliseconds, int repeating, PlatTimerCallback callback,
                                void* argument);
uint32_t PlatTimerStartEvent(uint32_t milliseconds, int repeating, PlatEvent* event);
// 1 when a timer of that id was removed, 0 when there was none. When the timer's callback is
// running on the timer thread, waits until it has returned (except on the timer thread itself),
// so nothing of the timer runs after the stop returns.
int PlatTimerStop(uint32_t timerId);
