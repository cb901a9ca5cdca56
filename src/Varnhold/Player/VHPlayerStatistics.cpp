/*
 * Keeps a player's statistics as lists of value and time points with a running maximum, and writes
 * them to and reads them from saved games. Reset and Lower work out a new value from the latest
 * point and pass it to Set, which checks the id and the state of the game before Record stores it.
 * The history flag of a series decides whether Record adds a point or replaces the last one. Load
 * must read the fields in exactly the order in which Save writes them. The function at the end
 * picks the statistic for a unit but changes none.
 */
#include "VHPlayerStatistics.h"

#include "FSFile.h"
#include "UShutdown.h"
#include "VHComplexUnit.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHDbTableFile.h"
#include "VHGameLayerHost.h"
#include "VHSimulationHost.h"

namespace {

bool KeepsHistory(unsigned long id)
{
    // Series 12 to 16 gain a point with each record, which gives CountIncreases something to
    // count; in the others the new point takes the place of the last.
    return id >= 12 && id <= 16;
}

// Ids that the scenario editor records while no game is played in it.
bool RecordedInEditor(long id)
{
    return (id >= 12 && id <= 16) || id == 19;
}

bool ValidID(long id)
{
    return id >= 0 && id < static_cast<long>(kVHStatisticCount);
}

} // namespace

void VHStatisticsSeries::Clear()
{
    // The zero point gives the first recorded value something to rise from: after a first record
    // of 1, CountIncreases finds 0 then 1 and returns 1.
    mPoints.assign(1, VHStatisticsPoint{});
    mMaximum = 0;
}

VHPlayerStatistics::VHPlayerStatistics()
{
    Clear();
}

VHPlayerStatistics::~VHPlayerStatistics() = default;

VHPlayerStatistics& VHPlayerStatistics::operator=(const VHPlayerStatistics& other)
{
    // Without this test, assigning an object to itself would clear the very data it is about to
    // copy.
    if (this == &other)
        return *this;
    Clear();
    mName = other.mName;
    mLeaveTime = other.mLeaveTime;
    for (unsigned long i = 0; i < kVHStatisticCount; ++i)
        mSeries[i] = other.mSeries[i];
    return *this;
}

void VHPlayerStatistics::Clear()
{
    mName = "";
    mLeaveTime = 0;
    for (unsigned long i = 0; i < kVHStatisticCount; ++i) {
        mSeries[i].Clear();
        // Clearing a series leaves its flag alone, so the flag is set from the id here, which also
        // replaces one that Load took from a file.
        mSeries[i].mKeepsHistory = KeepsHistory(i) ? 1 : 0;
    }
}

// Does not check the id, so the caller must; Set does.
void VHPlayerStatistics::Record(long id, int64_t value)
{
    VHStatisticsSeries& series = mSeries[id];
    // Without history, a series holding 5 from time 100 that records 7 at time 200 ends up with
    // the single point 7 at 200.
    if (series.mKeepsHistory == 0 && !series.mPoints.empty())
        series.mPoints.pop_back();
    VHStatisticsPoint point;
    point.mValue = value;
    point.mTime = static_cast<int64_t>(VHSimulation().GetGameTime());
    series.mPoints.push_back(point);
    // The maximum does not follow the value down: after 5, 9 and 4, GetValue returns 9 and
    // GetLastValue returns 4.
    if (value > series.mMaximum)
        series.mMaximum = value;
}

void VHPlayerStatistics::Set(long id, long value)
{
    // The tests run from left to right, so the game layer is not asked once shutdown has begun.
    if (!ValidID(id) || UShutdownInProgress() || VHGameLayer().IsLoadingSavedGame())
        return;
    if (VHGameLayer().IsEditingWithoutGame() && !RecordedInEditor(id))
        return;
    Record(id, value);
}

void VHPlayerStatistics::Reset(long id, long amount)
{
    if (!ValidID(id))
        return;
    // Adds to the latest value, so 10 and an amount of 5 record 15. Going through Set means its
    // checks on the game's state still apply.
    Set(id, static_cast<long>(GetLastValue(static_cast<unsigned long>(id)) + amount));
}

void VHPlayerStatistics::Lower(long id, long amount)
{
    if (!ValidID(id))
        return;
    const int64_t last = GetLastValue(static_cast<unsigned long>(id));
    // Too large an amount leaves the series as it is instead of stopping at 0: 3 lowered by 5
    // stays 3, while 5 lowered by 5 records 0.
    if (static_cast<uint64_t>(last) < static_cast<uint64_t>(amount))
        return;
    Set(id, static_cast<long>(last - amount));
}

int64_t VHPlayerStatistics::GetLastValue(unsigned long id) const
{
    if (id >= kVHStatisticCount || mSeries[id].mPoints.empty())
        return 0;
    return mSeries[id].mPoints.back().mValue;
}

int64_t VHPlayerStatistics::GetValue(unsigned long id) const
{
    return id < kVHStatisticCount ? mSeries[id].mMaximum : 0;
}

long VHPlayerStatistics::CountIncreases(unsigned long id) const
{
    if (id >= kVHStatisticCount)
        return 0;
    const std::vector<VHStatisticsPoint>& points = mSeries[id].mPoints;
    long count = 0;
    // Written as i + 1 < size because size - 1 would wrap round for an empty list. Values 0, 1, 1,
    // 3, 2 give 2, since equal and falling neighbours do not count.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        if (points[i].mValue < points[i + 1].mValue)
            ++count;
    }
    return count;
}

