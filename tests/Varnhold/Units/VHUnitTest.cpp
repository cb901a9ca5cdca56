/*
 * Drives units through their life in a small test world: moving between tiles and regions, taking
 * hits and dying, yielding resources, gathering, hiding, and being saved, loaded and described.
 * The fixture's tests make units through mWorld, call them directly, and then read what the
 * recording classes and fake players noted. Much of the state is global, such as gWorld,
 * gInfluenceTable and the class table, so whatever a test plugs in must be taken out again before
 * it goes out of scope. Time is set by hand in mSimulation, and dead units leave their player only
 * when EndTick runs. The last test stands alone and checks the conversions from double to integer.
 */
#include "VHUnit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "FSMemoryFile.h"
#include "UWideString.h"
#include "VHAIContinentManager.h"
#include "VHGraphicEffect.h"
#include "VHInfluenceTable.h"
#include "VHTile.h"
#include "VHUnitMath.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;
using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureFarm;
using VHDbDataRoot::kFixtureHouse;
using VHDbDataRoot::kFixtureSwordsman;
using VHDbDataRoot::kFixtureTree;

// A unit class that notes the tile, region and damage calls the units make on it.
class RecordingClass : public VHUnitClass
{
public:
    explicit RecordingClass(const VHUnitClassRecord& record) : VHUnitClass(1, &record, nullptr) {}
    // These overrides note the call and leave out the base class's work, so a unit of this class
    // is not entered in the lists of its tile or region. The text keeps the order of the calls,
    // which the move test compares.
    void AddToTile(VHUnit*) override { mCalls += "+tile "; }
    void RemoveFromTile(VHUnit*) override { mCalls += "-tile "; }
    void AddToRegion(VHUnit*) override { mCalls += "+region "; }
    void RemoveFromRegion(VHUnit*) override { mCalls += "-region "; }
    void BadlyHurt(VHUnit*) override { ++mBadlyHurt; }
    std::string mCalls;
    long mBadlyHurt = 0;
};

class RecordingInfluence : public VHInfluenceTable
{
public:
    // Units reach the table through the global, so it is set for the lifetime of this object and
    // cleared before the object is gone.
    RecordingInfluence() : VHInfluenceTable(0ul, 0) { gInfluenceTable = this; }
    ~RecordingInfluence() override { gInfluenceTable = nullptr; }
    void AddUnit(VHUnit*, long x, long y) override { mCalls.push_back({x, y}); }
    // A removal is stored with negated coordinates, so one list keeps additions and removals in
    // their order. It can tell them apart only away from tile 0, 0.
    void RemoveUnit(VHUnit*, long x, long y) override { mCalls.push_back({-x, -y}); }
    std::vector<std::pair<long, long>> mCalls;
};

class VHUnitTest : public ::testing::Test
{
protected:
    // Registers a recording class in place of the fixture's class of that unit type.
    RecordingClass* Record(long unitType, int32_t category, int32_t tileSize = 1)
    {
        VHUnitClassRecord record =
            VHUnitClassTest::Record(static_cast<int32_t>(unitType), category);
        record.mHitPoints = 100;
        record.mTileSize = tileSize;
        record.mInfluence = 1;
        // The new class starts with one reference and the table takes another. After the first is
        // given up the returned pointer is borrowed, good for as long as the class stays
        // registered.
        RecordingClass* const recording = new RecordingClass(record);
        VHUnitClass::RegisterUnitClass(recording);
        recording->Dereference(); // the table holds it
        return recording;
    }

    // Built in this order and destroyed in reverse, so the world and its units go before the
    // classes they belong to.
    DrivenSimulation mSimulation;
    RecordingPresentation mPresentation;
    RecordingMiniMap mMiniMap;
    FixtureClasses mClasses;
    UnitWorld mWorld;
};

