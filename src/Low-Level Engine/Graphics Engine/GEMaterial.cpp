/*
 * Keeps a material's textures alive by counted references: filling a slot takes one, and replacing
 * the texture or destroying the material gives it back.
 */
#include "GEMaterial.h"

#include "GETexture.h"

GEMaterial::GEMaterial(const unsigned long textureSlots, const unsigned long levels)
    : mTextures(textureSlots, nullptr), mFirstPolygons(levels, 0), mPolygonCounts(levels, 0)
{}

GEMaterial::~GEMaterial()
{
    for (GETexture* texture : mTextures)
        if (texture != nullptr)
            texture->Dereference();
}

void GEMaterial::SetTexture(GETexture* const texture, const unsigned long slot)
{
    if (slot >= mTextures.size())
        return;
    if (texture != nullptr)
        texture->Reference();
    GETexture* const old = mTextures[slot];
    mTextures[slot] = texture;
    if (old != nullptr)
        old->Dereference();
}

unsigned long GEMaterial::SizeOf() const
{
    // 16 a level covers both range arrays, 8 bytes an entry. A name allocation of 16, 2 slots and
    // 3 levels give 16 + 16 + 48 + 120 = 200.
    return static_cast<unsigned long>(mName.GetAllocation() + 8 * mTextures.size() +
                                      16 * mFirstPolygons.size() + 120);
}
