/*
 * Keeps text, links, images and breaks as a list of segments and lays them out as lines that can
 * be scrolled, painted, selected and clicked. AddSegment gives a segment its character range and
 * appends it to the last line through AddSegmentPrv, while RecalcWordWrap throws the lines away
 * and rebuilds them from the same segments. The lines are therefore derived data, and a selection
 * is a pair of character positions that outlives them. Line tops, the scroll height and the
 * character ranges must stay in step, so code that drops content from the front ends in
 * EnforceInvariants. Changes of content or view finish with AdjustPosition, which also finds the
 * top line that painting starts from.
 */
#include "TextArea.h"

#include "Cursor.h"
#include "Graphics.h"
#include "NameTable.h"
#include "PlatGUIWindow.h"

#include <algorithm>

namespace QORAPI {

namespace {

// Ctrl+C reaches KeyChar as the control character 3.
constexpr int kCtrlC = 3;
// Areas holding more characters than this re-wrap on the timer when DelayWordWrap is set.
constexpr int kDelayWrapChars = 5000;
// TimerEvent waits one tick for each full 16000 characters, but at least two ticks.
constexpr int kDelayCharsPerTick = 16000;
// Once the tick count has passed this number, the wrap runs however long the text is.
constexpr int kDelayMaxTicks = 9;

constexpr NamedValue<int> kTextFlagNames[] = {
    {"WordWrap", kTextWordWrap},
    {"AllowSelection", kTextAllowSelection},
    {"ScrollOnBottom", kTextScrollOnBottom},
    {"ShowPartialLines", kTextShowPartialLines},
    {"ScrollFullLine", kTextScrollFullLine},
    {"DelayWordWrap", kTextDelayWordWrap},
};

} // namespace

const char* const kUnknownTextFlagText = "Unknown text flag: ";

bool TextFlagFromName(const std::string& name, int& flag)
{
    return LookUpName(kTextFlagNames, name, flag);
}

bool HorzAlignFromName(const std::string& name, HorzAlign& align)
{
    static constexpr NamedValue<HorzAlign> kNames[] = {
        {"Left", kAlignLeft}, {"Center", kAlignCenter}, {"Right", kAlignRight}};
    return LookUpName(kNames, name, align);
}

TextArea::TextArea()
{
    SetComponentFlags(kComponentWantFocus, true);
    mBorderLeft = mBorderRight = mBorderTop = mBorderBottom = 5;
    mSelColor = SelectionColor();
    Reset(false);
}

TextArea::~TextArea()
{
    // The lines hold references to segments and to pieces of them, so they are let go before the
    // segment list.
    mAnchors.clear();
    mLines.clear();
    mSegments.clear();
}

// Fills in only the fonts that are still unset, so a font set earlier stays. The text font falls
// back to the default font, and the link font falls back to an underlined form of the text font,
// then to the text font itself.
void TextArea::EnsureFonts()
{
    if (!mFont)
        mFont = GetNamedFont("TextArea");
    if (!mFont)
        mFont = GetDefaultFont();
    if (!mLinkFont && mFont) {
        Font* const named = GetNamedFont("TextAreaLink");
        // A lookup that yields the default font counts as no link font; taking it would leave
        // links without an underline of their own.
        if (named != nullptr && named != GetDefaultFont()) {
            mLinkFont = named;
        } else {
            FontDescriptor d = mFont->GetDescriptor();
            d.mStyle |= kFontUnderline;
            mLinkFont = Component::GetFont(d);
        }
        if (!mLinkFont)
            mLinkFont = mFont;
    }
}

// Adding content.

void TextArea::AddSegment(TextSegmentBase* const segment)
{
    if (segment == nullptr)
        return;
    // The reference lasts for the whole call, because enforcing the limits below can take the
    // segment out of the list again.
    const SmartPtr<TextSegmentBase> hold(segment);
    // Character ranges join without gaps: segments of length 5 and 3 get 0 to 5 and 5 to 8.
    // Selection and the character limit count on this.
    if (!mSegments.empty())
        segment->mStartChar = mSegments.back()->mEndChar;
    else
        segment->mStartChar = 0;
    segment->mEndChar = segment->mStartChar + segment->GetLength();
    // Must be asked before the segment is laid out. Afterwards the new last line may lie below the
    // view, and an area the user had scrolled back to the bottom would stop following.
    const bool follow = ShouldScrollOnBottom();
    mSegments.push_back(hold);
    segment->CalcDimensions();
    AddSegmentPrv(segment);
    EnforceMaxChars();
    EnforceMaxLines();
    if (follow)
        mVertOffset = mScrollHeight + mExtraScrollHeight - mViewRect.height;
    AdjustPosition(false);
}

void TextArea::AddSegment(const GUIString& text, const bool lineBreak)
{
    AddSegment(text, static_cast<int>(mTextColor), nullptr, lineBreak);
}

void TextArea::AddSegment(const GUIString& text, const int color, const bool lineBreak)
{
    AddSegment(text, color, nullptr, lineBreak);
}

void TextArea::AddSegment(const GUIString& text, const int color, Font* const font,
                          const bool lineBreak)
{
    EnsureFonts();
    const SmartPtr<TextSegment> s(new TextSegment());
    s->mText = text;
    s->mColor = color;
    s->mFont = font != nullptr ? font : mFont.get();
    s->mLineBreak = lineBreak;
    AddSegment(s.get());
}

void TextArea::AddLink(const GUIString& text, const GUIString& param, const bool lineBreak)
{
    EnsureFonts();
    const SmartPtr<TextLink> s(new TextLink());
    s->mText = text;
    s->mLinkParam = param;
    s->mColor = static_cast<int32_t>(mLinkColor);
    s->mFont = mLinkFont;
    s->mLineBreak = lineBreak;
    AddSegment(s.get());
}

void TextArea::AddImage(Image* const image, const GUIString& altText, const bool lineBreak)
{
    if (image == nullptr)
        return;
    const SmartPtr<TextImage> s(new TextImage());
    s->mImage = image;
    s->mAltText = altText;
    s->mLineBreak = lineBreak;
    AddSegment(s.get());
}

void TextArea::LineBreak(const int height)
{
    const SmartPtr<TextSegmentBase> s(new TextSegmentBase());
    s->mHeight = height;
    // With the ascent equal to the height, AddSeg finds no descent, so the break adds just this
    // height to an empty line.
    s->mAscent = height;
    s->mLineBreak = true;
    AddSegment(s.get());
}

void TextArea::SetLineAlignment(const HorzAlign align)
{
    if (align == mLineAlignment)
        return;
    // The change is stored as a segment, so each RecalcWordWrap meets it again at the same place
    // among the texts.
    const SmartPtr<TextAlignInstruction> s(new TextAlignInstruction());
    s->mAlign = align;
    AddSegment(s.get());
}

// Splits the text at CR, LF or CR LF, the pair counting as one break. "a\r\nb" adds "a" with a
// break and then "b" with the caller's lineBreak. Two breaks in a row add an empty segment with a
// break. Text that ends in a break leaves nothing over, so lineBreak then plays no part, and empty
// text adds nothing.
void TextArea::AddFormatedText(const GUIString& text, const bool lineBreak)
{
    const int length = text.length();
    std::wstring line;
    for (int i = 0; i < length; ++i) {
        const uint32_t c = text.at(i);
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < length && text.at(i + 1) == '\n')
                ++i;
            AddSegment(GUIString(line), true);
            line.clear();
        } else {
            line.push_back(static_cast<wchar_t>(c));
        }
    }
    if (!line.empty())
        AddSegment(GUIString(line), lineBreak);
}

