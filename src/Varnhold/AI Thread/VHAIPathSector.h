// The nodes of the route graph: the map is cut into square path sectors, and each sector into
// path sub-sectors, connected pieces of tiles of one kind. Sub-sectors know their neighbours and,
// where they touch through walls, gates and similar pieces, the links between them. The map
// analysis builds and repairs them; the continent manager owns the sectors, the sectors own their
// sub-sectors.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "U2DPoint.h"
#include "U2DSparseArrayPointContainer.h"
#include "VHAIContinent.h"

class VHComplexUnit;
class VHMap;
class VHUnit;
struct VHCPASGFlags;

// The sector grid.
class VHAIPathSectorRegionInformation
{
public:
    virtual ~VHAIPathSectorRegionInformation() = default;

    // Sectors per side: the map's grid side divided by the sector size, rounded up.
    void Init(const VHMap* map, long sectorSize);
    void Init(long gridSide, long sectorSize);
    void Reset();

    int64_t mSectorSize = 0;
    int64_t mSectorArea = 0;
    int64_t mSectorsAcross = 0;
    int64_t mSectorsDown = 0;
};

class VHAIPathSector;

class VHAIPathSubSector : public AStarGraphableObjectBase
{
public:
    using Link = std::pair<VHAIPathSubSector*, VHAIPathSubSector*>;

    // Appends every link stored under the neighbour id, in key order.
    void GetLinks(uint16_t id, std::vector<Link>& out) const;
    // False only when links from this sub-sector to other exist and none is passable for flags;
    // true for no other, this one, or one that is not a neighbour.
    bool AreLinksBlocked(const VHAIPathSubSector* other, const VHCPASGFlags& flags) const;
    // A gate sub-sector: whether one of its tiles lets the player's units through.
    bool IsPassable(long playerSlot) const;
    // The unit on the location tile that makes the sub-sector of its kind, or null.
    VHUnit* GetBlockingUnit() const;
    bool RemoveNeighbor(const VHAIPathSubSector* other);
    void RemoveLinks(uint16_t id);
    void CreateTiles(const std::vector<U2DPoint<long>>& tiles);
    // Appends a neighbour unless present; true when it was already there.
    bool AddNeighbor(VHAIPathSubSector* other);
    void AddLink(uint16_t id, VHAIPathSubSector* first, VHAIPathSubSector* second);
    bool HasNeighbor(const VHAIPathSubSector* other) const;

    std::multimap<uint16_t, Link> mLinks;
    U2DSparseArrayPointContainer mTiles;
    std::vector<VHAIPathSubSector*> mNeighbors;
    U2DPoint<long> mLocation;
    VHAIPathSector* mSector = nullptr;
    // Set by the builder: the tile count, the path area and the continent of the tiles.
    int64_t mTileCount = 0;
    uint16_t mPathAreaID = 0;
    uint16_t mContinentID = 0;
    uint16_t mID = 0;
    // The sub-sector's kind (0 to 16), the index of its permission byte in VHCPASGFlags.
    int64_t mKind = 0;
    // Set by the builder; the repair mark is set while the sub-sector waits to be rebuilt.
    int64_t mBuildValue = 0;
    uint8_t mRepairMark = 0;
};

class VHAIPathSector
{
public:
    virtual ~VHAIPathSector();

    // Appends a neighbour unless present; true when it was already there.
    bool AddNeighbor(VHAIContinent* neighbour);
    void AddPathAreaID(uint16_t id);
    void RemovePathAreaID(uint16_t id);
    // The path area of the sector's list (last to first) that contains the tile.
    VHAIPathArea* GetPathAreaAt(const U2DPoint<long>& tile) const;
    // The sub-sector of the map whose tiles hold the tile (first in key order), or null.
    VHAIPathSubSector* FindSubSector(const U2DPoint<long>& tile) const;
    void DeleteSubSectors();

    // Owned; keyed by sub-sector id.
    std::map<uint16_t, VHAIPathSubSector*> mSubSectors;
    std::vector<VHAIContinent*> mNeighbors;
    std::vector<uint16_t> mPathAreaIDs;
    // Set by the builder: the sector's tile rectangle (first and last x, first and last y).
    int64_t mFirstX = 0;
    int64_t mLastX = 0;
    int64_t mFirstY = 0;
    int64_t mLastY = 0;
    int64_t mSectorX = 0;
    int64_t mSectorY = 0;
    uint16_t mSectorID = 0;
};
