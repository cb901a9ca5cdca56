// Contacts, pushing and clipping: the pushes of touching units, the moves they make, the tile walk
// of a step, a crowd in a small box, and two runs of one scene that agree tick by tick.
#include <gtest/gtest.h>

#include <cmath>

#include "UMFastMath.h"
#include "VHFormation.h"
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

TEST(VHPMModelContactsTest, APlaceWithinTouchOfAUnitAtRestOrArrivingIsTakenOnceThePusherIsNear)
{
    // The pusher at (32.5, 32.5) touches the other at (32.9, 32.5), 0.4 away; its place lies
    // 0.3 from the other, inside their touch (0.5) but not on the other (within 0.25).
    struct Case
    {
        const char* name;
        GE2DPoint place;      // the pusher's last waypoint
        float otherSpeed;     // the other's speed
        GE2DPoint otherPlace; // the other's last waypoint, if it walks
        bool otherWalks;
        uint16_t blockState;
    };
    const Case cases[] = {
        {"at rest, pusher 0.1 from its place", GE2DPoint(32.6f, 32.5f), 0.0f, GE2DPoint(), false,
         8},
        {"at rest, pusher half a tile from its place", GE2DPoint(32.8f, 32.9f), 0.0f, GE2DPoint(),
         false, 0},
        {"arriving at a place that touches the pusher's", GE2DPoint(32.6f, 32.5f), 1.0f,
         GE2DPoint(32.9f, 32.6f), true, 8},
        {"walking on to a place apart", GE2DPoint(32.6f, 32.5f), 1.0f, GE2DPoint(36.5f, 32.5f),
         true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MovementScene scene;
        VHComplexUnit* const a = scene.Walker(32.5f, 32.5f);
        VHComplexUnit* const b = scene.Walker(32.9f, 32.5f);
        MovementScene::Walk(a, c.place.x, c.place.y);
        a->mVelocity = 0.3f;
        if (c.otherWalks)
            MovementScene::Walk(b, c.otherPlace.x, c.otherPlace.y);
        b->mVelocity = c.otherSpeed;
        MovementScene::Model(a)->Push(a, b);
        EXPECT_EQ(a->mCollisionState, c.blockState);
        EXPECT_EQ(a->mVelocity, c.blockState == 8 ? 0.0f : 0.3f);
        // The other is pushed either way.
        EXPECT_GT(b->mPush.x, 0.0f);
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

// Walkers sent on their last leg each into a place that touches another unit.
struct Arrival
{
    std::vector<GE3DPoint> mPlaces; // of the first walkers made, in that order
};

// Twenty walkers from a block in the south into the short line's slots north of it: 0.5 apart,
// the touch of two of them.
Arrival ShortLineOfTwenty(MovementScene& scene)
{
    std::vector<VHComplexUnit*> units;
    for (long i = 0; i < 20; ++i)
        units.push_back(
            scene.Walker(30.5f + static_cast<float>(i % 5), 27.5f + static_cast<float>(i / 5)));
    VHFormation* const formation = VHFormation::Create(kVHFormationShortLine);
    formation->mCenter = GE3DPoint(32.5f, 35.5f, 0.0f);
    std::vector<VHFormationSlot> slots;
    formation->Place(units, slots);
    formation->Dereference();
    Arrival arrival;
    for (const VHFormationSlot& slot : slots) {
        MovementScene::Walk(slot.mUnit, slot.mPosition.x, slot.mPosition.y);
        arrival.mPlaces.push_back(slot.mPosition);
    }
    return arrival;
}

// Two walkers crossing each other's way into places 0.5 apart.
Arrival TwoHalfATileApart(MovementScene& scene)
{
    MovementScene::Walk(scene.Walker(34.5f, 30.5f), 32.25f, 32.5f);
    MovementScene::Walk(scene.Walker(30.5f, 30.5f), 32.75f, 32.5f);
    return Arrival{{GE3DPoint(32.25f, 32.5f, 0.0f), GE3DPoint(32.75f, 32.5f, 0.0f)}};
}

// A walker whose place lies 0.35 short of an idle unit that a wall keeps from giving way: the
// walker comes to press on it 0.45 away.
Arrival BeforeAUnitHeldByAWall(MovementScene& scene)
{
    MovementScene::Walk(scene.Walker(31.5f, 32.5f), 33.63f, 32.5f);
    scene.Wall(34, 32);
    scene.Walker(33.98f, 32.5f);
    return Arrival{{GE3DPoint(33.63f, 32.5f, 0.0f)}};
}

// Two walkers from opposite sides into places 0.3 apart, closer than their touch.
Arrival FacingIntoOverlappingPlaces(MovementScene& scene)
{
    MovementScene::Walk(scene.Walker(30.5f, 32.5f), 32.5f, 32.5f);
    MovementScene::Walk(scene.Walker(34.8f, 32.5f), 32.8f, 32.5f);
    return Arrival{{GE3DPoint(32.5f, 32.5f, 0.0f), GE3DPoint(32.8f, 32.5f, 0.0f)}};
}

TEST(VHPMModelContactsTest, WalkersIntoTouchingPlacesComeToRestNearThemOrWithThemTaken)
{
    struct Case
    {
        const char* name;
        Arrival (*make)(MovementScene&);
    };
    const Case cases[] = {
        {"short line of twenty", ShortLineOfTwenty},
        {"two places half a tile apart", TwoHalfATileApart},
        {"place before a unit held by a wall", BeforeAUnitHeldByAWall},
        {"facing into overlapping places", FacingIntoOverlappingPlaces},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MovementScene scene;
        const Arrival arrival = c.make(scene);
        // Thirty seconds of game time: each of them is long at rest by then.
        for (long tick = 0; tick < 300; ++tick) {
            scene.Tick();
            for (VHComplexUnit* const unit : scene.mUnits) {
                const U2DPoint<long> tile(unit->mTileX, unit->mTileY);
                ASSERT_TRUE(VHCanStandOn(tile, unit)) << "tick " << tick;
                ASSERT_EQ(static_cast<long>(std::floor(At(unit).x)), tile.mX) << "tick " << tick;
                ASSERT_EQ(static_cast<long>(std::floor(At(unit).y)), tile.mY) << "tick " << tick;
            }
        }
        // At rest: on its place (within the arrival distance of a last waypoint, a little more
        // after the pushes of later walkers), or stopped with its place taken, next to it (the
        // units that touch at rest push each other apart until their overlap is too small to
        // move them).
        for (size_t i = 0; i < arrival.mPlaces.size(); ++i) {
            SCOPED_TRACE(i);
            VHComplexUnit* const unit = scene.mUnits[i];
            EXPECT_TRUE(unit->mWaypoints.empty());
            EXPECT_EQ(unit->mVelocity, 0.0f);
            const float dx = At(unit).x - arrival.mPlaces[i].x;
            const float dy = At(unit).y - arrival.mPlaces[i].y;
            const float off = std::sqrt(dx * dx + dy * dy);
            if (unit->mCollisionState == 8)
                EXPECT_LT(off, 1.5f * unit->mCollisionRadius);
            else
                EXPECT_LT(off, 0.1f);
        }
    }
}

TEST(VHPMModelContactsTest, AWalkerIntoAPlaceNearAUnitAtRestComesToRestWhateverTheSizesAndSide)
{
    // One scene for each kind of unit at rest: one that can be pushed, one that cannot move
    // (every unit of the second player, whose walkers' speed is taken away). On a grid of spots
    // 5 tiles apart, a unit at rest stands east of a walker's place, a quarter, a half or three
    // quarters of their touch from it, and the walker comes 1.5 tiles from the west, the
    // north-west or the north-east; sizes 0.3, 0.5, 1 and 1.5 each (from 1 up, two units that
    // can move settle their contact as two moving units).
    const float sizes[] = {0.3f, 0.5f, 1.0f, 1.5f};
    const float fractions[] = {0.25f, 0.5f, 0.75f};
    const float sides[] = {0.0f, 0.7853982f, 2.3561945f}; // radians from the west, turning north
    for (const bool immobile : {false, true}) {
        SCOPED_TRACE(immobile ? "unit that cannot move" : "unit that can be pushed");
        MovementScene scene(64);
        struct Pair
        {
            VHComplexUnit* walker;
            GE3DPoint place;
            float touch;
        };
        std::vector<Pair> pairs;
        long spot = 0;
        for (const float walkerSize : sizes)
            for (const float restingSize : sizes)
                for (const float fraction : fractions)
                    for (const float side : sides) {
                        const GE3DPoint place(36.5f + static_cast<float>(spot % 12) * 5.0f,
                                              36.5f + static_cast<float>(spot / 12) * 5.0f, 0.0f);
                        ++spot;
                        const float touch = (walkerSize + restingSize) * 0.5f;
                        VHComplexUnit* const walker =
                            scene.Walker(place.x - 1.5f * UMCos(side),
                                         place.y + 1.5f * UMCos(side - 1.5707964f));
                        VHComplexUnit* const resting =
                            scene.Walker(place.x + fraction * touch, place.y, 2);
                        walker->mCollisionRadius = walkerSize;
                        resting->mCollisionRadius = restingSize;
                        MovementScene::Walk(walker, place.x, place.y);
                        pairs.push_back(Pair{walker, place, touch});
                    }
        if (immobile)
            scene.mUnits.back()->GetUpgrade()->mMaxVelocity = 0.0f;
        for (long tick = 0; tick < 300; ++tick)
            scene.Tick();
        for (size_t i = 0; i < pairs.size(); ++i) {
            VHComplexUnit* const walker = pairs[i].walker;
            const float dx = At(walker).x - pairs[i].place.x;
            const float dy = At(walker).y - pairs[i].place.y;
            const float off = std::sqrt(dx * dx + dy * dy);
            // On its place, or stopped with it taken, touching the unit that took it.
            const float limit = walker->mCollisionState == 8 ? pairs[i].touch * 2.0f : 0.1f;
            EXPECT_TRUE(walker->mWaypoints.empty() && walker->mVelocity == 0.0f && off < limit)
                << "spot " << i << ": speed " << walker->mVelocity << ", " << off
                << " from its place, block state " << walker->mCollisionState;
        }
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
constexpr unsigned long kCrowdDigest = 9395283464406604159ul;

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
