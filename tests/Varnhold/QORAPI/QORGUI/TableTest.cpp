#include "Table.h"

#include "Button.h"
#include "ComponentLineSegment.h"
#include "HTMLDisplayGen.h"
#include "HTMLFromText.h"
#include "LinkScene.h"
#include "TableElement.h"
#include "ToolkitKeys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace QORAPI {
namespace {

// A table at (10, 10), 300 x 200, in a window; texts in the box font (10 a character, 25 high).
struct TableScene : LinkScene
{
    TableScene()
    {
        mView = new Table();
        mView->AddListener(mLinks.get());
        mWindow->AddComponent(mView.get());
        mView->SetPosSize(10, 10, 300, 200);
        mFlow = new MultiLineElement();
        Deliver();
    }
    SmartPtr<TextLineSegment> Text(const char* text) const { return BoxText(mBox.get(), text); }
    void Show() { mView->SetContents(mFlow.get()); }
    void CtrlC()
    {
        Deliver();
        Key(kInputKeyChar, kCharCopy);
        Deliver();
    }

    SmartPtr<Table> mView;
    SmartPtr<MultiLineElement> mFlow;
};

TEST(Table, DraggingSelectsTextAcrossSegmentsAndCtrlCCopiesIt)
{
    TableScene scene;
    scene.mFlow->AddSegment(scene.Text("hello world").get());
    scene.mFlow->AddSegment(new LineBreakSegment(), SegmentFlag_BreakAfter);
    scene.mFlow->AddSegment(scene.Text("second").get());
    scene.Show();
    scene.mGui.mPlat.mClipboard.reset();
    scene.CtrlC();
    EXPECT_EQ(scene.mGui.mPlat.mClipboard, std::nullopt) << "nothing selected, nothing copied";
    // From between "he" and "llo" on the first line to after "sec" on the second.
    scene.Mouse(kInputMouseMove, 10 + 21, 15);
    scene.Mouse(kInputMouseDown, 10 + 21, 15, 0);
    scene.Mouse(kInputMouseMove, 10 + 31, 10 + 25 + 5);
    scene.Mouse(kInputMouseUp, 10 + 31, 10 + 25 + 5, 0);
    scene.CtrlC();
    EXPECT_EQ(scene.mGui.mPlat.mClipboard, std::optional<std::string>("llo world\r\nsec"));
    // Dragging the end above the start swaps the ends.
    scene.Mouse(kInputMouseMove, 10 + 51, 15);
    scene.Mouse(kInputMouseDown, 10 + 51, 15, 0);
    scene.Mouse(kInputMouseMove, 10 + 11, 15);
    EXPECT_TRUE(scene.mView->mSelStartMoves);
    EXPECT_EQ(scene.mView->GetSelectedText().GetString(), "ello");
}

TEST(Table, FindStrStepsThroughMatchesBothWaysAndSelectsThem)
{
    TableScene scene;
    scene.mFlow->AddSegment(scene.Text("ab AB ab").get());
    scene.Show();
    struct Step
    {
        bool forward;
        bool caseSensitive;
        bool found;
        int startChar;
    };
    const Step steps[] = {
        {true, false, true, 0},  {true, false, true, 3},  {true, false, true, 6},
        {true, false, false, 6}, {false, false, true, 3}, {false, true, true, 0},
        {false, true, false, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.startChar);
        EXPECT_EQ(scene.mView->FindStr(GUIString("ab"), s.forward, s.caseSensitive), s.found);
        EXPECT_EQ(scene.mView->mSelStartChar, s.startChar);
        EXPECT_EQ(scene.mView->mSelEndChar, s.startChar + 2);
    }
}

TEST(Table, FindStrScrollsOnlyWhenTheMatchIsOutsideOrNearAnEdge)
{
    struct Case
    {
        int above; // height of the block above the text
        int offset;
    };
    // The window shows 0 to 200; the content is the block, the text line and 400 below.
    const Case cases[] = {{100, 0}, {190, 190}, {500, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.above);
        TableScene scene;
        scene.mFlow->AddSegment(SegmentScene::Block(10, c.above).get());
        scene.mFlow->AddSegment(scene.Text("needle").get(), SegmentFlag_BreakBefore);
        scene.mFlow->AddSegment(SegmentScene::Block(10, 400).get(), SegmentFlag_BreakBefore);
        scene.Show();
        ASSERT_TRUE(scene.mView->FindStr(GUIString("needle"), true, false));
        EXPECT_EQ(scene.mView->mVertOffset, c.offset);
    }
}

TEST(Table, AnchorsAreFoundWithoutRegardToCaseAndRebuiltOnResize)
{
    TableScene scene;
    scene.mFlow->AddSegment(SegmentScene::Block(10, 300).get());
    scene.mFlow->AddSegment(new AnchorLineSegment(GUIString("Part2")), SegmentFlag_BreakBefore);
    scene.mFlow->AddSegment(SegmentScene::Block(10, 400).get(), SegmentFlag_BreakBefore);
    scene.Show();
    EXPECT_TRUE(scene.mView->GotoAnchor(GUIString("pART2")));
    EXPECT_EQ(scene.mView->mVertOffset, 300);
    EXPECT_FALSE(scene.mView->GotoAnchor(GUIString("Part3")));
    EXPECT_EQ(scene.mView->mVertOffset, 300) << "an unknown anchor does not scroll";
    scene.mView->SetPosSize(10, 10, 200, 150);
    EXPECT_EQ(scene.mView->mAnchors.size(), 1u);
}

TEST(Table, ScrollKeysMoveTheViewAndOtherKeysAreNotTaken)
{
    TableScene scene;
    scene.mFlow->AddSegment(SegmentScene::Block(1000, 2000).get());
    scene.Show();
    struct KeyCase
    {
        int key;
        bool taken;
        int horz, vert;
    };
    const KeyCase cases[] = {{kKeyPageDown, true, 0, 200},
                             {kKeyDown, true, 0, 210},
                             {kKeyRight, true, 10, 210},
                             {kKeyPageUp, true, 10, 10},
                             {'a', false, 10, 10}};
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(scene.mView->KeyDown(c.key), c.taken);
        EXPECT_EQ(scene.mView->mHorzOffset, c.horz);
        EXPECT_EQ(scene.mView->mVertOffset, c.vert);
    }
}

