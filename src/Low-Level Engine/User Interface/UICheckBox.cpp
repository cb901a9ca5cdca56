/*
 * Builds a check box from a push button whose faces are swapped to show the check, with the text
 * in a separate label beside the box. A press runs through the base class, and ButtonUp is where
 * it changes the check. The box has either the side of a scroll bar's width or, when scaled, a
 * side that follows the control's height. The label's place is derived from the same numbers, so
 * moves and font changes must update both.
 */
#include "UICheckBox.h"

#include "UIScaledFace.h"
#include "UIForm.h"
#include "UIManager.h"
#include "UIScrollBar.h"
#include "UITextLabel.h"

namespace {

GEBitmap* Image(const UIForm* form, const unsigned long image)
{
    return UIScaledFace::SharedImage(form, image);
}

// An unscaled control is grown to hold the box. With a box of 16, a control at left 5 that is 10
// wide gets its right edge at 5 + 16 - 1 = 20; a larger one keeps its size.
GERectangle BoxRectangle(const GERectangle& rectangle, const UIForm* form, const bool scale)
{
    GERectangle r = rectangle;
    if (scale)
        return r;
    const float w = static_cast<float>(UIScrollBar::GetWidth(form));
    if (w >= r.right - r.left)
        r.right = r.left + w - 1.0f;
    if (w >= r.bottom - r.top)
        r.bottom = r.top + w - 1.0f;
    return r;
}

} // namespace

UICheckBox::UICheckBox(const unsigned long id, const UWideString& text, GEFont* const font,
                       const GERectangle& rectangle, UIForm* const form,
                       const unsigned long formIndex, const unsigned long borderThickness,
                       const bool scaleToControl)
    : UIButton(id, Image(form, kUICheckBoxUncheckedImage), nullptr,
               Image(form, kUICheckBoxUncheckedDownImage),
               BoxRectangle(rectangle, form, scaleToControl), form, formIndex, borderThickness),
      mScaleToControl(scaleToControl)
{
    // The text goes to mLabel, not to the base class's mText, so the button itself has no centred
    // text to draw.
    CenterBitmap(mRectangle.bottom - mRectangle.top);
    SetText(text, font);
}

UICheckBox::~UICheckBox() = default;

float UICheckBox::BoxSide() const
{
    return static_cast<float>(UIScrollBar::GetWidth(mForm));
}

void UICheckBox::SetText(const UWideString& text, GEFont* const font)
{
    mLabel.SetText(text, font, static_cast<unsigned long>(mID), GetLabelRectangle(), mForm,
                   static_cast<unsigned long>(mFormIndex));
    SetDirty(true);
}

GERectangle UICheckBox::GetLabelRectangle() const
{
    const float border = GetLayoutBorder();
    const float height = mRectangle.bottom - mRectangle.top;
    // The text starts right of the box. With left 100, height 20 and border 2 it starts at 122
    // when scaled, and at 118 with an unscaled box of 16.
    const float left =
        mScaleToControl ? mRectangle.left + height + border : mRectangle.left + border + BoxSide();
    return GERectangle::FromEdges(left, mRectangle.top + border, mRectangle.right - border,
                                  mRectangle.bottom - 2.0f * border);
}

void UICheckBox::CenterBitmap(const float height)
{
    const float w = BoxSide();
    // The offset leaves out the border, which UIButton::CopyData adds. With height 40, border 2
    // and a box of 16 it is 36 / 2 - 8 = 10, so the box is drawn 12 below the top and ends 12
    // above the bottom.
    if (!mScaleToControl && height > w)
        mBitmapOffset = GE2DPoint(0.0f, (height - 2.0f * GetLayoutBorder()) / 2.0f - w / 2.0f);
    else
        mBitmapOffset = GE2DPoint(0.0f, 0.0f);
}

