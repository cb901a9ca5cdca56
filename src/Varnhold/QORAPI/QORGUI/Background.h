// How a control fills the area behind its content: a fill colour, an outline colour, an image
// tiled (following the scroll position or fixed) or stretched, or a whole component painted as
// the background. A plain value, copied by assignment.
#pragma once

#include "Component.h"
#include "Image.h"

#include <cstdint>

namespace QORAPI {

class Graphics;

class Background
{
public:
    // Fills with the scheme's Back colour, no outline.
    Background();
    explicit Background(Image* image);
    Background(int color, int borderColor);
    explicit Background(Component* component);

    // Colours none, scrolling tiles, no stretch; the image and component stay.
    void Init();
    void SetColor(int color) { mColor = color; }
    void Paint(Graphics& g, int x, int y, int width, int height, int scrollX, int scrollY);

    SmartPtr<Image> mImage;
    int32_t mColor = -1;
    int32_t mBorderColor = -1;
    bool mScrolls = true;
    bool mStretch = false;
    SmartPtr<Component> mComponent;
};

} // namespace QORAPI
