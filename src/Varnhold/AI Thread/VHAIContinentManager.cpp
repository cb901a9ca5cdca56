/*
 * Keeps the result of the map analysis: tables of areas indexed by their ids, per-tile grids of
 * continent and sub-sector ids, and the path sectors. The tables own their objects, while mAreas
 * finds the same objects by area id. SetContinentGrid fixes the map size and comes first;
 * continents are registered before path areas, hills, forests and choke points, which link
 * themselves to the continent they lie on. LinkSectors and CreateSubSector then need the sectors
 * of CreatePathSectors. The free functions at the end classify single tiles from their continent,
 * terrain and units.
 */
#include "VHAIContinentManager.h"

#include <algorithm>
#include <cstring>

#include "USort.h"
#include "VHAIAStarStorage.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHTile.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitSetManager.h"
#include "VHWorld.h"

long gVHAIRegionSize = 0;

namespace {

// The highest id that sixteen bits hold; the id counters below stop here instead of wrapping to 0.
constexpr uint16_t kVHAILastID = 0xFFFF;
constexpr unsigned long kVHWallUnitSet = 9;
// The blocking rule of a unit's class: bit 0 of the tile-blocking byte.
constexpr int64_t kVHResourceUnit = 3;

// Grows the table with null slots up to the index, so id 5 in an empty table makes six slots. An
// occupied slot is overwritten without deleting its object, which is why the Register methods test
// the slot first.
template <class Area>
void PlaceAt(std::vector<Area*>& table, size_t index, Area* area)
{
    if (table.size() <= index)
        table.resize(index + 1, nullptr);
    table[index] = area;
}

// Appends at the end, so the list keeps the order of registration and is not fit for a binary
// search.
void InsertSorted(std::vector<uint16_t>& ids, uint16_t id)
{
    if (std::find(ids.begin(), ids.end(), id) == ids.end())
        ids.push_back(id);
}

// Whether the unit blocks its tile for the tile classification and the wall id.
bool BlocksTile(const VHUnit* unit)
{
    const VHUnitClass* const c = unit->GetUnitClass();
    if (c == nullptr)
        return false;
    // Gates count as blocking even when their class does not block its tile.
    if (!c->mBlocksTile && c->mCategory != kVHCategoryGate)
        return false;
    if (unit->IsFoundation() || unit->mHitPoints < 1)
        return false;
    // A resource unit blocks only while it has something left.
    return c->mResourceType != kVHResourceUnit || unit->mResourceAmount > 0;
}

} // namespace

// The grid pointers start as null because the setters delete the old grid before allocating.
VHAIContinentManager::VHAIContinentManager()
    : mTileValues(nullptr), mContinentGrid(nullptr), mSubSectorGrid(nullptr), mRebuildState(0),
      mLastAreaID(0), mNextPathAreaID(0), mLastSubSectorID(0), mChecksum(0), mGroupCounters{},
      mNumWaterTiles(0), mNumOtherTiles(0), mNumSpaceTiles(0), mContinentCount(0), mWidth(0),
      mHeight(0), mClearing(0), mPathAreaIDsUsedUp(false)
{}

VHAIContinentManager::~VHAIContinentManager()
{
    Shutdown();
}

// Deletes the objects and empties the table. mAreas refers to the same objects without owning
// them, and Reset clears it once the tables are gone.
template <class Area>
void VHAIContinentManager::DeleteTable(std::vector<Area*>& table)
{
    for (Area* area : table)
        delete area;
    table.clear();
}

void VHAIContinentManager::DeleteChokePoints()
{
    DeleteTable(mChokePoints);
}

void VHAIContinentManager::DeleteForests()
{
    DeleteTable(mForests);
}

void VHAIContinentManager::DeleteHills()
{
    DeleteTable(mHills);
}

// The tile totals grow with each registered continent, so they start over together with the table.
void VHAIContinentManager::DeleteContinents()
{
    DeleteTable(mContinents);
    mNumWaterTiles = mNumOtherTiles = mNumSpaceTiles = 0;
}

void VHAIContinentManager::DeleteRectangleAreas()
{
    DeleteTable(mRectangleAreas);
}

