/*
 * Keeps a header strip above a scrolled list: the constructor builds the header on the same area
 * that the container scrolls, and each layout pass puts it back in the strip above that area.
 */
#include "MSListCtrl.h"

#include "MSButton.h"

namespace QORAPI {

namespace {

constexpr int kHeaderHeight = 15;

MultiListArea* AreaOrNew(MultiListArea* const area)
{
    return area != nullptr ? area : new MultiListArea(0);
}

} // namespace

MSHeaderControl::MSHeaderControl(MultiListArea* const area) : MultiListHeader(area) {}

void MSHeaderControl::SetColumn(const int column, const GUIString& text)
{
    const SmartPtr<MSHeaderButton> button(new MSHeaderButton(text));
    SetColumnItem(column, button.get());
}

MSListCtrl::MSListCtrl(MultiListArea* const area) : MSScrollContainer(AreaOrNew(area))
{
    mHeader = new MSHeaderControl(GetListArea());
    AddChild(mHeader.get());
    mHeaderHeight = kHeaderHeight;
}

MSListCtrl::~MSListCtrl() = default;

void MSListCtrl::Virtual08()
{
    MSScrollContainer::Virtual08();
    if (!mScrollArea || !mHeader)
        return;
    // With the default bevel the list starts at y = 2 + 15 = 17, so the header sits at y = 2.
    mHeader->SetPosSize(mScrollArea->GetX(), mScrollArea->GetY() - mHeaderHeight,
                        mScrollArea->GetWidth(), mHeaderHeight);
}

} // namespace QORAPI
