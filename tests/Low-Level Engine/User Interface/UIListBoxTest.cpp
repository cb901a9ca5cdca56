// Lists of texts through the form: the selection by mouse and keys with the held keys' 500 and
// 100 ms repeat, double clicks, auto-select, the scroll bar's life, insertion and deletion keeping
// the selected line, the copy of the visible rows only, marked lines drawn red, type-ahead without
// case and sorted insertion.
#include "UILBString.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "GEText.h"
#include "UITestControlForm.h"

namespace {

// An entry may begin with a control character such as \x01, which reaches the list as part of its
// text.
std::vector<UWideString> Lines(const std::vector<std::string>& texts)
{
    std::vector<UWideString> lines;
    for (const std::string& text : texts)
        lines.emplace_back(text.c_str());
    return lines;
}

// The count is passed separately because the list's copy array can be longer than the rows in use.
// It must not exceed the size of lines, since the indexing is unchecked.
std::vector<std::string> Texts(const std::vector<UWideString>& lines, size_t count)
{
    std::vector<std::string> texts;
    for (size_t line = 0; line < count; ++line)
        texts.push_back(lines[line].GetText());
    return texts;
}

class UIListBoxTest : public UIControlFormTest
{
protected:
    // A list at (100, 100) with a border of 1 whose rows are `rows` lines high.
    UILBString& List(const std::vector<std::string>& texts, unsigned long rows,
                     bool autoSelect = false)
    {
        // The 2 added pixels are the border of 1 above and below the rows. With rows 16 pixels
        // high, five rows give 5 * 16 + 2 = 82, so the bottom edge is 182.
        const float height = static_cast<float>(Row() * rows) + 2.0f;
        return Make<UILBString>("l", 1, Lines(texts), Font(), autoSelect,
                                GERectangle::FromEdges(100.0f, 100.0f, 300.0f, 100.0f + height),
                                &mForm, 1, 1);
    }
    // Taken from the font and not written as a number, so the expected positions hold for whatever
    // height the face has.
    unsigned long Row() { return static_cast<unsigned long>(Font()->mHeight + 1); }
    // A point on row r of the text area.
    GE2DPoint OnRow(unsigned long row)
    {
        // 101 is the first line inside the border, and the last 2 pixels keep the point off the
        // row's edge. With rows of 16, row 2 gives 101 + 32 + 2 = 135.
        return GE2DPoint(150.0f, 101.0f + static_cast<float>(Row() * row) + 2.0f);
    }
    uint64_t Selection(const UILBString& list)
    {
        // Meant for lists that hold lines: on an empty one the expectation fails, as no selection
        // is reported there.
        uint64_t index = 0;
        EXPECT_EQ(list.GetCurrentSelection(index), keseOK);
        return index;
    }
};

TEST_F(UIListBoxTest, ClicksSelectRowsAndFireTheirTriggers)
{
    UILBString& list = List({"one", "two", "three"}, 5);
    EXPECT_EQ(list.GetType(), kUIKindListBox);
    EXPECT_EQ(Selection(list), 0u);
    // Each click a second after the last, so that none is a double click.
    const auto click = [&](unsigned long pressRow, unsigned long releaseRow) {
        mInput.mClock.AdvanceMilliseconds(1000);
        Left(true, OnRow(pressRow));
        Left(false, OnRow(releaseRow));
    };
    click(1, 1);
    EXPECT_EQ(Selection(list), 1u);
    // Released off the selected row: no click.
    click(2, 0);
    // Below the last line: a press without a selection change.
    click(4, 4);
    EXPECT_EQ(Selection(list), 2u);
    // By click: the first changes the selection (1003), presses (1007) and clicks (1008). The
    // second, released on another row, lacks the 1008. The third, below the last line, leaves only
    // the press.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"l 1003", "l 1007", "l 1008", "l 1003", "l 1007",
                                                   "l 1007"}));
    // A double click below the last line fires 1004 and keeps the selection.
    click(4, 4);
    // The clock has not moved since the click above, so this press counts as the second half of a
    // double click and logs 1004 in place of 1007.
    Left(true, OnRow(4));
    Left(false, OnRow(4));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"l 1007", "l 1004"}));
    EXPECT_EQ(Selection(list), 2u);
    // A double click on a line selects it.
    click(0, 0);
    Left(true, OnRow(0));
    Left(false, OnRow(0));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"l 1003", "l 1007", "l 1008", "l 1004"}));
}

