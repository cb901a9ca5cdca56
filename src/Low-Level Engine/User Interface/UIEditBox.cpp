/*
 * Edits text held as wrapped lines, where a line that ends a paragraph keeps its line feed and a
 * line without one runs on into the next. Keyboard, mouse, clipboard and composition input change
 * the lines, the caret and the selection anchor, and inserting or deleting wraps the lines again.
 * Positions are a line and a character, turned into bytes when a string is touched, since a
 * character may take more than one byte. CopyData then takes a picture of the visible rows,
 * selection, composition and caret, from which DrawPolygons and DrawTextA paint, so it has to run
 * before them.
 */
#include "UIEditBox.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "GEFont.h"
#include "GERasterizer.h"
#include "GEText.h"
#include "GEVertexArray.h"
#include "ISEntity.h"
#include "PlatClipboard.h"
#include "PlatFont.h"
#include "PlatText.h"
#include "UIEntity.h"
#include "UIForm.h"
#include "UIManager.h"
#include "UIScrollBar.h"
#include "UISlider.h"

// The clipboard is reached through these two pointers so that it can be replaced. A null pointer
// turns its direction off, and a replacement getter must return memory that std::free can release,
// because Paste frees it.
int (*UIEditBox::sClipboardSetText)(const char*) = &PlatClipboardSetText;
char* (*UIEditBox::sClipboardGetText)() = &PlatClipboardGetText;

namespace {

// The most line buffers an emptied box keeps.
constexpr size_t kSpareLines = 1024;

// The byte length of the character at `text` (1 for the end or a broken lead byte).
size_t CharBytes(const char* const text, const size_t left)
{
    // For a non-empty rest the result is at least 1 and at most `left`. The loops that add it to
    // an offset therefore move on at each step and stay inside the string, even when a lead byte
    // stands last without its second byte.
    if (left == 0)
        return 0;
    const char* const next = PlatMbsInc(text);
    const size_t bytes = static_cast<size_t>(next - text);
    return bytes == 0 || bytes > left ? 1 : bytes;
}

// The byte offset of character `character` of `text` (its length when beyond).
size_t ByteOf(const std::string& text, const uint64_t character)
{
    // Characters differ in byte length, so the offset is found by walking from the start. The cost
    // grows with the position, which is why the longer loops below carry a byte offset along
    // instead of calling this for each character.
    size_t at = 0;
    for (uint64_t i = 0; i < character && at < text.size(); ++i)
        at += CharBytes(text.data() + at, text.size() - at);
    return std::min(at, text.size());
}

uint64_t CharCount(const std::string& text)
{
    return text.empty() ? 0 : PlatMbsNCCnt(text.data(), text.size());
}

// The code a character is tested by: a two-byte character as lead byte x 256 + second byte.
uint32_t CharCode(const char* const text, const size_t bytes)
{
    const unsigned char* const b = reinterpret_cast<const unsigned char*>(text);
    return bytes >= 2 ? static_cast<uint32_t>(b[0]) * 256u + b[1] : b[0];
}

bool Held(ISEntity* const key)
{
    return key != nullptr && key->GetValue() != 0;
}

bool JustPressed(ISEntity* const key)
{
    return key != nullptr && key->JustPressed();
}

bool ControlHeld()
{
    return Held(UIControl::sControlKey);
}

bool BackSpaceHeld()
{
    return Held(UIControl::sBackSpaceKey);
}

bool CutChord()
{
    // Either Control with the cut key or Shift with Delete counts. Because of the second pair, the
    // Shift handling has to ask for chords before it looks at single keys.
    return (ControlHeld() && Held(UIControl::sCutKey)) ||
           (UIControl::ShiftKeyPressed() && UIControl::DeleteKeyPressed());
}

bool CopyChord()
{
    return ControlHeld() && Held(UIControl::sCopyKey);
}

bool PasteChord()
{
    return (ControlHeld() && Held(UIControl::sPasteKey)) ||
           (UIControl::ShiftKeyPressed() && Held(UIControl::sInsertKey));
}

bool EnterJustPressed()
{
    return JustPressed(UIControl::sEnterKey) || JustPressed(UIControl::sNumEnterKey);
}

} // namespace

// Builds the box with one empty line; the code below relies on mLines having at least one. A
// password box is single-line by force, and a multi-line box owns a scroll bar, so a null
// mScrollBar elsewhere means a single-line box.
UIEditBox::UIEditBox(const unsigned long id, GEFont* const font, const unsigned long maxLength,
                     const bool digitsOnly, const GERectangle& rectangle, UIForm* const form,
                     const unsigned long formIndex, const unsigned long borderThickness,
                     const bool multiLine, const bool password)
    : UIControl(kUIKindEditBox, id, rectangle, form, formIndex, borderThickness),
      mCaret(new GELine()), mText(new GEText(0, font)), mCopyText(new GEText(0, font)), mLines(1),
      mMaxLength(maxLength), mDigitsOnly(digitsOnly), mSingleLine(!multiLine),
      mPassword(password && !multiLine)
{
    mText->mColor = GEColor{1.0f, 1.0f, 1.0f};
    // This comes before the scroll bar is made, since the bar stands at the right edge of the text
    // rectangle and its page size needs mLinesDisplayed.
    ComputeTextRectangle();
    if (mSingleLine) {
        mCopyLines.assign(1, std::string());
        return;
    }
    mScrollBar.reset(new UIScrollBar(id, GE2DPoint(mTextRectangle.right, mTextRectangle.top),
                                     mTextRectangle.bottom - mTextRectangle.top, 1, form, formIndex,
                                     borderThickness));
    mScrollBar->GetSlider()->SetRange(0, 0);
    // A page is one line less than the view: ten visible lines give a page of nine. The test keeps
    // a view too low for a whole line from giving -1.
    mScrollBar->GetSlider()->SetPageSize(
        mLinesDisplayed > 0 ? static_cast<int64_t>(mLinesDisplayed) - 1 : 0);
    mCopyLines.assign(static_cast<size_t>(mLinesDisplayed), std::string());
}

UIEditBox::~UIEditBox()
{
    delete mText;
    delete mCopyText;
}

// ---- Measuring -------------------------------------------------------------------------------

float UIEditBox::LineHeight() const
{
    // Without a font the height is 0, so code that divides by it checks for that first.
    return mText->mFont != nullptr ? static_cast<float>(mText->mFont->mHeight) : 0.0f;
}

float UIEditBox::CharWidth(const char* const character, const size_t bytes) const
{
    const GEFont* const font = mText->mFont;
    if (font == nullptr || font->mPlatformFont == nullptr || bytes == 0)
        return 0.0f;
    const unsigned char first = static_cast<unsigned char>(character[0]);
    if (bytes == 1 && first < 128) {
        // The widths of the 128 single-byte codes are measured once per font and kept, because
        // wrapping asks for them constantly. The font pointer is the key: after ChangeFont it
        // differs and the table is filled again. Other characters are measured at each call.
        if (mAdvanceFont != font) {
            mAdvances.assign(128, 0.0f);
            for (int code = 0; code < 128; ++code) {
                const char c = static_cast<char>(code);
                mAdvances[static_cast<size_t>(code)] =
                    static_cast<float>(PlatFontMeasure(font->mPlatformFont, &c, 1));
            }
            mAdvanceFont = font;
        }
        return mAdvances[first];
    }
    return static_cast<float>(
        PlatFontMeasure(font->mPlatformFont, character, static_cast<int>(bytes)));
}

// Gives the wrap loop direct access to the width table, or null when there is no usable font. With
// no font at all both font pointers may be null and equal, and then the size test is what rejects
// the empty table.
const float* UIEditBox::AsciiAdvances() const
{
    // CharWidth fills the table for the current font.
    if (CharWidth(" ", 1) < 0.0f || mAdvanceFont != mText->mFont || mAdvances.size() != 128)
        return nullptr;
    return mAdvances.data();
}

float UIEditBox::MeasureText(const std::string& text) const
{
    // The width is the sum of the single character widths, the same sum that wrapping and mouse
    // hits use, so the caret, the selection and the line breaks agree with each other.
    float width = 0.0f;
    for (size_t at = 0; at < text.size();) {
        const size_t bytes = CharBytes(text.data() + at, text.size() - at);
        width += CharWidth(text.data() + at, bytes);
        at += bytes;
    }
    return width;
}

// Measures characters `from` up to but not including `to`. A password box counts stars instead of
// the real characters: from 2 to 5 with a star 8 wide is 24. An unknown line or an empty range
// gives 0.
float UIEditBox::MeasureLine(const uint64_t line, const uint64_t from, const uint64_t to) const
{
    if (line >= mLines.size() || to <= from)
        return 0.0f;
    if (mPassword)
        return static_cast<float>(to - from) * CharWidth("*", 1);
    const std::string& text = mLines[static_cast<size_t>(line)];
    const size_t start = ByteOf(text, from);
    const size_t end = ByteOf(text, to);
    return MeasureText(text.substr(start, end - start));
}

// Counts the line feed as a character, unlike LineEnd: "abc\n" has length 4 and end 3. Use the
// length when counting through the text and the end when placing a caret on the line.
uint64_t UIEditBox::LineLength(const uint64_t line) const
{
    return line < mLines.size() ? CharCount(mLines[static_cast<size_t>(line)]) : 0;
}

