/*
 * Checks how a spinner changes its value through arrows, keys, typing and calls, and when it
 * reports a change. SpinnerScene builds the spinner with an input box and two buttons and sends
 * input in window coordinates. Typed text passes through two events, the box's and then the
 * spinner's, so the helpers settle the queue before a test reads anything. Value, text, validity
 * and the number of change events are checked against each other.
 */
#include "Spinner.h"

#include "ControlScene.h"
#include "FixedFont.h"
#include "ToolkitKeys.h"

#include <gtest/gtest.h>

#include <string>

namespace QORAPI {
namespace {

// Modifier bits as the scene's mouse events carry them; they can be combined, as in kCtrl |
// kShift.
constexpr int kShift = 1;
constexpr int kCtrl = 4;

// A spinner at (10, 10) with parts of its own, as the plain look gives it: a numeric input box
// over (0, 0, 40, 22) and the arrows at (40, 0) and (40, 11), 20 by 11 each. Its events go to the
// recording listener.
struct SpinnerScene : ControlScene
{
    // The order matters. The input box has to exist before SetRange, which sets its character
    // limit, and the range has to be set before the value, because SetValue ignores a value
    // outside the range. Both calls pass false so that they report no change.
    SpinnerScene(const int min, const int max, const int value)
    {
        mFont = new FixedFont();
        mSpinner = new Spinner();
        mSpinner->mSpinInput = new InputBox();
        mSpinner->mSpinInput->SetFont(mFont.get());
        mSpinner->mSpinInput->mInputFilter = InputBox::NumericFilter;
        mSpinner->mUpButton = new Button();
        mSpinner->mDownButton = new Button();
        mSpinner->SetRange(min, max, false);
        mSpinner->SetValue(value, false);
        mWindow->AddComponent(mSpinner.get());
        mSpinner->SetPosSize(10, 10, 60, 22);
        mSpinner->mSpinInput->SetPosSize(0, 0, 40, 22);
        mSpinner->mUpButton->SetPosSize(40, 0, 20, 11);
        mSpinner->mDownButton->SetPosSize(40, 11, 20, 11);
        mSpinner->AddListener(mListener.get());
        Deliver();
    }
    // Two passes: the input box's change event, then the spinner's.
    void Settle()
    {
        Deliver();
        Deliver();
    }
    void Arrow(const bool up, const int modifiers = 0)
    {
        // With the spinner at (10, 10), x 60 is 50 inside it, over the arrows. Window y 15 is 5
        // inside, on the up arrow, and 26 is 16 inside, on the down arrow.
        const int y = up ? 15 : 26;
        Mouse(kInputMouseMove, 60, y, 0, modifiers);
        Mouse(kInputMouseDown, 60, y, 0, modifiers);
        Mouse(kInputMouseUp, 60, y, 0, modifiers);
        Settle();
    }
    // Keystrokes at the end of the text, each handled before the next as a player types.
    void Type(const std::string& text)
    {
        // The click lands in the input box and gives it the keyboard; End then puts the caret
        // behind the existing text.
        Click(20, 20);
        Key(kInputKeyDown, kKeyEnd);
        for (const char c : text) {
            // The cast keeps a character above 127 from turning into a negative key code where
            // char is signed.
            Key(kInputKeyChar, static_cast<uint8_t>(c));
            Settle();
        }
    }
    // Empties the box through the keyboard.
    void Erase()
    {
        Click(20, 20);
        Key(kInputKeyDown, kKeyEnd);
        // Six presses are enough for the longest text used here, the five characters of -1000; the
        // spare ones find an empty box.
        for (int i = 0; i < 6; ++i) {
            Key(kInputKeyDown, kKeyBackspace);
            Settle();
        }
    }
    std::string Text() const { return mSpinner->mSpinInput->GetText().GetString(); }
    size_t Changes() const { return Count(ComponentEvent_SpinnerChanged); }

