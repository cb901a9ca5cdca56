// The movement model framework: the model table, the steering kinematics (turns, braking, the
// last leg), and the land model's phases.
#include <gtest/gtest.h>

#include <cmath>

#include "VHPMHovercraft.h"
#include "VHPMInPlace.h"
#include "VHPMLand.h"
#include "VHPMTestSupport.h"
#include "VHSmallTables.h"
#include "VHUGLocation.h"

namespace {

using namespace VHPMTest;

// The walker's values: angular acceleration 12 and angular velocity 6 (rad/s), acceleration 4 and
// velocity 2; a tick of 0.1 s turns the rate by 1.2 and the speed by 0.4.

struct TurnCase
{
    const char* name;
    float yawRate;
    float target;
    bool broadside;
    float remaining;
    float rate;
    float yaw;
};

TEST(VHPMModelTest, TurnTowardAngleNeverOvershootsAndBrakesAWrongWayTurn)
{
    const TurnCase cases[] = {
        // Nothing left to turn: the yaw stays, the rate stops.
        {"zero remaining", 0.0f, 0.0f, false, 0.0f, 0.0f, 0.0f},
        // Less than one tick's step: completed exactly.
        {"short turn", 0.0f, 0.05f, false, 0.05f, 1.2f, 0.05f},
        // Turning the wrong way within the braking distance: brakes, still turning away.
        {"wrong way, near", 3.0f, -0.1f, false, -0.1f, 1.8f, 0.18f},
        // Turning the wrong way with room to stop: accelerates toward the target at once.
        {"wrong way, far", 0.6f, -3.0f, false, -3.0f, -0.6f, -0.06f},
        // A full-speed turn is held at the limit.
        {"at the limit", 6.0f, 3.0f, false, 3.0f, 6.0f, 0.6f},
        // A broadside unit brings its other side to a target behind it, the short way.
        {"broadside", 0.0f, 3.0415927f, true, -0.1f, -1.2f, -0.1f},
    };
    MovementScene scene;
    VHComplexUnit* const unit = scene.Walker(32.5f, 32.5f);
    VHPMModel* const model = MovementScene::Model(unit);
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        unit->mAngularVelocity.mYaw = c.yawRate;
        unit->mUnitClass->mFiresBroadside = c.broadside;
        float remaining = 9.0f;
        float rate = 9.0f;
        float yaw = 9.0f;
        model->TurnTowardAngle(unit, 0.0f, c.target, &remaining, &rate, &yaw, c.broadside);
        EXPECT_NEAR(remaining, c.remaining, 1e-6f);
        EXPECT_FLOAT_EQ(rate, c.rate);
        EXPECT_NEAR(yaw, c.yaw, 1e-6f);
    }
    unit->mUnitClass->mFiresBroadside = false;
}

struct SpeedCase
{
    const char* name;
    float speed;
    float distance;
    float angle;
    float expected;
};

TEST(VHPMModelTest, AccelerateStopsAtTheLastWaypointAndBrakesToADeadStop)
{
    const SpeedCase cases[] = {
        // On the last leg the speed never exceeds the distance left.
        {"last leg", 0.2f, 0.1f, 0.0f, 0.1f},
        // Also when the speed-up meets the maximum velocity.
        {"last leg at full speed", 1.7f, 0.5f, 0.0f, 0.5f},
        // Far from the end: speeds up by A·dt.
        {"speeding up", 0.4f, 5.0f, 0.0f, 0.8f},
        // Never above the maximum velocity.
        {"at the maximum", 1.9f, 20.0f, 0.0f, 2.0f},
        // Within the braking distance: slows; below 0.005 it stops dead.
        {"braking", 2.0f, 0.3f, 0.0f, 1.6f},
        {"dead stop", 0.403f, 0.0f, 0.0f, 0.0f},
        // A wide turn with no turning rate brakes the unit while it turns.
        {"wide turn", 1.0f, 5.0f, 1.0f, 0.6f},
    };
    MovementScene scene;
    VHComplexUnit* const unit = scene.Walker(32.5f, 32.5f);
    VHPMModel* const model = MovementScene::Model(unit);
    MovementScene::Walk(unit, 40.5f, 32.5f);
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        unit->mVelocity = c.speed;
        unit->mAngularVelocity.mYaw = 0.0f;
        EXPECT_NEAR(model->Accelerate(unit, c.distance, c.angle), c.expected, 1e-6);
    }
}

