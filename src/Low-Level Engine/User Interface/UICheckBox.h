// A check box: a button whose faces are the shared box images of its state, with a label beside
// the box. Clicking toggles it, firing 1001 when checked and 1002 when unchecked before the
// click's 1008; a disabled box shows its pressed face and ignores the mouse.
#pragma once

#include "UIBoxLabel.h"
#include "UIButton.h"

class UITextLabel;

class UICheckBox : public UIButton
{
public:
    // Unless `scaleToControl`, a rectangle no larger than the scroll-bar width w takes the box's
    // w pixels each way.
    UICheckBox(unsigned long id, const UWideString& text, GEFont* font,
               const GERectangle& rectangle, UIForm* form, unsigned long formIndex,
               unsigned long borderThickness, bool scaleToControl);
    ~UICheckBox() override;

    // An empty text drops the label at the next copy.
    void SetText(const UWideString& text, GEFont* font);
    GERectangle GetLabelRectangle() const;
    void CenterBitmap(float height);
    // Fires 1001 or 1002 even when the state stays; nothing while disabled.
    void SetChecked(bool checked);
    void ToggleCheck();
    void SetDisabled(bool disabled);
    void ChangeWidth(unsigned long width);
    bool GetChecked() const override { return mChecked; }
    bool GetDisabled() const { return mDisabled; }
    UITextLabel* GetLabel() const { return mLabel.GetLabel(); }

    void ChangeFont(GEFont* font) override;
    void CopyData() override;
    void DrawPolygons() override;
    ESResult DrawTextA() override;
    uint64_t GetType() const override { return kUIKindCheckBox; }
    void MouseLButtonDown() override;
    void MouseLButtonUp() override;
    void MouseMove(const GE2DPoint& point) override;
    void MouseRButtonDown() override {}
    void MouseRButtonUp() override {}
    void SetLocation(const GE2DPoint& point) override;
    void ButtonDown() override;
    void ButtonUp() override;

private:
    float BoxSide() const;

    UIBoxLabel mLabel;
    bool mChecked = false;
    bool mScaleToControl;
    bool mDisabled = false;
};
