#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "VHMap.h"
#include "VHSmallTables.h"
#include "VHWorldTestSupport.h"

namespace {

using namespace VHWorldTest;

// A clock whose float draws are recorded by range and answered per range (the low bound unless
// set), so that a test sees the order of the draws and steers their values.
class ScriptedDraws : public DrivenClock
{
public:
    float GetRandom(float low, float high) override
    {
        mDraws.push_back({low, high});
        const auto found = mAnswers.find(low);
        return found != mAnswers.end() ? found->second : low;
    }
    long GetRandom(long low, long) override
    {
        ++mOtherDraws;
        return low;
    }
    double GetRandom() override
    {
        ++mOtherDraws;
        return 0.0;
    }

    std::vector<std::pair<float, float>> mDraws;
    std::map<float, float> mAnswers;
    long mOtherDraws = 0;
};

// One "Starting Resources" level (level 0) with the amounts of resources 1 to 5.
class StartingAmounts
{
public:
    explicit StartingAmounts(const std::vector<int64_t>& amounts)
    {
        VHStartingResources* const level = new VHStartingResources();
        level->mFood = amounts[0];
        level->mWood = amounts[1];
        level->mStone = amounts[2];
        level->mGold = amounts[3];
        level->mIron = amounts[4];
        VHStartingResources::sTable.push_back(level);
    }
    ~StartingAmounts() { VHStartingResources::Unload(); }
};

// A world of game players in slots 1 up (human as told) on an empty map, local player 1.
class StatisticsWorld : public GameWorld
{
public:
    explicit StatisticsWorld(const std::vector<bool>& human)
        : GameWorld(static_cast<unsigned long>(human.size()))
    {
        for (size_t i = 0; i < human.size(); ++i)
            Player(static_cast<long>(i + 1))->mHuman = human[i];
        mWorld.SetMap(new VHMap());
        mWorld.mLocalPlayer = 1;
    }
    // The game ends: the world clears and keeps the history.
    const VHStatisticsHistory& End()
    {
        mWorld.Clear();
        return mWorld.mStatisticsHistory;
    }
    // The record of a network slot (players of slot i have network slot 9 + i).
    static const VHStatisticsRecord* Find(const VHStatisticsHistory& history, long slot)
    {
        for (const VHStatisticsRecord& record : history.mRecords)
            if (record.mSlot == (slot == 0 ? 255 : 9 + slot))
                return &record;
        return nullptr;
    }
};

TEST(VHWorldStatisticsTest, AScoreSumsItsWeightedEventSeriesAndEconomyParts)
{
    ScriptedDraws clock;
    RecordingGame layer;
    RecordingPresentation presentation;
    StartingAmounts start({100, 200, 300, 400, 500});
    StatisticsWorld game({true});
    VHPlayerStatistics& s = game.Player(1)->mStatistics;
    const std::vector<std::pair<long, long>> values = {
        {1, 2},   {2, 3},  {3, 1},   {4, 4},  {5, 2},  {13, 5}, {14, 3},   {16, 1},   {19, 10},
        {7, 100}, {8, 50}, {10, 30}, {9, 16}, {11, 8}, {18, 6}, {0, 1000}, {20, 1000}};
    for (const std::pair<long, long>& value : values)
        s.Set(value.first, value.second);
    for (const long value : {1, 0, 2}) // two increases
        s.Set(15, value);
    clock.mTime = 999;
    s.Set(12, 1);
    clock.mTime = 1999;
    s.Set(12, 2);
    const int64_t stock[] = {10, 20, 30, 40, 50};
    std::copy(std::begin(stock), std::end(stock), game.Player(1)->mResourceStock);
    clock.mTime = 9999;

    const VHStatisticsHistory& history = game.End();
    const VHStatisticsRecord* const record = StatisticsWorld::Find(history, 1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->mWeightedScore, -30 + 150 + 20 - 20 + 40 + 50);
    EXPECT_EQ(record->mEventScore, 30 + 200 + 500 + 20);
    // The epochs' series scores against its second point (1): only epoch 2 at 1999 ms counts,
    // 9999 / 2000 x 1 x 100 rounded.
    EXPECT_EQ(record->mSeriesScore, 500);
    // 10 + 5 + 3 (tenths) + 2 + 1 (eighths), then (gathered 210 - stock 150 + start 1500) / 4.
    EXPECT_EQ(record->mEconomyScore, 21 + 390);
    EXPECT_EQ(record->mScore, 210 + 750 + 500 + 411);
    // The world's own player leads with the highest score and no parts.
    ASSERT_FALSE(history.mRecords.empty());
    EXPECT_EQ(history.mRecords[0].mScore, 2147483647);
    EXPECT_EQ(history.mRecords[0].mEconomyScore, 0);
    EXPECT_EQ(history.mEndTime, 9999u);
    EXPECT_EQ(record->mTimeOut, 9999);
    EXPECT_EQ(record->mResourceStock[4], 50);
    EXPECT_TRUE(record->mIsViewer);
    EXPECT_TRUE(record->mIsHuman);
    EXPECT_EQ(history.mViewerIndex, 1u);
    EXPECT_EQ(clock.mOtherDraws, 0);
}

TEST(VHWorldStatisticsTest, TheEpochSeriesScoresAgainstItsSecondPoint)
{
    struct SeriesCase
    {
        const char* name;
        std::vector<VHStatisticsPoint> points;
        int64_t score;
    } cases[] = {
        // A single point scores against 0: 9999 / 500 x 2 x 100, rounded.
        {"single point", {{2, 499}}, 4000},
        {"second point is the base", {{0, 0}, {2, 499}}, 0},
        // 9999 / 1000 x (3 - 1) x 100 = 1999.8, rounded.
        {"later epochs above the base", {{0, 0}, {1, 499}, {3, 999}}, 2000},
    };
    for (const SeriesCase& c : cases) {
        ScriptedDraws clock;
        RecordingGame layer;
        RecordingPresentation presentation;
        StatisticsWorld game({true});
        game.Player(1)->mStatistics.mSeries[kVHStatEpoch].mPoints = c.points;
        clock.mTime = 9999;
        const VHStatisticsRecord* const record = StatisticsWorld::Find(game.End(), 1);
        ASSERT_NE(record, nullptr) << c.name;
        EXPECT_EQ(record->mSeriesScore, c.score) << c.name;
    }
}

struct EconomyCase
{
    const char* name;
    bool scenario;
    int64_t gathered; // statistic 7
    int64_t stock;    // of resource 1
    int64_t economy;
};

class VHStatisticsEconomyTest : public ::testing::TestWithParam<EconomyCase>
{};

TEST_P(VHStatisticsEconomyTest, ScenarioGamesScoreAtLeastTheStock)
{
    const EconomyCase& c = GetParam();
    ScriptedDraws clock;
    RecordingGame layer;
    RecordingPresentation presentation;
    StatisticsWorld game({true});
    game.mWorld.mGameOptions.mScenarioGame = c.scenario;
    game.Player(1)->mStatistics.Set(7, static_cast<long>(c.gathered));
    game.Player(1)->mResourceStock[0] = c.stock;
    const VHStatisticsRecord* const record = StatisticsWorld::Find(game.End(), 1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->mEconomyScore, c.economy);
}

INSTANTIATE_TEST_SUITE_P(Cases, VHStatisticsEconomyTest,
                         ::testing::Values(
                             // A tenth of 100, plus (100 - 20) / 4.
                             EconomyCase{"Spent", false, 100, 20, 10 + 20},
                             EconomyCase{"StockAboveSpentOutsideScenarios", false, 100, 90, 10 + 2},
                             EconomyCase{"StockAboveSpentInAScenario", true, 100, 90, 10 + 90},
                             // (0 - 7) / 4 is below the floor of 0.
                             EconomyCase{"ANegativeSpendScoresNothing", false, 0, 7, 0}),
                         [](const ::testing::TestParamInfo<EconomyCase>& info) {
                             return info.param.name;
                         });

struct ListingCase
{
    const char* name;
    std::vector<bool> human;
    std::vector<const char*> names;
    std::vector<bool> out;
    std::vector<int64_t> result;
    std::vector<bool> disconnected;
    std::vector<long> wonders;      // statistic 16, 500 points each
    std::vector<std::string> order; // record names, the world's player first
    std::vector<bool> viewer;
};

class VHStatisticsListingTest : public ::testing::TestWithParam<ListingCase>
{};

TEST_P(VHStatisticsListingTest, PlayersAreListedNamedAndOrderedByScore)
{
    const ListingCase& c = GetParam();
    ScriptedDraws clock;
    RecordingGame layer;
    RecordingPresentation presentation;
    StatisticsWorld game(c.human);
    for (size_t i = 0; i < c.human.size(); ++i) {
        GamePlayer* const player = game.Player(static_cast<long>(i + 1));
        player->mName = UWideString(c.names[i]);
        player->mOutOfGame = c.out[i];
        player->mGameResult = c.result[i];
        player->mDisconnected = c.disconnected[i];
        player->mStatistics.Set(16, c.wonders[i]);
    }
    const VHStatisticsHistory& history = game.End();
    std::vector<std::string> order;
    std::vector<bool> viewer;
    for (const VHStatisticsRecord& record : history.mRecords) {
        order.push_back(record.mName.GetText());
        viewer.push_back(record.mIsViewer);
        if (record.mIsViewer) {
            EXPECT_EQ(&history.mRecords[history.mViewerIndex], &record);
        }
    }
    EXPECT_EQ(order, c.order);
    EXPECT_EQ(viewer, c.viewer);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VHStatisticsListingTest,
    ::testing::Values(
        ListingCase{"EqualScoresKeepSlotOrder",
                    {true, true, true},
                    {"Ann", "Bo", "Cy"},
                    {false, false, false},
                    {0, 0, 0},
                    {false, false, false},
                    {1, 0, 1},
                    {"World", "Ann", "Cy", "Bo"},
                    {false, true, false, false}},
        // The viewer (slot 1) left without a result: it is not listed and the first record
        // stands in for it.
        ListingCase{"TheViewerLeftWithoutAResult",
                    {true, true},
                    {"Ann", "Bo"},
                    {true, false},
                    {0, 0},
                    {false, false},
                    {2, 1},
                    {"World", "Bo"},
                    {true, false}},
        // Out with a result, or dropped out of a network game, the player stays listed.
        ListingCase{"ResultsAndDropsStayListed",
                    {true, true, true},
                    {"Ann", "Bo", "Cy"},
                    {false, true, true},
                    {0, 2, 0},
                    {false, false, true},
                    {0, 1, 2},
                    {"World", "Cy", "Bo", "Ann"},
                    {false, false, false, true}},
        ListingCase{"OutWithoutResultIsLeftOut",
                    {true, true},
                    {"Ann", "Bo"},
                    {false, true},
                    {0, 0},
                    {false, false},
                    {0, 0},
                    {"World", "Ann"},
                    {false, true}},
        // Computer players of the default name are numbered; another name gets no number and
        // is skipped by the numbering.
        ListingCase{"ComputerPlayersAreNumbered",
                    {true, false, false, false},
                    {"Ann", "Computer", "Zed", "Computer"},
                    {false, false, false, false},
                    {0, 0, 0, 0},
                    {false, false, false, false},
                    {4, 3, 2, 1},
                    {"World", "Ann", "Computer #1", "Zed", "Computer #2"},
                    {false, true, false, false, false}}),
    [](const ::testing::TestParamInfo<ListingCase>& info) { return info.param.name; });

struct DressCase
{
    const char* name;
    int64_t human; // the best human's statistic 7
    int64_t stock; // that human's stock of resource 1
    int64_t start; // the starting amount of resource 1
    float q;
    float q2;
    int64_t computer; // the computer player's statistic 7
    int64_t figure;   // the computer player's statistic 7 afterwards
    int64_t endStock; // its stock of resource 1 afterwards
};

class VHStatisticsDressUpTest : public ::testing::TestWithParam<DressCase>
{};

TEST_P(VHStatisticsDressUpTest, ComputerFiguresFollowTheBestHuman)
{
    const DressCase& c = GetParam();
    ScriptedDraws clock;
    RecordingGame layer;
    RecordingPresentation presentation;
    StartingAmounts start({c.start, 0, 0, 0, 0});
    clock.mAnswers[0.5f] = c.q;
    clock.mAnswers[0.03f] = c.q2;
    StatisticsWorld game({true, false, true});
    // The human of slot 1 has less of it than the human of slot 3, who is compared.
    game.Player(1)->mStatistics.Set(7, static_cast<long>(c.human / 2));
    game.Player(1)->mResourceStock[0] = 1000000;
    game.Player(3)->mStatistics.Set(7, static_cast<long>(c.human));
    game.Player(3)->mResourceStock[0] = c.stock;
    game.Player(2)->mStatistics.Set(7, static_cast<long>(c.computer));
    const VHStatisticsRecord* const record = StatisticsWorld::Find(game.End(), 2);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->mStatistics.GetValue(7), c.figure);
    EXPECT_EQ(record->mResourceStock[0], c.endStock);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VHStatisticsDressUpTest,
    ::testing::Values(
        // a = 100, b = 120, b - G - a < 0: t = a = 100, e = 6; stock 50 + 100 + 6 - 120.
        DressCase{"TakesTheScaledHumanFigure", 100, 30, 50, 1.0f, 0.05f, 10, 100, 36},
        // a = 120, b = 180, b - G - a = 10: t = b - G = 130, e = 9; stock 50 + 130 + 9 - 180.
        DressCase{"TakesWhatTheHumanSpentBeyondTheStart", 100, 0, 50, 1.2f, 0.05f, 10, 130, 9},
        // t = 100 is below the computer's own 400, which stays: stock 50 + 400 + 6 - 120.
        DressCase{"KeepsAHigherOwnFigure", 100, 30, 50, 1.0f, 0.05f, 400, 400, 336},
        // 3 x 0.5 = 1.5 rounds to 2 and 5 x 0.5 = 2.5 to 2 (ties to even): t = 2, e = 0.
        DressCase{"RoundsTiesToEven", 3, 1, 3, 0.5f, 0.03f, 0, 2, 3},
        // No human figure: a = b = the computer's own 7, t = 7, e = 0; stock 50 + 7 - 7.
        DressCase{"NoHumanFigure", 0, 0, 50, 1.0f, 0.05f, 7, 7, 50}),
    [](const ::testing::TestParamInfo<DressCase>& info) { return info.param.name; });

