/*
 * Holds a text as lines in mDataArray, with mLineBreaks telling for each line whether a real line
 * break ended it or only the width. SetText splits the text to the width of mTextRectangle, then
 * has the scroll bar and the fitted rectangle checked. Removing a bar and splitting again after a
 * resize are only flagged, and CopyData carries them out. CopyData also copies the visible lines,
 * and drawing uses those copies. mText supplies font and colour, while mCopyText carries each line
 * to the form.
 */
#include "UITextLabel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "GEFont.h"
#include "GEText.h"
#include "PlatFont.h"
#include "PlatText.h"
#include "UIForm.h"
#include "UIScrollBar.h"
#include "UISlider.h"

namespace {

// The longest word measured whole; a longer run without a break counts one character more.
constexpr unsigned long kUIMaxWordCharacters = 256;

// Two-byte characters are looked up by their combined code, so 0x81 0x40 is tested as 0x8140.
bool EndsWord(const char* character)
{
    const unsigned char first = static_cast<unsigned char>(*character);
    if (first == '\t' || first == '\n')
        return true;
    const char* const next = PlatMbsInc(character);
    uint32_t code = first;
    if (next - character == 2)
        code = (static_cast<uint32_t>(first) << 8) | static_cast<unsigned char>(character[1]);
    return PlatIsMbcSpace(code);
}

// Which characters below 128 end a word: the code page's spaces, tab and line break.
std::array<bool, 128> MakeBreaks()
{
    std::array<bool, 128> breaks{};
    for (uint32_t code = 0; code < 128; ++code)
        breaks[code] = code == '\t' || code == '\n' || PlatIsMbcSpace(code);
    return breaks;
}

} // namespace

// Filled once, during static initialisation, so it reflects the code page in force at that time.
const std::array<bool, 128> UITextLabel::sBreaks = MakeBreaks();

UITextLabel::UITextLabel(const UWideString& text, GEFont* const font, const unsigned long id,
                         const GERectangle& rectangle, UIForm* const form,
                         const unsigned long multiLine, const unsigned long formIndex,
                         const unsigned long borderThickness)
    : UIControl(kUIKindTextLabel, id, rectangle, form, formIndex, borderThickness),
      mDesignRectangle(rectangle), mCopyText(new GEText(0, font)), mText(new GEText(0, font)),
      mMultiLine(multiLine != 0 ? 1 : 0)
{
    // The order matters: the displayed line count sizes the copy array, and the text rectangle
    // gives the width that SetText splits to. Virtual calls made from here reach this class's
    // versions, not those of a derived class.
    ComputeLinesDisplayed();
    ComputeRectangles();
    mCopyLineArray.resize(mMultiLine != 0 ? mNumberLinesDisplayed : 1);
    SetText(text, true);
}

// Makes an empty single-line label without a font; until ChangeFont supplies one, widths and line
// height are 0.
UITextLabel::UITextLabel(const unsigned long id, const GERectangle& rectangle, UIForm* const form,
                         const unsigned long formIndex, const unsigned long borderThickness)
    : UITextLabel(UWideString(), nullptr, id, rectangle, form, 0, formIndex, borderThickness)
{}

UITextLabel::~UITextLabel()
{
    delete mScrollBar;
    delete mText;
    delete mCopyText;
}

// Measures the bytes as one run; without a platform font or any bytes the width is 0.
long UITextLabel::Measure(const char* const text, const long bytes) const
{
    const GEFont* const font = mText->mFont;
    if (font == nullptr || font->mPlatformFont == nullptr || bytes <= 0)
        return 0;
    return PlatFontMeasure(font->mPlatformFont, text, static_cast<int>(bytes));
}

long UITextLabel::GetLineHeight() const
{
    return mText->mFont != nullptr ? mText->mFont->mHeight : 0;
}

GEFont* UITextLabel::GetFont() const
{
    return mText->mFont;
}

