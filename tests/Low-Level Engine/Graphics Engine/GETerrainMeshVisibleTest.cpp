/*
 * Checks how GETerrainMesh turns a view into visible spans, polygons, blend passes and fog values.
 * The base fixture builds a flat diamond with four one-texture sets, and derived fixtures change
 * its size or texture span. Tests write tile state directly, run Update with a top-down camera and
 * then read the mesh's window, material and vertex arrays. Those arrays are indexed relative to
 * the visible window, so an Update has to come before they are read. One test replaces a global
 * slot, which the base fixture's destructor puts back.
 */
#include "GETerrainMesh.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "GETerrainMeshFixture.h"
#include "GETexture.h"
#include "GEViewport.h"

namespace {

// A camera over (x, y) at height z looking straight down: local x is world x, local forward is
// world down and local up is world y.
GEViewport TopDownView(float x, float y, float z, float orthographicWidth)
{
    const float m[4][4] = {{1, 0, 0, x}, {0, 0, 1, y}, {0, -1, 0, z}, {0, 0, 0, 1}};
    // The view height is three quarters of the width, the ratio of the 640 by 480 screen, so a
    // width of 40 sees 30 units of y. The far distance of 2z keeps the ground at z = 0 inside the
    // volume.
    return GEViewport(GERectangle::FromEdges(0, 0, 640, 480),
                      GERectangle::FromEdges(0, 0, orthographicWidth, orthographicWidth * 0.75f),
                      GETransformation(m), 1.0f, 2.0f * z, 1.5707964f);
}

// A mesh with four one-texture sets whose textures are in increasing identity order.
class GETerrainMeshVisible : public ::testing::Test
{
protected:
    explicit GETerrainMeshVisible(long w = 10, long h = 10, unsigned long span = 1)
        : mMesh(GEFlatMesh(w, h))
    {
        for (GETexture*& texture : mTextures)
            texture = new GETexture(static_cast<GETextureManager*>(nullptr));
        // The least texture by address becomes the base of a tile's passes, and allocation order
        // says nothing about addresses. Sorting makes index order equal address order, so expected
        // passes can be written as indices. std::less gives a total order even for pointers to
        // unrelated objects.
        std::sort(mTextures, mTextures + 4, std::less<GETexture*>());
        for (GETexture* texture : mTextures) {
            GETextureSet* const set = new GETextureSet(1, 1, span);
            set->SetTexture(0, 0, texture);
            unsigned long index = 0;
            // Tests use set i for mTextures[i], so the four sets must be registered in this order
            // on a fresh mesh. The index handed back is not looked at.
            mMesh->RegisterTextureSet(set, index);
        }
    }
    ~GETerrainMeshVisible() override
    {
        // The slots are global, so a replacement left in place would reach later tests in the same
        // process. Restoring them here also covers a test that ended early at a failed ASSERT.
        gGETerrainMeshSlots = kGETerrainMeshBuiltInSlots;
        mMesh.reset(); // drops the references the materials hold
        for (GETexture* texture : mTextures)
            texture->Dereference();
    }

    // GetTile gives null outside the diamond and the result is not checked here, so (c, r) must be
    // a tile of the mesh.
    void SetSet(long c, long r, std::uint8_t set) { mMesh->GetTile(c, r)->mTextureSet = set; }

    void Update(GEViewport viewport, bool orthographic = true)
    {
        mMesh->UpdateVisibleTerrain(GETransformation(), viewport, 2, 1, 3, orthographic);
    }

