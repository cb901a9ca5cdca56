#include "VHMap.h"

#include <gtest/gtest.h>

#include "VHMapTestTerrain.h"
#include "VHMiniMap.h"
#include "VHPlayer.h"
#include "VHTerrainTable.h"
#include "VHTile.h"
#include "VHWorld.h"

namespace {

using namespace VHMapTest;

class VHMapTest : public ::testing::Test
{
protected:
    TerrainDatabase mDatabase;
};

// The 8 x 8 map of the chunk tests: 3 players, a raised hill with cliffs, sight, paint and water.
std::unique_ptr<VHMap> MakeDressedMap()
{
    std::unique_ptr<VHMap> map = MakeMap(8, 8, 3);
    long x0 = 6, x1 = 7, yHigh = 7, yLow = 6;
    map->Raise(&x0, &x1, &yHigh, &yLow, 2.0f, 0.0f, 1.0f, 1.0f, true);
    long w0 = 10, w1 = 11, wHigh = 4, wLow = 3;
    map->Raise(&w0, &w1, &wHigh, &wLow, -1.0f, 0.0f, 0.5f, 1.0f, true);
    map->UpdateCliffs(0, 16, 0, 16);
    map->PaintTerrainRect(9, 9, 12, 12, kSand, kLandType);
    VHPlayer player;
    player.mPlayerNumber = 2;
    map->GetTileAtLocation(5, 5)->AddSight(&player);
    map->GetTileAtLocation(5, 6)->AddSight(&player);
    map->GetTileAtLocation(5, 6)->RemoveSight(&player);
    map->mRandomMapFlags = 3;
    return map;
}

TEST_F(VHMapTest, TheChunkRoundTripsByteForByte)
{
    const std::unique_ptr<VHMap> map = MakeDressedMap();
    EXPECT_EQ(map->GetTileAtLocation(6, 5)->mTerrainType, 9); // the hill's side is a cliff
    const std::vector<uint8_t> saved = SaveChunk(*map);
    ASSERT_FALSE(saved.empty());
    unsigned long result = 1;
    const std::unique_ptr<VHMap> loaded = LoadChunk(saved, 0, 231, result);
    ASSERT_EQ(result, keseOK);
    EXPECT_EQ(SaveChunk(*loaded), saved);
    EXPECT_EQ(loaded->mNumPlayers, 3u);
    EXPECT_EQ(loaded->mRandomMapFlags, 3);
    EXPECT_EQ(loaded->GetTileAtLocation(5, 5)->GetSightCount(2ul), 2);
    EXPECT_EQ(loaded->GetTileAtLocation(5, 6)->GetSightCount(2ul), 1);
    EXPECT_EQ(loaded->GetTileAtLocation(6, 5)->mTerrainType, 9);
    EXPECT_EQ(loaded->GetMeshTile(9, 12)->mTextureSet, kSand);
    for (long y = 0; y < 16; ++y) {
        for (long x = 0; x < 16; ++x) {
            const VHTile* const a = map->GetTileAtLocation(x, y);
            const VHTile* const b = loaded->GetTileAtLocation(x, y);
            ASSERT_EQ(a == nullptr, b == nullptr);
            if (a != nullptr) {
                EXPECT_EQ(a->mTerrainType, b->mTerrainType) << x << "," << y;
            }
        }
    }
    // The checksums of both maps agree block by block.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(map->ComputeChecksum(), loaded->ComputeChecksum());
}

TEST_F(VHMapTest, OldChunksHaveNoCliffWord)
{
    const std::unique_ptr<VHMap> map = MakeDressedMap();
    map->mCliffTerrain = 0;
    std::vector<uint8_t> saved = SaveChunk(*map);
    saved.resize(saved.size() - 8); // a chunk of minor 203 ends after the flags
    unsigned long result = 1;
    const std::unique_ptr<VHMap> old = LoadChunk(saved, 0, 203, result);
    EXPECT_EQ(result, keseOK);
    EXPECT_EQ(old->mCliffTerrain, 0);
    // Minor 204 reads the word, and a word that names no cliff row falls back.
    std::vector<uint8_t> bad = SaveChunk(*map);
    bad[bad.size() - 8] = 7;
    const std::unique_ptr<VHMap> fallback = LoadChunk(bad, 0, 204, result);
    EXPECT_EQ(result, keseOK);
    EXPECT_EQ(fallback->mCliffTerrain, 0);
}

// The rolling checksum's cursor travels behind the cliff word, so that a loaded map sums the
// block the saving map sums next. A chunk without it (an earlier build of the same minor) starts
// at the first block, and a cursor that names no block start of the map does too.
TEST_F(VHMapTest, TheChecksumsCursorTravelsBehindTheCliffWord)
{
    // 80 tiles a side: four blocks of 64 (two of them partial).
    const std::unique_ptr<VHMap> map = MakeMap(40, 40, 2);
    ASSERT_EQ(map->mGridSize, 80u);
    map->ComputeChecksum();
    map->ComputeChecksum(); // the cursor now stands on the third
    ASSERT_EQ(map->mChecksumCursor, 64u * 80u);
    const std::vector<uint8_t> saved = SaveChunk(*map);
    struct Case
    {
        const char* name;
        size_t cut;         // bytes taken off the end
        uint32_t cursor;    // written into the cursor's place, or kept when 0xffffffff
        unsigned long read; // the loaded cursor
    } cases[] = {
        {"saved", 0, 0xffffffffu, 64u * 80u}, {"an earlier chunk without it", 4, 0xffffffffu, 0},
        {"the second block", 0, 64, 64},      {"inside a block", 0, 65, 0},
        {"past the map", 0, 80u * 80u, 0},    {"a row inside a block", 0, 80, 0},
    };
    for (const Case& test : cases) {
        std::vector<uint8_t> bytes(saved.begin(), saved.end() - static_cast<long>(test.cut));
        if (test.cursor != 0xffffffffu) {
            for (int b = 0; b < 4; ++b)
                bytes[bytes.size() - 4 + b] = static_cast<uint8_t>(test.cursor >> (8 * b));
        }
        unsigned long result = 1;
        const std::unique_ptr<VHMap> loaded = LoadChunk(bytes, 0, 231, result);
        ASSERT_EQ(result, keseOK) << test.name;
        EXPECT_EQ(loaded->mChecksumCursor, test.read) << test.name;
    }
    // Loaded, the map goes on with the saving map's blocks, and saves the same bytes.
    unsigned long result = 1;
    const std::unique_ptr<VHMap> loaded = LoadChunk(saved, 0, 231, result);
    ASSERT_EQ(result, keseOK);
    EXPECT_EQ(SaveChunk(*loaded), saved);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(loaded->ComputeChecksum(), map->ComputeChecksum()) << i;
        EXPECT_EQ(loaded->mChecksumCursor, map->mChecksumCursor) << i;
    }
    EXPECT_EQ(loaded->mChecksumCursor, 0u); // round to the first block again
}

