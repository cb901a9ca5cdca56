// A radio button: one checked button per group, the group being the run of radio buttons in
// neighbouring slots of the form. Clicking an unchecked one unchecks the checked one of its group
// (1002 there), checks this one (1001) and then fires its click (1008). A push-like button stays
// down while checked, ignores presses then and is not reached by Tab.
#pragma once

#include "UIBoxLabel.h"
#include "UIButton.h"

class UITextLabel;

class UIRadioButton : public UIButton
{
public:
    UIRadioButton(unsigned long id, const UWideString& text, GEFont* font,
                  const GERectangle& rectangle, UIForm* form, unsigned long formIndex,
                  unsigned long borderThickness, bool pushLike, bool checked, bool scaleToControl);
    ~UIRadioButton() override;

    void SetText(const UWideString& text, GEFont* font);
    GERectangle GetLabelRectangle() const;
    void CenterBitmap(float height);
    // Unchecks the first checked button of the group, without checking this one.
    void RemoveOtherChecks();
    // The four faces; they do not mark the button dirty.
    void SetUpUncheckedBitmap(GEBitmap* bitmap);
    void SetDownUncheckedBitmap(GEBitmap* bitmap);
    void SetUpCheckedBitmap(GEBitmap* bitmap);
    void SetDownCheckedBitmap(GEBitmap* bitmap);
    bool GetChecked() const override { return mChecked; }
    bool GetPushLike() const { return mPushLike; }
    UITextLabel* GetLabel() const { return mLabel.GetLabel(); }

    void ChangeFont(GEFont* font) override;
    void CopyData() override;
    void DrawPolygons() override;
    ESResult DrawTextA() override;
    bool GetTabable() const override { return !mPushLike; }
    uint64_t GetType() const override { return kUIKindRadioButton; }
    void MouseLButtonDown() override;
    // The release of a press a checked push-like button ignored is ignored too.
    void MouseLButtonUp() override;
    void SetLocation(const GE2DPoint& point) override;
    void ButtonUp() override;

    virtual void Check();
    virtual void UnCheck();

private:
    // The first checked radio button of the run below this slot, else of the run above it.
    UIRadioButton* FindCheckedNeighbour() const;
    void SwapFaces();
    float LabelLeft() const;

    GEBitmap* mOtherUpBitmap = nullptr;
    GEBitmap* mOtherDownBitmap = nullptr;
    UIBoxLabel mLabel;
    bool mChecked = false;
    bool mPushLike;
    bool mScaleToControl;
};
