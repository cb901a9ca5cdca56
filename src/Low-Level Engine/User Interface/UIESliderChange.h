// Shows a slider's value in a text label: value x scale + offset, as the text kept for that exact
// value or else printed with "%g". Runs on the slider's value-changed trigger.
#pragma once

#include <cstdint>
#include <map>

#include "UIEvent.h"
#include "UWideString.h"

class UITextLabel;

class UIESliderChange : public UIEvent
{
public:
    UIESliderChange() = default;
    ~UIESliderChange() override;

    ESResult ProcessEvent(UIForm* form, UIEntity* slider) override;

    std::map<float, UWideString> mValueTexts;
    UITextLabel* mLabel = nullptr;
    int64_t mOffset = 0;
    float mScale = 1.0f;
};
