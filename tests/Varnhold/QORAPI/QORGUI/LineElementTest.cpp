/*
 * Checks how a LineElement measures its segments, places them, finds them under a point and paints
 * their selection. Fonts with fixed metrics and blocks of known size make the positions computable
 * by hand. Build runs a LineBuilder over a list of segments, and the tests then read the finished
 * line. Selection indexes come from the static counter LineSegment::mCounter, so a test sets it
 * before numbering.
 */
#include "LineElement.h"

#include "SegmentScene.h"

#include <gtest/gtest.h>

namespace QORAPI {
namespace {

// Text metrics of 10 high with the baseline 8 below the top, every character 6 wide.
class SmallFont : public Font
{
public:
    SmallFont() : Font(nullptr, FontDescriptor()) {}
    int GetCharacterWidth(int) override { return 6; }
    int GetStringWidth(const GUIString&, unsigned short, const unsigned short count) override
    {
        return 6 * count;
    }
    int GetHeight() override { return 10; }
    int GetAscent() override { return 8; }
    int GetDescent() override { return 2; }
};

// Changes only the vertical metrics, so a text in either font has the same width and just the
// baseline differs.
class BigFont : public SmallFont
{
public:
    int GetHeight() override { return 20; }
    int GetAscent() override { return 16; }
};

// Segments can be added only between StartBuild and FinishBuild; the tests read the line's metrics
// after FinishBuild. The callers hold the segments in their own SmartPtrs, so they can inspect
// them afterwards.
SmartPtr<LineElement> Build(const std::vector<LineSegment*>& segments)
{
    const SmartPtr<LineElement> line(new LineElement());
    LineBuilder builder;
    builder.StartBuild(line.get());
    for (LineSegment* const s : segments)
        builder.AddSegment(s);
    builder.FinishBuild();
    return line;
}

TEST(LineElement, SegmentsShareABaselineAndTopPlacedOnesOnlyTheHeight)
{
    const SmartPtr<Font> small(new SmallFont());
    const SmartPtr<Font> big(new BigFont());
    const SmartPtr<TextLineSegment> text(new TextLineSegment(GUIString("ab"), 0, small.get()));
    const SmartPtr<TextLineSegment> tall(new TextLineSegment(GUIString("ab"), 0, big.get()));
    const SmartPtr<ImageLineSegment> middle = SegmentScene::Block(4, 30);
    middle->mVAlign = SegmentVAlign_Middle;
    const SmartPtr<ImageLineSegment> top = SegmentScene::Block(4, 50);
    top->mVAlign = SegmentVAlign_Top;
    const SmartPtr<AnchorLineSegment> anchor(new AnchorLineSegment(GUIString("a")));
    const SmartPtr<LineBreakSegment> brk(new LineBreakSegment(20));
    struct Case
    {
        const char* name;
        std::vector<LineSegment*> segments;
        int ascent;
        int height;
        int width;
        std::vector<int> tops;
    };
    // The middle image puts half of its 30 above the baseline, giving ascent 15, and the text's
    // top lands at 15 - 8 = 7. The top image leaves the text's ascent of 8 alone and only raises
    // the height to 50.
    const Case cases[] = {
        {"a text and a middle image", {text.get(), middle.get()}, 15, 30, 16, {7, 0}},
        {"an anchor and a taller text", {anchor.get(), tall.get()}, 16, 20, 12, {0, 0}},
        {"a line break alone", {brk.get()}, 20, 20, 0, {0}},
        {"a top image taller than the rest", {text.get(), top.get()}, 8, 50, 16, {0, 0}},
    };
    for (const Case& c : cases) {
        const SmartPtr<LineElement> line = Build(c.segments);
        EXPECT_EQ(line->GetAscent(), c.ascent) << c.name;
        EXPECT_EQ(line->GetHeight(), c.height) << c.name;
        EXPECT_EQ(line->GetWidth(), c.width) << c.name;
        line->mXOffset = 3;
        // Segments are shared between the cases, so their mX and mY are meaningful only after this
        // call has placed them for the current line.
        line->SetViewport(nullptr, 100, 200);
        // The viewport position 100 plus the line's own offset 3.
        int left = 103;
        for (size_t i = 0; i < c.segments.size(); ++i) {
            EXPECT_EQ(c.segments[i]->mY, 200 + c.tops[i]) << c.name << " #" << i;
            EXPECT_EQ(c.segments[i]->mX, left) << c.name << " #" << i;
            left += c.segments[i]->GetWidth();
        }
    }
}

TEST(LineElement, HitTestsAnswerTheSegmentOrTheLine)
{
    const SmartPtr<Font> small(new SmallFont());
    const SmartPtr<TextLineSegment> text(new TextLineSegment(GUIString("ab"), 0, small.get()));
    const SmartPtr<ImageLineSegment> tall = SegmentScene::Block(10, 40);
    const SmartPtr<LineElement> line = Build({text.get(), tall.get()});
    line->mXOffset = 5;
    // The text (12 wide) stands 32 below the top, on the image's baseline.
    struct Case
    {
        int x;
        int y;
        bool nearest;
        LineSegment* hit;
        int localX;
        int localY;
    };
    // The text covers x 5 to 17 and y 32 to 42, the image starts at x 17. Point (8, 5) is above
    // the text: an exact test answers the line, while the nearest one answers the text with y 5 -
    // 32 = -27. At x 17 the text still wins, with local x 12.
    const Case cases[] = {
        {2, 35, false, line.get(), 2, 35},  {8, 35, false, text.get(), 3, 3},
        {8, 5, false, line.get(), 8, 5},    {8, 5, true, text.get(), 3, -27},
        {17, 35, false, text.get(), 12, 3}, {18, 1, false, tall.get(), 1, 1},
        {40, 1, false, line.get(), 40, 1},  {40, 1, true, tall.get(), 23, 1},
    };
    for (const Case& c : cases) {
        int x = c.x;
        int y = c.y;
        // x and y go in relative to the line and come back relative to the segment that was hit;
        // if the line itself is the answer they stay as they were.
        EXPECT_EQ(line->GetSegmentAt(x, y, c.nearest), c.hit) << c.x << "," << c.y << c.nearest;
        EXPECT_EQ(x, c.localX) << c.x << "," << c.y << c.nearest;
        EXPECT_EQ(y, c.localY) << c.x << "," << c.y << c.nearest;
    }
}

TEST(LineElement, AnEmptyLineEndsAtItsOwnIndexAndAGluedGroupKeepsTheRow)
{
    const SmartPtr<LineElement> empty(new LineElement());
    LineSegment::mCounter = 7;
    empty->SetSelIndex();
    EXPECT_EQ(empty->GetEndSelIndex(), 7);

    // A glued group inside a line highlights with the line's row, not its own.
    SegmentScene scene;
    Canvas canvas(60, 40);
    const SmartPtr<TextLineSegment> word = scene.Text("ab");
    const SmartPtr<LineElement> glued = Build({word.get()});
    glued->mGlued = true;
    const SmartPtr<ImageLineSegment> tall = SegmentScene::Block(10, 40);
    const SmartPtr<LineElement> line = Build({glued.get(), tall.get()});
    LineSegment::mCounter = 0;
    line->SetSelIndex();
    EXPECT_EQ(word->mSelIndex, 2);
    EXPECT_EQ(line->GetEndSelIndex(), 3);
    ElementPaintInfo info;
    info.mSelStartIndex = 0;
    info.mSelEndIndex = 9;
    info.mSelEndChar = 1;
    // A value outside the canvas, so a group that left its own row top behind would show up after
    // painting.
    info.mSelTop = -100;
    line->Paint(canvas.G(), 0, 0, info);
    EXPECT_EQ(info.mSelTop, -100);
    const uint32_t highlight = canvas.G().GetStandardColor(7) & 0xFFFFFF;
    // The word's box sits 15 below the top; the highlight above it spans the line's full row.
    EXPECT_EQ(canvas.Pixel(5, 2), highlight);
}

} // namespace
} // namespace QORAPI
