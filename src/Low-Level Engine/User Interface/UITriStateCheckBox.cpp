/*
 * Draws a 20-pixel check face beside a text label and steps through three states. The button base
 * holds the two face bitmaps, and mLabel holds the text. A release goes through ButtonUp and
 * CycleCheck to SetCheckState, which swaps both faces and fires the trigger. Moving, resizing and
 * drawing have to be done for the button and the label alike, because the label has its own place
 * and size.
 */
#include "UITriStateCheckBox.h"

#include "UIScaledFace.h"
#include "UIForm.h"
#include "UIManager.h"
#include "UITextLabel.h"

namespace {

GEBitmap* Image(const UIForm* form, const unsigned long image)
{
    return UIScaledFace::SharedImage(form, image);
}

// Edges are inclusive, so adding 19 gives 20 pixels: left 10 and right 25 become 10 and 29.
GERectangle AtLeastTwenty(const GERectangle& rectangle)
{
    GERectangle r = rectangle;
    if (r.right - r.left <= 20.0f)
        r.right = r.left + 19.0f;
    if (r.bottom - r.top <= 20.0f)
        r.bottom = r.top + 19.0f;
    return r;
}

} // namespace

UITriStateCheckBox::UITriStateCheckBox(const unsigned long id, const UWideString& text,
                                       GEFont* const font, const GERectangle& rectangle,
                                       UIForm* const form, const unsigned long formIndex,
                                       const unsigned long borderThickness)
    : UIButton(id, Image(form, kUICheckBoxUncheckedImage), nullptr,
               Image(form, kUICheckBoxUncheckedDownImage), AtLeastTwenty(rectangle), form,
               formIndex, borderThickness)
{
    const float height = mRectangle.bottom - mRectangle.top;
    // Centres the face between the borders: a height of 40 and a border of 2 give 36 / 2 - 10 = 8.
    if (height > 20.0f)
        mBitmapOffset = GE2DPoint(0.0f, (height - 2.0f * GetLayoutBorder()) / 2.0f - 10.0f);
    SetText(text, font);
}

UITriStateCheckBox::~UITriStateCheckBox() {}

GERectangle UITriStateCheckBox::GetLabelRectangle() const
{
    const float border = GetLayoutBorder();
    return GERectangle::FromEdges(mRectangle.left + border + 20.0f, mRectangle.top + border,
                                  mRectangle.right - border, mRectangle.bottom - border);
}

void UITriStateCheckBox::SetText(const UWideString& text, GEFont* const font)
{
    mLabel.SetText(text, font, static_cast<unsigned long>(mID), GetLabelRectangle(), mForm,
                   static_cast<unsigned long>(mFormIndex));
    SetDirty(true);
}

void UITriStateCheckBox::SetCheckState(const unsigned long state)
{
    mCheckState = state;
    static const unsigned long kFaces[3][2] = {
        {kUICheckBoxUncheckedImage, kUICheckBoxUncheckedDownImage},
        {kUICheckBoxCheckedImage, kUICheckBoxCheckedDownImage},
        {kUICheckBoxThirdStateImage, kUICheckBoxThirdStateDownImage}};
    if (state > 2)
        return;
    SetNormalBitmap(Image(mForm, kFaces[state][0]));
    SetPressedBitmap(Image(mForm, kFaces[state][1]));
    FireTriggerEvent(kUITriggerChecked);
}

void UITriStateCheckBox::CycleCheck()
{
    // State 2 goes to 0, and a kept out-of-range state such as 5 also comes back to 0.
    SetCheckState(static_cast<unsigned long>((mCheckState + 1) % 3));
}

void UITriStateCheckBox::ButtonUp()
{
    // The state changes first, so the base's release handling runs with the new state set.
    CycleCheck();
    UIButton::ButtonUp();
}

void UITriStateCheckBox::ChangeWidth(const unsigned long width)
{
    mLabel.ChangeWidth(static_cast<float>(width) - 20.0f);
    GERectangle r = mRectangle;
    r.right = r.left + static_cast<float>(width) - 1.0f;
    SetRectangle(r);
}

void UITriStateCheckBox::SetLocation(const GE2DPoint& point)
{
    // The label is placed from mRectangle, so the base has to move that first.
    UIButton::SetLocation(point);
    const float border = GetLayoutBorder();
    mLabel.SetLocation(mRectangle.left + border + 20.0f, mRectangle.top + border);
}

void UITriStateCheckBox::CopyData()
{
    UIButton::CopyData();
    mLabel.CopyData();
}

void UITriStateCheckBox::DrawPolygons()
{
    {
        // The inner block ends the lifetime of scaled before the label draws.
        const UIScaledFace scaled(mCurrentBitmap, 20.0f);
        UIButton::DrawPolygons();
    }
    mLabel.DrawPolygons();
}

ESResult UITriStateCheckBox::DrawTextA()
{
    // Goes past UIButton to UIControl; the label's result is the one returned.
    UIControl::DrawTextA();
    return mLabel.DrawTextA();
}
