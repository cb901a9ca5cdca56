/*
 * Turns raw counter ticks into milliseconds and microseconds, and copies the platform's local
 * calendar time into a TMTime. The tick rates come from the counter frequency, worked out by
 * TMInitialize or else by the first clock reading, and are handed on to TMPoll, which divides by
 * them itself. Clocks and polls both take their ticks from TMGetCounterTicks, so a replaced
 * counter drives them together.
 */
#include "TMTime.h"

#include <atomic>

#include "PlatTime.h"
#include "TMPoll.h"
#include "UShutdown.h"

namespace {

std::atomic<TMCounterFunction> gCounterFunction{nullptr};
std::atomic<int64_t> gTicksPerMillisecond{0};
std::atomic<float> gTicksPerMicrosecond{0.0f};
std::atomic<bool> gTimeManagerInitialized{false};

// Counter frequency x 1e-6 in single precision, as the clock has always computed it.
const float kMicrosecondScale = 9.999999974752427e-7f;

void ComputeRates()
{
    const uint64_t frequency = TMGetCounterFrequency();
    gTicksPerMillisecond.store(static_cast<int64_t>(frequency / 1000));
    gTicksPerMicrosecond.store(static_cast<float>(frequency) * kMicrosecondScale);
    TMPoll::sCounterFrequency[0] = static_cast<int64_t>(frequency / 1000);
    TMPoll::sCounterFrequency[1] = static_cast<int64_t>(frequency / 1000000);
}

int64_t TicksPerMillisecond()
{
    int64_t ticks = gTicksPerMillisecond.load();
    // Zero means the rates are not computed yet, so the clocks also work before TMInitialize has
    // run.
    if (ticks == 0) {
        ComputeRates();
        ticks = gTicksPerMillisecond.load();
    }
    return ticks;
}

} // namespace

ESResult TMInitialize()
{
    PlatTimeBeginPeriod(1);
    ComputeRates();
    gTimeManagerInitialized.store(true);
    URegisterShutdown(TMShutdown);
    return keseOK;
}

void TMShutdown(bool)
{
    PlatTimeEndPeriod(1);
}

uint32_t TMGetTime()
{
    const int64_t ticks = static_cast<int64_t>(TMGetCounterTicks());
    return static_cast<uint32_t>(ticks / TicksPerMillisecond());
}

int64_t TMGetMicroTime()
{
    TicksPerMillisecond(); // makes sure the rates are known
    const double ticks = static_cast<double>(static_cast<int64_t>(TMGetCounterTicks()));
    return static_cast<int64_t>(ticks / static_cast<double>(gTicksPerMicrosecond.load()));
}

void TMGetTimeOfDay(TMTime& time)
{
    PlatLocalTime local{};
    PlatGetLocalTime(&local);
    // Months are counted from 0 here: 12 becomes 11, and a 0 stays 0 instead of wrapping to a huge
    // unsigned value.
    time.mMonth = local.month > 0 ? local.month - 1u : 0u;
    time.mDay = local.day;
    time.mYear = local.year;
    time.mHour = local.hour;
    time.mMinute = local.minute;
    time.mSecond = local.second;
}

void TMSetCounterFunction(TMCounterFunction counter)
{
    gCounterFunction.store(counter);
}

uint64_t TMGetCounterTicks()
{
    const TMCounterFunction counter = gCounterFunction.load();
    return counter != nullptr ? counter() : PlatCounterTicks();
}

uint64_t TMGetCounterFrequency()
{
    // Stays the platform's rate even while a counter function is set, so such a function must
    // count in these ticks.
    return PlatCounterFrequency();
}
