// What a player keeps of its units: population, vital units and the population bonus of
// buildings, heroes (placed, taken and recounted), wonders with their powers once per wonder unit
// type, and construction sites with the nearest one to a builder.
#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

#include "VHComplexUnit.h"
#include "VHHumanPlayer.h"
#include "VHPlayer.h"
#include "VHActiveGroup.h"
#include "VHSelectedGroup.h"
#include "VHSmallTables.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitSet.h"
#include "VHUnitSetManager.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUGLocation.h"
#include "VHUnitAction.h"
#include "VHUnitClass.h"
#include "VHUnitTestSupport.h"
#include "VHWorld.h"

namespace {

using namespace VHUnitTest;
using VHDbDataRoot::kFixtureHouse;
using VHDbDataRoot::kFixtureSwordsman;

// Node 1001 of the fixture tree is of the wonder kind; node 1000 researches.
constexpr long kWonderNode = 1001;
constexpr long kResearch = 1000;

// Player 1 of a unit world, with the fixture tree as its tree.
class Bookkeeping
{
public:
    Bookkeeping() : mClasses(true, true), mWorld(32), mTree(Player()) { mSimulation.mTime = 4000; }
    ~Bookkeeping()
    {
        mWorld.mWorld.RemoveAllUnits();
        mWorld.mWorld.UpdateActiveUnits();
    }
    Bookkeeping(const Bookkeeping&) = delete;
    Bookkeeping& operator=(const Bookkeeping&) = delete;

    FakePlayer& Player() { return *mWorld.mPlayers[1]; }
    VHComplexUnit* Make(long type, float x, float y) { return mWorld.Make(type, 1, x, y); }

    DrivenSimulation mSimulation;
    RecordingPresentation mPresentation;
    RecordingMiniMap mMiniMap;
    FixtureClasses mClasses;
    UnitWorld mWorld;
    InstalledFixtureTree mTree;
};

} // namespace

TEST(VHPlayerBookkeepingTest, AWonderPowerIsAddedOncePerWonderType)
{
    Bookkeeping b;
    VHUnitClass* const house = FixtureClasses::Get(kFixtureHouse);
    house->mTechnology = kWonderNode;
    house->mWonderBonus = 1;
    VHComplexUnit* const first = b.Make(kFixtureHouse, 5.5f, 5.5f);
    VHComplexUnit* const second = b.Make(kFixtureHouse, 9.5f, 5.5f);
    first->mIsComplete = second->mIsComplete = true;
    VHPlayer& player = b.Player();
    player.VHPlayer::UnitCompleted(first);
    b.mSimulation.mTime = 6000;
    player.VHPlayer::UnitCompleted(second);
    EXPECT_EQ(player.mWonderPowers, (std::vector<int64_t>{1}));
    EXPECT_TRUE(player.mWonderPower1Active);
    ASSERT_EQ(player.GetNumWonderUnits(), 2u);
    EXPECT_EQ(player.GetWonderTime(0), 4000);
    EXPECT_EQ(player.GetWonderTime(1), 6000);
    EXPECT_EQ(b.Player().mStatistics[16], 2);
    player.DelayWonderTimers(500);
    EXPECT_EQ(player.GetWonderTime(1), 6500);

    player.VHPlayer::UnitTaken(first, false);
    EXPECT_EQ(player.mWonderPowers, (std::vector<int64_t>{1}));
    EXPECT_TRUE(player.mWonderPower1Active);
    ASSERT_EQ(player.GetNumWonderUnits(), 1u);
    EXPECT_EQ(player.GetWonderTime(0), 6500);
    // Taking an unlisted wonder again changes nothing.
    player.RemoveWonder(first);
    EXPECT_EQ(b.Player().mStatistics[16], 1);
    player.VHPlayer::UnitTaken(second, false);
    EXPECT_TRUE(player.mWonderPowers.empty());
    EXPECT_FALSE(player.mWonderPower1Active);
    EXPECT_TRUE(player.mWonders.empty());
    EXPECT_TRUE(player.mWonderClassCounts.empty());
    EXPECT_EQ(b.Player().mStatistics[16], 0);
}

