/*
 * Checks how list rows size, paint and place themselves once they are in a ListArea. A row is
 * built, given to the list by InsertItem, and then read back or painted. Text rows take their font
 * and measure from the list, so the list's font is set before the insertion. Painting is observed
 * through the runs that the font notes and through FillRecorder, which keeps the highlight
 * rectangles.
 */
#include "ListItem.h"

#include "FixedFont.h"
#include "Graphics.h"
#include "ListArea.h"

#include <gtest/gtest.h>

#include <vector>

namespace QORAPI {
namespace {

// Records the rectangles filled.
class FillRecorder : public Graphics
{
public:
    void FillRectHook(const int x, const int y, const int w, const int h) override
    {
        // Kept in call order as x, y, width, height, so a test can compare both the number of
        // fills and their place.
        mFills.push_back(QORRectangle(x, y, w, h));
    }
    std::vector<QORRectangle> mFills;
};

TEST(TextListItem, TakesItsFirstListsFontAndColourAndKeepsThem)
{
    const SmartPtr<FixedFont> first(new FixedFont());
    const SmartPtr<FixedFont> second(new FixedFont());
    const SmartPtr<ListArea> a(new ListArea());
    const SmartPtr<ListArea> b(new ListArea());
    a->mFont = first;
    a->mTextColor = 0x123456;
    b->mFont = second;
    b->mTextColor = 0x654321;
    const SmartPtr<TextListItem> row(new TextListItem(GUIString("abc")));
    a->InsertItem(row.get(), -1);
    EXPECT_EQ(row->mFont.get(), first.get());
    EXPECT_EQ(row->mColor, 0x123456);
    // Three characters of 7 and 2 more make 23; the height is the font's 13.
    EXPECT_EQ(row->mWidth, 3 * 7 + 2);
    EXPECT_EQ(row->mHeight, 13);
    a->RemoveItem(row.get());
    // The second list differs in both font and colour, so a row that took them again on insertion
    // would fail the checks below.
    b->InsertItem(row.get(), -1);
    EXPECT_EQ(row->mFont.get(), first.get());
    EXPECT_EQ(row->mColor, 0x123456);
}

TEST(TextListItem, AnIconWidensTheRowAndATallIconSetsItsHeight)
{
    const SmartPtr<FixedFont> font(new FixedFont());
    const SmartPtr<ListArea> list(new ListArea());
    list->mFont = font;
    const SmartPtr<TextListItem> row(new TextListItem(GUIString("ab")));
    row->mIcon = new Image(20, 21);
    list->InsertItem(row.get(), -1);
    // 16 for the text, then 20 for the icon and 2 beside it: 38. The icon's 21 beats the font's 13
    // for the height.
    EXPECT_EQ(row->mWidth, 2 * 7 + 2 + 20 + 2);
    EXPECT_EQ(row->mHeight, 21);
    FillRecorder g;
    row->Paint(g, list.get());
    ASSERT_EQ(font->mRuns.size(), 1u);
    EXPECT_EQ(font->mRuns[0].mX, 20 + 4);
    EXPECT_EQ(font->mRuns[0].mY, (21 - 13) / 2) << "the text centred on the icon's height";
}

TEST(TextListItem, TheHighlightLeavesTheIconOutWithoutHilightIcons)
{
    // The icon of 10 and its gap of 2 take the first 12 pixels. Leaving them out moves the fill to
    // x = 12 and narrows it by as much: 100 - 12 = 88 for a full row, 28 - 12 = 16 for the row's
    // own width.
    struct Case
    {
        const char* mName;
        bool mHilightIcons;
        bool mFullRow;
        QORRectangle mFill;
    };
    // The row is 2 * 7 + 2 + 12 = 28 wide; the list paints rows 100 wide.
    const Case cases[] = {
        {"icons highlighted, full row", true, true, QORRectangle(0, 0, 100, 13)},
        {"icon left out, full row", false, true, QORRectangle(12, 0, 88, 13)},
        {"icon left out, the row's own width", false, false, QORRectangle(12, 0, 16, 13)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        const SmartPtr<FixedFont> font(new FixedFont());
        const SmartPtr<ListArea> list(new ListArea());
        list->mFont = font;
        list->SetListFlags(kListHilightIcons, c.mHilightIcons);
        list->SetListFlags(kListFullRowSelect, c.mFullRow);
        const SmartPtr<TextListItem> row(new TextListItem(GUIString("ab")));
        row->mIcon = new Image(10, 8);
        list->InsertItem(row.get(), -1);
        row->mSelected = 1;
        list->mPaintWidth = 100;
        FillRecorder g;
        row->Paint(g, list.get());
        ASSERT_EQ(g.mFills.size(), 1u);
        EXPECT_EQ(g.mFills[0], c.mFill);
    }
}

TEST(ComponentListItem, TheComponentFollowsItsRowAndFillsTheRowWhenAsked)
{
    const SmartPtr<ListArea> list(new ListArea());
    const SmartPtr<Component> shown(new Component());
    shown->SetSize(30, 17);
    const SmartPtr<ComponentListItem> row(new ComponentListItem(shown.get(), true));
    // A row above means the component's Y is compared with the top of a row that is not the list's
    // first.
    list->InsertString(GUIString("above"), -1);
    list->InsertItem(row.get(), -1);
    EXPECT_EQ(row->mHeight, 17);
    EXPECT_EQ(shown->GetY(), row->mTop);
    EXPECT_TRUE(row->Contains(0, row->mTop + 5));
    list->mPaintWidth = 120;
    Graphics g;
    row->Paint(g, list.get());
    // The component was 30 wide; painting the row stretches it to the list's paint width and
    // leaves its height at 17.
    EXPECT_EQ(shown->GetWidth(), 120);
    EXPECT_EQ(shown->GetHeight(), 17);
}

} // namespace
} // namespace QORAPI
