/*
 * Carries out layout instructions that arrange groups of components. Each Execute reads the
 * current positions and sizes, works out a target size, position or shift, and writes it back
 * through the components' setters. The outcome therefore depends on when it runs: an instruction
 * that sizes a component has to come before one that places others by that size. Children use
 * coordinates relative to their container, so a reference that is the container itself counts from
 * 0, while a sibling contributes its own position.
 */
#include "GroupLayout.h"

#include "Container.h"

#include <algorithm>

namespace QORAPI {

// Measures all components before resizing any, so the result does not depend on their order. A
// dimension that is not shared is passed back unchanged.
void SameSizeLayout::Execute(Component*)
{
    int width = 0;
    int height = 0;
    for (const Component* c : mComponents) {
        width = std::max(width, c->GetWidth());
        height = std::max(height, c->GetHeight());
    }
    if (!mSameWidth && !mSameHeight)
        return;
    for (Component* c : mComponents)
        c->SetSize(mSameWidth ? width : c->GetWidth(), mSameHeight ? height : c->GetHeight());
}

void ClearRightLayout::Execute(Component*)
{
    if (mTarget == nullptr)
        return;
    // Starting at 0 means that an empty list, or components ending left of 0, put the target at x
    // = mGap. Right edges at 80 and 120 with a gap of 5 give 125.
    int right = 0;
    for (const Component* c : mComponents)
        right = std::max(right, c->GetX() + c->GetWidth());
    mTarget->SetPos(right + mGap, mTarget->GetY());
}

void SpaceEvenlyLayout::Execute(Component* const container)
{
    if (mComponents.empty() || mReference == nullptr)
        return;
    const auto extent = [this](const Component* c) {
        return mHorizontal ? c->GetWidth() : c->GetHeight();
    };
    const int n = static_cast<int>(mComponents.size());
    int total = 0;
    for (const Component* c : mComponents)
        total += extent(c);
    // Both stay 0 for a single component, which avoids dividing by zero and leaves it at the start
    // padding.
    int gap = 0;
    int remainder = 0;
    if (n > 1) {
        // When the components do not fit, free is held at 0: they are set edge to edge and may run
        // past the end. Example: extent 101, paddings 5 and 5, three components of 20 give free
        // 31, gap 15, remainder 1 and positions 5, 41 and 76, so the last ends at 96.
        const int free = std::max(0, extent(mReference) - (mStartPadding + total + mEndPadding));
        gap = free / (n - 1);
        remainder = free - gap * (n - 1);
    }
    int pos = mStartPadding;
    // A sibling reference lies somewhere inside the container, so its own position is added.
    if (mReference != container)
        pos += mHorizontal ? mReference->GetX() : mReference->GetY();
    for (Component* c : mComponents) {
        if (mHorizontal)
            c->SetPos(pos, c->GetY());
        else
            c->SetPos(c->GetX(), pos);
        pos += gap + extent(c);
        // The remainder is smaller than the number of gaps, so it is used up before the last
        // component is reached.
        if (remainder > 0) {
            ++pos;
            --remainder;
        }
    }
}

// Computes one shift per axis, which stays 0 while the rule already holds. If both sides of an
// axis are set, left wins over right and above over below. mMoved must not also be in mComponents,
// or it would be shifted twice.
void NoOverlapLayout::Execute(Component* const container)
{
    if (mMoved == nullptr || mReference == nullptr)
        return;
    const Component& m = *mMoved;
    const Component& r = *mReference;
    int dx = 0;
    int dy = 0;
    // Inside the container a side names the edge not to cross. The padding is added to the far
    // edge, so a negative value makes a margin there: width 200 and padding -10 give a limit of
    // 190, and a component from 150 to 210 moves by -20.
    if (mReference == container) {
        if ((mSides & kLayoutLeft) != 0)
            dx = std::max(0, mXPadding - m.GetX());
        else if ((mSides & kLayoutRight) != 0)
            dx = std::min(0, r.GetWidth() + mXPadding - (m.GetX() + m.GetWidth()));
        if ((mSides & kLayoutAbove) != 0)
            dy = std::max(0, mYPadding - m.GetY());
        else if ((mSides & kLayoutBelow) != 0)
            dy = std::min(0, r.GetHeight() + mYPadding - (m.GetY() + m.GetHeight()));
    } else {
        // Beside a sibling a side names where the moved component must stay: left limits its right
        // edge to the sibling's x plus padding, right keeps its x at or beyond the sibling's right
        // edge plus padding.
        if ((mSides & kLayoutLeft) != 0)
            dx = std::min(0, r.GetX() + mXPadding - (m.GetX() + m.GetWidth()));
        else if ((mSides & kLayoutRight) != 0)
            dx = std::max(0, r.GetX() + r.GetWidth() + mXPadding - m.GetX());
        if ((mSides & kLayoutAbove) != 0)
            dy = std::min(0, r.GetY() + mYPadding - (m.GetY() + m.GetHeight()));
        else if ((mSides & kLayoutBelow) != 0)
            dy = std::max(0, r.GetY() + r.GetHeight() + mYPadding - m.GetY());
    }
    if (dx == 0 && dy == 0)
        return;
    mMoved->SetPos(mMoved->GetX() + dx, mMoved->GetY() + dy);
    // The others follow by the same shift, wherever they are, so the group keeps its arrangement.
    for (Component* c : mComponents)
        c->SetPos(c->GetX() + dx, c->GetY() + dy);
}

void SizeAtLeastLayout::Execute(Component*)
{
    if (mTarget == nullptr)
        return;
    int width = 0;
    int height = 0;
    for (const Component* c : mComponents) {
        width = std::max(width, c->GetWidth());
        height = std::max(height, c->GetHeight());
    }
    // With no components the extras alone form the minimum.
    mTarget->SetSizeAtLeast(width + mExtraWidth, height + mExtraHeight);
}

PercentLayoutParam::PercentLayoutParam(Component* const reference, const int px, const int py,
                                       const int pw, const int ph, const int lp, const int tp,
                                       const int rp, const int bp)
{
    Init(reference, reference, reference, reference, px, py, pw, ph, lp, tp, rp, bp);
}

PercentLayoutParam::PercentLayoutParam(Component* const horizontal, Component* const vertical,
                                       const int px, const int py, const int pw, const int ph,
                                       const int lp, const int tp, const int rp, const int bp)
{
    Init(horizontal, vertical, horizontal, vertical, px, py, pw, ph, lp, tp, rp, bp);
}

PercentLayoutParam::PercentLayoutParam(Component* const left, Component* const top,
                                       Component* const right, Component* const bottom,
                                       const int px, const int py, const int pw, const int ph,
                                       const int lp, const int tp, const int rp, const int bp)
{
    Init(left, top, right, bottom, px, py, pw, ph, lp, tp, rp, bp);
}

void PercentLayoutParam::Init(Component* const left, Component* const top, Component* const right,
                              Component* const bottom, const int px, const int py, const int pw,
                              const int ph, const int lp, const int tp, const int rp, const int bp)
{
    SetBorders(left, top, right, bottom);
    SetPercentages(px, py, pw, ph);
    SetPadding(lp, tp, rp, bp);
}

void PercentLayoutParam::SetBorders(Component* const left, Component* const top,
                                    Component* const right, Component* const bottom)
{
    mLeft = left;
    mTop = top;
    mRight = right;
    mBottom = bottom;
    // First each axis completes itself from its opposite edge, so afterwards both its references
    // are set or both are null. The checks below rely on this when they test only mLeft and mTop.
    if (mLeft == nullptr)
        mLeft = mRight;
    if (mRight == nullptr)
        mRight = mLeft;
    if (mTop == nullptr)
        mTop = mBottom;
    if (mBottom == nullptr)
        mBottom = mTop;
    // An axis without any reference takes the other axis's, bottom first.
    Component* fallback = mBottom != nullptr ? mBottom : mTop;
    // Reached only if the vertical axis has no reference. If the horizontal one has none either,
    // all four stay null and PercentAxis changes nothing.
    if (fallback == nullptr)
        fallback = mRight != nullptr ? mRight : mLeft;
    if (mLeft == nullptr)
        mLeft = mRight = fallback;
    if (mTop == nullptr)
        mTop = mBottom = fallback;
}

void PercentLayoutParam::SetPercentages(const int px, const int py, const int pw, const int ph)
{
    mXPercent = px;
    mYPercent = py;
    mWidthPercent = pw;
    mHeightPercent = ph;
}

void PercentLayoutParam::SetPadding(const int lp, const int tp, const int rp, const int bp)
{
    mLeftPadding = lp;
    mTopPadding = tp;
    mRightPadding = rp;
    mBottomPadding = bp;
}

namespace {

// The start and span of one axis between two edge references.
void PercentAxis(const Component* const low, const Component* const high,
                 const Component* const container, const bool horizontal, const int lowPadding,
                 const int highPadding, const int percent, const int sizePercent, int& pos,
                 int& size)
{
    // Position and size are independent: a negative percentage leaves pos or size as the caller
    // passed it.
    if (percent < 0 && sizePercent < 0)
        return;
    if (low == nullptr || high == nullptr)
        return;
    // The low reference gives its near edge and the high one its far edge, so one sibling used for
    // both spans that sibling's own extent.
    const int lowEdge = low == container ? 0 : (horizontal ? low->GetX() : low->GetY());
    const int highEdge =
        high == container
            ? (horizontal ? container->GetWidth() : container->GetHeight())
            : (horizontal ? high->GetX() + high->GetWidth() : high->GetY() + high->GetHeight());
    const int start = lowEdge + lowPadding;
    // Held in 64 bits so that multiplying by the percentage cannot overflow. For a container 210
    // wide with paddings of 5, start is 5 and span 200; 50 percent gives position 105 and 25
    // percent gives size 50.
    const int64_t span = static_cast<int64_t>(highEdge) - highPadding - start;
    if (percent >= 0)
        pos = start + static_cast<int>(span * percent / 100);
    if (sizePercent >= 0)
        size = static_cast<int>(span * sizePercent / 100);
}

} // namespace

void PercentLayoutParam::DoCalc(Component* const target, Component* const container) const
{
    if (target == nullptr || container == nullptr)
        return;
    // Starts from the current geometry, so values PercentAxis leaves alone are written back
    // unchanged.
    int x = target->GetX();
    int y = target->GetY();
    int w = target->GetWidth();
    int h = target->GetHeight();
    PercentAxis(mLeft, mRight, container, true, mLeftPadding, mRightPadding, mXPercent,
                mWidthPercent, x, w);
    PercentAxis(mTop, mBottom, container, false, mTopPadding, mBottomPadding, mYPercent,
                mHeightPercent, y, h);
    target->SetPosSize(x, y, w, h);
}

// Returns this so that calls can be chained; entries are stacked in the order they are added.
VerticalFlowLayout* VerticalFlowLayout::Add(Component* const c, const int gap, const int x)
{
    mEntries.push_back(Entry{gap, x, c});
    return this;
}

void VerticalFlowLayout::Execute(Component*)
{
    if (mEntries.empty() || mReference == nullptr)
        return;
    int baseX = 0;
    int y = 0;
    const Component* first = mEntries.front().mComponent;
    // The first component's parent decides the mode, not the container argument. If the reference
    // is that parent, stacking starts at 0,0; otherwise, or if the first component is null, it
    // starts at the reference's left edge, below it.
    if (first == nullptr || mReference != static_cast<const Component*>(first->GetParent())) {
        baseX = mReference->GetX();
        y = mReference->GetY() + mReference->GetHeight();
    }
    for (const Entry& e : mEntries) {
        // A null entry is skipped together with its gap.
        if (e.mComponent == nullptr)
            continue;
        const int x = e.mX < 0 ? e.mComponent->GetX() : baseX + e.mX;
        // For a reference at y 20 with height 30, two components of height 10 with gaps of 5 land
        // at 55 and 70.
        y += e.mGap;
        e.mComponent->SetPos(x, y);
        y += e.mComponent->GetHeight();
    }
}

void CenterLayout::Execute(Component* const container)
{
    if (mComponents.empty())
        return;
    QORRectangle bounds;
    for (const Component* c : mComponents)
        bounds.DoUnion(c->GetRect());
    QORRectangle area;
    int offsetX = 0;
    int offsetY = 0;
    if (mReference == nullptr || mReference == container) {
        area = QORRectangle(0, 0, container->GetWidth(), container->GetHeight());
    } else {
        area = mReference->GetRect();
        offsetX = mHorizontal ? area.x : 0;
        offsetY = mVertical ? area.y : 0;
    }
    // One shift moves the whole group, so distances between components are kept. In a container
    // 100 wide, a group at x 10 with width 60 gets -10 + 20 = 10 and ends up at 20. An axis not
    // being centred gets 0.
    const int dx = mHorizontal ? offsetX - bounds.x + (area.width - bounds.width) / 2 : 0;
    const int dy = mVertical ? offsetY - bounds.y + (area.height - bounds.height) / 2 : 0;
    if (dx == 0 && dy == 0)
        return;
    for (Component* c : mComponents)
        c->SetPos(c->GetX() + dx, c->GetY() + dy);
}

void CenterLayout::Center(Component* const reference, Component* const c, const bool horizontal,
                          const bool vertical)
{
    if (reference == nullptr || c == nullptr)
        return;
    SmartPtr<CenterLayout> layout(new CenterLayout(horizontal, vertical, reference));
    layout->Add(c);
    // Passing the reference as the container as well selects the branch that counts from 0, which
    // suits a child of it.
    layout->Execute(reference);
}

ChildLayoutList::ChildLayoutList(Component* const c1, Component* const c2, Component* const c3,
                                 Component* const c4, Component* const c5, Component* const c6,
                                 Component* const c7, Component* const c8)
{
    // Null arguments are dropped, so they may stand anywhere and GetNext returns null only at the
    // end.
    for (Component* const c : {c1, c2, c3, c4, c5, c6, c7, c8}) {
        if (c != nullptr)
            mComponents.push_back(c);
    }
    // Set only after filling: begin() taken from the empty list would equal end() and hide the
    // components.
    mPosition = mComponents.begin();
}

Component* ChildLayoutList::GetNext() const
{
    if (mPosition == mComponents.end())
        return nullptr;
    Component* const c = *mPosition;
    ++mPosition;
    return c;
}

void ChildLayoutList::AddTo(std::list<Component*>& out) const
{
    // Rewinding first gives the full list whatever was read before. The position is left at the
    // end, so call Rewind before reading again.
    Rewind();
    while (HasMore())
        out.push_back(GetNext());
}

} // namespace QORAPI
