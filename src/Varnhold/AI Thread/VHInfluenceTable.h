// The influence table: for every region of 9 by 9 tiles, each player's military influence there
// (the sum of the influence values of the player's units standing in the region) and the total of
// all players. The world keeps one table per game (gInfluenceTable, null until a game or a map
// makes one); units are added and removed as they are placed, move and leave. Simulation thread.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "RTSRegionTable.h"
#include "U2DPoint.h"

class VHMap;
class VHUnit;

// One cell entry: a player index and its influence.
using VHInfluenceEntry = std::pair<uint64_t, int64_t>;

constexpr long kVHInfluenceRegionSize = 9;

class VHInfluenceTable : public RTSRegionTable<VHInfluenceEntry>
{
public:
    // Regions of 9 tiles over the map's grid side; every cell holds players + 1 entries.
    VHInfluenceTable(const VHMap* map, uint64_t players);
    VHInfluenceTable(unsigned long gridSide, uint64_t players);

    // Appends (k, 0) for every player index and (players, 0) for the total to every cell.
    void Init();

    virtual void AddUnit(VHUnit* unit, long x, long y);
    // Entries never fall below 0.
    virtual void RemoveUnit(VHUnit* unit, long x, long y);

    int64_t GetTileValue(uint64_t player, const U2DPoint<long>& tile) const;
    // Sums over inclusive rectangles of regions; outside regions and missing entries count 0.
    int64_t SumValue(uint64_t player, const U2DRectangle<long>& regions) const;
    int64_t SumOthersValue(uint64_t player, const U2DRectangle<long>& regions) const;
    int64_t SumOthersValueOnTiles(uint64_t player, const U2DRectangle<long>& tiles) const;
    int64_t GetOthersValue(uint64_t player, uint64_t i, uint64_t j) const;
    // The entries of the players toward whom the player's stance is not allied (from index 1
    // unless withFirst).
    int64_t GetEnemyValue(uint64_t player, const U2DPoint<long>& region, bool withFirst) const;
    int64_t SumEnemyValue(uint64_t player, const U2DRectangle<long>& regions, bool withFirst) const;

    long GetRegionSize() const { return static_cast<long>(mCellSize); }
    // The cell of region (i, j), null outside (negative indices included).
    std::vector<VHInfluenceEntry>* CellAt(int64_t i, int64_t j) const;

    uint64_t mPlayerCount;

private:
    // The entry of a player in a cell, 0 when the cell has none.
    static int64_t EntryOf(const std::vector<VHInfluenceEntry>& cell, uint64_t player);
    int64_t EnemyTerms(const class VHPlayer* player, const std::vector<VHInfluenceEntry>& cell,
                       bool withFirst) const;
    void Change(VHUnit* unit, long x, long y, bool add);
};

inline VHInfluenceTable* gInfluenceTable = nullptr;

// The world's table for a map: the previous one deleted, a new one for the world's players.
void VHCreateInfluenceTable(VHMap* map);
