// Scripted scenes of the flying and falling models, each run twice with the per-tick checksums of
// every unit's motion and the final out-of-synch dumps compared: a sortie from an airport (take-off, attack run, return and final
// approach), a carrier launch, a helicopter transport that hovers and is shot down, a circling
// bird, shells, a homing rocket and a collapsing keep. A committed digest of the checksums guards
// the order and precision of the float steps.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <memory>
#include <vector>

#include "UMFastMath.h"
#include "VHPMTestSupport.h"
#include "VHUCAirplane.h"
#include "VHUGAttackUnit.h"
#include "VHUnitAction.h"

namespace {

using namespace VHPMTest;
using namespace VHDbDataRoot;

uint32_t Bits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Every float of the units' motion, by bit pattern, in the units' order.
unsigned long MotionDigest(const std::vector<VHComplexUnit*>& units)
{
    unsigned long sum = 2166136261ul;
    const auto fold = [&sum](float value) { sum = (sum ^ Bits(value)) * 16777619ul; };
    for (const VHComplexUnit* const unit : units) {
        const GETransformation& t = unit->mPhysicalModel.mTransformation;
        for (long row = 0; row < 3; ++row) {
            for (long column = 0; column < 4; ++column)
                fold(t.m[row][column]);
        }
        fold(unit->mYawPitchRoll.mYaw);
        fold(unit->mYawPitchRoll.mPitch);
        fold(unit->mYawPitchRoll.mRoll);
        fold(unit->mAngularVelocity.mYaw);
        fold(unit->mAngularVelocity.mPitch);
        fold(unit->mAngularVelocity.mRoll);
        fold(unit->mAngularAcceleration.mRoll);
        fold(unit->mVelocity);
        fold(unit->mBobPhase);
        fold(unit->mPhysicalModel.mScale);
    }
    return sum;
}

class Scene
{
public:
    Scene()
    {
        // Water west of the carrier's course, a hill under the return leg.
        for (long y = 44; y < 60; ++y) {
            for (long x = 66; x < 82; ++x)
                mFlight.SetHeight(x, y, -2.0f);
        }
        for (long y = 55; y < 60; ++y) {
            for (long x = 48; x < 53; ++x)
                mFlight.SetHeight(x, y, 1.5f);
        }
        mKeep = mFlight.Make(kFixtureKeep, 62.5f, 80.5f, 0.0f);
        mAirport = mFlight.Make(kFixtureAirport, 50.5f, 50.5f, 0.0f);
        mPlane = mFlight.Make(kFixtureSortiePlane, 50.5f, 51.5f, 0.0f);
        mPlane->SetHomeBase(mAirport);
        mPlane->mPhysicsOrder = kVHFlightStraight;
        mPlane->mCruiseAltitude = 6.0f;
        mPlane->AddWaypoint(GE3DPoint(50.5f, 60.5f, 6.0f), true);
        mPlane->AddWaypoint(GE3DPoint(55.5f, 72.5f, 6.0f), true);
        mPlane->mPhysicsAction = kVHMovePhasePath;
        mCarrier = mFlight.Make(kFixtureCarrier, 68.5f, 50.5f, 0.0f);
        mDeckPlane = mFlight.Make(kFixtureDeckPlane, 68.5f, 50.5f, 1.0f);
        mDeckPlane->SetHomeBase(mCarrier);
        mDeckPlane->mSpareFlag = true;
        mDeckPlane->mPhysicsOrder = kVHFlightStraight;
        SetAction(mDeckPlane, 1002);
        mDeckPlane->mUnitClass->RouteDockWaypoint(mDeckPlane);
        mDeckPlane->mPhysicsAction = kVHMovePhasePath;
        mRotor = mFlight.Make(kFixtureRotor, 40.5f, 70.5f, 0.5f);
        mRotor->mCruiseAltitude = 3.0f;
        mRotor->AddWaypoint(GE3DPoint(46.5f, 76.5f, 3.0f), true);
        mRotor->AddWaypoint(GE3DPoint(52.5f, 76.5f, 3.0f), true);
        mRotor->mPhysicsAction = kVHMovePhasePath;
        mGull = mFlight.Make(kFixtureGull, 70.5f, 70.5f, 4.0f, 1.0f);
        mGull->mPhysicsOrder = kVHFlightTurnRight;
        mGull->mPhysicsAction = kVHMovePhasePath;
        const float yaws[3] = {0.3f, -0.8f, 2.2f};
        for (long i = 0; i < 3; ++i) {
            VHComplexUnit* const shell = mFlight.Make(kFixtureShell, 60.5f, 60.5f, 1.0f, yaws[i]);
            shell->GetUpgrade()->mLaunchSpeed = 7.0f;
            shell->mYawPitchRoll = GEOrientation(yaws[i], 0.35f * static_cast<float>(i + 1), 0.0f);
            shell->mProjectileStart = GE3DPoint(60.5f, 60.5f, 1.0f);
            shell->mFlightTime = 0;
            shell->mPhysicsAction = kVHMovePhasePath;
            mShells.push_back(shell);
        }
        mRocket = mFlight.Make(kFixtureRocket, 58.5f, 62.5f, 1.0f, 1.2f);
        mRocket->SetGoal(new VHUGAttackUnit(mRocket, mKeep, false, false), false, 0);
        mRocket->RefreshGoals();
        mRocket->RefreshActiveGoal();
        mRocket->mFlightTime = 500;
        mRocket->mPhysicsAction = kVHMovePhasePath;
    }
    ~Scene()
    {
        for (VHComplexUnit* const unit : mFlight.mUnits)
            unit->mAction = nullptr;
    }

