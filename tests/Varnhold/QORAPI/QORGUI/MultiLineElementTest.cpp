#include "MultiLineElement.h"

#include "ComponentLineSegment.h"
#include "SegmentScene.h"
#include "UIGoldenPicture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace QORAPI {
namespace {

// Texts of the box font are 10 pixels a character and 25 high.
bool InkFree(const Canvas& canvas)
{
    for (const uint32_t p : canvas.Pixels())
        if (p != 0xFFFFFF)
            return false;
    return true;
}

struct FlowCase
{
    const char* name;
    std::function<void(SegmentScene&, MultiLineElement&)> fill;
    int width;
    std::string dump;
};

void FloatThenText(SegmentScene& s, MultiLineElement& f)
{
    f.AddSegment(SegmentScene::Block(100, 60).get(), SegmentFlag_FloatLeft);
    f.AddSegment(s.Text("aaaa bbbb cccc dddd eeee ffff gggg hhhh").get());
}

TEST(MultiLineElement, FlowsLayOutToTheirDumpsAtEveryWidth)
{
    const FlowCase cases[] = {
        {"a left float: lines start right of it until a line's top reaches its bottom",
         FloatThenText, 200,
         "flow w=200 h=100 min=100 max=490\n"
         "line top=0 h=25 x=100 w=90\n"
         "  piece x=100 y=0 w=90 sel=2 [0,9)\n"
         "line top=25 h=25 x=100 w=90\n"
         "  piece x=100 y=25 w=90 sel=2 [10,19)\n"
         "line top=50 h=25 x=100 w=90\n"
         "  piece x=100 y=50 w=90 sel=2 [20,29)\n"
         "line top=75 h=25 x=0 w=90\n"
         "  piece x=0 y=75 w=90 sel=2 [30,39)\n"
         "float left x=0 y=0 w=100 h=60\n"
         "  image x=0 y=0 w=100 sel=1\n"},
        {"the same at 300: two lines, the flow as high as the float", FloatThenText, 300,
         "flow w=300 h=60 min=100 max=490\n"
         "line top=0 h=25 x=100 w=190\n"
         "  piece x=100 y=0 w=190 sel=2 [0,19)\n"
         "line top=25 h=25 x=100 w=190\n"
         "  piece x=100 y=25 w=190 sel=2 [20,39)\n"
         "float left x=0 y=0 w=100 h=60\n"
         "  image x=0 y=0 w=100 sel=1\n"},
        {"the same at 500: the text fits whole beside the float", FloatThenText, 500,
         "flow w=500 h=60 min=100 max=490\n"
         "line top=0 h=25 x=100 w=390\n"
         "  text x=100 y=0 w=390 sel=2\n"
         "float left x=0 y=0 w=100 h=60\n"
         "  image x=0 y=0 w=100 sel=1\n"},
        {"a float met while the line holds text goes to the top of the next line",
         [](SegmentScene& s, MultiLineElement& f) {
             f.AddSegment(s.Text("ab").get());
             f.AddSegment(SegmentScene::Block(50, 30).get(), SegmentFlag_FloatLeft);
             f.AddSegment(s.Text("cd").get(), SegmentFlag_BreakBefore);
         },
         200,
         "flow w=200 h=55 min=50 max=70\n"
         "line top=0 h=25 x=0 w=20\n"
         "  text x=0 y=0 w=20 sel=1\n"
         "line top=25 h=25 x=50 w=20\n"
         "  text x=50 y=25 w=20 sel=3\n"
         "float left x=0 y=25 w=50 h=30\n"
         "  image x=0 y=25 w=50 sel=2\n"},
        {"left floats that do not fit side by side: moved left to end at the margin, or at 0",
         [](SegmentScene&, MultiLineElement& f) {
             f.AddSegment(SegmentScene::Block(120, 40).get(), SegmentFlag_FloatLeft);
             f.AddSegment(SegmentScene::Block(120, 40).get(), SegmentFlag_FloatLeft);
             f.AddSegment(SegmentScene::Block(300, 20).get(), SegmentFlag_FloatLeft);
         },
         200,
         "flow w=300 h=40 min=300 max=540\n"
         "line top=0 h=0 x=300 w=0\n"
         "float left x=0 y=0 w=120 h=40\n"
         "  image x=0 y=0 w=120 sel=1\n"
         "float left x=80 y=0 w=120 h=40\n"
         "  image x=80 y=0 w=120 sel=2\n"
         "float left x=0 y=0 w=300 h=20\n"
         "  image x=0 y=0 w=300 sel=3\n"},
        {"a break before on an empty line makes no line; a clear moves below the float",
         [](SegmentScene& s, MultiLineElement& f) {
             f.AddSegment(SegmentScene::Block(40, 60).get(), SegmentFlag_FloatLeft);
             f.AddSegment(s.Text("ab").get(), SegmentFlag_BreakBefore);
             f.AddSegment(s.Text("cd").get(), SegmentFlag_BreakBefore | SegmentFlag_ClearLeft);
         },
         200,
         "flow w=200 h=85 min=40 max=40\n"
         "line top=0 h=25 x=40 w=20\n"
         "  text x=40 y=0 w=20 sel=2\n"
         "line top=60 h=25 x=0 w=20\n"
         "  text x=0 y=60 w=20 sel=3\n"
         "float left x=0 y=0 w=40 h=60\n"
         "  image x=0 y=0 w=40 sel=1\n"},
        {"a clearing break on an empty line still moves the next line below the float",
         [](SegmentScene& s, MultiLineElement& f) {
             f.AddSegment(SegmentScene::Block(40, 60).get(), SegmentFlag_FloatLeft);
             f.AddSegment(s.Text("ab").get(), SegmentFlag_BreakBefore | SegmentFlag_ClearLeft);
         },
         200,
         "flow w=200 h=85 min=40 max=40\n"
         "line top=0 h=0 x=40 w=0\n"
         "line top=60 h=25 x=0 w=20\n"
         "  text x=0 y=60 w=20 sel=2\n"
         "float left x=0 y=0 w=40 h=60\n"
         "  image x=0 y=0 w=40 sel=1\n"},
        {"a right float narrows the line from the right and widens the flow to its width",
         [](SegmentScene& s, MultiLineElement& f) {
             f.AddSegment(SegmentScene::Block(50, 30).get(), SegmentFlag_FloatRight);
             f.AddSegment(s.Text("ab cd").get());
         },
         80,
         "flow w=80 h=50 min=50 max=100\n"
         "line top=0 h=25 x=0 w=20\n"
         "  piece x=0 y=0 w=20 sel=2 [0,2)\n"
         "line top=25 h=25 x=0 w=20\n"
         "  piece x=0 y=25 w=20 sel=2 [3,5)\n"
         "float right x=30 y=0 w=50 h=30\n"
         "  image x=30 y=0 w=50 sel=1\n"},
        {"margins indent the following lines from both edges",
         [](SegmentScene& s, MultiLineElement& f) {
             f.AddSegment(s.Text("ab").get());
             f.AddSegment(SmartPtr<LineSegment>(new MarginLineSegment(30, 20)).get(),
                          SegmentFlag_BreakBefore);
             f.AddSegment(s.Text("cd ef gh").get());
         },
         100,
         "flow w=100 h=75 min=20 max=80\n"
         "line top=0 h=25 x=0 w=20\n"
         "  text x=0 y=0 w=20 sel=1\n"
         "line top=25 h=25 x=30 w=50\n"
         "  piece x=30 y=25 w=50 sel=3 [0,5)\n"
         "line top=50 h=25 x=30 w=20\n"
         "  piece x=30 y=50 w=20 sel=3 [6,8)\n"},
    };
    for (const FlowCase& c : cases) {
        SegmentScene scene;
        const SmartPtr<MultiLineElement> flow(new MultiLineElement());
        c.fill(scene, *flow);
        EXPECT_EQ(SegmentScene::LayOut(*flow, c.width), c.dump) << c.name;
        // A second pass over the same entries lays out the same.
        EXPECT_EQ(SegmentScene::LayOut(*flow, c.width), c.dump) << c.name << " (again)";
    }
}

TEST(MultiLineElement, AlignmentOffsetsFollowTheRoomAndTheWidth)
{
    struct Case
    {
        int align;
        int lineWidth;
        int width;
        int offset;
    };
    const Case cases[] = {
        {SegmentHAlign_Center, 11, 20, 5}, {SegmentHAlign_Center, 10, 21, 5},
        {SegmentHAlign_Center, 10, 20, 5}, {SegmentHAlign_Center, 11, 21, 5},
        {SegmentHAlign_Center, 25, 20, 0}, {SegmentHAlign_Right, 11, 20, 9},
        {SegmentHAlign_Right, 25, 20, 0},  {SegmentHAlign_Left, 11, 20, 0},
    };
    SegmentScene scene;
    for (const Case& c : cases) {
        const SmartPtr<MultiLineElement> flow(new MultiLineElement());
        flow->AddSegment(SmartPtr<LineSegment>(new AlignLineSegment(c.align)).get());
        flow->AddSegment(SegmentScene::Block(c.lineWidth, 10).get());
        flow->SetMaxWidth(c.width);
        ASSERT_EQ(flow->mLines.size(), 1u);
        EXPECT_EQ(flow->mLines[0]->mXOffset, c.offset)
            << "align " << c.align << ", " << c.lineWidth << " in " << c.width;
    }
}

TEST(MultiLineElement, WidthsStayCurrentWhileAppendingAndLayoutKeepsTheLayoutWidth)
{
    SegmentScene scene;
    const SmartPtr<MultiLineElement> flow(new MultiLineElement());
    flow->AddSegment(scene.Text("abc de").get());
    EXPECT_EQ(flow->GetMinWidth(), 30);
    EXPECT_EQ(flow->GetMaxWidth(), 60);
    flow->AddSegment(scene.Text("fghij").get(), SegmentFlag_BreakAfter);
    EXPECT_EQ(flow->GetMinWidth(), 50);
    EXPECT_EQ(flow->GetMaxWidth(), 110);
    flow->AddSegment(scene.Text("k").get());
    EXPECT_EQ(flow->GetMaxWidth(), 110);
    EXPECT_TRUE(!flow->IsLastLineEmpty());

    const SmartPtr<MultiLineElement> narrow(new MultiLineElement());
    narrow->AddSegment(scene.Text("abcde").get());
    narrow->SetMaxWidth(200);
    EXPECT_EQ(narrow->GetWidth(), 200);
    EXPECT_EQ(narrow->GetMaxWidth(), 50);
    EXPECT_EQ(narrow->GetHeight(), 25);
}

TEST(MultiLineElement, HitTestsFindLinesFloatsOrTheFlow)
{
    SegmentScene scene;
    const SmartPtr<MultiLineElement> flow(new MultiLineElement());
    const SmartPtr<ImageLineSegment> left = SegmentScene::Block(40, 60);
    const SmartPtr<ImageLineSegment> right = SegmentScene::Block(30, 20);
    const SmartPtr<TextLineSegment> text = scene.Text("ab");
    flow->AddSegment(left.get(), SegmentFlag_FloatLeft);
    flow->AddSegment(right.get(), SegmentFlag_FloatRight);
    flow->AddSegment(text.get());
    SegmentScene::LayOut(*flow, 200);
    struct Case
    {
        int x;
        int y;
        bool nearest;
        LineSegment* hit;
        int localX;
        int localY;
    };
    const Case cases[] = {
        {45, 5, false, text.get(), 5, 5},      {10, 50, false, left.get(), 10, 50},
        {180, 10, false, right.get(), 10, 10}, {120, 10, false, flow.get(), 120, 10},
        {120, 10, true, text.get(), 80, 10},   {10, 70, false, flow.get(), 10, 70},
    };
    for (const Case& c : cases) {
        int x = c.x;
        int y = c.y;
        EXPECT_EQ(flow->GetSegmentAt(x, y, c.nearest), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(x, c.localX) << c.x << "," << c.y;
        EXPECT_EQ(y, c.localY) << c.x << "," << c.y;
    }
}

TEST(MultiLineElement, FindLineAtAnswersTheLastLineStartingAtOrAboveY)
{
    SegmentScene scene;
    const SmartPtr<MultiLineElement> flow(new MultiLineElement());
    EXPECT_EQ(flow->FindLineAt(10), flow->mLines.end());
    for (int i = 0; i < 3; ++i)
        flow->AddSegment(scene.Text("ab").get(), SegmentFlag_BreakAfter);
    flow->AddSegment(scene.Text("ab").get());
    flow->SetMaxWidth(100);
    ASSERT_EQ(flow->mLines.size(), 4u);
    const std::pair<int, int> cases[] = {{-5, 0}, {0, 0}, {24, 0}, {25, 1}, {74, 2}, {500, 3}};
    for (const auto& [y, line] : cases)
        EXPECT_EQ(flow->FindLineAt(y) - flow->mLines.begin(), line) << y;
}

TEST(MultiLineElement, CopiesWithLineEndsOnlyWhereBreaksStand)
{
    SegmentScene scene;
    const SmartPtr<MultiLineElement> flow(new MultiLineElement());
    flow->AddSegment(scene.Text("one two").get());
    flow->AddSegment(SmartPtr<LineSegment>(new LineBreakSegment()).get(), SegmentFlag_BreakAfter);
    const SmartPtr<HorizontalRuleSegment> rule(new HorizontalRuleSegment());
    flow->AddSegment(rule.get(), SegmentFlag_BreakBefore | SegmentFlag_BreakAfter);
    flow->AddSegment(scene.Text("three").get());
    flow->AddSegment(SmartPtr<LineSegment>(new LineBreakSegment(10)).get(), SegmentFlag_BreakAfter);
    flow->AddSegment(scene.Text("four").get());
    // Laid out narrow: the wrap adds no line ends to the copy.
    SegmentScene::LayOut(*flow, 40);
    struct Case
    {
        ElementSelectionInfo sel;
        std::string copied;
    };
    const std::string dashes = std::string(79, '-') + "\r\n";
    const Case cases[] = {
        {{0, 7, 0, 0}, "one two\r\n" + dashes + "three\r\n\r\nfour"},
        {{1, 4, 2, 3}, "e two\r\n" + dashes + "thr"},
        {{4, 6, 2, 2}, "ree\r\n\r\nfo"},
        {{3, 3, 0, 1}, dashes},
    };
    for (const Case& c : cases) {
        GUIString out;
        ElementSelectionInfo sel = c.sel;
        flow->GetSelText(out, sel);
        EXPECT_EQ(out.GetString(), c.copied) << sel.mStartIndex << "-" << sel.mEndIndex;
    }
}

TEST(MultiLineElement, PaintsOnlyTheLinesTheClipShows)
{
    SegmentScene scene;
    const SmartPtr<MultiLineElement> flow(new MultiLineElement());
    for (int i = 0; i < 40; ++i)
        flow->AddSegment(scene.Text("ab").get(), SegmentFlag_BreakAfter);
    SegmentScene::LayOut(*flow, 100);
    Canvas canvas(40, 60);
    ElementPaintInfo info;
    info.mClipX = 0;
    info.mClipY = 0;
    info.mClipWidth = 40;
    info.mClipHeight = 30;
    // Moved up by 500, lines 20 and 21 (tops 500 and 525) meet the clip; line 22 would land at
    // 50 if it were painted.
    flow->Paint(canvas.G(), 0, -500, info);
    EXPECT_EQ(canvas.Pixel(5, 0), 0x000000u);
    EXPECT_EQ(canvas.Pixel(5, 49), 0x000000u);
    EXPECT_EQ(canvas.Pixel(5, 55), 0xFFFFFFu);
    Canvas none(40, 60);
    info.mClipY = 2000;
    flow->Paint(none.G(), 0, 0, info);
    EXPECT_EQ(InkFree(none), true);
}

TEST(MultiLineElement, AFlowWithAFloatACentredLineALinkARuleBulletsAndASelectionMatchesItsGolden)
{
    SegmentScene scene;
    Font* const box = scene.mBox.get();
    const SmartPtr<RawImage32> picture(new RawImage32(30, 40));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 30; ++x)
            picture->SetPixel(x, y, (x + y) % 8 < 4 ? 0xFF3060C0 : 0xFFC0D0F0);
    const SmartPtr<ImageLineSegment> image(new ImageLineSegment(picture.get()));
    image->mHSpace = 2;
    image->mBorder = 1;
    image->mBorderColor = 0x000000;
    const SmartPtr<TextLinkParam> param(new TextLinkParam(GUIString("next.html"), false));
    const SmartPtr<MultiLineElement> flow(new MultiLineElement());
    flow->AddSegment(image.get(), SegmentFlag_FloatLeft);
    flow->AddSegment(scene.Text("ab ", 0x000000).get());
    flow->AddSegment(SmartPtr<LineSegment>(new TextLinkLineSegment(param.get(), GUIString("go"),
                                                                   0x0000C0, 0xC00000, box))
                         .get());
    flow->AddSegment(SmartPtr<LineSegment>(new AlignLineSegment(SegmentHAlign_Center)).get(),
                     SegmentFlag_BreakBefore);
    flow->AddSegment(scene.Text("mid", 0x008000).get(), SegmentFlag_BreakAfter);
    flow->AddSegment(SmartPtr<LineSegment>(new AlignLineSegment(SegmentHAlign_Left)).get());
    const SmartPtr<HorizontalRuleSegment> rule(new HorizontalRuleSegment());
    rule->mWidthSpec = -50;
    rule->mSize = 2;
    flow->AddSegment(rule.get(),
                     SegmentFlag_BreakBefore | SegmentFlag_BreakAfter | SegmentFlag_ClearLeft);
    flow->AddSegment(SmartPtr<LineSegment>(new MarginLineSegment(30, 0)).get());
    for (const char* item : {"one", "two"}) {
        flow->AddSegment(SmartPtr<LineSegment>(new BulletElement(0x800000, BulletStyle_Disc)).get(),
                         SegmentFlag_BreakBefore);
        flow->AddSegment(scene.Text(item, 0x000000).get());
    }
    SegmentScene::LayOut(*flow, 160);
    Canvas canvas(160, 170);
    // Selected text in yellow: the box font fills its whole cell, which would hide white text.
    canvas.mScheme->mColors[8] = 0xE0E000;
    ElementPaintInfo info;
    info.mClipX = 0;
    info.mClipY = 0;
    info.mClipWidth = 160;
    info.mClipHeight = 170;
    // From the second character of "ab " to the second of "mid".
    info.mSelStartIndex = 2;
    info.mSelStartChar = 1;
    info.mSelEndIndex = 5;
    info.mSelEndChar = 2;
    flow->Paint(canvas.G(), 0, 0, info);
    UICompareWithGoldenStrict(canvas.Pixels(), 160, 170, "segment_flow_160x170.png");
}

} // namespace
} // namespace QORAPI
