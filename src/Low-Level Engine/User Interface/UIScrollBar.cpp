/*
 * Builds a scroll bar from a slider and two arrow buttons and passes input, copying and drawing on
 * to them. The value lives in the slider: the buttons hold a pointer to it and step it themselves,
 * and IncrementBy goes through it too. A press records which part it hit, and later moves and the
 * release are routed by that record until MouseLButtonUp clears it.
 */
#include "UIScrollBar.h"

#include <cmath>

#include "UIAnchor.h"
#include "UIForm.h"
#include "UIManager.h"
#include "UIScrollButton.h"
#include "UISlider.h"

namespace {

GERectangle BarRectangle(const GE2DPoint& topLeft, const float length, const unsigned long vertical,
                         const UIForm* form)
{
    const float w = static_cast<float>(UIScrollBar::GetWidth(form));
    const float width = vertical != 0 ? w : length;
    const float height = vertical != 0 ? length : w;
    // The far edges lie two less than the size from the corner: a vertical bar of length 200 and
    // width 20 at (0, 0) gets right 18 and bottom 198.
    return GERectangle::FromEdges(topLeft.x, topLeft.y, topLeft.x + width - 2.0f,
                                  topLeft.y + height - 2.0f);
}

GEBitmap* Image(const UIForm* form, const unsigned long image)
{
    const UIManager* const manager = form != nullptr ? form->GetManager() : nullptr;
    return manager != nullptr ? manager->GetControlImage(image) : nullptr;
}

} // namespace

unsigned long UIScrollBar::GetWidth(const UIForm* const form)
{
    const float scale = form != nullptr ? UIAnchor::GetScale(form) : 1.0f;
    // Adding 0.5 before the floor rounds to the nearest pixel: a scale of 1.13 gives 22.6 and so
    // 23.
    return static_cast<unsigned long>(std::floor(20.0f * scale + 0.5f));
}

UIScrollBar::UIScrollBar(const unsigned long id, const GE2DPoint& topLeft, const float length,
                         const unsigned long vertical, UIForm* const form,
                         const unsigned long formIndex, const unsigned long borderThickness)
    : UIControl(kUIKindScrollBar, id, BarRectangle(topLeft, length, vertical, form), form,
                formIndex, 0),
      mVertical(vertical != 0 ? 1 : 0)
{
    const float w = static_cast<float>(GetWidth(form));
    const float x = topLeft.x, y = topLeft.y;
    // The track is what remains between the two square buttons: with y 0, length 200 and w 20 it
    // runs from 20 to 180, and the increase button starts at 180.
    const GERectangle track = vertical != 0
                                  ? GERectangle::FromEdges(x, y + w, x + w, y + length - w)
                                  : GERectangle::FromEdges(x + w, y, x + length - w, y + w);
    // The slider is made first because both buttons take its pointer. It alone receives the border
    // thickness; the bar itself has none.
    mSlider = new UISlider(id, track, mVertical, form, formIndex, borderThickness);
    const GE2DPoint far =
        vertical != 0 ? GE2DPoint(x, y + length - w) : GE2DPoint(x + length - w, y);
    if (vertical != 0) {
        mDecreaseButton =
            new UIScrollButton(id, Image(form, kUIGridR1C2Image), Image(form, kUIGridR1C3Image),
                               topLeft, form, mSlider, 1, formIndex);
        mIncreaseButton = new UIScrollButton(id, Image(form, kUIComboArrowImage),
                                             Image(form, kUIComboArrowDownImage), far, form,
                                             mSlider, 0, formIndex);
    } else {
        mDecreaseButton =
            new UIScrollButton(id, Image(form, kUIGridR2C3Image), Image(form, kUIGridR2C2Image),
                               topLeft, form, mSlider, 1, formIndex);
        mIncreaseButton =
            new UIScrollButton(id, Image(form, kUIGridR2C0Image), Image(form, kUIGridR2C1Image),
                               far, form, mSlider, 0, formIndex);
    }
}

UIScrollBar::~UIScrollBar()
{
    // The bar owns all three parts. The buttons go before the slider they point to.
    delete mIncreaseButton;
    delete mDecreaseButton;
    delete mSlider;
}

