// The post-game summary: the statistic graphs built from a history (pruned, the population graph
// combined in the players' colours), the summary's own graphs with the Player Speed of a record
// without time played, the best-of stars, the epoch columns and times, the tabs' titles and
// pages, the graph events, the end-of-game screenshot's choice and the open event on a form.
#include "VHUIEPostGameSummary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../Low-Level Engine/File System/FSTestFolder.h"
#include "FSFileSpec.h"
#include "UIEntityGroup.h"
#include "UIForm.h"
#include "UITextLabel.h"
#include "UResourceFile.h"
#include "VHPreferences.h"
#include "VHUIPGSLineGraph.h"

namespace {

// Reads a resource string by id, so titles and labels are compared with the resource and not with
// literals.
UWideString Text(long id)
{
    UWideString text;
    UResourceFile().GetString(id, text);
    return text;
}

// Three players: each statistic rises by the player's number every second for `seconds`, with
// the x of every second point repeated (a history as long games leave it).
VHStatisticsHistory History(long seconds)
{
    VHStatisticsHistory history;
    // Four records for three players: index 0 is left alone and player p is record p. Graph series
    // count from 0, so player p is series p - 1.
    history.mRecords.resize(4);
    history.mViewerIndex = 1;
    // Times are in milliseconds, so 2000 seconds become 2000000.
    history.mEndTime = static_cast<uint64_t>(seconds) * 1000;
    for (size_t p = 1; p < 4; ++p) {
        VHStatisticsRecord& record = history.mRecords[p];
        // Players 1, 2 and 3 are pure red, green and blue, so one colour channel is enough to tell
        // whose series a graph holds.
        record.mColor = GEColor{p == 1 ? 1.0f : 0.0f, p == 2 ? 1.0f : 0.0f, p == 3 ? 1.0f : 0.0f};
        record.mGameResult = p == 1 ? 1 : 2;
        record.mTimeOut = static_cast<int64_t>(seconds) * 1000;
        record.mIsHuman = p == 1;
        for (unsigned long id = 1; id <= kVHPGSStatisticCount; ++id) {
            VHStatisticsSeries& series = record.mStatistics.mSeries[id];
            series.mPoints.clear();
            for (long s = 0; s <= seconds; ++s) {
                // Rounds odd seconds down, so seconds 2 and 3 both land on x 2000. For player 2
                // that gives the values 4 and 6 at the same x.
                const int64_t time = (s - s % 2) * 1000;
                series.mPoints.push_back({static_cast<int64_t>(p) * s, time});
            }
            // The maximum is stored beside the points and has to be kept in step by hand. The
            // values only rise, so it is the last one.
            series.mMaximum = static_cast<int64_t>(p) * seconds;
        }
        // Epochs: 1 at the start, 2 at 60 s, the third player also 3 at 120 s.
        VHStatisticsSeries& epochs = record.mStatistics.mSeries[kVHPGSEpochReached];
        // Replaces what the loop wrote for this statistic. These times are fixed and do not depend
        // on the length of the game.
        epochs.mPoints = {{1, 0}, {2, 60000}};
        if (p == 3)
            epochs.mPoints.push_back({3, 120000});
        epochs.mMaximum = p == 3 ? 3 : 2;
        // The two scores differ by a factor of ten, so a graph that takes the wrong one shows it:
        // player 3 has 300 and 30.
        record.mScore = static_cast<int64_t>(100 * p);
        record.mWeightedScore = static_cast<int64_t>(10 * p);
    }
    return history;
}

// Without a parent form, so graphs can be built and read with no interface around them.
VHUIPGSLineGraph Graph()
{
    return VHUIPGSLineGraph(0, GERectangle::FromEdges(0, 0, 300, 200), nullptr, 0, 1);
}

// A hot key counts as three clicks, and the rate per second is scaled by 1000. One hot key in 3
// seconds gives 3 x 1000 / 3 = 1000.
TEST(VHPGSPlayerSpeedTest, ActionsPerMinuteRoundedAndZeroWithoutTimePlayed)
{
    // The 333 and 667 rows pin rounding to the nearest whole number. The last two show that a zero
    // or negative time gives 0 instead of a division.
    const struct
    {
        int64_t mHotKeys, mClicks, mTime, mSpeed;
    } rows[] = {
        {10, 30, 60000, 1000}, // (30 + 30) x 1000 / 60
        {1, 0, 3000, 1000},    // 3 x 1000 / 3
        {0, 1, 3000, 333},     // 333.3
        {0, 2, 3000, 667},     // 666.7
        {5, 5, 0, 0},          // no time played
        {5, 5, -10, 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(VHPGSPlayerSpeed(row.mHotKeys, row.mClicks, row.mTime), row.mSpeed)
            << row.mHotKeys << " " << row.mClicks << " " << row.mTime;
}

TEST(VHPGSGraphsTest, StatisticGraphsArePrunedTitledAndThePopulationCombined)
{
    // Long enough to leave 2001 points in each series, half of them sharing an x with a neighbour.
    const VHStatisticsHistory history = History(2000);
    VHUIPGSLineGraph graph = Graph();
    VHPGSFormManager manager;
    VHPGSBuildGraphs(history, 500, 7, graph, manager);

    const UGraph& food = graph.GetGraphAt(kVHPGSFood);
    // One series per player. The record at index 0 gets none.
    ASSERT_EQ(food.GetSeriesCount(), 3u);
    // Pruned to one point per x: 1001 times for 2001 points, each the largest value of its x.
    const UGraphSeries& second = food.GetSeries(1);
    ASSERT_EQ(second.GetDataPointCount(), 1001u);
    // Point 1 stands for seconds 2 and 3. Player 2 has 4 and 6 there, and the larger one survives.
    EXPECT_EQ(second.GetDataPoint(1).mX, 2000);
    EXPECT_EQ(second.GetDataPoint(1).mY, 6);
    // The graph's top is that of its highest series: player 3 with 3 x 2000.
    EXPECT_EQ(food.GetMaxY(), 6000);
    EXPECT_EQ(second.GetGreen(), 1.0f);
    const std::string title = std::string(Text(kVHPGSStatisticNameText + kVHPGSFood).GetText()) +
                              " " + Text(kVHPGSOverTimeText).GetText();
    EXPECT_EQ(std::string(food.GetTitle().GetText()), title);
    // The axis shows the bare name, without the "over time" part that the title adds.
    EXPECT_EQ(food.GetYAxisText(), Text(kVHPGSStatisticNameText + kVHPGSFood));

    // Army Size plus Citizen Count, in each player's colour.
    const UGraph& population = graph.GetGraphAt(kVHPGSTotalPopulation);
    ASSERT_EQ(population.GetSeriesCount(), 3u);
    // At the last second player 3 has 6000 in each of the two statistics, so the sum peaks at
    // 12000.
    EXPECT_EQ(population.GetSeries(2).GetMaxY(), 2 * 3 * 2000);
    EXPECT_EQ(population.GetSeries(2).GetBlue(), 1.0f);
    EXPECT_EQ(population.GetSeries(2).GetRed(), 0.0f);

    // The summary's own graphs: one point per player.
    const UGraph& gathered = manager.mGraphs[kVHPGSTotalGathered];
    ASSERT_EQ(gathered.GetSeriesCount(), 3u);
    // Tribute received plus the five resources, each the player's number x 2000.
    EXPECT_EQ(VHPGSSeriesValue(gathered, 0), 6 * 2000);
    // Comes to 14500 for the first player: two shares that are not multiplied by six, then six
    // times 2000.
    EXPECT_EQ(VHPGSSeriesValue(manager.mGraphs[kVHPGSTotalSpent], 0), 2000 + 500 + 6 * 2000);
    // (3 x 2000 + 2000) x 1000 / 2000 s.
    EXPECT_EQ(VHPGSSeriesValue(manager.mGraphs[kVHPGSPlayerSpeed], 0), 4000);
    // Series 2 is player 3, whose weighted score is 30. The plain score would give 300.
    EXPECT_EQ(VHPGSSeriesValue(manager.mGraphs[kVHPGSMilitaryScore], 2), 30);
    // The lowest epoch is the lowest that any player ended in, not the first one played: players 1
    // and 2 stop at 2 and player 3 reaches 3.
    EXPECT_EQ(manager.mLowestEpoch, 2);
    EXPECT_EQ(manager.mHighestEpoch, 3);
}

// The summary opened again without closing between builds the graphs again from the start: one
// series per player, not the first build's series and the second's (whose population colours
// would read records past the last).
TEST(VHPGSGraphsTest, BuildingAgainKeepsOneSeriesPerPlayer)
{
    const VHStatisticsHistory history = History(20);
    VHUIPGSLineGraph graph = Graph();
    VHPGSFormManager manager;
    VHPGSBuildGraphs(history, 0, 7, graph, manager);
    // Runs on the same graph and manager on purpose, as both still hold the first build's series.
    VHPGSBuildGraphs(history, 0, 7, graph, manager);
    // Covers a plain statistic, one of the two that feed the population, and the combined graph
    // itself.
    for (const unsigned long id : {kVHPGSFood, kVHPGSArmySize, kVHPGSTotalPopulation})
        EXPECT_EQ(graph.GetGraphAt(id).GetSeriesCount(), 3u) << id;
    // 2 x 3 x 20 = 120, the same as after a single build, so the second build did not add to the
    // first.
    EXPECT_EQ(graph.GetGraphAt(kVHPGSTotalPopulation).GetSeries(2).GetMaxY(), 2 * 3 * 20);
    EXPECT_EQ(manager.mGraphs[kVHPGSTotalGathered].GetSeriesCount(), 3u);
}

TEST(VHPGSGraphsTest, ARecordWithoutTimePlayedHasSpeedZero)
{
    VHStatisticsHistory history = History(10);
    // Only player 2 loses the time played. That player is series 1 in the check below.
    history.mRecords[2].mTimeOut = 0;
    VHUIPGSLineGraph graph = Graph();
    VHPGSFormManager manager;
    VHPGSBuildGraphs(history, 0, 7, graph, manager);
    EXPECT_EQ(VHPGSSeriesValue(manager.mGraphs[kVHPGSPlayerSpeed], 1), 0);
    // Player 1 keeps a positive speed, so the zero comes from that one record and not from the
    // whole graph.
    EXPECT_GT(VHPGSSeriesValue(manager.mGraphs[kVHPGSPlayerSpeed], 0), 0);
}

// Builds a graph in the shape of the summary's own: one series per value, each with a single
// point, so the series index is the value's position in the list.
UGraph Values(std::initializer_list<long> values)
{
    UGraph graph;
    for (const long value : values) {
        UGraphSeries series;
        series.AddDataPoint(U2DPoint<long>(0, value));
        graph.AddSeries(series);
    }
    return graph;
}

TEST(VHPGSStarsTest, TheBestIsTheHighestNonZeroOrTheLowestLoss)
{
    // Holds a tie for the highest value and a zero as the lowest, so both ends can be checked.
    const UGraph graph = Values({4, 9, 9, 0});
    // With template 50 the highest value wins and both tied nines get a star. With 66 and 98 the
    // lowest wins, here the 0 of series 3. Series 7 does not exist and simply gets no star.
    const struct
    {
        unsigned long mSeries;
        unsigned long mTemplate;
        bool mBest;
    } rows[] = {
        {1, 50, true},  {2, 50, true}, {0, 50, false}, {3, 50, false}, {3, 66, true},
        {0, 66, false}, {3, 98, true}, {1, 98, false}, {7, 50, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(VHPGSIsBest(graph, row.mSeries, row.mTemplate), row.mBest)
            << row.mSeries << " " << row.mTemplate;
    // Nobody gets a star for nothing.
    EXPECT_FALSE(VHPGSIsBest(Values({0, 0}), 0, 50));
    // Where the lowest value wins, a zero does count, even when it is shared.
    EXPECT_TRUE(VHPGSIsBest(Values({0, 0}), 0, 66));
}

TEST(VHPGSEpochTest, ColumnsSpanTheDesignAndTimesReadAsHoursMinutesSeconds)
{
    // Positions 250 to 945 of a design 1024 wide drawn 2048 wide from x 100.
    const std::vector<std::array<float, 2>> columns = VHPGSEpochColumns(2, 6, 100, 2148, 1024);
    ASSERT_EQ(columns.size(), 5u);
    EXPECT_FLOAT_EQ(columns[0][0], 100 + 500);
    EXPECT_FLOAT_EQ(columns[0][1], 100 + 2 * (250 + 139));
    EXPECT_FLOAT_EQ(columns[4][1], 100 + 2 * 945);
    // A highest epoch below the lowest gives no columns at all.
    EXPECT_TRUE(VHPGSEpochColumns(3, 2, 0, 1024, 1024).empty());

    VHStatisticsSeries epochs;
    // Epoch 2 appears twice, and the later time is the one shown: 3723 seconds are 1 hour, 2
    // minutes and 3 seconds.
    epochs.mPoints = {{1, 0}, {2, 61000}, {2, 3723000}};
    EXPECT_STREQ(VHPGSEpochTimeText(epochs, 1).GetText(), "0:00:00");
    EXPECT_STREQ(VHPGSEpochTimeText(epochs, 2).GetText(), "1:02:03");
    // An epoch that was never reached gets the "not available" text instead of a time.
    EXPECT_EQ(VHPGSEpochTimeText(epochs, 5), Text(kVHPGSNotAvailableText));
}

TEST(VHPGSTabsTest, TitlesOpeningPageAndScreenshotName)
{
    // A tab's title is the common title, the separator and the tab's own text, joined by single
    // spaces.
    const std::string title = std::string(Text(kVHPGSTitleText).GetText()) + " " +
                              Text(kVHPGSTitleSeparatorText).GetText() + " " +
                              Text(31240).GetText();
    EXPECT_EQ(std::string(VHPGSTabTitle(4).GetText()), title);
    // A stored page is forced into 1 to 7, so 0 opens 1 and 9 opens 7. After a scenario page 4
    // falls back to 1, while page 2 is kept.
    const struct
    {
        long mStored;
        bool mScenario;
        unsigned long mTab;
    } rows[] = {{0, false, 1}, {9, false, 7}, {4, false, 4}, {4, true, 1}, {2, true, 2}};
    for (const auto& row : rows)
        EXPECT_EQ(VHPGSOpeningTab(row.mStored, row.mScenario), row.mTab) << row.mStored;
    // Month, day and year are written without leading zeros. The question marks are wildcards for
    // the picture's number.
    EXPECT_STREQ(VHPGSScreenshotPattern(12, 30, 2026).GetText(), "VHPostGame-12-30-2026-???.jpg");
}

TEST(VHPGSScreenshotTest, TheLastOfTheDaysScreenshotsIsChosen)
{
    FSTestFolder folder;
    // Both globals are put back at the end, so later tests do not look for files in this test's
    // folder.
    const UString volume = gStartupVolume;
    const UString directory = gStartupDirectory;
    FSInitialize(folder.GameFolder());
    // With no matching file the result is an empty string.
    EXPECT_EQ(VHPGSFindScreenshot(VHPGSScreenshotPattern(1, 2, 2027)).GetLength(), 0);
    // JPEG files of the day and of another day.
    const std::vector<unsigned char> jpeg = {0xFF, 0xD8, 0xFF, 0xD9};
    // Written out of order, so the highest number is not the newest file. The picture of the other
    // day has a higher number still and must be kept out by the pattern.
    for (const char* name : {"VHPostGame-1-2-2027-001.jpg", "VHPostGame-1-2-2027-003.jpg",
                             "VHPostGame-1-2-2027-002.jpg", "VHPostGame-1-3-2027-009.jpg"})
        folder.WriteNative(name, jpeg);
    const std::string found = VHPGSFindScreenshot(VHPGSScreenshotPattern(1, 2, 2027)).GetText();
    // Looks for the name inside the result, so the folder in front of it does not matter.
    EXPECT_NE(found.find("VHPostGame-1-2-2027-003.jpg"), std::string::npos) << found;
    gStartupVolume = volume;
    gStartupDirectory = directory;
}

// A bare form with the two controls the events work on, the graph in slot 0 and the title label,
// plus the page groups. The history reaches the events through the global gVHPGSHistory, not as an
// argument.
class VHPGSFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mHistory = History(30);
        gVHPGSHistory = &mHistory;
        // The slots have to exist before SetControl fills them.
        mForm.SetControlCount(50);
        mGraph = new VHUIPGSLineGraph(0, GERectangle::FromEdges(0, 0, 300, 200), &mForm, 0, 1);
        mForm.SetControl(0, mGraph);
        mTitle = new UITextLabel(kVHPGSTitleLabel, GERectangle::FromEdges(0, 0, 300, 20), &mForm,
                                 kVHPGSTitleLabel, 0);
        mForm.SetControl(kVHPGSTitleLabel, mTitle);
        // Pages are numbered from 1, so one extra group is needed for the last page to have an
        // index.
        mForm.SetEntityGroupCount(kVHPGSPageCount + 1);
        // The stored page is a global preference that the tab event overwrites, so it is kept here
        // and restored in TearDown.
        mSavedPage = gGamePreferences.mSettings.mLastPostGameStatsPage;
        gGamePreferences.mSettings.mLastPostGameStatsPage = 3;
    }
    void TearDown() override
    {
        gGamePreferences.mSettings.mLastPostGameStatsPage = mSavedPage;
        // mForm is a member and outlives this function, so its slots are emptied before the
        // controls are deleted.
        mForm.SetControl(0, nullptr);
        mForm.SetControl(kVHPGSTitleLabel, nullptr);
        delete mGraph;
        delete mTitle;
        gVHPGSHistory = nullptr;
    }
    bool PageShown(unsigned long group) const
    {
        // A page counts as shown when its group is not disabled.
        return !mForm.GetEntityGroup(group)->GetDisabled();
    }

    VHStatisticsHistory mHistory;
    UIForm mForm{13};
    VHUIPGSLineGraph* mGraph = nullptr;
    UITextLabel* mTitle = nullptr;
    long mSavedPage = 1;
};

TEST_F(VHPGSFormTest, OpeningShowsThePopulationGraphAndTheStoredPage)
{
    VHUIEPGSEOpen open;
    open.ProcessEvent(&mForm, nullptr);
    EXPECT_EQ(mGraph->GetGraph().GetSeriesCount(), 3u);
    // Player 1 ends with 30 in each of the two statistics, so a maximum of 60 identifies the
    // population graph.
    EXPECT_EQ(mGraph->GetGraph().GetSeries(0).GetMaxY(), 60);
    // Checks all pages, so the stored page is the only one left enabled.
    for (unsigned long group = 1; group <= kVHPGSPageCount; ++group)
        EXPECT_EQ(PageShown(group), group == 3) << group;
    EXPECT_EQ(mTitle->GetText(), VHPGSTabTitle(3));

    // Choosing a tab has to hide the old page, show the new one and store the choice for the next
    // opening.
    VHUIEPGSETab timeline(2);
    timeline.ProcessEvent(&mForm, nullptr);
    EXPECT_TRUE(PageShown(2));
    EXPECT_FALSE(PageShown(3));
    EXPECT_EQ(gGamePreferences.mSettings.mLastPostGameStatsPage, 2);
}

TEST_F(VHPGSFormTest, NextGraphCyclesArmyCitizensPopulationAndPlayersHideInEveryGraph)
{
    VHUIEPGSEOpen open;
    open.ProcessEvent(&mForm, nullptr);
    VHUIEPGSENextGraph next;
    std::vector<long> shown;
    // Opening starts on the population graph, so the first step leads to Army Size and the fourth
    // shows that the cycle wraps around.
    for (int i = 0; i < 4; ++i) {
        next.ProcessEvent(&mForm, nullptr);
        shown.push_back(mGraph->GetGraph().GetSeries(0).GetMaxY());
    }
    // Army Size (30), Citizen Count (30), both (60), Army Size again.
    EXPECT_EQ(shown, (std::vector<long>{30, 30, 60, 30}));

    // The event takes the player's number, so player 2 is series 1 in the graphs.
    VHUIEPGSEPlayerChecked hide(2, false);
    hide.ProcessEvent(&mForm, nullptr);
    EXPECT_FALSE(mGraph->GetGraph().GetSeries(1).GetIsEnabled());
    EXPECT_TRUE(mGraph->GetGraph().GetSeries(0).GetIsEnabled());
    // Hiding covers the graphs that are not on screen too, so a hidden player stays hidden when
    // the next graph is chosen.
    for (unsigned long id = 1; id <= kVHPGSStatisticCount; ++id)
        EXPECT_FALSE(mGraph->GetGraphAt(id).GetSeries(1).GetIsEnabled()) << id;
    VHUIEPGSEPlayerChecked show(2, true);
    show.ProcessEvent(&mForm, nullptr);
    // Showing the player again must also reach graphs other than the displayed one, here the food
    // graph.
    EXPECT_TRUE(mGraph->GetGraphAt(kVHPGSFood).GetSeries(1).GetIsEnabled());
}

} // namespace
