#include "TextLineSegment.h"

#include "LinkScene.h"
#include "SegmentScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace QORAPI {
namespace {

TEST(TextLineSegment, WrapsOnlyAtSpacesAsTheLayoutAsks)
{
    struct Case
    {
        const char* name;
        std::function<void(SegmentScene&, MultiLineElement&)> fill;
        int width;
        std::string dump;
    };
    const Case cases[] = {
        {"a first word that does not fit the room left moves the whole text to a new line",
         [](SegmentScene& s, MultiLineElement& f) {
             f.AddSegment(s.Text("abcdefghi").get());
             f.AddSegment(s.Text("jk lm").get());
         },
         100,
         "flow w=100 h=50 min=90 max=140\n"
         "line top=0 h=25 x=0 w=90\n"
         "  text x=0 y=0 w=90 sel=1\n"
         "line top=25 h=25 x=0 w=50\n"
         "  piece x=0 y=25 w=50 sel=2 [0,5)\n"},
        {"a word twice the line stands alone on its own line and overflows",
         [](SegmentScene& s, MultiLineElement& f) {
             f.AddSegment(s.Text("ab cccccccccccccccccccc").get());
         },
         100,
         "flow w=200 h=50 min=200 max=230\n"
         "line top=0 h=25 x=0 w=20\n"
         "  piece x=0 y=0 w=20 sel=1 [0,2)\n"
         "line top=25 h=25 x=0 w=200\n"
         "  piece x=0 y=25 w=200 sel=1 [3,23)\n"},
        {"one word wider than an empty line stays whole on it",
         [](SegmentScene& s, MultiLineElement& f) { f.AddSegment(s.Text("cccccccccccc").get()); },
         100,
         "flow w=120 h=25 min=120 max=120\n"
         "line top=0 h=25 x=0 w=120\n"
         "  piece x=0 y=0 w=120 sel=1 [0,12)\n"},
        {"spaces before the break stay in the earlier piece; the one at the break goes",
         [](SegmentScene& s, MultiLineElement& f) { f.AddSegment(s.Text("ab  cd").get()); }, 30,
         "flow w=30 h=50 min=20 max=60\n"
         "line top=0 h=25 x=0 w=30\n"
         "  piece x=0 y=0 w=30 sel=1 [0,3)\n"
         "line top=25 h=25 x=0 w=20\n"
         "  piece x=0 y=25 w=20 sel=1 [4,6)\n"},
        {"a link made of one blank takes no room",
         [](SegmentScene& s, MultiLineElement& f) {
             const SmartPtr<TextLinkParam> p(new TextLinkParam(GUIString("a.html"), false));
             f.AddSegment(s.Text("ab").get());
             f.AddSegment(
                 SmartPtr<LineSegment>(
                     new TextLinkLineSegment(p.get(), GUIString(" "), 0xFF, 0xFF0000, s.mBox.get()))
                     .get());
             f.AddSegment(s.Text("cd").get());
         },
         100,
         "flow w=100 h=25 min=20 max=40\n"
         "line top=0 h=25 x=0 w=40\n"
         "  text x=0 y=0 w=20 sel=1\n"
         "  link x=20 y=0 w=0 sel=2\n"
         "  text x=20 y=0 w=20 sel=3\n"},
    };
    for (const Case& c : cases) {
        SegmentScene scene;
        const SmartPtr<MultiLineElement> flow(new MultiLineElement());
        c.fill(scene, *flow);
        EXPECT_EQ(SegmentScene::LayOut(*flow, c.width), c.dump) << c.name;
    }
}

TEST(TextLineSegment, MeasuresWordsAndFindsCharactersByTheirMiddles)
{
    SegmentScene scene;
    EXPECT_EQ(scene.Text("ab cdefg")->GetMinWidth(), 50);
    EXPECT_EQ(scene.Text("ab cdefg")->GetFirstWrapWidth(), 20);
    EXPECT_EQ(scene.Text("   ")->GetMinWidth(), 0);

    const SmartPtr<TextLineSegment> text = scene.Text("abc");
    const std::pair<int, int> whole[] = {{-3, 0}, {0, 0},  {5, 0},  {6, 1},
                                         {15, 1}, {16, 2}, {26, 3}, {100, 3}};
    for (const auto& [x, at] : whole)
        EXPECT_EQ(text->GetSelChar(x, 0), at) << x;
    TextPieceLineSegment piece(text.get(), 1, 3, 20);
    const std::pair<int, int> part[] = {{0, 1}, {6, 2}, {16, 3}, {40, 3}};
    for (const auto& [x, at] : part)
        EXPECT_EQ(piece.GetSelChar(x, 0), at) << x;

    text->mSelIndex = 4;
    text->SetViewport(nullptr, 100, 30);
    int x = 0;
    int y = 0;
    EXPECT_TRUE(text->GetSelCharPos(x, y, 4, 2));
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 30);
    EXPECT_FALSE(text->GetSelCharPos(x, y, 4, 4));
    EXPECT_FALSE(text->GetSelCharPos(x, y, 3, 1));
}

