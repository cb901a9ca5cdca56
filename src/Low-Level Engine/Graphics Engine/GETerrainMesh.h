// The map's terrain mesh, as far as the terrain tables meet it: the registered texture sets in a
// table indexed by texture-set index.
#pragma once

#include <memory>
#include <vector>

#include "GETextureSet.h"

class GETerrainMesh
{
public:
    // Takes ownership of the set; answers its texture-set index.
    long RegisterTextureSet(std::unique_ptr<GETextureSet> set)
    {
        mTextureSets.push_back(std::move(set));
        return static_cast<long>(mTextureSets.size()) - 1;
    }

    // The set at a texture-set index, null outside the table.
    GETextureSet* GetTextureSet(long index) const
    {
        if (index < 0 || static_cast<unsigned long>(index) >= mTextureSets.size())
            return nullptr;
        return mTextureSets[static_cast<unsigned long>(index)].get();
    }

private:
    std::vector<std::unique_ptr<GETextureSet>> mTextureSets;
};
