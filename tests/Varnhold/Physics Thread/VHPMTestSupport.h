// Helpers of the movement model tests and benchmarks: the model table built before the fixture's
// unit classes take their models, a tick of 0.1 game seconds, a world of walkers on the unit
// tests' map, and a driver that steps every unit by its model in a fixed order and plays the unit
// AI's part of following the waypoints.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "VHComplexUnit.h"
#include "VHPMModel.h"
#include "VHPhysics.h"
#include "VHPhysicsModels.h"
#include "VHUnitStanding.h"
#include "VHUnitTestSupport.h"

namespace VHPMTest {

using namespace VHUnitTest;

// The models exist while the object lives.
class ModelTable
{
public:
    ModelTable() { VHInitPhysicsModels(); }
    ~ModelTable() { VHFreePhysicsModels(); }
    ModelTable(const ModelTable&) = delete;
    ModelTable& operator=(const ModelTable&) = delete;
};

// A simulation object without a thread whose tick lasts `seconds`; it is gPhysics while it lives.
class TickTiming
{
public:
    explicit TickTiming(float seconds = 0.1f) : mPhysics(nullptr, nullptr, false)
    {
        mPhysics.mGameSecondsPerTick = seconds;
        mPhysics.mGameTicksPerSecond = 1.0f / seconds;
        mPhysics.mGameMsPerTick = seconds * 1000.0f;
        mSaved = gPhysics;
        gPhysics = &mPhysics;
    }
    ~TickTiming() { gPhysics = mSaved; }
    TickTiming(const TickTiming&) = delete;
    TickTiming& operator=(const TickTiming&) = delete;

    VHPhysics mPhysics;
    VHPhysics* mSaved = nullptr;
};

// One tick of the units by their models in the given order; an arrival takes the next waypoint,
// and a unit whose path ran out comes to a halt (the unit AI's part of following a path).
inline void StepUnits(const std::vector<VHComplexUnit*>& units)
{
    for (VHComplexUnit* const unit : units) {
        static_cast<VHPMModel*>(unit->mUnitClass->mPhysicsModel)->Step(unit);
        if (unit->mPhysicsAction == kVHMovePhasePath && unit->mArrivedAtWaypoint) {
            unit->mArrivedAtWaypoint = false;
            unit->NextWaypoint();
            if (unit->mWaypoints.empty())
                unit->mPhysicsAction = kVHMovePhaseHalt;
        }
    }
}

// The units' motion share of the checksum, floats by bit pattern.
inline unsigned long MotionChecksum(const std::vector<VHComplexUnit*>& units)
{
    unsigned long sum = 0;
    for (VHComplexUnit* const unit : units) {
        sum = sum * 31 + unit->GetChecksum(3);
        uint32_t bits = 0;
        std::memcpy(&bits, &unit->mVelocity, sizeof bits);
        sum = sum * 31 + bits;
    }
    return sum;
}

// Walkers of the fixture on a map of the given side (its tile diamond spans twice the side).
class MovementScene
{
public:
    explicit MovementScene(long side = 32) : mClasses(true), mWorld(side)
    {
        mSimulation.mTickLength = 100;
    }

    VHComplexUnit* Walker(float x, float y, long player = 1)
    {
        VHComplexUnit* const unit = mWorld.Make(VHDbDataRoot::kFixtureSteeredWalker, player, x, y);
        mUnits.push_back(unit);
        return unit;
    }
    // A unit that blocks its tile (a wall section).
    VHComplexUnit* Wall(long x, long y)
    {
        return mWorld.Make(VHDbDataRoot::kFixtureWall, 1, static_cast<float>(x) + 0.5f,
                           static_cast<float>(y) + 0.5f);
    }
    static VHPMModel* Model(VHComplexUnit* unit)
    {
        return static_cast<VHPMModel*>(unit->mUnitClass->mPhysicsModel);
    }
    // Sends the unit along a path of its own: one waypoint, phase 0.
    static void Walk(VHComplexUnit* unit, float x, float y)
    {
        unit->DropPath();
        unit->AddWaypoint(GE3DPoint(x, y, 0.0f), true);
        unit->mPhysicsAction = kVHMovePhasePath;
    }
    // One tick of every unit, in the order they were made.
    void Tick()
    {
        StepUnits(mUnits);
        ++mSimulation.mTime;
    }
    unsigned long Checksum() const { return MotionChecksum(mUnits); }

    ModelTable mModels;
    TickTiming mTiming;
    DrivenSimulation mSimulation;
    FixtureClasses mClasses;
    UnitWorld mWorld;
    std::vector<VHComplexUnit*> mUnits;
};

} // namespace VHPMTest
