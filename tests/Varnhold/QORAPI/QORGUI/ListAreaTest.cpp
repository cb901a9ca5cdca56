/*
 * Drives a ListArea through simulated mouse and key input and through direct calls, then checks
 * its rows, selection, scrolling and events. ListScene puts the list in a window on a font with
 * fixed metrics, so that pixel positions follow from row numbers. Input changes the list at once,
 * but its events wait in a queue until Deliver sends them to the listeners. Tests that count
 * events therefore deliver first and clear the recorded types between steps.
 */
#include "ListArea.h"

#include "ControlScene.h"
#include "FixedFont.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace QORAPI {
namespace {

constexpr int kShift = 1;
constexpr int kCtrl = 4;
constexpr int kPageUp = 33;
constexpr int kPageDown = 34;
constexpr int kLeft = 37;
constexpr int kUp = 38;
constexpr int kRight = 39;
constexpr int kDown = 40;

// A list at (10, 10), 100 wide, on the fixed font (rows 13 high); with the padding of 2 its view
// starts at (12, 12). Its events go to the recording listener.
struct ListScene : ControlScene
{
    // The default height is five rows of 13 plus the padding of 2 above and below, which leaves a
    // view 65 high.
    explicit ListScene(const int height = 4 + 5 * 13)
    {
        mFont = new FixedFont();
        mList = new ListArea();
        // The font has to be in place before rows are added, because their height and width are
        // measured with it.
        mList->mFont = mFont;
        mWindow->AddComponent(mList.get());
        mList->SetPosSize(10, 10, 100, height);
        mList->AddListener(mListener.get());
        // Key presses reach the list through the focus, so Press depends on this.
        mList->RequestFocus();
        Deliver();
    }
    // Position -1 appends in an unsorted list; in a sorted one the sort order decides where the
    // row goes.
    void Add(const std::vector<std::string>& texts)
    {
        for (const std::string& t : texts)
            mList->InsertString(GUIString(t), -1);
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const SmartPtr<ListItem>& item : mList->mItems)
            texts.push_back(ListArea::TextOf(item.get()).GetString());
        return texts;
    }
    std::vector<int> Tops() const
    {
        std::vector<int> tops;
        for (const SmartPtr<ListItem>& item : mList->mItems)
            tops.push_back(item->mTop);
        return tops;
    }
    // Indexes of the selected rows.
    std::vector<int> Selected() const
    {
        std::vector<int> rows;
        for (int i = 0; i < mList->GetItemCount(); ++i) {
            if (mList->GetItem(i)->mSelected != 0)
                rows.push_back(i);
        }
        return rows;
    }
    int SelIndex() const { return mList->GetItemPos(mList->GetSelItem()); }
    // A click in the middle of row index (at offset 0), with modifiers.
    void ClickRow(const int index, const int modifiers = 0)
    {
        // The view starts at 12, and 6 is the middle of a row 13 high. Row 1 of an unscrolled list
        // is clicked at 12 + 13 + 6 = 31; scrolling moves the rows up by the offset.
        const int y = 12 + index * 13 + 6 - mList->mVertOffset;
        // Move, press and release form the whole click, and only then are the queued events sent.
        // A test that needs the state in between sends the three inputs itself.
        Mouse(kInputMouseMove, 20, y, 0, modifiers);
        Mouse(kInputMouseDown, 20, y, 0, modifiers);
        Mouse(kInputMouseUp, 20, y, 0, modifiers);
        Deliver();
    }
    void Press(const int key, const int modifiers = 0)
    {
        Key(kInputKeyDown, key, modifiers);
        Deliver();
    }

    SmartPtr<FixedFont> mFont;
    SmartPtr<ListArea> mList;
};

