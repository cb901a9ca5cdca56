#include "TMPoll.h"

#include "TMTime.h"

// Counter ticks per millisecond and per microsecond of the platform's nanosecond counter; the
// time manager sets them again from the counter frequency when it starts.
std::atomic<int64_t> TMPoll::sCounterFrequency[2] = {1000000, 1000};

TMPoll::TMPoll(unsigned long interval, bool inMicroseconds, bool startNow)
    : mStart(0), mPausedElapsed(0), mMicroseconds(inMicroseconds ? 1 : 0), mInterval(interval),
      mUsesCounter(true), mRunning(false)
{
    if (startNow)
        Start();
}

int64_t TMPoll::TicksPerUnit() const
{
    const int64_t ticks = sCounterFrequency[mMicroseconds != 0 ? 1 : 0];
    return ticks > 0 ? ticks : 1;
}

// Time elapsed in the current interval, in this poll's unit; never negative.
int64_t TMPoll::Elapsed() const
{
    const int64_t elapsed = (static_cast<int64_t>(TMGetCounterTicks()) - mStart) / TicksPerUnit();
    return elapsed > 0 ? elapsed : 0;
}

void TMPoll::Start()
{
    if (mRunning)
        return;
    mPausedElapsed = 0;
    mStart = static_cast<int64_t>(TMGetCounterTicks());
    mRunning = true;
}

unsigned long TMPoll::Poll()
{
    if (!mRunning || mPausedElapsed != 0)
        return 0;
    const unsigned long elapsed = static_cast<unsigned long>(Elapsed());
    const unsigned long intervals = mInterval != 0 ? elapsed / mInterval : 0;
    if (elapsed >= mInterval)
        mStart += static_cast<int64_t>(intervals * mInterval) * TicksPerUnit();
    return intervals;
}

unsigned long TMPoll::GetTimeLeft() const
{
    if (!mRunning)
        return 0;
    const unsigned long elapsed = static_cast<unsigned long>(Elapsed());
    return elapsed < mInterval ? mInterval - elapsed : 0;
}

void TMPoll::Pause()
{
    if (!mRunning) {
        mPausedElapsed = static_cast<int64_t>(mInterval);
        return;
    }
    // The elapsed time, capped at the interval.
    const uint32_t interval = static_cast<uint32_t>(mInterval);
    const uint32_t elapsed = static_cast<uint32_t>(Elapsed());
    const uint32_t left = elapsed < interval ? interval - elapsed : 0;
    mPausedElapsed = static_cast<int64_t>(interval - left);
}

void TMPoll::Resume()
{
    if (mPausedElapsed < 1 || !mRunning)
        return;
    mStart = static_cast<int64_t>(TMGetCounterTicks()) - mPausedElapsed * TicksPerUnit();
    mPausedElapsed = 0;
}