// Power 2 raises the hit points of the wonder's unit set by (G + 1) x world-table row 50 of each
// class's base (no game variant: G = 0), rescaling the completed units; it goes with the last
// wonder of the type.
TEST(VHPlayerBookkeepingTest, WonderPowerTwoRaisesTheHitPointsOfItsUnitSet)
{
    Bookkeeping b;
    const std::vector<VHUnitSet*> savedSets = gUnitSetManager.mSets;
    VHUnitSet* const set = new VHUnitSet();
    set->Init();
    set->AddUnitType(static_cast<unsigned long>(kFixtureSwordsman));
    gUnitSetManager.mSets = {nullptr, set};
    const auto savedRows = gWorldTable.mEntries;
    if (gWorldTable.mEntries.size() < 51)
        gWorldTable.mEntries.resize(51, VHDTRecords::VHWorldTableEntry{});
    gWorldTable.mEntries[50].mFloatValue = 0.5f;

    VHUnitClass* const house = FixtureClasses::Get(kFixtureHouse);
    house->mTechnology = kWonderNode;
    house->mWonderBonus = 2;
    house->mWonderUnitSet = 1;
    VHPlayer& player = b.Player();
    VHUnitClassUpgrade* const swordsmen = player.GetUnitClassUpgrade(kFixtureSwordsman);
    VHUnitClassUpgrade* const houses = player.GetUnitClassUpgrade(kFixtureHouse);
    ASSERT_NE(swordsmen, nullptr);
    const int64_t base = FixtureClasses::Get(kFixtureSwordsman)->mHitPoints;
    const int64_t before = swordsmen->mHitPoints;
    const int64_t housesBefore = houses->mHitPoints;
    ASSERT_GT(base, 0);
    VHComplexUnit* const soldier = b.Make(kFixtureSwordsman, 3.5f, 3.5f);
    soldier->mIsComplete = true;
    soldier->mHitPoints = before;
    VHComplexUnit* const first = b.Make(kFixtureHouse, 5.5f, 5.5f);
    VHComplexUnit* const second = b.Make(kFixtureHouse, 9.5f, 5.5f);
    first->mIsComplete = second->mIsComplete = true;

    player.VHPlayer::UnitCompleted(first);
    player.VHPlayer::UnitCompleted(second); // the same type: the power is not added again
    const int64_t raised = before + (base + 1) / 2;
    EXPECT_EQ(swordsmen->mHitPoints, raised);
    EXPECT_EQ(houses->mHitPoints, housesBefore); // not in the set
    EXPECT_EQ(soldier->mHitPoints, raised);

    player.VHPlayer::UnitTaken(first, false);
    EXPECT_EQ(swordsmen->mHitPoints, raised);
    player.VHPlayer::UnitTaken(second, false);
    EXPECT_EQ(swordsmen->mHitPoints, before);
    EXPECT_EQ(soldier->mHitPoints, before);

    house->mWonderBonus = 0;
    house->mWonderUnitSet = 0;
    gWorldTable.mEntries = savedRows;
    gUnitSetManager.mSets = savedSets;
    delete set;
}