void VHAIContinentManager::DeletePathAreas()
{
    DeleteTable(mPathAreas);
}

// Sub-sector ids start again at 1 after this. Reset and CreatePathSectors therefore clear
// mPathSubSectors right afterwards, as it holds plain pointers filed under the old ids.
void VHAIContinentManager::DeletePathSectors()
{
    DeleteTable(mPathSectors);
    mLastSubSectorID = 0;
    mFreeSubSectorIDs.clear();
    mRegionInformation.Reset();
}

// Empties the tables and restarts the id counters but leaves the grids allocated; Shutdown frees
// those as well. Area ids handed out before must not be used afterwards, since the counter starts
// over.
void VHAIContinentManager::Reset()
{
    DeleteChokePoints();
    DeleteForests();
    DeleteHills();
    DeleteContinents();
    DeleteRectangleAreas();
    DeletePathAreas();
    DeletePathSectors();
    mPathSubSectors.clear();
    mAreas.clear();
    mSectorTiles.clear();
    mRebuildState = 0;
    mLastAreaID = 0;
    mNextPathAreaID = 0;
    mPathAreaIDsUsedUp = false;
    mChecksum = 0;
    std::fill(std::begin(mGroupCounters), std::end(mGroupCounters), 0);
    mContinentCount = 0;
    mWidth = mHeight = 0;
    mShoreTiles.clear();
    mType9Tiles.clear();
    mFreePathAreaIDs.clear();
}

void VHAIContinentManager::Shutdown()
{
    Reset();
    FreeAdjacency();
    FreeContinentGrid();
    FreeTileValues();
    FreeSubSectorGrid();
    VHAIAStarStorage::FreeNodePool();
}

// Sets the size that SetSubSectorGrid and CreatePathSectors read, so it has to run before them.
// The grid starts zeroed, and id 0 means no continent because RegisterContinent refuses it. An
// empty map still gets one element.
void VHAIContinentManager::SetContinentGrid(uint64_t width, uint64_t height)
{
    delete[] mContinentGrid;
    mWidth = width;
    mHeight = height;
    mContinentGrid = new uint16_t[width * height > 0 ? width * height : 1]();
}

// Writes outside the map or without a grid are dropped.
void VHAIContinentManager::SetContinentID(long x, long y, uint16_t id)
{
    if (mContinentGrid != nullptr && IsInside(x, y))
        mContinentGrid[GridIndex(x, y)] = id;
}

void VHAIContinentManager::FreeContinentGrid()
{
    delete[] mContinentGrid;
    mContinentGrid = nullptr;
}

// Takes its size from the last SetContinentGrid and starts with 0 everywhere, which is no
// sub-sector since those ids begin at 1.
void VHAIContinentManager::SetSubSectorGrid()
{
    delete[] mSubSectorGrid;
    mSubSectorGrid = new uint16_t[mWidth * mHeight > 0 ? mWidth * mHeight : 1]();
}

void VHAIContinentManager::SetSubSectorID(long x, long y, uint16_t id)
{
    if (mSubSectorGrid != nullptr && IsInside(x, y))
        mSubSectorGrid[GridIndex(x, y)] = id;
}

void VHAIContinentManager::FreeSubSectorGrid()
{
    delete[] mSubSectorGrid;
    mSubSectorGrid = nullptr;
}

// Makes one ascending list per slot of the continent table and enters each id in its own list, so
// a continent is adjacent to itself. Continents registered later with higher ids have no list, and
// SetAdjacent ignores them.
void VHAIContinentManager::CreateAdjacency()
{
    const uint64_t n = mContinentCount;
    mContinentAdjacency.assign(static_cast<size_t>(n), std::vector<uint16_t>());
    for (uint64_t i = 0; i < n; ++i)
        mContinentAdjacency[i].push_back(static_cast<uint16_t>(i));
}

// Enters the pair on both sides, so the relation stays symmetric. Inserting in ascending order is
// what AdjacencyOf's binary search relies on.
void VHAIContinentManager::SetAdjacent(uint16_t a, uint16_t b)
{
    if (a >= mContinentAdjacency.size() || b >= mContinentAdjacency.size())
        return;
    VHAIInsertSortedID(mContinentAdjacency[a], b);
    VHAIInsertSortedID(mContinentAdjacency[b], a);
}

