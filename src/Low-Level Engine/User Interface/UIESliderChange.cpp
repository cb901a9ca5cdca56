/*
 * Scales and offsets a slider's position, then writes the outcome into a label, preferring a kept
 * text.
 */
#include "UIESliderChange.h"

#include "UISlider.h"
#include "UITextLabel.h"

UIESliderChange::~UIESliderChange()
{
    mLabel = nullptr;
    mValueTexts.clear();
}

ESResult UIESliderChange::ProcessEvent(UIForm* const form, UIEntity* const slider)
{
    (void)form;
    if (slider == nullptr || mLabel == nullptr)
        return keseOK;
    // A position of 50 with scale 0.5 and offset 10 gives 35, which is printed as "35" unless
    // mValueTexts has an entry for it.
    const int64_t current = static_cast<int64_t>(static_cast<UISlider*>(slider)->mCurrentValue);
    const float value = static_cast<float>(
        static_cast<double>(current) * static_cast<double>(mScale) + static_cast<double>(mOffset));
    UWideString text;
    const auto kept = mValueTexts.find(value);
    if (kept != mValueTexts.end())
        text = kept->second;
    else
        sprintf(text, "%g", static_cast<double>(value));
    mLabel->SetText(text, true);
    return keseOK;
}