TEST(VHPlayerBookkeepingTest, CompletedVitalBuildingsCountAndTheirBonusGoesWithThem)
{
    struct Case
    {
        const char* mName;
        bool mCompleted;
        int64_t mVitalAfterCompletion;
        int64_t mBonusAfterCompletion;
    };
    const Case cases[] = {
        {"completed", true, 1, 5},
        // A foundation taken away never counted as vital; its bonus came with completion only.
        {"a foundation", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        Bookkeeping b;
        VHUnitClass* const house = FixtureClasses::Get(kFixtureHouse);
        house->mIsVital = true;
        house->mPopLimitBonus = 5;
        VHComplexUnit* const building = b.Make(kFixtureHouse, 5.5f, 5.5f);
        building->mIsComplete = c.mCompleted;
        VHPlayer& player = b.Player();
        if (c.mCompleted)
            player.VHPlayer::UnitCompleted(building);
        EXPECT_EQ(player.mVitalUnitCount, c.mVitalAfterCompletion);
        EXPECT_EQ(player.mPopulationBonusFromUnits, c.mBonusAfterCompletion);
        player.VHPlayer::UnitTaken(building, false);
        EXPECT_EQ(player.mVitalUnitCount, 0);
        EXPECT_EQ(player.mPopulationBonusFromUnits, 0);
    }
}

TEST(VHPlayerBookkeepingTest, HeroesArePlacedTakenAndRecounted)
{
    Bookkeeping b;
    FixtureClasses::Get(kFixtureSwordsman)->mAIKind = 27;
    b.mTree.Node(kResearch)->mData->mMakesUnit = true;
    b.mTree.Node(kResearch)->mData->mUnitClass = kFixtureSwordsman;
    VHComplexUnit* const hero = b.Make(kFixtureSwordsman, 5.5f, 5.5f);
    VHComplexUnit* const loaded = b.Make(kFixtureSwordsman, 7.5f, 5.5f);
    VHComplexUnit* const barracks = b.Make(kFixtureHouse, 12.5f, 12.5f);
    VHPlayer& player = b.Player();
    player.VHPlayer::UnitPlaced(hero);
    gLoadingSavedGame = true;
    player.VHPlayer::UnitPlaced(loaded);
    gLoadingSavedGame = false;
    EXPECT_EQ(player.GetHeroCount(true, false), 1);
    // A hero in production and one queued behind it.
    barracks->mProductionItem = kResearch;
    barracks->mProductionQueue.push_back({kResearch, 0});
    barracks->mProductionQueue.push_back({kWonderNode, 0});
    player.RecountHeroesAndTeleporters();
    EXPECT_EQ(player.mHeroCount, 2);
    EXPECT_EQ(player.mHeroesInProduction, 2);
    EXPECT_EQ(player.GetHeroCount(true, true), 4);
    EXPECT_EQ(player.GetHeroCount(false, true), 2);
    player.VHPlayer::UnitTaken(hero, false);
    player.VHPlayer::UnitTaken(loaded, false);
    player.VHPlayer::UnitTaken(loaded, false);
    EXPECT_EQ(player.mHeroCount, 0);
}

TEST(VHPlayerBookkeepingTest, TheNearestConstructionSiteLiesWithinTenTiles)
{
    Bookkeeping b;
    VHComplexUnit* const builder = b.Make(kFixtureSwordsman, 2.5f, 2.5f);
    VHComplexUnit* const far = b.Make(kFixtureHouse, 12.5f, 2.5f);  // 100 away
    VHComplexUnit* const near = b.Make(kFixtureHouse, 2.5f, 11.5f); // 81 away
    ASSERT_EQ((far->mTileX - builder->mTileX) * (far->mTileX - builder->mTileX) +
                  (far->mTileY - builder->mTileY) * (far->mTileY - builder->mTileY),
              100);
    ASSERT_EQ((near->mTileX - builder->mTileX) * (near->mTileX - builder->mTileX) +
                  (near->mTileY - builder->mTileY) * (near->mTileY - builder->mTileY),
              81);
    VHPlayer& player = b.Player();
    player.AddConstructionSite(far);
    EXPECT_EQ(player.VHPlayer::GetNearestConstructionSite(builder), nullptr);
    player.AddConstructionSite(near);
    player.AddConstructionSite(near);
    EXPECT_EQ(player.mConstructionSites.size(), 2u);
    EXPECT_EQ(player.VHPlayer::GetNearestConstructionSite(builder), near);
    // Completing a building takes it off the list.
    near->mIsComplete = true;
    player.VHPlayer::UnitCompleted(near);
    EXPECT_EQ(player.mConstructionSites, (std::vector<VHComplexUnit*>{far}));
    player.RemoveConstructionSite(far);
    EXPECT_TRUE(player.mConstructionSites.empty());
}

TEST(VHPlayerBookkeepingTest, APlayerCountsThePopulationOfItsUnitsAsTheyComeAndGo)
{
    DrivenSimulation simulation;
    FixtureClasses classes(true, true);
    UnitWorld world(32);
    VHUnitClass* const swordsman = FixtureClasses::Get(kFixtureSwordsman);
    swordsman->mTransportSize = 3;
    swordsman->mIsVital = true;
    VHPlayer player(UWideString("Counted"), 1);
    GETransformation placement;
    placement.SetPosition(GE3DPoint(5.5f, 5.5f, 0.0f));
    std::vector<VHComplexUnit*> units;
    for (int i = 0; i < 2; ++i) {
        VHComplexUnit* const unit = VHComplexUnit::Create(swordsman, placement, &player, 1);
        unit->mHitPoints = unit->GetMaxHitPoints();
        player.AddUnit(unit, false);
        unit->Release();
        units.push_back(unit);
    }
    EXPECT_EQ(player.mPopulation, 6);
    EXPECT_EQ(player.mVitalUnitCount, 2);
    player.UnitTaken(units[0], false);
    EXPECT_EQ(player.mPopulation, 3);
    EXPECT_EQ(player.mVitalUnitCount, 1);
    for (VHComplexUnit* const unit : units)
        player.KillUnit(unit, true);
    player.RemoveKilledUnits();
}

// A unit made during play (an archer's arrow, a trained soldier) is placed on its tile while it has
// no id, so the world refuses it then; it must join the active list once its player gives it an
// id, or it never moves, flies or fights.
TEST(VHPlayerBookkeepingTest, AUnitPlacedBeforeItHadAnIdJoinsTheActiveListWithIt)
{
    Bookkeeping b;
    VHWorld& game = b.mWorld.mWorld;
    VHUnit* const made =
        FixtureClasses::Get(kFixtureSwordsman)->CreateUnit(16, 16, 1, true, nullptr);
    ASSERT_NE(made, nullptr);
    VHComplexUnit* const unit = made->mComplexUnit;
    ASSERT_NE(unit->mTile, nullptr);
    game.UpdateActiveUnits();
    const auto active = [&] {
        return std::count(game.mActiveUnits.begin(), game.mActiveUnits.end(), unit);
    };
    EXPECT_EQ(active(), 0);
    // The player's own taking of its pending units (the fake's AddUnit does it its own way).
    FakePlayer& player = b.Player();
    ASSERT_EQ(player.mPendingUnits.size(), 1u);
    player.VHPlayer::AddUnit(unit, false);
    player.ReleasePendingUnits();
    game.UpdateActiveUnits();
    EXPECT_EQ(active(), 1);
    EXPECT_EQ(game.mActiveUnitsById.count(static_cast<int64_t>(unit->mUnitID)), 1u);
}

TEST(VHPlayerBookkeepingTest, UnitsOffTheMapAreRecordedUntilTheyComeBack)
{
    Bookkeeping b;
    VHComplexUnit* const first = b.Make(kFixtureSwordsman, 3.5f, 4.5f);
    VHComplexUnit* const second = b.Make(kFixtureSwordsman, 6.5f, 7.5f);
    VHPlayer& player = b.Player();
    player.VHPlayer::AddOffMapUnit(first);
    b.mSimulation.mTime = 9000;
    player.VHPlayer::AddOffMapUnit(second);
    player.VHPlayer::AddOffMapUnit(first);
    ASSERT_EQ(player.mOffMapUnits.size(), 3u);
    const VHPlayer::OffMapRecord* const record = player.GetOffMapInfo(first);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record, player.mOffMapUnits[2]);
    EXPECT_EQ(record->mX, 3);
    EXPECT_EQ(record->mY, 4);
    EXPECT_EQ(record->mTime, 9000u);
    EXPECT_EQ(record->mUnitID, first->mUnitID);
    // The last record of the unit goes first.
    player.VHPlayer::RemoveOffMapUnit(first);
    ASSERT_EQ(player.mOffMapUnits.size(), 2u);
    EXPECT_EQ(player.GetOffMapInfo(first), player.mOffMapUnits[0]);
    EXPECT_EQ(player.mOffMapUnits[0]->mTime, 4000u);
    player.VHPlayer::RemoveOffMapUnit(second);
    player.VHPlayer::RemoveOffMapUnit(second);
    EXPECT_EQ(player.GetOffMapInfo(second), nullptr);
    EXPECT_EQ(player.mOffMapUnits.size(), 1u);
}