TEST_F(UIListBoxTest, AutoSelectFollowsThePointerAndAPressFiresNothing)
{
    UILBString& list = List({"one", "two", "three"}, 5, true);
    // The first pass moves the selection from 0 to 2 and logs 1003. The second finds row 2 already
    // selected and logs nothing, and the third moves to row 1. The press then adds no entry.
    Pass(OnRow(2));
    Pass(OnRow(2));
    Pass(OnRow(1));
    Left(true, OnRow(1));
    EXPECT_EQ(Selection(list), 1u);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"l 1003", "l 1003"}));
}

TEST_F(UIListBoxTest, HeldKeysMoveAtOnceAfterHalfASecondAndEveryTenth)
{
    std::vector<std::string> texts;
    for (int line = 0; line < 40; ++line)
        texts.push_back("line " + std::to_string(line));
    UILBString& list = List(texts, 5);
    // The list is the form's tab stop, so the keys act on it although the pointer rests far
    // outside at (600, 400).
    mForm.SetTabbing(true);
    mForm.SetTabStop(1);
    struct Step
    {
        unsigned long advance; // ms before the pass
        uint64_t selection;    // after it
    };
    mInput.Press(208);
    // At once; not at 490 ms; at 500; then every 100 ms.
    const Step steps[] = {{0, 1}, {490, 1}, {10, 2}, {50, 2}, {50, 3}, {100, 4}};
    // The advances add up to 0, 490, 500, 550, 600 and 700 ms after the press, so the moves fall
    // at 0, 500, 600 and 700 ms.
    for (const Step& s : steps) {
        mInput.mClock.AdvanceMilliseconds(s.advance);
        Pass(GE2DPoint(600.0f, 400.0f));
        EXPECT_EQ(Selection(list), s.selection) << s.advance;
    }
    // The top line follows the selection down.
    for (int pass = 0; pass < 3; ++pass) {
        mInput.mClock.AdvanceMilliseconds(100);
        Pass(GE2DPoint(600.0f, 400.0f));
    }
    EXPECT_EQ(Selection(list), 7u);
    EXPECT_EQ(list.GetDisplayLine(), 3u);
    // Releasing every key resets the delay: the next press acts at once, then waits.
    mInput.Release(208);
    // This pass, with no key down, is the one in which the list notices the release. Without it
    // the next key could inherit the running repeat.
    Pass(GE2DPoint(600.0f, 400.0f));
    mInput.Press(200);
    Pass(GE2DPoint(600.0f, 400.0f));
    mInput.mClock.AdvanceMilliseconds(100);
    Pass(GE2DPoint(600.0f, 400.0f));
    // The press moved from 7 to 6 at once. The 100 ms after it are short of the first 500 ms wait,
    // so there is no second move.
    EXPECT_EQ(Selection(list), 6u);
    mInput.Release(200);
    Key(207, true);
    Key(207, false);
    EXPECT_EQ(Selection(list), 39u);
    // The last line sits on the bottom row, so the top line is 40 - 5 = 35.
    EXPECT_EQ(list.GetDisplayLine(), 35u);
    Key(199, true);
    Key(199, false);
    EXPECT_EQ(Selection(list), 0u);
    EXPECT_EQ(list.GetDisplayLine(), 0u);
    // Drops what the moves above logged, so that the log read next holds the trigger of key 28
    // alone.
    TakeLog();
    Key(28, true);
    Key(28, false);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"l 1009"}));
}

