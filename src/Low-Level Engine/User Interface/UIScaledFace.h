// A check box's or radio button's face drawn at a size of its own: the shared face images are
// 20 pixels, so for the life of the object the face's scale is multiplied by size / 20, and put
// back after.
#pragma once

class GEBitmap;
class UIForm;

class UIScaledFace
{
public:
    UIScaledFace(GEBitmap* face, float size);
    ~UIScaledFace();
    UIScaledFace(const UIScaledFace&) = delete;
    UIScaledFace& operator=(const UIScaledFace&) = delete;

    // The shared control image of the form's manager, null without one.
    static GEBitmap* SharedImage(const UIForm* form, unsigned long image);

private:
    GEBitmap* mFace;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
};