void UICheckBox::SetChecked(const bool checked)
{
    // A disabled box ignores calls from code as well as clicks, and fires nothing.
    if (mDisabled)
        return;
    mChecked = checked;
    SetNormalBitmap(Image(mForm, checked ? kUICheckBoxCheckedImage : kUICheckBoxUncheckedImage));
    SetPressedBitmap(
        Image(mForm, checked ? kUICheckBoxCheckedDownImage : kUICheckBoxUncheckedDownImage));
    // This fires on each call, even when the box already had that value.
    FireTriggerEvent(checked ? kUITriggerChecked : kUITriggerUnchecked);
}

void UICheckBox::ToggleCheck()
{
    if (!mDisabled)
        SetChecked(!mChecked);
}

void UICheckBox::SetDisabled(const bool disabled)
{
    mDisabled = disabled;
    // The disabled look is the down state with its pressed face. It is set directly, without
    // ButtonDown, so no sound plays and the tab stop stays where it is.
    if (disabled && mButtonState != kUIButtonDown) {
        mRaised = 0;
        mButtonState = kUIButtonDown;
        SetDirty(true);
    } else if (!disabled && mButtonState == kUIButtonDown) {
        mRaised = 1;
        mButtonState = kUIButtonNormal;
        SetDirty(true);
    }
}

void UICheckBox::ChangeWidth(const unsigned long width)
{
    // The label gets what the box leaves: a width of 200 with a box of 16 gives it 184.
    mLabel.ChangeWidth(static_cast<float>(width) - BoxSide());
    GERectangle r = mRectangle;
    r.right = r.left + static_cast<float>(width) - 1.0f;
    SetRectangle(r);
}

void UICheckBox::ChangeFont(GEFont* const font)
{
    UIButton::ChangeFont(font);
    CenterBitmap(mRectangle.bottom - mRectangle.top);
    mLabel.ChangeFont(GetLabelRectangle(), font);
}

void UICheckBox::SetLocation(const GE2DPoint& point)
{
    // The base class moves mRectangle first, because the label's place is computed from it.
    UIButton::SetLocation(point);
    const float border = GetLayoutBorder();
    const float height = mRectangle.bottom - mRectangle.top;
    const float left =
        mScaleToControl ? mRectangle.left + height + border : mRectangle.left + border + BoxSide();
    mLabel.SetLocation(left, mRectangle.top + border);
}

void UICheckBox::ButtonDown()
{
    if (!mDisabled)
        UIButton::ButtonDown();
}

void UICheckBox::ButtonUp()
{
    // The check changes before the base class's handler returns and the click trigger fires, so
    // whoever handles the click finds the new value.
    if (!mDisabled)
        SetChecked(!mChecked);
    UIButton::ButtonUp();
}

void UICheckBox::MouseLButtonDown()
{
    if (!mDisabled)
        UIButton::MouseLButtonDown();
}

void UICheckBox::MouseLButtonUp()
{
    if (!mDisabled)
        UIButton::MouseLButtonUp();
}

void UICheckBox::MouseMove(const GE2DPoint& point)
{
    if (!mDisabled)
        UIButton::MouseMove(point);
}

void UICheckBox::CopyData()
{
    UIButton::CopyData();
    mLabel.CopyData();
}

void UICheckBox::DrawPolygons()
{
    const float border = GetLayoutBorder();
    // A scaled face fills the drawn height inside the borders: 24 high with a border of 2 gives
    // 20.
    const float size = mScaleToControl
                           ? (mDrawnRectangle.bottom - mDrawnRectangle.top) - 2.0f * border
                           : BoxSide();
    {
        // The scaling object lives only for this block, so it is gone before the label is drawn.
        const UIScaledFace scaled(mCurrentBitmap, size);
        UIButton::DrawPolygons();
    }
    mLabel.DrawPolygons();
}

ESResult UICheckBox::DrawTextA()
{
    // UIButton's version is passed over on purpose, since the text to draw is the label's.
    UIControl::DrawTextA();
    return mLabel.DrawTextA();
}