uint8_t VHAIContinentManager::AdjacencyOf(uint16_t a, uint16_t b) const
{
    if (a >= mContinentAdjacency.size() || b >= mContinentAdjacency.size())
        return 0;
    const std::vector<uint16_t>& ids = mContinentAdjacency[a];
    return std::binary_search(ids.begin(), ids.end(), b) ? 1 : 0;
}

// Replaces all sectors by a square arrangement derived from the map's width and the sector size.
// Existing sub-sectors are dropped with them.
void VHAIContinentManager::CreatePathSectors(long sectorSize)
{
    DeletePathSectors();
    mPathSubSectors.clear();
    // Init must come before mSectorsAcross is read.
    mRegionInformation.Init(static_cast<long>(mWidth), sectorSize);
    gVHAIRegionSize = sectorSize;
    const int64_t count = mRegionInformation.mSectorsAcross;
    mPathSectors.assign(static_cast<size_t>(count * count + 1), nullptr);
    for (int64_t sx = 0; sx < count; ++sx) {
        for (int64_t sy = 0; sy < count; ++sy) {
            VHAIPathSector* const sector = new VHAIPathSector;
            sector->mSectorX = sx;
            sector->mSectorY = sy;
            sector->mFirstX = sx * sectorSize;
            // The last tile is inclusive: with a size of 16, sector 2 covers tiles 32 to 47.
            sector->mLastX = sx * sectorSize + sectorSize - 1;
            sector->mFirstY = sy * sectorSize;
            sector->mLastY = sy * sectorSize + sectorSize - 1;
            // Shifted by one so that slot 0 stays null and id 0 means no sector. With 4 sectors
            // across, sector (2, 1) gets 2 * 4 + 1 + 1 = 10.
            const size_t index = static_cast<size_t>(sx * count + sy + 1);
            sector->mSectorID = static_cast<uint16_t>(index);
            mPathSectors[index] = sector;
        }
    }
    // Slot 0 is a placeholder, as NewSubSectorID starts at 1.
    mPathSubSectors.assign(1, nullptr);
}

// The area id is the key, so it must be assigned before this call.
void VHAIContinentManager::AddArea(VHAIArea* area)
{
    if (area != nullptr)
        mAreas.emplace(area->mAreaID, area);
}

// Takes ownership when it answers true; on false nothing is stored. Id 0 and ids already in use
// are refused. The tiles and the kind must be filled in beforehand, because they are counted once,
// here.
bool VHAIContinentManager::RegisterContinent(VHAIContinent* continent)
{
    if (continent == nullptr || continent->mContinentID == 0 ||
        GetContinentByID(continent->mContinentID) != nullptr)
        return false;
    PlaceAt(mContinents, continent->mContinentID, continent);
    // The size of the table and not the number of continents: a single continent with id 3 gives
    // 4.
    mContinentCount = mContinents.size();
    if (continent->mAreaID == 0)
        continent->mAreaID = NewAreaID();
    CountContinentTiles(*continent);
    AddArea(continent);
    return true;
}

void VHAIContinentManager::CountContinentTiles(const VHAIContinent& continent)
{
    const int64_t tiles = continent.mTiles.GetCount();
    // Land, cliffs and border share the remaining counter.
    if (continent.mContinentKind == kVHContinentWater)
        mNumWaterTiles += tiles;
    else if (continent.mContinentKind == kVHContinentSpace)
        mNumSpaceTiles += tiles;
    else
        mNumOtherTiles += tiles;
}

