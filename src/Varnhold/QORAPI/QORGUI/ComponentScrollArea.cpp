/*
 * Hosts one component in the scroll area's viewport, sized to the scroll dimension. Changing the
 * size and running Virtual08 both end in PositionComponent, which places the component again and
 * asks for a repaint.
 */
#include "ComponentScrollArea.h"

namespace QORAPI {

ComponentScrollArea::ComponentScrollArea(Component* const c) : mComponent(c)
{
    if (mComponent != nullptr)
        mViewport->AddChild(mComponent.get());
    UpdateComponentSize();
}

void ComponentScrollArea::UpdateComponentSize()
{
    if (mComponent == nullptr)
        return;
    SetComponentSize(mComponent->GetWidth(), mComponent->GetHeight());
}

void ComponentScrollArea::SetComponentSize(const int w, const int h)
{
    SetScrollDimension(w, h);
    if (mComponent != nullptr)
        mComponent->SetSize(w, h);
    PositionComponent();
}

void ComponentScrollArea::PositionComponent()
{
    Place();
    Invalidate();
}

void ComponentScrollArea::Place()
{
    if (mComponent == nullptr)
        return;
    const int viewW = VisibleWidth();
    const int viewH = VisibleHeight();
    const int cw = mComponent->GetWidth();
    const int ch = mComponent->GetHeight();
    // In a view 300 wide, content 100 wide starts at 100; content of 300 or more starts at 0, so
    // that scrolling reaches its left edge.
    const int x = mCenterHorz && cw < viewW ? (viewW - cw) / 2 : 0;
    const int y = mCenterVert && ch < viewH ? (viewH - ch) / 2 : 0;
    mComponent->SetPos(x, y);
}

void ComponentScrollArea::Virtual08()
{
    ScrollArea::Virtual08();
    PositionComponent();
}

} // namespace QORAPI
