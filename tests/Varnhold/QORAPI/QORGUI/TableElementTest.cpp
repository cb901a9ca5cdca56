/*
 * Builds tables cell by cell and checks their widths, row heights, hit testing, painting,
 * numbering, copying, searching and size limits. The build calls work on a current position:
 * StartTraversal comes first, NextColumn before a cell's span, width or content, and NextRow
 * before a further row. LayOut then numbers the table and places it, after which sizes and
 * positions can be read. By default a cell has 1 pixel of padding on each side, and 2 pixels of
 * spacing lie around and between columns and rows.
 */
#include "TableElement.h"

#include "PaintRecorder.h"
#include "SegmentScene.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace QORAPI {
namespace {

// A flow of plain blocks: its minimum width is the widest block, its maximum their sum.
void AddBlocks(TableElement& t, const std::vector<std::pair<int, int>>& blocks)
{
    for (const auto& [w, h] : blocks)
        t.AddSegment(SegmentScene::Block(w, h).get());
}

// Numbers the table from 0 and lays it out in the width.
void LayOut(TableElement& t, const int width)
{
    SegmentContextGuard::Number(&t);
    t.SetMaxWidth(width);
    t.SetViewport(nullptr, 0, 0);
}

std::vector<int> ColumnWidths(const TableElement& t)
{
    std::vector<int> out;
    for (const TableElement::ColumnInfo& c : t.mColumns)
        out.push_back(c.mWidth);
    return out;
}

// One cell whose flow needs at least 30 and at most 40.
void OneCell(TableElement& t)
{
    t.StartTraversal();
    t.NextColumn();
    AddBlocks(t, {{30, 10}, {10, 10}});
}

// Row 0: a 30% column of 10, a 30% column of 10, and a column of `other`.
std::function<void(TableElement&)> Percentages(const int other)
{
    // The width is captured by value because the builder runs after this function has returned.
    return [other](TableElement& t) {
        t.StartTraversal();
        for (const int w : {10, 10, other}) {
            t.NextColumn();
            AddBlocks(t, {{w, 10}});
            // Columns 0 and 1 only; a negative width is a percentage.
            if (t.mCurCol < 2)
                t.SetColumnWidth(-30);
        }
    };
}

struct WidthCase
{
    const char* name;
    std::function<void(TableElement&)> build;
    int widthSpec;
    int available;
    int min;
    int max;
    int width;
    std::vector<int> columns;
};

TEST(TableElement, WidthsFollowTheCellsAndTheTableWidth)
{
    // The one-cell rows start from 30 and 40: 2 of padding gives a column of 32 to 42, and 2 * 2
    // of spacing a table of 36 to 46. Three columns have 4 * 2 = 8 of spacing, which leaves 292 of
    // 300. Of that 30% is 87; where the last column needs 200, the other two share the remaining
    // 92 as 46 each.
    const WidthCase cases[] = {
        {"no WIDTH: the table takes what its contents want", OneCell, 0, 300, 36, 46, 46, {42}},
        {"WIDTH 300: the surplus goes to the only column", OneCell, 300, 300, 300, 300, 300, {296}},
        {"WIDTH 10 is raised to the minimum", OneCell, 10, 300, 36, 36, 36, {32}},
        {"WIDTH 50% of 300", OneCell, -50, 300, 36, 46, 150, {146}},
        {"too narrow: every column at its minimum", OneCell, 0, 20, 36, 46, 36, {32}},
        {"two 30% columns with room keep their percentages",
         Percentages(10),
         0,
         300,
         44,
         44,
         194,
         {87, 87, 12}},
        {"two 30% columns short of room share it 1:1",
         Percentages(198),
         0,
         300,
         232,
         232,
         300,
         {46, 46, 200}},
        {"a cell spanning two columns widens them by their maximum widths",
         [](TableElement& t) {
             // The spanning cell wants 102, of which 2 is the spacing between the columns. The
             // columns alone want 12 and 32, so the other 100 is split 12:32, into 27 and 73.
             t.StartTraversal();
             t.NextColumn();
             AddBlocks(t, {{10, 10}});
             t.NextColumn();
             AddBlocks(t, {{30, 10}});
             t.NextRow();
             t.NextColumn();
             t.SetCellSpan(1, 2, false);
             AddBlocks(t, {{100, 10}});
         },
         0,
         300,
         106,
         106,
         106,
         {27, 73}},
    };
    for (const WidthCase& c : cases) {
        SCOPED_TRACE(c.name);
        SegmentScene scene;
        TableElement t;
        c.build(t);
        t.mWidthSpec = c.widthSpec;
        // Asked before the layout, so the available width has no part in them: WIDTH 50% leaves
        // the maximum at 46 although the table becomes 150 wide.
        EXPECT_EQ(t.GetMinWidth(), c.min);
        EXPECT_EQ(t.GetMaxWidth(), c.max);
        LayOut(t, c.available);
        EXPECT_EQ(t.GetWidth(), c.width);
        EXPECT_EQ(ColumnWidths(t), c.columns);
    }
}

TEST(TableElement, OneCellColumnNeedsIncludePadding)
{
    SegmentScene scene;
    TableElement t;
    OneCell(t);
    t.CalcMinMaxWidths();
    EXPECT_EQ(t.mColumns[0].mMinWidth, 32);
    EXPECT_EQ(t.mColumns[0].mMaxWidth, 42);
}

// Row 0: A spans two rows (10 x 100), B (10 x 10); row 1: C (10 x 10) beside A.
void RowSpan(TableElement& t)
{
    t.StartTraversal();
    t.NextColumn();
    t.SetCellSpan(2, 1, false);
    AddBlocks(t, {{10, 100}});
    t.NextColumn();
    AddBlocks(t, {{10, 10}});
    t.NextRow();
    t.NextColumn();
    AddBlocks(t, {{10, 10}});
}

TEST(TableElement, RowSpanTallerThanItsRowsMakesTheFirstRowTaller)
{
    SegmentScene scene;
    TableElement t;
    RowSpan(t);
    // The covered cell is skipped: C went into column 1.
    EXPECT_EQ(t.mCurCol, 1);
    EXPECT_EQ(t.GetCellAt(1, 0), nullptr);
    // A row span of -1 marks a place covered from above; GetCellAt answers null for it.
    EXPECT_EQ(t.mRows[1].mCells[0].mRowSpan, -1);
    LayOut(t, 300);
    EXPECT_EQ(t.mRows[0].mY, 2);
    // A needs 100 + 2 = 102, and row 1 with the spacing above it gives 12 + 2 = 14, so row 0 grows
    // from 12 to 88. Row 1 then starts at 2 + 88 + 2 = 92, and the table ends at 92 + 12 + 2 =
    // 106.
    EXPECT_EQ(t.mRows[0].mHeight, 88);
    EXPECT_EQ(t.mRows[1].mY, 92);
    EXPECT_EQ(t.mRows[1].mHeight, 12);
    EXPECT_EQ(t.GetHeight(), 106);
}

TEST(TableElement, PointsReachTheCellUnderThemAndCoveredCellsTheirOrigin)
{
    SegmentScene scene;
    TableElement t;
    RowSpan(t);
    LayOut(t, 300);
    LineSegment* const a = t.GetCellAt(0, 0)->mSegmentList.front().mSegment.get();
    LineSegment* const c = t.GetCellAt(1, 1)->mSegmentList.front().mSegment.get();
    struct HitCase
    {
        int x, y;
        bool nearest;
        LineSegment* expected;
    };
    // Column 0 covers x 2 to 13 and column 1 x 16 to 27; row 1 covers y 92 to 103. A point past
    // the last column or row answers the table itself.
    const HitCase hits[] = {
        {5, 5, false, a},                 // inside A
        {5, 95, false, a},                // in row 1, column 0: covered by A
        {18, 95, false, c},               // in row 1, column 1
        {200, 95, false, &t},             // right of the last column
        {5, 200, false, &t},              // below the last row
        {0, 5, false, t.GetCellAt(0, 0)}, // the spacing left of a column: its cell's flow
    };
    for (const HitCase& h : hits) {
        SCOPED_TRACE(std::to_string(h.x) + "," + std::to_string(h.y));
        int x = h.x;
        int y = h.y;
        EXPECT_EQ(t.GetSegmentAt(x, y, h.nearest), h.expected);
    }
}

// A 2 x 2 table of texts.
void Texts(SegmentScene& scene, TableElement& t, const std::vector<const char*>& texts)
{
    t.StartTraversal();
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i == 2)
            t.NextRow();
        t.NextColumn();
        t.AddSegment(scene.Text(texts[i]).get());
    }
}