// Settings.

void TextArea::SetTextFlags(const int flags, const bool on)
{
    const bool wrapWasOff = !HasTextFlags(kTextWordWrap);
    if (on)
        mTextFlags |= flags;
    else
        mTextFlags &= ~flags;
    // Switching word wrap on goes through Virtual08, which re-wraps if the view width differs from
    // the one last laid out. Switching it off leaves the present lines as they are.
    if (wrapWasOff && HasTextFlags(kTextWordWrap))
        Virtual08();
    // Without the permission to select, a selection still standing is emptied and a drag in
    // progress ends.
    if (!HasTextFlags(kTextAllowSelection) && mSelStart != mSelEnd) {
        mSelecting = false;
        mSelStart = mSelEnd = 0;
        Invalidate();
    }
}

// A limit of 0 or less means none. A lower limit trims the oldest segments at once instead of
// waiting for the next one to be added.
void TextArea::SetMaxChars(const int n)
{
    mMaxChars = n;
    if (n > 0 && !mSegments.empty())
        EnforceMaxChars();
    AdjustPosition(false);
}

void TextArea::SetMaxLines(const int n)
{
    mMaxLines = n;
    if (n > 0 && !mSegments.empty())
        EnforceMaxLines();
    AdjustPosition(false);
}

// Queries.

