// Scripted scenes of the flying and falling models, each run twice with the per-tick checksums of
// every unit's motion and the final out-of-synch dumps compared: a sortie from an airport (take-off, attack run, return and final
// approach), a carrier launch, a helicopter transport that hovers and is shot down, a circling
// bird, shells, a homing rocket and a collapsing keep; and a sortie of two planes whose take-offs
// and landings go through their player's air traffic control. Committed digests of the checksums
// guard the order and precision of the float steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <cstring>
#include <string>
#include <memory>
#include <vector>

#include "UMFastMath.h"
#include "VHAirTrafficControl.h"
#include "VHPhysicsSimulationHost.h"
#include "VHPlayer.h"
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
    std::string Dump() const { return UnitDump(mFlight.mUnits); }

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

// A sortie of two planes through their player's air traffic control (the real control behind the
// simulation's seam): both ask to take off, the first is cleared and the second waits behind it
// until the first has climbed away; each flies out, makes an attack run on the keep, comes back
// to a holding point, asks to land, and starts its final approach only once the control clears
// it; a plane that has come down on the runway and stands idle leaves the landing queue. The
// script plays the unit AI's part (goals, waypoints, phases, actions); the queues and clearances
// are the control's.
class Sortie
{
public:
    enum Stage
    {
        kParked,
        kWaiting,
        kOutbound,
        kAttacking,
        kHolding,
        kApproach,
        kLanded
    };
    struct Plane
    {
        VHComplexUnit* mUnit = nullptr;
        Stage mStage = kParked;
        long mSince = 0;
        long mClearedAt = -1;
        long mLandedAt = -1;
    };

    Sortie() : mHost(mFlight.mTiming.mPhysics)
    {
        VHSetSimulationHost(&mHost);
        FixtureClasses::Get(kFixtureAirport)->mTransportCapacity = 10;
        mKeep = mFlight.Make(kFixtureKeep, 58.5f, 76.5f, 0.0f);
        mAirport = mFlight.Make(kFixtureAirport, 50.5f, 50.5f, 0.0f);
        VHSimulation().AddAirport(mAirport, 1);
        const float xs[2] = {50.5f, 51.5f};
        for (long i = 0; i < 2; ++i) {
            VHComplexUnit* const unit = mFlight.Make(kFixtureSortiePlane, xs[i], 51.5f, 0.0f);
            unit->SetHomeBase(mAirport);
            unit->mPhysicsOrder = kVHFlightStraight;
            unit->mCruiseAltitude = 6.0f;
            unit->mPhysicsAction = kVHMovePhaseNone;
            VHSimulation().AddCargoWeight(unit, 1);
            mPlanes[i].mUnit = unit;
        }
    }
    ~Sortie()
    {
        for (VHComplexUnit* const unit : mFlight.mUnits)
            unit->mAction = nullptr;
        VHSetSimulationHost(&mFlight.mSimulation);
    }
    Sortie(const Sortie&) = delete;
    Sortie& operator=(const Sortie&) = delete;

    VHPlayer* Owner() const { return mFlight.mWorld.mPlayers[1]; }
    VHAirTrafficControl& Control() const { return *VHGetAirTrafficControl(Owner(), 1, true); }
    void SetAction(VHComplexUnit* unit, long id)
    {
        mActions.push_back(std::make_unique<VHUnitAction>(id));
        unit->mAction = mActions.back().get();
    }
    static void Fly(VHComplexUnit* unit, std::initializer_list<GE3DPoint> points)
    {
        unit->DropPath();
        for (const GE3DPoint& point : points)
            unit->AddWaypoint(point, true);
        unit->mPhysicsAction = kVHMovePhasePath;
    }