    std::unique_ptr<GETerrainMesh> mMesh;
    GETexture* mTextures[4];
};

struct PassCase
{
    const char* mName;
    // Set numbers of the tested tile (7, 7) and of (6, 7), (6, 6) and (7, 6). In the opacities
    // they govern the corners (c+1, r+1), (c, r+1), (c, r) and (c+1, r), in that order.
    std::uint8_t mOwn, mW, mSW, mS;
    // Per pass: texture index and corner opacities.
    std::vector<std::pair<int, std::vector<float>>> mPasses;
};

class GETerrainMeshPasses : public GETerrainMeshVisible,
                            public ::testing::WithParamInterface<PassCase>
{};

TEST_P(GETerrainMeshPasses, BlendTheNeighboursOverTheLeastTexture)
{
    const PassCase& c = GetParam();
    SetSet(7, 7, c.mOwn);
    SetSet(6, 7, c.mW);
    SetSet(6, 6, c.mSW);
    SetSet(7, 6, c.mS);
    GETMTilePass passes[kGETMMaxTilePasses];
    const unsigned long n = mMesh->GetTilePasses(7, 7, passes);
    // This has to stop the test on a mismatch, because a larger n would index past the end of
    // c.mPasses below.
    ASSERT_EQ(n, c.mPasses.size());
    for (unsigned long i = 0; i < n; ++i) {
        EXPECT_EQ(passes[i].mTexture, mTextures[c.mPasses[i].first]) << "pass " << i;
        EXPECT_EQ(std::vector<float>(passes[i].mAlpha, passes[i].mAlpha + 4), c.mPasses[i].second)
            << "pass " << i;
    }
}

// The least texture comes first and is opaque at all four corners. The others follow in the order
// own, west, south-west, south, and equal ones share a pass. With sets 3, 1, 0, 3 the base is 0,
// then texture 3 covers the own and south corners as {1, 0, 0, 1}, then texture 1 covers the west
// corner.
INSTANTIATE_TEST_SUITE_P(
    Cases, GETerrainMeshPasses,
    ::testing::Values(
        PassCase{"AllEqual", 2, 2, 2, 2, {{2, {1, 1, 1, 1}}}},
        PassCase{"OwnIsTheBaseWestDiffers", 0, 3, 0, 0, {{0, {1, 1, 1, 1}}, {3, {0, 1, 0, 0}}}},
        PassCase{"OwnOverTheBase", 3, 1, 1, 1, {{1, {1, 1, 1, 1}}, {3, {1, 0, 0, 0}}}},
        PassCase{"SouthWestMergesIntoWest",
                 0,
                 1,
                 1,
                 2,
                 {{0, {1, 1, 1, 1}}, {1, {0, 1, 1, 0}}, {2, {0, 0, 0, 1}}}},
        PassCase{"SouthMergesIntoOwn",
                 3,
                 1,
                 0,
                 3,
                 {{0, {1, 1, 1, 1}}, {3, {1, 0, 0, 1}}, {1, {0, 1, 0, 0}}}},
        PassCase{"FourTextures",
                 3,
                 2,
                 1,
                 0,
                 {{0, {1, 1, 1, 1}}, {3, {1, 0, 0, 0}}, {2, {0, 1, 0, 0}}, {1, {0, 0, 1, 0}}}}),
    [](const ::testing::TestParamInfo<PassCase>& info) { return std::string(info.param.mName); });

TEST_F(GETerrainMeshVisible, MissingNeighboursCountAsTheTilesOwn)
{
    // Tile (9, 0) of the 10 x 10 diamond has no tile to its south or south-west.
    SetSet(9, 0, 2);
    GETMTilePass passes[kGETMMaxTilePasses];
    ASSERT_EQ(mMesh->GetTile(8, 0), nullptr);
    ASSERT_EQ(mMesh->GetTile(9, -1), nullptr);
    // If a missing neighbour counted as set 0, texture 0 would be the least, become the base and
    // push the tile's own texture into a second pass.
    EXPECT_EQ(mMesh->GetTilePasses(9, 0, passes), 1u);
    EXPECT_EQ(passes[0].mTexture, mTextures[2]);
}

class GETerrainMeshSpans : public GETerrainMeshVisible
{
protected:
    GETerrainMeshSpans() : GETerrainMeshVisible(10, 10, 4) {}
};

TEST_F(GETerrainMeshSpans, CoordinatesRepeatEverySpanWithoutASeam)
{
    GETMTilePass passes[kGETMMaxTilePasses];
    ASSERT_EQ(mMesh->GetTilePasses(7, 9, passes), 1u);
    // Corners (c+1, r+1), (c, r+1), (c, r), (c+1, r): column 7 gives 3/4, column 8 gives 1, not 0.
    EXPECT_EQ(passes[0].mTexCoords[0].u, 1.0f);
    // With a span of 4, column 7 is 7 mod 4 = 3, which gives 3/4. The right corner adds one to
    // that remainder, (3 + 1)/4 = 1. Taking column 8 mod 4 would give 0 and run the texture
    // backwards across the tile.
    EXPECT_EQ(passes[0].mTexCoords[1].u, 0.75f);
    EXPECT_EQ(passes[0].mTexCoords[2].u, 0.75f);
    EXPECT_EQ(passes[0].mTexCoords[2].v, 0.25f); // row 9
    EXPECT_EQ(passes[0].mTexCoords[0].v, 0.5f);  // row 10
}

class GETerrainMeshNoSpan : public GETerrainMeshVisible
{
protected:
    GETerrainMeshNoSpan() : GETerrainMeshVisible(10, 10, 0) {}
};

TEST_F(GETerrainMeshNoSpan, ASpanOfZeroCountsAsOne)
{
    GETMTilePass passes[kGETMMaxTilePasses];
    ASSERT_EQ(mMesh->GetTilePasses(7, 9, passes), 1u);
    // With a span of one, each tile shows the whole texture, so the coordinates run from 0 to 1
    // whatever the column and row.
    EXPECT_EQ(passes[0].mTexCoords[1].u, 0.0f);
    EXPECT_EQ(passes[0].mTexCoords[0].u, 1.0f);
    EXPECT_EQ(passes[0].mTexCoords[0].v, 1.0f);
}

TEST_F(GETerrainMeshVisible, ViewGivesSpansTrianglesPerTextureAndEdges)
{
    // The sets split the map at column 10. A tile there has a western neighbour of set 0, so it
    // blends texture 1 over texture 0 in a second pass, and the triangle count checked below is
    // therefore a lower bound.
    for (long c = 0; c < 20; ++c) {
        for (long r = 0; r < 20; ++r) {
            if (mMesh->GetTile(c, r) != nullptr)
                SetSet(c, r, c < 10 ? 0 : 1);
        }
    }
    Update(TopDownView(10, 10, 20, 40)); // the whole diamond
    ASSERT_FALSE(mMesh->mVisibleRows.empty());
    EXPECT_EQ(mMesh->mVisibleTileCount, mMesh->GetTileCount());
    EXPECT_EQ(mMesh->mVisibleRows.size(), mMesh->mTileRowCount);
    EXPECT_EQ(mMesh->mVisibleColumn, 0);
    EXPECT_EQ(mMesh->mVisibleRow, 0);
    // Width and height are the last index minus the first, not counts: columns 0 to 19 give 19.
    EXPECT_EQ(mMesh->mVisibleWidth, 19);
    EXPECT_EQ(mMesh->mVisibleHeight, 19);
    // Material 0 (skirts) and the two textures.
    ASSERT_EQ(mMesh->mMaterials.size(), 3u);
    EXPECT_EQ(mMesh->mMaterials[1].mTexture, mTextures[0]);
    EXPECT_EQ(mMesh->mMaterials[2].mTexture, mTextures[1]);
    unsigned long total = 0;
    for (const GETMMaterial& material : mMesh->mMaterials) {
        total += static_cast<unsigned long>(material.mPolygons.size());
        EXPECT_EQ(material.mUnclippedList.size(), material.mPolygons.size() + 2);
    }
    EXPECT_EQ(total, mMesh->mPolygonCount);
    // Every inner tile gives two triangles of its base pass; the 40 edge tiles one.
    EXPECT_GE(mMesh->mMaterials[1].mPolygons.size() + mMesh->mMaterials[2].mPolygons.size(),
              2 * mMesh->GetTileCount() - 40);
    EXPECT_TRUE(GETerrainMesh::sHasBackEdge && GETerrainMesh::sHasFrontEdge &&
                GETerrainMesh::sHasLeftEdge && GETerrainMesh::sHasRightEdge);
    // Points are stored column by column: the slot is the column offset times kWindowSize plus the
    // row offset. Both offsets equal the map coordinates here because the window starts at (0, 0).
    EXPECT_EQ(mMesh->mVisiblePoints[0 * GETerrainMesh::kWindowSize + 9], 1); // point (0, 9)
    EXPECT_EQ(mMesh->mVisiblePoints[0 * GETerrainMesh::kWindowSize + 0], 0); // (0, 0) is off it
    EXPECT_EQ(mMesh->mMaterialIndex.count(mTextures[0]), 1u);
}

TEST_F(GETerrainMeshVisible, WithoutPolygonsTheSpansAndFlagsStayTheSame)
{
    Update(TopDownView(10, 10, 20, 40));
    const unsigned long tiles = mMesh->mVisibleTileCount;
    // The flags are copied because the second update writes to the same array. Thirty columns are
    // more than this map has.
    std::vector<std::uint8_t> flags(mMesh->mVisiblePoints,
                                    mMesh->mVisiblePoints + GETerrainMesh::kWindowSize * 30);
    mMesh->mBuildPolygons = false;
    const unsigned long version = mMesh->mVisibilityVersion;
    Update(TopDownView(10, 10, 20, 40));
    EXPECT_EQ(mMesh->mVisibilityVersion, version + 1);
    EXPECT_EQ(mMesh->mVisibleTileCount, tiles);
    EXPECT_EQ(std::vector<std::uint8_t>(mMesh->mVisiblePoints,
                                        mMesh->mVisiblePoints + GETerrainMesh::kWindowSize * 30),
              flags);
    EXPECT_EQ(mMesh->mPolygonCount, 0u);
    ASSERT_EQ(mMesh->mMaterials.size(), 1u);
    EXPECT_TRUE(mMesh->mMaterials[0].mPolygons.empty());
}

TEST_F(GETerrainMeshVisible, NothingUnderTheViewLeavesNoSpans)
{
    // The view covers x from 495 to 505, far beyond a map that ends near 20.
    Update(TopDownView(500, 500, 20, 10));
    EXPECT_TRUE(mMesh->mVisibleRows.empty());
    EXPECT_EQ(mMesh->mVisibleTileCount, 0u);
    EXPECT_EQ(mMesh->mPolygonCount, 0u);
}

class GETerrainMeshWideView : public GETerrainMeshVisible
{
protected:
    GETerrainMeshWideView() : GETerrainMeshVisible(200, 200) {}
};

TEST_F(GETerrainMeshWideView, AFootprintOf300TilesKeepsTheWindowAt255)
{
    mMesh->mBuildPolygons = false; // the spans alone: no pool budget
    // The footprint is 300 by 225 around the map's centre. Columns are cut to a difference of 254,
    // while the height fits: y from 87.5 to 312.5 touches rows 87 to 312, a difference of 225.
    Update(TopDownView(200, 200, 50, 300));
    EXPECT_EQ(mMesh->mVisibleWidth, 254);
    EXPECT_EQ(mMesh->mVisibleHeight, 225);
    for (const auto& [row, columns] : mMesh->mVisibleRows)
        EXPECT_LE(row - mMesh->mVisibleRow, 254);
    mMesh->mBuildPolygons = true;
    // With polygons on, the span loop may stop early for lack of pool entries, so just the upper
    // bounds are checked.
    Update(TopDownView(200, 200, 50, 300));
    EXPECT_LE(mMesh->mVisibleWidth, 254);
    for (const auto& [row, columns] : mMesh->mVisibleRows) {
        EXPECT_LE(columns.second - mMesh->mVisibleColumn, 254);
        EXPECT_LE(row - mMesh->mVisibleRow, 254);
    }
}

// Five passes of two triangles for every tile: more than the pool holds for a full window.
unsigned long FivePasses(const GETerrainMesh& mesh, long, long,
                         GETMTilePass (&passes)[kGETMMaxTilePasses])
{
    // The wrap at 4 gives the last pass texture 0 again, since the fixture registers four sets.
    // Sets 0 to 3 must exist on the mesh.
    for (unsigned long i = 0; i < kGETMMaxTilePasses; ++i) {
        passes[i] = GETMTilePass();
        passes[i].mTexture = mesh.GetTextureSet(static_cast<long>(i % 4))->GetTexture(0, 0);
    }
    return kGETMMaxTilePasses;
}

TEST_F(GETerrainMeshWideView, ASwappedPassSlotIsCalledAndThePoolNeverOverflows)
{
    gGETerrainMeshSlots.mGetTilePasses = FivePasses;
    Update(TopDownView(200, 200, 50, 300));
    const GETMPolygon* const first = mMesh->mPolygons;
    const GETMPolygon* const end = first + GETerrainMesh::kPolygonCount;
    unsigned long total = 0;
    for (const GETMMaterial& material : mMesh->mMaterials) {
        for (const GETMPolygon* polygon : material.mPolygons) {
            EXPECT_TRUE(polygon >= first && polygon < end);
            ++total;
        }
    }
    EXPECT_EQ(total, mMesh->mPolygonCount);
    EXPECT_LE(total, GETerrainMesh::kPolygonCount);
    // The span loop stopped before the pool could run out: 10 entries per tile.
    EXPECT_LE(mMesh->mVisibleTileCount * 10, GETerrainMesh::kPolygonCount);
    // A lower bound as well, so that a loop giving up far too early fails: 7000 tiles already take
    // 70000 entries.
    EXPECT_GT(mMesh->mVisibleTileCount, 7000u);
    EXPECT_GT(mMesh->mMaterials[1].mPolygons.size(), 0u);
}

// Fog states of points of the 10 x 10 diamond.
TEST_F(GETerrainMeshVisible, FogSumsTheWeightsOfTheFourTiles)
{
    Update(TopDownView(10, 10, 20, 40));
    // Valid just for points inside the current window, because the offsets are cast to unsigned
    // before indexing.
    const auto fogAt = [&](long c, long r) {
        return mMesh
            ->mRenderVertices[static_cast<unsigned long>(c - mMesh->mVisibleColumn) *
                                  GETerrainMesh::kWindowSize +
                              static_cast<unsigned long>(r - mMesh->mVisibleRow)]
            .mFog;
    };
    const auto setFog = [&](long c, long r, std::uint16_t fog) {
        mMesh->GetTile(c, r)->mFog = fog;
    };
    // (7, 7): tiles (6, 7), (7, 7), (6, 6), (7, 6) all in sight; (8, 5): all explored;
    // (5, 12): one in sight, three unexplored.
    for (const auto& [c, r] : {std::pair{6, 7}, {7, 7}, {6, 6}, {7, 6}})
        setFog(c, r, 2);
    for (const auto& [c, r] : {std::pair{7, 5}, {8, 5}, {7, 4}, {8, 4}})
        setFog(c, r, 1);
    // State 3 weighs the same as state 2, a quarter per tile, while state 1 weighs an eighth. One
    // such tile among four gives 0.25, and four tiles of state 1 give 0.5.
    setFog(5, 12, 3);
    // The edge point (0, 10) has only the tiles (0, 10) and (0, 9).
    setFog(0, 10, 2);
    setFog(0, 9, 2);
    // setFog writes the tiles directly, so the version has to be moved by hand for the update to
    // notice.
    mMesh->mSightVersion.fetch_add(1);
    mMesh->UpdateFogOfWar(false);
    EXPECT_EQ(fogAt(7, 7), 1.0f);
    EXPECT_EQ(fogAt(8, 5), 0.5f);
    EXPECT_EQ(fogAt(5, 12), 0.25f);
    EXPECT_EQ(fogAt(0, 10), 0.5f);
    EXPECT_EQ(fogAt(12, 12), 0.0f);
    // Nothing is recomputed until the sight version moves.
    setFog(12, 12, 2);
    mMesh->UpdateFogOfWar(false);
    EXPECT_EQ(fogAt(12, 12), 0.0f);
    mMesh->mSightVersion.fetch_add(1);
    mMesh->UpdateFogOfWar(false);
    EXPECT_EQ(fogAt(12, 12), 0.25f);
    // Passing true makes even an untouched point fully bright, and it takes effect although the
    // sight version has not moved.
    mMesh->UpdateFogOfWar(true);
    EXPECT_EQ(fogAt(13, 13), 1.0f);
}

struct DenormalizedCase
{
    const char* mName;
    bool mOrthographic;
    U2DPoint<float> mNear, mFar; // the world points appended
};

class GETerrainMeshDenormalized : public ::testing::TestWithParam<DenormalizedCase>
{};

// A camera 10 above (5, 7) looking down, near 1, far 20, an orthographic width of 40 and a field
// of view of 90 degrees: the volume's point (0.5, -0.5) lies 10 right and 10 down the map from the
// camera at the far distance in both projections, and 0.5 and 0.5 from it at the near one in
// perspective.
TEST_P(GETerrainMeshDenormalized, ThePointIsUnprojectedAtTheNearAndTheFarDistance)
{
    const GEViewport viewport = TopDownView(5.0f, 7.0f, 10.0f, 40.0f);
    // The depth of 3 is there to be overwritten: the point is passed by reference and must come
    // back with z = 0.
    GE3DPoint point(0.5f, -0.5f, 3.0f);
    std::vector<U2DPoint<float>> list = {U2DPoint<float>(-1.0f, -1.0f)};
    GETerrainMesh::AddDenormalizedPointToList(viewport, point, list, GetParam().mOrthographic);
    EXPECT_EQ(point.z, 0.0f);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], U2DPoint<float>(-1.0f, -1.0f)); // appended, not replaced
    EXPECT_NEAR(list[1].mX, GetParam().mNear.mX, 1e-4);
    EXPECT_NEAR(list[1].mY, GetParam().mNear.mY, 1e-4);
    EXPECT_NEAR(list[2].mX, GetParam().mFar.mX, 1e-4);
    EXPECT_NEAR(list[2].mY, GetParam().mFar.mY, 1e-4);
}

// Orthographic: 0.5 × 40 / 2 = 10 at either distance, so both points are (5 + 10, 7 - 10).
// Perspective at 90 degrees: the half extent equals the distance, so the offset is 0.5 × 1 at the
// near plane and 0.5 × 20 = 10 at the far one.
INSTANTIATE_TEST_SUITE_P(
    Projections, GETerrainMeshDenormalized,
    ::testing::Values(DenormalizedCase{"Orthographic", true, {15.0f, -3.0f}, {15.0f, -3.0f}},
                      DenormalizedCase{"Perspective", false, {5.5f, 6.5f}, {15.0f, -3.0f}}),
    [](const ::testing::TestParamInfo<DenormalizedCase>& info) { return info.param.mName; });

} // namespace
