// The map analysis: continents, path areas, path sectors, forests, hills and choke points of the
// current map, and the queries that units, path finding and the computer players ask of them.
// Until a map is analysed the manager holds no areas: every query answers as for a tile outside
// the analysis (id 0, no area, false), except that a continent grid set up directly (tests, and
// the analysis build later) gives the continent id of each tile. gContinentManager is null until
// the map analysis exists.
#pragma once

#include <cstdint>
#include <vector>

#include "U2DPoint.h"

class URandom;
class VHAIArea;
class VHAIChokePoint;
class VHAIContinent;
class VHAIHill;
class VHAIPathArea;
class VHAIPathSector;
class VHAIPathSubSector;
class VHAIRectangleArea;
class VHUnit;

class VHAIForest
{
public:
    virtual ~VHAIForest() = default;

    // Grows up to `count` new trees within `spread` tiles of a point.
    virtual void RegrowTrees(const U2DPoint<long>& point, long count, long spread)
    {
        (void)point;
        (void)count;
        (void)spread;
    }

    long mKind = 0;
    long mTreeCount = 0;
    // Game time (ms) from which the forest may regrow again.
    int64_t mNextRegrowthTime = 0;
};

// The region side of the path sectors, set per map by the path sectors.
extern long gVHAIRegionSize;

class VHAIContinentManager
{
public:
    VHAIContinentManager();
    virtual ~VHAIContinentManager();
    VHAIContinentManager(const VHAIContinentManager&) = delete;
    VHAIContinentManager& operator=(const VHAIContinentManager&) = delete;

    // The continent grid (x-major, index x times width + y) of a width x height analysis, every
    // id 0; and one tile's id (ignored outside the grid).
    void SetContinentGrid(uint64_t width, uint64_t height);
    void SetContinentID(long x, long y, uint16_t id);
    // Frees the grids.
    void Shutdown();

    bool IsInside(long x, long y) const
    {
        return static_cast<uint64_t>(x) < mWidth && static_cast<uint64_t>(y) < mHeight;
    }

    // Continents.
    VHAIContinent* FindContinent(long x, long y) const;
    uint16_t FindContinentID(long x, long y) const;
    uint16_t GetContinentID(long x, long y) const;
    uint16_t GetContinentID(VHUnit* unit) const;
    uint16_t GetUnitContinentID(VHUnit* unit) const;
    VHAIContinent* GetContinentAt(VHUnit* unit) const;
    bool InSameContinent(VHUnit* a, VHUnit* b) const;
    VHAIContinent* GetContinentByID(uint16_t id) const;
    void GetContinentCenter(uint16_t id, U2DPoint<long>& out) const;
    void GetContinentTiles(uint16_t id, std::vector<U2DPoint<long>>& out) const;
    uint16_t GetLargestContinent(long kind) const;
    VHAIContinent* GetRandomContinent(uint8_t kind, URandom& random) const;
    void GetConnectedIDs(std::vector<uint16_t>& out, uint16_t id) const;
    void GetAdjacentIDs(std::vector<uint16_t>& out, uint16_t id) const;
    bool AllNeighborsOfKind(uint16_t id, uint8_t kind) const;
    bool GetTilesNextTo(long x, long y, std::vector<U2DPoint<long>>& out, uint16_t id) const;
    bool IsNextToArea(long x, long y, uint16_t id) const;

    // Areas by tile or unit.
    VHAIPathArea* GetPathAreaAt(const U2DPoint<long>& point) const;
    VHAIPathArea* GetPathAreaAt(VHUnit* unit) const;
    uint16_t GetPathAreaIDAt(const U2DPoint<long>& point) const;
    VHAIPathSector* GetPathSector(const U2DPoint<long>& point) const;
    VHAIPathSector* GetPathSector(VHUnit* unit) const;
    VHAIPathSubSector* GetPathSubSectorAt(long x, long y) const;
    VHAIPathSubSector* GetPathSubSectorAt(const U2DPoint<long>& point) const;
    VHAIPathSubSector* GetPathSubSectorAt(VHUnit* unit) const;
    uint16_t GetPathSubSectorID(long x, long y) const;
    uint16_t GetPathSubSectorID(VHUnit* unit) const;
    VHAIPathSubSector* FindPathSubSector(long x, long y) const;
    uint16_t FindPathSubSectorID(long x, long y) const;
    VHAIChokePoint* GetChokePointAt(const U2DPoint<long>& point) const;
    VHAIChokePoint* GetChokePointAt(VHUnit* unit) const;
    VHAIForest* GetForestAt(const U2DPoint<long>& point) const;
    // The forest of a tree, or null.
    virtual VHAIForest* GetForestAt(VHUnit* unit);
    VHAIHill* GetHillAt(const U2DPoint<long>& point) const;
    VHAIRectangleArea* GetRectangleAreaAt(const U2DPoint<long>& point) const;
    VHAIArea* GetArea(unsigned long id) const;

    // Group ids of the path area at a tile (types 1 to 4; any other type 0).
    uint16_t GetContinent(const U2DPoint<long>& point, long type) const;
    uint16_t GetContinent(VHUnit* unit, long type) const;
    bool InSameArea(const std::vector<U2DPoint<long>>& tiles, long type) const;
    uint16_t GetAdjacentAreaID(long type, const U2DPoint<long>& point, long tileKind) const;

    // Reachability: through its overridable slot (kind simulation).
    bool CanGetTo(VHUnit* unit, long x, long y);
    static bool CanGetToBody(VHAIContinentManager* manager, VHUnit* unit, long x, long y);
    bool CanGetToUnit(VHUnit* unit, VHUnit* target);
    U2DPoint<long> GetNearestLandTile(const U2DPoint<long>& point) const;

    // Tiles: the tile value byte of the map tile (0 off the grid or without a tile), the shore.
    static int8_t GetTileFlag(long x, long y);
    bool IsShoreTile(long x, long y) const;
    bool HasShoreTile(const std::vector<U2DPoint<long>>& tiles) const;

    // The shore tiles, sorted by U2DPointLess without duplicates.
    std::vector<U2DPoint<long>> mShoreTiles;
    std::vector<VHAIContinent*> mContinents;
    uint16_t* mContinentGrid;
    int64_t mChecksum;
    int64_t mNumWaterTiles;
    int64_t mNumOtherTiles;
    int64_t mNumSpaceTiles;
    uint64_t mContinentCount;
    uint64_t mWidth;
    uint64_t mHeight;
    uint8_t mClearing;
};

inline VHAIContinentManager* gContinentManager = nullptr;
