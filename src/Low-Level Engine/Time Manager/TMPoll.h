// An interval poll: a loop asks how many whole intervals ended since it last asked, with pause and
// resume. Belongs to one thread.
#pragma once

#include <atomic>
#include <cstdint>

class TMPoll
{
public:
    TMPoll(unsigned long interval, bool inMicroseconds, bool startNow);

    // Starts an interval now unless already running.
    void Start();
    // Whole intervals ended since the start; the part already elapsed counts toward the next call.
    // 0 when not running or paused.
    unsigned long Poll();
    // interval - elapsed, 0 when over or not running.
    unsigned long GetTimeLeft() const;
    void Pause();
    void Resume();

    bool IsRunning() const { return mRunning; }
    unsigned long GetInterval() const { return mInterval; }
    // The beginning of the current interval, in counter ticks.
    int64_t GetStart() const { return mStart; }

    // Counter ticks per unit: [0] milliseconds, [1] microseconds. Atomic: the first clock reading
    // may set them on any thread while polls read them.
    static std::atomic<int64_t> sCounterFrequency[2];

private:
    int64_t TicksPerUnit() const;
    int64_t Elapsed() const;

    int64_t mStart;
    int64_t mPausedElapsed;
    unsigned long mMicroseconds;
    unsigned long mInterval;
    [[maybe_unused]] bool mUsesCounter;
    bool mRunning;
};
