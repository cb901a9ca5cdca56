/*
 * Feeds caller names to a log and reads back its counters, fixing how per-caller counts, the calls
 * since the last report and the report total move together. The constructor's second argument
 * turns automatic reports on and the third is their interval in calls. The last test reads the
 * name and interval of the two engine logs and records nothing.
 */
#include "ESCallerLog.h"

#include <gtest/gtest.h>

TEST(ESCallerLogTest, CountsCallsPerCaller)
{
    ESCallerLog log(UString("UMCos"), false, 10);
    log.RecordCaller(UString("Physics"));
    log.RecordCaller(UString("Physics"));
    log.RecordCaller(UString("Sound"));
    EXPECT_EQ(log.GetCount(UString("Physics")), 2u);
    EXPECT_EQ(log.GetCount(UString("Sound")), 1u);
    EXPECT_EQ(log.GetCount(UString("Map")), 0u);
    EXPECT_EQ(log.GetReportCount(), 0u); // no automatic reports
}

TEST(ESCallerLogTest, ReportsEveryIntervalCalls)
{
    ESCallerLog log(UString("UMSin"), true, 3);
    for (int i = 0; i < 7; ++i) {
        log.RecordCaller(UString("Units"));
    }
    // Calls 3 and 6 each report and reset the running number, so call 7 leaves it at 1.
    EXPECT_EQ(log.GetReportCount(), 2u);
    EXPECT_EQ(log.GetCallsSinceReport(), 1u);
    EXPECT_EQ(log.GetCount(UString("Units")), 7u); // reports leave the counts
}

TEST(ESCallerLogTest, IntervalZeroReportsOnEveryCall)
{
    ESCallerLog log(UString("x"), true, 0);
    EXPECT_EQ(log.GetReportInterval(), 1u);
    log.RecordCaller(UString("a"));
    log.RecordCaller(UString("b"));
    EXPECT_EQ(log.GetReportCount(), 2u);
    EXPECT_EQ(log.GetCallsSinceReport(), 0u);
}

TEST(ESCallerLogTest, EngineLogsAreNamed)
{
    EXPECT_EQ(ESCosineCallerLog().GetName(), "UMCos Low-Level");
    EXPECT_EQ(ESSineCallerLog().GetName(), "UMSin Low-Level");
    EXPECT_EQ(ESCosineCallerLog().GetReportInterval(), 500000u);
}
