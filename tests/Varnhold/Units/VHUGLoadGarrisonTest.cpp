// The garrison loading goal: its loading distance, the upgrade its building's technology names,
// units going in until the cost is met, the upgrade, the conditions, swaps and the record.
#include "VHUGLoadGarrison.h"

#include <gtest/gtest.h>

#include "FSMemoryFile.h"
#include "VHScenarioHost.h"
#include "VHTechTreeNode.h"
#include "VHUnitGoalTestSupport.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;
using namespace VHDbDataRoot;

// Links the technology to the event table: the fixture writes this row into the hall technology,
// and UpgradeEvents knows this row alone.
constexpr long kUpgradeEvent = 77;
constexpr long kHallTechnology = 2000;
constexpr long kGreatHallTechnology = 2001;

// The event table: one row whose first effect names a unit class.
class UpgradeEvents : public VHScenarioHost
{
public:
    // Installs itself as the scenario host for as long as it lives. The destructor takes it out
    // again, so that no pointer to a destroyed host remains for the next test.
    UpgradeEvents() { VHSetScenarioHost(this); }
    ~UpgradeEvents() override { VHSetScenarioHost(nullptr); }
    bool HasEvent(long row) override { return row == kUpgradeEvent; }
    void GetEventEffects(long row, std::vector<VHScenarioEffect>& effects) override
    {
        // Cleared before the early return, so an unknown row or a row without effects gives an
        // empty list and not the caller's old entries.
        effects.clear();
        if (row != kUpgradeEvent || mNoEffects)
            return;
        VHScenarioEffect effect;
        effect.mNewUnitClass = kFixtureGreatHall;
        effects.push_back(effect);
    }
    // Makes the row exist but name nothing: HasEvent still says yes while the list of effects
    // stays empty.
    bool mNoEffects = false;
};

std::vector<uint8_t> Saved(VHUnitGoal& goal)
{
    // A failed save is reported with EXPECT, since the ASSERT macros of GoogleTest cannot be used
    // in a function that returns a value.
    FSMemoryFile file(64, false, 1);
    EXPECT_EQ(goal.Save(2, 0, file), keseOK);
    return FileBytes(file);
}

// Sets up the chain a garrison goal follows to its upgrade: the hall's technology 2000 names event
// 77, the effect of that event names the great hall class, and technology 2001 decides whether
// this class is available. A test breaks one link at a time or runs the whole way with real units.
// The goals are mostly stepped by hand through Act and not from a unit's queue.
class VHUGLoadGarrisonTest : public ::testing::Test
{
protected:
    VHUGLoadGarrisonTest()
    {
        mTree.mTree.mCurrentEpoch = 1;
        mTree.Node(kHallTechnology)->mData->mResearchedEvent = kUpgradeEvent;
        mTree.mTree.SetNodeAvailable(kGreatHallTechnology, true);
    }
    // The body runs before the members are destroyed, so the tree can still be reached here. The
    // event number is set back to 0 so that it does not stay in the node's data.
    ~VHUGLoadGarrisonTest() override { mTree.Node(kHallTechnology)->mData->mResearchedEvent = 0; }
    VHComplexUnit* Make(long type, float x, float y, long player = 1, unsigned long queues = 1)
    {
        return mWorld.Make(type, player, x, y, true, queues);
    }
    void Act(VHComplexUnit* unit, VHUnitGoal& goal, long action)
    {
        // The action has to start first, because Step does the work of the action the unit is in
        // at that moment.
        unit->StartAction(action);
        goal.Step(unit);
    }

    DrivenSimulation mSimulation;
    RecordingPresentation mPresentation;
    UpgradeEvents mEvents;
    FixtureClasses mClasses{false, false, false, false, false, true};
    // The scripts outlive the units that run their actions.
    TestScript mUnitScript{FixtureClasses::Get(kFixtureGarrisoner),
                           {kVHActionIdle, 8000, kVHActionLoadIntoContainer},
                           {}};
    TestScript mHallScript{FixtureClasses::Get(kFixtureGarrisonHall),
                           {kVHActionIdle, 8000, kVHActionGarrisonUpgrade},
                           {}};
    UnitWorld mWorld{64};
    CoastAnalysis mAnalysis{*mWorld.mWorld.GetMap()};
    BoundedPaths mPaths;
    // Needs the first player, so it has to be declared after the world.
    InstalledFixtureTree mTree{*mWorld.mPlayers[1]};
};

