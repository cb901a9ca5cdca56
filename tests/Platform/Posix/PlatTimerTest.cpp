/*
 * Checks the platform timers on the real clock and on one moved by hand, then the clock, calendar
 * and sleep functions. The usual path is that a timer signals a PlatEvent, from its callback or
 * directly, and the test thread waits on that event with a long limit, so a slow machine delays a
 * test without failing it. Under the fake clock a test sets the time, tells the timer code about
 * it and reads due times as milliseconds from the test's start. The stop tests cover a callback
 * still running on another thread, a callback that stops its own timer, and an object freed
 * straight after the stop.
 */
#include "PlatAtomic.h"
#include "PlatError.h"
#include "PlatEvent.h"
#include "PlatPosixClock.h"
#include "PlatThread.h"
#include "PlatTime.h"
#include "PlatTimerClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <vector>

namespace {

// Limit for waits that should succeed, far above the few milliseconds the timers need, so reaching
// it means that a firing was lost.
constexpr uint32_t kGenerous = 20000;
// Nanoseconds in a millisecond; the monotonic clock and the due times count in nanoseconds.
constexpr uint64_t kMs = 1000000ull;

uint32_t Wait(PlatEvent* const event)
{
    return static_cast<uint32_t>(PlatEventWait(event, kGenerous));
}

void SetEvent(void* const event)
{
    PlatEventSet(static_cast<PlatEvent*>(event));
}

TEST(PlatTimer, OneShotCallbackFiresOnceAndLeavesTheTable)
{
    PlatEvent* const fired = PlatEventCreate(0, 0);
    const uint64_t start = PlatTimeMilliseconds64();
    const uint32_t id = PlatTimerStartCallback(5, 0, SetEvent, fired);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(Wait(fired), 0u);
    // The start was read before the timer was created, so a late wake-up can only lengthen the
    // measured span; less than 5 would mean an early firing.
    EXPECT_GE(PlatTimeMilliseconds64() - start, 5u);
    // A one-shot that has fired is no longer there to be stopped, hence 0 and not 1.
    EXPECT_EQ(PlatTimerStop(id), 0);
    PlatEventDestroy(fired);
}

TEST(PlatTimer, RepeatingEventTimerSetsItsEventUntilStopped)
{
    PlatEvent* const tick = PlatEventCreate(0, 0);
    const uint32_t id = PlatTimerStartEvent(2, 1, tick);
    ASSERT_NE(id, 0u);
    // A successful wait resets this event, so three waits need three separate firings.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Wait(tick), 0u);
    // The first stop removes the live timer and answers 1; the second finds nothing under that id.
    EXPECT_EQ(PlatTimerStop(id), 1);
    EXPECT_EQ(PlatTimerStop(id), 0);
    PlatEventDestroy(tick);
}

TEST(PlatTimer, NullTargetsStartNothing)
{
    // A marker value: the refused starts and the stop of an unknown id must all leave the last
    // error as it was.
    PlatPosix::SetLastError(77);
    EXPECT_EQ(PlatTimerStartCallback(1, 0, nullptr, nullptr), 0u);
    EXPECT_EQ(PlatTimerStartEvent(1, 0, nullptr), 0u);
    EXPECT_EQ(PlatTimerStop(0xABCDEF), 0);
    EXPECT_EQ(PlatGetLastError(), 77u);
}

TEST(PlatTimer, IdsWrapPastTheLargestToOne)
{
    // Nothing waits on this event; the long delay of 100000 keeps both timers in the table until
    // they are stopped.
    PlatEvent* const never = PlatEventCreate(1, 0);
    // After 0xFFFFFFFF the counter would come to 0, which is the answer for a failed start, so the
    // next id has to be 1.
    PlatPosix::SetNextTimerId(0xFFFFFFFF);
    const uint32_t last = PlatTimerStartEvent(100000, 0, never);
    const uint32_t wrapped = PlatTimerStartEvent(100000, 0, never);
    EXPECT_EQ(last, 0xFFFFFFFFu);
    EXPECT_EQ(wrapped, 1u);
    EXPECT_EQ(PlatTimerStop(last), 1);
    EXPECT_EQ(PlatTimerStop(wrapped), 1);
    PlatEventDestroy(never);
}

// A clock the test moves by hand.
std::atomic<uint64_t> gFakeNow{0};

// The timer clock is a plain function pointer, so the time lives in a global. It is atomic because
// timer code on another thread may read it while the test writes.
uint64_t FakeClock()
{
    return gFakeNow.load();
}

class PlatTimerFakeClock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mStart = PlatPosix::MonotonicNanoseconds();
        // Set before the clock is installed, so that the timer code does not read a 0 or the time
        // an earlier test left.
        gFakeNow = mStart;
        PlatPosix::SetTimerClock(FakeClock);
    }
    // Other tests in this program need real time to pass, so the fake clock must not outlive its
    // test.
    void TearDown() override { PlatPosix::SetTimerClock(nullptr); }
    // Takes a time counted from mStart, not a step: MoveTo(35) followed by MoveTo(48) moves on by
    // 13. The new time is stored before the timer code is told to look at it again.
    void MoveTo(const uint64_t milliseconds)
    {
        gFakeNow = mStart + milliseconds * kMs;
        PlatPosix::TimerClockAdvanced();
    }
    // The timer must still be in the table. A missing id is recorded as a failure but does not end
    // the test, and the number returned then means nothing.
    uint64_t DueMs(const uint32_t id) const
    {
        uint64_t due = 0;
        EXPECT_TRUE(PlatPosix::TimerDueTime(id, &due));
        return (due - mStart) / kMs;
    }

    uint64_t mStart = 0;
};

