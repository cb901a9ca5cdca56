#include "TMTimer.h"

#include <gtest/gtest.h>

#include <atomic>

#include "TSEvent.h"
#include "TSScheduler.h"

namespace {

struct Fired
{
    TSEvent* event = nullptr;
    std::atomic<int> count{0};
};

void OnFire(void* argument)
{
    Fired* const fired = static_cast<Fired*>(argument);
    ++fired->count;
    fired->event->Set();
}

} // namespace

TEST(TMTimerTest, IntervalInMicrosecondsIsKeptInMilliseconds)
{
    EXPECT_EQ(TMTimer(500, true, false).GetInterval(), 0u);
    EXPECT_EQ(TMTimer(2500, true, false).GetInterval(), 2u);
    EXPECT_EQ(TMTimer(7, false, false).GetInterval(), 7u);
}

TEST(TMTimerTest, OneShotCallbackTimerStopsItself)
{
    Fired fired;
    ASSERT_EQ(TSScheduler::CreateEvent(fired.event, false), keseOK);
    TMTimer timer(1, false, false);
    EXPECT_EQ(timer.Stop(), keseNotFound); // not running
    EXPECT_EQ(timer.SetCallback(OnFire, &fired), keseOK);
    ASSERT_EQ(timer.Start(), keseOK);
    EXPECT_EQ(fired.event->Wait(ktsWaitForever), keseOK);
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(timer.Stop(), keseNotFound);
    EXPECT_EQ(fired.count.load(), 1);
    TSScheduler::DestroyEvent(fired.event);
}

TEST(TMTimerTest, SettingsChangeOnlyWhileStopped)
{
    Fired fired;
    ASSERT_EQ(TSScheduler::CreateEvent(fired.event, false), keseOK);
    TMTimer timer(1, false, true);
    timer.SetCallback(OnFire, &fired);
    ASSERT_EQ(timer.Start(), keseOK);
    EXPECT_EQ(timer.Start(), keseBusy);
    EXPECT_EQ(timer.SetInterval(10, false), keseBusy);
    EXPECT_EQ(timer.SetRepeating(false), keseBusy);
    EXPECT_EQ(timer.SetTimerType(ktmEventTimer), keseBusy);
    EXPECT_EQ(timer.SetEvent(fired.event), keseBusy);
    EXPECT_EQ(timer.SetCallback(nullptr, nullptr), keseBusy);
    // A repeating timer fires again and again until stopped.
    EXPECT_EQ(fired.event->Wait(ktsWaitForever), keseOK);
    EXPECT_EQ(fired.event->Wait(ktsWaitForever), keseOK);
    EXPECT_TRUE(timer.IsRunning());
    unsigned long elapsed = 0;
    unsigned long second = 9;
    EXPECT_EQ(timer.Stop(elapsed, second), keseOK);
    EXPECT_EQ(second, 0u);
    EXPECT_FALSE(timer.IsRunning());
    const int count = fired.count.load();
    EXPECT_GE(count, 2);
    EXPECT_EQ(timer.SetInterval(10, false), keseOK);
    EXPECT_EQ(timer.GetInterval(), 10u);
    EXPECT_EQ(fired.count.load(), count); // nothing fires after Stop returned
    TSScheduler::DestroyEvent(fired.event);
}

TEST(TMTimerTest, EventTimerSignalsItsEvent)
{
    TSEvent* event = nullptr;
    ASSERT_EQ(TSScheduler::CreateEvent(event, false), keseOK);
    TMTimer timer(1, false, false);
    EXPECT_EQ(timer.SetTimerType(ktmEventTimer), keseOK);
    EXPECT_EQ(timer.SetEvent(event), keseOK);
    ASSERT_EQ(timer.Start(), keseOK);
    EXPECT_EQ(event->Wait(ktsWaitForever), keseOK);
    // A fired one-shot event timer stays marked running until stopped; the platform already
    // dropped it.
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_EQ(timer.Stop(), keseNotFound);
    EXPECT_FALSE(timer.IsRunning());
    TSScheduler::DestroyEvent(event);
}

namespace {

// A one-shot callback that holds on until released and then writes into its owner's data.
struct Held
{
    TSEvent* entered = nullptr;
    TSEvent* release = nullptr;
    std::atomic<int>* written = nullptr;
};

void HoldThenWrite(void* argument)
{
    Held* const held = static_cast<Held*>(argument);
    held->entered->Set();
    held->release->Wait(ktsWaitForever);
    held->written->store(1);
}

} // namespace

// Letting go of a one-shot timer whose callback is in flight (it already reads as stopped) must not
// return before the callback has written into the owner's data: by destroying it, or by Stop.
TEST(TMTimerTest, LettingGoOfATimerWaitsForItsOneShotCallback)
{
    for (const bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "destroyed" : "stopped");
        Held held;
        ASSERT_EQ(TSScheduler::CreateEvent(held.entered, false), keseOK);
        ASSERT_EQ(TSScheduler::CreateEvent(held.release, true), keseOK);
        std::atomic<int>* const written = new std::atomic<int>(0);
        held.written = written;
        TMTimer* const timer = new TMTimer(1, false, false);
        ASSERT_EQ(timer->SetCallback(HoldThenWrite, &held), keseOK);
        ASSERT_EQ(timer->Start(), keseOK);
        ASSERT_EQ(held.entered->Wait(ktsWaitForever), keseOK);
        EXPECT_FALSE(timer->IsRunning());
        // The release races with letting go, which must not return before the callback has written.
        held.release->Set();
        if (destroy) {
            delete timer;
        } else {
            EXPECT_EQ(timer->Stop(), keseNotFound);
        }
        EXPECT_EQ(written->load(), 1);
        if (!destroy)
            delete timer;
        delete written;
        TSScheduler::DestroyEvent(held.entered);
        TSScheduler::DestroyEvent(held.release);
    }
}
