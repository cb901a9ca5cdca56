/*
 * Holds timing records by name and converts their durations between units. The conversions do not
 * look at mInMicroseconds, so call the one that fits the record's present unit.
 */
#include "ESProfile.h"

std::map<UWideString, ESProfileHistory> ESProfile::sProfileHistory;

void ESProfileHistory::Clear()
{
    for (std::int64_t& time : mTimes) {
        time = 0;
    }
    mLeastTime = -1;
    mTime6 = 0;
    for (std::int64_t& count : mCounts) {
        count = 0;
    }
    mInMicroseconds = false;
}

void ESProfileHistory::ConvertMicrosecondsToMilliseconds()
{
    // Whole division drops the rest: 1999 becomes 1, and converting back gives 1000.
    for (std::int64_t& time : mTimes) {
        time /= 1000;
    }
    // -1 / 1000 is 0, which would turn "none yet" into a real time.
    if (mLeastTime != -1) {
        mLeastTime /= 1000;
    }
    mTime6 /= 1000;
    mInMicroseconds = false;
}

void ESProfileHistory::ConvertMillisecondsToMicroseconds()
{
    for (std::int64_t& time : mTimes) {
        time *= 1000;
    }
    // Scaled, the marker would become -1000 and no longer be recognised.
    if (mLeastTime != -1) {
        mLeastTime *= 1000;
    }
    mTime6 *= 1000;
    mInMicroseconds = true;
}

bool ESProfile::GetProfileInformation(const UWideString& name, ESProfileHistory& out)
{
    const std::map<UWideString, ESProfileHistory>::const_iterator found =
        sProfileHistory.find(name);
    if (found == sProfileHistory.end()) {
        return false;
    }
    out = found->second;
    return true;
}

void ESProfile::ClearAllRecords()
{
    sProfileHistory.clear();
}
