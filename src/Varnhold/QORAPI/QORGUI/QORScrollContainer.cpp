/*
 * Arranges a scroll area, its bars and a header band inside a frame, and paints the corner and the
 * frame. The base class lays out first; the positions are then set again from the frame widths and
 * from the bars that are visible. Paint finds the corner from the vertical bar's position, so it
 * depends on the last layout.
 */
#include "QORScrollContainer.h"

#include "Graphics.h"

namespace QORAPI {

QORScrollbar::QORScrollbar(const bool vertical) : Scrollbar(vertical) {}

QORScrollbar::~QORScrollbar() = default;

void QORScrollbar::SetTransparent(const bool transparent)
{
    // False changes nothing: a track that was replaced earlier does not come back.
    if (!transparent)
        return;
    // This reference keeps the old track alive through its removal, because its position and size
    // are read afterwards.
    const SmartPtr<Button> old = mScrollRect;
    mScrollRect = new Button();
    // A track already added is replaced in place.
    if (old != nullptr && old->GetParent() == this) {
        old->GetParent()->RemoveChild(old.get());
        mScrollRect->SetButtonFlags(kButtonRepeatFire, true);
        AddChildEx(mScrollRect.get(), 0);
        mScrollRect->SetPosSize(old->GetX(), old->GetY(), old->GetWidth(), old->GetHeight());
    }
}

QORScrollContainer::QORScrollContainer() : mFrame(nullptr, 0) {}

QORScrollContainer::~QORScrollContainer() = default;

void QORScrollContainer::CopyAttributes(QORScrollContainer* const other)
{
    if (other == nullptr || other == this)
        return;
    // The frame brings an image of its own because painting resizes it.
    mFrame = other->mFrame;
    if (mCornerImage != other->mCornerImage)
        mCornerImage = other->mCornerImage;
}

QORScrollContainer* QORScrollContainer::Duplicate()
{
    QORScrollContainer* const copy = new QORScrollContainer();
    copy->CopyAttributes(this);
    return copy;
}

void QORScrollContainer::SetDrawFrame(const bool draw)
{
    if (!draw)
        mFrame = QORFrame();
}

void QORScrollContainer::Virtual08()
{
    ScrollbarScroller::Virtual08();
    if (mScrollArea == nullptr)
        return;
    const int w = GetWidth();
    const int h = GetHeight();
    Scrollbar* const vert = mVertScrollbar.get();
    Scrollbar* const horz = mHorzScrollbar.get();
    const bool vertShown = vert != nullptr && vert->IsVisible();
    const bool horzShown = horz != nullptr && horz->IsVisible();
    const int vw = vertShown ? vert->GetWidth() : 0;
    const int hh = horzShown ? horz->GetHeight() : 0;
    // A hidden bar counts as 0 and leaves its room to the area. Take 200 x 100, borders of 2, bars
    // of 15 and a header of 15: the vertical bar is at (183, 2) and 81 high, the horizontal one at
    // (2, 83) and 181 wide, and the area at (2, 17) with 181 x 66.
    const int innerH = h - mFrame.mTop - mFrame.mBottom - hh;
    if (vertShown)
        vert->SetPosSize(w - mFrame.mRight - vw, mFrame.mTop, vw, innerH);
    const int innerW = w - mFrame.mLeft - mFrame.mRight - vw;
    if (horzShown)
        horz->SetPosSize(mFrame.mLeft, h - mFrame.mBottom - hh, innerW, hh);
    mScrollArea->SetPosSize(mFrame.mLeft, mFrame.mTop + mHeaderHeight, innerW,
                            innerH - mHeaderHeight);
}

void QORScrollContainer::Paint(Graphics& g)
{
    ScrollbarScroller::Paint(g);
    Scrollbar* const vert = mVertScrollbar.get();
    Scrollbar* const horz = mHorzScrollbar.get();
    // The gap exists only while both bars show; in the layout example it starts at (183, 83).
    if (vert != nullptr && horz != nullptr && vert->IsVisible() && horz->IsVisible() &&
        !mTransparentCorner && mCornerImage != nullptr)
        g.DrawImage(mCornerImage.get(), vert->GetX(), vert->GetY() + vert->GetHeight());
    mFrame.Paint(g, this);
}

} // namespace QORAPI
