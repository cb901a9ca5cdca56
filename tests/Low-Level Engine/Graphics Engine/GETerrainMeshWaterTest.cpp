#include "GETerrainMesh.h"

#include <gtest/gtest.h>

#include <cstring>

#include "GETerrainMeshFixture.h"
#include "GETexture.h"

namespace {

// A 3 × 2 mesh whose tiles are all water.
std::unique_ptr<GETerrainMesh> WaterMesh()
{
    auto mesh = GEFlatMesh(3, 2);
    for (unsigned long r = 0; r < mesh->mTileRowCount; ++r) {
        for (unsigned long i = 0; i < mesh->mTileRows[r].mCount; ++i)
            mesh->mTileRows[r].mTiles[i].mWaterInfo = kGETMWaterBit;
    }
    return mesh;
}

struct ShoreCase
{
    std::vector<std::pair<long, long>> mLand; // neighbour offsets of tile (2, 2) that are land
    std::uint8_t mBits;
};

class GETerrainMeshShore : public ::testing::TestWithParam<ShoreCase>
{};

TEST_P(GETerrainMeshShore, WaterTileMarksTheCornersTouchingLand)
{
    const auto mesh = WaterMesh();
    for (const auto& [dx, dy] : GetParam().mLand)
        mesh->GetTile(2 + dx, 2 + dy)->mWaterInfo = 0;
    mesh->ComputeShorelines(2, 2);
    EXPECT_EQ(mesh->GetTile(2, 2)->mWaterInfo, GetParam().mBits);
}

INSTANTIATE_TEST_SUITE_P(Cases, GETerrainMeshShore,
                         ::testing::Values(ShoreCase{{}, 1}, ShoreCase{{{1, 0}}, 25},
                                           ShoreCase{{{-1, -1}}, 3}, ShoreCase{{{-1, 1}}, 5},
                                           ShoreCase{{{0, 1}, {1, 1}}, 13},
                                           ShoreCase{{{0, -1}, {-1, 0}, {1, 0}, {0, 1}}, 31}));

TEST(GETerrainMeshWater, LandTileStaysAndNotesTwice)
{
    const auto mesh = GEFlatMesh(3, 2);
    mesh->GetTile(1, 1)->mWaterInfo = kGETMWaterBit;
    std::vector<unsigned long> notes;
    mesh->TakeChanges(notes);
    mesh->ComputeShorelines(2, 2); // land, beside water
    EXPECT_EQ(mesh->GetTile(2, 2)->mWaterInfo, 0);
    mesh->TakeChanges(notes);
    EXPECT_EQ(notes, (std::vector<unsigned long>{(2ul << 16) | 2, (2ul << 16) | 2}));
    // An edge tile: missing neighbours never mark a corner.
    mesh->ComputeShorelines(1, 1);
    EXPECT_EQ(mesh->GetTile(1, 1)->mWaterInfo, 1 | 2 | 4 | 8 | 16);
    mesh->GetTile(1, 0)->mWaterInfo = kGETMWaterBit;
    mesh->GetTile(2, 0)->mWaterInfo = kGETMWaterBit;
    mesh->ComputeShorelines(1, 0); // neighbours: (2, 0) water, (0, 1) ... (2, 1) land
    EXPECT_EQ(mesh->GetTile(1, 0)->mWaterInfo & 1, 1);
    EXPECT_EQ(mesh->GetTile(1, 0)->mWaterInfo & 2, 0); // (0, -1) and (-1, 0)-sides are missing
}

TEST(GETerrainMeshWater, SpaceTilesCountOnceAndClearWater)
{
    const auto mesh = WaterMesh();
    mesh->SetIsSpace(2, 2, true);
    mesh->SetIsSpace(2, 2, true);
    EXPECT_EQ(mesh->mSpaceTileCount, 1u);
    EXPECT_TRUE(mesh->GetIsSpaceTile(2, 2));
    EXPECT_FALSE(mesh->GetIsSpaceTile(1, 2));
    EXPECT_FALSE(mesh->GetIsSpaceTile(9, 9));
    // The space tile records which corners touch ground; its neighbours lost their water.
    EXPECT_EQ(mesh->GetTile(2, 2)->mWaterInfo, kGETMSpaceBit | 2 | 4 | 8 | 16);
    EXPECT_EQ(mesh->GetTile(1, 2)->mWaterInfo, 0);
    // A water tile's recomputation while space tiles exist clears its water bit.
    EXPECT_EQ(mesh->GetTile(0, 2)->mWaterInfo, kGETMWaterBit);
    mesh->ComputeShorelines(0, 2);
    EXPECT_EQ(mesh->GetTile(0, 2)->mWaterInfo, 0);
    mesh->SetIsSpace(3, 2, true);
    // The diagonal neighbours still touch the corners of the side it shares with the new space.
    EXPECT_EQ(mesh->GetTile(2, 2)->mWaterInfo, kGETMSpaceBit | 2 | 4 | 8 | 16);
    EXPECT_EQ(mesh->mSpaceTileCount, 2u);
    mesh->SetIsSpace(3, 2, false);
    mesh->SetIsSpace(2, 2, false);
    EXPECT_EQ(mesh->mSpaceTileCount, 0u);
    EXPECT_EQ(mesh->GetTile(2, 2)->mWaterInfo, 0); // recomputed while it still counted as space
    mesh->SetIsSpace(2, 2, false);
    EXPECT_EQ(mesh->mSpaceTileCount, 0u);
}

class GETerrainMeshWaterState : public ::testing::Test
{
protected:
    GETerrainMeshWaterState() : mMesh(GEFlatMesh(3, 2))
    {
        for (int i = 0; i < 6; ++i)
            mTextures[i] = new GETexture(static_cast<GETextureManager*>(nullptr));
        GETextureSet* const set = new GETextureSet(3, 2, 1); // 3 columns, 2 rows
        for (unsigned long row = 0; row < 2; ++row) {
            for (unsigned long column = 0; column < 3; ++column)
                set->SetTexture(column, row, mTextures[row * 3 + column]);
        }
        unsigned long index = 0;
        mMesh->RegisterTextureSet(new GETextureSet(1, 1, 1), index);
        mMesh->RegisterTextureSet(set, index);
        mMesh->RegisterColorSet({10, 11, 12, 13, 14, 15, 16, 17}, mColors);
        mMesh->RegisterColorSet({}, mEmpty);
    }
    ~GETerrainMeshWaterState() override
    {
        for (GETexture* texture : mTextures)
            texture->Dereference();
    }