TEST_F(VHUnitTest, MovesLeaveAndJoinTilesRegionsAndTheOffMapList)
{
    // Registered before the unit is made, because the unit takes its class from the table at that
    // moment.
    RecordingClass* const recording = Record(kFixtureSwordsman, 5);
    RecordingInfluence influence;
    VHComplexUnit* const unit = mWorld.Make(kFixtureSwordsman, 1, 10.5f, 10.5f);
    FakePlayer& owner = *mWorld.mPlayers[1];
    const unsigned long cell = gWorld->GetMap()->mUnitRegionTable->mCellSize;
    // The test needs a second column inside the same cell; with cells of one tile, x0 + 1 would
    // already be the next region.
    ASSERT_GT(cell, 1u);
    // Making the unit has already caused calls of its own, which are dropped here.
    recording->mCalls.clear();
    mMiniMap.mMoves.clear();
    // Within the region cell: the tile changes, the region stays.
    const long x0 = static_cast<long>((10 / cell) * cell);
    unit->MoveTo(x0, 10, true);
    unit->MoveTo(x0 + 1, 10, true);
    // Two moves give two pairs. The old tile is left before the new one is joined, and no region
    // call appears.
    EXPECT_EQ(recording->mCalls, "-tile +tile -tile +tile ");
    // Into the next cell: region and influence move too.
    recording->mCalls.clear();
    influence.mCalls.clear();
    unit->MoveTo(x0 + static_cast<long>(cell), 10, true);
    // The region calls enclose the tile calls: the old region is left first and the new one joined
    // last, when the unit already stands on its new tile.
    EXPECT_EQ(recording->mCalls, "-region -tile +tile +region ");
    ASSERT_EQ(influence.mCalls.size(), 2u);
    // The negated pair is the removal at the old column, followed by the addition at the new one.
    EXPECT_EQ(influence.mCalls[0], std::make_pair(-(x0 + 1), -10L));
    EXPECT_EQ(influence.mCalls[1], std::make_pair(x0 + static_cast<long>(cell), 10L));
    EXPECT_NE(unit->mUnitFlags & kVHUnitPositionChanged, 0);
    // Off the map and back: the owner's off-map list follows, the world activates the unit again.
    unit->MoveTo(kRTSOffMap, kRTSOffMap, true);
    // A unit off the map has no tile, so code that follows mTile must expect null.
    EXPECT_EQ(unit->mTile, nullptr);
    ASSERT_EQ(owner.mOffMap.size(), 1u);
    // Works off the activations still waiting, so that the single entry found below can only come
    // from the return to the map.
    gWorld->UpdateActiveUnits();
    unit->MoveTo(10, 10, true);
    EXPECT_TRUE(owner.mOffMap.empty());
    EXPECT_NE(unit->mTile, nullptr);
    EXPECT_EQ(gWorld->mUnitsToActivate.size(), 1u);
    // The minimap dot followed every move.
    ASSERT_FALSE(mMiniMap.mMoves.empty());
    EXPECT_EQ(mMiniMap.mMoves.back().toX, 10);
    // A move without the map update only changes the position.
    recording->mCalls.clear();
    unit->MoveTo(11, 10, false);
    EXPECT_EQ(recording->mCalls, "");
    // Position and tile lists now disagree: mTileX says 11, but the class was not told to leave
    // the old tile.
    EXPECT_EQ(unit->mTileX, 11);
}

