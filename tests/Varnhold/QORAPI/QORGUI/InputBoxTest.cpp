/*
 * Drives an input box with simulated keys, characters, mouse and clock, and checks its text,
 * selection, scrolling, clipboard and events. Input takes effect in the box at once, while its
 * events wait in a queue until Deliver hands them to the recording listener, so event counts are
 * read after a delivery. The selection is a start and an end in ascending order plus a flag
 * telling which end the caret is on; start equal to end means a bare caret. Expected pixel values
 * rest on the fixed font, whose letters are 7 wide and 13 high.
 */
#include "InputBox.h"

#include "ControlScene.h"
#include "FixedFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QORAPI {
namespace {

// The modifiers are separate bits, so that a table row can combine them with |. The key numbers
// are Windows virtual-key codes.
constexpr int kShift = 1;
constexpr int kCtrl = 4;
constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kEnd = 35;
constexpr int kHome = 36;
constexpr int kLeft = 37;
constexpr int kUp = 38;
constexpr int kRight = 39;
constexpr int kDown = 40;
constexpr int kDelete = 46;

// An input box at (0, 0), 200 x 20 unless told, on the fixed font, focused by a click; its events
// go to the recording listener.
struct BoxScene : ControlScene
{
    explicit BoxScene(const int width = 200)
    {
        mFont = new FixedFont();
        mBox = new InputBox();
        mWindow->AddComponent(mBox.get());
        mBox->SetFont(mFont.get());
        mBox->SetPosSize(0, 0, width, 20);
        mBox->AddListener(mListener.get());
        // Comes last: the box must be in the window with its size set for the point (1, 10) to hit
        // it.
        Click(1, 10);
    }
    // Sends one character event per byte, then delivers once. The cast keeps bytes above 127 from
    // turning negative where char is signed.
    void Type(const std::string& text)
    {
        for (const char c : text)
            Key(kInputKeyChar, static_cast<uint8_t>(c));
        Deliver();
    }
    // Sends the key down and up without a character event, so it suits moving and editing keys;
    // text has to go through Type.
    void Press(const int key, const int modifiers = 0)
    {
        Key(kInputKeyDown, key, modifiers);
        Key(kInputKeyUp, key, modifiers);
        Deliver();
    }
    // The real content, also when a password character is set.
    std::string Text() const { return mBox->GetText().GetString(); }
    // The text as displayed, which for a password box is the mask.
    std::string Shown() const { return mBox->mText.GetString(); }

