/*
 * Exercises segments and list markers one at a time, without a text layout around them, checking
 * both their measurements and the pixels they paint. The painting tests draw into a small Canvas
 * whose untouched pixels read as white, so InkBox or a row-by-row scan can recover the painted
 * geometry. The embedded-button test runs inside a ControlScene instead, because it needs a
 * window, a listener and delivered events. Where an element is painted at x 40, expected boxes are
 * in canvas pixels, with the margin to the left of 40.
 */
#include "ComponentLineSegment.h"

#include "Button.h"
#include "ControlScene.h"
#include "ScrollArea.h"
#include "SegmentScene.h"

#include <gtest/gtest.h>

#include <string>

namespace QORAPI {
namespace {

TEST(ComponentLineSegment, AnEmbeddedButtonIsPlacedAndKeepsGettingTheMouse)
{
    ControlScene scene;
    const SmartPtr<ScrollArea> area(new ScrollArea());
    scene.mWindow->AddComponent(area.get());
    area->SetPosSize(0, 0, 300, 200);
    ScrollAreaViewport* const viewport = area->mViewport.get();
    ASSERT_NE(viewport, nullptr);
    // Taken before the button is attached: SetViewport makes the viewport the button's parent, yet
    // the child count must stay the same.
    const size_t children = viewport->GetChildCount();

    const SmartPtr<Button> button(new Button());
    button->SetSize(40, 16);
    button->AddListener(scene.mListener.get());
    // Set here so that the check after SetViewport can show that attaching the button clears the
    // flag.
    button->SetComponentFlags(kComponentGrabBG, true);
    const SmartPtr<ComponentLineSegment> segment(new ComponentLineSegment(button.get()));
    EXPECT_EQ(segment->GetWidth(), 40);
    EXPECT_EQ(segment->GetHeight(), 16);
    EXPECT_FALSE(segment->CanStartSelection());

    // The two numbers become the button's position inside the viewport, while the mouse calls
    // below use coordinates within the segment.
    segment->SetViewport(viewport, 30, 50);
    EXPECT_EQ(button->GetParent(), viewport);
    EXPECT_EQ(viewport->GetChildCount(), children);
    EXPECT_EQ(button->GetX(), 30);
    EXPECT_EQ(button->GetY(), 50);
    EXPECT_FALSE(button->HasComponentFlags(kComponentGrabBG));

    segment->MouseEnter(3, 3);
    segment->MouseDown(3, 3, 0);
    segment->MouseUp(3, 3, 0);
    // The press is counted after Deliver has run, so an event still waiting for delivery is not
    // missed.
    scene.Deliver();
    EXPECT_EQ(scene.Count(ComponentEvent_ButtonPressed), 1u);

    // A null viewport detaches the button, which leaves it without a parent.
    segment->SetViewport(nullptr, 0, 0);
    EXPECT_EQ(button->GetParent(), nullptr);
}

TEST(HorizontalRuleSegment, ResolvesItsWidthAndCopiesAsDashes)
{
    struct Case
    {
        int asked;
        int available;
        int width;
    };
    // A negative request is a percentage of the available width: -50 of 300 gives 150, and -33 of
    // 100 gives 33. Zero takes the full width. Anything larger than the space is cut to it, so 500
    // in 300 gives 300 and -150 in 100 gives 100.
    const Case cases[] = {{-50, 300, 150}, {500, 300, 300}, {0, 300, 300},
                          {120, 300, 120}, {-33, 100, 33},  {-150, 100, 100}};
    for (const Case& c : cases) {
        HorizontalRuleSegment rule;
        rule.mWidthSpec = c.asked;
        rule.SetMaxWidth(c.available);
        EXPECT_EQ(rule.GetWidth(), c.width) << c.asked << " in " << c.available;
    }
    HorizontalRuleSegment rule;
    rule.mSize = 2;
    EXPECT_EQ(rule.GetHeight(), 16);
    EXPECT_EQ(rule.GetAscent(), 8);
    // Index 3 lies within the selection from 2 to 4, so the rule adds its text: 79 dashes and a
    // line end.
    rule.mSelIndex = 3;
    ElementSelectionInfo sel{2, 4, 0, 0};
    GUIString out;
    rule.GetSelText(out, sel);
    EXPECT_EQ(out.GetString(), std::string(79, '-') + "\r\n");
}

TEST(HorizontalRuleSegment, PaintsAGrooveOrASolidBar)
{
    SegmentScene scene;
    Canvas canvas(8, 12);
    HorizontalRuleSegment rule;
    // Painted at x 1, a rule 6 wide covers columns 1 to 6 and leaves columns 0 and 7 white. The
    // scan takes one row more on either side of the 3 painted ones to catch a bar that is too
    // tall.
    rule.mWidthSpec = 6;
    rule.mSize = 3;
    rule.SetMaxWidth(8);
    ElementPaintInfo info;
    rule.Paint(canvas.G(), 1, 0, info);
    // Dark on the top and left, light on the right and bottom, from y 7 to 9.
    std::vector<std::string> rows;
    for (int y = 6; y < 11; ++y) {
        std::string row;
        for (int x = 0; x < 8; ++x) {
            const uint32_t p = canvas.Pixel(x, y);
            // An unexpected colour becomes '?', so a mismatch shows up in the printed rows at its
            // exact place.
            row += p == 0xFFFFFF ? '.' : p == 0x848484 ? 'd' : p == 0xD6D6D6 ? 'l' : '?';
        }
        rows.push_back(row);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"........", ".dddddl.", ".d....l.", ".llllll.",
                                              "........"}));

