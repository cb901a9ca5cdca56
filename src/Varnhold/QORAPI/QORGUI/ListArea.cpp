/*
 * Keeps a scrolled column of rows, in given or sorted order, and turns mouse and keyboard input
 * into selection, events and scrolling. Row tops are running sums of the heights, and hit tests,
 * index lookups and the first painted row are binary searches over them, so the tops must stay
 * ordered even inside a batch. A change to the rows is followed by LayoutRows and then
 * AdjustPosition; in a batch the full layout waits for EndUpdate. Selection is a flag in each row
 * plus mSelItem, the current row: callers set the flag first and then call SetSelItem, which reads
 * it.
 */
#include "ListArea.h"

#include "TreeArea.h"

#include "Graphics.h"
#include "NameTable.h"
#include "Window.h"
#include "WindowEvent.h"
#include "WindowManager.h"
#include "ToolkitKeys.h"

#include <algorithm>

namespace QORAPI {

namespace {

constexpr int kMiddleButton = 1;

constexpr NamedValue<uint32_t> kListFlagNames[] = {
    {"SelOver", kListSelOver},
    {"SelOnlyWhenOver", kListSelOnlyWhenOver},
    {"ToggleSel", kListToggleSel},
    {"FullRowSelect", kListFullRowSelect},
    {"HilightIcons", kListHilightIcons},
    {"ScrollFullLine", kListScrollFullLine},
    {"ShowPartialLines", kListShowPartialLines},
    {"ClickEventOnMouseUp", kListClickEventOnMouseUp},
    {"ItemWidthCheckOnSel", kListItemWidthCheckOnSel},
    {"MultiSelect", kListMultiSelect},
    {"KeyMoveWrapAround", kListKeyMoveWrapAround},
    {"NoAutoAdjustScrollPos", kListNoAutoAdjustScrollPos},
    {"DoListItemToolTip", kListDoListItemToolTip},
};

constexpr NamedValue<ListSortType> kSortTypeNames[] = {
    {"ASCENDING", kListSortAscending},
    {"DESCENDING", kListSortDescending},
    {"NONE", kListSortNone},
};

} // namespace

const char* const kUnknownListFlagText = "Unknown list flag: ";
const char* const kInvalidListSortTypeText = "Invalid list sort type.";

bool ListFlagFromName(const std::string& name, uint32_t& flag)
{
    return LookUpName(kListFlagNames, name, flag);
}

bool ListSortTypeFromName(const std::string& name, ListSortType& type)
{
    return LookUpName(kSortTypeNames, name, type);
}

ListArea::ListArea() : mSearchKey(new ListItem())
{
    SetBorderPadding(2, 2, 2, 2);
    SetComponentFlags(kComponentWantFocus, true);
    // Without a default window manager the font stays unset here, and EnsureFont looks it up at
    // the first insert.
    if (WindowManager* const manager = WindowManager::mDefaultWindowManager)
        mFont = manager->GetNamedFont("ListArea");
}

ListArea::~ListArea()
{
    if (mToolTip)
        mToolTip->EndTip();
    mSearchKey = nullptr;
    mFont = nullptr;
    mToolTip = nullptr;
    mSelItem = nullptr;
    mFocusItem = nullptr;
    mMouseItem = nullptr;
    // Every row leaves the viewport first: a row held elsewhere must not keep a component whose
    // parent is this dying list.
    while (!mItems.empty()) {
        mItems.back()->SetViewport(this, nullptr);
        mItems.pop_back();
    }
}

void ListArea::EnsureFont()
{
    if (!mFont)
        mFont = GetNamedFont("ListArea");
}

GUIString ListArea::TextOf(const ListItem* const item)
{
    // A tree row answers with the row it shows.
    if (const auto* const node = dynamic_cast<const TreeItem*>(item))
        return TextOf(node->mItem.get());
    // A null item fails both casts, as does a row of any other kind, and the result is an empty
    // text.
    const auto* const text = dynamic_cast<const TextListItem*>(item);
    return text != nullptr ? text->mText : GUIString();
}

// Settings.

void ListArea::SetListFlags(const uint32_t flags, const bool on)
{
    const bool wasOnlyWhenOver = HasListFlags(kListSelOnlyWhenOver);
    mListFlags = on ? mListFlags | flags : mListFlags & ~flags;
    // Only switching kListSelOnlyWhenOver on needs more work. If the mouse is already outside, no
    // MouseExit will follow to drop the selection, so it is dropped here.
    if (wasOnlyWhenOver || !HasListFlags(kListSelOnlyWhenOver))
        return;
    const Window* const root = GetRoot();
    Container* const parent = GetParent();
    if (root == nullptr || parent == nullptr)
        return;
    int x = root->mMouseX;
    int y = root->mMouseY;
    // Contains tests against the list's bounds within its parent, so the window's mouse position
    // is first converted to the parent's coordinates.
    parent->RootToChild(x, y);
    if (!Contains(x, y) && mSelItem != nullptr)
        ClearSelection(true);
}

void ListArea::SetSortType(const ListSortType type)
{
    if (type == mSortType)
        return;
    mSortType = type;
    Sort();
}

ListArea::SortFunc ListArea::GetSortFunc() const
{
    return mSortFunc != nullptr ? mSortFunc : DefaultSortFunc;
}

int ListArea::DefaultSortFunc(ListArea* const list, const ListItem* const a,
                              const ListItem* const b)
{
    return a->Compare(b, list);
}

int ListArea::NumberSortFunc(ListArea*, const ListItem* const a, const ListItem* const b)
{
    // The casts are unchecked, so a list using this function may hold only TextListItem rows.
    const int va = static_cast<const TextListItem*>(a)->mText.GetData()->ToInt(0);
    const int vb = static_cast<const TextListItem*>(b)->mText.GetData()->ToInt(0);
    // A three-way result, never a - b: that overflows for values of opposite sign near 2^31.
    return (va > vb) - (va < vb);
}

bool ListArea::Precedes(const ListItem* const a, const ListItem* const b)
{
    // Rows that compare equal precede each other in neither direction, as the sort and the binary
    // searches require. Descending order turns the test around, not the result, which keeps that
    // true. The callers deal with kListSortNone before they ask.
    const int c = GetSortFunc()(this, a, b);
    return mSortType == kListSortDescending ? c > 0 : c < 0;
}

// Layout.

void ListArea::LayoutRows(const int first, const int last)
{
    // Places the rows from first up to but not including last; a negative last means to the end.
    // It builds on the bottom of the row before first, so that row must already be placed. Heights
    // 20, 15 and 20 give tops 0, 20 and 35 and a scroll height of 55.
    const int count = GetItemCount();
    const int from = std::clamp(first, 0, count);
    const int to = last < 0 ? count : std::min(last, count);
    int top = from > 0 ? mItems[from - 1]->Bottom() : 0;
    // Only a pass over all rows can find that the list became narrower. A partial pass starts from
    // the old width and can only raise it.
    int width = from == 0 && to == count ? 0 : mScrollWidth;
    for (int i = from; i < to; ++i) {
        ListItem* const item = mItems[i].get();
        item->SetPos(0, top);
        top += item->mHeight;
        width = std::max(width, item->mWidth);
    }
    mScrollWidth = width;
    // A pass that stops earlier leaves the scroll height alone, so it is right only when the sum
    // of the heights did not change.
    if (to == count)
        mScrollHeight = top;
}

void ListArea::EnforceInvariants()
{
    if (InUpdate())
        return;
    LayoutRows(0, -1);
    AdjustPosition(false);
}

void ListArea::EndUpdate()
{
    --mUpdateCount;
    if (mUpdateCount > 0)
        return;
    // Batches nest, and only the end of the outermost gets here. The count is set to 0 before Sort
    // because Sort lays out the rows only outside a batch; a surplus call cannot leave it negative
    // either.
    mUpdateCount = 0;
    if (!Sort()) {
        LayoutRows(0, -1);
        AdjustPosition(false);
    }
}

bool ListArea::Sort()
{
    if (mSortType == kListSortNone)
        return false;
    // The stable sort keeps rows that compare equal in the order they had.
    std::stable_sort(mItems.begin(), mItems.end(),
              [this](const SmartPtr<ListItem>& a, const SmartPtr<ListItem>& b) {
                  return Precedes(a.get(), b.get());
              });
    if (!InUpdate()) {
        LayoutRows(0, -1);
        AdjustPosition(false);
    }
    return true;
}

// Rows.

int ListArea::FindInsertPos(const ListItem* const item, const int pos)
{
    const int count = GetItemCount();
    // In a batch or an unsorted list the wanted position counts, and a negative or too large one
    // means the end. EndUpdate sorts afterwards if needed.
    if (InUpdate() || mSortType == kListSortNone)
        return pos < 0 || pos > count ? count : pos;
    // In a sorted list the wanted position is ignored. The new row goes before those equal to it:
    // adding 20 to 10, 20, 30 gives index 1. The rows must already be in order for this search.
    const auto at = std::partition_point(
        mItems.begin(), mItems.end(),
        [this, item](const SmartPtr<ListItem>& r) { return Precedes(r.get(), item); });
    return static_cast<int>(at - mItems.begin());
}

ListItem* ListArea::InsertItem(ListItem* const item, const int pos)
{
    if (item == nullptr)
        return nullptr;
    EnsureFont();
    const int at = FindInsertPos(item, pos);
    item->SetViewport(this, mViewport.get());
    item->CalcDimensions(this);
    // A height of at least 1 gives each laid-out row a top of its own, which the searches by top
    // depend on.
    if (item->mHeight <= 0)
        item->mHeight = 1;
    item->mSelected = 0;
    mItems.insert(mItems.begin() + at, SmartPtr<ListItem>(item));
    // The selection cursor moves along so that it stays on the same row.
    if (mSelectionPos >= at)
        ++mSelectionPos;
    const bool autoAdjust = !HasListFlags(kListNoAutoAdjustScrollPos);
    const int count = GetItemCount();
    // Appending needs no new layout, even in a batch: with a scroll height of 55, a row 20 high
    // gets top 55 and the scroll height becomes 75.
    if (at == count - 1) {
        item->SetPos(0, mScrollHeight);
        mScrollHeight += item->mHeight;
        mScrollWidth = std::max(mScrollWidth, item->mWidth);
        if (autoAdjust && OnBottom())
            mVertOffset += item->mHeight;
        AdjustPosition(false);
        return item;
    }
    // A row added at or above the top line pushes the visible ones down, so the offset follows: at
    // offset 100 a new row 20 high makes it 120, and the same rows stay in view.
    if (autoAdjust && (mTopLine >= at || OnBottom()) && mScrollHeight > VisibleHeight())
        mVertOffset += item->mHeight;
    if (InUpdate()) {
        // A provisional top that keeps the tops ordered until the batch ends.
        const int previous = at > 0 ? mItems[at - 1]->mTop + 1 : 1;
        // Row at + 1 exists, since an insert at the end has already returned. Between tops 20 and
        // 40 the new row gets 21; between 20 and 20 it gets 20, so a batch can hold equal tops.
        item->SetPos(0, std::min(previous, mItems[at + 1]->mTop));
        return item;
    }
    LayoutRows(0, -1);
    AdjustPosition(false);
    return item;
}

ListItem* ListArea::InsertString(const GUIString& text, const int pos)
{
    return InsertItem(new TextListItem(text), pos);
}

void ListArea::RefreshItem(ListItem* const item)
{
    if (item == nullptr)
        return;
    const int oldHeight = item->mHeight;
    const int oldWidth = item->mWidth;
    item->SetViewport(this, mViewport.get());
    item->CalcDimensions(this);
    if (item->mHeight < 1)
        item->mHeight = 1;
    // In a batch only the new size is stored; order and tops are put right by EndUpdate.
    if (InUpdate())
        return;
    // The row still has its old top, so it can be found by it. It is measured again but not yet
    // moved.
    const int index = GetItemPos(item);
    if (index < 0)
        return;
    int moved = index;
    if (mSortType != kListSortNone) {
        const int count = GetItemCount();
        // A row equal to a neighbour counts as in order, so a refresh does not shuffle equal rows.
        const bool afterPrevious = index == 0 || !Precedes(item, mItems[index - 1].get());
        const bool beforeNext = index + 1 >= count || !Precedes(mItems[index + 1].get(), item);
        if (!afterPrevious || !beforeNext) {
            // The extra reference keeps the row alive between erase and insert. It has to be out
            // of the list during the search, which needs the remaining rows in order.
            SmartPtr<ListItem> keep = mItems[index];
            mItems.erase(mItems.begin() + index);
            const auto at = std::partition_point(
                mItems.begin(), mItems.end(),
                [this, item](const SmartPtr<ListItem>& r) { return Precedes(r.get(), item); });
            moved = static_cast<int>(at - mItems.begin());
            mItems.insert(at, keep);
        }
    }
    const int heightChange = item->mHeight - oldHeight;
    // When a row starting at or above the offset grows from 20 to 30, the offset grows by 10 and
    // the rows below it stay where they were on screen.
    if (!HasListFlags(kListNoAutoAdjustScrollPos) && (mVertOffset >= item->mTop || OnBottom()) &&
        mScrollHeight > VisibleHeight())
        mVertOffset += heightChange;
    // Only the rows whose tops can change are placed again: from the first moved row, to the
    // end when the height changed.
    const int first = std::min(index, moved);
    // The end is exclusive: a row moved from 5 to 2 without a height change has rows 2 to 5 placed
    // again, so last is 6.
    const int last = heightChange != 0 ? -1 : std::max(index, moved) + 1;
    // The row may have been the widest one, and only a full pass can lower the scroll width.
    if (item->mWidth < oldWidth && oldWidth >= mScrollWidth) {
        LayoutRows(0, -1);
    } else if (moved != index || heightChange != 0) {
        LayoutRows(first, last);
    } else {
        mScrollWidth = std::max(mScrollWidth, item->mWidth);
    }
    AdjustPosition(false);
}

void ListArea::DetachItem(ListItem* const item, const bool adjustOffset)
{
    // Cuts the row's ties to the list but leaves it in mItems; DeleteRange erases it afterwards.
    item->SetViewport(this, nullptr);
    if (adjustOffset && !HasListFlags(kListNoAutoAdjustScrollPos) && mVertOffset >= item->mTop)
        mVertOffset -= item->mHeight;
    if (item == mSelItem) {
        item->mSelected = 0;
        // Listeners are told while the row is still in the list. With kListMultiSelect this clears
        // the flags of all other rows too, not just this one.
        ClearSelection(true);
        mFocusItem = nullptr;
    }
    if (item == mFocusItem)
        mFocusItem = nullptr;
    if (item == mMouseItem)
        NotifyMouseItemGone();
}

void ListArea::DeleteItem(const int index)
{
    DeleteRange(index, index + 1);
}

void ListArea::DeleteRange(const int first, int end)
{
    const int count = GetItemCount();
    // The end is exclusive, and a negative or too large one means the end of the list. A first
    // outside the list, or not before the end, changes nothing.
    if (end < 0 || end > count)
        end = count;
    if (first < 0 || first >= end)
        return;
    for (int i = first; i < end; ++i)
        DetachItem(mItems[i].get(), true);
    // The cursor stays on its row if that survives, else it goes to the first row after the gap:
    // deleting rows 2 to 4 moves a cursor at 7 to 4 and one at 3 to 2.
    if (mSelectionPos >= first)
        mSelectionPos = std::max(first, mSelectionPos - (end - first));
    mItems.erase(mItems.begin() + first, mItems.begin() + end);
    if (!InUpdate()) {
        LayoutRows(0, -1);
        AdjustPosition(false);
    }
}

void ListArea::RemoveItem(ListItem* const item)
{
    const int index = GetItemPos(item);
    if (index >= 0)
        DeleteItem(index);
}

void ListArea::Clear(const bool notify)
{
    mVertOffset = 0;
    mHorzOffset = 0;
    mScrollHeight = 0;
    mScrollWidth = 0;
    // The selection is cleared while the rows are still there, because clearing walks them to
    // reset their flags.
    ClearSelection(notify);
    mFocusItem = nullptr;
    if (mMouseItem != nullptr)
        NotifyMouseItemGone();
    // Each row leaves the viewport before the list lets it go, as on every other removal path.
    while (!mItems.empty()) {
        mItems.back()->SetViewport(this, nullptr);
        mItems.pop_back();
    }
    mSelectionPos = 0;
    AdjustPosition(false);
}

ListItem* ListArea::GetItem(const int index) const
{
    return index >= 0 && index < GetItemCount() ? mItems[index].get() : nullptr;
}

int ListArea::SearchTop(const int y) const
{
    // Finds the last row whose top is not below y. With tops 0, 20 and 35, y = 34 gives 1, y = 35
    // gives 2 and y = -5 gives 0. An empty list also gives 0, so callers that index the result
    // check for that first.
    const auto after = std::upper_bound(
        mItems.begin(), mItems.end(), y,
        [](const int value, const SmartPtr<ListItem>& r) { return value < r->mTop; });
    return std::max(0, static_cast<int>(after - mItems.begin()) - 1);
}

int ListArea::GetItemPos(const ListItem* const item) const
{
    if (item == nullptr || mItems.empty())
        return -1;
    const int count = GetItemCount();
    // The rows with the item's top, found by the tops' order.
    for (int i = SearchTop(item->mTop); i < count && mItems[i]->mTop <= item->mTop; ++i) {
        if (mItems[i].get() == item)
            return i;
    }
    // SearchTop lands on the last of several rows with equal tops, which a batch can produce, so
    // the earlier ones are tried backwards. Comparing pointers rejects a foreign row that happens
    // to have the same top.
    for (int i = SearchTop(item->mTop); i >= 0 && mItems[i]->mTop == item->mTop; --i) {
        if (mItems[i].get() == item)
            return i;
    }
    return -1;
}

int ListArea::GetItemPosAtYPos(const int y) const
{
    return mItems.empty() ? 0 : SearchTop(y);
}

int ListArea::FindLineAt(const int y) const
{
    return mItems.empty() ? 0 : SearchTop(y);
}

ListItem* ListArea::FindItemAt(const int y) const
{
    if (mItems.empty())
        return nullptr;
    ListItem* const item = mItems[SearchTop(y)].get();
    // A y above the first row still yields that row, which is why ItemMouseAt also asks the row's
    // Contains.
    return y <= item->mTop + item->mHeight ? item : nullptr;
}

// Selection.

int ListArea::ClearSelectionPrv(const bool notify)
{
    // Returns how many rows were cleared. With kListMultiSelect any row may carry the flag, so all
    // are visited; otherwise only the current row is. With notify set, the event is sent even if
    // nothing was selected.
    int cleared = 0;
    if (HasListFlags(kListMultiSelect)) {
        for (const SmartPtr<ListItem>& item : mItems) {
            if (item->mSelected != 0) {
                item->mSelected = 0;
                ++cleared;
            }
        }
    } else if (mSelItem != nullptr) {
        mSelItem->mSelected = 0;
        cleared = 1;
    }
    mSelItem = nullptr;
    Invalidate();
    if (notify) {
        FireEvent(ComponentEvent_ListSelChanged, false);
        ListSelChangedHook();
    }
    return cleared;
}

void ListArea::ClearSelection(const bool notify)
{
    ClearSelectionPrv(notify);
}

bool ListArea::SetSelItem(ListItem* const item, const bool add, const bool notify)
{
    if (item == nullptr) {
        if (mSelItem == nullptr)
            return false;
        return ClearSelectionPrv(notify) > 0;
    }
    ListItem* const before = mSelItem;
    if (item != mSelItem && mSelItem != nullptr && !(add && HasListFlags(kListMultiSelect))) {
        // In a multi-select list the clearing also resets the flag the caller has just set on this
        // row, so it is saved and put back.
        const uint8_t selected = item->mSelected;
        ClearSelectionPrv(false);
        item->mSelected = selected;
    }
    // A row whose flag was toggled off leaves no current row, though in a multi-select list others
    // may still be selected.
    mSelItem = item->mSelected != 0 ? item : nullptr;
    // Selecting the current row again is silent: no event and no hook.
    if (mSelItem == before)
        return false;
    Invalidate();
    if (notify)
        FireEvent(ComponentEvent_ListSelChanged, false);
    ListSelChangedHook();
    return true;
}

void ListArea::SetSelItem(const int index, const bool notify)
{
    ListItem* const item = GetItem(index);
    if (item == nullptr) {
        ClearSelection(notify);
        mFocusItem = nullptr;
        return;
    }
    // The flag has to be set before the call, since SetSelItem makes the row current only if it is
    // set.
    item->mSelected = 1;
    mFocusItem = item;
    SetSelItem(item, false, notify);
}

void ListArea::SelectRange(int from, int to)
{
    // Clearing first leaves no current row, so the SetSelItem call below neither wipes the new
    // range nor takes it for unchanged.
    ClearSelectionPrv(false);
    const int count = GetItemCount();
    if (count == 0)
        return;
    from = std::clamp(from, 0, count - 1);
    to = std::clamp(to, 0, count - 1);
    for (int i = std::min(from, to); i <= std::max(from, to); ++i)
        mItems[i]->mSelected = 1;
    // The row at from becomes current, so the next Shift selection starts from the same row. From
    // 5 to 2 selects rows 2 to 5 with 5 as the current one.
    SetSelItem(mItems[from].get(), false, true);
}

void ListArea::RewindSelections()
{
    // Starts a walk over the selected rows; GetNextSelection returns the row at the cursor and
    // moves on until the cursor reaches the row count. It does not check the flag of that row
    // again, so a changed selection needs a new rewind.
    mSelectionPos = 0;
    const int count = GetItemCount();
    while (mSelectionPos < count && mItems[mSelectionPos]->mSelected == 0)
        ++mSelectionPos;
}

bool ListArea::HasMoreSelections() const
{
    return mSelectionPos < GetItemCount();
}

ListItem* ListArea::GetNextSelection()
{
    if (!HasMoreSelections())
        return nullptr;
    ListItem* const item = mItems[mSelectionPos].get();
    FindNextSelection();
    return item;
}

void ListArea::FindNextSelection()
{
    const int count = GetItemCount();
    if (mSelectionPos < count)
        ++mSelectionPos;
    while (mSelectionPos < count && mItems[mSelectionPos]->mSelected == 0)
        ++mSelectionPos;
}

void ListArea::ListSelChangedHook() {}

// Scrolling and visibility.

void ListArea::EnsureVisible(const ListItem* const item)
{
    if (item == nullptr)
        return;
    int target = mVertOffset;
    if (item->Bottom() > mVertOffset + VisibleHeight())
        target = item->Bottom() - VisibleHeight();
    // The top wins over the bottom, so a row taller than the view shows its start. With a view of
    // 100 at offset 0, a row from 120 to 140 gives offset 40.
    target = std::min(target, item->mTop);
    if (target != mVertOffset)
        SetVertOffset(target);
}

bool ListArea::IsItemVisible(const ListItem* const item) const
{
    if (item == nullptr || item->Bottom() < mVertOffset)
        return false;
    const int viewEnd = mVertOffset + VisibleHeight();
    // With the view ending at 100, a row from 90 to 110 counts only with kListShowPartialLines. A
    // row cut off at the upper edge counts either way.
    return HasListFlags(kListShowPartialLines) ? viewEnd >= item->mTop : viewEnd >= item->Bottom();
}

void ListArea::FindTopLine()
{
    mTopLine = mItems.empty() ? 0 : SearchTop(mVertOffset);
}

void ListArea::AdjustPosition(const bool userScrolled)
{
    const bool fullLine = HasListFlags(kListScrollFullLine);
    const int viewHeight = VisibleHeight();
    mExtraScrollHeight = 0;
    if (fullLine && mScrollHeight > viewHeight && !mItems.empty()) {
        // Extra height lets the scroll range end on a row's top. With ten rows of 20 and a view of
        // 50, the search at 151 finds the row from 140 to 160, so the extra is 160 + 50 - 200 =
        // 10, and 200 + 10 - 50 = 160 is a row's top.
        const ListItem* const last = mItems[SearchTop(mScrollHeight - viewHeight + 1)].get();
        mExtraScrollHeight = std::max(0, last->Bottom() + viewHeight - mScrollHeight);
    }
    ScrollArea::AdjustPosition(userScrolled);
    FindTopLine();
    if (fullLine && !mItems.empty()) {
        const ListItem* const top = mItems[mTopLine].get();
        // The offset snaps back to the top of the first row, and the line steps take the heights
        // of that row and the one above, so a step lands on a top again. The second base call
        // works with these new values.
        mVertOffset = top->mTop;
        mLineDownAmount = top->mHeight;
        if (mTopLine > 0)
            mLineUpAmount = mItems[mTopLine - 1]->mHeight;
        ScrollArea::AdjustPosition(userScrolled);
    }
}

void ListArea::Virtual08()
{
    ScrollArea::Virtual08();
    AdjustPosition(false);
}

// Mouse.

void ListArea::NotifyMouseItemGone()
{
    // Only forgets the row. Where the row should hear of it, the caller sends MouseExit first; a
    // deleted row gets none.
    mMouseItem = nullptr;
}

void ListArea::ItemMouseAt(int& x, int& y)
{
    // The caller's x and y are converted in place to content coordinates and must not be
    // translated again.
    ScrollTranslate(x, y);
    const bool widthCheck = HasListFlags(kListItemWidthCheckOnSel);
    if (mMouseItem != nullptr &&
        (!mMouseItem->Contains(x, y) || (widthCheck && x > mMouseItem->mWidth))) {
        mMouseItem->MouseExit(this);
        SetCursor(nullptr);
        NotifyMouseItemGone();
    }
    if (mMouseItem == nullptr) {
        ListItem* const item = FindItemAt(y);
        if (item != nullptr && item->Contains(x, y) && (!widthCheck || x <= item->mWidth)) {
            mMouseItem = item;
            item->MouseEnter(this, x, y - item->mTop);
        }
    }
}

void ListArea::CheckMouseSel(ListItem* const item, const int x, const int y, const bool click)
{
    if (item != nullptr && !IsItemVisible(item))
        return;
    // Over no row, or one that refuses, the selection stays unless it is tied to the mouse being
    // over a row.
    if (item == nullptr || !item->CanSelect(this, x, y - item->mTop)) {
        if (HasListFlags(kListSelOnlyWhenOver) && mSelItem != nullptr)
            ClearSelection(true);
        return;
    }
    mFocusItem = item;
    const bool multi = HasListFlags(kListMultiSelect);
    const int mods = GetKeyMod();
    if (click && multi && (mods & KeyMod_Control) != 0) {
        // Control flips just this row; passing add keeps the other flags.
        item->mSelected ^= 1;
        Invalidate();
        SetSelItem(item, true, true);
    } else if (click && multi && (mods & KeyMod_Shift) != 0 && mSelItem != nullptr) {
        SelectRange(GetItemPos(mSelItem), GetItemPos(item));
    } else if (click && multi && item == mSelItem) {
        // A click on the current row reduces the selection to it. If it was the only one, putting
        // mSelItem back makes SetSelItem see no change and send no event; if more were cleared,
        // the event goes out.
        const int cleared = ClearSelectionPrv(false);
        item->mSelected = 1;
        if (cleared == 1)
            mSelItem = item;
        SetSelItem(item, false, true);
    } else {
        // With kListSelOver every mouse move comes through here, and toggling would flip the row
        // each time.
        if (HasListFlags(kListToggleSel) && !HasListFlags(kListSelOver))
            item->mSelected ^= 1;
        else
            item->mSelected = 1;
        SetSelItem(item, false, true);
    }
}

void ListArea::MouseEnter(int x, int y)
{
    ScrollArea::MouseEnter(x, y);
    ItemMouseAt(x, y);
}

void ListArea::MouseMove(int x, int y)
{
    ScrollArea::MouseMove(x, y);
    ItemMouseAt(x, y);
    if (HasListFlags(kListSelOver))
        CheckMouseSel(mMouseItem, x, y, false);
    if (mMouseItem != nullptr)
        mMouseItem->MouseMove(this, x, y - mMouseItem->mTop);
    if (!HasListFlags(kListDoListItemToolTip))
        return;
    const ListItem* const item = mMouseItem;
    const int middle = item != nullptr ? item->mTop + item->mHeight / 2 : 0;
    // A tip is wanted only for a row too wide for the view, and only while its vertical middle is
    // in view.
    if (item != nullptr && item->mWidth > VisibleWidth() && middle > mVertOffset &&
        middle < mVertOffset + VisibleHeight()) {
        if (!mToolTip)
            mToolTip = new ListAreaToolTip(this);
        mToolTip->DoTip(mMouseItem);
    } else if (mToolTip) {
        mToolTip->DoTip(nullptr);
    }
}

void ListArea::MouseDrag(int x, int y)
{
    ScrollArea::MouseDrag(x, y);
    if (HasListFlags(kListSelOver)) {
        ItemMouseAt(x, y);
        CheckMouseSel(mMouseItem, x, y, false);
    } else {
        // Without kListSelOver the row where the drag began keeps receiving it, even once the
        // mouse has left that row. ItemMouseAt is not called then, so the translation is done
        // here.
        ScrollTranslate(x, y);
    }
    if (mMouseItem != nullptr)
        mMouseItem->MouseDrag(this, x, y - mMouseItem->mTop);
}

void ListArea::MouseDown(int x, int y, const int button)
{
    ScrollArea::MouseDown(x, y, button);
    ItemMouseAt(x, y);
    // The middle button neither takes the focus nor selects, but the row and the listeners still
    // get the press.
    if (button != kMiddleButton) {
        RequestFocus();
        CheckMouseSel(mMouseItem, x, y, true);
    }
    // Tested after the selection change, whose listeners may have deleted the row; DetachItem then
    // clears mMouseItem.
    if (mMouseItem == nullptr)
        return;
    ListItem* const item = mMouseItem;
    item->MouseDown(this, x, y - item->mTop, button);
    const SmartPtr<ComponentEvent> event(new ListItemClickedEvent(this, ComponentEvent_ListItemDown,
                                                                  button, CheckDoubleClick(button),
                                                                  item, x, y - item->mTop));
    DeliverEvent(event.get(), false);
}

void ListArea::MouseUp(int x, int y, const int button)
{
    ScrollArea::MouseUp(x, y, button);
    ItemMouseAt(x, y);
    if (mMouseItem == nullptr)
        return;
    ListItem* const item = mMouseItem;
    item->MouseUp(this, x, y - item->mTop, button);
    const SmartPtr<ComponentEvent> event(new ListItemClickedEvent(this, ComponentEvent_ListItemUp,
                                                                  button, CheckDoubleClick(button),
                                                                  item, x, y - item->mTop));
    DeliverEvent(event.get(), false);
}

void ListArea::MouseExit()
{
    ScrollArea::MouseExit();
    if (mMouseItem != nullptr) {
        mMouseItem->MouseExit(this);
        NotifyMouseItemGone();
    }
    if (HasListFlags(kListSelOnlyWhenOver) && mSelItem != nullptr)
        ClearSelection(true);
    if (HasListFlags(kListDoListItemToolTip) && mToolTip)
        mToolTip->DoTip(nullptr);
}

// Keyboard.

bool ListArea::KeyDown(const int key)
{
    if (ScrollArea::KeyDown(key))
        return true;
    const bool paging = key == kKeyPageUp || key == kKeyPageDown;
    const bool vertical = paging || key == kKeyUp || key == kKeyDown;
    if (!vertical && key != kKeyLeft && key != kKeyRight)
        return false;
    const int viewHeight = VisibleHeight();
    if (mFocusItem == nullptr) {
        if (!vertical || mItems.empty())
            return false;
        // With no focus row yet, the first vertical key selects a row near the top of the view
        // instead of moving.
        const int index = SearchTop(mVertOffset);
        if (mItems[index]->Bottom() < mVertOffset)
            return false;
        ListItem* const target =
            FindSelectableItem(index, key == kKeyPageUp || key == kKeyUp, true);
        if (target != nullptr) {
            mFocusItem = target;
            target->mSelected = 1;
            SetSelItem(target, false, true);
        }
        return true;
    }
    if (!vertical) {
        mHorzOffset += key == kKeyLeft ? -10 : 10;
        AdjustPosition(false);
        return true;
    }
    const int top = mFocusItem->mTop;
    const int height = mFocusItem->mHeight;
    int target = 0;
    switch (key) {
    // Each key becomes a content y to look for a row at. For a row at 40 with height 20 and a view
    // of 100, page up gives -39, page down 140, up 39 and down 61.
    case kKeyPageUp: target = top + height + 1 - viewHeight; break;
    case kKeyPageDown: target = top + viewHeight; break;
    case kKeyUp: target = top - 1; break;
    default: target = top + height + 1; break;
    }
    bool up = target < top;
    if (HasListFlags(kListKeyMoveWrapAround)) {
        // Passing either end continues from the other one, and the direction is set so that the
        // search runs inwards from there.
        if (target < 0) {
            target = mScrollHeight;
            up = true;
        } else if (target >= mScrollHeight) {
            target = 0;
            up = false;
        }
    }
    // Without wrapping, -1 comes from the up key on a row at top 0, and the selection stays. Lower
    // values from page up lead to the first row, as SearchTop stops at 0.
    if (target != -1) {
        ListItem* const row = FindSelectableItem(FindLineAt(target), up, true);
        if (row != nullptr) {
            if (HasListFlags(kListMultiSelect) && mSelItem != nullptr &&
                (GetKeyMod() & KeyMod_Shift) != 0) {
                // The current row stays the fixed end of the range while the focus row moves with
                // the keys.
                SelectRange(GetItemPos(mSelItem), GetItemPos(row));
            } else {
                row->mSelected = 1;
                SetSelItem(row, false, true);
            }
            mFocusItem = row;
            // The extra height allows for the snap in AdjustPosition. With rows of 20, a view of
            // 50 and an extra of 10, the row from 60 to 80 gives offset 40; without the extra, 30
            // would snap back to 20 and cut the row off.
            if (row->Bottom() > mVertOffset + viewHeight)
                mVertOffset = row->Bottom() + mExtraScrollHeight - viewHeight;
            if (row->mTop < mVertOffset)
                mVertOffset = row->mTop;
        }
    }
    AdjustPosition(false);
    return true;
}

ListItem* ListArea::FindSelectableItem(const int start, const bool up, const bool retry) const
{
    const int count = GetItemCount();
    const auto walk = [this, count](const int from, const bool upwards) -> ListItem* {
        if (from < 0 || from >= count)
            return nullptr;
        for (int i = from; i >= 0 && i < count; i += upwards ? -1 : 1) {
            if (mItems[i]->mSelectable != 0)
                return mItems[i].get();
        }
        return nullptr;
    };
    // The start row itself is tried first. With wrapping the search goes on from the opposite end
    // in the same direction and retry has no effect; otherwise retry looks the other way from the
    // start.
    if (ListItem* const found = walk(start, up))
        return found;
    if (HasListFlags(kListKeyMoveWrapAround))
        return walk(up ? count - 1 : 0, up);
    return retry ? walk(start, !up) : nullptr;
}

// Painting.

void ListArea::ScrollPaint(Graphics& g)
{
    // A negative width means not yet set. It is fixed for the whole pass and reset below, so that
    // the next pass takes the current sizes.
    if (mPaintWidth < 0)
        mPaintWidth = std::max(VisibleWidth(), mScrollWidth);
    const int count = GetItemCount();
    for (int i = mTopLine; i < count; ++i) {
        ListItem* const item = mItems[i].get();
        // Rows are in order of their tops, so the first one past the lower edge ends the pass.
        if (!IsItemVisible(item))
            break;
        // Each row paints as if its top were 0; the opposite shift afterwards keeps the offsets
        // from adding up.
        g.Translate(0, item->mTop);
        item->Paint(g, this);
        g.Translate(0, -item->mTop);
    }
    mPaintWidth = -1;
}

} // namespace QORAPI
