/*
 * Breaks a flow of flagged segments into lines and floats for a given width, then answers hit
 * tests, painting, selection and search on the result. SetMaxWidth starts each layout: a fresh
 * MultiLineBuilder clears the element's line and float vectors and refills them from the segment
 * list, which keeps document order. Hit testing and painting read the lines and floats, so they
 * show the last layout, while text selection and search walk the segment list and depend on the
 * ascending numbers given by SetSelIndex.
 */
#include "MultiLineElement.h"

#include <algorithm>
#include <optional>

namespace QORAPI {

// The four containers are borrowed from the caller and must outlive the pass. State left by an
// earlier pass is reset first, so one builder can run several times.
void MultiLineBuilder::AddSegments(std::list<SegmentInfo>* const list,
                                   std::vector<SmartPtr<LineElement>>* const lines,
                                   std::vector<FloatingSegment>* const leftFloats,
                                   std::vector<FloatingSegment>* const rightFloats, const int width)
{
    mSegmentList = list;
    mLines = lines;
    mLeftFloats = leftFloats;
    mRightFloats = rightFloats;
    mLayoutWidth = width;
    mMaxRight = mCurY = 0;
    mLeftMargin = mRightMargin = 0;
    mLeftIndent = mRightIndent = 0;
    mLeftFloatBottom = mRightFloatBottom = 0;
    mAlign = 0;
    mHaveDeferred = false;
    mDeferredLeft.clear();
    mDeferredRight.clear();
    mActiveLeft.clear();
    mActiveRight.clear();
    mBuilder.mLine = nullptr;
    mLeftFloats->clear();
    mRightFloats->clear();
    mLines->clear();

    // The first line also sets up the margins: AddLine calls CalcMargins, which raises
    // mRightMargin from 0 to the layout width. Without it the first segment would seem to have no
    // room.
    AddLine(false, false);
    for (const SegmentInfo& entry : *mSegmentList) {
        LineSegment* const s = entry.mSegment.get();
        const uint16_t f = entry.mFlags;
        // Only the indents are taken off, not the floats: a layout width of 400 with indents of 20
        // and 20 offers 360. A segment can therefore still be too wide beside a float, which the
        // width test below catches.
        s->SetMaxWidth(mLayoutWidth - (mLeftIndent + mRightIndent));
        if ((f & SegmentFlag_BreakBefore) != 0)
            BreakLine(f);
        // The segment gets the builder before it is placed, so it may change indents or alignment.
        // A false result keeps it out of the layout, yet its break flags still count.
        if (s->PerformInstructions(this)) {
            // Floats skip the width test. With margins 30 and 400 the room is 370, so a segment of
            // 30 after 350 already placed comes to 380 and is wrapped, while one of 20 just fits.
            if ((f & (SegmentFlag_FloatLeft | SegmentFlag_FloatRight)) != 0)
                AddFloatingSegment(s, (f & SegmentFlag_FloatLeft) != 0);
            else if (CurLineWidth() + s->GetWidth() > mRightMargin - mLeftMargin)
                s->Wrap(this, CurLineEmpty());
            else
                AddSegmentToCurLine(s);
        }
        if ((f & SegmentFlag_BreakAfter) != 0)
            BreakLine(f);
    }
    // Lines are aligned when the next one is added; the last has no successor, so it is aligned
    // here.
    AlignCurLine();
    if (mHaveDeferred) {
        // AddFloatingSegment defers again while the current line has segments, so the line is let
        // go before the flush. mLines still holds it.
        mBuilder.mLine = nullptr;
        FlushDeferredItems();
    }
    // A float may hang below the last line: lines ending at 80 beside a float ending at 120 make
    // the flow 120 high.
    mCurY = std::max({mCurY, mLeftFloatBottom, mRightFloatBottom});
}

// A break on an empty line is dropped unless it clears floats.
void MultiLineBuilder::BreakLine(const uint16_t flags)
{
    const bool clearLeft = (flags & SegmentFlag_ClearLeft) != 0;
    const bool clearRight = (flags & SegmentFlag_ClearRight) != 0;
    if (clearLeft || clearRight || !CurLineEmpty())
        AddLine(clearLeft, clearRight);
}

// The margins change at once, so a line already being filled is aligned with the new indents when
// it ends.
void MultiLineBuilder::SetIndentSize(const int left, const int right)
{
    mLeftIndent = left;
    mRightIndent = right;
    CalcMargins();
}

// Drops the active floats that end at or above mCurY and takes the margins from those still beside
// it. The bottom is exclusive: a float at y 10 with height 40 no longer narrows anything at mCurY
// 50. Only the active lists shrink; the element's own float vectors keep each placed float for
// painting.
void MultiLineBuilder::CalcMargins()
{
    int left = 0;
    for (auto it = mActiveLeft.begin(); it != mActiveLeft.end();) {
        const int bottom = it->mY + it->GetHeight();
        if (bottom > mCurY) {
            left = std::max(left, it->mX + it->GetWidth());
            mLeftFloatBottom = std::max(mLeftFloatBottom, bottom);
            ++it;
        } else {
            it = mActiveLeft.erase(it);
        }
    }
    int right = mLayoutWidth;
    for (auto it = mActiveRight.begin(); it != mActiveRight.end();) {
        const int bottom = it->mY + it->GetHeight();
        if (bottom > mCurY) {
            right = std::min(right, it->mX);
            mRightFloatBottom = std::max(mRightFloatBottom, bottom);
            ++it;
        } else {
            it = mActiveRight.erase(it);
        }
    }
    // Float edge and indent are not added up, the tighter one wins: a float reaching to 100 with
    // an indent of 20 gives a left margin of 100.
    mLeftMargin = std::max(left, mLeftIndent);
    mRightMargin = std::min(right, mLayoutWidth - mRightIndent);
}

// Uses the margins still in force for the finished line, so it has to run before they are
// recomputed for the next one. Without a current line it does nothing.
void MultiLineBuilder::AlignCurLine()
{
    if (mLines == nullptr || mLines->empty() || !mBuilder.mLine)
        return;
    mBuilder.FinishBuild();
    LineElement* const line = mBuilder.mLine.get();
    const int w = line->mWidth;
    int offset = 0;
    if (mAlign == SegmentHAlign_Right) {
        // With margins 20 and 320, a line of 100 gets the offset 200 and starts at 220.
        offset = mRightMargin - mLeftMargin - w;
    } else if (mAlign == SegmentHAlign_Center) {
        // Half the room minus half the width, each halved toward zero, for a line that fits;
        // the room left halved toward minus infinity for a wider one.
        const int d = mRightMargin - (mLeftMargin + w);
        // Room 12 and width 5 give d = 7 and 3 + 1 = 4, the same as 6 - 2. Width 15 in the same
        // room gives d = -3 and the offset -2.
        offset = (d >> 1) + ((d > 0 && (d & 1) != 0) ? (w & 1) : 0);
    }
    // A line wider than its room moves left of the margin when centred or right-aligned, but not
    // past 0: margin 10 and offset -30 give 0.
    line->mXOffset = std::max(0, mLeftMargin + offset);
    mMaxRight = std::max(mMaxRight, line->mXOffset + w);
}

// The order matters. The old line is aligned with its own margins, deferred floats are then placed
// below it, and only then do the clears move mCurY, so they also pass the floats just placed. The
// margins come last because they depend on the final mCurY.
void MultiLineBuilder::AddLine(const bool clearLeft, const bool clearRight)
{
    AlignCurLine();
    if (mHaveDeferred) {
        mBuilder.mLine = nullptr;
        FlushDeferredItems();
    }
    if (clearLeft)
        mCurY = std::max(mCurY, mLeftFloatBottom);
    if (clearRight)
        mCurY = std::max(mCurY, mRightFloatBottom);
    CalcMargins();
    const SmartPtr<LineElement> line(new LineElement());
    line->mTop = mCurY;
    mLines->push_back(line);
    mBuilder.StartBuild(line.get());
}

// mCurY follows the growth of the line and so stays at its bottom: when a segment raises the line
// from 12 to 20, mCurY moves by 8. The line's mTop stays where it was.
void MultiLineBuilder::AddSegmentToCurLine(LineSegment* const segment)
{
    const int oldHeight = mBuilder.CurrentHeight();
    mBuilder.AddSegment(segment);
    mMaxRight = std::max(mMaxRight, mLeftMargin + mBuilder.mWidth);
    mCurY += mBuilder.CurrentHeight() - oldHeight;
}

// A float is placed at mCurY against the current margin, but only while the line is empty.
// Otherwise it waits for the line to end, so that text already placed need not move.
void MultiLineBuilder::AddFloatingSegment(LineSegment* const segment, const bool left)
{
    if (!CurLineEmpty()) {
        (left ? mDeferredLeft : mDeferredRight).push_back(segment);
        mHaveDeferred = true;
        return;
    }
    const int w = segment->GetWidth();
    int x = 0;
    if (left) {
        // A float too wide for the room is pushed back over what lies to its left: margins 50 and
        // 200 with a width of 180 put it at 20. It does not start left of 0.
        if (mLeftMargin + w > mRightMargin)
            mLeftMargin = std::max(0, mRightMargin - w);
        x = mLeftMargin;
        mMaxRight = std::max(mMaxRight, x + w);
    } else {
        mMaxRight = std::max(mMaxRight, mLayoutWidth);
        // On the right the float runs past the edge instead: margins 100 and 200 with a width of
        // 150 move the right edge to 250, and mMaxRight grows with it so the overflow counts in
        // the width.
        if (mRightMargin - w < mLeftMargin) {
            mRightMargin = mLeftMargin + w;
            mMaxRight = std::max(mMaxRight, mRightMargin);
        }
        x = mRightMargin - w;
    }
    const FloatingSegment placed(segment, x, mCurY);
    (left ? mLeftFloats : mRightFloats)->push_back(placed);
    (left ? mActiveLeft : mActiveRight).push_back(placed);
    // Replaces any margin shifted above by one taken from the active floats, which now include
    // this one.
    CalcMargins();
}

void MultiLineBuilder::FlushDeferredItems()
{
    if (!mHaveDeferred)
        return;
    // Placing may not defer again: the caller has dropped the current line first.
    std::list<LineSegment*> lefts;
    // The list is emptied before the loop, as AddFloatingSegment appends to the same member. Left
    // floats go before right ones, whatever their order in the document.
    lefts.swap(mDeferredLeft);
    for (LineSegment* const s : lefts)
        AddFloatingSegment(s, true);
    std::list<LineSegment*> rights;
    rights.swap(mDeferredRight);
    for (LineSegment* const s : rights)
        AddFloatingSegment(s, false);
    mHaveDeferred = false;
}

// The probe line is kept only as a search key for FindLineAt, which saves creating a line for
// every lookup.
MultiLineElement::MultiLineElement() : mProbeLine(new LineElement()) {}

MultiLineElement::~MultiLineElement() = default;

// Keeps the width limits up to date as segments arrive. The minimum is the widest single minimum;
// the maximum is the longest run between breaks: 100 and 50, then 80 with a break before it, give
// 150. The segment's widths are read now, not at layout time.
void MultiLineElement::AddSegment(LineSegment* const segment, const uint16_t flags)
{
    mMinWidth = std::max(mMinWidth, segment->GetMinWidth());
    if ((flags & SegmentFlag_BreakBefore) != 0)
        mMaxLineWidth = 0;
    mMaxLineWidth += segment->GetMaxWidth();
    mMaxWidth = std::max(mMaxWidth, mMaxLineWidth);
    if ((flags & SegmentFlag_BreakAfter) != 0)
        mMaxLineWidth = 0;
    SegmentInfo entry;
    entry.mSegment = segment;
    entry.mFlags = flags;
    mSegmentList.push_back(entry);
}

// Judged by the flags of the last segment alone, so it also works before any layout.
bool MultiLineElement::IsLastLineEmpty() const
{
    return mSegmentList.empty() || (mSegmentList.back().mFlags & SegmentFlag_BreakAfter) != 0;
}

int MultiLineElement::GetWidth()
{
    return mWidth;
}

int MultiLineElement::GetMinWidth()
{
    return mMinWidth;
}

int MultiLineElement::GetMaxWidth()
{
    return mMaxWidth;
}

int MultiLineElement::GetHeight()
{
    return mHeight;
}

// The result is never narrower than asked, but content that cannot fit widens it: 300 with a
// segment reaching 340 gives 340.
void MultiLineElement::SetMaxWidth(const int width)
{
    MultiLineBuilder builder;
    builder.AddSegments(&mSegmentList, &mLines, &mLeftFloats, &mRightFloats, width);
    mWidth = std::max(width, builder.mMaxRight);
    mHeight = builder.mCurY;
}

int MultiLineElement::GetEndSelIndex()
{
    return mSegmentList.empty() ? mSelIndex : mSegmentList.back().mSegment->GetEndSelIndex();
}

// The element takes its number before its segments take theirs, in list order. GetEndSelIndex,
// GetSelText and FindStr need these rising numbers to skip and stop early.
void MultiLineElement::SetSelIndex()
{
    mSelIndex = mCounter++;
    for (const SegmentInfo& entry : mSegmentList)
        entry.mSegment->SetSelIndex();
}

// For tops 0, 20 and 40, y 25 finds 40 and steps back to 20, y 20 stays on 20, and y 90 finds the
// end and steps back to 40. The search writes to the shared probe line.
std::vector<SmartPtr<LineElement>>::iterator MultiLineElement::FindLineAt(const int y)
{
    mProbeLine->mTop = y;
    auto it = std::lower_bound(mLines.begin(), mLines.end(), mProbeLine,
                               [](const SmartPtr<LineElement>& a, const SmartPtr<LineElement>& b) {
                                   return a->mTop < b->mTop;
                               });
    if ((it == mLines.end() || (*it)->mTop > y) && it != mLines.begin())
        --it;
    return it;
}

FloatingSegment* MultiLineElement::FindFloatingSegmentAt(const int x, const int y, const bool left)
{
    std::vector<FloatingSegment>& floats = left ? mLeftFloats : mRightFloats;
    if (floats.empty())
        return nullptr;
    // The binary search relies on the floats being stored by rising mY, the order in which layout
    // places them. The returned pointer goes into the vector and is good only until the next
    // layout.
    auto it = std::upper_bound(floats.begin(), floats.end(), y,
                               [](const int v, const FloatingSegment& f) { return v < f.mY; });
    if (it != floats.begin())
        --it;
    if (x >= it->mX && x <= it->mX + it->GetWidth() && y <= it->mY + it->GetHeight())
        return &*it;
    return nullptr;
}

// Rewrites x and y to be relative to the line or float that was hit before passing them on; x
// stays as it is for a line. The element itself is the answer when nothing is hit.
LineSegment* MultiLineElement::GetSegmentAt(int& x, int& y, const bool nearest)
{
    const auto lineIt = FindLineAt(y);
    FloatingSegment* found = nullptr;
    if (lineIt == mLines.end()) {
        found = FindFloatingSegmentAt(x, y, true);
        if (found == nullptr)
            found = FindFloatingSegmentAt(x, y, false);
        if (found == nullptr)
            return this;
    } else {
        LineElement* const line = lineIt->get();
        const bool inside = y >= line->mTop && y < line->mTop + line->mHeight &&
                            x >= line->mXOffset && x <= line->mXOffset + line->mWidth;
        // A point left of the line's start can only meet a left float, any other a right one. A
        // float hit wins over the nearest segment of the line.
        if (!inside)
            found = FindFloatingSegmentAt(x, y, x < line->mXOffset);
        if (inside || (found == nullptr && nearest)) {
            y -= line->mTop;
            return line->GetSegmentAt(x, y, nearest);
        }
        if (found == nullptr)
            return this;
    }
    x -= found->mX;
    y -= found->mY;
    return found->mSegment->GetSegmentAt(x, y, nearest);
}

// The positions come from the last layout, so lines and floats made by a later SetMaxWidth need
// another call.
void MultiLineElement::SetViewport(ScrollAreaViewport* const viewport, const int x, const int y)
{
    mX = x;
    mY = y;
    for (const SmartPtr<LineElement>& line : mLines)
        line->SetViewport(viewport, x, y + line->mTop);
    for (const FloatingSegment& f : mLeftFloats)
        f.mSegment->SetViewport(viewport, x + f.mX, y + f.mY);
    for (const FloatingSegment& f : mRightFloats)
        f.mSegment->SetViewport(viewport, x + f.mX, y + f.mY);
}

void MultiLineElement::Paint(Graphics& g, const int x, const int y, ElementPaintInfo& info)
{
    // Turns the clip origin into the element's own coordinates: painted at y -100 with a clip at
    // 50, dy is 150, and painting starts at the line found there.
    const int dy = info.mClipY - y;
    const int dx = info.mClipX - x;
    if (dy > mHeight || dx > mWidth || dy + info.mClipHeight < 0 || dx + info.mClipWidth < 0)
        return;
    auto it = dy < 1 ? mLines.begin() : FindLineAt(dy);
    for (; it != mLines.end() && (*it)->mTop <= dy + info.mClipHeight; ++it)
        (*it)->Paint(g, x, y + (*it)->mTop, info);
    for (std::vector<FloatingSegment>* side : {&mLeftFloats, &mRightFloats}) {
        for (const FloatingSegment& f : *side) {
            // Each float sets the selection band to its own box, because info is shared and still
            // carries the values of whatever was painted before.
            info.mSelTop = y + f.mY;
            info.mSelHeight = f.GetHeight();
            f.mSegment->Paint(g, x + f.mX, y + f.mY, info);
        }
    }
}

// Goes by the segment list rather than the lines, so the text of a float comes out at its place in
// the document. Segments ending before the start index are skipped.
void MultiLineElement::GetSelText(GUIString& out, ElementSelectionInfo& sel)
{
    auto it = mSegmentList.begin();
    while (it != mSegmentList.end() && it->mSegment->GetEndSelIndex() < sel.mStartIndex)
        ++it;
    for (; it != mSegmentList.end() && it->mSegment->mSelIndex <= sel.mEndIndex; ++it)
        it->mSegment->GetSelText(out, sel);
}

bool MultiLineElement::GetSelCharPos(int& x, int& y, const int selIndex, const int charPos)
{
    for (const SmartPtr<LineElement>& line : mLines)
        if (line->GetSelCharPos(x, y, selIndex, charPos))
            return true;
    for (std::vector<FloatingSegment>* side : {&mLeftFloats, &mRightFloats})
        for (const FloatingSegment& f : *side)
            if (f.mSegment->GetSelCharPos(x, y, selIndex, charPos))
                return true;
    return false;
}

// The search state in find passes from segment to segment, which lets a match begin in one and end
// in another. A break forgets where a pending match began. Searching backwards is done by going
// forwards through the whole range and keeping the last match.
bool MultiLineElement::FindStr(ElementFindInfo& find)
{
    const auto end = mSegmentList.end();
    auto it = mSegmentList.begin();
    while (it != end && it->mSegment->GetEndSelIndex() < find.mStartIndex)
        ++it;
    std::optional<ElementFindInfo> result;
    // The segment where the pending partial match began.
    auto partialStart = end;
    while (it != end && it->mSegment->mSelIndex <= find.mEndIndex) {
        if ((it->mFlags & SegmentFlag_BreakBefore) != 0)
            find.mMatchStartIndex = -1;
        if (it->mSegment->FindStr(find)) {
            // A copy is kept because the search goes on changing find.
            result = find;
            if (!find.mBackwards)
                break;
            // Every match restarts the search one character after its start, so the last
            // match of the range is the one kept.
            find.mStartIndex = find.mMatchStartIndex;
            // Moving on by one character allows overlapping matches: looking for "aa" in "aaa"
            // finds 0, then 1, and keeps 1.
            find.mStartChar = find.mMatchStartChar + 1;
            find.mMatched = 0;
            find.mMatchStartIndex = -1;
            // After a match over several segments the next one may start in the first of them, so
            // the walk goes back there. A match inside one segment searches that segment again.
            if (partialStart != end)
                it = partialStart;
            partialStart = end;
            continue;
        }
        const bool pending = find.mMatched > 0 && find.mMatchStartIndex >= 0;
        if (!pending)
            partialStart = end;
        else if (partialStart == end)
            partialStart = it;
        if ((it->mFlags & SegmentFlag_BreakAfter) != 0)
            find.mMatchStartIndex = -1;
        ++it;
    }
    if (!result) {
        find.mStartIndex = -1;
        return false;
    }
    // The position is looked up once, for the match that is kept, and needs lines from a layout.
    find = *result;
    GetSelCharPos(find.mMatchX, find.mMatchY, find.mMatchStartIndex, find.mMatchStartChar);
    return true;
}

} // namespace QORAPI
