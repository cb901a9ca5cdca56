// The areas of the map analysis that the continent manager keeps in its tables: continents, hills,
// path areas, forests and choke points. A continent also knows its shore, the ids of the areas on
// it, the group ids its path areas carry and the continents it touches.
#pragma once

#include <cstdint>
#include <vector>

#include "VHAIArea.h"

// Continent kinds.
constexpr uint8_t kVHContinentLand = 1;
constexpr uint8_t kVHContinentWater = 2;
constexpr uint8_t kVHContinentCliffs = 3;
constexpr uint8_t kVHContinentSpace = 4;
constexpr uint8_t kVHContinentBorder = 5;

// The base of every object that can be a node of a graph search.
class AStarGraphableObjectBase
{
public:
    virtual ~AStarGraphableObjectBase() = default;
};

class VHAIPathArea;

class VHAIContinent : public VHAIArea, public AStarGraphableObjectBase
{
public:
    VHAIContinent() : VHAIArea(kVHAIAreaContinent) {}

    // Between two continents only this one's shore tiles and the other's hull are compared.
    bool GetClosestPoints(VHAIArea* other, U2DPoint<long>& here, U2DPoint<long>& there) override;
    // The shore tiles next to continent id (every shore tile for 0), last to first; appended.
    virtual void GetShoreNextTo(uint16_t id, std::vector<U2DPoint<long>>& out);
    virtual void GetShoreInRegion(uint16_t group, std::vector<U2DPoint<long>>& out);
    virtual void GetShoreInRegion(uint16_t group, std::vector<U2DPoint<long>>& out, long type);
    // The shore tiles whose group (of type 3 for type 3, else type 1) is one of groups; out is
    // replaced. An empty list or one holding 0 gives the whole shore.
    virtual void GetShoreInRegions(const std::vector<uint16_t>& groups,
                                   std::vector<U2DPoint<long>>& out);
    virtual void GetShoreInRegions(const std::vector<uint16_t>& groups,
                                   std::vector<U2DPoint<long>>& out, long type);

    void AddPathAreaID(uint16_t id);
    void RemovePathAreaID(uint16_t id);
    void SortTiles(bool unique);
    // The path area of the continent's list (last to first) that contains p.
    VHAIPathArea* GetPathAreaAt(const U2DPoint<long>& p) const;

    std::vector<U2DPoint<long>> mShoreTiles;
    std::vector<int64_t> mChokePointIDs;
    std::vector<uint16_t> mForestIDs;
    std::vector<uint16_t> mPathAreaIDs;
    std::vector<uint16_t> mHillIDs;
    // Group ids of types 1, 2, 3 and 4.
    std::vector<uint16_t> mGroupIDs[4];
    std::vector<VHAIContinent*> mNeighbours;
    uint8_t mContinentKind = 0;
    uint16_t mContinentID = 0;
};

class VHAIHill : public VHAIArea
{
public:
    VHAIHill() : VHAIArea(kVHAIAreaHill) {}

    uint16_t mContinentID = 0;
    uint16_t mHillID = 0;
};

// A connected piece of tiles of one tile kind on one continent. Its four group ids number the
// connectivity of the map for the four group types.
class VHAIPathArea : public VHAIArea
{
public:
    VHAIPathArea() : VHAIArea(kVHAIAreaPathArea) {}

    // The group id of a type (1 to 4), 0 for any other type.
    uint16_t GetGroupID(long type) const
    {
        switch (type) {
        case 4: return mGroupIDs[0];
        case 1: return mGroupIDs[1];
        case 2: return mGroupIDs[2];
        case 3: return mGroupIDs[3];
        default: return 0;
        }
    }
    void SetGroupID(long type, uint16_t id)
    {
        switch (type) {
        case 4: mGroupIDs[0] = id; break;
        case 1: mGroupIDs[1] = id; break;
        case 2: mGroupIDs[2] = id; break;
        case 3: mGroupIDs[3] = id; break;
        default: break;
        }
    }

    uint16_t mPathAreaID = 0;
    int64_t mPathAreaType = 0;
    // The unit id of the building whose tiles the area holds (tile kind 12), else -1.
    int64_t mWallID = -1;
    // The tile kind of its tiles (VHAIGetTileKind).
    int64_t mTileKind = 0;
    // Group ids of types 4, 1, 2 and 3.
    uint16_t mGroupIDs[4] = {};
    uint16_t mContinentID = 0;

    // Inserts a path sector's id unless present, keeping the ids ascending.
    void AddSectorID(uint16_t id) { VHAIInsertSortedID(mSectorIDs, id); }
    // The path sectors that list this path area, ascending.
    std::vector<uint16_t> mSectorIDs;
};

class VHAIChokePoint : public VHAIArea
{
public:
    VHAIChokePoint() : VHAIArea(kVHAIAreaChokePoint) {}

    // Appends the serials (area ids of the blocking areas around it) in their order.
    void AddAreaSerials(const std::vector<uint64_t>& serials)
    {
        mAreaSerials.insert(mAreaSerials.end(), serials.begin(), serials.end());
    }

    std::vector<uint64_t> mAreaSerials;
    int64_t mChokePointID = 0;
    uint16_t mContinentID = 0;
};

class VHAIForest : public VHAIArea
{
public:
    VHAIForest() : VHAIArea(kVHAIAreaForest) {}

    // Grows up to `count` trees of the regrowing class on forest tiles within `radius` tiles of a
    // forest tile, drawing the spots from the simulation's generator; false (nothing grown) when
    // the tile is not in the forest.
    virtual bool RegrowTrees(const U2DPoint<long>& tile, long radius, long count);

    // Removes a tile and, for a tree on it, lowers the count of the tree's resource kind.
    bool RemoveTile(const U2DPoint<long>& p) override;
    // The resource kind becomes the highest kind (1 to 3) with trees; unchanged without trees.
    void UpdateResourceKind()
    {
        for (long kind = 1; kind <= 3; ++kind) {
            if (mTreeCounts[kind - 1] >= 1)
                mKind = kind;
        }
    }

    uint16_t mForestID = 0;
    uint16_t mContinentID = 0;
    // The resource kind: 0 none, else 1 to 3.
    long mKind = 0;
    long mTreeCount = 0;
    // Trees of resource kinds 1, 2 and 3.
    int64_t mTreeCounts[3] = {};
    // Game time (ms) from which the forest may regrow again.
    int64_t mNextRegrowthTime = 0;
};
