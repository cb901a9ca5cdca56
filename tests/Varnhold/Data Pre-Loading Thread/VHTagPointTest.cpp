/*
 * Checks where a tag point ends up once the transformations around it are applied, and that tag
 * points keep their model alive. The order is fixed: the part's transformation first, then the
 * frame of the point's own model, then those of its parents, and the unit's last. The test
 * transformations are chosen so that a different order gives a different point.
 */
#include "VHTagPoint.h"

#include <gtest/gtest.h>

#include "GEModel.h"

namespace {

// A new transformation is the identity, so only the position has to be set, just as Scale sets
// only the diagonal.
GETransformation Translation(float x, float y, float z)
{
    GETransformation t;
    t.SetPosition(GE3DPoint(x, y, z));
    return t;
}

GE3DPoint Applied(const GETransformation& t, const GE3DPoint& p)
{
    GE3DPoint out;
    t.Apply(p, out);
    return out;
}

GETransformation Scale(float s)
{
    GETransformation t;
    t.m[0][0] = s;
    t.m[1][1] = s;
    t.m[2][2] = s;
    return t;
}

// Rotation by 90 degrees about z: (x, y, z) -> (-y, x, z).
GETransformation QuarterTurn()
{
    GETransformation t;
    t.m[0][0] = 0.0f;
    t.m[0][1] = -1.0f;
    t.m[1][0] = 1.0f;
    t.m[1][1] = 0.0f;
    return t;
}

void ExpectPoint(const GE3DPoint& p, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(p.x, x);
    EXPECT_FLOAT_EQ(p.y, y);
    EXPECT_FLOAT_EQ(p.z, z);
}

} // namespace

TEST(VHTagPointTest, TopLevelIdentityModelGivesTheRawPositionAndTheUnitMovesIt)
{
    GEModel* model = new GEModel("top");
    model->AddFrame(GETransformation(), GEBoundingBox{});
    model->AddTagPoint("smoke", {GE3DPoint{1.0f, 2.0f, 3.0f}});
    VHTagPoint point(model, 0);
    // One reference from creation and one taken by the tag point.
    EXPECT_EQ(model->GetReferenceCount(), 2);

    GE3DPoint offset;
    point.GetOffset(0, offset);
    ExpectPoint(offset, 1.0f, 2.0f, 3.0f);
    GE3DPoint world;
    point.GetPoint(0, Translation(10.0f, 0.0f, 0.0f), world);
    ExpectPoint(world, 11.0f, 2.0f, 3.0f);
    // The point outlives this call, and its own reference keeps the model alive until it is
    // destroyed at the end of the test.
    model->Dereference();
}

TEST(VHTagPointTest, PartAppliesBeforeTheChainAndUnitAfterIt)
{
    // Tag point in C, whose parent is B: U(F(B)(F(C)(P(tag)))).
    GEModel* b = new GEModel("b");
    GEModel* c = new GEModel("c");
    // The parent takes over the reference to c, so the Dereference of b at the end is the only one
    // needed.
    b->AddSubModel(c);
    // Both models need a frame for each index used, and the tag point a position for each, as one
    // frame number selects all of them.
    b->AddFrame(Translation(0.0f, 0.0f, 5.0f), GEBoundingBox{});
    b->AddFrame(QuarterTurn(), GEBoundingBox{});
    c->AddFrame(Scale(2.0f), GEBoundingBox{});
    c->AddFrame(Translation(1.0f, 0.0f, 0.0f), GEBoundingBox{});
    c->AddTagPoint("weapon_mount", {GE3DPoint{1.0f, 0.0f, 0.0f}, GE3DPoint{0.0f, 1.0f, 0.0f}});
    VHTagPoint point(c, 0);
    const GETransformation part = QuarterTurn();
    const GETransformation unit = Translation(100.0f, 0.0f, 0.0f);

    GE3DPoint offset;
    point.GetOffset(0, offset);
    // Without a part, (1,0,0) is scaled to (2,0,0) and then raised by 5.
    ExpectPoint(offset, 2.0f, 0.0f, 5.0f);
    point.GetOffset(0, part, offset); // P(1,0,0) = (0,1,0); scale: (0,2,0); +z 5
    ExpectPoint(offset, 0.0f, 2.0f, 5.0f);

    // Frame 1: tag (0,1,0); P -> (-1,0,0); C translates -> (0,0,0); B turns -> (0,0,0).
    GE3DPoint world;
    point.GetPoint(1, unit, part, world);
    ExpectPoint(world, 100.0f, 0.0f, 0.0f);
    point.GetPoint(1, unit, world); // (0,1,0) -> (1,1,0) -> (-1,1,0) -> (99,1,0)
    ExpectPoint(world, 99.0f, 1.0f, 0.0f);

    // The whole transformation maps the raw position the way GetPoint does.
    GETransformation whole;
    point.GetTransformation(1, unit, part, whole);
    ExpectPoint(Applied(whole, GE3DPoint{0.0f, 1.0f, 0.0f}), 100.0f, 0.0f, 0.0f);
    point.GetTransformation(0, unit, part, whole);
    // Frame 0 by hand: the part turns (1,0,0) to (0,1,0), C scales it to (0,2,0), B raises it to
    // (0,2,5), and the unit adds 100 in x.
    ExpectPoint(Applied(whole, GE3DPoint{1.0f, 0.0f, 0.0f}), 100.0f, 2.0f, 5.0f);
    b->Dereference();
}

TEST(VHTagPointTest, ClearingGivesBackEveryModelReference)
{
    GEModel* model = new GEModel("m");
    model->AddTagPoint("a", {GE3DPoint{}});
    VHTagPointList list;
    // Clearing a list that never held anything must work too.
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    for (int i = 0; i < 3; ++i)
        list.Append(new VHTagPoint(model, 0));
    // The model's own reference and one for each of the three points; they do not share one.
    EXPECT_EQ(model->GetReferenceCount(), 4);
    // The list owns its points, so Clear has to delete them, and that is what returns their
    // references.
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(model->GetReferenceCount(), 1);
    model->Dereference();
}