// Tells a paragraph's last line from one that was merely wrapped. Reflow uses this to find where a
// paragraph begins and stops.
bool UIEditBox::HasLineFeed(const uint64_t line) const
{
    return line < mLines.size() && !mLines[static_cast<size_t>(line)].empty() &&
           mLines[static_cast<size_t>(line)].back() == '\n';
}

uint64_t UIEditBox::LineEnd(const uint64_t line) const
{
    const uint64_t length = LineLength(line);
    return HasLineFeed(line) && length > 0 ? length - 1 : length;
}

// ---- The text model -------------------------------------------------------------------------

void UIEditBox::SetText(const UWideString& text)
{
    // The old text goes first, which also puts the caret at 0,0 where AddChar inserts. The caret
    // is set again afterwards so that the view and the remembered column match the new text.
    DeleteText();
    AddChar(text.GetText());
    SetCaretLocation(0, 0);
    SetDirty(true);
}

void UIEditBox::DeleteText()
{
    // The lines' buffers are kept for the lines a new text makes (as many as a long text has).
    for (std::string& line : mLines)
        if (mSpareLines.size() < kSpareLines)
            mSpareLines.push_back(std::move(line));
    // One empty line stays behind, because the caret, the insert methods and size() - 1 all need a
    // line to refer to.
    mLines.assign(1, std::string());
    mCaretChar = mCaretLine = 0;
    mAnchorChar = mAnchorLine = 0;
    mDrawingIndex = 0;
    mHasSelection = false;
    SetTopLine(0);
    SetDirty(true);
}

// Inserts at the caret, replacing a selection unless a composition is open. The caret stays in
// front of the new text, so typing calls IncrementCaretPos afterwards; wrapping may still carry
// the caret to the next line with the text around it.
void UIEditBox::AddChar(const std::string& text)
{
    if (mSingleLine)
        InsertSingleLine(text);
    else
        InsertMultiLine(text);
    SetDirty(true);
}

void UIEditBox::InsertSingleLine(const std::string& text)
{
    if (mHasSelection && !mComposing)
        DeleteSelectedText();
    std::string& line = mLines[0];
    // The limit counts characters already in the line as well as new ones, and the selection is
    // removed before counting so that its room is free again. With a limit of 5, a line "abc" and
    // the text "defg", only "de" is accepted.
    uint64_t count = CharCount(line);
    std::string accepted;
    for (size_t at = 0; at < text.size() && count < mMaxLength;) {
        const size_t bytes = CharBytes(text.data() + at, text.size() - at);
        // Characters that are not digits are passed over one by one rather than ending the
        // insertion, so "1a2" enters "12" in a digits-only box.
        if (!mDigitsOnly || PlatIsMbcDigit(CharCode(text.data() + at, bytes))) {
            accepted.append(text, at, bytes);
            ++count;
        }
        at += bytes;
    }
    line.insert(ByteOf(line, mCaretChar), accepted);
}

// Puts the caret's line and the new text into one string and deals it out again line by line.
// Whatever does not fit is joined with the next old line and laid out there, so a change ripples
// down until a line takes all that is left.
void UIEditBox::InsertMultiLine(const std::string& text)
{
    if (mHasSelection && !mComposing)
        DeleteSelectedText();
    const float width = mTextRectangle.right - mTextRectangle.left;
    size_t lineIndex = static_cast<size_t>(mCaretLine);
    const std::string& caretLine = mLines[lineIndex];
    const size_t caretByte = ByteOf(caretLine, mCaretChar);
    // The text still to place is place[begin...]: each line taken moves `begin` on and the next
    // old line is appended, so that no rest is copied line after line.
    std::string place = caretLine.substr(0, caretByte) + text + caretLine.substr(caretByte);
    size_t begin = 0;
    const uint64_t caretChar = mCaretChar;
    const float tabWidth = 4.0f * CharWidth(" ", 1);
    std::string out;
    for (;;) {
        out.clear();
        float used = 0.0f;
        size_t at = begin;
        // The byte length of `out` after its last space, and where in `place` that ends.
        size_t breakOut = std::string::npos, breakAt = 0;
        bool lineFeed = false, exceeded = false;
        // The common line first: single-byte characters without a tab or carriage return are
        // measured from the advance table and copied at once.
        const float* const advances = AsciiAdvances();
        bool plain = advances != nullptr;
        while (plain && at < place.size()) {
            const unsigned char c = static_cast<unsigned char>(place[at]);
            if (c >= 128 || c == '\t' || c == '\r') {
                plain = false;
                break;
            }
            if (c == '\n') {
                ++at;
                lineFeed = true;
                break;
            }
            const float w = advances[c];
            // A character that exactly fills the width still fits. The test for `at > begin` lets
            // each line take at least one character, so a box narrower than a character cannot
            // make the loop run forever.
            if (used + w > width && at > begin) {
                exceeded = true;
                break;
            }
            used += w;
            ++at;
            // The break lies after the space, so the space stays on the upper line. With a width
            // of 50 and characters 10 wide, "ab cdefg" fills up at "ab cd"; the break at 3 leaves
            // "ab " and the next line starts with "cdefg".
            if (c == ' ' || c == 11 || c == 12)
                breakAt = at;
        }
        if (plain) {
            out.assign(place, begin, at - begin);
            if (breakAt > begin)
                breakOut = breakAt - begin;
        } else {
            // Any other line, character by character from its start.
            at = begin;
            used = 0.0f;
            lineFeed = exceeded = false;
            breakOut = std::string::npos;
            while (at < place.size()) {
                const char c = place[at];
                const bool single = static_cast<unsigned char>(c) < 128;
                const size_t bytes = single ? 1 : CharBytes(place.data() + at, place.size() - at);
                if (single && c == '\r') {
                    at += 1;
                    continue;
                }
                if (single && c == '\n') {
                    out += '\n';
                    at += 1;
                    lineFeed = true;
                    break;
                }
                const bool tab = single && c == '\t';
                const float w = tab ? tabWidth : CharWidth(place.data() + at, bytes);
                // Testing `out` rather than the position lets a line take its first real character
                // even after skipped carriage returns, again so that each line makes progress.
                if (used + w > width && !out.empty()) {
                    exceeded = true;
                    break;
                }
                used += w;
                if (tab)
                    out += "    ";
                else if (single)
                    out += c;
                else
                    out.append(place, at, bytes);
                at += bytes;
                const bool space = single
                                       ? (c == ' ' || c == 11 || c == 12)
                                       : PlatIsMbcSpace(CharCode(place.data() + at - bytes, bytes));
                // Two positions are kept for one break, since expanded tabs and dropped carriage
                // returns make offsets in `out` and in `place` differ. A tab itself is not taken
                // as a break.
                if (!tab && space) {
                    breakOut = out.size();
                    breakAt = at;
                }
            }
        }
        // The rest has been placed completely, so the old lines below need no change and the loop
        // ends here.
        if (at >= place.size() && !exceeded) {
            mLines[lineIndex].swap(out);
            break;
        }
        // The line is cut back to its last space when a word overflowed. Without a space the word
        // is split where the width ended, and a line that ended with a line feed or with a space
        // is kept whole.
        if (exceeded && !lineFeed && breakOut != std::string::npos && breakOut < out.size()) {
            const uint64_t breakChar = CharCount(out.substr(0, breakOut));
            // A caret behind the break moves down with its word: caret 4 in "ab cd", broken after
            // 3 characters, becomes character 1 of the next line. A caret exactly at the break
            // stays at the end of the upper line.
            if (lineIndex == mCaretLine && mCaretChar > breakChar && mCaretChar >= caretChar) {
                mCaretChar -= breakChar;
                ++mCaretLine;
            }
            begin = breakAt;
            out.resize(breakOut);
        } else {
            const uint64_t kept = CharCount(out);
            if (lineIndex == mCaretLine && mCaretChar > kept && !lineFeed) {
                mCaretChar -= kept;
                ++mCaretLine;
            }
            begin = at;
        }
        // The line takes the new text; its old buffer serves the next line.
        mLines[lineIndex].swap(out);
        // The next line has to exist before its text is appended below. A spare buffer from an
        // emptied text is used first, and it is cleared because it may still hold old characters.
        if (lineIndex + 1 >= mLines.size()) {
            if (mSpareLines.empty()) {
                mLines.emplace_back();
            } else {
                mLines.push_back(std::move(mSpareLines.back()));
                mSpareLines.pop_back();
                mLines.back().clear();
            }
        }
        // Placed text is dropped only when it is over 4096 bytes and more than half of the string.
        // Erasing after each line would move the long rest every time.
        if (begin > 4096 && begin > place.size() / 2) {
            place.erase(0, begin);
            begin = 0;
        }
        place += mLines[lineIndex + 1];
        ++lineIndex;
    }
}

