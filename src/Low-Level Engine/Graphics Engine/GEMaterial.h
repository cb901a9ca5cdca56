// One material of a model: the colour and opacity its polygons are drawn with, a texture per
// screen of the rasterizer, the range of the model's vertices it owns and, for every level of
// detail, the range of polygons it draws. The polygons' vertex indices are relative to the first
// vertex.
#pragma once

#include <vector>

#include "GEColor.h"
#include "UReferenceCounter.h"
#include "UString.h"

class GETexture;

class GEMaterial : public UReferenceCounter
{
public:
    // textureSlots: the active rasterizer's screen count plus one; levels: the model's level count.
    // The per-level ranges and the vertex range are 0 until the model fills them.
    GEMaterial(unsigned long textureSlots, unsigned long levels);
    ~GEMaterial() override;
    GEMaterial(const GEMaterial&) = delete;
    GEMaterial& operator=(const GEMaterial&) = delete;

    // Takes a reference of the new texture before it gives back the old one, so that setting the
    // texture a slot already holds keeps it alive. Slots outside the array are ignored.
    void SetTexture(GETexture* texture, unsigned long slot);
    GETexture* GetTexture(unsigned long slot) const
    {
        return slot < mTextures.size() ? mTextures[slot] : nullptr;
    }

    // A byte estimate: the name's capacity + 8 per texture slot + 16 per level + 120.
    unsigned long SizeOf() const;

    unsigned long GetTextureSlotCount() const
    {
        return static_cast<unsigned long>(mTextures.size());
    }
    unsigned long GetLevelCount() const
    {
        return static_cast<unsigned long>(mFirstPolygons.size());
    }

    UString mName;
    GEColor mColor{1.0f, 1.0f, 1.0f};
    std::vector<GETexture*> mTextures;
    std::vector<unsigned long> mFirstPolygons;
    std::vector<unsigned long> mPolygonCounts;
    unsigned long mFirstVertex = 0;
    unsigned long mVertexCount = 0;
    unsigned long mTextureIndex = 0;
    float mOpacity = 1.0f;
};