TEST(TextLineSegment, CopiesTheSelectedCharactersOfItsText)
{
    SegmentScene scene;
    const SmartPtr<TextLineSegment> text = scene.Text("hello");
    text->mSelIndex = 1;
    struct Case
    {
        ElementSelectionInfo sel;
        const char* copied;
    };
    const Case cases[] = {
        {{1, 1, 1, 3}, "el"}, {{0, 2, 0, 0}, "hello"}, {{1, 3, 2, 0}, "llo"},
        {{0, 1, 4, 2}, "he"}, {{2, 3, 0, 5}, ""},      {{1, 1, 3, 3}, ""},
    };
    for (const Case& c : cases) {
        GUIString out("<");
        ElementSelectionInfo sel = c.sel;
        text->GetSelText(out, sel);
        EXPECT_EQ(out.GetString(), std::string("<") + c.copied)
            << sel.mStartIndex << ":" << sel.mStartChar << "-" << sel.mEndIndex << ":"
            << sel.mEndChar;
    }
}

TEST(TextLineSegment, PaintsASelectionThatStartsInsideIt)
{
    SegmentScene scene;
    Canvas canvas(80, 30);
    const SmartPtr<TextLineSegment> text = scene.Text("abcdef", 0xC00000);
    text->mSelIndex = 1;
    ElementPaintInfo info;
    info.mSelStartIndex = 1;
    info.mSelStartChar = 3;
    info.mSelEndIndex = 2;
    info.mSelEndChar = 1;
    info.mSelTop = 0;
    info.mSelHeight = 30;
    text->Paint(canvas.G(), 0, 0, info);
    const uint32_t highlight = canvas.G().GetStandardColor(7) & 0xFFFFFF;
    const uint32_t selectedText = canvas.G().GetStandardColor(8) & 0xFFFFFF;
    ASSERT_NE(highlight, selectedText);
    struct Probe
    {
        int x;
        int y;
        uint32_t color;
    };
    // The box font fills each character's cell 25 high; the highlight runs the row's 30.
    const Probe probes[] = {{0, 0, 0xC00000},       {29, 24, 0xC00000},  {30, 0, selectedText},
                            {59, 24, selectedText}, {30, 27, highlight}, {59, 29, highlight},
                            {10, 27, 0xFFFFFF},     {60, 10, 0xFFFFFF}};
    for (const Probe& p : probes)
        EXPECT_EQ(canvas.Pixel(p.x, p.y), p.color) << p.x << "," << p.y;
}

TEST(TextPieceLineSegment, PiecesPaintTheSelectionOfTheirSourcesCharacters)
{
    SegmentScene scene;
    const SmartPtr<MultiLineElement> flow(new MultiLineElement());
    flow->AddSegment(scene.Text("aa bb", 0xC00000).get());
    SegmentScene::LayOut(*flow, 30);
    ASSERT_EQ(flow->mLines.size(), 2u);
    Canvas canvas(30, 50);
    canvas.mScheme->mColors[8] = 0xE0E000;
    ElementPaintInfo info;
    // Characters 1 to 3 of the source: the second "a", the space dropped at the break and the
    // first "b".
    info.mSelStartIndex = info.mSelEndIndex = 1;
    info.mSelStartChar = 1;
    info.mSelEndChar = 4;
    flow->Paint(canvas.G(), 0, 0, info);
    struct Probe
    {
        int x;
        int y;
        uint32_t color;
    };
    const Probe probes[] = {{5, 5, 0xC00000},  {15, 5, 0xE0E000},  {25, 5, 0xFFFFFF},
                            {5, 30, 0xE0E000}, {15, 30, 0xC00000}, {25, 30, 0xFFFFFF}};
    for (const Probe& p : probes)
        EXPECT_EQ(canvas.Pixel(p.x, p.y), p.color) << p.x << "," << p.y;
}

