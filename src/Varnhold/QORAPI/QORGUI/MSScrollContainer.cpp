/*
 * Divides the container between the bars and the scroll area, then paints what they leave: the
 * corner and the border. The frame setters change the inset that Virtual08 works with, so they run
 * it again.
 */
#include "MSScrollContainer.h"

#include "Graphics.h"
#include "MSGraphicsUtil.h"
#include "MSScrollbar.h"

namespace QORAPI {

MSScrollContainer::MSScrollContainer(ScrollArea* const area)
{
    // The bars become children, so their events reach the scroller by bubbling.
    mVertScrollbar = new MSScrollbar(true);
    mHorzScrollbar = new MSScrollbar(false);
    mScrollArea = area;
}

void MSScrollContainer::SetDraw3DFrame(const bool on)
{
    if (on == mDraw3DFrame)
        return;
    mDraw3DFrame = on;
    Virtual08();
}

void MSScrollContainer::SetDrawFrame(const bool on)
{
    if (on == mDrawFrame)
        return;
    mDrawFrame = on;
    Virtual08();
}

void MSScrollContainer::Virtual08()
{
    // The base layout comes first; bar visibility and sizes are read only after it.
    ScrollbarScroller::Virtual08();
    if (mScrollArea == nullptr)
        return;
    const int w = GetWidth();
    const int h = GetHeight();
    // Only the bevel takes room, 2 pixels a side; the flat outline reserves none.
    const int c = mDrawFrame && mDraw3DFrame ? 2 : 0;
    Scrollbar* const vert = mVertScrollbar.get();
    Scrollbar* const horz = mHorzScrollbar.get();
    const int vw = vert != nullptr && vert->IsVisible() ? vert->GetWidth() : 0;
    const int hh = horz != nullptr && horz->IsVisible() ? horz->GetHeight() : 0;
    // A 200 x 100 container with the bevel, no header and both bars 15 thick gives the vertical
    // bar (183, 2, 15, 81), the horizontal one (2, 83, 181, 15) and the area (2, 2, 181, 81). A
    // hidden bar counts as 0 and its strip goes to the area.
    if (vert != nullptr && vert->IsVisible())
        vert->SetPosSize(w - c - vert->GetWidth(), c, vert->GetWidth(), h - 2 * c - hh);
    if (horz != nullptr && horz->IsVisible())
        horz->SetPosSize(c, h - c - horz->GetHeight(), w - 2 * c - vw, horz->GetHeight());
    mScrollArea->SetPosSize(c, c + mHeaderHeight, w - 2 * c - vw, h - 2 * c - hh - mHeaderHeight);
}

void MSScrollContainer::Paint(Graphics& g)
{
    ScrollbarScroller::Paint(g);
    Scrollbar* const vert = mVertScrollbar.get();
    Scrollbar* const horz = mHorzScrollbar.get();
    if (vert != nullptr && horz != nullptr && vert->IsVisible() && horz->IsVisible() &&
        !mTransparent) {
        g.SetSysColor(kColorScrollbar);
        // The corner is as wide as the vertical bar and as high as the horizontal one, right below
        // the vertical bar.
        g.FillRect(vert->GetX(), vert->GetY() + vert->GetHeight(), vert->GetWidth(),
                   horz->GetHeight());
    }
    if (!mDrawFrame)
        return;
    if (mDraw3DFrame) {
        LobbyDraw3DFrame(g, 0, 0, GetWidth(), GetHeight(), true);
    } else {
        g.SetSysColor(kColor3DDarkShadow);
        g.DrawRect(0, 0, GetWidth(), GetHeight());
    }
}

} // namespace QORAPI
