#pragma once

#include <cstdint>
#include <map>

#include "UWideString.h"

// One named timing record. Durations are in microseconds or milliseconds; counts are not durations.
class ESProfileHistory
{
public:
    ESProfileHistory() { Clear(); }

    void Clear();
    void ConvertMicrosecondsToMilliseconds();
    void ConvertMillisecondsToMicroseconds();

    UWideString mName;
    std::int64_t mTimes[5];
    std::int64_t mLeastTime; // -1 for none yet
    std::int64_t mTime6;
    std::int64_t mCounts[3];
    bool mInMicroseconds;
};

// A registry of named timing records; a hook for profiling builds (nothing adds records at present).
class ESProfile
{
public:
    static bool GetProfileInformation(const UWideString& name, ESProfileHistory& out);
    static void ClearAllRecords();

    static std::map<UWideString, ESProfileHistory> sProfileHistory;
};
