#include "GETerrainMesh.h"

#include <gtest/gtest.h>

#include "GETerrainMeshFixture.h"
#include "GETexture.h"
#include "GEViewport.h"

namespace {

// A camera over (x, y) at height z looking straight down.
GEViewport TopDownView(float x, float y, float z, float width)
{
    const float m[4][4] = {{1, 0, 0, x}, {0, 0, 1, y}, {0, -1, 0, z}, {0, 0, 0, 1}};
    GEViewport viewport(GERectangle::FromEdges(0, 0, 640, 480),
                        GERectangle::FromEdges(0, 0, width, width * 0.75f), GETransformation(m),
                        1.0f, 2.0f * z, 1.5707964f);
    viewport.SetCameraTransformation(GETransformation(m));
    return viewport;
}

class GETerrainMeshSkirts : public ::testing::Test
{
protected:
    GETerrainMeshSkirts() : mMesh(GEFlatMesh(6, 4)) { Textured(); }
    ~GETerrainMeshSkirts() override
    {
        mMesh.reset();
        mTexture->Dereference();
    }

    // The tiles draw with a texture of their own, so that material 0 holds only the skirts.
    void Textured()
    {
        GETextureSet* const set = new GETextureSet(1, 1, 1);
        set->SetTexture(0, 0, mTexture);
        unsigned long index = 0;
        mMesh->RegisterTextureSet(set, index);
    }

    // Vertices and triangles a call adds.
    template <typename Call>
    std::pair<size_t, size_t> Added(Call call)
    {
        const size_t vertices = mMesh->mEdgeRenderVertices.size();
        const size_t triangles = mMesh->mMaterials[0].mPolygons.size();
        call();
        return {mMesh->mEdgeRenderVertices.size() - vertices,
                mMesh->mMaterials[0].mPolygons.size() - triangles};
    }

