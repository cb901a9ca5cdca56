/*
 * Gives a plain list columns: each row is a MultiListItem with a cell per column, and it passes
 * measuring, painting and mouse calls on to those cells. The rows read the list's column
 * positions, sort column, paint column and hovered cell, so that state must be right before they
 * are called. Width changes go through PlaceColumns, and then the header is notified and the
 * scroll position adjusted. Painting runs the base list's pass once for the backgrounds and once
 * more for each column.
 */
#include "MultiListArea.h"

#include "Graphics.h"
#include "MultiListHeader.h"

#include <algorithm>

namespace QORAPI {

namespace {

// The cast is unchecked, so these rows may only be put in a MultiListArea.
MultiListArea* AsMulti(ListArea* const list)
{
    return static_cast<MultiListArea*>(list);
}

} // namespace

// MultiListItem.

MultiListItem::MultiListItem() = default;

MultiListItem::~MultiListItem() = default;

// Missing columns in between are filled with null: setting column 3 on a row of one cell leaves 1
// and 2 null. Code that walks mCells has to test for that.
void MultiListItem::SetItem(ListItem* const cell, const int col)
{
    if (col < 0)
        return;
    if (static_cast<size_t>(col) >= mCells.size())
        mCells.resize(static_cast<size_t>(col) + 1);
    mCells[col] = cell;
}

void MultiListItem::InsertItem(ListItem* const cell)
{
    mCells.emplace_back(cell);
}

ListItem* MultiListItem::GetItem(const int col) const
{
    return col >= 0 && static_cast<size_t>(col) < mCells.size() ? mCells[col].get() : nullptr;
}

// The row is as high as its tallest cell, or 0 without cells, but as wide as all columns together,
// whatever the cells need.
void MultiListItem::CalcDimensions(ListArea* const list)
{
    int height = 0;
    for (const SmartPtr<ListItem>& cell : mCells) {
        if (!cell)
            continue;
        cell->CalcDimensions(list);
        height = std::max(height, cell->mHeight);
    }
    mHeight = height;
    mWidth = AsMulti(list)->mTotalWidth;
}

void MultiListItem::SetViewport(ListArea* const list, Container* const viewport)
{
    const MultiListArea* const multi = AsMulti(list);
    for (size_t col = 0; col < mCells.size(); ++col) {
        // A row can hold more cells than the list has columns; the extra ones have no viewport to
        // go to.
        if (!mCells[col] || col >= multi->mColumns.size())
            continue;
        mCells[col]->SetViewport(list, viewport != nullptr ? multi->mColumns[col].mViewport.get()
                                                           : nullptr);
    }
}

// Compares the cells in the sort column. A missing cell comes before any present one, and two
// missing ones are equal. The column's own function takes precedence over the cell's Compare.
int MultiListItem::Compare(const ListItem* const other, ListArea* const list) const
{
    const MultiListArea* const multi = AsMulti(list);
    const ListItem* const a = GetItem(multi->mSortColumn);
    const ListItem* const b = static_cast<const MultiListItem*>(other)->GetItem(multi->mSortColumn);
    if (a == b)
        return 0;
    if (a == nullptr)
        return -1;
    if (b == nullptr)
        return 1;
    if (multi->mSortCompare != nullptr)
        return multi->mSortCompare(list, a, b);
    return a->Compare(b, list);
}

// GetMouseItem makes x relative to the column, which is what the cell expects. Where a column has
// no cell, the row's own flag decides.
bool MultiListItem::CanSelect(ListArea* const list, int x, const int y)
{
    if (mSelectable == 0)
        return false;
    ListItem* const cell = GetMouseItem(list, x);
    return cell == nullptr || cell->CanSelect(list, x, y);
}

void MultiListItem::SetPos(int, const int y)
{
    mTop = y;
    // Cells stay at x 0 because the column supplies the horizontal position, through its viewport
    // and through the shift in ScrollPaint.
    for (const SmartPtr<ListItem>& cell : mCells) {
        if (cell)
            cell->SetPos(0, y);
    }
}

// Half open: a row at 40 with height 20 covers 40 to 59. x plays no part.
bool MultiListItem::Contains(int, const int y)
{
    return y >= mTop && y < mTop + mHeight;
}

// Runs once per pass of ScrollPaint. A negative paint column means the background, where a
// selected row is filled only under full row select; otherwise only the cell of that column is
// painted.
void MultiListItem::Paint(Graphics& g, ListArea* const list)
{
    const MultiListArea* const multi = AsMulti(list);
    const int col = multi->mPaintColumn;
    if (col < 0) {
        if (mSelected != 0 && list->HasListFlags(kListFullRowSelect)) {
            g.SetColor(static_cast<unsigned int>(list->mSelColor.GetBackgroundColor(g)));
            g.FillRect(0, 0, multi->mTotalWidth, mHeight);
        }
        return;
    }
    ListItem* const cell = GetItem(col);
    if (cell == nullptr)
        return;
    // The cell takes the row's height, so a low cell beside a tall one still covers the row.
    // Without full row select only column 0 shows the selection.
    cell->mHeight = mHeight;
    cell->mSelected =
        mSelected != 0 && (col == 0 || list->HasListFlags(kListFullRowSelect)) ? 1 : 0;
    const int room = list->mPaintWidth - cell->mWidth;
    int dx = 0;
    const HorzAlign align = static_cast<size_t>(col) < multi->mColumns.size()
                                ? multi->mColumns[col].mHAlign
                                : kAlignLeft;
    if (align == kAlignRight)
        dx = room;
    else if (align == kAlignCenter)
        dx = room / 2;
    // A cell of 60 in a paint width of 100 moves by 40 when right-aligned and 20 when centred. One
    // wider than the column would get a negative shift, so it starts at the left edge and is cut
    // on the right.
    dx = std::max(dx, 0);
    g.Translate(dx, 0);
    cell->Paint(g, list);
    g.Translate(-dx, 0);
}

// Finds the cell by x alone and leaves the hover state as it is, which makes it fit for queries
// such as CanSelect.
ListItem* MultiListItem::GetMouseItem(ListArea* const list, int& x)
{
    const MultiListArea* const multi = AsMulti(list);
    const int col = multi->GetColumnAt(x);
    if (col < 0)
        return nullptr;
    x -= multi->mColumns[col].mPos;
    return GetItem(col);
}

// Also keeps the hover state, which the list holds once for all its rows. The old cell gets its
// MouseExit and the cursor is reset before the new cell gets MouseEnter. The result is null when
// the mouse is in a column but outside its cell.
ListItem* MultiListItem::GetMouseItem(ListArea* const list, int& x, int& y)
{
    MultiListArea* const multi = AsMulti(list);
    const int col = multi->GetColumnAt(x);
    if (col < 0)
        return nullptr;
    x -= multi->mColumns[col].mPos;
    ListItem* const cell = GetItem(col);
    if (multi->mMouseCell != nullptr) {
        // y is relative to the row while the cell's position is in list coordinates, hence the
        // added mTop.
        if (multi->mMouseCell == cell && cell->Contains(x, y + mTop))
            return cell;
        multi->mMouseCell->MouseExit(list);
        list->SetCursor(nullptr);
        multi->mMouseCell = nullptr;
    }
    if (cell != nullptr && cell->Contains(x, y + mTop)) {
        multi->mMouseCell = cell;
        multi->mMouseCellColumn = col;
        cell->MouseEnter(list, x, y);
    }
    return multi->mMouseCell;
}

void MultiListItem::MouseEnter(ListArea* const list, int x, int y)
{
    // Called for its effect on the hover state; the returned cell is not needed.
    GetMouseItem(list, x, y);
}

void MultiListItem::MouseMove(ListArea* const list, int x, int y)
{
    if (ListItem* const cell = GetMouseItem(list, x, y))
        cell->MouseMove(list, x, y);
}

void MultiListItem::MouseDown(ListArea* const list, int x, int y, const int button)
{
    if (ListItem* const cell = GetMouseItem(list, x, y))
        cell->MouseDown(list, x, y, button);
}

void MultiListItem::MouseUp(ListArea* const list, int x, int y, const int button)
{
    if (ListItem* const cell = GetMouseItem(list, x, y))
        cell->MouseUp(list, x, y, button);
}

// A drag stays with the hovered cell even when the mouse leaves it, so coordinates outside the
// cell can arrive. It does not look for a new cell.
void MultiListItem::MouseDrag(ListArea* const list, const int x, const int y)
{
    const MultiListArea* const multi = AsMulti(list);
    if (multi->mMouseCell == nullptr)
        return;
    const int col = multi->mMouseCellColumn;
    // The column may have been removed since the cell was entered, so its index is checked again.
    const int pos = col >= 0 && col < multi->GetNumColumns() ? multi->mColumns[col].mPos : 0;
    multi->mMouseCell->MouseDrag(list, x - pos, y);
}

void MultiListItem::MouseExit(ListArea* const list)
{
    MultiListArea* const multi = AsMulti(list);
    if (multi->mMouseCell != nullptr)
        multi->mMouseCell->MouseExit(list);
}

// MultiListArea.

MultiListArea::MultiListArea(const int numColumns)
{
    mItems.reserve(11000);
    SetNumColumns(numColumns);
}

MultiListArea::~MultiListArea()
{
    // The header and the list point at each other without owning: whichever goes first unhooks.
    if (mHeader != nullptr && mHeader->mListArea == this)
        mHeader->mListArea = nullptr;
    // The rows leave while this is still a multi-column list: they find their cells' columns.
    while (!mItems.empty()) {
        mItems.back()->SetViewport(this, nullptr);
        mItems.pop_back();
    }
    // The columns go after the rows, since SetViewport skips cells whose column no longer exists
    // and they would not be detached.
    while (!mColumns.empty()) {
        if (mColumns.back().mViewport)
            mViewport->RemoveChild(mColumns.back().mViewport.get());
        mColumns.pop_back();
    }
}

// Columns are dropped from the end and the remaining ones keep their settings; a negative count is
// taken as 0. Each column owns a viewport that is also a child of the list's viewport, so it is
// removed there before the column goes.
void MultiListArea::SetNumColumns(int n)
{
    n = std::max(n, 0);
    while (GetNumColumns() > n) {
        if (mColumns.back().mViewport)
            mViewport->RemoveChild(mColumns.back().mViewport.get());
        mColumns.pop_back();
    }
    mColumns.resize(static_cast<size_t>(n));
    for (ColumnInfo& column : mColumns) {
        if (!column.mViewport) {
            column.mViewport = new ScrollAreaViewport(this);
            mViewport->AddChild(column.mViewport.get());
        }
    }
    PlaceColumns();
    NotifyListHeader();
    AdjustPosition(false);
}

// Widths 50, 80 and 30 give the positions 0, 50 and 130 and a total of 160. It has to follow every
// change of width, as hit testing and painting use the stored positions.
void MultiListArea::PlaceColumns()
{
    int pos = 0;
    for (ColumnInfo& column : mColumns) {
        column.mPos = pos;
        if (column.mViewport)
            column.mViewport->SetPos(pos, 0);
        pos += column.mWidth;
    }
    mTotalWidth = pos;
}

// The right edge belongs to the column: with widths 50 and 80, x 50 is column 0 and 51 is column
// 1. Anything further right counts as the last column, so -1 comes back only when there are no
// columns.
int MultiListArea::GetColumnAt(const int x) const
{
    if (mColumns.empty())
        return -1;
    for (int col = 0; col < GetNumColumns(); ++col) {
        if (mColumns[col].mPos + mColumns[col].mWidth >= x)
            return col;
    }
    return GetNumColumns() - 1;
}

int MultiListArea::GetColumnWidth(const int col) const
{
    return IsColumn(col) ? mColumns[col].mWidth : 0;
}

int MultiListArea::GetColumnPos(const int col) const
{
    // Here -1 stands for no such column, because 0 is a real position.
    return IsColumn(col) ? mColumns[col].mPos : -1;
}

void MultiListArea::SetColumnWidth(const int col, int width, const bool force)
{
    if (!IsColumn(col))
        return;
    width = std::max(width, 0);
    ColumnInfo& column = mColumns[col];
    if (!force && column.mSizeMode == kColumnPaired && IsColumn(column.mPartner)) {
        ColumnInfo& partner = mColumns[column.mPartner];
        // A paired column trades width with its partner, and the total stays the same. With 100
        // and a partner of 40, asking for 160 gives 140 and 0, and asking for 70 gives 70 and 70.
        const int change = std::min(width - column.mWidth, partner.mWidth);
        column.mWidth += change;
        partner.mWidth -= change;
    } else {
        column.mWidth = width;
    }
    PlaceColumns();
    NotifyListHeader();
    AdjustPosition(false);
}

void MultiListArea::SetColumnHAlign(const int col, const HorzAlign align)
{
    if (IsColumn(col))
        mColumns[col].mHAlign = align;
}

void MultiListArea::SetColumnSizeMode(const int col, const uint8_t mode)
{
    if (!IsColumn(col))
        return;
    const uint8_t old = mColumns[col].mSizeMode;
    mColumns[col].mSizeMode = mode;
    // The links only change when a column becomes paired or stops being so.
    if (mode != kColumnPaired && old != kColumnPaired)
        return;
    int previous = -1;
    // Links each paired column to the next paired one on its right: with 0, 2 and 3 paired, 0
    // points to 2 and 2 to 3.
    for (int c = 0; c < GetNumColumns(); ++c) {
        if (mColumns[c].mSizeMode != kColumnPaired)
            continue;
        if (previous >= 0)
            mColumns[previous].mPartner = c;
        previous = c;
    }
}

void MultiListArea::SetSortColumnFunc(const int col, const SortFunc compare)
{
    if (!IsColumn(col))
        return;
    mColumns[col].mCompare = compare;
    // The active sort uses a copy of the function, which has to follow. The rows are not sorted
    // again here.
    if (col == mSortColumn)
        mSortCompare = compare;
}

void MultiListArea::SetSortColumn(const int col, const ListSortType type)
{
    if (!IsColumn(col))
        return;
    mSortColumn = col;
    mSortType = type;
    // Must be set before Sort, as the rows read the sort column and function from the list while
    // comparing.
    mSortCompare = mColumns[col].mCompare;
    if (mHeader != nullptr)
        mHeader->SetSortColumn(col, type);
    Sort();
}

MultiListItem* MultiListArea::InsertRow(const int pos)
{
    return InsertItem(new MultiListItem(), pos);
}

MultiListItem* MultiListArea::InsertItem(MultiListItem* const row, const int pos)
{
    ListArea::InsertItem(row, pos);
    return row;
}

MultiListItem* MultiListArea::SetCell(const int row, const int col, ListItem* const cell)
{
    // Holds the cell from the start, so one that is refused for a bad row or column is released on
    // return unless someone else holds it.
    const SmartPtr<ListItem> hold(cell);
    auto* const item = dynamic_cast<MultiListItem*>(GetItem(row));
    if (col < 0 || col >= GetNumColumns() || item == nullptr)
        return nullptr;
    item->SetItem(cell, col);
    RefreshItem(item);
    if (mAutoGrowColumns)
        GrowColumns(item);
    return item;
}

MultiListItem* MultiListArea::SetString(const int row, const int col, const GUIString& text,
                                        Image* const icon)
{
    // Comes first because the cell takes over mFont below.
    EnsureFont();
    const SmartPtr<TextListItem> cell(new TextListItem(text));
    cell->mColor = GetTextColor();
    cell->mFont = mFont;
    cell->mIcon = icon;
    return SetCell(row, col, cell.get());
}

void MultiListArea::UpdateItem(MultiListItem* const row)
{
    RefreshItem(row);
    if (mAutoGrowColumns && row != nullptr)
        GrowColumns(row);
}

// Columns only widen here. The gap is added because painting takes it off again: a cell of 60 with
// a gap of 5 needs a column of 65. The change is not forced, so a paired column gets no more than
// its partner can give.
void MultiListArea::GrowColumns(const MultiListItem* const row)
{
    for (int col = 0; col < GetNumColumns(); ++col) {
        const ListItem* const cell = row->GetItem(col);
        if (cell != nullptr && cell->mWidth > 0 && mColumns[col].mWidth < cell->mWidth + mCellGap)
            SetColumnWidth(col, cell->mWidth + mCellGap, false);
    }
}

GUIString MultiListArea::GetCellText(const int row, const int col) const
{
    const auto* const item = dynamic_cast<const MultiListItem*>(GetItem(row));
    return item != nullptr ? TextOf(item->GetItem(col)) : GUIString();
}

void MultiListArea::NotifyListHeader()
{
    if (mHeader != nullptr)
        mHeader->NotifyColumnChange();
}

void MultiListArea::NotifyMouseItemGone()
{
    ListArea::NotifyMouseItemGone();
    // The hovered cell may belong to the row that has gone, so it is forgotten before another
    // mouse call can reach it.
    mMouseCell = nullptr;
}

void MultiListArea::Virtual08()
{
    // Has to be read before the base call, which may change the visible width.
    const int oldView = VisibleWidth();
    ListArea::Virtual08();
    if (!IsColumn(mDynamicSizeColumn))
        return;
    const int newView = VisibleWidth();
    // The dynamic column takes up the change in visible width. With a total of 300 in a view of
    // 300, growing to 350 adds 50. With a total of 400 in a view of 300, 350 adds nothing and 450
    // adds 50, since the columns already ran past the view.
    const int change =
        mTotalWidth > oldView ? std::max(0, newView - mTotalWidth) : newView - oldView;
    if (change != 0)
        SetColumnWidth(mDynamicSizeColumn, mColumns[mDynamicSizeColumn].mWidth + change, true);
}

void MultiListArea::AdjustPosition(const bool userScrolled)
{
    // Set before the base call so that it works with the current column total. The header is told
    // on every call, so it can keep up with scrolling as well.
    mScrollWidth = mTotalWidth;
    ListArea::AdjustPosition(userScrolled);
    NotifyListHeader();
}

void MultiListArea::ScrollPaint(Graphics& g)
{
    // First pass: the row backgrounds; then each column inside its own clip.
    mPaintColumn = -1;
    mPaintWidth = mTotalWidth;
    ListArea::ScrollPaint(g);
    for (int col = 0; col < GetNumColumns(); ++col) {
        const ColumnInfo& column = mColumns[col];
        // The gap is left free at the right of each column. A column narrower than the gap gives a
        // negative width, which the clip turns into 0.
        const int width = column.mWidth - mCellGap;
        mPaintColumn = col;
        mPaintWidth = width;
        // The clip starts at the scroll offset because drawing is in the coordinates of the
        // scrolled contents. It is set before the shift, so the column position goes in directly.
        g.PushClipRect(column.mPos, mVertOffset, std::max(width, 0), VisibleHeight());
        g.Translate(column.mPos, 0);
        ListArea::ScrollPaint(g);
        g.Translate(-column.mPos, 0);
        g.PopClipRect();
    }
    // Back to the values for no column, so a row painted outside this method draws no cell.
    mPaintColumn = -1;
    mPaintWidth = -1;
}

} // namespace QORAPI
