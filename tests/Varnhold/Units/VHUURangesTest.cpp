// Ranges and aiming: the ballistic pitch (never NaN), contact and hit distances, range to hit,
// walls on the tile line and on the line of fire, lead and aim points, attack parts, reachability
// through a fake path search, and the headings and tile directions.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UMFastMath.h"
#include "VHAIPathTestWorld.h"
#include "VHPathManager.h"
#include "VHUUHeadings.h"
#include "VHUULineOfFire.h"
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

VHUnitClass* Spearman()
{
    return FixtureClasses::Get(kFixtureSpearman);
}

void MoveUnitTo(VHComplexUnit* unit, float x, float y, float z = 0.0f)
{
    unit->mPhysicalModel.mTransformation.SetPosition(GE3DPoint(x, y, z));
}

// The projectile class of the spearman while a test runs (no reference is taken: the class table
// holds it), with an acceleration.
class Projectile
{
public:
    Projectile(float acceleration) : mClass(FixtureClasses::Get(kFixtureGiant))
    {
        mSaved = mClass->mAcceleration;
        mClass->mAcceleration = acceleration;
        Spearman()->mProjectileClass = mClass;
    }
    ~Projectile()
    {
        Spearman()->mProjectileClass = nullptr;
        mClass->mAcceleration = mSaved;
    }
    VHUnitClass* mClass;
    float mSaved = 0.0f;
};

TEST(VHUURanges, BallisticPitchCases)
{
    PathWorld world(kOpen);
    VHComplexUnit* const archer = world.Place(kFixtureSpearman, 1, 1, 1);
    VHUnitClassUpgrade* const upgrade = archer->GetUpgrade();
    ASSERT_NE(upgrade, nullptr);
    const struct
    {
        float distance, height, speed, acceleration;
        bool high;
        bool reachable;
        double pitch;
    } cases[] = {
        // Two solutions: the lower one, or the higher one for a class that shoots high.
        {10.0f, 0.0f, 10.0f, 9.8f, false, true, UMArcTan((1.98997487f - 10.0f) / -9.8f)},
        {10.0f, 0.0f, 10.0f, 9.8f, true, true, UMArcTan((-10.0f - 1.98997487f) / -9.8f)},
        // Out of reach: pi/4 and false.
        {100.0f, 0.0f, 10.0f, 9.8f, false, false, 0.7853982},
        // Straight above or below, and on the launch point itself: +-pi/2, reachable.
        {0.0f, 5.0f, 10.0f, 9.8f, false, true, kUMHalfPi},
        {0.0f, -5.0f, 10.0f, 9.8f, false, true, -kUMHalfPi},
        {0.0f, 0.0f, 10.0f, 9.8f, false, true, kUMHalfPi},
        // No launch speed: nothing flies.
        {10.0f, 0.0f, 0.0f, 9.8f, false, false, 0.7853982},
        {0.0f, 0.0f, 0.0f, 9.8f, false, false, 0.7853982},
        {10.0f, 0.0f, -3.0f, 9.8f, false, false, 0.7853982},
        // No acceleration: the straight line.
        {4.0f, 4.0f, 10.0f, 0.0f, false, true, kUMPi / 4.0},
    };
    for (const auto& c : cases) {
        Projectile projectile(c.acceleration);
        Spearman()->mShootsHigh = c.high;
        upgrade->mLaunchSpeed = c.speed;
        const GE3DPoint from(3.0f, 3.0f, 1.0f);
        const GE3DPoint to(3.0f + c.distance, 3.0f, 1.0f + c.height);
        float pitch = 123.0f;
        EXPECT_EQ(VHGetBallisticPitch(archer, upgrade, &from, &to, &pitch), c.reachable)
            << c.distance << " " << c.height << " " << c.speed;
        EXPECT_NEAR(pitch, c.pitch, 2e-3) << c.distance << " " << c.height << " " << c.speed;
    }
    Spearman()->mShootsHigh = false;
    // No NaN for any distance, height or speed.
    Projectile projectile(9.8f);
    for (float speed : {0.0f, 1e-6f, 0.5f, 10.0f, 1e6f}) {
        upgrade->mLaunchSpeed = speed;
        for (float distance : {0.0f, 1e-7f, 1e-3f, 1.0f, 1e4f}) {
            for (float height : {-1e3f, 0.0f, 1e3f}) {
                const GE3DPoint from(0.0f, 0.0f, 0.0f);
                const GE3DPoint to(distance, 0.0f, height);
                float pitch = 0.0f;
                VHGetBallisticPitch(archer, upgrade, &from, &to, &pitch);
                EXPECT_FALSE(std::isnan(pitch)) << speed << " " << distance << " " << height;
            }
        }
    }
}

