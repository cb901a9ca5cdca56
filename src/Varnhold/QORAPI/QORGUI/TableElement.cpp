/*
 * Holds a grid of cells, each with its own flow of segments, and sizes, paints, numbers and
 * searches it. A builder walks the grid with StartTraversal, NextRow and NextColumn, which grow it
 * on demand, and fills the current cell. SetMaxWidth then derives column widths from measured
 * minimum and maximum widths, and row heights from the wrapped contents. Cells covered by a
 * spanning cell have no contents and store negative offsets back to it, which GetCellInfoEx
 * follows. Painting, hit testing and SetViewport read the positions from the last layout, so
 * SetMaxWidth must run before them.
 */
#include "TableElement.h"

#include "Graphics.h"

#include <algorithm>
#include <limits>

namespace QORAPI {

namespace {

// Marks "no colour of its own". Its top bit is set, which is what PaintCell tests before filling.
constexpr unsigned int kNoColor = 0xFFFFFFFF;

int Saturate(const int64_t v)
{
    // Sums are made in 64 bits and pinned here, so 3000000000 becomes 2147483647 instead of
    // wrapping negative.
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<int32_t>::max()));
}

// Shares amount over the columns [first, first + span) in proportion to their weights (the
// column's maximum width); the last column takes what is left.
void ShareOver(std::vector<TableElement::ColumnInfo>& columns, const int first, const int span,
               const int64_t amount, const bool toMin)
{
    int64_t sumMax = 0;
    for (int j = 0; j < span; ++j)
        sumMax += columns[first + j].mMaxWidth;
    int64_t left = amount;
    for (int j = 0; j < span; ++j) {
        TableElement::ColumnInfo& c = columns[first + j];
        int64_t share = left;
        // Giving the last column the remainder makes the shares add up exactly: 10 over weights 1
        // and 2 gives 3 and 7. Columns without any weight share evenly.
        if (j + 1 < span)
            share = sumMax < 1 ? amount / span : amount * c.mMaxWidth / sumMax;
        left -= share;
        int32_t& target = toMin ? c.mMinWidth : c.mMaxWidth;
        target = Saturate(target + share);
    }
}

} // namespace

TableElement::~TableElement() = default;

void TableElement::StartTraversal()
{
    // Stands before the first cell, so the first NextRow lands on row 0 and the first NextColumn
    // on column 0.
    mCurRow = -1;
    mCurCol = -1;
    mCurCell = nullptr;
}

void TableElement::NextRow()
{
    // The row number advances even when the cell limit stops the grid from growing. There is no
    // current cell until NextColumn finds one, and the cell setters do nothing meanwhile.
    mCurRow = mCurRow < std::numeric_limits<int32_t>::max() ? mCurRow + 1 : mCurRow;
    mCurCol = -1;
    mCurCell = nullptr;
    EnsureNumRows(mCurRow + 1);
}

TableElement::CellInfo* TableElement::NextColumn()
{
    // A cell that comes before any row opens row 0 by itself.
    if (mCurRow < 0)
        NextRow();
    mCurCell = nullptr;
    if (mCurRow >= static_cast<int>(mRows.size()))
        return nullptr;
    // This reference stays valid in the loop because EnsureNumCols adds cells and columns but no
    // rows.
    RowInfo& row = mRows[mCurRow];
    for (;;) {
        if (mCurCol >= static_cast<int>(mColumns.size()))
            return nullptr;
        ++mCurCol;
        EnsureNumCols(mCurCol + 1);
        if (mCurCol >= static_cast<int>(row.mCells.size()))
            return nullptr; // the table is full
        CellInfo& cell = row.mCells[mCurCol];
        // Cells covered by an earlier span have no contents and are stepped over, so the next cell
        // lands to the right of a block reaching down from above.
        if (cell.mContents) {
            mCurCell = cell.mContents.get();
            return &cell;
        }
    }
}

void TableElement::SetRowBGColor(const unsigned int color)
{
    // The current row may lie beyond the grid once the cell limit is reached.
    if (mCurRow >= 0 && mCurRow < static_cast<int>(mRows.size()))
        mRows[mCurRow].mBGColor = color;
}

void TableElement::SetRowAlign(const int hAlign, const int vAlign)
{
    if (mCurRow >= 0 && mCurRow < static_cast<int>(mRows.size())) {
        mRows[mCurRow].mHAlign = static_cast<int8_t>(hAlign);
        mRows[mCurRow].mVAlign = static_cast<int8_t>(vAlign);
    }
}