TEST(TextLineSegment, AMatchNeverContinuesAcrossALineBreak)
{
    SegmentScene scene;
    for (const uint16_t flag : {uint16_t{0}, uint16_t{SegmentFlag_BreakBefore}}) {
        const SmartPtr<MultiLineElement> flow(new MultiLineElement());
        flow->AddSegment(scene.Text("xxab").get());
        flow->AddSegment(scene.Text("cd").get(), flag);
        SegmentScene::LayOut(*flow, 1000);
        ElementFindInfo find;
        find.mStartIndex = 0;
        find.mEndIndex = 10;
        find.mEndChar = 10;
        find.mFindStr = GUIString("abcd");
        find.mCaseSensitive = true;
        EXPECT_EQ(flow->FindStr(find), flag == 0) << flag;
    }
}

// A flow of texts numbered from 1 in order, laid out wide and positioned at (0, 0).
SmartPtr<MultiLineElement> FlowOf(SegmentScene& scene, const std::vector<const char*>& texts)
{
    const SmartPtr<MultiLineElement> flow(new MultiLineElement());
    for (const char* t : texts)
        flow->AddSegment(scene.Text(t).get());
    SegmentScene::LayOut(*flow, 1000);
    return flow;
}

ElementFindInfo Find(const char* what, const bool backwards, const bool caseSensitive = true)
{
    ElementFindInfo find;
    find.mStartIndex = 0;
    find.mEndIndex = 1000;
    find.mStartChar = 0;
    find.mEndChar = 1000;
    find.mFindStr = GUIString(what);
    find.mBackwards = backwards;
    find.mCaseSensitive = caseSensitive;
    return find;
}

TEST(TextLineSegment, SearchesForwardsBackwardsAndAcrossSegments)
{
    SegmentScene scene;
    struct Case
    {
        const char* name;
        std::vector<const char*> texts;
        const char* what;
        bool backwards;
        bool caseSensitive;
        bool found;
        int startIndex;
        int startChar;
        int matchX;
    };
    const Case cases[] = {
        {"forwards: the first of three", {"ab xab", " yab"}, "ab", false, true, true, 1, 0, 0},
        {"backwards: the last of three", {"ab xab", " yab"}, "ab", true, true, true, 2, 2, 80},
        {"case-insensitive", {"xx ab"}, "AB", false, false, true, 1, 3, 30},
        {"case-sensitive misses", {"xx ab"}, "AB", false, true, false, -1, 0, 0},
        {"split over two segments", {"xxabc", "dyy"}, "abcd", false, true, true, 1, 2, 20},
        {"backwards, the last match split", {"abcd ab", "cd"}, "abcd", true, true, true, 1, 5, 50},
        {"a partial match at the end finds nothing",
         {"xxabc"},
         "abcd",
         false,
         true,
         false,
         -1,
         0,
         0},
    };
    for (const Case& c : cases) {
        const SmartPtr<MultiLineElement> flow = FlowOf(scene, c.texts);
        ElementFindInfo find = Find(c.what, c.backwards, c.caseSensitive);
        ASSERT_EQ(flow->FindStr(find), c.found) << c.name;
        if (!c.found) {
            EXPECT_EQ(find.mStartIndex, -1) << c.name;
            continue;
        }
        EXPECT_EQ(find.mMatchStartIndex, c.startIndex) << c.name;
        EXPECT_EQ(find.mMatchStartChar, c.startChar) << c.name;
        EXPECT_EQ(find.mMatchX, c.matchX) << c.name;
        EXPECT_EQ(find.mMatched, static_cast<int>(std::string(c.what).size())) << c.name;
    }
}

TEST(TextLineSegment, APartialMatchEndingOneSegmentIsCompletedInTheNext)
{
    SegmentScene scene;
    const SmartPtr<MultiLineElement> flow = FlowOf(scene, {"xxabc", "dyy"});
    auto it = flow->mSegmentList.begin();
    LineSegment* const first = it->mSegment.get();
    LineSegment* const second = (++it)->mSegment.get();
    ElementFindInfo find = Find("abcd", false);
    EXPECT_FALSE(first->FindStr(find));
    EXPECT_EQ(find.mMatched, 3);
    EXPECT_EQ(find.mMatchStartIndex, 1);
    EXPECT_EQ(find.mMatchStartChar, 2);
    EXPECT_TRUE(second->FindStr(find));
    EXPECT_EQ(find.mMatched, 4);
    EXPECT_EQ(find.mMatchEndIndex, 2);
    EXPECT_EQ(find.mMatchEndChar, 1);
}