TEST(VHWorldStatisticsTest, WithoutHumansTheComputerFiguresStayAndOnlyTheTilesAreDrawn)
{
    ScriptedDraws clock;
    RecordingGame layer;
    RecordingPresentation presentation;
    StatisticsWorld game({false, false});
    game.Player(1)->mStatistics.Set(8, 40);
    game.Player(1)->mResourceStock[1] = 12;
    const VHStatisticsHistory& history = game.End();
    const VHStatisticsRecord* const record = StatisticsWorld::Find(history, 1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->mStatistics.GetValue(8), 40);
    EXPECT_EQ(record->mResourceStock[1], 12);
    // One tiles-explored draw for each of the three records (the world's own player included).
    EXPECT_EQ(clock.mDraws, (std::vector<std::pair<float, float>>(3, {0.6f, 0.9f})));
}

TEST(VHWorldStatisticsTest, DrawsComeInSlotOrderAndTheTilesFollowEachResult)
{
    ScriptedDraws clock;
    RecordingGame layer;
    RecordingPresentation presentation;
    StatisticsWorld game({true, false, false});
    game.Player(1)->mStatistics.Set(kVHStatTilesExplored, 200);
    game.Player(2)->mGameResult = 1;
    game.Player(2)->mOutOfGame = true;
    game.Player(3)->mGameResult = 2;
    game.Player(3)->mOutOfGame = true;
    game.Player(2)->mStatistics.Set(16, 2); // slot 2 ahead of slot 3
    const VHStatisticsHistory& history = game.End();

    std::vector<std::pair<float, float>> expected;
    for (int player = 0; player < 3; ++player) { // slots 0, 2 and 3 dress up five resources
        for (int k = 0; k < 5; ++k) {
            expected.push_back({0.5f, 1.5f});
            expected.push_back({0.03f, 0.06f});
        }
    }
    // Then one draw per computer record in record order: the world's player (playing), slot 2
    // (victorious), slot 3 (defeated).
    expected.push_back({0.6f, 0.9f});
    expected.push_back({0.75f, 0.9f});
    expected.push_back({0.6f, 0.75f});
    EXPECT_EQ(clock.mDraws, expected);
    EXPECT_EQ(clock.mOtherDraws, 0);
    // The lowest draw of each range, times the best human's 200 tiles.
    EXPECT_EQ(StatisticsWorld::Find(history, 2)->mStatistics.GetLastValue(kVHStatTilesExplored),
              150);
    EXPECT_EQ(StatisticsWorld::Find(history, 3)->mStatistics.GetLastValue(kVHStatTilesExplored),
              120);
}

