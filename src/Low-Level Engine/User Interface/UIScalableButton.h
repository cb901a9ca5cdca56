// A button whose face is drawn in three slices, a left cap, a stretched middle and a right cap, so
// that it fits any width. In a slicing rectangle left is the last column of the left cap, right
// the first column of the right cap less one, top and bottom the rows used.
#pragma once

#include "UIButton.h"

class UIScalableButton : public UIButton
{
public:
    UIScalableButton(unsigned long id, GEBitmap* normal, GEBitmap* focused, GEBitmap* pressed,
                     const GERectangle& normalSource, const GERectangle& focusedSource,
                     const GERectangle& pressedSource, const GERectangle& textRectangle,
                     const GERectangle& rectangle, UIForm* form, unsigned long formIndex);

    void CopyData() override;
    void DrawPolygons() override;

    const GERectangle& GetCurrentSource() const { return mCurrentSource; }

private:
    GERectangle mNormalSource;
    GERectangle mFocusedSource;
    GERectangle mPressedSource;
    GERectangle mCurrentSource;
};