const GEColor& UITextLabel::GetTextColor() const
{
    return mText->mColor;
}

void UITextLabel::SetTextColor(const GEColor& colour)
{
    mText->mColor = colour;
    SetDirty(true);
}

// A height of 105 with a border of 2 leaves 101, which holds 5 lines of 20. The count is at least
// 1, even without a font or in a label lower than one line, so later code can rely on a visible
// line.
void UITextLabel::ComputeLinesDisplayed()
{
    const long lineHeight = GetLineHeight();
    const float height = mRectangle.bottom - mRectangle.top - 2.0f * GetBorder();
    const int64_t lines =
        lineHeight > 0 ? static_cast<int64_t>(std::floor(height / static_cast<float>(lineHeight)))
                       : 1;
    mNumberLinesDisplayed = static_cast<uint64_t>(std::max<int64_t>(lines, 1));
}

// Has to be called again whenever the bar is made or deleted, since the text area is narrower by
// the bar's width plus one pixel while mScrollBar exists. A bar that is merely marked unneeded
// still takes its room. Edges are inclusive: with right at 199 and a bar 16 wide, the strip starts
// at 184.
void UITextLabel::ComputeRectangles()
{
    const float w = static_cast<float>(UIScrollBar::GetWidth(mForm));
    mScrollBarRectangle = GERectangle::FromEdges(mRectangle.right - w + 1.0f, mRectangle.top,
                                                 mRectangle.right, mRectangle.bottom);
    const float inset = GetBorder() + 1.0f;
    mTextRectangle = GERectangle::FromEdges(mRectangle.left + inset, mRectangle.top + inset,
                                            mRectangle.right - inset, mRectangle.bottom - inset);
    if (mScrollBar != nullptr)
        mTextRectangle.right -= w + 1.0f;
}

// The table is measured on first use and again when the label points to another font, so
// ChangeFont need not clear it. Null means that there is no font to measure with.
const int* UITextLabel::GetAdvances() const
{
    const GEFont* const font = mText->mFont;
    if (font == nullptr || font->mPlatformFont == nullptr)
        return nullptr;
    if (mAdvanceFont != font) {
        for (int code = 0; code < 128; ++code) {
            const char character = static_cast<char>(code);
            mAdvances[static_cast<size_t>(code)] =
                PlatFontMeasure(font->mPlatformFont, &character, 1);
        }
        mAdvanceFont = font;
    }
    return mAdvances.data();
}

