#include "LineElement.h"

#include <algorithm>

namespace QORAPI {

LineElement::~LineElement() = default;

int LineElement::GetWidth()
{
    return mWidth;
}

int LineElement::GetHeight()
{
    return mHeight;
}

int LineElement::GetAscent()
{
    return mAscent;
}

int LineElement::GetEndSelIndex()
{
    return mSegments.empty() ? mSelIndex : mSegments.back()->GetEndSelIndex();
}

void LineElement::SetSelIndex()
{
    mSelIndex = mCounter++;
    for (const SmartPtr<LineSegment>& s : mSegments)
        s->SetSelIndex();
}

void LineElement::GetSelText(GUIString& out, ElementSelectionInfo& sel)
{
    for (const SmartPtr<LineSegment>& s : mSegments) {
        if (s->mSelIndex < sel.mStartIndex)
            continue;
        if (s->mSelIndex > sel.mEndIndex)
            break;
        s->GetSelText(out, sel);
    }
}

bool LineElement::FindStr(ElementFindInfo& find)
{
    for (const SmartPtr<LineSegment>& s : mSegments) {
        if (s->mSelIndex < find.mStartIndex)
            continue;
        if (s->mSelIndex > find.mEndIndex)
            return false;
        if (s->FindStr(find))
            return true;
    }
    return false;
}

bool LineElement::GetSelCharPos(int& x, int& y, const int selIndex, const int charPos)
{
    for (const SmartPtr<LineSegment>& s : mSegments)
        if (s->GetSelCharPos(x, y, selIndex, charPos))
            return true;
    return false;
}

int LineElement::TopOf(LineSegment* const segment) const
{
    switch (segment->GetVertAlign()) {
    case SegmentVAlign_Middle: return mAscent - segment->GetAscent() / 2;
    case SegmentVAlign_Top: return 0;
    default: return mAscent - segment->GetAscent();
    }
}

LineSegment* LineElement::GetSegmentAt(int& x, int& y, const bool nearest)
{
    if (!nearest && x < mXOffset)
        return this;
    int pos = mXOffset;
    for (size_t i = 0; i < mSegments.size(); ++i) {
        LineSegment* const s = mSegments[i].get();
        const int right = pos + s->GetWidth();
        if (x <= right || (nearest && i + 1 == mSegments.size())) {
            const int top = TopOf(s);
            if (!nearest && (y < top || y > top + s->GetHeight()))
                return this;
            x -= pos;
            y -= top;
            return s->GetSegmentAt(x, y, nearest);
        }
        pos = right;
    }
    return this;
}

void LineElement::SetViewport(ScrollAreaViewport* const viewport, const int x, const int y)
{
    mX = x;
    mY = y;
    int left = mXOffset;
    for (const SmartPtr<LineSegment>& s : mSegments) {
        s->SetViewport(viewport, x + left, y + TopOf(s.get()));
        left += s->GetWidth();
    }
}

void LineElement::Paint(Graphics& g, const int x, const int y, ElementPaintInfo& info)
{
    const int keptTop = info.mSelTop;
    const int keptHeight = info.mSelHeight;
    if (!mGlued) {
        info.mSelTop = y;
        info.mSelHeight = mHeight;
    }
    int left = mXOffset;
    for (const SmartPtr<LineSegment>& s : mSegments) {
        s->Paint(g, x + left, y + TopOf(s.get()), info);
        left += s->GetWidth();
    }
    info.mSelTop = keptTop;
    info.mSelHeight = keptHeight;
}

void LineBuilder::StartBuild(LineElement* const line)
{
    if (mLine.get() != line)
        mLine = line;
    mAscent = 0;
    mDescent = 0;
    mTopHeight = 0;
    mWidth = 0;
}

void LineBuilder::AddSegment(LineSegment* const segment)
{
    mLine->mSegments.emplace_back(segment);
    mWidth += segment->GetWidth();
    switch (segment->GetVertAlign()) {
    case SegmentVAlign_Middle: {
        const int h = segment->GetHeight() / 2;
        mAscent = std::max(mAscent, h);
        mDescent = std::max(mDescent, h);
        break;
    }
    case SegmentVAlign_Top: mTopHeight = std::max(mTopHeight, segment->GetHeight()); break;
    default:
        mAscent = std::max(mAscent, segment->GetAscent());
        mDescent = std::max(mDescent, segment->GetHeight() - segment->GetAscent());
        break;
    }
}

int LineBuilder::CurrentHeight() const
{
    return std::max(mAscent + mDescent, mTopHeight);
}

void LineBuilder::FinishBuild()
{
    mLine->mWidth = mWidth;
    mLine->mHeight = CurrentHeight();
    mLine->mAscent = mAscent;
}

} // namespace QORAPI
