// A slider: a value control holding a whole-number value. Here with the least of it: the value,
// which a change passes through ChangeRange, firing the value-changed trigger; the track, the
// thumb and its dragging come with the scroll bars.
#pragma once

#include <cstdint>

#include "UIControl.h"

class UISlider : public UIControl
{
public:
    UISlider(unsigned long id, const GERectangle& rectangle, UIForm* form, unsigned long formIndex,
             unsigned long borderThickness)
        : UIControl(kUIKindSlider, id, rectangle, form, formIndex, borderThickness)
    {}

    // Stores the value and fires trigger 1000.
    virtual void ChangeRange(uint64_t value)
    {
        mCurrentValue = value;
        FireTriggerEvent(kUITriggerValueChanged);
    }

    void MouseLButtonDown() override {}
    void MouseLButtonUp() override {}
    void MouseMove(const GE2DPoint& point) override { (void)point; }
    void MouseRButtonDown() override {}
    void MouseRButtonUp() override {}
    void TabbedTo() override {}
    void TabbedFrom() override {}
    void UpdateKeyboard() override {}

    uint64_t mCurrentValue = 0;
};
