/*
 * Fades the button by scaling its opacities in CopyData, before the base class copies the button
 * for drawing. SetIsBlinking starts or replaces the timer, and CopyData polls it, flips the phase
 * and works out the factor. A button that is not blinking, or is held down, gets factor 1.
 */
#include "UIBlinkingButton.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "GEBitmap.h"
#include "TMPoll.h"

namespace {

uint64_t Period(const unsigned long rate)
{
    // A rate of 10 gives 50, 9000 gives 5000 and 0 gives 250; the result is never 0, so CopyData
    // can divide by it.
    return rate == 0 ? 250 : std::clamp<uint64_t>(rate, 50, 5000);
}

} // namespace

UIBlinkingButton::UIBlinkingButton(const unsigned long id, GEBitmap* const normal,
                                   GEBitmap* const focused, GEBitmap* const pressed,
                                   const GERectangle& rectangle, UIForm* const form,
                                   const unsigned long formIndex,
                                   const unsigned long borderThickness,
                                   const unsigned long blinkRate)
    : UIButton(id, normal, focused, pressed, rectangle, form, formIndex, borderThickness),
      mBlinkPeriod(Period(blinkRate)), mSavedAlwaysDirty(mAlwaysDirty)
{
    // The timer is made at once, though not started, because CopyData polls it without a null
    // check.
    mBlinkPoll.reset(new TMPoll(static_cast<unsigned long>(mBlinkPeriod), false, false));
}

UIBlinkingButton::~UIBlinkingButton() = default;

void UIBlinkingButton::SetIsBlinking(const bool blinking)
{
    // Repeating the current setting must not replace the timer, which would restart the running
    // fade.
    if (blinking == mIsBlinking)
        return;
    mIsBlinking = blinking;
    mBlinkPoll.reset(new TMPoll(static_cast<unsigned long>(mBlinkPeriod), false, false));
    if (blinking) {
        mBlinkPoll->Start();
        mAlwaysDirty = true;
        SetDirty(true);
        SetDisplayMode(1);
    } else {
        mAlwaysDirty = mSavedAlwaysDirty;
        SetDirty(true);
    }
}

void UIBlinkingButton::CopyData()
{
    // The full opacities are taken at the first copy rather than in the constructor, so values set
    // in between count. They are taken once, since the fields are overwritten with scaled values
    // below.
    if (mTakeOpacities) {
        mBackgroundOpacityFull = mBackgroundOpacity[0];
        mBaseBorderOpacity = mBorderOpacity;
        mTakeOpacities = false;
    }
    if (mBlinkPoll->Poll() != 0)
        mBlinkPhase ^= 1;
    float k = 1.0f;
    if (mIsBlinking && mButtonState != kUIButtonDown) {
        const float f =
            static_cast<float>(mBlinkPoll->GetTimeLeft()) / static_cast<float>(mBlinkPeriod);
        // The factor is the sine of x quarter turns. With a period of 250 and 50 left, f is 0.2:
        // phase 1 has x = 0.8 and k about 0.95, nearly faded in, while phase 0 has x = 0.2 and k
        // about 0.31.
        const float x = mBlinkPhase == 1 ? 1.0f - f : f;
        const float half = std::numbers::pi_v<float> / 2.0f;
        k = std::cos(half - x * half);
    }
    // Setting the opacity shows the background only while it is not fully transparent.
    const bool shown = mBackgroundVisible;
    SetBgOpacity(mBackgroundOpacityFull * k);
    mBackgroundVisible = shown;
    mBorderOpacity = mBaseBorderOpacity * k;
    if (mPressedBitmap != nullptr)
        mPressedBitmap->SetOpacity(mPressedOpacity * k);
    if (mNormalBitmap != nullptr)
        mNormalBitmap->SetOpacity(mNormalOpacity * k);
    UIButton::CopyData();
}
