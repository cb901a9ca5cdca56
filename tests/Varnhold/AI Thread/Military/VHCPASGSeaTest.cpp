/*
 * Builds fleets of the computer player on two small maps drawn as rows of characters, '~' for
 * water and '.' for land, and checks how they split, what they reach and how they follow a task.
 * The fixture puts every fleet into the battlefield's one group, and ships join a fleet after
 * being placed on the map. Most tests then ask the fleet a question directly. The state test
 * instead drives it through Update with hand-picked times, so its due times are set first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "VHAIAnalysisTestMap.h"
#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHCPASGKinds.h"
#include "VHCPAGOrder.h"
#include "VHCPMilitaryTestSupport.h"

namespace {

constexpr long kShip = VHCPMilitaryTest::kShip;
constexpr long kSubmarine = VHDbDataRoot::kFixtureMilitarySubmarine;

// A sea of 30 columns west of a land of 30 columns.
VHAIPathTest::Rows SeaAndShore()
{
    // Columns 0 to 29 become water and 30 to 59 stay land, so column 30 in the cases below is the
    // first tile ashore.
    VHAIPathTest::Rows rows(60, std::string(60, '.'));
    for (std::string& row : rows)
        for (size_t c = 0; c < 30; ++c)
            row[c] = '~';
    return rows;
}

// Two lakes (columns 2 to 7 and 16 to 21) in a land.
VHAIPathTest::Rows TwoLakes()
{
    // The lakes run through all 24 rows, so the land in columns 8 to 15 parts them completely and
    // no ship can pass around it.
    VHAIPathTest::Rows rows(24, std::string(24, '.'));
    for (std::string& row : rows) {
        for (size_t c = 2; c < 8; ++c)
            row[c] = '~';
        for (size_t c = 16; c < 22; ++c)
            row[c] = '~';
    }
    return rows;
}

class Fleets : public VHCPMilitaryTest::Battlefield
{
protected:
    explicit Fleets(const VHAIPathTest::Rows& rows = SeaAndShore()) : Battlefield(rows, true)
    {
        // The choice test copies this player into the tasks it hands out.
        mGroup->mTask.mPlayer = mWorld.mWorld.GetPlayer(1);
    }
    // This body runs before the base fixture is torn down, so the groups go while the world and
    // its units still exist.
    ~Fleets() override { mCommander->DeleteGroups(); }

    // The group receives the fleet here, and the tests never delete the returned pointer
    // themselves. The submarine subgroups are made with kind 6 instead of the default 1.
    template <typename Kind = VHCPASGSea>
    Kind* NewFleet(int64_t kind = 1)
    {
        Kind* const fleet = new Kind(mGroup, kind);
        mGroup->AddSubGroup(fleet);
        return fleet;
    }
    VHComplexUnit* Ship(VHCPAttackSubGroup* fleet, long type, long column, long row)
    {
        VHComplexUnit* const unit = mWorld.PlaceFor(mPlayer, type, column, row);
        fleet->AddUnit(unit);
        return unit;
    }
    VHCPILocation At(long column, long row) const
    {
        return VHCPILocation(mWorld.Tile(column, row));
    }
};

class Lakes : public Fleets
{
protected:
    Lakes() : Fleets(TwoLakes()) {}
};

TEST_F(Fleets, AFleetSplitsOnlyWhenItMixesSubmarinesWithOtherShips)
{
    struct Case
    {
        long submarines;
        long ships;
        bool splits;
        size_t leaving;
    };
    // The last number is how many units the pick returns. With 3 submarines and 2 ships the 3
    // submarines leave. The pick does not depend on the decision: 3 ships alone do not split, yet
    // one is still picked.
    const Case cases[] = {{3, 2, true, 3}, {0, 3, false, 1}, {2, 0, false, 1}, {1, 1, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.submarines << " submarines, " << c.ships << " ships");
        VHCPASGSea* const fleet = NewFleet();
        for (long i = 0; i < c.submarines; ++i)
            Ship(fleet, kSubmarine, 5 + i, 10);
        for (long i = 0; i < c.ships; ++i)
            Ship(fleet, kShip, 5 + i, 14);
        EXPECT_EQ(fleet->CountSubmarines(), c.submarines);
        EXPECT_EQ(fleet->DecideSplit(), c.splits);
        std::vector<VHComplexUnit*> leaving;
        fleet->PickSplitUnits(leaving);
        EXPECT_EQ(leaving.size(), c.leaving);
        // An unmixed fleet may give up a plain ship, so the kind is checked for mixed fleets only.
        if (c.splits) {
            for (const VHComplexUnit* const unit : leaving)
                EXPECT_EQ(unit->mUnitClass->mAIKind, kVHCPSubmarineAIKind);
        }
        mGroup->RemoveSubGroup(fleet);
    }
    // The submarines' own subgroup never splits.
    VHCPASGSubmarine* const submarines = NewFleet<VHCPASGSubmarine>(6);
    // One submarine and one ship is the mix that made a plain fleet split above.
    Ship(submarines, kSubmarine, 5, 10);
    Ship(submarines, kShip, 6, 10);
    EXPECT_FALSE(submarines->DecideSplit());
}

TEST_F(Lakes, AFleetOnTwoLakesSendsTheShipsOfTheLargerLakeAway)
{
    VHCPASGSea* const fleet = NewFleet();
    Ship(fleet, kShip, 3, 3);
    VHComplexUnit* const east1 = Ship(fleet, kShip, 17, 3);
    VHComplexUnit* const east2 = Ship(fleet, kShip, 18, 9);
    // A submarine goes with its lake: water comes before the kind of ship.
    VHComplexUnit* const east3 = Ship(fleet, kSubmarine, 19, 12);
    std::vector<VHComplexUnit*> leaving;
    fleet->PickSplitUnits(leaving);
    // Both lists are sorted by pointer because the order of the pick is not part of the rule.
    std::sort(leaving.begin(), leaving.end());
    std::vector<VHComplexUnit*> east{east1, east2, east3};
    std::sort(east.begin(), east.end());
    // Picked by kind, only the submarine would leave; picked by water, the three eastern units
    // leave and the single western ship stays.
    EXPECT_EQ(leaving, east);
    // On one water the fleet reaches its own lake only.
    VHCPASGSea* const west = NewFleet();
    Ship(west, kShip, 3, 3);
    EXPECT_TRUE(west->CanReach(At(6, 20)));
    EXPECT_FALSE(west->CanReach(At(20, 20)));
    // A fleet without ships has no water of its own to limit it, so the eastern lake counts as
    // reachable.
    EXPECT_TRUE(NewFleet()->CanReach(At(20, 20)));
}

TEST_F(Fleets, AFleetIsAtAPlaceAshoreItCannotComeNearerTo)
{
    struct Case
    {
        const char* name;
        long column;
        long row;
        bool at;
    };
    // The ship lies at column 10, row 30. Water 25 rows away is not reached, since the fleet can
    // still sail there, while land 20 columns away is.
    const Case cases[] = {
        {"on its own water, near", 14, 30, true},
        {"on its own water, far", 10, 5, false},
        {"ashore 20 tiles off", 30, 30, true},
        {"ashore 40 tiles off", 50, 30, false},
    };
    VHCPASGSea* const fleet = NewFleet();
    Ship(fleet, kShip, 10, 30);
    fleet->BuildMoveMask();
    for (const Case& c : cases)
        EXPECT_EQ(fleet->IsAt(At(c.column, c.row)), c.at) << c.name;
}

TEST_F(Fleets, AGoToTaskIsActiveOnWaterOnly)
{
    VHCPASGSea* const fleet = NewFleet();
    struct Case
    {
        int32_t kind;
        bool valid;
        long column;
        bool active;
    };
    // Column 40 is ashore: it makes a go-to task inactive but leaves the attack on a place active.
    const Case cases[] = {{kVHCPTaskGoTo, true, 10, true},
                          {kVHCPTaskGoTo, true, 40, false},
                          {kVHCPTaskGoTo, false, 10, false},
                          {kVHCPTaskAttackPlace, true, 40, true}};
    for (const Case& c : cases) {
        VHCPAGTask task;
        task.mKind = c.kind;
        task.mIsValid = c.valid;
        task.mLocation = At(c.column, 20);
        EXPECT_EQ(fleet->IsTaskActive(task), c.active) << c.kind << " at " << c.column;
    }
}

TEST_F(Fleets, TheChoiceStateSendsAFleetByItsTaskAndItStepsAtEveryTick)
{
    struct Case
    {
        int32_t kind;
        int64_t state;
    };
    const Case cases[] = {
        {kVHCPTaskGoTo, kVHCPASGSeaHold},       {kVHCPTaskAttackPlace, kVHCPASGTerritory},
        {kVHCPTaskHome, kVHCPASGSeaHome},       {kVHCPTaskAttackAtPoint, kVHCPASGSeaHold},
        {kVHCPTaskDefendUnit, kVHCPASGSeaHold}, {4, kVHCPASGSeaMoveToTask}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        VHCPASGSea* const fleet = NewFleet();
        Ship(fleet, kShip, 5, 5);
        VHCPAGTask task;
        task.mPlayer = mGroup->mTask.mPlayer;
        task.mKind = c.kind;
        task.mIsValid = true;
        task.mLocation = At(20, 50);
        fleet->SetTask(task);
        ASSERT_EQ(fleet->mState, kVHCPASGChoose);
        // The next scan is put far beyond the update at 5000, so the task alone decides the new
        // state.
        fleet->mNextScanTime = 1000000;
        fleet->Update(5000);
        EXPECT_EQ(fleet->mState, c.state);
        // The next update is due at the very time of this one, which is what makes the fleet step
        // at every tick.
        EXPECT_EQ(fleet->mNextUpdateTime, 5000u);
        mGroup->RemoveSubGroup(fleet);
    }
    // Without units the fleet waits for them; a split request leads back to the choice.
    VHCPASGSea* const empty = NewFleet();
    empty->Update(0);
    EXPECT_EQ(empty->mState, kVHCPASGWaitForUnits);
    VHCPASGSea* const mixed = NewFleet();
    Ship(mixed, kShip, 5, 5);
    Ship(mixed, kSubmarine, 6, 5);
    mixed->mNextScanTime = 1000000;
    mixed->mState = kVHCPASGChoose;
    mixed->Update(0);
    EXPECT_EQ(mixed->mState, kVHCPASGSplit);
    // Two updates at the same time 0 suffice, so the split state does not wait before returning to
    // the choice.
    mixed->Update(0);
    EXPECT_EQ(mixed->mState, kVHCPASGChoose);
}

TEST_F(Fleets, ALocationTaskIsCheckedAgainAtADrawnTimeAndADefendedUnitMustLive)
{
    VHCPASGSea* const fleet = NewFleet();
    Ship(fleet, kShip, 5, 5);
    VHComplexUnit* const friendShip = mWorld.PlaceFor(mPlayer, kShip, 8, 8);
    fleet->mTask.mKind = kVHCPTaskDefendUnit;
    fleet->mTask.mIsValid = true;
    fleet->mTask.SetUnit(friendShip);
    mWorld.mSimulation.mTime = 100000;
    // A check time in the past makes the check due now. The next is drawn 5 to 35 s ahead: from
    // 100000 that is 105000 to 135000.
    fleet->mTaskCheckTime = 0;
    EXPECT_TRUE(fleet->IsLocationTaskValid());
    EXPECT_GE(fleet->mTaskCheckTime, 105000u);
    EXPECT_LE(fleet->mTaskCheckTime, 135000u);
    // Before the check time the task holds even with its unit dead.
    friendShip->SetHitPoints(0);
    EXPECT_TRUE(fleet->IsLocationTaskValid());
    mWorld.mSimulation.mTime = fleet->mTaskCheckTime + 1;
    EXPECT_FALSE(fleet->IsLocationTaskValid());
    // A point off the map is no task for a fleet.
    fleet->mTask.mKind = kVHCPTaskAttackAtPoint;
    fleet->mTask.mLocation.mPoint = U2DPoint<long>(5000, 5000);
    // The check is made due again; otherwise the task could hold unexamined, as it did with the
    // dead unit.
    fleet->mTaskCheckTime = 0;
    EXPECT_FALSE(fleet->IsLocationTaskValid());
    // A unit task of a hunt holds while the unit lives.
    fleet->mTask.mKind = kVHCPTaskAttackUnit;
    fleet->mTask.mMode = 3;
    // The task still names friendShip, which has had no hit points since the check above; giving
    // it 10 makes the same task valid again.
    EXPECT_FALSE(fleet->IsUnitTaskValid());
    friendShip->SetHitPoints(10);
    EXPECT_TRUE(fleet->IsUnitTaskValid());
}

TEST_F(Fleets, ASubmarineSubgroupKnowsWhetherItsAmmunitionHurtsShips)
{
    VHCPASGSubmarine* const submarines = NewFleet<VHCPASGSubmarine>(6);
    Ship(submarines, kSubmarine, 5, 10);
    // Every weapon of the test tables hits every family.
    EXPECT_TRUE(submarines->UpdateCanAttackShips());
    submarines->Shutdown();
    // The answer was true before, so this shows that Shutdown does not leave it behind.
    EXPECT_EQ(submarines->mCanAttackShips, 0);
}

} // namespace
