#include "TMTimer.h"

#include "PlatTime.h"
#include "TSEvent.h"

TMTimer::TMTimer(unsigned long interval, bool inMicroseconds, bool repeating)
    : mCallback(nullptr), mCallbackArgument(nullptr), mEvent(nullptr), mTimerType(ktmCallbackTimer),
      mInterval(inMicroseconds ? interval / 1000 : interval), mStartTime(0), mPlatformTimerId(0),
      mRepeating(repeating), mRunning(false)
{}

TMTimer::~TMTimer()
{
    // Stopped whenever it was ever started: a one-shot timer reads as stopped while its callback
    // may still run, and the platform's stop waits for such a firing to finish.
    if (mPlatformTimerId != 0)
        PlatTimerStop(mPlatformTimerId);
}

ESResult TMTimer::SetCallback(TMTimerCallback callback, void* argument)
{
    if (mRunning.load())
        return keseBusy;
    mCallback = callback;
    mCallbackArgument = argument;
    return keseOK;
}

ESResult TMTimer::SetEvent(TSEvent* event)
{
    if (mRunning.load())
        return keseBusy;
    mEvent = event;
    return keseOK;
}

ESResult TMTimer::SetInterval(unsigned long interval, bool inMicroseconds)
{
    if (mRunning.load())
        return keseBusy;
    mInterval = inMicroseconds ? interval / 1000 : interval;
    return keseOK;
}

ESResult TMTimer::SetRepeating(bool repeating)
{
    if (mRunning.load())
        return keseBusy;
    mRepeating = repeating;
    return keseOK;
}

ESResult TMTimer::SetTimerType(unsigned long type)
{
    if (mRunning.load())
        return keseBusy;
    mTimerType = type;
    return keseOK;
}

ESResult TMTimer::Start()
{
    if (mRunning.load())
        return keseBusy;
    mStartTime.store(PlatTimeMilliseconds());
    // Marked running before the platform starts it: a short one-shot timer may fire (and clear
    // the mark) before the platform call returns.
    mRunning.store(true);
    const uint32_t interval = static_cast<uint32_t>(mInterval);
    uint32_t id = 0;
    if (mTimerType == ktmCallbackTimer)
        id = PlatTimerStartCallback(interval, mRepeating ? 1 : 0, TimerCallback, this);
    else
        id = PlatTimerStartEvent(interval, mRepeating ? 1 : 0,
                                 mEvent != nullptr ? mEvent->GetPlatformEvent() : nullptr);
    mPlatformTimerId = id;
    if (id == 0) {
        mRunning.store(false);
        return keseNotFound;
    }
    return keseOK;
}

ESResult TMTimer::Stop()
{
    if (!mRunning.load()) {
        // A one-shot timer reads as stopped as soon as it fires: a firing still in its callback is
        // waited for, so that nothing of the timer runs once Stop has returned.
        if (mPlatformTimerId != 0)
            PlatTimerStop(mPlatformTimerId);
        return keseNotFound;
    }
    const int removed = PlatTimerStop(mPlatformTimerId);
    mRunning.store(false);
    return removed != 0 ? keseOK : keseNotFound;
}

ESResult TMTimer::Stop(unsigned long& elapsed, unsigned long& second)
{
    const ESResult result = Stop();
    if (result == keseOK) {
        elapsed = static_cast<uint32_t>(PlatTimeMilliseconds() - mStartTime.load());
        second = 0;
    }
    return result;
}

void TMTimer::TimerCallback(void* argument)
{
    TMTimer* const timer = static_cast<TMTimer*>(argument);
    // Taken before a one-shot timer reads as stopped: from then on its owner may change or
    // destroy it.
    const TMTimerCallback callback = timer->mCallback;
    void* const callbackArgument = timer->mCallbackArgument;
    if (timer->mRepeating)
        timer->mStartTime.store(PlatTimeMilliseconds());
    else
        timer->mRunning.store(false);
    if (callback != nullptr)
        callback(callbackArgument);
}
