/*
 * Draws what lies behind the editor form's controls: a black fill, then the panel picture or the
 * full-window picture over it. Loading takes references to both pictures and unloading gives them
 * back, while drawing works with whatever was loaded, so a missing picture leaves black. The band
 * set from outside decides which picture applies, by comparing its top with the top given at
 * construction. The two free functions load and draw one stretched picture and need no background
 * object. Rectangles here hold inclusive edges, so a width is right - left + 1.
 */
#include "VHSEPanelBackground.h"

#include <algorithm>

#include "GEBitmap.h"
#include "GEColor.h"
#include "GERasterizer.h"
#include "GERhombus.h"
#include "GETexture.h"
#include "GETextureManager.h"
#include "GEVertexArray.h"
#include "UIAnchor.h"
#include "UIForm.h"
#include "UIFullBackground.h"
#include "UILayoutUtility.h"
#include "UIManager.h"

namespace {

// The design surface and the grid of the full-window picture.
constexpr unsigned long kDesignWidth = 800;
constexpr unsigned long kDesignHeight = 600;
constexpr unsigned long kFullColumns = 4;
constexpr unsigned long kFullRows = 3;
// The panel picture's source: its 256 x 256 pixels, stretched over the band.
const GERectangle kPanelSource = GERectangle::FromEdges(0.0f, 0.0f, 255.0f, 255.0f);

// Prefers the texture manager of the form's own UI manager and falls back to the global one, so
// the result is null only when neither exists.
GETextureManager* TexturesOf(const UIForm* form)
{
    const UIManager* const manager = form != nullptr ? form->GetManager() : nullptr;
    return manager != nullptr && manager->GetTextureManager() != nullptr
               ? manager->GetTextureManager()
               : gTextureManager;
}

} // namespace

GETexture* VHSELoadPagePicture(const UIForm* form, const char* name, GEBitmap*& bitmap)
{
    // Cleared before any early return, so that a caller does not read a stale bitmap after a
    // failed load.
    bitmap = nullptr;
    GETextureManager* const textures = TexturesOf(form);
    if (textures == nullptr)
        return nullptr;
    GETextureDescription description;
    description.mVolatility = 1;
    description.mBitDepth = gTexturePixelDepth;
    GETexture* const texture = textures->LoadTexture(name, description);
    if (texture == nullptr)
        return nullptr;
    const unsigned long every = kgeAllStages;
    texture->SetFrame(0);
    texture->SetStageAlphaMode(1, every);
    texture->SetStageColorMode(1, every);
    texture->SetStageMinFilterMode(0, every);
    texture->SetStageMagFilterMode(0, every);
    texture->SetStageMipFilterMode(0, every);
    texture->SetStageMipMapBias(-1.0f, every);
    texture->SetStageTextureAddressingMode(2, every);
    // A form without a manager still gets its bitmap, made for screen 0.
    const UIManager* const manager = form != nullptr ? form->GetManager() : nullptr;
    bitmap = new GEBitmap();
    bitmap->SetTexture(texture, manager != nullptr ? manager->GetScreen() : 0);
    return texture;
}

void VHSEDrawPagePicture(UIForm* form, GEBitmap* bitmap, const GERectangle& place,
                         const GERectangle& clip, const unsigned long anchor)
{
    // The overlap of clip and place. Where they do not meet, an edge pair crosses over: clip 0 to
    // 99 against place 200 to 299 gives left 200 and right 99, and the test below returns before
    // the mapping begins. Equal edges still draw, being one unit wide.
    const GERectangle part = GERectangle::FromEdges(
        std::max(clip.left, place.left), std::max(clip.top, place.top),
        std::min(clip.right, place.right), std::min(clip.bottom, place.bottom));
    if (form == nullptr || bitmap == nullptr || part.right < part.left || part.bottom < part.top)
        return;
    UIAnchor::BeginMapping(form, anchor);
    UIDrawBitmapPart(form, bitmap, place, part, kPanelSource, 1.0f);
    UIAnchor::EndMapping();
}

VHSEPanelBackground::VHSEPanelBackground(UIForm* form, const float top, const float width,
                                         const float height)
    : UIBackground(0, UILayoutUtility(), form, 0, true),
      mBand(GERectangle::FromEdges(0.0f, top, width - 1.0f, height - 1.0f)), mTop(top)
{
    SetRectangle(mBand);
}

