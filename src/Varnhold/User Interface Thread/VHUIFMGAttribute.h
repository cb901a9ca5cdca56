// The status box's attribute button: an improvement button that also shows how many improvements
// of its category are queued, in the button's top-left corner.
#pragma once

#include "VHUIBUpgrade.h"

class VHUIFMGAttribute : public VHUIBUpgrade
{
public:
    // `rectangle` has inclusive edges, as the controls table's rows give them.
    VHUIFMGAttribute(unsigned long id, const GERectangle& rectangle, UIForm* form,
                     unsigned long formIndex, unsigned long borderThickness);

    // The upgrade button's copy, then the count: shown as its decimal text while above 0.
    void CopyData() override;
    // While the free camera is on only the 16-pixel strip at the left answers the pointer.
    GERectangle GetIconRectangle() const;

    void TabbedTo() override {}
    void TabbedFrom() override {}
    void UpdateKeyboard() override {}

    bool GetShowCount() const { return mShowCount != 0; }
    const UWideString& GetCountText() const { return mCountText; }
    GE2DPoint GetCountLocation() const { return PlaceCount(); }

private:
    UWideString mCountText;
    uint8_t mShowCount = 0;
};