// Expects mLineBreaks to hold one entry for each of the lines before `first`, because it appends
// one for each line it stores. Each turn of the main loop tries fastLine, falls back to wordLine,
// and cuts inside a word if neither takes anything. A space that ends a line stays in it and must
// fit too: with characters 10 wide and 50 available, "one two" gives "one " and "two".
void UITextLabel::SplitLines(const UWideString& text, std::vector<UWideString>& lines,
                             const size_t first)
{
    // The lines go into `lines` from index `first`: its strings there are written again in
    // place, the rest appended, and what is left over after the last is dropped.
    size_t kept = first;
    const char* position = text.GetText() != nullptr ? text.GetText() : "";
    const char* const end = position + std::strlen(position);
    const long available =
        static_cast<long>(std::floor(mTextRectangle.right - mTextRectangle.left));
    // Stands in when there is no font: nothing has a width, so only line breaks and the piece
    // limit matter.
    static const std::array<int, 128> sNoAdvances{};
    const int* const lookedUp = GetAdvances();
    const int* const advances = lookedUp != nullptr ? lookedUp : sNoAdvances.data();
    const bool* const breaks = sBreaks.data();
    // One character: its bytes, its advance and whether it ends a word. The characters below
    // 128 are single bytes in every code page and are looked up.
    const auto next = [this, advances, breaks](const char* at, long& advance, bool& ends) {
        const unsigned char first = static_cast<unsigned char>(*at);
        if (first < 128) {
            advance = advances[first];
            ends = breaks[first];
            return at + 1;
        }
        const char* const after = PlatMbsInc(at);
        advance = Measure(at, static_cast<long>(after - at));
        ends = EndsWord(at);
        return after;
    };
    // The common line in one pass without a branch per word: single-byte characters summed until
    // the width runs out, a line break or the end, remembering where the last word that fitted
    // ends. One table gives each byte's advance and whether it ends a word or needs a look (a
    // line break, or the first byte of a character that is not looked up). False (the line is
    // left to the word loop) at such a character, or when the scan reaches the length of the
    // longest word piece, since the word loop may cut a word there.
    constexpr std::int32_t kEndsWord = 1 << 30;
    constexpr std::int32_t kLook = 1 << 29;
    constexpr std::int32_t kAdvanceMask = kLook - 1;
    std::array<std::int32_t, 256> looks;
    bool tabled = true;
    for (int code = 0; code < 256; ++code) {
        const int advance = code < 128 ? advances[code] : 0;
        // A negative advance, or one too large for the mask, would spoil the flags; the quick pass
        // is then given up for the whole text.
        tabled = tabled && advance >= 0 && advance <= kAdvanceMask;
        looks[static_cast<size_t>(code)] = (advance & kAdvanceMask) |
                                           (code < 128 && breaks[code] ? kEndsWord : 0) |
                                           (code >= 128 || code == '\n' ? kLook : 0);
    }
    const auto fastLine = [&looks, tabled, available, end](const char* const from,
                                                           const char*& lineEnd) {
        if (!tabled)
            return false;
        const char* at = from;
        const char* fitted = from;
        long width = 0;
        while (at < end) {
            const std::int32_t look = looks[static_cast<unsigned char>(*at)];
            ++at;
            width += look & kAdvanceMask;
            if ((look & kLook) != 0 || width > available) {
                // Overflow is tested before the line break, so a break whose own width does not
                // fit goes to the next line with its word, as in wordLine.
                if (width > available)
                    lineEnd = fitted;
                else if (at[-1] == '\n')
                    lineEnd = at;
                else
                    return false;
                return static_cast<unsigned long>(at - from) < kUIMaxWordCharacters;
            }
            // If no word has ended before the overflow, fitted is still the start of the line,
            // which tells the main loop to cut inside the word.
            fitted = (look & kEndsWord) != 0 ? at : fitted;
        }
        lineEnd = at;
        return static_cast<unsigned long>(at - from) < kUIMaxWordCharacters;
    };
    // Any line: whole words while they fit, up to a line break or the end.
    const auto wordLine = [advances, breaks, available, end, &next](const char* const from) {
        const char* lineEnd = from;
        long used = 0;
        bool broke = false;
        while (lineEnd < end && !broke) {
            // One word: up to and including its space, tab or line break.
            const char* wordEnd = lineEnd;
            unsigned long characters = 0;
            bool ended = false;
            long width = 0;
            while (wordEnd < end && characters < kUIMaxWordCharacters && !ended) {
                const unsigned char first = static_cast<unsigned char>(*wordEnd);
                if (first < 128) {
                    width += advances[first];
                    ended = breaks[first];
                    ++wordEnd;
                } else {
                    long advance = 0;
                    wordEnd = next(wordEnd, advance, ended);
                    width += advance;
                }
                ++characters;
            }
            // Stopped by the length limit and not by a word end: one more character joins the
            // piece, and the rest is treated as a new word.
            if (!ended && wordEnd < end)
                wordEnd = PlatMbsInc(wordEnd);
            if (used + width > available)
                break;
            used += width;
            broke = wordEnd[-1] == '\n';
            lineEnd = wordEnd;
        }
        return lineEnd;
    };
    while (position < end) {
        const char* lineEnd = position;
        if (!fastLine(position, lineEnd))
            lineEnd = wordLine(position);
        if (lineEnd == position) {
            // The first word does not fit: the longest prefix narrower than the text width.
            const char* cut = position;
            long width = 0;
            for (const char* at = position; at < end;) {
                long advance = 0;
                bool ends = false;
                const char* const after = next(at, advance, ends);
                width += advance;
                // The prefix must stay below the width, not just reach it: with characters 10 wide
                // and 50 available, four are taken, as the fifth brings the sum to 50. The last
                // character of the text is never part of the prefix.
                if (after >= end || width >= available)
                    break;
                cut = after;
                at = after;
            }
            // With not even one character taken, position could not advance and the loop would
            // never end, so the splitting stops here.
            if (cut == position)
                break;
            lineEnd = cut;
        }
        // The line break is left out of the stored string and kept as a flag, from which GetText
        // puts it back.
        const bool lineBreak = lineEnd[-1] == '\n';
        const char* const stored = lineBreak ? lineEnd - 1 : lineEnd;
        // The line's bytes, counted once as the string is made (or written again).
        if (kept < lines.size())
            lines[kept].Assign(position, static_cast<unsigned long>(stored - position));
        else
            lines.emplace_back(position, static_cast<unsigned long>(stored - position));
        ++kept;
        mLineBreaks.push_back(lineBreak);
        position = lineEnd;
    }
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(kept), lines.end());
    // The last line counts as ended, so text added later starts on a line of its own.
    if (!mLineBreaks.empty())
        mLineBreaks.back() = true;
}