TEST_F(VHUGLoadGarrisonTest, TheLoadingDistanceGrowsWithTheFootprintFromTwoTiles)
{
    VHComplexUnit* const hall = Make(kFixtureGarrisonHall, 30.5f, 64.5f);
    std::vector<VHComplexUnit*> units;
    VHUGLoadGarrison goal(hall, units, true);
    EXPECT_EQ(goal.mContainerRendezvous, U2DPoint<long>(30, 64));
    EXPECT_EQ(goal.mLoadableUnitRendezvous, U2DPoint<long>(30, 64));
    // The centre of a 3-tile footprint.
    EXPECT_FLOAT_EQ(goal.mActualDestination.x, 31.5f);
    EXPECT_FLOAT_EQ(goal.mActualDestination.y, 65.5f);
    struct Case
    {
        int64_t footprint;
        float squared;
    };
    // The squares belong to distances of 2, 2.4 and 3.6 tiles. The last two are 1.2 times the
    // footprint; a footprint of 1 would give only 1.2 and is raised to the minimum of 2.
    const Case cases[] = {{1, 4.0f}, {2, 5.76f}, {3, 12.96f}};
    for (const Case& c : cases) {
        FixtureClasses::Get(kFixtureGarrisonHall)->mTileSize = c.footprint;
        // The distance is stored in the goal, so a changed tile size counts only after it is
        // computed again.
        goal.ComputeLoadDistance();
        EXPECT_NEAR(goal.mMinLoadingDistanceSquared, c.squared, 1e-4) << c.footprint;
    }
}

TEST_F(VHUGLoadGarrisonTest, TheUpgradeIsTheClassTheTechnologysEventNamesWhenItIsAvailable)
{
    struct Case
    {
        const char* name;
        int64_t technology;
        bool noEffects;
        bool available;
        bool valid;
        int64_t upgrade;
    };
    // A class that is named but not available is still stored as the upgrade; only the valid flag
    // and the cost show that it cannot be used. Where no class is found at all, the upgrade is 0
    // too.
    const Case cases[] = {
        {"named and available", kHallTechnology, false, true, true, kFixtureGreatHall},
        {"named, not available", kHallTechnology, false, false, false, kFixtureGreatHall},
        {"an event without effects", kHallTechnology, true, true, false, 0},
        {"no such technology", 99999, false, true, false, 0},
    };
    VHComplexUnit* const hall = Make(kFixtureGarrisonHall, 30.5f, 64.5f);
    for (const Case& c : cases) {
        // All three settings are made before the goal, as its constructor already works out the
        // upgrade, the valid flag and the cost.
        FixtureClasses::Get(kFixtureGarrisonHall)->mGarrisonTechnology = c.technology;
        mEvents.mNoEffects = c.noEffects;
        mTree.mTree.SetNodeAvailable(kGreatHallTechnology, c.available);
        std::vector<VHComplexUnit*> units;
        VHUGLoadGarrison goal(hall, units, false);
        EXPECT_EQ(goal.mUpgradeValid, c.valid) << c.name;
        EXPECT_EQ(goal.mGarrisonUpgrade, c.upgrade) << c.name;
        EXPECT_EQ(goal.mGarrisonCost, c.valid ? 4 : 0) << c.name;
    }
}

