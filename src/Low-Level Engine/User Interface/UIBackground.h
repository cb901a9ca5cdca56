// The pictures a form draws behind its controls. A background computes its screen rectangle from
// its layout when its form opens, loads its textures, draws the part of itself a redraw needs and
// releases its textures when the form closes. Changes of its rectangle, visibility or textures
// take the form's background lock, under which the graphics thread draws it.
#pragma once

#include <cstdint>

#include "GERectangle.h"
#include "GETextureManager.h"
#include "UILayoutUtility.h"
#include "UString.h"

class GEBitmap;
class GETexture;
class UIForm;

class UIBackground
{
public:
    // Adds itself to the form, which owns it.
    UIBackground(uint64_t backgroundID, const UILayoutUtility& layout, UIForm* form,
                 uint64_t drawPriority, bool visible);
    virtual ~UIBackground() = default;
    UIBackground(const UIBackground&) = delete;
    UIBackground& operator=(const UIBackground&) = delete;

    virtual void Close();
    virtual void Open();
    virtual void RelayoutBackground();
    virtual void LoadBackground() = 0;
    virtual void DrawBackground(const GERectangle& clip) = 0;
    virtual void UnloadBackground() = 0;

    void SetRectangle(const GERectangle& rectangle);
    void SetVisibility(bool visible);
    // The width the layout was designed for (a 4:3 share of a wide screen), else the width.
    float GetDesignedWidth() const;

    const GERectangle& GetRectangle() const { return mRectangle; }
    uint64_t GetBackgroundID() const { return mBackgroundID; }
    uint64_t GetDrawPriority() const { return mDrawPriority; }
    bool GetVisible() const { return mVisible; }
    UIForm* GetForm() const { return mForm; }

protected:
    // The screen of the form's manager from (0, 0), to (width, height) when exclusive.
    GERectangle ScreenRectangle(bool exclusive) const;
    // Redraws the controls over the area and marks it dirty, when the form is on top (or always).
    void RedrawArea(const GERectangle& area, bool onlyOnTop) const;

    UILayoutUtility mLayout;
    GERectangle mRectangle;
    uint64_t mBackgroundID;
    uint64_t mDrawPriority;
    UIForm* mForm;
    bool mVisible;
};

// A background drawn from one texture file.
class UITextureBackground : public UIBackground
{
public:
    UITextureBackground(uint64_t backgroundID, const UString& textureName,
                        const GETextureDescription& description,
                        const GERectangle& textureRectangle, const UILayoutUtility& layout,
                        UIForm* form, uint64_t drawPriority, bool visible)
        : UIBackground(backgroundID, layout, form, drawPriority, visible),
          mTextureRectangle(textureRectangle), mTextureName(textureName),
          mTextureDescription(description)
    {}

    const GERectangle& GetTextureRectangle() const { return mTextureRectangle; }

protected:
    // The texture of `name` through the form's texture manager (one reference), or null.
    GETexture* LoadTexture(const UString& name) const;

    GERectangle mTextureRectangle;
    UString mTextureName;
    GETextureDescription mTextureDescription;
};

// The stage modes of an interface picture: alpha and colour mode 2, linear filters, a mip-map
// bias of -0.75, clamped addressing.
void UISetBackgroundStageModes(GETexture* texture);
// Draws the part `visible` of `bitmap`'s texture mapping `source` (texture pixels) onto
// `destination` (screen pixels), placed at `visible`'s top left, on the form's screen; an opacity
// below 0 leaves the bitmap's own.
void UIDrawBitmapPart(UIForm* form, GEBitmap* bitmap, const GERectangle& destination,
                      const GERectangle& visible, const GERectangle& source, float opacity);

// The file of grid cell (row, column), both counted from 1: the name without its extension, then
// "_row_column", then the extension.
UString UIGridFileName(const UString& name, unsigned long row, unsigned long column);
// Draws the cells of a grid of `columns` x `rows` bitmaps (row-major) whose picture starts at
// `origin`, each cell `cellWidth` x `cellHeight` on screen, where they meet `clip`; each cell's
// texture is mapped whole (0, 0, its width, its height). An opacity below 0 leaves the bitmaps'.
void UIDrawBackgroundGrid(UIForm* form, GEBitmap* const* bitmaps, GETexture* const* textures,
                          unsigned long columns, unsigned long rows, const GE2DPoint& origin,
                          float cellWidth, float cellHeight, const GERectangle& clip,
                          float opacity);