TEST_F(VHUnitTest, DamageRules)
{
    // BadlyHurt is called by the one hit that takes a unit from above the limit to the limit or
    // below. With a maximum of 1000, going from 101 to 100 counts and going from 100 to 99 does
    // not. Hit points stop at 0, so 90 damage to a unit with 5 leaves 0 and not -85.
    struct Case
    {
        long hitPoints;
        long maximum;
        long damage;
        long expectHitPoints;
        long expectBadlyHurt;
        bool expectKilled;
    } cases[] = {
        {100, 1000, 1, 99, 0, false},  // 100 is not above the limit 100
        {101, 1000, 1, 100, 1, false}, // crosses the limit
        {40, 100, 39, 1, 1, false},    // one left: alive
        {40, 100, 40, 0, 1, true},     // exactly the remaining hit points kill
        {5, 100, 90, 0, 0, true},      // below the limit already
    };
    RecordingClass* const recording = Record(kFixtureSwordsman, 5);
    for (const Case& c : cases) {
        VHComplexUnit* const unit = mWorld.Make(kFixtureSwordsman, 1, 8.5f, 9.5f);
        // The maximum belongs to the player's class and not to the unit, so it is set again for
        // each row.
        unit->mPlayerUnitClass->mHitPoints = c.maximum;
        unit->mHitPoints = c.hitPoints;
        recording->mBadlyHurt = 0;
        VHComplexUnit* const attacker = mWorld.Make(kFixtureSwordsman, 2, 9.5f, 9.5f);
        unit->TakeHit(attacker, c.damage, 2, 0);
        EXPECT_EQ(unit->mHitPoints, c.expectHitPoints) << c.hitPoints << " - " << c.damage;
        EXPECT_EQ(recording->mBadlyHurt, c.expectBadlyHurt) << c.hitPoints << " - " << c.damage;
        // The list of taken units grows over the rows, so its last entry is compared with this
        // row's unit. A mere check for entries would still see an earlier death.
        const bool killed =
            !mWorld.mPlayers[1]->mTaken.empty() && mWorld.mPlayers[1]->mTaken.back().first == unit;
        EXPECT_EQ(killed, c.expectKilled);
        // The attacker is at war with the owner: it becomes the last attacker, whom a death
        // lets go again.
        EXPECT_EQ(unit->mLastAttacker, c.expectKilled ? nullptr : attacker);
        // Every hit raises an alert at the unit's tile from the attacker's tile.
        ASSERT_FALSE(mWorld.mPlayers[1]->mEvents.empty());
        // The unit stands in column 8 and the attacker in column 9, so 9 shows which of the two
        // tiles is reported.
        EXPECT_EQ(mWorld.mPlayers[1]->mEvents.back().second.mX, 9);
        if (c.expectKilled) {
            EXPECT_EQ(mWorld.mPlayers[2]->mStatistics[3], 1); // a kill of a non-building
            // Cleared so that the next kill is again counted from nothing.
            mWorld.mPlayers[2]->mStatistics.clear();
        }
        // Whether it died or not, the unit is handed over for removal, and the attacker as well.
        // EndTick then disposes of both, so the next row starts without them.
        mWorld.mPlayers[1]->mKilled.push_back(unit);
        unit->mQueuedForDelete = true;
        mWorld.mPlayers[2]->KillUnit(attacker, false);
        attacker->Kill(false, false, false);
        mWorld.EndTick();
    }
    // Hits on the local player's units ping the minimap.
    EXPECT_FALSE(mMiniMap.mPings.empty());
}

TEST_F(VHUnitTest, CinematicsAndDisabledUnitsShowHitEffectsButTakeNoDamage)
{
    // The effect lives on the stack while the class outlives it, which is why the class's pointer
    // is cleared at the end of the test.
    VHDTRecords::VHGraphicEffectRecord effectRecord{};
    VHGraphicEffect effect(&effectRecord);
    VHComplexUnit* const unit = mWorld.Make(kFixtureSwordsman, 1, 8.5f, 9.5f);
    unit->mUnitClass->mImpactSparksEffect = &effect;
    gWorld->mInCinematic = true;
    // A hit without an attacker is allowed, and the effect is shown all the same.
    unit->TakeHit(nullptr, 30, 2, 0);
    EXPECT_EQ(unit->mHitPoints, 100);
    ASSERT_EQ(mPresentation.mEffects.size(), 1u);
    EXPECT_EQ(mPresentation.mEffects[0].second, &effect);
    gWorld->mInCinematic = false;
    unit->mDisabled = true;
    unit->TakeHit(nullptr, 30, 2, 0);
    EXPECT_EQ(unit->mHitPoints, 100);
    // The second effect was shown although the hit points stayed at 100.
    EXPECT_EQ(mPresentation.mEffects.size(), 2u);
    unit->mDisabled = false;
    unit->TakeHit(nullptr, 30, 2, 0);
    // The control case: with both conditions lifted the same hit counts, 100 - 30 = 70.
    EXPECT_EQ(unit->mHitPoints, 70);
    unit->mUnitClass->mImpactSparksEffect = nullptr;
}