TEST_F(UIListBoxTest, TheScrollBarComesWithMoreLinesThanRowsAndGoesAtTheNextCopy)
{
    UILBString& list = List({"a", "b"}, 3);
    EXPECT_FALSE(list.ScrollBarExists());
    EXPECT_EQ(list.MouseWheelTurned(1), kUINotHandled);
    const float right = list.GetTextRectangle().right;
    // Three lines fill the three rows exactly, so there is still nothing to scroll.
    list.AppendLine(UWideString("c"));
    EXPECT_FALSE(list.ScrollBarExists());
    list.AppendStringArray(Lines({"d", "e", "f"}));
    ASSERT_TRUE(list.ScrollBarExists());
    // The bar is 20 pixels wide and takes the place of the border pixel: a text edge at 299 would
    // move to 299 + 1 - 20 = 280.
    EXPECT_EQ(list.GetTextRectangle().right, right + 1.0f - 20.0f);
    // The slider's value is the top line, so its maximum is 6 lines - 3 rows = 3.
    EXPECT_EQ(list.GetScrollBar()->GetSlider()->GetMaximum(), 3);
    EXPECT_EQ(list.MouseWheelTurned(2), keseOK);
    // The copy takes the three visible rows only.
    list.CopyData();
    EXPECT_EQ(list.GetDrawCount(), 3u);
    EXPECT_EQ(Texts(list.GetCopyLineArray(), 3), (std::vector<std::string>{"c", "d", "e"}));
    EXPECT_FALSE(list.GetDrawSelection());
    for (int line = 0; line < 3; ++line)
        list.DeleteLine(0);
    // Deleting only marks the bar as unneeded. It goes in the copy pass, so code that runs between
    // the two still finds it.
    EXPECT_TRUE(list.GetScrollBarUnneeded());
    EXPECT_TRUE(list.ScrollBarExists());
    list.CopyData();
    EXPECT_FALSE(list.ScrollBarExists());
    EXPECT_EQ(Texts(list.GetCopyLineArray(), list.GetDrawCount()),
              (std::vector<std::string>{"d", "e", "f"}));
}

TEST_F(UIListBoxTest, EditsKeepTheSelectedLineSelected)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> lines;
        uint64_t selected;
        char edit; // i insert, d delete, a delete all
        uint64_t at;
        ESResult result;
        uint64_t selection;
    };
    // An insertion at or before the selected index moves the selection up by one, and a deletion
    // before it moves it down by one. Deleting the selected middle line keeps index 1, which is
    // now the text "c", while deleting the selected last line falls back to the new last one.
    const Case cases[] = {
        {"insert before", {"a", "b", "c"}, 1, 'i', 1, keseOK, 2},
        {"insert after", {"a", "b", "c"}, 1, 'i', 2, keseOK, 1},
        {"insert into empty", {}, 0, 'i', 0, keseOK, 0},
        {"delete before", {"a", "b", "c"}, 2, 'd', 0, keseOK, 1},
        {"delete the selected last", {"a", "b", "c"}, 2, 'd', 2, keseOK, 1},
        {"delete the selected middle", {"a", "b", "c"}, 1, 'd', 1, keseOK, 1},
        {"delete the only line", {"a"}, 0, 'd', 0, kUINoSelection, 0},
        {"delete all", {"a", "b"}, 1, 'a', 0, kUINoSelection, 0},
    };
    for (const Case& c : cases) {
        Clear();
        UILBString& list = List(c.lines, 5);
        // An empty list has no line that could be selected beforehand.
        if (!c.lines.empty())
            list.ChangeSelectionIndex(c.selected, false, false);
        if (c.edit == 'i')
            list.InsertLine(UWideString("new"), c.at);
        else if (c.edit == 'd')
            list.DeleteLine(c.at);
        else
            list.DeleteAllEntries();
        // No case expects 99, so the comparison also shows that the index is set to 0 when there
        // is no selection.
        uint64_t index = 99;
        EXPECT_EQ(list.GetCurrentSelection(index), c.result) << c.name;
        EXPECT_EQ(index, c.selection) << c.name;
    }
    // An empty list has no selection until its first line.
    Clear();
    UILBString& empty = List({}, 5);
    uint64_t index = 0;
    EXPECT_EQ(empty.GetCurrentSelection(index), kUINoSelection);
    empty.AppendLine(UWideString("first"));
    EXPECT_EQ(empty.GetCurrentSelection(index), keseOK);
    EXPECT_EQ(index, 0u);
}