// Shared by the callbacks of several timers. Set expected before starting the first one, because a
// callback compares against it to decide whether it is the last.
struct Firing
{
    int order[8] = {};
    volatile int32_t count = 0;
    int32_t expected = 0;
    PlatEvent* done = PlatEventCreate(0, 0);
    ~Firing() { PlatEventDestroy(done); }
};

struct Tagged
{
    Firing* firing;
    int tag;
};

void RecordTag(void* const parameter)
{
    Tagged* const tagged = static_cast<Tagged*>(parameter);
    Firing* const firing = tagged->firing;
    // The increment gives the new count, so the first callback gets slot 0. Calls past the eighth
    // are counted but not stored.
    const int32_t index = PlatAtomicIncrement(&firing->count) - 1;
    if (index < 8)
        firing->order[index] = tagged->tag;
    // Signalled after the tag is stored, so order is complete once the wait returns. With expected
    // at 3, the call with index 2 signals.
    if (index + 1 == firing->expected)
        PlatEventSet(firing->done);
}

TEST_F(PlatTimerFakeClock, EarliestDueFiresFirstAndEqualDueTimesGoByAscendingId)
{
    Firing firing;
    firing.expected = 3;
    Tagged a{&firing, 1};
    Tagged b{&firing, 2};
    Tagged c{&firing, 3};
    const uint32_t idA = PlatTimerStartCallback(20, 0, RecordTag, &a);
    // Moves the time without telling the timers, as nothing is due at 10 yet. The next two starts
    // count from here: 10 + 10 = 20 ties with the first timer, and 10 + 5 = 15 comes before both.
    gFakeNow = mStart + 10 * kMs;
    const uint32_t idB = PlatTimerStartCallback(10, 0, RecordTag, &b);
    const uint32_t idC = PlatTimerStartCallback(5, 0, RecordTag, &c);
    // The tie at 20 is settled by id, so the expected order 3, 1, 2 holds only if the first timer
    // has the smaller one.
    ASSERT_LT(idA, idB);
    EXPECT_EQ(DueMs(idA), 20u);
    EXPECT_EQ(DueMs(idB), 20u);
    EXPECT_EQ(DueMs(idC), 15u);
    MoveTo(25);
    ASSERT_EQ(Wait(firing.done), 0u);
    EXPECT_EQ(firing.order[0], 3);
    EXPECT_EQ(firing.order[1], 1);
    EXPECT_EQ(firing.order[2], 2);
}