    SmartPtr<FixedFont> mFont;
    SmartPtr<InputBox> mBox;
};

// One stroke of a table row, passed on to the scene's method of the same name.
struct Press
{
    int mKey;
    int mModifiers;
};

// SelectRange takes the anchor first and the caret second, so a start above the end puts the caret
// at the left: (5, 2) is stored as 2 to 5 with the caret at the start. Shift moves the caret and
// leaves the anchor: Shift+End then gives 5 to 7 in a text of seven characters. From (3, 4), two
// Shift+Left steps take the caret from 4 over the anchor 3 to 2, giving 2 to 3. An end of -1 means
// the end of the text.
TEST(InputBox, KeysMoveTheCaretAndTheSelection)
{
    struct Case
    {
        const char* mName;
        const char* mText;
        int mStart;
        int mEnd;
        std::vector<Press> mKeys;
        int mSelStart;
        int mSelEnd;
        bool mCaretAtStart;
    };
    // Word steps differ by direction: in "hello world" Ctrl+Left from the end stops at 5, behind
    // "hello", while Ctrl+Right from the start stops at 6, before "world". A bare Left or Right on
    // a selection goes to its edge and does not step further.
    const Case cases[] = {
        {"Ctrl+Left from the end lands after the first word",
         "hello world",
         11,
         -1,
         {{kLeft, kCtrl}},
         5,
         5,
         false},
        {"Ctrl+Left twice reaches the start",
         "hello world",
         11,
         -1,
         {{kLeft, kCtrl}, {kLeft, kCtrl}},
         0,
         0,
         false},
        {"Ctrl+Right from the start goes to the next word",
         "hello world",
         0,
         0,
         {{kRight, kCtrl}},
         6,
         6,
         false},
        {"Ctrl+Shift+Right twice selects to the end",
         "hello world",
         0,
         0,
         {{kRight, kCtrl | kShift}, {kRight, kCtrl | kShift}},
         0,
         11,
         false},
        {"Shift+Home keeps the far end as anchor", "abcdefg", 2, 5, {{kHome, kShift}}, 0, 2, true},
        {"Shift+End from a caret at the start", "abcdefg", 5, 2, {{kEnd, kShift}}, 5, 7, false},
        {"Left collapses a selection to its start", "abcdefg", 2, 5, {{kLeft, 0}}, 2, 2, false},
        {"Right collapses a selection to its end", "abcdefg", 5, 2, {{kRight, 0}}, 5, 5, false},
        {"Shift+Left across the anchor swaps the ends",
         "abcdefg",
         3,
         4,
         {{kLeft, kShift}, {kLeft, kShift}},
         2,
         3,
         true},
        {"Shift+Right back onto the anchor meets it",
         "abcdefg",
         3,
         2,
         {{kRight, kShift}},
         3,
         3,
         false},
        {"Left at the start stays", "abc", 0, 0, {{kLeft, 0}}, 0, 0, false},
        {"Right at the end stays", "abc", 3, -1, {{kRight, 0}}, 3, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        // A new scene for each row, so that no selection or recorded event carries over.
        BoxScene scene;
        // Set with false, the text reports no change, so the count at the end covers the keys
        // alone.
        scene.mBox->SetText(GUIString(c.mText), false);
        scene.mBox->SelectRange(c.mStart, c.mEnd);
        for (const Press& p : c.mKeys)
            scene.Press(p.mKey, p.mModifiers);
        EXPECT_EQ(scene.mBox->mSelStart, c.mSelStart);
        EXPECT_EQ(scene.mBox->mSelEnd, c.mSelEnd);
        EXPECT_EQ(scene.mBox->mCaretAtStart, c.mCaretAtStart);
        EXPECT_EQ(scene.Text(), c.mText);
        // Moving and selecting must not be reported as an edit.
        EXPECT_EQ(scene.Count(ComponentEvent_InputTextChanged), 0u);
    }
}

TEST(InputBox, EditsInsertCutAndFilterTheText)
{
    // A row gives the starting text and selection, the limits and the input, then the expected
    // text, the caret as an empty selection, and the number of change events.
    struct Case
    {
        const char* mName;
        const char* mText;
        int mStart;
        int mEnd;
        // Zero means no limit.
        int mMaxChars;
        bool mNumeric;
        const char* mClipboard;
        // Typed characters; '^' followed by a letter is that Ctrl letter, '<' Backspace, '>'
        // Delete.
        const char* mInput;
        const char* mResult;
        int mCaret;
        size_t mChanges;
    };
    // In the full box with "b" of "abc" selected, replacing the selection leaves room for 3 - 2 =
    // 1 character, so "xyz" pastes as "x". The numeric filter judges a paste as a whole: "1a" is
    // refused entirely, not cut to "1". Refused input reports no change, whereas Backspace at the
    // start does report one.
    const Case cases[] = {
        {"typing at the caret", "ac", 1, 1, 0, false, "", "b", "abc", 2, 1},
        {"typing over a selection", "abcdef", 1, 4, 0, false, "", "X", "aXef", 2, 1},
        {"full box without a selection", "abc", 3, 3, 3, false, "", "d", "abc", 3, 0},
        {"full box: a paste replaces only what fits the selection", "abc", 1, 2, 3, false, "xyz",
         "^v", "axc", 2, 1},
        {"a paste is cut at its first control character", "", 0, 0, 0, false, "abc\ndef", "^v",
         "abc", 3, 1},
        {"cut removes the selection and copies it", "abcdef", 1, 3, 0, false, "", "^x", "adef", 1,
         1},
        {"minus at the start of a numeric box", "", 0, 0, 0, true, "", "-1", "-1", 2, 2},
        {"minus inside a numeric box is refused", "12", 2, 2, 0, true, "", "-", "12", 2, 0},
        {"a numeric box refuses a pasted letter", "", 0, 0, 0, true, "1a", "^v", "", 0, 0},
        {"Backspace removes before the caret", "abc", 2, 2, 0, false, "", "<", "ac", 1, 1},
        {"Backspace at the start changes nothing but still reports", "abc", 0, 0, 0, false, "", "<",
         "abc", 0, 1},
        {"Delete removes after the caret", "abc", 1, 1, 0, false, "", ">", "ac", 1, 1},
        {"Delete removes a selection", "abcdef", 1, 5, 0, false, "", ">", "af", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        BoxScene scene;
        scene.mGui.mPlat.mClipboard = std::string(c.mClipboard);
        scene.mBox->SetText(GUIString(c.mText), false);
        scene.mBox->SelectRange(c.mStart, c.mEnd);
        // Limit and filter are set after the starting text, so in these rows they meet only the
        // typed and pasted input.
        scene.mBox->SetMaxChars(c.mMaxChars);
        if (c.mNumeric)
            scene.mBox->mInputFilter = InputBox::NumericFilter;
        for (const char* p = c.mInput; *p != 0; ++p) {
            // The marker itself is not sent: the next letter becomes its control character, for
            // example 'v' - 'a' + 1 = 22.
            if (*p == '^') {
                ++p;
                scene.Key(kInputKeyChar, *p - 'a' + 1);
            } else if (*p == '<') {
                // Backspace and Delete act on the key down, so no key up or character event is
                // needed.
                scene.Key(kInputKeyDown, kBackspace);
            } else if (*p == '>') {
                scene.Key(kInputKeyDown, kDelete);
            } else {
                scene.Key(kInputKeyChar, static_cast<uint8_t>(*p));
            }
        }
        // One delivery passes on all queued events without merging them: typing "-1" counts as two
        // changes.
        scene.Deliver();
        EXPECT_EQ(scene.Text(), c.mResult);
        EXPECT_EQ(scene.mBox->mSelStart, c.mCaret);
        EXPECT_EQ(scene.mBox->mSelEnd, c.mCaret);
        EXPECT_EQ(scene.Count(ComponentEvent_InputTextChanged), c.mChanges);
    }
}

TEST(InputBox, CutAndCopyPutTheSelectionOnTheClipboard)
{
    BoxScene scene;
    scene.Type("hello world");
    // Selects from the "w" to the end of the text.
    scene.mBox->SelectRange(6, -1);
    // Character 3 is Ctrl+C. The clipboard is filled during the input itself, with no delivery
    // needed.
    scene.Key(kInputKeyChar, 3);
    EXPECT_EQ(scene.mGui.mPlat.mClipboard, std::string("world"));
    EXPECT_EQ(scene.Text(), "hello world");
}

// The space is masked like any other character, so the seven characters show as seven stars. Word
// steps and copying work on the shown text; otherwise the caret or the clipboard would give away
// where the words are or what they say.
TEST(InputBox, APasswordBoxShowsAndCopiesOnlyItsMask)
{
    BoxScene scene;
    scene.mBox->SetPasswordChar('*');
    scene.Type("se cret");
    EXPECT_EQ(scene.Text(), "se cret");
    EXPECT_EQ(scene.Shown(), "*******");
    // On the plain text this step would have stopped at 2, behind "se".
    scene.Press(kLeft, kCtrl);
    EXPECT_EQ(scene.mBox->GetCaret(), 0) << "the mask has no words";
    scene.Press(kRight, kCtrl);
    EXPECT_EQ(scene.mBox->GetCaret(), 7);
    scene.mBox->SelectRange(0, -1);
    scene.Key(kInputKeyChar, 3);
    EXPECT_EQ(scene.mGui.mPlat.mClipboard, std::string("*******"));
    // Zero turns the mask off. The plain text shows again and the caret goes back from the end to
    // the start.
    scene.mBox->SetPasswordChar(0);
    EXPECT_EQ(scene.Shown(), "se cret");
    EXPECT_EQ(scene.mBox->GetCaret(), 0);
}

TEST(InputBox, EnterReportsOnlyANonEmptyLineAndIsAlwaysTaken)
{
    BoxScene scene;
    // KeyDown is called directly because its return value, whether the box took the key, is what
    // matters here.
    EXPECT_TRUE(scene.mBox->KeyDown(kEnter)) << "an empty box still takes Enter";
    // Delivers first, so that a return event queued for the empty box would be seen.
    scene.Deliver();
    EXPECT_EQ(scene.Count(ComponentEvent_InputReturn), 0u);
    scene.Type("hi");
    scene.Press(kEnter);
    // One change for each of the two typed letters, then the return event.
    EXPECT_EQ(scene.mListener->mTypes,
              (std::vector<int>{ComponentEvent_InputTextChanged, ComponentEvent_InputTextChanged,
                                ComponentEvent_InputReturn}));
    EXPECT_FALSE(scene.mBox->KeyDown(9)) << "Tab is left to the container";
}

TEST(InputBox, EventsArriveOnTheNextPassNotDuringTheInput)
{
    BoxScene scene;
    scene.Key(kInputKeyChar, 'a');
    // The box has taken the character, but the listener must not be called while the input is
    // still being handled.
    EXPECT_TRUE(scene.mListener->mTypes.empty());
    scene.Deliver();
    EXPECT_EQ(scene.Count(ComponentEvent_InputTextChanged), 1u);
}

TEST(InputBox, HistoryRecallsSentLinesAndKeepsTheUnsentOne)
{
    BoxScene scene;
    for (const char* line : {"a", "b"}) {
        scene.Type(line);
        // The line has to be stored before Clear empties the box.
        scene.mBox->AddInputHistory(scene.mBox->GetText(), true);
        scene.mBox->Clear(false);
    }
    scene.Type("c");
    std::vector<std::string> shown;
    // Up shows "b", then "a". Down goes back to "b", then to the unsent "c", which the first Up
    // had kept, and a last Down leaves an empty line. One more Up brings "c" back, so it is not
    // lost by moving past it.
    for (const int key : {kUp, kUp, kDown, kDown, kDown}) {
        scene.Press(key);
        shown.push_back(scene.Text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"b", "a", "b", "c", ""}));
    EXPECT_EQ(scene.mBox->GetCaret(), 0);
    scene.Press(kUp);
    EXPECT_EQ(scene.Text(), "c");
    EXPECT_EQ(scene.mBox->GetCaret(), 1) << "a recalled line puts the caret at its end";
}

TEST(InputBox, HistoryKeepsItsLimitAndStoresARepeatOnce)
{
    BoxScene scene;
    scene.mBox->SetMaxInputHistory(3);
    // The second "2" adds no entry. When "4" arrives the list already holds three, so the oldest,
    // "1", is dropped.
    for (const char* line : {"1", "2", "2", "3", "4"})
        scene.mBox->AddInputHistory(GUIString(line), true);
    std::vector<std::string> entries;
    for (const GUIString& e : scene.mBox->mInputHistory)
        entries.push_back(e.GetString());
    EXPECT_EQ(entries, (std::vector<std::string>{"2", "3", "4"}));
    // The position is one past the newest entry, so the next Up starts from "4".
    EXPECT_EQ(scene.mBox->mHistoryPos, 3);
    scene.mBox->AddInputHistory(GUIString(), true);
    EXPECT_EQ(scene.mBox->mInputHistory.size(), 3u) << "an empty line is not stored";
}

TEST(InputBox, TheCaretBlinksOnTheClockAndAnEditShowsItAgain)
{
    BoxScene scene;
    // Stops here if the click in the scene did not give the box the focus.
    ASSERT_TRUE(scene.mBox->HasComponentFlags(kComponentHasFocus));
    EXPECT_TRUE(scene.mBox->mCaretShown);
    scene.Run(500);
    EXPECT_TRUE(scene.mBox->mCaretShown) << "the first 500 ms";
    // At 550 ms the first shown phase is over.
    scene.Run(50);
    EXPECT_FALSE(scene.mBox->mCaretShown);
    scene.Type("x");
    EXPECT_TRUE(scene.mBox->mCaretShown);
    // A second value of 0 takes over the first: shown until 200 ms, hidden until 400 ms, then
    // shown again. The probes fall at 250 and 450 ms.
    scene.mBox->SetCursorBlinkRate(200, 0);
    scene.Run(250);
    EXPECT_FALSE(scene.mBox->mCaretShown);
    scene.Run(200);
    EXPECT_TRUE(scene.mBox->mCaretShown) << "one number sets both phases";
}

TEST(InputBox, TheTextScrollsToKeepTheCaretVisible)
{
    // 60 wide: the text rectangle is 52 wide from x 4.
    BoxScene scene(60);
    scene.Type("abcdefghij");
    // Ten characters end at 70; adding 7 for the caret's room and taking off the visible 52 leaves
    // an offset of 25.
    EXPECT_EQ(scene.mBox->mScrollOffset, 70 + 7 - 52) << "one M of room after the caret";
    scene.Press(kHome);
    EXPECT_EQ(scene.mBox->mScrollOffset, 0) << "back ten M widths, not below 0";
    scene.mBox->SetText(GUIString("abc"), false);
    EXPECT_EQ(scene.mBox->GetCaret(), 0) << "SetText puts the caret at the start";
}

TEST(InputBox, SelectingPastTheRightEdgeScrollsOnTheClock)
{
    BoxScene scene(60);
    scene.mBox->SetText(GUIString("abcdefghijklmnop"), false);
    // x 10 is 6 pixels into the text, inside the first character, so the anchor becomes 1.
    scene.Mouse(kInputMouseDown, 10, 10, 0);
    scene.Mouse(kInputMouseMove, 100, 10);
    // Read after the move, so that any growth from here on comes from the clock and not from the
    // mouse event.
    const int caretBefore = scene.mBox->GetCaret();
    scene.Run(50);
    EXPECT_GT(scene.mBox->mScrollOffset, 0);
    EXPECT_GT(scene.mBox->GetCaret(), caretBefore);
    scene.Run(1000);
    // The scrolling has stopped at the last character although the mouse is still outside, and the
    // anchor has not moved.
    EXPECT_EQ(scene.mBox->GetCaret(), 16);
    EXPECT_EQ(scene.mBox->mSelStart, 1);
    // Ends with one M of room after the text: 16 * 7 + 7 - 52.
    EXPECT_EQ(scene.mBox->mScrollOffset, 16 * 7 + 7 - 52);
    scene.Mouse(kInputMouseUp, 100, 10, 0);
    EXPECT_FALSE(scene.mBox->mSelectingWithMouse);
}

TEST(InputBox, TheMousePlacesAndExtendsTheSelection)
{
    BoxScene scene;
    scene.mBox->SetText(GUIString("abcdefgh"), false);
    // Text from x 4: a point inside a character places the caret after it.
    scene.Click(4 + 10, 10);
    EXPECT_EQ(scene.mBox->GetCaret(), 2);
    // With Shift the anchor stays at 2. The point 35 lies exactly on the edge behind five
    // characters and gives 5, not 6: positions round up, and an edge counts as itself.
    scene.Mouse(kInputMouseDown, 4 + 35, 10, 0, kShift);
    scene.Mouse(kInputMouseUp, 4 + 35, 10, 0, kShift);
    EXPECT_EQ(scene.mBox->mSelStart, 2);
    EXPECT_EQ(scene.mBox->mSelEnd, 5);
    // Without Shift a press sets a new anchor, here 7 / 7 = 1, and the move to 49 takes the caret
    // to 7.
    scene.Mouse(kInputMouseDown, 4 + 7, 10);
    scene.Mouse(kInputMouseMove, 4 + 49, 10);
    EXPECT_EQ(scene.mBox->mSelStart, 1);
    EXPECT_EQ(scene.mBox->mSelEnd, 7);
    scene.Mouse(kInputMouseUp, 4 + 49, 10);
    EXPECT_FALSE(scene.mBox->mSelectingWithMouse);
}

// Turning selection off resets the caret to 0 instead of collapsing the range to one of its ends.
// After that a click leaves the caret alone, while keys still move it: Shift+End goes to 8 with
// both ends together.
TEST(InputBox, WithoutSelectionAClickOnlyFocusesAndShiftDoesNotExtend)
{
    BoxScene scene;
    scene.mBox->SetText(GUIString("abcdefgh"), false);
    scene.mBox->SelectRange(2, 4);
    scene.mBox->SetAllowSelection(false);
    EXPECT_EQ(scene.mBox->mSelEnd, 0) << "the selection goes";
    scene.Click(4 + 30, 10);
    EXPECT_EQ(scene.mBox->GetCaret(), 0);
    scene.Press(kEnd, kShift);
    EXPECT_EQ(scene.mBox->mSelStart, 8);
    EXPECT_EQ(scene.mBox->mSelEnd, 8);
}

TEST(InputBox, SizesFromItsFontAndCharacterWidth)
{
    BoxScene scene;
    int w = 0;
    int h = 0;
    scene.mBox->GetDesiredSize(w, h);
    EXPECT_EQ(w, 100);
    // The font height plus 6.
    EXPECT_EQ(h, 13 + 6);
    scene.mBox->SetCharWidth(10);
    // Takes effect at once: ten characters of 7 plus the 4 pixels on either side of the text.
    EXPECT_EQ(scene.mBox->GetWidth(), 10 * 7 + 8);
}

} // namespace
} // namespace QORAPI
