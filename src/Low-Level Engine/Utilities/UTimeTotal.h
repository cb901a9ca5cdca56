// A running total of measured spans, for a speed report of the running program: the processor
// time of the measuring thread and the wall time of each span, and how many there were. Off
// until switched on; while off a span costs one load. Any thread adds and reads.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

class UTimeTotal
{
public:
    void SetOn(bool on) { mOn.store(on, std::memory_order_relaxed); }
    bool IsOn() const { return mOn.load(std::memory_order_relaxed); }
    // Adds `count` spans that took these nanoseconds between them.
    void Add(std::uint64_t cpuNanoseconds, std::uint64_t wallNanoseconds, std::uint64_t count = 1);
    std::uint64_t GetCount() const { return mCount.load(); }
    // Microseconds per span (0 without one).
    double GetCPUMicroseconds() const;
    double GetWallMicroseconds() const;

private:
    std::atomic<bool> mOn{false};
    std::atomic<std::uint64_t> mCount{0};
    std::atomic<std::uint64_t> mCPU{0};
    std::atomic<std::uint64_t> mWall{0};
};

// Measures from its making to its end into the total, when the total is on at its making; a
// span that ends with a count of 0 adds nothing.
class UTimeSpan
{
public:
    explicit UTimeSpan(UTimeTotal& total);
    ~UTimeSpan();
    UTimeSpan(const UTimeSpan&) = delete;
    UTimeSpan& operator=(const UTimeSpan&) = delete;
    void SetCount(std::uint64_t count) { mCount = count; }
    // Ends the span now (its end adds nothing more).
    void End();

private:
    UTimeTotal* mTotal;
    std::uint64_t mCPU = 0;
    std::uint64_t mWall = 0;
    std::uint64_t mCount = 1;
};

// The program's speed report, off unless a test switches it on: the simulation's ticks (each
// with its share of a wake's hold of the world: the wait for the write lock, the ticks and the
// render states handed over at the unlock), the interface passes (devices, forms, actions), the
// graphics frames, and the time of each place of the render-object stack in its frame start and
// its drawing, with the class of the object last seen there as the compiler names it.
struct UTimeReport
{
    static constexpr std::size_t kLayers = 8;
    void SetOn(bool on);
    UTimeTotal mTicks;
    UTimeTotal mPasses;
    UTimeTotal mFrames;
    UTimeTotal mLayerStarts[kLayers];
    UTimeTotal mLayerRenders[kLayers];
    std::atomic<const char*> mLayerClasses[kLayers] = {};
};

extern UTimeReport gUTimeReport;