int TableElement::GetCurRowAlign() const
{
    if (mCurRow >= 0 && mCurRow < static_cast<int>(mRows.size()))
        return mRows[mCurRow].mHAlign;
    return 0;
}

void TableElement::SetColumnWidth(const int width)
{
    // Percentages are stored as negative numbers, so the smaller value is the larger percentage:
    // -20 followed by -30 leaves -30.
    if (mCurCol >= 0 && mCurCol < static_cast<int>(mColumns.size()))
        mColumns[mCurCol].mWidthSpec = std::min(mColumns[mCurCol].mWidthSpec, width);
}

// Makes the current cell the origin of a block of rows by cols cells and empties the others. With
// clip the block is cut to the present grid; without it the grid is grown first.
void TableElement::SetCellSpan(int rows, int cols, const bool clip)
{
    if (mCurCell == nullptr || rows < 1 || cols < 1)
        return;
    if (!clip) {
        // The grid grows to hold the block as far as the cell limit allows; the rest is clipped.
        EnsureNumCols(Saturate(int64_t{cols} + mCurCol));
        EnsureNumRows(Saturate(int64_t{rows} + mCurRow));
    }
    // The block is cut to the grid that exists, so the indexing below stays in range even if
    // growth stopped early.
    rows = static_cast<int>(std::min<int64_t>(rows, int64_t(mRows.size()) - mCurRow));
    cols = static_cast<int>(std::min<int64_t>(cols, int64_t(mColumns.size()) - mCurCol));
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            CellInfo& cell = mRows[mCurRow + i].mCells[mCurCol + j];
            if (i == 0 && j == 0) {
                cell.mColSpan = cols;
                cell.mRowSpan = rows;
            } else {
                // A covered cell stores its distance back to the origin. For a 2 by 2 block at row
                // 3, column 1, the cell at row 4, column 2 gets -1 and -1.
                cell.mContents = nullptr;
                cell.mColSpan = -j;
                cell.mRowSpan = -i;
            }
        }
    }
}

void TableElement::SetCellBGColor(const unsigned int color)
{
    if (CellInfo* const cell = GetCellInfoAt(mCurRow, mCurCol); cell != nullptr && mCurCell)
        cell->mBGColor = color;
}

void TableElement::SetCellAlign(const int hAlign, const int vAlign)
{
    if (CellInfo* const cell = GetCellInfoAt(mCurRow, mCurCol); cell != nullptr && mCurCell) {
        cell->mHAlign = static_cast<int8_t>(hAlign);
        cell->mVAlign = static_cast<int8_t>(vAlign);
    }
}

void TableElement::AddSegment(LineSegment* const segment, const uint16_t flags)
{
    if (mCurCell != nullptr)
        mCurCell->AddSegment(segment, flags);
}

void TableElement::Rewind()
{
    // Unlike StartTraversal, this stands on cell 0, 0 itself, so the following NextCell moves past
    // it. In an empty grid the current cell is null.
    mCurRow = 0;
    mCurCol = 0;
    mCurCell = GetCellAt(0, 0);
}

MultiLineElement* TableElement::NextCell()
{
    const int cols = static_cast<int>(mColumns.size());
    // Goes row by row over the existing grid without growing it, skips covered cells and returns
    // null after the last row.
    for (;;) {
        ++mCurCol;
        if (mCurCol >= cols) {
            mCurCol = 0;
            ++mCurRow;
        }
        if (mCurRow >= static_cast<int>(mRows.size()) || cols == 0) {
            mCurCell = nullptr;
            return nullptr;
        }
        if (MultiLineElement* const flow = GetCellAt(mCurRow, mCurCol)) {
            mCurCell = flow;
            return flow;
        }
    }
}

void TableElement::SetSize(const int rows, const int cols)
{
    mRows.clear();
    mColumns.clear();
    mCurCell = nullptr;
    mMinWidth = mMaxWidth = 0;
    // Columns come first and so have first claim on the cell limit; the row count is then cut to
    // fit them.
    EnsureNumCols(cols);
    EnsureNumRows(rows);
}