bool TextArea::GotoAnchor(const GUIString& name)
{
    if (mLines.empty())
        return false;
    const auto it = mAnchors.find(name);
    if (it == mAnchors.end())
        return false;
    int64_t index = it->second;
    // Anchors store a line index. One outside the lines goes to the last line: with 10 lines,
    // index 12 becomes 9.
    if (index < 0 || index >= static_cast<int64_t>(mLines.size()))
        index = static_cast<int64_t>(mLines.size()) - 1;
    mVertOffset = mLines[static_cast<size_t>(index)]->mTop;
    AdjustPosition(false);
    return true;
}

// Binary search for the last line starting at or above y; it needs the lines sorted by mTop. With
// tops 0, 16 and 32, y = 20 finds 32 as the first top below it and returns the line at 16. A y
// above the first line gives the first line, a y past the end gives the last, and end() is
// returned only when there are no lines.
TextArea::LineList::const_iterator TextArea::FindLineAt(const int y) const
{
    if (mLines.empty())
        return mLines.end();
    auto it =
        std::upper_bound(mLines.begin(), mLines.end(), y,
                         [](const int v, const SmartPtr<TextLine>& l) { return v < l->mTop; });
    if (it == mLines.begin())
        return it;
    return it - 1;
}

void TextArea::FindTopLine()
{
    const auto it = FindLineAt(mVertOffset);
    mTopLine = it == mLines.end() ? 0 : static_cast<int32_t>(it - mLines.begin());
}

// Without ShowPartialLines the bottom of the line must fit in the view, with it the top is enough.
// At offset 100 and view height 50, a line from 140 to 156 is visible only with the flag, since
// 140 is within 150 and 156 is not.
bool TextArea::IsLineVisible(const TextLine* const line) const
{
    const int bottom = line->mTop + line->mHeight;
    if (bottom < mVertOffset)
        return false;
    return (HasTextFlags(kTextShowPartialLines) ? line->mTop : bottom) <=
           mVertOffset + mViewRect.height;
}

const TextLine* TextArea::LastContentLine() const
{
    if (mLines.empty())
        return nullptr;
    // A segment with a break opens a new line of height 0 after itself, so the content ends one
    // line earlier.
    if (mLines.size() > 1 && mLines.back()->mHeight == 0)
        return mLines[mLines.size() - 2].get();
    return mLines.back().get();
}

bool TextArea::ShouldScrollOnBottom() const
{
    if (!HasTextFlags(kTextScrollOnBottom))
        return false;
    // Follows the bottom until the user scrolls. From then on it follows only while the last line
    // is in view, so scrolling back to the end takes up the following again.
    if (!mUserScrolled)
        return true;
    const TextLine* const last = LastContentLine();
    return last != nullptr && IsLineVisible(last);
}

void TextArea::AlignLine(TextLine* const line, const HorzAlign align) const
{
    int offset = 0;
    if (align == kAlignRight)
        offset = mViewRect.width - line->mWidth;
    else if (align == kAlignCenter)
        offset = (mViewRect.width - line->mWidth) / 2;
    // A line wider than the view starts at its left edge instead of at a negative offset. In a
    // view of 200, a line of 120 gets 40 when centered and 80 when right-aligned.
    line->mXOffset = std::max(offset, 0);
}

// Layout.

TextLine* TextArea::AddLine(const int height, const int ascent)
{
    const SmartPtr<TextLine> line(new TextLine());
    line->mHeight = height;
    line->mAscent = ascent;
    // Each line starts where the one before it ends, which FindLineAt relies on, and mScrollHeight
    // grows by the same height.
    if (!mLines.empty())
        line->mTop = mLines.back()->mTop + mLines.back()->mHeight;
    mLines.push_back(line);
    mScrollHeight += height;
    return line.get();
}