TEST_F(VHMapTest, VeryOldChunksCarryTwoWordsBeforeEachTile)
{
    const std::unique_ptr<VHMap> map = MakeMap(2, 2, 2);
    VHPlayer player;
    player.mPlayerNumber = 1;
    map->GetTileAtLocation(2, 1)->AddSight(&player);
    const std::vector<uint8_t> saved = SaveChunk(*map);
    // Width, height and player count, then 12 tiles of 12 bytes (elevation, one visibility word,
    // no memories), the mesh block and the three words; minor 46 puts a terrain index and another
    // word before each tile and has no cliff word (nor the checksum's cursor behind it).
    std::vector<uint8_t> old(saved.begin(), saved.begin() + 12);
    for (size_t tile = 0; tile < 12; ++tile) {
        old.insert(old.end(), {1, 0, 0, 0, 9, 9, 9, 9});
        old.insert(old.end(), saved.begin() + 12 + static_cast<long>(tile * 12),
                   saved.begin() + 24 + static_cast<long>(tile * 12));
    }
    old.insert(old.end(), saved.begin() + 12 + 12 * 12, saved.end() - 8);
    unsigned long result = 1;
    const std::unique_ptr<VHMap> loaded = LoadChunk(old, 0, 46, result);
    ASSERT_EQ(result, keseOK);
    EXPECT_EQ(loaded->GetTileAtLocation(2, 1)->GetSightCount(1ul), 2);
    EXPECT_EQ(SaveChunk(*loaded), saved);
}

