/*
 * Sets up the tab control's panel, bevel and scroll arrows in the constructor, tying panel and
 * bevel to the container layout that they follow in place and size.
 */
#include "MSTabCtrl.h"

#include "MSArrowButton.h"
#include "MSButton.h"
#include "MSFrame.h"

namespace QORAPI {

MSTabCtrl::MSTabCtrl() : mBack(new MSDlgBack()), mPageFrame(new MS3DFrame(MS3DFrame::kBevel, true))
{
    // The panel is added before the bevel, which keeps it first in child order.
    for (Component* const c : {mBack.get(), mPageFrame.get()}) {
        Fn2F6140(c, kLayoutSameLeft | kLayoutSameTop | kLayoutSameSize, GetContainerLayout(), 0, 0,
                 0, 0, 0);
        AddChild(c);
    }
    SmartPtr<Button> left(new MSArrowButton(kDirectionLeft));
    SmartPtr<Button> right(new MSArrowButton(kDirectionRight));
    left->SetSize(kArrowSize, kArrowSize);
    right->SetSize(kArrowSize, kArrowSize);
    SetTabArrows(left.get(), right.get());
}

void MSTabCtrl::AddStandardTab(const GUIString& text, Container* const page)
{
    AddTab(new MSTabButton(text, true, 3), page);
}

} // namespace QORAPI
