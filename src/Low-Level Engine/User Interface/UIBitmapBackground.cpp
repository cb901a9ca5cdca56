/*
 * Loads a texture by name, hangs it on a bitmap made once in the constructor, and draws the part
 * of it that a redraw uncovers. Loading and unloading both go through SetBitmapTexture, which
 * keeps mTexture and the bitmap in step.
 */
#include "UIBitmapBackground.h"

#include "GEBitmap.h"
#include "GETexture.h"
#include "TSCriticalSection.h"
#include "UIManager.h"

UIBitmapBackground::UIBitmapBackground(const uint64_t backgroundID, const UString& textureName,
                                       const GETextureDescription& description,
                                       const GERectangle& textureRectangle,
                                       const UILayoutUtility& layout, UIForm* const form,
                                       const uint64_t drawPriority, const bool visible)
    : UITextureBackground(backgroundID, textureName, description, textureRectangle, layout, form,
                          drawPriority, visible),
      mBitmap(new GEBitmap())
{}

UIBitmapBackground::~UIBitmapBackground()
{
    // This needs the form for its lock and writes to mBitmap, so it must run while the form exists
    // and before the bitmap is let go.
    UnloadBackground();
    mBitmap->Dereference();
}

void UIBitmapBackground::LoadBackground()
{
    if (mTextureName.IsEmpty())
        return;
    GETexture* const texture = LoadTexture(mTextureName);
    if (texture == nullptr)
        return;
    UISetBackgroundStageModes(texture);
    SetBitmapTexture(texture);
    // SetBitmapTexture took its own reference, so the one from loading is given up and mTexture's
    // remains.
    texture->Dereference();
}

void UIBitmapBackground::UnloadBackground()
{
    SetBitmapTexture(nullptr);
}

void UIBitmapBackground::SetBitmapTexture(GETexture* const texture)
{
    // The lock spans both changes, so a holder of the same lock can't find mTexture replaced and
    // the bitmap still on the old texture.
    TSCriticalSectionLock lock(mForm->GetBackgroundLock());
    if (texture != nullptr)
        texture->Reference();
    if (mTexture != nullptr)
        mTexture->Dereference();
    mTexture = texture;
    const UIManager* const manager = mForm->GetManager();
    mBitmap->SetTexture(texture, manager != nullptr ? manager->GetScreen() : 0);
}

void UIBitmapBackground::DrawBackground(const GERectangle& clip)
{
    GERectangle visible;
    if (clip.And(mRectangle, visible))
        DrawStrectchedBackground(mRectangle, visible);
}

void UIBitmapBackground::DrawStrectchedBackground(const GERectangle& destination,
                                                  const GERectangle& visiblePart)
{
    if (mTexture == nullptr)
        return;
    // The whole rectangle goes along with the visible part, so a partial redraw keeps the
    // picture's full-size mapping.
    UIDrawBitmapPart(mForm, mBitmap, destination, visiblePart, mTextureRectangle, -1.0f);
}
