// The edit box on the standard controls' form: its text model as tables (single-line limits, digits,
// masking, wrapping, re-flow, caret and selection), the keyboard through the form's routing with
// the driven clock (gates, chords, typed characters), the mouse, the in-memory clipboard, the
// injected composition and the copy step.
#include "UIEditBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "PlatClipboard.h"
#include "UIIMECandidate.h"
#include "UIScrollBar.h"
#include "UITestControlForm.h"

namespace {

// The clipboard of the tests: a text in memory.
std::string sClipboard;
// Tells a clipboard never filled, for which GetClipboard() returns null, from one holding an empty
// text, for which it returns "".
bool sClipboardHasText = false;

// A null text is stored as an empty one and still counts as a text being there.
int SetClipboard(const char* const text)
{
    sClipboard = text != nullptr ? text : "";
    sClipboardHasText = true;
    return 1;
}

// Each call hands out a fresh malloc block with the closing zero included, so whatever is done to
// the result leaves sClipboard alone.
char* GetClipboard()
{
    if (!sClipboardHasText)
        return nullptr;
    char* const copy = static_cast<char*>(std::malloc(sClipboard.size() + 1));
    std::memcpy(copy, sClipboard.c_str(), sClipboard.size() + 1);
    return copy;
}

// Gives a copy that can be compared in one step with the expected lines. A line feed stays at the
// end of the line it closes, as in "ab\n"; a line that was only wrapped has none.
std::vector<std::string> Lines(const UIEditBox& box)
{
    return box.GetLines();
}

class UIEditBoxTest : public UIControlFormTest
{
protected:
    UIEditBoxTest()
    {
        // The clipboard variables live as long as the program, so each test has to empty them to
        // start without the text of the one before.
        sClipboard.clear();
        sClipboardHasText = false;
        UIEditBox::sClipboardSetText = &SetClipboard;
        UIEditBox::sClipboardGetText = &GetClipboard;
    }
    ~UIEditBoxTest() override
    {
        // Clear() runs while the clipboard in memory is still installed. The two pointers are
        // static members of UIEditBox, so they go back to the platform's functions for whatever
        // test runs next.
        Clear();
        UIEditBox::sClipboardSetText = &PlatClipboardSetText;
        UIEditBox::sClipboardGetText = &PlatClipboardGetText;
    }
    // A box at (100, 100) whose text area holds `characters` characters of Font() (no border, and
    // a multi-line box's scroll bar beside it), `rows` lines high.
    UIEditBox& Box(unsigned long characters, bool multiLine, unsigned long maxLength = 100,
                   bool digits = false, bool password = false, unsigned long rows = 4)
    {
        // A multi-line box gives part of its width to the scroll bar. Adding that width here keeps
        // the text area at exactly `characters` characters, on which the expected wraps below
        // depend: Box(10, true) wraps after ten.
        const float bar = multiLine ? static_cast<float>(UIScrollBar::GetWidth(&mForm)) : 0.0f;
        const float width = static_cast<float>(Width(characters)) + bar;
        const float height = static_cast<float>(rows * Font()->mHeight);
        UIEditBox& box =
            Make<UIEditBox>("edit", 7, Font(), maxLength, digits,
                            GERectangle::FromEdges(100.0f, 100.0f, 100.0f + width, 100.0f + height),
                            &mForm, 0, 0, multiLine, password);
        return box;
    }
    // Feeds the box one character per call, so limits, wrapping and the caret are worked out after
    // each one, unlike SetText(), which hands over the whole text.
    void Type(UIEditBox& box, const std::string& text)
    {
        for (const char c : text) {
            const char one[2] = {c, 0};
            box.UpdateTranslatedKey(one, 1);
        }
    }
    // One interface pass with the keyboard on the box.
    void Focus(UIEditBox& box)
    {
        // Stop 0 is the box only while it is the sole control made by the test; the tests that
        // make a second box call Clear() first.
        mForm.SetTabStop(0);
        box.TabbedTo();
    }
};

struct SingleLineCase
{
    const char* mName;
    unsigned long mMaxLength;
    bool mDigits;
    const char* mText;
    const char* mKept;
};

// Refused characters do not use up the limit: with digits only and a limit of two, "1a2b3" gives
// "12" and not "1". SetText() leaves the caret at the start, whatever was kept.
TEST_F(UIEditBoxTest, ASingleLineBoxKeepsWhatItsLimitAndDigitRuleAllow)
{
    const SingleLineCase cases[] = {
        {"limit of five", 5, false, "1234567", "12345"},
        {"digits only", 32, true, "1a2b3", "123"},
        {"digits only, limit two", 2, true, "1a2b3", "12"},
        {"limit zero", 0, false, "abc", ""},
    };
    for (const SingleLineCase& c : cases) {
        UIEditBox& box = Box(40, false, c.mMaxLength, c.mDigits);
        box.SetText(UWideString(c.mText));
        EXPECT_EQ(Lines(box), (std::vector<std::string>{c.mKept})) << c.mName;
        EXPECT_EQ(box.GetCaretChar(), 0u) << c.mName;
        Clear();
    }
}

struct WrapCase
{
    const char* mName;
    const char* mText;
    std::vector<std::string> mLines;
};

// The box is ten characters wide. "aaaa bbbb " fills it with its last space included, so "cccc"
// starts the next line; fifteen letters without a space are cut after the tenth. A trailing line
// feed set this way adds no empty line after it, whereas Enter does, as the next tests show.
TEST_F(UIEditBoxTest, AMultiLineBoxWrapsAtSpacesKeepsLineFeedsAndCutsLongWords)
{
    const WrapCase cases[] = {
        {"fits", "abc def", {"abc def"}},
        {"last word moves on", "aaaa bbbb cccc", {"aaaa bbbb ", "cccc"}},
        {"long word cut", "abcdefghijklmno", {"abcdefghij", "klmno"}},
        {"line feeds kept", "ab\ncd", {"ab\n", "cd"}},
        {"carriage returns dropped", "ab\r\ncd", {"ab\n", "cd"}},
        {"tab becomes four spaces", "a\tb", {"a    b"}},
        {"trailing line feed", "ab\n", {"ab\n"}},
    };
    for (const WrapCase& c : cases) {
        UIEditBox& box = Box(10, true);
        box.SetText(UWideString(c.mText));
        EXPECT_EQ(Lines(box), c.mLines) << c.mName;
        // GetText() joins the lines again without a trace of the wraps. Only the two cases whose
        // characters are changed on entry, the carriage return and the tab, differ from their
        // input.
        EXPECT_EQ(std::string(box.GetText().GetText()), std::string(c.mText) == "ab\r\ncd"
                                                            ? "ab\ncd"
                                                        : std::string(c.mText) == "a\tb" ? "a    b"
                                                                                         : c.mText)
            << c.mName;
        Clear();
    }
}

TEST_F(UIEditBoxTest, TypingPastTheEdgeMovesTheLastWordAndTheCaretFollowsIt)
{
    UIEditBox& box = Box(10, true);
    // "hello worl" just fills the ten characters. The "d" no longer fits, so the whole word moves
    // down with the caret behind it, and the "s" is then typed on the second line, at character 6.
    Type(box, "hello worlds");
    EXPECT_EQ(Lines(box), (std::vector<std::string>{"hello ", "worlds"}));
    EXPECT_EQ(box.GetCaretLine(), 1u);
    EXPECT_EQ(box.GetCaretChar(), 6u);
}

TEST_F(UIEditBoxTest, EnterSplitsTheLineAtTheCaretAndBackspaceJoinsItAgain)
{
    UIEditBox& box = Box(20, true);
    box.SetText(UWideString("hello world"));
    // The arguments are the character first, then the line.
    box.SetCaretLocation(5, 0);
    box.ProcessEnterKey();
    EXPECT_EQ(Lines(box), (std::vector<std::string>{"hello\n", " world"}));
    EXPECT_EQ(box.GetCaretLine(), 1u);
    EXPECT_EQ(box.GetCaretChar(), 0u);
    // At the start of a line Backspace removes the line feed that ends the line above, so the
    // caret lands where the two parts meet, at character 5.
    box.BackSpaceChar();
    EXPECT_EQ(Lines(box), (std::vector<std::string>{"hello world"}));
    EXPECT_EQ(box.GetCaretLine(), 0u);
    EXPECT_EQ(box.GetCaretChar(), 5u);
    // Enter on an empty box makes a lone line feed.
    box.DeleteText();
    box.ProcessEnterKey();
    EXPECT_EQ(Lines(box), (std::vector<std::string>{"\n", ""}));
}

TEST_F(UIEditBoxTest, DeletingInAParagraphReflowsItsLines)
{
    UIEditBox& box = Box(10, true);
    box.SetText(UWideString("aaaa bbbb cccc\nnext"));
    ASSERT_EQ(Lines(box), (std::vector<std::string>{"aaaa bbbb ", "cccc\n", "next"}));
    // Removing "bbbb " lets "cccc" come back up; the next paragraph stays.
    box.DeleteText(5, 0, 0, 1);
    EXPECT_EQ(Lines(box), (std::vector<std::string>{"aaaa cccc\n", "next"}));
    EXPECT_EQ(box.GetCaretLine(), 0u);
    EXPECT_EQ(box.GetCaretChar(), 5u);
}

TEST_F(UIEditBoxTest, EndStopsBeforeTheLineFeedAndUpDownKeepTheColumn)
{
    UIEditBox& box = Box(20, true);
    box.SetText(UWideString("abcdefgh\nab\nabcdefgh"));
    box.ProcessEndKey();
    EXPECT_EQ(box.GetCaretChar(), 8u);
    // The box remembers column 6 while it passes a shorter line: on "ab" the caret can only stand
    // at 2, yet the next Down puts it back at 6.
    box.SetCaretLocation(6, 0);
    box.ProcessDownKey();
    EXPECT_EQ(box.GetCaretLine(), 1u);
    EXPECT_EQ(box.GetCaretChar(), 2u);
    box.ProcessDownKey();
    EXPECT_EQ(box.GetCaretLine(), 2u);
    EXPECT_EQ(box.GetCaretChar(), 6u);
    box.ProcessUpKey();
    box.ProcessUpKey();
    EXPECT_EQ(box.GetCaretChar(), 6u);
}

TEST_F(UIEditBoxTest, ANarrowSingleLineBoxScrollsSidewaysWithTheCaret)
{
    UIEditBox& box = Box(5, false);
    box.SetText(UWideString("abcdefghij"));
    for (int i = 0; i < 7; ++i)
        box.IncrementCaretPos(1);
    EXPECT_EQ(box.GetCaretChar(), 7u);
    // Only five of the ten characters fit, so with the caret at 7 the first one drawn can no
    // longer be character 0.
    EXPECT_GT(box.GetDrawingIndex(), 0u);
    GE2DPoint caret;
    box.GetLocationFromIndex(box.GetCaretChar(), 0, caret);
    EXPECT_LE(caret.x, box.GetTextRectangle().right);
    // Left at the drawing index scrolls back to the caret.
    const uint64_t start = box.GetDrawingIndex();
    // The start is kept in a variable because the drawing index may itself move with the caret.
    // The loop stops on the first character drawn, and the one step after it has to pull the view
    // along.
    while (box.GetCaretChar() > start)
        box.DecrementCaretPos();
    box.DecrementCaretPos();
    EXPECT_EQ(box.GetDrawingIndex(), box.GetCaretChar());
}

TEST_F(UIEditBoxTest, AClickPlacesTheCaretBeforeTheCharacterUnderThePoint)
{
    UIEditBox& box = Box(20, true);
    box.SetText(UWideString("abcdef\nxy"));
    const GERectangle& t = box.GetTextRectangle();
    const float w = static_cast<float>(Width(1));
    const float h = static_cast<float>(Font()->mHeight);
    struct ClickCase
    {
        const char* mName;
        GE2DPoint mPoint;
        uint64_t mLine;
        uint64_t mChar;
    };
    // Lines and characters count from 0, so 2.5 widths is inside the character with index 2. Past
    // the end of "abcdef\n" the caret stands at 6, before the line feed and not behind it. A point
    // below the text takes the last line but still uses its own x: 1.5 widths gives character 1.
    const ClickCase cases[] = {
        {"left of the area", GE2DPoint(t.left - 5.0f, t.top + 1.0f), 0, 0},
        {"in the third character", GE2DPoint(t.left + 2.5f * w, t.top + 1.0f), 0, 2},
        {"past the end of a line with a line feed", GE2DPoint(t.left + 15.0f * w, t.top + 1.0f), 0,
         6},
        {"second line past its end", GE2DPoint(t.left + 15.0f * w, t.top + h + 1.0f), 1, 2},
        {"below the last line", GE2DPoint(t.left + 1.5f * w, t.top + 3.5f * h), 1, 1},
    };
    for (const ClickCase& c : cases) {
        // No case expects 99, so a result the call fails to write shows up as a mismatch.
        uint64_t line = 99, character = 99;
        box.CalculateCaretFromMouseLocation(line, character, c.mPoint);
        EXPECT_EQ(line, c.mLine) << c.mName;
        EXPECT_EQ(character, c.mChar) << c.mName;
    }
}

TEST_F(UIEditBoxTest, CopyCutAndPasteGoThroughTheClipboardButAPasswordNeverReachesIt)
{
    UIEditBox& box = Box(20, false);
    box.SetText(UWideString("secret"));
    box.SelectText(4, 1, 0, 0);
    box.Copy();
    EXPECT_EQ(sClipboard, "ecr");
    box.Cut();
    EXPECT_EQ(Lines(box), (std::vector<std::string>{"set"}));
    box.SetCaretLocation(3, 0);
    box.Paste();
    EXPECT_EQ(Lines(box), (std::vector<std::string>{"setecr"}));
    Clear();

    UIEditBox& masked = Box(20, false, 100, false, true);
    masked.SetText(UWideString("hunter2"));
    // A marker that any copy of the masked text would overwrite. The flag is still set from the
    // copy above, so the paste at the end finds this text.
    sClipboard = "before";
    masked.SelectText();
    masked.Copy();
    masked.Cut();
    EXPECT_EQ(sClipboard, "before");
    // Cut must leave the text in place as well: removing it without filling the clipboard would
    // lose it.
    EXPECT_EQ(Lines(masked), (std::vector<std::string>{"hunter2"}));
    // It shows one "*" per character and measures the caret on the mask.
    masked.CopyData();
    // The mask exists only in the copy made for drawing; the box's own lines hold the real text,
    // as the check before this shows.
    EXPECT_EQ(masked.GetCopyLines(), (std::vector<std::string>{"*******"}));
    // Paste still works.
    masked.DeleteText();
    masked.Paste();
    EXPECT_EQ(Lines(masked), (std::vector<std::string>{"before"}));
}

TEST_F(UIEditBoxTest, KeyChordsThroughTheFormSelectCopyCutAndPaste)
{
    UIEditBox& box = Box(30, false);
    Focus(box);
    Type(box, "one two");
    EXPECT_EQ(box.GetCaretChar(), 7u);
    // Ctrl+A, Ctrl+C.
    Key(29, true);
    // Key 29 stays down over both letters, so the two chords share one press of it.
    Key(30, true);
    Key(30, false);
    Key(46, true);
    Key(46, false);
    Key(29, false);
    EXPECT_TRUE(box.GetHasSelection());
    EXPECT_EQ(sClipboard, "one two");
    // Typing replaces the selection; Shift+Left selects back; Shift+Delete cuts.
    Type(box, "xyz");
    EXPECT_EQ(Lines(box), (std::vector<std::string>{"xyz"}));
    Key(42, true);
    // The caret stands at 3 after "xyz", so one step left selects just the "z", which the delete
    // with key 42 still down then moves to the clipboard.
    Key(203, true);
    Key(203, false);
    EXPECT_TRUE(box.GetHasSelection());
    Key(211, true);
    Key(211, false);
    Key(42, false);
    EXPECT_EQ(sClipboard, "z");
    EXPECT_EQ(Lines(box), (std::vector<std::string>{"xy"}));
    // Ctrl+Insert is no copy chord; Shift+Insert pastes.
    Key(29, true);
    Key(210, true);
    Key(210, false);
    Key(29, false);
    EXPECT_EQ(sClipboard, "z");
    Key(42, true);
    Key(210, true);
    Key(210, false);
    Key(42, false);
    EXPECT_EQ(Lines(box), (std::vector<std::string>{"xyz"}));
}

TEST_F(UIEditBoxTest, AHeldKeyActsAtOnceAfter500MsThenEvery50Ms)
{
    UIEditBox& box = Box(30, false);
    box.SetText(UWideString("abcdefghijklmnopqrstuvwxyz"));
    Focus(box);
    // The press itself acts at once, before any time has passed.
    Key(205, true);
    EXPECT_EQ(box.GetCaretChar(), 1u);
    struct Step
    {
        unsigned long mAdvance;
        uint64_t mCaret;
    };
    // Each step adds to the time since the press. 100 and 399 make 499 ms, one short of the first
    // repeat, and 1 more brings it. 49 ms is short of the next period and 1 completes it. The last
    // 120 ms span two periods yet move the caret once: a pass makes no more than one repeat.
    const Step steps[] = {{100, 1}, {399, 1}, {1, 2}, {49, 2}, {1, 3}, {50, 4}, {120, 5}};
    for (const Step& s : steps) {
        mInput.mClock.AdvanceMilliseconds(s.mAdvance);
        // The pointer is kept far from the box, so the pass moves the caret by the held key alone.
        Pass(GE2DPoint(630.0f, 470.0f));
        EXPECT_EQ(box.GetCaretChar(), s.mCaret) << s.mAdvance;
        EXPECT_TRUE(box.GetCaretOn());
    }
    Key(205, false);
    // After the release the caret blinks again every 500 ms.
    box.CopyData();
    // The blink may be in either state here, so the test compares with the state found instead of
    // expecting a fixed one.
    const bool lit = box.GetCaretOn();
    mInput.mClock.AdvanceMilliseconds(500);
    box.CopyData();
    EXPECT_NE(box.GetCaretOn(), lit);
}

TEST_F(UIEditBoxTest, EnterFiresOnPressInASingleLineBoxAndSplitsOnReleaseInAMultiLineOne)
{
    UIEditBox& line = Box(30, false);
    Focus(line);
    Type(line, "go");
    Key(28, true);
    // The event waits in a queue until the form's events are processed, so the log is read only
    // after this; key 28 is still down, which shows that the press fired it.
    mManager.ProcessAllEventsForForm(&mForm);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"edit 1009"}));
    Key(28, false);
    Clear();
    UIEditBox& text = Box(30, true);
    Focus(text);
    Type(text, "ab");
    text.SetCaretLocation(1, 0);
    Key(28, true);
    // While the key is down nothing has changed yet; the split comes with the release.
    EXPECT_EQ(Lines(text), (std::vector<std::string>{"ab"}));
    Key(28, false);
    EXPECT_EQ(Lines(text), (std::vector<std::string>{"a\n", "b"}));
    mManager.ProcessAllEventsForForm(&mForm);
    // The multi-line box uses Enter up for its own text and sends the form no event.
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(UIEditBoxTest, CtrlLEmptiesTheLastLineAndDeletesAnyOther)
{
    UIEditBox& box = Box(20, true);
    Focus(box);
    box.SetText(UWideString("first\nsecond\nlast"));
    box.SetCaretLocation(3, 0);
    Key(29, true);
    Key(38, true);
    Key(38, false);
    EXPECT_EQ(Lines(box), (std::vector<std::string>{"second\n", "last"}));
    box.SetCaretLocation(2, 1);
    Key(38, true);
    Key(38, false);
    Key(29, false);
    // The last line loses its text but stays as an empty one, so the caret still has a line to
    // stand on.
    EXPECT_EQ(Lines(box), (std::vector<std::string>{"second\n", ""}));
    EXPECT_EQ(box.GetCaretLine(), 1u);
    EXPECT_EQ(box.GetCaretChar(), 0u);
}

