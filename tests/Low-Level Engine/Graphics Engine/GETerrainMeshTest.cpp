/*
 * Checks the core of the terrain mesh: the diamond-shaped tile and point rows, the boundary
 * planes, vertex normals, the change notes and the registries. Meshes are built by CreateFlatMesh
 * and examined through their public fields. TakeChanges hands over the pending notes and clears
 * them; it returns true with an empty list when everything counts as changed. A new or rebuilt
 * mesh is in that state, so tests that look at single notes call TakeChanges once beforehand.
 */
#include "GETerrainMesh.h"

#include <gtest/gtest.h>

#include "GETerrainMeshFixture.h"

namespace {

using Ranges = std::vector<std::pair<unsigned long, unsigned long>>;

struct DiamondCase
{
    long mW;
    long mH;
    // Inclusive first and last columns, one pair per row from row 0; mPoints uses the same form.
    Ranges mTiles;
    Ranges mPoints;
};

class GETerrainMeshDiamond : public ::testing::TestWithParam<DiamondCase>
{};

TEST_P(GETerrainMeshDiamond, RowsFollowTheMapShape)
{
    const DiamondCase& c = GetParam();
    const auto mesh = GEFlatMesh(c.mW, c.mH);
    EXPECT_EQ(GETileRanges(*mesh), c.mTiles);
    EXPECT_EQ(GEPointRanges(*mesh), c.mPoints);
    EXPECT_EQ(mesh->mTileRowCount, static_cast<unsigned long>(c.mW + c.mH));
    EXPECT_EQ(mesh->mMinHeight, 0.0f);
    EXPECT_EQ(mesh->mMaxHeight, 0.0f);
    // An edge sum is column plus row of the tiles along that edge. For 3 × 2, tiles (1, 0) and (0,
    // 1) on the left give 1, and (4, 3) and (3, 4) on the right give 7.
    EXPECT_EQ(mesh->mLeftEdgeSum, c.mH - 1);
    EXPECT_EQ(mesh->mRightEdgeSum, 2 * c.mW + c.mH - 1);
    // Every corner of every tile is a point.
    for (unsigned long r = 0; r < mesh->mTileRowCount; ++r) {
        const GETMTileRow& row = mesh->mTileRows[r];
        for (unsigned long i = 0; i < row.mCount; ++i) {
            const long col = static_cast<long>(row.mFirst + i);
            const long rr = static_cast<long>(r);
            EXPECT_NE(mesh->GetPoint(col, rr), nullptr);
            EXPECT_NE(mesh->GetPoint(col + 1, rr + 1), nullptr);
            EXPECT_NE(mesh->GetPoint(col + 1, rr), nullptr);
            EXPECT_NE(mesh->GetPoint(col, rr + 1), nullptr);
        }
    }
}

// In tile row 3 of the 3 × 2 map, r - c ≤ 2 makes column 1 the first and c + r ≤ 7 makes column 4
// the last. A point row covers the corners of the tile rows on both sides of it: tile rows 2 (0 to
// 4) and 3 (1 to 4) give points 0 to 5. Hence there is one more point row than tile rows.
INSTANTIATE_TEST_SUITE_P(
    Maps, GETerrainMeshDiamond,
    ::testing::Values(DiamondCase{3,
                                  2,
                                  {{1, 2}, {0, 3}, {0, 4}, {1, 4}, {2, 3}},
                                  {{1, 3}, {0, 4}, {0, 5}, {0, 5}, {1, 5}, {2, 4}}},
                      DiamondCase{1, 1, {{0, 1}, {0, 1}}, {{0, 2}, {0, 2}, {0, 2}}}));

TEST(GETerrainMesh, ConstructionDefaults)
{
    const auto mesh = std::make_unique<GETerrainMesh>();
    EXPECT_EQ(mesh->mPointRowCount, 0u);
    // The range starts inverted, so the first finite height lowers the minimum and raises the
    // maximum.
    EXPECT_EQ(mesh->mMinHeight, 3.4028235e38f);
    EXPECT_EQ(mesh->mMaxHeight, -3.4028235e38f);
    EXPECT_EQ(mesh->mWaterDepthScale, -0.71428573f);
    EXPECT_EQ(mesh->mWaterInterval, 80u);
    EXPECT_EQ(mesh->mColorTable[255].green, 1.0f);
    EXPECT_EQ(mesh->mWaterColor.blue, 1.0f);
    EXPECT_TRUE(mesh->mBuildPolygons);
    // Without rows each lookup must return null instead of reading the tables.
    EXPECT_EQ(mesh->GetPoint(0, 0), nullptr);
    EXPECT_EQ(mesh->GetTile(-1, 0), nullptr);
}

TEST(GETerrainMesh, BoundaryPlanesFaceIntoTheDiamond)
{
    const auto mesh = GEFlatMesh(3, 2);
    const GE3DPoint centre(3.5f, 2.5f, 0.0f); // middle of tile (3, 2)
    for (const GE3DPlane* plane :
         {&mesh->mFrontPlane, &mesh->mBackPlane, &mesh->mLeftPlane, &mesh->mRightPlane})
        EXPECT_TRUE(plane->IsPointAbovePlane(centre));
    // The lines themselves: x + y = h on the left, y − x = h at the front.
    EXPECT_NEAR(mesh->mLeftPlane.SignedDistance(GE3DPoint(1, 1, 0)), 0.0, 1e-6);
    // The right line is x + y = 2w + h = 8 and the back line x - y = h = 2.
    EXPECT_NEAR(mesh->mRightPlane.SignedDistance(GE3DPoint(4, 4, 0)), 0.0, 1e-6);
    EXPECT_NEAR(mesh->mFrontPlane.SignedDistance(GE3DPoint(1, 3, 0)), 0.0, 1e-6);
    EXPECT_NEAR(mesh->mBackPlane.SignedDistance(GE3DPoint(3, 1, 0)), 0.0, 1e-6);
}

TEST(GETerrainMesh, NotesEncodeRowAndTheLowSixteenBitsOfTheColumn)
{
    const auto mesh = GEFlatMesh(3, 2);
    std::vector<unsigned long> notes;
    EXPECT_TRUE(mesh->TakeChanges(notes));
    mesh->NoteChanged(3, 5);
    // Column 70000 is far off this mesh but is still noted, cut to 70000 - 65536 = 4464.
    mesh->NoteChanged(70000, 0);
    EXPECT_FALSE(mesh->TakeChanges(notes));
    // 5 × 65536 + 3 = 327683 for the first note; the order of the calls is kept.
    EXPECT_EQ(notes, (std::vector<unsigned long>{327683, 4464}));
    EXPECT_FALSE(mesh->TakeChanges(notes));
    EXPECT_TRUE(notes.empty());
}

TEST(GETerrainMesh, TakeChangesRightAfterConstruction)
{
    const auto mesh = std::make_unique<GETerrainMesh>();
    // Old contents show that TakeChanges empties the caller's list even when it has no notes to
    // give.
    std::vector<unsigned long> notes{1, 2, 3};
    EXPECT_TRUE(mesh->TakeChanges(notes));
    EXPECT_TRUE(notes.empty());
    EXPECT_FALSE(mesh->TakeChanges(notes));
    EXPECT_TRUE(notes.empty());
}

TEST(GETerrainMesh, TheNoteAfterTheCapMarksEverything)
{
    const auto mesh = GEFlatMesh(1, 1);
    std::vector<unsigned long> notes;
    // Needed before the loop: while the whole mesh counts as changed, single notes are not stored
    // and the cap would never be reached.
    mesh->TakeChanges(notes);
    const unsigned long before = mesh->mChangeCount;
    // The mask repeats columns 0 to 255, so duplicates are stored and count towards the cap.
    for (unsigned long i = 0; i < kGETerrainMeshMaxChanges; ++i)
        mesh->NoteChanged(i & 0xFF, 0);
    EXPECT_EQ(mesh->mChanges.size(), kGETerrainMeshMaxChanges); // the 65,536th is still stored
    mesh->NoteChanged(1, 1);
    EXPECT_TRUE(mesh->mAllChanged);
    EXPECT_TRUE(mesh->mChanges.empty());
    mesh->NoteChanged(1, 1); // later notes only count
    EXPECT_TRUE(mesh->mChanges.empty());
    // The counter goes on after the list is dropped: 65,536 notes in the loop and two after it.
    EXPECT_EQ(mesh->mChangeCount - before, kGETerrainMeshMaxChanges + 2);
    EXPECT_TRUE(mesh->TakeChanges(notes));
    EXPECT_TRUE(notes.empty());
}

TEST(GETerrainMesh, NormalsOfAFlatPointAndBesideAStep)
{
    const auto mesh = GEFlatMesh(3, 2);
    // Normals are pointers to shared quantized vectors, so the checks compare addresses, not
    // components.
    const GEVector* const up = GEVector(0, 0, 1).GetQuantizedVersion();
    mesh->ComputeVertexNormal(2, 2);
    EXPECT_EQ(mesh->GetPoint(2, 2)->mNormal, up);
    GESetHeight(*mesh, 3, 2, 1.0f); // the right neighbour one higher
    mesh->ComputeVertexNormal(2, 2);
    // The normal leans towards -x, away from the higher neighbour at x + 1. The next check makes
    // sure that quantizing hasn't merged it with the upright one.
    EXPECT_EQ(mesh->GetPoint(2, 2)->mNormal, GEVector(-1, 0, 5).GetQuantizedVersion());
    EXPECT_NE(mesh->GetPoint(2, 2)->mNormal, up);
    // A point on the edge: missing neighbours take its own height.
    mesh->ComputeVertexNormal(1, 0);
    EXPECT_EQ(mesh->GetPoint(1, 0)->mNormal, up);
    // A point off the mesh is left alone.
    mesh->ComputeVertexNormal(0, 0);
}

TEST(GETerrainMesh, RegistriesHandOutIndices)
{
    const auto mesh = GEFlatMesh(1, 1);
    std::vector<unsigned long> notes;
    mesh->TakeChanges(notes);
    // A start value that can't be a first index shows that the call really writes its result.
    unsigned long index = 99;
    EXPECT_EQ(mesh->RegisterColorSet({4, 5}, index), keseOK);
    EXPECT_EQ(index, 0u);
    EXPECT_FALSE(mesh->TakeChanges(notes)); // colour sets make no note
    GETextureSet* const set = new GETextureSet(2, 1, 1);
    EXPECT_EQ(mesh->RegisterTextureSet(set, index), keseOK);
    // Texture sets are numbered separately from colour sets, so this one is 0 as well.
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(mesh->GetTextureSet(0), set);
    EXPECT_EQ(mesh->GetTextureSet(1), nullptr);
    EXPECT_EQ(mesh->GetTextureSet(-1), nullptr);
    // Unlike a colour set, a new texture set marks the whole mesh as changed.
    EXPECT_TRUE(mesh->TakeChanges(notes));
}

TEST(GETerrainMesh, RebuildReplacesRowsAndResetsSpace)
{
    const auto mesh = GEFlatMesh(3, 2);
    mesh->SetIsSpace(2, 2, true);
    EXPECT_EQ(mesh->mSpaceTileCount, 1u);
    // The second build must drop the old rows and count: a 1 × 1 map has 1 + 1 = 2 tile rows and
    // no space tile.
    mesh->CreateFlatMesh(1, 1);
    EXPECT_EQ(mesh->mSpaceTileCount, 0u);
    EXPECT_EQ(mesh->mTileRowCount, 2u);
    EXPECT_EQ(mesh->mPlayableWidth, 1);
}

} // namespace
