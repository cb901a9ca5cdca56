/*
 * Holds one counted texture reference per screen in an array whose size is fixed at construction,
 * so screens added later get no slot.
 */
#include "GETextureSlots.h"

#include "GERasterizer.h"
#include "GETexture.h"

GETextureSlots::GETextureSlots()
{
    const GERasterizer* const rasterizer = GERasterizer::sActiveRasterizer;
    mCount = rasterizer != nullptr ? rasterizer->GetScreenCount() : 0;
    // The trailing brackets set every slot to null, which Set and the destructor rely on when they
    // test for an old texture.
    if (mCount > 0)
        mTextures = new GETexture*[mCount]();
}

GETextureSlots::~GETextureSlots()
{
    for (unsigned long screen = 0; screen < mCount; ++screen)
        if (mTextures[screen] != nullptr)
            mTextures[screen]->Dereference();
    delete[] mTextures;
}

void GETextureSlots::Set(GETexture* const texture, const unsigned long screen)
{
    if (screen >= mCount)
        return;
    // The new reference first, so that setting the slot's own texture again never lets it go.
    if (texture != nullptr)
        texture->Reference();
    if (mTextures[screen] != nullptr)
        mTextures[screen]->Dereference();
    mTextures[screen] = texture;
}
