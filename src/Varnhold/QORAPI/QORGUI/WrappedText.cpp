/*
 * Breaks a text into lines and paints them from the stored result. The setters feed CalcWrap,
 * which measures with the current font and fills mBreaks, mWidth and mHeight; Paint then walks
 * those breaks without wrapping again. The last line has no entry in mBreaks, so both methods
 * treat it separately. The public fields can be changed directly, but the caller must then run
 * CalcWrap before painting.
 */
#include "WrappedText.h"

#include "Graphics.h"

#include <algorithm>

namespace QORAPI {

WrappedText::WrappedText() = default;

WrappedText::WrappedText(const GUIString& text) : mText(text) {}

WrappedText::~WrappedText()
{
    mBreaks.clear();
    mFont = nullptr;
}

void WrappedText::Init()
{
    mWrap = true;
    mCentered = false;
    mMaxWidth = 0;
    mWidth = 0;
    mHeight = 0;
}

void WrappedText::SetText(const GUIString& text)
{
    if (text.GetData() != mText.GetData())
        mText = text;
    CalcWrap();
}

void WrappedText::SetFont(Font* const font)
{
    if (font != mFont.get())
        mFont = font;
    CalcWrap();
}

void WrappedText::SetWrap(const bool wrap)
{
    if (wrap == mWrap)
        return;
    mWrap = wrap;
    CalcWrap();
}

void WrappedText::SetMaxWidth(int width)
{
    width = std::max(width, 0);
    if (width == mMaxWidth)
        return;
    const int previous = mMaxWidth;
    mMaxWidth = width;
    if (!mWrap)
        return;
    // A text without line ends that fitted in the narrower width still fits.
    if (width > previous && previous != 0 && mBreaks.empty())
        return;
    CalcWrap();
}

void WrappedText::CalcWrap()
{
    // The earlier measurements stay as they are until a font arrives; SetFont then runs the
    // calculation.
    if (!mFont)
        return;
    const int length = mText.length();
    if (!mWrap) {
        mBreaks.clear();
        mWidth = mFont->GetStringWidth(mText, 0, static_cast<unsigned short>(length));
        mHeight = mFont->GetHeight();
        return;
    }
    if (mMaxWidth == 0)
        return;
    mBreaks.clear();
    const auto add = [this](const int end, const int next, const int width) {
        mBreaks.push_back({static_cast<uint16_t>(end), static_cast<uint16_t>(next),
                           static_cast<uint16_t>(std::clamp(width, 0, 0xFFFF))});
    };
    int i = 0;
    int w = 0;
    int widest = 0;
    int lastSpace = -1;
    int widthAtSpace = 0;
    while (i < length) {
        const uint32_t c = mText.at(i);
        if (c == '\n' || c == '\r') {
            // A carriage return followed by a line feed counts as one line end, so the next line
            // starts two characters on.
            const int next = c == '\r' && i + 1 < length && mText.at(i + 1) == '\n' ? i + 2 : i + 1;
            add(i, next, w);
            widest = std::max(widest, w);
            i = next;
            w = 0;
            lastSpace = -1;
            widthAtSpace = 0;
            continue;
        }
        // The width is noted before the space is added, so a line broken here is measured without
        // its trailing space.
        if (c == ' ') {
            lastSpace = i;
            widthAtSpace = w;
        }
        const int cw = mFont->GetCharacterWidth(static_cast<int>(c));
        if (w + cw <= mMaxWidth) {
            w += cw;
            ++i;
            continue;
        }
        // With a maximum of 20 and characters 6 wide, "ab cd" reaches 18 after the space and c
        // would make 24. The break is stored as end 2, next 3, width 12, and "cd" starts the
        // second line.
        if (lastSpace >= 0) {
            add(lastSpace, lastSpace + 1, widthAtSpace);
            widest = std::max(widest, widthAtSpace);
            // The words after the space are measured again on the new line.
            i = lastSpace + 1;
        } else {
            // End and next are equal because no character is dropped at a cut inside a word.
            add(i, i, w);
            widest = std::max(widest, w);
            // A single character wider than the whole width goes unmeasured onto its own line.
            if (w == 0)
                ++i;
        }
        w = 0;
        lastSpace = -1;
        widthAtSpace = 0;
    }
    // The last line is still in w, since only finished lines were compared with widest. It also
    // accounts for the extra 1 in the height: a text with one break is two lines high.
    mWidth = std::max(w, widest);
    mHeight = mFont->GetHeight() * (static_cast<int>(mBreaks.size()) + 1);
}

void WrappedText::Paint(Graphics& g, const int x, int y)
{
    if (!mFont)
        return;
    g.SetFont(mFont.get());
    const int length = mText.length();
    const int lineHeight = mFont->GetHeight();
    int start = 0;
    for (const BreakInfo& line : mBreaks) {
        if (start >= length)
            break;
        const int lineX = mCentered ? x + (mWidth - line.mWidth) / 2 : x;
        if (line.mEnd > start)
            g.DrawString(mText, static_cast<unsigned short>(start),
                         static_cast<unsigned short>(line.mEnd - start), lineX, y);
        y += lineHeight;
        start = line.mNext;
    }
    if (start < length) {
        const auto count = static_cast<unsigned short>(length - start);
        int lineX = x;
        // With no breaks this single line is itself mWidth wide, so its offset would be 0 and
        // measuring it is skipped.
        if (mCentered && !mBreaks.empty())
            lineX = x + (mWidth -
                         mFont->GetStringWidth(mText, static_cast<unsigned short>(start), count)) /
                            2;
        g.DrawString(mText, static_cast<unsigned short>(start), count, lineX, y);
    }
}

} // namespace QORAPI
