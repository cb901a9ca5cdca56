// A counter driven by the test: the time manager reads it instead of the platform clock.
#pragma once

#include <atomic>
#include <cstdint>

#include "TMTime.h"

class TMTestClock
{
public:
    explicit TMTestClock(uint64_t startNanoseconds = 5000000000ull)
    {
        sNow = startNanoseconds;
        TMSetCounterFunction(Now);
    }
    ~TMTestClock() { TMSetCounterFunction(nullptr); }

    void SetMilliseconds(uint64_t milliseconds) { sNow = milliseconds * 1000000ull; }
    void AdvanceMilliseconds(uint64_t milliseconds) { sNow += milliseconds * 1000000ull; }
    void AdvanceMicroseconds(uint64_t microseconds) { sNow += microseconds * 1000ull; }
    uint64_t Nanoseconds() const { return sNow; }

private:
    static uint64_t Now() { return sNow.load(); }
    static inline std::atomic<uint64_t> sNow{0};
};
