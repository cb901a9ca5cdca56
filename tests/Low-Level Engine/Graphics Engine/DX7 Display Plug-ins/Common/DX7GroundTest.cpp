/*
 * Checks how DX7Ground turns a terrain mesh into chunks of vertices, a skirt around the map and a
 * fog map, without a graphics device: the device argument is null throughout. The fixture's Make
 * builds the mesh and has to run before anything else touches it. Tests then change the mesh, call
 * Update or one of the narrower build methods, and read the results from public fields. Changes
 * reach the ground object through the mesh's change notes and its sight version, so the order of
 * edit, note and update matters.
 */
#include "DX7Ground.h"

#include <gtest/gtest.h>

#include <memory>

#include "GETerrainMesh.h"
#include "GETexture.h"

namespace {

// A flat w x h mesh of one texture, with a water set of two frames.
class DX7GroundMesh : public ::testing::Test
{
protected:
    void Make(long w, long h)
    {
        mMesh = std::make_unique<GETerrainMesh>();
        mMesh->CreateFlatMesh(w, h);
        GETextureSet* const ground = new GETextureSet(1, 1, 1);
        ground->SetTexture(0, 0, mGround);
        GETextureSet* const water = new GETextureSet(2, 1, 1);
        water->SetTexture(0, 0, mWater[0]);
        water->SetTexture(1, 0, mWater[1]);
        // One variable serves both registrations; water comes last, so index names the water set
        // when it goes to SetGlobalWaterState.
        unsigned long index = 0;
        mMesh->RegisterTextureSet(ground, index);
        mMesh->RegisterTextureSet(water, index);
        unsigned long colors = 0;
        mMesh->RegisterColorSet({3, 4}, colors);
        mMesh->SetGlobalWaterState(index, colors, 80, -1.4f);
    }
    ~DX7GroundMesh() override
    {
        // Layers are keyed by texture pointers, so the ground object is emptied while mesh and
        // textures still exist; the fixture's own texture references go last.
        mGroundObject.Clear();
        mMesh.reset();
        mGround->Dereference();
        mWater[0]->Dereference();
        mWater[1]->Dereference();
    }

    // Tiles that keep one triangle (on a map edge) and tiles that have two, of the whole mesh.
    unsigned long TriangleCount() const
    {
        unsigned long count = 0;
        for (unsigned long r = 0; r < mMesh->mTileRowCount; ++r) {
            for (unsigned long i = 0; i < mMesh->mTileRows[r].mCount; ++i) {
                // A row stores only a span of columns: mFirst 3 with mCount 2 stands for columns 3
                // and 4.
                const long c = static_cast<long>(mMesh->mTileRows[r].mFirst + i);
                const long j = static_cast<long>(r);
                count += mMesh->IsOnEdge(c, j) ? 1 : 2;
            }
        }
        return count;
    }

