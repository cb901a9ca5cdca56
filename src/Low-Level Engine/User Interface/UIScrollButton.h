// The arrow button of a scroll bar: each step moves its slider by one, once when pressed, again
// after 500 ms and then every 100 ms while it is held.
#pragma once

#include <memory>

#include "UIButton.h"

class TMPoll;
class UISlider;

class UIScrollButton : public UIButton
{
public:
    // A square of the form's scroll-bar width with its top-left corner at `topLeft`, no border.
    UIScrollButton(unsigned long id, GEBitmap* normal, GEBitmap* pressed, const GE2DPoint& topLeft,
                   UIForm* form, UISlider* slider, unsigned long decrease, unsigned long formIndex);
    ~UIScrollButton() override;

    void DrawPolygons() override;
    bool GetTabable() const override { return false; }
    void UpdateKeyboard() override {}
    // Called at every mouse update while the pointer stays on the held button.
    void ButtonDown() override;
    void ButtonUp() override;

private:
    void Step();

    uint64_t mDecrease;
    UISlider* mSlider;
    std::unique_ptr<TMPoll> mRepeatPoll;
    std::unique_ptr<TMPoll> mDelayPoll;
};