TEST(VHUURanges, ContactUsesOneTileForWallsAndTheSpheresOtherwise)
{
    PathWorld world(kOpen);
    Spearman()->mIsMelee = true;
    VHComplexUnit* const spear = world.Place(kFixtureSpearman, 1, 1, 1);
    VHComplexUnit* const wall = world.Place(kFixtureWall, 2, 3, 1);
    VHComplexUnit* const giant = world.Place(kFixtureGiant, 2, 5, 1);
    FixtureClasses::Get(kFixtureWall)->mInSet9 = true;
    // (1 + 0.3 + 0.071) x 1.42 = 1.9468..., squared / 4 = 0.9475...
    EXPECT_TRUE(VHIsInContactRange(spear, wall, 0.947f));
    EXPECT_FALSE(VHIsInContactRange(spear, wall, 0.948f));
    // (1.5 + 0.3 + 0.071) x 1.42 = 2.6568..., squared / 4 = 1.7647...
    EXPECT_TRUE(VHIsInContactRange(spear, giant, 1.764f));
    EXPECT_FALSE(VHIsInContactRange(spear, giant, 1.765f));
    // Measured: the wall's position two tiles off.
    EXPECT_FALSE(VHIsInContactRange(spear, wall, -1.0f));
    MoveUnitTo(spear, wall->mPhysicalModel.mTransformation.m[0][3] - 0.9f,
               wall->mPhysicalModel.mTransformation.m[1][3]);
    EXPECT_TRUE(VHIsInContactRange(spear, wall, -1.0f));
    Spearman()->mIsMelee = false;
}

TEST(VHUURanges, HitDistanceMeasuresToTheTargetPoint)
{
    PathWorld world(kOpen);
    VHComplexUnit* const archer = world.Place(kFixtureSpearman, 1, 1, 1);
    VHComplexUnit* const target = world.Place(kFixtureGiant, 2, 4, 1);
    GE3DPoint own;
    archer->GetPosition(own);
    GE3DPoint at;
    target->GetPosition(at);
    // Off the tile's centre: a ranged unit aims at the centre of the tile, a melee unit at the unit.
    MoveUnitTo(target, at.x + 0.25f, at.y);
    EXPECT_FLOAT_EQ(VHGetHitDistanceSquared(archer, target, kVHKeepPosition, 0.0f), 9.0f);
    Spearman()->mIsMelee = true;
    EXPECT_FLOAT_EQ(VHGetHitDistanceSquared(archer, target, kVHKeepPosition, 0.0f), 3.25f * 3.25f);
    Spearman()->mIsMelee = false;
    EXPECT_FLOAT_EQ(VHGetHitDistanceSquared(archer, target, own.x + 3.0f, own.y + 4.0f), 16.0f);
}

