// The single-player road's screens drawn on the display back end (the WebGPU library on Mesa's
// software Vulkan driver) at 640 x 480, with the data root's interface tables: the game-setup
// screen (form 26) as its single-player opening shows it, compared with a golden picture within a
// tolerance for drawn text; and the loading screen (form 23) of a game of two persons, whose bars
// are read at named points at two load percentages that reach them through the interface's
// load-progress message; and the post-game summary (form 25) of a game of two players, whose
// Summary page shows each player's score bars in the player's colour with a gold star beside
// the best of each, compared with a golden picture too; the game settings screen (form 5) showing
// a configuration, and the chat log (form 29) holding a player's, another player's and a system
// line, each compared with a golden picture.
//
// VH_WRITE_GOLDEN=1 writes the golden picture instead of comparing with it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "UIGPUTest.h"
#include "UIGoldenPicture.h"
#include "UIEntityGroup.h"
#include "UIHotKey.h"
#include "UIStatusBar.h"
#include "UITextLabel.h"
#include "VHGameState.h"
#include "VHSetupScreenTestSupport.h"
#include "VHSmallTables.h"
#include "VHUIEChatLog.h"
#include "VHUIEGameSettings.h"
#include "VHUIELoadingScreen.h"
#include "VHUIELobby.h"
#include "VHUIEPostGameSummary.h"
#include "VHUIPGSLineGraph.h"
#include "VHPreferences.h"
#include "VHUIThreadMessage.h"
#include "VHUserInterface.h"

namespace {

const GEColor kClear{0.0f, 0.0f, 0.0f};

// A colour packed as 0xRRGGBB.
uint32_t Packed(const GEColor& colour)
{
    const auto channel = [](float value) {
        return static_cast<uint32_t>(value * 255.0f + 0.5f) & 0xFFu;
    };
    return channel(colour.red) << 16 | channel(colour.green) << 8 | channel(colour.blue);
}

class VHUIELobbyGPUTest : public UIGPUTest
{
protected:
    void SetUp() override
    {
        UIGPUTest::SetUp();
        if (HasFatalFailure())
            return;
        VHStartThreadSystemOnce();
        VHSetUserInterfaceServices(&mServices);
        mUI = new VHUserInterface();
        gUserInterface = mUI;
        mSavedOptions = gGameOptions;
        gGameOptions = &mOptions;
        mOptions.SetDefaults();
        // The game's manager in place of the toolkit's, on the same surface and textures; the
        // tables are the data root's files, not the database's.
        delete mManager;
        auto* const game = new VHUIManager(mRasterizer, 1, 0, UString("db\\"));
        UISetTableFinder(nullptr);
        GETextureDescription description;
        description.mBitDepth = 32;
        game->SetTextureManager(mTextures);
        game->SetTextureDescription(description);
        game->SetScreenSize(kWidth, kHeight);
        game->LoadDatabase(mTables.mPath, UString(""));
        mManager = game;
        gUIManager = game;
        gCommunications = &mCommunications;
        // The players' colours: slot i's default colour is entry i of the colour table.
        mSavedColors = VHColorTable::sTable;
        VHColorTable::sTable.clear();
        for (unsigned long i = 0; i < 16; ++i) {
            mColors[i].mColor1 =
                GEColor{static_cast<float>(i % 4) / 3.0f, static_cast<float>(i / 4) / 3.0f, 0.4f};
            VHColorTable::sTable.push_back(&mColors[i]);
        }
    }
    void TearDown() override
    {
        if (mManager != nullptr) {
            VHColorTable::sTable = mSavedColors;
            VHRunQueuedTriggers(mManager, false);
            while (mManager->GetTopForm() != nullptr)
                mManager->Pop();
            mManager->RemoveDatabase();
            UIHotKey::DeleteHotKeys();
            gUIManager = nullptr;
            gCommunications = nullptr;
            gGameOptions = mSavedOptions;
            gUserInterface = nullptr;
            delete mUI;
            VHSetUserInterfaceServices(nullptr);
        }
        UIGPUTest::TearDown();
    }
    // A frame of the whole screen: the manager redraws only what changed in the last frames,
    // and every frame here starts from a cleared surface.
    std::vector<uint32_t> WholeFrame()
    {
        mManager->AddDirtyRectangle(GERectangle::FromEdges(0.0f, 0.0f, 640.0f, 480.0f),
                                    mManager->GetTopForm());
        return DrawFrame(kClear);
    }
    UIForm* Form(long id) const { return mManager->GetFormByID(id); }
    // This machine's human in slot 0 and the opponent in slot 1 (a computer, or a second person
    // when `persons` is 2); the other slots open.
    void Seat(unsigned long persons)
    {
        for (unsigned long s = 0; s < kVHGameOptionsPlayers; ++s) {
            VHGameOptionsPlayer entry;
            entry.mSlot = s;
            entry.mType = s == 0                  ? kVHSlotHuman
                          : s == 1 && persons > 1 ? kVHSlotHuman
                          : s == 1                ? kVHSlotComputer
                                                  : kVHSlotEmpty;
            entry.mName = UWideString(s == 0 ? "Ann" : s == 1 ? "Computer" : "");
            entry.mColor = kVHDefaultPlayerColors[s];
            entry.mCitizenBonus = 1;
            entry.mIsLocal = s == 0;
            entry.mIsReady = s < 2;
            mOptions.mPlayers[s] = entry;
        }
    }

