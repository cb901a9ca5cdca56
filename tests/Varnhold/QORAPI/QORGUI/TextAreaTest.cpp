#include "TextArea.h"

#include "ControlScene.h"
#include "FixedFont.h"

#include <gtest/gtest.h>

#include <string>

namespace QORAPI {
namespace {

std::string Line(const int index, const size_t length)
{
    std::string text = std::to_string(index) + ":";
    text.resize(length, 'x');
    return text;
}

// A text area at (10, 10) of the given size in a window, shown, on the fixed font.
struct AreaScene : ControlScene
{
    explicit AreaScene(const int width = 300, const int height = 110)
    {
        mFont = new FixedFont();
        mArea = new TextArea();
        mArea->SetFont(mFont.get());
        mArea->SetLinkFont(mFont.get());
        mArea->AddListener(mListener.get());
        mWindow->AddComponent(mArea.get());
        mArea->SetPosSize(10, 10, width, height);
        if (!mArea->mShown)
            mArea->NotifyRootVisibility(true);
        Deliver();
    }
    int Bottom() const
    {
        return mArea->mScrollHeight + mArea->mExtraScrollHeight - mArea->mViewRect.height;
    }

    SmartPtr<FixedFont> mFont;
    SmartPtr<TextArea> mArea;
};

TEST(TextArea, AFloodedAreaKeepsItsCharacterLimitAndRenumbersFromZero)
{
    AreaScene scene(2000, 110);
    TextArea& area = *scene.mArea;
    EXPECT_EQ(area.mMaxChars, 160000);
    EXPECT_EQ(area.mTextFlags, 15);
    EXPECT_EQ(area.mBorderLeft, 5);
    area.SetTextFlags(kTextWordWrap, false);
    for (int i = 0; i < 2000; ++i)
        area.AddSegment(GUIString(Line(i, 100)), true);
    ASSERT_EQ(area.mSegments.size(), 1600u);
    EXPECT_EQ(static_cast<TextSegment*>(area.mSegments.front().get())->mText.GetString(),
              Line(400, 100));
    int expected = 0;
    for (const SmartPtr<TextSegmentBase>& s : area.mSegments) {
        ASSERT_EQ(s->mStartChar, expected);
        expected = s->mEndChar;
    }
    EXPECT_EQ(expected, 160000);
    int top = 0;
    for (const SmartPtr<TextLine>& line : area.mLines) {
        ASSERT_EQ(line->mTop, top);
        top += line->mHeight;
    }
    EXPECT_EQ(area.mScrollHeight, top);
    EXPECT_EQ(area.mScrollHeight, 1600 * 13);
    EXPECT_EQ(area.mLineBreakCount, 1600);
    EXPECT_EQ(area.mVertOffset, scene.Bottom()) << "it followed the bottom all along";
}

TEST(TextArea, TheLineLimitKeepsTheLastLinesAndTheViewDoesNotJump)
{
    AreaScene scene;
    for (int i = 0; i < 5; ++i)
        scene.mArea->AddSegment(GUIString(Line(i, 5)), true);
    scene.mArea->SetMaxLines(3);
    EXPECT_EQ(scene.mArea->GetLineTexts(),
              (std::vector<std::string>{Line(2, 5), Line(3, 5), Line(4, 5), ""}));
    EXPECT_EQ(scene.mArea->mSegments.front()->mStartChar, 0);
}

TEST(TextArea, ATrimThatLeavesOnlyTheEmptyLastLineStartsItAtTheTop)
{
    AreaScene scene;
    scene.mArea->SetMaxChars(5);
    scene.mArea->AddSegment(GUIString("abcdefgh"), true);
    ASSERT_EQ(scene.mArea->mLines.size(), 1u);
    EXPECT_TRUE(scene.mArea->mSegments.empty());
    EXPECT_EQ(scene.mArea->mLines.front()->mTop, 0);
    EXPECT_EQ(scene.mArea->mScrollHeight, 0);
    EXPECT_EQ(scene.mArea->mVertOffset, 0);
    scene.mArea->AddSegment(GUIString("xy"), true);
    EXPECT_EQ(scene.mArea->mSegments.front()->mStartChar, 0);
    EXPECT_EQ(scene.mArea->mLines.back()->mTop, 13);
}

TEST(TextArea, ItFollowsTheBottomUntilTheUserScrollsAwayAndAgainOnceBack)
{
    AreaScene scene;
    TextArea& area = *scene.mArea;
    for (int i = 0; i < 40; ++i)
        area.AddSegment(GUIString(Line(i, 10)), true);
    EXPECT_EQ(area.mVertOffset, scene.Bottom());
    EXPECT_FALSE(area.mUserScrolled);
    scene.Mouse(kInputMouseMove, 50, 50);
    scene.Mouse(kInputMouseWheel, 50, 50, 120);
    EXPECT_TRUE(area.mUserScrolled);
    const int away = area.mVertOffset;
    EXPECT_EQ(away, scene.Bottom() - 120);
    area.AddSegment(GUIString("more"), true);
    EXPECT_EQ(area.mVertOffset, away) << "scrolled away: the view stays";
    scene.Mouse(kInputMouseWheel, 50, 50, -240);
    area.AddSegment(GUIString("again"), true);
    EXPECT_EQ(area.mVertOffset, scene.Bottom()) << "back at the end: it follows again";
}

TEST(TextArea, TextWrapsAtSpacesAndBreaksLongWords)
{
    struct Case
    {
        const char* mName;
        int mViewWidth;
        const char* mText;
        std::vector<std::string> mLines;
    };
    // Four-letter words are 28 wide, a space 4: two words and their space take 60.
    const Case cases[] = {
        {"three words, two fit", 62, "abcd efgh ijkl", {"abcd efgh", "ijkl", ""}},
        {"a long word is broken where it overflows",
         50,
         "abcdefghijklmn",
         {"abcdefg", "hijklmn", ""}},
        {"at least one character per line", 3, "abc", {"a", "b", "c", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        // The view is the area less 5 on each side.
        AreaScene scene(c.mViewWidth + 10, 200);
        scene.mArea->AddSegment(GUIString(c.mText), true);
        EXPECT_EQ(scene.mArea->GetLineTexts(), c.mLines);
    }
}

TEST(TextArea, AWordThatDoesNotFitBehindTextMovesWhole)
{
    AreaScene scene(60 + 10, 200);
    scene.mArea->AddSegment(GUIString("abcdef"), false);
    scene.mArea->AddSegment(GUIString("ghij"), true);
    EXPECT_EQ(scene.mArea->GetLineTexts(), (std::vector<std::string>{"abcdef", "ghij", ""}));
}

TEST(TextArea, AWidthChangeOfALargeAreaReWrapsOnTheDrivenClock)
{
    struct Case
    {
        int mChars;
        int mTicks; // 0: at once
    };
    for (const Case& c : {Case{4000, 0}, Case{40000, 2}, Case{150000, 9}}) {
        SCOPED_TRACE(c.mChars);
        AreaScene scene(400, 110);
        scene.mArea->SetTextFlags(kTextDelayWordWrap, true);
        for (int i = 0; i < c.mChars / 100; ++i)
            scene.mArea->AddSegment(GUIString(Line(i, 100)), true);
        const size_t before = scene.mArea->mLines.size();
        scene.mArea->SetSize(300, 110);
        int ticks = 0;
        while (scene.mArea->mWrapPending && ticks < 20) {
            scene.Run(50);
            ++ticks;
        }
        EXPECT_EQ(ticks, c.mTicks);
        EXPECT_GT(scene.mArea->mLines.size(), before) << "narrower: more lines";
    }
}

TEST(TextArea, SelectingCopiesWithCrLfAndAutoScrollsPastTheEdge)
{
    AreaScene scene;
    for (int i = 0; i < 30; ++i)
        scene.mArea->AddSegment(GUIString(Line(i, 6)), true);
    scene.mArea->SetVertOffset(0);
    scene.mArea->mUserScrolled = true;
    // Line 0 starts at (15, 15) in the window; each character is 7 wide, lines 13 high.
    scene.Mouse(kInputMouseMove, 15 + 7 * 2, 17);
    scene.Mouse(kInputMouseDown, 15 + 7 * 2, 17, 0);
    scene.Mouse(kInputMouseMove, 15 + 7 * 3, 17 + 26);
    EXPECT_EQ(scene.mArea->CopySelection().GetString(), "xxxx\r\n1:xxxx\r\n2:x");
    EXPECT_EQ(scene.mGui.mPlat.mClipboard, std::optional<std::string>("xxxx\r\n1:xxxx\r\n2:x"));
    // Dragging below the area scrolls it on each tick and extends the selection.
    scene.Mouse(kInputMouseMove, 50, 200);
    scene.Run(200);
    EXPECT_GT(scene.mArea->mVertOffset, 0);
    EXPECT_GT(scene.mArea->mSelEnd, 3 * 7);
    scene.Mouse(kInputMouseUp, 50, 200, 0);
    const int offset = scene.mArea->mVertOffset;
    scene.Run(200);
    EXPECT_EQ(scene.mArea->mVertOffset, offset) << "released: no more scrolling";
}

TEST(TextArea, SelectAllOnAFullLogCopiesAsMuchAsAStringHoldsUnwrapped)
{
    AreaScene scene;
    for (int i = 0; i < 1000; ++i)
        scene.mArea->AddSegment(GUIString(Line(i, 100)), true);
    scene.mArea->mSelStart = 0;
    scene.mArea->mSelEnd = scene.mArea->mSegments.back()->mEndChar;
    const GUIString copied = scene.mArea->GetSelectedText();
    ASSERT_EQ(copied.length(), kGUIStringMaxLength);
    const std::string text = copied.GetString();
    EXPECT_EQ(text.substr(0, 104), Line(0, 100) + "\r\n" + Line(1, 2).substr(0, 2));
}

// Keeps the segment of every link event.
struct LinkListener : ComponentListener
{
    void HandleComponentEvent(ComponentEvent* const event) override
    {
        if (auto* const link = dynamic_cast<TextLinkActivatedEvent*>(event))
            mSegments.push_back(link->mSegment.get());
    }
    std::vector<TextSegmentBase*> mSegments;
};

TEST(TextArea, AClickOnAWrappedPieceOfALinkReportsTheLinkItself)
{
    AreaScene scene(60 + 10, 200);
    const SmartPtr<LinkListener> links(new LinkListener());
    scene.mArea->AddListener(links.get());
    scene.mArea->AddLink(GUIString("abcd efgh ijkl"), GUIString("p"), true);
    const std::vector<QORRectangle> rects = scene.mArea->GetLinkRects();
    ASSERT_EQ(rects.size(), 2u) << "two pieces";
    const int x = 10 + rects[1].x + 2;
    const int y = 10 + rects[1].y + 2;
    scene.Mouse(kInputMouseMove, x, y);
    scene.Mouse(kInputMouseDown, x, y, 0);
    scene.Mouse(kInputMouseUp, x, y, 0);
    scene.Deliver();
    ASSERT_EQ(links->mSegments.size(), 1u);
    EXPECT_EQ(links->mSegments[0], scene.mArea->mSegments.front().get());
}

TEST(TextArea, AClickedLinkFiresOneEventWithItsSegment)
{
    for (const bool releaseOnLink : {true, false}) {
        SCOPED_TRACE(releaseOnLink);
        AreaScene scene;
        scene.mArea->AddSegment(GUIString("see "), false);
        scene.mArea->AddLink(GUIString("here"), GUIString("room:7"), true);
        const std::vector<QORRectangle> links = scene.mArea->GetLinkRects();
        ASSERT_EQ(links.size(), 1u);
        EXPECT_EQ(links[0], QORRectangle(5 + 4 * 7 - 3, 5, 28, 13));
        const int x = 10 + links[0].x + 3;
        const int y = 10 + links[0].y + 3;
        scene.Mouse(kInputMouseMove, x, y);
        scene.Mouse(kInputMouseDown, x, y, 0);
        // Below the last line nothing is hit.
        const int upY = releaseOnLink ? y : 100;
        scene.Mouse(kInputMouseMove, x, upY);
        scene.Mouse(kInputMouseUp, x, upY, 0);
        scene.Deliver();
        ASSERT_EQ(scene.mListener->mTypes.size(), releaseOnLink ? 1u : 0u);
        auto* const link = static_cast<TextLink*>(scene.mArea->mSegments.back().get());
        EXPECT_EQ(link->mColor, 0x0000FF) << "the pressed colour is gone";
        if (releaseOnLink) {
            EXPECT_EQ(scene.mArea->mActivatedLinkParam.GetString(), "room:7");
        }
    }
}

TEST(TextArea, FormattedTextSplitsAtCrLfCrAndLf)
{
    struct Case
    {
        const char* mText;
        bool mLineBreak;
        std::vector<std::pair<std::string, bool>> mSegments;
    };
    const Case cases[] = {
        {"a\r\nb\rc\nd", false, {{"a", true}, {"b", true}, {"c", true}, {"d", false}}},
        {"a\n\nb", true, {{"a", true}, {"", true}, {"b", true}}},
        {"ends\n", false, {{"ends", true}}},
        {"\r\n", false, {{"", true}}},
        {"", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mText);
        AreaScene scene;
        scene.mArea->AddFormatedText(GUIString(c.mText), c.mLineBreak);
        std::vector<std::pair<std::string, bool>> got;
        for (const SmartPtr<TextSegmentBase>& s : scene.mArea->mSegments)
            got.emplace_back(static_cast<TextSegment*>(s.get())->mText.GetString(), s->mLineBreak);
        EXPECT_EQ(got, c.mSegments);
    }
}

TEST(TextSegment, HitTestsAndCopiesFollowCharacterHalves)
{
    AreaScene scene;
    scene.mArea->AddSegment(GUIString("abcdefghij"), true);
    TextSegmentBase& s = *scene.mArea->mSegments.front();
    for (const auto& [x, expected] :
         std::vector<std::pair<int, int>>{{0, 0}, {3, 0}, {4, 1}, {10, 1}, {11, 2}, {500, 10}})
        EXPECT_EQ(s.CharAt(s.mX + x), expected) << x;
    scene.mArea->LineBreak(0);
    struct Sel
    {
        int mStart;
        int mEnd;
        const char* mText;
    };
    for (const Sel& c : {Sel{3, 5, "de"}, Sel{3, 11, "defghij\r\n"},
                         Sel{0, 12, "abcdefghij\r\n\r\n"}, Sel{0, 11, "abcdefghij\r\n"}}) {
        scene.mArea->mSelStart = c.mStart;
        scene.mArea->mSelEnd = c.mEnd;
        EXPECT_EQ(scene.mArea->GetSelectedText().GetString(), c.mText) << c.mStart << "-" << c.mEnd;
    }
}

// A white backdrop under the area.
class WhiteFill : public Component
{
public:
    void Paint(Graphics& g) override
    {
        g.SetColor(0xFFFFFF);
        g.FillRect(0, 0, GetWidth(), GetHeight());
    }
};

TEST(TextArea, AChatAreaWithTwoColoursALinkAndASelectionMatchesItsGolden)
{
    GUIHarness gui(160, 48);
    const SmartPtr<PlatGUIWindow> window = gui.MakeWindow(nullptr, QORRectangle());
    const SmartPtr<WhiteFill> fill(new WhiteFill());
    fill->SetPosSize(0, 0, 160, 48);
    window->AddComponent(fill.get());
    const SmartPtr<TextArea> area(new TextArea());
    window->AddComponent(area.get());
    area->SetPosSize(0, 0, 160, 48);
    // The fake platform's box font: every character a solid box 6 wide and a line high; the
    // selected characters show in the selection's yellow over its green.
    const SmartPtr<Font> box = area->Component::GetFont(FontDescriptor("Box", 0, 10));
    ASSERT_TRUE(box);
    area->SetFont(box.get());
    area->SetLinkFont(box.get());
    area->SetSelColor(SelectionColor(0x00C000, 0xE0E000));
    area->AddSegment(GUIString("Bob"), 0xC00000, false);
    area->AddSegment(GUIString(" hi all"), 0x000000, true);
    area->AddSegment(GUIString("see "), 0x000000, false);
    area->AddLink(GUIString("room"), GUIString("r"), true);
    area->mSelStart = 5;
    area->mSelEnd = 13;
    area->Invalidate();
    gui.Pass();
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> frame = gui.Frame(&width, &height);
    UICompareWithGoldenStrict(frame, width, height, "text_area_chat_160x48.png");
}

TEST(TextArea, TextFlagWordsOfLayoutFiles)
{
    int flag = 0;
    EXPECT_TRUE(TextFlagFromName("DelayWordWrap", flag));
    EXPECT_EQ(flag, kTextDelayWordWrap);
    EXPECT_FALSE(TextFlagFromName("wordwrap", flag));
    EXPECT_STREQ(kUnknownTextFlagText, "Unknown text flag: ");
}

} // namespace
} // namespace QORAPI
