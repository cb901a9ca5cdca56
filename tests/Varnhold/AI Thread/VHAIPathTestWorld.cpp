/*
 * Turns rows of characters into a live game world for path tests and takes it apart again. The
 * constructor sizes the map, paints terrain and elevation, installs the players and the world
 * global, and places units last, because placement reads the players, the map and the origin.
 * Complex and simple units are created by separate methods, but both end by completing the tile
 * and region lists and recording the ASCII position that UnitAt searches. The free functions build
 * terrain and tree layers from a seed, and dump a path manager as text.
 */
#include "VHAIPathTestWorld.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "URandom.h"
#include "VHAIContinentManager.h"
#include "VHAIPathSector.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHTile.h"
#include "VHUnitClass.h"

namespace VHAIPathTest {

long TerrainOf(char c)
{
    switch (c) {
    case '.': return 0;
    case ':': return 11;
    case '~': return 1;
    case ',': return 10;
    case '#': return 9;
    case '*': return 12;
    default: return -1;
    }
}

Rows RandomTerrain(long side, uint32_t seed, long cliffs)
{
    URandom random(kURandomStandard);
    random.mState = seed;
    Rows rows(static_cast<size_t>(side), std::string(static_cast<size_t>(side), '.'));
    for (std::string& row : rows) {
        for (char& c : row) {
            if (random.Generate() * 1000.0 < static_cast<double>(cliffs))
                c = '#';
        }
    }
    return rows;
}

Rows Land(long width, long height)
{
    return Rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.'));
}

// Both coordinates are drawn from the row count, so the terrain has to be square, as RandomTerrain
// makes it. Draws that hit other terrain or an earlier tree are thrown away.
Rows RandomTrees(const Rows& terrain, uint32_t seed, long trees)
{
    URandom random(kURandomStandard);
    random.mState = seed;
    Rows rows;
    for (const std::string& row : terrain)
        rows.push_back(std::string(row.size(), ' '));
    const long side = static_cast<long>(terrain.size());
    // The cap of 100 tries per tree ends the loop on terrain with too little land; the layer then
    // holds fewer trees than asked for.
    for (long placed = 0, tries = 0; placed < trees && tries < 100 * trees; ++tries) {
        const size_t x = static_cast<size_t>(random.Generate() * static_cast<double>(side));
        const size_t y = static_cast<size_t>(random.Generate() * static_cast<double>(side));
        if (terrain[y][x] != '.' || rows[y][x] != ' ')
            continue;
        rows[y][x] = 'T';
        ++placed;
    }
    return rows;
}

namespace {

struct UnitChar
{
    char upper;
    long type;
};

// Only the upper-case letter is listed; the constructor derives the lower-case one and takes the
// owner from the case.
const UnitChar kUnitChars[] = {
    {'T', VHDbDataRoot::kFixturePine},     {'W', VHDbDataRoot::kFixtureWall},
    {'G', VHDbDataRoot::kFixtureGate},     {'H', VHDbDataRoot::kFixtureHouse},
    {'I', VHDbDataRoot::kFixtureSpearman}, {'J', VHDbDataRoot::kFixtureGiant},
    {'S', VHDbDataRoot::kFixtureGalley},   {'U', VHDbDataRoot::kFixtureSubmarine},
    {'F', VHDbDataRoot::kFixtureFrigate},
};

} // namespace

PathWorld::PathWorld(const Rows& terrain, const Rows& units, const Rows& elevation,
                     long borderTerrain, bool transportRows)
    // The path rows and the computer player's army; with `transportRows` the transports and the
    // economy too.
    : mClasses(true, false, false, false, transportRows, transportRows, false, false, true)
{
    // The longest row sets the width, so rows may differ in length; the tiles past a short row's
    // end get the border terrain.
    long width = 0;
    for (const std::string& row : terrain)
        width = static_cast<long>(row.size()) > width ? static_cast<long>(row.size()) : width;
    const long length =
        width > static_cast<long>(terrain.size()) ? width : static_cast<long>(terrain.size());
    // The side is the longer dimension plus 4, made even so that the origin is exactly half of it.
    // A 5 x 3 map gives 9, then 10, with the origin at 5, so ASCII (0, 0) is tile (5, 5).
    mSide = length + 4;
    if (mSide % 2 != 0)
        ++mSide;
    mOrigin = mSide / 2;
    mOwnedMap = VHMapTest::MakeMap(mSide, mSide, 3);
    mMap = mOwnedMap.get();
    const long grid = static_cast<long>(mMap->mGridSize);
    for (long y = 0; y < grid; ++y) {
        for (long x = 0; x < grid; ++x) {
            // The loop covers the whole square grid, but positions outside the diamond have no
            // tile.
            VHTile* const tile = mMap->GetTileAtLocation(x, y);
            if (tile == nullptr)
                continue;
            long type = borderTerrain;
            const long column = x - mOrigin;
            const long row = y - mOrigin;
            if (row >= 0 && row < static_cast<long>(terrain.size()) && column >= 0 &&
                column < static_cast<long>(terrain[static_cast<size_t>(row)].size())) {
                const long parsed =
                    TerrainOf(terrain[static_cast<size_t>(row)][static_cast<size_t>(column)]);
                type = parsed >= 0 ? parsed : borderTerrain;
                // The elevation layer may be smaller than the terrain. A digit counts half
                // elevation steps, so '3' gives 1.5 steps; other characters leave the tile's
                // elevation as the map was made.
                if (row < static_cast<long>(elevation.size()) &&
                    column < static_cast<long>(elevation[static_cast<size_t>(row)].size())) {
                    const char level =
                        elevation[static_cast<size_t>(row)][static_cast<size_t>(column)];
                    if (level >= '0' && level <= '9')
                        tile->mElevation =
                            static_cast<float>(level - '0') * 0.5f * mMap->mElevationStep;
                }
            }
            tile->mTerrainType = type;
        }
    }
    for (long i = 0; i < 3; ++i) {
        mPlayers[i] = new VHUnitTest::FakePlayer(i);
        mWorld.SetPlayer(i, mPlayers[i]);
    }
    mWorld.mNumPlayers = 3;
    // Each player keeps its own set of enemies, so the hostility is entered on both sides.
    mPlayers[1]->mEnemies.insert(2);
    mPlayers[2]->mEnemies.insert(1);
    mWorld.SetCurrentPlayer(mPlayers[1]);
    // The world receives the map here and mOwnedMap is null from now on; later code goes through
    // mMap.
    mWorld.SetMap(mOwnedMap.release());
    gWorld = &mWorld;
    for (size_t row = 0; row < units.size(); ++row) {
        for (size_t column = 0; column < units[row].size(); ++column) {
            const char c = units[row][column];
            for (const UnitChar& entry : kUnitChars) {
                const bool upper = c == entry.upper;
                const bool lower = c == entry.upper - 'A' + 'a';
                if (!upper && !lower)
                    continue;
                const long x = static_cast<long>(column);
                const long y = static_cast<long>(row);
                // A pine goes to player 0 in either case of the letter.
                if (entry.type == VHDbDataRoot::kFixturePine)
                    PlaceSimple(entry.type, 0, x, y);
                else
                    Place(entry.type, upper ? 1 : 2, x, y);
            }
        }
    }
}

PathWorld::~PathWorld()
{
    // The tile lists and region cells hold plain pointers to units, so they are emptied before the
    // world drops its units. The world global is cleared last, after the removals have run.
    const long grid = static_cast<long>(mMap->mGridSize);
    for (long y = 0; y < grid; ++y) {
        for (long x = 0; x < grid; ++x) {
            VHTile* const tile = mMap->GetTileAtLocation(x, y);
            if (tile != nullptr)
                tile->RemoveAllUnits();
        }
    }
    RTSRegionTable<VHComplexUnit*>* const table = mMap->mUnitRegionTable;
    if (table != nullptr) {
        for (unsigned long i = 0; i < table->mColumns * table->mRows; ++i)
            table->mCells[i].clear();
    }
    mWorld.RemoveAllUnits();
    mWorld.UpdateActiveUnits();
    gWorld = nullptr;
}

// The unit's own tile is the lowest corner of its square footprint, and a class size of 0 counts
// as 1. A size 2 unit at (14, 14) visits (14, 14), (14, 15), (15, 14) and (15, 15).
void PathWorld::ForEachFootprintTile(VHUnit* unit, const std::function<void(VHTile*)>& visit)
{
    const long size = unit->GetUnitClass()->mTileSize > 1
                          ? static_cast<long>(unit->GetUnitClass()->mTileSize)
                          : 1;
    for (long i = 0; i < size; ++i) {
        for (long j = 0; j < size; ++j) {
            VHTile* const tile = mMap->GetTileAtLocation(static_cast<long>(unit->mTileX) + i,
                                                         static_cast<long>(unit->mTileY) + j);
            if (tile != nullptr)
                visit(tile);
        }
    }
}

// A unit is listed in one cell only, that of its own tile, however large its footprint. Null means
// there is no table or the unit is not a complex one, and callers then skip the region step.
std::vector<VHComplexUnit*>* PathWorld::RegionCellOf(VHUnit* unit)
{
    if (mMap->mUnitRegionTable == nullptr || unit->GetComplexUnit() == nullptr)
        return nullptr;
    return mMap->mUnitRegionTable->GetCell(static_cast<long>(unit->mTileX),
                                           static_cast<long>(unit->mTileY));
}

// A placed unit already stands in the lists its class keeps; only what is missing is added.
void PathWorld::PutOnTiles(VHUnit* unit)
{
    ForEachFootprintTile(unit, [unit](VHTile* tile) {
        // AddUnit returns the list's new head, which has to be stored back in the tile.
        if (!tile->HasUnit(unit))
            tile->mUnitList = tile->AddUnit(unit, tile->mUnitList);
    });
    std::vector<VHComplexUnit*>* const cell = RegionCellOf(unit);
    if (cell != nullptr &&
        std::find(cell->begin(), cell->end(), unit->GetComplexUnit()) == cell->end())
        cell->push_back(unit->GetComplexUnit());
}

// The tiles and the cell are found from the unit's present position, so lift it before changing
// that. The record in mPlaced stays, and UnitAt still finds a lifted unit.
void PathWorld::Lift(VHUnit* unit)
{
    ForEachFootprintTile(unit, [unit](VHTile* tile) { tile->RemoveUnit(unit); });
    std::vector<VHComplexUnit*>* const cell = RegionCellOf(unit);
    if (cell == nullptr)
        return;
    for (size_t i = 0; i < cell->size(); ++i) {
        if ((*cell)[i] == unit->GetComplexUnit()) {
            cell->erase(cell->begin() + static_cast<long>(i));
            return;
        }
    }
}

VHComplexUnit* PathWorld::Place(long unitType, long player, long column, long row)
{
    return PlaceFor(mPlayers[player], unitType, column, row);
}

VHComplexUnit* PathWorld::PlaceFor(VHPlayer* owner, long unitType, long column, long row)
{
    const U2DPoint<long> tile = Tile(column, row);
    GETransformation placement;
    // The position is the tile's centre: tile 14 becomes 14.5.
    placement.SetPosition(
        GE3DPoint(static_cast<float>(tile.mX) + 0.5f, static_cast<float>(tile.mY) + 0.5f, 0.0f));
    VHComplexUnit* const unit =
        VHComplexUnit::Create(VHUnitTest::FixtureClasses::Get(unitType), placement, owner, 1);
    // A class without hit points still gets 1, so the unit does not start at zero.
    unit->mHitPoints = unit->GetMaxHitPoints() > 0 ? unit->GetMaxHitPoints() : 1;
    owner->AddUnit(unit, false);
    // The creation reference is dropped only after the player has taken the unit, as the pointer
    // is used further below.
    unit->Release();
    mWorld.AddUnitEntry(unit, nullptr);
    mWorld.FlushQueuedPlacements();
    unit->MoveTo(tile.mX, tile.mY, false);
    // This follows the move because the footprint and region cell are worked out from the unit's
    // tile coordinates.
    PutOnTiles(unit);
    mPlaced.push_back({U2DPoint<long>(column, row), unit});
    return unit;
}

VHUnit* PathWorld::PlaceSimple(long unitType, long player, long column, long row)
{
    const U2DPoint<long> tile = Tile(column, row);
    VHUnit* const unit = VHUnit::Create(VHUnitTest::FixtureClasses::Get(unitType), tile.mX, tile.mY,
                                        mPlayers[player]);
    unit->mHitPoints = unit->GetMaxHitPoints() > 0 ? unit->GetMaxHitPoints() : 10;
    unit->mResourceType = VHUnitTest::FixtureClasses::Get(unitType)->mResourceType;
    unit->mResourceAmount = VHUnitTest::FixtureClasses::Get(unitType)->mResourceAmount;
    mPlayers[player]->AddUnit(unit, false);
    unit->Release();
    mWorld.AddUnitEntry(unit, nullptr);
    mWorld.FlushQueuedPlacements();
    // The tile pointer is filled in only if creating and queueing the unit left it null.
    if (unit->mTile == nullptr)
        unit->mTile = mMap->GetTileAtLocation(tile.mX, tile.mY);
    PutOnTiles(unit);
    mPlaced.push_back({U2DPoint<long>(column, row), unit});
    return unit;
}

// Only the position given at placement matches: a house placed at (5, 5) is not found at (6, 5).
// With several units on one position, the earliest wins.
VHUnit* PathWorld::UnitAt(long column, long row) const
{
    for (const auto& [where, unit] : mPlaced) {
        if (where == U2DPoint<long>(column, row))
            return unit;
    }
    return nullptr;
}

std::string Dump(VHPathManager& manager)
{
    char* text = nullptr;
    size_t size = 0;
    std::FILE* const file = open_memstream(&text, &size);
    manager.DumpOutOfSynch(file);
    // Closing the stream brings `text` and `size` up to date, so both are read only afterwards.
    // The buffer then belongs to the caller, hence the free below.
    std::fclose(file);
    const std::string result(text, size);
    std::free(text);
    return result;
}

bool OpenRoutes::CanEnter(VHAIPathSubSector* next, VHAIPathSubSector*)
{
    // The land tile's sub-sector is looked up on every call, so the answer follows a rebuilt
    // analysis. If either sub-sector is missing, entry is refused.
    const VHAIPathSubSector* const land = gContinentManager->GetPathSubSectorAt(mLand);
    return next != nullptr && land != nullptr && next->mKind == land->mKind;
}

} // namespace VHAIPathTest
