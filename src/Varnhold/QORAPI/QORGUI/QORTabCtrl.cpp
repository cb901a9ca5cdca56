#include "QORTabCtrl.h"

#include "MSFrame.h"
#include "QORSkin.h"

namespace QORAPI {

namespace {

constexpr int kSameRect = kLayoutSameLeft | kLayoutSameTop | kLayoutSameSize;

} // namespace

QORTabCtrl::QORTabCtrl(QORSkin* const skin) : mSkin(skin) {}

QORTabCtrl::~QORTabCtrl() = default;

void QORTabCtrl::SetSkin(QORSkin* const skin)
{
    mSkin = skin;
}

void QORTabCtrl::SetFrame(const QORFrame& frame)
{
    mFrame = frame;
    mFrameComponent = new ImageComponent(mFrame.GetImage(), false);
    mFrameComponent->SetStretch(true);
    Fn2F6140(mFrameComponent.get(), kSameRect, GetContainerLayout(), 0, 0, 0, 0, 0);
    AddChild(mFrameComponent.get());
    if (mTransparent)
        return;
    mBack = new MSDlgBack();
    Fn2F6140(mBack.get(), kSameRect, mFrameComponent.get(), mFrame.mLeft, mFrame.mTop,
             -mFrame.mLeft - mFrame.mRight, -mFrame.mTop - mFrame.mBottom, 0);
    AddChild(mBack.get());
}

void QORTabCtrl::SetTransparent(const bool transparent)
{
    mTransparent = transparent;
    if (transparent && mBack != nullptr) {
        RemoveChild(mBack.get());
        mBack = nullptr;
    }
}

QORTabCtrl* QORTabCtrl::Duplicate()
{
    QORTabCtrl* const copy = new QORTabCtrl(mSkin.get());
    copy->CopyAttributes(this);
    copy->SetTransparent(mTransparent);
    copy->SetFrame(mFrame);
    return copy;
}

void QORTabCtrl::AddStandardTab(const GUIString& text, Container* const page)
{
    QORSkin* const skin = mSkin ? mSkin.get() : QORAPI::GetSkin();
    const SmartPtr<QORButton> tab(skin->GetTabButton());
    tab->SetText(text, true);
    tab->SetDesiredWidth(0);
    AddTab(tab.get(), page);
}

} // namespace QORAPI
