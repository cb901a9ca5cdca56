// Contacts, pushing and clipping: the pushes of touching units, the moves they make, the tile walk
// of a step, a crowd in a small box, and two runs of one scene that agree tick by tick.
#include <gtest/gtest.h>

#include <cmath>

#include "VHPMTestSupport.h"

namespace {

using namespace VHPMTest;

GE3DPoint At(const VHComplexUnit* unit)
{
    return unit->mPhysicalModel.mTransformation.GetPosition();
}

TEST(VHPMModelContactsTest, UnitsAtTheSameSpotPushAsIfATenthApartOnBothAxes)
{
    MovementScene scene;
    VHComplexUnit* const a = scene.Walker(32.5f, 32.5f);
    VHComplexUnit* const b = scene.Walker(32.5f, 32.5f);
    EXPECT_FALSE(MovementScene::Model(a)->Push(a, b));
    // R = 0.25, q = 0.2, f = 0.5, depth 0.05: each share 0.025 toward negative x and y.
    EXPECT_FLOAT_EQ(b->mPush.x, -0.025f);
    EXPECT_FLOAT_EQ(b->mPush.y, -0.025f);
    EXPECT_EQ(a->mPush.x, 0.0f);
}

TEST(VHPMModelContactsTest, PushesFollowSizeMobilityAndTheDestination)
{
    struct Case
    {
        const char* name;
        float otherSize;     // the touching unit's collision size
        float otherVelocity; // the class's maximum velocity of the touching unit
        bool destination;    // the pusher's last waypoint lies on the touching unit
        bool otherPushed;    // the touching unit gets a push of its own
        float otherPush;     // else the least push it is given on both axes
        bool pusherBounces;
        uint16_t blockState;
    };
    const Case cases[] = {
        {"smaller, mobile", 0.5f, 2.0f, false, true, 0.0f, false, 0},
        {"bigger", 1.5f, 2.0f, false, false, 0.001f, true, 0},
        {"immobile", 0.5f, 0.0f, false, false, 0.001f, true, 0},
        {"destination taken", 0.5f, 2.0f, true, true, 0.0f, false, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MovementScene scene;
        VHComplexUnit* const a = scene.Walker(32.5f, 32.5f);
        VHComplexUnit* const b = scene.Walker(32.8f, 32.6f, 2);
        b->mCollisionRadius = c.otherSize;
        b->GetUpgrade()->mMaxVelocity = c.otherVelocity;
        MovementScene::Walk(a, c.destination ? 32.85f : 40.5f, 32.5f);
        a->mVelocity = 1.0f;
        MovementScene::Model(a)->Push(a, b);
        if (c.otherPushed) {
            EXPECT_GT(b->mPush.x, 0.0f);
        } else {
            EXPECT_EQ(b->mPush.x, c.otherPush);
            EXPECT_EQ(b->mPush.y, c.otherPush);
        }
        EXPECT_EQ(a->mPush.x < 0.0f, c.pusherBounces);
        EXPECT_EQ(a->mCollisionState, c.blockState);
        EXPECT_EQ(a->mVelocity, c.blockState == 8 ? 0.0f : 1.0f);
    }
}

TEST(VHPMModelContactsTest, MovingUnitsYieldWaitOrGiveUp)
{
    struct Case
    {
        const char* name;
        float otherX; // the other unit's place and heading
        float otherY;
        float otherYaw;
        uint16_t blockState; // the pusher's before the contact
        bool gaveUp;
        GE2DPoint ownPush;
        GE2DPoint otherPush;
        float ownSpeed;
    };
    const float half = 1.5707964f;
    const Case cases[] = {
        // Head on, the other stopped just ahead: a side step; the pusher waits and backs off.
        {"waits", 32.5f, 33.2f, 3.1415927f, 0, false, GE2DPoint(0.0f, -1.5f), GE2DPoint(0.0f, 0.0f),
         0.5f},
        // Waiting already: it gives up its orders.
        {"gives up", 32.5f, 33.2f, 3.1415927f, 2, true, GE2DPoint(0.0f, -1.5f),
         GE2DPoint(0.0f, 0.0f), 0.0f},
        // Crossing paths: the other yields sideways, the pusher keeps its speed.
        {"yields", 33.0f, 33.0f, half, 0, false, GE2DPoint(0.0f, 0.0f), GE2DPoint(1.5f, 0.0f),
         1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MovementScene scene;
        VHComplexUnit* const a = scene.Walker(32.5f, 32.5f);
        VHComplexUnit* const b = scene.Walker(c.otherX, c.otherY);
        b->mPhysicalModel.mTransformation.SetOrientationYPR(c.otherYaw, 0.0f, 0.0f);
        a->mCollisionRadius = 1.0f;
        b->mCollisionRadius = 1.0f;
        MovementScene::Walk(a, 32.5f, 40.5f);
        a->mVelocity = 1.0f;
        a->mCollisionState = c.blockState;
        EXPECT_EQ(MovementScene::Model(a)->PushMoving(a, b), c.gaveUp);
        EXPECT_NEAR(a->mPush.x, c.ownPush.x, 1e-5f);
        EXPECT_NEAR(a->mPush.y, c.ownPush.y, 1e-5f);
        EXPECT_NEAR(b->mPush.x, c.otherPush.x, 1e-5f);
        EXPECT_NEAR(b->mPush.y, c.otherPush.y, 1e-5f);
        EXPECT_FLOAT_EQ(a->mVelocity, c.ownSpeed);
        EXPECT_EQ(a->mPhysicsAction, c.gaveUp ? kVHMovePhaseNone : kVHMovePhasePath);
        EXPECT_EQ(a->mBlockingUnit, c.blockState == 0 && c.ownSpeed == 0.5f ? b : nullptr);
    }
}

TEST(VHPMModelContactsTest, MoveDropsTinyPushesAndCutsLargeOnesToTheMaximumVelocity)
{
    struct Case
    {
        const char* name;
        GE2DPoint push;
        float dx;
        float dy;
    };
    const Case cases[] = {
        {"below 0.02", GE2DPoint(0.01f, 0.009f), 0.0f, 0.0f},
        {"within the limit", GE2DPoint(1.0f, -0.5f), 0.1f, -0.05f},
        // (30, 40) cut to a larger share of 2, keeping the direction: (1.5, 2) for a tenth of a
        // second.
        {"over the limit", GE2DPoint(30.0f, 40.0f), 0.15f, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MovementScene scene;
        VHComplexUnit* const unit = scene.Walker(32.5f, 32.5f);
        unit->mPush = c.push;
        MovementScene::Model(unit)->Move(unit);
        EXPECT_NEAR(At(unit).x, 32.5f + c.dx, 1e-5f);
        EXPECT_NEAR(At(unit).y, 32.5f + c.dy, 1e-5f);
        EXPECT_EQ(unit->mPush.x, 0.0f);
    }
}

TEST(VHPMModelContactsTest, APushNeverSqueezesDiagonallyBetweenBlockedTiles)
{
    // Walls on both side tiles of a diagonal push keep the unit where it is; with one side
    // open the push goes through.
    for (const bool bothSides : {true, false}) {
        SCOPED_TRACE(bothSides ? "both sides blocked" : "one side open");
        MovementScene scene;
        VHComplexUnit* const unit = scene.Walker(32.95f, 32.95f);
        scene.Wall(33, 32);
        if (bothSides)
            scene.Wall(32, 33);
        unit->mPush = GE2DPoint(2.0f, 2.0f);
        MovementScene::Model(unit)->Move(unit);
        EXPECT_EQ(unit->mTileX, bothSides ? 32 : 33);
        EXPECT_EQ(unit->mTileY, bothSides ? 32 : 33);
        if (bothSides) {
            EXPECT_EQ(At(unit).x, 32.95f);
            EXPECT_EQ(At(unit).y, 32.95f);
        }
    }
}

TEST(VHPMModelContactsTest, TheTileWalkSlidesAlongObstaclesAndWaitsForAWaypointsTile)
{
    struct Case
    {
        const char* name;
        bool wallOnWaypoint; // the blocked tile is the next waypoint's
        float x;             // the position after the step
        float y;
        bool accepted;
        uint16_t blockState;
    };
    const Case cases[] = {
        // The x part runs into the wall at (33, 32): the step keeps its y part, and the map's
        // boundary accepts what is left.
        {"slide", false, 32.9f, 32.7f, true, 0},
        // The wall holds the next waypoint's tile: the unit waits where it is.
        {"wait", true, 32.9f, 32.5f, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MovementScene scene;
        VHComplexUnit* const unit = scene.Walker(32.9f, 32.5f);
        scene.Wall(33, 32);
        MovementScene::Walk(unit, c.wallOnWaypoint ? 33.5f : 36.5f,
                            c.wallOnWaypoint ? 32.5f : 36.5f);
        const GE3DPoint step(0.2f, 0.2f, 0.0f);
        GE3DPoint position(32.9f + 0.2f, 32.5f + 0.2f, 0.0f);
        const bool accepted = MovementScene::Model(unit)->ClipStep(unit, step, position, 0.0f);
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_NEAR(position.x, c.x, 1e-5f);
        EXPECT_NEAR(position.y, c.y, 1e-5f);
        EXPECT_EQ(unit->mCollisionState, c.blockState);
        EXPECT_EQ(unit->mCollisionResolutionCount, c.blockState == 2 ? 0.0f : 100.0f);
    }
}

TEST(VHPMModelContactsTest, AStepNeverEntersTheRimOfTheMapsDiamond)
{
    MovementScene scene(16);
    VHMap* const map = scene.mWorld.mWorld.GetMap();
    // The first tile of row 8 lies on the rim; the unit stands just inside it.
    const long rim = map->GetRowFirst(8);
    VHComplexUnit* const unit = scene.Walker(static_cast<float>(rim + 1) + 0.1f, 8.5f);
    MovementScene::Walk(unit, static_cast<float>(rim) - 3.0f, 8.5f);
    for (long tick = 0; tick < 30; ++tick) {
        scene.Tick();
        ASSERT_FALSE(map->IsEdgeTile(U2DPoint<long>(unit->mTileX, unit->mTileY))) << tick;
        ASSERT_NE(map->GetTile(unit->mTileX, unit->mTileY), nullptr);
    }
}

// Fifty walkers in a box of 5 x 5 tiles walled round, each sent across the box.
void MakeCrowd(MovementScene& scene)
{
    for (long i = 28; i <= 34; ++i) {
        scene.Wall(i, 28);
        scene.Wall(i, 34);
        if (i != 28 && i != 34) {
            scene.Wall(28, i);
            scene.Wall(34, i);
        }
    }
    for (long i = 0; i < 50; ++i) {
        const float x = 29.25f + static_cast<float>(i % 10) * 0.5f;
        const float y = 29.3f + static_cast<float>(i / 10) * 1.0f;
        VHComplexUnit* const unit = scene.Walker(x, y, 1 + i % 2);
        MovementScene::Walk(unit, 63.0f - x, 63.0f - y);
    }
}

TEST(VHPMModelContactsTest, ACrowdInABoxNeverLeavesStandableTiles)
{
    MovementScene scene;
    MakeCrowd(scene);
    float moved = 0.0f;
    std::vector<GE3DPoint> start;
    for (VHComplexUnit* const unit : scene.mUnits)
        start.push_back(At(unit));
    for (long tick = 0; tick < 200; ++tick) {
        scene.Tick();
        for (VHComplexUnit* const unit : scene.mUnits) {
            const U2DPoint<long> tile(unit->mTileX, unit->mTileY);
            ASSERT_TRUE(tile.mX >= 29 && tile.mX <= 33 && tile.mY >= 29 && tile.mY <= 33)
                << "tick " << tick << " unit " << unit->mUnitID;
            ASSERT_TRUE(VHCanStandOn(tile, unit)) << "tick " << tick;
            const GE3DPoint at = At(unit);
            ASSERT_EQ(static_cast<long>(std::floor(at.x)), tile.mX);
            ASSERT_EQ(static_cast<long>(std::floor(at.y)), tile.mY);
        }
    }
    for (size_t i = 0; i < scene.mUnits.size(); ++i) {
        const GE3DPoint at = At(scene.mUnits[i]);
        moved += std::fabs(at.x - start[i].x) + std::fabs(at.y - start[i].y);
    }
    // The crowd did move: the walkers crossed the box, pushing each other.
    EXPECT_GT(moved, 50.0f);
}

// The digest of the per-tick checksums of the crowd: it changes when the order of the float steps
// or their precision changes.
constexpr unsigned long kCrowdDigest = 15531220614380657311ul;

unsigned long RunCrowd(std::vector<unsigned long>& checksums)
{
    MovementScene scene;
    MakeCrowd(scene);
    unsigned long digest = 2166136261ul;
    for (long tick = 0; tick < 150; ++tick) {
        scene.Tick();
        checksums.push_back(scene.Checksum());
        digest = (digest ^ checksums.back()) * 16777619ul;
    }
    return digest;
}

TEST(VHPMModelContactsTest, TwoRunsOfACrowdAgreeTickByTickAndMatchTheDigest)
{
    std::vector<unsigned long> first;
    std::vector<unsigned long> second;
    const unsigned long digest = RunCrowd(first);
    EXPECT_EQ(RunCrowd(second), digest);
    EXPECT_EQ(first, second);
    EXPECT_EQ(digest, kCrowdDigest);
}

} // namespace
