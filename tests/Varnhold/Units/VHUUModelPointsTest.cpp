// The values units read of their models, on the generated data root's models: launch points,
// the box top, the target point others face, a carrier's deck points and a wall's height. Without
// a model every one keeps its stand-in value.
#include <gtest/gtest.h>

#include <cmath>

#include "UMFastMath.h"
#include "VHAIPathTestWorld.h"
#include "VHTestModelGraphic.h"
#include "VHUCAirplane.h"
#include "VHUUHeadings.h"
#include "VHUULineOfFire.h"
#include "VHUUModelPoints.h"
#include "VHUURanges.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitHelpers.h"

namespace {

using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;
using VHDbDataRoot::kFixtureGiant;
using VHDbDataRoot::kFixtureSpearman;
using VHDbDataRoot::kFixtureWall;
using VHUnitTest::FixtureClasses;

const Rows kOpen = {"........", "........", "........", "........",
                    "........", "........", "........", "........"};

void Turn(VHComplexUnit* unit, float yaw)
{
    GETransformation turned = unit->mPhysicalModel.mTransformation;
    turned.SetOrientationYPR(yaw, 0.0f, 0.0f);
    unit->mPhysicalModel.mTransformation = turned;
}

GE3DPoint Placed(const VHComplexUnit* unit, const GE3DPoint& offset, float scale)
{
    GE3DPoint point;
    unit->mPhysicalModel.mTransformation.Apply(
        GE3DPoint(offset.x * scale, offset.y * scale, offset.z * scale), point);
    return point;
}

void ExpectNear(const GE3DPoint& a, const GE3DPoint& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(VHUUModelPoints, LaunchPointsBoxTopAndTargetPointComeFromTheModel)
{
    PathWorld world(kOpen);
    VHComplexUnit* const archer = world.Place(kFixtureSpearman, 1, 2, 2);
    VHUnitClassUpgrade* const upgrade = archer->GetUpgrade();
    ASSERT_NE(upgrade, nullptr);
    const float savedScale = upgrade->mScale;
    // The archer's shoulders and chest in its model (see the data root's archer.cem).
    const GE3DPoint left(-0.25f, 0.3f, 1.4f);
    const GE3DPoint right(0.25f, 0.3f, 1.4f);
    const struct
    {
        float scale;
        float yaw;
        int64_t shot;
        GE3DPoint launch;
    } cases[] = {
        {1.0f, 0.0f, 0, left},      {1.0f, 0.0f, 1, right},       {2.0f, 0.0f, 1, right},
        {1.0f, kUMHalfPi, 0, left}, {0.5f, -kUMHalfPi, 3, right}, // an index past the points counts round
    };
    const VHTestModelGraphic model(upgrade, "archer.cem");
    ASSERT_EQ(VHUULaunchPointCount(archer), 2u);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "scale " << c.scale << " yaw " << c.yaw << " shot " << c.shot);
        upgrade->mScale = c.scale;
        archer->mPhysicalModel.mScale = c.scale;
        Turn(archer, c.yaw);
        archer->mShotIndex = c.shot;
        GE3DPoint point;
        EXPECT_TRUE(VHApproachAttachPoint(archer, point));
        ExpectNear(point, Placed(archer, c.launch, c.scale));
        float top = 0.0f;
        EXPECT_TRUE(VHUUModelTopHeight(archer, top));
        EXPECT_NEAR(top, 1.7f * c.scale, 1e-5f);
        GE3DPoint chest;
        EXPECT_TRUE(VHUUModelTargetPoint(archer, chest));
        ExpectNear(chest, Placed(archer, GE3DPoint(0.0f, 0.0f, 1.1f), c.scale));
    }
    // Not yet built, a unit shows the share of its height that its hit points are of the most.
    upgrade->mScale = 1.0f;
    archer->mFoundation = true;
    archer->mHitPoints = archer->GetMaxHitPoints() / 4;
    float top = 0.0f;
    EXPECT_TRUE(VHUUModelTopHeight(archer, top));
    EXPECT_NEAR(top,
                1.7f * static_cast<float>(archer->mHitPoints) /
                    static_cast<float>(archer->GetMaxHitPoints()),
                1e-5f);
    archer->mFoundation = false;
    upgrade->mScale = savedScale;
}

TEST(VHUUModelPoints, WithoutAModelTheStandInsStay)
{
    PathWorld world(kOpen);
    VHComplexUnit* const unit = world.Place(kFixtureSpearman, 1, 2, 2);
    VHUnitClassUpgrade* const upgrade = unit->GetUpgrade();
    const float savedScale = upgrade->mScale;
    upgrade->mScale = 2.0f;
    Turn(unit, 0.7f);
    GE3DPoint point;
    EXPECT_FALSE(VHApproachAttachPoint(unit, point));
    ExpectNear(point, Placed(unit, GE3DPoint(0.0f, 0.0f, 0.5f), 2.0f));
    EXPECT_EQ(VHUULaunchPointCount(unit), 0u);
    float top = -1.0f;
    EXPECT_FALSE(VHUUModelTopHeight(unit, top));
    EXPECT_EQ(top, -1.0f);
    EXPECT_FALSE(VHUUModelTargetPoint(unit, point));
    // A carrier without deck points: its position at height 1 for both.
    for (const long tag : {0L, 2L}) {
        const GE3DPoint deck = VHUCAirplane::GetCarrierPoint(unit, tag);
        const GE3DPoint at = unit->mPhysicalModel.mTransformation.GetPosition();
        ExpectNear(deck, GE3DPoint(at.x, at.y, 1.0f));
    }
    upgrade->mScale = savedScale;
}