TEST(TextLinkLineSegment, OnlyAReleaseWhileStillPressedActivates)
{
    struct Case
    {
        const char* script;
        std::vector<int> types;
    };
    // E enter, D press, U release (button 0 unless a digit follows), X leave.
    const Case cases[] = {
        {"E D U", {19, 18}}, {"E D X U", {19, 19}}, {"E D1 U1", {19}},
        {"E U", {19}},       {"E D U U", {19, 18}},
    };
    for (const Case& c : cases) {
        LinkScene scene;
        const SmartPtr<TextLinkParam> param(new TextLinkParam(GUIString("a.html"), false));
        const SmartPtr<TextLinkLineSegment> link(new TextLinkLineSegment(
            param.get(), GUIString("go"), 0x0000FF, 0xFF0000, scene.mBox.get()));
        std::vector<TextLinkParam*> expected;
        const std::string script = c.script;
        for (size_t i = 0; i < script.size(); ++i) {
            const int button = i + 1 < script.size() && script[i + 1] == '1' ? 1 : 0;
            switch (script[i]) {
            case 'E': link->MouseEnter(1, 1); break;
            case 'D': link->MouseDown(1, 1, button); break;
            case 'U': link->MouseUp(1, 1, button); break;
            case 'X': link->MouseExit(); break;
            default: break;
            }
        }
        scene.Deliver();
        std::vector<int> types;
        for (const auto& e : scene.mLinks->mEvents)
            types.push_back(e.first);
        EXPECT_EQ(types, c.types) << c.script;
        for (size_t i = 0; i < scene.mLinks->mEvents.size(); ++i) {
            // The leave event carries no link; the others carry the link.
            const bool leave = std::string(c.script).find('X') != std::string::npos && i == 1;
            EXPECT_EQ(scene.mLinks->mEvents[i].second, leave ? nullptr : param.get()) << c.script;
            EXPECT_EQ(scene.mLinks->mSources[i], scene.mTable.get()) << c.script;
        }
        EXPECT_FALSE(param->mDown) << c.script;
        EXPECT_EQ(link->mColor, 0x0000FFu) << c.script;
    }
}

TEST(TextLinkLineSegment, PressingOnePieceRecoloursEveryPieceOfTheLink)
{
    LinkScene scene;
    const SmartPtr<TextLinkParam> param(new TextLinkParam(GUIString("a.html"), false));
    Font* const box = scene.mBox.get();
    const SmartPtr<TextLinkLineSegment> first(
        new TextLinkLineSegment(param.get(), GUIString("aa bb"), 0x0000FF, 0xFF0000, box));
    const SmartPtr<TextLinkLineSegment> second(
        new TextLinkLineSegment(param.get(), GUIString("cc"), 0x0000FF, 0xFF0000, box));
    const SmartPtr<MultiLineElement> flow(new MultiLineElement());
    flow->AddSegment(first.get());
    flow->AddSegment(second.get());
    SegmentScene::LayOut(*flow, 40);
    ASSERT_EQ(flow->mLines.size(), 2u);
    LineSegment* const piece = flow->mLines[1]->mSegments[0].get();
    ASSERT_STREQ(SegmentKindName(piece), "piece");
    EXPECT_FALSE(piece->CanStartSelection());

    piece->MouseDown(0, 0, 0);
    EXPECT_TRUE(param->mDown);
    Canvas canvas(60, 50);
    ElementPaintInfo info;
    flow->Paint(canvas.G(), 0, 0, info);
    // "aa", then "bb" and "cc" on the second line, all in the pressed colour.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{5, 5}, {5, 30}, {25, 30}})
        EXPECT_EQ(canvas.Pixel(x, y), 0xFF0000u) << x << "," << y;
    piece->MouseUp(0, 0, 0);
    scene.Deliver();
    ASSERT_EQ(scene.mLinks->mEvents.size(), 1u);
    EXPECT_EQ(scene.mLinks->mEvents[0].first, ComponentEvent_HyperLinkActivated);
    EXPECT_EQ(first->mColor, 0x0000FFu);
    EXPECT_EQ(second->mColor, 0x0000FFu);
}

TEST(TextLinkLineSegment, AnEventKeepsItsLinkAfterThePageIsGone)
{
    LinkScene scene;
    SmartPtr<TextLinkParam> param(new TextLinkParam(GUIString("a.html"), true));
    TextLinkParam* const raw = param.get();
    {
        const SmartPtr<TextLinkLineSegment> link(new TextLinkLineSegment(
            param.get(), GUIString("go"), 0x0000FF, 0xFF0000, scene.mBox.get()));
        param = nullptr;
        link->MouseDown(0, 0, 0);
        link->MouseUp(0, 0, 0);
    }
    scene.Deliver();
    ASSERT_EQ(scene.mLinks->mEvents.size(), 1u);
    EXPECT_EQ(scene.mLinks->mEvents[0].second, raw);
}

} // namespace
} // namespace QORAPI
