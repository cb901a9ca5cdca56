/*
 * Checks how the builder's list box turns upgrade ids into text lines, sorts them under category
 * headings, selects among them and draws them. A line is a string of fields parted by slashes,
 * counted from 0: an upgrade has seven, with the id in field 3, the price in field 5 and the value
 * in field 6, while a heading has three and ends in Category. Prices come from the global editable
 * civilization, so the fixture installs one and tests that expect price 0 clear it. The plain
 * tests build a list by hand, with no fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VHCBEditableCivilization.h"
#include "VHCBTestSupport.h"
#include "VHCBUIListBox.h"
#include "VHCivBuilder.h"
#include "VHCivilization.h"
#include "VHCivilizationTestSupport.h"

namespace {

using VHCBTest::CivilizationTextTable;
using VHCBTest::RecordingView;
using VHCivilizationTest::CivilizationGame;
using VHCivilizationTest::LoadedTables;

// Copies the text of the lines, so a whole list can be compared in one check and a failure prints
// readable strings. The copy does not follow later changes to the list.
std::vector<std::string> Lines(const VHCBUIListBox& list)
{
    std::vector<std::string> lines;
    for (const UWideString& line : list.GetLines())
        lines.push_back(line.GetText());
    return lines;
}

// The tables and texts with an editable civilization of 200 points for player 1.
class UpgradeLines : public ::testing::Test
{
protected:
    UpgradeLines() : mEditable(&mCivilization, 1)
    {
        mCivilization.SetPoints(200);
        mEditable.ResetToStart();
        // The list box finds its prices through this global. It points into the fixture, so the
        // destructor clears it before mEditable is destroyed.
        gEditableCivilization = &mEditable;
    }
    ~UpgradeLines() override { gEditableCivilization = nullptr; }

    LoadedTables mTables;
    CivilizationTextTable mTexts;
    CivilizationGame mGame;
    // Must stay ahead of mEditable, whose constructor takes its address: members are built in this
    // order and destroyed in reverse.
    VHCivilization mCivilization;
    VHCBEditableCivilization mEditable;
    RecordingView mView;
};

TEST_F(UpgradeLines, BoughtLinesStandUnderOneHeadingWithRefundsByPosition)
{
    // An id is 64 times the category plus the level: 130 = 2 * 64 + 2 and 131 = 2 * 64 + 3 are
    // Cavalry, 1 is level 1 of Infantry. The first pick in a category costs 50, the second 60.
    ASSERT_TRUE(mEditable.AddUpgrade(130));
    ASSERT_TRUE(mEditable.AddUpgrade(131));
    ASSERT_TRUE(mEditable.AddUpgrade(1));
    // The ids are in neither buying nor display order, so the list itself has to sort them.
    // Refunds follow the place in the group: of two Cavalry lines the first shows 50 + 10 = 60 and
    // the second 50.
    mView.mBought.SetCivilizationUpgrades({130, 1, 131});
    // Headings first, "Armor" before "attack" whatever the case; level 1 is worth 5%.
    EXPECT_EQ(
        Lines(mView.mBought),
        (std::vector<std::string>{"Cavalry/10/Category", "Cavalry/Armor/50/131/10/60/    10%",
                                  "Cavalry/attack/50/130/10/50/    10%", "Infantry/10/Category",
                                  "Infantry/Speed/50/1/10/50/     5%"}));
}

TEST_F(UpgradeLines, AvailableLinesPriceEachUpgradeAndLeaveOutTheExceptedAndTheWorthless)
{
    ASSERT_TRUE(mEditable.AddUpgrade(130));
    mView.mAvailable.SetUpgradesExcept({130});
    const std::vector<std::string> lines = Lines(mView.mAvailable);
    // Three categories of 23 levels, less the one bought, and a heading each.
    ASSERT_EQ(lines.size(), 3u * 23u - 1u + 3u);
    // A comparison by character code would put Cavalry first, since capitals precede small letters
    // in ASCII.
    EXPECT_EQ(lines[0], "archers/10/Category");
    long index = -1;
    EXPECT_EQ(mView.mAvailable.FindUpgrade(130, index), keseNotFound);
    // The index found in the list is used on the copy taken above, which works because nothing
    // changes the list in between.
    ASSERT_EQ(mView.mAvailable.FindUpgrade(131, index), keseOK);
    EXPECT_EQ(lines[index], "Cavalry/Armor/50/131/10/60/    10%"); // one owned in the category
    ASSERT_EQ(mView.mAvailable.FindUpgrade(65, index), keseOK);
    EXPECT_EQ(lines[index], "archers/Speed/50/65/10/50/     5%");
    // Levels without a value (24 on) and ids without a category or level are left out.
    for (const unsigned short id : {24, 37, 0, 64, 193, 40})
        EXPECT_EQ(mView.mAvailable.FindUpgrade(id, index), keseNotFound) << id;
}

TEST_F(UpgradeLines, WithoutAnEditableCivilizationEveryPriceIsZero)
{
    gEditableCivilization = nullptr;
    UWideString line;
    for (const bool available : {true, false}) {
        // Only the price depends on the editable civilization: field 5 falls to 0 in both kinds of
        // line, while the 10% in field 6 stays.
        ASSERT_TRUE(VHCBUIListBox::FormatUpgrade(130, line, available, 1));
        EXPECT_STREQ(line.GetText(), "Cavalry/attack/50/130/10/0/    10%");
    }
}

TEST_F(UpgradeLines, DeletingTheLastLineOfAGroupTakesItsHeading)
{
    struct Case
    {
        std::vector<unsigned short> ids;
        unsigned short deleted;
        std::vector<std::string> left;
    };
    // Deleting the only line also empties the list of its heading. With a second Infantry upgrade
    // the heading stays, and with 65 alone in its group just the archers heading goes.
    const Case cases[] = {
        {{1}, 1, {}},
        {{1, 2}, 2, {"Infantry/10/Category", "Infantry/Speed/50/1/10/0/     5%"}},
        {{1, 65}, 65, {"Infantry/10/Category", "Infantry/Speed/50/1/10/0/     5%"}},
    };
    gEditableCivilization = nullptr;
    for (const Case& c : cases) {
        mView.mBought.SetCivilizationUpgrades(c.ids);
        long index = -1;
        ASSERT_EQ(mView.mBought.FindUpgrade(c.deleted, index), keseOK);
        mView.mBought.DeleteLine(index);
        EXPECT_EQ(Lines(mView.mBought), c.left) << c.deleted;
    }
    mView.mBought.DeleteLine(5); // outside: nothing
    // The last case left one heading and one upgrade, so the count must still be 2.
    EXPECT_EQ(mView.mBought.GetNumLines(), 2);
}

TEST_F(UpgradeLines, AddedLinesBringTheirHeadingAndStaySorted)
{
    gEditableCivilization = nullptr;
    mView.mBought.SetCivilizationUpgrades({1});
    UWideString line;
    ASSERT_TRUE(VHCBUIListBox::FormatUpgrade(65, line, false, 0));
    // No archers line exists yet, so this call has to insert the heading too. The Infantry line
    // added next finds its heading present and must not bring a second one.
    mView.mBought.AddLine(line);
    ASSERT_TRUE(VHCBUIListBox::FormatUpgrade(2, line, false, 0));
    mView.mBought.AddLine(line);
    EXPECT_EQ(Lines(mView.mBought),
              (std::vector<std::string>{"archers/10/Category", "archers/Speed/50/65/10/0/     5%",
                                        "Infantry/10/Category", "Infantry/attack/50/2/10/0/    10%",
                                        "Infantry/Speed/50/1/10/0/     5%"}));
    // The variable still holds the line of id 2, whose Infantry heading exists. The text in the
    // next check has only two fields and is refused as well.
    EXPECT_FALSE(mView.mBought.AddCategory(line)); // the heading is there
    EXPECT_FALSE(mView.mBought.AddCategory(UWideString("Era/Rome")));
}

TEST(VHCBUIListBoxTest, SortingIgnoresCaseAndKeepsEqualLinesInOrder)
{
    VHCBUIListBox list(1, nullptr);
    // With sorting off the lines stay as appended, which fixes the order that equal lines must
    // keep later.
    list.SetSorted(false);
    const char* const lines[] = {"era/rome/ / / / / ", "Era/0/Category", "ERA/Rome/ / / / / ",
                                 "Era/Athens/ / / / / ", "Era/rome/ / / / / "};
    for (const char* line : lines)
        list.AppendLine(UWideString(line));
    list.SetSorted(true);
    list.SortLines();
    // Three of the lines differ only in case and compare as equal, so they keep their order of
    // appending. An unstable sort could swap them.
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"Era/0/Category", "Era/Athens/ / / / / ",
                                                     "era/rome/ / / / / ", "ERA/Rome/ / / / / ",
                                                     "Era/rome/ / / / / "}));
}

TEST(VHCBUIListBoxTest, FieldsReadAsTextAndNumbers)
{
    const UWideString line("Cavalry/attack/50/130/10/-20/    10%");
    UWideString text;
    // Starts at 7 so that the 0 expected below proves that a failed GetNumber writes 0. GetUpgrade
    // differs and leaves its output alone on failure.
    unsigned long number = 7;
    unsigned short id = 0;
    EXPECT_TRUE(VHCBUIListBox::GetToken(line, 6, text));
    EXPECT_STREQ(text.GetText(), "    10%");
    EXPECT_FALSE(VHCBUIListBox::GetToken(line, 7, text));
    EXPECT_TRUE(VHCBUIListBox::GetUpgrade(line, id));
    EXPECT_EQ(id, 130);
    EXPECT_FALSE(VHCBUIListBox::GetNumber(line, 1, number)); // not a number
    EXPECT_FALSE(VHCBUIListBox::GetNumber(line, 9, number));
    EXPECT_EQ(number, 0u);
    EXPECT_FALSE(VHCBUIListBox::GetUpgrade(UWideString("Era/Rome/ / / / / "), id));
    EXPECT_EQ(id, 130); // written only on success
    // The shape decides here, not a usable id: this text has seven fields but a blank id, so
    // GetUpgrade refuses the same line above.
    EXPECT_TRUE(VHCBUIListBox::IsUpgradeLine(UWideString("Era/Rome/ / / / / ")));
    EXPECT_FALSE(VHCBUIListBox::IsUpgradeLine(UWideString("Era/0/Category")));
}

// A list of two groups: 0 heading, 1 and 2 upgrades, 3 heading, 4 upgrade.
std::vector<UWideString> TwoGroups()
{
    return {UWideString("A/10/Category"), UWideString("A/x/50/1/10/0/ 1%"),
            UWideString("A/y/50/2/10/0/ 1%"), UWideString("B/10/Category"),
            UWideString("B/x/50/65/10/0/ 1%")};
}

TEST(VHCBUIListBoxTest, HeadingsAreNeverSelected)
{
    VHCBUIListBox list(1, nullptr);
    long index = 0;
    unsigned short id = 0;
    // An empty list has its own result code, distinct from the keseNotFound expected below when
    // there are lines but none is selected.
    EXPECT_EQ(list.GetSelectedUpgrade(&id, nullptr, nullptr), kVHCBNoSelection);
    list.SetSorted(false);
    for (const UWideString& line : TwoGroups())
        list.AppendLine(line);
    list.MouseMove(2);
    list.MouseMove(3); // over a heading: the selection stays
    ASSERT_EQ(list.GetCurrentSelection(index), keseOK);
    EXPECT_EQ(index, 2);
    unsigned long bonus = 0;
    unsigned long extra = 0;
    EXPECT_EQ(list.GetSelectedUpgrade(&id, &bonus, &extra), keseOK);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(bonus, 50u);
    EXPECT_EQ(extra, 10u);
    list.ResetSelection();
    EXPECT_EQ(list.GetSelectedUpgrade(&id, nullptr, nullptr), keseNotFound);
    list.SetAcceptsSelection(false);
    list.MouseMove(4);
    ASSERT_EQ(list.GetCurrentSelection(index), keseOK);
    EXPECT_EQ(index, 0);
}

TEST(VHCBUIListBoxTest, WithoutAutomaticSelectionAHeadingPassesTheSelectionOn)
{
    struct Case
    {
        long current; // -1: nothing selected
        long target;
        long chosen;
    };
    const Case cases[] = {
        {1, 3, 4},  // moving down: the first upgrade below
        {4, 3, 2},  // moving up: the nearest above
        {-1, 0, 1}, // nothing selected counts as line 0: the first below
        {2, 0, 1},  // nothing above: the first below
    };
    for (const Case& c : cases) {
        VHCBUIListBox list(1, nullptr);
        list.SetSorted(false);
        for (const UWideString& line : TwoGroups())
            list.AppendLine(line);
        // A start of -1 leaves the list without a selection. The start line is set while automatic
        // selection is still on; only the move to the target runs without it.
        if (c.current >= 0)
            list.ChangeSelectionIndex(c.current);
        list.SetAutomaticSelection(false);
        list.ChangeSelectionIndex(c.target);
        long index = -1;
        ASSERT_EQ(list.GetCurrentSelection(index), keseOK) << c.target;
        EXPECT_EQ(index, c.chosen) << c.current << " " << c.target;
    }
}

TEST(VHCBUIListBoxTest, DrawingShowsValueNameAndPriceAndStopsAtABrokenLine)
{
    RecordingView view;
    VHCBUIListBox list(203, &view);
    list.SetSorted(false);
    list.AppendLine(UWideString("Cavalry/10/Category"));
    list.AppendLine(UWideString("Cavalry/attack/50/130/10/60/    10%"));
    list.AppendLine(UWideString("Cavalry/Wonder/50/168/10/70/    10%")); // level 40: no value
    list.AppendLine(UWideString("Cavalry/broken/50/131"));
    list.AppendLine(UWideString("Cavalry/attack/50/130/10/60/    10%"));
    list.SetCategoryColour(0.5f, 0.5f, 0.25f);
    list.CopyData();
    EXPECT_EQ(list.DrawTextA(), keseNotFound);
    std::vector<std::string> texts;
    for (const RecordingView::Drawn& drawn : view.mDrawn)
        texts.push_back(std::to_string(drawn.mRow) + (drawn.mRight ? " R " : " L ") + drawn.mText);
    // The indent, the value and a blank, the name; the price and the spacer on the right.
    const std::string indent(7, ' ');
    EXPECT_EQ(texts,
              (std::vector<std::string>{"0 L Cavalry", "1 L " + indent + "    10% attack",
                                        "1 R 60  ", "2 L " + indent + "Wonder", "2 R 70  "}));
    ASSERT_EQ(view.mDrawn.size(), 5u);
    // Entry 0 is the heading, in the category colour set above. Entry 2 is the price of row 1,
    // which that colour does not touch.
    EXPECT_FLOAT_EQ(view.mDrawn[0].mBlue, 0.25f);
    EXPECT_FLOAT_EQ(view.mDrawn[2].mBlue, 0.39f);
    view.mDrawn.clear();
    list.SetShowsPrices(false);
    list.CopyData();
    list.SetFirstDisplayedLine(1);
    list.SetDisplayedLineCount(1);
    EXPECT_EQ(list.DrawTextA(), keseOK);
    ASSERT_EQ(view.mDrawn.size(), 1u);
    EXPECT_EQ(view.mDrawn[0].mRow, 0);
}

} // namespace