TEST(ListArea, InsertsInSortOrderWithAnEqualRowFirst)
{
    struct Case
    {
        const char* mName;
        ListSortType mSort;
        std::vector<std::string> mInserted;
        std::vector<std::string> mRows;
    };
    // Letter case is ignored, so B equals b, and a newly inserted row goes in front of its equals.
    // That gives a, B, b and, in the other direction, c, B, b, a.
    const Case cases[] = {
        {"ascending, letter case ignored", kListSortAscending, {"b", "a", "B"}, {"a", "B", "b"}},
        {"descending", kListSortDescending, {"b", "a", "c", "B"}, {"c", "B", "b", "a"}},
        {"unsorted keeps the order of insertion", kListSortNone, {"b", "a", "c"}, {"b", "a", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        ListScene scene;
        scene.mList->SetSortType(c.mSort);
        scene.Add(c.mInserted);
        EXPECT_EQ(scene.Texts(), c.mRows);
        std::vector<int> tops;
        // Rows are stacked without gaps, so row i starts at i * 13 and the content height is the
        // sum of the rows.
        for (size_t i = 0; i < c.mRows.size(); ++i)
            tops.push_back(static_cast<int>(i) * 13);
        EXPECT_EQ(scene.Tops(), tops);
        EXPECT_EQ(scene.mList->mScrollHeight, static_cast<int>(c.mRows.size()) * 13);
    }
}

TEST(ListArea, ABatchDefersSortingAndLayoutUntilItEnds)
{
    ListScene scene;
    scene.mList->SetSortType(kListSortAscending);
    scene.Add({"m"});
    scene.mList->BeginUpdate();
    // Batches nest by count: the list is sorted and laid out only when the count is back at 0.
    scene.mList->BeginUpdate();
    // Inside a batch the given position is used even though the list is sorted, so z goes to the
    // front for now.
    scene.mList->InsertString(GUIString("z"), 0);
    scene.mList->InsertString(GUIString("a"), -1);
    EXPECT_EQ(scene.Texts(), (std::vector<std::string>{"z", "m", "a"})) << "positions as given";
    // There are three rows, but the total holds only m and the appended a. The row put in at the
    // front is added when the batch ends.
    EXPECT_EQ(scene.mList->mScrollHeight, 2 * 13) << "only the appended row counted so far";
    scene.mList->EndUpdate();
    EXPECT_EQ(scene.Texts(), (std::vector<std::string>{"z", "m", "a"})) << "still nested";
    scene.mList->EndUpdate();
    EXPECT_EQ(scene.Texts(), (std::vector<std::string>{"a", "m", "z"}));
    EXPECT_EQ(scene.Tops(), (std::vector<int>{0, 13, 26}));
    EXPECT_EQ(scene.mList->mScrollHeight, 39);
    scene.mList->EndUpdate();
    EXPECT_EQ(scene.mList->mUpdateCount, 0) << "an unmatched end stays at 0";
}

TEST(ListArea, NumberOrderHoldsAtTheEndsOfTheIntegerRange)
{
    ListScene scene;
    const auto row = [](const char* text) { return SmartPtr<ListItem>(new TextListItem(text)); };
    const SmartPtr<ListItem> high = row("2147483647");
    const SmartPtr<ListItem> low = row("-2147483648");
    const SmartPtr<ListItem> zero = row("0");
    ListArea* const list = scene.mList.get();
    // The difference of these two values does not fit in an int, so a comparison made by
    // subtracting would get the wrong sign here.
    EXPECT_GT(ListArea::NumberSortFunc(list, high.get(), low.get()), 0);
    EXPECT_LT(ListArea::NumberSortFunc(list, low.get(), high.get()), 0);
    EXPECT_LT(ListArea::NumberSortFunc(list, zero.get(), high.get()), 0);
    // The leading space does not count, because the rows are compared as numbers and not as text.
    EXPECT_EQ(ListArea::NumberSortFunc(list, zero.get(), row(" 0").get()), 0);
    // The sort function is chosen before any row is added, as each insertion uses it to find its
    // place.
    scene.mList->SetSortFunc(ListArea::NumberSortFunc);
    scene.mList->SetSortType(kListSortAscending);
    scene.Add({"2147483647", "5", "-2147483648", "-7", "2147483646", "0", "-2147483647"});
    EXPECT_EQ(scene.Texts(), (std::vector<std::string>{"-2147483648", "-2147483647", "-7", "0", "5",
                                                       "2147483646", "2147483647"}));
}

TEST(ListArea, RefreshMovesARowToItsSortedPlace)
{
    ListScene scene;
    scene.mList->SetSortType(kListSortAscending);
    scene.Add({"b", "d", "f"});
    auto* const row = static_cast<TextListItem*>(scene.mList->GetItem(0));
    // The list does not notice a direct change of the text; RefreshItem has to measure the row
    // again and move it. With e in place of b the row belongs between d and f.
    row->mText = GUIString("e");
    scene.mList->RefreshItem(row);
    EXPECT_EQ(scene.Texts(), (std::vector<std::string>{"d", "e", "f"}));
    EXPECT_EQ(scene.Tops(), (std::vector<int>{0, 13, 26}));
    row->mText = GUIString("eeeeeeeeeeeeeeeeee");
    scene.mList->RefreshItem(row);
    // 18 letters of 7 plus the row's own 2 make 128.
    EXPECT_EQ(scene.mList->mScrollWidth, 18 * 7 + 2) << "a wider row widens the content";
    row->mText = GUIString("e");
    scene.mList->RefreshItem(row);
    // The width has to be taken from all rows again, since the widest one has shrunk; one letter
    // gives 7 + 2.
    EXPECT_EQ(scene.mList->mScrollWidth, 9) << "and a narrower one narrows it again";
    const SmartPtr<ListItem> stranger(new TextListItem("x"));
    // A row that belongs to no list must be ignored and not inserted.
    scene.mList->RefreshItem(stranger.get());
    EXPECT_EQ(scene.mList->GetItemCount(), 3);
}

// A row whose size calculation gives no height.
class FlatItem : public ListItem
{
public:
    void CalcDimensions(ListArea*) override { mHeight = 0; }
};

// A row of height 0 would have the same top as the row after it, so the list raises the height to
// 1 after the row has calculated its size.
TEST(ListArea, ARowWithoutHeightGetsOnePixel)
{
    ListScene scene;
    const SmartPtr<ListItem> flat(new FlatItem());
    scene.mList->InsertItem(flat.get(), -1);
    EXPECT_EQ(flat->mHeight, 1);
    EXPECT_EQ(scene.mList->mScrollHeight, 1);
}

// Every path that lets a row go takes its component out of the viewport, so a row held
// elsewhere never points into a list that has dropped it.
TEST(ListArea, EveryRemovalDetachesAComponentRow)
{
    enum Removal
    {
        kClear,
        kDelete,
        kRemove,
        kDestroy,
    };
    for (const Removal removal : {kClear, kDelete, kRemove, kDestroy}) {
        SCOPED_TRACE(removal);
        ListScene scene;
        const SmartPtr<Component> shown(new Component());
        shown->SetSize(50, 20);
        // The test keeps its own references to the row and its component, so both outlive the
        // removal and can be examined.
        const SmartPtr<ListItem> row(new ComponentListItem(shown.get(), false));
        scene.mList->InsertItem(row.get(), -1);
        ASSERT_EQ(shown->GetParent(), scene.mList->mViewport.get());
        EXPECT_EQ(row->mHeight, 20);
        switch (removal) {
        case kClear: scene.mList->Clear(false); break;
        case kDelete: scene.mList->DeleteItem(0); break;
        case kRemove: scene.mList->RemoveItem(row.get()); break;
        case kDestroy:
            // The window and the scene both hold the list, so both references must go before it is
            // destroyed.
            scene.mWindow->RemoveComponent(scene.mList.get());
            scene.mList = nullptr;
            break;
        }
        EXPECT_EQ(shown->GetParent(), nullptr);
    }
}

TEST(ListArea, AClickSelectsAndTheEventsFollowTheInput)
{
    ListScene scene;
    scene.Add({"a", "b", "c"});
    const int y = 12 + 13 + 6;
    scene.Mouse(kInputMouseMove, 20, y);
    scene.Mouse(kInputMouseDown, 20, y, 0);
    scene.Mouse(kInputMouseUp, 20, y, 0);
    // The selection has already changed at this point although no listener has heard of it; code
    // that reacts to the events therefore sees the state after the input.
    EXPECT_TRUE(scene.mListener->mTypes.empty()) << "queued, not sent during the input";
    EXPECT_EQ(scene.SelIndex(), 1);
    scene.Deliver();
    // The selection change comes before the press that caused it, so a listener for the press can
    // rely on the new selection.
    EXPECT_EQ(scene.mListener->mTypes,
              (std::vector<int>{ComponentEvent_ListSelChanged, ComponentEvent_ListItemDown,
                                ComponentEvent_ListItemUp}));
    scene.mListener->mTypes.clear();
    scene.ClickRow(1);
    EXPECT_EQ(scene.mListener->mTypes,
              (std::vector<int>{ComponentEvent_ListItemDown, ComponentEvent_ListItemUp}))
        << "the selected row again: no change";
}

// Records the click events with their rows and positions.
class ClickListener : public ComponentListener
{
public:
    void HandleComponentEvent(ComponentEvent* event) override
    {
        // Other events, such as the selection change, fail the cast and are not recorded, so the
        // vectors hold clicks only and stay parallel.
        if (auto* const click = dynamic_cast<ListItemClickedEvent*>(event)) {
            mRows.push_back(click->mItem.get());
            mY.push_back(click->mY);
            mSelected.push_back(click->IsSelectedItem());
        }
    }
    std::vector<ListItem*> mRows;
    std::vector<int> mY;
    std::vector<bool> mSelected;
};

TEST(ListArea, AnUnselectableRowReportsItsClicksButIsNotSelected)
{
    ListScene scene;
    const SmartPtr<ClickListener> clicks(new ClickListener());
    scene.mList->AddListener(clicks.get());
    scene.Add({"a", "title", "c"});
    scene.mList->GetItem(1)->mSelectable = 0;
    scene.ClickRow(0);
    // With this flag a click on a row that cannot be selected drops the existing selection of row
    // 0.
    scene.mList->SetListFlags(kListSelOnlyWhenOver, true);
    scene.ClickRow(1);
    EXPECT_EQ(scene.mList->GetSelItem(), nullptr) << "SelOnlyWhenOver clears it";
    scene.ClickRow(2, 0);
    // y 18 is the middle of row 0. The click uses button 1, so it is reported while the selection
    // stays on row 2.
    scene.Mouse(kInputMouseMove, 20, 18);
    scene.Mouse(kInputMouseDown, 20, 18, 1);
    scene.Mouse(kInputMouseUp, 20, 18, 1);
    scene.Deliver();
    // Four clicks give a press and a release each: entries 0 and 1 belong to the first click, 2
    // and 3 to the title, 4 and 5 to row 2, and 6 and 7 to the middle button.
    ASSERT_EQ(clicks->mRows.size(), 8u);
    EXPECT_EQ(clicks->mRows[2], scene.mList->GetItem(1));
    // The event's y is measured from the top of the row, not of the list.
    EXPECT_EQ(clicks->mY[2], 6);
    EXPECT_FALSE(clicks->mSelected[2]);
    EXPECT_TRUE(clicks->mSelected[0]);
    EXPECT_TRUE(clicks->mSelected[4]) << "row 2 selected by its click";
    EXPECT_EQ(clicks->mRows[6], scene.mList->GetItem(0));
    EXPECT_FALSE(clicks->mSelected[6]) << "the middle button selects nothing";
}

TEST(ListArea, MultiSelectionByControlShiftAndAPlainClick)
{
    ListScene scene;
    scene.Add({"a", "b", "c", "d", "e"});
    scene.mList->SetListFlags(kListMultiSelect, true);
    scene.ClickRow(1);
    // Control adds the row to the selection and makes it the anchor from which a later Shift click
    // extends.
    scene.ClickRow(3, kCtrl);
    EXPECT_EQ(scene.Selected(), (std::vector<int>{1, 3}));
    EXPECT_EQ(scene.SelIndex(), 3);
    // Shift selects all rows between the anchor 3 and the clicked row 0, and row 3 stays the
    // selected item.
    scene.ClickRow(0, kShift);
    EXPECT_EQ(scene.Selected(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(scene.SelIndex(), 3) << "the range keeps its anchor";
    std::vector<int> iterated;
    // The iteration keeps its position in the list, so it has to be rewound before use; it runs in
    // row order and ends with null.
    scene.mList->RewindSelections();
    while (ListItem* const item = scene.mList->GetNextSelection())
        iterated.push_back(scene.mList->GetItemPos(item));
    EXPECT_EQ(iterated, (std::vector<int>{0, 1, 2, 3}));
    scene.mListener->mTypes.clear();
    // Row 3 was selected already, but a plain click takes the selection from rows 0 to 2, and that
    // counts as one change.
    scene.ClickRow(3);
    EXPECT_EQ(scene.Selected(), (std::vector<int>{3}));
    EXPECT_EQ(scene.Count(ComponentEvent_ListSelChanged), 1u) << "the others lost theirs";
    scene.mListener->mTypes.clear();
    scene.ClickRow(3);
    EXPECT_EQ(scene.Count(ComponentEvent_ListSelChanged), 0u) << "it was the only one";
    scene.ClickRow(3, kCtrl);
    EXPECT_TRUE(scene.Selected().empty()) << "Control toggles it off";
}

TEST(ListArea, SettingTheSelectionDirectly)
{
    ListScene scene;
    scene.Add({"a", "b"});
    scene.mList->SetSelItem(1, true);
    // The row is selected already, so the call returns false and queues no event; the count below
    // stays at 1.
    EXPECT_FALSE(scene.mList->SetSelItem(scene.mList->GetItem(1), false, true));
    scene.Deliver();
    EXPECT_EQ(scene.Count(ComponentEvent_ListSelChanged), 1u);
    // Position -1 clears the selection and the focus row together.
    scene.mList->SetSelItem(-1, true);
    scene.Deliver();
    EXPECT_EQ(scene.Count(ComponentEvent_ListSelChanged), 2u);
    EXPECT_EQ(scene.mList->GetSelItem(), nullptr);
    EXPECT_EQ(scene.mList->GetFocusItem(), nullptr);
    // With false the change is silent, so the third event below can come only from deleting the
    // row.
    scene.mList->SetSelItem(0, false);
    scene.mList->DeleteItem(0);
    scene.Deliver();
    EXPECT_EQ(scene.Count(ComponentEvent_ListSelChanged), 3u) << "removing the selected row";
}

TEST(ListArea, KeysMoveTheSelection)
{
    struct Case
    {
        const char* mName;
        uint32_t mFlags;
        int mFrom;
        std::vector<int> mKeys;
        int mSelected;
    };
    // Ten rows in a view of five; row 4 cannot be selected.
    const Case cases[] = {
        {"Down", 0, 0, {kDown, kDown}, 2},
        {"Down skips an unselectable row", 0, 3, {kDown}, 5},
        {"Up on the first row stays", 0, 0, {kUp}, 0},
        {"Down on the last row stays", 0, 9, {kDown}, 9},
        {"Up on the first row wraps to the last", kListKeyMoveWrapAround, 0, {kUp}, 9},
        {"Down on the last row wraps to the first", kListKeyMoveWrapAround, 9, {kDown}, 0},
        {"Page Down moves a view", 0, 0, {kPageDown}, 5},
        {"Page Up moves a view back", 0, 9, {kPageUp}, 5},
        {"Left and Right select nothing", kListKeyMoveWrapAround, 2, {kLeft, kRight}, 2},
        {"without a focus row Down takes the first visible", 0, -1, {kDown}, 0},
    };
    // The view holds five rows, so Page Down goes from 0 to 5. Page Up from 9 also ends at 5, next
    // to row 4, which cannot be selected. Up and Down pass over row 4 and stop at the ends unless
    // wrapping is on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        ListScene scene;
        scene.Add({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
        scene.mList->GetItem(4)->mSelectable = 0;
        scene.mList->SetListFlags(c.mFlags, true);
        // A start of -1 means that no row is selected and none has the focus.
        if (c.mFrom >= 0)
            scene.mList->SetSelItem(c.mFrom, false);
        for (const int key : c.mKeys)
            scene.Press(key);
        EXPECT_EQ(scene.SelIndex(), c.mSelected);
        // The keys must scroll as well: row 5 starts at 65, just below a view that shows rows 0 to
        // 4.
        EXPECT_TRUE(scene.mList->IsItemVisible(scene.mList->GetSelItem()));
    }
}

TEST(ListArea, ShiftWithTheKeysExtendsAMultiSelection)
{
    ListScene scene;
    scene.Add({"0", "1", "2", "3"});
    scene.mList->SetListFlags(kListMultiSelect, true);
    scene.mList->SetSelItem(1, false);
    // Row 1 remains the anchor, so the first press gives 1 and 2, and the second adds 3.
    scene.Press(kDown, kShift);
    scene.Press(kDown, kShift);
    EXPECT_EQ(scene.Selected(), (std::vector<int>{1, 2, 3}));
}

TEST(ListArea, KeysWithNoSelectableRowSelectNothing)
{
    ListScene scene;
    scene.Add({"0", "1"});
    scene.mList->SetListFlags(kListKeyMoveWrapAround, true);
    // With wrapping on and no row to stop at, the search must end after going through the rows
    // once, or it would never return.
    for (const SmartPtr<ListItem>& item : scene.mList->mItems)
        item->mSelectable = 0;
    // The key counts as handled even though no row could be selected.
    EXPECT_TRUE(scene.mList->KeyDown(kDown));
    EXPECT_EQ(scene.mList->GetSelItem(), nullptr);
    EXPECT_FALSE(scene.mList->KeyDown(65)) << "other keys are left to the container";
}

TEST(ListArea, ScrollFullLineSnapsTheOffsetToRowTops)
{
    // A view 60 high over rows of 13: the last offset shows row 9 on a row boundary.
    ListScene scene(64);
    scene.Add({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    scene.mList->SetListFlags(kListScrollFullLine, true);
    for (const int asked : {5, 14, 27, 1000}) {
        SCOPED_TRACE(asked);
        scene.mList->SetVertOffset(asked);
        EXPECT_EQ(scene.mList->mVertOffset % 13, 0);
    }
    // Ten rows are 130 high, so the plain limit would be 130 - 60 = 70. It is raised to the next
    // row top, 78, so that the last row is fully visible; 1000 is cut to that.
    EXPECT_EQ(scene.mList->mVertOffset, 6 * 13) << "the range ends on a row boundary";
    EXPECT_EQ(scene.mList->mLineDownAmount, 13);
}

TEST(ListArea, AppendedRowsBelowTheViewLeaveTheOffset)
{
    ListScene scene;
    scene.Add({"0", "1", "2", "3", "4", "5", "6"});
    EXPECT_EQ(scene.mList->mVertOffset, 0);
    scene.Add({"7"});
    EXPECT_EQ(scene.mList->mVertOffset, 0) << "a list at the top stays";
    scene.mList->SetVertOffset(1000);
    // The largest offset is the content height less the view: 104 - 65 = 39.
    EXPECT_EQ(scene.mList->mVertOffset, 8 * 13 - 65);
    // Appending does not follow the end, even if the list was scrolled there; the offset changes
    // only when asked for or when rows above the view change.
    scene.Add({"8"});
    EXPECT_EQ(scene.mList->mVertOffset, 8 * 13 - 65) << "the view no longer reaches the end";
    scene.mList->SetVertOffset(1000);
    EXPECT_EQ(scene.mList->mVertOffset, 9 * 13 - 65);
    scene.mList->InsertString(GUIString("first"), 0);
    // The offset grows by the height of the new row, so the rows on screen stay where they are.
    EXPECT_EQ(scene.mList->mVertOffset, 9 * 13 - 65 + 13) << "a row above the view pushes it";
    // An end of -1 means up to the last row. The two rows left are 26 high and fit the view, so
    // the offset has to return to 0.
    scene.mList->DeleteRange(2, -1);
    EXPECT_EQ(scene.mList->GetItemCount(), 2);
    EXPECT_EQ(scene.mList->mVertOffset, 0);
}

TEST(ListArea, ARowWiderThanTheViewShowsInAToolTip)
{
    ListScene scene;
    scene.mList->SetListFlags(kListDoListItemToolTip, true);
    scene.Add({"short", "a row far too wide for the list"});
    // The tip opens during the mouse move itself, so no Deliver is needed before looking at it.
    scene.Mouse(kInputMouseMove, 20, 12 + 13 + 6);
    ASSERT_TRUE(scene.mList->mToolTip);
    EXPECT_TRUE(scene.mList->mToolTip->IsOpen());
    EXPECT_EQ(scene.mList->mToolTip->mShownItem.get(), scene.mList->GetItem(1));
    EXPECT_EQ(scene.mList->mToolTip->GetHeight(), 13 + 4);
    // 24 letters and 7 spaces, with the row's 2 and the list's paddings.
    EXPECT_EQ(scene.mList->mToolTip->GetWidth(), 2 + (24 * 7 + 7 * 4 + 2) + 2);
    const Container* const host = scene.mList->mToolTip->GetParent();
    // Asking again for the row already shown must leave the open tip alone, as mouse moves within
    // a row would otherwise keep reopening it.
    scene.mList->mToolTip->DoTip(scene.mList->GetItem(1));
    EXPECT_EQ(scene.mList->mToolTip->GetParent(), host) << "the same row again: not reopened";
    scene.Mouse(kInputMouseMove, 20, 12 + 6);
    EXPECT_FALSE(scene.mList->mToolTip->IsOpen()) << "a row that fits needs none";
}

TEST(ListArea, WordsOfLayoutFiles)
{
    uint32_t flag = 0;
    EXPECT_TRUE(ListFlagFromName("KeyMoveWrapAround", flag));
    EXPECT_EQ(flag, kListKeyMoveWrapAround);
    // A part of a flag's name is not accepted; the whole word has to match.
    EXPECT_FALSE(ListFlagFromName("Wrap", flag));
    ListSortType type = kListSortNone;
    EXPECT_TRUE(ListSortTypeFromName("DESCENDING", type));
    EXPECT_EQ(type, kListSortDescending);
    // Sort types are matched with their letter case, so the lower-case word is refused.
    EXPECT_FALSE(ListSortTypeFromName("ascending", type));
    // The texts are compared literally, including the space at the end, after which the unknown
    // word can follow.
    EXPECT_STREQ(kUnknownListFlagText, "Unknown list flag: ");
    EXPECT_STREQ(kInvalidListSortTypeText, "Invalid list sort type.");
}

} // namespace
} // namespace QORAPI
