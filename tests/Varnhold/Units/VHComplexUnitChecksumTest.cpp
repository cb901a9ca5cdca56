// The complex unit's share of the out-of-synch checksum and its dump block.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "VHComplexUnit.h"
#include "VHUGLocation.h"
#include "VHUnitDumpGolden.h"
#include "VHUnitGoalTestSupport.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;
using VHDbDataRoot::kFixtureSwordsman;

// The mask 0xFFFFFFFF sets all 32 flag bits, so no part of the dump is left out because of its
// flag.
std::string Dump(VHComplexUnit* unit)
{
    return PrintedText([unit](std::FILE* file) { unit->OutOfSynchDump(file, 0xFFFFFFFF); });
}

uint64_t Bits(float value)
{
    int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return static_cast<uint64_t>(static_cast<int64_t>(bits));
}

// One fresh world with a scripted swordsman.
class ScriptedWorld
{
public:
    // Members are built in the order of their declaration, not of this list: mClasses must stand
    // before mScript, which looks up a class, and mWorld before mUnit, which it makes. Keep that
    // order when adding members.
    ScriptedWorld()
        : mScript(MakeMoveScript(FixtureClasses::Get(kFixtureSwordsman))),
          mUnit(mWorld.Make(kFixtureSwordsman, 1, 10.5f, 9.5f))
    {}

    FixtureClasses mClasses;
    StraightPaths mPaths;
    WalkingModel mModel;
    std::unique_ptr<TestScript> mScript;
    UnitWorld mWorld;
    VHComplexUnit* mUnit;
};

class VHComplexUnitChecksumTest : public ::testing::Test
{
protected:
    // It lives in the fixture, so it is built before the worlds in the test bodies and outlives
    // them. Its clock and generator therefore carry over from one world to the next within a test.
    DrivenSimulation mSimulation;
};

TEST_F(VHComplexUnitChecksumTest, EachFlagAddsItsPartAndFloatsEnterByBitPattern)
{
    ScriptedWorld world;
    VHComplexUnit* const unit = world.mUnit;
    EXPECT_EQ(unit->GetChecksum(0), unit->VHUnit::GetChecksum(0));
    EXPECT_EQ(unit->GetChecksum(1), 100u + 10u + 9u);
    const uint64_t motion = Bits(10.5f) + Bits(9.5f) + Bits(0.0f) + Bits(0.0f);
    EXPECT_EQ(unit->GetChecksum(2), motion);
    VHUGLocation* const goal =
        new VHUGLocation(13.25f, 11.75f, 0.0f, true, true, true, 1.5f, false, 0);
    unit->QueueGoal(goal, 0);
    EXPECT_EQ(unit->GetChecksum(32), static_cast<uint64_t>(goal->GetOutOfSynchChecksum()));
    // Spelling out the goal's own sum matters because the check above compares two results of the
    // code under test.
    EXPECT_EQ(static_cast<uint64_t>(goal->GetOutOfSynchChecksum()),
              Bits(13.25f) + Bits(11.75f) + Bits(0.0f) + Bits(1.5f) + 1 + 1);
    // Other bits belong to other parts of the world.
    EXPECT_EQ(unit->GetChecksum(4 | 16 | 64), 0u);
    // One bit of the position changes the sum.
    const unsigned long before = unit->GetChecksum(2);
    // Flipping the lowest bit turns 0x41280000 into 0x41280001, the next float above 10.5, about
    // 0.000001 away. A sum built from rounded or truncated coordinates would not notice it.
    float x = 10.5f;
    uint32_t raw = 0;
    std::memcpy(&raw, &x, sizeof raw);
    raw ^= 1;
    std::memcpy(&x, &raw, sizeof raw);
    unit->SetLocationXY(x, 9.5f, false);
    EXPECT_NE(unit->GetChecksum(2), before);
}

TEST_F(VHComplexUnitChecksumTest, AnIdleUnitDumpsItsBlockByTheFormats)
{
    ScriptedWorld world;
    EXPECT_EQ(Dump(world.mUnit), kIdleUnitDump);
}