// Unlike the other tables, this one accepts id 0, the first that NewPathAreaID hands out. The
// continent must be registered and the group ids set by now; without the continent the area is
// stored but not linked.
bool VHAIContinentManager::RegisterPathArea(VHAIPathArea* area)
{
    if (area == nullptr || (area->mPathAreaID < mPathAreas.size() && mPathAreas[area->mPathAreaID]))
        return false;
    PlaceAt(mPathAreas, area->mPathAreaID, area);
    if (area->mAreaID == 0)
        area->mAreaID = NewAreaID();
    if (VHAIContinent* const continent = GetContinentByID(area->mContinentID)) {
        continent->AddPathAreaID(area->mPathAreaID);
        for (long type = 1; type <= 4; ++type) {
            // GetGroupID hides the different layouts: the path area stores type 4 first, the
            // continent stores types 1 to 4 in order.
            const uint16_t group = area->GetGroupID(type);
            if (group != 0)
                InsertSorted(continent->mGroupIDs[type - 1], group);
        }
    }
    AddArea(area);
    return true;
}

// Finds the continent through the grid at the hill's first tile, so the continent grid and the
// continents must be ready. A hill without tiles is registered but linked to no continent.
bool VHAIContinentManager::RegisterHill(VHAIHill* hill)
{
    if (hill == nullptr || hill->mHillID == 0 ||
        (hill->mHillID < mHills.size() && mHills[hill->mHillID] != nullptr))
        return false;
    PlaceAt(mHills, hill->mHillID, hill);
    if (hill->mAreaID == 0)
        hill->mAreaID = NewAreaID();
    std::vector<U2DPoint<long>> tiles;
    hill->mTiles.BuildPointList(tiles, 1);
    if (!tiles.empty()) {
        if (VHAIContinent* const c = GetContinentByID(GetContinentID(tiles[0].mX, tiles[0].mY)))
            c->mHillIDs.push_back(hill->mHillID);
    }
    AddArea(hill);
    return true;
}

// Follows RegisterHill: the first tile picks the continent, and a forest without tiles stays
// unlinked.
bool VHAIContinentManager::RegisterForest(VHAIForest* forest)
{
    if (forest == nullptr || forest->mForestID == 0 ||
        (forest->mForestID < mForests.size() && mForests[forest->mForestID] != nullptr))
        return false;
    PlaceAt(mForests, forest->mForestID, forest);
    if (forest->mAreaID == 0)
        forest->mAreaID = NewAreaID();
    std::vector<U2DPoint<long>> tiles;
    forest->mTiles.BuildPointList(tiles, 1);
    if (!tiles.empty()) {
        if (VHAIContinent* const c = GetContinentByID(GetContinentID(tiles[0].mX, tiles[0].mY)))
            c->mForestIDs.push_back(forest->mForestID);
    }
    AddArea(forest);
    return true;
}

// Records which sectors each continent and path area touches, tile by tile. The same pair comes up
// once per tile, so the lists must ignore repeats, as AddSectorID does. Tiles without a sector are
// passed over.
void VHAIContinentManager::LinkSectors()
{
    std::vector<U2DPoint<long>> tiles;
    for (VHAIContinent* continent : mContinents) {
        if (continent == nullptr)
            continue;
        tiles.clear();
        continent->mTiles.BuildPointList(tiles, 1);
        for (const U2DPoint<long>& tile : tiles) {
            if (VHAIPathSector* const sector = GetPathSector(tile))
                sector->AddNeighbor(continent);
        }
    }
    for (VHAIPathArea* area : mPathAreas) {
        if (area == nullptr)
            continue;
        tiles.clear();
        area->mTiles.BuildPointList(tiles, 1);
        for (const U2DPoint<long>& tile : tiles) {
            if (VHAIPathSector* const sector = GetPathSector(tile)) {
                sector->AddPathAreaID(area->mPathAreaID);
                area->AddSectorID(sector->mSectorID);
            }
        }
    }
}

