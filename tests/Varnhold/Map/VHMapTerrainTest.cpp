/*
 * Checks how corner heights, painting and water set a tile's terrain type and its mesh texture.
 * Each test starts from a flat meadow map, changes vertices or paints tiles, runs the matching
 * update, and then reads both the VHTile and the mesh record, since the two must agree. Changing a
 * height does not reclassify anything by itself: normals and tiles are brought up to date first,
 * then cliffs or water.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "VHMap.h"
#include "VHMapTestTerrain.h"
#include "VHTerrainTable.h"
#include "VHTile.h"

namespace {

using namespace VHMapTest;

class VHMapTerrainTest : public ::testing::Test
{
protected:
    void SetUp() override { mMap = MakeMap(8, 8, 2); }

    // Tile (7, 7) with corners a = (7, 7), b = (8, 7), c = (7, 8) and d = (8, 8).
    void Corners(float a, float b, float c, float d)
    {
        SetHeight(*mMap, 7, 7, a);
        SetHeight(*mMap, 8, 7, b);
        SetHeight(*mMap, 7, 8, c);
        SetHeight(*mMap, 8, 8, d);
        // Moving a corner also tilts the ground at the vertices around it, so the normals are
        // redone for the four corners and the ring about them, 16 vertices in all.
        for (long y = 6; y <= 9; ++y) {
            for (long x = 6; x <= 9; ++x)
                mMap->mTerrainMesh.ComputeVertexNormal(static_cast<unsigned long>(x),
                                                       static_cast<unsigned long>(y));
        }
        mMap->UpdateTiles(8, 8);
    }

    // One entry for each of the 256 grid cells, row by row. Cells without a mesh tile give 255, so
    // snapshots of different maps line up and compare directly.
    std::vector<uint8_t> Textures() const
    {
        std::vector<uint8_t> textures;
        for (long y = 0; y < 16; ++y) {
            for (long x = 0; x < 16; ++x) {
                const GETMTile* const record = mMap->GetMeshTile(x, y);
                textures.push_back(record != nullptr ? record->mTextureSet : 255);
            }
        }
        return textures;
    }

    // Declared before mMap, so it is built first and destroyed last; the map gives up its terrain
    // uses when it goes.
    TerrainDatabase mDatabase;
    std::unique_ptr<VHMap> mMap;
};

TEST_F(VHMapTerrainTest, SteepTilesAboveOneStepBecomeCliffs)
{
    const float step = kVHMapElevationStep;
    struct Case
    {
        // In the order a, b, c, d. The last case spans more than two units of height, yet its top
        // stays under one step, so steepness alone makes no cliff.
        float corners[4];
        bool cliff;
    } cases[] = {
        {{0.0f, 0.0f, 0.0f, 1.5f * step}, true},
        {{0.0f, 0.0f, 0.0f, 1.4f * step}, false},
        {{-2.0f, 0.0f, 0.0f, 0.9f * step}, false}, // steep, but below one step
    };
    for (const Case& c : cases) {
        // A new map for each case, so that no cliff or height is left over from the one before.
        SetUp();
        Corners(c.corners[0], c.corners[1], c.corners[2], c.corners[3]);
        mMap->UpdateCliffs(0, 16, 0, 16);
        EXPECT_EQ(mMap->GetTileAtLocation(7, 7)->mTerrainType == 9, c.cliff) << c.corners[3];
        const uint8_t texture = mMap->GetMeshTile(7, 7)->mTextureSet;
        EXPECT_EQ(texture == kRockA || texture == kRockB, c.cliff);
    }
}

TEST_F(VHMapTerrainTest, CliffTexturesAreTheSameOnEveryRun)
{
    const auto ridge = [](VHMap& map) {
        for (long x = 5; x <= 10; ++x)
            SetHeight(map, x, 8, 2.0f + 0.3f * static_cast<float>(x));
        for (long y = 4; y <= 12; ++y) {
            for (long x = 3; x <= 12; ++x) {
                if (map.HasVertex(x, y))
                    map.mTerrainMesh.ComputeVertexNormal(static_cast<unsigned long>(x),
                                                         static_cast<unsigned long>(y));
            }
        }
        map.UpdateCliffs(0, 16, 0, 16);
    };
    ridge(*mMap);
    const std::vector<uint8_t> first = Textures();
    // Without at least one cliff the comparisons below would hold trivially.
    EXPECT_NE(std::count(first.begin(), first.end(), kRockA) +
                  std::count(first.begin(), first.end(), kRockB),
              0);
    // This run starts from tiles that are already cliffs, so the choice of rock must not depend on
    // the texture found there.
    mMap->UpdateCliffs(0, 16, 0, 16);
    EXPECT_EQ(Textures(), first);
    mMap = MakeMap(8, 8, 2); // a second map with the same heights
    ridge(*mMap);
    EXPECT_EQ(Textures(), first);
}

TEST_F(VHMapTerrainTest, RemoveFlatCliffsKeepsARangeOfOneAndAHalfSteps)
{
    const float step = kVHMapElevationStep;
    Corners(0.0f, 0.0f, 0.0f, 1.5f * step);
    mMap->UpdateCliffs(0, 16, 0, 16);
    ASSERT_EQ(mMap->GetTileAtLocation(7, 7)->mTerrainType, 9);
    mMap->RemoveFlatCliffs(0, 16, 0, 16);
    EXPECT_EQ(mMap->GetTileAtLocation(7, 7)->mTerrainType, 9);
    // UpdateCliffs is not run again, so the tile comes here as the cliff made above.
    Corners(0.0f, 0.0f, 0.0f, 1.4f * step);
    mMap->RemoveFlatCliffs(0, 16, 0, 16);
    EXPECT_EQ(mMap->GetTileAtLocation(7, 7)->mTerrainType, 0);
    EXPECT_EQ(mMap->GetMeshTile(7, 7)->mTextureSet, kMeadow);
}

TEST_F(VHMapTerrainTest, PaintingRetexturesTheTileAndItsLowerNeighbours)
{
    mMap->PaintTerrain(7, 7, kSand);
    EXPECT_EQ(mMap->GetTileAtLocation(7, 7)->mTerrainType, 3);
    for (long y = 6; y <= 8; ++y) {
        for (long x = 6; x <= 8; ++x) {
            const bool painted = x <= 7 && y <= 7;
            EXPECT_EQ(mMap->GetMeshTile(x, y)->mTextureSet == kSand, painted) << x << "," << y;
        }
    }
    // At the band's left end the missing neighbours are passed over: row 7 starts at column 0,
    // row 6 at column 1, so the block of (0, 7) holds that tile alone.
    mMap->PaintTerrain(0, 7, kSand);
    EXPECT_EQ(mMap->GetMeshTile(0, 7)->mTextureSet, kSand);
    EXPECT_EQ(mMap->GetMeshTile(0, 6), nullptr);
    EXPECT_EQ(mMap->GetMeshTile(1, 6)->mTextureSet, kMeadow);
    EXPECT_EQ(mMap->GetMeshTile(1, 7)->mTextureSet, kMeadow);
    // Columns first, then the higher row before the lower: columns 10 to 11, rows 8 to 9.
    mMap->PaintTerrainRect(10, 11, 9, 8, kSand, kLandType);
    for (long y = 8; y <= 9; ++y) {
        for (long x = 10; x <= 11; ++x) {
            EXPECT_EQ(mMap->GetMeshTile(x, y)->mTextureSet, kSand);
            EXPECT_EQ(mMap->GetTileAtLocation(x, y)->mTerrainType, 3);
        }
    }
}

TEST_F(VHMapTerrainTest, WaterFollowsTheHeights)
{
    SetHeight(*mMap, 7, 7, -0.1f);
    mMap->UpdateTiles(7, 7);
    mMap->UpdateWater(7, 7);
    // The vertex takes the water colours (8 to 11); its tiles have three dry corners each.
    const GETMPointRow& row = mMap->mTerrainMesh.mPointRows[7];
    // A row stores its points from column mFirst on, so column 7 sits at index 7 - mFirst.
    const uint8_t water = row.mPoints[7 - row.mFirst].mColorLookup;
    EXPECT_GE(water, 8);
    EXPECT_LE(water, 11);
    EXPECT_EQ(mMap->GetTileAtLocation(7, 7)->mTerrainType, 0);
    // A second wet corner makes the tile they share shallow water.
    SetHeight(*mMap, 8, 7, -0.1f);
    mMap->UpdateTiles(8, 7);
    mMap->UpdateWater(8, 7);
    EXPECT_EQ(mMap->GetTileAtLocation(7, 7)->mTerrainType, 10);
    // Vertices (7, 7) and (8, 7) bound tile (7, 6) from above as well, while tile (7, 8) touches
    // neither and stays land.
    EXPECT_EQ(mMap->GetTileAtLocation(7, 6)->mTerrainType, 10);
    EXPECT_EQ(mMap->GetTileAtLocation(7, 8)->mTerrainType, 0);
    // Back at 0 the vertex takes a land colour (0 to 7).
    SetHeight(*mMap, 7, 7, 0.0f);
    mMap->UpdateTiles(7, 7);
    mMap->UpdateWater(7, 7);
    // Height 0 itself counts as dry.
    EXPECT_LE(row.mPoints[7 - row.mFirst].mColorLookup, 7);
}

TEST_F(VHMapTerrainTest, CliffTextureFallsBackToTheFirstCliffRow)
{
    mMap->SetCliffTexture(-4);
    EXPECT_EQ(mMap->mCliffTerrain, 0);
    // An index that is too large also ends at row 0.
    mMap->SetCliffTexture(9);
    EXPECT_EQ(mMap->mCliffTerrain, 0);
}

} // namespace