// Removes everything from the start position up to, but not including, the end position. The start
// must not lie behind the end; DeleteSelectedText sorts the two before calling. The caret finishes
// at the start position.
void UIEditBox::DeleteText(const uint64_t startChar, const uint64_t startLine,
                           const uint64_t endChar, const uint64_t endLine)
{
    if (startLine >= mLines.size() || endLine >= mLines.size())
        return;
    std::string& first = mLines[static_cast<size_t>(startLine)];
    if (startLine == endLine) {
        const size_t from = ByteOf(first, startChar);
        first.erase(from, ByteOf(first, endChar) - from);
    } else {
        const std::string& last = mLines[static_cast<size_t>(endLine)];
        // The head of the first line is joined to the tail of the last before any line is erased,
        // because `last` refers to a string that the erase destroys. A line feed inside the range
        // disappears and its paragraphs become one.
        first = first.substr(0, ByteOf(first, startChar)) + last.substr(ByteOf(last, endChar));
        mLines.erase(mLines.begin() + static_cast<std::ptrdiff_t>(startLine) + 1,
                     mLines.begin() + static_cast<std::ptrdiff_t>(endLine) + 1);
    }
    // A single line needs no wrapping. The view starts from 0 again and moves on just as far as
    // the restored caret requires.
    if (mSingleLine) {
        mDrawingIndex = 0;
        mCaretLine = 0;
        mCaretChar = std::min<uint64_t>(startChar, LineLength(0));
        ComputeDrawingIndex();
        ComputeCaretLocation(true);
        SetDirty(true);
        return;
    }
    Reflow(startLine, startChar);
}