TEST_F(UIListBoxTest, MarkedLinesAreDrawnRedWithoutTheirMarker)
{
    // The literal is split after \x01 because a hexadecimal escape takes in every hex digit that
    // follows, and the "a" of "alert" is one.
    UILBString& list = List({"plain", "\x01"
                                      "alert"},
                            5);
    // Grey has equal parts, so a line drawn in the marked colour is told apart by its red and
    // green values.
    list.SetTextColor(GEColor{0.5f, 0.5f, 0.5f});
    list.GetSelectedBackground().GetVertices()->SetColor(GEColor{0.0f, 0.0f, 1.0f}, 0);
    mForm.SetTabbing(true);
    mForm.SetTabStop(1);
    // Drawing works from the copied rows, so the copy has to come first. Clearing the calls leaves
    // only those of the two draw passes.
    mManager.CopyData();
    mRasterizer.ClearCalls();
    mManager.DrawPolygons();
    mManager.DrawTextA();
    const auto texts = mRasterizer.Calls("Draw(GEText, clip)");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->mText, "plain");
    EXPECT_EQ(texts[0]->mColor.red, 0.5f);
    EXPECT_EQ(texts[1]->mText, "alert");
    EXPECT_EQ(texts[1]->mColor.red, 1.0f);
    EXPECT_FLOAT_EQ(texts[1]->mColor.green, 0.2f);
    EXPECT_EQ(texts[1]->mRectangle.top, list.GetTextRectangle().top + static_cast<float>(Row()));
    // The selected row's quad and, with the tab stop, its yellow outline.
    EXPECT_TRUE(list.GetDrawFocusedRect());
    // One line for each side of the outline.
    EXPECT_EQ(mRasterizer.Count("Draw(GELine)"), 4u);
    // The red is used for the marked line alone: the copied text object still has the list's own
    // colour afterwards.
    EXPECT_EQ(list.GetCopyText()->mColor.red, 0.5f);
}

TEST_F(UIListBoxTest, TypeAheadCyclesThroughTheLinesBeginningWithTheCharacter)
{
    UILBString& list = List({"Alpha", "beta", "Bravo",
                             "\x01"
                             "bold",
                             "charlie"},
                            3);
    list.ChangeSelectionIndex(1, false, false);
    mForm.SetKeyboardCaptured(&list);
    const uint64_t expected[] = {2, 3, 1, 2};
    for (const uint64_t line : expected) {
        EXPECT_EQ(mManager.UpdateTranslatedKey("b", 1), keseOK);
        EXPECT_EQ(Selection(list), line);
    }
    // No line begins with this character, and the list says so with the result 3.
    EXPECT_EQ(list.UpdateTranslatedKey("z", 1), static_cast<ESResult>(3));
    EXPECT_EQ(list.UpdateTranslatedKey("C", 1), keseOK);
    EXPECT_EQ(Selection(list), 4u);
    EXPECT_EQ(list.GetDisplayLine(), 2u);
    mForm.SetKeyboardCaptured(nullptr);
}

TEST_F(UIListBoxTest, SortedInsertionAndSortingIgnoreCase)
{
    UILBString& list = List({}, 5);
    // "alpha" arrives last and equals "Alpha" when case is ignored. The expected order shows that
    // a new entry goes in front of its equals.
    for (const char* text : {"delta", "Alpha", "charlie", "Bravo", "alpha"})
        list.InsertSorted(UWideString(text), 0);
    EXPECT_EQ(Texts(list.GetDataArray(), 5),
              (std::vector<std::string>{"alpha", "Alpha", "Bravo", "charlie", "delta"}));
    Clear();
    UILBString& other = List({"Echo", "bravo", "delta", "Alpha"}, 5);
    other.Sort();
    EXPECT_EQ(Texts(other.GetDataArray(), 4),
              (std::vector<std::string>{"Alpha", "bravo", "delta", "Echo"}));
    uint64_t index = 0;
    EXPECT_TRUE(other.FindString(UWideString("delta"), index));
    EXPECT_EQ(index, 2u);
    // Unlike the sorting, the search by whole text does respect case.
    EXPECT_FALSE(other.FindString(UWideString("Delta"), index));
}

TEST_F(UIListBoxTest, ARectangleOfNoNumberShowsNoLinesAndAHugeOneABoundedCount)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    UILBString& none =
        Make<UILBString>("l", 1, Lines({"one", "two"}), Font(), false,
                         GERectangle::FromEdges(100.0f, 100.0f, 300.0f, nan), &mForm, 1, 1);
    // A NaN height has no integer value to convert to, so the row count has to be settled before
    // any conversion.
    EXPECT_EQ(none.GetNumberLinesDisplayed(), 0u);
    UILBString& huge =
        Make<UILBString>("l", 2, Lines({"one", "two"}), Font(), false,
                         GERectangle::FromEdges(100.0f, 100.0f, 300.0f, 4.8e30f), &mForm, 2, 1);
    EXPECT_GT(huge.GetNumberLinesDisplayed(), 0u);
    // The height is bounded before it is divided into rows: with rows of 16 pixels at most 65536 /
    // 16 = 4096 lines are shown.
    EXPECT_LE(huge.GetNumberLinesDisplayed(), 65536u / Row());
}

} // namespace