TEST(VHPlayerBookkeepingTest, StrandedUnitsAreKilledOnceWhenTheGameStarts)
{
    Bookkeeping b;
    VHComplexUnit* const first = b.Make(kFixtureSwordsman, 3.5f, 4.5f);
    VHComplexUnit* const second = b.Make(kFixtureSwordsman, 6.5f, 7.5f);
    VHPlayer& player = b.Player();
    VHComplexUnit* const listedFirst = player.GetNextComplexUnit(nullptr);
    EXPECT_EQ(listedFirst, player.GetFirstUnit());
    VHComplexUnit* const listedSecond = player.GetNextComplexUnit(listedFirst);
    EXPECT_TRUE(listedSecond == first || listedSecond == second);
    EXPECT_NE(listedSecond, listedFirst);
    EXPECT_EQ(player.GetNextComplexUnit(listedSecond), nullptr);
    player.AddStrandedUnit(first);
    player.AddStrandedUnit(second);
    player.AddStrandedUnit(first);
    ASSERT_EQ(player.mStrandedUnits.size(), 2u);
    player.KillStrandedUnits();
    EXPECT_TRUE(player.mStrandedUnits.empty());
    // Killed from the last to the first.
    EXPECT_EQ(b.Player().mKilled, (std::vector<RTSUnit*>{second, first}));
}