// With replace the old lines go; otherwise a multi-line label gets new lines at the end, and a
// single-line label has the text joined to its one line. An empty text leaves a single-line label
// with no line at all.
void UITextLabel::SetText(const UWideString& text, const bool replace)
{
    // A replaced text of a multi-line label is split into the old line strings, kept aside while
    // the label holds no lines, so that their buffers serve again.
    std::vector<UWideString> old;
    if (replace) {
        old.swap(mDataArray);
        if (mMultiLine == 0)
            old.clear();
        mLineBreaks.clear();
        SetDirty(true);
        // With no lines held, an existing bar is marked unneeded here; the check at the end takes
        // the mark back if the new text overflows.
        CheckScrollBar();
    }
    // A fitted label has shrunk to its former text, so it returns to the design rectangle first
    // and the new text is split to the full width. The base version is called directly so that the
    // design rectangle and the recompute flag stay as they are.
    if (mFitRectToText != 0) {
        const GERectangle design = mDesignRectangle;
        UIControl::SetRectangle(design);
        ComputeRectangles();
        if (mForm != nullptr)
            mForm->RedrawIntersectControls(design);
    }
    if (mMultiLine != 0) {
        if (replace) {
            // A text that is one of the old lines is split from a copy of its own.
            bool own = false;
            for (const UWideString& line : old)
                own = own || &line == &text;
            if (own)
                SplitLines(UWideString(text), old, 0);
            else
                SplitLines(text, old, 0);
            mDataArray.swap(old);
        } else {
            SplitLines(text, mDataArray, mDataArray.size());
        }
    } else if (!text.IsEmpty()) {
        if (mDataArray.empty()) {
            mDataArray.push_back(text);
            mLineBreaks.push_back(true);
        } else {
            mDataArray.back() += text;
        }
    }
    SetDirty(true);
    CheckScrollBar();
}

// A newline is added only after a line that a real break ended, and not after the last one. "one
// two" split by width as "one " and "two" therefore comes back whole, and so does "a\nb".
UWideString UITextLabel::GetText() const
{
    UWideString joined;
    for (size_t line = 0; line < mDataArray.size(); ++line) {
        joined += mDataArray[line];
        if (mMultiLine != 0 && mLineBreaks[line] && line + 1 < mDataArray.size())
            joined += "\n";
    }
    return joined;
}