    VHRecordingServices mServices;
    VHUserInterface* mUI = nullptr;
    VHGameOptions mOptions;
    VHGameOptions* mSavedOptions = nullptr;
    VHRecordingCommunications mCommunications{true};
    VHColorTable mColors[16];
    std::vector<VHColorTable*> mSavedColors;
};

TEST_F(VHUIELobbyGPUTest, TheSinglePlayerSetupScreenMatchesItsGoldenPicture)
{
    UIForm* const setup = Form(kVHSetupForm);
    ASSERT_NE(setup, nullptr);
    Seat(1);
    mManager->Push(setup);
    UIEvent* const open = new VHUIELEActivateSinglePlayer();
    open->ProcessEvent(setup, nullptr);
    open->Dereference();
    LobbyRefresh();
    VHRunQueuedTriggers(mManager, false);
    const std::vector<uint32_t> pixels = WholeFrame();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth * kHeight));
    // The single-player layout: the multiplayer parts (the chat list and edit box) are hidden;
    // the ready human's colour shows as a patch, not a button, and a computer shows neither.
    const auto shown = [&](unsigned long id) {
        return setup->GetControl(id)->GetDisplayMode() != 0;
    };
    EXPECT_FALSE(shown(kVHSetupChatEdit));
    EXPECT_FALSE(shown(kVHSetupChatList));
    EXPECT_TRUE(shown(kVHSetupColorPatch + 0));
    EXPECT_FALSE(shown(kVHSetupColorButton + 0));
    EXPECT_FALSE(shown(kVHSetupColorPatch + 1));
    EXPECT_TRUE(shown(kVHSetupStart));
    UICompareWithGolden(pixels, "VHSetupScreen.png");
}

