/*
 * Checks the behaviour that line segments share: numbering for the selection, whole and partial
 * selection, copied text, anchor registration and the stippled highlight. Much of it runs through
 * static members of LineSegment, namely the counter, the component in charge and the stipple
 * image. The tests therefore set these themselves, or check that a guard restores them, so that
 * one test does not depend on another.
 */
#include "LineSegment.h"

#include "Component.h"
#include "ScrollArea.h"
#include "SegmentScene.h"

#include <gtest/gtest.h>

namespace QORAPI {
namespace {

TEST(LineSegment, NumbersATreeDepthFirstWithContainersBeforeTheirContents)
{
    SegmentScene scene;
    const SmartPtr<MultiLineElement> outer(new MultiLineElement());
    const SmartPtr<MultiLineElement> inner(new MultiLineElement());
    const SmartPtr<TextLineSegment> first = scene.Text("ab");
    const SmartPtr<TextLineSegment> nested = scene.Text("cd");
    const SmartPtr<MultiLineElement> empty(new MultiLineElement());
    inner->AddSegment(nested.get());
    outer->AddSegment(first.get());
    outer->AddSegment(inner.get());
    outer->AddSegment(empty.get());
    // A leftover count; the outer element still gets 0, which shows that Number starts afresh.
    LineSegment::mCounter = 17;
    SegmentContextGuard::Number(outer.get());
    EXPECT_EQ(outer->mSelIndex, 0);
    EXPECT_EQ(first->mSelIndex, 1);
    EXPECT_EQ(inner->mSelIndex, 2);
    EXPECT_EQ(nested->mSelIndex, 3);
    EXPECT_EQ(empty->mSelIndex, 4);
    // A container ends at the index of its last content, and an empty one at its own index.
    EXPECT_EQ(inner->GetEndSelIndex(), 3);
    EXPECT_EQ(empty->GetEndSelIndex(), 4);
    EXPECT_EQ(outer->GetEndSelIndex(), 4);
    // Five segments were numbered 0 to 4, and the counter is left at the next free index.
    EXPECT_EQ(LineSegment::mCounter, 5);
}

TEST(LineSegment, TheGuardSetsTheComponentInChargeAndPutsTheOldOneBack)
{
    Component* const before = LineSegment::mTableContext;
    Component outer;
    Component inner;
    {
        // The guards nest by scope, so each destructor has to restore the component that was in
        // charge when its guard was made, not null.
        SegmentContextGuard a(&outer);
        EXPECT_EQ(LineSegment::mTableContext, &outer);
        {
            SegmentContextGuard b(&inner);
            EXPECT_EQ(LineSegment::mTableContext, &inner);
        }
        EXPECT_EQ(LineSegment::mTableContext, &outer);
    }
    EXPECT_EQ(LineSegment::mTableContext, before);
}

TEST(LineSegment, ANonTextSegmentIsSelectedAsOneCharacter)
{
    struct Case
    {
        int startIndex;
        int startChar;
        int endIndex;
        int endChar;
        bool selected;
    };
    // The segment has index 5.
    const Case cases[] = {
        {5, 0, 9, 0, true}, {5, 1, 9, 0, false}, {2, 3, 5, 1, true},  {2, 3, 5, 0, false},
        {5, 0, 5, 1, true}, {6, 0, 9, 0, false}, {1, 0, 4, 9, false}, {-1, 0, -1, 0, false},
    };
    LineSegment segment;
    segment.mSelIndex = 5;
    // The segment's single character lies between character positions 0 and 1. A selection
    // starting at 5:1 begins behind it and one ending at 5:0 stops before it, so neither takes it,
    // whereas 2:3 to 5:1 does. With -1 at both ends nothing is selected.
    for (const Case& c : cases) {
        ElementPaintInfo info;
        info.mSelStartIndex = c.startIndex;
        info.mSelStartChar = c.startChar;
        info.mSelEndIndex = c.endIndex;
        info.mSelEndChar = c.endChar;
        EXPECT_EQ(segment.IsWhollySelected(info), c.selected)
            << c.startIndex << ":" << c.startChar << "-" << c.endIndex << ":" << c.endChar;
    }
}

TEST(LineSegment, ABoxCountsAsOneCharacterSplitAtItsMiddle)
{
    SegmentScene scene;
    const SmartPtr<ImageLineSegment> image = SegmentScene::Block(9, 4);
    // The middle of a width of 9 is 4 in whole pixels, so x 3 is before the character and x 4
    // already behind it. Points beyond the right edge stay at 1.
    EXPECT_EQ(image->GetSelChar(3, 0), 0);
    EXPECT_EQ(image->GetSelChar(4, 0), 1);
    EXPECT_EQ(image->GetSelChar(50, 0), 1);
}

TEST(LineSegment, LineBreaksCopyAsOneOrTwoLineEnds)
{
    // Only a positive height adds the second line end; zero and negative heights copy as one.
    const std::pair<int, const char*> cases[] = {{0, "\r\n"}, {20, "\r\n\r\n"}, {-3, "\r\n"}};
    for (const auto& [height, copied] : cases) {
        LineBreakSegment brk(height);
        brk.mSelIndex = 2;
        ElementSelectionInfo inside{1, 3, 0, 0};
        GUIString out;
        brk.GetSelText(out, inside);
        EXPECT_EQ(out.GetString(), copied) << height;
        // Index 2 lies before a selection that starts at 3, so nothing is copied.
        ElementSelectionInfo outside{3, 4, 0, 0};
        GUIString none;
        brk.GetSelText(none, outside);
        EXPECT_TRUE(none.empty());
    }
}

// A component that records the anchors registered with it.
class AnchorRecorder : public Container, public SegmentAnchorHost
{
public:
    void AddAnchor(const GUIString& name, const int x, const int y) override
    {
        mAnchors.push_back(name.GetString() + "@" + std::to_string(x) + "," + std::to_string(y));
    }
    std::vector<std::string> mAnchors;
};

TEST(LineSegment, AnchorsRegisterWithTheComponentOwningTheViewport)
{
    SegmentScene scene;
    const SmartPtr<AnchorRecorder> table(new AnchorRecorder());
    const SmartPtr<ScrollArea> area(new ScrollArea());
    const SmartPtr<ScrollAreaViewport> viewport(new ScrollAreaViewport(area.get()));
    // This makes the recorder the viewport's parent, which is how the anchor reaches it.
    table->AddChild(viewport.get());
    const SmartPtr<MultiLineElement> flow(new MultiLineElement());
    const SmartPtr<AnchorLineSegment> anchor(new AnchorLineSegment(GUIString("top")));
    flow->AddSegment(scene.Text("ab").get());
    flow->AddSegment(anchor.get());
    flow->SetMaxWidth(100);
    // Without a viewport there is no component to register with, so the recorder stays empty.
    flow->SetViewport(nullptr, 0, 0);
    EXPECT_TRUE(table->mAnchors.empty());
    flow->SetViewport(viewport.get(), 0, 10);
    // x is the width of the text before the anchor, and y the position given to SetViewport.
    EXPECT_EQ(table->mAnchors, (std::vector<std::string>{"top@20,10"}));
    // A top-placed marker of no height leaves the line's ascent alone.
    EXPECT_EQ(flow->mLines[0]->mAscent, 20);
}

TEST(LineSegment, TheStippleIsMadeOnceAndTiledOverTheBox)
{
    SegmentScene scene;
    Canvas canvas(260, 120);
    // The image is static and may be left from earlier drawing; clearing it makes the first call
    // below create it.
    LineSegment::mSelectImageMask = nullptr;
    const SmartPtr<ImageLineSegment> wide = SegmentScene::Block(230, 110);
    wide->DrawSelection2(canvas.G(), 10, 5);
    Image* const made = LineSegment::mSelectImageMask.get();
    ASSERT_NE(made, nullptr);
    wide->DrawSelection2(canvas.G(), 10, 5);
    EXPECT_EQ(LineSegment::mSelectImageMask.get(), made);
    // A one-pixel checkerboard of dark blue from the box's corner to its far corner, nothing
    // outside it and the clip put back.
    struct Probe
    {
        int x;
        int y;
        uint32_t color;
    };
    const Probe probes[] = {{10, 5, 0xFFFFFF},    {11, 5, 0x000080},    {10, 6, 0x000080},
                            {239, 114, 0xFFFFFF}, {238, 114, 0x000080}, {150, 101, 0xFFFFFF},
                            {151, 101, 0x000080}, {240, 50, 0xFFFFFF},  {120, 115, 0xFFFFFF},
                            {9, 6, 0xFFFFFF}};
    // Pixels whose distances from the corner (10, 5) add up to an even number stay white: (239,
    // 114) gives 229 + 109 = 338, and its left neighbour with 337 is dark. The box ends before x
    // 240 and y 115. Drawing twice must hit the same pixels, or the white ones would be filled.
    for (const Probe& p : probes)
        EXPECT_EQ(canvas.Pixel(p.x, p.y), p.color) << p.x << "," << p.y;
    EXPECT_EQ(canvas.G().GetClipDepth(), 0u);
    LineSegment::mSelectImageMask = nullptr;
}

} // namespace
} // namespace QORAPI