void VHPlayerStatistics::CompactEpochHistory()
{
    VHStatisticsSeries& series = mSeries[kVHStatEpoch];
    if (series.mPoints.size() <= 1)
        return;
    // The leading zero point means kept.back() can be read from the first pass on. The new list is
    // built apart because old refers to the series' own points.
    std::vector<VHStatisticsPoint> kept(1, VHStatisticsPoint{});
    int64_t maximum = 0;
    const std::vector<VHStatisticsPoint>& old = series.mPoints;
    for (size_t i = 0; i < old.size(); ++i) {
        const VHStatisticsPoint& point = old[i];
        const bool last = i + 1 == old.size();
        // A point is taken where its run of equal values ends. Values 0, 1, 1, 2, 2 at times 0,
        // 10, 20, 30, 40 become 0 at 0, 1 at 20 and 2 at 40. The final point has no successor, so
        // it is compared with the last one kept.
        const bool take = last ? point.mValue != kept.back().mValue
                               : point.mValue != 0 && point.mValue != old[i + 1].mValue;
        if (!take)
            continue;
        // Of several changes at time 0 the latest stays: 3 and then 4 at time 0 leave just 4. The
        // size test protects the leading zero point.
        if (kept.size() > 1 && point.mTime == 0 && kept.back().mTime == 0)
            kept.pop_back();
        kept.push_back(point);
        if (point.mValue > maximum)
            maximum = point.mValue;
    }
    series.mPoints = kept;
    series.mMaximum = maximum;
}

ESResult VHPlayerStatistics::Save(unsigned long, unsigned long, FSFile& file) const
{
    ESResult result = mName.Save(file);
    if (result == keseOK)
        result = file.Write(static_cast<unsigned int>(mLeaveTime));
    if (result == keseOK)
        result = file.Write(static_cast<unsigned int>(kVHStatisticCount));
    // The loop conditions carry the result, so the first failed write ends both loops and is the
    // error returned.
    for (unsigned long i = 0; i < kVHStatisticCount && result == keseOK; ++i) {
        const VHStatisticsSeries& series = mSeries[i];
        result = file.Write(static_cast<unsigned int>(series.mMaximum));
        if (result == keseOK)
            result = file.Write(static_cast<unsigned char>(series.mKeepsHistory));
        if (result == keseOK)
            result = file.Write(static_cast<unsigned int>(series.mPoints.size()));
        for (size_t p = 0; p < series.mPoints.size() && result == keseOK; ++p) {
            result = file.Write(static_cast<unsigned int>(series.mPoints[p].mValue));
            if (result == keseOK)
                result = file.Write(static_cast<unsigned int>(series.mPoints[p].mTime));
        }
    }
    return result;
}

ESResult VHPlayerStatistics::Load(unsigned long, unsigned long, FSFile& file)
{
    ESResult result = mName.Load(file);
    unsigned int value = 0;
    if (result == keseOK)
        result = file.Read(value);
    if (result == keseOK)
        mLeaveTime = value;
    unsigned int count = 0;
    if (result == keseOK)
        result = file.Read(count);
    // A saved game never holds more series than there are statistics.
    if (result == keseOK && count > kVHStatisticCount)
        return keseBadData;
    // A file with fewer series leaves the rest untouched: with a count of 20, series 20 to 30 keep
    // what they held before.
    for (unsigned int i = 0; i < count && result == keseOK; ++i) {
        VHStatisticsSeries& series = mSeries[i];
        unsigned char history = 0;
        unsigned int points = 0;
        result = file.Read(value);
        if (result == keseOK)
            result = file.Read(history);
        if (result == keseOK)
            result = file.Read(points);
        if (result != keseOK)
            break;
        // Every point takes 8 bytes; a count the file cannot hold is damaged.
        uint64_t remaining = 0;
        // The product is formed in 64 bits because 536870912 points times 8 would wrap to 0 in 32
        // bits. When the remaining size cannot be found, the test is skipped.
        if (VHDbRemainingBytes(&file, remaining) && uint64_t(points) * 8 > remaining)
            return keseBadData;
        series.mMaximum = value;
        series.mKeepsHistory = history;
        series.mPoints.clear();
        for (unsigned int p = 0; p < points && result == keseOK; ++p) {
            unsigned int pointValue = 0;
            unsigned int pointTime = 0;
            result = file.Read(pointValue);
            if (result == keseOK)
                result = file.Read(pointTime);
            if (result == keseOK)
                series.mPoints.push_back(VHStatisticsPoint{pointValue, pointTime});
        }
        // Restores the single zero point that a cleared series has, for a stored count of 0 or a
        // first point that could not be read.
        if (series.mPoints.empty())
            series.mPoints.push_back(VHStatisticsPoint{});
    }
    return result;
}

// The order of the tests matters: a unit of family 8 and category 9 gets statistic 15, because the
// family is tested before category 9 is ruled out. Callers must treat 0 as none, although Set
// accepts 0 as an id.
long VHAddDeadUnitStatistic(VHComplexUnit* unit)
{
    const VHUnitClass* const unitClass = unit != nullptr ? unit->GetUnitClass() : nullptr;
    if (unitClass == nullptr)
        return 0;
    const int64_t category = unitClass->mCategory;
    if (category < 2 || unitClass->mFamily == 17 || unitClass->mUnitType == 223)
        return 0;
    if (category == 6 || category == 22)
        return kVHStatCitizens;
    if (unitClass->mFamily == 8)
        return kVHStatFamily8Units;
    if (category == 9 || category == 11 || category == 12 || category == 20)
        return 0;
    const VHUnitClassUpgrade* const upgrade = unit->GetUpgrade();
    // What is left counts as military only if it can move; a maximum velocity of 0 gives no
    // statistic.
    return upgrade != nullptr && upgrade->mMaxVelocity > 0.0f ? kVHStatMilitaryUnits : 0;
}