    // The unit AI's part for one plane, before the models step.
    void Script(Plane& plane, long tick)
    {
        VHComplexUnit* const unit = plane.mUnit;
        switch (plane.mStage) {
        case kParked:
            EXPECT_EQ(VHSimulation().QueueRequest(mAirport, unit, 0), keseOK);
            plane.mStage = kWaiting;
            break;
        case kWaiting:
            if (!unit->mClearanceGranted)
                break;
            plane.mClearedAt = tick;
            Fly(unit, {GE3DPoint(50.5f, 60.5f, 6.0f), GE3DPoint(54.5f, 70.5f, 6.0f)});
            plane.mStage = kOutbound;
            break;
        case kOutbound:
            if (!unit->mWaypoints.empty())
                break;
            unit->SetGoal(new VHUGAttackUnit(unit, mKeep, false, false), false, 0);
            unit->RefreshGoals();
            unit->mPhysicsAction = kVHMovePhaseFace;
            plane.mStage = kAttacking;
            plane.mSince = tick;
            break;
        case kAttacking:
            if (tick - plane.mSince < 15)
                break;
            unit->ClearGoals(0);
            unit->RefreshGoals();
            Fly(unit, {GE3DPoint(50.5f, 66.5f, 4.0f)});
            EXPECT_EQ(VHSimulation().QueueRequest(mAirport, unit, 1), keseOK);
            // Queued, but not cleared before the control's next pass.
            EXPECT_FALSE(unit->mClearanceGranted);
            EXPECT_GE(VHSimulation().GetQueuePosition(unit, true), 0);
            plane.mStage = kHolding;
            break;
        case kHolding:
            if (!unit->mClearanceGranted || !unit->mWaypoints.empty())
                break;
            // Cleared to land: the final approach onto the runway.
            Fly(unit, {GE3DPoint(plane.mUnit == mPlanes[0].mUnit ? 50.5f : 51.5f, 51.5f, 0.0f)});
            SetAction(unit, 1012);
            unit->mCruiseAltitude = 0.0f;
            plane.mStage = kApproach;
            break;
        case kApproach:
            if (!unit->mWaypoints.empty() || FlightScene::Position(unit).z > 0.5f)
                break;
            unit->mPhysicsAction = kVHMovePhaseHalt;
            SetAction(unit, 5000);
            plane.mStage = kLanded;
            plane.mLandedAt = tick;
            break;
        case kLanded: break;
        }
    }

    unsigned long Run(std::vector<unsigned long>& checksums, long ticks)
    {
        unsigned long digest = 2166136261ul;
        VHPhysics& physics = mFlight.mTiming.mPhysics;
        for (long tick = 0; tick < ticks; ++tick) {
            for (Plane& plane : mPlanes)
                Script(plane, tick);
            mFlight.Tick();
            VHSimulation().UpdateAirTrafficControls(Owner());
            Observe(tick);
            checksums.push_back(MotionDigest(mFlight.mUnits));
            checksums.push_back(static_cast<unsigned long>(
                physics.GetOutOfSynchChecksum(false, kVHChecksumAirTraffic)));
            mControlSums.push_back(Control().GetChecksum());
            if (tick % 10 == 0)
                mTrafficDump += Written([this](std::FILE* file) { Control().Dump(file); });
            digest = (digest ^ checksums[checksums.size() - 2]) * 16777619ul;
            digest = (digest ^ checksums.back()) * 16777619ul;
        }
        return digest;
    }

    // What the control shows after its pass: the second plane is held on the ground while the
    // first is still in the take-off queue.
    void Observe(long tick)
    {
        const long firstPlace = VHSimulation().GetQueuePosition(mPlanes[0].mUnit, false);
        const long secondPlace = VHSimulation().GetQueuePosition(mPlanes[1].mUnit, false);
        if (firstPlace == 0 && secondPlace == 1) {
            ++mTicksBehind;
            EXPECT_FALSE(mPlanes[1].mUnit->mClearanceGranted) << tick;
            EXPECT_EQ(FlightScene::Position(mPlanes[1].mUnit).z, 0.0f) << tick;
        }
        if (mPlanes[1].mUnit->mClearanceGranted && mPlanes[1].mStage == kWaiting)
            mFirstHeightAtSecondClearance = FlightScene::Position(mPlanes[0].mUnit).z;
        if (Control().GetAirportEntries()[0].mLanding.size() == 2)
            mBothQueuedToLand = true;
    }