TEST_F(VHUnitTest, ADamagedPartPassesTheHitToItsMainPart)
{
    VHComplexUnit* const main = mWorld.Make(kFixtureHouse, 1, 10.0f, 10.0f);
    VHComplexUnit* const part = mWorld.Make(kFixtureHouse, 1, 12.0f, 10.0f);
    // The part's link counts as a reference to the main part. As the field is set directly here,
    // the test takes that reference itself.
    main->Reference();
    part->mLinkedPart = main;
    part->TakeHit(nullptr, 50, 2, 2);
    // The main part takes the whole hit, 500 - 50 = 450, and the part keeps its 500.
    EXPECT_EQ(main->mHitPoints, 450);
    EXPECT_EQ(part->mHitPoints, 500);
}

TEST_F(VHUnitTest, ResourcesRunOutThroughDepletionNotThroughHits)
{
    VHUnit* const tree = mWorld.MakeSimple(kFixtureTree, 0, 7, 9);
    FakePlayer& nature = *mWorld.mPlayers[0];
    tree->TakeHit(nullptr, 50, 1, 0);
    // At no hit points the tree is felled but still on the map with its whole resource.
    EXPECT_EQ(tree->mHitPoints, 0);
    EXPECT_TRUE(nature.mTaken.empty()); // not killed by the hit
    // The tree starts with 100, so 60 leaves 40 and taking those 40 brings it to exactly 0. Only
    // that second call removes it.
    tree->DepleteResource(60);
    EXPECT_EQ(tree->mResourceAmount, 40);
    EXPECT_TRUE(nature.mKilled.empty());
    mMiniMap.mMoves.clear();
    tree->DepleteResource(40);
    EXPECT_EQ(tree->mResourceAmount, 0);
    ASSERT_EQ(nature.mKilled.size(), 1u);
    EXPECT_EQ(nature.mKilled[0], tree);
    ASSERT_EQ(nature.mTaken.size(), 1u);
    ASSERT_EQ(mMiniMap.mMoves.size(), 1u);
    // The removal moves the minimap dot off the map.
    EXPECT_EQ(mMiniMap.mMoves[0].toX, kRTSOffMap);
    mWorld.EndTick();
    // The count drops only when the tick ends; until then the dead tree still belongs to its
    // player.
    EXPECT_EQ(nature.mUnitCount, 0);
}

TEST_F(VHUnitTest, ASimpleUnitsDeathPlaysItsEffectsOnce)
{
    VHDTRecords::VHGraphicEffectRecord effectRecord{};
    VHGraphicEffect effect(&effectRecord);
    VHUnit* const tree = mWorld.MakeSimple(kFixtureTree, 0, 7, 9);
    // The effect is set on the class, which the test does not own, so it is taken off again before
    // the local effect goes.
    tree->mUnitClass->mDeathEffect = &effect;
    tree->Kill(true, false, false);
    tree->Kill(true, false, false); // no hit points left: nothing
    tree->mUnitClass->mDeathEffect = nullptr;
    EXPECT_EQ(mPresentation.mEffects.size(), 1u);
    // The presentation is told to forget the unit a single time, even though Kill was called
    // twice.
    EXPECT_EQ(mPresentation.mForgotten.size(), 1u);
    ASSERT_EQ(mWorld.mPlayers[0]->mTaken.size(), 1u);
    EXPECT_FALSE(mWorld.mPlayers[0]->mTaken[0].second);
}

