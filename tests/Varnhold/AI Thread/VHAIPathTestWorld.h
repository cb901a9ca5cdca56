// The path-finding tests' world: a small ASCII map loaded into a real VHMap with real units of the
// fixture class table. Terrain characters: '.' land (type 0), ':' sand (11), '~' deep water (1),
// ',' shallow water (10), '#' cliffs (9), '*' space (12). An optional elevation layer of digits
// gives each tile its elevation level ('.' or a space is level 0). The unit layer: 'T' a pine
// (nature), 'W' a wall section, 'G' a gate, 'H' the top-left tile of a 2 x 2 house, 'I' a spearman,
// 'J' a giant, 'S' a galley, 'U' a submarine, 'F' a frigate; upper case belongs to player 1, lower
// case to player 2; any other character is empty. The ASCII map's column c and row r are the tile
// (origin + c, origin + r) of a square map whose diamond holds the ASCII map strictly inside its
// edges; every other tile gets the border terrain (cliffs unless told).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "U2DPoint.h"
#include "VHAIGraphPathGoalModifier.h"
#include "VHPathManager.h"
#include "VHUnitTestSupport.h"

class VHComplexUnit;
class VHMap;
class VHPlayer;
class VHTile;
class VHUnit;

namespace VHAIPathTest {

using Rows = std::vector<std::string>;

class PathWorld
{
public:
    explicit PathWorld(const Rows& terrain, const Rows& units = {}, const Rows& elevation = {},
                       long borderTerrain = 9);
    ~PathWorld();
    PathWorld(const PathWorld&) = delete;
    PathWorld& operator=(const PathWorld&) = delete;

    // The map tile of an ASCII column and row.
    U2DPoint<long> Tile(long column, long row) const
    {
        return U2DPoint<long>(mOrigin + column, mOrigin + row);
    }
    // The ASCII column and row of a map tile.
    U2DPoint<long> Ascii(const U2DPoint<long>& tile) const
    {
        return U2DPoint<long>(tile.mX - mOrigin, tile.mY - mOrigin);
    }
    VHMap& Map() const { return *mMap; }

    // A complex unit of a type for a player on an ASCII tile, on its footprint's tile lists and
    // in the map's unit region table.
    VHComplexUnit* Place(long unitType, long player, long column, long row);
    // The same for any player of the world (a computer player the test put in a slot).
    VHComplexUnit* PlaceFor(VHPlayer* owner, long unitType, long column, long row);
    // A simple unit (a pine) on an ASCII tile.
    VHUnit* PlaceSimple(long unitType, long player, long column, long row);
    // The first unit placed on an ASCII tile by the unit layer or Place, or null.
    VHUnit* UnitAt(long column, long row) const;
    // Takes a unit off its tiles and region cell.
    void Lift(VHUnit* unit);

    long mOrigin = 0;
    long mSide = 0;
    VHUnitTest::DrivenSimulation mSimulation;
    // The path rows and the computer player's army.
    VHUnitTest::FixtureClasses mClasses{true, false, false, false, false, false, false, false, true};
    VHMapTest::TerrainDatabase mTerrain;
    std::unique_ptr<VHMap> mOwnedMap;
    VHMap* mMap = nullptr;
    VHWorld mWorld;
    VHUnitTest::FakePlayer* mPlayers[3] = {};
    std::vector<std::pair<U2DPoint<long>, VHUnit*>> mPlaced;

private:
    void PutOnTiles(VHUnit* unit);
    void ForEachFootprintTile(VHUnit* unit, const std::function<void(VHTile*)>& visit);
    std::vector<VHComplexUnit*>* RegionCellOf(VHUnit* unit);
};

// The terrain type of a terrain character, -1 for an unknown one.
long TerrainOf(char c);

// A side x side terrain of land with about `cliffs` in 1000 tiles of cliffs, drawn from the
// engine's generator with the seed; and a unit layer of `trees` pines on land tiles.
Rows RandomTerrain(long side, uint32_t seed, long cliffs);
Rows RandomTrees(const Rows& terrain, uint32_t seed, long trees);
// An open land terrain of width x height tiles.
Rows Land(long width, long height);

// The manager's out-of-sync dump as text.
std::string Dump(VHPathManager& manager);

// Routes that may enter every sub-sector of the kind of a land tile's (the fixture classes give
// their units no route permissions).
class OpenRoutes : public VHAIGraphPathGoalModifierBase
{
public:
    explicit OpenRoutes(const U2DPoint<long>& land) : mLand(land) {}
    bool CanEnter(VHAIPathSubSector* next, VHAIPathSubSector* from) override;
    U2DPoint<long> mLand;
};

// The path manager of a test, installed as gPathManager while it lives.
class InstalledPathManager : public VHPathManager
{
public:
    InstalledPathManager() { gPathManager = this; }
    ~InstalledPathManager() override
    {
        Reset();
        gPathManager = nullptr;
    }
};

} // namespace VHAIPathTest