// A tick's swaps: the selection and the saved groups follow a new unit of the same owner and only
// lose one that changed owner; a wonder is held by its new unit; an unfinished new building is a
// construction site.
TEST(VHPlayerBookkeepingTest, UnitSwapsCarryTheSelectionGroupsAndWondersOver)
{
    Bookkeeping b;
    VHPlayer& player = b.Player();
    VHComplexUnit* const upgraded = b.Make(kFixtureSwordsman, 3.5f, 3.5f);
    VHComplexUnit* const successor = b.Make(kFixtureSwordsman, 3.5f, 4.5f);
    VHComplexUnit* const converted = b.Make(kFixtureSwordsman, 5.5f, 3.5f);
    VHComplexUnit* const convert = b.mWorld.Make(kFixtureSwordsman, 2, 5.5f, 4.5f);
    VHComplexUnit* const wonder = b.Make(kFixtureHouse, 9.5f, 9.5f);
    VHComplexUnit* const rebuilt = b.Make(kFixtureHouse, 12.5f, 9.5f);
    rebuilt->mIsComplete = false;
    player.mSelectedGroup->Add(upgraded);
    player.mSelectedGroup->Add(converted);
    player.mSavedGroups[3]->Add(upgraded);
    player.mSavedGroups[3]->Add(converted);
    wonder->Reference();
    player.mWonders.push_back(wonder);

    player.UnitsSwapped({{upgraded, successor}, {converted, convert}, {wonder, rebuilt}});
    EXPECT_FALSE(player.mSelectedGroup->Contains(upgraded));
    EXPECT_TRUE(player.mSelectedGroup->Contains(successor));
    EXPECT_FALSE(player.mSelectedGroup->Contains(converted));
    EXPECT_FALSE(player.mSelectedGroup->Contains(convert));
    EXPECT_TRUE(player.mSyncedSelection->Contains(successor));
    EXPECT_EQ(player.mSavedGroups[3]->mUnits, (std::vector<VHComplexUnit*>{successor}));
    EXPECT_EQ(player.mWonders, (std::vector<VHComplexUnit*>{rebuilt}));
    ASSERT_EQ(player.mConstructionSites.size(), 1u);
    EXPECT_EQ(player.mConstructionSites[0], rebuilt);
    player.mSelectedGroup->Clear();
    player.mSyncedSelection->Clear();
    player.mSavedGroups[3]->Clear();
}

// Active groups that lost their last unit end with the removal pass; the others stay.
TEST(VHPlayerBookkeepingTest, TheRemovalPassEndsActiveGroupsWithoutUnits)
{
    Bookkeeping b;
    VHPlayer& player = b.Player();
    VHComplexUnit* const soldier = b.Make(kFixtureSwordsman, 3.5f, 3.5f);
    VHActiveGroup* const empty = new VHActiveGroup(&player);
    VHActiveGroup* const manned = new VHActiveGroup(&player);
    manned->Add(soldier);
    player.mActiveGroups = {empty, manned};
    player.RemovalsDone();
    EXPECT_EQ(player.mActiveGroups, (std::vector<VHActiveGroup*>{manned}));
    player.mActiveGroups.clear();
    manned->Clear();
    manned->Dereference();
}