TEST_F(UIEditBoxTest, AMouseDragSelectsAndLeavingTheBoxScrollsOneCharacterPer25Ms)
{
    UIEditBox& box = Box(5, false);
    box.SetText(UWideString("abcdefghijkl"));
    const GERectangle& t = box.GetTextRectangle();
    const float w = static_cast<float>(Width(1));
    const float y = t.top + 2.0f;
    // The press sets both the caret and the anchor at character 1; the passes that follow with the
    // button held move only the caret.
    Left(true, GE2DPoint(t.left + 1.5f * w, y));
    EXPECT_EQ(box.GetCaretChar(), 1u);
    Pass(GE2DPoint(t.left + 3.5f * w, y));
    EXPECT_TRUE(box.GetHasSelection());
    EXPECT_EQ(box.GetCaretChar(), 3u);
    // Off the right edge: a step at once, none while no 25 ms have passed, then steps for the
    // periods elapsed; the view follows the caret.
    Pass(GE2DPoint(t.right + 20.0f, y));
    const uint64_t first = box.GetDrawingIndex();
    const uint64_t caret = box.GetCaretChar();
    EXPECT_GT(caret, 4u);
    // The clock has not moved since the last pass, so the pointer being outside must not scroll
    // again; otherwise the speed would depend on the frame rate.
    Pass(GE2DPoint(t.right + 20.0f, y));
    EXPECT_EQ(box.GetDrawingIndex(), first);
    // 50 ms are two periods of 25 ms.
    mInput.mClock.AdvanceMilliseconds(50);
    Pass(GE2DPoint(t.right + 20.0f, y));
    EXPECT_GT(box.GetDrawingIndex(), first);
    GE2DPoint at;
    box.GetLocationFromIndex(box.GetCaretChar(), 0, at);
    EXPECT_LE(at.x, t.right);
    Left(false, GE2DPoint(t.right + 20.0f, y));
    EXPECT_TRUE(box.GetHasSelection());
    // The anchor is an index into the text and not a place on screen, so it is still 1 after the
    // view has scrolled.
    EXPECT_EQ(box.GetAnchorChar(), 1u);
}