// Each person's bar fills from its left edge in the person's colour by the percent its row's
// load-progress message carries; the rest of the bar keeps the colour it has at 0 percent.
TEST_F(VHUIELobbyGPUTest, TheLoadingScreensBarsFillToTheirPercentages)
{
    UIForm* const loading = Form(kVHLoadingForm);
    ASSERT_NE(loading, nullptr);
    Seat(2);
    mCommunications.mNumberOfMachines = 2;
    mManager->Push(loading);
    UIEvent* const open = new VHUIESSEOpen();
    open->ProcessEvent(loading, nullptr);
    open->Dereference();
    VHRunQueuedTriggers(mManager, false);
    const std::vector<uint32_t> empty = WholeFrame();
    // Two named points of each bar: a tenth and three fifths of its width from its left edge.
    struct Point
    {
        const char* mName;
        unsigned long mRow;
        float mAcross;
    };
    const Point points[] = {
        {"first bar, a tenth in", 0, 0.1f},
        {"first bar, three fifths in", 0, 0.6f},
        {"second bar, a tenth in", 1, 0.1f},
        {"second bar, three fifths in", 1, 0.6f},
    };
    const auto at = [&](const std::vector<uint32_t>& pixels, const Point& p) {
        const GERectangle area = loading->GetControl(kVHLoadingBar + p.mRow)->GetRectangle();
        const size_t x = static_cast<size_t>(area.left + (area.right - area.left) * p.mAcross);
        const size_t y = static_cast<size_t>((area.top + area.bottom) / 2.0f);
        return pixels[y * kWidth + x];
    };
    const uint32_t colours[] = {Packed(VHGetPlayerColor(kVHDefaultPlayerColors[0])),
                                Packed(VHGetPlayerColor(kVHDefaultPlayerColors[1]))};
    struct Step
    {
        unsigned long mFirst;
        unsigned long mSecond;
        // Whether each point shows the person's colour.
        bool mFilled[4];
    };
    const Step steps[] = {
        {30, 0, {true, false, false, false}},
        {80, 75, {true, true, true, true}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.mFirst << " and " << step.mSecond << " percent");
        mUI->HandleMessage(kVHUIMLoadPercent, 0, step.mFirst);
        mUI->HandleMessage(kVHUIMLoadPercent, 1, step.mSecond);
        const std::vector<uint32_t> pixels = WholeFrame();
        for (size_t i = 0; i < std::size(points); ++i) {
            const Point& p = points[i];
            const uint32_t expected = step.mFilled[i] ? colours[p.mRow] : at(empty, p);
            EXPECT_EQ(at(pixels, p), expected) << p.mName << std::hex << " 0x" << at(pixels, p);
        }
    }
    // Unfilled, a bar is not in its person's colour.
    EXPECT_NE(at(empty, points[1]), colours[0]);
}

