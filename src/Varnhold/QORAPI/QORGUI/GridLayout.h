// A table of rows and columns sized by the components placed in its cells: each column is as wide
// as its widest cell (the last one takes what is left of the area's width), each row as high as
// its highest, with padding after each; every component is stretched to its whole cell. Its
// owner calls Execute(); registered with a container it does nothing by itself.
#pragma once

#include "ChildLayout.h"
#include "QORRectangle.h"

#include <cstdint>
#include <vector>

namespace QORAPI {

class Component;

class GridLayout : public ChildLayoutInstructionBase
{
public:
    struct Line
    {
        int32_t mPosition = 0;
        int32_t mSize = 0;
        // After the column or below the row; -1 takes the default.
        int32_t mPadding = -1;
    };
    struct CellInfo
    {
        Component* mComponent = nullptr;
        int32_t mWidth = 0;
        int32_t mHeight = 0;
        void SetPosSize(int x, int y, int w, int h) const;
    };

    GridLayout(int rows, int columns);

    // Stores the component with its current size as the cell's; a cell outside the grid is
    // ignored.
    void SetCell(int row, int column, Component* c);
    void SetPosSize(int x, int y, int w, int h, bool unused = false);
    void SetPadding(int columnPadding, int rowPadding);
    void SetColumnPad(int column, int padding);
    void SetRowPad(int row, int padding);

    virtual int Width() const { return mArea.width; }
    virtual int Height() const { return mArea.height; }
    virtual int Left() const { return mArea.x; }
    virtual int Top() const { return mArea.y; }
    virtual void Execute();
    using ChildLayoutInstructionBase::Execute;

    const Line& GetColumn(int column) const { return mColumns[static_cast<size_t>(column)]; }
    const Line& GetRow(int row) const { return mRows[static_cast<size_t>(row)]; }
    int GetRowCount() const { return mRowCount; }
    int GetColumnCount() const { return mColumnCount; }

private:
    CellInfo& Cell(int row, int column);

    std::vector<Line> mColumns;
    std::vector<Line> mRows;
    std::vector<CellInfo> mCells;
    int32_t mColumnPadding = 10;
    int32_t mRowPadding = 10;
    int32_t mRowCount;
    int32_t mColumnCount;
    QORRectangle mArea;
};

} // namespace QORAPI