// Finished groups leave every list that holds them after the removal pass, each list's reference
// released once: an emptied group, one stopped while its members still stood in it, one that
// finished twice and one that finished before it left the pending list. A manned group that did
// not finish stays.
TEST(VHPlayerBookkeepingTest, FinishedGroupsAreDroppedOnceFromEveryListAfterTheRemovalPass)
{
    Bookkeeping b;
    VHPlayer& player = b.Player();
    VHComplexUnit* const stoppedMember = b.Make(kFixtureSwordsman, 3.5f, 3.5f);
    VHComplexUnit* const pendingMember = b.Make(kFixtureSwordsman, 5.5f, 3.5f);
    VHComplexUnit* const mover = b.Make(kFixtureSwordsman, 7.5f, 3.5f);
    VHActiveGroup* const empty = new VHActiveGroup(&player);
    VHActiveGroup* const stopped = new VHActiveGroup(&player);
    VHActiveGroup* const manned = new VHActiveGroup(&player);
    VHActiveGroup* const pending = new VHActiveGroup(&player);
    stopped->Add(stoppedMember);
    manned->Add(mover);
    pending->Add(pendingMember);
    player.mActiveGroups = {empty, stopped, manned};
    player.mPendingActiveGroups = {pending};
    // The test keeps a reference of its own on each group, to see what the lists let go.
    const std::vector<VHActiveGroup*> groups = {empty, stopped, manned, pending};
    for (VHActiveGroup* const group : groups)
        group->Reference();

    stopped->Finish();
    stopped->Finish();
    pending->Finish();
    EXPECT_EQ(player.mFinishedGroups, (std::vector<VHActiveGroup*>{stopped, pending}));
    // The active list, the test, the finished list and the member's link.
    EXPECT_EQ(stopped->GetReferenceCount(), 4);
    player.RemovalsDone();

    EXPECT_EQ(player.mActiveGroups, (std::vector<VHActiveGroup*>{manned}));
    EXPECT_TRUE(player.mPendingActiveGroups.empty());
    EXPECT_TRUE(player.mFinishedGroups.empty());
    EXPECT_TRUE(empty->mIsFinished);
    EXPECT_FALSE(manned->mIsFinished);
    for (VHActiveGroup* const dropped : {empty, stopped, pending}) {
        EXPECT_EQ(dropped->GetReferenceCount(), 1);
        EXPECT_EQ(dropped->GetNumUnits(), 0);
    }
    // The active list, the test and the member's link.
    EXPECT_EQ(manned->GetReferenceCount(), 3);
    EXPECT_EQ(stoppedMember->mActiveGroup, nullptr);
    EXPECT_EQ(pendingMember->mActiveGroup, nullptr);
    EXPECT_EQ(mover->mActiveGroup, manned);
    // A second pass has nothing left to drop.
    player.RemovalsDone();
    EXPECT_EQ(player.mActiveGroups, (std::vector<VHActiveGroup*>{manned}));
    player.mActiveGroups.clear();
    manned->Clear();
    manned->Dereference();
    for (VHActiveGroup* const group : groups)
        group->Dereference();
}

// The groups made since the last step join the active groups, in their order and with the
// reference the pending list held; a pending group is not validated before it has joined.
TEST(VHPlayerBookkeepingTest, PendingGroupsBecomeActiveWhenThePendingUnitsAreAdded)
{
    Bookkeeping b;
    VHPlayer& player = b.Player();
    VHComplexUnit* const soldier = b.Make(kFixtureSwordsman, 3.5f, 3.5f);
    VHComplexUnit* const guard = b.Make(kFixtureSwordsman, 5.5f, 3.5f);
    VHActiveGroup* const active = new VHActiveGroup(&player);
    VHActiveGroup* const first = new VHActiveGroup(&player);
    VHActiveGroup* const second = new VHActiveGroup(&player);
    active->Add(guard);
    second->Add(soldier);
    player.mActiveGroups = {active};
    player.mPendingActiveGroups = {first, second};
    player.UpdatePlayer();
    EXPECT_FALSE(first->mIsFinished);
    player.AddPendingUnits(false, true);
    EXPECT_EQ(player.mActiveGroups, (std::vector<VHActiveGroup*>{active, first, second}));
    EXPECT_TRUE(player.mPendingActiveGroups.empty());
    // The list's reference, and one for each member's link.
    for (const VHActiveGroup* const group : player.mActiveGroups)
        EXPECT_EQ(group->GetReferenceCount(), 1 + static_cast<int64_t>(group->mUnits.size()));
    EXPECT_EQ(player.GetActiveGroupOf(soldier), second);
    // Once active, the empty one finishes with the next update and leaves with the removal pass.
    player.UpdatePlayer();
    player.RemovalsDone();
    EXPECT_EQ(player.mActiveGroups, (std::vector<VHActiveGroup*>{active, second}));
    for (VHActiveGroup* const group : player.mActiveGroups) {
        group->Clear();
        group->Dereference();
    }
    player.mActiveGroups.clear();
}