TEST_F(VHUnitTest, ForestsRegrowAtTheirTimeWithTheSimulationsDraws)
{
    OneForest forests;
    forests.mForest.mTreeCount = 5;
    forests.mForest.mNextRegrowthTime = 1000;
    VHUnit* const tree = mWorld.MakeSimple(kFixtureTree, 0, 7, 9);
    // One before the due time nothing happens, and at exactly 1000 the forest regrows, so the
    // limit itself counts as due.
    mSimulation.mTime = 999;
    tree->RegrowForest(nullptr);
    EXPECT_TRUE(forests.mForest.mCalls.empty());
    mSimulation.mTime = 1000;
    tree->RegrowForest(nullptr); // no gatherer: three trees within three tiles
    ASSERT_EQ(forests.mForest.mCalls.size(), 1u);
    EXPECT_EQ(forests.mForest.mCalls[0][1], 3);
    EXPECT_EQ(forests.mForest.mCalls[0][2], 3);
    // The next time is set from the current one: between 125000 and 275000 after it.
    EXPECT_GE(forests.mForest.mNextRegrowthTime, 1000 + 125000);
    EXPECT_LE(forests.mForest.mNextRegrowthTime, 1000 + 275000);
    // A citizen's regrowth draws the radius (0 to 2), then the count (1 to 2), from the simulation.
    VHComplexUnit* const citizen = mWorld.Make(kFixtureCitizen, 1, 8.5f, 9.5f);
    // Moves the clock to exactly the time the forest chose, whatever value was drawn.
    mSimulation.mTime = static_cast<unsigned long>(forests.mForest.mNextRegrowthTime);
    const long draws = mSimulation.mDraws;
    tree->RegrowForest(citizen);
    ASSERT_EQ(forests.mForest.mCalls.size(), 2u);
    // Three draws in all, one more than the radius and the count. The number matters because a
    // further draw would shift whatever the simulation draws next.
    EXPECT_EQ(mSimulation.mDraws, draws + 3);
    EXPECT_LE(forests.mForest.mCalls[1][1], 2);
    EXPECT_GE(forests.mForest.mCalls[1][2], 1);
    EXPECT_LE(forests.mForest.mCalls[1][2], 2);
    // A forest of one tree does not regrow.
    forests.mForest.mTreeCount = 1;
    // Longer than the longest wait of 275000, so the regrowth is surely due and only the number of
    // trees can hold it back.
    mSimulation.mTime += 300000;
    tree->RegrowForest(nullptr);
    EXPECT_EQ(forests.mForest.mCalls.size(), 2u);
}

TEST_F(VHUnitTest, WhoMayGatherWhat)
{
    VHComplexUnit* const citizen = mWorld.Make(kFixtureCitizen, 1, 8.5f, 9.5f);
    VHUnit* const tree = mWorld.MakeSimple(kFixtureTree, 0, 9, 9);
    VHComplexUnit* const ownFarm = mWorld.Make(kFixtureFarm, 1, 11.0f, 9.0f);
    VHComplexUnit* const enemyFarm = mWorld.Make(kFixtureFarm, 2, 11.0f, 13.0f);
    VHComplexUnit* const swordsman = mWorld.Make(kFixtureSwordsman, 1, 9.5f, 10.5f);
    // The soldier and the farms are given something to gather, so that a refusal cannot come from
    // an empty target.
    swordsman->mResourceType = 5;
    swordsman->mResourceAmount = 10;
    for (VHComplexUnit* const farm : {ownFarm, enemyFarm}) {
        farm->mResourceType = 6;
        farm->mResourceAmount = 300;
    }
    struct Case
    {
        VHUnit* gatherer;
        VHUnit* target;
        bool ignoreAmount;
        bool expected;
        const char* what;
    } cases[] = {
        {citizen, tree, false, false, "a living tree of nature, not at war"},
        {citizen, ownFarm, false, true, "an own, complete, unhurt farm"},
        {citizen, enemyFarm, false, false, "another player's farm"},
        {swordsman, tree, false, false, "a soldier gathers nothing"},
        {citizen, swordsman, false, false, "an own living soldier"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<VHUnit*>(c.gatherer)
                      ->CanGather(c.target, static_cast<long>(c.target->mTileX),
                                  static_cast<long>(c.target->mTileY), true, c.ignoreAmount),
                  c.expected)
            << c.what;
    }
    // The living tree was refused above. With no hit points it may be gathered, which makes
    // felling the step before gathering.
    tree->mHitPoints = 0; // a felled tree
    ASSERT_NE(tree->mTile, nullptr);
    EXPECT_NE(tree->mTile->mTerrainType, kRTSTerrainDeepWater);
    EXPECT_TRUE(citizen->CanGather(tree, 9, 9, true, false));
    // An empty target is refused unless the caller asks for the amount to be ignored, as the next
    // two checks show.
    tree->mResourceAmount = 0;
    EXPECT_FALSE(citizen->CanGather(tree, 9, 9, true, false));
    EXPECT_TRUE(citizen->CanGather(tree, 9, 9, true, true));
    // A single missing hit point is enough to close the farm to its own citizen.
    ownFarm->mHitPoints -= 1;
    EXPECT_FALSE(citizen->CanGather(ownFarm, 11, 9, true, false));
    // Without the visibility waiver the tile must be visible to the gatherer's owner.
    tree->mResourceAmount = 10;
    // Nothing but the waiver has changed since the felled tree was accepted. Once the world is
    // visible to player 1 the same call succeeds.
    EXPECT_FALSE(citizen->CanGather(tree, 9, 9, false, false));
    mWorld.mPlayers[1]->mWorldVisible = true;
    EXPECT_TRUE(citizen->CanGather(tree, 9, 9, false, false));
}