// Appends to the last line and lets the line grow around a common baseline. Each growth in height
// is added to mScrollHeight as well, so the total stays the sum of the line heights.
void TextArea::AddSeg(TextSegmentBase* const s)
{
    TextLine* const line = mLines.back().get();
    bool moved = false;
    if (s->mAscent > line->mAscent) {
        line->mAscent = s->mAscent;
        moved = true;
    }
    if (s->mHeight - s->mAscent > line->mDescent)
        line->mDescent = s->mHeight - s->mAscent;
    if (s->mHeight > line->mHeight) {
        mScrollHeight += s->mHeight - line->mHeight;
        line->mHeight = s->mHeight;
        moved = true;
    }
    // The largest ascent and the largest descent can come from different segments. A line with
    // ascent 12 and descent 4 that gets an image of height and ascent 20 first grows from 16 to
    // 20, then here to 24.
    if (line->mAscent + line->mDescent > line->mHeight) {
        mScrollHeight += line->mAscent + line->mDescent - line->mHeight;
        line->mHeight = line->mAscent + line->mDescent;
        moved = true;
    }
    // A new ascent moves the baseline, so the segments already on the line get a new mY; in the
    // example above, text of ascent 12 moves down to 8.
    if (moved) {
        for (const SmartPtr<TextSegmentBase>& other : line->mSegments)
            other->mY = line->mAscent - other->mAscent;
    }
    s->mX = line->mWidth;
    s->mY = line->mAscent - s->mAscent;
    s->mLine = line;
    line->mSegments.push_back(SmartPtr<TextSegmentBase>(s));
    line->mWidth += s->mWidth;
    // The offset depends on the line's width, so it is worked out again after every segment.
    AlignLine(line, mLineAlignment);
}

void TextArea::AddSegmentPrv(TextSegmentBase* const s)
{
    if (mLines.empty())
        AddLine(0, 0);
    TextLine* const line = mLines.back().get();
    s->mLine = line;
    s->PerformInstructions(this);
    // Wrapping waits until the area has a width and has been shown. Before that, segments go on
    // the line at full length, and NotifyRootVisibility re-wraps them later.
    if (GetWidth() >= 1 && line->mWidth + s->mWidth > mViewRect.width &&
        HasTextFlags(kTextWordWrap) && mShown) {
        s->Wrap(this, line);
    } else {
        AddSeg(s);
        if (!HasTextFlags(kTextWordWrap) && line->mWidth > mScrollWidth)
            mScrollWidth = line->mWidth;
    }
    // The break opens an empty line at once, so the next segment finds its line as the last one.
    // The count covers explicit breaks, not lines made by wrapping, and is what EnforceMaxLines
    // measures.
    if (s->mLineBreak) {
        ++mLineBreakCount;
        AddLine(0, 0);
    }
}

void TextArea::RecalcWordWrap(const bool adjust)
{
    mLines.clear();
    mAnchors.clear();
    mLineBreakCount = 0;
    mTopLine = 0;
    mScrollHeight = 0;
    mScrollWidth = 0;
    mWrapPending = false;
    mWrapTicks = 0;
    // Both point at segments found through the lines just cleared, which may be pieces of a
    // wrapped segment, so they can't be kept.
    mHoverLink = nullptr;
    mLastFoundSegment = nullptr;
    // Virtual08 compares this with the view width to tell whether the lines are out of date.
    mLaidOutWidth = mViewRect.width;
    for (const SmartPtr<TextSegmentBase>& s : mSegments)
        AddSegmentPrv(s.get());
    // The offset is still the old one while the lines are new. A user who has scrolled up stays
    // there unless the new last line falls within the view.
    if (HasTextFlags(kTextScrollOnBottom)) {
        const TextLine* const last = LastContentLine();
        if (!mUserScrolled || (last != nullptr && IsLineVisible(last)))
            mVertOffset = mScrollHeight;
    }
    if (adjust)
        AdjustPosition(false);
}

void TextArea::RemoveSegmentsUpTo(TextSegmentBase* const s)
{
    mLastFoundSegment = nullptr;
    if (s == nullptr)
        return;
    size_t stop = 0;
    bool reached = false;
    while (stop < mLines.size()) {
        TextLine* const line = mLines[stop].get();
        if (!reached && line != s->mLine) {
            // A segment that placed nothing has no line: nothing before it is dropped by lines.
            if (s->mLine == nullptr)
                break;
            ++stop;
            continue;
        }
        reached = true;
        if (line->mSegments.empty() || line->mSegments.back()->GetActual() != s)
            break;
        ++stop;
    }
    mLines.erase(mLines.begin(), mLines.begin() + static_cast<std::ptrdiff_t>(stop));
    // With no lines left, or a front line without segments, this stays null and the loop below
    // removes every segment.
    TextSegmentBase* first = nullptr;
    if (!mLines.empty() && !mLines.front()->mSegments.empty())
        first = mLines.front()->mSegments.front()->GetActual();
    while (!mSegments.empty() && mSegments.front().get() != first) {
        if (mSegments.front().get() == mHoverLink)
            mHoverLink = nullptr;
        mSegments.pop_front();
    }
    EnforceInvariants();
    AdjustPosition(false);
}

