// The segment of an HTML table: a grid of rows and columns whose cells each hold a flow. It works
// out the widths its cells need, shares a given width over the columns (fixed and percentage
// widths, spanning cells), lays out every cell, stacks the rows, and paints, hit-tests, numbers,
// copies and searches through its cells. The page generator builds it with a cursor (a row, then
// the cells of that row) and fills each cell's flow.
#pragma once

#include "MultiLineElement.h"

#include <cstdint>
#include <vector>

namespace QORAPI {

class TableElement : public LineSegment
{
public:
    // A table holds at most this many cells; cells past it are clipped away, so that no page
    // can make an unbounded number of flows.
    static constexpr int64_t kMaxCells = 65536;

    struct ColumnInfo
    {
        int32_t mX = 0;
        // Minus the column's percentage width, 0 when none; during a layout pass the columns
        // without a percentage hold their share weight here.
        int32_t mWidthSpec = 0;
        int32_t mWidth = 0;
        int32_t mMinWidth = 0;
        int32_t mMaxWidth = 0;
        int32_t mIndex = 0;
    };

    struct CellInfo
    {
        // Null in a cell covered by another cell's span.
        SmartPtr<MultiLineElement> mContents;
        // In a covered cell: minus the column and row distance to the cell covering it.
        int32_t mColSpan = 1;
        int32_t mRowSpan = 1;
        unsigned int mBGColor = 0xFFFFFFFF;
        int32_t mWidth = 0;
        int32_t mHeight = 0;
        // -1: the row's.
        int8_t mHAlign = -1;
        int8_t mVAlign = -1;
        bool mNoWrap = false;
    };

    struct RowInfo
    {
        int32_t mY = 0;
        int32_t mHeight = 0;
        int32_t mIndex = 0;
        unsigned int mBGColor = 0xFFFFFFFF;
        int8_t mHAlign = 0;
        int8_t mVAlign = 1;
        std::vector<CellInfo> mCells;
    };

    // A cell's box relative to the table and where its flow sits.
    struct CellInfoEx
    {
        CellInfo* mCell = nullptr;
        int32_t mX = 0;
        int32_t mY = 0;
        int32_t mWidth = 0;
        int32_t mHeight = 0;
        int32_t mContentX = 0;
        int32_t mContentY = 0;
    };

    TableElement() = default;
    ~TableElement() override;

    // Building, in document order.
    void StartTraversal();
    void NextRow();
    // The next cell of the current row that has contents (covered cells are skipped); null when
    // the table is full.
    CellInfo* NextColumn();
    void SetRowBGColor(unsigned int color);
    void SetRowAlign(int hAlign, int vAlign);
    int GetCurRowAlign() const;
    void SetColumnWidth(int width);
    void SetCellSpan(int rows, int cols, bool clip);
    void SetCellBGColor(unsigned int color);
    void SetCellAlign(int hAlign, int vAlign);
    void AddSegment(LineSegment* segment, uint16_t flags = 0);
    void Rewind();
    MultiLineElement* NextCell();
    void SetSize(int rows, int cols);
    void EnsureNumCols(int count);
    void EnsureNumCols(RowInfo& row, int count);
    void EnsureNumRows(int count);
    MultiLineElement* CurCell() const { return mCurCell; }

    CellInfo* GetCellInfoAt(int row, int col);
    CellInfo* GetCellInfoAt(RowInfo& row, int col);
    MultiLineElement* GetCellAt(int row, int col);
    MultiLineElement* GetCellAt(RowInfo& row, int col);
    int FindRowAt(int y) const;
    bool GetCellInfoEx(CellInfoEx& ex, int row, int col, bool followRowSpan, bool followColSpan);

    void CalcMinMaxWidths();
    void CalcColumnWidths(int target);
    void CalcRowHeights();

    int GetWidth() override;
    int GetMinWidth() override;
    int GetMaxWidth() override;
    int GetHeight() override;
    int GetEndSelIndex() override;
    void SetSelIndex() override;
    void GetSelText(GUIString& out, ElementSelectionInfo& sel) override;
    bool FindStr(ElementFindInfo& find) override;
    LineSegment* GetSegmentAt(int& x, int& y, bool nearest) override;
    void Paint(Graphics& g, int x, int y, ElementPaintInfo& info) override;
    void SetMaxWidth(int width) override;
    void SetViewport(ScrollAreaViewport* viewport, int x, int y) override;

    std::vector<ColumnInfo> mColumns;
    std::vector<RowInfo> mRows;
    int32_t mEndSelIndex = -1;
    int32_t mCurRow = -1;
    int32_t mCurCol = -1;
    MultiLineElement* mCurCell = nullptr;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mMinWidth = 0;
    int32_t mMaxWidth = 0;
    int32_t mCellSpacing = 2;
    int32_t mCellPadding = 1;
    int32_t mBorder = 0;
    unsigned int mBGColor = 0xFFFFFFFF;
    // Above 0 a width in pixels, below 0 minus a percentage of the width given, 0 none.
    int32_t mWidthSpec = 0;

private:
    // Extra room per cell: padding on both sides and a 2-pixel frame when the table has a border.
    int CellExtra() const;
    void PaintCell(Graphics& g, int x, int y, int row, int col, ElementPaintInfo& info,
                   bool firstRow);
    // The first cell with contents, in row order, whose flow ends at or after the index.
    bool FirstCellFrom(int index, int& row, int& col);
};

// One ring per pixel of thickness, light on the top and left when raised; rings entirely outside
// the clip rectangle are skipped.
void DrawShadedRect(Graphics& g, int x, int y, int w, int h, int thickness, bool raised,
                    const ElementPaintInfo& clip);

} // namespace QORAPI
