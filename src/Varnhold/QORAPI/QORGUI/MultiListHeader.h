// The row of column headings above a MultiListArea: one heading component per column, lined up
// with the columns as they change width or the list scrolls sideways; a column edge drags to
// resize, and a heading's activation sorts by its column (ascending first, then toggling).
#pragma once

#include "Container.h"
#include "ListArea.h"

#include <cstdint>
#include <vector>

namespace QORAPI {

class MultiListArea;

class MultiListHeader : public Container
{
public:
    struct ColumnInfo
    {
        Component* mComponent = nullptr;
        ListSortType mSortType = kListSortNone;
    };

    explicit MultiListHeader(MultiListArea* list);
    ~MultiListHeader() override;

    void Virtual08() override;
    void Paint(Graphics& g) override;
    Component* FindChildAt(int x, int y) override;
    void MouseExit() override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;
    void MouseMove(int x, int y) override;
    void MouseDrag(int x, int y) override;
    void HandleComponentEvent(ComponentEvent* event) override;

    void SetMultiListArea(MultiListArea* list);
    // The heading's control id becomes col.
    void SetColumnItem(int col, Component* heading);
    void SetSortColumn(int col, ListSortType type);
    int GetColumnIndex(const Component* c) const;
    ListSortType GetSortType(int col) const;
    // The sort arrow a heading button shows: its header's stored type when it heads the sort
    // column, else none.
    static ListSortType GetSortTypeForButton(const Component* c);
    Component* GetDragComponent(int x);
    void NotifyColumnChange();

    std::vector<ColumnInfo> mColumns;
    MultiListArea* mListArea;
    int32_t mDragColumn = -1;
    int32_t mDragOffset = 0;
    int32_t mSortColumn = -1;

private:
    bool mResizeCursorShown = false;
};

} // namespace QORAPI