// Rebases everything after content was dropped from the front: the first line starts at 0 again,
// the first segment at character 0, and the totals are counted anew.
void TextArea::EnforceInvariants()
{
    mScrollHeight = 0;
    mScrollWidth = 0;
    mLineBreakCount = 0;
    if (mLines.empty())
        return;
    // Lines left without segments (an empty line after the last break) still start at 0.
    const int d = mLines.front()->mTop;
    const int c = mSegments.empty() ? 0 : mSegments.front()->mStartChar;
    for (const SmartPtr<TextLine>& line : mLines) {
        mScrollWidth = std::max(mScrollWidth, line->mWidth);
        line->mTop -= d;
        mScrollHeight += line->mHeight;
    }
    for (const SmartPtr<TextSegmentBase>& s : mSegments) {
        s->mStartChar -= c;
        s->mEndChar -= c;
        if (s->mLineBreak)
            ++mLineBreakCount;
    }
    // The selection and the offset move with the content, so the same text stays selected and in
    // view. After dropping 120 characters and 48 pixels, a selection of 100 to 150 becomes 0 to 30
    // and an offset of 300 becomes 252.
    mSelStart = std::max(mSelStart - c, 0);
    mSelEnd = std::max(mSelEnd - c, 0);
    mVertOffset -= d;
}

void TextArea::EnforceMaxChars()
{
    if (mMaxChars <= 0 || mSegments.empty())
        return;
    const int excess = mSegments.back()->mEndChar - mMaxChars;
    if (excess <= 0)
        return;
    TextSegmentBase* target = mSegments.back().get();
    for (const SmartPtr<TextSegmentBase>& s : mSegments) {
        // Segments are dropped whole, and one that ends a single character short of the excess is
        // enough. With a limit of 100 and segments ending at 30, 60 and 130, the excess is 30 and
        // the first segment is the target.
        if (s->mEndChar + 1 >= excess) {
            target = s.get();
            break;
        }
    }
    RemoveSegmentsUpTo(target);
}

// Counts segments with a break, not wrapped lines. With a limit of 100 and 103 breaks, the target
// is the segment with the third break; it is the last on its line, so that line can go too.
void TextArea::EnforceMaxLines()
{
    if (mMaxLines <= 0 || mSegments.empty())
        return;
    const int excess = mLineBreakCount - mMaxLines;
    if (excess <= 0)
        return;
    TextSegmentBase* target = mSegments.back().get();
    int count = 0;
    for (const SmartPtr<TextSegmentBase>& s : mSegments) {
        if (s->mLineBreak && ++count == excess) {
            target = s.get();
            break;
        }
    }
    RemoveSegmentsUpTo(target);
}

// With keepSegments the segments, selection and offsets stay, but there are no lines until
// RecalcWordWrap rebuilds them.
void TextArea::Reset(const bool keepSegments)
{
    mLines.clear();
    mAnchors.clear();
    if (!keepSegments) {
        mSegments.clear();
        mSelecting = false;
        mSelStartMoves = false;
        mSelStart = mSelEnd = 0;
        mVertOffset = mHorzOffset = 0;
        mScrollHeight = mScrollWidth = 0;
        AdjustPosition(false);
    }
    mLineBreakCount = 0;
    mTopLine = 0;
    mScrollHeight = 0;
    mScrollWidth = 0;
    mWrapPending = false;
    mWrapTicks = 0;
    mHoverLink = nullptr;
    mLastFoundSegment = nullptr;
}

// Size, visibility and scrolling.

void TextArea::Virtual08()
{
    // The old width and the wish to follow the bottom are taken before the base class call, as
    // they describe the view and layout before the change.
    const int oldWidth = mViewRect.width;
    const bool follow = ShouldScrollOnBottom();
    ScrollArea::Virtual08();
    // Comparing with mLaidOutWidth as well catches a width that changed earlier, when no wrap
    // could run.
    if (HasTextFlags(kTextWordWrap) && !mSegments.empty() && mShown &&
        (mViewRect.width != oldWidth || mViewRect.width != mLaidOutWidth)) {
        // Each new width sets the tick count back to 0, so while a long text is being resized the
        // costly re-wrap waits until the widths settle.
        if (HasTextFlags(kTextDelayWordWrap) && mSegments.back()->mEndChar > kDelayWrapChars) {
            mWrapTicks = 0;
            mWrapPending = true;
            RequestTimer(true);
        } else {
            RecalcWordWrap(false);
        }
    }
    if (follow)
        mVertOffset = mScrollHeight + mExtraScrollHeight - mViewRect.height;
    AdjustPosition(false);
}