TEST(Table, AClickReachesAnEmbeddedControlInsideATableCell)
{
    TableScene scene;
    const SmartPtr<Button> button(new Button());
    button->SetSize(40, 16);
    button->AddListener(scene.mListener.get());
    const SmartPtr<TableElement> cells(new TableElement());
    cells->StartTraversal();
    cells->NextColumn();
    cells->AddSegment(scene.Text("x").get());
    cells->NextColumn();
    cells->AddSegment(new ComponentLineSegment(button.get()));
    scene.mFlow->AddSegment(cells.get());
    scene.Show();
    ASSERT_EQ(button->GetParent(), scene.mView->mViewport.get());
    // Window point of the button: the table at 10, the second cell's contents at its x.
    const int bx = 10 + button->GetX() + 5;
    const int by = 10 + button->GetY() + 5;
    EXPECT_EQ(scene.mView->FindClickChildAt(bx - 10, by - 10), button.get());
    scene.Click(bx, by);
    EXPECT_EQ(scene.Count(ComponentEvent_ButtonPressed), 1u);
    // A press on the text of the first cell selects instead.
    scene.Mouse(kInputMouseDown, 10 + 3, by, 0);
    EXPECT_GE(scene.mView->mSelStartIndex, 0);
}

TEST(Table, EmbeddedControlsAreDetachedWhenThePageGoesOrTheTableDies)
{
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy);
        TableScene scene;
        const SmartPtr<Button> button(new Button());
        button->SetSize(40, 16);
        scene.mFlow->AddSegment(new ComponentLineSegment(button.get()));
        scene.Show();
        ASSERT_NE(button->GetParent(), nullptr);
        if (destroy) {
            scene.mWindow->RemoveComponent(scene.mView.get());
            scene.mView = nullptr;
        } else {
            scene.mView->SetContents(nullptr);
        }
        EXPECT_EQ(button->GetParent(), nullptr);
    }
}

TEST(Table, ALinkHoversAndActivatesThroughTheTableAndAPressOnItClearsTheSelection)
{
    TableScene scene;
    const SmartPtr<TextLinkParam> link(new TextLinkParam(GUIString("http://a.example"), false));
    scene.mFlow->AddSegment(scene.Text("plain ").get());
    scene.mFlow->AddSegment(new TextLinkLineSegment(link.get(), GUIString("link"), 0x0000FF,
                                                    0xFF0000, scene.mBox.get()));
    scene.Show();
    scene.mView->mSelStartIndex = scene.mView->mSelEndIndex = 1;
    scene.mView->mSelEndChar = 3;
    scene.Click(10 + 65, 15);
    EXPECT_EQ(scene.mView->mSelStartIndex, -1);
    ASSERT_FALSE(scene.mLinks->mEvents.empty());
    bool hovered = false;
    bool activated = false;
    for (const auto& [type, param] : scene.mLinks->mEvents) {
        hovered |= type == ComponentEvent_HyperLinkHover && param == link.get();
        activated |= type == ComponentEvent_HyperLinkActivated && param == link.get();
    }
    EXPECT_TRUE(hovered);
    EXPECT_TRUE(activated);
}

TEST(Table, AComposedMessageOfTheDayShowsBothMessagesWithLiveLinks)
{
    TableScene scene;
    ASSERT_NE(Window::GetDefaultWindow(), nullptr);
    HTMLDisplayGen::SetGlobalDefaultFontFace("Box");
    HTMLDocumentGen page;
    // As the login screen does with its files (flags 14), here from texts.
    page.AddDocParam(GUIString("#System: see www.news.example today"), 12);
    page.AddDocParam(GUIString("<body><b>Game</b> news</body>"), 12);
    page.printf(GUIString("<body leftmargin=0 topmargin=0>%1%<br><br>%2%</body>"));
    HTMLDisplayGen gen;
    gen.Generate(page.GetDocument(), scene.mFlow.get(), scene.mView.get());
    HTMLDisplayGen::SetGlobalDefaultFontFace("Times New Roman");
    scene.Show();
    scene.mView->mSelStartIndex = 0;
    scene.mView->mSelEndIndex = 0x7FFFFFF;
    const std::string text = scene.mView->GetSelectedText().GetString();
    EXPECT_NE(text.find("System: see www.news.example today"), std::string::npos) << text;
    EXPECT_NE(text.find("Game news"), std::string::npos) << text;
    // The link's text starts after "System: see " on the first line.
    LineSegment* link = nullptr;
    for (const SmartPtr<LineElement>& line : scene.mFlow->mLines)
        for (const SmartPtr<LineSegment>& s : line->mSegments)
            if (link == nullptr && dynamic_cast<TextLinkLineSegment*>(s.get()) != nullptr)
                link = s.get();
    ASSERT_NE(link, nullptr);
    scene.Click(10 + link->mX + 2, 10 + link->mY + 2);
    bool activated = false;
    for (const auto& [type, param] : scene.mLinks->mEvents)
        activated |= type == ComponentEvent_HyperLinkActivated && param != nullptr &&
                     param->mTarget.GetString() == "HTTP://www.news.example";
    EXPECT_TRUE(activated);
}

} // namespace
} // namespace QORAPI