    std::unique_ptr<GETerrainMesh> mMesh;
    GETexture* mTextures[6];
    unsigned long mColors = 0;
    unsigned long mEmpty = 0;
};

TEST_F(GETerrainMeshWaterState, MaterialsTableAndUnderwaterColours)
{
    GESetHeight(*mMesh, 2, 2, -0.7f);
    GESetHeight(*mMesh, 2, 3, -5.0f);
    GESetHeight(*mMesh, 3, 3, 0.5f);
    mMesh->GetPoint(3, 3)->mColorLookup = 99;
    std::vector<unsigned long> notes;
    mMesh->TakeChanges(notes);
    mMesh->SetGlobalWaterState(1, mColors, 120, -1.4f);
    EXPECT_TRUE(mMesh->TakeChanges(notes));
    EXPECT_EQ(mMesh->mWaterInterval, 120u);
    ASSERT_EQ(mMesh->GetWaterMaterialCount(), 6u);
    for (unsigned long i = 0; i < 6; ++i)
        EXPECT_EQ(mMesh->GetWaterMaterialList()[i].mTexture, mTextures[i]);
    unsigned long table[33][33];
    std::memcpy(table, mMesh->mWaterMaterialTable, sizeof table);
    bool spread = false;
    for (const auto& line : table) {
        for (const unsigned long entry : line) {
            EXPECT_LT(entry, 6u);
            spread = spread || entry != table[0][0];
        }
    }
    EXPECT_TRUE(spread);
    mMesh->SetGlobalWaterState(1, mColors, 120, -1.4f);
    EXPECT_EQ(std::memcmp(table, mMesh->mWaterMaterialTable, sizeof table), 0);
    // 0.5 × 7 = 3.5 is truncated to entry 3; deep points take the last entry.
    EXPECT_EQ(mMesh->GetPoint(2, 2)->mColorLookup, 13);
    EXPECT_EQ(mMesh->GetPoint(2, 3)->mColorLookup, 17);
    EXPECT_EQ(mMesh->GetPoint(3, 3)->mColorLookup, 99); // above water
}

TEST_F(GETerrainMeshWaterState, EmptyOrMissingColourSetLeavesTheLookup)
{
    GESetHeight(*mMesh, 2, 2, -1.0f);
    mMesh->GetPoint(2, 2)->mColorLookup = 42;
    mMesh->SetGlobalWaterState(1, mEmpty, 80, -1.4f);
    EXPECT_EQ(mMesh->GetPoint(2, 2)->mColorLookup, 42);
    mMesh->SetGlobalWaterState(1, 77, 80, -1.4f);
    EXPECT_EQ(mMesh->GetPoint(2, 2)->mColorLookup, 42);
    // No water texture set: no materials, table entries stay valid indices of nothing.
    mMesh->SetGlobalWaterState(9, mColors, 80, -1.4f);
    EXPECT_EQ(mMesh->GetWaterMaterialCount(), 0u);
    EXPECT_EQ(mMesh->mWaterMaterialTable[5][5], 0u);
}

} // namespace
