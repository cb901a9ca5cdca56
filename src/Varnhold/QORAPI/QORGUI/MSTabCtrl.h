// The plain look's tab control: pages sit on a face-coloured panel with a raised bevel that follow
// the page area, and plain-look arrows scroll the strip.
#pragma once

#include "TabCtrl.h"

namespace QORAPI {

class MSTabCtrl : public TabCtrl
{
public:
    MSTabCtrl();

    // Adds a plain-look tab button with the text (opaque, lowered by 3) for the page.
    void AddStandardTab(const GUIString& text, Container* page);

    // The layout key "TRANSPARENT"; the plain look paints the same either way.
    void SetTransparent(const bool on) { mTransparent = on; }
    Component* GetBack() const { return mBack.get(); }
    Component* GetPageFrame() const { return mPageFrame.get(); }

    static constexpr int kArrowSize = 15;

protected:
    bool mTransparent = false;
    SmartPtr<Component> mBack;
    SmartPtr<Component> mPageFrame;
};

} // namespace QORAPI