TEST(VHPMModelTest, ASteepSlopeForcesBrakingAboveTheSlopeSpeed)
{
    MovementScene scene;
    VHComplexUnit* const unit = scene.Walker(32.5f, 32.5f);
    VHPMModel* const model = MovementScene::Model(unit);
    MovementScene::Walk(unit, 40.5f, 32.5f);
    VHMap* const map = scene.mWorld.mWorld.GetMap();
    // A ramp rising one map unit per tile ahead of the unit (+y): 45 degrees, more than 30.
    for (long x = 30; x <= 36; ++x)
        for (long y = 30; y <= 36; ++y)
            VHMapTest::SetHeight(*map, x, y, static_cast<float>(y - 30));
    unit->mUnitClass->mSlopeSpeedPenalty = 0.5f;
    unit->mVelocity = 1.2f;
    EXPECT_EQ(model->SpeedMode(unit, 5.0f, 0.0f), kVHRateBrake);
    unit->mVelocity = 0.8f;
    EXPECT_EQ(model->SpeedMode(unit, 5.0f, 0.0f), kVHRateAccelerate);
    unit->mUnitClass->mSlopeSpeedPenalty = 1.0f;
}

TEST(VHPMModelTest, ALandUnitNearItsWaypointTreatsTheDistanceAsZeroAndStops)
{
    MovementScene scene;
    VHComplexUnit* const unit = scene.Walker(32.5f, 32.5f);
    MovementScene::Walk(unit, 32.54f, 32.5f);
    unit->mVelocity = 0.0f;
    scene.Tick();
    EXPECT_EQ(unit->mVelocity, 0.0f);
    EXPECT_EQ(unit->mPhysicalModel.mTransformation.GetPosition().x, 32.5f);
    EXPECT_TRUE(unit->mWaypoints.empty());
}

TEST(VHPMModelTest, AWalkerReachesItsWaypointWithoutOvershoot)
{
    MovementScene scene;
    VHComplexUnit* const unit = scene.Walker(32.5f, 32.5f);
    MovementScene::Walk(unit, 32.5f, 37.5f);
    float farthest = 0.0f;
    for (long tick = 0; tick < 80; ++tick) {
        scene.Tick();
        farthest = std::max(farthest, unit->mPhysicalModel.mTransformation.GetPosition().y);
    }
    const GE3DPoint at = unit->mPhysicalModel.mTransformation.GetPosition();
    EXPECT_NEAR(at.y, 37.5f, 0.06f);
    EXPECT_NEAR(at.x, 32.5f, 0.06f);
    EXPECT_LE(farthest, 37.5f + 0.05f);
    EXPECT_EQ(unit->mVelocity, 0.0f);
    EXPECT_EQ(unit->mTileY, 37);
}

TEST(VHPMModelTest, PhaseOneTurnsTheBodyUnlessTheGraphicHasTurrets)
{
    MovementScene scene;
    VHComplexUnit* const unit = scene.Walker(32.5f, 32.5f);
    // The goal lies to the unit's right (-x is a positive yaw).
    unit->SetGoal(new VHUGLocation(28.5f, 32.5f, 0.0f, true, false, false, 0.0f, false, 0), false,
                  0);
    unit->RefreshGoals();
    unit->mPhysicsAction = kVHMovePhaseFace;
    unit->mAngularVelocity.mYaw = 0.0f;
    scene.Tick();
    EXPECT_GT(unit->mAngularVelocity.mYaw, 0.0f);
    EXPECT_GT(unit->GetHeading(), 0.0f);

    // With turret parts the body only stops turning.
    VHComplexUnit* const turret = scene.Walker(36.5f, 32.5f);
    turret->SetGoal(new VHUGLocation(30.5f, 32.5f, 0.0f, true, false, false, 0.0f, false, 0), false,
                    0);
    turret->RefreshGoals();
    turret->mNumTurretAngles = 1;
    turret->mPhysicsAction = kVHMovePhaseFace;
    turret->mAngularVelocity.mYaw = -3.0f;
    scene.Tick();
    EXPECT_FLOAT_EQ(turret->mAngularVelocity.mYaw, -1.8f);
    turret->mNumTurretAngles = 0;
}

TEST(VHPMModelTest, PhaseFiveHaltsBeforeItTurnsToTheGoalFacing)
{
    MovementScene scene;
    VHComplexUnit* const unit = scene.Walker(32.5f, 32.5f);
    unit->SetGoal(new VHUGLocation(32.5f, 32.5f, 0.0f, true, false, true, 1.0f, false, 0), false,
                  0);
    unit->RefreshGoals();
    unit->mPhysicsAction = kVHMovePhaseTurn;
    unit->mVelocity = 0.8f;
    scene.Tick();
    EXPECT_FLOAT_EQ(unit->mVelocity, 0.4f);
    EXPECT_EQ(unit->GetHeading(), 0.0f);
    scene.Tick();
    EXPECT_EQ(unit->mVelocity, 0.0f);
    for (long tick = 0; tick < 20; ++tick)
        scene.Tick();
    EXPECT_NEAR(unit->GetHeading(), 1.0f, 2e-3f);
}

