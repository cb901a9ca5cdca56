// A 24 x 24 button showing one of the 16 player colours: a left release steps to the next colour,
// a right release to the one before, wrapping at both ends.
#pragma once

#include <cstdint>

#include "GE2DPoint.h"
#include "UIButton.h"

class VHUIBColor : public UIButton
{
public:
    static constexpr int64_t kColorCount = 16;

    VHUIBColor(int64_t colorIndex, unsigned long id, const GE2DPoint& topLeft, UIForm* form,
               unsigned long formIndex);

    // -1 becomes the last colour and an index past the last the first; the background takes the
    // player colour of the index.
    void SetColor(int64_t colorIndex);
    int64_t GetColor() const { return mColorIndex; }

    void MouseLButtonUp() override;
    void MouseRButtonDown() override;
    void MouseRButtonUp() override;

private:
    int64_t mColorIndex = 0;
};
