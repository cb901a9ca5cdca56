// The online lists: the games box's refill steps keep the selected game and the scroll position,
// the games' players column and greying, and the statistics box's shares, average durations and
// sample rows, and each box's rows drawn in their columns on the recording rasterizer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GERecordingRasterizer.h"
#include "UIForm.h"
#include "UIManager.h"
#include "VHUICQorNetGamesBox.h"
#include "VHUICQorNetRoomsBox.h"
#include "VHUICQorNetStatBox.h"

namespace {

// The defaults, 1 player of 8, give a game that is neither full nor running, so a test sets just
// the fields it is about.
VHUICQNGBLine Game(const char* name, int64_t players = 1, int64_t maxPlayers = 8)
{
    VHUICQNGBLine line;
    line.mName = UWideString(name);
    line.mPlayers = players;
    line.mMaxPlayers = maxPlayers;
    return line;
}

std::vector<std::string> Names(const VHUICQorNetGamesBox& box)
{
    std::vector<std::string> names;
    for (uint64_t i = 0; i < box.GetLineCount(); ++i)
        names.push_back(box.GetData(i).mName.GetText());
    return names;
}

// The 99 is beyond any list in these tests, so a selection that was never written fails the
// comparison instead of passing as row 0.
uint64_t Selected(const VHUICQorNetGamesBox& box)
{
    uint64_t index = 99;
    box.GetCurrentSelection(index);
    return index;
}

// A form drawn on the recording rasterizer; Draw gives the clipped texts a box draws.
class VHUICQorNetListsDrawTest : public testing::Test
{
protected:
    VHUICQorNetListsDrawTest()
    {
        mRasterizer.Activate();
        mManager.SetRasterizer(&mRasterizer, 0);
        mForm.SetManager(&mManager);
    }
    // Detaches the form in the destructor's body, while the form and the manager are both still
    // alive.
    ~VHUICQorNetListsDrawTest() override { mForm.SetManager(nullptr); }

    struct Cell
    {
        std::string mText;
        GERectangle mClip;
        GEColor mColor;
    };
    // CopyData comes first because the draw works from the copied state. Clearing the calls in
    // between leaves just this draw's texts, and the cells keep the order in which the box drew
    // them.
    std::vector<Cell> Draw(UIControl& box)
    {
        box.CopyData();
        mRasterizer.ClearCalls();
        box.DrawTextA();
        std::vector<Cell> cells;
        for (const GERecordedCall* const call : mRasterizer.Calls("Draw(GEText, clip)"))
            cells.push_back({call->mText, call->mRectangle, call->mColor});
        return cells;
    }
    // The edges are passed as left, right, top, bottom, which is not the left, top, right, bottom
    // order of GERectangle::FromEdges.
    static void ExpectCell(const Cell& cell, const char* text, float left, float right, float top,
                           float bottom)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(cell.mText, text);
        EXPECT_FLOAT_EQ(cell.mClip.left, left);
        EXPECT_FLOAT_EQ(cell.mClip.right, right);
        EXPECT_FLOAT_EQ(cell.mClip.top, top);
        EXPECT_FLOAT_EQ(cell.mClip.bottom, bottom);
    }

    GERecordingRasterizer mRasterizer;
    UIManager mManager;
    UIForm mForm{30};
};

// A refill is a sequence of steps: one line named "@@@@" opens it, one line per game follows, and
// "@@@" ends it. The two marker lines do not become rows, as the name lists in the test below
// show.
void Refill(VHUICQorNetGamesBox& box, const std::vector<const char*>& names)
{
    box.RefillStep(Game("@@@@"));
    for (const char* const name : names)
        box.RefillStep(Game(name));
    box.RefillStep(Game("@@@"));
}