TEST_F(PlatTimerFakeClock, MissedPeriodsAreSkippedAndSmallLatenessKeepsTheRhythm)
{
    PlatEvent* const fired = PlatEventCreate(0, 0);
    const uint32_t id = PlatTimerStartCallback(10, 1, SetEvent, fired);
    EXPECT_EQ(DueMs(id), 10u);
    MoveTo(35);
    ASSERT_EQ(Wait(fired), 0u);
    // Due at 10 but fired at 35: the next beat, 20, is already past, so the timer restarts from
    // now, 35 + 10 = 45. Reading this right after the wait also requires the new due time to be
    // set before the callback runs.
    EXPECT_EQ(DueMs(id), 45u);
    MoveTo(48);
    ASSERT_EQ(Wait(fired), 0u);
    // Only 3 late for 45, and the next beat, 45 + 10 = 55, is still ahead, so it is kept instead
    // of 58.
    EXPECT_EQ(DueMs(id), 55u);
    EXPECT_EQ(PlatTimerStop(id), 1);
    PlatEventDestroy(fired);
}

TEST_F(PlatTimerFakeClock, ZeroMillisecondsMeansAPeriodOfOne)
{
    PlatEvent* const fired = PlatEventCreate(0, 0);
    const uint32_t id = PlatTimerStartCallback(0, 1, SetEvent, fired);
    EXPECT_EQ(DueMs(id), 1u);
    MoveTo(1);
    ASSERT_EQ(Wait(fired), 0u);
    EXPECT_EQ(DueMs(id), 2u);
    // The fake time stands at 1 and the next firing is due at 2, so no amount of real waiting may
    // bring another.
    EXPECT_EQ(PlatEventWait(fired, 50), kPlatWaitTimeout);
    EXPECT_EQ(PlatTimerStop(id), 1);
    PlatEventDestroy(fired);
}

// A callback that blocks until released, to hold a firing in flight.
struct Blocking
{
    PlatEvent* entered = PlatEventCreate(1, 0);
    PlatEvent* release = PlatEventCreate(1, 0);
    std::atomic<int> finished{0};
    uint32_t id = 0;
    // Stays -1 until the stop has returned; 0 would mean it returned while the callback was still
    // running.
    std::atomic<int> finishedSeenByStop{-1};
    ~Blocking()
    {
        PlatEventDestroy(entered);
        PlatEventDestroy(release);
    }
};

// Reports its entry before blocking and sets finished as its last act, so a 1 there shows that the
// callback had nothing left to do.
void BlockInCallback(void* const parameter)
{
    Blocking* const blocking = static_cast<Blocking*>(parameter);
    PlatEventSet(blocking->entered);
    PlatEventWait(blocking->release, kPlatWaitForever);
    blocking->finished = 1;
}

// Thread body that copies finished as soon as the stop returns. Its exit code carries the result
// of the stop back to the test.
uint32_t StopAndLook(void* const parameter)
{
    Blocking* const blocking = static_cast<Blocking*>(parameter);
    const int removed = PlatTimerStop(blocking->id);
    blocking->finishedSeenByStop = blocking->finished.load();
    return static_cast<uint32_t>(removed);
}

TEST(PlatTimer, StopWaitsForACallbackAlreadyRunning)
{
    Blocking blocking;
    blocking.id = PlatTimerStartCallback(1, 1, BlockInCallback, &blocking);
    ASSERT_NE(blocking.id, 0u);
    ASSERT_EQ(Wait(blocking.entered), 0u);
    PlatThread* const stopper = PlatThreadCreate(StopAndLook, &blocking, 0, 0, nullptr);
    ASSERT_NE(stopper, nullptr);
    // The callback is still held here, so the stopping thread must be stuck inside PlatTimerStop.
    // The release may only come after this check.
    EXPECT_EQ(PlatThreadWait(stopper, 100), kPlatWaitTimeout);
    PlatEventSet(blocking.release);
    ASSERT_EQ(PlatThreadWait(stopper, kGenerous), 0);
    uint32_t removed = 0;
    PlatThreadGetExitCode(stopper, &removed);
    EXPECT_EQ(removed, 1u);
    EXPECT_EQ(blocking.finishedSeenByStop.load(), 1);
    PlatThreadClose(stopper);
}

struct SelfStopping
{
    uint32_t id = 0;
    std::atomic<int> calls{0};
    int stopResult = -1;
    PlatEvent* done = PlatEventCreate(1, 0);
    ~SelfStopping() { PlatEventDestroy(done); }
};

void StopOwnTimer(void* const parameter)
{
    SelfStopping* const self = static_cast<SelfStopping*>(parameter);
    // Only the first call stops the timer; any further call would raise the count above 1 and fail
    // the test.
    if (self->calls++ == 0) {
        self->stopResult = PlatTimerStop(self->id);
        PlatEventSet(self->done);
    }
}