void TableElement::EnsureNumCols(int count)
{
    const int64_t rows = std::max<int64_t>(1, int64_t(mRows.size()));
    // Keeps rows times columns within kMaxCells. With 10 rows, at most a tenth of the limit is
    // allowed as columns; a larger request is cut without notice.
    count = static_cast<int>(std::min<int64_t>(count, kMaxCells / rows));
    if (count <= static_cast<int>(mColumns.size()))
        return;
    while (static_cast<int>(mColumns.size()) < count) {
        ColumnInfo column;
        column.mIndex = static_cast<int32_t>(mColumns.size());
        mColumns.push_back(column);
    }
    // Every row is extended together with mColumns, so a column index is valid in each row.
    for (RowInfo& row : mRows)
        EnsureNumCols(row, count);
}

void TableElement::EnsureNumCols(RowInfo& row, const int count)
{
    while (static_cast<int>(row.mCells.size()) < count) {
        row.mCells.emplace_back();
        // A new cell gets an empty flow at once, since null contents mean the cell is covered by a
        // span.
        row.mCells.back().mContents = SmartPtr<MultiLineElement>(new MultiLineElement());
    }
}

void TableElement::EnsureNumRows(int count)
{
    const int64_t cols = std::max<int64_t>(1, int64_t(mColumns.size()));
    count = static_cast<int>(std::min<int64_t>(count, kMaxCells / cols));
    while (static_cast<int>(mRows.size()) < count) {
        mRows.emplace_back();
        mRows.back().mIndex = static_cast<int32_t>(mRows.size() - 1);
        EnsureNumCols(mRows.back(), static_cast<int>(mColumns.size()));
    }
}

TableElement::CellInfo* TableElement::GetCellInfoAt(const int row, const int col)
{
    if (row < 0 || row >= static_cast<int>(mRows.size()))
        return nullptr;
    return GetCellInfoAt(mRows[row], col);
}

TableElement::CellInfo* TableElement::GetCellInfoAt(RowInfo& row, const int col)
{
    if (col < 0 || col >= static_cast<int>(mColumns.size()) ||
        col >= static_cast<int>(row.mCells.size()))
        return nullptr;
    return &row.mCells[col];
}

MultiLineElement* TableElement::GetCellAt(const int row, const int col)
{
    CellInfo* const cell = GetCellInfoAt(row, col);
    return cell == nullptr ? nullptr : cell->mContents.get();
}

MultiLineElement* TableElement::GetCellAt(RowInfo& row, const int col)
{
    CellInfo* const cell = GetCellInfoAt(row, col);
    return cell == nullptr ? nullptr : cell->mContents.get();
}

int TableElement::FindRowAt(const int y) const
{
    // Needs rows in ascending mY, as layout leaves them. With rows at 3, 25 and 50, y 30 gives row
    // 1; a y above the first row gives row 0.
    const auto it = std::upper_bound(mRows.begin(), mRows.end(), y,
                                     [](const int v, const RowInfo& r) { return v < r.mY; });
    return it == mRows.begin() ? 0 : static_cast<int>(it - mRows.begin()) - 1;
}

int TableElement::CellExtra() const
{
    // Padding on both sides, plus two pixels a side when there is a border, which matches the
    // inset used in GetCellInfoEx.
    return 2 * mCellPadding + (mBorder != 0 ? 4 : 0);
}