TEST(VHWorldStatisticsTest, TwoHumansBehindTheFirstRecordEndTheScenarioMark)
{
    for (const bool secondHuman : {false, true}) {
        ScriptedDraws clock;
        RecordingGame layer;
        RecordingPresentation presentation;
        StatisticsWorld game({true, secondHuman});
        game.mWorld.mGameOptions.mScenarioGame = true;
        game.mWorld.mStartTime = 77;
        const VHStatisticsHistory& history = game.End();
        EXPECT_EQ(history.mScenarioOrCampaign, !secondHuman) << secondHuman;
        EXPECT_FALSE(history.mCampaignGame);
        EXPECT_EQ(history.mStartTime, 77u);
    }
}

TEST(VHWorldStatisticsTest, ANewGameResetsTheHistory)
{
    VHStatisticsHistory history;
    history.mRecords.resize(2);
    history.mCampaignName = "Campaign";
    history.mEndTime = 5;
    history.mScenarioOrCampaign = true;
    history.Reset();
    EXPECT_TRUE(history.mRecords.empty());
    EXPECT_TRUE(history.mCampaignName.IsEmpty());
    EXPECT_EQ(history.mEndTime, 0u);
    EXPECT_FALSE(history.mScenarioOrCampaign);
    VHStatisticsRecord record;
    EXPECT_EQ(record.mSlot, 255);
    EXPECT_FLOAT_EQ(record.mColor.green, 1.0f);
}

} // namespace