// The text and its break flag are erased together to keep the two arrays in step; an index past
// the end does nothing.
void UITextLabel::DeleteLine(const unsigned long index)
{
    if (index >= mDataArray.size())
        return;
    mDataArray.erase(mDataArray.begin() + static_cast<long>(index));
    mLineBreaks.erase(mLineBreaks.begin() + static_cast<long>(index));
    CheckScrollBar();
}

void UITextLabel::DeleteArray()
{
    mDataArray.clear();
    mLineBreaks.clear();
    SetDirty(true);
    CheckScrollBar();
}

void UITextLabel::SetFitRectToText(const bool fit)
{
    mFitRectToText = fit ? 1 : 0;
    ComputeTextLabelRect();
}

void UITextLabel::CheckScrollBar()
{
    sCheckScrollBar(this);
}

void UITextLabel::ComputeTextLabelRect()
{
    sComputeTextLabelRect(this);
}

// Makes a bar when there are more lines than can be displayed, or takes back one marked unneeded.
// When the lines fit again, the bar is only marked, and CopyData deletes it later. The fitted
// rectangle is computed in every case, as the lines may have changed.
void UITextLabel::CheckScrollBarBody(UITextLabel* const label)
{
    if (label->mMultiLine != 0) {
        const uint64_t n = label->mDataArray.size();
        const uint64_t v = label->mNumberLinesDisplayed;
        if (label->mScrollBar == nullptr || label->mScrollBarUnneeded != 0) {
            if (n > v) {
                if (label->mScrollBar == nullptr) {
                    const GERectangle& strip = label->mScrollBarRectangle;
                    label->mScrollBar = new UIScrollBar(
                        static_cast<unsigned long>(label->mID), GE2DPoint(strip.left, strip.top),
                        strip.bottom + 1.0f - strip.top, 1, label->mForm,
                        static_cast<unsigned long>(label->mFormIndex),
                        static_cast<unsigned long>(label->mBorderThickness));
                    UISlider* const slider = label->mScrollBar->GetSlider();
                    // The slider's value is the first visible line: 30 lines with 10 displayed
                    // give 0 to 20. A page is one line less than the display, here 9, so that one
                    // line stays in view, but never less than 1.
                    slider->SetRange(0, static_cast<unsigned long>(n - v));
                    slider->SetPageSize(static_cast<int64_t>(v == 1 ? 1 : v - 1));
                    label->mScrollBar->SetBgColor(label->mScrollBarBgColor);
                    label->mScrollBar->SetBgOpacity(label->mScrollBarBgOpacity);
                    label->SetBgRectangle(label->mDesignRectangle);
                    // The text gives the bar its strip.
                    label->ComputeRectangles();
                } else {
                    label->mScrollBar->GetSlider()->SetRange(0, static_cast<unsigned long>(n - v));
                }
                label->mScrollBarUnneeded = 0;
            }
        } else if (n > v) {
            label->mScrollBar->GetSlider()->SetRange(0, static_cast<unsigned long>(n - v));
        } else {
            label->mScrollBarUnneeded = 1;
            label->SetDirty(true);
            label->SetBgRectangle(label->mRectangle);
        }
    }
    label->ComputeTextLabelRect();
}

