/*
 * Changes the scale of a face in the constructor and restores it in the destructor, so the face
 * must be drawn while the object lives; a null face makes both do nothing.
 */
#include "UIScaledFace.h"

#include "GEBitmap.h"
#include "UIForm.h"
#include "UIManager.h"

UIScaledFace::UIScaledFace(GEBitmap* const face, const float size) : mFace(face)
{
    if (mFace == nullptr)
        return;
    mScaleX = mFace->mScaleX;
    mScaleY = mFace->mScaleY;
    // A size of 30 multiplies by 1.5.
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

GEBitmap* UIScaledFace::SharedImage(const UIForm* const form, const unsigned long image)
{
    const UIManager* const manager = form != nullptr ? form->GetManager() : nullptr;
    return manager != nullptr ? manager->GetControlImage(image) : nullptr;
}
