/*
 * Checks events with real threads: auto and manual reset, waiting on several events, timeouts and
 * rejected arguments. StartWaiter launches a thread that blocks on a shared event, then raises the
 * counter and signals its own done event, which the tests watch to learn who was released.
 * FinishWaiter joins that thread and frees what StartWaiter created. The shared event belongs to
 * the test and is destroyed only after its waiters have finished.
 */
#include "PlatAtomic.h"
#include "PlatError.h"
#include "PlatEvent.h"
#include "PlatThread.h"
#include "PlatTime.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Upper limit in milliseconds for waits that should succeed, so a missed wake-up fails the test
// instead of blocking it here.
constexpr uint32_t kGenerous = 20000;

// A waiter thread: waits on one event, counts its release and sets its own done event.
struct Waiter
{
    PlatEvent* event = nullptr;
    PlatEvent* done = nullptr;
    volatile int32_t* released = nullptr;
    PlatThread* thread = nullptr;
};

uint32_t WaitOnce(void* const parameter)
{
    Waiter* const waiter = static_cast<Waiter*>(parameter);
    const int result = PlatEventWait(waiter->event, kPlatWaitForever);
    // The counter goes up before done is signalled, so a test that has seen done also sees this
    // release counted.
    PlatAtomicIncrement(waiter->released);
    PlatEventSet(waiter->done);
    return static_cast<uint32_t>(result);
}

void StartWaiter(Waiter& waiter, PlatEvent* const event, volatile int32_t* const released)
{
    waiter.event = event;
    // Manual reset, so a test can observe done without clearing it and may wait on it again.
    waiter.done = PlatEventCreate(1, 0);
    waiter.released = released;
    // The thread keeps this address, so the Waiter must not move or go away before FinishWaiter.
    waiter.thread = PlatThreadCreate(WaitOnce, &waiter, 0, 0, nullptr);
    ASSERT_NE(waiter.thread, nullptr);
}

void FinishWaiter(Waiter& waiter)
{
    // Join first: the thread's last step signals done, which therefore has to exist until the
    // thread has ended.
    EXPECT_EQ(PlatThreadWait(waiter.thread, kGenerous), 0);
    PlatThreadClose(waiter.thread);
    PlatEventDestroy(waiter.done);
}

TEST(PlatEvent, AutoResetSetOnceReleasesExactlyOneWaiter)
{
    PlatEvent* const event = PlatEventCreate(0, 0);
    volatile int32_t released = 0;
    Waiter waiters[2];
    StartWaiter(waiters[0], event, &released);
    StartWaiter(waiters[1], event, &released);

    // It doesn't matter whether the waiters are blocked yet. The event stays signalled until one
    // of them takes it.
    ASSERT_EQ(PlatEventSet(event), 1);
    PlatEvent* const done[2] = {waiters[0].done, waiters[1].done};
    const int first = PlatEventWaitAny(done, 2, kGenerous);
    ASSERT_GE(first, 0);
    // The other waiter keeps waiting: its done event stays clear and the event was taken.
    EXPECT_EQ(PlatEventWait(done[1 - first], 200), kPlatWaitTimeout);
    EXPECT_EQ(released, 1);

    ASSERT_EQ(PlatEventSet(event), 1);
    EXPECT_EQ(PlatEventWait(done[1 - first], kGenerous), 0);
    EXPECT_EQ(released, 2);
    FinishWaiter(waiters[0]);
    FinishWaiter(waiters[1]);
    // Both signals were used up, one by each waiter, so nothing may be left.
    EXPECT_EQ(PlatEventWait(event, 0), kPlatWaitTimeout);
    PlatEventDestroy(event);
}

TEST(PlatEvent, ManualResetReleasesEveryWaiterAndStaysSignalled)
{
    PlatEvent* const event = PlatEventCreate(1, 0);
    volatile int32_t released = 0;
    // Sized up front, because growing the vector later would move Waiters whose addresses the
    // threads hold.
    std::vector<Waiter> waiters(6);
    for (Waiter& waiter : waiters)
        StartWaiter(waiter, event, &released);
    ASSERT_EQ(PlatEventSet(event), 1);
    for (Waiter& waiter : waiters)
        FinishWaiter(waiter);
    EXPECT_EQ(released, 6);
    // Two waits in a row succeed because waiting doesn't clear a manual-reset event; only the
    // reset below does.
    EXPECT_EQ(PlatEventWait(event, 0), 0);
    EXPECT_EQ(PlatEventWait(event, 0), 0);
    ASSERT_EQ(PlatEventReset(event), 1);
    EXPECT_EQ(PlatEventWait(event, 0), kPlatWaitTimeout);
    PlatEventDestroy(event);
}

