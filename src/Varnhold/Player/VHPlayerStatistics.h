// A player's 31 numbered statistics, each a series of time-stamped values, so that the post-game
// summary can draw graphs and the game can compute scores and check requirements. The simulation
// and the user interface change them through Set, Reset (add) and Lower (subtract); the user
// interface adds to statistics 20 and 21 from its own thread while it holds the world's write lock.
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "UWideString.h"

class FSFile;
class VHComplexUnit;

constexpr unsigned long kVHStatisticCount = 31;

// The statistics that something records.
constexpr long kVHStatEpoch = 12;
constexpr long kVHStatMilitaryUnits = 13;
constexpr long kVHStatCitizens = 14;
constexpr long kVHStatFamily8Units = 15;
constexpr long kVHStatWonders = 16;
constexpr long kVHStatResearched = 19;
constexpr long kVHStatMadeAvailable = 22;
constexpr long kVHStatTilesExplored = 24;

struct VHStatisticsPoint
{
    int64_t mValue = 0;
    int64_t mTime = 0;
};

struct VHStatisticsSeries
{
    // Back to one point {0, 0} and maximum 0; the history flag stays.
    void Clear();

    std::vector<VHStatisticsPoint> mPoints{VHStatisticsPoint{}};
    int64_t mMaximum = 0;
    uint8_t mKeepsHistory = 0;
};

class VHPlayerStatistics
{
public:
    VHPlayerStatistics();
    VHPlayerStatistics(const VHPlayerStatistics& other) = default;
    VHPlayerStatistics& operator=(const VHPlayerStatistics& other);
    virtual ~VHPlayerStatistics();

    virtual ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    virtual ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;

    void Clear();

    // A new value, the latest value plus an amount, or minus an amount (only when the latest value
    // is at least the amount). Ids outside 0 to 30 change nothing.
    void Set(long id, long value);
    void Reset(long id, long amount);
    void Lower(long id, long amount);

    int64_t GetLastValue(unsigned long id) const;
    int64_t GetValue(unsigned long id) const; // the series' maximum
    long CountIncreases(unsigned long id) const;
    const VHStatisticsSeries& GetSeries(unsigned long id) const { return mSeries[id]; }

    // Thins series 12 to the first point of each run of epochs.
    void CompactEpochHistory();

    UWideString mName;
    VHStatisticsSeries mSeries[kVHStatisticCount];
    int64_t mLeaveTime = 0;

private:
    void Record(long id, int64_t value);
};

// The statistic (13, 14 or 15) of the group a unit counts in, 0 for none.
long VHAddDeadUnitStatistic(VHComplexUnit* unit);