    Canvas solid(8, 12);
    rule.mNoShade = true;
    rule.Paint(solid.G(), 1, 0, info);
    // Two opposite corners are filled, and the pixel below and a pixel to the right stay white,
    // which pins the bar to x 1 to 6 and y 7 to 9.
    EXPECT_EQ(solid.Pixel(1, 7), 0x808080u);
    EXPECT_EQ(solid.Pixel(6, 9), 0x808080u);
    EXPECT_EQ(solid.Pixel(6, 10), 0xFFFFFFu);
    EXPECT_EQ(solid.Pixel(7, 8), 0xFFFFFFu);
}

// The smallest box holding every pixel that is not white: x, y, right and bottom (exclusive).
std::vector<int> InkBox(const Canvas& canvas)
{
    // The start values lie outside any canvas used here, so the first inked pixel replaces all
    // four. A canvas without ink returns them unchanged, and the last bullet check relies on that.
    int x0 = 1 << 20;
    int y0 = 1 << 20;
    int x1 = -1;
    int y1 = -1;
    for (int y = 0; y < canvas.Surface().GetHeight(); ++y)
        for (int x = 0; x < canvas.Surface().GetWidth(); ++x)
            if (canvas.Pixel(x, y) != 0xFFFFFF) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x + 1);
                y1 = std::max(y1, y + 1);
            }
    return {x0, y0, x1, y1};
}

TEST(BulletElement, HangsInTheMarginOrSitsInline)
{
    SegmentScene scene;
    struct Case
    {
        // A positive style hangs in the margin: it takes no width and starts 15 left of the item,
        // at 25. The negated style sits inline, takes 15 and starts at 40. The ink of a disc or
        // square is 5 across, that of a circle 7, while the height is 7 for all of them.
        int style;
        int width;
        std::vector<int> box;
    };
    // Drawn for an item at x 40, y 10.
    const Case cases[] = {
        {BulletStyle_Disc, 0, {25, 11, 30, 16}},     {BulletStyle_Square, 0, {25, 11, 30, 16}},
        {BulletStyle_Circle, 0, {25, 11, 32, 18}},   {-BulletStyle_Disc, 15, {40, 11, 45, 16}},
        {-BulletStyle_Square, 15, {40, 11, 45, 16}},
    };
    for (const Case& c : cases) {
        BulletElement bullet(0x000000, c.style);
        EXPECT_EQ(bullet.GetWidth(), c.width) << c.style;
        EXPECT_EQ(bullet.GetHeight(), 7) << c.style;
        Canvas canvas(60, 30);
        ElementPaintInfo info;
        bullet.Paint(canvas.G(), 40, 10, info);
        EXPECT_EQ(InkBox(canvas), c.box) << c.style;
    }
    // Style 7 paints nothing, so InkBox hands back its start values.
    BulletElement none(0x000000, 7);
    Canvas canvas(60, 30);
    ElementPaintInfo info;
    none.Paint(canvas.G(), 40, 10, info);
    EXPECT_EQ(InkBox(canvas), (std::vector<int>{1 << 20, 1 << 20, -1, -1}));
}

TEST(OrderedListElement, TheLabelEndsTenLeftOfTheItemButStartsAtMostFortyLeft)
{
    SegmentScene scene;
    // The box font: 10 a character, 25 high.
    const std::pair<const char*, int> cases[] = {{"1.", 10}, {"12345", 0}, {"iv.", 0}, {"", 30}};
    // The label should end at 40 - 10 = 30. "1." is 20 wide and starts at 10, and "iv." is 30 wide
    // and starts at 0. "12345" is 50 wide and would start at -20, but the limit of 40 left of the
    // item holds it at 0.
    for (const auto& [label, left] : cases) {
        const SmartPtr<OrderedListElement> number(
            new OrderedListElement(scene.mBox.get(), 0x000000, GUIString(label)));
        // The label takes no width in the line because it is painted in the margin; height and
        // ascent still count.
        EXPECT_EQ(number->GetWidth(), 0);
        EXPECT_EQ(number->GetHeight(), 25);
        EXPECT_EQ(number->GetAscent(), 20);
        Canvas canvas(80, 30);
        ElementPaintInfo info;
        number->Paint(canvas.G(), 40, 2, info);
        // An empty label leaves no ink, so there is no box to compare and its table entry goes
        // unused.
        if (*label == '\0')
            continue;
        const std::vector<int> box = InkBox(canvas);
        EXPECT_EQ(box[0], left) << label;
        EXPECT_EQ(box[1], 2) << label;
    }
}

} // namespace
} // namespace QORAPI
