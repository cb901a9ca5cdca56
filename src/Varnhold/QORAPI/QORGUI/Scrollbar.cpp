/*
 * Lays out a bar's arrows, track and thumb, and turns arrow presses, track presses and thumb drags
 * into one scroll position. LayoutThumb maps that position to a pixel place on the track, and
 * MouseDrag maps a pixel place back to a position. Vertical and horizontal bars share this code
 * through the along and across helpers. User input fires the scrolled event only when the position
 * really changed. All four parts must exist before a layout places them.
 */
#include "Scrollbar.h"

#include "WindowEvent.h"

#include <algorithm>

namespace QORAPI {

Scrollbar::Scrollbar(const bool vertical) : mVertical(vertical) {}

Scrollbar::~Scrollbar()
{
    mThumb = nullptr;
    mScrollRect = nullptr;
    mDownArrow = nullptr;
    mUpArrow = nullptr;
}

// Position, sizes, page amount and orientation stay the bar's own; a null source changes nothing.
void Scrollbar::CopyAttributes(const Scrollbar* const other)
{
    if (other == nullptr)
        return;
    mUpAmount = other->mUpAmount;
    mDownAmount = other->mDownAmount;
    mResizeThumb = other->mResizeThumb;
    mMinThumbSize = other->mMinThumbSize;
}

void Scrollbar::AddControls()
{
    if (!mScrollRect)
        mScrollRect = new Button();
    for (Button* const b : {mUpArrow.get(), mDownArrow.get(), mScrollRect.get()}) {
        if (b != nullptr)
            b->SetButtonFlags(kButtonRepeatFire, true);
    }
    for (Component* const c :
         {static_cast<Component*>(mScrollRect.get()), mThumb.get(),
          static_cast<Component*>(mUpArrow.get()), static_cast<Component*>(mDownArrow.get())}) {
        if (c != nullptr)
            AddChild(c);
    }
}

void Scrollbar::AddedToParent()
{
    // The parent test keeps parts that are already children from being added again when the bar is
    // given a parent once more.
    if (mUpArrow && mUpArrow->GetParent() != this)
        AddControls();
    Container::AddedToParent();
}

void Scrollbar::S_SetPos(Component* const c, const int across, const int along) const
{
    if (mVertical)
        c->SetPos(across, along);
    else
        c->SetPos(along, across);
}

void Scrollbar::S_SetSize(Component* const c, const int across, const int along) const
{
    if (mVertical)
        c->SetSize(across, along);
    else
        c->SetSize(along, across);
}

void Scrollbar::S_SetPosSize(Component* const c, const int acrossPos, const int alongPos,
                             const int acrossLen, const int alongLen) const
{
    if (mVertical)
        c->SetPosSize(acrossPos, alongPos, acrossLen, alongLen);
    else
        c->SetPosSize(alongPos, acrossPos, alongLen, acrossLen);
}

void Scrollbar::Virtual08()
{
    Container::Virtual08();
    // A bar still missing a part cannot be laid out; the caller adds the parts first.
    if (!HasParts())
        return;
    const int across = AcrossLen(this);
    const int length = AlongLen(this);
    // An arrow without a length becomes a square of the bar's thickness. This has to precede the
    // lines below, which read the arrow lengths: a bar 16 across and 200 long with its up arrow at
    // 0 gets the down arrow at 184 and a track from 16 to 184.
    for (Button* const arrow : {mUpArrow.get(), mDownArrow.get()}) {
        if (AlongLen(arrow) == 0)
            S_SetSize(arrow, across, across);
    }
    S_SetPos(mDownArrow.get(), 0, length - AlongLen(mDownArrow.get()));
    S_SetPosSize(mScrollRect.get(), 0, Along(mUpArrow.get()) + AlongLen(mUpArrow.get()), across,
                 length - AlongLen(mUpArrow.get()) - AlongLen(mDownArrow.get()));
    LayoutThumb(false);
}

// With fromPosition the thumb is placed from mPosition; without it the thumb keeps its place and
// is only resized and pushed back inside the track.
void Scrollbar::LayoutThumb(const bool fromPosition)
{
    if (!HasParts())
        return;
    Component* const thumb = mThumb.get();
    // Content that fits needs no thumb, and leaving here also keeps the divisor, total less page,
    // above zero further down.
    if (mPageSize >= mTotalSize) {
        thumb->SetVisible(false);
        return;
    }
    thumb->SetVisible(IsEnabled());
    const int track = AlongLen(mScrollRect.get());
    const int start = Along(mScrollRect.get());
    int length = AlongLen(thumb);
    if (mResizeThumb) {
        const int64_t computed = static_cast<int64_t>(mPageSize) * track / mTotalSize;
        length = std::max(static_cast<int>(computed), static_cast<int>(mMinThumbSize));
    }
    bool move = fromPosition;
    int pos = Along(thumb);
    // With a track of 100, a page of 50 and a total of 200 the thumb is 25 long; position 75 then
    // gives 75 * 75 / 150 = 37 pixels past the start.
    if (fromPosition) {
        pos = start + static_cast<int>(static_cast<int64_t>(track - length) * mPosition /
                                       (mTotalSize - mPageSize));
    }
    if (pos < start) {
        pos = start;
        move = true;
    }
    if (pos + length >= start + track) {
        pos = start + track - length;
        move = true;
    }
    const int across = AcrossLen(thumb) != 0 ? AcrossLen(thumb) : AcrossLen(this);
    if (move)
        S_SetPosSize(thumb, Across(thumb), pos, across, length);
    else
        S_SetSize(thumb, across, length);
}

void Scrollbar::SetEnabled(const bool enable)
{
    if (enable == IsEnabled())
        return;
    Container::SetEnabled(enable);
    if (mUpArrow)
        mUpArrow->SetEnabled(enable);
    if (mDownArrow)
        mDownArrow->SetEnabled(enable);
    if (mThumb && mTotalSize > mPageSize)
        mThumb->SetVisible(enable);
}

void Scrollbar::HandleComponentEvent(ComponentEvent* const event)
{
    Component* const source = event->mComponent.get();
    if (event->mEventType != ComponentEvent_ButtonPressed || source == nullptr ||
        (source != mUpArrow.get() && source != mDownArrow.get() && source != mScrollRect.get())) {
        Container::HandleComponentEvent(event);
        return;
    }
    const int before = mPosition;
    if (source == mUpArrow.get()) {
        mPosition -= mUpAmount;
    } else if (source == mDownArrow.get()) {
        mPosition += mDownAmount;
    } else if (mThumb) {
        int x = 0;
        int y = 0;
        GetMousePos(x, y);
        const int along = mVertical ? y : x;
        if (along < Along(mThumb.get()))
            mPosition -= mPageAmount;
        else if (along >= Along(mThumb.get()) + AlongLen(mThumb.get()))
            mPosition += mPageAmount;
    }
    // The upper limit comes first because it can be negative: total 30 and page 50 give -20, which
    // the second line raises to 0.
    mPosition = std::min(mPosition, mTotalSize - mPageSize);
    mPosition = std::max(mPosition, 0);
    if (mPosition == before)
        return;
    LayoutThumb(true);
    mScrollRect->Invalidate();
    FireEvent(ComponentEvent_ScrollbarScrolled, false);
}

void Scrollbar::MouseDown(const int x, const int y, const int button)
{
    Container::MouseDown(x, y, button);
    // Remembers where inside the thumb it was grabbed, so that MouseDrag moves it without a jump
    // to the pointer.
    if (button == 0 && mThumb && GetMouseChild() == mThumb.get()) {
        mDragOffsetX = x - mThumb->GetX();
        mDragOffsetY = y - mThumb->GetY();
    }
}

void Scrollbar::MouseDrag(const int x, const int y)
{
    Container::MouseDrag(x, y);
    if (!mThumb || !mScrollRect || GetMouseChild() != mThumb.get())
        return;
    const int track = AlongLen(mScrollRect.get());
    const int start = Along(mScrollRect.get());
    const int length = AlongLen(mThumb.get());
    int pos = mVertical ? y - mDragOffsetY : x - mDragOffsetX;
    pos = std::max(std::min(pos, start + track - length), start);
    const int before = mPosition;
    // The inverse of the placement in LayoutThumb. Integer division drops the remainder, so in the
    // example there pixel 37 gives 150 * 37 / 75 = 74, not 75. A thumb that fills the track has no
    // room to move and reads as 0.
    if (track - length >= 1) {
        mPosition = static_cast<int>(static_cast<int64_t>(mTotalSize - mPageSize) * (pos - start) /
                                     (track - length));
    } else {
        mPosition = 0;
    }
    if (pos != Along(mThumb.get())) {
        S_SetPos(mThumb.get(), Across(mThumb.get()), pos);
        mScrollRect->Invalidate();
    }
    if (mPosition != before)
        FireEvent(ComponentEvent_ScrollbarScrolled, false);
}

} // namespace QORAPI
