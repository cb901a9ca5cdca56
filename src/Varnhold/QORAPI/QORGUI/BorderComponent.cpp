/*
 * Lays out a frame of eight pieces around an open middle. SetComponent only stores a piece;
 * AddControls makes the stored pieces children and records them in mPlaced, from which Virtual08
 * positions them. Corners are placed first, because each edge takes its start and length from the
 * corners beside it.
 */
#include "BorderComponent.h"

namespace QORAPI {

BorderComponent::BorderComponent()
{
    SetOnlyChildInput(true);
}

void BorderComponent::SetComponent(const BorderPos pos, Component* const c, const int w,
                                   const int h)
{
    if (pos < 0 || pos >= kPieces)
        return;
    mPieces[pos] = c;
    // A -1 for either measure leaves the component's whole size as it is.
    if (c != nullptr && w != -1 && h != -1)
        c->SetSize(w, h);
}

Component* BorderComponent::GetPiece(const BorderPos pos) const
{
    if (pos < 0 || pos >= kPieces)
        return nullptr;
    return mPieces[pos].get();
}

void BorderComponent::AddControls()
{
    for (int i = 0; i < kPieces; ++i) {
        // Plain components fill the gaps, so the layout can use all eight pointers without null
        // checks.
        if (mPieces[i] == nullptr)
            mPieces[i] = new Component();
        AddChild(mPieces[i].get());
        mPlaced[i] = mPieces[i].get();
    }
    // Must be set before the call below, which otherwise returns without placing anything.
    mControlsAdded = true;
    Virtual08();
}

void BorderComponent::Virtual08()
{
    Container::Virtual08();
    // Until AddControls has run, the mPlaced pointers are null.
    if (!mControlsAdded)
        return;
    const int w = GetWidth();
    const int h = GetHeight();
    Component* const tl = mPlaced[kTopLeft];
    Component* const tr = mPlaced[kTopRight];
    Component* const bl = mPlaced[kBottomLeft];
    Component* const br = mPlaced[kBottomRight];
    tl->SetPos(0, 0);
    tr->SetPos(w - tr->GetWidth(), 0);
    bl->SetPos(0, h - bl->GetHeight());
    br->SetPos(w - br->GetWidth(), h - br->GetHeight());
    Component* const left = mPlaced[kLeft];
    // Height 100 with corners 10 high above and 20 below gives y 10 and height 80 - 10 = 70; the
    // edge keeps its own width.
    left->SetPosSize(0, tl->GetY() + tl->GetHeight(), left->GetWidth(),
                     bl->GetY() - (tl->GetY() + tl->GetHeight()));
    Component* const right = mPlaced[kRight];
    right->SetPosSize(w - right->GetWidth(), tr->GetY() + tr->GetHeight(), right->GetWidth(),
                      br->GetY() - (tr->GetY() + tr->GetHeight()));
    Component* const top = mPlaced[kTop];
    // Width 200 with corners 15 wide gives x 15 and width 185 - 15 = 170.
    top->SetPosSize(tl->GetX() + tl->GetWidth(), 0, tr->GetX() - (tl->GetX() + tl->GetWidth()),
                    top->GetHeight());
    Component* const bottom = mPlaced[kBottom];
    bottom->SetPosSize(bl->GetX() + bl->GetWidth(), h - bottom->GetHeight(),
                       br->GetX() - (bl->GetX() + bl->GetWidth()), bottom->GetHeight());
}

} // namespace QORAPI
