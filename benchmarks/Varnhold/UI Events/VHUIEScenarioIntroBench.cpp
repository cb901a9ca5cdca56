// The simulation's tick jitter when the scenario intro is closed during a game. The interface's
// pass runs its events with the world held as reader, and the intro's close waits 500 ms for the
// simulation's reader to let go before the game resumes, so a simulation that writes the world on
// each tick cannot tick during that wait. A ticker thread writes a world lock at a fixed interval
// (catching up at once when late, as the simulation does) while the benchmark's thread runs one
// interface pass holding the lock as reader: the close of the intro, against an empty pass in the
// same run. The counters give the largest gap between two ticks and its ratio to the interval.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "TSReadWriteLock.h"
#include "TSScheduler.h"
#include "VHUIEScenarioIntro.h"

namespace {

using Clock = std::chrono::steady_clock;

class Ticker
{
public:
    Ticker(TSReadWriteLock& world, const std::chrono::milliseconds interval)
        : mWorld(world), mInterval(interval), mThread([this] { Run(); })
    {}
    ~Ticker() { Stop(); }
    Ticker(const Ticker&) = delete;
    Ticker& operator=(const Ticker&) = delete;

    void Stop()
    {
        mStop = true;
        if (mThread.joinable())
            mThread.join();
    }
    // The largest time between two ticks, in milliseconds.
    double LargestGap() const
    {
        double largest = 0.0;
        for (std::size_t i = 1; i < mTicks.size(); ++i)
            largest = std::max(
                largest,
                std::chrono::duration<double, std::milli>(mTicks[i] - mTicks[i - 1]).count());
        return largest;
    }

private:
    void Run()
    {
        Clock::time_point next = Clock::now();
        while (!mStop) {
            next += mInterval;
            std::this_thread::sleep_until(next);
            mWorld.WriteLock();
            mTicks.push_back(Clock::now());
            mWorld.WriteUnlock();
        }
    }

    TSReadWriteLock& mWorld;
    const std::chrono::milliseconds mInterval;
    std::atomic<bool> mStop{false};
    std::vector<Clock::time_point> mTicks;
    std::thread mThread;
};

// One game of a few ticks around one interface pass; the pass closes the intro when asked.
void TickGap(benchmark::State& state, const bool closeIntro)
{
    const std::chrono::milliseconds interval(state.range(0));
    TSReadWriteLock* world = nullptr;
    if (TSScheduler::CreateReadWriteLock(world) != keseOK) {
        state.SkipWithError("no read-write lock");
        return;
    }
    double largest = 0.0;
    for (auto _ : state) {
        Ticker ticker(*world, interval);
        std::this_thread::sleep_for(interval * 4);
        world->ReadLock();
        if (closeIntro) {
            VHUIESIEClose close;
            close.ProcessEvent(nullptr, nullptr);
        }
        world->ReadUnlock();
        std::this_thread::sleep_for(interval * 4);
        ticker.Stop();
        largest = std::max(largest, ticker.LargestGap());
    }
    TSScheduler::DestroyReadWriteLock(world);
    state.counters["tick_ms"] = static_cast<double>(interval.count());
    state.counters["largest_gap_ms"] = largest;
    state.counters["gap_per_tick"] = largest / static_cast<double>(interval.count());
}

void BM_TickGapWhenTheIntroClosesInAGame(benchmark::State& state)
{
    TickGap(state, true);
}

void BM_TickGapOfAnEmptyInterfacePass(benchmark::State& state)
{
    TickGap(state, false);
}

} // namespace

// Ticks of 50 and 100 ms (20 and 10 ticks a second).
BENCHMARK(BM_TickGapWhenTheIntroClosesInAGame)
    ->Arg(50)
    ->Arg(100)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TickGapOfAnEmptyInterfacePass)
    ->Arg(50)
    ->Arg(100)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
