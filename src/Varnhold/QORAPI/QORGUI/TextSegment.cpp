/*
 * Measures, wraps, paints and hit-tests the pieces of a text area's content, and turns a selection
 * back into plain text. CalcDimensions has to run before Wrap, because the pieces a run is cut
 * into copy its stored height and ascent. The wrapped run keeps the text, font, colour and link
 * state; a piece holds an index range and passes painting and link calls back to the run.
 * Selection bounds and hit-test results are positions in the area's numbering, so mStartChar is
 * subtracted before mText is indexed.
 */
#include "TextSegment.h"

#include "Graphics.h"
#include "TextArea.h"

#include <algorithm>

namespace QORAPI {

namespace {

constexpr const wchar_t* kCrLf = L"\r\n";

void AppendChars(std::wstring& out, const GUIString& text, const int from, const int to)
{
    for (int i = from; i < to; ++i)
        out.push_back(static_cast<wchar_t>(text.at(i)));
}

} // namespace

TextLine::~TextLine() = default;

// Base: line breaks and instructions.

TextSegmentBase::~TextSegmentBase() = default;

int TextSegmentBase::GetLength()
{
    return 1;
}

void TextSegmentBase::CalcDimensions() {}
void TextSegmentBase::PerformInstructions(TextArea*) {}

void TextSegmentBase::GetSelText(TextArea* const area, std::wstring& out)
{
    // The end test is strict: a selection stopping exactly at mEndChar copies no line break, it
    // has to reach one position further.
    if (mLineBreak && mStartChar >= area->mSelStart && mEndChar < area->mSelEnd)
        out += kCrLf;
}

void TextSegmentBase::Paint(Graphics&, TextArea*) {}

int TextSegmentBase::CharAt(const int x)
{
    // The nearer edge wins: with mX 10 and mWidth 20, x 19 gives mStartChar and x 20 gives
    // mEndChar.
    return x < mX + mWidth / 2 ? mStartChar : mEndChar;
}

void TextSegmentBase::Wrap(TextArea* const area, TextLine* line)
{
    // A line that already holds segments is left as it is; an empty one is reused, so no blank
    // line appears.
    if (!line->mSegments.empty())
        line = area->AddLine(0, 0);
    line->mWidth = area->mWrapIndent;
    area->AddSeg(this);
}

bool TextSegmentBase::IsLink()
{
    return false;
}

void TextSegmentBase::Pressed() {}

bool TextSegmentBase::Released()
{
    return false;
}

const GUIString* TextSegmentBase::GetLinkParam()
{
    // The address of a shared global instead of null, so a caller may dereference the result for a
    // segment that is no link.
    return &gEmptyGUIString;
}

TextSegmentBase* TextSegmentBase::GetActual()
{
    return this;
}

// Text.

int TextSegment::GetLength()
{
    return mText.length();
}

int TextSegment::Width(const int from, const int to) const
{
    // An empty or reversed range, or a missing font, measures 0.
    if (!mFont || to <= from)
        return 0;
    return mFont->GetStringWidth(mText, static_cast<unsigned short>(from),
                                 static_cast<unsigned short>(to - from));
}

void TextSegment::CalcDimensions()
{
    if (!mFont)
        return;
    mWidth = Width(0, mText.length());
    mHeight = mFont->GetHeight();
    mAscent = mFont->GetAscent();
}

void TextSegment::GetSelText(TextArea* const area, std::wstring& out)
{
    // Clips the selection to this run; a >= b means that they do not overlap.
    const int a = std::max(area->mSelStart, mStartChar);
    const int b = std::min(area->mSelEnd, mEndChar);
    if (a >= b)
        return;
    AppendChars(out, mText, a - mStartChar, b - mStartChar);
    if (mLineBreak && mEndChar < area->mSelEnd)
        out += kCrLf;
}

void TextSegment::Paint(Graphics& g, TextArea* const area)
{
    Paint(g, area, 0, mText.length(), mX, mY, mLine != nullptr ? mLine->mHeight : mHeight);
}

void TextSegment::Paint(Graphics& g, TextArea* const area, const int from, const int to,
                        const int x, const int y, const int lineHeight)
{
    // The selection relative to this run; s may be negative and e may exceed the text length, and
    // the clipping below deals with both.
    const int s = area->mSelStart - mStartChar;
    const int e = area->mSelEnd - mStartChar;
    g.SetColor(static_cast<unsigned int>(mColor));
    g.SetFont(mFont.get());
    // Unless the range is wholly selected it is drawn in the normal colour first; the selected
    // part then goes over it with its own background.
    if (!(from >= s && to <= e))
        g.DrawString(mText, static_cast<unsigned short>(from),
                     static_cast<unsigned short>(to - from), x, y);
    const int a = std::max(from, s);
    const int b = std::min(to, e);
    if (b <= a)
        return;
    const int w0 = Width(from, a);
    const int w1 = Width(a, b);
    g.SetColor(static_cast<unsigned int>(area->mSelColor.GetBackgroundColor(g)));
    // The highlight starts at 0 and not at y, and is lineHeight tall, so it covers the full line
    // even where the text is shorter than its neighbours.
    g.FillRect(x + w0, 0, w1, lineHeight);
    g.SetColor(static_cast<unsigned int>(
        area->mSelColor.GetForegroundColor(g, static_cast<unsigned long>(mColor))));
    g.DrawString(mText, static_cast<unsigned short>(a), static_cast<unsigned short>(b - a), x + w0,
                 y);
}

int TextSegment::CharAt(const int x)
{
    const int d = x - mX;
    if (d < 1 || mText.empty() || !mFont)
        return mStartChar;
    int sum = 0;
    int n = 0;
    int w = 0;
    const int length = mText.length();
    while (n < length && sum < d) {
        w = mFont->GetCharacterWidth(static_cast<int>(mText.at(n)));
        sum += w;
        ++n;
    }
    // The loop stops after the character that reaches d; left of that character's middle the
    // position before it is meant. With widths of 10, d 14 gives sum 20 and 14 < 15, so position
    // 1; d 16 gives position 2.
    return mStartChar + n - (d < sum - w / 2 ? 1 : 0);
}

int TextSegment::CharAt(const int x, const int from, const int to)
{
    if (!mFont)
        return mStartChar + from;
    int sum = 0;
    int w = 0;
    int i = from;
    while (i < to && sum < x) {
        w = mFont->GetCharacterWidth(static_cast<int>(mText.at(i)));
        sum += w;
        ++i;
    }
    return mStartChar + i - (x >= 0 && x < sum - w / 2 ? 1 : 0);
}

// Cuts the run into pieces, breaking at the last space that was reached before the width ran out.
// With 10 pixels per character, width 35 and no indent, "ab cd" overflows at c, so [0, 2) is
// placed, the space is skipped and [3, 5) goes on the next line.
void TextSegment::Wrap(TextArea* const area, TextLine* line)
{
    const int length = mText.length();
    const int width = area->mViewRect.width;
    mLine = nullptr;
    int start = 0;
    if (!mFont)
        return;
    const auto place = [&](const int from, const int to, const int w) {
        const SmartPtr<TextSegmentPiece> piece(new TextSegmentPiece(this, from, to, w));
        area->AddSeg(piece.get());
        // mLine ends up as the line of the first piece, since later pieces find it set.
        if (mLine == nullptr)
            mLine = line;
    };
    while (start < length) {
        int x = line->mWidth;
        int lastSpace = -1;
        int spaceX = 0;
        int stop = length;
        for (int i = start; i < length; ++i) {
            const uint32_t c = mText.at(i);
            x += mFont->GetCharacterWidth(static_cast<int>(c));
            if (c == 32) {
                lastSpace = i;
                spaceX = x;
            }
            if (x > width) {
                stop = i;
                break;
            }
        }
        if (lastSpace >= start) {
            // A space at the very start yields no piece and is merely stepped over.
            if (lastSpace > start)
                place(start, lastSpace, spaceX - line->mWidth);
            start = lastSpace + 1;
        } else if (x < width) {
            place(start, length, x - line->mWidth);
            start = length;
        } else if (!line->mSegments.empty()) {
            // The whole word moves to the next line.
        } else {
            // A word too long for an empty line is split where it overflows. At least one
            // character is taken, or a glyph wider than the area would keep the loop from
            // advancing.
            const int to = std::max(stop, start + 1);
            place(start, to, width - line->mWidth);
            start = to;
        }
        if (start >= length)
            break;
        line = area->AddLine(mHeight, mAscent);
        if (area->mLineAlignment == kAlignLeft)
            line->mWidth = area->mWrapIndent;
        // If what remains fits, it is placed whole; otherwise the next pass looks for another
        // break.
        const int rest = Width(start, length);
        if (rest <= width - line->mWidth) {
            place(start, length, rest);
            break;
        }
    }
}

// Pieces.

TextSegmentPiece::TextSegmentPiece(TextSegment* const segment, const int start, const int end,
                                   const int width)
    : mActual(segment), mStartIndex(start), mEndIndex(end)
{
    mWidth = width;
    mHeight = segment->mHeight;
    mAscent = segment->mAscent;
}

void TextSegmentPiece::Paint(Graphics& g, TextArea* const area)
{
    mActual->Paint(g, area, mStartIndex, mEndIndex, mX, mY,
                   mLine != nullptr ? mLine->mHeight : mHeight);
}

int TextSegmentPiece::CharAt(const int x)
{
    const int d = x - mX;
    // Positions come from the run's mStartChar plus the piece's own range, so a hit on a later
    // line still maps into the whole text.
    if (d < 1 || !mActual->mFont)
        return mActual->mStartChar + mStartIndex;
    int sum = 0;
    int w = 0;
    int i = mStartIndex;
    while (i < mEndIndex && sum < d) {
        w = mActual->mFont->GetCharacterWidth(static_cast<int>(mActual->mText.at(i)));
        sum += w;
        ++i;
    }
    return mActual->mStartChar + i - (d < sum - w / 2 ? 1 : 0);
}

bool TextSegmentPiece::IsLink()
{
    return mActual->IsLink();
}

void TextSegmentPiece::Pressed()
{
    mActual->Pressed();
}

bool TextSegmentPiece::Released()
{
    return mActual->Released();
}

const GUIString* TextSegmentPiece::GetLinkParam()
{
    return mActual->GetLinkParam();
}

// All pieces of one run answer with that same run, so they can be recognised as one segment.
TextSegmentBase* TextSegmentPiece::GetActual()
{
    return mActual;
}

// Links.

bool TextLink::IsLink()
{
    return true;
}

void TextLink::Pressed()
{
    mPressed = true;
    // The colour is saved before it is replaced; Released puts it back, so the two calls have to
    // alternate.
    mSavedColor = mColor;
    mColor = static_cast<int32_t>(mPressedColor);
}

bool TextLink::Released()
{
    // The result tells whether the link had been pressed; releasing an unpressed link leaves its
    // colour alone.
    const bool was = mPressed;
    if (mPressed) {
        mColor = static_cast<int32_t>(mSavedColor);
        mPressed = false;
    }
    return was;
}

const GUIString* TextLink::GetLinkParam()
{
    return &mLinkParam;
}

// Images.

void TextImage::CalcDimensions()
{
    if (!mImage)
        return;
    mWidth = mImage->GetWidth();
    mHeight = mImage->GetHeight();
    // The ascent equals the height, so nothing of the image counts as lying below the baseline.
    mAscent = mHeight;
}

void TextImage::GetSelText(TextArea* const area, std::wstring& out)
{
    // An image cannot be selected in part: its alternative text is copied when its whole range is
    // selected.
    if (area->mSelStart > mStartChar || area->mSelEnd < mEndChar)
        return;
    AppendChars(out, mAltText, 0, mAltText.length());
    if (mLineBreak && mEndChar < area->mSelEnd)
        out += kCrLf;
}

void TextImage::Paint(Graphics& g, TextArea* const area)
{
    if (area->mSelStart <= mStartChar && area->mSelEnd >= mEndChar) {
        g.SetColor(static_cast<unsigned int>(area->mSelColor.GetBackgroundColor(g)));
        // The background goes first so that the image is drawn on top of it.
        g.FillRect(mX, 0, mWidth, mLine != nullptr ? mLine->mHeight : mHeight);
    }
    if (mImage)
        g.DrawImage(mImage.get(), mX, mY);
}

// Instructions.

void TextAlignInstruction::PerformInstructions(TextArea* const area)
{
    area->mLineAlignment = mAlign;
}

void TextAnchorInstruction::PerformInstructions(TextArea* const area)
{
    // Names the last line present when the instruction runs, so it has to run during layout. The
    // cast precedes the subtraction, which makes the index -1 while there are no lines.
    area->mAnchors[mName] = static_cast<int64_t>(area->mLines.size()) - 1;
}

void TextWidthInstruction::PerformInstructions(TextArea*)
{
    // Pads the line up to the target: a line of 40 with a target of 100 gives this segment a width
    // of 60. mLine has to be set beforehand.
    if (mLine != nullptr && mLine->mWidth < mTargetWidth)
        mWidth = mTargetWidth - mLine->mWidth;
}

} // namespace QORAPI