// Each update validates the active groups: a group whose last member died finishes and is gone
// after the removal pass; a group whose members live keeps moving.
TEST(VHPlayerBookkeepingTest, AnActiveGroupWhoseLastMemberDiedEndsAfterTheUpdate)
{
    Bookkeeping b;
    VHPlayer& player = b.Player();
    VHComplexUnit* const fallen = b.Make(kFixtureSwordsman, 3.5f, 3.5f);
    VHComplexUnit* const living = b.Make(kFixtureSwordsman, 5.5f, 3.5f);
    VHActiveGroup* const lost = new VHActiveGroup(&player);
    VHActiveGroup* const kept = new VHActiveGroup(&player);
    lost->Add(fallen);
    kept->Add(living);
    player.mActiveGroups = {lost, kept};
    fallen->mHitPoints = 0;
    player.UpdatePlayer();
    EXPECT_EQ(lost->GetNumUnits(), 0);
    EXPECT_EQ(fallen->mActiveGroup, nullptr);
    EXPECT_EQ(player.mFinishedGroups, (std::vector<VHActiveGroup*>{lost}));
    player.RemovalsDone();
    EXPECT_EQ(player.mActiveGroups, (std::vector<VHActiveGroup*>{kept}));
    EXPECT_EQ(living->mActiveGroup, kept);
    player.mActiveGroups.clear();
    kept->Clear();
    kept->Dereference();
}

// A unit that turned idle is attached to its controller again.
TEST(VHPlayerBookkeepingTest, AGoalDoneAttachesTheUnitAgain)
{
    Bookkeeping b;
    VHComplexUnit* const soldier = b.Make(kFixtureSwordsman, 3.5f, 3.5f);
    soldier->mAIDetached = true;
    b.Player().UnitGoalDone(soldier);
    EXPECT_FALSE(soldier->mAIDetached);
}

// Upgrades copied again from their classes: completed units follow a new maximum of hit points
// (rounded up), unfinished ones keep theirs.
TEST(VHPlayerBookkeepingTest, RefreshedUpgradesFollowTheirClassesAndRescaleTheUnits)
{
    Bookkeeping b;
    VHPlayer& player = b.Player();
    VHUnitClass* const swordsman = FixtureClasses::Get(kFixtureSwordsman);
    const int64_t base = swordsman->mHitPoints;
    ASSERT_GT(base, 2);
    VHUnitClassUpgrade* const upgrade = player.VHPlayer::mUpgrades[kFixtureSwordsman];
    ASSERT_NE(upgrade, nullptr);
    ASSERT_EQ(upgrade->mHitPoints, base);
    VHComplexUnit* const whole = b.Make(kFixtureSwordsman, 3.5f, 3.5f);
    VHComplexUnit* const unfinished = b.Make(kFixtureSwordsman, 5.5f, 3.5f);
    whole->mIsComplete = true;
    unfinished->mIsComplete = false;
    whole->mHitPoints = base - 1;
    unfinished->mHitPoints = 1;

    swordsman->mHitPoints = base * 3 / 2;
    player.RefreshUpgrades();
    EXPECT_EQ(upgrade->mHitPoints, base * 3 / 2);
    EXPECT_EQ(whole->mHitPoints, ((base - 1) * (base * 3 / 2) + base - 1) / base);
    EXPECT_EQ(unfinished->mHitPoints, 1);
    swordsman->mHitPoints = base;
}