TEST_F(VHUGLoadGarrisonTest, UnitsGoInUntilTheCostIsMetAndTheHallThenBecomesAGreatHall)
{
    VHComplexUnit* const hall = Make(kFixtureGarrisonHall, 30.5f, 64.5f);
    // Around the footprint (tiles 30 to 32 by 64 to 66), within the loading distance of 12.96.
    std::vector<VHComplexUnit*> units;
    // Measured from the centre (31.5, 65.5), the farthest places are 2 tiles off on both axes,
    // which gives 4 + 4 = 8 and lies below 12.96.
    const GE2DPoint places[] = {
        {33.5f, 63.5f}, {33.5f, 64.5f}, {33.5f, 65.5f}, {29.5f, 63.5f}, {29.5f, 64.5f}};
    for (const GE2DPoint& place : places)
        units.push_back(Make(kFixtureGarrisoner, place.x, place.y));
    const std::vector<VHComplexUnit*> all = units;
    VHComplexUnit* const rider = Make(kFixtureRider, 29.5f, 65.5f);
    VHUGLoadGarrison goal(hall, units, true);
    ASSERT_TRUE(goal.mUpgradeValid);
    // The rider joins the goal but is no garrison unit, so being close to the hall does not help
    // it in the range check below.
    goal.AddUnit(rider);
    EXPECT_TRUE(goal.EvaluateCondition(all[0], kVHConditionContainerInRange));
    EXPECT_FALSE(goal.EvaluateCondition(rider, kVHConditionContainerInRange)) << "no garrison";
    EXPECT_FALSE(goal.EvaluateCondition(hall, kVHConditionContainerInRange));
    EXPECT_TRUE(goal.EvaluateCondition(all[0], kVHConditionGoalIsLoadGarrison));
    // The goal answers to the general container condition as well as to its own, so scripts
    // written for plain loading also accept it.
    EXPECT_TRUE(goal.EvaluateCondition(all[0], kVHConditionGoalIsLoadContainer));
    EXPECT_FALSE(goal.EvaluateCondition(all[0], 9006));
    EXPECT_TRUE(goal.EvaluateCondition(all[0], 9015));
    // Each unit counts 1 towards the cost of 4. The cost is checked before each load, with 0 to 3
    // units inside, and must not be met yet. A loaded unit has 0 hit points but can still be read,
    // as no tick ends in this test.
    for (long i = 0; i < 4; ++i) {
        EXPECT_FALSE(goal.EvaluateCondition(hall, kVHConditionGarrisonCostMet)) << i;
        Act(all[static_cast<size_t>(i)], goal, kVHActionLoadIntoContainer);
        EXPECT_EQ(all[static_cast<size_t>(i)]->mHitPoints, 0) << i;
        EXPECT_TRUE(
            goal.EvaluateCondition(all[static_cast<size_t>(i)], kVHConditionLoadableUnitLoaded))
            << i;
    }
    EXPECT_EQ(hall->mGarrisonCount, 4);
    EXPECT_TRUE(goal.EvaluateCondition(hall, kVHConditionGarrisonCostMet));
    EXPECT_EQ(goal.GetRemainingLoad(), 0);
    // The cost is met: the last unit stays out and goes idle.
    Act(all[4], goal, kVHActionLoadIntoContainer);
    EXPECT_GT(all[4]->mHitPoints, 0);
    EXPECT_EQ(all[4]->GetActionID(), kVHActionIdle);
    Act(hall, goal, kVHActionGarrisonUpgrade);
    VHComplexUnit* upgraded = nullptr;
    // The great hall is looked for twice, before and after the pending units are taken in, so the
    // test does not depend on when the player's list receives it.
    for (VHComplexUnit* unit = mWorld.mPlayers[1]->GetNextComplexUnit(nullptr); unit != nullptr;
         unit = mWorld.mPlayers[1]->GetNextComplexUnit(unit)) {
        if (unit->mUnitClass->mUnitType == kFixtureGreatHall)
            upgraded = unit;
    }
    mWorld.mPlayers[1]->TakePendingUnits();
    for (VHComplexUnit* unit = mWorld.mPlayers[1]->GetNextComplexUnit(nullptr); unit != nullptr;
         unit = mWorld.mPlayers[1]->GetNextComplexUnit(unit)) {
        if (unit->mUnitClass->mUnitType == kFixtureGreatHall)
            upgraded = unit;
    }
    ASSERT_NE(upgraded, nullptr);
    // The old hall does not stay beside its successor; it is left with no hit points.
    EXPECT_EQ(hall->mHitPoints, 0);
}

