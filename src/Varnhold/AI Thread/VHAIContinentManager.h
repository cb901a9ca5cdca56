// The map analysis: continents, hills, path areas, forests, choke points, scenario rectangles,
// path sectors and sub-sectors of the current map, the tile classification, the registry of every
// AI area, and the queries that units, path finding, towns, herds and the computer players ask of
// them. gContinentManager is the one object; it is null until the map analysis exists. Grids are
// indexed x times the width plus y. Everything runs on the simulation thread (or under the
// world's write lock while a map is analysed); nothing here takes a lock.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "U2DPoint.h"
#include "VHAIContinent.h"
#include "VHAIPathSector.h"

struct URandom;
class VHAIAStarContinentStorage;
class VHAIAStarPathAreaStorage;
class VHAIAStarPathSectorStorage;
class VHMap;
class VHComplexUnit;
class VHTile;
class VHUnit;
class VHUnitClass;

// The region side of the path sectors, set per map by the path sectors.
extern long gVHAIRegionSize;
// The path sectors' side and the units' region size for a map of a height.
void VHAIPathSectorSize(long mapHeight, long& sectorSide, long& regionSize);

// Terrain types the analysis treats specially.
constexpr long kVHAITerrainDeepWater = 1;
constexpr long kVHAITerrainCliffs = 9;
constexpr long kVHAITerrainShallowWater = 10;
constexpr long kVHAITerrainSpace = 12;

// The computer player's screen of continent ids for GetAdjacentContinents.
class VHAIFOContinentScreenContinentsShareAdjacentID
{
public:
    virtual ~VHAIFOContinentScreenContinentsShareAdjacentID() = default;
    virtual bool Test(unsigned short id) = 0;
};

class VHAIContinentManager
{
public:
    VHAIContinentManager();
    virtual ~VHAIContinentManager();
    VHAIContinentManager(const VHAIContinentManager&) = delete;
    VHAIContinentManager& operator=(const VHAIContinentManager&) = delete;

    // Life cycle: the tables emptied and their objects deleted (towns, herds and armies belong to
    // their players and stay), the counters back to 0; the grids and the clearing flag stay.
    void Reset();
    // Reset, then the grids freed and the tile searches' node pool released.
    void Shutdown();

    // Build, first half: the previous analysis thrown away, then the continents (with their grid,
    // adjacency and shore) and the hills of the map. False, with a message reported, when the
    // map has more continents or hills than the 16-bit ids can number.
    bool Clear(VHMap* map);
    bool CreateContinents(VHMap* map);
    // The continent grid, adjacency and shore lists from the continent flood's labels.
    void CreateContinentGrid(const VHAIAStarContinentStorage& labels, VHMap* map);
    bool CreateHills(VHMap* map);
    // The path areas and forests of the map (the working tile values read while they exist);
    // false, with a message reported, when the 16-bit ids run out.
    bool CreatePathAreas(VHMap* map);
    // Numbers the connected groups of path areas of a group type (1 to 4).
    void CreatePathAreaKind(VHMap* map, long type);
    // A rectangle area for every set scenario area with a non-empty rectangle. Edges are clipped
    // to the grid first: a NaN edge skips the area, and an area left empty makes none.
    void CreateScenarioAreas(VHMap* map);

    // A tree taken off the map: its tile leaves its forest unless a stocked resource stays on
    // it, the tile values around it drop by 10, and an emptied forest is deleted. A forest that
    // the tile parted is split, and the forests are numbered again in the build's order when
    // their ids no longer follow it (SplitForest, OrderForests).
    void RemoveForestTile(VHUnit* tree);
    // Records a land tile next to a water shore tile; false when it recorded it or `from` lies
    // outside the analysis.
    bool AddShoreTile(const U2DPoint<long>& from, const U2DPoint<long>& to,
                      std::vector<U2DPoint<long>>& list);
    void ClearChecksum() { mChecksum = 0; }
    // Rebuilds one sector that walls or gates changed; true when none is pending any more.
    virtual bool Rebuild();
    // Rebuilds the sector of that id at once with the tiles queued for it (Rebuild's step).
    void RebuildSector(uint16_t sectorID);

