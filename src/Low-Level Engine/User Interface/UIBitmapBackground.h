// A background of one picture: the texture rectangle of its texture stretched over the
// background's rectangle, of which each redraw draws the visible part.
#pragma once

#include "UIBackground.h"

class UIBitmapBackground : public UITextureBackground
{
public:
    UIBitmapBackground(uint64_t backgroundID, const UString& textureName,
                       const GETextureDescription& description, const GERectangle& textureRectangle,
                       const UILayoutUtility& layout, UIForm* form, uint64_t drawPriority,
                       bool visible);
    ~UIBitmapBackground() override;

    void LoadBackground() override;
    void DrawBackground(const GERectangle& clip) override;
    void UnloadBackground() override;
    // Draws the part `visiblePart` of the picture that maps the texture rectangle onto
    // `destination`.
    virtual void DrawStrectchedBackground(const GERectangle& destination,
                                          const GERectangle& visiblePart);
    // Gives the bitmap another texture (the background takes its own reference), under the
    // form's background lock.
    void SetBitmapTexture(GETexture* texture);

    GETexture* GetTexture() const { return mTexture; }

protected:
    GEBitmap* mBitmap;
    GETexture* mTexture = nullptr;
};