    SmartPtr<Font> mFont;
    SmartPtr<Spinner> mSpinner;
};

TEST(Spinner, TheArrowsStepByOneTenWithShiftAndAHundredWithCtrl)
{
    struct Case
    {
        bool up;
        int modifiers;
        int value;
    };
    // Ctrl wins when both modifiers are held: the step is 100, not 10 or 110.
    for (const Case c : {Case{true, 0, 501}, Case{true, kShift, 510}, Case{true, kCtrl, 600},
                         Case{true, kCtrl | kShift, 600}, Case{false, 0, 499},
                         Case{false, kShift, 490}, Case{false, kCtrl, 400}}) {
        SpinnerScene s(0, 1000, 500);
        s.Arrow(c.up, c.modifiers);
        EXPECT_EQ(s.mSpinner->GetValue(), c.value) << c.up << " " << c.modifiers;
        EXPECT_EQ(s.Text(), std::to_string(c.value));
        EXPECT_EQ(s.Changes(), 1U);
    }
}

TEST(Spinner, AHeldArrowRepeatsOnTheClock)
{
    for (const int modifiers : {0, kShift}) {
        SpinnerScene s(0, 1000, 0);
        s.Mouse(kInputMouseMove, 60, 15, 0, modifiers);
        s.Mouse(kInputMouseDown, 60, 15, 0, modifiers);
        s.Settle();
        const int step = modifiers != 0 ? 10 : 1;
        EXPECT_EQ(s.mSpinner->GetValue(), step);
        // Repeats at 550, 650, 750, 850 and 950 ms.
        s.Run(1000);
        s.Mouse(kInputMouseUp, 60, 15, 0, modifiers);
        s.Settle();
        // One step on the press and five repeats make six. The second run after the release shows
        // that the repeating has ended.
        EXPECT_EQ(s.mSpinner->GetValue(), 6 * step);
        EXPECT_EQ(s.Changes(), 6U);
        s.Run(1000);
        EXPECT_EQ(s.mSpinner->GetValue(), 6 * step);
    }
}

TEST(Spinner, WrapAroundOnOneToTwelve)
{
    struct Case
    {
        bool wrap;
        int from;
        bool up;
        int value;
        size_t events;
    };
    // Without wrapping, a step at a bound leaves the value alone and reports nothing. The case
    // from 5 shows that wrapping does not disturb a step inside the range.
    for (const Case c :
         {Case{true, 12, true, 1, 1}, Case{true, 1, false, 12, 1}, Case{false, 12, true, 12, 0},
          Case{false, 1, false, 1, 0}, Case{true, 5, true, 6, 1}}) {
        SpinnerScene s(1, 12, c.from);
        s.mSpinner->SetWrapAround(c.wrap);
        s.Arrow(c.up);
        EXPECT_EQ(s.mSpinner->GetValue(), c.value) << c.wrap << " " << c.from;
        EXPECT_EQ(s.Changes(), c.events) << c.wrap << " " << c.from;
    }
}

TEST(Spinner, TypedValuesOutsideTheRangeAreKeptButInvalid)
{
    SpinnerScene s(0, 1000, 0);
    s.Erase();
    EXPECT_FALSE(s.mSpinner->IsValueValid());
    EXPECT_EQ(s.Changes(), 1U);
    // Five digits do not fit: the fifth is refused.
    s.Type("50001");
    EXPECT_EQ(s.Text(), "5000");
    EXPECT_EQ(s.mSpinner->GetValue(), 5000);
    EXPECT_FALSE(s.mSpinner->IsValueValid());
    // 5, 50, 500 each changed the value; 5000 changed the validity.
    EXPECT_EQ(s.Changes(), 5U);
    // Emptied in one edit, the box keeps the last value, still invalid.
    s.mSpinner->mSpinInput->Clear(true);
    s.Settle();
    EXPECT_EQ(s.mSpinner->GetValue(), 5000);
    EXPECT_FALSE(s.mSpinner->IsValueValid());
    EXPECT_EQ(s.Changes(), 5U);
    // A step brings an invalid value back into the range.
    s.Arrow(false);
    // One less than 5000 is 4999, still too high, so the result is cut to the maximum.
    EXPECT_EQ(s.mSpinner->GetValue(), 1000);
    EXPECT_TRUE(s.mSpinner->IsValueValid());
    EXPECT_EQ(s.Changes(), 6U);
}

TEST(Spinner, TheTypedLengthFitsBothBounds)
{
    struct Case
    {
        int min;
        int max;
        int limit;
        const char* typed;
        int value;
    };
    // The limit is the longer of the two bounds as text, minus sign included: -100 to -5 allows 4
    // characters. Typing -100 there passes through -1, which is above the maximum, so values
    // outside the range have to be accepted while typing.
    for (const Case c : {Case{0, 1000, 4, "1000", 1000}, Case{-50, 50, 3, "-50", -50},
                         Case{-100, -5, 4, "-100", -100}, Case{-9, 0, 2, "-9", -9},
                         Case{0, 9, 1, "7", 7}, Case{-1000, 5, 5, "-1000", -1000}}) {
        SpinnerScene s(c.min, c.max, c.max);
        EXPECT_EQ(s.mSpinner->mSpinInput->mMaxChars, c.limit) << c.min << ".." << c.max;
        s.Erase();
        s.Type(c.typed);
        EXPECT_EQ(s.Text(), c.typed);
        EXPECT_EQ(s.mSpinner->GetValue(), c.value) << c.min << ".." << c.max;
        EXPECT_TRUE(s.mSpinner->IsValueValid());
    }
}

TEST(Spinner, RangesValuesAndKeysFireOnlyOnChange)
{
    SpinnerScene s(0, 1000, 20);
    // None of these three calls changes anything: 20 is already the value, 5000 is out of range
    // and ignored, and 20 fits the new range.
    s.mSpinner->SetValue(20, true);
    s.mSpinner->SetValue(5000, true);
    s.mSpinner->SetRange(0, 100, true);
    s.Settle();
    EXPECT_EQ(s.Changes(), 0U);
    EXPECT_EQ(s.mSpinner->GetValue(), 20);

    s.mSpinner->SetMax(10);
    s.Settle();
    EXPECT_EQ(s.mSpinner->GetValue(), 10);
    EXPECT_EQ(s.Changes(), 1U);

    // The minimum is above the maximum, so no value can be valid: the box goes blank and the loss
    // of validity counts as a change.
    s.mSpinner->SetRange(10, 5, true);
    s.Settle();
    EXPECT_FALSE(s.mSpinner->IsValueValid());
    EXPECT_EQ(s.Text(), "");
    EXPECT_EQ(s.Changes(), 2U);

    // The value becomes valid again, but false keeps that from being reported.
    s.mSpinner->SetRange(0, 50, false);
    s.Settle();
    EXPECT_TRUE(s.mSpinner->IsValueValid());
    EXPECT_EQ(s.Changes(), 2U);
    EXPECT_TRUE(s.mSpinner->KeyDown(kKeyUp));
    EXPECT_TRUE(s.mSpinner->KeyDown(kKeyUp));
    EXPECT_TRUE(s.mSpinner->KeyDown(kKeyDown));
    s.Settle();
    // The 10 from before the impossible range was kept, so the keys give 11, 12 and 11, with one
    // event each.
    EXPECT_EQ(s.mSpinner->GetValue(), 11);
    EXPECT_EQ(s.Changes(), 5U);
}

TEST(Spinner, DisablingReachesItsParts)
{
    SpinnerScene s(0, 10, 3);
    // The scene never sets this flag, so it comes from the spinner.
    EXPECT_NE(s.mSpinner->mUpButton->GetButtonFlags() & kButtonRepeatFire, 0U);
    s.mSpinner->SetEnabled(false);
    EXPECT_FALSE(s.mSpinner->mSpinInput->IsEnabled());
    EXPECT_FALSE(s.mSpinner->mUpButton->IsEnabled());
    s.Arrow(true);
    EXPECT_EQ(s.mSpinner->GetValue(), 3);
    int w = 0;
    int h = 0;
    s.mSpinner->GetDesiredSize(w, h);
    // The desired size matches the input box's 40 by 22, not the 60 by 22 given to the spinner.
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 22);
}

} // namespace
} // namespace QORAPI