// The first tile alone decides the sector, path area, continent and location, so all tiles should
// agree in these. Answers null without tiles, without a sector there, or when the ids have run
// out.
VHAIPathSubSector* VHAIContinentManager::CreateSubSector(long kind,
                                                         const std::vector<U2DPoint<long>>& tiles)
{
    if (tiles.empty())
        return nullptr;
    VHAIPathSector* const sector = GetPathSector(tiles[0]);
    uint16_t id = 0;
    // The sector is tested first so that a failure there uses up no id.
    if (sector == nullptr || !NewSubSectorID(id))
        return nullptr;
    VHAIPathSubSector* const subSector = new VHAIPathSubSector;
    subSector->mID = id;
    subSector->mKind = kind;
    subSector->mSector = sector;
    subSector->mLocation = tiles[0];
    subSector->CreateTiles(tiles);
    const VHAIPathArea* const area = GetPathAreaAt(tiles[0]);
    subSector->mPathAreaID = area != nullptr ? area->mPathAreaID : 0;
    subSector->mContinentID = GetContinentID(tiles[0].mX, tiles[0].mY);
    // The sub-sector is reachable from its sector and from the global table; both must change
    // together.
    sector->mSubSectors[id] = subSector;
    // A reused id can lie below the table's size, hence the test before growing.
    if (mPathSubSectors.size() <= id)
        mPathSubSectors.resize(static_cast<size_t>(id) + 1, nullptr);
    mPathSubSectors[id] = subSector;
    for (const U2DPoint<long>& tile : tiles)
        SetSubSectorID(tile.mX, tile.mY, id);
    return subSector;
}

// Unlike the Register methods it assigns no area id, so the caller sets one first. Negative choke
// point ids are refused.
void VHAIContinentManager::AddChokePoint(VHAIChokePoint* chokePoint)
{
    if (chokePoint == nullptr || chokePoint->mChokePointID < 0)
        return;
    PlaceAt(mChokePoints, static_cast<size_t>(chokePoint->mChokePointID), chokePoint);
    if (VHAIContinent* const continent = GetContinentByID(chokePoint->mContinentID)) {
        continent->mChokePointIDs.push_back(chokePoint->mChokePointID);
        // Sorted after each insertion, which keeps the continent's list ascending whatever the
        // order of calls.
        USort(continent->mChokePointIDs.begin(), continent->mChokePointIDs.end(),
              [](int64_t a, int64_t b) { return a < b; });
    }
    AddArea(chokePoint);
}

void VHAIContinentManager::AddRectangleArea(VHAIRectangleArea* area)
{
    if (area == nullptr)
        return;
    PlaceAt(mRectangleAreas, area->mIndex, area);
    // Counts the rectangle's tiles by continent, so the rectangle must have its tiles and the
    // continents must exist by now.
    area->UpdateContinents();
    AddArea(area);
}

// Returned ids are reused first, the latest one before the others; new ids run from 1 to 65535. On
// false id is left unchanged.
bool VHAIContinentManager::NewSubSectorID(uint16_t& id)
{
    if (!mFreeSubSectorIDs.empty()) {
        id = mFreeSubSectorIDs.back();
        mFreeSubSectorIDs.pop_back();
        return true;
    }
    if (mLastSubSectorID == kVHAILastID)
        return false;
    id = ++mLastSubSectorID;
    return true;
}

// Works like NewSubSectorID but starts at 0. As 0 is a valid id here, the counter alone can't show
// exhaustion.
bool VHAIContinentManager::NewPathAreaID(uint16_t& id)
{
    if (!mFreePathAreaIDs.empty()) {
        id = mFreePathAreaIDs.back();
        mFreePathAreaIDs.pop_back();
        return true;
    }
    if (mPathAreaIDsUsedUp)
        return false;
    id = mNextPathAreaID;
    // 65535 is still handed out; the flag then stops further ids, where another step would wrap to
    // 0 and repeat one in use.
    if (mNextPathAreaID == kVHAILastID)
        mPathAreaIDsUsedUp = true;
    else
        ++mNextPathAreaID;
    return true;
}

// Writes one entry per tile at x * n + y, null where there is no tile, so out must have room for n
// * n pointers.
void VHAIContinentManager::GetPathAreas(VHMap* map, VHAIPathArea**& out) const
{
    if (map == nullptr || out == nullptr)
        return;
    const long n = static_cast<long>(map->mGridSize);
    for (long x = 0; x < n; ++x) {
        for (long y = 0; y < n; ++y) {
            const U2DPoint<long> tile(x, y);
            out[x * n + y] = IsInside(x, y) && map->GetTileAtLocation(tile) != nullptr
                                 ? GetPathAreaAt(tile)
                                 : nullptr;
        }
    }
}

