#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FSMemoryFile.h"
#include "VHAIAnalysisTestMap.h"
#include "VHCPMilitaryTestSupport.h"
#include "VHAIContinentManager.h"
#include "VHAIPathTestWorld.h"
#include "VHAIPathSector.h"
#include "VHCPASGFactories.h"
#include "VHDbDataRoot.h"
#include "VHCPASGFilters.h"
#include "VHCPASGLandReach.h"
#include "VHCPASGKinds.h"
#include "VHCPAttackFormation.h"
#include "VHCPASGAirTransport.h"
#include "VHCPASGSeaTransport.h"
#include "VHCPASTargetUnit.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPAGTask.h"
#include "VHCPAttackSubGroupUnit.h"
#include "VHCPCombatManager.h"
#include "VHComputerPlayer.h"
#include "VHUUVisibility.h"
#include "VHUnitAction.h"
#include "VHUnitClass.h"
#include "VHUnitTestSupport.h"
#include "../Computer Player/VHCPEconomyTestSupport.h"

namespace {

constexpr long kSoldier = VHDbDataRoot::kFixtureMilitaryMelee;
constexpr long kAnimal = 632;

using VHCPMilitaryTest::TwoIslands;

class Land : protected VHCPMilitaryTest::AttackActionScript, public ::testing::Test
{
protected:
    // With `units` the path world's unit layer (upper case player 1's), whose walls and gates the
    // analysis's own build turns into sub-sectors of their own.
    explicit Land(const VHAIPathTest::Rows& units = {}, bool built = false)
        : mWorld(TwoIslands(), units)
    {
        if (units.empty() && !built) {
            mAnalysis = std::make_unique<VHAIAnalysisTest::Analysis>(mWorld);
        } else {
            mAnalysis = std::make_unique<VHAIAnalysisTest::Analysis>(
                mWorld, VHAIAnalysisTest::Analysis::Empty());
            EXPECT_TRUE(mAnalysis->Build());
        }
        VHRegisterAttackSubGroupClasses();
        VHCPAttackSubGroup::SetAttackTargetPoolSize(kVHCPTargetsPerChunk, kVHCPMostTargetChunks);
        VHUnitClass* const animal = mClasses.Unit(kAnimal, 5, true, false);
        animal->mIsGaiaPlaceable = true;
        animal->mAttack = 2;
        mPlayer = VHCPEconomyTest::AddComputerPlayer(mWorld);
        // The sight test is left out for units that are not cloaked.
        mPlayer->mDifficulty = 2;
        mCommander = mPlayer->GetCombatManager()->GetAttackCommander();
        mGroup = new VHCPAttackGroup(mCommander);
        mCommander->mGroups.push_back(mGroup);
        mLand = static_cast<VHCPASGLand*>(VHCPCreateSubGroup(mGroup, 0));
        mGroup->AddSubGroup(mLand);
    }
    ~Land() override { mCommander->DeleteGroups(); }
    VHComplexUnit* Add(long column, long row)
    {
        VHComplexUnit* const unit = mWorld.PlaceFor(mPlayer, kSoldier, column, row);
        mLand->AddUnit(unit);
        return unit;
    }
    VHComplexUnit* Enemy(long type, long column, long row, long slot = 1)
    {
        return mWorld.PlaceFor(mWorld.mWorld.GetPlayer(slot), type, column, row);
    }
    // The task: attack player 1 at the tile; then the members' movement mask.
    void AttackAt(long column, long row)
    {
        mLand->mTask.mIsValid = true;
        mLand->mTask.mKind = kVHCPTaskAttackAtPoint;
        mLand->mTask.mPlayer = mWorld.mWorld.GetPlayer(1);
        mLand->mTask.mLocation = VHCPILocation(mWorld.Tile(column, row));
        mLand->BuildMoveMask();
    }
    static void Crowd(VHComplexUnit* unit, size_t waypoints)
    {
        unit->mWaypoints.assign(waypoints, VHComplexUnitWaypoint());
    }

