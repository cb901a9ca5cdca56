/*
 * Builds a scroll bar from two static factories and rebuilds it when the axis changes. The
 * constructor and SetOrientation share MakeParts, which replaces the arrows and the thumb, while
 * the track button is made once and kept.
 */
#include "MSScrollbar.h"

#include "Graphics.h"
#include "MSArrowButton.h"
#include "MSFrame.h"

#include <algorithm>

namespace QORAPI {

SmartPtr<Button> DefaultMSArrowButtonFactory(const Direction direction)
{
    return SmartPtr<Button>(new MSArrowButton(direction));
}

SmartPtr<Component> MSScrollbar::DefaultThumbFactory(ThumbType)
{
    return SmartPtr<Component>(new MSScrollThumb());
}

// MakeParts reads these pointers on each call, so a bar that changes its axis later also takes its
// new parts from the factories set at that time.
MSScrollbar::ArrowFactory MSScrollbar::ArrowButtonFactory = DefaultMSArrowButtonFactory;
MSScrollbar::ThumbMaker MSScrollbar::ThumbFactory = MSScrollbar::DefaultThumbFactory;

MSScrollbar::MSScrollbar(const bool vertical) : Scrollbar(vertical)
{
    MakeParts(vertical);
    mScrollRect = new Button();
    // A factory may return null for an arrow; the bar then keeps the size it has.
    if (mUpArrow != nullptr)
        SetSize(mUpArrow->GetWidth(), mUpArrow->GetHeight());
}

void MSScrollbar::MakeParts(const bool vertical)
{
    mUpArrow = ArrowButtonFactory(vertical ? kDirectionUp : kDirectionLeft);
    mDownArrow = ArrowButtonFactory(vertical ? kDirectionDown : kDirectionRight);
    for (Button* const arrow : {mUpArrow.get(), mDownArrow.get()}) {
        // Only an arrow with a zero side is touched: 0 x 20 becomes 15 x 20, while 10 x 12 stays
        // as it is.
        if (arrow != nullptr && (arrow->GetWidth() == 0 || arrow->GetHeight() == 0))
            arrow->SetSize(std::max(arrow->GetWidth(), kMinArrowSize),
                           std::max(arrow->GetHeight(), kMinArrowSize));
    }
    mThumb = ThumbFactory(vertical);
}

void MSScrollbar::SetOrientation(const bool vertical)
{
    if (vertical == mVertical)
        return;
    // The parts leave in any case, so that the new ones keep the track, thumb, arrows order.
    bool added = false;
    for (Component* const c :
         {static_cast<Component*>(mScrollRect.get()), mThumb.get(),
          static_cast<Component*>(mUpArrow.get()), static_cast<Component*>(mDownArrow.get())}) {
        // The members still hold the parts after RemoveChild. This has to happen before MakeParts
        // overwrites those members, or the old arrows and thumb would stay behind as children.
        if (c != nullptr && c->GetParent() == this) {
            RemoveChild(c);
            added = true;
        }
    }
    SetVertical(vertical);
    MakeParts(vertical);
    if (added)
        AddControls();
    // The layout runs even for a bar whose parts were not added yet.
    Virtual08();
}

void MSScrollbar::Paint(Graphics& g)
{
    // The track colour goes down before the base paints, and only when the track itself needs
    // painting.
    if (mScrollRect != nullptr && mScrollRect->GetPaintState() != kPaintClean && !mTransparent) {
        g.SetSysColor(kColorScrollbar);
        g.FillRect(mScrollRect->GetX(), mScrollRect->GetY(), mScrollRect->GetWidth(),
                   mScrollRect->GetHeight());
    }
    Scrollbar::Paint(g);
}

} // namespace QORAPI