    // Grids. The continent grid of a width x height analysis, every id 0, and one tile's id
    // (ignored outside the grid); the same for the sub-sector grid; freeing either makes the
    // queries search the path sectors instead.
    void SetContinentGrid(uint64_t width, uint64_t height);
    void SetContinentID(long x, long y, uint16_t id);
    void FreeContinentGrid();
    void SetSubSectorGrid();
    void SetSubSectorID(long x, long y, uint16_t id);
    void FreeSubSectorGrid();
    // The adjacency lists for mContinentCount continents, each adjacent to itself; and one pair.
    // Kept sparse: a map of many small continents needs memory by pairs that touch, not by count².
    void CreateAdjacency();
    void FreeAdjacency() { mContinentAdjacency.clear(); }
    void SetAdjacent(uint16_t a, uint16_t b);
    // The sector grid of sectors of a side over the analysis, one empty sector per slot.
    void CreatePathSectors(long sectorSize);

    // Registration. A continent goes to the slot of its id (0 refused), a path area, hill or
    // forest to the slot of its own id; each is listed on its continent and in the area registry
    // with a fresh area id when it has none. LinkSectors lists every continent and path area on
    // the path sectors its tiles lie in (and each path area records those sectors).
    bool RegisterContinent(VHAIContinent* continent);
    bool RegisterPathArea(VHAIPathArea* area);
    bool RegisterHill(VHAIHill* hill);
    bool RegisterForest(VHAIForest* forest);
    void LinkSectors();
    // A new sub-sector of a kind over the tiles in the sector of its first tile, with a new id;
    // null when the tiles are empty, lie outside the sectors or no id is left.
    VHAIPathSubSector* CreateSubSector(long kind, const std::vector<U2DPoint<long>>& tiles);
    void AddArea(VHAIArea* area);
    void AddChokePoint(VHAIChokePoint* chokePoint);
    void AddRectangleArea(VHAIRectangleArea* area);
    uint64_t NewAreaID() { return ++mLastAreaID; }

    // Ids: released ones come back last-in first-out. False when the 16-bit range is used up
    // (0 would mean none and alias the table's entries).
    bool NewSubSectorID(uint16_t& id);
    bool NewPathAreaID(uint16_t& id);
    void ReleaseSubSectorID(uint16_t id) { mFreeSubSectorIDs.push_back(id); }
    void ReleasePathAreaID(uint16_t id) { mFreePathAreaIDs.push_back(id); }

    // One table each, objects deleted; the area registry stays.
    void DeleteChokePoints();
    void DeleteForests();
    void DeleteHills();
    void DeleteContinents();
    void DeleteRectangleAreas();
    void DeletePathAreas();
    void DeletePathSectors();

