#include "MultiListArea.h"

#include "ControlScene.h"
#include "FixedFont.h"
#include "Graphics.h"
#include "MultiListHeader.h"
#include "PlatGUIWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QORAPI {
namespace {

// A multi-column list at (0, 0), 200 wide (a view of 196), on the fixed font, with columns of the
// given widths.
struct MultiScene : ControlScene
{
    explicit MultiScene(const std::vector<int>& widths, const int height = 4 + 5 * 13)
    {
        mFont = new FixedFont();
        mList = new MultiListArea(static_cast<int>(widths.size()));
        mList->mFont = mFont;
        for (size_t col = 0; col < widths.size(); ++col)
            mList->SetColumnWidth(static_cast<int>(col), widths[col], true);
        mWindow->AddComponent(mList.get());
        mList->SetPosSize(0, 0, 200, height);
        Deliver();
    }
    // One row per entry, one text cell per column; an empty text leaves the cell empty.
    void Rows(const std::vector<std::vector<std::string>>& rows)
    {
        for (const std::vector<std::string>& cells : rows) {
            mList->InsertRow(-1);
            const int row = mList->GetItemCount() - 1;
            for (size_t col = 0; col < cells.size(); ++col) {
                if (!cells[col].empty())
                    mList->SetString(row, static_cast<int>(col), GUIString(cells[col]), nullptr);
            }
        }
    }
    std::vector<std::string> Column(const int col) const
    {
        std::vector<std::string> texts;
        for (int row = 0; row < mList->GetItemCount(); ++row)
            texts.push_back(mList->GetCellText(row, col).GetString());
        return texts;
    }
    std::vector<int> Widths() const
    {
        std::vector<int> widths;
        for (int col = 0; col < mList->GetNumColumns(); ++col)
            widths.push_back(mList->GetColumnWidth(col));
        return widths;
    }