// Measures the columns in two passes: cells of one column set the base widths, then spanning cells
// widen their columns where those fall short. The totals add spacing and border.
void TableElement::CalcMinMaxWidths()
{
    mMinWidth = mMaxWidth = 0;
    if (mRows.empty() || mColumns.empty())
        return;
    const int64_t extra = CellExtra();
    int64_t tableMin = 0;
    int64_t tableMax = 0;
    for (ColumnInfo& c : mColumns)
        c.mMinWidth = c.mMaxWidth = 0;
    const auto effective = [](CellInfo& cell, int64_t& effMin, int64_t& effMax) {
        const int64_t cmin = cell.mContents->GetMinWidth();
        const int64_t cmax = cell.mContents->GetMaxWidth();
        // A cell that may not wrap needs its full width as its minimum. A set width replaces the
        // maximum but not below the minimum: for minimum 40, 120 gives 120 and 20 gives 40.
        effMin = cell.mNoWrap ? cmax : cmin;
        effMax = cell.mWidth > 0 ? std::max<int64_t>(effMin, cell.mWidth) : cmax;
    };
    const int cols = static_cast<int>(mColumns.size());
    for (int col = 0; col < cols; ++col) {
        int64_t largestMin = 0;
        int64_t largestMax = 0;
        for (RowInfo& row : mRows) {
            CellInfo& cell = row.mCells[col];
            if (cell.mColSpan != 1 || !cell.mContents)
                continue;
            int64_t effMin = 0;
            int64_t effMax = 0;
            effective(cell, effMin, effMax);
            largestMin = std::max(largestMin, effMin);
            largestMax = std::max(largestMax, effMax);
        }
        mColumns[col].mMinWidth = Saturate(largestMin + extra);
        mColumns[col].mMaxWidth = Saturate(largestMax + extra);
        tableMin += mColumns[col].mMinWidth;
        tableMax += mColumns[col].mMaxWidth;
    }
    // Runs after all the single cells because the shortfall of a span depends on their column
    // widths. Widening done here also counts for the spans handled later.
    for (int col = 0; col < cols; ++col) {
        for (RowInfo& row : mRows) {
            CellInfo& cell = row.mCells[col];
            if (cell.mColSpan < 2 || !cell.mContents)
                continue;
            const int span = std::min(cell.mColSpan, cols - col);
            int64_t effMin = 0;
            int64_t effMax = 0;
            effective(cell, effMin, effMax);
            int64_t sumMin = 0;
            int64_t sumMax = 0;
            for (int j = 0; j < span; ++j) {
                sumMin += mColumns[col + j].mMinWidth;
                sumMax += mColumns[col + j].mMaxWidth;
            }
            // The spacing between spanned columns is usable room. For minimum 100, extra 6,
            // columns of 40 and 30 and spacing 2, 34 is missing.
            const int64_t needMin = effMin + extra - sumMin - int64_t{span - 1} * mCellSpacing;
            if (needMin >= 1) {
                tableMin += needMin;
                ShareOver(mColumns, col, span, needMin, true);
            }
            const int64_t needMax = effMax - sumMax;
            if (needMax >= 1) {
                tableMax += needMax;
                ShareOver(mColumns, col, span, needMax, false);
            }
        }
    }
    // There is a gap before, between and after the columns: 3 columns with spacing 2 and border 1
    // add 8 + 2 = 10.
    const int64_t frame = int64_t{mCellSpacing} * (cols + 1) + 2 * int64_t{mBorder};
    mMinWidth = Saturate(tableMin + frame);
    mMaxWidth = Saturate(tableMax + frame);
    // A fixed width too small for the contents is raised for good, since GetMinWidth and
    // GetMaxWidth report it in place of the measured widths.
    if (mWidthSpec > 0 && mWidthSpec < mMinWidth)
        mWidthSpec = mMinWidth;
}

int TableElement::GetMinWidth()
{
    // Zero means not measured yet. A fixed width serves as both minimum and maximum; a percentage
    // is negative and falls through to the measured value.
    if (mMinWidth == 0)
        CalcMinMaxWidths();
    return mWidthSpec > 0 ? mWidthSpec : mMinWidth;
}

int TableElement::GetMaxWidth()
{
    if (mMaxWidth == 0)
        CalcMinMaxWidths();
    return mWidthSpec > 0 ? mWidthSpec : mMaxWidth;
}

int TableElement::GetWidth()
{
    return mWidth;
}

int TableElement::GetHeight()
{
    return mHeight;
}

void TableElement::SetMaxWidth(const int width)
{
    // A table without rows or columns keeps size zero. Otherwise columns are laid out before rows,
    // because cell heights depend on the width the text wraps to.
    mWidth = mHeight = 0;
    if (mRows.empty() || mColumns.empty())
        return;
    if (mMinWidth == 0)
        CalcMinMaxWidths();
    int target = width;
    if (mWidthSpec > 0)
        target = mWidthSpec;
    else if (mWidthSpec < 0)
        target = Saturate(int64_t{width} * -int64_t{mWidthSpec} / 100);
    CalcColumnWidths(target);
    CalcRowHeights();
}

