// The status box's attribute button: an improvement button that also shows how many improvements
// of its category are queued, in the button's top-left corner.
#pragma once

#include "GEColor.h"
#include "GEText.h"
#include "VHUIBUpgrade.h"

class GEFont;

class VHUIFMGAttribute : public VHUIBUpgrade
{
public:
    // `rectangle` has inclusive edges, as the controls table's rows give them; the count is drawn
    // in the row's font (one reference held; none draws no glyphs) and text colour.
    VHUIFMGAttribute(unsigned long id, const GERectangle& rectangle, UIForm* form,
                     unsigned long formIndex, unsigned long borderThickness,
                     GEFont* font = nullptr, const GEColor& textColour = GEColor{1.0f, 1.0f, 1.0f});

    // The upgrade button's copy, then the count: shown as its decimal text while above 0.
    void CopyData() override;
    // The upgrade button's texts, then the count while shown, clipped to the control's size from
    // where the count starts.
    ESResult DrawTextA() override;
    // The button's font and the count's.
    void ChangeFont(GEFont* font) override;
    // The count keeps its place two pixels in from the corner.
    void SetLocation(const GE2DPoint& point) override;
    void SetRectangle(const GERectangle& rectangle) override;
    // While the free camera is on only the 16-pixel strip at the left answers the pointer.
    GERectangle GetIconRectangle() const;

    void TabbedTo() override {}
    void TabbedFrom() override {}
    void UpdateKeyboard() override {}

    bool GetShowCount() const { return mShowCount != 0; }
    const UWideString& GetCountText() const { return mCountText.mText; }
    GE2DPoint GetCountLocation() const { return PlaceCount(); }
    const GEText& GetCount() const { return mCountText; }

private:
    GEText mCountText;
    uint8_t mShowCount = 0;
};
