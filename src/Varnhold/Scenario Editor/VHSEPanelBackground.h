// The editor form's panel band below the game view: the panel's picture ("textures\scenpart")
// stretched over the band, or, under a page that hides the world, the full-window picture
// ("textures\Scenfull", a grid of 4 x 3 cells over the 800 x 600 design); black wherever a picture
// is missing. The display keeps its picture between frames and the scene covers only the game
// view, so without it the controls of a page that was left stayed on screen under the next
// page's.
#pragma once

#include <memory>

#include "GERectangle.h"
#include "UIBackground.h"

class GEBitmap;
class GETexture;
class UIFullBackground;

// A 256 x 256 picture of the editor's pages, loaded through the form's texture manager with the
// pages' filtering (one reference each for the caller in the texture and `bitmap`); null, and
// `bitmap` null, when the picture or the texture manager is missing.
GETexture* VHSELoadPagePicture(const UIForm* form, const char* name, GEBitmap*& bitmap);
// Draws the whole picture stretched over `place` (design units), the part inside `clip` only,
// under the form's mapping of the anchor.
void VHSEDrawPagePicture(UIForm* form, GEBitmap* bitmap, const GERectangle& place,
                         const GERectangle& clip, unsigned long anchor);

class VHSEPanelBackground : public UIBackground
{
public:
    // Adds itself to the form, which owns it; the band lies from `top` to the form's bottom.
    VHSEPanelBackground(UIForm* form, float top, float width, float height);
    ~VHSEPanelBackground() override;
    VHSEPanelBackground(const VHSEPanelBackground&) = delete;
    VHSEPanelBackground& operator=(const VHSEPanelBackground&) = delete;

    // Loads both pictures as the form opens and lets them go as it closes.
    void LoadBackground() override;
    void UnloadBackground() override;
    // The part of the redrawn area inside the band, in the form's design units.
    void DrawBackground(const GERectangle& clip) override;
    // The filled band: the panel's, or the whole form under a page that hides the world.
    void SetBand(const GERectangle& band) { mBand = band; }
    // Whether the band is the whole form (a page that hides the world).
    bool IsWholeForm() const;
    // Whether each picture was found.
    bool HasPanelPicture() const { return mPanelTexture != nullptr; }
    bool HasFullPicture() const;

private:
    void Fill(const GERectangle& part) const;

    // The band in design units, kept apart from the background's rectangle, which the form's
    // layout widens to the whole form.
    GERectangle mBand;
    float mTop;
    GETexture* mPanelTexture = nullptr;
    GEBitmap* mPanelBitmap = nullptr;
    std::unique_ptr<UIFullBackground> mFull;
};