// Shrinks or grows the label around its text, starting from the design rectangle each time so that
// repeated fitting does not drift. With a bar in use only the visible lines count, which is why
// scrolling calls for a new fit.
void UITextLabel::ComputeTextLabelRectBody(UITextLabel* const label)
{
    if (label->mFitRectToText == 0)
        return;
    GERectangle r = label->mDesignRectangle;
    float w = 0.0f, h = 0.0f;
    const long lineHeight = label->GetLineHeight();
    if (label->mMultiLine != 0 || label->mDataArray.empty()) {
        size_t first = 0, count = label->mDataArray.size();
        if (label->mScrollBar != nullptr && label->mScrollBarUnneeded == 0) {
            first = static_cast<size_t>(label->mScrollBar->GetSlider()->GetCurrentValue());
            // The inner minimum keeps the unsigned subtraction from wrapping when the slider's
            // value lies beyond the last line.
            count = std::min<size_t>(label->mNumberLinesDisplayed,
                                     label->mDataArray.size() - std::min(first, count));
        }
        for (size_t line = first; line < first + count; ++line) {
            const UWideString& text = label->mDataArray[line];
            w = std::max(w,
                         static_cast<float>(label->Measure(text.GetText(), text.GetByteLength())));
            h += static_cast<float>(lineHeight);
        }
    } else {
        const UWideString& text = label->mDataArray.front();
        w = static_cast<float>(label->Measure(text.GetText(), text.GetByteLength()));
        h = static_cast<float>(lineHeight);
        if (label->mTextAlignment == kUITextRight)
            r.left = r.right - w;
        else if (label->mTextAlignment == kUITextCentred)
            r.left = (r.right - r.left) * 0.5f + r.left - w * 0.5f;
        // A single line is centred vertically in the design rectangle whatever its alignment: a
        // height of 60 and a line of 20 put the top 20 below the design's top.
        r.top = (r.bottom - r.top) * 0.5f + r.top - h * 0.5f;
    }
    // Leaves three pixels on each side of the text, so 40 pixels of text make a rectangle 46 wide;
    // CopyData and DrawTextA indent by the same three.
    r.right = r.left + 6.0f + w;
    r.bottom = r.top + h;
    if (r == label->mRectangle)
        return;
    // SetRectangle takes its argument as the new design, so the real one is saved and put back.
    const GERectangle design = label->mDesignRectangle;
    label->SetRectangle(r);
    label->mDesignRectangle = design;
    label->SetDirty(true);
}

// Rebuilds the lines for a new size or font. The text is joined first, with a newline wherever a
// real break stood, because the old divisions made by width no longer hold. In a multi-line label
// the newline after the last line adds no line when split.
void UITextLabel::RecomputeDisplayRange()
{
    ComputeLinesDisplayed();
    mCopyLineArray.assign(mMultiLine != 0 ? mNumberLinesDisplayed : 1, UWideString());
    UWideString joined;
    for (size_t line = 0; line < mDataArray.size(); ++line) {
        joined += mDataArray[line];
        if (mLineBreaks[line])
            joined += "\n";
    }
    SetText(joined, true);
    // Cleared so that the check below decides afresh, once SetLocation has computed the rectangles
    // and moved the bar.
    mScrollBarUnneeded = 0;
    mRecomputeRange = 0;
    SetLocation(GE2DPoint(mRectangle.left, mRectangle.top));
    CheckScrollBar();
    *mCopyText = *mText;
    mCopyTextRectangle = mTextRectangle;
}

// Renews the extents and the fitted rectangle but does not split the lines again; UITLScrolling
// follows it with RecomputeDisplayRange for that.
void UITextLabel::ChangeFont(GEFont* const font)
{
    if (font == nullptr)
        return;
    mText->SetFont(font);
    mCopyText->SetFont(font);
    mText->ComputeTextExtent();
    mCopyText->ComputeTextExtent();
    ComputeTextLabelRect();
}

void UITextLabel::SetLocation(const GE2DPoint& point)
{
    UIControl::SetLocation(point);
    ComputeRectangles();
    // The bar sits in its strip, which ComputeRectangles has just moved.
    if (mScrollBar != nullptr)
        mScrollBar->SetLocation(GE2DPoint(mScrollBarRectangle.left, mScrollBarRectangle.top));
}

void UITextLabel::SetRectangle(const GERectangle& rectangle)
{
    UIControl::SetRectangle(rectangle);
    mDesignRectangle = rectangle;
    // Without fitting, the old bar has the wrong size and the lines the wrong width, so both are
    // flagged and CopyData rebuilds them once, however many resizes came before. With fitting, the
    // rectangle follows from the text and the lines stay.
    if (mFitRectToText == 0) {
        mScrollBarUnneeded = 1;
        mRecomputeRange = 1;
    } else {
        mRecomputeRange = 0;
    }
}