TEST_F(UIEditBoxTest, CompositionTextIsUnderlinedWhereMarkedAndTheResultIsTyped)
{
    UIEditBox& box = Box(30, false);
    Focus(box);
    Type(box, "ab");
    box.SetCaretLocation(1, 0);
    ASSERT_EQ(box.OpenIMECompositionString(), keseOK);
    EXPECT_TRUE(box.GetIMEEnabled());
    // Attributes: one byte per byte of the text; 1 and 3 are underlined.
    const char attributes[] = {1, 2, 3, 2};
    // The array has no closing zero, so it goes through a std::string of length 4, which adds one.
    // This works because none of the attributes is 0, which would end the text early.
    box.ChangeIMECompositionString(UWideString("wxyz"), UString(std::string(attributes, 4).c_str()),
                                   2);
    EXPECT_EQ(Lines(box), (std::vector<std::string>{"awxyzb"}));
    // The composition starts at character 1 and its own cursor is 2, so the caret stands at 3.
    EXPECT_EQ(box.GetCaretChar(), 3u);
    // A typed character lands in front of the composition.
    Type(box, "q");
    // Although the caret is inside the composition, the "q" goes in before it and shifts the whole
    // of it by one, which is why the range copied below is 2 to 6.
    EXPECT_EQ(Lines(box), (std::vector<std::string>{"aqwxyzb"}));
    box.CopyData();
    EXPECT_TRUE(box.GetDrawComposition());
    uint64_t sc = 0, sr = 0, ec = 0, er = 0;
    box.GetCopyComposition(sc, sr, ec, er);
    EXPECT_EQ(sc, 2u);
    EXPECT_EQ(ec, 6u);
    // Earlier drawing is dropped so that only the lines of this one call are counted.
    mRasterizer.ClearCalls();
    box.DrawPolygons();
    // Underlines under the first and third composition characters only (in the composition's
    // green; the caret is white).
    const float w = static_cast<float>(Width(1));
    const float left = box.GetTextRectangle().left;
    // The caret may be recorded as a line too; its white has red at 1, so keeping lines with no
    // red leaves the underlines.
    std::vector<float> starts;
    for (const GERecordedCall* const call : mRasterizer.Calls("Draw(GELine)"))
        if (!call->mVertices.empty() && call->mVertices[0].mColor.red == 0.0f)
            starts.push_back(call->mVertices[0].mPoint.x);
    // The composition now begins at character 2, so its first and third characters start at 2 and
    // 4 widths from the left edge.
    EXPECT_EQ(starts, (std::vector<float>{left + 2.0f * w, left + 4.0f * w}));
    // The result replaces the composition and is typed in.
    box.AddIMEResultString(UWideString("RS"));
    EXPECT_EQ(Lines(box), (std::vector<std::string>{"aqRSb"}));
    box.CloseIMECompositionString();
    EXPECT_FALSE(box.GetIMEEnabled());
    // Closing takes away only an unfinished composition; the result is ordinary text by now and
    // stays.
    EXPECT_EQ(Lines(box), (std::vector<std::string>{"aqRSb"}));
    Clear();
    UIEditBox& digits = Box(30, false, 100, true);
    // A box for digits refuses to compose at all.
    EXPECT_EQ(digits.OpenIMECompositionString(), kUINotHandled);
}

