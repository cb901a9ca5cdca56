// Helpers of the movement model tests and benchmarks: the model table built before the fixture's
// unit classes take their models, a tick of 0.1 game seconds, a world of walkers on the unit
// tests' map, and a driver that steps every unit by its model in a fixed order and plays the unit
// AI's part of following the waypoints.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "VHComplexUnit.h"
#include "VHMapTestTerrain.h"
#include "VHPMModel.h"
#include "VHPhysics.h"
#include "VHPhysicsModels.h"
#include "VHTile.h"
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

// The text a writer puts into a file.
template <typename Writer>
inline std::string Written(const Writer& write)
{
    std::FILE* const file = std::tmpfile();
    if (file == nullptr)
        return std::string();
    write(file);
    std::string text(static_cast<size_t>(std::ftell(file)), '\0');
    std::rewind(file);
    const size_t read = std::fread(text.data(), 1, text.size(), file);
    std::fclose(file);
    text.resize(read);
    return text;
}

// The units' blocks of the out-of-synch dump.
inline std::string UnitDump(const std::vector<VHComplexUnit*>& units)
{
    return Written([&units](std::FILE* file) {
        for (VHComplexUnit* const unit : units)
            unit->OutOfSynchDump(file, 0xFFFFFFFFul);
    });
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

// The flying, falling and collapsing units of the fixture's air rows (with the path rows' walkers)
// on a map of the given side, 64 unless told, whose effects are recorded; a tile's height can be
// set (below 0 it is water). With `shipRows` the fixture's ships and sea creatures are there too.
class FlightScene
{
public:
    explicit FlightScene(long side = 64, bool shipRows = false)
        : mClasses(true, false, true, false, false, false, true, shipRows), mWorld(side)
    {
        mSimulation.mTickLength = 100;
    }

    // A unit of a type at a point facing a yaw, its stored attitude level, in the tick's order.
    VHComplexUnit* Make(long unitType, float x, float y, float z, float yaw = 0.0f, long player = 1)
    {
        VHComplexUnit* const unit = mWorld.Make(unitType, player, x, y);
        GETransformation placement;
        placement.SetOrientationYPR(yaw, 0.0f, 0.0f);
        placement.SetPosition(GE3DPoint(x, y, z));
        unit->SetTransformation(placement, true);
        unit->mYawPitchRoll = GEOrientation(yaw, 0.0f, 0.0f);
        unit->mCruiseAltitude = z;
        mUnits.push_back(unit);
        return unit;
    }
    static VHPMModel* Model(VHComplexUnit* unit)
    {
        return static_cast<VHPMModel*>(unit->mUnitClass->mPhysicsModel);
    }
    VHTile* Tile(long x, long y) { return mWorld.mWorld.GetMap()->GetTileAtLocation(x, y); }
    // The tile and its four corners at a height (the corners are shared with its neighbours); a
    // tile off the map is left out.
    void SetHeight(long x, long y, float height)
    {
        if (Tile(x, y) == nullptr)
            return;
        VHMap& map = *mWorld.mWorld.GetMap();
        VHMapTest::SetHeight(map, x, y, height);
        VHMapTest::SetHeight(map, x + 1, y, height);
        VHMapTest::SetHeight(map, x, y + 1, height);
        VHMapTest::SetHeight(map, x + 1, y + 1, height);
        Tile(x, y)->mElevation = height;
    }
    static GE3DPoint Position(const VHComplexUnit* unit)
    {
        return unit->mPhysicalModel.mTransformation.GetPosition();
    }
    // One tick of every unit, in the order they were made; arrivals as in StepUnits.
    void Tick()
    {
        StepUnits(mUnits);
        ++mSimulation.mTime;
    }
    unsigned long Checksum() const { return MotionChecksum(mUnits); }

    ModelTable mModels;
    TickTiming mTiming;
    DrivenSimulation mSimulation;
    RecordingPresentation mPresentation;
    FixtureClasses mClasses;
    UnitWorld mWorld;
    std::vector<VHComplexUnit*> mUnits;
};

} // namespace VHPMTest