TEST(PlatEvent, LowestSignalledIndexWinsAndOnlyItIsCleared)
{
    PlatEvent* const events[3] = {PlatEventCreate(0, 0), PlatEventCreate(0, 1),
                                  PlatEventCreate(0, 1)};
    // Events 1 and 2 start signalled. The call picks 1 and clears it, and the next two lines show
    // that 2 is untouched until it is waited on itself.
    EXPECT_EQ(PlatEventWaitAny(events, 3, 0), 1);
    EXPECT_EQ(PlatEventWait(events[1], 0), kPlatWaitTimeout);
    EXPECT_EQ(PlatEventWait(events[2], 0), 0);
    EXPECT_EQ(PlatEventWaitAny(events, 3, 0), kPlatWaitTimeout);
    for (PlatEvent* const event : events)
        PlatEventDestroy(event);
}

TEST(PlatEvent, BadArgumentsAnswerMinusTwo)
{
    std::vector<PlatEvent*> events;
    for (int i = 0; i < 65; ++i)
        events.push_back(PlatEventCreate(1, 1));
    // Clears the earlier code, so the 87 below must come from the rejected call. 64 events are
    // accepted, 65 are not.
    PlatPosix::SetLastError(0);
    EXPECT_EQ(PlatEventWaitAny(events.data(), 65, kPlatWaitForever), kPlatWaitInvalid);
    EXPECT_EQ(PlatGetLastError(), 87u);
    EXPECT_EQ(PlatEventWaitAny(events.data(), 64, 0), 0);
    EXPECT_EQ(PlatEventWaitAny(events.data(), 0, 0), kPlatWaitInvalid);
    EXPECT_EQ(PlatEventWaitAny(nullptr, 1, 0), kPlatWaitInvalid);
    EXPECT_EQ(PlatGetLastError(), 87u);
    PlatEvent* const kept = events[3];
    events[3] = nullptr;
    // The null entry at index 3 rejects the whole call with code 6, even though the events before
    // it are signalled. The pointer is put back afterwards so the cleanup loop destroys that event
    // too.
    EXPECT_EQ(PlatEventWaitAny(events.data(), 5, kPlatWaitForever), kPlatWaitInvalid);
    EXPECT_EQ(PlatGetLastError(), 6u);
    events[3] = kept;
    EXPECT_EQ(PlatEventSet(nullptr), 0);
    EXPECT_EQ(PlatEventReset(nullptr), 0);
    EXPECT_EQ(PlatGetLastError(), 6u);
    for (PlatEvent* const event : events)
        PlatEventDestroy(event);
}

TEST(PlatEvent, ZeroTimeoutReturnsAtOnceAndTimedWaitRunsOut)
{
    PlatEvent* const event = PlatEventCreate(0, 0);
    EXPECT_EQ(PlatEventWait(event, 0), kPlatWaitTimeout);
    const uint64_t start = PlatTimeMilliseconds64();
    EXPECT_EQ(PlatEventWait(event, 30), kPlatWaitTimeout);
    // Only the lower bound is checked, since a busy machine may wake the thread late.
    EXPECT_GE(PlatTimeMilliseconds64() - start, 30u);
    PlatEventDestroy(event);
}

TEST(PlatEvent, SetFromAnotherThreadWakesAWaitAny)
{
    PlatEvent* const start = PlatEventCreate(0, 0);
    volatile int32_t released = 0;
    Waiter waiter;
    StartWaiter(waiter, start, &released);
    PlatEvent* const idle = PlatEventCreate(0, 0);
    PlatEvent* const watched[2] = {idle, waiter.done};
    PlatEventSet(start);
    // The idle event is not signalled, so the answer must be index 1, reached through the other
    // thread: start wakes the waiter, and the waiter sets done.
    EXPECT_EQ(PlatEventWaitAny(watched, 2, kGenerous), 1);
    FinishWaiter(waiter);
    PlatEventDestroy(idle);
    PlatEventDestroy(start);
}

} // namespace
