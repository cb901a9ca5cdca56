/*
 * Checks the terrain mesh's saved block by writing meshes to a memory file, loading the bytes into
 * other meshes and comparing the two. Good blocks must round-trip exactly, while truncated,
 * wrongly sized or non-finite ones must give keseBadData. Most failures must leave the receiving
 * mesh as it was; a block that lacks only its trailing seed is the exception. DressedMesh supplies
 * varied content to save, and Receiver a small mesh whose raised point reveals an unwanted change.
 */
#include "GETerrainMesh.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "GETerrainMeshFixture.h"
#include "GETestFiles.h"
#include "U2DFractal.h"

namespace {

// Registers n empty texture sets, as the world does before it loads a map.
void RegisterSets(GETerrainMesh& mesh, int n)
{
    for (int i = 0; i < n; ++i) {
        unsigned long index = 0;
        // The index is dropped because sets are numbered from 0 in order of registration: n sets
        // make 0 to n - 1 valid.
        mesh.RegisterTextureSet(new GETextureSet(1, 1, 1), index);
    }
}

// The 3 × 2 mesh of the block tests: heights, colour lookups, texture sets and two space tiles.
std::unique_ptr<GETerrainMesh> DressedMesh()
{
    auto mesh = std::make_unique<GETerrainMesh>();
    // Three sets make index 2, used by a tile below, the highest that a load with the same
    // registrations keeps.
    RegisterSets(*mesh, 3);
    mesh->CreateFlatMesh(3, 2);
    GESetHeight(*mesh, 2, 2, 1.5f);
    GESetHeight(*mesh, 3, 3, -0.75f);
    GESetHeight(*mesh, 4, 2, 2.25f);
    mesh->GetPoint(1, 0)->mColorLookup = 7;
    mesh->GetPoint(2, 4)->mColorLookup = 255;
    mesh->GetTile(2, 2)->mTextureSet = 2;
    mesh->GetTile(1, 1)->mTextureSet = 1;
    mesh->SetIsSpace(0, 1, true);
    mesh->SetIsSpace(3, 4, true);
    mesh->GetTile(2, 3)->mWaterInfo |= kGETMWaterBit;
    // Normals depend on the neighbours' heights, so they are computed only after all heights are
    // set. Otherwise they would differ from the ones of the loaded mesh.
    for (unsigned long r = 0; r < mesh->mPointRowCount; ++r) {
        for (unsigned long i = 0; i < mesh->mPointRows[r].mCount; ++i)
            mesh->ComputeVertexNormal(mesh->mPointRows[r].mFirst + i, r);
    }
    return mesh;
}

std::vector<unsigned char> Saved(const GETerrainMesh& mesh)
{
    auto file = GENewWriteFile();
    // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function returning a
    // vector can't do.
    EXPECT_EQ(mesh.Save(*file), keseOK);
    return GEBytesOf(*file);
}

// Every normal is the one its point's neighbourhood gives.
void ExpectConsistentNormals(GETerrainMesh& mesh)
{
    for (unsigned long r = 0; r < mesh.mPointRowCount; ++r) {
        for (unsigned long i = 0; i < mesh.mPointRows[r].mCount; ++i) {
            // ComputeVertexNormal overwrites mNormal, so the old pointer is kept first. Comparing
            // pointers is enough because equal normals point to the same quantized vector.
            const GEVector* const kept = mesh.mPointRows[r].mPoints[i].mNormal;
            mesh.ComputeVertexNormal(mesh.mPointRows[r].mFirst + i, r);
            ASSERT_EQ(mesh.mPointRows[r].mPoints[i].mNormal, kept) << r << "," << i;
        }
    }
}

TEST(GETerrainMeshFile, BlockSizes)
{
    // Two 4-byte sides, 2 bytes a tile, 5 bytes a point and a 4-byte seed: 8 + 17 × 2 + 28 × 5 + 4
    // = 186, and for the smaller map 8 + 4 × 2 + 9 × 5 + 4 = 65.
    EXPECT_EQ(Saved(*GEFlatMesh(3, 2)).size(), 186u); // 17 tiles, 28 points
    EXPECT_EQ(Saved(*GEFlatMesh(1, 1)).size(), 65u);  // 4 tiles, 9 points
}

TEST(GETerrainMeshFile, DressedMeshRoundTripsByteForByte)
{
    const auto mesh = DressedMesh();
    const std::vector<unsigned char> block = Saved(*mesh);
    ASSERT_EQ(block.size(), 186u);
    int w = 0;
    std::memcpy(&w, block.data(), 4);
    EXPECT_EQ(w, 3);
    unsigned int seed = 0;
    // The seed takes the last four bytes, 182 to 185.
    std::memcpy(&seed, block.data() + 182, 4);
    EXPECT_EQ(seed, static_cast<unsigned int>(mesh->mFractalSeed));

    auto loaded = std::make_unique<GETerrainMesh>();
    RegisterSets(*loaded, 3);
    // Starting from a different seed proves that the one found after loading came from the block.
    loaded->mFractalSeed = mesh->mFractalSeed + 12345;
    ASSERT_EQ(loaded->Load(1, 0, *GEReadFile(block)), keseOK);
    EXPECT_EQ(loaded->mFractalSeed, mesh->mFractalSeed);
    // The space count and the height range must be right after loading too: two tiles were made
    // space, and the heights run from -0.75 to 2.25.
    EXPECT_EQ(loaded->mSpaceTileCount, 2u);
    EXPECT_EQ(loaded->mMinHeight, -0.75f);
    EXPECT_EQ(loaded->mMaxHeight, 2.25f);
    EXPECT_EQ(GETileRanges(*loaded), GETileRanges(*mesh));
    for (unsigned long r = 0; r < mesh->mPointRowCount; ++r) {
        for (unsigned long i = 0; i < mesh->mPointRows[r].mCount; ++i) {
            const GETMPoint& a = mesh->mPointRows[r].mPoints[i];
            const GETMPoint& b = loaded->mPointRows[r].mPoints[i];
            EXPECT_EQ(a.mZ, b.mZ);
            EXPECT_EQ(a.mColorLookup, b.mColorLookup);
            EXPECT_EQ(a.mNormal, b.mNormal);
        }
    }
    for (unsigned long r = 0; r < mesh->mTileRowCount; ++r) {
        for (unsigned long i = 0; i < mesh->mTileRows[r].mCount; ++i) {
            EXPECT_EQ(mesh->mTileRows[r].mTiles[i].mTextureSet,
                      loaded->mTileRows[r].mTiles[i].mTextureSet);
            EXPECT_EQ(mesh->mTileRows[r].mTiles[i].mWaterInfo,
                      loaded->mTileRows[r].mTiles[i].mWaterInfo);
        }
    }
    // The same seed gives the same colour fractal.
    EXPECT_EQ(loaded->mFractal->GetValue(5, 9), mesh->mFractal->GetValue(5, 9));
    // Saving the loaded mesh again also catches a difference in any saved field that the
    // comparisons above leave out.
    EXPECT_EQ(Saved(*loaded), block);
    std::vector<unsigned long> notes;
    // A load marks everything as changed, so true is returned instead of a list of single notes.
    EXPECT_TRUE(loaded->TakeChanges(notes));
}

TEST(GETerrainMeshFile, UnknownTextureSetFallsBackToSetZero)
{
    auto source = GEFlatMesh(1, 1);
    // With five sets registered, 200 is out of range, while 4 is the last valid index and must
    // survive.
    source->GetTile(0, 0)->mTextureSet = 200;
    source->GetTile(1, 0)->mTextureSet = 4;
    auto loaded = std::make_unique<GETerrainMesh>();
    RegisterSets(*loaded, 5);
    ASSERT_EQ(loaded->Load(0, 0, *GEReadFile(Saved(*source))), keseOK);
    EXPECT_EQ(loaded->GetTile(0, 0)->mTextureSet, 0);
    EXPECT_EQ(loaded->GetTile(1, 0)->mTextureSet, 4);
    // An empty slot of the list counts as no set.
    delete loaded->mTextureSets[4];
    // The slot is cleared after the delete so that the next load finds null there and not a
    // dangling pointer.
    loaded->mTextureSets[4] = nullptr;
    ASSERT_EQ(loaded->Load(0, 0, *GEReadFile(Saved(*source))), keseOK);
    EXPECT_EQ(loaded->GetTile(1, 0)->mTextureSet, 0);
}

TEST(GETerrainMeshFile, HeightsAboveWaterKeepTheMinimumAtZero)
{
    auto source = GEFlatMesh(1, 1);
    // The nine heights run from 1 to 9 (the last is 1 + 2 × 3 + 2), so a minimum of 0 can't come
    // from a point.
    for (unsigned long r = 0; r < 3; ++r) {
        for (unsigned long i = 0; i < 3; ++i)
            source->mPointRows[r].mPoints[i].mZ = 1.0f + static_cast<float>(r * 3 + i);
    }
    auto loaded = std::make_unique<GETerrainMesh>();
    ASSERT_EQ(loaded->Load(0, 0, *GEReadFile(Saved(*source))), keseOK);
    EXPECT_EQ(loaded->mMinHeight, 0.0f);
    EXPECT_EQ(loaded->mMaxHeight, 9.0f);
}

// The mesh that receives the damaged blocks: a 1 × 1 map with a raised point.
std::unique_ptr<GETerrainMesh> Receiver()
{
    auto mesh = GEFlatMesh(1, 1);
    GESetHeight(*mesh, 1, 1, 3.0f);
    // Computing the normals after raising the point makes them consistent from the start, which
    // ExpectConsistentNormals relies on when a load is refused.
    for (long r = 0; r < 3; ++r) {
        for (long c = 0; c < 3; ++c)
            mesh->ComputeVertexNormal(static_cast<unsigned long>(c), static_cast<unsigned long>(r));
    }
    return mesh;
}

TEST(GETerrainMeshFile, EveryTruncationFailsWithBadData)
{
    const std::vector<unsigned char> block = Saved(*DressedMesh());
    // Tries each length from 0 to 185, so cuts fall inside fields as well as between them.
    for (unsigned long length = 0; length < block.size(); ++length) {
        const auto mesh = Receiver();
        const unsigned long seed = mesh->mFractalSeed;
        const std::vector<unsigned char> cut(block.begin(), block.begin() + length);
        ASSERT_EQ(mesh->Load(0, 0, *GEReadFile(cut)), keseBadData) << length;
        // Whether the old rows stayed or new ones were read, a failed load must not leave normals
        // that disagree with the heights.
        ExpectConsistentNormals(*mesh);
        // 182 is the block's 186 bytes less the seed's 4.
        if (length < 182) {
            // Short of its tiles and points: the old rows stay.
            EXPECT_EQ(mesh->mPlayableWidth, 1) << length;
            EXPECT_EQ(mesh->GetPoint(1, 1)->mZ, 3.0f) << length;
        } else {
            // Only the seed is missing: the mesh is read, the old seed stays.
            EXPECT_EQ(mesh->mPlayableWidth, 3) << length;
            EXPECT_EQ(mesh->mSpaceTileCount, 2u);
            EXPECT_EQ(mesh->mFractalSeed, seed);
        }
    }
}

// The two sides written at the start of a block, before its tiles and points.
struct DamagedSize
{
    int mW;
    int mH;
};

class GETerrainMeshDamagedSize : public ::testing::TestWithParam<DamagedSize>
{};

TEST_P(GETerrainMeshDamagedSize, IsRefusedBeforeTheMeshChanges)
{
    // The zeros after the sides are ample for a small map (3 × 2 needs 178 bytes there), so sizes
    // such as 0 × 5 are not refused merely for lack of data.
    std::vector<unsigned char> block(8 + 4096, 0);
    std::memcpy(block.data(), &GetParam().mW, 4);
    std::memcpy(block.data() + 4, &GetParam().mH, 4);
    const auto mesh = Receiver();
    EXPECT_EQ(mesh->Load(0, 0, *GEReadFile(block)), keseBadData);
    EXPECT_EQ(mesh->mPlayableWidth, 1);
    EXPECT_EQ(mesh->GetPoint(1, 1)->mZ, 3.0f);
}

// The smallest int is written as -2147483647 - 1 because 2147483648 does not fit in an int.
INSTANTIATE_TEST_SUITE_P(
    Cases, GETerrainMeshDamagedSize,
    ::testing::Values(DamagedSize{0, 5}, DamagedSize{5, 0}, DamagedSize{-3, 2},
                      DamagedSize{2, -2147483647 - 1}, DamagedSize{kGETerrainMeshMaxSide + 1, 1},
                      DamagedSize{1, 2147483647},
                      // Within the limit but far longer than the block.
                      DamagedSize{kGETerrainMeshMaxSide, kGETerrainMeshMaxSide}));

TEST(GETerrainMeshFile, NonFiniteHeightsAreRefused)
{
    // NaN needs its own case: it compares false with every number, so a plain range comparison can
    // let it through.
    const float values[] = {std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (const float bad : values) {
        auto source = GEFlatMesh(1, 1);
        // Point (2, 2) is the last in row order, so eight good heights precede the bad one, yet
        // none of them may replace the receiver's.
        source->GetPoint(2, 2)->mZ = bad;
        const auto mesh = Receiver();
        EXPECT_EQ(mesh->Load(0, 0, *GEReadFile(Saved(*source))), keseBadData);
        EXPECT_EQ(mesh->GetPoint(1, 1)->mZ, 3.0f);
        EXPECT_EQ(mesh->GetPoint(2, 2)->mZ, 0.0f);
        ExpectConsistentNormals(*mesh);
    }
}

TEST(GETerrainMeshFile, SaveStopsAtTheFirstFailedWrite)
{
    const auto mesh = GEFlatMesh(1, 1);
    FSMemoryFile closed(1000, true, 1);
    // Closing the file first makes writing fail; the length of 0 then shows that nothing was
    // stored.
    closed.Close();
    EXPECT_NE(mesh->Save(closed), keseOK);
    EXPECT_EQ(closed.GetDataLength(), 0u);
}

} // namespace
