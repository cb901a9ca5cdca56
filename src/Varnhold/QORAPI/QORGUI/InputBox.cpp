/*
 * Runs a single-line text field: editing, selection, scrolling, caret blinking, input history and
 * painting. The selection runs from mSelStart to mSelEnd in order, with mCaretAtStart telling
 * which end the caret is on. In password mode mText holds mask characters and mPasswordText the
 * real text, both of one length, so an index fits either. Typing, cutting and pasting go through
 * SetSelText(), and changes of text end in SetTextPrv(), which can fire the change event. After
 * the caret moves, AdjustPosition() scrolls it back into view.
 */
#include "InputBox.h"

#include "Cursor.h"
#include "Graphics.h"
#include "PlatGUIWindow.h"
#include "WindowEvent.h"
#include "WindowManager.h"
#include "ToolkitKeys.h"

#include <algorithm>
#include <string>

namespace QORAPI {

namespace {

// The characters [start, start + count) of text.
GUIString Part(const GUIString& text, const int start, const int count)
{
    GUIString part = text;
    const int length = text.length();
    // The tail goes first, since erasing the front would shift the positions of what follows.
    if (start + count < length)
        part.erase(start + count, length - start - count);
    if (start > 0)
        part.erase(0, start);
    return part;
}

GUIString Repeated(const int ch, const int count)
{
    return GUIString(std::wstring(static_cast<size_t>(count), static_cast<wchar_t>(ch)));
}

} // namespace

InputBox::InputBox()
    : mTextColor(kSystemColorBase + kColorText),
      mDisabledTextColor(kSystemColorBase + kColorGrayText),
      mDisabledBackground(static_cast<int>(kSystemColorBase + kColor3DFace), -1)
{
    SetComponentFlags(kComponentWantFocus | kComponentWantTabFocus, true);
    SetDefaultCursor(Cursor::GetStandardCursor(kCursorIBeam));
    if (WindowManager* const manager = WindowManager::mDefaultWindowManager)
        mFont = manager->GetNamedFont("InputBox");
}

InputBox::~InputBox() = default;

// The constructor may run before there is a window manager, so the font is fetched again on first
// need. Without one, widths measure as 0.
void InputBox::EnsureFont()
{
    if (!mFont)
        mFont = GetNamedFont("InputBox");
}

void InputBox::SetFont(Font* const font)
{
    // A null font is replaced by the named one, because AdjustPosition() calls EnsureFont().
    mFont = font;
    AdjustPosition();
    Invalidate();
}

// Measures the text as shown, mask characters included, so caret and selection line up with what
// is painted.
int InputBox::PrefixWidth(const int count) const
{
    if (!mFont || count <= 0)
        return 0;
    return mFont->GetStringWidth(mText, 0,
                                 static_cast<unsigned short>(std::min<int>(count, mText.length())));
}

int InputBox::WidthOfM() const
{
    return mFont ? mFont->GetCharacterWidth('M') : 0;
}

// Replaces everything and puts the caret at the start. The input filter and mMaxChars are not
// applied here.
void InputBox::SetText(const GUIString& text, const bool fireEvent)
{
    SetTextPrv(text, fireEvent);
    mSelStart = 0;
    mSelEnd = 0;
    mCaretAtStart = false;
    AdjustPosition();
    Invalidate();
}

void InputBox::Clear(const bool fireEvent)
{
    SetText(GUIString(), fireEvent);
}

void InputBox::SetTextPrv(const GUIString& text, const bool fireEvent)
{
    if (mPasswordChar != 0) {
        mPasswordText = text;
        // One mask character per real character keeps caret and selection positions valid in both
        // strings.
        mText = Repeated(mPasswordChar, text.length());
    } else {
        mText = text;
    }
    if (fireEvent)
        FireEvent(ComponentEvent_InputTextChanged, false);
}

// Replaces the selection, or inserts at the caret when there is none, and leaves the caret behind
// the new text.
void InputBox::SetSelText(const GUIString& text, const bool fireEvent)
{
    GUIString insert = text;
    for (int i = 0; i < insert.length(); ++i) {
        // The text is cut at the first control character, so of several pasted lines only the
        // first is kept: "ab", a line break and "cd" insert "ab".
        if (insert.at(i) < 32) {
            insert.erase(i, insert.length() - i);
            break;
        }
    }
    // The filter gets the text by reference and may change it as well as refuse it. It runs before
    // the length check, so what it adds is counted too.
    if (mInputFilter != nullptr && !mInputFilter(this, insert))
        return;
    const GUIString& real = GetText();
    const int selection = mSelEnd - mSelStart;
    // A limit below 1 means no limit. The selection is about to go, so it counts as room: with a
    // limit of 10, 9 characters of which 2 are selected and 5 to insert, room is 3 and the result
    // is exactly 10 long.
    if (mMaxChars >= 1 && insert.length() + real.length() - selection > mMaxChars) {
        const int room = std::max(0, mMaxChars - real.length() + selection);
        if (room < insert.length())
            insert.erase(room, insert.length() - room);
    }
    if (!insert.empty() || selection != 0) {
        GUIString next = real;
        if (selection > 0)
            next.erase(mSelStart, selection);
        next.insert(mSelStart, insert);
        // The caret is moved before SetTextPrv(), so a listener to the change event already finds
        // it in its new place.
        mSelStart += insert.length();
        mSelEnd = mSelStart;
        SetTextPrv(next, fireEvent);
    }
    RestartCaret();
}

void InputBox::RestartCaret()
{
    // Starts a fresh "on" phase, so the caret stays visible while the user types or moves it.
    mBlinkTime = 0;
    mCaretShown = true;
    AdjustPosition();
    Invalidate();
}

// A negative start means the end of the text and a negative end means up to the end: (0, -1)
// selects everything and (-1, -1) just puts the caret last. An end before the start selects
// backwards: (5, 2) gives 2 to 5 with the caret at 2.
void InputBox::SelectRange(int start, int end)
{
    const int length = GetText().length();
    if (start < 0) {
        start = length;
        if (end < 0)
            end = start;
    } else if (end < 0) {
        end = length;
    }
    start = std::min(start, length);
    end = std::min(end, length);
    mSelStart = std::min(start, end);
    mSelEnd = std::max(start, end);
    mCaretAtStart = end < start;
    AdjustPosition();
    Invalidate();
}

void InputBox::SetPasswordChar(const uint8_t ch)
{
    // Copied before the mode changes, because SetTextPrv() overwrites the strings it is read from.
    const GUIString real = GetText();
    mPasswordChar = ch;
    SetTextPrv(real, false);
    // The real text is back in mText by now, so the separate copy is dropped.
    if (ch == 0)
        mPasswordText = GUIString();
    mSelStart = 0;
    mSelEnd = 0;
    AdjustPosition();
    Invalidate();
}

void InputBox::SetAllowSelection(const bool allow)
{
    if (allow == mAllowSelection)
        return;
    mAllowSelection = allow;
    SetDefaultCursor(allow ? Cursor::GetStandardCursor(kCursorIBeam) : nullptr);
    mSelectingWithMouse = false;
    if (!allow && mSelStart != mSelEnd) {
        mSelStart = 0;
        mSelEnd = 0;
        Invalidate();
    }
}

void InputBox::SetIcon(Image* const icon)
{
    mIcon = icon;
    // The icon changes the width left for text, which AdjustPosition() needs, so the rectangle
    // comes first.
    AdjustTextRect();
    AdjustPosition();
    Invalidate();
}

void InputBox::SetCursorBlinkRate(const int on, const int off)
{
    mBlinkOnTime = on;
    // Without an off time the caret is hidden as long as it is shown.
    mBlinkOffTime = off > 0 ? off : on;
}

void InputBox::SetCharWidth(const int n)
{
    EnsureFont();
    SetSize(n * WidthOfM() + 8, GetHeight());
}

void InputBox::GetDesiredSize(int& width, int& height)
{
    EnsureFont();
    width = 100;
    height = (mFont ? mFont->GetHeight() : 0) + 6;
}

// Appends text unless it repeats the newest entry, dropping the oldest ones to stay within
// mMaxInputHistory.
void InputBox::AddInputHistory(const GUIString& text, const bool resetBrowsing)
{
    if (text.empty())
        return;
    int pos = mHistoryPos;
    while (!mInputHistory.empty() && static_cast<int>(mInputHistory.size()) >= mMaxInputHistory) {
        mInputHistory.pop_front();
        // Dropping the first entry moves the others down by one, and the position follows its
        // entry.
        --pos;
    }
    if (mMaxInputHistory >= 1 && (mInputHistory.empty() || mInputHistory.back() != text))
        mInputHistory.push_back(text);
    const int count = static_cast<int>(mInputHistory.size());
    // The position stays only when it points at an entry equal to text; otherwise it goes one past
    // the end. With a, b and position 2, adding c leaves it at 2, on c, so the next Up shows c
    // without a step.
    if (pos < 0 || pos >= count || mInputHistory[pos] != text)
        pos = count;
    mHistoryPos = pos;
    if (resetBrowsing)
        mBrowsingHistory = false;
}

// Stores the line being edited while the user browses: over the entry at the current position, or
// as a new entry when the position is outside the list.
void InputBox::SetInputHistory(const GUIString& text, const bool resetBrowsing)
{
    if (text.empty())
        return;
    if (mHistoryPos >= 0 && mHistoryPos < static_cast<int>(mInputHistory.size())) {
        mInputHistory[mHistoryPos] = text;
    } else {
        const int before = mHistoryPos;
        AddInputHistory(text, resetBrowsing);
        // Adding may move the position; it is put back so that KeyDown() steps from where the user
        // was.
        mHistoryPos = before;
    }
    if (resetBrowsing)
        mBrowsingHistory = false;
}

void InputBox::CopySelection()
{
    // Taken from the shown text, so in password mode the clipboard gets mask characters.
    Clipboard::Set(Part(mText, mSelStart, mSelEnd - mSelStart));
}

// Accepts digits, with a minus sign only in front and only when inserted at position 0. Empty text
// passes, so cutting still works.
bool InputBox::NumericFilter(InputBox* const box, GUIString& text)
{
    int i = 0;
    if (text.length() > 0 && text.at(0) == '-') {
        if (box->mSelStart > 0)
            return false;
        i = 1;
    }
    for (; i < text.length(); ++i) {
        const uint32_t c = text.at(i);
        if (c >= 256 || c < '0' || c > '9')
            return false;
    }
    return true;
}

// Steps one character or one word and keeps the result within the text. In "foo bar", a word step
// forwards from 0 skips the word and the space to 4, and one backwards from 7 skips "bar" and the
// space to 3.
int InputBox::MoveCursor(const bool backwards, const bool byWord, const GUIString& text, int pos)
{
    const int length = text.length();
    if (!byWord) {
        pos += backwards ? -1 : 1;
    } else if (backwards) {
        int p = pos - 1;
        while (p >= 0 && text.at(p) != ' ')
            --p;
        while (p >= 0 && text.at(p) == ' ')
            --p;
        pos = p + 1;
    } else {
        int p = pos + 1;
        while (p < length && text.at(p) != ' ')
            ++p;
        while (p < length && text.at(p) == ' ')
            ++p;
        pos = p;
    }
    return std::clamp(pos, 0, length);
}

void InputBox::AdjustTextRect()
{
    int x = mLeftMargin;
    // A 16-pixel icon moves the text 18 pixels to the right and makes its rectangle that much
    // narrower.
    if (mIcon)
        x += mIcon->GetWidth() + 2;
    mTextRect = QORRectangle(x, mTopMargin, GetWidth() - mRightMargin - x,
                             GetHeight() - mTopMargin - mBottomMargin);
}

void InputBox::Virtual08()
{
    Component::Virtual08();
    // The rectangle follows from the component's size, so it is worked out again after the base
    // class is done.
    AdjustTextRect();
}

void InputBox::AdjustPosition()
{
    EnsureFont();
    const int x = PrefixWidth(GetCaret());
    const int m = WidthOfM();
    if (x < mScrollOffset)
        mScrollOffset = std::max(0, x - 10 * m);
    const int width = mTextRect.width;
    // Leaves one M of room behind the caret: at 150 in a rectangle 100 wide the offset becomes 58.
    // A width of 0 means there is no layout to scroll in yet.
    if (x - mScrollOffset >= width && width != 0 && x != mScrollOffset)
        mScrollOffset = x + m - width;
}

// Moves the caret's end of the selection and leaves the other end fixed. Passing the fixed end
// swaps the two to keep them in order: 3 to 5 with the caret at 5, extended to 1, becomes 1 to 3
// with the caret at 1.
void InputBox::PlaceCaret(const int pos, const bool extend)
{
    if (!extend) {
        mSelStart = pos;
        mSelEnd = pos;
        mCaretAtStart = false;
        return;
    }
    if (mCaretAtStart)
        mSelStart = pos;
    else
        mSelEnd = pos;
    if (mSelStart > mSelEnd) {
        std::swap(mSelStart, mSelEnd);
        mCaretAtStart = !mCaretAtStart;
    } else if (mSelStart == mSelEnd) {
        mCaretAtStart = false;
    }
}

// Turns a mouse position into a caret position. With selection off it does nothing, so a click
// does not move the caret either.
void InputBox::CheckSel(int x, int, const bool collapse)
{
    if (!mAllowSelection)
        return;
    EnsureFont();
    x = std::clamp(x, 0, GetWidth());
    const int target = x + mScrollOffset - mTextRect.x;
    const int length = mText.length();
    int index = 0;
    int width = 0;
    // Stops at the first character that reaches the target, so a point within a character puts the
    // caret behind it: with characters 8 wide, a target of 3 gives index 1.
    while (index < length && width < target && mFont) {
        width += mFont->GetCharacterWidth(static_cast<int>(mText.at(index)));
        ++index;
    }
    PlaceCaret(index, !collapse);
    Invalidate();
}

void InputBox::MouseDown(const int x, const int y, const int button)
{
    if (button != 0)
        return;
    // With Shift held the selection grows to the click. This comes before the focus request, so
    // the select-all in GotFocus() is not undone by the click.
    CheckSel(x, y, (GetKeyMod() & KeyMod_Shift) == 0);
    if (mAllowSelection)
        mSelectingWithMouse = true;
    RequestFocus();
}

void InputBox::MouseDrag(const int x, const int y)
{
    CheckSel(x, y, false);
}

void InputBox::MouseUp(int, int, const int button)
{
    if (button == 0)
        mSelectingWithMouse = false;
}

void InputBox::MouseExit()
{
    mSelectingWithMouse = false;
}

// Blinks the caret and, while a drag is held outside the box, keeps scrolling and selecting, since
// the mouse may then rest without sending moves.
bool InputBox::TimerEvent(const int elapsed)
{
    mBlinkTime += elapsed;
    const int phase = mCaretShown ? mBlinkOnTime : mBlinkOffTime;
    if (mBlinkTime > phase) {
        // Carries the excess into the next phase, so 520 against a phase of 500 starts it at 20. A
        // phase of 0 must not reach the modulo.
        mBlinkTime = phase > 0 ? mBlinkTime % phase : 0;
        mCaretShown = !mCaretShown;
        Invalidate();
    }
    if (!mSelectingWithMouse)
        return true;
    int x = 0;
    int y = 0;
    GetMousePos(x, y);
    if (x >= 0 && x <= GetWidth() && y >= 0 && y <= GetHeight())
        return true;
    const int length = mText.length();
    // The offset moves by the distance outside the box on each tick, so a pointer further away
    // scrolls faster.
    if (x > GetWidth() && GetCaret() != length)
        mScrollOffset = std::max(0, mScrollOffset + x - GetWidth());
    else if (x < 0 && GetCaret() != 0)
        mScrollOffset = std::max(0, mScrollOffset + x);
    // Limits x to the box's edge, so the selection grows to the character that has just scrolled
    // into view there.
    CheckSel(x, y, false);
    const int textWidth = PrefixWidth(length);
    if (GetCaret() == length && textWidth + mScrollOffset > mTextRect.width)
        mScrollOffset = textWidth + WidthOfM() - mTextRect.width;
    if (GetCaret() == 0 || mScrollOffset < 0)
        mScrollOffset = 0;
    return true;
}

void InputBox::GotFocus()
{
    Component::GotFocus();
    mBlinkTime = 0;
    mCaretShown = true;
    // The timer runs only while the box has focus; LostFocus() stops it.
    RequestTimer(true);
    if (mSelOnFocus) {
        SelectRange(0, -1);
        AdjustPosition();
    }
    Invalidate();
}

void InputBox::LostFocus()
{
    Component::LostFocus();
    mCaretShown = false;
    RequestTimer(false);
    Invalidate();
}

// The clipboard codes are tested before ordinary characters; other codes below 32 are swallowed,
// as the method returns true for them as well.
bool InputBox::KeyChar(const int ch)
{
    if (ch == kCharCopy) {
        CopySelection();
    } else if (ch == kCharCut) {
        CopySelection();
        SetSelText(GUIString(), true);
    } else if (ch == kCharPaste) {
        SetSelText(Clipboard::Get(), true);
    } else if (ch >= 32) {
        SetSelText(Repeated(ch, 1), true);
    }
    return true;
}

bool InputBox::KeyDown(const int key)
{
    const int mods = GetKeyMod();
    // With selection off, Shift is ignored and the keys just move the caret.
    const bool extend = (mods & KeyMod_Shift) != 0 && mAllowSelection;
    const GUIString real = GetText();
    const int length = real.length();
    switch (key) {
    case kKeyBackspace:
    case kKeyDelete: {
        GUIString next = real;
        // Where the caret ends up. In "abcd" with the caret at 2, Backspace leaves "acd" and 1,
        // Delete leaves "abd" and 2.
        int meet = mSelStart;
        if (mSelStart != mSelEnd) {
            next.erase(mSelStart, mSelEnd - mSelStart);
        } else if (key == kKeyBackspace) {
            if (mSelStart > 0) {
                next.erase(mSelStart - 1, 1);
                meet = mSelStart - 1;
            }
        } else if (mSelStart < length) {
            next.erase(mSelStart, 1);
        }
        mSelStart = meet;
        mSelEnd = meet;
        mCaretAtStart = false;
        SetTextPrv(next, true);
        break;
    }
    case kKeyEnter:
        if (!real.empty())
            FireEvent(ComponentEvent_InputReturn, false);
        return true;
    case kKeyHome: PlaceCaret(0, extend); break;
    case kKeyEnd: PlaceCaret(length, extend); break;
    case kKeyLeft:
    case kKeyRight: {
        const bool left = key == kKeyLeft;
        // Without Shift, an arrow key only collapses a selection to its left or right end; the
        // caret moves on with the next key.
        if (!extend && mSelStart != mSelEnd) {
            PlaceCaret(left ? mSelStart : mSelEnd, false);
            break;
        }
        // Works on the shown text, so in password mode word steps do not follow the real spaces.
        PlaceCaret(MoveCursor(left, (mods & KeyMod_Control) != 0, mText, GetCaret()), extend);
        break;
    }
    case kKeyUp:
    case kKeyDown: {
        const int count = static_cast<int>(mInputHistory.size());
        const int n = std::min(mMaxInputHistory, count);
        if (n < 1)
            break;
        const bool up = key == kKeyUp;
        // With a, b, c, position 3 and "x" typed, Up stores x as a fourth entry, steps to 2 and
        // shows c; Down then steps to 3 and brings x back.
        if (mBrowsingHistory || mHistoryPos < 0 || mHistoryPos >= count) {
            mBrowsingHistory = true;
            SetInputHistory(real, false);
            mHistoryPos += up ? -1 : 1;
        } else {
            // The position is already on an entry not yet shown, so the first key shows it without
            // a step.
            mBrowsingHistory = true;
        }
        mHistoryPos = std::max(mHistoryPos, 0);
        if (mHistoryPos < n) {
            SetTextPrv(mInputHistory[mHistoryPos], true);
            mSelStart = 0;
            mSelEnd = 0;
            AdjustPosition();
            Invalidate();
            // A negative end with the start at the length puts the caret behind the entry without
            // selecting it.
            SelectRange(GetText().length(), -1);
        } else {
            // Stepping past the newest entry empties the field and parks the position behind the
            // list.
            SetTextPrv(GUIString(), true);
            mSelStart = 0;
            mSelEnd = 0;
            mHistoryPos = static_cast<int>(mInputHistory.size());
        }
        break;
    }
    default: return false;
    }
    RestartCaret();
    return true;
}

void InputBox::Paint(Graphics& g)
{
    Component::Paint(g);
    EnsureFont();
    const bool disabled = HasComponentFlags(kComponentDisabled) && mUseDisabledColors;
    Background& background = disabled ? mDisabledBackground : mBackground;
    // Given the scroll offset as well, so the background can move with the text.
    background.Paint(g, 0, 0, GetWidth(), GetHeight(), mScrollOffset, 0);
    if (mIcon)
        g.DrawImage(mIcon.get(), 4, (GetHeight() - mIcon->GetHeight()) / 2);
    PaintText(g, disabled ? mDisabledTextColor : mTextColor);
}

void InputBox::PaintText(Graphics& g, const uint32_t textColor)
{
    if (!mFont)
        return;
    g.Translate(mTextRect.x, mTextRect.y);
    // Set before the scroll translation, so the clip stays on the text rectangle while the text
    // slides beneath it.
    g.PushClipRect(0, 0, mTextRect.width, mTextRect.height);
    g.Translate(-mScrollOffset, 0);
    g.SetFont(mFont.get());
    g.SetColor(textColor);
    g.DrawString(mText, 0, 0);
    // Selection and caret show only with the focus; without it the plain text above is all there
    // is.
    if (HasComponentFlags(kComponentHasFocus)) {
        const int height = mFont->GetHeight();
        const int left = PrefixWidth(mSelStart);
        if (mSelStart != mSelEnd) {
            const int width = PrefixWidth(mSelEnd) - left;
            g.SetColor(static_cast<unsigned int>(mSelColor.GetBackgroundColor(g)));
            g.FillRect(left, 0, width, height);
            // The text is drawn a second time in the selection colour, clipped to the highlight,
            // so a character cut by its edge still lines up with the first drawing.
            g.PushClipRect(left, 0, width, height);
            g.SetColor(static_cast<unsigned int>(mSelColor.GetForegroundColor(g, textColor)));
            g.DrawString(mText, 0, 0);
            g.PopClipRect();
            if (mCaretShown) {
                // At the right end the caret sits on the last pixel column of the highlight.
                const int x = mCaretAtStart ? left : left + width - 1;
                g.SetColor(textColor);
                g.DrawLine(x, 0, x, height);
            }
        } else if (mCaretShown) {
            g.SetColor(textColor);
            g.DrawLine(left, 0, left, height);
        }
    }
    // Undone in reverse order, so the caller's graphics get back their translation and clip.
    g.Translate(mScrollOffset, 0);
    g.PopClipRect();
    g.Translate(-mTextRect.x, -mTextRect.y);
}

} // namespace QORAPI