TEST_F(VHMapTest, TruncatedChunksFail)
{
    const std::unique_ptr<VHMap> map = MakeDressedMap();
    const std::vector<uint8_t> saved = SaveChunk(*map);
    // The sizes, a tile, the mesh, the three words and the checksum's cursor at the end.
    const size_t cuts[] = {
        0, 6, 11, 40, saved.size() / 2, saved.size() - 9, saved.size() - 5, saved.size() - 1};
    for (const size_t cut : cuts) {
        const std::vector<uint8_t> part(saved.begin(), saved.begin() + static_cast<long>(cut));
        unsigned long result = keseOK;
        const std::unique_ptr<VHMap> loaded = LoadChunk(part, 0, 231, result);
        EXPECT_NE(result, keseOK) << cut;
    }
}

// A header whose tiles the bytes behind it cannot hold is refused before the grid, the tile pool
// and the mesh are made at its size; a chunk one byte short of its tiles' elevations and
// visibility words likewise.
TEST_F(VHMapTest, AHeaderItsBytesCannotHoldIsRefusedBeforeTheMapIsMade)
{
    const std::vector<uint8_t> headerOnly = {0, 4, 0, 0, 0, 4, 0, 0, 1, 0, 0, 0};
    std::vector<uint8_t> shortOfTiles = SaveChunk(*MakeMap(2, 2, 2));
    // 12 tiles, each at least its elevation and one visibility word.
    shortOfTiles.resize(12 + 12 * 8 - 1);
    const std::vector<uint8_t>* const chunks[] = {&headerOnly, &shortOfTiles};
    for (const std::vector<uint8_t>* const bytes : chunks) {
        unsigned long result = keseOK;
        const std::unique_ptr<VHMap> loaded = LoadChunk(*bytes, 0, 231, result);
        EXPECT_EQ(result, keseBadData) << bytes->size();
        EXPECT_EQ(loaded->mGridSize, 0u) << "no grid was made";
        EXPECT_EQ(loaded->GetTile(0, 0), nullptr);
    }
}

