// The controls the editor's pages share: the "///n,m" text fetch of edit boxes and the players
// page's sub-page tabs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestInput.h"
#include "VHSEBSelect.h"
#include "VHSEEFindText.h"
#include "VHSETab.h"
#include "VHSETestServices.h"
#include "VHUIFSEMainGroup.h"
#include "VHUIFScenarioEditor.h"

namespace {

// The text fetch is checked with a table of lines and expected strings, the tabs and arrows with
// substitute pages set into a real editor form. A tab calls its page's SelectPage directly, which
// records the number. An arrow only posts an action to the recording services; the move reaches
// the lists when RunMoves runs it, so the tests can count presses and repeats before looking at
// the ranges moved. Time comes from a test clock that moves only when a test advances it.
TEST(VHSEEFindTextTest, TheNumbersAfterThreeSlashesBecomeTheirTexts)
{
    VHSETest::RecordingServices services;
    services.mTexts = {{12, "twelve "}, {34, "thirty-four"}, {5, "five"}};
    struct Case
    {
        std::vector<std::string> mLines;
        const char* mFetched;
    };
    // Texts are joined without a separator: the space in the first result belongs to "twelve "
    // itself. A character that is neither digit nor comma ends the reading, so "///12x34" yields
    // 12 and drops 34.
    const Case cases[] = {
        {{"///12,34"}, "twelve thirty-four"},
        {{"///12x34"}, "twelve "},
        {{"///12,"}, "twelve "},
        // The reading goes on across line ends.
        {{"///1", "2,3", "4"}, "twelve thirty-four"},
        {{"///"}, ""},
        {{"//12,34"}, ""},
        {{"12,34"}, ""},
        {{}, ""},
        // A number no text has adds nothing; a number too long for any text stops the reading.
        {{"///99,5"}, "five"},
        {{"///5,12345678901234567890"}, "five"},
    };
    for (const Case& c : cases) {
        const UWideString fetched = VHSEFetchTexts(c.mLines);
        // A fetch that finds nothing may hold a null text, from which a std::string must not be
        // built.
        EXPECT_EQ(std::string(fetched.GetText() != nullptr ? fetched.GetText() : ""), c.mFetched)
            << (c.mLines.empty() ? "(no lines)" : c.mLines[0]);
    }
}

class SubPages : public VHUIFSEMainGroup
{
public:
    void SelectPage(long subPage) override { mShown.push_back(subPage); }
    std::vector<long> mShown;
};

TEST(VHSETabTest, EachTabShowsItsSubPageOfThePlayersPage)
{
    VHSETest::RecordingServices services;
    VHUIFScenarioEditor editor(nullptr);
    auto pages = std::make_unique<SubPages>();
    // The editor takes over the page below, so a plain pointer is kept for reading the record; it
    // is valid only while the editor holds the page.
    SubPages* const players = pages.get();
    editor.SetPage(kVHSEPlayersRow, std::move(pages));
    // The ids are listed in sub-page order, not in numeric order: 300 is sub-page 0, 349 is 1, 368
    // is 2, 301 is 3 and 346 is 4.
    const unsigned long ids[] = {300, 349, 368, 301, 346, 302};
    std::vector<std::unique_ptr<VHSETab>> tabs;
    for (const unsigned long id : ids) {
        tabs.push_back(std::make_unique<VHSETab>(id, GE2DPoint(0.0f, 0.0f), nullptr, &editor,
                                                 editor.GetControlCounter()++, false));
        tabs.back()->Check();
    }
    // Id 302 is no tab's: it shows nothing.
    EXPECT_EQ(players->mShown, (std::vector<long>{0, 1, 2, 3, 4}));
}

// The players page's lists as the arrows read them: a fixed selection and count.
class TechLists : public VHUIFSEMainGroup, public VHSETechLists
{
public:
    bool GetSelectedEntry(bool obsoleted, int64_t& index) override
    {
        // A negative selection means that nothing is selected; the index is still written, but the
        // result is false.
        index = obsoleted ? mObsoletedSelection : mAvailableSelection;
        return index >= 0;
    }
    int64_t GetEntryCount(bool obsoleted) override { return obsoleted ? mObsoleted : mAvailable; }
    long GetChosenPlayer() override { return 2; }
    // Both ends of the range belong to it, so all six available entries are recorded as "0-5 out".
    void MoveTechnologies(int64_t first, int64_t last, bool toObsolete) override
    {
        mMoves.push_back(std::to_string(first) + "-" + std::to_string(last) +
                         (toObsolete ? " out" : " back"));
    }
    int64_t mAvailableSelection = 3;
    int64_t mObsoletedSelection = -1;
    int64_t mAvailable = 6;
    int64_t mObsoleted = 0;
    std::vector<std::string> mMoves;
};

class VHSEBSelectTest : public testing::Test
{
protected:
    VHSEBSelectTest()
    {
        auto lists = std::make_unique<TechLists>();
        // Kept before ownership passes to the editor, so that tests can change the selections and
        // read the moves.
        mLists = lists.get();
        mEditor.SetPage(kVHSEPlayersRow, std::move(lists));
    }
    std::unique_ptr<VHSEBSelect> Arrow(unsigned long id)
    {
        return std::make_unique<VHSEBSelect>(id, GE2DPoint(0.0f, 0.0f), &mEditor, nullptr,
                                             mEditor.GetControlCounter()++);
    }
    // Runs the posted moves, as the action pass would.
    void RunMoves()
    {
        mServices.RunActions();
        // The list holds plain pointers, so each action's reference is given back before clearing.
        // Emptying it also lets the next case start from no actions.
        for (VHAction* const action : mServices.mActions)
            action->Dereference();
        mServices.mActions.clear();
    }

