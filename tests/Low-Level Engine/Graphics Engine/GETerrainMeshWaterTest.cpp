/*
 * Checks the water side of GETerrainMesh: shoreline bits, space tiles, water materials with their
 * underwater colours, and the animation that moves the materials through their textures. The
 * shoreline tests set mWaterInfo by hand and then have single tiles recomputed. The other tests
 * register texture and colour sets and pass their indices to SetGlobalWaterState before reading
 * materials, lookups or triangles. The time of the last water step and the water clock are static
 * members, shared between meshes, so tests that depend on them set them first.
 */
#include "GETerrainMesh.h"

#include <gtest/gtest.h>

#include <cstring>

#include "GETerrainMeshFixture.h"
#include "GETexture.h"
#include "GEViewport.h"
#include "TMTestClock.h"

namespace {

// A 3 × 2 mesh whose tiles are all water.
std::unique_ptr<GETerrainMesh> WaterMesh()
{
    auto mesh = GEFlatMesh(3, 2);
    // The diamond's rows differ in length, so the loop follows each row's own count instead of a
    // rectangle.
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
    // Just the centre tile is recomputed, so the neighbours changed above keep exactly the values
    // given to them.
    mesh->ComputeShorelines(2, 2);
    EXPECT_EQ(mesh->GetTile(2, 2)->mWaterInfo, GetParam().mBits);
}

// Bit 1 is water, and the corners are 2 for (c, r), 4 for (c, r+1), 8 for (c+1, r+1) and 16 for
// (c+1, r). A side neighbour marks both corners of the shared side, so land at (1, 0) gives 1 + 8
// + 16 = 25. A diagonal one marks a single corner, so land at (-1, -1) gives 1 + 2 = 3.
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
    // Takes away the changes recorded so far, so that the next call shows just what
    // ComputeShorelines adds. One call on one tile is noted twice.
    mesh->TakeChanges(notes);
    mesh->ComputeShorelines(2, 2); // land, beside water
    EXPECT_EQ(mesh->GetTile(2, 2)->mWaterInfo, 0);
    mesh->TakeChanges(notes);
    EXPECT_EQ(notes, (std::vector<unsigned long>{(2ul << 16) | 2, (2ul << 16) | 2}));
    // An edge tile: missing neighbours never mark a corner.
    mesh->ComputeShorelines(1, 1);
    EXPECT_EQ(mesh->GetTile(1, 1)->mWaterInfo, 1 | 2 | 4 | 8 | 16);
    // With (2, 0) also water and no tiles below row 0, nothing that touches the corner (1, 0) is
    // land, so its bit 2 must stay clear.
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
    // The repeated call must change nothing: the count follows changes of state, not calls.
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
    // Taking the space away does not bring the water back: the tile ends as plain land.
    mesh->SetIsSpace(2, 2, false);
    EXPECT_EQ(mesh->mSpaceTileCount, 0u);
    EXPECT_EQ(mesh->GetTile(2, 2)->mWaterInfo, 0); // recomputed while it still counted as space
    // Clearing a tile that is not space must leave the count alone, since an unsigned zero would
    // wrap round if it were decremented.
    mesh->SetIsSpace(2, 2, false);
    EXPECT_EQ(mesh->mSpaceTileCount, 0u);
}

