/*
 * Wraps an optional text label so that its owner can call it without checking whether a label
 * exists. CopyData decides whether the label is drawn, and both drawing methods follow that
 * decision until the next copy.
 */
#include "UIBoxLabel.h"

#include "UITextLabel.h"

UIBoxLabel::~UIBoxLabel()
{
    delete mLabel;
}

void UIBoxLabel::SetText(const UWideString& text, GEFont* const font, const unsigned long id,
                         const GERectangle& rectangle, UIForm* const form,
                         const unsigned long formIndex)
{
    if (text.GetLength() == 0) {
        // The label keeps its old text here; only the flag hides it from the next copy on.
        mHasText = false;
        return;
    }
    // Font, id, rectangle and form matter only when the label is made; an existing label ignores
    // them.
    if (mLabel != nullptr)
        mLabel->SetText(text, true);
    else
        mLabel = new UITextLabel(text, font, id, rectangle, form, 0, formIndex, 0);
    mHasText = true;
}

void UIBoxLabel::ChangeWidth(const float width)
{
    if (mLabel == nullptr)
        return;
    GERectangle label = mLabel->GetRectangle();
    label.right = label.left + width;
    mLabel->SetRectangle(label);
}

void UIBoxLabel::ChangeFont(const GERectangle& rectangle, GEFont* const font)
{
    if (mLabel == nullptr)
        return;
    mLabel->SetRectangle(rectangle);
    if (font != nullptr)
        mLabel->ChangeFont(font);
}

void UIBoxLabel::SetLocation(const float left, const float top)
{
    if (mLabel != nullptr)
        mLabel->SetLocation(GE2DPoint(left, top));
}

void UIBoxLabel::CopyData()
{
    // This includes the null check, so drawing can rely on the flag alone.
    mDrawLabel = mHasText && mLabel != nullptr;
    if (mDrawLabel)
        mLabel->CopyData();
}

void UIBoxLabel::DrawPolygons()
{
    if (mDrawLabel)
        mLabel->DrawPolygons();
}

ESResult UIBoxLabel::DrawTextA()
{
    return mDrawLabel ? mLabel->DrawTextA() : keseOK;
}