TEST(VHUURanges, InRangeToHitNeedsAFreeLineUnlessFiringOverWalls)
{
    const Rows walls = {"........", "........", "...W....", "........"};
    PathWorld world(kOpen, walls);
    FixtureClasses::Get(kFixtureWall)->mInSet9 = true;
    VHComplexUnit* const archer = world.Place(kFixtureSpearman, 1, 1, 2);
    VHComplexUnit* const behindWall = world.Place(kFixtureGiant, 2, 5, 2);
    VHComplexUnit* const open = world.Place(kFixtureGiant, 2, 5, 0);
    VHComplexUnit* const far = world.Place(kFixtureGiant, 2, 7, 0);
    archer->GetUpgrade()->mRange = 5.0f;
    EXPECT_TRUE(VHIsInRangeToHit(archer, open));
    EXPECT_FALSE(VHIsInRangeToHit(archer, far));
    EXPECT_FALSE(VHIsInRangeToHit(archer, behindWall));
    long x = -1;
    long y = -1;
    VHUnit* blocker = nullptr;
    EXPECT_TRUE(VHIsLineToUnitBlocked(archer, behindWall, &blocker, &x, &y));
    EXPECT_EQ(blocker, world.UnitAt(3, 2));
    EXPECT_EQ(U2DPoint<long>(x, y), world.Tile(3, 2));
    archer->GetUpgrade()->mCanFireOverWalls = true;
    EXPECT_TRUE(VHIsInRangeToHit(archer, behindWall));
    archer->GetUpgrade()->mCanFireOverWalls = false;
    Spearman()->mShootsHigh = true;
    EXPECT_TRUE(VHIsInRangeToHit(archer, behindWall));
    Spearman()->mShootsHigh = false;
    // A dead target is never behind a wall.
    behindWall->mHitPoints = 0;
    EXPECT_FALSE(VHIsLineToUnitBlocked(archer, behindWall, nullptr, nullptr, nullptr));
}

TEST(VHUURanges, TileLineWallsAndCornerSteps)
{
    const Rows walls = {"........", ".W......", "W.......", "........", "..W.....", "........"};
    PathWorld world(kOpen, walls);
    FixtureClasses::Get(kFixtureWall)->mInSet9 = true;
    const U2DPoint<long> origin = world.Tile(0, 0);
    const auto blocked = [&](long c0, long r0, long c1, long r1, U2DPoint<long>* at) {
        long x = -1;
        long y = -1;
        const bool answer = VHIsLineBlocked(origin.mX + c0, origin.mY + r0, origin.mX + c1,
                                            origin.mY + r1, nullptr, &x, &y);
        if (at != nullptr)
            *at = U2DPoint<long>(x - origin.mX, y - origin.mY);
        return answer;
    };
    U2DPoint<long> at;
    // The diagonal step from (0, 1) to (1, 2) passes between the walls at (1, 1) and (0, 2).
    EXPECT_TRUE(blocked(0, 1, 2, 3, &at));
    EXPECT_EQ(at, U2DPoint<long>(1, 1));
    // The step from (1, 4) to (2, 3) has a wall on one corner only: open, and the last tile
    // visited is the block tile.
    EXPECT_FALSE(blocked(1, 4, 3, 2, &at));
    EXPECT_EQ(at, U2DPoint<long>(2, 3));
    // A wall on the line.
    EXPECT_TRUE(blocked(0, 4, 4, 4, &at));
    EXPECT_EQ(at, U2DPoint<long>(2, 4));
    // Ends off the map: open, block tile (0, 0).
    long x = -1;
    long y = -1;
    EXPECT_FALSE(VHIsLineBlocked(-5, -5, origin.mX, origin.mY, nullptr, &x, &y));
    EXPECT_EQ(U2DPoint<long>(x, y), U2DPoint<long>(0, 0));
}

