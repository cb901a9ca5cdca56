// Anchoring of interface layouts to the window: the scales of menus and of the in-game display,
// and the conversion of a fraction of the 4:3 design height to a pixel row of the window.
#pragma once

class UIAnchor
{
public:
    static void SetScale(float menu, float hud)
    {
        sMenuScale = menu;
        sHudScale = hud;
    }
    // The pixel row at that fraction of the window's height (the width does not move rows).
    static float GetVerticalPoint(float fraction, long width, long height)
    {
        (void)width;
        return fraction * static_cast<float>(height);
    }

    static inline float sMenuScale = 1.0f;
    static inline float sHudScale = 1.0f;
};