// Answers 0 for a missing tile as well, which a caller can't tell from a tile whose value is 0.
int8_t VHAIContinentManager::GetTileFlag(long x, long y)
{
    VHMap* const map = VHAIWorldMap();
    const VHTile* const tile = map != nullptr ? map->GetTileAtLocation(x, y) : nullptr;
    return tile != nullptr ? tile->mTileValue : 0;
}

// The binary search holds only while mShoreTiles is sorted by U2DPointLess.
bool VHAIContinentManager::IsShoreTile(long x, long y) const
{
    return std::binary_search(mShoreTiles.begin(), mShoreTiles.end(), U2DPoint<long>(x, y),
                              U2DPointLess());
}

bool VHAIContinentManager::HasShoreTile(const std::vector<U2DPoint<long>>& tiles) const
{
    for (const U2DPoint<long>& tile : tiles) {
        if (IsShoreTile(tile.mX, tile.mY))
            return true;
    }
    return false;
}

namespace {

void DumpArea(std::FILE* file, const VHAIArea* area)
{
    // The casts match the format specifiers on platforms where the fixed-width types differ in
    // their underlying type.
    std::fprintf(file, "area %llu kind %lld tiles %ld hull",
                 static_cast<unsigned long long>(area->mAreaID),
                 static_cast<long long>(area->mAreaKind), area->mTiles.GetCount());
    for (const U2DPoint<long>& p : area->mHull.mPoints)
        std::fprintf(file, " (%ld,%ld)", p.mX, p.mY);
    std::vector<U2DPoint<long>> tiles;
    area->mTiles.BuildPointList(tiles, 1);
    std::fprintf(file, " :");
    for (const U2DPoint<long>& p : tiles)
        std::fprintf(file, " %ld,%ld", p.mX, p.mY);
    std::fprintf(file, "\n");
}

} // namespace

void VHAIContinentManager::DumpAreas(std::FILE* file) const
{
    if (file == nullptr)
        return;
    for (const auto& [id, area] : mAreas) {
        if (area != nullptr)
            DumpArea(file, area);
    }
}

void VHAIContinentManager::DumpSubSectors(std::FILE* file) const
{
    if (file == nullptr)
        return;
    // The number is the size of the table, including slot 0 and other null entries that the loop
    // skips.
    std::fprintf(file, "Sub-sectors: %zu\n", mPathSubSectors.size());
    for (const VHAIPathSubSector* s : mPathSubSectors) {
        if (s == nullptr)
            continue;
        std::fprintf(file, "sub-sector %u kind %lld sector %u at (%ld,%ld) tiles %ld neighbours",
                     static_cast<unsigned>(s->mID), static_cast<long long>(s->mKind),
                     s->mSector != nullptr ? static_cast<unsigned>(s->mSector->mSectorID) : 0u,
                     s->mLocation.mX, s->mLocation.mY, s->mTiles.GetCount());
        for (const VHAIPathSubSector* n : s->mNeighbors)
            std::fprintf(file, " %u", n != nullptr ? static_cast<unsigned>(n->mID) : 0u);
        std::fprintf(file, " links %zu\n", s->mLinks.size());
    }
}

// Membership in the unit set decides, not the class's category.
bool VHAIIsWallClass(const VHUnitClass* unitClass)
{
    return unitClass != nullptr && gUnitSetManager.Contains(unitClass->mUnitType, kVHWallUnitSet);
}

// Types outside the listed ranges give 2, and so does a missing class through type -1. Type 340
// gives 1, 348 gives 2 and 351 gives 3.
long VHAIGetResourceKind(const VHUnitClass* unitClass)
{
    const int64_t type = unitClass != nullptr ? unitClass->mUnitType : -1;
    if ((type >= 337 && type <= 344) || type == 238 || type == 239)
        return 1;
    if (type == 345 || type == 346 || (type >= 350 && type <= 353))
        return 3;
    return 2;
}