TEST_F(VHComplexUnitChecksumTest, AUnitWithALocationGoalDumpsTheGoalTwiceAroundItsLocation)
{
    ScriptedWorld world;
    world.mPaths.mFinished = false;
    VHComplexUnit* const unit = world.mUnit;
    VHUGLocation* const goal =
        new VHUGLocation(13.25f, 11.75f, 0.0f, true, true, true, 1.5f, false, 0);
    unit->SetGoal(goal, false, 0);
    goal->Start(unit);
    unit->AddWaypoint(GE3DPoint(11.5f, 10.5f, 0.0f), false);
    unit->AddWaypoint(GE3DPoint(13.25f, 11.75f, 0.0f), false);
    EXPECT_EQ(Dump(unit), kLocationGoalUnitDump);
}

// The walk over a list gives the sum of the units' own checksums, for lists shorter and longer
// than the distance it loads ahead, and units with and without goals.
TEST_F(VHComplexUnitChecksumTest, TheWalkOverAListSumsTheUnitsChecksumsInOrder)
{
    ScriptedWorld world;
    std::vector<VHComplexUnit*> units{world.mUnit};
    for (long i = 1; i < 45; ++i) {
        // Rows of twelve keep the units apart: i = 44 stands at (10.5, 6.5), and the first unit at
        // y = 9.5 lies beyond the last row.
        VHComplexUnit* const unit =
            world.mWorld.Make(kFixtureSwordsman, 1, 2.5f + static_cast<float>(i % 12),
                              3.5f + static_cast<float>(i / 12));
        unit->mHitPoints = 50 + i;
        // The units get 0, 1 or 2 goals in turn, and goals differ in their coordinates, so a
        // skipped or repeated unit shows in the sum.
        for (long g = 0; g < i % 3; ++g)
            unit->QueueGoal(new VHUGLocation(static_cast<float>(i), static_cast<float>(g), 0.25f,
                                             true, g == 0, true, 0.5f, false, 0),
                            0);
        units.push_back(unit);
    }
    constexpr unsigned long kFlags = 1 | 2 | 8 | 32;
    // The list holds 45 units, the scripted one and 44 made here. Count 0 must give 0.
    for (const size_t count : {size_t{0}, size_t{1}, size_t{5}, size_t{33}, units.size()}) {
        unsigned long expected = 0;
        for (size_t i = 0; i < count; ++i)
            expected += units[i]->GetChecksum(kFlags);
        EXPECT_EQ(VHComplexUnit::SumChecksums(units.data(), count, kFlags), expected) << count;
    }
}

// The same orders in two fresh worlds give the same checksums tick by tick and the same dumps.
TEST_F(VHComplexUnitChecksumTest, TheSameOrdersGiveTheSameChecksumsInTwoWorlds)
{
    std::vector<unsigned long> sums[2];
    std::string dumps[2];
    for (int run = 0; run < 2; ++run) {
        // A fresh world: the clock and the seeded generator start again.
        mSimulation.mTime = 0;
        // The first run leaves the clock at 60 * 100 = 6000, so both resets are needed, and they
        // come before the world is built.
        mSimulation.mRandom.mState = 12345;
        ScriptedWorld world;
        VHComplexUnit* const unit = world.mUnit;
        const GE3DPoint targets[] = {GE3DPoint(13.25f, 11.75f, 0.0f),
                                     GE3DPoint(11.5f, 14.5f, 0.0f)};
        for (const GE3DPoint& target : targets) {
            VHUGLocation* const goal =
                new VHUGLocation(&target, true, false, true, -0.75f, false, 0);
            unit->QueueGoal(goal, 0);
        }
        // Only the current goal is started by hand; the second has to be taken up during the
        // ticks.
        unit->mCurrentGoal->Start(unit);
        for (int tick = 0; tick < 60; ++tick) {
            Tick(unit, world.mPaths, world.mModel);
            mSimulation.mTime += 100;
            // Keeping a sum for each tick catches runs that diverge and later meet again, which
            // the final dump alone would miss.
            sums[run].push_back(unit->GetChecksum(1 | 2 | 8 | 32));
        }
        dumps[run] = Dump(unit);
        EXPECT_EQ(unit->GetActionID(), 5000);
        // The empty queue shows that equal sums did not come from two units with orders still
        // waiting.
        EXPECT_TRUE(unit->GetQueueGoals(0).empty());
    }
    EXPECT_EQ(sums[0], sums[1]);
    EXPECT_EQ(dumps[0], dumps[1]);
}

} // namespace