    // Members are made in this order and destroyed in reverse, so the services and the input
    // outlive the editor.
    VHSETest::RecordingServices mServices;
    UITestInput mInput;
    VHUIFScenarioEditor mEditor{nullptr};
    TechLists* mLists = nullptr;
};

TEST_F(VHSEBSelectTest, HoldingAnArrowMovesAtOnceAfterTheDelayThenAtTheRate)
{
    const std::unique_ptr<VHSEBSelect> arrow = Arrow(kVHSEMoveOneID);
    arrow->ButtonDown();
    // (elapsed ms since the press, moves so far)
    const std::pair<uint64_t, size_t> steps[] = {{0, 1},   {499, 1}, {500, 2}, {650, 2}, {699, 2},
                                                 {700, 3}, {899, 3}, {900, 4}, {1100, 5}};
    uint64_t elapsed = 0;
    // The press moves once, the first repeat comes at 500 ms, and further ones follow every 200
    // ms: 700, 900, 1100. The times just before a step (499, 699, 899) check that no repeat comes
    // early.
    for (const auto& [at, moves] : steps) {
        // The table counts from the press but the clock advances by steps, so only the difference
        // is added.
        mInput.mClock.AdvanceMilliseconds(at - elapsed);
        elapsed = at;
        arrow->CopyData();
        EXPECT_EQ(mServices.mActions.size(), moves) << at << " ms";
    }
    arrow->ButtonUp();
    mInput.mClock.AdvanceMilliseconds(1000);
    arrow->CopyData();
    // A full second after the release adds nothing, though it would have held several repeats.
    EXPECT_EQ(mServices.mActions.size(), 5u);
    // A press soon after the release moves at once again.
    arrow->ButtonDown();
    // No CopyData call comes between, so the press itself posts this move.
    EXPECT_EQ(mServices.mActions.size(), 6u);
    arrow->ButtonUp();
    RunMoves();
    // The substitute lists never change their selection, so all six moves name entry 3.
    EXPECT_EQ(mLists->mMoves, std::vector<std::string>(6, "3-3 out"));
}

TEST_F(VHSEBSelectTest, TheArrowsMoveTheirRangeOrNothing)
{
    struct Case
    {
        unsigned long mID;
        int64_t mObsoletedSelection;
        int64_t mObsoleted;
        std::vector<std::string> mMoves;
    };
    // Moving one needs a selection and moving all needs a non-empty list; otherwise nothing is
    // moved. With 4 obsoleted entries, moving all back covers 0 to 3.
    const Case cases[] = {
        {kVHSEMoveOneID, -1, 0, {"3-3 out"}},     {kVHSEMoveOneBackID, -1, 0, {}},
        {kVHSEMoveOneBackID, 1, 4, {"1-1 back"}}, {kVHSEMoveAllID, -1, 0, {"0-5 out"}},
        {kVHSEMoveAllBackID, -1, 0, {}},          {kVHSEMoveAllBackID, -1, 4, {"0-3 back"}},
    };
    for (const Case& c : cases) {
        mLists->mMoves.clear();
        mLists->mObsoletedSelection = c.mObsoletedSelection;
        mLists->mObsoleted = c.mObsoleted;
        const std::unique_ptr<VHSEBSelect> arrow = Arrow(c.mID);
        // The clock stands still between press and release, so no repeat can add a second move.
        arrow->ButtonDown();
        arrow->ButtonUp();
        RunMoves();
        EXPECT_EQ(mLists->mMoves, c.mMoves) << c.mID;
    }
}

} // namespace