TEST(VHUICQorNetGamesBoxTest, ARefillKeepsTheSelectedGameWhereItIsStillListed)
{
    VHUICQorNetGamesBox box(5, 10, GE2DPoint(0.0f, 0.0f), 400, 100, nullptr, 5, 0);
    Refill(box, {"Alpha", "Bravo", "Charlie"});
    EXPECT_EQ(Names(box), (std::vector<std::string>{"Alpha", "Bravo", "Charlie"}));
    // A first fill selects the first game.
    EXPECT_EQ(Selected(box), 0u);

    // Row 2 is Charlie. The next refill lists Charlie in row 1, so the expected selection of 1
    // shows that the game is followed by its name and not by its row number.
    box.ChangeSelectionIndex(2, false, false);
    Refill(box, {"Delta", "Charlie", "Echo"});
    EXPECT_EQ(Names(box), (std::vector<std::string>{"Delta", "Charlie", "Echo"}));
    EXPECT_EQ(Selected(box), 1u);

    // A refill with fewer games leaves none of the earlier ones.
    Refill(box, {"Foxtrot"});
    EXPECT_EQ(Names(box), (std::vector<std::string>{"Foxtrot"}));
    // Charlie is no longer listed, so the selection falls back to the first row.
    EXPECT_EQ(Selected(box), 0u);
}

// An open game is white with its private marker after the room the in-progress and password
// markers keep; a running full game is grey with its in-progress and password markers at their
// places.
TEST_F(VHUICQorNetListsDrawTest, AGamesRowIsDrawnInItsColumnsWithEachMarkerAtItsPlace)
{
    VHUICQorNetGamesBox box(5, 10, GE2DPoint(20.5f, 30.0f), 900, 100, &mForm, 5, 0);
    VHUICQNGBLine open = Game("Open", 2, 8);
    open.mPrivate = true;
    VHUICQNGBLine full = Game("Full", 8, 8);
    full.mPassword = true;
    full.mInProgress = true;
    box.AppendLine(open);
    box.AppendLine(full);
    const std::vector<Cell> cells = Draw(box);
    // Three texts for the open game (name, players, private marker) and four for the full one
    // (name, players, password marker, in-progress marker).
    ASSERT_EQ(cells.size(), 7u);
    const float left = box.GetCopyTextRectangle().left;
    const float top = box.GetCopyTextRectangle().top;
    // The markers are chained: each starts where the room for the one before it ends, whether or
    // not that one is drawn. A changed marker width therefore moves all those to its right.
    const float inProgress = left + 415.0f;
    const float password = inProgress + box.GetInProgressWidth();
    const float isPrivate = password + box.GetPasswordWidth();
    ExpectCell(cells[0], "Open", left + 57.0f, left + 407.0f, top, top + 10.0f);
    ExpectCell(cells[1], "[02/08]", left + 2.0f, left + 57.0f, top, top + 10.0f);
    // The marker's wording is not fixed here beyond its opening bracket. The next check passes the
    // cell's own text back in, so it tests the rectangle alone.
    EXPECT_EQ(cells[2].mText.front(), '[');
    ExpectCell(cells[2], cells[2].mText.c_str(), isPrivate, isPrivate + box.GetPrivateWidth(), top,
               top + 10.0f);
    ExpectCell(cells[3], "Full", left + 57.0f, left + 407.0f, top + 10.0f, top + 20.0f);
    ExpectCell(cells[4], "[08/08]", left + 2.0f, left + 57.0f, top + 10.0f, top + 20.0f);
    // The password marker is drawn before the in-progress marker although it sits to the right of
    // it, so the cell order is not the order on the screen.
    ExpectCell(cells[5], cells[5].mText.c_str(), password, password + box.GetPasswordWidth(),
               top + 10.0f, top + 20.0f);
    ExpectCell(cells[6], cells[6].mText.c_str(), inProgress, inProgress + box.GetInProgressWidth(),
               top + 10.0f, top + 20.0f);
    for (size_t i = 0; i < cells.size(); ++i) {
        // Cells 0 to 2 belong to the open game and are white; the full game's four cells are grey
        // at 0.8.
        const float shade = i < 3 ? 1.0f : 0.8f;
        EXPECT_FLOAT_EQ(cells[i].mColor.red, shade) << i;
        EXPECT_FLOAT_EQ(cells[i].mColor.blue, shade) << i;
    }
}