TEST(VHUURanges, LineOfFireBetweenNeighboursAndOverHills)
{
    const Rows walls = {"........", ".W......", "W.......", "........"};
    const Rows hills = {"........", "........", "........", "...9....", "........"};
    PathWorld world(kOpen, walls, hills);
    FixtureClasses::Get(kFixtureWall)->mInSet9 = true;
    Spearman()->mIsMelee = true;
    VHComplexUnit* const spear = world.Place(kFixtureSpearman, 1, 0, 1);
    VHComplexUnit* const beside = world.Place(kFixtureGiant, 2, 1, 2);
    VHComplexUnit* const next = world.Place(kFixtureGiant, 2, 0, 0);
    // Neighbours in a row or column are never blocked; the diagonal neighbour between the two
    // walls that touch at a corner is.
    EXPECT_FALSE(VHIsLineToUnitBlocked(spear, next, nullptr, nullptr, nullptr));
    EXPECT_TRUE(VHIsLineToUnitBlocked(spear, beside, nullptr, nullptr, nullptr));
    // A melee shooter tests flat: the hill at (3, 3) without a wall does not block it.
    VHComplexUnit* const low = world.Place(kFixtureSpearman, 1, 1, 3);
    VHComplexUnit* const across = world.Place(kFixtureGiant, 2, 5, 3);
    EXPECT_FALSE(VHIsLineToUnitBlocked(low, across, nullptr, nullptr, nullptr));
    // A ranged shooter's line runs into the hill.
    Spearman()->mIsMelee = false;
    long x = -1;
    long y = -1;
    EXPECT_TRUE(VHIsLineToUnitBlocked(low, across, nullptr, &x, &y));
    EXPECT_EQ(U2DPoint<long>(x, y), world.Tile(3, 3));
    // Units of set 134 shoot through everything.
    Spearman()->mInSet134 = true;
    EXPECT_FALSE(VHIsLineToUnitBlocked(low, across, nullptr, nullptr, nullptr));
    Spearman()->mInSet134 = false;
}

TEST(VHUURanges, LeadAndAimPoints)
{
    PathWorld world(kOpen);
    VHComplexUnit* const archer = world.Place(kFixtureSpearman, 1, 3, 7);
    VHComplexUnit* const runner = world.Place(kFixtureGiant, 2, 3, 1);
    GE3DPoint own;
    archer->GetPosition(own);
    GE3DPoint at;
    runner->GetPosition(at);
    GE3DPoint lead;
    VHGetLeadPosition(archer, runner, lead);
    EXPECT_EQ(lead, at); // not travelling
    // Travelling along +x, the shooter 6 tiles away at a right angle, twice as fast:
    // 3 t^2 = 36, t = 2 sqrt(3).
    GETransformation& t = runner->mPhysicalModel.mTransformation;
    t.m[0][1] = 1.0f;
    t.m[1][1] = 0.0f;
    runner->mWaypoints.resize(2);
    runner->mWaypoints[0].mPoint = GE3DPoint(at.x - 2.0f, at.y, at.z); // where its path started
    runner->mWaypoints[1].mPoint = GE3DPoint(at.x + 3.0f, at.y, at.z);
    archer->GetUpgrade()->mMaxVelocity = 2.0f;
    runner->GetUpgrade()->mMaxVelocity = 1.0f;
    VHGetLeadPosition(archer, runner, lead);
    EXPECT_NEAR(lead.x, at.x + 2.0f * std::sqrt(3.0f), 1e-4);
    EXPECT_FLOAT_EQ(lead.y, at.y);
    // A lead point off the map falls back to the target's position.
    runner->GetUpgrade()->mMaxVelocity = 1.9f;
    VHGetLeadPosition(archer, runner, lead);
    EXPECT_EQ(lead, at);
    runner->mWaypoints.clear();

    archer->GetUpgrade()->mRange = 5.0f;
    GE3DPoint aim;
    VHGetAimPoint(archer, &at, &aim);
    EXPECT_FLOAT_EQ(aim.x, at.x);
    EXPECT_FLOAT_EQ(aim.y, at.y + 4.5f);
    VHGetAimPoint(archer, &own, &aim);
    EXPECT_EQ(aim, own);
}