TEST_F(VHMapTest, DamagedSizesAreRefused)
{
    const std::unique_ptr<VHMap> map = MakeMap(2, 2, 3);
    const std::vector<uint8_t> saved = SaveChunk(*map);
    struct Case
    {
        size_t offset;
        uint32_t value;
    } cases[] = {
        {0, 0}, {0, 0xFFFFFFFF}, {4, 5000}, {0, 0x7FFFFFFF}, {8, 0}, {8, 18}, {8, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = saved;
        for (int i = 0; i < 4; ++i)
            bytes[c.offset + i] = static_cast<uint8_t>(c.value >> (8 * i));
        unsigned long result = keseOK;
        const std::unique_ptr<VHMap> loaded = LoadChunk(bytes, 0, 231, result);
        EXPECT_EQ(result, keseBadData) << c.offset << " " << c.value;
    }
}

TEST_F(VHMapTest, UnknownTerrainIndicesFallBack)
{
    std::unique_ptr<VHMap> map = MakeMap(2, 2, 2);
    map->GetMeshTile(1, 1)->mTextureSet = kSand;
    map->GetMeshTile(2, 1)->mTextureSet = kRockA; // a cliff texture on flat ground
    std::vector<uint8_t> saved = SaveChunk(*map);
    // The base terrain word (after the tiles and the mesh block) names no terrain: gDefaultTerrain.
    const size_t base = saved.size() - 16;
    saved[base] = 200;
    gDefaultTerrain = kSand;
    unsigned long result = 1;
    const std::unique_ptr<VHMap> loaded = LoadChunk(saved, 0, 231, result);
    ASSERT_EQ(result, keseOK);
    EXPECT_EQ(loaded->mTerrain, kSand);
    EXPECT_EQ(loaded->GetMeshTile(1, 1)->mTextureSet, kSand);
    EXPECT_EQ(loaded->GetTileAtLocation(1, 1)->mTerrainType, 3);
    EXPECT_EQ(loaded->GetMeshTile(2, 1)->mTextureSet, kSand); // the base terrain stands in
    EXPECT_EQ(loaded->GetTileAtLocation(2, 1)->mTerrainType, 3);
}

TEST_F(VHMapTest, ChecksumCursorWalksTheBlocks)
{
    const std::unique_ptr<VHMap> map = MakeMap(50, 50, 2);
    const unsigned long cursors[] = {0, 64, 6400, 6464, 0, 64};
    for (const unsigned long cursor : cursors) {
        EXPECT_EQ(map->mChecksumCursor, cursor);
        map->ComputeChecksum();
    }
}

TEST_F(VHMapTest, AChangedCountOrHeightChangesItsBlock)
{
    const std::unique_ptr<VHMap> map = MakeMap(50, 50, 2);
    const auto sums = [&map]() {
        map->mChecksumCursor = 0;
        std::vector<unsigned long> blocks;
        for (int i = 0; i < 4; ++i)
            blocks.push_back(map->ComputeChecksum());
        return blocks;
    };
    const std::vector<unsigned long> before = sums();
    VHPlayer player;
    player.mPlayerNumber = 1;
    map->GetTileAtLocation(70, 40)->AddSight(&player); // block (64, 0)
    std::vector<unsigned long> after = sums();
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], before[1] + 2);
    SetHeight(*map, 40, 70, 0.25f); // a corner of four tiles of block (0, 64)
    after = sums();
    EXPECT_EQ(after[2], before[2] + 4 * 250);
    EXPECT_EQ(after[3], before[3]);
}

TEST_F(VHMapTest, PlayerCountKeepsTheRemainingPlayers)
{
    const std::unique_ptr<VHMap> map = MakeMap(4, 4, 8);
    VHTile* const tile = map->GetTileAtLocation(4, 4);
    for (unsigned long slot = 0; slot < 8; ++slot)
        tile->SetSightCount(slot, static_cast<uint16_t>(slot + 1));
    map->SetPlayerCount(3);
    EXPECT_EQ(map->mNumPlayers, 3u);
    for (unsigned long slot = 0; slot < 4; ++slot)
        EXPECT_EQ(tile->GetSightCount(slot), slot + 1);
    map->SetPlayerCount(6);
    EXPECT_EQ(tile->GetSightCount(3ul), 4);
    EXPECT_EQ(tile->GetSightCount(4ul), 0);
    map->SetPlayerCount(0);
    map->SetPlayerCount(18);
    EXPECT_EQ(map->mNumPlayers, 6u);
}

// Records the sight calls a player gets and the minimap's counts.
class SightPlayer : public VHPlayer
{
public:
    void AddOwnSightAt(const U2DPoint<long>& tile) override { mOwn.push_back(tile); }
    void RemoveOwnSightAt(const U2DPoint<long>& tile) override { mRemoved.push_back(tile); }
    void AddSharedSightAt(const U2DPoint<long>& tile) override { mShared.push_back(tile); }
    std::vector<U2DPoint<long>> mOwn, mRemoved, mShared;
};

class CountingMiniMap : public VHMiniMap
{
public:
    void CountCellOn(long, long) override { ++mOn; }
    void CountCellOff(long, long) override { ++mOff; }
    void MoveUnit(VHUnit*, long, long, long, long) override {}
    void Ping(long, long) override {}
    void Redraw() override {}
    int mOn = 0;
    int mOff = 0;
};

