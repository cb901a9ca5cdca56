// The projectile, missile and building models: the ballistic arc and straight flight, the glide
// under water, the missile's boost, homing turn limit and speed in turns, and the collapse.
#include <gtest/gtest.h>

#include <cmath>

#include "GEQuaternion.h"
#include "UMFastMath.h"
#include "VHPMTestSupport.h"
#include "VHUGAttackGround.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitRoles.h"

namespace {

using namespace VHPMTest;
using namespace VHDbDataRoot;

float ShownPitch(const VHComplexUnit* unit)
{
    return static_cast<float>(UMArcCos(-unit->mPhysicalModel.mTransformation.m[2][1]) -
                              static_cast<double>(kUMHalfPi));
}

// A shell launched from a point with a yaw and pitch at its own launch speed.
VHComplexUnit* Launch(FlightScene& scene, const GE3DPoint& from, float yaw, float pitch,
                      float speed)
{
    VHComplexUnit* const shell = scene.Make(kFixtureShell, from.x, from.y, from.z, yaw);
    shell->GetUpgrade()->mLaunchSpeed = speed;
    shell->mYawPitchRoll = GEOrientation(yaw, pitch, 0.0f);
    shell->mProjectileStart = from;
    shell->mFlightTime = 0;
    shell->mPhysicsAction = kVHMovePhasePath;
    return shell;
}

struct ArcCase
{
    const char* name;
    int64_t flightTime;
    float yaw;
    float pitch;
    bool straight;
};

TEST(VHPMProjectileTest, AShotFliesItsClosedFormArcFromTheLaunchPoint)
{
    // Launch speed 6, gravity 9.8; a shot of the straight-flight kind flies at its maximum
    // velocity (9) without gravity.
    const ArcCase cases[] = {
        {"at launch", 0, 0.4f, 0.5f, false},
        {"after a second, fired level", 1000, 0.0f, 0.0f, false},
        {"after 0.7 s, fired up and sideways", 700, -1.1f, 0.6f, false},
        {"straight flight", 1500, 0.7f, 0.3f, true},
    };
    const long straight = VHUnitRoleFind("flies_straight");
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(c.name);
        FlightScene scene;
        VHUnitClass* const shellClass = FixtureClasses::Get(kFixtureShell);
        shellClass->mRoles = c.straight ? uint64_t{1} << straight : 0;
        const GE3DPoint from(60.5f, 60.5f, 2.0f);
        VHComplexUnit* const shell = Launch(scene, from, c.yaw, c.pitch, 6.0f);
        shell->mFlightTime = c.flightTime;
        FlightScene::Model(shell)->Step(shell);
        const double t = c.flightTime / 1000.0;
        const double v = c.straight ? 9.0 : 6.0;
        const double g = c.straight ? 0.0 : 9.8;
        const double along = v * std::cos(c.pitch) * t;
        const double up = v * std::sin(c.pitch) * t - 0.5 * g * t * t;
        const GE3DPoint at = FlightScene::Position(shell);
        // The engine's cosine table is good to about 1e-4 of the distance flown.
        const double tolerance = 1e-4 * (1.0 + v * t);
        EXPECT_NEAR(at.x, from.x - std::sin(c.yaw) * along, tolerance);
        EXPECT_NEAR(at.y, from.y + std::cos(c.yaw) * along, tolerance);
        EXPECT_NEAR(at.z, from.z + up, tolerance);
        if (c.flightTime == 0) {
            EXPECT_EQ(at.x, from.x);
            EXPECT_EQ(at.y, from.y);
            EXPECT_EQ(at.z, from.z);
        }
        // It points along its flight.
        const double climb = v * std::sin(c.pitch) - g * t;
        EXPECT_NEAR(ShownPitch(shell), std::atan2(climb, v * std::cos(c.pitch)), 2e-3);
        EXPECT_NEAR(shell->GetHeading(), c.yaw, 2e-3);
        EXPECT_EQ(shell->mLastMapPosition.x, from.x);
        shellClass->mRoles = 0;
    }
}