void TextArea::NotifyRootVisibility(const bool visible)
{
    ScrollArea::NotifyRootVisibility(visible);
    if (!visible || mShown)
        return;
    // Stays set once the area has been shown, so the catch-up wrap below happens a single time.
    mShown = true;
    if (HasTextFlags(kTextWordWrap) && !mSegments.empty())
        RecalcWordWrap(true);
}

void TextArea::AdjustPosition(const bool userScrolled)
{
    mExtraScrollHeight = 0;
    const int h = mViewRect.height;
    // Adds room below the content so that the furthest offset falls on the start of a line. With
    // ten lines of 16 and a view of 100, offset 60 lies in the line from 48 to 64; the extra is 64
    // + 100 - 160 = 4, and the furthest offset becomes 64.
    if (HasTextFlags(kTextScrollFullLine) && mScrollHeight > h) {
        const auto it = FindLineAt(mScrollHeight - h);
        if (it != mLines.end())
            mExtraScrollHeight = std::max(0, (*it)->mTop + (*it)->mHeight + h - mScrollHeight);
    }
    ScrollArea::AdjustPosition(userScrolled);
    FindTopLine();
    // Snaps the offset to the start of the top line and sets the line steps to the heights of the
    // lines around it, as these can differ. The base class then runs again because the offset has
    // changed.
    if (HasTextFlags(kTextScrollFullLine) && mTopLine < static_cast<int>(mLines.size())) {
        const TextLine* const top = mLines[static_cast<size_t>(mTopLine)].get();
        mVertOffset = top->mTop;
        mLineDownAmount = top->mHeight;
        if (mTopLine >= 1)
            mLineUpAmount = mLines[static_cast<size_t>(mTopLine) - 1]->mHeight;
        ScrollArea::AdjustPosition(true);
    }
}

// Serves two jobs, scrolling during a selection drag and the postponed re-wrap, and returns true
// while one of them still needs ticks.
bool TextArea::TimerEvent(int)
{
    if (mSelecting) {
        int x = 0;
        int y = 0;
        GetMousePos(x, y);
        // Inside the area MouseDrag extends the selection; the timer is needed only when the
        // pointer rests outside.
        if (x >= 0 && y >= 0 && x <= GetWidth() && y <= GetHeight())
            return true;
        // The further out the pointer, the faster the scrolling: 30 pixels below moves 30 pixels a
        // tick. With ScrollFullLine a step is at least one line, because AdjustPosition would snap
        // a smaller one back to the same line.
        const bool full = HasTextFlags(kTextScrollFullLine);
        if (y > GetHeight()) {
            const int d = y - GetHeight();
            mVertOffset += full ? std::max(d, static_cast<int>(mLineDownAmount)) : d;
        } else if (y < 0) {
            mVertOffset -= full ? std::max(-y, static_cast<int>(mLineUpAmount)) : -y;
        }
        if (x > GetWidth())
            mHorzOffset += x - GetWidth();
        else if (x < 0)
            mHorzOffset += x;
        AdjustPosition(false);
        // Translated after the scroll, so that the selection reaches the text now under the
        // pointer.
        ScrollTranslate(x, y);
        CheckSel(x, y, false);
        return true;
    }
    if (mWrapPending) {
        ++mWrapTicks;
        const int chars = mSegments.empty() ? 0 : mSegments.back()->mEndChar;
        // 40000 characters wait 2 ticks, 100000 wait 6, and from 160000 on the wrap runs at the
        // tenth tick. RecalcWordWrap clears mWrapPending, so the return below then ends the
        // waiting.
        if (mWrapTicks >= 2 &&
            (mWrapTicks > kDelayMaxTicks || mWrapTicks >= chars / kDelayCharsPerTick))
            RecalcWordWrap(true);
    }
    return mWrapPending;
}

bool TextArea::KeyDown(const int key)
{
    if (ScrollArea::KeyDown(key))
        return true;
    if (!MoveOffsetsForKey(key))
        return false;
    // From here on new text pulls the view down only while the last line is visible.
    mUserScrolled = true;
    AdjustPosition(false);
    return true;
}

bool TextArea::KeyChar(const int ch)
{
    if (ScrollArea::KeyChar(ch))
        return true;
    if (ch != kCtrlC)
        return false;
    CopySelection();
    return true;
}

// Painting.

