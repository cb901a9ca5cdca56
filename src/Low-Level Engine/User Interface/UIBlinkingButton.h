// A button whose faces, background and border fade in over one blink period and out over the next
// while it blinks; held down it shows at full opacity.
#pragma once

#include <memory>

#include "UIButton.h"

class TMPoll;

class UIBlinkingButton : public UIButton
{
public:
    // A rate of 0 blinks with a 250 ms period; any other rate is the period, kept to 50-5000 ms.
    UIBlinkingButton(unsigned long id, GEBitmap* normal, GEBitmap* focused, GEBitmap* pressed,
                     const GERectangle& rectangle, UIForm* form, unsigned long formIndex,
                     unsigned long borderThickness, unsigned long blinkRate);
    ~UIBlinkingButton() override;

    void SetIsBlinking(bool blinking);
    bool GetIsBlinking() const { return mIsBlinking; }
    uint64_t GetBlinkPeriod() const { return mBlinkPeriod; }
    uint64_t GetBlinkPhase() const { return mBlinkPhase; }

    void CopyData() override;

private:
    std::unique_ptr<TMPoll> mBlinkPoll;
    uint64_t mBlinkPhase = 1;
    uint64_t mBlinkPeriod;
    float mPressedOpacity = 1.0f;
    float mNormalOpacity = 1.0f;
    float mBackgroundOpacityFull = 0.0f;
    float mBaseBorderOpacity = 1.0f;
    bool mSavedAlwaysDirty;
    bool mTakeOpacities = true;
    bool mIsBlinking = false;
};