TEST_F(VHUnitTest, ObstaclesHideBehindGroundUnitsInPhases)
{
    VHUnit* const tree = mWorld.MakeSimple(kFixtureTree, 0, 9, 9);
    ASSERT_TRUE(tree->IsHideable());
    VHComplexUnit* const citizen = mWorld.Make(kFixtureCitizen, 1, 8.5f, 10.5f);
    ASSERT_TRUE(citizen->mCanBeHidden);
    // Its class entered the citizen in the unit list of its tile; without it there nothing hides
    // the tree.
    VHTile* const behind = gWorld->GetMap()->GetTileAtLocation(8, 10);
    ASSERT_TRUE(behind->HasUnit(citizen));
    behind->RemoveUnit(citizen);
    EXPECT_FALSE(tree->UpdateHidden());
    // AddUnit returns the new head of the list, which must be stored back in the tile or the
    // citizen would not be found.
    behind->mUnitList = behind->AddUnit(citizen, behind->mUnitList);
    mSimulation.mTime = 4000;
    EXPECT_TRUE(tree->UpdateHidden());
    // At time 4000 this gives 4 % 3 = 1, so the phase of the last look is kept in the flags next
    // to the hidden bit.
    EXPECT_EQ(tree->mUnitFlags & kVHUnitHiddenPhaseMask, (4002 / 1000) % 3);
    // Until the phase comes round the unit stays hidden without looking again.
    behind->RemoveUnit(citizen);
    // The citizen is already gone, yet at 3000 (phase 0) the old answer is kept. At 5000 (phase 2)
    // the tree looks again and finds nothing to hide.
    mSimulation.mTime = 3000;
    EXPECT_TRUE(tree->UpdateHidden());
    mSimulation.mTime = 5000;
    EXPECT_FALSE(tree->UpdateHidden());
    // Cinematics show everything.
    behind->mUnitList = behind->AddUnit(citizen, behind->mUnitList);
    EXPECT_TRUE(tree->UpdateHidden());
    gWorld->mInCinematic = true;
    EXPECT_FALSE(tree->UpdateHidden());
    // The cinematic does more than change the answer: the hidden bit itself is cleared.
    EXPECT_EQ(tree->mUnitFlags & kVHUnitHidden, 0);
    gWorld->mInCinematic = false;
    // Takes out the citizen that was entered by hand, so the tile's list does not keep it past the
    // test.
    behind->RemoveUnit(citizen);
}

TEST_F(VHUnitTest, SavedHitPointsComeBackFromTheirFraction)
{
    VHUnit* const tree = mWorld.MakeSimple(kFixtureTree, 0, 9, 9);
    tree->mPlayerUnitClass->mHitPoints = 100;
    FSMemoryFile file(64, true, 64);
    tree->mHitPoints = 50;
    ASSERT_EQ(tree->Save(0, 231, file), keseOK);
    // Saving left the position at the end, so the file is rewound before it is read.
    file.SetPosition(0, 0, true);
    VHUnit* const loaded = VHUnit::Create();
    // The file holds a fraction of the maximum, so the loaded unit needs its player class before
    // FinishLoad: 50 of 100 is saved as 0.5 and comes back as 0.5 * 100 = 50.
    loaded->mPlayerUnitClass = tree->mPlayerUnitClass;
    ASSERT_EQ(loaded->Load(0, 231, file), keseOK);
    loaded->FinishLoad(0, 231);
    EXPECT_EQ(loaded->mHitPoints, 50);
    EXPECT_EQ(loaded->mResourceType, 3);
    EXPECT_EQ(loaded->mResourceAmount, 100);
    // A tiny non-zero fraction keeps the unit alive with one hit point.
    loaded->mLoadedHitPointFraction = 0.0001f;
    loaded->FinishLoad(0, 231);
    // 0.0001 of 100 is 0.01, which would become 0 and turn a living unit into a dead one, so it is
    // raised to 1.
    EXPECT_EQ(loaded->mHitPoints, 1);
    loaded->Invalidate(); // loaded as saved: valid
    loaded->Reference();
    loaded->Release();
}