class GETerrainMeshWaterState : public ::testing::Test
{
protected:
    GETerrainMeshWaterState() : mMesh(GEFlatMesh(3, 2))
    {
        // The fixture keeps the reference each texture is created with and gives it up in the
        // destructor.
        for (int i = 0; i < 6; ++i)
            mTextures[i] = new GETexture(static_cast<GETextureManager*>(nullptr));
        GETextureSet* const set = new GETextureSet(3, 2, 1); // 3 columns, 2 rows
        for (unsigned long row = 0; row < 2; ++row) {
            for (unsigned long column = 0; column < 3; ++column)
                set->SetTexture(column, row, mTextures[row * 3 + column]);
        }
        unsigned long index = 0;
        // This one-texture set takes index 0, which makes the water set index 1, the number the
        // tests pass to SetGlobalWaterState.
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
    // Against the deepest level of -1.4, a height of -0.7 is a ratio of 0.5 and -5 is beyond 1.
    // The height of 0.5 lies above the water.
    GESetHeight(*mMesh, 2, 2, -0.7f);
    GESetHeight(*mMesh, 2, 3, -5.0f);
    GESetHeight(*mMesh, 3, 3, 0.5f);
    mMesh->GetPoint(3, 3)->mColorLookup = 99;
    std::vector<unsigned long> notes;
    // Empties the earlier notes, so that the next TakeChanges can be true just because of the
    // water state.
    mMesh->TakeChanges(notes);
    mMesh->SetGlobalWaterState(1, mColors, 120, -1.4f);
    EXPECT_TRUE(mMesh->TakeChanges(notes));
    EXPECT_EQ(mMesh->mWaterInterval, 120u);
    ASSERT_EQ(mMesh->GetWaterMaterialCount(), 6u);
    for (unsigned long i = 0; i < 6; ++i)
        EXPECT_EQ(mMesh->GetWaterMaterialList()[i].mTexture, mTextures[i]);
    // A copy is needed because the second SetGlobalWaterState writes the table again, and the same
    // arguments must give the same table. Entries are indices into the six materials, hence the
    // bound, and they must not all be equal.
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
    // An empty set has no last entry to scale to, and 77 was not registered. In both cases the
    // points keep the lookup they had.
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

namespace {

// A water texture set of `frames` rows of one texture each, and water on every tile.
class GETerrainMeshWaterAnimation : public ::testing::Test
{
protected:
    // Must run before a test touches mMesh, which is null until then. The set has one column per
    // frame in a single row, so material i starts from mTextures in the order they are created
    // here.
    void Make(unsigned long frames, unsigned long interval)
    {
        mMesh = WaterMesh();
        GETextureSet* const set = new GETextureSet(frames, 1, 1);
        for (unsigned long i = 0; i < frames; ++i) {
            mTextures.push_back(new GETexture(static_cast<GETextureManager*>(nullptr)));
            set->SetTexture(i, 0, mTextures.back());
        }
        unsigned long index = 0;
        mMesh->RegisterTextureSet(set, index);
        unsigned long colors = 0;
        mMesh->RegisterColorSet({1, 2}, colors);
        mMesh->SetGlobalWaterState(index, colors, interval, -1.4f);
    }
    ~GETerrainMeshWaterAnimation() override
    {
        // The mesh goes first, while the textures it uses still hold the fixture's reference.
        mMesh.reset();
        for (GETexture* texture : mTextures)
            texture->Dereference();
    }

    TMTestClock mClock;
    std::unique_ptr<GETerrainMesh> mMesh;
    std::vector<GETexture*> mTextures;
};

TEST_F(GETerrainMeshWaterAnimation, StepsCarryTheRemainderOver)
{
    Make(10, 80);
    mClock.SetMilliseconds(10000);
    // 250 ms at 80 ms a step are three steps, 240 ms, with 10 ms left. The last time therefore
    // moves to 9990, not to 10000, so the leftover counts towards the next step.
    GETerrainMesh::sWaterLastTime = 10000 - 250;
    mMesh->mWaterFrame = 0;
    mMesh->UpdateWaterAnimation();
    EXPECT_EQ(mMesh->mWaterFrame, 3u);
    EXPECT_EQ(GETerrainMesh::sWaterLastTime, 10000u - 10u);
    // Material i shows the frame i steps ahead of material 0.
    EXPECT_EQ(mMesh->GetWaterMaterialList()[0].mTexture, mTextures[3]);
    // Frames wrap at the texture count: (3 + 8) mod 10 = 1.
    EXPECT_EQ(mMesh->GetWaterMaterialList()[8].mTexture, mTextures[1]);
    mClock.SetMilliseconds(10060); // 70 ms since the last step: none
    mMesh->UpdateWaterAnimation();
    EXPECT_EQ(mMesh->mWaterFrame, 3u);
}

// A water clock set in place of the system clock drives the steps; null gives the system clock
// back.
TEST_F(GETerrainMeshWaterAnimation, ASetWaterClockDrivesTheSteps)
{
    Make(10, 80);
    // The two clocks are far apart so that the wrong one shows: 89000 ms would be 1112 steps and
    // end on frame 2, whereas the 250 ms of the set clock end on frame 3.
    mClock.SetMilliseconds(90000);
    GETerrainMesh::SetWaterClock([] { return 1250u; });
    GETerrainMesh::sWaterLastTime = 1000;
    mMesh->mWaterFrame = 0;
    mMesh->UpdateWaterAnimation();
    EXPECT_EQ(mMesh->mWaterFrame, 3u);
    EXPECT_EQ(GETerrainMesh::sWaterLastTime, 1240u);
    GETerrainMesh::SetWaterClock(nullptr);
    // Exactly one interval has passed, which is enough for a step and leaves no remainder.
    GETerrainMesh::sWaterLastTime = 90000 - 80;
    mMesh->UpdateWaterAnimation();
    EXPECT_EQ(mMesh->mWaterFrame, 4u);
    EXPECT_EQ(GETerrainMesh::sWaterLastTime, 90000u);
}

TEST_F(GETerrainMeshWaterAnimation, AnIntervalOfZeroFreezesTheAnimation)
{
    Make(4, 0);
    mClock.SetMilliseconds(5000);
    GETerrainMesh::sWaterLastTime = 1000;
    mMesh->mWaterFrame = 2;
    mMesh->UpdateWaterAnimation();
    EXPECT_EQ(mMesh->mWaterFrame, 2u);
    EXPECT_EQ(GETerrainMesh::sWaterLastTime, 1000u);
    // The frame was set by hand after Make, so texture 2 here shows that the materials still
    // follow the frame when no step is taken.
    EXPECT_EQ(mMesh->GetWaterMaterialList()[0].mTexture, mTextures[2]);
}

TEST_F(GETerrainMeshWaterAnimation, AnEmptyWaterSetMakesNoWaterTriangles)
{
    Make(0, 80);
    EXPECT_FALSE(mMesh->GetHasWaterMaterials());
    mMesh->UpdateWaterAnimation(); // nothing to animate
    // The camera stands 10 above (2, 2) and looks straight down. The 20 by 15 view covers x from
    // -8 to 12 and y from -5.5 to 9.5, which is the whole mesh.
    const float m[4][4] = {{1, 0, 0, 2}, {0, 0, 1, 2}, {0, -1, 0, 10}, {0, 0, 0, 1}};
    GEViewport view(GERectangle::FromEdges(0, 0, 640, 480), GERectangle::FromEdges(0, 0, 20, 15),
                    GETransformation(m), 1.0f, 20.0f, 1.5707964f);
    mMesh->UpdateVisibleTerrain(GETransformation(), view, 2, 1, 3, true);
    EXPECT_GT(mMesh->mVisibleTileCount, 0u);
    // Water points are flagged even without materials; what is missing is the triangles. The slot
    // is column 1, row 1 of the window.
    EXPECT_EQ(mMesh->mVisibleWaterPoints[GETerrainMesh::kWindowSize + 1], 1);
    EXPECT_EQ(mMesh->GetWaterMaterialCount(), 0u);
    EXPECT_EQ(mMesh->mPolygonCount, mMesh->mMaterials[0].mPolygons.size()); // terrain only
}

TEST_F(GETerrainMeshWaterAnimation, WaterTilesGetTrianglesOfTheirPhase)
{
    Make(3, 80);
    const float m[4][4] = {{1, 0, 0, 2}, {0, 0, 1, 2}, {0, -1, 0, 10}, {0, 0, 0, 1}};
    GEViewport view(GERectangle::FromEdges(0, 0, 640, 480), GERectangle::FromEdges(0, 0, 20, 15),
                    GETransformation(m), 1.0f, 20.0f, 1.5707964f);
    mMesh->GetTile(2, 2)->mWaterInfo = kGETMWaterBit | 0x08; // corner (c+1, r+1) on the shore
    mMesh->UpdateVisibleTerrain(GETransformation(), view, 2, 1, 3, true);
    const unsigned long material = mMesh->mWaterMaterialTable[2][2];
    // The triangles of tile (2, 2) are those whose corners all lie in columns and rows 2..3.
    bool found = false;
    for (const GETMPolygon* polygon : mMesh->GetWaterMaterialList()[material].mPolygons) {
        long c[3];
        long r[3];
        bool own = true;
        for (int k = 0; k < 3; ++k) {
            // Undoes the vertex layout of column offset times kWindowSize plus row offset:
            // dividing gives the column, the remainder gives the row, and the window's origin
            // turns both into map coordinates.
            const long slot = polygon->mVertices[k] - mMesh->mWaterRenderVertices;
            c[k] = slot / static_cast<long>(GETerrainMesh::kWindowSize) + mMesh->mVisibleColumn;
            r[k] = slot % static_cast<long>(GETerrainMesh::kWindowSize) + mMesh->mVisibleRow;
            own = own && c[k] >= 2 && c[k] <= 3 && r[k] >= 2 && r[k] <= 3;
        }
        for (int k = 0; k < 3 && own; ++k) {
            // The shore corner (3, 3) fades to 0 and the other corners keep 0.5.
            EXPECT_EQ(polygon->mAlpha[k], c[k] == 3 && r[k] == 3 ? 0.0f : 0.5f);
            found = found || (c[k] == 3 && r[k] == 3);
        }
    }
    // Without this the test would pass when no triangle of tile (2, 2) was in the list, because
    // the loop would then compare nothing.
    EXPECT_TRUE(found);
    unsigned long water = 0;
    for (const GETMMaterial& m3 : mMesh->GetWaterMaterialList())
        water += static_cast<unsigned long>(m3.mPolygons.size());
    unsigned long expected = 0; // two triangles per tile, one on a map edge
    for (unsigned long r = 0; r < mMesh->mTileRowCount; ++r) {
        for (unsigned long i = 0; i < mMesh->mTileRows[r].mCount; ++i) {
            const long c = static_cast<long>(mMesh->mTileRows[r].mFirst + i);
            const long j = static_cast<long>(r);
            expected += mMesh->IsOnEdge(c, j) ? 1 : 2;
        }
    }
    EXPECT_EQ(water, expected);
}

} // namespace