// The Summary page of a two-player game's summary: the first player has the higher military and
// economy scores, the second the higher technology score and the only society score. Each bar
// holds its player's score out of the page's highest in the player's colour, and the gold star
// beside it shows only for the best.
TEST_F(VHUIELobbyGPUTest, TheSummarysBarsShowTheScoresAndGoldStarsMarkTheBest)
{
    UIForm* const summary = Form(25);
    ASSERT_NE(summary, nullptr);
    VHStatisticsHistory history{};
    history.mRecords.resize(3);
    history.mViewerIndex = 1;
    const GEColor colours[] = {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    struct Scores
    {
        int64_t mMilitary, mEconomy, mTechnology, mSociety;
    };
    const Scores scores[] = {{90, 40, 10, 0}, {30, 20, 50, 70}};
    for (size_t p = 0; p < 2; ++p) {
        VHStatisticsRecord& record = history.mRecords[p + 1];
        record.mName = UWideString(p == 0 ? "Ann" : "Bo");
        record.mColor = colours[p];
        record.mGameResult = p == 0 ? 1 : 2;
        record.mWeightedScore = scores[p].mMilitary;
        record.mEconomyScore = scores[p].mEconomy;
        record.mSeriesScore = scores[p].mTechnology;
        record.mEventScore = scores[p].mSociety;
    }
    gVHPGSHistory = &history;
    const long savedPage = gGamePreferences.mSettings.mLastPostGameStatsPage;
    gGamePreferences.mSettings.mLastPostGameStatsPage = 1;
    mManager->Push(summary);
    UIEvent* const open = new VHUIEPGSEOpen();
    open->ProcessEvent(summary, nullptr);
    open->Dereference();
    VHRunQueuedTriggers(mManager, false);
    const std::vector<uint32_t> pixels = WholeFrame();
    gVHPGSHistory = nullptr;
    gGamePreferences.mSettings.mLastPostGameStatsPage = savedPage;
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth * kHeight));

    // The Summary page's bars start at 440, one page row of 16 ids per score; the stars lie at
    // the bar's id plus the first picture's (490) less 49.
    const int64_t Scores::*const rows[] = {&Scores::mMilitary, &Scores::mEconomy,
                                           &Scores::mTechnology, &Scores::mSociety};
    const auto centre = [&](unsigned long id) {
        const GERectangle area = summary->GetControl(id)->GetRectangle();
        const auto x = static_cast<size_t>((area.left + area.right) / 2.0f);
        const auto y = static_cast<size_t>((area.top + area.bottom) / 2.0f);
        return pixels[y * kWidth + x];
    };
    const uint32_t gold = 0xCCD81C;
    for (unsigned long row = 0; row < 4; ++row)
        for (unsigned long p = 0; p < 2; ++p) {
            SCOPED_TRACE(testing::Message() << "score " << row << ", player " << p + 1);
            const unsigned long id = 440 + 16 * row + p;
            auto* const bar = dynamic_cast<UIStatusBar*>(summary->GetControl(id));
            ASSERT_NE(bar, nullptr);
            const int64_t mine = scores[p].*rows[row];
            const int64_t other = scores[1 - p].*rows[row];
            EXPECT_EQ(bar->GetCurrentValue(), mine);
            const bool best = mine != 0 && mine >= other;
            EXPECT_EQ(summary->GetControl(id + 441)->GetDisplayMode() != 0, best);
            EXPECT_EQ(centre(id + 441) == gold, best) << std::hex << centre(id + 441);
            // The bar fills in its player's colour from its left edge in proportion to the
            // score out of the highest: a tenth in for any score, nine tenths in for the highest.
            const GERectangle area = bar->GetRectangle();
            const auto y = static_cast<size_t>((area.top + area.bottom) / 2.0f);
            for (const float across : {0.1f, 0.9f}) {
                const auto x = static_cast<size_t>(area.left + (area.right - area.left) * across);
                const bool filled = across < 0.5f ? mine != 0 : mine >= other && mine != 0;
                EXPECT_EQ(pixels[y * kWidth + x] == Packed(colours[p]), filled)
                    << across << std::hex << " 0x" << pixels[y * kWidth + x];
            }
        }
    UICompareWithGolden(pixels, "VHPostGameSummary.png");

    // Another page hides the Summary page's bars and stars with their group: the first
    // player's military star, shown, is no longer drawn.
    UIEvent* const military = new VHUIEPGSETab(3);
    military->ProcessEvent(summary, nullptr);
    military->Dereference();
    EXPECT_TRUE(summary->GetEntityGroup(1)->GetDisabled());
    const std::vector<uint32_t> other = WholeFrame();
    const GERectangle star = summary->GetControl(440 + 441)->GetRectangle();
    EXPECT_NE(other[static_cast<size_t>((star.top + star.bottom) / 2.0f) * kWidth +
                    static_cast<size_t>((star.left + star.right) / 2.0f)],
              gold);
}

// The summary's line graph draws each series in its colour through its points: over a minute of
// game time a rising series from 0 to 100 spans the plot, and two level series at 20 and 80 lie
// a fifth and four fifths of the plot's height up, at every point across.
TEST_F(VHUIELobbyGPUTest, TheLineGraphDrawsEachSeriesInItsColourThroughItsPoints)
{
    UIForm* const summary = Form(25);
    ASSERT_NE(summary, nullptr);
    mManager->Push(summary);
    auto* const graph = dynamic_cast<VHUIPGSLineGraph*>(summary->GetControl(0));
    ASSERT_NE(graph, nullptr);
    // The synthetic form's cell is small: the graph takes most of the screen, alone.
    graph->SetRectangle(GERectangle::FromEdges(40.0f, 40.0f, 600.0f, 440.0f));
    for (unsigned long id = 1; id < 1000; ++id)
        if (UIControl* const other = summary->GetControl(id))
            other->SetDisplayMode(0);
    const GEColor red{1.0f, 0.0f, 0.0f};
    const GEColor green{0.0f, 1.0f, 0.0f};
    const GEColor blue{0.0f, 0.0f, 1.0f};
    const auto points = [](long first, long last) {
        std::vector<VHStatisticsPoint> line(2);
        line[0].mTime = 0;
        line[0].mValue = first;
        line[1].mTime = 60000;
        line[1].mValue = last;
        return line;
    };
    graph->AddGraphSeries(points(0, 100), 4, green);
    graph->AddGraphSeries(points(20, 20), 4, red);
    graph->AddGraphSeries(points(80, 80), 4, blue);
    graph->ShowGraph(4);
    const std::vector<uint32_t> pixels = WholeFrame();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth * kHeight));
    const GERectangle plot = graph->GetPlotRectangle();
    ASSERT_GT(plot.right - plot.left, 20.0f);
    ASSERT_GT(plot.bottom - plot.top, 20.0f);
    // Whether the colour lies within a pixel of the point a fraction across and up the plot.
    const auto near = [&](float across, float up, const GEColor& colour) {
        const float x = plot.left + (plot.right - plot.left) * across;
        const float y = plot.bottom - (plot.bottom - plot.top) * up;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const auto px = static_cast<size_t>(x + static_cast<float>(dx));
                const auto py = static_cast<size_t>(y + static_cast<float>(dy));
                if (pixels[py * kWidth + px] == Packed(colour))
                    return true;
            }
        return false;
    };
    for (const float across : {0.25f, 0.5f, 0.75f}) {
        SCOPED_TRACE(testing::Message() << across << " across");
        EXPECT_TRUE(near(across, 0.2f, red));
        EXPECT_TRUE(near(across, 0.8f, blue));
        EXPECT_TRUE(near(across, across, green));
        // Each level series is only at its own height.
        EXPECT_FALSE(near(across, 0.8f, red));
        EXPECT_FALSE(near(across, 0.2f, blue));
    }
}

