// Drawing a check box's or radio button's face at a size of its own: the shared face images are
// 20 pixels, so the face's scale is multiplied by size / 20 for the draw and put back after.
#pragma once

#include "UIButton.h"
#include "UITextLabel.h"
#include "UIForm.h"

class UIScaledFace
{
public:
    UIScaledFace(GEBitmap* face, float size);
    ~UIScaledFace();
    UIScaledFace(const UIScaledFace&) = delete;
    UIScaledFace& operator=(const UIScaledFace&) = delete;

private:
    GEBitmap* mFace;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
};

// The state boxes' label life: an existing label takes the text, else one is made (single line,
// no border) on `rectangle`. The copy on the graphics thread only reads the label.
UITextLabel* UISetBoxLabel(UITextLabel* label, const UWideString& text, GEFont* font,
                           unsigned long id, const GERectangle& rectangle, UIForm* form,
                           unsigned long formIndex);
