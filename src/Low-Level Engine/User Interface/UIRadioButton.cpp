/*
 * Switches a radio button between checked and unchecked, together with its group, and draws it as
 * a face with a label beside it. ButtonUp checks the button, which first unchecks the checked
 * neighbour found through the form's slots, and then lets UIButton finish the click. The faces of
 * the present state sit in mNormalBitmap and mPressedBitmap, those of the opposite state in
 * mOtherUpBitmap and mOtherDownBitmap, so each change of mChecked must swap both pairs exactly
 * once.
 */
#include "UIRadioButton.h"

#include "GEBitmap.h"
#include "UIScaledFace.h"
#include "UIForm.h"
#include "UIManager.h"
#include "UITextLabel.h"

namespace {

GEBitmap* Image(const UIForm* form, const unsigned long image)
{
    return UIScaledFace::SharedImage(form, image);
}

// Unless the face scales, a side of 20 or less is set to 19 from its first edge, which is 20
// pixels with inclusive edges: left 100 and right 110 become 100 and 119.
GERectangle RadioRectangle(const GERectangle& rectangle, const bool scale)
{
    GERectangle r = rectangle;
    if (scale)
        return r;
    if (r.right - r.left <= 20.0f)
        r.right = r.left + 19.0f;
    if (r.bottom - r.top <= 20.0f)
        r.bottom = r.top + 19.0f;
    return r;
}

void Take(GEBitmap* bitmap)
{
    if (bitmap != nullptr)
        bitmap->Reference();
}

void Put(GEBitmap*& slot, GEBitmap* const bitmap)
{
    // The new reference is taken before the old one is dropped, so putting the same bitmap in
    // again cannot release its last reference.
    Take(bitmap);
    if (slot != nullptr)
        slot->Dereference();
    slot = bitmap;
}

} // namespace

UIRadioButton::UIRadioButton(const unsigned long id, const UWideString& text, GEFont* const font,
                             const GERectangle& rectangle, UIForm* const form,
                             const unsigned long formIndex, const unsigned long borderThickness,
                             const bool pushLike, const bool checked, const bool scaleToControl)
    : UIButton(id, Image(form, kUIGridR1C0Image), nullptr, Image(form, kUIGridR1C1Image),
               RadioRectangle(rectangle, scaleToControl), form, formIndex, borderThickness),
      mOtherUpBitmap(Image(form, kUIRadioCheckedImage)),
      mOtherDownBitmap(Image(form, kUIRadioCheckedDownImage)), mChecked(checked),
      mPushLike(pushLike), mScaleToControl(scaleToControl)
{
    Take(mOtherUpBitmap);
    Take(mOtherDownBitmap);
    // Starts checked without firing a trigger or unchecking a neighbour, so whoever builds the
    // form must check no more than one button of a group.
    if (checked) {
        std::swap(mNormalBitmap, mOtherUpBitmap);
        std::swap(mPressedBitmap, mOtherDownBitmap);
        if (mPushLike)
            mButtonState = kUIButtonDown;
    }
    CenterBitmap(mRectangle.bottom - mRectangle.top);
    SetText(text, font);
}

UIRadioButton::~UIRadioButton()
{
    if (mOtherUpBitmap != nullptr)
        mOtherUpBitmap->Dereference();
    if (mOtherDownBitmap != nullptr)
        mOtherDownBitmap->Dereference();
}

// The label starts after the face: with left 10, height 30 and border 2 it starts at 42 when the
// face scales with the height, else at 32.
float UIRadioButton::LabelLeft() const
{
    const float border = GetLayoutBorder();
    return mScaleToControl ? mRectangle.left + (mRectangle.bottom - mRectangle.top) + border
                           : mRectangle.left + border + 20.0f;
}

GERectangle UIRadioButton::GetLabelRectangle() const
{
    const float border = GetLayoutBorder();
    return GERectangle::FromEdges(LabelLeft(), mRectangle.top + border, mRectangle.right - border,
                                  mRectangle.bottom - border);
}

void UIRadioButton::CenterBitmap(const float height)
{
    // Centres the 20-pixel face in a taller control: height 40 with border 2 gives (40 - 4) / 2 -
    // 10, so the face moves down by 8.
    if (height > 20.0f && !mScaleToControl)
        mBitmapOffset = GE2DPoint(0.0f, (height - 2.0f * GetLayoutBorder()) / 2.0f - 10.0f);
    else
        mBitmapOffset = GE2DPoint(0.0f, 0.0f);
}

void UIRadioButton::SetText(const UWideString& text, GEFont* const font)
{
    mLabel.SetText(text, font, static_cast<unsigned long>(mID), GetLabelRectangle(), mForm,
                   static_cast<unsigned long>(mFormIndex));
    SetDirty(true);
}