// Between Load and FinishLoad a unit saved alive counts as alive, so that the start of a loaded
// game gives it back its sight; a unit saved dead stays dead.
TEST_F(VHUnitTest, ALoadedUnitIsAliveAsSavedBeforeItsHitPointsComeBack)
{
    VHUnit* const tree = mWorld.MakeSimple(kFixtureTree, 0, 9, 9);
    tree->mPlayerUnitClass->mHitPoints = 100;
    for (const int64_t hitPoints : {int64_t{50}, int64_t{0}}) {
        FSMemoryFile file(64, true, 64);
        tree->mHitPoints = hitPoints;
        ASSERT_EQ(tree->Save(0, 231, file), keseOK);
        file.SetPosition(0, 0, true);
        VHUnit* const loaded = VHUnit::Create();
        loaded->mPlayerUnitClass = tree->mPlayerUnitClass;
        ASSERT_EQ(loaded->Load(0, 231, file), keseOK);
        // Only alive or dead is compared here, since the exact number is not known until
        // FinishLoad has applied the maximum.
        EXPECT_EQ(loaded->mHitPoints > 0, hitPoints > 0) << hitPoints;
        loaded->FinishLoad(0, 231);
        // The dead unit stays at 0, so the rule that raises a tiny fraction to 1 does not touch a
        // fraction of exactly zero.
        EXPECT_EQ(loaded->mHitPoints, hitPoints);
        loaded->Invalidate();
        loaded->Reference();
        loaded->Release();
    }
}

TEST_F(VHUnitTest, DescriptionsShowHealth)
{
    VHUnit* const tree = mWorld.MakeSimple(kFixtureTree, 0, 9, 9);
    tree->mPlayerUnitClass->mHitPoints = 100;
    tree->mHitPoints = 50;
    UWideString text;
    tree->DescribeLong(text);
    const std::string described = text.GetText();
    // The expected line has 26 characters, so finding it at size - 26 means that the text ends
    // with it.
    EXPECT_EQ(described.rfind("Health: 50 / 100 (50.00%)\n"), described.size() - 26);
    EXPECT_EQ(described.find("\n======] SIMPLE UNIT [======\n"), 0u);
    UWideString line;
    tree->Describe(line);
    EXPECT_NE(std::string(line.GetText()).find("res 3 / 100:obj 1:hp 50:"), std::string::npos);
}

TEST(VHUnitMathTest, ConversionsTestTheRangeFirst)
{
    // The range is tested before converting because C++ leaves the conversion of a double that
    // does not fit undefined. 2147483647 still fits, and one more gives the marker, as do NaN and
    // infinity. The halves go to 2 and -2, so they are not rounded away from zero, while the floor
    // of -2.5 is -3.
    struct Case
    {
        double value;
        int64_t rounded;
        int64_t floored;
    } cases[] = {
        {2.5, 2, 2},
        {-2.5, -2, -3},
        {3.7, 4, 3},
        {-0.2, 0, -1},
        {2147483647.0, 2147483647, 2147483647},
        {2147483648.0, kVHOutOfRangeInteger, kVHOutOfRangeInteger},
        {-2147483649.0, kVHOutOfRangeInteger, kVHOutOfRangeInteger},
        {1e20, kVHOutOfRangeInteger, kVHOutOfRangeInteger},
        {std::numeric_limits<double>::quiet_NaN(), kVHOutOfRangeInteger, kVHOutOfRangeInteger},
        {std::numeric_limits<double>::infinity(), kVHOutOfRangeInteger, kVHOutOfRangeInteger},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VHRoundToInt32(c.value), c.rounded) << c.value;
        EXPECT_EQ(VHFloorToInt32(c.value), c.floored) << c.value;
    }
}

} // namespace