// Starts from the minimum widths and hands out the space above them: first to percentage columns,
// then to the others up to their maximum, and beyond that only if the table itself has a width
// set.
void TableElement::CalcColumnWidths(const int target)
{
    const int cols = static_cast<int>(mColumns.size());
    const int64_t w = std::max(target, mMinWidth);
    const int64_t extra = w - mMinWidth;
    const int64_t inner = w - int64_t{mCellSpacing} * (cols + 1) - 2 * int64_t{mBorder};
    int64_t growth = 0;
    int64_t pctSum = 0;
    bool allPercent = true;
    for (ColumnInfo& c : mColumns) {
        if (c.mWidthSpec < 0) {
            const int64_t p = -int64_t{c.mWidthSpec};
            // A percentage applies to the space left after spacing and borders. With inner 400,
            // -25 asks for 100, but a column with minimum 120 gets 120.
            c.mWidth = Saturate(std::max<int64_t>(c.mMinWidth, p * inner / 100));
            growth += c.mWidth - c.mMinWidth;
            pctSum += p;
        } else {
            allPercent = false;
        }
    }
    int64_t left = 0;
    // When the space cannot cover all percentage requests, or percentages alone do not make up
    // 100, the extra is divided in their ratio: 50 over 20 and 30 gives 20 and 30. The last
    // percentage column takes the rounding rest.
    if (extra < growth || (allPercent && pctSum != 100)) {
        int last = -1;
        int64_t given = 0;
        for (ColumnInfo& c : mColumns) {
            if (c.mWidthSpec >= 0)
                continue;
            const int64_t share = extra * -int64_t{c.mWidthSpec} / pctSum;
            c.mWidth = Saturate(c.mMinWidth + share);
            given += share;
            last = c.mIndex;
        }
        if (last >= 0 && extra - given > 0)
            mColumns[last].mWidth = Saturate(mColumns[last].mWidth + extra - given);
    } else {
        left = extra - growth;
    }
    int64_t d = 0;
    // How much the other columns would need to grow from minimum to maximum; whether that fits
    // decides the case below.
    for (const ColumnInfo& c : mColumns)
        if (c.mWidthSpec >= 0)
            d += c.mMaxWidth - c.mMinWidth;
    int64_t surplus = 0;
    const bool roomy = left >= d;
    if (roomy)
        surplus = mWidthSpec != 0 ? left - d : 0;
    else
        surplus = left;
    int64_t sumW = 0;
    for (ColumnInfo& c : mColumns) {
        if (c.mWidthSpec < 0)
            continue;
        c.mWidth = roomy ? c.mMaxWidth : c.mMinWidth;
        // The field is borrowed as a share weight: the maximum width if all columns fit, else the
        // room between minimum and maximum. Percentages stay negative and survive for the next
        // layout.
        c.mWidthSpec = roomy ? c.mMaxWidth : c.mMaxWidth - c.mMinWidth;
        sumW += c.mWidthSpec;
    }
    int64_t x = int64_t{mBorder} + mCellSpacing;
    int64_t remaining = surplus;
    for (ColumnInfo& c : mColumns) {
        if (sumW >= 1 && c.mWidthSpec >= 0) {
            // With 30 pixels for columns that could grow by 10 and 50, the weights give 5 and 25.
            const int64_t share = c.mWidthSpec * surplus / sumW;
            c.mWidth = Saturate(c.mWidth + share);
            remaining -= share;
        }
        c.mX = Saturate(x);
        x += int64_t{c.mWidth} + mCellSpacing;
    }
    // The share weights were only for this pass.
    for (ColumnInfo& c : mColumns)
        if (c.mWidthSpec > 0)
            c.mWidthSpec = 0;
    int64_t tableWidth = x + mBorder;
    // Space the shares did not use goes to the last column, and the table width grows by the same
    // amount so that the two agree.
    if (remaining >= 1 && remaining != extra) {
        mColumns.back().mWidth = Saturate(mColumns.back().mWidth + remaining);
        tableWidth += remaining;
    }
    mWidth = Saturate(tableWidth);
}