    GETexture* mTexture = new GETexture(static_cast<GETextureManager*>(nullptr));
    std::unique_ptr<GETerrainMesh> mMesh;
    GETMPolygon* mNext = nullptr;
    unsigned long mIndex = 0;
};

TEST_F(GETerrainMeshSkirts, NoVisibleEdgeMakesNothing)
{
    GEViewport away = TopDownView(500, 500, 20, 10);
    mMesh->UpdateVisibleTerrain(GETransformation(), away, 2, 1, 3, true);
    EXPECT_TRUE(mMesh->mEdgeRenderVertices.empty());
    EXPECT_TRUE(mMesh->mMaterials[0].mPolygons.empty());
    EXPECT_EQ(mMesh->mEdgeVertexIndex, 0u);
}

TEST_F(GETerrainMeshSkirts, TheWholeMapIsClosedOnAllFourSides)
{
    GEViewport view = TopDownView(5, 5, 20, 40);
    mMesh->UpdateVisibleTerrain(GETransformation(), view, 2, 1, 3, true);
    EXPECT_EQ(mMesh->mEdgeVertexIndex, mMesh->mEdgeRenderVertices.size());
    EXPECT_EQ(mMesh->mEdgeWorldPoints.size(), mMesh->mEdgeRenderVertices.size());
    // Four strips of 3 vertices per boundary point (7 and 5 points on the long and short edges),
    // and four corners of 7.
    EXPECT_EQ(mMesh->mEdgeRenderVertices.size(), 3u * 2u * (7u + 5u) + 4u * 7u);
    EXPECT_EQ(mMesh->mMaterials[0].mPolygons.size(), 4u * 2u * (6u + 4u) + 4u * 6u);
    for (const GETMRenderVertex* vertex : mMesh->mEdgeRenderVertices) {
        EXPECT_EQ(vertex->mClipFlags, 63u);
        EXPECT_EQ(vertex->mFog, 1.0f);
    }
}

TEST_F(GETerrainMeshSkirts, ABackEdgeOfThreePointsGivesNineVerticesAndEightTriangles)
{
    // The back edge of the 2 x 4 diamond: (4, 0), (5, 1), (6, 2), no tile beyond either end and
    // none of it in view.
    mMesh = GEFlatMesh(2, 4);
    Textured();
    GEViewport away = TopDownView(500, 500, 20, 10);
    mMesh->UpdateVisibleTerrain(GETransformation(), away, 2, 1, 3, true);
    U2DPoint<long> record[2] = {{4, 0}, {6, 2}};
    mNext = mMesh->mPolygons;
    const auto added = Added([&] { mMesh->GenerateEdgePolygons(away, 1, record, mNext, mIndex); });
    EXPECT_EQ(added, std::make_pair(size_t{9}, size_t{8}));
    EXPECT_EQ(mIndex, 9u);
}

struct CornerCase
{
    int mCorner; // 0 front-left, 1 front-right, 2 back-left, 3 back-right
    bool mFirst;
    bool mSecond;
    size_t mVertices;
    size_t mTriangles;
};

class GETerrainMeshCorners : public GETerrainMeshSkirts,
                             public ::testing::WithParamInterface<CornerCase>
{};

TEST_P(GETerrainMeshCorners, JoinTwoStripsOrCarryOnePastTheMapCorner)
{
    const CornerCase& c = GetParam();
    GEViewport view = TopDownView(5, 5, 20, 40);
    mMesh->UpdateVisibleTerrain(GETransformation(), view, 2, 1, 3, true);
    // The records as the last update left them: whole edges from map corner to map corner.
    U2DPoint<long>* const firsts[4] = {GETerrainMesh::sFrontEdge, GETerrainMesh::sFrontEdge,
                                       GETerrainMesh::sBackEdge, GETerrainMesh::sBackEdge};
    U2DPoint<long>* const seconds[4] = {GETerrainMesh::sLeftEdge, GETerrainMesh::sRightEdge,
                                        GETerrainMesh::sLeftEdge, GETerrainMesh::sRightEdge};
    U2DPoint<long> first[2] = {firsts[c.mCorner][0], firsts[c.mCorner][1]};
    U2DPoint<long> second[2] = {seconds[c.mCorner][0], seconds[c.mCorner][1]};
    mNext = mMesh->mPolygons + mMesh->mPolygonCount;
    const auto added = Added([&] {
        mMesh->GenerateCornerPolygons(view, c.mCorner, first, c.mFirst, second, c.mSecond, mNext,
                                      mIndex);
    });
    EXPECT_EQ(added, std::make_pair(c.mVertices, c.mTriangles));
    EXPECT_EQ(mIndex, c.mVertices);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GETerrainMeshCorners,
    ::testing::Values(CornerCase{0, true, true, 7, 6}, CornerCase{0, false, true, 6, 4},
                      CornerCase{0, true, false, 6, 4}, CornerCase{1, true, true, 7, 6},
                      CornerCase{1, false, true, 6, 4}, CornerCase{1, true, false, 6, 4},
                      CornerCase{2, true, true, 7, 6}, CornerCase{2, false, true, 6, 4},
                      CornerCase{2, true, false, 6, 4}, CornerCase{3, true, true, 7, 6},
                      CornerCase{3, false, true, 6, 4}, CornerCase{3, true, false, 6, 4},
                      CornerCase{2, false, false, 0, 0}));

TEST_F(GETerrainMeshSkirts, ALeftEdgeEndingBeforeTheCornerMakesNoFan)
{
    GEViewport view = TopDownView(5, 5, 20, 40);
    mMesh->UpdateVisibleTerrain(GETransformation(), view, 2, 1, 3, true);
    // The left edge's last point one step short of the back-left corner (4, 0): the tile
    // (P.x + 1, P.y - 1) = (4, 0) exists.
    U2DPoint<long> left[2] = {{0, 4}, {3, 1}};
    U2DPoint<long> back[2] = {{4, 0}, {10, 6}};
    mNext = mMesh->mPolygons + mMesh->mPolygonCount;
    ASSERT_NE(mMesh->GetTile(4, 0), nullptr);
    const auto added = Added(
        [&] { mMesh->GenerateCornerPolygons(view, 2, back, false, left, true, mNext, mIndex); });
    EXPECT_EQ(added, std::make_pair(size_t{0}, size_t{0}));
}

TEST(GETerrainMeshSkirtSegments, ASegmentIsCulledOnlyWhenWhollyOutsideOnePlane)
{
    const GEViewport view = TopDownView(0, 0, 10, 10);
    struct Case
    {
        GE3DPoint mA;
        GE3DPoint mB;
        bool mIn;
    };
    // Camera space: x right, y the depth (near 1, far 20), z up; the side planes at 45 degrees.
    const Case cases[] = {
        {GE3DPoint(0, 5, 0), GE3DPoint(0, 6, 0), true},
        {GE3DPoint(0, 0.5f, 0), GE3DPoint(0, 0.8f, 0), false}, // before the near plane
        {GE3DPoint(0, 25, 0), GE3DPoint(0, 30, 0), false},     // beyond the far plane
        {GE3DPoint(-50, 5, 0), GE3DPoint(-40, 5, 0), false},   // left of the left plane
        {GE3DPoint(-50, 5, 0), GE3DPoint(50, 5, 0), true},     // across the view
        {GE3DPoint(0, 0.5f, 0), GE3DPoint(0, 30, 0), true},    // through it in depth
    };
    for (const Case& c : cases)
        EXPECT_EQ(GETerrainMesh::IsSegmentInFrustum(view, c.mA, c.mB), c.mIn)
            << c.mA.x << " " << c.mA.y << " " << c.mB.x << " " << c.mB.y;
}

} // namespace
