/*
 * Rescales a shared face bitmap for as long as a guard object lives, and creates or updates the
 * label of a state box.
 */
#include "UIFaceDrawing.h"

#include "GEBitmap.h"

UIScaledFace::UIScaledFace(GEBitmap* const face, const float size) : mFace(face)
{
    if (mFace == nullptr)
        return;
    mScaleX = mFace->mScaleX;
    mScaleY = mFace->mScaleY;
    // Multiplying by 0.05 divides by 20: size 30 gives 1.5 times the saved scale.
    mFace->mScaleX = mScaleX * size * 0.05f;
    mFace->mScaleY = mScaleY * size * 0.05f;
}

UIScaledFace::~UIScaledFace()
{
    if (mFace == nullptr)
        return;
    mFace->mScaleX = mScaleX;
    mFace->mScaleY = mScaleY;
}

UITextLabel* UISetBoxLabel(UITextLabel* const label, const UWideString& text, GEFont* const font,
                           const unsigned long id, const GERectangle& rectangle, UIForm* const form,
                           const unsigned long formIndex)
{
    // An existing label takes only the new text; font, rectangle and the other arguments are
    // ignored.
    if (label != nullptr) {
        label->SetText(text, true);
        return label;
    }
    return new UITextLabel(text, font, id, rectangle, form, 0, formIndex, 0);
}
