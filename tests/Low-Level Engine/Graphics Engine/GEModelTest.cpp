/*
 * Builds small models in memory and checks what GEModel derives from them: bounding volumes,
 * normals, scale removal, tag order, polygon counts, verification, parent links and the world
 * transformation. The expected values are small enough to work out by hand from the vertices given
 * in the test. Models are reference counted, so a test gives up its own reference with Dereference
 * at the end. The checks are EXPECT and not ASSERT, so a failed one still reaches that release.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GEModel.h"
#include "GETestModels.h"

namespace {

TEST(GEModelTest, BoundingVolumesSpanTheVerticesAboutTheBoxCentre)
{
    GEModel* const model = GEMakeMesh("m", {{-1, -2, -3}, {1, 2, 3}, {1, -2, 0}}, {{{0, 1, 2}}});
    EXPECT_EQ(model->mCenter, GE3DPoint(0, 0, 0));
    // The farthest vertices, (-1, -2, -3) and (1, 2, 3), lie sqrt(1 + 4 + 9) from the centre.
    EXPECT_FLOAT_EQ(model->GetRadius(0), std::sqrt(14.0f));
    EXPECT_EQ(model->GetBoundingBox(0).mMinimum, GE3DPoint(-1, -2, -3));
    EXPECT_EQ(model->GetBoundingBox(0).mMaximum, GE3DPoint(1, 2, 3));
    model->Dereference();
}

TEST(GEModelTest, NormalsAverageTheTrianglesAndAnUnusedVertexGetsNone)
{
    // Two triangles of a square in z = 0 wound clockwise seen from above, and a stray vertex.
    GEModel* const model = GEMakeMesh("m", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {5, 5, 5}},
                                      {{{0, 1, 2}}, {{0, 2, 3}}});
    GEVector normal;
    // Corners 0 and 2 belong to both triangles, 1 and 3 to one; averaging two equal normals must
    // still give length 1.
    for (unsigned long v = 0; v < 4; ++v) {
        model->GetVertexList(0)->GetNormal(normal, v);
        EXPECT_EQ(normal, GEVector(0, 0, 1)) << v;
    }
    // No triangle adds to vertex 4, so its normal must stay exactly zero and not become the result
    // of a division by zero.
    model->GetVertexList(0)->GetNormal(normal, 4);
    EXPECT_EQ(normal, GEVector(0, 0, 0));
    model->Dereference();
}

TEST(GEModelTest, RemoveScaleMovesAUniformScaleIntoTheGeometry)
{
    GEModel* const model = GEMakeBox("m", GE3DPoint(-1, -1, -1), GE3DPoint(1, 1, 1));
    model->mFrameTransformations[0].SetScale(2.0f);
    // A translation beside the scale shows that RemoveScale leaves the position alone: it is still
    // 5 afterwards, not 10 or 2.5.
    model->mFrameTransformations[0].m[0][3] = 5.0f;
    const float radius = model->GetRadius(0);
    model->RemoveScale();
    GE3DPoint point;
    model->GetVertexList(0)->GetPoint(point, 6);
    EXPECT_EQ(point, GE3DPoint(2, 2, 2));
    EXPECT_FLOAT_EQ(model->GetRadius(0), 2 * radius);
    EXPECT_EQ(model->GetBoundingBox(0).mMaximum, GE3DPoint(2, 2, 2));
    GEVector normal;
    model->GetVertexList(0)->GetNormal(normal, 6);
    // Normals are multiplied by the scale like the points and not brought back to length 1, hence
    // 2.
    EXPECT_NEAR(normal.GetMagnitude(), 2.0, 1e-5);
    const GETransformation& t = model->GetTransformation(0);
    // The columns of the 3x3 part are the transformed axes; length 1 means that no scale is left
    // in them.
    for (int column = 0; column < 3; ++column)
        EXPECT_FLOAT_EQ(std::hypot(t.m[0][column], t.m[1][column], t.m[2][column]), 1.0f);
    EXPECT_FLOAT_EQ(t.m[0][3], 5.0f);
    model->Dereference();
}

TEST(GEModelTest, SortTagPointsOrdersByFirstByteAndMovesThePositions)
{
    GEModel* const model = GEMakeBox("m", GE3DPoint(0, 0, 0), GE3DPoint(1, 1, 1));
    model->AddTagPoint("smoke", {GE3DPoint(1, 0, 0)});
    model->AddTagPoint("attack", {GE3DPoint(2, 0, 0)});
    model->AddTagPoint("launch", {GE3DPoint(3, 0, 0)});
    model->SortTagPoints();
    const char* const names[] = {"attack", "launch", "smoke"};
    const float xs[] = {2, 3, 1};
    for (unsigned long i = 0; i < 3; ++i) {
        EXPECT_EQ(model->GetTagPointName(i), names[i]);
        EXPECT_EQ(model->GetTagPointPosition(i, 0).x, xs[i]);
    }
    model->Dereference();
}

TEST(GEModelTest, PolygonCountOfHierarchyAddsMaterialsAndChildren)
{
    GEModel* const model = new GEModel(15, 3, 2, 0, 1, 1, UString("m"), 0, nullptr);
    model->GetMaterial(0)->mPolygonCounts[0] = 10;
    model->GetMaterial(1)->mPolygonCounts[0] = 5;
    GEModel* const child = GEMakeGrid("c", 2, 1);
    model->SetSubModel(child, 0);
    // The parent holds a reference of its own, so the child lives on until the parent is released.
    child->Dereference();
    EXPECT_EQ(model->GetPolygonCount(0), 15u);
    // The 2 by 1 grid has two cells of two triangles: 10 + 5 + 4 = 19.
    EXPECT_EQ(model->GetPolygonCountOfHierarchy(0), 19u);
    model->Dereference();
}

TEST(GEModelTest, VerifyFailsOnATriangleWithTwoEqualCorners)
{
    GEModel* const good = GEMakeMesh("m", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{{0, 1, 2}}});
    EXPECT_TRUE(good->Verify());
    // The indices 0, 1, 2 differ; it is the positions of corners 0 and 2 that are equal.
    GEModel* const bad = GEMakeMesh("m", {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, {{{0, 1, 2}}});
    EXPECT_FALSE(bad->Verify());
    // A bad child fails its parent.
    GEModel* const parent = GEMakeBox("p", GE3DPoint(0, 0, 0), GE3DPoint(1, 1, 1), nullptr, 1);
    parent->SetSubModel(bad, 0);
    EXPECT_FALSE(parent->Verify());
    good->Dereference();
    bad->Dereference();
    parent->Dereference();
}

TEST(GEModelTest, SetSubModelCountsReferencesAndParents)
{
    GEModel* const parent = GEMakeBox("p", GE3DPoint(0, 0, 0), GE3DPoint(1, 1, 1), nullptr, 1);
    GEModel* const child = GEMakeBox("c", GE3DPoint(0, 0, 0), GE3DPoint(1, 1, 1));
    parent->SetSubModel(child, 0);
    parent->SetSubModel(child, 0); // the child already there: nothing changes
    // One reference is the test's and one the parent's; a third would mean that the repeated call
    // had counted again.
    EXPECT_EQ(child->GetReferenceCount(), 2);
    EXPECT_EQ(child->GetParent(), parent);
    parent->SetSubModel(nullptr, 0);
    EXPECT_EQ(child->GetReferenceCount(), 1);
    EXPECT_EQ(child->GetParent(), nullptr);
    child->Dereference();
    parent->Dereference();
}

TEST(GEModelTest, PrepareTransformsScalesTheFrameAndPlacesIt)
{
    GEModel* const model = GEMakeBox("m", GE3DPoint(0, 0, 0), GE3DPoint(1, 1, 1));
    model->mFrameTransformations[0].m[2][3] = 1.0f;
    model->mScale = 3.0f;
    model->mPlacementTransformation.m[0][3] = 10.0f;
    model->PrepareTransforms();
    GE3DPoint p;
    // x is 1 * 3 + 10 = 13. z stays 1, not 3: the scale acts on the geometry, not on the frame's
    // own translation.
    model->mWorldTransformation.Apply(GE3DPoint(1, 0, 0), p);
    EXPECT_EQ(p, GE3DPoint(13, 0, 1));
    model->Dereference();
}

} // namespace
