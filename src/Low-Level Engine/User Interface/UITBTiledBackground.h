// A picture repeated top to bottom in one column as wide as the background.
#pragma once

#include "UITiledBackground.h"

class UITBTiledBackground : public UITiledBackground
{
public:
    using UITiledBackground::UITiledBackground;

    void DrawBackground(const GERectangle& clip) override;
};
