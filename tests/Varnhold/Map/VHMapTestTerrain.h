// An in-memory terrain database for map tests and benchmarks: a land terrain, a water terrain with
// depth, two cliff textures and one cliff row over them, a second land terrain for painting, three
// terrain types with colour ranges and a colour table. Installed for the object's lifetime.
#pragma once

#include <memory>

class VHMap;

namespace VHMapTest {

// Terrain rows.
constexpr long kMeadow = 0;
constexpr long kSea = 1;
constexpr long kRockA = 2;
constexpr long kRockB = 3;
constexpr long kSand = 4;
// Terrain type rows: colour ranges 0-7 (land), 8-11 (water), 12-15 (cliff).
constexpr long kLandType = 0;
constexpr long kWaterType = 1;
constexpr long kCliffType = 2;
constexpr long kColors = 16;
// The sea's depth in elevation steps.
constexpr long kSeaDepth = 2;

class TerrainDatabase
{
public:
    TerrainDatabase();
    ~TerrainDatabase();
    TerrainDatabase(const TerrainDatabase&) = delete;
    TerrainDatabase& operator=(const TerrainDatabase&) = delete;
};

// A map of w x h for the player count on the meadow, on the heap (a map is too large for a stack).
std::unique_ptr<VHMap> MakeMap(long width, long height, unsigned long players);

// Sets one vertex height directly in the mesh (no smoothing, no notes).
void SetHeight(VHMap& map, long x, long y, float z);

} // namespace VHMapTest

#include <cstdint>
#include <vector>

namespace VHMapTest {

// The map chunk as bytes, and a map loaded from bytes (the load's result in `result`).
std::vector<uint8_t> SaveChunk(VHMap& map);
std::unique_ptr<VHMap> LoadChunk(const std::vector<uint8_t>& bytes, unsigned long major,
                                 unsigned long minor, unsigned long& result);

} // namespace VHMapTest
