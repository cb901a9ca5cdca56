#include "GETerrainMesh.h"

#include <gtest/gtest.h>

#include "GETerrainMeshFixture.h"

namespace {

struct HeightCase
{
    float mX;
    float mY;
    float mZ;
};

class GETerrainMeshHeight : public ::testing::TestWithParam<HeightCase>
{};

// Tile (2, 2) of a 3 × 2 map with only its corner (3, 3) raised to 1.
TEST_P(GETerrainMeshHeight, FollowsTheTriangleUnderThePoint)
{
    const auto mesh = GEFlatMesh(3, 2);
    GESetHeight(*mesh, 3, 3, 1.0f);
    EXPECT_FLOAT_EQ(mesh->GetMeshZ(GetParam().mX, GetParam().mY), GetParam().mZ);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GETerrainMeshHeight,
    ::testing::Values(HeightCase{2.5f, 2.5f, 0.5f}, HeightCase{2.75f, 2.25f, 0.25f},
                      HeightCase{2.25f, 2.75f, 0.25f}, HeightCase{3.0f, 3.0f, 1.0f},
                      HeightCase{2.0f, 2.0f, 0.0f}, HeightCase{3.5f, 3.5f, 0.5f},
                      // Off the mesh: the missing corners count as 0.
                      HeightCase{-7.5f, 100.0f, 0.0f}));

TEST(GETerrainMeshQueries, NormalBlendsTheCornerNormals)
{
    const auto mesh = GEFlatMesh(3, 2);
    GEVector normal;
    mesh->GetMeshNormal(2.3f, 2.6f, normal);
    EXPECT_EQ(normal, GEVector(0, 0, 1));
    mesh->GetPoint(3, 2)->mNormal = GEVector(1, 0, 0).GetQuantizedVersion();
    mesh->GetMeshNormal(2.5f, 2.0f, normal);
    EXPECT_FLOAT_EQ(normal.x, 0.5f);
    EXPECT_FLOAT_EQ(normal.z, 0.5f); // not renormalised
}

struct EdgeCase
{
    GE3DPoint mPoint;
    long mCol;
    long mRow;
};

class GETerrainMeshClosest : public ::testing::TestWithParam<EdgeCase>
{};

TEST_P(GETerrainMeshClosest, PointBeyondAnEdgeIsPulledOntoIt)
{
    const auto mesh = GEFlatMesh(3, 2);
    long col = 0;
    long row = 0;
    mesh->GetClosestTile(GetParam().mPoint, col, row);
    EXPECT_EQ(col, GetParam().mCol);
    EXPECT_EQ(row, GetParam().mRow);
    EXPECT_NE(mesh->GetTile(col, row), nullptr);
}

// Edges of the 3 × 2 map: left c + r = 1, right c + r = 7, front r − c = 2, back c − r = 2.
INSTANTIATE_TEST_SUITE_P(Edges, GETerrainMeshClosest,
                         ::testing::Values(EdgeCase{GE3DPoint(0, 0.5f, 0), 0, 1}, // left
                                           EdgeCase{GE3DPoint(-10, 1.5f, 0), 0,
                                                    2}, // beyond left and front: the corner
                                           EdgeCase{GE3DPoint(5, 4.5f, 0), 4, 3},      // right
                                           EdgeCase{GE3DPoint(1, 4.5f, 3), 1, 3},      // front
                                           EdgeCase{GE3DPoint(4.5f, 1, 0), 3, 1},      // back
                                           EdgeCase{GE3DPoint(2.5f, 2.5f, 9), 2, 2})); // inside

TEST(GETerrainMeshQueries, PickRayTakesTheLeftBoundaryTileBeforeHigherGround)
{
    const auto mesh = GEFlatMesh(3, 2);
    for (unsigned long r = 0; r < mesh->mPointRowCount; ++r) {
        for (unsigned long i = 0; i < mesh->mPointRows[r].mCount; ++i)
            GESetHeight(*mesh, static_cast<long>(mesh->mPointRows[r].mFirst + i),
                        static_cast<long>(r), 10.0f);
    }
    long col = 0;
    long row = 0;
    // Crosses x + y = 2 at t = 0.3, at (0.5, 1.5): tile (0, 1) of the left edge.
    mesh->GetClosestTile(GE3DLine(GE3DPoint(-1, 0, 5), GEVector(5, 5, 0)), col, row);
    EXPECT_EQ(col, 0);
    EXPECT_EQ(row, 1);
    // No left or right crossing within its length; the front line y − x = 2 at t = 0.75, (1, 3).
    mesh->GetClosestTile(GE3DLine(GE3DPoint(1, 6, 5), GEVector(0, -4, 0)), col, row);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 3);
    // A vertical ray inside the map crosses no boundary: the tile under its ground-level point.
    mesh->GetClosestTile(GE3DLine(GE3DPoint(3.5f, 2.5f, 20), GEVector(0, 0, -40)), col, row);
    EXPECT_EQ(col, 3);
    EXPECT_EQ(row, 2);
    // A ray that stops short of the boundary, outside: pulled onto the map.
    mesh->GetClosestTile(GE3DLine(GE3DPoint(-6, 0, 5), GEVector(1, 1, -10)), col, row);
    EXPECT_NE(mesh->GetTile(col, row), nullptr);
}

