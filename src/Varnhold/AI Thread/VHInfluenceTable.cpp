/*
 * Keeps influence sums per region up to date and answers queries from them without walking the
 * units. AddUnit and RemoveUnit both go through Change, which turns a tile into a region and
 * updates two entries of its cell: the owner's and the total at index mPlayerCount. Queries find a
 * cell with CellAt and read it with EntryOf, so places off the grid and unknown players count as
 * 0. "Others" queries subtract the player from the total, while enemy queries add single entries
 * because they depend on gWorld's players and their stances. A unit must be removed at a tile of
 * the region it was added in.
 */
#include "VHInfluenceTable.h"

#include "VHMap.h"
#include "VHPlayer.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

VHInfluenceTable::VHInfluenceTable(const VHMap* map, uint64_t players)
    : VHInfluenceTable(map != nullptr ? map->mGridSize : 0, players)
{}

VHInfluenceTable::VHInfluenceTable(unsigned long gridSide, uint64_t players)
    : RTSRegionTable<VHInfluenceEntry>(kVHInfluenceRegionSize, gridSide), mPlayerCount(players)
{
    // Init reads mPlayerCount, so it can run only after the initializer list has set it.
    Init();
}

void VHInfluenceTable::Init()
{
    // Entries are later found by position, so player k must land at index k and the total right
    // behind the last player. With 3 players, a cell has indices 0 to 2 for them and 3 for the
    // total. The loop appends without clearing, so it must run once per table, which the
    // constructor does.
    for (unsigned long i = mColumns * mRows; i-- > 0;) {
        for (uint64_t k = 0; k < mPlayerCount; ++k)
            mCells[i].push_back(VHInfluenceEntry(k, 0));
        mCells[i].push_back(VHInfluenceEntry(mPlayerCount, 0));
    }
}

std::vector<VHInfluenceEntry>* VHInfluenceTable::CellAt(int64_t i, int64_t j) const
{
    // A negative index becomes a huge unsigned number, so one comparison per axis covers both ends
    // of the range.
    if (static_cast<uint64_t>(i) >= mColumns || static_cast<uint64_t>(j) >= mRows)
        return nullptr;
    return &mCells[static_cast<uint64_t>(j) * mColumns + static_cast<uint64_t>(i)];
}

int64_t VHInfluenceTable::EntryOf(const std::vector<VHInfluenceEntry>& cell, uint64_t player)
{
    return player < cell.size() ? cell[player].second : 0;
}

void VHInfluenceTable::Change(VHUnit* unit, long x, long y, bool add)
{
    if (unit == nullptr || unit->GetUnitClass() == nullptr || unit->mPlayer == nullptr)
        return;
    std::vector<VHInfluenceEntry>* const cell =
        CellAt(x / static_cast<long>(mCellSize), y / static_cast<long>(mCellSize));
    // The sign is tested on the tile because division rounds towards zero: -5 / 9 gives region 0,
    // which CellAt accepts.
    if (cell == nullptr || x < 0 || y < 0)
        return;
    const int64_t value = unit->GetUnitClass()->mInfluence;
    const uint64_t player = static_cast<uint64_t>(unit->mPlayer->mPlayerNumber);
    for (const uint64_t index : {player, mPlayerCount}) {
        if (index >= cell->size())
            continue;
        int64_t& entry = (*cell)[index].second;
        // Removal stops at 0: from an entry of 12, taking 5 leaves 7 and taking 15 leaves 0.
        entry = add ? entry + value : (entry > value ? entry - value : 0);
    }
}

void VHInfluenceTable::AddUnit(VHUnit* unit, long x, long y)
{
    Change(unit, x, y, true);
}

void VHInfluenceTable::RemoveUnit(VHUnit* unit, long x, long y)
{
    Change(unit, x, y, false);
}

int64_t VHInfluenceTable::GetTileValue(uint64_t player, const U2DPoint<long>& tile) const
{
    if (tile.mX < 0 || tile.mY < 0)
        return 0;
    const std::vector<VHInfluenceEntry>* const cell =
        CellAt(tile.mX / static_cast<long>(mCellSize), tile.mY / static_cast<long>(mCellSize));
    return cell != nullptr ? EntryOf(*cell, player) : 0;
}