// The first resource unit in the tile's list decides. Its remaining amount is not looked at, so an
// emptied one still counts here, while BlocksTile lets it pass.
long VHAIHasResourceUnit(const VHTile* tile)
{
    if (tile == nullptr || tile->mTerrainType == kVHAITerrainDeepWater)
        return 0;
    for (const RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
        const VHUnit* const unit = node->mUnit;
        if (unit != nullptr && unit->GetUnitClass() != nullptr &&
            unit->GetUnitClass()->mResourceType == kVHResourceUnit)
            return VHAIGetResourceKind(unit->GetUnitClass());
    }
    return 0;
}

// The first blocking unit in the list gives the id; -1 stands for no such unit, no tile or no map.
// Stocked resource units block too, so the id need not belong to a wall.
int64_t VHAIGetTileWallID(const U2DPoint<long>& p)
{
    VHMap* const map = VHAIWorldMap();
    const VHTile* const tile = map != nullptr ? map->GetTileAtLocation(p) : nullptr;
    if (tile == nullptr)
        return -1;
    for (const RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
        if (node->mUnit != nullptr && BlocksTile(node->mUnit))
            return static_cast<int64_t>(node->mUnit->mUnitID);
    }
    return -1;
}

// The continent's kind settles everything but land. On land the order is resource units, then the
// first blocking unit, then the bare terrain.
long VHAIGetTileKind(const U2DPoint<long>& p)
{
    VHMap* const map = VHAIWorldMap();
    const VHTile* const tile = map != nullptr ? map->GetTileAtLocation(p) : nullptr;
    if (tile == nullptr || gContinentManager == nullptr)
        return kVHTileKindNone;
    const VHAIContinent* const continent =
        gContinentManager->GetContinentByID(gContinentManager->GetContinentID(p.mX, p.mY));
    if (continent == nullptr)
        return kVHTileKindNone;
    const int8_t value = tile->mTileValue;
    switch (continent->mContinentKind) {
    case kVHContinentWater:
        return value < 0 ? kVHTileKindWaterNegative
                         : (value > 0 ? kVHTileKindWaterPositive : kVHTileKindWater);
    case kVHContinentCliffs: return kVHTileKindCliffs;
    case kVHContinentSpace:
        // A space tile with a nonzero value is classed with the water tiles of the same sign.
        return value < 0 ? kVHTileKindWaterNegative
                         : (value > 0 ? kVHTileKindWaterPositive : kVHTileKindSpace);
    case kVHContinentBorder: return kVHTileKindBorder;
    case kVHContinentLand: break;
    default: return kVHTileKindNone;
    }
    // The kind of the bare terrain, returned when no unit changes it. A shallow tile with value -1
    // becomes kVHTileKindShallowNegative.
    long base = kVHTileKindLand;
    if (tile->mTerrainType == kVHAITerrainShallowWater)
        base = value < 0 ? kVHTileKindShallowNegative
                         : (value > 0 ? kVHTileKindShallowPositive : kVHTileKindShallow);
    if (tile->mTerrainType != kVHAITerrainDeepWater) {
        // All units are looked at, since one stocked resource unit is enough even behind emptied
        // ones.
        bool resource = false;
        bool stocked = false;
        for (const RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
            const VHUnit* const unit = node->mUnit;
            if (unit == nullptr || unit->GetUnitClass() == nullptr ||
                unit->GetUnitClass()->mResourceType != kVHResourceUnit)
                continue;
            resource = true;
            stocked = stocked || unit->mResourceAmount > 0;
        }
        // A resource unit ends the search either way: with all of them emptied the tile falls back
        // to its terrain, and walls or gates on it are not considered.
        if (resource)
            return stocked ? kVHTileKindResource : base;
    }
    for (const RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
        const VHUnit* const unit = node->mUnit;
        if (unit == nullptr || !BlocksTile(unit))
            continue;
        const VHUnitClass* const c = unit->GetUnitClass();
        // Gates come before the wall test, so a gate whose type is in the wall set still counts as
        // a gate.
        if (c->mCategory == kVHCategoryGate)
            return kVHTileKindGate;
        return VHAIIsWallClass(c) ? kVHTileKindWall : kVHTileKindBlocked;
    }
    return base;
}
