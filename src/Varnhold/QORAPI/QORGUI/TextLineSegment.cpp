/*
 * Lays out, measures, paints and searches runs of text in one font and color, including links. A
 * segment keeps the whole string, and Wrap cuts it into pieces that hold a character range and a
 * width and hand painting, hit tests and mouse calls back to their segment. Selection and find
 * positions pair a segment's mSelIndex with a character index into its whole text, so they hold
 * however the text is wrapped. Segments of one link share a TextLinkParam, which recolors them
 * together on a press. Cursor changes, repaints and link events go through the shared
 * LineSegment::mTableContext and are dropped while it is null.
 */
#include "TextLineSegment.h"

#include "Component.h"
#include "Cursor.h"
#include "GUIStringData.h"
#include "Graphics.h"
#include "MultiLineElement.h"

#include <algorithm>

namespace QORAPI {

namespace {

constexpr int kSysHighlight = 7;
constexpr int kSysHighlightText = 8;
// The one character at which Wrap breaks a line and GetMinWidth ends a word; a tab counts as part
// of its word.
constexpr uint32_t kSpace = 32;

bool IsBlank(const uint32_t c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool SameChar(const uint32_t a, const uint32_t b, const bool caseSensitive)
{
    return caseSensitive ? a == b : FoldUpper(a) == FoldUpper(b);
}

// The characters [first, end) of a text (erasing a count of 0 would erase to the end).
GUIString Part(const GUIString& text, const int first, const int end)
{
    GUIString part = text;
    // The tail goes first, since removing the head would shift end. For [2, 5) of "abcdefg" this
    // leaves "abcde", then "cde".
    if (end < text.length())
        part.erase(end, text.length() - end);
    if (first > 0)
        part.erase(0, first);
    return part;
}

void SetTableCursor(const StandardCursor kind)
{
    if (LineSegment::mTableContext != nullptr)
        LineSegment::mTableContext->SetCursor(Cursor::GetStandardCursor(kind));
}

void InvalidateTable()
{
    if (LineSegment::mTableContext != nullptr)
        LineSegment::mTableContext->Invalidate();
}

} // namespace

TextLineSegment::TextLineSegment(const GUIString& text, const unsigned int color, Font* const font)
    : mText(text), mColor(color), mFont(font)
{}

TextLineSegment::~TextLineSegment() = default;

// Measures the characters [first, end) of the whole text; an empty or reversed range, or a segment
// without a font, gives 0.
int TextLineSegment::WidthOf(const int first, const int end)
{
    if (!mFont || end <= first)
        return 0;
    return mFont->GetStringWidth(mText, static_cast<unsigned short>(first),
                                 static_cast<unsigned short>(end - first));
}

int TextLineSegment::GetWidth()
{
    // Zero stands for "not measured yet", so an empty text is asked again each time. Once set, the
    // width does not follow a later change of text or font.
    if (mWidth == 0)
        mWidth = WidthOf(0, mText.length());
    return mWidth;
}

// The widest single word, which is the narrowest a line can be without a word sticking out, as
// Wrap never splits one. The spaces themselves are not counted: "a bbb cc" gives the width of
// "bbb". The result is cached, with 0 meaning not yet known.
int TextLineSegment::GetMinWidth()
{
    if (mMinWidth != 0 || !mFont)
        return mMinWidth;
    int widest = 0;
    int word = 0;
    for (int i = 0; i < mText.length(); ++i) {
        const uint32_t c = mText.at(i);
        if (c == kSpace) {
            widest = std::max(widest, word);
            word = 0;
            continue;
        }
        word += mFont->GetCharacterWidth(static_cast<int>(c));
    }
    mMinWidth = std::max(widest, word);
    return mMinWidth;
}

int TextLineSegment::GetHeight()
{
    return mFont ? mFont->GetHeight() : 0;
}

int TextLineSegment::GetAscent()
{
    return mFont ? mFont->GetAscent() : 0;
}

// Width of the text before the first space, the part Wrap cannot break. A text that starts with a
// space gives 0, and one without spaces gives the sum of all its characters.
int TextLineSegment::GetFirstWrapWidth()
{
    int w = 0;
    for (int i = 0; i < mText.length() && mText.at(i) != kSpace; ++i)
        w += mFont ? mFont->GetCharacterWidth(static_cast<int>(mText.at(i))) : 0;
    return w;
}

void TextLineSegment::MouseEnter(int, int)
{
    SetTableCursor(kCursorIBeam);
}

// Turns x, counted from the left edge of character first, into the nearest gap between characters.
// With characters 8 wide, x = 4 gives first and x = 5 gives first + 1, because a character is
// passed once x lies beyond its middle. An x past the last character gives end.
int TextLineSegment::GetSelChar(const int x, const int y, const int first, const int end)
{
    (void)y;
    int passed = 0;
    for (int i = first; i < end; ++i) {
        const int w = mFont ? mFont->GetCharacterWidth(static_cast<int>(mText.at(i))) : 0;
        if (passed + (w >> 1) < x)
            passed += w;
        else
            return i;
    }
    return end;
}

int TextLineSegment::GetSelChar(const int x, const int y)
{
    return GetSelChar(x, y, 0, mText.length());
}

bool TextLineSegment::GetSelCharPos(int& x, int& y, const int selIndex, const int charPos)
{
    // A position equal to the length is valid: it is the place after the last character.
    if (charPos < 0 || selIndex != mSelIndex || charPos > mText.length())
        return false;
    x = mX + WidthOf(0, charPos);
    y = mY;
    return true;
}

void TextLineSegment::GetSelText(GUIString& out, ElementSelectionInfo& sel)
{
    if (mSelIndex < sel.mStartIndex || mSelIndex > sel.mEndIndex)
        return;
    const int length = mText.length();
    // The selection's character indexes apply just to the segments where it starts and ends; a
    // segment in between gives its whole text. Clamping keeps an index beyond this text from
    // reaching past it.
    const int first = mSelIndex == sel.mStartIndex ? std::clamp(sel.mStartChar, 0, length) : 0;
    const int end = mSelIndex == sel.mEndIndex ? std::clamp(sel.mEndChar, 0, length) : length;
    if (end > first)
        out.append(Part(mText, first, end));
}

// Carries on a match begun in an earlier segment, with mMatched characters of the search string
// already found. False means a character differed. True means that the string was completed or
// that this range ran out first, so an empty range keeps the match open.
bool TextLineSegment::FindPartial(ElementFindInfo& find, const int first, const int end)
{
    const int findLength = find.mFindStr.length();
    int i = first;
    int k = std::max(0, find.mMatched);
    while (i < end && k < findLength &&
           SameChar(mText.at(i), find.mFindStr.at(k), find.mCaseSensitive)) {
        ++i;
        ++k;
    }
    if (i < end && k < findLength)
        return false;
    find.mMatched = k;
    find.mMatchEndIndex = mSelIndex;
    find.mMatchEndChar = i;
    return true;
}

bool TextLineSegment::FindStr(ElementFindInfo& find)
{
    if (mSelIndex < find.mStartIndex || mSelIndex > find.mEndIndex)
        return false;
    const int length = mText.length();
    const int from = mSelIndex == find.mStartIndex ? std::clamp(find.mStartChar, 0, length) : 0;
    const int to = mSelIndex == find.mEndIndex ? std::clamp(find.mEndChar, 0, length) : length;
    const int findLength = find.mFindStr.length();
    // A match left open by an earlier segment is tried first. Searching "world" over "hello wo"
    // and "rld", the first call stores start 6 and mMatched 2 and returns false; the second
    // matches the other three characters and returns true with end 3.
    if (find.mMatchStartIndex >= 0) {
        if (FindPartial(find, from, to))
            return find.mMatched == findLength;
        // The open match has failed, so this segment is searched afresh for a start of its own.
        find.mMatchStartIndex = -1;
    }
    if (findLength == 0)
        return false;
    for (int p = from; p < to; ++p) {
        int i = p;
        int k = 0;
        while (i < to && k < findLength &&
               SameChar(mText.at(i), find.mFindStr.at(k), find.mCaseSensitive)) {
            ++i;
            ++k;
        }
        // A match that reaches the end of the range unfinished is recorded too, but reported as
        // false, so that the next segment can complete it.
        if (k == findLength || (i == to && k > 0)) {
            find.mMatchX = mX;
            find.mMatchY = mY;
            find.mMatched = k;
            find.mMatchStartIndex = find.mMatchEndIndex = mSelIndex;
            find.mMatchStartChar = p;
            find.mMatchEndChar = i;
            return k == findLength;
        }
    }
    return false;
}

// Cuts the selection down to the range [first, end) and returns false if nothing is left. A piece
// [4, 9) with a selection from 6 to 20 in the same segment gives s = 6 and e = 9.
bool TextLineSegment::SelectedPart(const int selIndex, const int first, const int end,
                                   const ElementPaintInfo& info, int& s, int& e) const
{
    if (selIndex < info.mSelStartIndex || selIndex > info.mSelEndIndex)
        return false;
    s = selIndex == info.mSelStartIndex ? std::max(first, info.mSelStartChar) : first;
    e = selIndex == info.mSelEndIndex ? std::min(end, info.mSelEndChar) : end;
    return e > s;
}

void TextLineSegment::Paint(Graphics& g, const int x, const int y, const int selIndex,
                            const int first, const int end, const int width, int,
                            ElementPaintInfo& info)
{
    g.SetFont(mFont.get());
    const auto draw = [&](const int a, const int b, const int at) {
        if (b > a)
            g.DrawString(mText, static_cast<unsigned short>(a), static_cast<unsigned short>(b - a),
                         at, y);
    };
    // Strictly between the selection's end segments everything is selected, so the given width is
    // filled without measuring any characters.
    if (selIndex > info.mSelStartIndex && selIndex < info.mSelEndIndex) {
        g.SetSysColor(kSysHighlight);
        g.FillRect(x, info.mSelTop, width, info.mSelHeight);
        g.SetSysColor(kSysHighlightText);
        draw(first, end, x);
        return;
    }
    int s = 0;
    int e = 0;
    if (!SelectedPart(selIndex, first, end, info, s, e)) {
        g.SetColor(mColor);
        draw(first, end, x);
        return;
    }
    // For a range 0 to 11 with 2 to 5 selected and characters 10 wide, pre is 20 and sel is 30:
    // the highlight starts at x + 20 and the unselected rest at x + 50.
    const int pre = WidthOf(first, s);
    const int sel = WidthOf(s, e);
    g.SetColor(mColor);
    draw(first, s, x);
    draw(e, end, x + pre + sel);
    // The fill must come before the selected text, which it would otherwise cover.
    g.SetSysColor(kSysHighlight);
    g.FillRect(x + pre, info.mSelTop, sel, info.mSelHeight);
    g.SetSysColor(kSysHighlightText);
    draw(s, e, x + pre);
}

// Fills the same highlight areas as Paint but draws no text.
void TextLineSegment::PaintSelection(Graphics& g, const int x, int, const int selIndex,
                                     const int first, const int end, const int width, int,
                                     ElementPaintInfo& info)
{
    if (selIndex > info.mSelStartIndex && selIndex < info.mSelEndIndex) {
        g.SetSysColor(kSysHighlight);
        g.FillRect(x, info.mSelTop, width, info.mSelHeight);
        return;
    }
    int s = 0;
    int e = 0;
    if (!SelectedPart(selIndex, first, end, info, s, e))
        return;
    g.SetSysColor(kSysHighlight);
    g.FillRect(x + WidthOf(first, s), info.mSelTop, WidthOf(s, e), info.mSelHeight);
}

void TextLineSegment::Paint(Graphics& g, const int x, const int y, ElementPaintInfo& info)
{
    Paint(g, x, y, mSelIndex, 0, mText.length(), GetWidth(), GetHeight(), info);
}

// Fills the builder's current line and adds lines as needed. With characters 10 wide and 100 of
// room on an empty line, "the quick fox" breaks at "f": the piece [0, 9) of width 90 goes on the
// first line and [10, 13) on the next.
void TextLineSegment::Wrap(MultiLineBuilder* const builder, const bool lineEmpty)
{
    const int length = mText.length();
    const auto charWidth = [&](const int i) {
        return mFont ? mFont->GetCharacterWidth(static_cast<int>(mText.at(i))) : 0;
    };
    const auto addPiece = [&](const int first, const int end, const int width) {
        const SmartPtr<TextPieceLineSegment> piece(
            new TextPieceLineSegment(this, first, end, width));
        builder->AddSegmentToCurLine(piece.get());
    };
    int room = builder->mRightMargin - (builder->mLeftMargin + builder->CurLineWidth());
    int start = 0;
    bool force = lineEmpty;
    while (start < length) {
        int i = start;
        int w = 0;
        // One before start means that no space has been seen on this line yet.
        int lastSpace = start - 1;
        int widthAtSpace = 0;
        for (; i < length; ++i) {
            const uint32_t c = mText.at(i);
            if (c == kSpace) {
                lastSpace = i;
                widthAtSpace = w;
            }
            const int next = w + charWidth(i);
            // Only spaces break: a word is never split, and a forced first word is taken whole.
            if (next > room && !(force && lastSpace < start))
                break;
            w = next;
        }
        // A piece stops before the space it breaks at, and its width leaves that space out. When
        // the rest of the text fits, trailing spaces stay in the piece.
        const int end = i == length ? length : lastSpace;
        const int pieceWidth = i == length ? w : widthAtSpace;
        // No space came before the margin and the line already holds something, so the word is
        // tried again on a new line. Setting force ends the retries: without it, a word wider than
        // a full line would move down forever.
        if (end < start) {
            builder->AddLine(false, false);
            room = builder->mRightMargin - builder->mLeftMargin;
            force = true;
            continue;
        }
        addPiece(start, end, pieceWidth);
        // Skips the space at the break, so it belongs to neither piece. If it was the last
        // character, the loop ends without adding an empty line.
        start = end + 1;
        if (start >= length)
            break;
        builder->AddLine(false, false);
        room = builder->mRightMargin - builder->mLeftMargin;
        force = true;
        // If all that remains fits on the new line, it is added at once without another scan.
        const int rest = WidthOf(start, length);
        if (rest <= room) {
            addPiece(start, length, rest);
            break;
        }
    }
}

TextPieceLineSegment::TextPieceLineSegment(TextLineSegment* const segment, const int start,
                                           const int end, const int width)
    : mSegment(segment), mStart(start), mEnd(end), mWidth(width)
{
    // The piece answers to its segment's index, which is copied here, so the segment needs its
    // index before Wrap runs.
    mSelIndex = segment->mSelIndex;
}

int TextPieceLineSegment::GetWidth()
{
    return mWidth;
}

int TextPieceLineSegment::GetHeight()
{
    return mSegment->GetHeight();
}

int TextPieceLineSegment::GetAscent()
{
    return mSegment->GetAscent();
}

void TextPieceLineSegment::MouseEnter(const int x, const int y)
{
    mSegment->MouseEnter(x, y);
}

void TextPieceLineSegment::MouseExit()
{
    mSegment->MouseExit();
}

void TextPieceLineSegment::MouseDown(const int x, const int y, const int button)
{
    mSegment->MouseDown(x, y, button);
}

void TextPieceLineSegment::MouseUp(const int x, const int y, const int button)
{
    mSegment->MouseUp(x, y, button);
}

void TextPieceLineSegment::MouseMove(const int x, const int y)
{
    mSegment->MouseMove(x, y);
}

void TextPieceLineSegment::MouseDrag(const int x, const int y)
{
    mSegment->MouseDrag(x, y);
}

bool TextPieceLineSegment::CanStartSelection()
{
    return mSegment->CanStartSelection();
}

bool TextPieceLineSegment::IsInvalid()
{
    return mSegment->IsInvalid();
}

// Takes x from the piece's own left edge but returns an index into the whole text, as selections
// expect.
int TextPieceLineSegment::GetSelChar(const int x, const int y)
{
    return mSegment->GetSelChar(x, y, mStart, mEnd);
}

bool TextPieceLineSegment::GetSelCharPos(int& x, int& y, const int selIndex, const int charPos)
{
    // Both ends count. With "abc def" wrapped into [0, 3) and [4, 7), position 3, the skipped
    // space, falls at the end of the first piece and 4 at the start of the second, so no position
    // matches twice.
    if (selIndex != mSelIndex || charPos < mStart || charPos > mEnd)
        return false;
    x = mX + mSegment->WidthOf(mStart, charPos);
    y = mY;
    return true;
}

void TextPieceLineSegment::Paint(Graphics& g, const int x, const int y, ElementPaintInfo& info)
{
    mSegment->Paint(g, x, y, mSelIndex, mStart, mEnd, mWidth, GetHeight(), info);
}

TextLinkParam::TextLinkParam(const GUIString& target, const bool openInBrowser)
    : mTarget(target), mOpenInBrowser(openInBrowser)
{}

TextLinkParam::~TextLinkParam()
{
    mSegments.clear();
}

void TextLinkParam::LinkDown()
{
    mDown = true;
    for (LineSegment* const s : mSegments)
        s->LinkDown();
}

// True only if the link was pressed, which lets the caller tell a click from a stray release.
bool TextLinkParam::LinkUp()
{
    if (!mDown)
        return false;
    mDown = false;
    for (LineSegment* const s : mSegments)
        s->LinkUp();
    return true;
}

HyperLinkEvent::~HyperLinkEvent() = default;

void SendHyperLinkEvent(const int type, TextLinkParam* const link)
{
    Component* const table = LineSegment::mTableContext;
    if (table != nullptr)
        table->DeliverEvent(new HyperLinkEvent(table, type, link), false);
}

// A text of a single blank character is stored as empty, so it takes no width; longer runs of
// blanks are kept. The segment registers with its parameter so that a press on any part recolors
// the whole link.
TextLinkLineSegment::TextLinkLineSegment(TextLinkParam* const param, const GUIString& text,
                                         const unsigned int normalColor,
                                         const unsigned int downColor, Font* const font)
    : TextLineSegment(text.length() == 1 && IsBlank(text.at(0)) ? GUIString() : text, normalColor,
                      font),
      mNormalColor(normalColor), mDownColor(downColor), mLinkParam(param)
{
    if (param != nullptr)
        param->mSegments.push_back(this);
}

// A parameter kept alive by an event must not name a segment that is gone.
TextLinkLineSegment::~TextLinkLineSegment()
{
    if (mLinkParam)
        mLinkParam->mSegments.remove(this);
}

void TextLinkLineSegment::LinkDown()
{
    mColor = mDownColor;
    InvalidateTable();
}

void TextLinkLineSegment::LinkUp()
{
    // Skips the repaint when the color has not changed.
    if (mColor == mNormalColor)
        return;
    mColor = mNormalColor;
    InvalidateTable();
}

void TextLinkLineSegment::MouseEnter(int, int)
{
    SetTableCursor(kCursorHand);
    SendHyperLinkEvent(ComponentEvent_HyperLinkHover, mLinkParam.get());
}

// Leaving the link cancels a press, so a release after coming back activates nothing. The hover
// event with a null link tells listeners that the mouse is no longer on one.
void TextLinkLineSegment::MouseExit()
{
    if (mLinkParam)
        mLinkParam->LinkUp();
    SendHyperLinkEvent(ComponentEvent_HyperLinkHover, nullptr);
}

void TextLinkLineSegment::MouseDown(int, int, const int button)
{
    if (button == 0 && mLinkParam)
        mLinkParam->LinkDown();
}

void TextLinkLineSegment::MouseUp(int, int, const int button)
{
    if (button == 0 && mLinkParam && mLinkParam->LinkUp())
        SendHyperLinkEvent(ComponentEvent_HyperLinkActivated, mLinkParam.get());
}

// A press on a link is kept for the click. Pieces ask their segment, so this also holds for a
// wrapped link.
bool TextLinkLineSegment::CanStartSelection()
{
    return false;
}

} // namespace QORAPI
