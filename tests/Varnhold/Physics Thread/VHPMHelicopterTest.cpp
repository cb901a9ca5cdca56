// The helicopter model: the hovering bob, the shown attitude of classes that neither pitch nor
// roll, and the crash over water and land.
#include <gtest/gtest.h>

#include <cmath>

#include "UMFastMath.h"
#include "VHPMHelicopter.h"
#include "VHPMTestSupport.h"

namespace {

using namespace VHPMTest;
using namespace VHDbDataRoot;

// The rotor's bob height is 0.2.
constexpr float kBob = 0.2f;

// Works on the model alone: Step is called directly, so no scene tick or other unit changes the
// height.
TEST(VHPMHelicopterTest, AHelicopterAtRestBobsBetweenItsHeightAndTheBobHeightBelowIt)
{
    FlightScene scene;
    VHComplexUnit* const rotor = scene.Make(kFixtureRotor, 60.5f, 60.5f, 3.0f);
    VHPMHelicopter* const model = static_cast<VHPMHelicopter*>(FlightScene::Model(rotor));
    // It arrives at rest with its bob applied.
    model->ApplyBob(rotor);
    rotor->mPhysicsAction = kVHMovePhaseIdle;
    // Each extreme starts at the opposite end of the range, so the first sample already replaces
    // it or equals it.
    float lowest = 3.0f;
    float highest = 0.0f;
    // Four seconds: one period of the bob.
    for (long tick = 0; tick < 40; ++tick) {
        FlightScene::Model(rotor)->Step(rotor);
        const float z = FlightScene::Position(rotor).z;
        lowest = std::min(lowest, z);
        highest = std::max(highest, z);
        EXPECT_GE(z, 3.0f - kBob - 1e-5f) << tick;
        EXPECT_LE(z, 3.0f + 1e-5f) << tick;
    }
    // The 40 samples need not hit the extremes exactly. The nearest is at most half a phase step
    // (0.079 rad) off, which costs about 0.0003 of height, inside the 1e-3 allowed.
    EXPECT_NEAR(lowest, 3.0f - kBob, 1e-3f);
    EXPECT_NEAR(highest, 3.0f, 1e-3f);
    // Taking the bob away and putting it back moves it on by one tick's step of the phase.
    const float phase = rotor->mBobPhase;
    model->RemoveBob(rotor);
    EXPECT_NEAR(FlightScene::Position(rotor).z, 3.0f, 1e-5f);
    model->ApplyBob(rotor);
    // One tick adds 100 * 0.0015707965 = 0.157 rad, a fortieth of a circle. A phase that passes pi
    // wraps down by two pi.
    const float next = static_cast<float>(phase + 100.0 * 0.0015707965);
    EXPECT_NEAR(rotor->mBobPhase, next > kUMPi ? next - kUMTwoPi : next, 1e-6);
    // cos(pi/2 - phase) is sin(phase), so the depth runs from 0 at phase -pi/2 through 0.1 at
    // phase 0 to the full 0.2 at pi/2.
    const double depth = (UMCos(kUMHalfPi - rotor->mBobPhase) + 1.0) * 0.5 * kBob;
    EXPECT_NEAR(FlightScene::Position(rotor).z, 3.0f - depth, 1e-5);
}

struct AttitudeCase
{
    const char* name;
    bool pitches;
    bool rolls;
};

TEST(VHPMHelicopterTest, AClassThatNeitherPitchesNorRollsShowsNeitherInFlight)
{
    const AttitudeCase cases[] = {
        {"pitches and rolls", true, true},
        {"neither", false, false},
    };
    for (const AttitudeCase& c : cases) {
        SCOPED_TRACE(c.name);
        FlightScene scene;
        VHUnitClass* const rotorClass = FixtureClasses::Get(kFixtureRotor);
        // These flags sit on the class object, not on the unit, so they are set before the unit is
        // made and put back at the end of the pass.
        rotorClass->mPitchesWithTerrain = c.pitches;
        rotorClass->mRollsWithTerrain = c.rolls;
        VHComplexUnit* const rotor = scene.Make(kFixtureRotor, 60.5f, 60.5f, 1.0f);
        rotor->mCruiseAltitude = 4.0f;
        // The waypoint's own height is 0, so the climb checked below has to come from the cruise
        // altitude.
        rotor->AddWaypoint(GE3DPoint(66.5f, 68.5f, 0.0f), true);
        rotor->mPhysicsAction = kVHMovePhasePath;
        float shownPitch = 0.0f;
        float shownRoll = 0.0f;
        float storedPitch = 0.0f;
        for (long tick = 0; tick < 20; ++tick) {
            FlightScene::Model(rotor)->Step(rotor);
            const GETransformation& t = rotor->mPhysicalModel.mTransformation;
            // In the third row the x and y entries are zero for an upright unit whatever its yaw,
            // so they show tilt alone.
            shownPitch = std::max(shownPitch, std::fabs(t.m[2][1]));
            shownRoll = std::max(shownRoll, std::fabs(t.m[2][0]));
            storedPitch = std::max(storedPitch, std::fabs(rotor->mYawPitchRoll.mPitch));
        }
        // It climbed toward its cruise height, turning.
        EXPECT_GT(storedPitch, 0.05f);
        EXPECT_GT(FlightScene::Position(rotor).z, 2.0f);
        if (c.pitches) {
            EXPECT_GT(shownPitch, 0.01f);
            EXPECT_GT(shownRoll, 0.01f);
        } else {
            EXPECT_LT(shownPitch, 1e-6f);
            EXPECT_LT(shownRoll, 1e-6f);
        }
        // A failed EXPECT does not leave the loop, so this is reached even then.
        rotorClass->mPitchesWithTerrain = true;
        rotorClass->mRollsWithTerrain = true;
    }
}

struct CrashCase
{
    const char* name;
    // Negative heights lie under the water surface at 0.
    float tileHeight;
    long placed;
    long attached;
};

TEST(VHPMHelicopterTest, ADestroyedHelicopterSplashesOnceOverWaterAndCrashesOnceOnLand)
{
    const CrashCase cases[] = {
        {"over water", -2.0f, 1, 0},
        {"over land", 0.5f, 0, 1},
    };
    for (const CrashCase& c : cases) {
        SCOPED_TRACE(c.name);
        FlightScene scene;
        for (long y = 55; y < 75; ++y) {
            for (long x = 55; x < 75; ++x)
                scene.SetHeight(x, y, c.tileHeight);
        }
        VHComplexUnit* const rotor = scene.Make(kFixtureRotor, 64.5f, 64.5f, 2.0f);
        // Speed and spin at the start give the later check for zero velocity something to prove.
        rotor->mVelocity = 2.0f;
        rotor->mAngularVelocity.mYaw = 1.0f;
        rotor->mPhysicsAction = kVHMovePhaseDeath;
        long ticks = 0;
        // The limit of 300 ends the loop if the unit never sinks below the tile height.
        for (; ticks < 300 && FlightScene::Position(rotor).z >= c.tileHeight; ++ticks)
            FlightScene::Model(rotor)->Step(rotor);
        EXPECT_LT(ticks, 300);
        EXPECT_EQ(rotor->mVelocity, 0.0f);
        // Steps after the crash must not add a second splash or crash effect; the counts below are
        // exact.
        for (long more = 0; more < 10; ++more)
            FlightScene::Model(rotor)->Step(rotor);
        EXPECT_EQ(static_cast<long>(scene.mPresentation.mPlaced.size()), c.placed);
        EXPECT_EQ(static_cast<long>(scene.mPresentation.mEffects.size()), c.attached);
        // The splash belongs on the surface, not on the bed at -2. Over land the list is empty and
        // nothing is checked here.
        for (const auto& placed : scene.mPresentation.mPlaced)
            EXPECT_EQ(placed.first.z, 0.0f);
    }
}

} // namespace
