// The online lists: the games box's refill steps keep the selected game and the scroll position,
// the games' players column and greying, and the statistics box's shares, average durations and
// sample rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VHUICQorNetGamesBox.h"
#include "VHUICQorNetStatBox.h"

namespace {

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

uint64_t Selected(const VHUICQorNetGamesBox& box)
{
    uint64_t index = 99;
    box.GetCurrentSelection(index);
    return index;
}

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

    box.ChangeSelectionIndex(2, false, false);
    Refill(box, {"Delta", "Charlie", "Echo"});
    EXPECT_EQ(Names(box), (std::vector<std::string>{"Delta", "Charlie", "Echo"}));
    EXPECT_EQ(Selected(box), 1u);

    // A refill with fewer games leaves none of the earlier ones.
    Refill(box, {"Foxtrot"});
    EXPECT_EQ(Names(box), (std::vector<std::string>{"Foxtrot"}));
    EXPECT_EQ(Selected(box), 0u);
}

TEST(VHUICQorNetGamesBoxTest, PlayersShowInTwoDigitsAndFullOrRunningGamesAreGrey)
{
    EXPECT_STREQ(VHUICQorNetGamesBox::PlayersText(Game("A", 3, 8)).GetText(), "[03/08]");
    EXPECT_FALSE(VHUICQorNetGamesBox::IsGreyed(Game("A", 3, 8)));
    EXPECT_TRUE(VHUICQorNetGamesBox::IsGreyed(Game("A", 8, 8)));
    EXPECT_TRUE(VHUICQorNetGamesBox::IsGreyed(Game("A", 0, 0)));
    VHUICQNGBLine running = Game("A", 2, 8);
    running.mInProgress = true;
    EXPECT_TRUE(VHUICQorNetGamesBox::IsGreyed(running));
}

TEST(VHUICQorNetStatBoxTest, SharesAndAverageDurations)
{
    const struct
    {
        int64_t mShare;
        int64_t mCount;
        long mPercent;
    } shares[] = {{324, 464, 69}, {0, 0, 0}, {5, 0, 100}, {600, 464, 100}, {1, 3, 33}};
    for (const auto& row : shares)
        EXPECT_EQ(VHUICQorNetStatBox::Percentage(row.mShare, row.mCount), row.mPercent)
            << row.mShare << "/" << row.mCount;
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
    box.Refresh();
    EXPECT_EQ(box.GetLineCount(), box.GetNumberLinesDisplayed());
}

} // namespace
