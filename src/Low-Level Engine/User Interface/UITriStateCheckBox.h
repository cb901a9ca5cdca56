// A check box with three states, 0 unchecked, 1 checked and 2 the third state, cycled by
// clicking; every state set fires 1001. Its box is always 20 pixels.
#pragma once

#include "UIBoxLabel.h"
#include "UIButton.h"

class UITextLabel;

class UITriStateCheckBox : public UIButton
{
public:
    UITriStateCheckBox(unsigned long id, const UWideString& text, GEFont* font,
                       const GERectangle& rectangle, UIForm* form, unsigned long formIndex,
                       unsigned long borderThickness);
    ~UITriStateCheckBox() override;

    void SetText(const UWideString& text, GEFont* font);
    // A state above 2 is kept with no other effect.
    void SetCheckState(unsigned long state);
    void CycleCheck();
    void ChangeWidth(unsigned long width);
    uint64_t GetCheckState() const { return mCheckState; }
    UITextLabel* GetLabel() const { return mLabel.GetLabel(); }

    void CopyData() override;
    void DrawPolygons() override;
    ESResult DrawTextA() override;
    uint64_t GetType() const override { return kUIKindTriStateCheckBox; }
    void SetLocation(const GE2DPoint& point) override;
    void ButtonUp() override;

private:
    GERectangle GetLabelRectangle() const;

    UIBoxLabel mLabel;
    uint64_t mCheckState = 0;
};