TEST(TableElement, NumbersTheTableThenEveryCellInRowOrder)
{
    SegmentScene scene;
    TableElement t;
    Texts(scene, t, {"a", "b", "c", "d"});
    SegmentContextGuard::Number(&t);
    EXPECT_EQ(t.mSelIndex, 0);
    std::vector<int> indices;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            MultiLineElement* const flow = t.GetCellAt(r, c);
            indices.push_back(flow->mSelIndex);
            indices.push_back(flow->mSegmentList.front().mSegment->mSelIndex);
        }
    // A flow takes a number and its text the next one, so cell k in row order has 2k + 1 and 2k +
    // 2. The copy and search cases below rely on this: the text of the second cell is 4.
    EXPECT_EQ(indices, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(t.GetEndSelIndex(), 8);
}

TEST(TableElement, CopyingGivesEachCellThenASpaceAndEachRowThenCRLF)
{
    SegmentScene scene;
    TableElement t;
    Texts(scene, t, {"a", "b", "c", "d"});
    LayOut(t, 300);
    struct CopyCase
    {
        int start, end;
        std::string text;
    };
    // 100 lies past the last index, 8, and so selects to the end. A row cut short by the end of
    // the selection gets no line break, as the last case shows.
    const CopyCase cases[] = {
        {0, 100, "a b \r\nc d \r\n"},
        {4, 100, "b \r\nc d \r\n"}, // from the text of b
        {0, 5, "a b \r\n"},         // ends at the flow of c
        {0, 6, "a b \r\nc "},       // ends in the text of c
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.text);
        ElementSelectionInfo sel;
        sel.mStartIndex = c.start;
        sel.mEndIndex = c.end;
        sel.mEndChar = 1;
        GUIString out;
        t.GetSelText(out, sel);
        EXPECT_EQ(out.GetString(), c.text);
    }
}