int64_t VHInfluenceTable::SumValue(uint64_t player, const U2DRectangle<long>& regions) const
{
    int64_t sum = 0;
    for (long i = regions.mLeft; i <= regions.mRight; ++i) {
        for (long j = regions.mBottom; j <= regions.mTop; ++j) {
            if (const std::vector<VHInfluenceEntry>* const cell = CellAt(i, j))
                sum += EntryOf(*cell, player);
        }
    }
    return sum;
}

int64_t VHInfluenceTable::SumOthersValue(uint64_t player, const U2DRectangle<long>& regions) const
{
    int64_t sum = 0;
    for (long i = regions.mLeft < 0 ? 0 : regions.mLeft; i <= regions.mRight; ++i) {
        for (long j = regions.mBottom < 0 ? 0 : regions.mBottom; j <= regions.mTop; ++j) {
            // Entries of 4, 6 and 1 with a total of 11 give 5 for player 1. A player without an
            // entry subtracts 0 and gets the whole total.
            if (const std::vector<VHInfluenceEntry>* const cell = CellAt(i, j))
                sum += EntryOf(*cell, mPlayerCount) - EntryOf(*cell, player);
        }
    }
    return sum;
}

int64_t VHInfluenceTable::SumOthersValueOnTiles(uint64_t player,
                                                const U2DRectangle<long>& tiles) const
{
    const long side = static_cast<long>(mCellSize);
    // A region that is only partly covered counts in full: tiles 5 to 20 read regions 0 to 2. The
    // rectangle takes top, left, right, bottom.
    return SumOthersValue(player, U2DRectangle<long>(tiles.mTop / side, tiles.mLeft / side,
                                                     tiles.mRight / side, tiles.mBottom / side));
}

int64_t VHInfluenceTable::GetOthersValue(uint64_t player, uint64_t i, uint64_t j) const
{
    const std::vector<VHInfluenceEntry>* const cell =
        CellAt(static_cast<int64_t>(i), static_cast<int64_t>(j));
    return cell != nullptr ? EntryOf(*cell, mPlayerCount) - EntryOf(*cell, player) : 0;
}

int64_t VHInfluenceTable::EnemyTerms(const VHPlayer* player,
                                     const std::vector<VHInfluenceEntry>& cell,
                                     bool withFirst) const
{
    int64_t sum = 0;
    for (uint64_t k = withFirst ? 0 : 1; k < mPlayerCount; ++k) {
        const VHPlayer* const other = gWorld->GetPlayer(static_cast<long>(k));
        // The check against kVHPlayerNumbers must precede the read of the stance array. Every
        // stance other than allied counts as enemy here.
        if (other == nullptr || other == player || k >= static_cast<uint64_t>(kVHPlayerNumbers) ||
            player->mDiplomaticStance[k] == kVHStanceAllied)
            continue;
        sum += EntryOf(cell, k);
    }
    return sum;
}

int64_t VHInfluenceTable::GetEnemyValue(uint64_t player, const U2DPoint<long>& region,
                                        bool withFirst) const
{
    const VHPlayer* const p =
        gWorld != nullptr ? gWorld->GetPlayer(static_cast<long>(player)) : nullptr;
    const std::vector<VHInfluenceEntry>* const cell = CellAt(region.mX, region.mY);
    return p != nullptr && cell != nullptr ? EnemyTerms(p, *cell, withFirst) : 0;
}

int64_t VHInfluenceTable::SumEnemyValue(uint64_t player, const U2DRectangle<long>& regions,
                                        bool withFirst) const
{
    const VHPlayer* const p =
        gWorld != nullptr ? gWorld->GetPlayer(static_cast<long>(player)) : nullptr;
    if (p == nullptr)
        return 0;
    int64_t sum = 0;
    for (long i = regions.mLeft < 0 ? 0 : regions.mLeft; i <= regions.mRight; ++i) {
        for (long j = regions.mBottom < 0 ? 0 : regions.mBottom; j <= regions.mTop; ++j) {
            if (const std::vector<VHInfluenceEntry>* const cell = CellAt(i, j))
                sum += EnemyTerms(p, *cell, withFirst);
        }
    }
    return sum;
}

void VHCreateInfluenceTable(VHMap* map)
{
    delete gInfluenceTable;
    gInfluenceTable = nullptr;
    // Without a world the table is built for 0 players, so each cell holds just the total.
    if (map != nullptr)
        gInfluenceTable = new VHInfluenceTable(map, gWorld != nullptr ? gWorld->mNumPlayers : 0);
}