TEST_F(VHUGLoadGarrisonTest, ASwapOfTheHallEndsAUnitsGarrisonOrderOrMovesTheGoalToTheNewHall)
{
    VHComplexUnit* const hall = Make(kFixtureGarrisonHall, 30.5f, 64.5f);
    VHComplexUnit* const newHall = Make(kFixtureGarrisonHall, 20.5f, 64.5f);
    // Made with two queues, because the order goes into queue 1 and not into queue 0.
    VHComplexUnit* const unit = Make(kFixtureGarrisoner, 33.5f, 64.5f, 1, 2);
    std::vector<VHComplexUnit*> units = {unit};
    unit->QueueGoal(new VHUGLoadGarrison(hall, units, true), 1);
    ASSERT_EQ(unit->GetQueueGoals(1).size(), 1u);
    // The swap goes through the unit here, and the queued order is dropped. The same swap given
    // straight to a goal, as below, moves it to the new hall.
    unit->ReplaceUnits({{hall, newHall}});
    EXPECT_TRUE(unit->GetQueueGoals(1).empty());

    VHUGLoadGarrison goal(hall, units, true);
    goal.ReplaceUnit(hall, newHall, nullptr);
    EXPECT_EQ(goal.GetContainer(), newHall);
    // The meeting place moves along with the hall, from tile 30 to tile 20.
    EXPECT_EQ(goal.mContainerRendezvous, U2DPoint<long>(20, 64));
    VHComplexUnit* const foreign = Make(kFixtureGarrisonHall, 10.5f, 64.5f, 2);
    // A hall of player 2 is not accepted as the new container, so the goal keeps the one it has.
    goal.ReplaceUnit(newHall, foreign, nullptr);
    EXPECT_EQ(goal.GetContainer(), newHall);
}

TEST_F(VHUGLoadGarrisonTest, TheRecordKeepsTheUpgradeAndRoundTrips)
{
    VHComplexUnit* const hall = Make(kFixtureGarrisonHall, 30.5f, 64.5f);
    std::vector<VHComplexUnit*> units = {Make(kFixtureGarrisoner, 33.5f, 64.5f)};
    VHUGLoadGarrison goal(hall, units, true);
    ASSERT_TRUE(goal.mUpgradeValid);
    const std::vector<uint8_t> bytes = Saved(goal);
    std::unique_ptr<VHUnitGoal> loaded(VHUnitGoal::CreateGoal(kVHGoalLoadGarrison));
    ASSERT_EQ(loaded->Load(2, 0, *BytesReader(bytes)), keseOK);
    ASSERT_EQ(loaded->RepairPointers(2, 0), keseOK);
    const VHUGLoadGarrison& copy = static_cast<const VHUGLoadGarrison&>(*loaded);
    EXPECT_EQ(copy.mGarrisonUpgrade, kFixtureGreatHall);
    EXPECT_EQ(copy.mGarrisonCost, 4);
    EXPECT_TRUE(copy.mUpgradeValid);
    // Saving the loaded goal again must give the same bytes, which also covers values that are not
    // compared one by one above.
    EXPECT_EQ(Saved(*loaded), bytes);
    EXPECT_EQ(loaded->GetOutOfSynchChecksum(), goal.GetOutOfSynchChecksum());
    const std::string dump = PrintedText([&](std::FILE* file) { loaded->DumpOutOfSynch(file); });
    // The dump prints the upgrade as a plain number, here that of the great hall class, and has to
    // begin with this line.
    EXPECT_EQ(dump.find("OUT OF SYNCH DUMP:  VHUGLoadGarrison - Garrison upgrade is 192\n"), 0u);
    // Tries only the three longest cuts. A record that lacks just its last byte must already fail
    // to load.
    for (size_t length = bytes.size() - 3; length < bytes.size(); ++length) {
        std::unique_ptr<VHUnitGoal> cut(VHUnitGoal::CreateGoal(kVHGoalLoadGarrison));
        const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(length));
        EXPECT_NE(cut->Load(2, 0, *BytesReader(part)), keseOK) << length;
    }
}

} // namespace