    std::string Dump()
    {
        VHPhysics& physics = mFlight.mTiming.mPhysics;
        return mTrafficDump + UnitDump(mFlight.mUnits) + Written([&physics](std::FILE* file) {
                   physics.WriteOutOfSynchDump(file, kVHChecksumAirTraffic, 0);
               });
    }

    std::vector<std::unique_ptr<VHUnitAction>> mActions;
    FlightScene mFlight;
    VHPhysicsSimulationHost mHost;
    VHComplexUnit* mKeep = nullptr;
    VHComplexUnit* mAirport = nullptr;
    Plane mPlanes[2];
    std::vector<long> mControlSums;
    std::string mTrafficDump;
    long mTicksBehind = 0;
    float mFirstHeightAtSecondClearance = -1.0f;
    bool mBothQueuedToLand = false;
};

constexpr long kSortieTicks = 200;
// The digest of the sortie's per-tick checksums (the units' motion and the simulation's checksum
// with the air traffic bit).
constexpr unsigned long kSortieDigest = 337365908714271647ul;

TEST(VHPMFlightSceneTest, ASortieTakesOffAndLandsInTurnThroughAirTrafficControlAndRunsTwiceAlike)
{
    std::vector<unsigned long> first;
    std::vector<unsigned long> second;
    unsigned long digest = 0;
    std::string dump;
    std::vector<long> controlSums;
    {
        Sortie sortie;
        digest = sortie.Run(first, kSortieTicks);
        dump = sortie.Dump();
        controlSums = sortie.mControlSums;
        const Sortie::Plane& lead = sortie.mPlanes[0];
        const Sortie::Plane& wing = sortie.mPlanes[1];
        // The take-offs came one after another: the second plane waited on the ground behind
        // the first until the first had climbed above a twentieth of its flying height.
        EXPECT_EQ(lead.mClearedAt, 1);
        EXPECT_GT(wing.mClearedAt, lead.mClearedAt);
        EXPECT_GT(sortie.mTicksBehind, 0);
        EXPECT_GT(sortie.mFirstHeightAtSecondClearance, 0.3f);
        // Both flew their sortie, were queued to land together and came down on the runway;
        // the control let each go once it stood idle there.
        EXPECT_TRUE(sortie.mBothQueuedToLand);
        for (const Sortie::Plane* const plane : {&lead, &wing}) {
            EXPECT_EQ(plane->mStage, Sortie::kLanded);
            const GE3DPoint at = FlightScene::Position(plane->mUnit);
            EXPECT_LT(at.z, 1.0f);
            EXPECT_NEAR(at.y, 51.5f, 2.0f);
            EXPECT_EQ(VHSimulation().GetQueuePosition(plane->mUnit, true), -1);
            EXPECT_EQ(VHSimulation().GetQueuePosition(plane->mUnit, false), -1);
        }
        EXPECT_EQ(sortie.Control().GetQueueLength(sortie.mAirport), 0ul);
        EXPECT_TRUE(sortie.Control().GetAirportEntries()[0].mLanding.empty());
        EXPECT_EQ(sortie.Control().mUsedCargoWeight, 2);
    }
    // The control's own checksum followed its queues.
    std::vector<long> distinct = controlSums;
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_GT(distinct.size(), 3u);
    {
        Sortie sortie;
        EXPECT_EQ(sortie.Run(second, kSortieTicks), digest);
        EXPECT_FALSE(dump.empty());
        EXPECT_EQ(sortie.Dump(), dump);
        EXPECT_EQ(sortie.mControlSums, controlSums);
    }
    EXPECT_EQ(first, second);
    EXPECT_EQ(digest, kSortieDigest);
}

} // namespace
