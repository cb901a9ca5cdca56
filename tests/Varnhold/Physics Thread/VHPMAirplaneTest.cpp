// The airplane and air animal models: the circling limit, the display attitude and scale, the
// terrain guard of the final approach, the ride on a carrier's deck and the crash.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "UMFastMath.h"
#include "VHPMAirAnimal.h"
#include "VHPMAirplane.h"
#include "VHPMTestSupport.h"
#include "VHUCAirplane.h"
#include "VHUCFlight.h"
#include "VHUnitAction.h"

namespace {

using namespace VHPMTest;
using namespace VHDbDataRoot;

constexpr float kCirclingLimit = 0.34906587f;

float ShownPitch(const VHComplexUnit* unit)
{
    return static_cast<float>(UMArcCos(-unit->mPhysicalModel.mTransformation.m[2][1]) -
                              static_cast<double>(kUMHalfPi));
}

// The action of that id made the unit's current one (the test keeps it).
class Actions
{
public:
    void Set(VHComplexUnit* unit, long id)
    {
        if (id < 0) {
            unit->mAction = nullptr;
            return;
        }
        mActions.push_back(std::make_unique<VHUnitAction>(id));
        unit->mAction = mActions.back().get();
    }

private:
    std::vector<std::unique_ptr<VHUnitAction>> mActions;
};

struct CircleCase
{
    const char* name;
    long unitType;
    long action;
    int64_t direction;
    float rate;
};

TEST(VHPMAirplaneTest, CirclingTurnsNoFasterThan20DegreesPerSecondUnlessFreed)
{
    const CircleCase cases[] = {
        // The airplane's class turns at 1.5 rad/s; circling holds it to 20 degrees per second.
        {"to positive yaw", kFixtureSortiePlane, -1, kVHFlightTurnRight, kCirclingLimit},
        {"to negative yaw", kFixtureSortiePlane, -1, kVHFlightTurnLeft, -kCirclingLimit},
        // The action that frees circling lets the class's own rate through.
        {"freed", kFixtureSortiePlane, 2012, kVHFlightTurnRight, 1.5f},
        // A bird circles at its own rate whatever its action.
        {"bird", kFixtureGull, -1, kVHFlightTurnRight, 3.0f},
    };
    for (const CircleCase& c : cases) {
        SCOPED_TRACE(c.name);
        Actions actions; // outlives the units
        FlightScene scene;
        VHComplexUnit* const unit = scene.Make(c.unitType, 60.5f, 60.5f, 4.0f);
        actions.Set(unit, c.action);
        unit->mPhysicsOrder = c.direction;
        unit->mPhysicsAction = kVHMovePhasePath;
        float largest = 0.0f;
        for (long tick = 0; tick < 30; ++tick) {
            FlightScene::Model(unit)->Step(unit);
            largest = std::max(largest, std::fabs(unit->mAngularVelocity.mYaw));
        }
        EXPECT_FLOAT_EQ(unit->mAngularVelocity.mYaw, c.rate);
        EXPECT_LE(largest, std::fabs(c.rate));
        // It circles: the stored heading went round and the height is held.
        EXPECT_NEAR(FlightScene::Position(unit).z, 4.0f, 1e-4f);
    }
}

struct AttitudeCase
{
    const char* name;
    long action;
    float pitch;
    float shownPitch;
    float yawRate;
    float shownRoll;
};

TEST(VHPMAirplaneTest, TheShownAttitudeNosesUpOnFinalApproachAndRollsBeyondADeadBand)
{
    // Turn rate 1.5, maximum roll 0.5: a tenth of the turn rate shows no roll, the full rate the
    // full roll.
    const AttitudeCase cases[] = {
        {"level, straight", -1, 0.0f, 0.0f, 0.0f, 0.0f},
        {"a dive outside the approach shows as it is", -1, -0.5f, -0.5f, 0.1f, 0.0f},
        {"descending on final approach: nose up", 1012, -0.1f, 0.1f, 0.15f, 0.0f},
        {"a steep descent shows 15 degrees", 1013, -0.5f, 0.2617994f, 1.5f, 0.5f},
        {"a climb on final approach shows as it is", 1012, 0.2f, 0.2f, -0.75f, -0.2222222f},
    };
    Actions actions; // outlives the units
    FlightScene scene;
    VHComplexUnit* const unit = scene.Make(kFixtureSortiePlane, 60.5f, 60.5f, 4.0f);
    VHPMAirplane* const model = static_cast<VHPMAirplane*>(FlightScene::Model(unit));
    for (const AttitudeCase& c : cases) {
        SCOPED_TRACE(c.name);
        actions.Set(unit, c.action);
        EXPECT_FLOAT_EQ(model->ComputePitch(unit, c.pitch), c.shownPitch);
        EXPECT_NEAR(model->ComputeRoll(unit, c.yawRate), c.shownRoll, 1e-6f);
        // The classes' roll of a dying airplane is the same rule.
        EXPECT_EQ(VHComputeAirplaneRoll(unit, c.yawRate), model->ComputeRoll(unit, c.yawRate));
    }
}

struct SpeedModeCase
{
    const char* name;
    long unitType;
    long action;
    long waypoints;
    float speed;
    float carrierSpeed;
    float distance;
    long mode;
};

TEST(VHPMAirplaneTest, OnApproachAPlaneBrakesAboveThreeQuartersOfItsSpeedPlusItsCarriers)
{
    // The airplane: velocity 8, approach limit 6 and 6 waypoints; the carrier plane: velocity 6,
    // limit 4.5 plus its carrier's speed, and 3 waypoints; the bird: velocity 4, no waypoint limit.
    const SpeedModeCase cases[] = {
        {"approach, too fast", kFixtureSortiePlane, 1012, 2, 7.0f, 0.0f, 20.0f, 4},
        {"approach, slow enough", kFixtureSortiePlane, 1013, 2, 5.0f, 0.0f, 20.0f, 3},
        {"approach, path still long", kFixtureSortiePlane, 1015, 7, 7.0f, 0.0f, 20.0f, 3},
        {"carrier approach, too fast", kFixtureDeckPlane, 1014, 3, 5.0f, 0.0f, 20.0f, 4},
        {"carrier approach, carrier under way", kFixtureDeckPlane, 1014, 3, 5.0f, 2.0f, 20.0f, 3},
        {"carrier approach, path still long", kFixtureDeckPlane, 1014, 4, 5.0f, 0.0f, 20.0f, 3},
        {"taxiing on land: the base rule brakes short of the end", kFixtureSortiePlane, 1002, 1,
         7.0f, 0.0f, 0.5f, 4},
        {"taxiing on a carrier: full speed", kFixtureDeckPlane, 1002, 1, 5.0f, 0.0f, 0.5f, 3},
        {"flying: full speed", kFixtureSortiePlane, -1, 1, 8.0f, 0.0f, 0.5f, 3},
        {"bird without an action", kFixtureGull, -1, 1, 4.0f, 0.0f, 0.5f, 3},
        {"bird on approach, any path", kFixtureGull, 1012, 9, 3.5f, 0.0f, 20.0f, 4},
    };
    for (const SpeedModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Actions actions; // outlives the units
        FlightScene scene;
        VHComplexUnit* const carrier = scene.Make(kFixtureCarrier, 50.5f, 60.5f, 0.0f);
        carrier->mVelocity = c.carrierSpeed;
        VHComplexUnit* const plane = scene.Make(c.unitType, 60.5f, 60.5f, 4.0f);
        plane->SetHomeBase(carrier);
        actions.Set(plane, c.action);
        for (long i = 0; i < c.waypoints; ++i)
            plane->AddWaypoint(GE3DPoint(60.5f, 62.5f + 2.0f * static_cast<float>(i), 4.0f), true);
        plane->mVelocity = c.speed;
        EXPECT_EQ(FlightScene::Model(plane)->SpeedMode(plane, c.distance, 0.0f), c.mode);
    }
}

struct ScaleCase
{
    const char* name;
    long unitType;
    float z;
    float scale;
};

TEST(VHPMAirplaneTest, CarrierAircraftGrowFromHalfScaleOnTheDeckToFullAtCruiseAltitude)
{
    // The carrier plane: scale 2, cruise altitude 5.
    const ScaleCase cases[] = {
        {"at cruise altitude", kFixtureDeckPlane, 5.0f, 2.0f},
        {"half way up", kFixtureDeckPlane, 2.5f, 1.5f},
        {"on the deck", kFixtureDeckPlane, 0.0f, 1.0f},
        {"below the surface", kFixtureDeckPlane, -1.0f, 1.0f},
        {"a land-based plane keeps its scale", kFixtureSortiePlane, 1.0f, 0.75f},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        FlightScene scene;
        VHComplexUnit* const unit = scene.Make(c.unitType, 60.5f, 60.5f, c.z);
        unit->mPhysicalModel.mScale = 0.75f;
        unit->mPhysicsAction = kVHMovePhaseHalt;
        FlightScene::Model(unit)->Step(unit);
        EXPECT_FLOAT_EQ(unit->mPhysicalModel.mScale, c.scale);
    }
}

TEST(VHPMAirplaneTest, OnFinalApproachAPlaneStaysAboveTheTerrainAndShowsItsNoseUp)
{
    Actions actions; // outlives the units
    FlightScene scene;
    // A ridge of height 3 across the approach.
    for (long y = 62; y < 70; ++y) {
        for (long x = 57; x < 64; ++x)
            scene.SetHeight(x, y, 3.0f);
    }
    VHComplexUnit* const plane = scene.Make(kFixtureSortiePlane, 60.5f, 56.5f, 4.0f);
    actions.Set(plane, 1012);
    plane->mVelocity = 4.0f;
    plane->mCruiseAltitude = 0.0f; // the approach aims at the ground, below the ridge's top
    plane->AddWaypoint(GE3DPoint(60.5f, 75.5f, 0.0f), true);
    plane->mPhysicsAction = kVHMovePhasePath;
    const VHMap& map = *scene.mWorld.mWorld.GetMap();
    bool descended = false;
    for (long tick = 0; tick < 40; ++tick) {
        FlightScene::Model(plane)->Step(plane);
        const GE3DPoint at = FlightScene::Position(plane);
        if (scene.Tile(static_cast<long>(at.x), static_cast<long>(at.y)) != nullptr) {
            EXPECT_GE(at.z, map.mTerrainMesh.GetMeshZ(at.x, at.y)) << tick;
        }
        if (plane->mYawPitchRoll.mPitch < 0.0f) {
            descended = true;
            EXPECT_GE(ShownPitch(plane), 0.0f) << tick;
            EXPECT_LE(ShownPitch(plane), 0.2617994f + 1e-5f) << tick;
        }
    }
    EXPECT_TRUE(descended);
}

TEST(VHPMAirplaneTest, APlaneOnTheDeckRidesWithItsCarrierUntilItLeavesTheDeck)
{
    Actions actions; // outlives the units
    FlightScene scene;
    VHComplexUnit* const carrier = scene.Make(kFixtureCarrier, 50.5f, 60.5f, 0.0f);
    // The plane starts two tiles short of its deck point: riding the deck puts it on the deck,
    // never behind it.
    VHComplexUnit* const plane = scene.Make(kFixtureDeckPlane, 50.5f, 58.5f, 1.0f);
    plane->SetHomeBase(carrier);
    plane->mSpareFlag = true; // on the deck
    plane->mPhysicsOrder = kVHFlightStraight;
    actions.Set(plane, 1002);
    plane->mUnitClass->RouteDockWaypoint(plane);
    plane->mCruiseAltitude = 1.0f;
    plane->mPhysicsAction = kVHMovePhasePath;
    VHPMModel* const model = FlightScene::Model(plane);
    for (long tick = 0; tick < 10; ++tick) {
        const GE3DPoint at = FlightScene::Position(carrier);
        carrier->SetLocation(GE3DPoint(at.x + 0.3f, at.y + 0.1f, 0.0f), true);
        model->Step(plane);
        const GE3DPoint deck = VHUCAirplane::GetCarrierPoint(carrier, 2);
        const GE3DPoint on = FlightScene::Position(plane);
        EXPECT_FLOAT_EQ(on.x, deck.x) << tick;
        EXPECT_FLOAT_EQ(on.y, deck.y) << tick;
        EXPECT_FLOAT_EQ(on.z, deck.z) << tick;
    }
    // Off the deck the carrier sails away from it.
    plane->mSpareFlag = false;
    for (long tick = 0; tick < 5; ++tick) {
        const GE3DPoint at = FlightScene::Position(carrier);
        carrier->SetLocation(GE3DPoint(at.x + 0.3f, at.y, 0.0f), true);
        model->Step(plane);
    }
    EXPECT_LT(FlightScene::Position(plane).x, FlightScene::Position(carrier).x - 1.0f);
}

struct CrashCase
{
    const char* name;
    float tileHeight;
    long placed;
    long attached;
};

TEST(VHPMAirplaneTest, ACrashingPlaneFallsInPlaceAtTheMapsEdgeAndStopsBelowTheTileHeight)
{
    // The plane dives toward the edge of the map's diamond: it keeps its x and y there and falls.
    const CrashCase cases[] = {
        {"over land: the ground crash on the wreck once", 0.5f, 0, 1},
        {"over water: one splash on the surface", -1.0f, 1, 0},
    };
    for (const CrashCase& c : cases) {
        SCOPED_TRACE(c.name);
        FlightScene scene;
        long edge = 64;
        while (scene.Tile(edge + 1, 64) != nullptr)
            ++edge;
        for (long x = edge - 6; x <= edge; ++x)
            scene.SetHeight(x, 64, c.tileHeight);
        // Yaw -π/2 faces +x.
        VHComplexUnit* const plane = scene.Make(
            kFixtureSortiePlane, static_cast<float>(edge) - 1.5f, 64.5f, 2.0f, -kUMHalfPi);
        plane->mVelocity = 8.0f;
        plane->mPhysicsAction = kVHMovePhaseDeath;
        long ticks = 0;
        for (; ticks < 200 && (plane->mVelocity != 0.0f || ticks == 0); ++ticks) {
            FlightScene::Model(plane)->Step(plane);
            const GE3DPoint at = FlightScene::Position(plane);
            ASSERT_NE(scene.Tile(static_cast<long>(std::floor(at.x)),
                                 static_cast<long>(std::floor(at.y))),
                      nullptr)
                << ticks;
        }
        EXPECT_EQ(plane->mVelocity, 0.0f);
        EXPECT_LT(FlightScene::Position(plane).z, c.tileHeight);
        EXPECT_EQ(static_cast<long>(std::floor(FlightScene::Position(plane).x)), edge);
        EXPECT_EQ(static_cast<long>(scene.mPresentation.mPlaced.size()), c.placed);
        EXPECT_EQ(static_cast<long>(scene.mPresentation.mEffects.size()), c.attached);
        for (const auto& placed : scene.mPresentation.mPlaced)
            EXPECT_EQ(placed.first.z, 0.0f);
        // The wreck keeps falling in place and strikes no second time.
        for (long more = 0; more < 5; ++more)
            FlightScene::Model(plane)->Step(plane);
        EXPECT_EQ(static_cast<long>(scene.mPresentation.mPlaced.size()), c.placed);
        EXPECT_EQ(static_cast<long>(scene.mPresentation.mEffects.size()), c.attached);
    }
}

} // namespace
