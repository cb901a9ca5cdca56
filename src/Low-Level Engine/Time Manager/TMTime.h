// The engine's clocks: milliseconds (32-bit, wrapping) and microseconds from the monotonic counter,
// and the local calendar time.
#pragma once

#include <cstdint>

#include "ESResult.h"

struct TMTime
{
    unsigned long mMonth; // 0 to 11, January 0
    unsigned long mDay;   // 1 to 31
    unsigned long mYear;
    unsigned long mHour;
    unsigned long mMinute;
    unsigned long mSecond;
};

// Starts the clock resolution, computes the tick rates and registers TMShutdown. keseOK.
ESResult TMInitialize();
void TMShutdown(bool normalEnd);

// Milliseconds since an arbitrary origin; differences in unsigned 32-bit arithmetic survive the wrap.
uint32_t TMGetTime();
int64_t TMGetMicroTime();
void TMGetTimeOfDay(TMTime& time);

// The counter the clocks and polls read, in ticks of TMGetCounterFrequency per second. Tests give a
// counter of their own (null restores the platform counter), so that time is driven, not waited for.
typedef uint64_t (*TMCounterFunction)();
void TMSetCounterFunction(TMCounterFunction counter);
uint64_t TMGetCounterTicks();
uint64_t TMGetCounterFrequency();