    VHAIPathTest::PathWorld mWorld;
    std::unique_ptr<VHAIAnalysisTest::Analysis> mAnalysis;
    VHUnitTest::CombatTables mTables;
    VHCPEconomyTest::ExtraClasses mClasses;
    VHComputerPlayer* mPlayer = nullptr;
    VHCPAttackCommander* mCommander = nullptr;
    VHCPAttackGroup* mGroup = nullptr;
    VHCPASGLand* mLand = nullptr;
};

TEST_F(Land, TheFactoryMakesTheLandKindAndItAllowsWallsAndGatesInItsMask)
{
    ASSERT_NE(dynamic_cast<VHCPASGLand*>(mLand), nullptr);
    Add(2, 3);
    mLand->BuildMoveMask();
    EXPECT_TRUE(mLand->mMoveMask.MayEnter(13));
    EXPECT_TRUE(mLand->mMoveMask.MayEnter(14));
}

TEST_F(Land, FiveMembersOfWhichFourAreNearlyThereHaveSettledFourOfWhichThreeHaveNot)
{
    struct Case
    {
        size_t members;
        size_t crowded;
        bool settled;
    };
    for (const Case& c : {Case{5, 1, true}, Case{4, 1, false}, Case{5, 5, false}, Case{3, 0, true},
                          Case{10, 3, true}, Case{10, 4, false}}) {
        SCOPED_TRACE(testing::Message() << c.members << " members, " << c.crowded << " crowded");
        for (size_t i = 0; i < c.members; ++i) {
            VHComplexUnit* const unit =
                Add(2 + static_cast<long>(i % 6), 3 + static_cast<long>(i / 6));
            Crowd(unit, i < c.crowded ? 7 : 6);
        }
        EXPECT_EQ(mLand->AreUnitsSettled(), c.settled);
        EXPECT_EQ(mLand->TestCondition(5006, 0), c.settled);
        mLand->ReleaseUnits();
    }
    // No members: settled.
    EXPECT_TRUE(mLand->AreUnitsSettled());
}

TEST_F(Land, ARouteToTheOtherIslandWeighsWaterLightAndAllKindFourMembersIgnoreIt)
{
    Add(2, 3);
    VHCPASGWeights weights;
    mLand->BuildMoveMask();
    mLand->GetPathCosts(mWorld.Tile(2, 3), mWorld.Tile(20, 3), weights);
    EXPECT_FLOAT_EQ(weights.mWeights[1], mLand->mMoveMask.MayEnter(2) ? 0.0f : 0.02f);
    EXPECT_EQ(weights.mWeights[6], 0.0f);
    EXPECT_EQ(weights.mWeights[4], 1.0f);
    // On one island nothing draws the water weight down for a subgroup without sea riders.
    mLand->GetPathCosts(mWorld.Tile(2, 3), mWorld.Tile(6, 6), weights);
    EXPECT_EQ(weights.mWeights[1], 1.0f);
}

TEST_F(Land, AWaterPointCutsTheRouteAndWithoutATransportTheTaskIsGivenUp)
{
    Add(2, 3);
    mLand->BuildMoveMask();
    mLand->mTask.mIsValid = true;
    const long columns[] = {2, 4, 6, 8, 11, 15, 18};
    for (const long column : columns) {
        const U2DPoint<long> tile = mWorld.Tile(column, 3);
        mLand->mPath.push_back({tile.mX, tile.mY, 0});
    }
    mLand->PrunePath();
    ASSERT_EQ(mLand->mPath.size(), 4u);
    EXPECT_FALSE(mLand->mTask.mIsValid);

    // A route over land only stays whole.
    mLand->mPath.clear();
    mLand->mTask.mIsValid = true;
    for (const long row : {3, 6, 9, 12, 15}) {
        const U2DPoint<long> tile = mWorld.Tile(4, row);
        mLand->mPath.push_back({tile.mX, tile.mY, 0});
    }
    mLand->PrunePath();
    EXPECT_EQ(mLand->mPath.size(), 5u);
    EXPECT_TRUE(mLand->mTask.mIsValid);
}

TEST_F(Land, ASplitNeverTakesEveryMember)
{
    for (long i = 0; i < 4; ++i)
        Add(2 + i, 3);
    mLand->mSplitReason = 11;
    std::vector<VHComplexUnit*> picked;
    mLand->PickSplitUnits(picked);
    EXPECT_EQ(picked.size(), 3u);
}

TEST_F(Land, AnAvoidedTileExpiresAfterThirtySecondsAndComesBackWithTheSavedGame)
{
    Add(2, 3);
    const U2DPoint<long> tile(5, 6);
    mLand->AvoidTile(tile);
    mLand->AvoidTile(U2DPoint<long>(7, 8));
    EXPECT_TRUE(mLand->IsTileAvoided(tile));
    mLand->mCrossingStart = U2DPoint<long>(3, 4);

    const auto roundTrip = [this](unsigned long minor) {
        FSMemoryFile file(0, true, 4096);
        EXPECT_EQ(mLand->Save(0, minor, file), keseOK);
        file.SetPosition(0, 0, false);
        auto* const loaded = static_cast<VHCPASGLand*>(VHCPCreateSubGroup(mGroup, 0));
        mGroup->AddSubGroup(loaded);
        EXPECT_EQ(loaded->Load(0, minor, file), keseOK);
        return loaded;
    };
    const VHCPASGLand* const current = roundTrip(231);
    ASSERT_EQ(current->mAvoidedTiles.size(), 2u);
    EXPECT_EQ(current->mAvoidedTiles[0].mX, 5);
    EXPECT_EQ(current->mCrossingStart, U2DPoint<long>(3, 4));
    // Saved games before minor 227 hold no avoided tiles.
    EXPECT_TRUE(roundTrip(226)->mAvoidedTiles.empty());

    mWorld.mSimulation.mTime += 30001;
    EXPECT_FALSE(mLand->IsTileAvoided(tile));
    ASSERT_EQ(mLand->mAvoidedTiles.size(), 1u);
    EXPECT_EQ(mLand->mAvoidedTiles[0].mX, 7);
}

TEST_F(Land, TheLandFilterTakesTheTaskPlayersLiveUnitsAndAttackingAnimalsOnly)
{
    Add(2, 3);
    mLand->mTask.mPlayer = mWorld.mWorld.GetPlayer(1);
    VHComplexUnit* const enemy = Enemy(kSoldier, 4, 4);
    VHComplexUnit* const other = Enemy(kSoldier, 5, 5, 2);
    VHComplexUnit* const own = mWorld.PlaceFor(mPlayer, kSoldier, 6, 6);
    VHComplexUnit* const animal = Enemy(kAnimal, 7, 7);
    const VHCPALandTargetFilter taskOnly(0, 0, mLand, false, true, true, false);
    const VHCPALandTargetFilter anyEnemy(0, 0, mLand, true, true, true, false);
    EXPECT_TRUE(taskOnly(enemy));
    EXPECT_FALSE(taskOnly(own));
    EXPECT_FALSE(anyEnemy(own));
    EXPECT_FALSE(taskOnly(other));
    EXPECT_EQ(anyEnemy(other), mPlayer->IsEnemyOf(other->mPlayer));
    // An animal that does not attack is no target.
    EXPECT_FALSE(taskOnly(animal));
    enemy->mHitPoints = 0;
    EXPECT_FALSE(taskOnly(enemy));
    enemy->mHitPoints = 100;
    enemy->mDisabled = true;
    EXPECT_FALSE(taskOnly(enemy));
    enemy->mDisabled = false;
    // Above difficulty 2 only what the computer player sees counts.
    mPlayer->mDifficulty = 1;
    EXPECT_EQ(taskOnly(enemy), VHIsSeenBy(enemy, mPlayer, true));
    mPlayer->mDifficulty = 2;
}

TEST_F(Land, WallsAreTargetsOfLandSubgroupsThatMayFightThemAndNeverOfAircraft)
{
    Add(2, 3);
    mLand->mTask.mPlayer = mWorld.mWorld.GetPlayer(1);
    VHComplexUnit* const wall = Enemy(VHDbDataRoot::kFixtureWall, 5, 3);
    VHComplexUnit* const soldier = Enemy(kSoldier, 6, 3);
    ASSERT_TRUE(VHCPASGIsWallClass(wall->mUnitClass));
    ASSERT_FALSE(VHCPASGIsGateClass(wall->mUnitClass));
    struct Case
    {
        bool walls;
        bool gates;
        bool nearOnly;
        U2DPoint<long> reference;
        bool accepted;
    };
    const U2DPoint<long> near = mWorld.Tile(5, 4);
    const U2DPoint<long> far = mWorld.Tile(5, 20);
    for (const Case& c :
         {Case{true, false, false, far, true}, Case{false, true, false, near, false},
          Case{true, true, true, near, true}}) {
        const VHCPALandTargetFilter filter(c.reference.mX, c.reference.mY, mLand, false, c.walls,
                                           c.gates, c.nearOnly);
        EXPECT_EQ(filter(wall), c.accepted) << c.walls << c.gates << c.nearOnly;
        EXPECT_TRUE(filter(soldier));
    }
    auto* const air = VHCPCreateSubGroup(mGroup, 2);
    mGroup->AddSubGroup(air);
    air->mTask.mPlayer = mWorld.mWorld.GetPlayer(1);
    const VHCPAAirTargetFilter aircraft(air, false);
    EXPECT_FALSE(aircraft(wall));
    EXPECT_TRUE(aircraft(soldier));
}

TEST_F(Land, TheStatesFollowTheirConditions)
{
    // Without members the subgroup waits for units; with no request it then gives up.
    mLand->mState = kVHCPASGChoose;
    mLand->Update(1000);
    EXPECT_EQ(mLand->mState, kVHCPASGWaitForUnits);
    EXPECT_EQ(mLand->mNextUpdateTime, 3500u);

    VHComplexUnit* const unit = Add(2, 3);
    // A break through whose way is free (no blocker named) chooses again.
    mLand->mState = kVHCPASGLandBreakThrough;
    mLand->Update(2000);
    EXPECT_EQ(mLand->mState, kVHCPASGChoose);
    // A fall back whose units never settle stays.
    Crowd(unit, 9);
    mLand->mState = kVHCPASGFallBack;
    mLand->Update(3000);
    EXPECT_EQ(mLand->mState, kVHCPASGFallBack);
    Crowd(unit, 0);
    mLand->Update(4000);
    EXPECT_EQ(mLand->mState, kVHCPASGChoose);
    // A subgroup that has a position again leaves the wait for one.
    mLand->mState = kVHCPASGLandNoPosition;
    mLand->Update(5000);
    EXPECT_EQ(mLand->mState, kVHCPASGChoose);
    // States the land kind does not know choose again.
    mLand->mState = 4242;
    mLand->Update(6000);
    EXPECT_EQ(mLand->mState, kVHCPASGChoose);
}

TEST_F(Land, AChoosingSubgroupWithATaskAsksARouteAndMarchesFromPointToPoint)
{
    VHAIPathTest::InstalledPathManager paths;
    std::vector<VHComplexUnit*> units;
    for (long i = 0; i < 3; ++i)
        units.push_back(Add(2 + i, 2));
    mLand->mTask.mIsValid = true;
    mLand->mTask.mKind = kVHCPTaskAttackAtPoint;
    mLand->mTask.mPlayer = mWorld.mWorld.GetPlayer(1);
    mLand->mTask.mLocation = VHCPILocation(mWorld.Tile(5, 21));
    mLand->BuildMoveMask();
    // (state, next state) of each update: the route is wanted, asked, taken and walked.
    mLand->mState = kVHCPASGChoose;
    mLand->Update(1000);
    EXPECT_EQ(mLand->mState, kVHCPASGLandRouteWanted);
    mLand->Update(3500);
    ASSERT_EQ(mLand->mState, kVHCPASGLandRouteRequested);
    ASSERT_NE(mLand->mPathRequest, nullptr);
    EXPECT_EQ(mLand->mNextUpdateTime, 4000u);
    // An unfinished route keeps the subgroup asking.
    const bool waited = !mLand->mPathRequest->mDone;
    if (waited) {
        mLand->Update(4000);
        EXPECT_EQ(mLand->mState, kVHCPASGLandRouteRequested);
    }
    paths.CompleteAutoPaths();
    mLand->Update(4500);
    ASSERT_EQ(mLand->mState, kVHCPASGLandNextPoint);
    EXPECT_EQ(mLand->mPathRequest, nullptr);
    const U2DPoint<long> first = mLand->mDestination.mPoint;
    EXPECT_GT(first.mY, mWorld.Tile(0, 2).mY);
    mLand->Update(7000);
    ASSERT_EQ(mLand->mState, kVHCPASGMoveToDestination);
    for (const VHComplexUnit* const unit : units)
        EXPECT_NE(unit->mCurrentGoal, nullptr);
    // Settled at the point (every member idle and near): the next point is taken, until the route
    // ends by the task.
    std::vector<U2DPoint<long>> points{first};
    for (unsigned long now = 9500; now < 60000 && mLand->mState != kVHCPASGLandRouteEnded &&
                                   mLand->mState != 6002;
         now += 2500) {
        for (VHComplexUnit* const unit : units)
            Crowd(unit, 0);
        mLand->Update(now);
        if (mLand->mState == kVHCPASGMoveToDestination &&
            mLand->mDestination.mPoint != points.back())
            points.push_back(mLand->mDestination.mPoint);
    }
    EXPECT_TRUE(mLand->mState == kVHCPASGLandRouteEnded || mLand->mState == kVHCPASGMoveToDestination ||
                mLand->mState == 6002)
        << mLand->mState;
    EXPECT_TRUE(mLand->mPath.empty());
    // Each point lies farther along toward the task than the one before.
    for (size_t i = 1; i < points.size(); ++i)
        EXPECT_GE(points[i].mY, points[i - 1].mY);
    // A task in another sub-sector is routed to; an invalid task is not.
    EXPECT_TRUE(mLand->TestCondition(1018, 60000));
    mLand->mTask.mIsValid = false;
    EXPECT_FALSE(mLand->TestCondition(1018, 60000));
}

// Made by its kind's number through the registry, a land subgroup gathers at its rally point,
// marches on its task in formation (every member given a slot of the formation's nodes) and
// attacks the enemy that its scan finds on the way.
TEST_F(Land, ASubgroupMadeByItsKindGathersMarchesInFormationAndAttacksWhatItScans)
{
    VHAIPathTest::InstalledPathManager paths;
    // The soldiers know the attack action, without which a member gives no attack.
    const VHCPMilitaryTest::ScriptedClass soldiers(gUnitClassTable[kSoldier], &mAttackScript);
    std::vector<VHComplexUnit*> units;
    for (long i = 0; i < 3; ++i)
        units.push_back(Add(2 + i, 2));
    mLand->mGatherPoint = VHCPILocation(mWorld.Tile(3, 3));
    mLand->mTask.mIsValid = true;
    mLand->mTask.mKind = kVHCPTaskAttackAtPoint;
    mLand->mTask.mPlayer = mWorld.mWorld.GetPlayer(1);
    mLand->mTask.mLocation = VHCPILocation(mWorld.Tile(5, 21));
    mLand->BuildMoveMask();
    unsigned long now = mWorld.mSimulation.mTime;
    mLand->SetState(kVHCPASGGather, now);
    // The members stand idle at the rally point: gathered, the subgroup chooses its way.
    for (int step = 0; step < 3 && mLand->mState == kVHCPASGGather; ++step) {
        now += 1000;
        mWorld.mSimulation.mTime = now;
        mLand->Update(now);
    }
    EXPECT_NE(mLand->mState, kVHCPASGGather);
    bool marched = false;
    for (int step = 0; step < 20 && !marched; ++step) {
        now += 2500;
        mWorld.mSimulation.mTime = now;
        paths.CompleteAutoPaths();
        for (VHComplexUnit* const unit : units)
            Crowd(unit, 0);
        mLand->Update(now);
        marched = mLand->mState == kVHCPASGMoveToDestination;
    }
    ASSERT_TRUE(marched) << mLand->mState;
    size_t placed = 0;
    for (const VHCPAttackFormationNode* const node : mLand->mFormation->mNodes) {
        EXPECT_TRUE(node->mIsPlaced);
        placed += node->mUnits.size();
    }
    EXPECT_EQ(placed, units.size());
    for (const VHComplexUnit* const unit : units)
        EXPECT_NE(unit->mCurrentGoal, nullptr);
    // An enemy on the way: the next scan finds it and every member attacks it.
    VHComplexUnit* const enemy = Enemy(kSoldier, 4, 6);
    for (int step = 0; step < 4 && mLand->mState != kVHCPASGFight; ++step) {
        now += 2500;
        mWorld.mSimulation.mTime = now;
        mLand->Update(now);
    }
    ASSERT_EQ(mLand->mState, kVHCPASGFight);
    ASSERT_EQ(mLand->GetNumTargets(), 1);
    for (int step = 0; step < 3; ++step) {
        now += 1000;
        mWorld.mSimulation.mTime = now;
        mLand->Update(now);
    }
    for (const VHCPAttackSubGroupUnit* const member : mLand->mUnits)
        EXPECT_EQ(member->mTargetUnit, enemy);
}

// The first island walled off by player 1 across row 12.
class WalledLand : public Land
{
protected:
    WalledLand() : Land(Walled()) {}
    static VHAIPathTest::Rows Walled()
    {
        VHAIPathTest::Rows rows(24, std::string(24, ' '));
        rows[12] = std::string(10, 'W') + std::string(14, ' ');
        return rows;
    }
};

TEST_F(WalledLand, TheMarchStopsBeforeAnExploredWallNearItsUnitsFightsItAndGoesOnOnceItFalls)
{
    Add(4, 8);
    Add(5, 8);
    AttackAt(4, 20);
    VHUnit* const wall = mWorld.UnitAt(4, 12);
    ASSERT_NE(wall, nullptr);
    const VHAIPathSubSector* const sector = gContinentManager->GetPathSubSectorAt(mWorld.Tile(4, 12));
    ASSERT_NE(sector, nullptr);
    ASSERT_EQ(sector->mKind, 13);
    struct Case
    {
        bool explored;
        int64_t margin;
        bool blocked;
    };
    // The wall lies 4 rows beyond the units: it stops them only when explored and within the
    // scan margin of their box.
    for (const Case& c : {Case{true, 5, true}, Case{false, 5, false}, Case{true, 2, false}}) {
        SCOPED_TRACE(testing::Message() << c.explored << " " << c.margin);
        mLand->mPath.clear();
        mLand->mPath.push_back({sector->mLocation.mX, sector->mLocation.mY, 13});
        const U2DPoint<long> beyond = mWorld.Tile(4, 20);
        mLand->mPath.push_back({beyond.mX, beyond.mY, 0});
        mLand->mNextSubSectorPoint = U2DPoint<long>(0, 0);
        mPlayer->mWorldVisible = c.explored;
        mLand->mScanMargin = c.margin;
        EXPECT_EQ(mLand->TestCondition(1007, 1000), c.blocked);
    }
    // Blocked: the break through fights the wall (a primary target) and stays while it stands.
    mPlayer->mWorldVisible = true;
    mLand->mScanMargin = 5;
    mLand->mNextSubSectorPoint = U2DPoint<long>(0, 0);
    ASSERT_FALSE(mLand->AdvanceSubSector());
    mLand->mState = kVHCPASGLandBreakThrough;
    mLand->ScanTargets(true);
    bool fought = false;
    for (const VHCPASTargetUnit* const record : mLand->mTargets)
        fought = fought || record->mUnit == wall;
    EXPECT_TRUE(fought);
    mLand->Update(2000);
    EXPECT_EQ(mLand->mState, kVHCPASGLandBreakThrough);
    // The wall falls (every piece of its sub-sector): the subgroup chooses again (and routes
    // anew).
    for (long column = 0; column < 10; ++column)
        static_cast<VHComplexUnit*>(mWorld.UnitAt(column, 12))->mHitPoints = 0;
    mLand->Update(4500);
    EXPECT_EQ(mLand->mState, kVHCPASGChoose);
}

// The first island cut by player 1's wall across row 12, with a house of player 1 on either side.
class RingedLand : public Land
{
protected:
    RingedLand() : Land(Ringed()) {}
    static VHAIPathTest::Rows Ringed()
    {
        VHAIPathTest::Rows rows(24, std::string(24, ' '));
        rows[12] = std::string(10, 'W') + std::string(14, ' ');
        rows[3][6] = 'H';
        rows[17][2] = 'H';
        return rows;
    }
};

// Members north of the wall walk up to what stands north of it and to the wall itself, never to
// what it shuts in: those targets are left to the march, which breaks through.
TEST_F(RingedLand, TheLandFilterTakesOnlyTargetsTheMembersCanWalkUpTo)
{
    Add(4, 8);
    Add(5, 8);
    mLand->mTask.mPlayer = mWorld.mWorld.GetPlayer(1);
    mLand->BuildMoveMask();
    VHUnit* const wall = mWorld.UnitAt(4, 12);
    VHUnit* const nearHouse = mWorld.UnitAt(6, 3);
    VHUnit* const farHouse = mWorld.UnitAt(2, 17);
    ASSERT_NE(wall, nullptr);
    ASSERT_NE(nearHouse, nullptr);
    ASSERT_NE(farHouse, nullptr);
    const struct
    {
        const char* mWhat;
        const VHUnit* mUnit;
        bool mReached;
    } cases[] = {
        {"a soldier on the members' side", Enemy(kSoldier, 7, 9), true},
        {"a soldier beside the wall", Enemy(kSoldier, 8, 11), true},
        {"a soldier behind the wall", Enemy(kSoldier, 4, 16), false},
        {"a soldier at the island's far end", Enemy(kSoldier, 8, 22), false},
        {"a wall piece", wall, true},
        {"the wall's last piece", mWorld.UnitAt(9, 12), true},
        {"a house on the members' side", nearHouse, true},
        {"a house behind the wall", farHouse, false},
    };
    const U2DRectangle<long> box(mWorld.Tile(0, 23).mY, mWorld.Tile(0, 0).mX, mWorld.Tile(23, 0).mX,
                                 mWorld.Tile(0, 0).mY);
    const VHCPASGLandReach reach(*mLand, box);
    ASSERT_TRUE(reach.IsKnown());
    VHCPALandTargetFilter filter(0, 0, mLand, false, true, true, false);
    filter.mReach = &reach;
    for (const auto& c : cases) {
        EXPECT_EQ(reach.Reaches(c.mUnit), c.mReached) << c.mWhat;
        EXPECT_EQ(filter(c.mUnit), c.mReached) << c.mWhat;
    }
    // Without members nothing is known and nothing is refused.
    auto* const empty = VHCPCreateSubGroup(mGroup, 0);
    mGroup->AddSubGroup(empty);
    const VHCPASGLandReach none(*empty, box);
    EXPECT_FALSE(none.IsKnown());
    EXPECT_TRUE(none.Reaches(farHouse));
    // The scan of a choosing subgroup: the shut-in soldier and house are no targets, the wall's
    // pieces only secondary ones, so the subgroup marches instead of fighting.
    mLand->mState = kVHCPASGChoose;
    mLand->mScanMargin = 20;
    mLand->ScanTargets(true);
    bool nearFound = false;
    for (const VHCPASTargetUnit* const record : mLand->mTargets) {
        nearFound = nearFound || record->mUnit == cases[0].mUnit;
        EXPECT_NE(record->mUnit, farHouse);
        EXPECT_NE(record->mUnit, wall);
        EXPECT_NE(record->mUnit, cases[2].mUnit);
    }
    bool wallSecondary = false;
    for (const VHCPASTargetUnit* const record : mLand->mSecondaryTargets)
        wallSecondary = wallSecondary || record->mUnit == wall;
    EXPECT_TRUE(wallSecondary);
    EXPECT_TRUE(nearFound);
}

// Within reach of the task's point by distance, the subgroup has arrived only where it can walk
// up to the point: beside the wall that shuts the point in it marches on.
TEST_F(RingedLand, ASubgroupBesideAWallThatShutsItsTaskInHasNotArrived)
{
    Add(4, 10);
    Add(5, 10);
    mLand->BuildMoveMask();
    mLand->mTask.mIsValid = true;
    mLand->mTask.mKind = kVHCPTaskAttackAtPoint;
    mLand->mTask.mPlayer = mWorld.mWorld.GetPlayer(1);
    const struct
    {
        U2DPoint<long> mPoint;
        bool mArrived;
    } cases[] = {{mWorld.Tile(4, 14), false}, {mWorld.Tile(7, 9), true}};
    for (const auto& c : cases) {
        mLand->mState = kVHCPASGChoose;
        mLand->mTask.mLocation = VHCPILocation(c.mPoint);
        ASSERT_TRUE(mLand->IsAt(mLand->mTask.mLocation));
        EXPECT_EQ(mLand->IsShutOut(c.mPoint), !c.mArrived);
        EXPECT_EQ(mLand->CheckTaskArrival(1000), c.mArrived) << c.mPoint.mX << "," << c.mPoint.mY;
        EXPECT_EQ(mLand->mState == 6002, c.mArrived);
    }
}

// The wall across row 12 with a gate of player 1 at its end.
class GatedLand : public Land
{
protected:
    GatedLand() : Land(Gated()) {}
    static VHAIPathTest::Rows Gated()
    {
        VHAIPathTest::Rows rows(24, std::string(24, ' '));
        rows[12] = std::string(9, 'W') + "G" + std::string(14, ' ');
        return rows;
    }
};

// An enemy's closed gate shuts the way as the wall does, and is fought from beside it; an open
// gate lets the members walk through to what lies behind.
TEST_F(GatedLand, AClosedEnemyGateShutsTheWayAndAnOpenOneLetsTheMembersThrough)
{
    Add(4, 8);
    mLand->mTask.mPlayer = mWorld.mWorld.GetPlayer(1);
    mLand->BuildMoveMask();
    VHComplexUnit* const gate = mWorld.UnitAt(9, 12)->GetComplexUnit();
    ASSERT_NE(gate, nullptr);
    const VHAIPathSubSector* const sector = gContinentManager->GetPathSubSectorAt(mWorld.Tile(9, 12));
    ASSERT_NE(sector, nullptr);
    ASSERT_EQ(sector->mKind, 14);
    const VHComplexUnit* const behind = Enemy(kSoldier, 4, 16);
    VHUnitAction closed(15001);
    VHUnitAction* const before = gate->mAction;
    mWorld.mWorld.GetPlayer(1)->mDiplomaticStance[mPlayer->mPlayerNumber] = 1;
    const U2DRectangle<long> box(mWorld.Tile(0, 23).mY, mWorld.Tile(0, 0).mX, mWorld.Tile(23, 0).mX,
                                 mWorld.Tile(0, 0).mY);
    for (const bool shut : {true, false}) {
        gate->mAction = shut ? &closed : before;
        const VHCPASGLandReach reach(*mLand, box);
        EXPECT_EQ(reach.Reaches(behind), !shut) << shut;
        EXPECT_TRUE(reach.Reaches(gate)) << shut;
    }
    gate->mAction = before;
}

// The first island cut across row 12 by player 1's wall with a gate of three parts at columns 3
// to 5 (each part a sub-sector of its own), and a wall piece of player 1 apart on row 20.
class GateInWallLand : public Land
{
protected:
    GateInWallLand() : Land(Rows()) {}
    static VHAIPathTest::Rows Rows()
    {
        VHAIPathTest::Rows rows(24, std::string(24, ' '));
        rows[12] = "WWWGGGWWWW" + std::string(14, ' ');
        rows[20][1] = 'W';
        return rows;
    }
    // Every part closed and locked against the computer player while the test runs.
    void Lock()
    {
        mWorld.mWorld.GetPlayer(1)->mDiplomaticStance[mPlayer->mPlayerNumber] = 1;
        for (long column = 3; column <= 5; ++column) {
            VHComplexUnit* const part = Part(column);
            mBefore.push_back(part->mAction);
            part->mAction = &mClosed;
            part->mIsLocked = true;
        }
    }
    void TearDown() override
    {
        for (size_t k = 0; k < mBefore.size(); ++k)
            Part(3 + static_cast<long>(k))->mAction = mBefore[k];
    }
    VHComplexUnit* Part(long column) { return mWorld.UnitAt(column, 12)->GetComplexUnit(); }
    const VHAIPathSubSector* SectorAt(long column, long row)
    {
        return gContinentManager->GetPathSubSectorAt(mWorld.Tile(column, row));
    }

