/*
 * Checks how a player's statistics are recorded, read, compacted, copied and saved. A series is a
 * list of points, each with a value and a time, and starts with a single zero point. Recording
 * works from the latest point: a series that keeps history gets a new point, another has its point
 * replaced. The time and the leave to record come from globally installed hosts, which Clock and
 * Layer provide while a test holds them. Load must turn down counts that do not fit the file.
 */
#include "VHPlayerStatistics.h"

#include <gtest/gtest.h>

#include <vector>

#include "FSMemoryFile.h"
#include "VHGameLayerHost.h"
#include "VHPlayerTestSupport.h"
#include "VHSimulationHost.h"

namespace {

// A simulation clock the test moves.
class Clock : public VHSimulationHost
{
public:
    // The host is one global setting, so a Clock takes effect from its construction to the end of
    // its scope, and a second one at the same time would displace it.
    Clock() { VHSetSimulationHost(this); }
    ~Clock() override { VHSetSimulationHost(nullptr); }
    unsigned long GetGameTime() override { return mTime; }
    unsigned long mTime = 0;
};

// A game layer in the scenario editor without a game, or loading a saved game.
class Layer : public VHGameLayerHost
{
public:
    Layer() { VHSetGameLayerHost(this); }
    ~Layer() override { VHSetGameLayerHost(nullptr); }
    bool IsLoadingSavedGame() override { return mLoading; }
    bool IsEditingWithoutGame() override { return mEditing; }
    bool mLoading = false;
    bool mEditing = false;
};

std::vector<int64_t> Values(const VHPlayerStatistics& statistics, unsigned long id)
{
    std::vector<int64_t> values;
    for (const VHStatisticsPoint& point : statistics.GetSeries(id).mPoints)
        values.push_back(point.mValue);
    return values;
}

TEST(VHPlayerStatisticsTest, ANewObjectHoldsOneZeroPointPerSeries)
{
    const VHPlayerStatistics statistics;
    for (unsigned long id = 0; id < kVHStatisticCount; ++id) {
        EXPECT_EQ(statistics.GetLastValue(id), 0);
        EXPECT_EQ(statistics.GetValue(id), 0);
        EXPECT_EQ(statistics.GetSeries(id).mPoints.size(), 1u);
        EXPECT_EQ(statistics.GetSeries(id).mKeepsHistory, id >= 12 && id <= 16 ? 1 : 0) << id;
    }
}

TEST(VHPlayerStatisticsTest, ResetAddsToTheLatestValueAndKeepsHistoryOnlyWhereAsked)
{
    Clock clock;
    VHPlayerStatistics statistics;
    for (int i = 0; i < 3; ++i) {
        clock.mTime += 1000;
        statistics.Reset(19, 1);
        statistics.Reset(12, 1);
    }
    // Reset adds to the latest value despite its name. After three calls with 1, series 19 still
    // has one point, now 3, while series 12 has kept 0, 1, 2, 3, the last stamped 3000 by the
    // clock.
    EXPECT_EQ(Values(statistics, 19), (std::vector<int64_t>{3}));
    EXPECT_EQ(statistics.GetValue(19), 3);
    EXPECT_EQ(Values(statistics, 12), (std::vector<int64_t>{0, 1, 2, 3}));
    EXPECT_EQ(statistics.GetSeries(12).mPoints.back().mTime, 3000);
}

TEST(VHPlayerStatisticsTest, SetLowerAndIdsOutsideTheSeries)
{
    VHPlayerStatistics statistics;
    statistics.Lower(13, 1); // latest value 0: nothing
    EXPECT_EQ(Values(statistics, 13), (std::vector<int64_t>{0}));
    statistics.Set(13, 5);
    statistics.Lower(13, 2);
    EXPECT_EQ(Values(statistics, 13), (std::vector<int64_t>{0, 5, 3}));
    // Lowering took the latest value to 3, but GetValue still gives 5, so it cannot be swapped
    // with GetLastValue.
    EXPECT_EQ(statistics.GetValue(13), 5);
    statistics.Set(31, 4);
    statistics.Reset(-1, 4);
    EXPECT_EQ(statistics.GetLastValue(31), 0);
}

TEST(VHPlayerStatisticsTest, TheEditorWithoutAGameRecordsOnlyItsSeriesAndLoadingNothing)
{
    Layer layer;
    VHPlayerStatistics statistics;
    layer.mEditing = true;
    statistics.Set(12, 2);
    statistics.Set(3, 2);
    EXPECT_EQ(statistics.GetLastValue(12), 2);
    EXPECT_EQ(statistics.GetLastValue(3), 0);
    // Editing is switched off first, so that loading alone explains why series 12, which the
    // editor could record, stays at 2.
    layer.mEditing = false;
    layer.mLoading = true;
    statistics.Set(12, 4);
    EXPECT_EQ(statistics.GetLastValue(12), 2);
}

TEST(VHPlayerStatisticsTest, CountsIncreases)
{
    VHPlayerStatistics statistics;
    statistics.mSeries[3].mPoints.clear();
    for (const int64_t value : {0, 2, 2, 1, 3})
        statistics.mSeries[3].mPoints.push_back(VHStatisticsPoint{value, 0});
    // The steps are 0 to 2 up, 2 to 2 level, 2 to 1 down and 1 to 3 up, so two of them count.
    EXPECT_EQ(statistics.CountIncreases(3), 2);
}

TEST(VHPlayerStatisticsTest, CompactsTheEpochHistoryToTheStartOfEachRun)
{
    VHPlayerStatistics statistics;
    std::vector<VHStatisticsPoint>& points = statistics.mSeries[12].mPoints;
    points.clear();
    int64_t time = 0;
    for (const int64_t value : {0, 0, 1, 1, 2, 2})
        points.push_back(VHStatisticsPoint{value, time += 10});
    statistics.CompactEpochHistory();
    EXPECT_EQ(Values(statistics, 12), (std::vector<int64_t>{0, 1, 2}));
    EXPECT_EQ(statistics.GetValue(12), 2);
}

TEST(VHPlayerStatisticsTest, ACopyTakesThePointsAndDropsItsOwn)
{
    Clock clock;
    VHPlayerStatistics source;
    source.mName = "Ann";
    source.Set(12, 3);
    source.Set(5, 7);
    VHPlayerStatistics copy;
    copy.Set(14, 9);
    copy = source;
    EXPECT_EQ(Values(copy, 12), Values(source, 12));
    EXPECT_EQ(copy.GetLastValue(14), 0);
    EXPECT_EQ(copy.GetValue(5), 7);
    EXPECT_EQ(copy.mName, source.mName);
}

TEST(VHPlayerStatisticsTest, TheSavedFormRoundTripsByteForByte)
{
    Clock clock;
    VHPlayerStatistics statistics;
    statistics.mName = "Ann";
    statistics.mLeaveTime = 5000;
    clock.mTime = 700;
    statistics.Set(12, 2);
    statistics.Reset(19, 4);
    FSMemoryFile first(64, true, 1);
    ASSERT_EQ(statistics.Save(0, 250, first), keseOK);
    unsigned long length = 0;
    first.GetLength(length);
    // The name (8 bytes), the leave time, the count, 31 series heads and 32 points.
    EXPECT_EQ(length, 8u + 4 + 4 + 31 * 9 + 32 * 8);

    first.SetPosition(0, 0, false);
    VHPlayerStatistics loaded;
    ASSERT_EQ(loaded.Load(0, 250, first), keseOK);
    EXPECT_EQ(Values(loaded, 12), Values(statistics, 12));
    EXPECT_EQ(loaded.mLeaveTime, 5000);
    FSMemoryFile second(64, true, 1);
    ASSERT_EQ(loaded.Save(0, 250, second), keseOK);
    // Comparing the bytes of a second save also covers what no expectation names, such as the name
    // and the point times.
    EXPECT_EQ(VHPlayerTest::FileBytes(second), VHPlayerTest::FileBytes(first));
}

// The series count and the point counts are checked against what the chunk can hold.
TEST(VHPlayerStatisticsTest, DamagedCountsAreRefused)
{
    struct Case
    {
        unsigned int series;
        unsigned int points;
    };
    // 32 is one more than the series that exist. The second case has an acceptable series count
    // but claims 1000000 points, 8000000 bytes, in a file that ends right after the count.
    for (const Case c : {Case{32, 0}, Case{1, 1000000}}) {
        FSMemoryFile file(64, true, 1);
        const UWideString name("x");
        name.Save(file);
        file.Write(0u);
        file.Write(c.series);
        // One series head follows: 4 bytes, 1 byte and the point count, the 9 bytes per head of
        // the saved length above. The argument types set the written widths.
        file.Write(0u);
        file.Write(static_cast<unsigned char>(0));
        file.Write(c.points);
        file.SetPosition(0, 0, false);
        VHPlayerStatistics statistics;
        EXPECT_EQ(statistics.Load(0, 250, file), keseBadData) << c.series << " " << c.points;
    }
}

} // namespace