// A reset tree is the game's tree for the player again, with the tribute rate and the tech
// population bonus of a new game.
TEST(VHPlayerBookkeepingTest, AResetTechTreeStartsAgainFromTheGamesTree)
{
    FixtureClasses classes(true, true);
    VHHumanPlayer player(UWideString("Ann"), 2);
    player.mTributeRate = 0.9f;
    player.mTechPopulationBonus = 12;
    player.ResetTechTree();
    ASSERT_NE(player.GetTechTree(), nullptr);
    EXPECT_FLOAT_EQ(player.mTributeRate, 0.4f);
    EXPECT_EQ(player.mTechPopulationBonus, 0);
}

// A completed building pushes a unit standing in its footprint to the nearest free tile of the
// ring around it (nearest to the footprint's tile (x + size - 1, y)), where it stands idle.
TEST(VHPlayerBookkeepingTest, ACompletedBuildingClearsItsFootprint)
{
    Bookkeeping b;
    // The fixture's terrain is no ground the soldier's class names: as a flier it stands anywhere.
    VHUnitClass* const soldiers = FixtureClasses::Get(kFixtureSwordsman);
    const auto pathFlags = soldiers->mPathFlags;
    soldiers->mPathFlags |= kVHPathAir;
    VHComplexUnit* const house = b.Make(kFixtureHouse, 30.5f, 30.5f);
    const long size = static_cast<long>(house->GetUnitClass()->mTileSize);
    ASSERT_GE(size, 1);
    ASSERT_NE(house->mTile, nullptr);
    VHComplexUnit* const soldier = b.Make(kFixtureSwordsman, 30.5f, 30.5f);
    house->mIsComplete = true;
    b.Player().VHPlayer::UnitCompleted(house);
    const long x = static_cast<long>(soldier->mTileX);
    const long y = static_cast<long>(soldier->mTileY);
    EXPECT_FALSE(x >= 30 && x < 30 + size && y >= 30 && y < 30 + size) << x << ", " << y;
    const long dx = x - (30 + size - 1);
    const long dy = y - 30;
    EXPECT_EQ(dx * dx + dy * dy, 1) << x << ", " << y;
    EXPECT_TRUE(soldier->mAction != nullptr && soldier->mAction->mID == 5000);
    soldiers->mPathFlags = pathFlags;
}

// A finished building drops the automatic waypoints on its footprint (a route planned across its
// foundation leads there): a unit walking to one moves on to its next goal at once; a waypoint
// beside it, or a place of the unit's own order on it, stays.
TEST(VHPlayerBookkeepingTest, ACompletedBuildingDropsTheAutomaticWaypointsOnIt)
{
    Bookkeeping b;
    VHComplexUnit* const house = b.Make(kFixtureHouse, 30.5f, 30.5f);
    const struct
    {
        const char* name;
        float x;
        float y;
        bool automatic;
        bool dropped;
    } cases[] = {
        {"an automatic waypoint on the building", 30.5f, 30.5f, true, true},
        {"an automatic waypoint beside it", 26.5f, 30.5f, true, false},
        {"a place of its own order on it", 30.5f, 30.5f, false, false},
    };
    std::vector<VHComplexUnit*> walkers;
    for (const auto& c : cases) {
        VHComplexUnit* const walker =
            b.Make(kFixtureSwordsman, 20.5f, 20.5f + static_cast<float>(walkers.size()));
        walker->SetGoal(new VHUGLocation(12.5f, 12.5f, 0.0f, false, true, false, 0.0f, false, 0),
                        false, 0);
        walker->SetGoal(new VHUGLocation(c.x, c.y, 0.0f, false, true, false, 0.0f, c.automatic, 0),
                        true, 0);
        walker->StartAction(10003);
        walkers.push_back(walker);
    }
    house->mIsComplete = true;
    b.Player().VHPlayer::UnitCompleted(house);
    for (size_t k = 0; k < walkers.size(); ++k) {
        SCOPED_TRACE(cases[k].name);
        VHComplexUnit* const walker = walkers[k];
        ASSERT_EQ(walker->GetQueueGoals(0).size(), cases[k].dropped ? 1u : 2u);
        const VHUGLocation* const current = VHAsLocationGoal(walker->mCurrentGoal);
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->mLocation.x, cases[k].dropped ? 12.5f : cases[k].x);
        ASSERT_NE(walker->mAction, nullptr);
        EXPECT_EQ(walker->mAction->mID, cases[k].dropped ? kVHActionPrepareToMove : 10003);
    }
}
