#include "QORClock.h"

#include <atomic>

#include "PlatTime.h"

namespace QORAPI {
namespace {

std::atomic<int64_t> gOffset{0};
std::atomic<QORClockFunction> gReplacement{nullptr};

} // namespace

uint64_t QORClockMilliseconds64()
{
    if (const QORClockFunction clock = gReplacement.load())
        return clock();
    return PlatTimeMilliseconds64() + static_cast<uint64_t>(gOffset.load());
}

uint32_t QORClockMilliseconds()
{
    return static_cast<uint32_t>(QORClockMilliseconds64());
}

void QORClockSetOffset(int64_t milliseconds)
{
    gOffset.store(milliseconds);
}

void QORClockSetReplacement(QORClockFunction clock)
{
    gReplacement.store(clock);
}

} // namespace QORAPI