// The settings screen opened from the main screen shows the configuration: a cleared Show Blood
// box and the left-handed mouse, the other values the game's defaults.
TEST_F(VHUIELobbyGPUTest, TheSettingsScreenShowsTheConfigurationAndMatchesItsGoldenPicture)
{
    const VHGameSettings saved = gGamePreferences.mSettings;
    gGamePreferences.mSettings = VHGamePreferences::sDefaultSettings;
    gGamePreferences.mSettings.mShowBlood = false;
    gGamePreferences.mSettings.mRightHandMouse = false;
    VHShowGameSettings(false);
    VHRunQueuedTriggers(mManager, false);
    UIForm* const settings = mManager->GetTopForm();
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(settings->GetID(), 5);
    EXPECT_FALSE(settings->GetControl(13)->GetChecked());
    const std::vector<uint32_t> pixels = WholeFrame();
    gGamePreferences.mSettings = saved;
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth * kHeight));
    UICompareWithGolden(pixels, "VHGameSettings.png");
}

// The chat log opened over the game lists its lines oldest first, each with its sender.
TEST_F(VHUIELobbyGPUTest, TheChatLogShowsItsLinesAndMatchesItsGoldenPicture)
{
    UIForm* const log = Form(kVHChatLogForm);
    ASSERT_NE(log, nullptr);
    const std::deque<VHChatLogEntry> saved = VHUIECLEFormManager::GetEntries();
    std::deque<VHChatLogEntry> lines(3);
    lines[0].mSender = UWideString("Ann");
    lines[0].mText = UWideString("Peace in our time");
    lines[1].mSender = UWideString("Bo");
    lines[1].mText = UWideString("Never");
    lines[1].mKind = 1;
    lines[2].mText = UWideString("Bo has entered the Iron Age");
    lines[2].mKind = 2;
    VHUIECLEFormManager::SetEntries(lines);
    mManager->Push(log);
    UIEvent* const open = new VHUIECLEOpenChatLog();
    open->ProcessEvent(log, nullptr);
    open->Dereference();
    VHRunQueuedTriggers(mManager, false);
    const auto* const label = dynamic_cast<const UITextLabel*>(log->GetControl(kVHChatLogLabel));
    ASSERT_NE(label, nullptr);
    // The label's text holds the three lines in the log's order (the synthetic form's cell
    // shows the start of the first).
    const std::string text = label->GetText().GetText();
    const size_t first = text.find("Peace in our time");
    const size_t second = text.find("Never");
    const size_t third = text.find("Bo has entered the Iron Age");
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    ASSERT_NE(third, std::string::npos) << text;
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    const std::vector<uint32_t> pixels = WholeFrame();
    VHUIECLEFormManager::SetEntries(saved);
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth * kHeight));
    UICompareWithGolden(pixels, "VHChatLog.png");
}

} // namespace
