// The toolkit's list: a scroll area whose content is a vertical sequence of shared rows that
// measure, paint and hit-test themselves. It inserts in sort order, batches changes between
// BeginUpdate and EndUpdate, selects singly or many by mouse and keys, can snap to whole rows,
// shows a tool tip for rows wider than the view and reports selection changes (22) and presses
// and releases over rows (23, 24) through queued events.
#pragma once

#include "Font.h"
#include "Image.h"
#include "ListItem.h"
#include "ScrollArea.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QORAPI {

enum ListFlag : uint32_t
{
    kListSelOver = 0x2,
    kListSelOnlyWhenOver = 0x4,
    kListToggleSel = 0x8,
    kListFullRowSelect = 0x10,
    kListHilightIcons = 0x20,
    kListScrollFullLine = 0x40,
    kListShowPartialLines = 0x80,
    kListClickEventOnMouseUp = 0x100,
    kListItemWidthCheckOnSel = 0x200,
    kListMultiSelect = 0x400,
    kListKeyMoveWrapAround = 0x800,
    kListNoAutoAdjustScrollPos = 0x1000,
    kListDoListItemToolTip = 0x2000,
};

enum ListSortType : int32_t
{
    kListSortAscending = 0,
    kListSortDescending = 1,
    kListSortNone = 2,
};

// The layout words of list flags and sort types; false for an unknown word.
bool ListFlagFromName(const std::string& name, uint32_t& flag);
bool ListSortTypeFromName(const std::string& name, ListSortType& type);
extern const char* const kUnknownListFlagText;
extern const char* const kInvalidListSortTypeText;

class ListArea : public ScrollArea
{
public:
    using SortFunc = int (*)(ListArea* list, const ListItem* a, const ListItem* b);

    ListArea();
    ~ListArea() override;

    // Slots added after ScrollArea's, in this order.
    virtual void NotifyMouseItemGone();
    virtual void ListSelChangedHook();
    virtual bool Sort();

    void Virtual08() override;
    void MouseEnter(int x, int y) override;
    void MouseExit() override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;
    void MouseMove(int x, int y) override;
    void MouseDrag(int x, int y) override;
    bool KeyDown(int key) override;
    void AdjustPosition(bool userScrolled) override;
    void ScrollPaint(Graphics& g) override;

    // The layout key "LISTFLAGS".
    void SetListFlags(uint32_t flags, bool on);
    bool HasListFlags(const uint32_t flags) const { return (mListFlags & flags) != 0; }
    // The layout key "SORTTYPE".
    void SetSortType(ListSortType type);
    ListSortType GetSortType() const { return mSortType; }
    uint32_t GetTextColor() const { return mTextColor; }
    void SetSortFunc(const SortFunc func) { mSortFunc = func; }
    SortFunc GetSortFunc() const;
    static int DefaultSortFunc(ListArea* list, const ListItem* a, const ListItem* b);
    // Orders text rows by the numbers their texts start with.
    static int NumberSortFunc(ListArea* list, const ListItem* a, const ListItem* b);

    ListItem* InsertItem(ListItem* item, int pos);
    // The layout key "STRINGS" adds its rows through this.
    ListItem* InsertString(const GUIString& text, int pos);
    void RefreshItem(ListItem* item);
    void DeleteItem(int index);
    void DeleteRange(int first, int end);
    void RemoveItem(ListItem* item);
    void Clear(bool notify);
    ListItem* GetItem(int index) const;
    int GetItemCount() const { return static_cast<int>(mItems.size()); }
    int GetItemPos(const ListItem* item) const;
    int GetItemPosAtYPos(int y) const;
    int FindLineAt(int y) const;
    ListItem* FindItemAt(int y) const;
    int FindInsertPos(const ListItem* item, int pos);
    void BeginUpdate() { ++mUpdateCount; }
    void EndUpdate();
    bool InUpdate() const { return mUpdateCount > 0; }
    void EnforceInvariants();

    bool SetSelItem(ListItem* item, bool add, bool notify);
    void SetSelItem(int index, bool notify);
    ListItem* GetSelItem() const { return mSelItem; }
    ListItem* GetFocusItem() const { return mFocusItem; }
    ListItem* GetMouseItem() const { return mMouseItem; }
    void SelectRange(int from, int to);
    void ClearSelection(bool notify);
    int ClearSelectionPrv(bool notify);
    void RewindSelections();
    bool HasMoreSelections() const;
    ListItem* GetNextSelection();
    void FindNextSelection();

    void EnsureVisible(const ListItem* item);
    bool IsItemVisible(const ListItem* item) const;
    void FindTopLine();
    void ItemMouseAt(int& x, int& y);
    void CheckMouseSel(ListItem* item, int x, int y, bool click);
    ListItem* FindSelectableItem(int start, bool up, bool retry) const;
    // Places the rows [first, last) below each other (last -1: to the end, which also sets the
    // scroll height); the whole list also recomputes the scroll width.
    void LayoutRows(int first, int last);

    // What a UI fixture reads: the text of a text row, empty for other rows.
    static GUIString TextOf(const ListItem* item);

    std::vector<SmartPtr<ListItem>> mItems;
    int32_t mTopLine = 0;
    uint32_t mListFlags = kListFullRowSelect | kListHilightIcons | kListShowPartialLines;
    int32_t mUpdateCount = 0;
    int32_t mPaintWidth = -1;
    ListSortType mSortType = kListSortNone;
    SmartPtr<ListAreaToolTip> mToolTip;
    SmartPtr<Font> mFont;
    uint32_t mTextColor = kSystemColorBase + kColorText;
    SelectionColor mSelColor;
    ListItem* mSelItem = nullptr;
    ListItem* mFocusItem = nullptr;
    ListItem* mMouseItem = nullptr;
    int32_t mSelectionPos = 0;
    SmartPtr<ListItem> mSearchKey;
    SortFunc mSortFunc = nullptr;

protected:
    // The last row whose top is at or above y (0 above the first, the end for an empty list).
    int SearchTop(int y) const;
    // Whether a precedes b under the sort type.
    bool Precedes(const ListItem* a, const ListItem* b);
    // Takes the named font "ListArea" when the list has none yet.
    void EnsureFont();
    // The row's removal from the list: its viewport, the offset and the item pointers.
    void DetachItem(ListItem* item, bool adjustOffset);
};

} // namespace QORAPI
