/*
 * Steps a slider by one from an arrow button and repeats while the button is held. There is no
 * timer callback: the repeat advances when ButtonDown is called again and polls one of two timers,
 * first the delay, then the repeat. ButtonUp resets both, and the scale of the shared arrow image
 * is changed just for the draw.
 */
#include "UIScrollButton.h"

#include "GEBitmap.h"
#include "TMPoll.h"
#include "UIScrollBar.h"
#include "UISlider.h"

namespace {

GERectangle Square(const GE2DPoint& topLeft, const UIForm* form)
{
    const float side = static_cast<float>(UIScrollBar::GetWidth(form));
    return GERectangle::FromEdges(topLeft.x, topLeft.y, topLeft.x + side - 1.0f,
                                  topLeft.y + side - 1.0f);
}

} // namespace

UIScrollButton::UIScrollButton(const unsigned long id, GEBitmap* const normal,
                               GEBitmap* const pressed, const GE2DPoint& topLeft,
                               UIForm* const form, UISlider* const slider,
                               const unsigned long decrease, const unsigned long formIndex)
    : UIButton(id, normal, nullptr, pressed, Square(topLeft, form), form, formIndex, 0),
      mDecrease(decrease), mSlider(slider), mRepeatPoll(new TMPoll(100, false, false)),
      mDelayPoll(new TMPoll(500, false, false))
{}

UIScrollButton::~UIScrollButton() = default;

void UIScrollButton::Step()
{
    if (mSlider == nullptr)
        return;
    const long value = static_cast<long>(mSlider->GetCurrentValue());
    // Stepping past an end is harmless to the range: -1 with a minimum of 0 is clamped to 0, and
    // the unchanged value fires no trigger.
    mSlider->SetCurrentRangeValue(mDecrease != 0 ? value - 1 : value + 1);
}

void UIScrollButton::ButtonDown()
{
    // With neither timer running this is a new press, which steps and starts the delay. When the
    // delay is up, the repeat timer takes over and the delay is replaced by an unstarted one, so
    // later calls reach the last branch.
    if (mDelayPoll->IsRunning()) {
        if (mDelayPoll->Poll() != 0) {
            mRepeatPoll->Start();
            mDelayPoll.reset(new TMPoll(500, false, false));
            Step();
        }
    } else if (!mRepeatPoll->IsRunning()) {
        mDelayPoll->Start();
        Step();
    } else if (mRepeatPoll->Poll() != 0) {
        Step();
    }
    UIButton::ButtonDown();
}

void UIScrollButton::ButtonUp()
{
    // Without fresh timers the next press would continue the old repeat instead of stepping at
    // once.
    mRepeatPoll.reset(new TMPoll(100, false, false));
    mDelayPoll.reset(new TMPoll(500, false, false));
    UIButton::ButtonUp();
}

void UIScrollButton::DrawPolygons()
{
    if (mCurrentBitmap == nullptr) {
        UIButton::DrawPolygons();
        return;
    }
    const float scaleX = mCurrentBitmap->mScaleX;
    const float scaleY = mCurrentBitmap->mScaleY;
    // The image covers 20 pixels at factor 1: a drawn height from 0 to 29 is 30 pixels and gives
    // 1.5.
    const float factor = (mDrawnRectangle.bottom - mDrawnRectangle.top + 1.0f) * 0.05f;
    mCurrentBitmap->mScaleX = scaleX * factor;
    mCurrentBitmap->mScaleY = scaleY * factor;
    UIButton::DrawPolygons();
    mCurrentBitmap->mScaleX = scaleX;
    mCurrentBitmap->mScaleY = scaleY;
}
