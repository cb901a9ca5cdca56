// The main game form's status controls: the indicators of the players the game waits for, the
// outcome text, the beat control every third tick, the local player's counters, population and
// outcome, the five nearest wonder victories, the clock and the chat log's marker over the order
// world, and a form that lacks status controls, which reports them once when it opens and
// refreshes the rest without them; the chat column on a driven clock, and its thread message.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GEFont.h"
#include "GEMemoryRasterizer.h"
#include "GERecordingRasterizer.h"
#include "TMTestClock.h"
#include "UIFontTable.h"
#include "UITextLabel.h"
#include "VHMSessionMessages.h"
#include "VHOrderTestSupport.h"
#include "VHPChatLog.h"
#include "VHUIEChatLog.h"
#include "VHSmallTables.h"
#include "VHTeam.h"
#include "VHUICChatLine.h"
#include "VHUIManager.h"
#include "VHUserInterfaceTestSupport.h"
#include "VHUIFMainGame.h"
#include "VHVictoryCondition.h"

namespace {

// Drives a real VHUIFMainGame whose slots hold plain text labels. A test builds the form, sets the
// state the form reads (gLagStatus, the order world, the rasterizer, the world table), calls
// RefreshStatus and reads the outcome back through Label. Display mode 1 counts as shown and 0 as
// hidden. Much of that state is global, so TearDown clears gLagStatus, and the tests that replace
// other globals put them back at their end.
class VHUIFMainGameStatusTest : public ::testing::Test
{
protected:
    // The form with a text label in every slot up to 253, except the left-out ones.
    void Build(const std::vector<unsigned long>& leftOut = {})
    {
        mForm = std::make_unique<VHUIFMainGame>(11);
        // 254 slots make 253, the chat marker's, the last valid index.
        mForm->SetControlCount(254);
        for (unsigned long slot = 0; slot < 254; ++slot) {
            bool skip = false;
            for (const unsigned long missing : leftOut)
                skip = skip || missing == slot;
            if (skip)
                continue;
            mLabels.push_back(std::make_unique<UITextLabel>(
                slot, GERectangle::FromEdges(0.0f, 0.0f, 10.0f, 10.0f), mForm.get(), slot, 0));
            mForm->SetControl(slot, mLabels.back().get());
        }
    }

    // gLagStatus outlives the fixture, so bits left in it would light indicators in the next test.
    // TearDown also runs when an ASSERT ends a test early.
    void TearDown() override { gLagStatus = 0; }

    // Gives null for a slot that holds no text label, so a test may only dereference the slots it
    // did not leave out.
    UITextLabel* Label(unsigned long slot)
    {
        return dynamic_cast<UITextLabel*>(mForm->GetControl(slot));
    }

    // The labels outlive the form, which does not own them.
    std::vector<std::unique_ptr<UITextLabel>> mLabels;
    // Declared after mLabels and therefore destroyed before it, as members go in reverse order;
    // swapping the two would leave the form with dangling controls during its destruction.
    std::unique_ptr<VHUIFMainGame> mForm;
};

TEST_F(VHUIFMainGameStatusTest, TheIndicatorsShowThePlayersTheGameWaitsFor)
{
    Build();
    struct Case
    {
        uint16_t mLag;
        std::vector<unsigned long> mShown;
    };
    // Bit n of the mask belongs to slot 252 - n, so the slots run against the bits: 0x0005 has
    // bits 0 and 2 and shows 252 and 250, and 0x0080 has bit 7 and shows 245.
    const Case cases[] = {
        {0x0000, {}},
        {0x0001, {252}},
        {0x0080, {245}},
        {0x0005, {252, 250}},
        // Bits past the eighth player show nothing.
        {0xFF00, {}},
        {0x00FF, {245, 246, 247, 248, 249, 250, 251, 252}},
    };
    // One form serves all cases, so indicators must also go off again: 245, lit by 0x0080, has to
    // be hidden once the mask is 0x0005.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mLag);
        gLagStatus = c.mLag;
        mForm->RefreshStatus();
        // Checks all eight slots in each case, so an indicator lit by mistake fails as surely as
        // one left dark.
        for (unsigned long slot = 245; slot <= 252; ++slot) {
            bool shown = false;
            for (const unsigned long s : c.mShown)
                shown = shown || s == slot;
            EXPECT_EQ(Label(slot)->GetDisplayMode(), shown ? 1u : 0u) << slot;
        }
    }
}