// Works in two passes: the first wraps the contents and sets each row from its single-row cells,
// the second makes room for cells that span rows and fixes the final row positions.
void TableElement::CalcRowHeights()
{
    const int cols = static_cast<int>(mColumns.size());
    const int64_t frame = 2 * int64_t{mCellPadding} + (mBorder != 0 ? 4 : 0);
    int64_t y = int64_t{mBorder} + mCellSpacing;
    for (RowInfo& row : mRows) {
        row.mY = Saturate(y);
        int64_t content = 0;
        for (int col = 0; col < cols; ++col) {
            CellInfo& cell = row.mCells[col];
            if (!cell.mContents)
                continue;
            // A spanning cell is as wide as from its first column's left edge to its last column's
            // right edge, so the spacing between them is included.
            const int last = std::min(col + std::max(cell.mColSpan, 1), cols) - 1;
            const int64_t box =
                int64_t{mColumns[last].mX} + mColumns[last].mWidth - mColumns[col].mX;
            // The width must be set before GetHeight is asked, since the height depends on the
            // wrapping. Spanning cells are wrapped here too, ready for the second pass.
            cell.mContents->SetMaxWidth(Saturate(box - 2 * int64_t{mCellPadding}));
            if (cell.mRowSpan == 1)
                content =
                    std::max<int64_t>(content, std::max(cell.mHeight, cell.mContents->GetHeight()));
        }
        row.mHeight = Saturate(content + frame);
        y += int64_t{row.mHeight} + mCellSpacing;
    }
    y = int64_t{mBorder} + mCellSpacing;
    const int rows = static_cast<int>(mRows.size());
    for (int r = 0; r < rows; ++r) {
        RowInfo& row = mRows[r];
        row.mY = Saturate(y);
        for (int col = 0; col < cols; ++col) {
            CellInfo& cell = row.mCells[col];
            if (!cell.mContents || cell.mRowSpan < 2)
                continue;
            const int span = std::min(cell.mRowSpan, rows - r);
            const int64_t h = std::max(cell.mHeight, cell.mContents->GetHeight());
            int64_t avail = int64_t{span - 1} * mCellSpacing - 2 * int64_t{mCellPadding};
            for (int i = 0; i < span; ++i)
                avail += mRows[r + i].mHeight;
            // The first row of the span takes the whole shortfall. Height 100 over rows of 30 and
            // 40 with padding 2 and spacing 2 has 68 available, so the first row grows by 32 to
            // 62.
            if (h > avail)
                row.mHeight = Saturate(row.mHeight + h - avail);
        }
        y += int64_t{row.mHeight} + mCellSpacing;
    }
    mHeight = Saturate(y + mBorder);
}

// Fills in the box of a cell and the place of its contents, relative to the table. For a covered
// cell it can step back to the spanning cell, by rows, by columns or both; false means no cell
// with contents was reached.
bool TableElement::GetCellInfoEx(CellInfoEx& ex, int row, int col, bool followRowSpan,
                                 bool followColSpan)
{
    for (;;) {
        CellInfo* const cell = GetCellInfoAt(row, col);
        if (cell == nullptr)
            return false;
        if (!cell->mContents) {
            bool moved = false;
            if (followRowSpan && cell->mRowSpan < 0) {
                row += cell->mRowSpan;
                moved = true;
            }
            if (followColSpan && cell->mColSpan < 0) {
                col += cell->mColSpan;
                moved = true;
            }
            if (!moved)
                return false;
            // One step suffices because the stored offsets lead straight to the origin. With rows
            // followed alone, only the block's first column gets there, so a block is reported
            // once per row.
            followRowSpan = followColSpan = false;
            continue;
        }
        const int cols = static_cast<int>(mColumns.size());
        const int rows = static_cast<int>(mRows.size());
        const int lastCol = std::min(col + std::max(cell->mColSpan, 1), cols) - 1;
        const int lastRow = std::min(row + std::max(cell->mRowSpan, 1), rows) - 1;
        RowInfo& info = mRows[row];
        ex.mCell = cell;
        ex.mX = mColumns[col].mX;
        ex.mWidth = Saturate(int64_t{mColumns[lastCol].mX} + mColumns[lastCol].mWidth - ex.mX);
        ex.mY = info.mY;
        ex.mHeight = Saturate(int64_t{mRows[lastRow].mY} + mRows[lastRow].mHeight - ex.mY);
        // An alignment of -1 in the cell means that the row's alignment applies.
        const int hAlign = cell->mHAlign == -1 ? info.mHAlign : cell->mHAlign;
        const int vAlign = cell->mVAlign == -1 ? info.mVAlign : cell->mVAlign;
        const int64_t inset = int64_t{mCellPadding} + (mBorder != 0 ? 2 : 0);
        const auto offset = [inset](const int align, const int64_t box, const int64_t content) {
            // In a box of 100 with content 40 and inset 4, alignment 2 gives 56, alignment 1 gives
            // 30 and others give 4. The maximum below stops oversized contents from starting
            // before the inset.
            if (align == 2)
                return box - inset - content;
            if (align == 1)
                return (box - content) / 2;
            return inset;
        };
        ex.mContentX = Saturate(
            ex.mX + std::max(offset(hAlign, ex.mWidth, cell->mContents->GetWidth()), inset));
        ex.mContentY = Saturate(
            ex.mY + std::max(offset(vAlign, ex.mHeight, cell->mContents->GetHeight()), inset));
        return true;
    }
}