TEST(VHPMModelTest, AUnitWithNoMovementWorkAndNoHitPointsIsNotTouched)
{
    MovementScene scene;
    VHComplexUnit* const unit = scene.Walker(32.5f, 32.5f);
    unit->mPhysicsAction = kVHMovePhaseNone;
    unit->mCollisionResolutionCount = 100.0f;
    unit->mPush = GE2DPoint(1.0f, 0.0f);
    unit->mHitPoints = 0;
    scene.Tick();
    EXPECT_EQ(unit->mPush.x, 1.0f);
    EXPECT_EQ(unit->mCollisionResolutionCount, 100.0f);
    // With hit points the push is applied and cleared.
    unit->mHitPoints = 1;
    scene.Tick();
    EXPECT_EQ(unit->mPush.x, 0.0f);
    EXPECT_GT(unit->mPhysicalModel.mTransformation.GetPosition().x, 32.5f);
}

TEST(VHPMModelTest, AHovercraftMovesExactlyAsALandUnit)
{
    MovementScene scene;
    // Both in one binade of floats, so that equal steps round alike.
    VHComplexUnit* const land = scene.Walker(33.5f, 33.5f);
    VHComplexUnit* const hover = scene.Walker(37.5f, 33.5f, 2);
    MovementScene::Walk(land, 35.5f, 39.5f);
    MovementScene::Walk(hover, 39.5f, 39.5f);
    VHUnitClass* const walkerClass = hover->mUnitClass;
    for (long tick = 0; tick < 40; ++tick) {
        walkerClass->mPhysicsModel = gPhysicsModels[kVHPhysicsHovercraft];
        MovementScene::Model(hover)->Step(hover);
        walkerClass->mPhysicsModel = gPhysicsModels[kVHPhysicsLand];
        MovementScene::Model(land)->Step(land);
        const GE3DPoint a = land->mPhysicalModel.mTransformation.GetPosition();
        const GE3DPoint b = hover->mPhysicalModel.mTransformation.GetPosition();
        ASSERT_EQ(a.x + 4.0f, b.x) << tick;
        ASSERT_EQ(a.y, b.y) << tick;
    }
    EXPECT_GT(hover->mPhysicalModel.mTransformation.GetPosition().y, 36.0f);
}

// The model table: slots 0 to 10 built, registered factories replace or add models, and the
// trampling threshold read from the world table when it has the row.
VHPhysicsModel* MakeStill()
{
    return new VHPMInPlace();
}

TEST(VHPMModelTest, InitPhysicsModelsFillsTheTableAndTakesRegisteredFactories)
{
    struct Case
    {
        const char* name;
        long registered; // -1: none
        size_t worldRows;
    };
    const Case cases[] = {{"built-in", -1, 80},
                          {"twelfth model", 11, 80},
                          {"replaced land model", 0, 80},
                          {"short world table", -1, 79}};
    const std::vector<VHDTRecords::VHWorldTableEntry> saved = gWorldTable.mEntries;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gPhysicsModelsF = 0.5f;
        gWorldTable.mEntries.assign(c.worldRows, VHDTRecords::VHWorldTableEntry{});
        if (c.worldRows > 79)
            gWorldTable.mEntries[79].mFloatValue = 0.25f;
        if (c.registered >= 0)
            gPhysicsModelClasses.Register(static_cast<unsigned long>(c.registered), &MakeStill);
        VHInitPhysicsModels();
        for (long slot = 0; slot < kVHPhysicsModelCount; ++slot)
            EXPECT_NE(gPhysicsModels[slot], nullptr) << slot;
        EXPECT_EQ(gPhysicsModels[11] != nullptr, c.registered == 11);
        EXPECT_EQ(dynamic_cast<VHPMLand*>(gPhysicsModels[0]) != nullptr, c.registered != 0);
        EXPECT_NE(dynamic_cast<VHPMHovercraft*>(gPhysicsModels[3]), nullptr);
        EXPECT_EQ(VHSimulation().GetPhysicsModel(0), gPhysicsModels[0]);
        EXPECT_EQ(gPhysicsModelsF, c.worldRows > 79 ? 0.25f : 0.5f);
        VHFreePhysicsModels();
        for (long slot = 0; slot < kVHPhysicsModelSlots; ++slot)
            EXPECT_EQ(gPhysicsModels[slot], nullptr);
        gPhysicsModelClasses.UnregisterAll();
    }
    gWorldTable.mEntries = saved;
    gPhysicsModelsF = 0.5f;
}

} // namespace