class GETerrainMeshHill : public ::testing::Test
{
protected:
    GETerrainMeshHill() : mMesh(GEFlatMesh(3, 2)) { GESetHeight(*mMesh, 2, 2, 4.0f); }
    std::unique_ptr<GETerrainMesh> mMesh;
};

TEST_F(GETerrainMeshHill, VerticalRayHitsTheSlope)
{
    float t = 0.0f;
    ASSERT_TRUE(mMesh->Intersects(GE3DLine(GE3DPoint(2.2f, 2.2f, 10), GEVector(0, 0, -20)), t));
    EXPECT_NEAR(t, (10.0f - 2.4f) / 20.0f, 1e-5); // 4 × (1 − 0.4) on the first triangle
    // The same ray stopping above the ground misses.
    EXPECT_FALSE(mMesh->Intersects(GE3DLine(GE3DPoint(2.2f, 2.2f, 10), GEVector(0, 0, -5)), t));
}

TEST_F(GETerrainMeshHill, SlantedRayWalksTilesToTheHill)
{
    float t = 0.0f;
    const GE3DLine ray(GE3DPoint(0.5f, 2.5f, 3.5f), GEVector(4, 0, -4));
    ASSERT_TRUE(mMesh->Intersects(ray, t));
    EXPECT_GT(t, 0.0f);
    EXPECT_LE(t, 1.0f);
    const GE3DPoint hit = ray.GetPoint(t);
    EXPECT_GT(hit.x, 1.0f);
    EXPECT_LT(hit.x, 2.5f);
    // Far above the hill, nothing is hit.
    EXPECT_FALSE(mMesh->Intersects(GE3DLine(GE3DPoint(0.5f, 2.5f, 30), GEVector(4, 0, -1)), t));
    // A ray leaving the map on its far side stops.
    EXPECT_FALSE(mMesh->Intersects(GE3DLine(GE3DPoint(3.5f, 2.5f, 30), GEVector(1e6f, 0, 1)), t));
}

TEST_F(GETerrainMeshHill, TileHitNeedsAnExistingTile)
{
    float t = 0.0f;
    EXPECT_FALSE(mMesh->DoesLineIntersectTile(
        GE3DLine(GE3DPoint(0.5f, 0.5f, 5), GEVector(0, 0, -10)), 0, 0, t));
    EXPECT_TRUE(mMesh->DoesLineIntersectTile(
        GE3DLine(GE3DPoint(2.7f, 2.7f, 5), GEVector(0, 0, -10)), 2, 2, t));
}

} // namespace
