// The skinned tab control: the frame's image stretched over the page area, a face-coloured back
// inside the frame's widths unless transparent, and tab buttons from a skin.
#pragma once

#include "ImageComponent.h"
#include "QORFrame.h"
#include "TabCtrl.h"

namespace QORAPI {

class QORSkin;

class QORTabCtrl : public TabCtrl
{
public:
    explicit QORTabCtrl(QORSkin* skin = nullptr);
    ~QORTabCtrl() override;

    // Once per control: the frame's image over the page area and, unless transparent, the back
    // inside the frame's widths above it.
    void SetFrame(const QORFrame& frame);
    // The layout key "TRANSPARENT": true removes a back that exists.
    void SetTransparent(bool transparent);
    QORTabCtrl* Duplicate();
    // Adds a tab button of the skin (the skin in force when the control has none) with the text
    // for the page; the strip sizes it from its text.
    void AddStandardTab(const GUIString& text, Container* page);

    void SetSkin(QORSkin* skin);
    QORSkin* GetSkin() const { return mSkin.get(); }
    const QORFrame& GetFrame() const { return mFrame; }
    Component* GetBack() const { return mBack.get(); }
    ImageComponent* GetFrameComponent() const { return mFrameComponent.get(); }
    bool IsTransparent() const { return mTransparent; }

protected:
    SmartPtr<QORSkin> mSkin;
    QORFrame mFrame;
    SmartPtr<Component> mBack;
    bool mTransparent = false;
    SmartPtr<ImageComponent> mFrameComponent;
};

} // namespace QORAPI