TEST(PlatTimer, CallbackMayStopItsOwnTimer)
{
    SelfStopping self;
    // The id is fixed in advance and stored before the start, because the callback may run and
    // read it before PlatTimerStartCallback has returned.
    PlatPosix::SetNextTimerId(1000);
    self.id = 1000;
    ASSERT_EQ(PlatTimerStartCallback(1, 1, StopOwnTimer, &self), 1000u);
    ASSERT_EQ(Wait(self.done), 0u);
    // A stop from the timer's own callback removes it and returns; waiting for that callback to
    // end would block forever.
    EXPECT_EQ(self.stopResult, 1);
    EXPECT_EQ(PlatTimerStop(self.id), 0);
    EXPECT_EQ(self.calls.load(), 1);
}

struct Counted
{
    std::atomic<int> calls{0};
    PlatEvent* first = PlatEventCreate(1, 0);
    ~Counted() { PlatEventDestroy(first); }
};

void CountCall(void* const parameter)
{
    Counted* const counted = static_cast<Counted*>(parameter);
    if (counted->calls++ == 0)
        PlatEventSet(counted->first);
}

TEST(PlatTimer, NothingRunsOnAnObjectFreedRightAfterItsStop)
{
    // Each round frees the object while a timer of period 1 was active, so a callback running
    // after the stop would touch freed memory. Many rounds give such a race more chances to show.
    for (int round = 0; round < 100; ++round) {
        Counted* const counted = new Counted;
        const uint32_t id = PlatTimerStartCallback(1, 1, CountCall, counted);
        ASSERT_NE(id, 0u);
        ASSERT_EQ(Wait(counted->first), 0u);
        EXPECT_EQ(PlatTimerStop(id), 1);
        delete counted;
    }
}

TEST(PlatTime, ClocksAgree)
{
    EXPECT_EQ(PlatCounterFrequency(), 1000000000u);
    const uint64_t wide = PlatTimeMilliseconds64();
    const uint32_t narrow = PlatTimeMilliseconds();
    // The narrow clock holds the low 32 bits of the wide one. Unsigned subtraction stays right
    // when those bits wrap, and the later reading may be one millisecond ahead.
    EXPECT_LE(narrow - static_cast<uint32_t>(wide), 1u);
    const uint64_t ticks = PlatCounterTicks();
    // Ticks are nanoseconds, so this compares milliseconds. A counter behind the clock would wrap
    // to a huge difference and fail too.
    EXPECT_LE(ticks / 1000000ull - wide, 1000u);
    EXPECT_EQ(PlatTimeBeginPeriod(1), 1u);
    PlatTimeEndPeriod(1);

    const uint64_t wall = PlatTimeWallClock100ns();
    // Moves the wall clock's zero point to that of time() and turns units of 100 ns into seconds.
    const uint64_t seconds = (wall - 116444736000000000ull) / 10000000ull;
    const uint64_t now = static_cast<uint64_t>(time(nullptr));
    // Subtracts the smaller from the larger, since an unsigned difference the other way round
    // would wrap.
    EXPECT_LE(seconds > now ? seconds - now : now - seconds, 2u);
}

TEST(PlatTime, LocalTimeMatchesTheCalendar)
{
    PlatLocalTime local{};
    PlatGetLocalTime(&local);
    const time_t now = time(nullptr);
    tm expected{};
    localtime_r(&now, &expected);
    // Only the year is compared exactly. The two readings are taken at different moments, so the
    // finer fields are just checked for their ranges.
    EXPECT_EQ(local.year, expected.tm_year + 1900);
    EXPECT_GE(local.month, 1);
    EXPECT_LE(local.month, 12);
    EXPECT_LE(local.dayOfWeek, 6);
    EXPECT_GE(local.day, 1);
    EXPECT_LE(local.second, 59);
    EXPECT_LE(local.millisecond, 999);
}

TEST(PlatTime, SleepWaitsAtLeastItsTimeAndZeroOnlyYields)
{
    const uint64_t start = PlatCounterTicks();
    PlatSleep(0);
    PlatSleep(15);
    EXPECT_GE(PlatCounterTicks() - start, 15 * kMs);
}

} // namespace