TEST_F(VHUIFMainGameStatusTest, TheOutcomeTextShowsVictoryOrDefeatAndAnUnpausedRefreshHidesIt)
{
    Build();
    mForm->SetPauseText(true);
    EXPECT_TRUE(Label(13)->GetText() == "You are Victorious!");
    EXPECT_EQ(Label(13)->GetDisplayMode(), 1u);
    mForm->SetPauseText(false);
    EXPECT_TRUE(Label(13)->GetText() == "You have been Defeated!");
    // Text set through SetPauseText does not survive this refresh. In the next test a result of 1
    // or 2 on the local player makes the refresh itself show the text.
    mForm->RefreshStatus();
    EXPECT_EQ(Label(13)->GetDisplayMode(), 0u);
}

TEST_F(VHUIFMainGameStatusTest, TheLocalPlayersCountersPopulationOutcomeAndTheChatMarkerShow)
{
    VHOrderTest::OrderWorld world;
    VHUnitTest::FakePlayer* const local = world.mWorld.mPlayers[1];
    Build();
    // Read from the player instead of written as a number, so the expected texts follow whatever
    // limit the order world gives.
    const std::string limit = std::to_string(local->GetPopulationLimit(0));
    struct Case
    {
        const char* mName;
        std::vector<int64_t> mResources;
        int64_t mPopulation;
        // 0 is no outcome yet, 1 a victory and 2 a defeat.
        int64_t mResult;
        bool mChatLine;
        std::vector<std::string> mCounters;
        std::string mPopulationText;
        // Null means that the outcome label must be hidden; its text is then not compared.
        const char* mOutcome;
    };
    // The chat line alternates between absent and present from case to case, so the marker is seen
    // going on, off and on again on the same form.
    const Case cases[] = {
        {"a start", {0, 0, 0, 0, 0}, 0, 0, false, {"0", "0", "0", "0", "0"}, "0/" + limit, nullptr},
        {"a game under way",
         {200, 150, 75, 3, 1234567},
         12,
         0,
         true,
         {"200", "150", "75", "3", "1234567"},
         "12/" + limit,
         nullptr},
        {"won",
         {5, 4, 3, 2, 1},
         7,
         1,
         false,
         {"5", "4", "3", "2", "1"},
         "7/" + limit,
         "You are Victorious!"},
        {"lost",
         {0, 0, 0, 0, 0},
         0,
         2,
         true,
         {"0", "0", "0", "0", "0"},
         "0/" + limit,
         "You have been Defeated!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        // The stocks are the player's food, wood, stone, gold and iron, its indices 2 to 6;
        // indices 0 and 1, which hold no stock, never show.
        local->mResources[0] = 11;
        // 11 and 12 are in no expected counter, so reading the stocks from a wrong starting index
        // would show up at once.
        local->mResources[1] = 12;
        for (size_t i = 0; i < c.mResources.size(); ++i)
            local->mResources[2 + i] = c.mResources[i];
        local->mPopulation = c.mPopulation;
        local->mGameResult = c.mResult;
        // The log is static and keeps its entries between cases; without this the line of an
        // earlier case would hold the marker on.
        VHUIECLEFormManager::Clear();
        if (c.mChatLine) {
            VHChatLogEntry entry;
            entry.mText = UWideString("Hello");
            VHUIECLEFormManager::AddEntry(entry);
        }
        mForm->RefreshStatus();
        // Slot 6 + i shows resource 2 + i: in the second case i = 4 puts index 6, 1234567, into
        // slot 10, without digit grouping.
        for (unsigned long i = 0; i < 5; ++i)
            EXPECT_EQ(std::string(Label(6 + i)->GetText().GetText()), c.mCounters[i]) << i;
        EXPECT_EQ(std::string(Label(24)->GetText().GetText()), c.mPopulationText);
        EXPECT_EQ(Label(13)->GetDisplayMode(), c.mOutcome != nullptr ? 1u : 0u);
        if (c.mOutcome != nullptr) {
            EXPECT_TRUE(Label(13)->GetText() == c.mOutcome);
        }
        EXPECT_EQ(Label(253)->GetDisplayMode(), c.mChatLine ? 1u : 0u);
    }
    // A counter whose number is unchanged is not set again (nor drawn again).
    Label(6)->SetDirty(false);
    // The last case left both the stock and the shown text at 0, so this refresh has nothing to
    // change and the cleared flag must stay clear.
    mForm->RefreshStatus();
    EXPECT_FALSE(Label(6)->GetDirty());
    local->mResources[2] = 9;
    // 9 now differs from the shown 0, so the label is set and turns dirty.
    mForm->RefreshStatus();
    EXPECT_TRUE(Label(6)->GetDirty());
    // A counter whose table text is no number takes its amount, 0 too ("OK" reads as no number,
    // not as 0).
    local->mResources[2] = 0;
    // The amount is 0 on purpose: if "OK" were read as 0, the two would look equal and "OK" would
    // stay on the label.
    Label(6)->SetText(UWideString("OK"), true);
    mForm->RefreshStatus();
    EXPECT_EQ(std::string(Label(6)->GetText().GetText()), "0");
    VHUIECLEFormManager::Clear();
    local->mGameResult = 0;
}

TEST_F(VHUIFMainGameStatusTest, TheClockShowsItsModesFrameRateRoundedUpAndHidesInACinematic)
{
    VHOrderTest::OrderWorld world;
    Build();
    GERecordingRasterizer rasterizer;
    GEMemoryScreen screen;
    ASSERT_EQ(rasterizer.AddValidScreen(&screen), keseOK);
    GERasterizer* const saved = gRasterizer;
    // The global points at a local object from here to the end of the test, so it must be restored
    // before the rasterizer goes. The ASSERT comes before the swap, so its early return cannot
    // leave the pointer dangling.
    gRasterizer = &rasterizer;
    struct Case
    {
        const char* mName;
        int64_t mMode;
        float mRate;
        bool mCinematic;
        const char* mText;
    };
    // Mode 2 shows the frame rate rounded up: 59.2 becomes 60, while an exact 60 stays 60 and does
    // not become 61. Modes 0 and 5 hide the label. The cinematic case directly follows a shown one
    // with the same mode and rate, so only the cinematic flag can account for the hiding.
    const Case cases[] = {
        {"no clock", 0, 30.0f, false, nullptr},
        {"59.2 frames", 2, 59.2f, false, "FPS: 60"},
        {"60 frames", 2, 60.0f, false, "FPS: 60"},
        {"a cinematic", 2, 60.0f, true, nullptr},
        {"a mode out of the cycle", 5, 60.0f, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        mForm->mClockMode = c.mMode;
        // State 0 belongs to the screen added above, and the form takes its rate from there.
        rasterizer.GetScreenState(0)->mFramesPerSecond = c.mRate;
        world.mWorld.mWorld.mInCinematic = c.mCinematic;
        mForm->RefreshStatus();
        EXPECT_EQ(Label(108)->GetDisplayMode(), c.mText != nullptr ? 1u : 0u);
        if (c.mText != nullptr) {
            EXPECT_EQ(std::string(Label(108)->GetText().GetText()), c.mText);
        }
    }
    world.mWorld.mWorld.mInCinematic = false;
    gRasterizer = saved;
}

TEST_F(VHUIFMainGameStatusTest, TheFiveNearestWonderVictoriesShowInTheirPlayersColours)
{
    VHOrderTest::OrderWorld world;
    VHWorld& game = world.mWorld.mWorld;
    Build();
    // The world table is global; the whole entry list is copied because the test may both lengthen
    // it and change an entry.
    const std::vector<VHDTRecords::VHWorldTableEntry> savedTable = gWorldTable.mEntries;
    // Grows the table only when it is too short, so the entries already there are kept.
    if (gWorldTable.mEntries.size() <= kVHWonderDelayEntry)
        gWorldTable.mEntries.resize(kVHWonderDelayEntry + 1);
    // The delay is in seconds and the game and wonder times are in milliseconds. The time left is
    // the delay less the wonder's age: 100 - (20 - 10) = 90 for Ann and 100 - (20 - 5) = 85 for
    // Bob.
    gWorldTable.mEntries[kVHWonderDelayEntry].mLongValue = 100;
    VHUnitTest::FakePlayer* const ann = world.mWorld.mPlayers[1];
    VHUnitTest::FakePlayer* const bob = world.mWorld.mPlayers[2];
    ann->SetName(UWideString("Ann"));
    bob->SetName(UWideString("Bob"));
    ann->mColor = GEColor{1.0f, 0.0f, 0.0f};
    bob->mColor = GEColor{0.0f, 0.0f, 1.0f};
    // At 20 s of game time Ann's wonder of 10 s has 90 s left, Bob's of 5 s has 85 s.
    world.mSimulation.mTime = 20000;
    ann->mWonderTimes = {10000};
    bob->mWonderTimes = {5000};
    // With one wonder enough to win, the single wonder time given to each player starts a
    // countdown.
    game.mNumberOfWondersToWin = 1;
    game.mTeams.clear();
    // Seven teams of one player each: three of Ann, three of Bob and one of slot 0, with players
    // repeated to get more countdowns than lines. The mixed order makes the form sort them, and of
    // the six countdowns Ann's third finds no line.
    for (const unsigned long slot : {1UL, 2UL, 1UL, 0UL, 2UL, 1UL, 2UL})
        game.mTeams.emplace_back(std::vector<unsigned long>{slot});
    game.mVictoryEnabled = true;
    mForm->RefreshStatus();
    // Nature's team has no wonder; of the other six the three of Bob come first.
    const char* const lines[] = {"Time left until Bob wins a Wonder victory: 85 ",
                                 "Time left until Bob wins a Wonder victory: 85 ",
                                 "Time left until Bob wins a Wonder victory: 85 ",
                                 "Time left until Ann wins a Wonder victory: 90 ",
                                 "Time left until Ann wins a Wonder victory: 90 "};
    for (unsigned long i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        UITextLabel* const line = Label(14 + i);
        EXPECT_EQ(line->GetDisplayMode(), 1u);
        // The blank at the end belongs to the text, and this comparison is exact.
        EXPECT_EQ(std::string(line->GetText().GetText()), lines[i]);
        // Blue tells the owners apart: Bob's colour has blue 1 and Ann's has 0, so the first three
        // lines must read 1 and the last two 0.
        EXPECT_EQ(line->GetTextColor().blue, i < 3 ? 1.0f : 0.0f);
    }
    // With the game's victories off no countdown shows.
    game.mVictoryEnabled = false;
    // The teams and wonder times still stand, so the switch alone must hide the five lines.
    mForm->RefreshStatus();
    for (unsigned long i = 0; i < 5; ++i)
        EXPECT_EQ(Label(14 + i)->GetDisplayMode(), 0u) << i;
    game.mTeams.clear();
    ann->mWonderTimes.clear();
    bob->mWonderTimes.clear();
    // The checks since the table was changed are EXPECTs, which do not end the test, so this
    // restore is reached even after a failure.
    gWorldTable.mEntries = savedTable;
}

TEST_F(VHUIFMainGameStatusTest, TheBeatControlIsMarkedDirtyEveryThirdTick)
{
    Build();
    // Starts from a clear flag, so a dirty mark seen later can only come from a refresh.
    Label(26)->SetDirty(false);
    for (int tick = 1; tick <= 2; ++tick) {
        mForm->AddStatusTicks(1);
        mForm->RefreshStatus();
        EXPECT_FALSE(Label(26)->GetDirty()) << tick;
    }
    // The ticks add up across refreshes: 1 and 2 leave the control alone, and this third one marks
    // it.
    mForm->AddStatusTicks(1);
    mForm->RefreshStatus();
    EXPECT_TRUE(Label(26)->GetDirty());
    Label(26)->SetDirty(false);
    // No tick was added since the beat, so a second refresh must not mark the control again.
    mForm->RefreshStatus();
    EXPECT_FALSE(Label(26)->GetDirty());
}

TEST_F(VHUIFMainGameStatusTest, MissingStatusControlsAreReportedOnceAndNotCrashedOn)
{
    // Leaves out the outcome text, the beat control and the two outermost indicators, so each of
    // those paths meets an empty slot.
    Build({13, 26, 245, 252});
    testing::internal::CaptureStderr();
    mForm->Open();
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(mForm->GetMissingStatusControls(), (std::vector<unsigned long>{13, 26, 245, 252}));
    EXPECT_NE(report.find("13, 26, 245, 252"), std::string::npos) << report;
    // All eight indicator bits, three ticks and the pause text together make the form reach for
    // every control left out above.
    gLagStatus = 0x00FF;
    testing::internal::CaptureStderr();
    mForm->AddStatusTicks(3);
    mForm->RefreshStatus();
    mForm->SetPauseText(true);
    // The report belongs to Open; later refreshes pass over the gaps silently, as they would
    // otherwise repeat it each time.
    EXPECT_TRUE(testing::internal::GetCapturedStderr().empty());
    // An indicator between the two missing ones still works, so a gap does not end the loop over
    // the rest.
    EXPECT_EQ(Label(246)->GetDisplayMode(), 1u);
    mForm->Close();
}

TEST_F(VHUIFMainGameStatusTest, AFormWithEveryStatusControlReportsNothing)
{
    Build();
    testing::internal::CaptureStderr();
    mForm->Open();
    EXPECT_TRUE(testing::internal::GetCapturedStderr().empty());
    EXPECT_TRUE(mForm->GetMissingStatusControls().empty());
    mForm->Close();
}

// The form's chat column: lines 101 to 107, hidden until they show a text, on a driven clock.
class VHUIFMainGameChatTest : public ::testing::Test
{
protected:
    VHUIFMainGameChatTest()
    {
        // The font is made after its faces are registered. The fixture keeps one reference to it,
        // which the destructor gives up.
        UIFontTable::RegisterFaces();
        mFont = new GEFont(UString("Arial"), 12, 0, 0);
    }
    ~VHUIFMainGameChatTest() override
    {
        // Order matters: the slots are emptied and the form goes first, then the lines it pointed
        // to, then the font the lines were built with, and the font table last. The form is null
        // here when a test has already dropped it.
        if (mForm != nullptr) {
            for (unsigned long slot = 0; slot < mForm->GetControlCount(); ++slot)
                mForm->SetControl(slot, nullptr);
        }
        mForm.reset();
        mLines.clear();
        mFont->Dereference();
        UIFontTable::DeleteAll();
    }
    // The lines of the column (without the left-out ones), `width` pixels wide.
    void Build(const std::vector<unsigned long>& leftOut = {}, float width = 400.0f)
    {
        // Replaces an earlier form, while mLines only grows: on a second Build the old lines are
        // still alive when the old form is destroyed.
        mForm = std::make_unique<VHUIFMainGame>(11);
        mForm->SetControlCount(254);
        for (unsigned long slot = 101; slot <= 107; ++slot) {
            bool skip = false;
            for (const unsigned long missing : leftOut)
                skip = skip || missing == slot;
            if (skip)
                continue;
            // The lines sit 20 pixels apart and are 14 high, so slot 103 spans 40 to 54.
            const float top = 20.0f * static_cast<float>(slot - 101);
            mLines.push_back(std::make_unique<VHUICChatLine>(
                slot, GERectangle::FromEdges(0.0f, top, width, top + 14.0f), mFont, mForm.get(),
                slot, 0, 0.5f));
            // A line must start hidden, because the column takes a shown line as occupied.
            mLines.back()->SetDisplayMode(0);
            mForm->SetControl(slot, mLines.back().get());
        }
    }
    VHUICChatLine* Line(unsigned long slot) const
    {
        return dynamic_cast<VHUICChatLine*>(mForm->GetControl(slot));
    }
    // Every line's copy step, as the per-frame copy runs it.
    void Copy()
    {
        for (unsigned long slot = 101; slot <= 107; ++slot) {
            if (VHUICChatLine* const line = Line(slot))
                line->CopyData();
        }
    }
    // The column top to bottom: each shown line's name and text ("name:text"), "-" for a hidden
    // line.
    std::vector<std::string> Column() const
    {
        // The result has seven entries whatever was built, with slot 101 at index 0; a missing
        // line gives "-" just like a hidden one.
        std::vector<std::string> column;
        for (unsigned long slot = 101; slot <= 107; ++slot) {
            const VHUICChatLine* const line = Line(slot);
            if (line == nullptr || line->GetDisplayMode() != 1) {
                column.push_back("-");
                continue;
            }
            column.push_back(std::string(line->GetNameText().mText.GetText()) + ":" +
                             line->GetMessageText().mText.GetText());
        }
        return column;
    }

    // Declared first and so destroyed last, after the lines and the form that are timed by it.
    TMTestClock mClock;
    GEFont* mFont;
    std::vector<std::unique_ptr<VHUICChatLine>> mLines;
    std::unique_ptr<VHUIFMainGame> mForm;
};

TEST_F(VHUIFMainGameChatTest, LinesFillDownwardsAgeOutAndScrollUpFromTheNearestHiddenLine)
{
    // The steps, blank-separated: "x" adds the line "x" showing for 1000 ms, "x:T" for T ms;
    // "+T" lets the clock run T ms and copies the lines.
    struct Case
    {
        const char* mWhat;
        const char* mSteps;
        std::vector<std::string> mColumn;
    };
    // In the fifth case c, at 103, expires while 107 is still shown; h then moves d to g up by one
    // into 103 to 106 and takes 107, while a and b stay. In the sixth, h pushes g from 107 to 106
    // with its 200 ms left, so +200 hides 106 and not 107. A free line above a shown one is not
    // refilled: in the fourth case c takes 103 although 101 is free.
    const Case cases[] = {
        {"lines fill from the top", "a b", {"N:a", "N:b", "-", "-", "-", "-", "-"}},
        {"a full column scrolls up",
         "a b c d e f g h",
         {"N:b", "N:c", "N:d", "N:e", "N:f", "N:g", "N:h"}},
        {"lines age out at their time", "a:100 b:300 +100", {"-", "N:b", "-", "-", "-", "-", "-"}},
        {"a new line goes below the lowest shown one",
         "a:100 b:300 +100 c",
         {"-", "N:b", "N:c", "-", "-", "-", "-"}},
        {"with the bottom line shown only the lines below a hidden one move up",
         "a b c:100 d e f g +100 h",
         {"N:a", "N:b", "N:d", "N:e", "N:f", "N:g", "N:h"}},
        {"moved lines keep the time they had left",
         "a b c d e f g:200 h +200",
         {"N:b", "N:c", "N:d", "N:e", "N:f", "-", "N:h"}},
        {"an empty column takes the top line again",
         "a:100 b:100 +100 c",
         {"N:c", "-", "-", "-", "-", "-", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        Build();
        std::istringstream steps(c.mSteps);
        std::string step;
        while (steps >> step) {
            if (step[0] == '+') {
                mClock.AdvanceMilliseconds(std::stoul(step.substr(1)));
                Copy();
                continue;
            }
            const size_t colon = step.find(':');
            // "b:300" gives 300. Without a colon find returns npos, which selects the 1000 ms
            // default and makes substr(0, colon) below take the whole step.
            const unsigned long showFor =
                colon == std::string::npos ? 1000 : std::stoul(step.substr(colon + 1));
            mForm->DisplayChat(GEColor{1.0f, 0.0f, 0.0f}, UWideString("N"),
                               UWideString(step.substr(0, colon).c_str()), showFor, 0);
        }
        EXPECT_EQ(Column(), c.mColumn);
        // The form goes before its lines, so the next case starts with an empty column and no
        // pointer to an old line.
        mForm.reset();
        mLines.clear();
    }
}

TEST_F(VHUIFMainGameChatTest, ALongTextGoesOnInTheNextLineWithoutNameAndOneBreakDropped)
{
    Build({}, 160.0f);
    const UWideString text("the first words of a message that cannot fit in a single line");
    // Where the first line cuts the text.
    VHUICChatLine probe(1, Line(101)->GetRectangle(), mFont, nullptr, 1, 0, 0.5f);
    // Display returns how many characters the line took. The two checks below make sure that the
    // text was really cut, neither refused nor shown whole.
    const unsigned long cut = probe.Display(GEColor{}, UWideString("N"), text, 1000);
    ASSERT_GT(cut, 0u);
    ASSERT_LT(cut, static_cast<unsigned long>(text.GetLength()));
    const std::string whole = text.GetText();
    // The rest after a break of two "\n": one is dropped, the other leaves the next line empty
    // and is dropped at its break, and the rest shows in the line after.
    const std::string broken = whole.substr(0, cut) + "\n\nend";
    // The broken text shares its first cut characters with the probe text, so the line must end at
    // the same place, just where the two breaks begin. Otherwise the split expected below would
    // not hold.
    ASSERT_EQ(probe.Display(GEColor{}, UWideString("N"), UWideString(broken.c_str()), 1000), cut);
    mForm->DisplayChat(GEColor{}, UWideString("N"), UWideString(broken.c_str()), 1000, 0);
    const std::vector<std::string> column = Column();
    // Only the first line carries the name; the lines that go on have an empty one, hence the bare
    // ":" before their text.
    EXPECT_EQ(column[0], "N:" + whole.substr(0, cut));
    EXPECT_EQ(column[1], ":");
    EXPECT_EQ(column[2], ":end");
    EXPECT_EQ(column[3], "-");
}

TEST_F(VHUIFMainGameChatTest, AColumnWithoutItsBottomLineShowsNothingAndMissingLinesArePassedOver)
{
    // Without line 107 nothing is shown.
    Build({107});
    mForm->DisplayChat(GEColor{}, UWideString("N"), UWideString("words"), 1000, 0);
    EXPECT_EQ(Column(), (std::vector<std::string>(7, "-")));
    // Missing upper lines are passed over; the offset reaches every line there is.
    Build({101, 103});
    // The top line, 101, is missing, so the text lands in 102, the first line there is, which is
    // index 1 of the column.
    mForm->DisplayChat(GEColor{}, UWideString("N"), UWideString("a"), 1000, 0);
    EXPECT_EQ(Column(), (std::vector<std::string>{"-", "N:a", "-", "-", "-", "-", "-"}));
    mForm->SetChatTop(25);
    Copy();
    EXPECT_EQ(Line(102)->GetMessageDrawText().mLocation.y, 20.0f + 25.0f);
}

// The chat line message: the main game form shows the line, and the chat log keeps it unless
// it is shown only.
class VHChatLineMessageTest : public VHUserInterfaceTest
{};

TEST_F(VHChatLineMessageTest, TheMainGameFormShowsTheLineAndTheLogKeepsAllButShownOnlyOnes)
{
    UIFontTable::RegisterFaces();
    GEFont* const font = new GEFont(UString("Arial"), 12, 0, 0);
    {
        VHUIManager manager(nullptr, 1, 0, UString("db\\"));
        // Points the global at a local manager, so it is cleared again before this scope ends.
        gUIManager = &manager;
        auto* const form = new VHUIFMainGame(11);
        manager.AddForm(form);
        manager.SetMainGameForm(form);
        // 108 slots are just enough for the last chat line, 107.
        form->SetControlCount(108);
        std::vector<std::unique_ptr<VHUICChatLine>> lines;
        for (unsigned long slot = 101; slot <= 107; ++slot) {
            lines.push_back(std::make_unique<VHUICChatLine>(
                slot, GERectangle::FromEdges(0.0f, 0.0f, 400.0f, 14.0f), font, form, slot, 0,
                0.5f));
            lines.back()->SetDisplayMode(0);
            form->SetControl(slot, lines.back().get());
        }
        VHUIECLEFormManager::Clear();
        struct Case
        {
            const char* mText;
            unsigned long mKind;
            size_t mLogged;
        };
        // The count is a running total: kind 0 raises it to 1, kind 1 to 2, and kind 2 shows the
        // line but leaves it at 2.
        const Case cases[] = {{"logged", 0, 1}, {"news", 1, 2}, {"shown only", 2, 2}};
        // Moves on one slot per case, because each new text goes below the one before while those
        // are still shown.
        unsigned long slot = 101;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.mText);
            // This call only queues a message; the line appears once the test itself receives it
            // and passes it to HandleMessage, as the thread would.
            mUI->AddChatLogEntry(GEColor{0.0f, 1.0f, 0.0f}, UWideString("Ann"),
                                 UWideString(c.mText), 1000, c.mKind);
            unsigned long id = 0;
            uintptr_t first = 0;
            uintptr_t second = 0;
            ASSERT_EQ(mUI->GetThread()->Receive(id, first, second), keseOK);
            ASSERT_EQ(id, static_cast<unsigned long>(kVHUIMChatLogEntry));
            mUI->HandleMessage(id, first, second);
            EXPECT_STREQ(lines[slot - 101]->GetMessageText().mText.GetText(), c.mText);
            EXPECT_STREQ(lines[slot - 101]->GetNameText().mText.GetText(), "Ann");
            EXPECT_EQ(VHUIECLEFormManager::GetEntryCount(), c.mLogged);
            ++slot;
        }
        // The newest entry is still the second case's, so the shown-only text was neither appended
        // nor put in its place.
        EXPECT_STREQ(VHUIECLEFormManager::GetEntries().back().mText.GetText(), "news");
        // Without a main game form the line is still logged.
        manager.SetMainGameForm(nullptr);
        mUI->AddChatLogEntry(GEColor{}, UWideString("Ann"), UWideString("later"), 1000, 0);
        unsigned long id = 0;
        uintptr_t first = 0;
        uintptr_t second = 0;
        ASSERT_EQ(mUI->GetThread()->Receive(id, first, second), keseOK);
        mUI->HandleMessage(id, first, second);
        // The two entries from the cases plus "later".
        EXPECT_EQ(VHUIECLEFormManager::GetEntryCount(), 3u);
        VHUIECLEFormManager::Clear();
        // The lines are declared after the manager and so are destroyed before it; emptying the
        // slots keeps the form from holding pointers to dead lines.
        for (unsigned long s = 101; s <= 107; ++s)
            form->SetControl(s, nullptr);
        gUIManager = nullptr;
    }
    // Comes after the inner scope because the lines and the form using the font are gone by then.
    font->Dereference();
    UIFontTable::DeleteAll();
}

} // namespace
