/*
 * Checks a profile record's cleared state, its conversion between microseconds and milliseconds,
 * and its lookup by name in a static registry. The conversions change the times and the unit flag
 * together and leave the counts alone.
 */
#include "ESProfile.h"

#include <gtest/gtest.h>

TEST(ESProfileTest, ClearedRecord)
{
    ESProfileHistory history;
    EXPECT_EQ(history.mName, "");
    for (std::int64_t time : history.mTimes) {
        EXPECT_EQ(time, 0);
    }
    EXPECT_EQ(history.mLeastTime, -1);
    EXPECT_FALSE(history.mInMicroseconds);
}

TEST(ESProfileTest, UnitConversionsLeaveCountsAndNoLeastTime)
{
    ESProfileHistory history;
    history.mTimes[0] = 2500;
    history.mTimes[4] = -1999;
    history.mTime6 = 1000;
    history.mCounts[1] = 77;
    history.ConvertMicrosecondsToMilliseconds();
    EXPECT_EQ(history.mTimes[0], 2);
    EXPECT_EQ(history.mTimes[4], -1); // toward zero
    EXPECT_EQ(history.mTime6, 1);
    EXPECT_EQ(history.mLeastTime, -1);
    EXPECT_EQ(history.mCounts[1], 77);
    EXPECT_FALSE(history.mInMicroseconds);

    // The first conversion cut 2500 to 2, so the way back gives 2000. mLeastTime is scaled now
    // that it holds a time; -1 means none yet, and dividing it would have turned it into 0.
    history.mLeastTime = 3;
    history.ConvertMillisecondsToMicroseconds();
    EXPECT_EQ(history.mTimes[0], 2000);
    EXPECT_EQ(history.mLeastTime, 3000);
    EXPECT_EQ(history.mCounts[1], 77);
    EXPECT_TRUE(history.mInMicroseconds);
}

TEST(ESProfileTest, RegistryLookup)
{
    ESProfileHistory out;
    out.mTime6 = 5;
    EXPECT_FALSE(ESProfile::GetProfileInformation(UWideString("Render"), out));
    EXPECT_EQ(out.mTime6, 5); // unchanged

    ESProfileHistory record;
    record.mName = "Render";
    record.mTimes[2] = 16;
    ESProfile::sProfileHistory[UWideString("Render")] = record;
    EXPECT_TRUE(ESProfile::GetProfileInformation(UWideString("Render"), out));
    EXPECT_EQ(out.mTimes[2], 16);
    // The registry is static and outlives this test, so the record must not stay behind.
    ESProfile::ClearAllRecords();
    EXPECT_FALSE(ESProfile::GetProfileInformation(UWideString("Render"), out));
}
