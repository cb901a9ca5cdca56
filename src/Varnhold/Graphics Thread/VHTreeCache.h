// The per-tile cache of the tree-like objects: one record per tile of the map, holding the ground
// height under the tree and the view sphere and transformation last computed for it, so that a
// forest costs a lookup per tree while the camera does not turn. The cache starts again empty when
// the terrain mesh, its change count or the map's side changes.
#pragma once

#include <cstdint>
#include <vector>

#include "VHRenderLists.h"

class GETerrainMesh;

class VHTreeCache
{
public:
    // The record of the tile (x, y) for the unit, made or reset for it; null for a tile outside
    // the side x side tiles of the map. `height` gives the ground height when the record is made
    // or reset (it is asked for nothing else).
    template <class Height>
    VHTreeRecord* GetRecord(const GETerrainMesh* mesh, unsigned long serial, long side,
                            const void* unit, long x, long y, Height height)
    {
        bool fresh = false;
        VHTreeRecord* const record = Find(mesh, serial, side, unit, x, y, fresh);
        if (fresh)
            record->mHeight = height();
        return record;
    }
    VHTreeRecord* GetRecord(const GETerrainMesh* mesh, unsigned long serial, long side,
                            const void* unit, long x, long y, float height)
    {
        return GetRecord(mesh, serial, side, unit, x, y, [height]() { return height; });
    }
    // Slots of the cache (side x side once a record was asked for).
    size_t GetSlotCount() const { return mSlots.size(); }
    void Clear();

private:
    // The record, and whether it was made or reset (its height is then to be set).
    VHTreeRecord* Find(const GETerrainMesh* mesh, unsigned long serial, long side, const void* unit,
                       long x, long y, bool& fresh);

    std::vector<VHTreeRecord> mTrees;
    // Per tile, 1 + the index of its record, 0 when none.
    std::vector<uint32_t> mSlots;
    const GETerrainMesh* mMesh = nullptr;
    unsigned long mSerial = 0;
    long mSide = 0;
};

extern VHTreeCache sTrees;
