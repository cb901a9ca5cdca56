// The speed report's totals: spans count only while their total is on, by the count they end
// with, once each; the averages are per span.
#include "UTimeTotal.h"

#include <gtest/gtest.h>

namespace {

TEST(UTimeTotalTest, SpansAddTheirCountOnceAndOnlyWhileTheTotalIsOn)
{
    struct Case
    {
        const char* mWhat;
        bool mOn;
        std::uint64_t mCount; // the span's count at its end
        bool mEndedEarly;     // End() before the span goes
        std::uint64_t mAdded;
    };
    // The added count equals the span's own count whenever the total is on, and is 0 when it is
    // off.
    const Case cases[] = {
        {"off", false, 1, false, 0},
        {"on", true, 1, false, 1},
        {"on, three ticks in one span", true, 3, false, 3},
        {"on, nothing done", true, 0, false, 0},
        {"on, ended before it goes", true, 2, true, 2},
    };
    for (const Case& c : cases) {
        UTimeTotal total;
        total.SetOn(c.mOn);
        {
            UTimeSpan span(total);
            span.SetCount(c.mCount);
            if (c.mEndedEarly) {
                span.End();
                // The span has already reported, so switching the total off takes nothing back,
                // and the span's destruction must not add the count again.
                total.SetOn(false);
                EXPECT_EQ(total.GetCount(), c.mAdded) << c.mWhat << ": counted at the end";
            }
        }
        EXPECT_EQ(total.GetCount(), c.mAdded) << c.mWhat;
    }
}

TEST(UTimeTotalTest, TheTimesAreAveragedOverTheSpans)
{
    UTimeTotal total;
    // With a count of 0 the average is 0.0 and not the result of a division by zero.
    EXPECT_EQ(total.GetCPUMicroseconds(), 0.0) << "no span yet";
    EXPECT_EQ(total.GetWallMicroseconds(), 0.0);
    // CPU time comes first, then wall time, both in nanoseconds. The sums 4000 and 12000 are
    // divided by the count of 4, not by the two calls, giving 1.0 and 3.0 microseconds.
    total.Add(3000, 9000, 2);
    total.Add(1000, 3000, 2);
    EXPECT_EQ(total.GetCount(), 4u);
    EXPECT_DOUBLE_EQ(total.GetCPUMicroseconds(), 1.0);
    EXPECT_DOUBLE_EQ(total.GetWallMicroseconds(), 3.0);
}

TEST(UTimeTotalTest, TheReportSwitchesEveryTotalTogether)
{
    UTimeReport report;
    report.SetOn(true);
    EXPECT_TRUE(report.mTicks.IsOn() && report.mPasses.IsOn() && report.mFrames.IsOn());
    for (std::size_t i = 0; i < UTimeReport::kLayers; ++i)
        EXPECT_TRUE(report.mLayerStarts[i].IsOn() && report.mLayerRenders[i].IsOn()) << i;
    report.SetOn(false);
    // Joined with ||, so a single total left on fails the check.
    EXPECT_FALSE(report.mTicks.IsOn() || report.mPasses.IsOn() || report.mFrames.IsOn());
    for (std::size_t i = 0; i < UTimeReport::kLayers; ++i)
        EXPECT_FALSE(report.mLayerStarts[i].IsOn() || report.mLayerRenders[i].IsOn()) << i;
}

} // namespace