void TextArea::ScrollPaint(Graphics& g)
{
    // Starts at the line FindTopLine found and stops at the first one out of view, as the lines
    // after it lie lower still. A long text costs no more than its visible part.
    for (size_t i = static_cast<size_t>(std::max(mTopLine, 0)); i < mLines.size(); ++i) {
        TextLine* const line = mLines[i].get();
        if (!IsLineVisible(line))
            break;
        g.Translate(line->mXOffset, line->mTop);
        for (const SmartPtr<TextSegmentBase>& s : line->mSegments)
            s->Paint(g, this);
        g.Translate(-line->mXOffset, -line->mTop);
    }
}

// Hit tests and selection.

TextSegmentBase* TextArea::FindSegment(int x, int y, const bool clamp)
{
    if (mLines.empty())
        return nullptr;
    if (clamp) {
        // A width of 0 means none was recorded, as after RecalcWordWrap with word wrap on, so x
        // then has no right limit.
        if (mScrollWidth != 0)
            x = std::min(x, mScrollWidth - 1);
        y = std::min(y, mScrollHeight - 1);
        // The lower limits come last: with a scroll height of 0 the step above gives y = -1, which
        // must end as 0.
        x = std::max(x, 0);
        y = std::max(y, 0);
    }
    // Tries the last hit first, which saves the search while the pointer stays on one segment.
    // Whatever erases lines must reset mLastFoundSegment, as RecalcWordWrap, RemoveSegmentsUpTo
    // and Reset do.
    if (TextSegmentBase* const cached = mLastFoundSegment) {
        const TextLine* const line = cached->mLine;
        if (line != nullptr && line->mTop <= y && y <= line->mTop + line->mHeight) {
            const int lx = x - line->mXOffset;
            if (lx >= cached->mX && lx <= cached->mX + cached->mWidth)
                return cached;
        }
    }
    const TextLine* const line = FindLineAt(y)->get();
    if (!clamp && y > line->mTop + line->mHeight)
        return nullptr;
    const int lx = x - line->mXOffset;
    TextSegmentBase* result = nullptr;
    for (const SmartPtr<TextSegmentBase>& s : line->mSegments) {
        if (lx <= s->mX + s->mWidth) {
            result = s.get();
            break;
        }
    }
    if (result == nullptr && !line->mSegments.empty())
        result = line->mSegments.back().get();
    if (!clamp && result != nullptr && lx < result->mX)
        result = nullptr;
    mLastFoundSegment = result;
    return result;
}

void TextArea::CheckSel(const int x, const int y, const bool startNew)
{
    TextSegmentBase* const s = FindSegment(x, y, true);
    if (s == nullptr)
        return;
    const int p = s->CharAt(x - (s->mLine != nullptr ? s->mLine->mXOffset : 0));
    if (startNew) {
        mSelStart = mSelEnd = p;
        mSelStartMoves = false;
    } else {
        // Only one end follows the pointer, and the swap keeps mSelStart at or below mSelEnd.
        // Press at 10 and drag to 15 for 10 to 15; drag back to 4 and the ends swap to 4 to 10
        // with the start now moving, so going on to 2 gives 2 to 10.
        if (mSelStartMoves)
            mSelStart = p;
        else
            mSelEnd = p;
        if (mSelStart > mSelEnd) {
            std::swap(mSelStart, mSelEnd);
            mSelStartMoves = !mSelStartMoves;
        }
    }
    Invalidate();
}

GUIString TextArea::GetSelectedText()
{
    // Built in a growable buffer: a full log is far longer than one string's 16-bit length.
    std::wstring text;
    for (const SmartPtr<TextSegmentBase>& s : mSegments)
        s->GetSelText(this, text);
    // A selection longer than one string can hold loses its end.
    if (text.size() > kGUIStringMaxLength)
        text.resize(kGUIStringMaxLength);
    return GUIString(text);
}

GUIString TextArea::CopySelection()
{
    const GUIString text = GetSelectedText();
    Clipboard::Set(text);
    return text;
}

void TextArea::SetHoverCursor(const bool onLink)
{
    Cursor* cursor = nullptr;
    if (onLink)
        cursor = Cursor::GetStandardCursor(kCursorHand);
    else if (HasTextFlags(kTextAllowSelection))
        cursor = Cursor::GetStandardCursor(kCursorIBeam);
    if (GetParent() != nullptr)
        GetParent()->SetCursor(cursor);
}

void TextArea::MouseEnter(const int x, const int y)
{
    ScrollArea::MouseEnter(x, y);
    // Set here because MouseMove leaves the cursor alone when the hovered segment hasn't changed,
    // which includes entering where there is no segment.
    SetHoverCursor(false);
    MouseMove(x, y);
}