    void SetAction(VHComplexUnit* unit, long id)
    {
        mActions.push_back(std::make_unique<VHUnitAction>(id));
        unit->mAction = mActions.back().get();
    }

    // The unit classes' part of the scene, before the models step.
    void Script(long tick)
    {
        if (tick == 30) {
            // The attack run on the keep.
            mPlane->SetGoal(new VHUGAttackUnit(mPlane, mKeep, false, false), false, 0);
            mPlane->RefreshGoals();
            mPlane->mPhysicsAction = kVHMovePhaseFace;
        } else if (tick == 45) {
            // Home: back over the hill, then the final approach onto the runway.
            mPlane->ClearGoals(0);
            mPlane->RefreshGoals();
            mPlane->DropPath();
            mPlane->AddWaypoint(GE3DPoint(50.5f, 66.5f, 4.0f), true);
            mPlane->AddWaypoint(GE3DPoint(50.5f, 51.5f, 0.0f), true);
            mPlane->mPhysicsAction = kVHMovePhasePath;
        } else if (tick == 60) {
            SetAction(mPlane, 1012);
            mPlane->mCruiseAltitude = 0.0f;
        }
        if (tick == 15) {
            // The carrier plane leaves the deck.
            mDeckPlane->mSpareFlag = false;
            mDeckPlane->mAction = nullptr;
            mDeckPlane->DropPath();
            mDeckPlane->AddWaypoint(GE3DPoint(80.5f, 66.5f, 5.0f), true);
            mDeckPlane->mCruiseAltitude = 5.0f;
            mDeckPlane->mPhysicsAction = kVHMovePhasePath;
        }
        const GE3DPoint carrier = FlightScene::Position(mCarrier);
        mCarrier->SetLocation(GE3DPoint(carrier.x + 0.05f, carrier.y + 0.02f, 0.0f), true);
        if (tick == 40)
            mKeep->mPhysicsAction = kVHMovePhaseDeath;
        if (tick == 90)
            mRotor->mPhysicsAction = kVHMovePhaseDeath;
        for (VHComplexUnit* const shell : mShells) {
            if (FlightScene::Position(shell).z < -1.0f)
                shell->mPhysicsAction = kVHMovePhaseNone;
        }
    }
    // The classes' clocks after the models stepped.
    void Clocks()
    {
        for (VHComplexUnit* const shell : mShells)
            shell->mFlightTime += 100;
        mRocket->mFlightTime = mRocket->mFlightTime > 100 ? mRocket->mFlightTime - 100 : 0;
    }

    unsigned long Run(std::vector<unsigned long>& checksums)
    {
        unsigned long digest = 2166136261ul;
        for (long tick = 0; tick < 170; ++tick) {
            Script(tick);
            mFlight.Tick();
            Clocks();
            checksums.push_back(MotionDigest(mFlight.mUnits));
            digest = (digest ^ checksums.back()) * 16777619ul;
        }
        return digest;
    }

    // The units' blocks of the out-of-synch dump.
    std::string Dump() const
    {
        std::FILE* const file = std::tmpfile();
        if (file == nullptr)
            return std::string();
        for (VHComplexUnit* const unit : mFlight.mUnits)
            unit->OutOfSynchDump(file, 0xFFFFFFFFul);
        std::string text(static_cast<size_t>(std::ftell(file)), '\0');
        std::rewind(file);
        const size_t read = std::fread(text.data(), 1, text.size(), file);
        std::fclose(file);
        text.resize(read);
        return text;
    }

    std::vector<std::unique_ptr<VHUnitAction>> mActions;
    FlightScene mFlight;
    VHComplexUnit* mKeep = nullptr;
    VHComplexUnit* mAirport = nullptr;
    VHComplexUnit* mPlane = nullptr;
    VHComplexUnit* mCarrier = nullptr;
    VHComplexUnit* mDeckPlane = nullptr;
    VHComplexUnit* mRotor = nullptr;
    VHComplexUnit* mGull = nullptr;
    VHComplexUnit* mRocket = nullptr;
    std::vector<VHComplexUnit*> mShells;
};

// The digest of the scene's per-tick checksums: it changes when the order of the float steps or
// their precision changes.
constexpr unsigned long kSceneDigest = 14543836393423365449ul;

TEST(VHPMFlightSceneTest, TwoRunsOfTheSceneAgreeTickByTickInTheirDumpsAndMatchTheDigest)
{
    std::vector<unsigned long> first;
    std::vector<unsigned long> second;
    unsigned long digest = 0;
    std::string dump;
    {
        Scene scene;
        digest = scene.Run(first);
        dump = scene.Dump();
        // The scene did what it scripts: the plane flew its sortie and came down on the runway,
        // the carrier plane left its deck and climbed, the helicopter went down, the keep sank.
        const GE3DPoint plane = FlightScene::Position(scene.mPlane);
        EXPECT_LT(plane.z, 1.0f);
        EXPECT_NEAR(plane.x, 50.5f, 2.0f);
        EXPECT_GT(FlightScene::Position(scene.mDeckPlane).z, 3.0f);
        EXPECT_LT(FlightScene::Position(scene.mRotor).z, 1.0f);
        EXPECT_LT(FlightScene::Position(scene.mKeep).z, -0.5f);
    }
    {
        Scene scene;
        EXPECT_EQ(scene.Run(second), digest);
        EXPECT_FALSE(dump.empty());
        EXPECT_EQ(scene.Dump(), dump);
    }
    EXPECT_EQ(first, second);
    EXPECT_EQ(digest, kSceneDigest);
}

} // namespace
