// A scroll bar: a decrease button, a slider and an increase button along one axis. Text labels
// and lists own one to scroll their lines; the range, value and page size are the slider's.
#pragma once

#include <cstdint>

#include "UIControl.h"

class UIScrollButton;
class UISlider;

class UIScrollBar : public UIControl
{
public:
    // Every scroll bar of a form is this thick: 20 pixels at the form's UI scale, rounded.
    static unsigned long GetWidth(const UIForm* form);

    UIScrollBar(unsigned long id, const GE2DPoint& topLeft, float length, unsigned long vertical,
                UIForm* form, unsigned long formIndex, unsigned long borderThickness);
    ~UIScrollBar() override;

    // The slider's value plus `amount`, clamped by the slider.
    void IncrementBy(long amount);

    void CopyData() override;
    void DrawPolygons() override;
    ESResult DrawTextA() override;
    bool GetTabable() const override { return false; }
    void MouseLButtonDown() override;
    void MouseLButtonUp() override;
    void MouseMove(const GE2DPoint& point) override;
    void MouseRButtonDown() override {}
    void MouseRButtonUp() override {}
    // The colour and opacity of the track.
    void SetBgColor(const GEColor& color) override;
    void SetBgOpacity(float opacity) override;
    void SetLocation(const GE2DPoint& point) override;
    void TabbedTo() override {}
    void TabbedFrom() override {}
    void UpdateKeyboard() override {}

    UISlider* GetSlider() const { return mSlider; }
    UIScrollButton* GetIncreaseButton() const { return mIncreaseButton; }
    UIScrollButton* GetDecreaseButton() const { return mDecreaseButton; }
    bool GetVertical() const { return mVertical != 0; }

private:
    UIScrollButton* mIncreaseButton;
    UIScrollButton* mDecreaseButton;
    UISlider* mSlider;
    uint64_t mVertical;
    uint8_t mIncreasePressed = 0;
    uint8_t mDecreasePressed = 0;
    uint8_t mSliderPressed = 0;
};