// Only a press inside the bar's strip matters. The slider's value is compared before and after,
// because other visible lines may need another fitted width; the release and the move do the same.
void UITextLabel::MouseLButtonDown()
{
    if (mScrollBar == nullptr || !mScrollBarRectangle.Contains(GetMouseLocation()))
        return;
    const uint64_t before = mScrollBar->GetSlider()->GetCurrentValue();
    mScrollBar->MouseLButtonDown();
    CaptureMouse();
    if (mScrollBar->GetSlider()->GetCurrentValue() != before)
        ComputeTextLabelRect();
}

void UITextLabel::MouseLButtonUp()
{
    // The release is passed on wherever the mouse is, so a drag that left the strip still ends.
    if (mScrollBar == nullptr)
        return;
    const uint64_t before = mScrollBar->GetSlider()->GetCurrentValue();
    mScrollBar->MouseLButtonUp();
    ReleaseCapturedMouse();
    if (mScrollBar->GetSlider()->GetCurrentValue() != before)
        ComputeTextLabelRect();
}

void UITextLabel::MouseMove(const GE2DPoint& point)
{
    if (mScrollBar == nullptr)
        return;
    const uint64_t before = mScrollBar->GetSlider()->GetCurrentValue();
    mScrollBar->MouseMove(point);
    if (mScrollBar->GetSlider()->GetCurrentValue() != before)
        ComputeTextLabelRect();
}

// Without a bar the turn is reported as not handled.
ESResult UITextLabel::MouseWheelTurned(const long amount)
{
    if (mScrollBar == nullptr)
        return kUINotHandled;
    mScrollBar->IncrementBy(amount);
    return keseOK;
}

// Carries out the flagged work first, then copies what the drawing needs. The slider's value is
// read before the bar can be deleted, so that a rebuilt bar returns to the same line.
void UITextLabel::CopyData()
{
    *mCopyText = *mText;
    mCopyTextRectangle = mTextRectangle;
    if (mMultiLine != 0) {
        const uint64_t kept =
            mScrollBar != nullptr ? mScrollBar->GetSlider()->GetCurrentValue() : 0;
        const bool recompute = mRecomputeRange != 0;
        // The bar goes before the lines are rebuilt, so they are split to the full text width; the
        // rebuild makes a new bar if one is still needed.
        if (mScrollBarUnneeded != 0) {
            delete mScrollBar;
            mScrollBar = nullptr;
            mScrollBarUnneeded = 0;
            ComputeRectangles();
            mCopyTextRectangle = mTextRectangle;
        }
        if (recompute) {
            RecomputeDisplayRange();
            if (mScrollBar != nullptr)
                mScrollBar->GetSlider()->SetCurrentRangeValue(static_cast<long>(kept));
        }
        const size_t n = mDataArray.size();
        size_t first = 0;
        mDrawScrollBar = mScrollBar != nullptr ? 1 : 0;
        if (mScrollBar != nullptr)
            first = std::min<size_t>(
                static_cast<size_t>(mScrollBar->GetSlider()->GetCurrentValue()), n);
        const size_t count = std::min<size_t>(n - first, mCopyLineArray.size());
        for (size_t line = 0; line < count; ++line)
            mCopyLineArray[line] = mDataArray[first + line];
        mLastDisplayLine = static_cast<int64_t>(count) - 1;
        if (mScrollBar != nullptr)
            mScrollBar->CopyData();
    } else {
        mCopyText->mText = mDataArray.empty() ? UWideString() : mDataArray.front();
        const float w = static_cast<float>(
            Measure(mCopyText->mText.GetText(), mCopyText->mText.GetByteLength()));
        const float h = static_cast<float>(GetLineHeight());
        // The extent is set from the measured width and line height, in place of a call of
        // ComputeTextExtent.
        mCopyText->mExtent = GERectangle::FromEdges(0.0f, 0.0f, w, h);
        const GERectangle& t = mTextRectangle;
        float x = t.left + (mFitRectToText != 0 ? 3.0f : 0.0f);
        if (mTextAlignment == kUITextCentred)
            x = (t.right - t.left) * 0.5f + t.left - w * 0.5f;
        else if (mTextAlignment >= kUITextRight)
            x = t.right - w - (mFitRectToText != 0 ? 3.0f : 0.0f);
        // Centres the line vertically: an area from 10 to 50 and a line of 20 give a top of 20.
        mCopyText->mLocation = GE2DPoint(x, (t.bottom - t.top) * 0.5f + t.top - h * 0.5f);
        mDrawScrollBar = 0;
    }
    UIControl::CopyData();
}

