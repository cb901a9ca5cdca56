#include <gtest/gtest.h>

#include "GEPhysicalModel.h"
#include "GETestModels.h"

namespace {

GETransformation At(float x, float y, float z)
{
    GETransformation t;
    t.m[0][3] = x;
    t.m[1][3] = y;
    t.m[2][3] = z;
    return t;
}

// A ray straight down through (x, y) from z = 10.
GE3DLine Down(float x, float y)
{
    return GE3DLine(GE3DPoint(x, y, 10), GEVector(0, 0, -1));
}

TEST(GEPhysicalModelTest, ARayHitsThroughSphereBoxAndTriangle)
{
    // One slanted triangle: its box is (0, 0, 0)-(1, 1, 1), its plane z = y.
    GEModel* const model = GEMakeMesh("m", {{0, 0, 0}, {1, 0, 0}, {0, 1, 1}}, {{{0, 1, 2}}});
    GEPhysicalModel placed(model, GETransformation(), 1.0f);
    struct Case
    {
        const char* what;
        float x, y;
        bool hits[3]; // at levels 0, 1, 2
    };
    const Case cases[] = {
        {"inside the triangle", 0.2f, 0.2f, {true, true, true}},
        {"in the box, outside the triangle", 0.9f, 0.9f, {true, true, false}},
        {"in the sphere, outside the box", 1.05f, 0.5f, {true, false, false}},
        {"outside the sphere", 3.0f, 3.0f, {false, false, false}},
    };
    for (const Case& c : cases)
        for (unsigned long level = 0; level < 3; ++level) {
            float t = 0.0f;
            EXPECT_EQ(
                placed.Intersects(GETransformation(), model, 0, Down(c.x, c.y), level, t, false),
                c.hits[level])
                << c.what << " at level " << level;
        }
    float t = 0.0f;
    ASSERT_TRUE(placed.Intersects(GETransformation(), model, 0, Down(0.2f, 0.2f), 2, t, false));
    EXPECT_NEAR(t, 9.8f, 1e-4);
    model->Dereference();
}

TEST(GEPhysicalModelTest, ScaleZeroAndSegmentsOutOfReachNeverHit)
{
    GEModel* const model = GEMakeBox("m", GE3DPoint(-1, -1, -1), GE3DPoint(1, 1, 1));
    float t = 0.0f;
    GEPhysicalModel zero(model, GETransformation(), 0.0f);
    EXPECT_FALSE(zero.Intersects(GETransformation(), model, 0, Down(0, 0), 0, t, false));
    GEPhysicalModel placed(model, GETransformation(), 1.0f);
    // A segment from z = 10 of length 5 ends above the sphere; the whole line would hit it.
    const GE3DLine segment(GE3DPoint(0, 0, 10), GEVector(0, 0, -5));
    EXPECT_FALSE(placed.Intersects(GETransformation(), model, 0, segment, 0, t, true));
    EXPECT_TRUE(placed.Intersects(GETransformation(), model, 0, segment, 0, t, false));
    model->Dereference();
}

TEST(GEPhysicalModelTest, ChildrenAreHitThroughTheirParent)
{
    GEModel* const parent = GEMakeBox("p", GE3DPoint(0, 0, 0), GE3DPoint(1, 1, 1), nullptr, 1);
    GEModel* const child = GEMakeBox("c", GE3DPoint(0, 0, 0), GE3DPoint(1, 1, 1));
    child->mFrameTransformations[0].m[0][3] = 5.0f;
    parent->SetSubModel(child, 0);
    child->Dereference();
    GEPhysicalModel placed(parent, GETransformation(), 1.0f);
    float t = 0.0f;
    EXPECT_TRUE(placed.Intersects(At(10, 0, 0), parent, 0, Down(15.5f, 0.5f), 2, t, false));
    EXPECT_FALSE(placed.Intersects(At(10, 0, 0), parent, 0, Down(13.5f, 0.5f), 2, t, false));
    parent->Dereference();
}

TEST(GEPhysicalModelTest, BoxesTouchingHitAndBoxesApartMiss)
{
    GEModel* const target = GEMakeBox("t", GE3DPoint(-1, -1, -1), GE3DPoint(1, 1, 1));
    GEModel* const shot = GEMakeBox("s", GE3DPoint(-1, -1, -1), GE3DPoint(1, 1, 1));
    const GE3DLine none(GE3DPoint(0, 0, 0), GEVector(0, 0, 0));
    struct Case
    {
        float x;
        bool hit;
    };
    // The spheres (radius 1.73 each) overlap in every case; the boxes only up to 2 apart.
    for (const Case& c : {Case{1.9f, true}, Case{2.5f, false}, Case{3.3f, false}})
        for (unsigned long level = 1; level < 3; ++level) {
            GEPhysicalModel projectile(shot, At(c.x, 0, 0), 1.0f);
            EXPECT_EQ(
                projectile.Intersects(GETransformation(), target, 0, none, false, level, 1, 1, 1),
                c.hit)
                << c.x << " at level " << level;
        }
    // At level 0 the overlapping spheres are enough.
    GEPhysicalModel projectile(shot, At(2.5f, 0, 0), 1.0f);
    EXPECT_TRUE(projectile.Intersects(GETransformation(), target, 0, none, false, 0, 1, 1, 1));
    target->Dereference();
    shot->Dereference();
}

TEST(GEPhysicalModelTest, AScaledTargetIsHitWhereItsScaledBoxReaches)
{
    GEModel* const target = GEMakeBox("t", GE3DPoint(-1, -1, -1), GE3DPoint(1, 1, 1));
    GEModel* const shot =
        GEMakeBox("s", GE3DPoint(-0.1f, -0.1f, -0.1f), GE3DPoint(0.1f, 0.1f, 0.1f));
    const GE3DLine none(GE3DPoint(0, 0, 0), GEVector(0, 0, 0));
    GEPhysicalModel projectile(shot, At(2.5f, 0, 0), 1.0f);
    EXPECT_FALSE(projectile.Intersects(GETransformation(), target, 0, none, false, 1, 1, 1, 1));
    EXPECT_TRUE(projectile.Intersects(GETransformation(), target, 0, none, false, 1, 3, 3, 3));
    target->Dereference();
    shot->Dereference();
}

TEST(GEPhysicalModelTest, TheCollisionLevelStepsDownToFiftyTriangles)
{
    GEModel* const model = GEMakeGrid("m", 10, 10); // 200 triangles
    model->ComputeLODReduction(5);                  // levels of about 200, 160, 120, 80, 40
    // Four fifths of 5 levels is level 4; it has fewer than 50 triangles, level 3 has more.
    ASSERT_LT(model->GetPolygonCount(4), 50u);
    ASSERT_GE(model->GetPolygonCount(3), 50u);
    EXPECT_EQ(GEPhysicalModel::CollisionLevel(*model), 3u);
    model->Dereference();
}

} // namespace