void TableElement::SetViewport(ScrollAreaViewport* const viewport, const int x, const int y)
{
    mX = x;
    mY = y;
    const int cols = static_cast<int>(mColumns.size());
    for (int row = 0; row < static_cast<int>(mRows.size()); ++row) {
        for (int col = 0; col < cols; ++col) {
            CellInfoEx ex;
            // Covered cells are not followed, so each cell's contents are placed once, at their
            // own position.
            if (GetCellInfoEx(ex, row, col, false, false))
                ex.mCell->mContents->SetViewport(viewport, x + ex.mContentX, y + ex.mContentY);
        }
    }
}

// Draws nested one-pixel rings, light at the top and left when raised and dark there when sunken.
// The clip serves to leave out whole rings, not to trim lines.
void DrawShadedRect(Graphics& g, const int x, const int y, const int w, const int h,
                    const int thickness, const bool raised, const ElementPaintInfo& clip)
{
    const unsigned int first = raised ? 0xD6D6D6 : 0x848484;
    const unsigned int second = raised ? 0x848484 : 0xD6D6D6;
    const int64_t clipRight = int64_t{clip.mClipX} + clip.mClipWidth;
    const int64_t clipBottom = int64_t{clip.mClipY} + clip.mClipHeight;
    // Bounds the loop by the rectangle's size, so a huge border thickness does not cause endless
    // drawing.
    const int rings = std::min(thickness, std::max(w, h));
    for (int i = 0; i < rings; ++i) {
        const int64_t left = int64_t{x} + i;
        const int64_t top = int64_t{y} + i;
        const int64_t right = int64_t{x} + w - 1 - i;
        const int64_t bottom = int64_t{y} + h - 1 - i;
        // A ring lies wholly outside the clip when the clip sits inside its hole or beyond it.
        const bool beyond = left >= clipRight || top >= clipBottom ||
                            int64_t{x} + w - 1 < clip.mClipX || int64_t{y} + h - 1 < clip.mClipY;
        const bool inHole =
            left < clip.mClipX && top < clip.mClipY && right >= clipRight && bottom >= clipBottom;
        if (beyond || inHole)
            continue;
        g.SetColor(first);
        g.DrawLine(x + i, y + i, x + w - 1 - i, y + i);
        g.DrawLine(x + i, y + i, x + i, y + h - 1 - i);
        g.SetColor(second);
        g.DrawLine(x + w - 1 - i, y + i, x + w - 1 - i, y + h - 1);
        g.DrawLine(x + i, y + h - 1 - i, x + w - 1, y + h - 1 - i);
    }
}

void TableElement::Paint(Graphics& g, const int x, const int y, ElementPaintInfo& info)
{
    if (mBGColor != kNoColor) {
        g.SetColor(mBGColor);
        g.FillRect(x, y, mWidth, mHeight);
    }
    DrawShadedRect(g, x, y, mWidth, mHeight, mBorder, true, info);
    // Turns the top of the clip into table coordinates, so rows above it are skipped by a binary
    // search and the loop ends below the clip.
    const int dy = info.mClipY - y;
    const int firstRow = dy >= 1 ? FindRowAt(dy) : 0;
    const int cols = static_cast<int>(mColumns.size());
    for (int row = firstRow; row < static_cast<int>(mRows.size()) &&
                             int64_t{mRows[row].mY} <= int64_t{dy} + info.mClipHeight;
         ++row)
        for (int col = 0; col < cols; ++col)
            PaintCell(g, x, y, row, col, info, row == firstRow);
}

void TableElement::PaintCell(Graphics& g, const int x, const int y, const int row, const int col,
                             ElementPaintInfo& info, const bool firstRow)
{
    CellInfoEx ex;
    // In the first painted row, row spans are followed upward, so a block that began above the
    // clip still appears. Later rows do not follow, or the block would be painted again.
    if (!GetCellInfoEx(ex, row, col, firstRow, false))
        return;
    // The cell's colour wins over the row's. If neither is set, nothing is filled and the table's
    // background shows through.
    const unsigned int color =
        ex.mCell->mBGColor == kNoColor ? mRows[row].mBGColor : ex.mCell->mBGColor;
    if ((color & 0x80000000u) == 0) {
        g.SetColor(color);
        g.FillRect(x + ex.mX, y + ex.mY, ex.mWidth, ex.mHeight);
    }
    if (mBorder != 0)
        DrawShadedRect(g, x + ex.mX, y + ex.mY, ex.mWidth, ex.mHeight, 1, false, info);
    ex.mCell->mContents->Paint(g, x + ex.mContentX, y + ex.mContentY, info);
}