void UIScrollBar::IncrementBy(const long amount)
{
    // A negative amount scrolls back. The signed cast lets the sum fall below zero, where the
    // slider clamps it.
    mSlider->SetCurrentRangeValue(static_cast<long>(mSlider->GetCurrentValue()) + amount);
}

void UIScrollBar::SetBgColor(const GEColor& color)
{
    mSlider->SetBgColor(color);
}

void UIScrollBar::SetBgOpacity(const float opacity)
{
    mSlider->SetBgOpacity(opacity);
}

void UIScrollBar::SetLocation(const GE2DPoint& point)
{
    // The base call comes first because the far edges are read from mRectangle below.
    UIControl::SetLocation(point);
    const float w = static_cast<float>(GetWidth(mForm));
    const float x = point.x, y = point.y;
    const float bottom = mRectangle.bottom, right = mRectangle.right;
    // The parts are laid out again from both ends of the rectangle. With y 0, bottom 198 and w 20
    // the decrease button gets 0 to 20, the slider 20 to 177 and the increase button 178 to 198.
    if (mVertical != 0) {
        mIncreaseButton->SetRectangle(GERectangle::FromEdges(x, bottom - w, x + w, bottom));
        mSlider->SetRectangle(GERectangle::FromEdges(x, y + w, x + w - 1.0f, bottom - w - 1.0f));
        mDecreaseButton->SetRectangle(GERectangle::FromEdges(x, y, x + w - 1.0f, y + w));
    } else {
        mIncreaseButton->SetRectangle(GERectangle::FromEdges(right - w, y, right, y + w));
        mSlider->SetRectangle(GERectangle::FromEdges(x + w, y, right - w - 1.0f, y + w - 1.0f));
        mDecreaseButton->SetRectangle(GERectangle::FromEdges(x, y, x + w - 1.0f, y + w));
    }
}

void UIScrollBar::MouseLButtonDown()
{
    const GE2DPoint& pointer = GetMouseLocation();
    if (mDecreaseButton->GetRectangle().Contains(pointer)) {
        mDecreasePressed = 1;
        mDecreaseButton->MouseLButtonDown();
    } else if (mIncreaseButton->GetRectangle().Contains(pointer)) {
        mIncreasePressed = 1;
        mIncreaseButton->MouseLButtonDown();
    } else {
        // Whatever is on neither button goes to the slider, which decides between dragging and
        // paging.
        mSliderPressed = 1;
        mSlider->MouseLButtonDown();
    }
    // The slider's own handler also asks for the capture, so the bar asks after it and stays the
    // one that passes on moves and the release.
    CaptureMouse();
}

void UIScrollBar::MouseMove(const GE2DPoint& point)
{
    // A pressed slider gets moves even when the pointer has left it, so a drag continues beside
    // the bar.
    if (mSliderPressed != 0 || mSlider->GetRectangle().Contains(point))
        mSlider->MouseMove(point);
    // A held button repeats through these calls, so it stops stepping while the pointer is off it
    // and can go on when the pointer returns.
    if (mDecreasePressed != 0 && mDecreaseButton->GetRectangle().Contains(point))
        mDecreaseButton->ButtonDown();
    if (mIncreasePressed != 0 && mIncreaseButton->GetRectangle().Contains(point))
        mIncreaseButton->ButtonDown();
}

void UIScrollBar::MouseLButtonUp()
{
    // The release goes to the part that was pressed, wherever the pointer is now.
    if (mDecreasePressed != 0)
        mDecreaseButton->MouseLButtonUp();
    if (mIncreasePressed != 0)
        mIncreaseButton->MouseLButtonUp();
    if (mSliderPressed != 0)
        mSlider->MouseLButtonUp();
    mDecreasePressed = mIncreasePressed = mSliderPressed = 0;
    ReleaseCapturedMouse();
}

void UIScrollBar::CopyData()
{
    UIControl::CopyData();
    mIncreaseButton->CopyData();
    mDecreaseButton->CopyData();
    mSlider->CopyData();
}

void UIScrollBar::DrawPolygons()
{
    UIControl::DrawPolygons();
    mSlider->DrawPolygons();
    mIncreaseButton->DrawPolygons();
    mDecreaseButton->DrawPolygons();
}

ESResult UIScrollBar::DrawTextA()
{
    mDecreaseButton->DrawTextA();
    mIncreaseButton->DrawTextA();
    mSlider->DrawTextA();
    return UIControl::DrawTextA();
}