void TextArea::MouseMove(int x, int y)
{
    ScrollArea::MouseMove(x, y);
    ScrollTranslate(x, y);
    TextSegmentBase* const s = FindSegment(x, y, false);
    if (s == mHoverLink)
        return;
    if (s != nullptr && s->IsLink()) {
        mHoverLink = s;
        SetHoverCursor(true);
    } else {
        mHoverLink = nullptr;
        SetHoverCursor(false);
    }
}

void TextArea::MouseDown(int x, int y, const int button)
{
    ScrollArea::MouseDown(x, y, button);
    if (button != 0)
        return;
    ScrollTranslate(x, y);
    RequestFocus();
    // A press on a link goes to the link and never starts a selection.
    if (mHoverLink != nullptr) {
        mHoverLink->Pressed();
        Invalidate();
        mSelecting = false;
        return;
    }
    if (!HasTextFlags(kTextAllowSelection))
        return;
    mSelecting = true;
    RequestTimer(true);
    // With Shift held, the press moves an end of the present selection instead of starting a new
    // one.
    CheckSel(x, y, (GetKeyMod() & KeyMod_Shift) == 0);
}

void TextArea::MouseDrag(int x, int y)
{
    ScrollArea::MouseDrag(x, y);
    ScrollTranslate(x, y);
    if (mSelecting)
        CheckSel(x, y, false);
}

void TextArea::MouseUp(int x, int y, const int button)
{
    ScrollArea::MouseUp(x, y, button);
    if (button != 0)
        return;
    ScrollTranslate(x, y);
    TextSegmentBase* const s = FindSegment(x, y, false);
    // Released is called wherever the button comes up, so the link doesn't stay pressed; the link
    // is activated only if the pointer is still on the same segment.
    const bool released = mHoverLink != nullptr && mHoverLink->Released();
    if (s != nullptr && s == mHoverLink && released) {
        // A wrapped link is hit as one of its pieces, so the event carries the whole link from
        // GetActual. The parameter is stored before the event goes out.
        mActivatedLinkParam = *mHoverLink->GetLinkParam();
        DeliverEvent(new TextLinkActivatedEvent(this, mHoverLink->GetActual()), false);
    }
    if (mHoverLink != nullptr) {
        if (s != nullptr && s->IsLink()) {
            mHoverLink = s;
        } else {
            mHoverLink = nullptr;
            SetHoverCursor(false);
        }
        Invalidate();
    }
    mSelecting = false;
}

void TextArea::MouseExit()
{
    ScrollArea::MouseExit();
    if (mHoverLink != nullptr) {
        // Leaving the area ends the press without activating the link.
        mHoverLink->Released();
        mHoverLink = nullptr;
        Invalidate();
    }
    mSelecting = false;
}

// Fixture queries.

std::vector<QORRectangle> TextArea::GetLinkRects() const
{
    std::vector<QORRectangle> rects;
    // A link wrapped over two lines gives two rectangles, one per piece. They are relative to the
    // area as now scrolled, and links out of view are included.
    for (const SmartPtr<TextLine>& line : mLines) {
        for (const SmartPtr<TextSegmentBase>& s : line->mSegments) {
            if (!s->IsLink())
                continue;
            int x = line->mXOffset + s->mX;
            int y = line->mTop + s->mY;
            ScrollUntranslate(x, y);
            rects.emplace_back(x, y, s->mWidth, s->mHeight);
        }
    }
    return rects;
}

// Gives one string per laid-out line: a piece adds its range of the full text, end index excluded,
// and segments that are not text add nothing. After a final break the last string is empty, so
// "a\n" gives "a" and "".
std::vector<std::string> TextArea::GetLineTexts() const
{
    std::vector<std::string> texts;
    for (const SmartPtr<TextLine>& line : mLines) {
        std::string text;
        for (const SmartPtr<TextSegmentBase>& s : line->mSegments) {
            if (auto* const piece = dynamic_cast<TextSegmentPiece*>(s.get())) {
                for (int i = piece->mStartIndex; i < piece->mEndIndex; ++i)
                    text.push_back(static_cast<char>(piece->mActual->mText.at(i)));
            } else if (auto* const seg = dynamic_cast<TextSegment*>(s.get())) {
                text += seg->mText.GetString();
            }
        }
        texts.push_back(text);
    }
    return texts;
}

} // namespace QORAPI