TEST_F(VHMapTest, WaterSightCirclesSeeOnlyWater)
{
    std::unique_ptr<VHMap> map = MakeMap(8, 8, 3);
    VHWorld world;
    SightPlayer local;
    local.mPlayerNumber = 1;
    world.SetCurrentPlayer(&local);
    gWorld = &world;
    CountingMiniMap miniMap;
    gMiniMap = &miniMap;

    map->AddSight(&local, 8.5f, 8.5f, 3.0f, false); // dry land: nothing
    EXPECT_TRUE(local.mOwn.empty());
    EXPECT_EQ(miniMap.mOn, 0);

    map->GetMeshTile(8, 8)->mWaterInfo = 1;
    map->GetMeshTile(9, 8)->mWaterInfo = 17;
    const uint64_t version = map->mTerrainMesh.mSightVersion;
    map->AddSight(&local, 8.5f, 8.5f, 3.0f, false);
    EXPECT_EQ(local.mOwn.size(), 2u);
    EXPECT_EQ(miniMap.mOn, 2);
    EXPECT_EQ(map->GetMeshTile(8, 8)->mFog, 2);
    EXPECT_EQ(map->mTerrainMesh.mSightVersion, version + 2);
    map->RemoveSight(&local, 8.5f, 8.5f, 3.0f, false);
    EXPECT_EQ(local.mRemoved.size(), 2u);
    EXPECT_EQ(miniMap.mOff, 2);
    EXPECT_EQ(map->GetMeshTile(8, 8)->mFog, 1);

    // Another player's shared sight shows only while both share and are allied.
    SightPlayer ally;
    ally.mPlayerNumber = 2;
    map->AddSight(&ally, 8.5f, 8.5f, 3.0f, true);
    EXPECT_EQ(ally.mShared.size(), 2u);
    EXPECT_EQ(miniMap.mOn, 2);
    gSightUpdatesEnabled = 0;
    map->AddSight(&local, 8.5f, 8.5f, 3.0f, false);
    EXPECT_EQ(local.mOwn.size(), 2u);
    gSightUpdatesEnabled = 1;

    gMiniMap = nullptr;
    gWorld = nullptr;
    world.SetCurrentPlayer(nullptr);
}

TEST_F(VHMapTest, TheMapHoldsATerrainsTexturesWhileTilesUseThem)
{
    const auto uses = [](long terrain) { return VHTerrainTable::Get(terrain)->GetUseCount(); };
    {
        const std::unique_ptr<VHMap> map = MakeMap(2, 2, 2);
        EXPECT_EQ(uses(kMeadow), 1);
        EXPECT_EQ(uses(kSea), 1); // the water's textures
        EXPECT_EQ(uses(kSand), 0);
        map->PaintTerrainRect(0, 3, 3, 0, kSand, kLandType);
        EXPECT_EQ(uses(kMeadow), 0);
        EXPECT_EQ(uses(kSand), 1);
        const std::vector<uint8_t> saved = SaveChunk(*map);
        unsigned long result = 1;
        const std::unique_ptr<VHMap> loaded = LoadChunk(saved, 0, 231, result);
        ASSERT_EQ(result, keseOK);
        EXPECT_EQ(uses(kSand), 2); // one use for each map
        map->CreateMap(2, 2, 2);   // made again: the old tiles' uses go
        EXPECT_EQ(uses(kSand), 1);
        EXPECT_EQ(uses(kMeadow), 1);
        EXPECT_EQ(uses(kSea), 2);
    }
    EXPECT_EQ(uses(kMeadow), 0);
    EXPECT_EQ(uses(kSea), 0);
    EXPECT_EQ(uses(kSand), 0);
}

TEST_F(VHMapTest, OutOfSynchDumpListsEveryCell)
{
    const std::unique_ptr<VHMap> map = MakeMap(2, 2, 2);
    char* text = nullptr;
    size_t size = 0;
    FILE* const stream = open_memstream(&text, &size);
    map->DumpOutOfSynch(stream);
    std::fclose(stream);
    const std::string dump = text;
    std::free(text);
    EXPECT_EQ(dump.find("OUT OF SYNCH DUMP: ****"), 0u);
    EXPECT_NE(dump.find("Tile X(1), Y(1)\nTile Vis Count For Player 0 has a value of 0\n"),
              std::string::npos);
    EXPECT_NE(dump.find("Tile X(0), Y(0)\n\n"), std::string::npos);
}

} // namespace
