/*
 * Sums measured spans in atomics and turns the sums into averages per span. A UTimeSpan takes its
 * readings when made and hands the differences to its total at most once, at End or destruction.
 * The three sums are updated one by one, so a reader on another thread may catch them in the
 * middle of an Add.
 */
#include "UTimeTotal.h"

#include "PlatTime.h"

UTimeReport gUTimeReport;

void UTimeTotal::Add(const std::uint64_t cpuNanoseconds, const std::uint64_t wallNanoseconds,
                     const std::uint64_t count)
{
    mCount.fetch_add(count);
    mCPU.fetch_add(cpuNanoseconds);
    mWall.fetch_add(wallNanoseconds);
}

// Two spans added with 3000 nanoseconds between them give 3000 / 1000 / 2 = 1.5.
double UTimeTotal::GetCPUMicroseconds() const
{
    const std::uint64_t count = mCount.load();
    return count == 0 ? 0.0
                      : static_cast<double>(mCPU.load()) / 1000.0 / static_cast<double>(count);
}

double UTimeTotal::GetWallMicroseconds() const
{
    const std::uint64_t count = mCount.load();
    return count == 0 ? 0.0
                      : static_cast<double>(mWall.load()) / 1000.0 / static_cast<double>(count);
}

// The choice is made once: a total switched off later still gets this span, and one switched on
// later does not.
UTimeSpan::UTimeSpan(UTimeTotal& total) : mTotal(total.IsOn() ? &total : nullptr)
{
    if (mTotal != nullptr) {
        mCPU = PlatThreadCPUNanoseconds();
        mWall = PlatCounterTicks();
    }
}

UTimeSpan::~UTimeSpan()
{
    End();
}

void UTimeSpan::End()
{
    if (mTotal != nullptr && mCount > 0)
        mTotal->Add(PlatThreadCPUNanoseconds() - mCPU, PlatCounterTicks() - mWall, mCount);
    mTotal = nullptr;
}

// Switches recording only; sums gathered earlier stay and go on growing when it is switched on
// again.
void UTimeReport::SetOn(const bool on)
{
    mTicks.SetOn(on);
    mPasses.SetOn(on);
    mFrames.SetOn(on);
    for (std::size_t i = 0; i < kLayers; ++i) {
        mLayerStarts[i].SetOn(on);
        mLayerRenders[i].SetOn(on);
    }
}