// The platform's candidate lists reach the candidate window through the UI manager only while the
// edit box with the keyboard composes: the window opens under the box with the page holding the
// selection, and an empty list closes it.
TEST_F(UIEditBoxTest, CandidateListsOpenTheWindowUnderTheComposingBoxAndAnEmptyListClosesIt)
{
    mManager.SetScreenSize(640, 480);
    UIIMECandidate* const window = mManager.CreateIMECandidateWindow(Font());
    UIEditBox& box = Box(30, false);
    Focus(box);
    std::vector<std::string> candidates;
    for (int i = 0; i < 23; ++i)
        candidates.push_back("c" + std::to_string(i));
    // Not composing: nothing opens.
    mManager.SetIMECandidates(candidates, 12);
    EXPECT_FALSE(mManager.IsIMECandidateOpen());
    // The manager passes the request on to the box with the keyboard, as the next check on the box
    // itself shows.
    ASSERT_EQ(mManager.OpenIMECompositionString(), keseOK);
    ASSERT_TRUE(box.GetIMEEnabled());
    mManager.SetIMECandidates(candidates, 12);
    ASSERT_TRUE(mManager.IsIMECandidateOpen());
    EXPECT_FLOAT_EQ(window->GetRectangle().top, box.GetRectangle().bottom + 1.0f);
    EXPECT_FLOAT_EQ(window->GetRectangle().left, box.GetRectangle().left);
    // The row is used as an index just below, so the test must stop here if it is out of range.
    ASSERT_LT(window->GetSelectedRow(), window->GetCandidates().size());
    // The selected row counts within the page shown, while the label counts through the whole list
    // from 1, so the candidate with index 12 reads "13: c12".
    EXPECT_STREQ(window->GetCandidates()[window->GetSelectedRow()].GetText(), "13: c12");
    // No selection highlights the first.
    mManager.SetIMECandidates({"x", "y"}, -1);
    EXPECT_EQ(window->GetSelectedRow(), 0u);
    // Numbers below ten are padded to two places, hence the leading space.
    EXPECT_STREQ(window->GetCandidates()[0].GetText(), " 1: x");
    // The composition is still open here, so it is the empty list that closes the window.
    mManager.SetIMECandidates({}, -1);
    EXPECT_FALSE(mManager.IsIMECandidateOpen());
    mManager.CloseIMECompositionString();
}

} // namespace