// Wraps the paragraph around `line` again and places the caret `startChar` characters after the
// start of that line. The caret is found by counting, because the line breaks may fall elsewhere
// afterwards.
void UIEditBox::Reflow(uint64_t line, uint64_t startChar)
{
    // The paragraph is laid out again from the line before when that one runs on into it.
    if (line > 0 && !HasLineFeed(line - 1)) {
        --line;
        startChar += LineLength(line);
    }
    std::string paragraph;
    size_t last = static_cast<size_t>(line);
    for (;; ++last) {
        paragraph += mLines[last];
        if (HasLineFeed(last) || last + 1 >= mLines.size())
            break;
    }
    mLines.erase(mLines.begin() + static_cast<std::ptrdiff_t>(line) + 1,
                 mLines.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    // The paragraph's first line is emptied and the caret set to its start, so that
    // InsertMultiLine can take the collected paragraph like newly typed text.
    mLines[static_cast<size_t>(line)].clear();
    mCaretLine = line;
    mCaretChar = 0;
    const bool selection = mHasSelection;
    // InsertMultiLine deletes selected text when the flag is set, which would call back into this
    // method. The flag is therefore lowered for the call and put back after it.
    mHasSelection = false;
    InsertMultiLine(paragraph);
    mHasSelection = selection;
    mDrawingIndex = 0;
    mCaretLine = line;
    mCaretChar = 0;
    IncrementCaretPos(startChar);
    SetDirty(true);
    ComputeCaretLocation(true);
}

void UIEditBox::DeleteLine(const uint64_t line)
{
    if (line >= mLines.size())
        return;
    if (mLines.size() == 1) {
        mLines[0].clear();
        mCaretChar = 0;
        SetDirty(true);
        return;
    }
    // The caret's line number is corrected before the erase. When the caret's own line goes, the
    // number stays and means the following line, except on the last line, where the caret moves
    // up.
    if (line < mCaretLine) {
        --mCaretLine;
    } else if (line == mCaretLine) {
        if (mCaretLine + 1 >= mLines.size())
            --mCaretLine;
    }
    mLines.erase(mLines.begin() + static_cast<std::ptrdiff_t>(line));
    if (line == mCaretLine || mCaretLine >= mLines.size() - 1)
        mCaretChar = std::min(mCaretChar, LineEnd(mCaretLine));
    if (line <= mCaretLine && mCaretChar > LineLength(mCaretLine))
        mCaretChar = LineEnd(mCaretLine);
    const uint64_t top = GetTopLine();
    if (mScrollBar != nullptr && top > 0 && mLines.size() >= top + mLinesDisplayed)
        SetTopLine(top - 1);
    ComputeCaretLocation(true);
    SetDirty(true);
}

void UIEditBox::DeleteSelectedText()
{
    if (!mHasSelection || mComposing)
        return;
    // The flag is lowered before the deletion because Reflow restores whatever value it finds;
    // left set, it would outlive the text it described.
    mHasSelection = false;
    uint64_t sc = mAnchorChar, sl = mAnchorLine, ec = mCaretChar, el = mCaretLine;
    // The caret may lie on either side of the anchor, depending on which way the selection was
    // drawn, so the two are sorted first.
    if (sl > el || (sl == el && sc > ec)) {
        std::swap(sc, ec);
        std::swap(sl, el);
    }
    DeleteText(sc, sl, ec, el);
}

void UIEditBox::BackSpaceChar()
{
    if (mCaretChar == 0 && (mSingleLine || mCaretLine == 0))
        return;
    // Steps back and then deletes forward. From the start of a line the step lands on the last
    // character of the line above, either its line feed, so that two paragraphs join, or the last
    // character before a wrap.
    const bool atStart = mCaretChar == 0;
    DecrementCaretPos();
    DeleteChar();
    if (atStart)
        ComputeCaretLocation(true);
}

void UIEditBox::DeleteChar()
{
    const uint64_t line = mCaretLine, character = mCaretChar;
    const uint64_t length = LineLength(line);
    // The line feed counts as a character here: at position 3 of "abc\n" it is the line feed that
    // goes, and Reflow then draws the next line up.
    if (character < length) {
        DeleteText(character, line, character + 1, line);
    } else if (line + 1 < mLines.size()) {
        // At the end of a line the next character is the first of the next line.
        DeleteText(character, line, 1, line + 1);
    }
}

// The arguments are both lines and then both characters, unlike the ranged DeleteText, which takes
// character and line pairs. The end character is not included, and a range outside the lines gives
// an empty string.
std::string UIEditBox::GetText(const uint64_t startLine, const uint64_t endLine,
                               const uint64_t startChar, const uint64_t endChar) const
{
    if (startLine >= mLines.size() || endLine >= mLines.size() || endLine < startLine)
        return std::string();
    const std::string& first = mLines[static_cast<size_t>(startLine)];
    if (startLine == endLine) {
        const size_t from = ByteOf(first, startChar);
        return first.substr(from, ByteOf(first, endChar) - std::min(from, ByteOf(first, endChar)));
    }
    std::string text = first.substr(ByteOf(first, startChar));
    for (uint64_t line = startLine + 1; line < endLine; ++line)
        text += mLines[static_cast<size_t>(line)];
    const std::string& last = mLines[static_cast<size_t>(endLine)];
    text += last.substr(0, ByteOf(last, endChar));
    return text;
}

// Joining the lines is enough, since the line feeds are stored in them and a wrap adds nothing. In
// a multi-line box, tabs come back as four spaces and carriage returns are gone.
UWideString UIEditBox::GetText() const
{
    std::string text;
    for (const std::string& line : mLines)
        text += line;
    return UWideString(text.c_str());
}

// Returns false and leaves `text` as it was when nothing is selected, so Copy does not overwrite
// the clipboard with an empty string.
bool UIEditBox::GetSelectedText(std::string& text) const
{
    if (!mHasSelection)
        return false;
    uint64_t sc = mAnchorChar, sl = mAnchorLine, ec = mCaretChar, el = mCaretLine;
    if (sl > el || (sl == el && sc > ec)) {
        std::swap(sc, ec);
        std::swap(sl, el);
    }
    text = GetText(sl, el, sc, ec);
    return true;
}

void UIEditBox::SelectText()
{
    if (mComposing)
        return;
    const uint64_t last = mLines.size() - 1;
    // The caret goes to the start and the anchor to the end, so selecting a long text shows its
    // beginning instead of scrolling to its last line.
    SelectText(0, LineLength(last), 0, last);
}

// Takes the caret and anchor characters first and then their lines. The values are stored without
// clamping, so they must name positions that exist.
void UIEditBox::SelectText(const uint64_t caretChar, const uint64_t anchorChar,
                           const uint64_t caretLine, const uint64_t anchorLine)
{
    if (mComposing)
        return;
    mCaretChar = caretChar;
    mCaretLine = caretLine;
    mAnchorChar = anchorChar;
    mAnchorLine = anchorLine;
    if (mSingleLine)
        ComputeDrawingIndex();
    ComputeCaretLocation(true);
    UpdateSelectionFlag();
    SetDirty(true);
}

void UIEditBox::UpdateSelectionFlag()
{
    mHasSelection = mAnchorChar != mCaretChar || mAnchorLine != mCaretLine;
}

void UIEditBox::Copy()
{
    // A password box keeps its text off the clipboard.
    if (mPassword)
        return;
    std::string text;
    if (GetSelectedText(text) && sClipboardSetText != nullptr)
        sClipboardSetText(text.c_str());
}

void UIEditBox::Cut()
{
    // A password box stops before the deletion as well, because Copy would have kept nothing and
    // the text would be lost.
    if (!mHasSelection || mPassword)
        return;
    Copy();
    if (!mComposing)
        DeleteSelectedText();
}

void UIEditBox::Paste()
{
    char* const text = sClipboardGetText != nullptr ? sClipboardGetText() : nullptr;
    if (text == nullptr)
        return;
    AddChar(text);
    // The clipboard text belongs to the caller. AddChar works on its own std::string copy, so the
    // buffer can be released at once.
    std::free(text);
}

// ---- The caret ------------------------------------------------------------------------------

uint64_t UIEditBox::GetTopLine() const
{
    if (mScrollBar == nullptr)
        return 0;
    return mScrollBar->GetSlider()->GetCurrentValue();
}

void UIEditBox::SetTopLine(const uint64_t line)
{
    if (mScrollBar == nullptr)
        return;
    UISlider* const slider = mScrollBar->GetSlider();
    // Lines added since the last CheckScrollBar are not in the slider's range yet, so the range is
    // widened before the value is set. CheckScrollBar later brings the maximum back to the real
    // line count.
    if (static_cast<int64_t>(line) > slider->GetMaximum())
        slider->SetRange(0, static_cast<unsigned long>(line));
    slider->SetCurrentRangeValue(static_cast<long>(line));
}

void UIEditBox::ScrollCaretIntoView()
{
    if (mScrollBar == nullptr)
        return;
    const uint64_t top = GetTopLine();
    if (mCaretLine < top)
        SetTopLine(mCaretLine);
    else if (mLinesDisplayed > 0 && mCaretLine >= top + mLinesDisplayed)
        SetTopLine(mCaretLine - mLinesDisplayed + 1);
}

// Remembers the caret's horizontal place in mCaretX and scrolls to it. Up and Down pass false, so
// that the column they started from survives a pass over shorter lines.
void UIEditBox::ComputeCaretLocation(const bool updateColumn)
{
    if (updateColumn) {
        GE2DPoint point;
        GetLocationFromIndex(mCaretChar, mCaretLine, point);
        mCaretX = point.x - mTextRectangle.left;
    }
    ScrollCaretIntoView();
}

void UIEditBox::SetCaretLocation(const uint64_t character, const uint64_t line)
{
    // The line is clamped before the character, since the permitted characters depend on the line
    // finally chosen.
    mCaretLine = std::min<uint64_t>(line, mLines.size() - 1);
    mCaretChar = std::min(character, LineLength(mCaretLine));
    ComputeDrawingIndex();
    ComputeCaretLocation(true);
    SetDirty(true);
}

void UIEditBox::ComputeDrawingIndex()
{
    if (mCaretChar == 0) {
        mDrawingIndex = 0;
        return;
    }
    const float width = mTextRectangle.right - mTextRectangle.left;
    uint64_t index = std::min(mDrawingIndex, mCaretChar);
    // The view keeps its start while the caret fits; else it starts as late as needed.
    if (MeasureLine(mCaretLine, index, mCaretChar) < width)
        return;
    // Characters are dropped from the left until the caret is inside. With a view of 50,
    // characters 10 wide, start 0 and caret 7, starts 0 to 2 still measure 50 or more; start 3
    // measures 40 and is taken.
    while (index < mCaretChar && MeasureLine(mCaretLine, index, mCaretChar) >= width)
        ++index;
    mDrawingIndex = index;
}

// The x position is measured on the caret's line whatever `line` says, so `line` should be
// mCaretLine, as it is in the calls here. A character before the view's start lands on the left
// edge.
void UIEditBox::GetLocationFromIndex(const uint64_t character, const uint64_t line,
                                     GE2DPoint& point) const
{
    point.x = mTextRectangle.left + MeasureLine(mCaretLine, mDrawingIndex, character);
    point.y = mTextRectangle.top;
    if (mScrollBar != nullptr)
        point.y += (static_cast<float>(line) - static_cast<float>(GetTopLine())) * LineHeight();
}

// Moves the caret on through the text, crossing lines and stopping at the end of the last one.
// Line feeds count as characters, in step with LineLength.
void UIEditBox::IncrementCaretPos(uint64_t count)
{
    while (count > 0) {
        const uint64_t length = LineLength(mCaretLine);
        const bool last = mCaretLine + 1 >= mLines.size();
        if (mCaretChar + count < length || last) {
            mCaretChar = std::min(mCaretChar + count, length);
            // The end of a line and the start of the next are the same place in the text, so a
            // caret that arrives exactly there goes to the next line. From character 3 of 5, a
            // count of 2 gives character 0 below and a count of 4 gives character 2.
            count = 0;
        } else if (mCaretChar + count == length) {
            mCaretChar = 0;
            ++mCaretLine;
            count = 0;
        } else {
            count -= length - mCaretChar;
            mCaretChar = 0;
            ++mCaretLine;
        }
    }
    GE2DPoint point;
    GetLocationFromIndex(mCaretChar, mCaretLine, point);
    // The caret is put mCaretStep characters further for a moment, so that SetCaretLocation moves
    // the view that far, and then set back. Typing at the right edge thus does not shift the view
    // at each character.
    if (point.x > mTextRectangle.right) {
        // The view scrolls ahead of the caret.
        const uint64_t caret = mCaretChar;
        SetCaretLocation(std::min(caret + mCaretStep, LineLength(mCaretLine)), mCaretLine);
        mCaretChar = caret;
    }
    ComputeCaretLocation(true);
    SetDirty(true);
}

void UIEditBox::DecrementCaretPos()
{
    if (mCaretChar == 0) {
        if (mCaretLine == 0)
            return;
        --mCaretLine;
        const uint64_t length = LineLength(mCaretLine);
        // Going back over a line start lands before the last character above, not behind it: that
        // end is the same text position the caret has just left. For "abc\n" this is 3, before the
        // line feed.
        mCaretChar = length > 0 ? length - 1 : 0;
    } else {
        --mCaretChar;
        // When the caret reaches the left edge of a scrolled view, the view's start follows it to
        // the left.
        if (mDrawingIndex != 0 && mCaretChar <= mDrawingIndex) {
            mDrawingIndex = mCaretChar;
            SetDirty(true);
            return;
        }
    }
    ComputeCaretLocation(true);
    SetDirty(true);
}

void UIEditBox::ProcessHomeKey()
{
    mCaretChar = 0;
    mDrawingIndex = 0;
    ComputeCaretLocation(true);
    SetDirty(true);
}

void UIEditBox::ProcessEndKey()
{
    // LineEnd stops before the line feed; behind it the caret would really belong to the next
    // line.
    mCaretChar = LineEnd(mCaretLine);
    if (mSingleLine)
        ComputeDrawingIndex();
    ComputeCaretLocation(true);
    SetDirty(true);
}

void UIEditBox::ProcessUpKey()
{
    // The first line has nothing above it, and line numbers are unsigned, so going on would wrap
    // around to a huge value.
    if (mCaretLine == 0)
        return;
    --mCaretLine;
    SetIndexFromUpDownOffset();
    ComputeCaretLocation(false);
}

void UIEditBox::ProcessDownKey()
{
    if (mCaretLine + 1 >= mLines.size())
        return;
    ++mCaretLine;
    SetIndexFromUpDownOffset();
    ComputeCaretLocation(false);
}

// Finds the character in the caret's line that lies nearest to the left of the remembered mCaretX.
// With characters 10 wide and mCaretX 25, the sums are 10, 20 and 30; the third passes 25, so the
// caret goes to character 2.
void UIEditBox::SetIndexFromUpDownOffset()
{
    const std::string& line = mLines[static_cast<size_t>(mCaretLine)];
    const uint64_t end = LineEnd(mCaretLine);
    uint64_t index = mDrawingIndex;
    float sum = 0.0f;
    size_t at = ByteOf(line, index);
    while (index < end) {
        const size_t bytes = CharBytes(line.data() + at, line.size() - at);
        sum += mPassword ? CharWidth("*", 1) : CharWidth(line.data() + at, bytes);
        if (sum > mCaretX)
            break;
        at += bytes;
        ++index;
    }
    mCaretChar = std::min(index, end);
    SetDirty(true);
}

void UIEditBox::ProcessEnterKey()
{
    if (mSingleLine) {
        FireTriggerEvent(kUITriggerEnter);
        return;
    }
    if (!mComposing)
        DeleteSelectedText();
    // The next line must exist before its text is inserted, and it is added before `line` is
    // bound, because growing the vector would invalidate that reference.
    if (mCaretLine + 1 >= mLines.size())
        mLines.emplace_back();
    std::string& line = mLines[static_cast<size_t>(mCaretLine)];
    const size_t cut = ByteOf(line, mCaretChar);
    const std::string rest = line.substr(cut);
    line.resize(cut);
    line += '\n';
    ++mCaretLine;
    mCaretChar = 0;
    // The text behind the caret is inserted in front of the next line, with its own line feed if
    // it had one. "ab|cd\n" becomes "ab\n" and "cd\n", while a wrapped rest flows together with
    // the line it ran into.
    AddChar(rest);
    ComputeCaretLocation(true);
}

// Turns a point into a line and character without changing the caret. Points above or below the
// text give the first or last visible line, so a drag outside the box still has a target.
void UIEditBox::CalculateCaretFromMouseLocation(uint64_t& line, uint64_t& character,
                                                const GE2DPoint& point) const
{
    const uint64_t lastLine = mLines.size() - 1;
    line = 0;
    if (!mSingleLine) {
        const uint64_t top = GetTopLine();
        const float height = LineHeight();
        if (point.y < mTextRectangle.top)
            line = top;
        else if (point.y > mTextRectangle.bottom)
            line = top + (mLinesDisplayed > 0 ? mLinesDisplayed - 1 : 0);
        else
            line = top +
                   (height > 0.0f
                        ? static_cast<uint64_t>(std::floor((point.y - mTextRectangle.top) / height))
                        : 0);
        // The view may have more rows than the text has lines, so a click in the empty part below
        // goes to the last line.
        line = std::min(line, lastLine);
    }
    if (point.x <= mTextRectangle.left) {
        character = mDrawingIndex;
        return;
    }
    const std::string& text = mLines[static_cast<size_t>(line)];
    const uint64_t end = mSingleLine ? LineLength(line) : LineEnd(line);
    const float limit = std::min(point.x, mTextRectangle.right);
    float x = std::floor(mTextRectangle.left);
    uint64_t index = mDrawingIndex;
    size_t at = ByteOf(text, index);
    while (index < end) {
        const size_t bytes = CharBytes(text.data() + at, text.size() - at);
        x += std::floor(mPassword ? CharWidth("*", 1) : CharWidth(text.data() + at, bytes));
        // The caret goes before the character whose right edge passes the point. From a left edge
        // of 10 with characters 8 wide, x = 27 is compared with 18, 26 and 34, which gives index
        // 2.
        if (x > limit)
            break;
        at += bytes;
        ++index;
    }
    character = std::min(index, end);
}

// ---- Layout ---------------------------------------------------------------------------------

void UIEditBox::ComputeTextRectangle()
{
    const float border = GetLayoutBorder();
    mTextRectangle = GERectangle::FromEdges(mRectangle.left + border, mRectangle.top + border,
                                            mRectangle.right - border, mRectangle.bottom - border);
    // A border wider than the box would turn the rectangle inside out. It is replaced by a strip
    // one unit wide in the middle, so widths and heights stay positive.
    if (mTextRectangle.bottom <= mTextRectangle.top) {
        const float middle = std::floor((mRectangle.top + mRectangle.bottom) * 0.5f);
        mTextRectangle.top = middle;
        mTextRectangle.bottom = middle + 1.0f;
    }
    if (mTextRectangle.right <= mTextRectangle.left) {
        const float middle = std::floor((mRectangle.left + mRectangle.right) * 0.5f);
        mTextRectangle.left = middle;
        mTextRectangle.right = middle + 1.0f;
    }
    const float height = LineHeight();
    // Only whole lines count: a height of 95 with lines of 20 shows 4. The count is 0 when not
    // even one line fits, so callers test it before subtracting 1.
    mLinesDisplayed = height > 0.0f ? static_cast<uint64_t>(std::floor(
                                          (mTextRectangle.bottom - mTextRectangle.top) / height))
                                    : 1;
    // The bar is assumed to be shown and its width taken off the text; CheckScrollBar decides at
    // the next CopyData whether the text needs it.
    if (!mSingleLine) {
        mScrollBarShown = true;
        mTextRectangle.right = mRectangle.right - static_cast<float>(UIScrollBar::GetWidth(mForm));
    }
}

void UIEditBox::CheckScrollBar()
{
    if (mScrollBar == nullptr)
        return;
    UISlider* const slider = mScrollBar->GetSlider();
    const uint64_t lines = mLines.size();
    const float w = static_cast<float>(UIScrollBar::GetWidth(mForm));
    if (lines > mLinesDisplayed) {
        // The maximum is the highest first line that still fills the view: 25 lines in 10 rows
        // give 15. It is touched only when the line count has changed it, so a position the user
        // scrolled to is not pulled back to the caret at each copy.
        const int64_t maximum = static_cast<int64_t>(lines - mLinesDisplayed);
        if (slider->GetMaximum() != maximum) {
            const uint64_t top = GetTopLine();
            slider->SetRange(0, static_cast<unsigned long>(maximum));
            slider->SetCurrentRangeValue(
                static_cast<long>(std::min<uint64_t>(top, static_cast<uint64_t>(maximum))));
            ComputeCaretLocation(true);
        }
        if (!mScrollBarShown) {
            mScrollBarShown = true;
            // The whole box changes width with its bar. With a bar 16 wide, a right edge of 284
            // goes back to 300 and the text ends at 284.
            mRectangle.right += w;
            mTextRectangle.right = mRectangle.right - w;
            SetBgRectangle(mRectangle);
        }
    } else {
        if (slider->GetMaximum() != 0) {
            slider->SetRange(0, 0);
            ComputeCaretLocation(true);
        }
        if (mScrollBarShown) {
            mScrollBarShown = false;
            mRectangle.right -= w;
            mTextRectangle.right = mRectangle.right - GetLayoutBorder();
            SetBgRectangle(mRectangle);
        }
    }
}

// Lays everything out again after a change of size or font. The rectangle comes first, because the
// bar's place, the page size, the number of copied rows and the wrap width are all taken from it.
void UIEditBox::Arrange()
{
    ComputeTextRectangle();
    if (mSingleLine) {
        SetCaretLocation(mCaretChar, mCaretLine);
        return;
    }
    mScrollBar->SetRectangle(GERectangle::FromEdges(
        mTextRectangle.right, mTextRectangle.top, mRectangle.right - 1.0f, mTextRectangle.bottom));
    mScrollBar->GetSlider()->SetPageSize(
        mLinesDisplayed > 0 ? static_cast<int64_t>(mLinesDisplayed) - 1 : 0);
    // CopyData and the drawing methods go by the number of copied rows, so it has to follow
    // mLinesDisplayed.
    mCopyLines.assign(static_cast<size_t>(mLinesDisplayed), std::string());
    // An open composition is remembered by line and character, which a new wrap would make point
    // elsewhere, so the lines stay as they are meanwhile.
    if (mComposing)
        return;
    // The caret's place in characters from the start of the text survives the re-wrap.
    uint64_t offset = mCaretChar;
    for (uint64_t line = 0; line < mCaretLine; ++line)
        offset += LineLength(line);
    std::string text;
    for (const std::string& line : mLines)
        text += line;
    DeleteText();
    InsertMultiLine(text);
    mCaretChar = 0;
    mCaretLine = 0;
    IncrementCaretPos(offset);
}

void UIEditBox::ChangeFont(GEFont* const font)
{
    if (font == nullptr)
        return;
    mText->SetFont(font);
    mCopyText->SetFont(font);
    Arrange();
    SetDirty(true);
}

void UIEditBox::ChangeWidth(const unsigned long width)
{
    GERectangle rectangle = mRectangle;
    // The right edge is counted as part of the box: left 10 and width 100 give 109. Calling the
    // base SetRectangle leaves out Arrange, so the lines keep their present breaks.
    rectangle.right = rectangle.left + static_cast<float>(width) - 1.0f;
    UIControl::SetRectangle(rectangle);
    const float border = GetLayoutBorder();
    mTextRectangle = GERectangle::FromEdges(mRectangle.left + border, mRectangle.top + border,
                                            mRectangle.right - border, mRectangle.bottom - border);
    if (mScrollBarShown)
        mTextRectangle.right -= static_cast<float>(UIScrollBar::GetWidth(mForm));
}

void UIEditBox::SetLocation(const GE2DPoint& point)
{
    // The text area's size is taken before the base moves the box, and is used again at the new
    // place. Its width does not change, so no new wrap is needed.
    const float width = std::floor(mTextRectangle.right - mTextRectangle.left);
    const float height = std::floor(mTextRectangle.bottom - mTextRectangle.top);
    UIControl::SetLocation(point);
    const float border = GetLayoutBorder();
    mTextRectangle =
        GERectangle::FromEdges(mRectangle.left + border, mRectangle.top + border,
                               mRectangle.left + border + width, mRectangle.top + border + height);
    if (mScrollBar != nullptr)
        mScrollBar->SetLocation(GE2DPoint(mTextRectangle.right, mTextRectangle.top));
}

void UIEditBox::SetRectangle(const GERectangle& rectangle)
{
    UIControl::SetRectangle(rectangle);
    Arrange();
}

void UIEditBox::SetTextColor(const GEColor& colour)
{
    mText->mColor = colour;
    SetDirty(true);
}

// ---- Keyboard -------------------------------------------------------------------------------

bool UIEditBox::GateOpen()
{
    if (mDelayPoll.IsRunning()) {
        if (mDelayPoll.Poll() == 0)
            return false;
        mDelayPoll = TMPoll(500, false, false);
        mRepeatPoll.Start();
        return true;
    }
    if (mRepeatPoll.IsRunning())
        return mRepeatPoll.Poll() != 0;
    return true;
}

void UIEditBox::UpdateKeyboard()
{
    bool held = false;
    // Enter is taken on its first press here, so holding it in a single-line box fires the trigger
    // once.
    if (mSingleLine && !mComposing && EnterJustPressed()) {
        ProcessEnterKey();
    } else {
        // This has to be read before GateOpen, which may stop the delay poll and start the repeat
        // poll. Read afterwards, the value would no longer describe how the update began.
        const bool first = !mDelayPoll.IsRunning() && !mRepeatPoll.IsRunning();
        held = ProcessInput(GateOpen());
        if (held && first)
            mDelayPoll.Start();
    }
    if (held) {
        mKeyRepeating = true;
        if (!mCaretOn)
            SetDirty(true);
        mBlinkPoll = TMPoll(500, false, false);
        mCaretOn = true;
    } else {
        // With no key held both polls go back to their unstarted state, so that the next press
        // acts at once and waits the full delay again.
        mKeyRepeating = false;
        mDelayPoll = TMPoll(500, false, false);
        mRepeatPoll = TMPoll(50, false, false);
        mBlinkPoll.Start();
    }
}

// Returns whether a key it handles is held, even while the gate is shut. UpdateKeyboard depends on
// that: a false during the wait would reset the polls, and the key would count as newly pressed in
// the next update.
bool UIEditBox::ProcessInput(const bool gate)
{
    if (ShiftKeyPressed())
        return mComposing ? false : ProcessShiftInput(gate);
    if (ControlHeld())
        return mComposing ? false : ProcessControlInput(gate);
    bool held = false;
    if (BackSpaceHeld()) {
        held = true;
        if (gate && !mComposing) {
            if (mHasSelection)
                DeleteSelectedText();
            else
                BackSpaceChar();
        }
    }
    if (DeleteKeyPressed()) {
        held = true;
        if (gate && !mComposing) {
            if (mHasSelection)
                DeleteSelectedText();
            else
                DeleteChar();
        }
    }
    if (RightKeyPressed() || LeftKeyPressed()) {
        held = true;
        if (!mComposing) {
            const bool right = RightKeyPressed();
            EndSelection();
            if (gate && right)
                IncrementCaretPos(1);
            else if (gate)
                DecrementCaretPos();
        }
    }
    // Home and End ignore the gate, since repeating them leads to the same place.
    if (HomeKeyPressed() || EndKeyPressed()) {
        held = true;
        if (!mComposing) {
            EndSelection();
            if (HomeKeyPressed())
                ProcessHomeKey();
            else
                ProcessEndKey();
        }
    }
    if (mSingleLine)
        return held;
    if (UpKeyPressed() || DownKeyPressed()) {
        held = true;
        if (!mComposing) {
            EndSelection();
            if (gate && UpKeyPressed())
                ProcessUpKey();
            else if (gate)
                ProcessDownKey();
        }
    }
    if (EnterKeyPressed() && gate && !mComposing) {
        ProcessEnterKey();
        held = true;
    }
    return held;
}

// A held chord is reported as handled even when the gate is shut, so its keys are not read again
// as single keys. Shift with Delete, for example, stays a cut for as long as it is held.
bool UIEditBox::ProcessClipboardChords(const bool gate)
{
    if (CutChord()) {
        if (gate && mHasSelection)
            Cut();
        return true;
    }
    if (CopyChord()) {
        if (gate)
            Copy();
        return true;
    }
    if (PasteChord()) {
        if (gate)
            Paste();
        return true;
    }
    return false;
}

bool UIEditBox::ProcessShiftInput(const bool gate)
{
    if (mComposing)
        return false;
    // While nothing is selected the anchor follows the caret. Once a selection exists the anchor
    // stays, and the movement keys below change its other end.
    if (!mHasSelection) {
        mAnchorChar = mCaretChar;
        mAnchorLine = mCaretLine;
    }
    if (ProcessClipboardChords(gate))
        return true;
    bool held = false;
    if (BackSpaceHeld()) {
        held = true;
        if (gate) {
            if (mHasSelection)
                DeleteSelectedText();
            else
                BackSpaceChar();
        }
        // Returning here skips UpdateSelectionFlag. The anchor still names the place from before
        // the deletion, and comparing it with the moved caret would report a selection that nobody
        // made.
        return held;
    }
    if (RightKeyPressed() || LeftKeyPressed()) {
        held = true;
        if (gate && RightKeyPressed())
            IncrementCaretPos(mCaretStep);
        else if (gate)
            DecrementCaretPos();
    } else if (HomeKeyPressed()) {
        held = true;
        ProcessHomeKey();
    } else if (EndKeyPressed()) {
        held = true;
        ProcessEndKey();
    } else if (!mSingleLine && (DownKeyPressed() || UpKeyPressed())) {
        held = true;
        if (gate) {
            if (DownKeyPressed() && mCaretLine + 1 < mLines.size())
                ++mCaretLine;
            else if (UpKeyPressed() && mCaretLine > 0)
                --mCaretLine;
            SetIndexFromUpDownOffset();
            ComputeCaretLocation(false);
        }
    }
    UpdateSelectionFlag();
    SetDirty(true);
    return held;
}

bool UIEditBox::ProcessControlInput(const bool gate)
{
    if (mComposing)
        return false;
    if (ProcessClipboardChords(gate))
        return true;
    bool held = false;
    if (HomeKeyPressed()) {
        held = true;
        EndSelection();
        // The line is set first because ProcessHomeKey works within the caret's line; together
        // they reach the start of the text.
        mCaretLine = 0;
        ProcessHomeKey();
    } else if (EndKeyPressed()) {
        held = true;
        EndSelection();
        mCaretLine = mLines.size() - 1;
        ProcessEndKey();
    }
    if (JustPressed(UIKeyboardEntity(30))) {
        const uint64_t last = mLines.size() - 1;
        SelectText(0, LineLength(last), 0, last);
    }
    if (JustPressed(UIKeyboardEntity(38))) {
        EndSelection();
        mCaretChar = 0;
        mDrawingIndex = 0;
        // The last line is emptied instead of removed, so mLines keeps at least one entry and the
        // caret a line to stand on.
        if (mCaretLine + 1 >= mLines.size()) {
            mLines[static_cast<size_t>(mCaretLine)].clear();
            ComputeCaretLocation(true);
            SetDirty(true);
        } else {
            DeleteLine(mCaretLine);
        }
    }
    if (mSingleLine)
        return held;
    // Scrolls the view by a line and leaves the caret where it is, which may be out of sight;
    // CopyData then does not draw it.
    if (DownKeyPressed() || UpKeyPressed()) {
        held = true;
        EndSelection();
        if (gate) {
            const uint64_t top = GetTopLine();
            const int64_t maximum = mScrollBar->GetSlider()->GetMaximum();
            if (DownKeyPressed() && static_cast<int64_t>(top) < maximum)
                SetTopLine(top + 1);
            else if (UpKeyPressed() && top > 0)
                SetTopLine(top - 1);
            SetDirty(true);
        }
    }
    // In a multi-line box plain Enter breaks the line, so Control with Enter is the way to fire
    // the enter trigger.
    if (EnterJustPressed())
        FireTriggerEvent(kUITriggerEnter);
    return held;
}

ESResult UIEditBox::UpdateTranslatedKey(const char* const text, const short length)
{
    if (text == nullptr)
        return keseOK;
    const std::string character(text, CharBytes(text, std::max<size_t>(std::strlen(text), 1)));
    // `length` is how many times the character is entered. Each round inserts it and then steps
    // over it, because AddChar leaves the caret in front.
    for (short i = 0; i < length && length < 32767; ++i) {
        if (mComposing) {
            const uint64_t compositionLine = mCompositionLine;
            const uint64_t compositionChar = mCompositionChar;
            // During a composition the character is inserted at the composition's start, and the
            // start then moves behind it, so the composed text stays in one piece after it.
            mCaretLine = compositionLine;
            mCaretChar = compositionChar;
            AddChar(character);
            IncrementCaretPos(1);
            mCompositionChar = mCaretChar;
            mCompositionLine = mCaretLine;
        } else {
            AddChar(character);
            IncrementCaretPos(1);
        }
    }
    mBlinkPoll = TMPoll(500, false, false);
    mBlinkPoll.Start();
    mCaretOn = true;
    return keseOK;
}

// ---- Mouse and focus ------------------------------------------------------------------------

void UIEditBox::MouseLButtonDown()
{
    const GE2DPoint& point = GetMouseLocation();
    // The bar gets the first chance at the press. The flag mScrollBarCaptured sends later moves
    // and the release to it as well, even when the pointer has left the bar.
    if (mScrollBar != nullptr && mScrollBarShown && mScrollBar->GetRectangle().Contains(point)) {
        mScrollBar->MouseLButtonDown();
        mScrollBarCaptured = true;
        CaptureMouse();
    } else if (!mComposing) {
        if (mForm != nullptr && GetTabable() && mForm->GetTabIndex() != mFormIndex)
            mForm->SetTabStop(static_cast<unsigned long>(mFormIndex));
        uint64_t line = 0, character = 0;
        CalculateCaretFromMouseLocation(line, character, point);
        mCaretLine = line;
        mCaretChar = character;
        ComputeCaretLocation(true);
        // Anchor and caret start at the same place, an empty selection that MouseMove widens while
        // the button is down.
        mAnchorChar = mCaretChar;
        mAnchorLine = mCaretLine;
        mHasSelection = false;
        mCaretOn = true;
        mMouseSelecting = true;
        SetupKeyboardForCapture();
        ButtonDown();
        CaptureMouse();
    }
    mBlinkPoll = TMPoll(500, false, false);
}

void UIEditBox::MouseMove(const GE2DPoint& point)
{
    if (mScrollBarCaptured) {
        mScrollBar->MouseMove(point);
        return;
    }
    if (!mMouseSelecting)
        return;
    uint64_t line = 0, character = 0;
    CalculateCaretFromMouseLocation(line, character, point);
    mCaretLine = line;
    mCaretChar = character;
    UpdateSelectionFlag();
    SetDirty(true);
    // Inside the text the drag needs no scrolling, so the poll is put back and the next exit from
    // the rectangle scrolls at once.
    if (mTextRectangle.Contains(point)) {
        mDragScrollPoll = TMPoll(25, false, false);
        return;
    }
    unsigned long steps = 0;
    if (!mDragScrollPoll.IsRunning()) {
        mDragScrollPoll.Start();
        // The first move outside scrolls one step immediately; later ones scroll by as many 25 ms
        // intervals as have ended since, so the speed does not depend on how often the mouse
        // reports.
        steps = 1;
    } else {
        steps = mDragScrollPoll.Poll();
    }
    if (steps == 0)
        return;
    if (mSingleLine) {
        if (point.x < mTextRectangle.left) {
            for (unsigned long i = 0; i < steps; ++i)
                DecrementCaretPos();
        } else if (point.x > mTextRectangle.right) {
            IncrementCaretPos(steps);
        } else {
            mDragScrollPoll = TMPoll(25, false, false);
        }
    } else {
        if (point.y < mTextRectangle.top && mCaretLine > 0) {
            mCaretLine = mCaretLine > steps ? mCaretLine - steps : 0;
        } else if (point.y > mTextRectangle.bottom && mCaretLine + 1 < mLines.size()) {
            mCaretLine = std::min<uint64_t>(mCaretLine + steps, mLines.size() - 1);
        } else {
            mDragScrollPoll = TMPoll(25, false, false);
            return;
        }
        SetIndexFromUpDownOffset();
        ComputeCaretLocation(false);
    }
    // The caret has moved again since the flag was set above, so it is compared with the anchor
    // once more.
    UpdateSelectionFlag();
}

void UIEditBox::MouseLButtonUp()
{
    if (mScrollBarCaptured) {
        mScrollBar->MouseLButtonUp();
        mScrollBarCaptured = false;
    } else {
        mMouseSelecting = false;
    }
    mBlinkPoll.Start();
    ReleaseCapturedMouse();
}

void UIEditBox::MouseLButtonDoublePressed()
{
    if (!mTextRectangle.Contains(GetMouseLocation())) {
        UIControl::MouseLButtonDoublePressed();
        return;
    }
    if (!mComposing)
        SelectText();
}

void UIEditBox::SetupKeyboardForCapture()
{
    mCaretOn = true;
    // mAlwaysDirty is saved only when the keyboard is newly captured. A second call would
    // otherwise save the true set here, and the original value could not be restored.
    if (!GetHasKeyboardCapture()) {
        CaptureKeyboard();
        mSavedAlwaysDirty = mAlwaysDirty;
        mAlwaysDirty = true;
    }
}

// Makes the background opaque while the box has the keyboard; TabbedFrom puts the saved opacity
// back, so the two calls belong in pairs.
void UIEditBox::TabbedTo()
{
    mBlinkPoll.Start();
    mSavedBgOpacity = mBackgroundOpacity[0];
    SetBgOpacity(1.0f);
    SetupKeyboardForCapture();
    PlatTextInputCancel(nullptr);
    SetDirty(true);
}

void UIEditBox::TabbedFrom()
{
    mBlinkPoll = TMPoll(500, false, false);
    mCaretOn = false;
    SetBgOpacity(mSavedBgOpacity);
    mHasSelection = false;
    mMouseSelecting = false;
    mScrollBarCaptured = false;
    ReleaseCapturedKeyboard();
    ReleaseCapturedMouse();
    PlatTextInputCancel(nullptr);
    SetDirty(true);
}

void UIEditBox::ReleaseCapturedKeyboard()
{
    // The unfinished composition is taken out of the text while its start and length are still
    // valid, and only then is the flag lowered.
    if (mComposing) {
        RemoveIMECompositionString();
        PlatTextInputCancel(nullptr);
        mComposing = false;
    }
    // This is asked before the base method releases the capture. A box that did not have the
    // keyboard has no saved value to restore.
    if (GetHasKeyboardCapture())
        mAlwaysDirty = mSavedAlwaysDirty;
    UIControl::ReleaseCapturedKeyboard();
}

// ---- Composition ----------------------------------------------------------------------------

ESResult UIEditBox::OpenIMECompositionString()
{
    if (mDigitsOnly)
        return kUINotHandled;
    if (mComposing)
        return keseOK;
    // The selection goes before mComposing is set, since DeleteSelectedText does nothing during a
    // composition. The start is recorded afterwards because the deletion moves the caret.
    DeleteSelectedText();
    mCompositionChar = mCaretChar;
    mCompositionLine = mCaretLine;
    mCompositionLength = 0;
    mCompositionAttributes.clear();
    mComposing = true;
    return keseOK;
}

void UIEditBox::MoveToCompositionStart()
{
    mCaretLine = std::min<uint64_t>(mCompositionLine, mLines.size() - 1);
    mCaretChar = std::min(mCompositionChar, LineLength(mCaretLine));
}

void UIEditBox::RemoveComposition()
{
    MoveToCompositionStart();
    // Deleting forward leaves the caret in place, so repeating it once per composed character
    // removes the composition and nothing behind it.
    for (uint64_t i = 0; i < mCompositionLength; ++i)
        DeleteChar();
    mCompositionLength = 0;
    MoveToCompositionStart();
}

// Replaces the composed text as a whole at each change: the old one is removed, the new one
// inserted, and the caret moved to the cursor inside it.
ESResult UIEditBox::ChangeIMECompositionString(const UWideString& text, const UString& attributes,
                                               const unsigned long cursor)
{
    if (!mComposing)
        return keseOK;
    RemoveComposition();
    const std::string bytes = text.GetText();
    AddChar(bytes);
    mCompositionAttributes = attributes.GetText();
    // The start is read back after the insertion, because wrapping may have carried the caret to
    // the next line.
    mCompositionChar = mCaretChar;
    mCompositionLine = mCaretLine;
    mCompositionLength = CharCount(bytes);
    // `cursor` counts bytes but the caret counts characters: after two two-byte characters a
    // cursor of 4 moves the caret by 2. A cursor beyond the text is cut to its length.
    const size_t cursorBytes = std::min<size_t>(cursor, bytes.size());
    const uint64_t forward = cursorBytes == 0 ? 0 : PlatMbsNCCnt(bytes.data(), cursorBytes);
    if (forward > 0)
        IncrementCaretPos(forward);
    SetDirty(true);
    return keseOK;
}

ESResult UIEditBox::CloseIMECompositionString()
{
    if (!mComposing)
        return keseOK;
    RemoveComposition();
    mComposing = false;
    SetDirty(true);
    return keseOK;
}

void UIEditBox::RemoveIMECompositionString()
{
    RemoveComposition();
}

void UIEditBox::AddIMEResultString(const UWideString& text)
{
    RemoveComposition();
    const bool composing = mComposing;
    // The flag is lowered while the result is entered, so that UpdateTranslatedKey treats each
    // character as ordinary typing at the caret. Afterwards the start is moved behind the result,
    // where a composition that is still open goes on.
    mComposing = false;
    const std::string bytes = text.GetText();
    UIManager* const manager = mForm != nullptr ? mForm->GetManager() : nullptr;
    for (size_t at = 0; at < bytes.size();) {
        const size_t length = CharBytes(bytes.data() + at, bytes.size() - at);
        const std::string character = bytes.substr(at, length);
        // The result arrives as typing, through the manager to the control with the keyboard.
        if (manager != nullptr && mForm->GetKeyboardCaptured() == this)
            manager->UpdateTranslatedKey(character.c_str(), 1);
        else
            UpdateTranslatedKey(character.c_str(), 1);
        at += length;
    }
    mCompositionChar = mCaretChar;
    mCompositionLine = mCaretLine;
    mComposing = composing;
}

// ---- Copy and drawing -----------------------------------------------------------------------

void UIEditBox::GetCopySelection(uint64_t& startChar, uint64_t& startRow, uint64_t& endChar,
                                 uint64_t& endRow) const
{
    startChar = mCopySelStartChar;
    startRow = mCopySelStartLine;
    endChar = mCopySelEndChar;
    endRow = mCopySelEndLine;
}

void UIEditBox::GetCopyComposition(uint64_t& startChar, uint64_t& startRow, uint64_t& endChar,
                                   uint64_t& endRow) const
{
    startChar = mCopyCompStartChar;
    startRow = mCopyCompStartLine;
    endChar = mCopyCompEndChar;
    endRow = mCopyCompEndLine;
}

void UIEditBox::CopyData()
{
    // This comes first, since it can change the box's rectangles and the first visible line, both
    // of which are copied below.
    CheckScrollBar();
    UIControl::CopyData();
    if (mBlinkPoll.IsRunning() && mBlinkPoll.Poll() != 0)
        mCaretOn = !mCaretOn;
    const uint64_t top = GetTopLine();
    const bool caretInView =
        mScrollBar == nullptr || (mCaretLine >= top && mCaretLine < top + mLinesDisplayed);
    mDrawCaret = mCaretOn && caretInView;
    if (mDrawCaret) {
        GE2DPoint point;
        GetLocationFromIndex(mCaretChar, mCaretLine, point);
        const GEColor colour = mCaretColor;
        mCaret.reset(
            new GELine(point, GE2DPoint(point.x, point.y + LineHeight()), colour, colour, 1.0f));
    }
    mDrawComposition = false;
    if (mSingleLine) {
        const std::string& line = mLines[0];
        const uint64_t length = LineLength(0);
        mCopyLines[0] =
            mPassword
                ? std::string(static_cast<size_t>(length - std::min(mDrawingIndex, length)), '*')
                : line.substr(ByteOf(line, mDrawingIndex));
        if (mComposing) {
            mCopyCompStartChar =
                mCompositionChar > mDrawingIndex ? mCompositionChar - mDrawingIndex : 0;
            mCopyCompStartLine = 0;
            mCopyCompEndChar = mCopyCompStartChar + mCompositionLength;
            mCopyCompEndLine = 0;
            mDrawComposition = true;
        }
    } else {
        for (uint64_t row = 0; row < mCopyLines.size(); ++row) {
            const uint64_t line = top + row;
            std::string text = line < mLines.size() ? mLines[static_cast<size_t>(line)] : "";
            // The line feed is dropped for drawing. Rows beyond the last line become empty, which
            // wipes what an earlier copy left there.
            if (!text.empty() && text.back() == '\n')
                text.pop_back();
            mCopyLines[static_cast<size_t>(row)] = text;
        }
        mScrollBar->CopyData();
        if (mComposing && mCompositionLine < top + mLinesDisplayed) {
            mDrawComposition = true;
            if (mCompositionLine < top) {
                mCopyCompStartChar = 0;
                mCopyCompStartLine = 0;
            } else {
                mCopyCompStartChar = mCompositionChar;
                mCopyCompStartLine = mCompositionLine - top;
            }
            // The end: the composition's characters counted on through the following lines.
            uint64_t left = mCompositionLength, character = mCompositionChar,
                     line = mCompositionLine;
            // Five composed characters starting at 8 on a line of 10 use the 2 left there, and the
            // remaining 3 end at character 3 of the next line.
            while (left > 0 && line < mLines.size()) {
                const uint64_t room = LineLength(line) - std::min(character, LineLength(line));
                if (left <= room) {
                    character += left;
                    left = 0;
                } else {
                    left -= room;
                    character = 0;
                    ++line;
                }
            }
            mCopyCompEndChar = character;
            mCopyCompEndLine = line >= top ? line - top : 0;
        }
    }
    if (mDrawComposition) {
        mCopyCompositionColor = mCompositionColor;
        mCopyCompositionAttributes = mCompositionAttributes;
    }
    mCopyTextRectangle = mTextRectangle;
    mCopyText->mColor = mText->mColor;
    mCopyText->SetFont(mText->mFont);
    mDrawSelection = false;
    if (mHasSelection) {
        for (unsigned long corner = 0; corner < 4; ++corner)
            mSelectionBackground.GetVertices()->SetColor(mSelectionColor, corner);
        uint64_t sc = mAnchorChar, sl = mAnchorLine, ec = mCaretChar, el = mCaretLine;
        if (sl > el || (sl == el && sc > ec)) {
            std::swap(sc, ec);
            std::swap(sl, el);
        }
        // Columns are counted from the first visible character, and a part scrolled out to the
        // left begins at 0.
        sc = sc > mDrawingIndex ? sc - mDrawingIndex : 0;
        ec = ec > mDrawingIndex ? ec - mDrawingIndex : 0;
        const uint64_t rows = mSingleLine ? 1 : mLinesDisplayed;
        bool draw = true;
        if (sl < top) {
            sl = 0;
            sc = 0;
        } else {
            sl -= top;
            if (sl >= rows)
                draw = false;
        }
        if (el < top) {
            draw = false;
        } else if (el - top >= rows) {
            el = rows > 0 ? rows - 1 : 0;
            ec = CharCount(mCopyLines[static_cast<size_t>(el)]);
        } else {
            el -= top;
        }
        mDrawSelection = draw && rows > 0;
        mCopySelStartChar = sc;
        mCopySelStartLine = sl;
        mCopySelEndChar = ec;
        mCopySelEndLine = el;
    }
}

// The order gives the layers: the box itself, the bar, the selection, the composition's underline
// and the caret last. Each later item is painted over the earlier ones.
void UIEditBox::DrawPolygons()
{
    UIControl::DrawPolygons();
    GERasterizer* const rasterizer = GetRasterizer();
    if (rasterizer == nullptr)
        return;
    const unsigned long screen = GetScreenIndex();
    if (mScrollBarShown && mScrollBar != nullptr)
        mScrollBar->DrawPolygons();
    const GERectangle& t = mCopyTextRectangle;
    const float height = LineHeight();
    const auto rowWidth = [this](const std::string& row, const uint64_t from, const uint64_t to) {
        const size_t start = ByteOf(row, from);
        return MeasureText(row.substr(start, ByteOf(row, to) - start));
    };
    if (mDrawSelection) {
        for (uint64_t row = mCopySelStartLine; row <= mCopySelEndLine && row < mCopyLines.size();
             ++row) {
            const std::string& text = mCopyLines[static_cast<size_t>(row)];
            // Only the first and last rows are partly selected; rows between them run from 0 to
            // their full length. Empty rows are skipped.
            const uint64_t from = row == mCopySelStartLine ? mCopySelStartChar : 0;
            const uint64_t to = row == mCopySelEndLine ? mCopySelEndChar : CharCount(text);
            if (to <= from)
                continue;
            const float left = t.left + rowWidth(text, 0, from);
            const float right = std::min(left + rowWidth(text, from, to), t.right);
            const float y = t.top + static_cast<float>(row) * height;
            mSelectionBackground.mBounds =
                GERectangle::FromEdges(left, y, right, std::min(y + height, t.bottom));
            mSelectionBackground.ComputeRotation();
            rasterizer->Draw(&mSelectionBackground, screen);
        }
    }
    if (mDrawComposition) {
        // The attributes hold one entry per byte, so the index advances by the character's byte
        // length and runs on across rows. Characters without an entry count as 0 and get no line.
        size_t attribute = 0;
        for (uint64_t row = mCopyCompStartLine; row <= mCopyCompEndLine && row < mCopyLines.size();
             ++row) {
            const std::string& text = mCopyLines[static_cast<size_t>(row)];
            const uint64_t from = row == mCopyCompStartLine ? mCopyCompStartChar : 0;
            const uint64_t to = row == mCopyCompEndLine ? mCopyCompEndChar : CharCount(text);
            float x = t.left + rowWidth(text, 0, from);
            size_t at = ByteOf(text, from);
            for (uint64_t character = from; character < to && at < text.size(); ++character) {
                const size_t bytes = CharBytes(text.data() + at, text.size() - at);
                const float w = CharWidth(text.data() + at, bytes);
                const char flag = attribute < mCopyCompositionAttributes.size()
                                      ? mCopyCompositionAttributes[attribute]
                                      : 0;
                if ((flag == 1 || flag == 3) && x < t.right) {
                    // The underline lies on the row's lowest unit: with top 100 and height 20, row
                    // 0 is underlined at 119.
                    const float y = t.top + static_cast<float>(row + 1) * height - 1.0f;
                    GELine line(GE2DPoint(x, y), GE2DPoint(std::min(x + w, t.right), y),
                                mCopyCompositionColor, mCopyCompositionColor, 1.0f);
                    rasterizer->Draw(&line, 1, screen);
                }
                attribute += bytes;
                at += bytes;
                x += w;
            }
        }
    }
    if (mDrawCaret)
        rasterizer->Draw(mCaret.get(), 1, screen);
}

// Draws each copied row clipped to its own strip, so that text wider than the box or a row cut off
// at the bottom stays inside. The first failed draw ends the loop and becomes the result.
ESResult UIEditBox::DrawTextA()
{
    UIControl::DrawTextA();
    if (mForm == nullptr)
        return keseOK;
    ESResult result = keseOK;
    const GERectangle& t = mCopyTextRectangle;
    const float height = LineHeight();
    for (uint64_t row = 0; row < mCopyLines.size() && result == keseOK; ++row) {
        const std::string& text = mCopyLines[static_cast<size_t>(row)];
        if (text.empty())
            continue;
        const float y = t.top + static_cast<float>(row) * height;
        mCopyText->mText = UWideString(text.c_str());
        mCopyText->ComputeTextExtent();
        mCopyText->mLocation = GE2DPoint(t.left, y);
        result = mForm->DrawClippedText(
            GERectangle::FromEdges(t.left, y, t.right, std::min(y + height, t.bottom)), mCopyText,
            this);
        if (!mDrawComposition || row < mCopyCompStartLine || row > mCopyCompEndLine)
            continue;
        // The composition part again on top, in its own colour.
        const uint64_t from = row == mCopyCompStartLine ? mCopyCompStartChar : 0;
        const uint64_t to = row == mCopyCompEndLine ? mCopyCompEndChar : CharCount(text);
        if (to <= from)
            continue;
        const size_t start = ByteOf(text, from);
        // All rows share one text object, so its colour is saved here and put back after the
        // composition; otherwise the following rows would be drawn in the composition's colour.
        const GEColor saved = mCopyText->mColor;
        mCopyText->mText = UWideString(text.substr(start, ByteOf(text, to) - start).c_str());
        mCopyText->ComputeTextExtent();
        mCopyText->mLocation = GE2DPoint(t.left + MeasureText(text.substr(0, start)), y);
        mCopyText->mColor = mCopyCompositionColor;
        result = mForm->DrawClippedText(
            GERectangle::FromEdges(t.left, y, t.right, std::min(y + height, t.bottom)), mCopyText,
            this);
        mCopyText->mColor = saved;
    }
    if (mScrollBarShown && mScrollBar != nullptr)
        mScrollBar->DrawTextA();
    return result;
}