// Finds the segment at a point and changes x and y to that segment's coordinates. Where no cell is
// hit it returns the table itself with x and y unchanged. With nearest set, points outside the
// rows or columns go to the closest one FindRowAt and the column scan yield.
LineSegment* TableElement::GetSegmentAt(int& x, int& y, const bool nearest)
{
    if (mRows.empty() || mColumns.empty())
        return this;
    const int row = FindRowAt(y);
    const RowInfo& r = mRows[row];
    if (!nearest && (y < r.mY || y >= r.mY + r.mHeight))
        return this;
    const int cols = static_cast<int>(mColumns.size());
    int col = 0;
    // Stops at the first column whose right edge lies beyond x, so a point in the gap before a
    // column counts as that column.
    while (col < cols && mColumns[col].mX + mColumns[col].mWidth <= x)
        ++col;
    if (col == cols) {
        if (!nearest)
            return this;
        col = cols - 1;
    }
    CellInfoEx ex;
    // Following both spans makes a covered position answer for the cell that covers it.
    if (!GetCellInfoEx(ex, row, col, true, true))
        return this;
    x -= ex.mContentX;
    y -= ex.mContentY;
    return ex.mCell->mContents->GetSegmentAt(x, y, nearest);
}

void TableElement::SetSelIndex()
{
    // The table takes a number before its cells, which follow row by row. If it takes 5 and its
    // cells use up to 9, mEndSelIndex is 9, so the range covers the whole subtree.
    mSelIndex = mCounter++;
    for (RowInfo& row : mRows)
        for (CellInfo& cell : row.mCells)
            if (cell.mContents)
                cell.mContents->SetSelIndex();
    mEndSelIndex = mCounter - 1;
}

int TableElement::GetEndSelIndex()
{
    return mEndSelIndex;
}

// Finds the first cell whose numbers reach index, which lets callers skip everything before it. An
// index of -1 gives the first cell with contents. On false, row and col are past the grid and must
// not be used.
bool TableElement::FirstCellFrom(const int index, int& row, int& col)
{
    const int cols = static_cast<int>(mColumns.size());
    for (row = 0; row < static_cast<int>(mRows.size()); ++row)
        for (col = 0; col < cols; ++col)
            if (MultiLineElement* const flow = GetCellAt(row, col))
                if (flow->GetEndSelIndex() >= index)
                    return true;
    return false;
}

void TableElement::GetSelText(GUIString& out, ElementSelectionInfo& sel)
{
    int row = 0;
    int col = 0;
    if (!FirstCellFrom(sel.mStartIndex, row, col))
        return;
    const int cols = static_cast<int>(mColumns.size());
    for (; row < static_cast<int>(mRows.size()); ++row, col = 0) {
        for (; col < cols; ++col) {
            MultiLineElement* const flow = GetCellAt(row, col);
            if (flow == nullptr)
                continue;
            // Numbers rise in walking order, so from the first cell at or past the selection's end
            // nothing further is selected.
            if (flow->mSelIndex >= sel.mEndIndex)
                return;
            flow->GetSelText(out, sel);
            // Cells are separated by a space and rows by a line break; a selection ending inside a
            // row returns above without the break.
            out.append(GUIString(" "));
        }
        out.append(GUIString("\r\n"));
    }
}

bool TableElement::FindStr(ElementFindInfo& find)
{
    int row = 0;
    int col = 0;
    if (FirstCellFrom(find.mStartIndex, row, col)) {
        const int cols = static_cast<int>(mColumns.size());
        for (; row < static_cast<int>(mRows.size()); ++row, col = 0) {
            for (; col < cols; ++col) {
                MultiLineElement* const flow = GetCellAt(row, col);
                if (flow == nullptr)
                    continue;
                // A match never spans two cells.
                find.mMatchStartIndex = -1;
                // Later cells have higher numbers still, so none of them can lie in the range.
                if (flow->mSelIndex >= find.mEndIndex)
                    return false;
                if (flow->FindStr(find))
                    return true;
            }
        }
    }
    // Drops any partial match left by the last cell, so that it does not continue in whatever
    // follows the table.
    find.mMatchStartIndex = -1;
    return false;
}

} // namespace QORAPI