    bool IsInside(long x, long y) const
    {
        return static_cast<uint64_t>(x) < mWidth && static_cast<uint64_t>(y) < mHeight;
    }
    uint64_t GridIndex(long x, long y) const
    {
        return static_cast<uint64_t>(x) * mWidth + static_cast<uint64_t>(y);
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
    void GetChokePoints(std::vector<VHAIChokePoint*>& out, uint16_t id, bool clear) const;
    uint16_t GetLargestContinent(long kind) const;
    VHAIArea* GetRandomArea(long kind, URandom& random, uint16_t continent) const;
    VHAIContinent* GetRandomContinent(uint8_t kind, URandom& random) const;
    void GetConnectedIDs(std::vector<uint16_t>& out, uint16_t id) const;
    void GetAdjacentIDs(std::vector<uint16_t>& out, uint16_t id) const;
    bool AllNeighborsOfKind(uint16_t id, uint8_t kind) const;
    void GetAdjacentContinents(uint16_t a, uint16_t b, std::vector<uint16_t>& out,
                               VHAIFOContinentScreenContinentsShareAdjacentID* screen) const;
    bool GetTilesNextTo(long x, long y, std::vector<U2DPoint<long>>& out, uint16_t id) const;
    bool IsNextToArea(long x, long y, uint16_t id) const;

    // Areas by tile or unit.
    VHAIPathArea* GetPathAreaAt(const U2DPoint<long>& point) const;
    VHAIPathArea* GetPathAreaAt(VHUnit* unit) const;
    uint16_t GetPathAreaIDAt(const U2DPoint<long>& point) const;
    VHAIPathArea* GetPathAreaByID(uint16_t id) const;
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
    // Index x times N + y of an N x N array: the path area of each map tile, else null.
    void GetPathAreas(VHMap* map, VHAIPathArea**& out) const;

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

    // Tile values: the classification of a water tile during the continent step, and the water
    // (true) or resource pass over every tile.
    void AddTileValue(VHMap* map, long x, long y);
    void UpdateTileValues(bool waterPass);
    void AllocateTileValues();
    void FreeTileValues();
    long GetResourceWeight(long x, long y) const;
    // Sorts the shore and cliff-neighbour lists by U2DPointLess without duplicates (the
    // continent step's last act).
    void SortTileLists();

    // Walls and gates after the build: a placed, completed or taken blocking unit (never a
    // foundation) queues the sectors of its footprint, and the path manager is told that region
    // updates wait (soon: without the usual delay). Nothing between Clear and the end of the build.
    void UpdateWallUnit(VHComplexUnit* unit, bool soon);
    // A tree that left the map during the game (a felled one): its tile is no resource tile any
    // more. Its sector is noted, and RepairFelledTrees rebuilds the noted sectors once the
    // removals of the tick are done. A sector waiting to be rebuilt over several ticks would
    // differ from the analysis a game loaded meanwhile builds afresh from the map, which no longer
    // holds the tree; so the sectors are rebuilt at once, and only while a route search is under
    // way (it holds sub-sectors) they wait for the path manager's next region update.
    void TreeLeft(const U2DPoint<long>& tile);
    void RepairFelledTrees();
    // Moves one tile whose tile kind no longer matches its path area into a fitting path area:
    // one neighbouring area joined, several merged into the largest, or a new one. Through its
    // overridable slot (kind simulation).
    void RepairPathArea(const U2DPoint<long>& tile);
    static void RepairPathAreaBody(VHAIContinentManager* manager, const U2DPoint<long>& tile);
    // Takes an area's id out of the registry (the area itself is not deleted); false when the
    // id was not registered.
    bool RemoveArea(VHAIArea* area);

    // The areas in a fixed order (ids, kinds, tiles, hulls) and the sub-sectors (ids, kinds,
    // sectors, tiles, neighbours), for the out-of-sync dump and the determinism tests.
    void DumpAreas(std::FILE* file) const;
    void DumpSubSectors(std::FILE* file) const;

    std::map<uint64_t, VHAIArea*> mAreas;
    std::map<uint16_t, std::vector<U2DPoint<long>>> mSectorTiles;
    // The sectors of trees that left the map since the last RepairFelledTrees, in id order.
    std::vector<uint16_t> mFelledSectors;
    // While a loaded game's analysis is built: the finished units on the tiles whose repair
    // waited in the saved game, which stand as foundations meanwhile and so block no tile
    // (VHAIPendingRepairState.h).
    std::vector<VHComplexUnit*> mUnitsAwaitingRepair;
    // The shore tiles, sorted by U2DPointLess without duplicates.
    std::vector<U2DPoint<long>> mShoreTiles;
    std::vector<U2DPoint<long>> mType9Tiles;
    std::vector<VHAIContinent*> mContinents;
    std::vector<VHAIPathSector*> mPathSectors;
    std::vector<VHAIPathSubSector*> mPathSubSectors;
    std::vector<VHAIForest*> mForests;
    std::vector<VHAIPathArea*> mPathAreas;
    std::vector<VHAIHill*> mHills;
    std::vector<VHAIChokePoint*> mChokePoints;
    std::vector<VHAIRectangleArea*> mRectangleAreas;
    std::vector<uint16_t> mFreeSubSectorIDs;
    std::vector<uint16_t> mFreePathAreaIDs;
    VHAIPathSectorRegionInformation mRegionInformation;
    int64_t* mTileValues;
    uint16_t* mContinentGrid;
    uint16_t* mSubSectorGrid;
    // Per continent id, the ids of the continents it touches (itself included), ascending.
    std::vector<std::vector<uint16_t>> mContinentAdjacency;
    int64_t mRebuildState;
    uint64_t mLastAreaID;
    uint16_t mNextPathAreaID;
    uint16_t mLastSubSectorID;
    int64_t mChecksum;
    // Group types 2, 1, 3 and 4.
    uint64_t mGroupCounters[4];
    int64_t mNumWaterTiles;
    int64_t mNumOtherTiles;
    int64_t mNumSpaceTiles;
    uint64_t mContinentCount;
    uint64_t mWidth;
    uint64_t mHeight;
    uint8_t mClearing;
    // NewPathAreaID has handed out its last id.
    bool mPathAreaIDsUsedUp;
    // The last build stopped because an id space overflowed.
    bool mBuildOverflow = false;

    // Build, second half: tile values, path areas, forests, path sectors, choke points, path-area
    // groups and scenario rectangles; through its overridable slot (kind simulation). False, with
    // a message reported, when an id space overflowed (here or in Clear).
    bool BuildRegions(VHMap* map);
    static bool BuildRegionsBody(VHAIContinentManager* manager, VHMap* map);
    // A forest that lost the tile `removed` is split into its 8-connected pieces when that tile
    // joined them, as a new build makes them: the forest keeps the piece the build's scan meets
    // first, each other piece becomes a forest with the next id, and every piece counts its
    // trees again. False when the forest stayed in one piece.
    bool SplitForest(VHAIForest* forest, const U2DPoint<long>& removed);
    // Numbers the forests 1, 2, ... in the order a new build's scan meets them (from the highest
    // x, then the highest y) unless their ids already rise in that order.
    void OrderForests();
    // The choke-point steps alone: detection with the pass count of the map's height, pruning.
    void Build(VHMap* map);
    // Deletes the choke points that touch the map's border continents and separate areas that
    // reach the border themselves.
    void PruneChokePoints();

    // Path sectors: the sector grid of the map, the sub-sectors flooded from the path-area labels
    // and linked; false, with a message reported, when the sub-sector ids run out.
    bool CreatePathSectors(VHMap* map, VHAIAStarPathAreaStorage* pathAreas);
    // The sub-sector grid from the sub-sector flood's labels, and every contact linked.
    void LinkSubSectorGrid(const VHAIAStarPathSectorStorage& labels, VHMap* map);
    // Makes subSector and the sub-sector otherId of the table neighbours; a diagonal contact of two
    // sub-sectors that are not neighbours yet records the owners of the two corner tiles, and a
    // side contact removes such links again.
    static void LinkSubSectors(const std::vector<VHAIPathSubSector*>& table,
                               VHAIPathSubSector* subSector, uint16_t otherId, bool diagonal,
                               const VHAIPathSubSector::Link& corners);
    // Queues changed tiles by sector; sorts and de-duplicates the vector in place.
    void AddSectorTiles(std::vector<U2DPoint<long>>& tiles);
    // Unlinks and deletes a sector's sub-sectors; their ids go to the free list in id order.
    void RemoveSubSectors(VHAIPathSector* sector);
    void RemoveSectorTiles(VHAIPathSector* sector);
    // Enters rebuilt sub-sectors in the sub-sector grid and relinks the rebuilt sectors with a
    // one-tile rim around each.
    void RelinkSubSectors(const std::map<uint16_t, std::vector<U2DPoint<long>>>& pending,
                          const std::vector<VHAIPathSubSector*>& newSubSectors);

private:
    // A path area merged into `into` (or emptied) leaves its continent, sectors, sub-sectors, the
    // registry and its table slot, and is deleted; its sectors' ids are appended to sectorIDs.
    void RemovePathArea(VHAIPathArea* area, VHAIPathArea* into, std::vector<uint16_t>& sectorIDs);
    // After `area` lost `tile`: each part of it that the tile alone joined to the rest moves to a
    // new path area of the same kind, continent, wall and groups (ids as NewPathAreaID hands them
    // out); the sectors and sub-sectors of its tiles name the new area.
    void SplitPathArea(VHAIPathArea* area, const U2DPoint<long>& tile);
    // After `tile` joined `area` (open ground only): each neighbouring area of its kind and
    // continent that the tile steps to merges with it, into the larger.
    void RejoinPathAreas(VHAIPathArea* area, const U2DPoint<long>& tile);
    // A new one-tile path area of a tile kind at a tile, registered; null when no id is left.
    VHAIPathArea* NewRepairedPathArea(const U2DPoint<long>& tile, long tileKind,
                                      uint16_t continent);
    // Adds a continent's tiles to the water, space or other tile total.
    void CountContinentTiles(const VHAIContinent& continent);
    uint8_t AdjacencyOf(uint16_t a, uint16_t b) const;
    template <class Area>
    static void DeleteTable(std::vector<Area*>& table);
};

inline VHAIContinentManager* gContinentManager = nullptr;

// Tile kinds.
constexpr long kVHTileKindNone = 0;
constexpr long kVHTileKindLand = 1;
constexpr long kVHTileKindWater = 2;
constexpr long kVHTileKindCliffs = 3;
constexpr long kVHTileKindResource = 4;
constexpr long kVHTileKindBorder = 6;
constexpr long kVHTileKindShallow = 7;
constexpr long kVHTileKindShallowNegative = 8;
constexpr long kVHTileKindShallowPositive = 9;
constexpr long kVHTileKindWaterNegative = 10;
constexpr long kVHTileKindWaterPositive = 11;
constexpr long kVHTileKindBlocked = 12;
constexpr long kVHTileKindWall = 13;
constexpr long kVHTileKindGate = 14;
constexpr long kVHTileKindSpace = 15;

// The tile kind of a tile of the current map (0 off the map or without a continent).
long VHAIGetTileKind(const U2DPoint<long>& p);
// 1 for the resource unit types 337 to 344, 238 and 239; 3 for 345, 346 and 350 to 353; 2 else.
long VHAIGetResourceKind(const VHUnitClass* unitClass);
// The resource kind of the first resource unit on the tile; 0 for none, no tile or deep water.
long VHAIHasResourceUnit(const VHTile* tile);
// The wall flag of a class: the class's unit type belongs to the walls' unit set (9).
bool VHAIIsWallClass(const VHUnitClass* unitClass);
// The first non-zero group id of the type among the tiles of the unit's footprint, or 0.
uint16_t VHAIGetFootprintContinent(VHComplexUnit* unit, long type);
// The unit id of the first unit that blocks the tile, -1 for none or no tile.
int64_t VHAIGetTileWallID(const U2DPoint<long>& p);

// Orders (tile, path area) entries by the path area's id.
struct VHAIPathAreaEntryLess
{
    bool operator()(const std::pair<U2DPoint<long>, VHAIPathArea*>& a,
                    const std::pair<U2DPoint<long>, VHAIPathArea*>& b) const
    {
        return a.second->mPathAreaID < b.second->mPathAreaID;
    }
};
