// Lists with columns: each row holds one cell per column, the list keeps a record per column
// (position, width, alignment, size mode, comparison) and a container per column for the cells'
// components, paints the row backgrounds and then each column inside its own clip, sorts by a
// chosen column and keeps a MultiListHeader in step.
#pragma once

#include "ListArea.h"
#include "TextSegment.h"

#include <cstdint>
#include <vector>

namespace QORAPI {

class MultiListHeader;

class MultiListItem : public ListItem
{
public:
    MultiListItem();
    ~MultiListItem() override;

    void Paint(Graphics& g, ListArea* list) override;
    void CalcDimensions(ListArea* list) override;
    void SetViewport(ListArea* list, Container* viewport) override;
    int Compare(const ListItem* other, ListArea* list) const override;
    bool CanSelect(ListArea* list, int x, int y) override;
    void SetPos(int x, int y) override;
    bool Contains(int x, int y) override;
    void MouseEnter(ListArea* list, int x, int y) override;
    void MouseExit(ListArea* list) override;
    void MouseMove(ListArea* list, int x, int y) override;
    void MouseDrag(ListArea* list, int x, int y) override;
    void MouseDown(ListArea* list, int x, int y, int button) override;
    void MouseUp(ListArea* list, int x, int y, int button) override;

    void SetItem(ListItem* cell, int col);
    void InsertItem(ListItem* cell);
    ListItem* GetItem(int col) const;
    // The cell of the column at x, x made column-relative.
    ListItem* GetMouseItem(ListArea* list, int& x);
    // Updates the list's mouse cell for the point (y relative to the row) and returns it.
    ListItem* GetMouseItem(ListArea* list, int& x, int& y);

    std::vector<SmartPtr<ListItem>> mCells;
};

enum ColumnSizeMode : uint8_t
{
    kColumnFixed = 0,
    kColumnResizable = 1,
    kColumnPaired = 2,
};

class MultiListArea : public ListArea
{
public:
    struct ColumnInfo
    {
        SmartPtr<Container> mViewport;
        int32_t mPos = 0;
        int32_t mWidth = 0;
        SortFunc mCompare = nullptr;
        uint8_t mSizeMode = kColumnResizable;
        int32_t mPartner = -1;
        HorzAlign mHAlign = kAlignLeft;
    };

    explicit MultiListArea(int numColumns);
    ~MultiListArea() override;

    void Virtual08() override;
    void AdjustPosition(bool userScrolled) override;
    void ScrollPaint(Graphics& g) override;
    void NotifyMouseItemGone() override;

    // The layout key "NUMCOLUMNS".
    void SetNumColumns(int n);
    int GetNumColumns() const { return static_cast<int>(mColumns.size()); }
    int GetColumnAt(int x) const;
    int GetColumnWidth(int col) const;
    int GetColumnPos(int col) const;
    // The layout key "COLUMNWIDTH"; a paired column moves width from its partner unless forced.
    void SetColumnWidth(int col, int width, bool force);
    // The layout key "COLUMNALIGN".
    void SetColumnHAlign(int col, HorzAlign align);
    void SetColumnSizeMode(int col, uint8_t mode);
    // The layout key "NUMERICSORT" installs NumberSortFunc through this.
    void SetSortColumnFunc(int col, SortFunc compare);
    // The layout keys "SORTCOLUMN" with its sort type.
    void SetSortColumn(int col, ListSortType type);
    int GetSortColumn() const { return mSortColumn; }
    // The layout key "DYNAMICSIZECOLUMN".
    void SetDynamicSizeColumn(const int col) { mDynamicSizeColumn = col; }
    // The layout key "AUTOGROWCOLUMNS".
    void SetAutoGrowColumns(const bool grow) { mAutoGrowColumns = grow; }
    MultiListItem* InsertRow(int pos);
    using ListArea::InsertItem;
    MultiListItem* InsertItem(MultiListItem* row, int pos);
    MultiListItem* SetCell(int row, int col, ListItem* cell);
    MultiListItem* SetString(int row, int col, const GUIString& text, Image* icon);
    void UpdateItem(MultiListItem* row);
    void NotifyListHeader();
    // The text of a text cell, empty otherwise (what a UI fixture reads).
    GUIString GetCellText(int row, int col) const;

    std::vector<ColumnInfo> mColumns;
    SortFunc mSortCompare = nullptr;
    int32_t mPaintColumn = -1;
    int32_t mTotalWidth = 0;
    int32_t mSortColumn = 0;
    int32_t mCellGap = 5;
    int32_t mDynamicSizeColumn = -1;
    bool mAutoGrowColumns = false;
    ListItem* mMouseCell = nullptr;
    int32_t mMouseCellColumn = -1;
    MultiListHeader* mHeader = nullptr;

private:
    bool IsColumn(const int col) const { return col >= 0 && col < GetNumColumns(); }
    void GrowColumns(const MultiListItem* row);
    void PlaceColumns();
};

} // namespace QORAPI
