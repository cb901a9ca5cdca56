// A picture repeated left to right in one row as high as the background.
#pragma once

#include "UITiledBackground.h"

class UILRTiledBackground : public UITiledBackground
{
public:
    using UITiledBackground::UITiledBackground;

    void DrawBackground(const GERectangle& clip) override;
};
