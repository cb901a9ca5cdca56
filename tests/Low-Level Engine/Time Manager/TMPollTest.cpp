/*
 * Drives TMPoll through a hand-moved clock, so elapsed times are exact and nothing sleeps. Each
 * test builds the clock before its poll, because a running poll takes its start from the counter
 * at construction. A poll reports the whole intervals passed since its start and moves the start
 * on by just those.
 */
#include "TMPoll.h"

#include <gtest/gtest.h>

#include "Time Manager/TMTestClock.h"

TEST(TMPollTest, CountsWholeIntervalsAndKeepsTheRest)
{
    TMTestClock clock;
    const int64_t first = static_cast<int64_t>(clock.Nanoseconds());
    TMPoll poll(100, false, true);
    struct Step
    {
        uint64_t atMilliseconds;
        unsigned long intervals;
    };
    const Step steps[] = {{0, 0}, {50, 0}, {120, 1}, {330, 2}};
    for (const Step& step : steps) {
        clock.SetMilliseconds(static_cast<uint64_t>(first) / 1000000 + step.atMilliseconds);
        // At 120 the start moves to 100, so at 330 there are 230 ms elapsed, which yield 2.
        EXPECT_EQ(poll.Poll(), step.intervals) << step.atMilliseconds;
    }
    EXPECT_EQ(poll.GetStart(), first + 300 * 1000000);
}

TEST(TMPollTest, NotRunningOrZeroIntervalYieldsNothing)
{
    TMTestClock clock;
    TMPoll idle(100, false, false);
    clock.AdvanceMilliseconds(500);
    EXPECT_EQ(idle.Poll(), 0u);
    EXPECT_EQ(idle.GetTimeLeft(), 0u);
    idle.Start();
    clock.AdvanceMilliseconds(250);
    // Counted from Start: the 500 ms before it would have made this 7.
    EXPECT_EQ(idle.Poll(), 2u);

    TMPoll zero(0, false, true);
    clock.AdvanceMilliseconds(1000);
    EXPECT_EQ(zero.Poll(), 0u);
}

TEST(TMPollTest, PauseAndResumeKeepTheElapsedPart)
{
    TMTestClock clock;
    TMPoll poll(100, false, true);
    clock.AdvanceMilliseconds(40);
    poll.Pause();
    clock.AdvanceMilliseconds(1000);
    EXPECT_EQ(poll.Poll(), 0u); // paused
    poll.Resume();
    clock.AdvanceMilliseconds(70);
    // 40 ms before the pause and 70 after it make 110; the paused 1000 do not count.
    EXPECT_EQ(poll.Poll(), 1u);

    // A pause with nothing elapsed has no effect.
    TMPoll fresh(100, false, true);
    fresh.Pause();
    clock.AdvanceMilliseconds(150);
    EXPECT_EQ(fresh.Poll(), 1u);
}

TEST(TMPollTest, TimeLeft)
{
    TMTestClock clock;
    TMPoll poll(100, false, true);
    clock.AdvanceMilliseconds(30);
    EXPECT_EQ(poll.GetTimeLeft(), 70u);
    clock.AdvanceMilliseconds(120);
    EXPECT_EQ(poll.GetTimeLeft(), 0u);
}

TEST(TMPollTest, MicrosecondPolls)
{
    TMTestClock clock;
    TMPoll poll(500, true, true);
    clock.AdvanceMicroseconds(1499);
    // 1499 us hold two intervals of 500; the 499 left over need just 1 more.
    EXPECT_EQ(poll.Poll(), 2u);
    clock.AdvanceMicroseconds(1);
    EXPECT_EQ(poll.Poll(), 1u);
}