std::vector<UWideString> UITextLabel::GetCopiedLines() const
{
    if (mMultiLine == 0)
        return {mCopyText->mText};
    // Strings beyond mLastDisplayLine may be left from an earlier, longer copy and are not
    // returned.
    return std::vector<UWideString>(mCopyLineArray.begin(),
                                    mCopyLineArray.begin() + (mLastDisplayLine + 1));
}

void UITextLabel::DrawPolygons()
{
    UIControl::DrawPolygons();
    // The flag is the state at the last CopyData; the pointer is tested too because the bar can
    // change in between.
    if (mDrawScrollBar != 0 && mScrollBar != nullptr)
        mScrollBar->DrawPolygons();
}

// A single line is drawn at the place CopyData worked out. In a multi-line label mCopyText is
// filled with one copied line after another and placed here, and the first failure ends the lines.
ESResult UITextLabel::DrawTextA()
{
    UIControl::DrawTextA();
    if (mForm == nullptr)
        return keseOK;
    if (mMultiLine == 0)
        return mForm->DrawClippedText(mDrawnRectangle, mCopyText, this);
    ESResult result = keseOK;
    const float lineHeight = static_cast<float>(GetLineHeight());
    const float barWidth =
        mDrawScrollBar != 0 && mScrollBar != nullptr
            ? mScrollBar->GetDrawnRectangle().right - mScrollBar->GetDrawnRectangle().left
            : 0.0f;
    const GERectangle& t = mCopyTextRectangle;
    for (int64_t i = 0; i <= mLastDisplayLine && result == keseOK; ++i) {
        mCopyText->mText = mCopyLineArray[static_cast<size_t>(i)];
        mCopyText->ComputeTextExtent();
        const float w = static_cast<float>(
            Measure(mCopyText->mText.GetText(), mCopyText->mText.GetByteLength()));
        const float y = t.top + static_cast<float>(i) * lineHeight;
        float x = t.left + (mFitRectToText != 0 ? 3.0f : 0.0f);
        if (mTextAlignment == kUITextCentred)
            x = (mDrawnRectangle.right - mDrawnRectangle.left) * 0.5f + t.left - w * 0.5f -
                barWidth * 0.5f;
        else if (mTextAlignment >= kUITextRight)
            x = mDrawnRectangle.right - w - (mFitRectToText != 0 ? 3.0f : 0.0f);
        mCopyText->mLocation = GE2DPoint(x, y);
        // The clip is one line high and ends at the text area's right edge, so a line that is too
        // wide does not run into the bar's strip.
        result = mForm->DrawClippedText(GERectangle::FromEdges(x, y, t.right, y + lineHeight),
                                        mCopyText, this);
    }
    // Drawn even after a line has failed; the result returned is that of the lines.
    if (mDrawScrollBar != 0 && mScrollBar != nullptr)
        mScrollBar->DrawTextA();
    return result;
}
