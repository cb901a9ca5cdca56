// A one-shot or repeating timer on the platform timer thread that calls a function or signals a
// TSEvent. Its settings change only while it is stopped (keseBusy otherwise).
#pragma once

#include <atomic>
#include <cstdint>

#include "ESResult.h"

class TSEvent;

typedef void (*TMTimerCallback)(void* argument);

constexpr unsigned long ktmCallbackTimer = 0;
constexpr unsigned long ktmEventTimer = 1;

class TMTimer
{
public:
    // A stopped callback timer; an interval in microseconds is kept in whole milliseconds.
    TMTimer(unsigned long interval, bool inMicroseconds, bool repeating);
    ~TMTimer();
    TMTimer(const TMTimer&) = delete;
    TMTimer& operator=(const TMTimer&) = delete;

    ESResult SetCallback(TMTimerCallback callback, void* argument);
    ESResult SetEvent(TSEvent* event);
    ESResult SetInterval(unsigned long interval, bool inMicroseconds);
    ESResult SetRepeating(bool repeating);
    ESResult SetTimerType(unsigned long type);

    // keseBusy while running; keseNotFound when the platform gives no timer.
    ESResult Start();
    // keseNotFound when not running or the platform has no such timer. Either way no callback of
    // the timer runs any more once it has returned.
    ESResult Stop();
    // As Stop; elapsed = milliseconds since the start time, second = 0.
    ESResult Stop(unsigned long& elapsed, unsigned long& second);

    bool IsRunning() const { return mRunning.load(); }
    unsigned long GetInterval() const { return mInterval; }
    uint32_t GetStartTime() const { return mStartTime.load(); }

private:
    static void TimerCallback(void* argument);

    TMTimerCallback mCallback;
    void* mCallbackArgument;
    TSEvent* mEvent;
    unsigned long mTimerType;
    unsigned long mInterval;
    std::atomic<uint32_t> mStartTime;
    uint32_t mPlatformTimerId;
    bool mRepeating;
    std::atomic<bool> mRunning;
};