TEST(TableElement, SearchFindsTextInACellButNeverAcrossTwo)
{
    SegmentScene scene;
    TableElement t;
    Texts(scene, t, {"ab", "cd", "ef", "gh"});
    LayOut(t, 300);
    struct FindCase
    {
        const char* text;
        bool found;
        int index;
    };
    // "bc" would need the end of one cell and the start of the next. "G" finds "gh", so case is
    // ignored by default. The index is that of the matching text, 4 for "cd".
    const FindCase cases[] = {{"bc", false, -1}, {"cd", true, 4}, {"G", true, 8}};
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.text);
        ElementFindInfo find;
        find.mFindStr = GUIString(c.text);
        find.mEndIndex = 100;
        EXPECT_EQ(t.FindStr(find), c.found);
        EXPECT_EQ(find.mMatchStartIndex, c.index);
    }
}

TEST(TableElement, BorderFramesEveryCellAndKeepsItsContentsInside)
{
    for (const int border : {0, 1}) {
        SCOPED_TRACE(border);
        SegmentScene scene;
        TableElement t;
        t.mBorder = border;
        t.StartTraversal();
        t.NextColumn();
        AddBlocks(t, {{10, 10}});
        LayOut(t, 300);
        TableElement::CellInfoEx ex;
        ASSERT_TRUE(t.GetCellInfoEx(ex, 0, 0, false, false));
        // One pixel of padding, and two more once there is a border.
        EXPECT_EQ(ex.mContentX - ex.mX, border != 0 ? 3 : 1);
        EXPECT_EQ(ex.mContentY - ex.mY, border != 0 ? 3 : 1);
        Canvas canvas(t.GetWidth(), t.GetHeight());
        ElementPaintInfo info;
        t.Paint(canvas.G(), 0, 0, info);
        if (border != 0) {
            EXPECT_EQ(canvas.Pixel(0, 0), 0xD6D6D6u); // raised table frame
            EXPECT_EQ(canvas.Pixel(t.GetWidth() - 1, 5), 0x848484u);
            // Read 2 pixels below the cell's top, clear of the corner, so that the side edges are
            // tested.
            EXPECT_EQ(canvas.Pixel(ex.mX, ex.mY + 2), 0x848484u); // sunken cell frame
            EXPECT_EQ(canvas.Pixel(ex.mX + ex.mWidth - 1, ex.mY + 2), 0xD6D6D6u);
        } else {
            EXPECT_EQ(canvas.Pixel(0, 0), 0xFFFFFFu);
            EXPECT_EQ(canvas.Pixel(ex.mX, ex.mY + 2), 0xFFFFFFu);
        }
    }
}