TEST(VHPMProjectileTest, TheLaunchingUnitsTypeGivesTheSpeedWhileItHasOne)
{
    FlightScene scene;
    VHComplexUnit* const shell = Launch(scene, GE3DPoint(60.5f, 60.5f, 2.0f), 0.0f, 0.0f, 6.0f);
    // Fired by the airplane's type with its own launch speed of 3.
    VHUnitClass* const launcher = FixtureClasses::Get(kFixtureSortiePlane);
    VHGetPlayerUnitClass(shell->mPlayer, launcher)->mLaunchSpeed = 3.0f;
    shell->mProjectileClass = launcher;
    shell->mFlightTime = 1000;
    FlightScene::Model(shell)->Step(shell);
    EXPECT_NEAR(FlightScene::Position(shell).y, 63.5f, 1e-4f);
    // A launching type without a speed leaves the shot's own.
    VHGetPlayerUnitClass(shell->mPlayer, launcher)->mLaunchSpeed = 0.0005f;
    FlightScene::Model(shell)->Step(shell);
    EXPECT_NEAR(FlightScene::Position(shell).y, 66.5f, 1e-4f);
}

struct WaterCase
{
    const char* name;
    float z;
    bool glides;
};

TEST(VHPMProjectileTest, UnderWaterAShotGlidesAtATenthOfItsSpeedWithItsNoseSinking)
{
    const WaterCase cases[] = {
        {"above the surface: untouched", 0.5f, false},
        {"in the water: glides", -0.5f, true},
        {"on the sea bed: untouched", -3.0f, false},
    };
    for (const WaterCase& c : cases) {
        SCOPED_TRACE(c.name);
        FlightScene scene;
        scene.SetHeight(60, 60, -3.0f);
        VHComplexUnit* const shell = Launch(scene, GE3DPoint(60.5f, 60.5f, c.z), 0.0f, 0.0f, 6.0f);
        GETransformation placed = shell->mPhysicalModel.mTransformation;
        placed.SetOrientationYPR(0.0f, -0.3f, 0.0f);
        shell->SetTransformation(placed, true);
        shell->mVelocity = 4.0f;
        shell->mPhysicsAction = kVHMovePhaseDeath;
        FlightScene::Model(shell)->Step(shell);
        const GE3DPoint at = FlightScene::Position(shell);
        if (!c.glides) {
            EXPECT_EQ(shell->mPhysicalModel.mTransformation, placed);
            EXPECT_EQ(shell->mVelocity, 4.0f);
            continue;
        }
        const float speed = static_cast<float>(4.0f / std::cos(0.3) * 0.1);
        EXPECT_NEAR(shell->mVelocity, speed, 1e-4f);
        EXPECT_NEAR(at.y, 60.5f + 0.1f * speed * std::cos(0.3), 1e-4f);
        EXPECT_NEAR(at.z, c.z - 0.1f * speed * std::sin(0.3), 1e-4f);
        EXPECT_LT(ShownPitch(shell), -0.3f);
    }
}

// A rocket at a point facing +y, aimed at a point on the ground.
VHComplexUnit* Rocket(FlightScene& scene, const GE3DPoint& target, float speed)
{
    VHComplexUnit* const rocket = scene.Make(kFixtureRocket, 60.5f, 60.5f, 2.0f);
    rocket->SetGoal(new VHUGAttackGround(target, false), false, 0);
    rocket->RefreshGoals();
    rocket->RefreshActiveGoal();
    rocket->mVelocity = speed;
    rocket->mFlightTime = 0;
    rocket->mPhysicsAction = kVHMovePhasePath;
    return rocket;
}

TEST(VHPMProjectileTest, AMissileBoostsStraightAheadThenHomesAtFullSpeedOnAStraightCourse)
{
    FlightScene scene;
    VHComplexUnit* const rocket = Rocket(scene, GE3DPoint(60.5f, 100.5f, 2.0f), 0.0f);
    rocket->mFlightTime = 500;
    float last = 0.0f;
    for (long tick = 0; tick < 30; ++tick) {
        FlightScene::Model(rocket)->Step(rocket);
        if (rocket->mFlightTime > 0)
            rocket->mFlightTime = std::max<int64_t>(rocket->mFlightTime - 100, 0);
        EXPECT_GE(rocket->mVelocity, last) << tick;
        last = rocket->mVelocity;
        EXPECT_NEAR(FlightScene::Position(rocket).x, 60.5f, 1e-3f) << tick;
    }
    // Acceleration 5 over 2 s reaches the maximum velocity of 10.
    EXPECT_FLOAT_EQ(rocket->mVelocity, 10.0f);
}

struct TurnCase
{
    const char* name;
    float turnRate;
    float slowest;
};