// The description, games and players columns start and end on whole pixels.
TEST_F(VHUICQorNetListsDrawTest, ARoomsRowIsDrawnInItsColumns)
{
    VHUICQorNetRoomsBox box(6, 12, GE2DPoint(10.5f, 40.0f), 950, 60, &mForm, 6, 0);
    VHUICQNRBLine room;
    room.mName = UWideString("Lobby");
    room.mDescription = UWideString("Everyone");
    room.mGames = 3;
    room.mPlayers = 41;
    box.AppendLine(room);
    const std::vector<Cell> cells = Draw(box);
    ASSERT_EQ(cells.size(), 4u);
    const float left = box.GetCopyTextRectangle().left;
    const float top = box.GetCopyTextRectangle().top;
    // The name column keeps the fractional left edge; the three columns after it are cut to whole
    // pixels.
    ExpectCell(cells[0], "Lobby", left + 2.0f, left + 200.0f, top, top + 12.0f);
    // The start is truncated and the whole width added to it, so both edges are whole: a left of
    // 10.5 gives 210 to 655, not 210.5 to 655.5. The offsets add up as 200 + 445 = 645 and 645 +
    // 185 = 830.
    ExpectCell(cells[1], "Everyone", std::trunc(left + 200.0f), std::trunc(left + 200.0f) + 445.0f,
               top, top + 12.0f);
    ExpectCell(cells[2], "3", std::trunc(left + 645.0f), std::trunc(left + 645.0f) + 185.0f, top,
               top + 12.0f);
    ExpectCell(cells[3], "41", std::trunc(left + 830.0f), std::trunc(left + 830.0f) + 100.0f, top,
               top + 12.0f);
    for (const Cell& cell : cells)
        EXPECT_FLOAT_EQ(cell.mColor.green, 1.0f);
}

// Eleven number columns of 70 pixels after the name, blue, on rows one pixel short of the row
// height; a box that fits one row draws no selected row.
TEST_F(VHUICQorNetListsDrawTest, AStatisticsRowIsDrawnInItsColumnsAndOneRowBoxesShowNoSelection)
{
    VHUICQorNetStatBox box(7, 10, GE2DPoint(0.0f, 0.0f), 950, 60, &mForm, 7, 0);
    VHUICQNSBStat stat;
    stat.mName = UWideString("Ann");
    stat.mValue1 = 5;
    stat.mValue2 = 6;
    // The count divides the shares and the time: 1, 2 and 9 of 4 give 25, 50 and, held at the
    // limit, 100 percent. The total of 4 * 3660 seconds averages 3660, shown as 01h:01m.
    stat.mCount = 4;
    stat.mShare1 = 1;
    stat.mShare2 = 2;
    stat.mShare3 = 9;
    stat.mValue7 = -6;
    stat.mTotalSeconds = 4 * 3660;
    box.AppendLine(stat);
    box.ChangeSelectionIndex(0, false, false);
    const std::vector<Cell> cells = Draw(box);
    ASSERT_EQ(cells.size(), 12u);
    const float left = box.GetCopyTextRectangle().left;
    const float top = box.GetCopyTextRectangle().top;
    ExpectCell(cells[0], "Ann", left, left + 150.0f, top, top + 9.0f);
    const char* const texts[] = {"5", "6", "4", "1", "2", "9", "25", "50", "100", "-6", "01h:01m"};
    for (size_t column = 0; column < 11; ++column) {
        // The first number column starts one pixel after the 150 of the name. Column 0 runs from
        // left + 151 to left + 221 and column 10 from left + 851 to left + 921.
        const float k = left + 151.0f + 70.0f * static_cast<float>(column);
        ExpectCell(cells[column + 1], texts[column], k, k + 70.0f, top, top + 9.0f);
    }
    for (const Cell& cell : cells) {
        EXPECT_FLOAT_EQ(cell.mColor.red, 0.0f);
        EXPECT_FLOAT_EQ(cell.mColor.blue, 1.0f);
    }
    EXPECT_TRUE(box.GetDrawSelection());

    VHUICQorNetStatBox small(8, 10, GE2DPoint(0.0f, 100.0f), 950, 12, &mForm, 8, 0);
    // The check at the end means something only if this box really has room for fewer than two
    // rows: it is 12 high with a row height of 10.
    ASSERT_LT(small.GetNumberLinesDisplayed(), 2u);
    small.AppendLine(stat);
    small.ChangeSelectionIndex(0, false, false);
    // The flag is read after a CopyData here, as it was for the larger box, whose Draw call made
    // the copy.
    small.CopyData();
    EXPECT_FALSE(small.GetDrawSelection());
}