TEST(TableElement, HugeSpansStopAtTheCellLimit)
{
    struct SpanCase
    {
        int col; // the column of the spanning cell
        int rows, cols;
    };
    // Column 1 plus a span of INT_MAX is already more than an int holds, and so is 100000 *
    // 100000. The check below multiplies in 64 bits for the same reason.
    const SpanCase cases[] = {{0, 100000, 100000}, {1, INT_MAX, INT_MAX}, {3, 2, INT_MAX}};
    for (const SpanCase& c : cases) {
        SCOPED_TRACE(c.col);
        SegmentScene scene;
        TableElement t;
        t.StartTraversal();
        for (int i = 0; i <= c.col; ++i)
            t.NextColumn();
        t.SetCellSpan(c.rows, c.cols, false);
        EXPECT_LE(int64_t(t.mRows.size()) * int64_t(t.mColumns.size()), TableElement::kMaxCells);
        // Later cells of a full table are dropped.
        t.NextRow();
        for (int i = 0; i < 10; ++i)
            t.NextColumn();
        LayOut(t, 300);
        EXPECT_GE(t.GetWidth(), 0);
    }
    SegmentScene scene;
    TableElement row;
    row.StartTraversal();
    int cells = 0;
    // The second condition ends the loop one past the limit, so a missing limit fails the test and
    // does not hang it.
    while (row.NextColumn() != nullptr && cells <= TableElement::kMaxCells)
        ++cells;
    EXPECT_EQ(cells, TableElement::kMaxCells);
}

TEST(TableElement, HugeSpacingAndBordersSaturateInsteadOfWrapping)
{
    SegmentScene scene;
    TableElement t;
    // Three columns have four spacings: 4 * 2^30 = 2^32, which wraps to 0 in 32 bits, so the sums
    // must stop at INT_MAX.
    t.mCellSpacing = 1 << 30;
    t.mBorder = 1 << 29;
    t.StartTraversal();
    for (int i = 0; i < 3; ++i) {
        t.NextColumn();
        AddBlocks(t, {{10, 10}});
    }
    EXPECT_EQ(t.GetMinWidth(), INT_MAX);
    EXPECT_EQ(t.GetMaxWidth(), INT_MAX);
    LayOut(t, 300);
    EXPECT_GT(t.GetWidth(), 0);
}

TEST(TableElement, ShadedRingsOutsideTheClipAreNotDrawn)
{
    PaintRecorder g;
    ElementPaintInfo clip;
    clip.mClipX = 500;
    clip.mClipY = 500;
    clip.mClipWidth = 10;
    clip.mClipHeight = 10;
    // A 2000-pixel frame around a 2000 x 2000 box: only the rings crossing the clip are drawn.
    DrawShadedRect(g, 0, 0, 2000, 2000, 2000, true, clip);
    EXPECT_GT(g.mCalls.size(), 0u);
    // The clip spans 500 to 509 both ways, so ten rings cross it, each with at most four calls.
    EXPECT_LE(g.mCalls.size(), 4u * 10u);
    g.mCalls.clear();
    ElementPaintInfo all;
    DrawShadedRect(g, 0, 0, 20, 20, 3, false, all);
    // A default clip limits nothing here: three rings of four sides each.
    EXPECT_EQ(g.mCalls.size(), 12u);
}

} // namespace
} // namespace QORAPI