TEST(VHUURanges, AttackPartIsTheNearestPartNotLeftOut)
{
    PathWorld world(kOpen);
    VHComplexUnit* const attacker = world.Place(kFixtureSpearman, 1, 0, 0);
    VHComplexUnit* const head = world.Place(kFixtureGiant, 2, 1, 0);
    VHComplexUnit* const middle = world.Place(kFixtureGiant, 2, 3, 0);
    VHComplexUnit* const tail = world.Place(kFixtureGiant, 2, 0, 1);
    VHSetCounted(middle->mLinkedPart, head);
    VHSetCounted(head->mNextPart, middle);
    VHSetCounted(tail->mLinkedPart, middle);
    VHSetCounted(middle->mNextPart, tail);
    // Head and tail stand one tile off: the earlier one, the head, wins the tie.
    EXPECT_EQ(VHGetAttackPart(attacker, tail), head);
    MoveUnitTo(tail, 0.5f + world.Tile(0, 0).mX, 0.9f + world.Tile(0, 0).mY);
    EXPECT_EQ(VHGetAttackPart(attacker, middle), tail);
    VHReleaseCounted(middle->mLinkedPart);
    VHReleaseCounted(head->mNextPart);
    VHReleaseCounted(tail->mLinkedPart);
    VHReleaseCounted(middle->mNextPart);
}

// A path search that answers a given path and records the requests.
class FakePaths : public VHPathManager
{
public:
    FakePaths() { gPathManager = this; }
    ~FakePaths() override { gPathManager = nullptr; }
    bool FindPath(VHComplexUnit*, VHMap*, const U2DPoint<long>& start, const U2DPoint<long>& goal,
                  const U2DRectangle<long>& rectangle, std::vector<U2DPoint<long>>& path, long kind,
                  long maxRevs, VHAIBoundedPathGoalModifierBase* modifier,
                  std::vector<U2DPoint<long>>*) override
    {
        ++mRequests;
        mStart = start;
        mGoal = goal;
        mRectangle = rectangle;
        mKind = kind;
        mLimit = maxRevs;
        mHadModifier = modifier != nullptr;
        path = mAnswer;
        return !path.empty();
    }
    std::vector<U2DPoint<long>> mAnswer;
    U2DPoint<long> mStart, mGoal;
    U2DRectangle<long> mRectangle;
    long mRequests = 0, mKind = 0, mLimit = 0;
    bool mHadModifier = false;
};

TEST(VHUURanges, AttackReachabilityAsksThePathSearchOnlyOutOfRange)
{
    PathWorld world(kOpen);
    FakePaths paths;
    VHComplexUnit* const attacker = world.Place(kFixtureSpearman, 1, 0, 0);
    VHComplexUnit* const near = world.Place(kFixtureGiant, 2, 1, 1);
    VHComplexUnit* const far = world.Place(kFixtureGiant, 2, 6, 0);
    attacker->GetUpgrade()->mRange = 1.0f;
    U2DPoint<long> tile(7, 7);
    // Within the squared reach of at least 2: no search.
    EXPECT_TRUE(VHIsAttackReachable(attacker, near, &tile));
    EXPECT_EQ(tile, U2DPoint<long>(0, 0));
    EXPECT_EQ(paths.mRequests, 0);
    // No path: unreachable.
    EXPECT_FALSE(VHIsAttackReachable(attacker, far, &tile));
    EXPECT_EQ(paths.mRequests, 1);
    EXPECT_EQ(paths.mKind, 11);
    EXPECT_TRUE(paths.mHadModifier);
    EXPECT_EQ(paths.mStart, world.Tile(0, 0));
    EXPECT_EQ(paths.mGoal, world.Tile(6, 0));
    EXPECT_EQ(paths.mLimit, 35);
    // A path whose first tile lies within reach of the goal.
    paths.mAnswer = {world.Tile(5, 0), world.Tile(4, 0)};
    EXPECT_TRUE(VHIsAttackReachable(attacker, far, &tile));
    EXPECT_EQ(tile, world.Tile(5, 0));
    paths.mAnswer = {world.Tile(4, 0)};
    EXPECT_FALSE(VHIsAttackReachable(attacker, far, &tile));
    EXPECT_EQ(tile, world.Tile(4, 0));
    // A carried attacker out of range never searches.
    const long before = paths.mRequests;
    VHSetCounted(attacker->mTransport, near);
    EXPECT_FALSE(VHIsAttackReachable(attacker, far, &tile));
    EXPECT_EQ(paths.mRequests, before);
    VHReleaseCounted(attacker->mTransport);
    // An immobile attacker always reaches.
    const float speed = Spearman()->mMaxVelocity;
    Spearman()->mMaxVelocity = 0.0f;
    EXPECT_TRUE(VHIsAttackReachable(attacker, far, &tile));
    Spearman()->mMaxVelocity = speed;
}