    // The cast picks the constructor that takes a texture manager, which a bare nullptr would not
    // name.
    GETexture* mGround = new GETexture(static_cast<GETextureManager*>(nullptr));
    GETexture* mWater[2] = {new GETexture(static_cast<GETextureManager*>(nullptr)),
                            new GETexture(static_cast<GETextureManager*>(nullptr))};
    // Null until Make is called.
    std::unique_ptr<GETerrainMesh> mMesh;
    DX7Ground mGroundObject;
};

TEST_F(DX7GroundMesh, TheWidestRowAndTheRowCountGiveTheChunks)
{
    Make(20, 20); // 40 tile rows
    mMesh->mTileRows[5].DeallocateInternalData();
    mMesh->mTileRows[5].Initialize(0, 69); // the widest row ends at column 70
    mGroundObject.Update(nullptr, *mMesh);
    // A chunk is 32 tiles on a side, so 70 columns need 3 chunks and 40 rows need 2, which makes 6
    // in all.
    EXPECT_EQ(mGroundObject.mChunkColumns, 3u);
    EXPECT_EQ(mGroundObject.mChunkRows, 2u);
    EXPECT_EQ(mGroundObject.mGridWidth, 71u);
    EXPECT_EQ(mGroundObject.mChunks.size(), 6u);
    // The first Update builds every chunk, in index order.
    EXPECT_EQ(mGroundObject.mLastBuilt, (std::vector<unsigned long>{0, 1, 2, 3, 4, 5}));
}

TEST(DX7Ground, SlotsKeepAQuarterSpareInWholeTriangles)
{
    // The spare is a quarter of the count, rounded down and then up to a multiple of 3. For 40
    // that is 10, then 12, giving 52; for 4 it is 1, then 3, giving 7; for 3 it is 0, so nothing
    // is added.
    const std::pair<uint64_t, uint64_t> cases[] = {{40, 52}, {3, 3}, {0, 0}, {4, 7}, {300, 375}};
    for (const auto& [count, capacity] : cases)
        EXPECT_EQ(DX7Ground::SlotCapacity(count), capacity) << count;
}

TEST_F(DX7GroundMesh, AnEditRebuildsOnlyTheChunksAroundIt)
{
    Make(40, 40); // 3 x 3 chunks
    mGroundObject.Update(nullptr, *mMesh);
    ASSERT_EQ(mGroundObject.mChunks.size(), 9u);
    EXPECT_EQ(mGroundObject.mChunksBuilt, 9u);
    mGroundObject.Update(nullptr, *mMesh); // nothing changed
    EXPECT_TRUE(mGroundObject.mLastBuilt.empty());
    mMesh->GetPoint(33, 10)->mZ = 1.0f;
    mMesh->NoteChanged(33, 10); // tiles of columns 31..34, rows 8..11
    mGroundObject.Update(nullptr, *mMesh);
    // Columns 31 to 34 straddle the chunk border at 32 and rows 8 to 11 stay in the first chunk
    // row, so chunks 0 and 1 are rebuilt and the running total goes from 9 to 11.
    EXPECT_EQ(mGroundObject.mLastBuilt, (std::vector<unsigned long>{0, 1}));
    EXPECT_EQ(mGroundObject.mChunksBuilt, 11u);
    mMesh->NoteChanged(64, 64); // chunk corner (64, 64): chunk rows and columns 1 and 2
    mGroundObject.Update(nullptr, *mMesh);
    // An index is chunk row times 3 plus chunk column: rows and columns 1 and 2 give 4, 5, 7 and
    // 8.
    EXPECT_EQ(mGroundObject.mLastBuilt, (std::vector<unsigned long>{4, 5, 7, 8}));
    mMesh->NoteChangedAll();
    mGroundObject.Update(nullptr, *mMesh);
    EXPECT_EQ(mGroundObject.mLastBuilt.size(), 9u);
}

TEST_F(DX7GroundMesh, ChunkVerticesFollowTheTilesAndTheirShores)
{
    Make(4, 4);
    mMesh->GetTile(3, 3)->mWaterInfo = kGETMWaterBit | 0x08; // corner (c+1, r+1) on the shore
    mMesh->GetPoint(3, 3)->mColorLookup = 7;
    mMesh->mColorTable[7] = GEColor{1.0f, 0.5f, 0.0f};
    mMesh->mWaterColor = GEColor{0.0f, 0.0f, 1.0f};
    mGroundObject.Update(nullptr, *mMesh);
    std::map<DX7Ground::LayerKey, DX7Ground::Vertices> layers;
    // Update has to come first, as it lays out the chunks; BuildChunk is then called directly to
    // get at the vertices by layer.
    mGroundObject.BuildChunk(*mMesh, 0, layers);
    const DX7Ground::Vertices& ground = layers[DX7Ground::LayerKey{2, mGround, 0}];
    // The mesh has only 8 tile rows, so chunk 0 holds all of it, with three unshared vertices for
    // each triangle.
    EXPECT_EQ(ground.size(), 3 * TriangleCount());
    bool tinted = false;
    for (const GXVERTEX_STD_COLOR& v : ground) {
        EXPECT_EQ(v.color >> 24, 255u);
        if (v.x == 3.0f && v.y == 3.0f) {
            // The color table entry (1, 0.5, 0) becomes FF, 80, 00: a half is 127.5 of 255 and
            // rounds up to 128.
            EXPECT_EQ(v.color & 0xFFFFFF, 0xFF8000u);
            tinted = true;
        }
    }
    // Without this the test would also pass if no vertex lay on the colored point.
    EXPECT_TRUE(tinted);
    const unsigned long material = mMesh->mWaterMaterialTable[3][3];
    // The water layer is looked up by material with a null texture, the ground layer by texture
    // with material 0.
    const DX7Ground::Vertices& water = layers[DX7Ground::LayerKey{3, nullptr, material}];
    // One water tile makes two triangles, hence 6 vertices.
    ASSERT_EQ(water.size(), 6u);
    for (const GXVERTEX_STD_COLOR& v : water) {
        const bool shore = v.x == 4.0f && v.y == 4.0f;
        // The corner on the shore is fully transparent and the others have alpha 128; the low bits
        // are the blue water color set above.
        EXPECT_EQ(v.color, (shore ? 0u : 128u) << 24 | 0xFFu);
    }
    EXPECT_EQ(mGroundObject.mChunks[0].mHasWater, 1);
    EXPECT_EQ(mGroundObject.mChunks[0].mWaterBox[2], -4.0f);
    EXPECT_EQ(mGroundObject.mChunks[0].mGroundBox[2], -4.0f);
}

TEST_F(DX7GroundMesh, WithoutWaterMaterialsNoWaterLayerIsMade)
{
    Make(4, 4);
    mMesh->SetGlobalWaterState(9, 0, 80, -1.4f); // no such set: no water materials
    // The tile is marked as water, so a missing water layer can only come from the missing
    // materials.
    mMesh->GetTile(3, 3)->mWaterInfo = kGETMWaterBit;
    std::map<DX7Ground::LayerKey, DX7Ground::Vertices> layers;
    mGroundObject.Update(nullptr, *mMesh);
    mGroundObject.BuildChunk(*mMesh, 0, layers);
    for (const auto& entry : layers)
        EXPECT_NE(entry.first.mKind, 3u);
}

TEST_F(DX7GroundMesh, SkirtsCloseTheEdgesAndOnlyTheBackOneOnSpaceMaps)
{
    Make(4, 3);
    mGroundObject.Update(nullptr, *mMesh);
    // Two bands of two triangles per border segment, 2 x (4 + 3) segments, and three triangles at
    // each of the four corners.
    EXPECT_EQ(mGroundObject.mSkirtCount, 12u * 14u + 9u * 4u);
    for (const GXVERTEX_STD_COLOR& v : mGroundObject.mSkirtVertices)
        EXPECT_EQ(v.color, 0xFF000000u);
    // A single space tile is enough to change the skirt of the whole map.
    mMesh->SetIsSpace(3, 3, true);
    mGroundObject.BuildSkirt(nullptr, *mMesh);
    EXPECT_EQ(mGroundObject.mSkirtCount, 12u * 4u); // the back edge of 4 segments
}

TEST(DX7Ground, BoxesOutsideOneClipPlaneAreCulled)
{
    // With the identity matrix w is 1, so the visible volume is x and y from -1 to 1 and z from 0
    // to 1.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    struct Case
    {
        float mMin[3];
        float mMax[3];
        bool mVisible;
    };
    // A box is culled only when all its corners lie outside the same plane. The box from -3 to 3
    // has every corner outside the volume, but no one plane has them all on its outer side, so it
    // stays visible.
    const Case cases[] = {
        {{-0.5f, -0.5f, 0.2f}, {0.5f, 0.5f, 0.8f}, true},
        {{2.0f, -0.5f, 0.2f}, {3.0f, 0.5f, 0.8f}, false},    // right of x = w
        {{-0.5f, -0.5f, -2.0f}, {0.5f, 0.5f, -1.0f}, false}, // behind z = 0
        {{-0.5f, 1.5f, 0.2f}, {0.5f, 2.5f, 0.8f}, false},    // above y = w
        {{-3.0f, -3.0f, -3.0f}, {3.0f, 3.0f, 3.0f}, true},   // around the whole volume
        {{0.9f, 0.9f, 0.9f}, {5.0f, 5.0f, 5.0f}, true},      // one corner inside
    };
    for (const Case& c : cases)
        EXPECT_EQ(DX7GroundIsInView(identity, c.mMin, c.mMax), c.mVisible) << c.mMin[0];
}

TEST_F(DX7GroundMesh, TheFogMapIsSentOnlyWhenTheSightMoves)
{
    Make(450, 450); // 900 tile rows
    mMesh->mTileRows[0].DeallocateInternalData();
    mMesh->mTileRows[0].Initialize(0, 1498);
    // Set by hand because this test never calls Update; it matches the widened row.
    mGroundObject.mGridWidth = 1500;
    mGroundObject.UpdateVisibility(nullptr, *mMesh);
    // The width stops at 1024 although the grid has 1500 columns, while 900 rows fit whole. Rows
    // of the map are therefore 1024 entries apart, which the indices below rely on.
    EXPECT_EQ(mGroundObject.mVisibilityWidth, 1024u);
    EXPECT_EQ(mGroundObject.mVisibilityHeight, 900u);
    ASSERT_EQ(mGroundObject.mVisibility.size(), 1024u * 900u);
    mMesh->GetTile(450, 450)->mFog = 2;
    mMesh->GetTile(451, 450)->mFog = 1;
    mGroundObject.UpdateVisibility(nullptr, *mMesh);
    EXPECT_EQ(mGroundObject.mVisibility[450 * 1024 + 450], 0); // same sight version
    // Changing a tile's fog is not enough; the new sight version is what makes the next call read
    // the tiles again.
    mMesh->mSightVersion.fetch_add(1);
    mGroundObject.UpdateVisibility(nullptr, *mMesh);
    // Fog 2 becomes 255 and fog 1 becomes 128; the neighbouring tile in the same row is the next
    // entry.
    EXPECT_EQ(mGroundObject.mVisibility[450 * 1024 + 450], 255);
    EXPECT_EQ(mGroundObject.mVisibility[450 * 1024 + 451], 128);
}

} // namespace