    VHUnitAction mClosed{15001};
    std::vector<VHUnitAction*> mBefore;
};

// The barrier of a gate part: the gate's other parts and the walls on either side, joined through
// standing closed sub-sectors; never open land, a wall apart, or what lies beyond a fallen part.
TEST_F(GateInWallLand, AGatesPartsAndTheWallsBesideThemAreOneBarrier)
{
    Add(8, 9);
    mLand->mTask.mPlayer = mWorld.mWorld.GetPlayer(1);
    mLand->BuildMoveMask();
    Lock();
    const VHAIPathSubSector* const blocking = SectorAt(3, 12);
    ASSERT_NE(blocking, nullptr);
    ASSERT_EQ(blocking->mKind, 14);
    ASSERT_NE(SectorAt(4, 12), blocking);
    ASSERT_TRUE(mLand->IsGateBlocked(blocking));
    const struct
    {
        const char* mWhat;
        long mColumn;
        long mRow;
        bool mSame;
    } cases[] = {
        {"the part itself", 3, 12, true},       {"the next part", 4, 12, true},
        {"the far part", 5, 12, true},          {"the wall on its left", 0, 12, true},
        {"the wall on its right", 8, 12, true}, {"open land", 8, 9, false},
        {"a wall piece apart", 1, 20, false},
    };
    for (const auto& c : cases) {
        ASSERT_NE(SectorAt(c.mColumn, c.mRow), nullptr) << c.mWhat;
        EXPECT_EQ(mLand->IsSameBarrier(blocking, SectorAt(c.mColumn, c.mRow)), c.mSame) << c.mWhat;
    }
    // The middle part falls: the far part and the wall beyond it stand apart.
    Part(4)->mHitPoints = 0;
    EXPECT_TRUE(mLand->IsSameBarrier(blocking, SectorAt(0, 12)));
    EXPECT_FALSE(mLand->IsSameBarrier(blocking, SectorAt(5, 12)));
    EXPECT_FALSE(mLand->IsSameBarrier(blocking, SectorAt(8, 12)));
}

// Stopped before a locked gate part, the subgroup fights it while the short way to its goal runs
// into the wall beside the gate, and chooses again once the gate has fallen.
TEST_F(GateInWallLand, TheBreakThroughFightsTheGateItStoppedBeforeUntilTheGateFalls)
{
    VHAIPathTest::InstalledPathManager paths;
    // The soldiers know the attack action, without which a member gives no attack.
    const VHCPMilitaryTest::ScriptedClass soldiers(gUnitClassTable[kSoldier], &mAttackScript);
    Add(8, 9);
    Add(7, 9);
    AttackAt(8, 16);
    mPlayer->mWorldVisible = true;
    mLand->mScanMargin = 20;
    Lock();
    const VHAIPathSubSector* const gate = SectorAt(3, 12);
    ASSERT_NE(gate, nullptr);
    // The route runs through the gate's left part; the march stops before it.
    mLand->mPath.clear();
    mLand->mPath.push_back({gate->mLocation.mX, gate->mLocation.mY, 14});
    const U2DPoint<long> beyond = mWorld.Tile(8, 16);
    mLand->mPath.push_back({beyond.mX, beyond.mY, 0});
    mLand->mNextSubSectorPoint = U2DPoint<long>(0, 0);
    ASSERT_FALSE(mLand->AdvanceSubSector());
    ASSERT_EQ(gContinentManager->GetPathSubSectorAt(mLand->mNextSubSectorPoint), gate);
    // The short way from the members to the goal crosses the wall on the right, not this part.
    const VHAIPathSubSector* met = nullptr;
    U2DPoint<long> position;
    mLand->FindPosition(position, true, true);
    ASSERT_EQ(mLand->CheckShortRoute(position, beyond, 12, met), 1);
    ASSERT_NE(met, gate);
    mLand->SetState(kVHCPASGLandBreakThrough, 1000);
    unsigned long now = 1000;
    for (int step = 0; step < 6; ++step) {
        now += 2500;
        mWorld.mSimulation.mTime = now;
        mLand->Update(now);
        ASSERT_EQ(mLand->mState, kVHCPASGLandBreakThrough) << "at " << now;
    }
    bool fought = false;
    for (const VHCPASTargetUnit* const record : mLand->mTargets)
        fought = fought || record->mUnit == Part(3);
    EXPECT_TRUE(fought);
    bool struck = false;
    for (const VHCPAttackSubGroupUnit* const member : mLand->mUnits)
        struck = struck || (member->mTargetUnit != nullptr &&
                            member->mTargetUnit->mUnitClass->mCategory == kVHCategoryGate);
    EXPECT_TRUE(struck);
    // The gate falls: the way is open and the subgroup chooses again.
    for (long column = 3; column <= 5; ++column)
        Part(column)->mHitPoints = 0;
    now += 2500;
    mWorld.mSimulation.mTime = now;
    mLand->Update(now);
    EXPECT_EQ(mLand->mState, kVHCPASGChoose);
}

TEST_F(Land, ALandSubgroupBoardingItsFilledTransportTakesOnlyNearlyDeadTargetsNearIt)
{
    Add(2, 3);
    mLand->mTask.mPlayer = mWorld.mWorld.GetPlayer(1);
    // A transport whose ship lies beside the members (squared distance 68) and one whose ship
    // lies far from them (353); each has its ship, so its request counts as filled.
    VHCPASGSeaTransport* transports[2] = {};
    for (const long row : {5L, 20L}) {
        auto* const transport = new VHCPASGSeaTransport(mGroup, 3);
        mGroup->AddSubGroup(transport);
        transport->AddUnit(
            mWorld.PlaceFor(mPlayer, VHDbDataRoot::kFixtureMilitaryTransportShip, 10, row));
        transports[row == 5 ? 0 : 1] = transport;
    }
    VHComplexUnit* const enemy = Enemy(kSoldier, 4, 4);
    const int64_t most = enemy->GetMaxHitPoints();
    const VHCPALandTargetFilter filter(0, 0, mLand, false, true, true, false);
    const struct
    {
        int64_t mPhase;
        bool mNear;
        int64_t mHitPoints;
        bool mAccepted;
    } cases[] = {
        // Boarding beside the ship: only a target at 15 % or less.
        {1, true, most, false},
        {1, true, most * 15 / 100, true},
        // Farther than squared distance 100 from the ship, or not boarding: any target.
        {1, false, most, true},
        {0, true, most, true},
        {2, true, most, true},
    };
    for (const auto& c : cases) {
        VHCPASGSeaTransport* const transport = transports[c.mNear ? 0 : 1];
        transport->SetLand(mLand);
        mLand->SetTransport(transport);
        mLand->mTransportPhase = c.mPhase;
        enemy->mHitPoints = c.mHitPoints;
        EXPECT_EQ(filter(enemy), c.mAccepted) << c.mPhase << " " << c.mNear << " " << c.mHitPoints;
    }
}

TEST_F(Land, ATransportLandsOnDryUnblockedTilesThatAreNotAvoided)
{
    Add(2, 3);
    Enemy(VHDbDataRoot::kFixtureWall, 6, 6);
    mLand->AvoidTile(mWorld.Tile(7, 7));
    struct Case
    {
        long column;
        long row;
        bool usable;
    };
    for (const Case& c : {Case{5, 5, true}, Case{11, 5, false}, Case{6, 6, false},
                          Case{7, 7, false}, Case{16, 5, true}})
        EXPECT_EQ(mLand->CanTransportLandAt(mWorld.Tile(c.column, c.row)), c.usable)
            << c.column << " " << c.row;
    // Expired, the avoided tile stays refused until IsTileAvoided drops its entry.
    mWorld.mSimulation.mTime += 30001;
    EXPECT_FALSE(mLand->CanTransportLandAt(mWorld.Tile(7, 7)));
    EXPECT_FALSE(mLand->IsTileAvoided(mWorld.Tile(7, 7)));
    EXPECT_TRUE(mLand->CanTransportLandAt(mWorld.Tile(7, 7)));
}

// The two islands with the shores and regions of the analysis's own build.
class ShoredLand : public Land
{
protected:
    ShoredLand() : Land({}, true) {}
};

TEST_F(ShoredLand, TheCrossingTileIsTheShoreTileNearestThePointAndTheUnloadPointLiesOnTheTargetIsland)
{
    Add(2, 3);
    const uint16_t left = gContinentManager->GetContinentID(mWorld.Tile(2, 3).mX, mWorld.Tile(2, 3).mY);
    const uint16_t right =
        gContinentManager->GetContinentID(mWorld.Tile(20, 3).mX, mWorld.Tile(20, 3).mY);
    ASSERT_NE(left, right);
    U2DPoint<long> out;
    ASSERT_TRUE(mLand->FindCrossingTile(left, right, mWorld.Tile(12, 17), out));
    EXPECT_EQ(mWorld.Ascii(out), U2DPoint<long>(9, 17));
    ASSERT_TRUE(mLand->FindCrossingTile(right, left, mWorld.Tile(12, 4), out));
    EXPECT_EQ(mWorld.Ascii(out), U2DPoint<long>(14, 4));
    EXPECT_FALSE(mLand->FindCrossingTile(0, right, mWorld.Tile(12, 4), out));
    // From a land point whose regions the two islands do not share: the whole shore.
    ASSERT_TRUE(mLand->FindCrossingTile(right, left, mWorld.Tile(16, 20), out));
    EXPECT_EQ(mWorld.Ascii(out), U2DPoint<long>(14, 20));

    // A sea transport bound: an unload point off the map is chosen anew on the shore of the task's
    // island nearest the crossing's end.
    auto* const transport = new VHCPASGSeaTransport(mGroup, 3);
    mGroup->AddSubGroup(transport);
    transport->AddUnit(mWorld.PlaceFor(mPlayer, VHDbDataRoot::kFixtureMilitaryTransportShip, 11, 8));
    transport->SetLand(mLand);
    mLand->SetTransport(transport);
    mLand->mTask.mIsValid = true;
    mLand->mTask.mLocation = VHCPILocation(mWorld.Tile(20, 12));
    mLand->mCrossingEnd = mWorld.Tile(14, 8);
    mLand->mUnloadLocation.mPoint = U2DPoint<long>(-5, -5);
    EXPECT_TRUE(mLand->ChooseUnloadPoint());
    EXPECT_EQ(mWorld.Ascii(mLand->mUnloadLocation.mPoint), U2DPoint<long>(14, 8));
    EXPECT_EQ(mLand->mUnloadLocation.mKind, 1);
    EXPECT_TRUE(mLand->mTask.mIsValid);
    // Kept while it is usable and nobody waits.
    EXPECT_FALSE(mLand->ChooseUnloadPoint());
}

// Carried across with a transport bound, the landing's danger is the transport's: at 0.75 or more
// (an endangered ship with troops aboard counts 0.75 however few) the transport makes for the
// nearest shore instead, at less the unload point stays.
TEST_F(ShoredLand, ACarriedSubgroupInDangerOfThreeQuartersLandsAtTheNearestShore)
{
    VHComplexUnit* const soldier = Add(2, 3);
    auto* const transport = new VHCPASGSeaTransport(mGroup, 3);
    mGroup->AddSubGroup(transport);
    std::vector<VHComplexUnit*> ships;
    for (const long row : {8L, 9L, 10L, 11L}) {
        ships.push_back(
            mWorld.PlaceFor(mPlayer, VHDbDataRoot::kFixtureMilitaryTransportShip, 10, row));
        transport->AddUnit(ships.back());
    }
    VHComplexUnit* const enemy = Enemy(VHDbDataRoot::kFixtureMilitaryShip, 13, 20);
    transport->SetLand(mLand);
    mLand->SetTransport(transport);
    mLand->mTask.mIsValid = true;
    mLand->mTask.mLocation = VHCPILocation(mWorld.Tile(20, 12));
    const U2DPoint<long> planned = mWorld.Tile(14, 12);
    const struct
    {
        int64_t mState;
        long mEndangered;
        bool mCarrying;
        bool mNearest;
    } cases[] = {
        {kVHCPASGAboard, 1, true, true},   {kVHCPASGAboard, 3, false, true},
        {kVHCPASGAboard, 1, false, false}, {kVHCPASGAboard, 2, false, false},
        {kVHCPASGAboard, 0, false, false}, {kVHCPASGChoose, 1, true, false},
    };
    for (const auto& c : cases) {
        mLand->mState = c.mState;
        transport->mState = kVHCPASGChoose;
        mLand->mCrossingEnd = planned;
        mLand->mUnloadLocation = VHCPILocation(planned);
        for (size_t i = 0; i < ships.size(); ++i) {
            VHComplexUnit* const ship = ships[i];
            const bool endangered = static_cast<long>(i) < c.mEndangered;
            ship->mHitPoints = endangered ? 1 : ship->GetMaxHitPoints();
            if (ship->mLastAttacker != nullptr)
                ship->mLastAttacker->Release();
            ship->mLastAttacker = nullptr;
            if (endangered) {
                enemy->Reference();
                ship->mLastAttacker = enemy;
            }
            ship->mCargo.clear();
            if (endangered && c.mCarrying && i == 0)
                ship->mCargo.push_back(soldier);
        }
        const bool changed = mLand->ChooseUnloadPoint();
        EXPECT_EQ(changed, c.mNearest) << c.mState << " " << c.mEndangered << " " << c.mCarrying;
        EXPECT_EQ(transport->mState == kVHCPASGTransportUnloading, c.mNearest);
        if (c.mNearest) {
            // The left island's shore beside the ships, not the planned tile across the channel.
            EXPECT_EQ(mWorld.Ascii(mLand->mUnloadLocation.mPoint).mX, 9);
        } else {
            EXPECT_EQ(mLand->mUnloadLocation.mPoint, planned);
        }
    }
    for (VHComplexUnit* const ship : ships) {
        ship->mCargo.clear();
        if (ship->mLastAttacker != nullptr)
            ship->mLastAttacker->Release();
        ship->mLastAttacker = nullptr;
    }
}

// The air transport's unload point: a usable one is kept; one in the water is chosen anew on the
// task's island where a transport may land; a task on the water, where no aircraft may put units
// down, is given up for a point of a land continent.
TEST_F(ShoredLand, TheAirUnloadPointIsKeptWhileUsableAndElseChosenOnTheTasksLand)
{
    Add(2, 3);
    auto* const transport = new VHCPASGAirTransport(mGroup, 4);
    mGroup->AddSubGroup(transport);
    transport->SetLand(mLand);
    mLand->SetTransport(transport);
    mLand->mTask.mPlayer = mWorld.mWorld.GetPlayer(1);
    const auto continentAt = [](const U2DPoint<long>& point) {
        return gContinentManager->GetContinentID(point.mX, point.mY);
    };
    const uint16_t right = continentAt(mWorld.Tile(20, 12));
    const struct
    {
        long mTaskColumn;
        long mUnloadColumn;
        bool mChanged;
        bool mTaskKept;
    } cases[] = {
        {20, 18, false, true},
        {20, 11, true, true},
        {12, 11, true, false},
    };
    for (const auto& c : cases) {
        mLand->mTask.mIsValid = true;
        mLand->mTask.mLocation = VHCPILocation(mWorld.Tile(c.mTaskColumn, 12));
        const U2DPoint<long> before = mWorld.Tile(c.mUnloadColumn, 6);
        mLand->mUnloadLocation = VHCPILocation(before);
        EXPECT_EQ(mLand->ChooseUnloadPoint(), c.mChanged)
            << c.mTaskColumn << " " << c.mUnloadColumn;
        EXPECT_EQ(mLand->mTask.mIsValid, c.mTaskKept);
        const U2DPoint<long> chosen = mLand->mUnloadLocation.mPoint;
        EXPECT_TRUE(mLand->CanTransportLandAt(chosen));
        if (!c.mChanged) {
            EXPECT_EQ(chosen, before);
        } else if (c.mTaskKept) {
            EXPECT_EQ(continentAt(chosen), right);
        } else {
            EXPECT_EQ(gContinentManager->GetContinentByID(continentAt(chosen))->mContinentKind,
                      kVHContinentLand);
        }
    }
}

} // namespace