TEST(VHUUHeadings, HeadingsAndDirections)
{
    const struct
    {
        float dx, dy;
        long direction;
    } steps[] = {{-1, 1, 0}, {-1, 0, 1}, {-1, -1, 2}, {0, -1, 3},
                 {0, 1, 4},  {1, 1, 5},  {1, 0, 6},   {1, -1, 7}};
    for (const auto& s : steps) {
        const float heading = VHGetHeading(2.0f, 2.0f, 2.0f + s.dx, 2.0f + s.dy);
        EXPECT_NEAR(heading, std::atan2(-s.dx + 0.0f, s.dy), 1e-3) << s.dx << " " << s.dy;
        EXPECT_EQ(VHDirectionOfHeading(heading), s.direction) << s.dx << " " << s.dy;
    }
    EXPECT_NEAR(VHGetHeading(1.0f, 1.0f, 1.0f, 1.0f), kUMHalfPi, 1e-6);
    EXPECT_NEAR(VHGetSeaHeading(U2DPoint<long>(0, 0), U2DPoint<long>(0, -3)), kUMPi, 1e-3);

    const GE3DPoint a(1.0f, 1.0f, 0.0f);
    const GE3DPoint north(1.0f, 0.0f, 5.0f);
    const GE3DPoint east(0.0f, 1.0f, 0.0f);
    EXPECT_NEAR(VHGetAngleFromNorth(&a, &north), 0.0f, 1e-3);
    EXPECT_NEAR(VHGetAngleFromNorth(&north, &a), kUMPi, 1e-3);
    EXPECT_NEAR(VHGetAngleFromNorth(&a, &east), kUMHalfPi, 1e-3);
    EXPECT_NEAR(VHGetAngleFromNorth(&a, &a), kUMHalfPi, 1e-6);

    GE2DPoint to;
    for (long direction : {8L, -1L}) {
        VHMoveInDirection(GE2DPoint(3.25f, 4.75f), to, direction, 3);
        EXPECT_FLOAT_EQ(to.x, 3.25f);
        EXPECT_FLOAT_EQ(to.y, 4.75f);
    }
    VHMoveInDirection(GE2DPoint(3.25f, 4.75f), to, 2, 3);
    EXPECT_FLOAT_EQ(to.x, 0.25f);
    EXPECT_FLOAT_EQ(to.y, 1.75f);
}

TEST(VHUUHeadings, JitterDrawsOnlyForARangeAndStaysWithinHalfATurn)
{
    PathWorld world(kOpen);
    VHUnitTest::DrivenSimulation& simulation = world.mSimulation;
    const long before = simulation.mDraws;
    EXPECT_NEAR(VHJitterHeading(0.5f, 25.0f, 25.0f), 0.5f + kUMHalfPi, 1e-5);
    EXPECT_EQ(simulation.mDraws, before);
    // 3 + 0.5 turn: past pi, back by a full turn.
    EXPECT_NEAR(VHJitterHeading(3.0f, 50.0f, 50.0f), 3.0f + kUMPi - 2.0 * kUMPi, 1e-5);
    EXPECT_NEAR(VHJitterHeading(-3.0f, -50.0f, -50.0f), -3.0f - kUMPi + 2.0 * kUMPi, 1e-5);
    for (int i = 0; i < 20; ++i) {
        const float v = VHJitterHeading(3.0f, -50.0f, 300.0f);
        EXPECT_GE(v, -kUMPi - 1e-5f);
        EXPECT_LE(v, kUMPi + 1e-5f);
    }
    EXPECT_EQ(simulation.mDraws, before + 20);
}

} // namespace