// A unit faces a small target at the point of its model that others face; a target without one
// at its position.
TEST(VHUUModelPoints, FaceTargetTurnsToTheTargetsModelPoint)
{
    PathWorld world(kOpen);
    VHComplexUnit* const unit = world.Place(kFixtureSpearman, 1, 1, 1);
    VHComplexUnit* const target = world.Place(kFixtureGiant, 2, 5, 1);
    Turn(target, 0.0f);
    const GE3DPoint from = unit->mPhysicalModel.mTransformation.GetPosition();
    const GE3DPoint at = target->mPhysicalModel.mTransformation.GetPosition();
    unit->FaceTarget(target);
    EXPECT_NEAR(unit->GetHeading(), VHGetHeadingBetween(&from, &at), 1e-3f);

    const VHTestModelGraphic knight(target->GetUpgrade(), "knight.cem");
    target->mPhysicalModel.mScale = 1.0f;
    // The knight's point lies half a tile before it, across the line from the unit.
    GE3DPoint point;
    ASSERT_TRUE(VHUUModelTargetPoint(target, point));
    ExpectNear(point, Placed(target, GE3DPoint(0.0f, 0.5f, 1.2f), target->mPhysicalModel.mScale));
    unit->FaceTarget(target);
    const float expected = VHGetHeadingBetween(&from, &point);
    EXPECT_NEAR(unit->GetHeading(), expected, 1e-3f);
    EXPECT_GT(std::fabs(expected - VHGetHeadingBetween(&from, &at)), 0.05f);
}

// Tag points 0 and 2 of a carrier's model are the touch-down point and the end of the deck, taken
// with the carrier's scale and placement.
TEST(VHUUModelPoints, CarrierDeckPointsAreItsModelsTagPoints)
{
    PathWorld world(kOpen);
    VHComplexUnit* const carrier = world.Place(kFixtureGiant, 1, 3, 3);
    VHUnitClassUpgrade* const upgrade = carrier->GetUpgrade();
    const float savedScale = upgrade->mScale;
    upgrade->mScale = 2.0f;
    Turn(carrier, 0.4f);
    const VHTestModelGraphic deck(upgrade, "archer.cem");
    // The archer model's tag points in order: "attack", the left and the right launch point.
    ExpectNear(VHUCAirplane::GetCarrierPoint(carrier, 0),
               Placed(carrier, GE3DPoint(0.0f, 0.0f, 1.1f), 2.0f));
    ExpectNear(VHUCAirplane::GetCarrierPoint(carrier, 2),
               Placed(carrier, GE3DPoint(0.25f, 0.3f, 1.4f), 2.0f));
    // A tag point the model does not have: the position at height 1.
    const GE3DPoint at = carrier->mPhysicalModel.mTransformation.GetPosition();
    ExpectNear(VHUCAirplane::GetCarrierPoint(carrier, 7), GE3DPoint(at.x, at.y, 1.0f));
    upgrade->mScale = savedScale;
}

// A standing wall piece is as high as its model's box, scaled; flat tests and a wall without a
// model count one tile.
TEST(VHUUModelPoints, AWallIsAsHighAsItsModel)
{
    const Rows walls = {"........", "........", "...W....", "........"};
    PathWorld world(kOpen, walls);
    FixtureClasses::Get(kFixtureWall)->mInSet9 = true;
    VHUnit* const wall = world.UnitAt(3, 2);
    ASSERT_NE(wall, nullptr);
    ASSERT_NE(wall->mComplexUnit, nullptr);
    const U2DPoint<long> tile = world.Tile(3, 2);
    const auto above = [&](float height, bool flat) {
        return VHIsTileTopAbove(static_cast<unsigned long>(tile.mX),
                                static_cast<unsigned long>(tile.mY), height, nullptr, flat);
    };
    EXPECT_TRUE(above(0.9f, false));
    EXPECT_FALSE(above(1.1f, false));
    VHUnitClassUpgrade* const upgrade = wall->GetUpgrade();
    ASSERT_NE(upgrade, nullptr);
    const float savedScale = upgrade->mScale;
    upgrade->mScale = 1.0f;
    {
        // The town centre's model stands 4 high.
        const VHTestModelGraphic tall(upgrade, "towncentre.cem");
        const struct
        {
            float scale;
            float below;
            float over;
        } cases[] = {{1.0f, 3.9f, 4.1f}, {0.5f, 1.9f, 2.1f}, {2.0f, 7.9f, 8.1f}};
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "scale " << c.scale);
            upgrade->mScale = c.scale;
            EXPECT_TRUE(above(c.below, false));
            EXPECT_FALSE(above(c.over, false));
            // Flat, the wall counts one tile whatever its model.
            EXPECT_FALSE(above(1.1f, true));
            EXPECT_TRUE(above(0.9f, true));
        }
    }
    upgrade->mScale = savedScale;
}

} // namespace