TEST(VHUICQorNetGamesBoxTest, PlayersShowInTwoDigitsAndFullOrRunningGamesAreGrey)
{
    EXPECT_STREQ(VHUICQorNetGamesBox::PlayersText(Game("A", 3, 8)).GetText(), "[03/08]");
    EXPECT_FALSE(VHUICQorNetGamesBox::IsGreyed(Game("A", 3, 8)));
    EXPECT_TRUE(VHUICQorNetGamesBox::IsGreyed(Game("A", 8, 8)));
    // With 0 of 0 the players equal the maximum, so the game counts as full.
    EXPECT_TRUE(VHUICQorNetGamesBox::IsGreyed(Game("A", 0, 0)));
    VHUICQNGBLine running = Game("A", 2, 8);
    running.mInProgress = true;
    EXPECT_TRUE(VHUICQorNetGamesBox::IsGreyed(running));
}

TEST(VHUICQorNetStatBoxTest, SharesAndAverageDurations)
{
    // Percentages are cut, not rounded: 324 of 464 is 69.8 and gives 69. Anything above the whole
    // is held at 100, as 600 of 464 is. A count of zero must not divide: it gives 0 for a share of
    // 0 and 100 for a share of 5.
    const struct
    {
        int64_t mShare;
        int64_t mCount;
        long mPercent;
    } shares[] = {{324, 464, 69}, {0, 0, 0}, {5, 0, 100}, {600, 464, 100}, {1, 3, 33}};
    for (const auto& row : shares)
        EXPECT_EQ(VHUICQorNetStatBox::Percentage(row.mShare, row.mCount), row.mPercent)
            << row.mShare << "/" << row.mCount;
    // Seconds left over are dropped, so 3599 gives 59 minutes. 2720000 over 464 is about 5862
    // seconds, which is one hour and 2262 seconds, or 37 whole minutes. A count of zero gives a
    // zero duration.
    const struct
    {
        int64_t mSeconds;
        int64_t mCount;
        const char* mText;
    } durations[] = {
        {3599, 1, "00h:59m"}, {3600, 1, "01h:00m"}, {0, 0, "00h:00m"}, {2720000, 464, "01h:37m"}};
    for (const auto& row : durations)
        EXPECT_STREQ(VHUICQorNetStatBox::AverageDuration(row.mSeconds, row.mCount).GetText(),
                     row.mText);
}

TEST(VHUICQorNetStatBoxTest, RefreshFillsTheRowsThatFit)
{
    VHUICQorNetStatBox box(6, 10, GE2DPoint(0.0f, 0.0f), 900, 60, nullptr, 6, 0);
    box.Refresh();
    ASSERT_GT(box.GetNumberLinesDisplayed(), 1u);
    EXPECT_EQ(box.GetLineCount(), box.GetNumberLinesDisplayed());
    EXPECT_EQ(box.GetData(0).mValue7, -6);
    // A second refresh replaces the rows; if it appended them, the line count would double.
    box.Refresh();
    EXPECT_EQ(box.GetLineCount(), box.GetNumberLinesDisplayed());
}

} // namespace
