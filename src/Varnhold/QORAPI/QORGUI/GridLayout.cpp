/*
 * Works out a component table in two stages. SetCell records a component for a cell together with
 * its size at that moment, and Execute turns the recorded sizes and the paddings into line
 * positions, then places the components. Execute does not measure the live components, so cells,
 * paddings and area must be set before it runs.
 */
#include "GridLayout.h"

#include "Component.h"

#include <algorithm>

namespace QORAPI {

void GridLayout::CellInfo::SetPosSize(const int x, const int y, const int w, const int h) const
{
    if (mComponent != nullptr)
        mComponent->SetPosSize(x, y, w, h);
}

// Negative counts become 0. The size of mCells comes from mColumns and mRows, so both must stay
// declared before it in the class.
GridLayout::GridLayout(const int rows, const int columns)
    : mColumns(static_cast<size_t>(std::max(columns, 0))),
      mRows(static_cast<size_t>(std::max(rows, 0))), mCells(mColumns.size() * mRows.size()),
      mRowCount(static_cast<int32_t>(mRows.size())),
      mColumnCount(static_cast<int32_t>(mColumns.size()))
{}

// Cells are stored row by row: with 3 columns, row 1, column 2 is index 5. Callers must pass
// indices inside the grid.
GridLayout::CellInfo& GridLayout::Cell(const int row, const int column)
{
    return mCells[static_cast<size_t>(row) * mColumns.size() + static_cast<size_t>(column)];
}

void GridLayout::SetCell(const int row, const int column, Component* const c)
{
    if (row < 0 || row >= mRowCount || column < 0 || column >= mColumnCount)
        return;
    CellInfo& cell = Cell(row, column);
    cell.mComponent = c;
    // A snapshot, so the stretching done by Execute does not widen the line on the next run. Call
    // SetCell again when the wanted size changes.
    cell.mWidth = c != nullptr ? c->GetWidth() : 0;
    cell.mHeight = c != nullptr ? c->GetHeight() : 0;
}

void GridLayout::SetPosSize(const int x, const int y, const int w, const int h, bool)
{
    mArea = QORRectangle(x, y, w, h);
}

void GridLayout::SetPadding(const int columnPadding, const int rowPadding)
{
    mColumnPadding = columnPadding;
    mRowPadding = rowPadding;
}

void GridLayout::SetColumnPad(const int column, const int padding)
{
    if (column >= 0 && column < mColumnCount)
        mColumns[static_cast<size_t>(column)].mPadding = padding;
}

void GridLayout::SetRowPad(const int row, const int padding)
{
    if (row >= 0 && row < mRowCount)
        mRows[static_cast<size_t>(row)].mPadding = padding;
}

void GridLayout::Execute()
{
    // With recorded widths 40 and 60, padding 10 and area width 200, column 0 is 40 wide at 0, and
    // column 1 starts at 50 and grows from 60 to 150.
    int position = 0;
    for (int column = 0; column < mColumnCount; ++column) {
        int size = 0;
        for (int row = 0; row < mRowCount; ++row)
            size = std::max(size, Cell(row, column).mWidth);
        // The last column takes the rest of the area's width.
        if (column == mColumnCount - 1 && position + size < Width())
            size = Width() - position;
        Line& line = mColumns[static_cast<size_t>(column)];
        line.mPosition = position;
        line.mSize = size;
        position += size + (line.mPadding == -1 ? mColumnPadding : line.mPadding);
    }
    position = 0;
    for (int row = 0; row < mRowCount; ++row) {
        int size = 0;
        for (int column = 0; column < mColumnCount; ++column)
            size = std::max(size, Cell(row, column).mHeight);
        Line& line = mRows[static_cast<size_t>(row)];
        line.mPosition = position;
        line.mSize = size;
        position += size + (line.mPadding == -1 ? mRowPadding : line.mPadding);
    }
    // Placing waits until both passes are done, because a cell needs its row's and its column's
    // final measures.
    for (int row = 0; row < mRowCount; ++row) {
        const Line& r = mRows[static_cast<size_t>(row)];
        for (int column = 0; column < mColumnCount; ++column) {
            const Line& c = mColumns[static_cast<size_t>(column)];
            Cell(row, column).SetPosSize(c.mPosition, r.mPosition, c.mSize, r.mSize);
        }
    }
}

} // namespace QORAPI