UIRadioButton* UIRadioButton::FindCheckedNeighbour() const
{
    if (mForm == nullptr)
        return nullptr;
    const auto radio = [this](const long slot) -> UIRadioButton* {
        UIControl* const control = mForm->GetControl(static_cast<unsigned long>(slot));
        if (control == nullptr || control->GetType() != kUIKindRadioButton)
            return nullptr;
        return dynamic_cast<UIRadioButton*>(control);
    };
    // The group ends at the first slot without a radio button. With radio buttons in slots 3 to 6
    // and 8 and a label in 7, the button in 5 looks at 4 and 3, then at 6, but not at 8.
    const long here = static_cast<long>(mFormIndex);
    for (long slot = here - 1; slot >= 0; --slot) {
        UIRadioButton* const button = radio(slot);
        if (button == nullptr)
            break;
        if (button->mChecked)
            return button;
    }
    const long count = static_cast<long>(mForm->GetControlCount());
    for (long slot = here + 1; slot < count; ++slot) {
        UIRadioButton* const button = radio(slot);
        if (button == nullptr)
            break;
        if (button->mChecked)
            return button;
    }
    return nullptr;
}

void UIRadioButton::RemoveOtherChecks()
{
    if (UIRadioButton* const other = FindCheckedNeighbour())
        other->UnCheck();
}

void UIRadioButton::SwapFaces()
{
    std::swap(mNormalBitmap, mOtherUpBitmap);
    std::swap(mPressedBitmap, mOtherDownBitmap);
    SetDirty(true);
}

void UIRadioButton::Check()
{
    if (mChecked)
        return;
    // The neighbour goes first, so neither button is checked while its unchecked trigger runs.
    // This button's own trigger fires last, when its state and faces are complete.
    RemoveOtherChecks();
    mChecked = true;
    SwapFaces();
    mRaised = 0;
    if (mPushLike)
        mButtonState = kUIButtonDown;
    FireTriggerEvent(kUITriggerChecked);
}

void UIRadioButton::UnCheck()
{
    if (!mChecked)
        return;
    mChecked = false;
    SwapFaces();
    if (mPushLike)
        mButtonState = kUIButtonNormal;
    mRaised = 1;
    FireTriggerEvent(kUITriggerUnchecked);
}

void UIRadioButton::ButtonUp()
{
    // Check comes first, so the checked trigger precedes what the base does on release. If the
    // button is already checked, Check does nothing and the base still runs.
    Check();
    UIButton::ButtonUp();
}

void UIRadioButton::MouseLButtonDown()
{
    if (mPushLike && mChecked)
        return;
    UIButton::MouseLButtonDown();
}

void UIRadioButton::MouseLButtonUp()
{
    if (mPushLike && mChecked && !mMousePressed)
        return;
    UIButton::MouseLButtonUp();
}

// The unchecked faces are in the base's slots while the button is unchecked and in the other pair
// while it is checked. The choice passes the slot itself, so Put replaces the pointer in place.
void UIRadioButton::SetUpUncheckedBitmap(GEBitmap* const bitmap)
{
    Put(mChecked ? mOtherUpBitmap : mNormalBitmap, bitmap);
}

void UIRadioButton::SetDownUncheckedBitmap(GEBitmap* const bitmap)
{
    Put(mChecked ? mOtherDownBitmap : mPressedBitmap, bitmap);
}

void UIRadioButton::SetUpCheckedBitmap(GEBitmap* const bitmap)
{
    Put(mChecked ? mNormalBitmap : mOtherUpBitmap, bitmap);
}

void UIRadioButton::SetDownCheckedBitmap(GEBitmap* const bitmap)
{
    Put(mChecked ? mPressedBitmap : mOtherDownBitmap, bitmap);
}

void UIRadioButton::ChangeFont(GEFont* const font)
{
    UIButton::ChangeFont(font);
    CenterBitmap(mRectangle.bottom - mRectangle.top);
    mLabel.ChangeFont(GetLabelRectangle(), font);
}

void UIRadioButton::SetLocation(const GE2DPoint& point)
{
    UIButton::SetLocation(point);
    mLabel.SetLocation(LabelLeft(), mRectangle.top + GetLayoutBorder());
}

void UIRadioButton::CopyData()
{
    if (mPushLike && mChecked)
        mRaised = 0;
    UIButton::CopyData();
    mLabel.CopyData();
}

void UIRadioButton::DrawPolygons()
{
    const float size = mScaleToControl ? mDrawnRectangle.bottom - mDrawnRectangle.top : 20.0f;
    {
        // The block destroys scaled before the label draws, which keeps its effect to the button's
        // own polygons.
        const UIScaledFace scaled(mCurrentBitmap, size);
        UIButton::DrawPolygons();
    }
    mLabel.DrawPolygons();
}

ESResult UIRadioButton::DrawTextA()
{
    UIButton::DrawTextA();
    return mLabel.DrawTextA();
}