TEST(VHPMProjectileTest, AMissileTurningAboutSlowsTowardAQuarterAndTurnsBySharesOfItsTurnRate)
{
    const TurnCase cases[] = {
        // Turn rate 2: each tick turns by the share dt·2 / (the largest quaternion component
        // change) of the way; a slerp of that share moves a component by at most π/2 times it.
        {"turning", 2.0f, 2.5f},
        // Hardly turning: the speed settles at a quarter of the maximum velocity of 10.
        {"hardly turning", 0.0001f, 2.5f},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        FlightScene scene;
        // The target lies straight behind.
        VHComplexUnit* const rocket = Rocket(scene, GE3DPoint(60.5f, 40.5f, 2.0f), 10.0f);
        rocket->GetUpgrade()->mMaxAngularVelocity = c.turnRate;
        const float share = 0.1f * c.turnRate;
        float slowest = 10.0f;
        long cameAbout = -1;
        for (long tick = 0; tick < 30; ++tick) {
            GEQuaternion before;
            before.ConvertFrom(rocket->mPhysicalModel.mTransformation);
            FlightScene::Model(rocket)->Step(rocket);
            GEQuaternion after;
            after.ConvertFrom(rocket->mPhysicalModel.mTransformation);
            const double dot = static_cast<double>(before.x) * after.x + before.y * after.y +
                               before.z * after.z + before.w * after.w;
            const float sign = dot < 0.0 ? -1.0f : 1.0f;
            const float bound = share * kUMHalfPi + 2e-3f;
            EXPECT_LE(std::fabs(sign * after.x - before.x), bound) << tick;
            EXPECT_LE(std::fabs(sign * after.y - before.y), bound) << tick;
            EXPECT_LE(std::fabs(sign * after.z - before.z), bound) << tick;
            EXPECT_LE(std::fabs(sign * after.w - before.w), bound) << tick;
            // Facing away, it slows by its acceleration (0.5 a tick).
            if (tick == 0) {
                EXPECT_FLOAT_EQ(rocket->mVelocity, 9.5f);
            }
            slowest = std::min(slowest, rocket->mVelocity);
            const GE3DPoint at = FlightScene::Position(rocket);
            const double toward = std::atan2(-(60.5 - at.x), 40.5 - at.y);
            if (cameAbout < 0 && std::fabs(rocket->GetHeading() - toward) < 0.02)
                cameAbout = tick;
        }
        EXPECT_GE(slowest, c.slowest);
        if (c.turnRate > 1.0f) {
            // It came about onto the target within a second, slowing on the way round.
            EXPECT_GE(cameAbout, 1);
            EXPECT_LE(cameAbout, 10);
        } else {
            EXPECT_FLOAT_EQ(rocket->mVelocity, 2.5f);
        }
    }
}

struct CollapseCase
{
    const char* name;
    float x;
    bool crossings;
};

TEST(VHPMProjectileTest, ACollapsingBuildingDrawsTwoNumbersEveryTickAndShakesOnlyWithinItsTile)
{
    const CollapseCase cases[] = {
        {"at the tile's centre", 60.5f, false},
        {"on the tile's border", 60.0f, true},
    };
    for (const CollapseCase& c : cases) {
        SCOPED_TRACE(c.name);
        FlightScene scene;
        VHComplexUnit* const keep = scene.Make(kFixtureKeep, c.x, 60.5f, 0.0f);
        keep->mPhysicsAction = kVHMovePhaseDeath;
        long still = 0;
        for (long tick = 0; tick < 20; ++tick) {
            const GE3DPoint at = FlightScene::Position(keep);
            const float pitch = ShownPitch(keep);
            const long draws = scene.mSimulation.mDraws;
            FlightScene::Model(keep)->Step(keep);
            EXPECT_EQ(scene.mSimulation.mDraws, draws + 2) << tick;
            const GE3DPoint now = FlightScene::Position(keep);
            EXPECT_EQ(static_cast<long>(std::floor(now.x)), 60) << tick;
            EXPECT_EQ(static_cast<long>(std::floor(now.y)), 60) << tick;
            if (now.x == at.x && now.y == at.y && now.z == at.z)
                ++still;
            else
                EXPECT_NEAR(now.z, at.z - 0.013f, 1e-6f) << tick;
            // It tilts by 0.007 a tick, shaken or not.
            EXPECT_NEAR(ShownPitch(keep), pitch + 0.007f, 2e-4f) << tick;
        }
        EXPECT_EQ(still > 0, c.crossings);
    }
}

} // namespace