    SmartPtr<FixedFont> mFont;
    SmartPtr<MultiListArea> mList;
};

TEST(MultiListArea, ColumnWidthsAndPairedColumns)
{
    struct Case
    {
        const char* mName;
        int mColumn;
        int mWidth;
        bool mForce;
        std::vector<int> mWidths;
    };
    // Columns 1 and 2 are paired; 0 and 3 resizable.
    const Case cases[] = {
        {"a resizable column", 0, 70, false, {70, 40, 30, 20}},
        {"a negative width is 0", 0, -5, false, {0, 40, 30, 20}},
        {"a paired column takes from its partner", 1, 50, false, {50, 50, 20, 20}},
        {"but never more than the partner has", 1, 200, false, {50, 70, 0, 20}},
        {"a paired column gives to its partner", 1, 10, false, {50, 10, 60, 20}},
        {"forced, the partner stays", 1, 90, true, {50, 90, 30, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        MultiScene scene({50, 40, 30, 20});
        scene.mList->SetColumnSizeMode(1, kColumnPaired);
        scene.mList->SetColumnSizeMode(2, kColumnPaired);
        EXPECT_EQ(scene.mList->mColumns[1].mPartner, 2);
        scene.mList->SetColumnWidth(c.mColumn, c.mWidth, c.mForce);
        EXPECT_EQ(scene.Widths(), c.mWidths);
        int pos = 0;
        for (int col = 0; col < 4; ++col) {
            EXPECT_EQ(scene.mList->GetColumnPos(col), pos);
            pos += c.mWidths[col];
        }
        EXPECT_EQ(scene.mList->mTotalWidth, pos);
        EXPECT_EQ(scene.mList->mScrollWidth, pos);
    }
}

TEST(MultiListArea, InvalidColumnsAreIgnored)
{
    MultiScene scene({50, 40});
    scene.Rows({{"a", "b"}});
    EXPECT_EQ(scene.mList->SetString(0, 2, GUIString("c"), nullptr), nullptr);
    EXPECT_EQ(scene.mList->SetString(1, 0, GUIString("c"), nullptr), nullptr) << "no such row";
    EXPECT_EQ(scene.mList->GetColumnPos(2), -1);
    EXPECT_EQ(scene.mList->GetColumnWidth(-1), 0);
    EXPECT_EQ(scene.mList->GetColumnAt(45), 0);
    EXPECT_EQ(scene.mList->GetColumnAt(60), 1);
    EXPECT_EQ(scene.mList->GetColumnAt(500), 1) << "past the end: the last column";
}

TEST(MultiListArea, TheDynamicSizeColumnAbsorbsTheViewsChange)
{
    {
        MultiScene narrow({30, 30, 30});
        narrow.mList->SetDynamicSizeColumn(1);
        narrow.mList->SetSize(240, 69);
        EXPECT_EQ(narrow.Widths(), (std::vector<int>{30, 70, 30})) << "40 more pixels of view";
    }
    MultiScene wide({100, 100, 100});
    wide.mList->SetDynamicSizeColumn(2);
    wide.mList->SetSize(340, 69);
    EXPECT_EQ(wide.Widths(), (std::vector<int>{100, 100, 136}))
        << "only the part of the new view of 336 not yet covered";
}

TEST(MultiListArea, SortingByAColumnPutsRowsWithoutACellFirst)
{
    MultiScene scene({50, 50});
    scene.Rows({{"b", "10"}, {"", "9"}, {"a", "-3"}});
    scene.mList->SetSortColumn(0, kListSortAscending);
    EXPECT_EQ(scene.Column(0), (std::vector<std::string>{"", "a", "b"}));
    scene.mList->SetSortColumnFunc(1, ListArea::NumberSortFunc);
    scene.mList->SetSortColumn(1, kListSortDescending);
    EXPECT_EQ(scene.Column(1), (std::vector<std::string>{"10", "9", "-3"}));
    scene.Rows({{"c", "5"}});
    EXPECT_EQ(scene.Column(1), (std::vector<std::string>{"10", "9", "5", "-3"}))
        << "a row filled after insertion moves to its place";
}

TEST(MultiListArea, CellsAlignInTheirColumnsAndOnlyColumnZeroShowsTheSelection)
{
    MultiScene scene({60, 60});
    scene.mList->SetColumnHAlign(1, kAlignRight);
    scene.Rows({{"ab", "cd"}});
    scene.mList->SetListFlags(kListFullRowSelect, false);
    scene.mList->SetSelItem(0, false);
    Graphics g;
    scene.mFont->mRuns.clear();
    scene.mList->ScrollPaint(g);
    ASSERT_EQ(scene.mFont->mRuns.size(), 2u);
    EXPECT_EQ(scene.mFont->mRuns[0].mX, 2) << "left: the text row's own margin";
    // Right: against the column's right edge less the cell gap, the cell 2 * 7 + 2 wide.
    EXPECT_EQ(scene.mFont->mRuns[1].mX, 60 + (60 - 5 - 16) + 2);
    const auto* const row = static_cast<MultiListItem*>(scene.mList->GetItem(0));
    EXPECT_EQ(row->GetItem(0)->mSelected, 1);
    EXPECT_EQ(row->GetItem(1)->mSelected, 0);
    scene.mList->SetListFlags(kListFullRowSelect, true);
    scene.mList->ScrollPaint(g);
    EXPECT_EQ(row->GetItem(1)->mSelected, 1);
}

TEST(MultiListArea, GrowingColumnsFitTheirCells)
{
    MultiScene scene({10, 10});
    scene.mList->SetAutoGrowColumns(true);
    scene.Rows({{"abcd", "a"}});
    EXPECT_EQ(scene.Widths(), (std::vector<int>{4 * 7 + 2 + 5, 7 + 2 + 5}));
}

// A header over the list with one button per column, 16 high, at the list's width.
struct HeaderScene : MultiScene
{
    explicit HeaderScene(const std::vector<int>& widths) : MultiScene(widths)
    {
        mHeader = new MultiListHeader(mList.get());
        mWindow->AddComponent(mHeader.get());
        mHeader->SetPosSize(0, 300, 200, 16);
        for (size_t col = 0; col < widths.size(); ++col) {
            mButtons.emplace_back(new Button());
            mHeader->SetColumnItem(static_cast<int>(col), mButtons.back().get());
        }
        Deliver();
    }
    void Press(const int col)
    {
        mButtons[col]->Fn2F3440();
        Deliver();
    }

    SmartPtr<MultiListHeader> mHeader;
    std::vector<SmartPtr<Button>> mButtons;
};

TEST(MultiListHeader, PressingAHeadingCyclesItsSortOrder)
{
    HeaderScene scene({50, 50});
    scene.Rows({{"b", "x"}, {"c", "z"}, {"a", "y"}});
    EXPECT_EQ(MultiListHeader::GetSortTypeForButton(scene.mButtons[1].get()), kListSortNone);
    std::vector<ListSortType> types;
    std::vector<std::vector<std::string>> orders;
    for (int i = 0; i < 3; ++i) {
        scene.Press(1);
        types.push_back(MultiListHeader::GetSortTypeForButton(scene.mButtons[1].get()));
        orders.push_back(scene.Column(1));
    }
    EXPECT_EQ(types, (std::vector<ListSortType>{kListSortAscending, kListSortDescending,
                                                kListSortAscending}));
    EXPECT_EQ(orders[0], (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(orders[1], (std::vector<std::string>{"z", "y", "x"}));
    EXPECT_EQ(MultiListHeader::GetSortTypeForButton(scene.mButtons[0].get()), kListSortNone);
    scene.Press(0);
    EXPECT_EQ(scene.Column(0), (std::vector<std::string>{"a", "b", "c"}));
    scene.Press(0);
    scene.Press(1);
    EXPECT_EQ(scene.mList->GetSortType(), kListSortAscending)
        << "back to a column sorted before: its stored order toggled";
    scene.mHeader->SetSortColumn(0, kListSortDescending);
    scene.mHeader->SetSortColumn(1, kListSortAscending);
    scene.Press(0);
    EXPECT_EQ(scene.mList->GetSortType(), kListSortDescending)
        << "another column sorted: the stored descending order holds";
}

TEST(MultiListHeader, HeadingsFollowTheColumns)
{
    HeaderScene scene({50, 30, 40});
    scene.mList->SetColumnWidth(1, 0, true);
    EXPECT_EQ(scene.mButtons[0]->GetRect(), QORRectangle(0, 0, 50, 16));
    EXPECT_FALSE(scene.mButtons[1]->IsVisible()) << "a column of width 0";
    EXPECT_EQ(scene.mButtons[2]->GetRect(), QORRectangle(50, 0, 150, 16))
        << "the last heading reaches the right edge";
    const SmartPtr<Button> extra(new Button());
    scene.mHeader->SetColumnItem(3, extra.get());
    EXPECT_FALSE(scene.mButtons[2]->IsVisible() && scene.mButtons[2]->GetWidth() != 40);
    EXPECT_FALSE(extra->IsEnabled()) << "no such list column";
    scene.mList->SetOffsets(10, 0);
    scene.mList->SetColumnWidth(0, 60, true);
    EXPECT_EQ(scene.mButtons[0]->GetX(), -scene.mList->mHorzOffset);
}

TEST(MultiListHeader, ColumnEdgesDragWithinTheirZone)
{
    struct Case
    {
        const char* mName;
        int mPressX;
        int mColumn;
    };
    // Headings of 20, 20 and 40 pixels: the zone is min(width / 4, 5).
    const Case cases[] = {
        {"two pixels inside the right edge", 18, 0},
        {"three pixels into the next heading", 23, 0},
        {"in the middle", 10, -1},
        {"a fixed column", 38, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        HeaderScene scene({20, 20, 40});
        scene.mList->SetColumnSizeMode(1, kColumnFixed);
        const Component* const drag = scene.mHeader->GetDragComponent(c.mPressX);
        EXPECT_EQ(scene.mHeader->mDragColumn, c.mColumn);
        EXPECT_EQ(drag, c.mColumn >= 0 ? scene.mButtons[c.mColumn].get() : nullptr);
    }
    HeaderScene scene({20, 20, 40});
    scene.Mouse(kInputMouseMove, 18, 308);
    scene.Mouse(kInputMouseDown, 18, 308, 0);
    scene.Mouse(kInputMouseMove, 30, 308);
    EXPECT_EQ(scene.mList->GetColumnWidth(0), 32);
    scene.Mouse(kInputMouseMove, -50, 308);
    EXPECT_EQ(scene.mList->GetColumnWidth(0), 0) << "never below 0";
    scene.Mouse(kInputMouseUp, -50, 308, 0);
    EXPECT_EQ(scene.mHeader->mDragColumn, -1);
    scene.Deliver();
    EXPECT_EQ(scene.mList->GetSortType(), kListSortNone) << "a drag is not a press";
}

// A heading that fills itself in one colour with a darker edge on its right.
class SolidHeading : public Component
{
public:
    explicit SolidHeading(const uint32_t color) : mColor(color) {}
    void Paint(Graphics& g) override
    {
        g.SetColor(mColor);
        g.FillRect(0, 0, GetWidth(), GetHeight());
        g.SetColor(0x404040);
        g.FillRect(GetWidth() - 1, 0, 1, GetHeight());
    }
    uint32_t mColor;
};

TEST(MultiListArea, ThirtyRowsOfFourColumnsWithASelectionAndAHeaderMatchTheirGolden)
{
    GUIHarness gui(160, 200);
    const SmartPtr<PlatGUIWindow> window = gui.MakeWindow(nullptr, QORRectangle());
    const SmartPtr<MultiListArea> list(new MultiListArea(4));
    // The fake platform's box font: every character a solid box half the em wide.
    const SmartPtr<Font> box = list->Component::GetFont(FontDescriptor("Box", 0, 6));
    ASSERT_TRUE(box);
    list->mFont = box;
    list->mSelColor = SelectionColor(0x2040C0, 0xFFFF00);
    list->mBackground = Background(0xFFFFFF, -1);
    const int widths[] = {40, 30, 50, 40};
    for (int col = 0; col < 4; ++col)
        list->SetColumnWidth(col, widths[col], true);
    list->SetColumnHAlign(1, kAlignRight);
    list->SetColumnHAlign(2, kAlignCenter);
    const SmartPtr<MultiListHeader> header(new MultiListHeader(list.get()));
    window->AddComponent(header.get());
    window->AddComponent(list.get());
    header->SetPosSize(0, 0, 160, 10);
    list->SetPosSize(0, 10, 160, 190);
    const uint32_t colors[] = {0xC0C0C0, 0xA0C0A0, 0xC0A0A0, 0xA0A0C0};
    std::vector<SmartPtr<Component>> headings;
    for (int col = 0; col < 4; ++col) {
        headings.emplace_back(new SolidHeading(colors[col]));
        header->SetColumnItem(col, headings.back().get());
    }
    list->BeginUpdate();
    for (int row = 0; row < 30; ++row) {
        list->InsertRow(-1);
        const std::string n = std::to_string(row);
        list->SetString(row, 0, GUIString(std::string(static_cast<size_t>(row % 7 + 1), 'a')),
                        nullptr);
        list->SetString(row, 1, GUIString(n), nullptr);
        if (row % 3 != 0)
            list->SetString(row, 2, GUIString("ccc"), nullptr);
        list->SetString(row, 3, GUIString("dddddddddddd"), nullptr);
    }
    list->EndUpdate();
    list->SetSelItem(4, false);
    gui.Pass();
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> frame = gui.Frame(&width, &height);
    UICompareWithGoldenStrict(frame, width, height, "multi_list_30x4_160x200.png");
}

} // namespace
} // namespace QORAPI
