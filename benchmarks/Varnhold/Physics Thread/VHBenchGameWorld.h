// The game worlds of the simulation's benchmarks: units of players 1 and 2 on a square map of the
// unit fixture. The world, the fixture's classes and the hosts are the program's globals, so one
// world lives at a time: each benchmark makes its own and deletes it before it returns, so that
// the benchmarks run in any order.
#pragma once

#include <memory>
#include <vector>

#include "VHUnitGoalTestSupport.h"
#include "VHUnitTestSupport.h"

struct VHBenchWorldShape
{
    long mSide = 0;
    long mUnits = 0;
    // Idle units, spread over the map: unit i stands at column i % side and row
    // (i / side) * mRowStride % side. They are not on the active list.
    long mRowStride = 1;
    // A fighting world instead: half the units are soldiers in pairs of enemies that walk up to
    // each other and fight on, and half walk to and fro along their rows; every unit is on the
    // world's active list.
    bool mFighting = false;
    bool operator==(const VHBenchWorldShape&) const = default;
};

class VHBenchGameWorld
{
public:
    static std::unique_ptr<VHBenchGameWorld> Make(const VHBenchWorldShape& shape);

    explicit VHBenchGameWorld(const VHBenchWorldShape& shape);
    ~VHBenchGameWorld();
    VHBenchGameWorld(const VHBenchGameWorld&) = delete;
    VHBenchGameWorld& operator=(const VHBenchGameWorld&) = delete;

    // After each tick: the game clock moves on by a tick, and the walkers at the end of their way
    // turn back.
    void AfterTick();

    VHBenchWorldShape mShape;
    VHUnitTest::DrivenSimulation mSimulation;
    VHUnitTest::RecordingPresentation mPresentation;
    VHUnitTest::CombatMods mMods;
    VHUnitTest::FixtureClasses mClasses;
    std::unique_ptr<VHUnitTest::TestScript> mScript;
    VHUnitTest::UnitWorld mWorld;
    VHUnitTest::CombatTables mTables;
    VHUnitTest::WorldRows mRows{1.0f, 1.0f, 1.5f, 0.5f};
    VHUnitTest::FullToHit mToHit;
    VHUnitTest::FakeLandModel mModel;
    std::vector<VHComplexUnit*> mUnits;
    std::vector<VHComplexUnit*> mWalkers;
    std::vector<float> mWalkerHomes;
    // How often a walker has turned at an end of its way.
    long mWalkerTurns = 0;
};
