/*
 * Fills the static terrain tables with a small fixed database while a TerrainDatabase lives, and
 * builds maps over it. MakeMap lays its maps on row kMeadow, so it relies on the tables being
 * filled first. SaveChunk and LoadChunk pass a map through an in-memory file, which lets a test
 * compare or alter the bytes between the two calls.
 */
#include "VHMapTestTerrain.h"

#include "VHMap.h"
#include "VHTerrainTable.h"

namespace VHMapTest {

namespace {

VHTerrainTable* Terrain(long id, const char* name, long type, long colorType, bool water)
{
    VHTerrainTable* const terrain = new VHTerrainTable();
    terrain->mID = id;
    terrain->mName = name;
    terrain->mTerrainType = type;
    terrain->mColorType = colorType;
    terrain->mColumns = 1;
    terrain->mRows = 1;
    terrain->mTextureTileCoverage = 1;
    terrain->mIsWater = water ? 1 : 0;
    terrain->mWaterDepth = water ? kSeaDepth : 0;
    terrain->mWaterAnimationPeriod = water ? 80 : 0;
    return terrain;
}

VHTerrainTypeTable* Type(long id, long first, long last)
{
    VHTerrainTypeTable* const type = new VHTerrainTypeTable();
    type->mID = id;
    type->mFirstColor = first;
    type->mLastColor = last;
    return type;
}

} // namespace

TerrainDatabase::TerrainDatabase()
{
    // Each row stands at the index equal to its id, because callers also index sTable with the
    // constants; a new row must keep that match.
    VHTerrainTable::sTable = {Terrain(kMeadow, "Meadow", 0, kLandType, false),
                              Terrain(kSea, "Sea", 1, kWaterType, true),
                              Terrain(kRockA, "RockA", 9, kCliffType, false),
                              Terrain(kRockB, "RockB", 9, kCliffType, false),
                              Terrain(kSand, "Sand", 3, kLandType, false)};
    // The three ranges cover colours 0 to 15 without gap or overlap, matching kColors = 16.
    VHTerrainTypeTable::sTable = {Type(kLandType, 0, 7), Type(kWaterType, 8, 11),
                                  Type(kCliffType, 12, 15)};
    VHCliffTerrainTable* const cliff = new VHCliffTerrainTable();
    cliff->mName = "rock";
    cliff->mFirstTerrain = kRockA;
    cliff->mLastTerrain = kRockB;
    VHCliffTerrainTable::sCliffTable = {cliff};
    for (long i = 0; i < kColors; ++i) {
        VHTerrainColorTable* const color = new VHTerrainColorTable();
        // Red rises as blue falls, so every entry differs: i = 4 gives 0.25, 0.5, 0.75.
        color->mColor.red = static_cast<float>(i) / kColors;
        color->mColor.green = 0.5f;
        color->mColor.blue = 1.0f - static_cast<float>(i) / kColors;
        VHTerrainColorTable::sTable.push_back(color);
    }
    gDefaultTerrain = kMeadow;
    gFirstCliffTerrain = 0;
}

TerrainDatabase::~TerrainDatabase()
{
    VHTerrainTable::Unload();
    VHTerrainTypeTable::Unload();
    VHCliffTerrainTable::Unload();
    VHTerrainColorTable::Unload();
    // Fixed values are written rather than the earlier ones restored, so lifetimes of two
    // databases must not overlap.
    gDefaultTerrain = -1;
    gFirstCliffTerrain = 0;
}

std::unique_ptr<VHMap> MakeMap(long width, long height, unsigned long players)
{
    return std::make_unique<VHMap>(width, height, players, kMeadow);
}

void SetHeight(VHMap& map, long x, long y, float z)
{
    float* const height = map.GetVertexHeight(x, y);
    // A point without a vertex is skipped silently, so a wrong coordinate leaves the map
    // unchanged.
    if (height != nullptr)
        *height = z;
}

} // namespace VHMapTest

#include <algorithm>

#include "FSMemoryFile.h"

namespace VHMapTest {

std::vector<uint8_t> SaveChunk(VHMap& map)
{
    FSMemoryFile file(4096, true, 1);
    file.Open(kfsaWrite);
    // An empty vector stands for a failed save.
    if (map.Save(0, 231, file) != keseOK)
        return {};
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetDataLength());
}

std::unique_ptr<VHMap> LoadChunk(const std::vector<uint8_t>& bytes, unsigned long major,
                                 unsigned long minor, unsigned long& result)
{
    // The extra byte gives empty input a block of non-zero size too.
    unsigned char* const block = new unsigned char[bytes.size() + 1];
    std::copy(bytes.begin(), bytes.end(), block);
    FSMemoryFile file(block, static_cast<unsigned long>(bytes.size()), 4096, true);
    file.Open(kfsaRead);
    std::unique_ptr<VHMap> map = std::make_unique<VHMap>();
    // The map is returned whatever the result, so callers check `result` before using it.
    result = map->Load(major, minor, file);
    return map;
}

} // namespace VHMapTest