VHSEPanelBackground::~VHSEPanelBackground()
{
    UnloadBackground();
}

void VHSEPanelBackground::LoadBackground()
{
    // A second load without an unload between would otherwise overwrite the pointers and lose the
    // references they hold.
    UnloadBackground();
    UIForm* const form = GetForm();
    if (TexturesOf(form) == nullptr)
        return;
    mPanelTexture = VHSELoadPagePicture(form, "textures\\scenpart", mPanelBitmap);
    GETextureDescription description;
    description.mVolatility = 1;
    description.mBitDepth = gTexturePixelDepth;
    mFull = std::make_unique<UIFullBackground>("textures\\Scenfull", kFullColumns, kFullRows, form,
                                               kDesignWidth, kDesignHeight);
    mFull->LoadBackground(description);
}

void VHSEPanelBackground::UnloadBackground()
{
    // The bitmap and the texture are separate references, so both are given back. Nulling the
    // pointers makes a repeated call harmless, which matters because a reload and the destructor
    // also come through here.
    if (mPanelBitmap != nullptr)
        mPanelBitmap->Dereference();
    mPanelBitmap = nullptr;
    if (mPanelTexture != nullptr)
        mPanelTexture->Dereference();
    mPanelTexture = nullptr;
    mFull.reset();
}

bool VHSEPanelBackground::IsWholeForm() const
{
    // With a panel top of 450, a band set to start at 0 is the whole form, while one starting at
    // 450 is the panel.
    return mBand.top < mTop;
}

bool VHSEPanelBackground::HasFullPicture() const
{
    // Cell (0, 0) stands for the whole grid; the other cells are not looked at.
    return mFull != nullptr && mFull->GetTexture(0, 0) != nullptr;
}

void VHSEPanelBackground::Fill(const GERectangle& part) const
{
    UIForm* const form = GetForm();
    UIManager* const manager = form != nullptr ? form->GetManager() : nullptr;
    GERasterizer* const rasterizer = manager != nullptr ? manager->GetRasterizer() : nullptr;
    if (rasterizer == nullptr)
        return;
    GERhombus fill;
    // Half a unit on each side turns inclusive edges into the area they cover: 0 to 799 becomes
    // -0.5 to 799.5, which is 800 wide.
    fill.mBounds = GERectangle::FromEdges(part.left - 0.5f, part.top - 0.5f, part.right + 0.5f,
                                          part.bottom + 0.5f);
    fill.ComputeRotation();
    GEVertexArray* const vertices = fill.GetVertices();
    for (unsigned long corner = 0; corner < 4; ++corner) {
        vertices->SetColor(GEColor{0.0f, 0.0f, 0.0f}, corner);
        vertices->SetOpacity(1.0f, corner);
    }
    UIAnchor::BeginMapping(form, 1);
    rasterizer->Draw(&fill, manager->GetScreen());
    UIAnchor::EndMapping();
}

void VHSEPanelBackground::DrawBackground(const GERectangle& clip)
{
    UIForm* const form = GetForm();
    const GERectangle& band = mBand;
    const GERectangle part = GERectangle::FromEdges(
        std::max(clip.left, band.left), std::max(clip.top, band.top),
        std::min(clip.right, band.right), std::min(clip.bottom, band.bottom));
    if (form == nullptr || part.right < part.left || part.bottom < part.top)
        return;
    // Black first: a picture may leave parts uncovered (a missing cell, a transparent pixel).
    Fill(part);
    if (IsWholeForm()) {
        if (!HasFullPicture())
            return;
        // The full picture lays its cells out in the window's pixels.
        const float x = static_cast<float>(form->GetScreenWidth()) / kDesignWidth;
        const float y = static_cast<float>(form->GetScreenHeight()) / kDesignHeight;
        // The right and bottom edges are scaled as exclusive edges and then made inclusive again.
        // In a window 1600 pixels wide x is 2, so a right edge of 799 becomes 800 * 2 - 1 = 1599,
        // the last column; scaling 799 directly would give 1598.
        mFull->DrawBackground(GERectangle::FromEdges(part.left * x, part.top * y,
                                                     (part.right + 1.0f) * x - 1.0f,
                                                     (part.bottom + 1.0f) * y - 1.0f));
        return;
    }
    VHSEDrawPagePicture(form, mPanelBitmap, band, part, 1);
}
