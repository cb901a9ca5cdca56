// The editor form's panel band below the game view, filled black wherever the form redraws it.
// The display keeps its picture between frames and the scene covers only the game view, so
// without it the controls of a page that was left stayed on screen under the next page's.
#pragma once

#include "GERectangle.h"
#include "UIBackground.h"

class VHSEPanelBackground : public UIBackground
{
public:
    // Adds itself to the form, which owns it; the band lies from `top` to the form's bottom.
    VHSEPanelBackground(UIForm* form, float top, float width, float height);
    void LoadBackground() override {}
    void UnloadBackground() override {}
    // The part of the redrawn area inside the band, in the form's design units.
    void DrawBackground(const GERectangle& clip) override;
    // The filled band: the panel's, or the whole form under a page that hides the world.
    void SetBand(const GERectangle& band) { mBand = band; }

private:
    // The band in design units, kept apart from the background's rectangle, which the form's
    // layout widens to the whole form.
    GERectangle mBand;
};
