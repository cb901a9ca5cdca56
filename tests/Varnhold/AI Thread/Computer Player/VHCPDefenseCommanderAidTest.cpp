#include "VHCPDefenseTestSupport.h"

#include <algorithm>
#include <memory>

#include "VHAIAnalysisTestMap.h"
#include "VHAIArea.h"
#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHCPAGTask.h"
#include "VHCPASGLand.h"
#include "VHCPDCLastStandScreens.h"
#include "VHCPUnitManager.h"
#include "VHUGLocation.h"

using namespace VHCPDefenseTest;

namespace {

class Aid : public DefenseField
{
protected:
    Aid()
    {
        mTown = HomeTown(7, 5, 12);
        mPlayer->mPopulationLimit = 200;
        mPlayer->mTuning.mDefensiveUnitCap = 0.5f;
    }
    ~Aid() override { mDefense->FreePackages(); }
    // An idle subgroup of the kind with soldiers of that influence each on the ASCII tiles.
    VHCPAttackSubGroup* Idle(int64_t kind, long column, long row, long units = 1)
    {
        VHCPAttackSubGroup* const subGroup = NewLand();
        subGroup->mKind = kind;
        for (long k = 0; k < units; ++k)
            subGroup->AddUnit(Own(VHCPMilitaryTest::kMelee, column + k, row));
        subGroup->mStats.Compute(subGroup->mUnits);
        return subGroup;
    }
    VHCPMilitaryAidPackage* OwnPackage()
    {
        auto* const package = new VHCPMilitaryAidPackage(mPlayer);
        package->mAidedPlayer = mPlayer;
        package->mTownID = 7;
        package->mEnemy = 1;
        mDefense->mPackages[7] = package;
        return package;
    }
    VHTown* mTown;
};

} // namespace

TEST_F(Aid, TheBestLandSubGroupIsTheNearestInStrengthOrInPlace)
{
    VHCPMilitaryAidPackage* const package = OwnPackage();
    const int64_t each = gUnitClassTable[VHCPMilitaryTest::kMelee]->mInfluence;
    ASSERT_GT(each, 0);
    VHCPAttackSubGroup* const near = Idle(0, 14, 8, 1);
    VHCPAttackSubGroup* const strong = Idle(0, 30, 30, 3);
    VHCPAttackSubGroup* const sea = Idle(1, 13, 8, 3);
    const std::vector<VHCPAttackSubGroup*> candidates = {near, strong, sea};
    // No threat: the land subgroup nearest to the town's centre.
    EXPECT_TRUE(mDefense->SendBestSubGroup(candidates, package));
    EXPECT_EQ(package->mSubGroups, std::vector<uint64_t>{near->mID});
    EXPECT_EQ(near->mMode, 3);
    // A threat of about three soldiers inside: the land subgroup whose strength is nearest.
    package->mSubGroups.clear();
    Army(1, mWorld.Tile(8, 8).mX, mWorld.Tile(8, 8).mY, static_cast<uint64_t>(2 * each));
    EXPECT_TRUE(mDefense->SendBestSubGroup(candidates, package));
    EXPECT_EQ(package->mSubGroups, std::vector<uint64_t>{strong->mID});
    // A sea subgroup is never sent, even alone.
    package->mSubGroups.clear();
    EXPECT_FALSE(mDefense->SendBestSubGroup({sea}, package));
    EXPECT_FALSE(mDefense->SendBestSubGroup({}, package));
    EXPECT_TRUE(package->mSubGroups.empty());
}

TEST_F(Aid, SendAidAddsToAKnownPackageAndMakesNoneWithoutAnEnemy)
{
    VHCPAttackSubGroup* const idle = Idle(0, 14, 8);
    VHCPMilitaryAidPackage* const package = OwnPackage();
    EXPECT_TRUE(mDefense->SendAid(mPlayer, 7, false));
    EXPECT_EQ(mDefense->mPackages.size(), 1u);
    EXPECT_EQ(mDefense->GetPackage(7), package);
    EXPECT_EQ(package->mSubGroups, std::vector<uint64_t>{idle->mID});
    // A subgroup already in a package is not taken again; with the allowance used up no
    // counter-attack is raised either.
    mPlayer->mTuning.mDefensiveUnitCap = 0.0f;
    const size_t groups = mCommander->mGroups.size();
    EXPECT_FALSE(mDefense->SendAid(mPlayer, 7, false));
    EXPECT_EQ(mCommander->mGroups.size(), groups);
    // With counter-attacks only, the idle subgroup is not taken.
    VHCPAttackSubGroup* const other = Idle(0, 16, 8);
    EXPECT_FALSE(mDefense->SendAid(mPlayer, 7, true));
    EXPECT_EQ(other->mMode, 0);
    // Nobody is an enemy: no package for the other town.
    const U2DPoint<long> c = mWorld.Tile(25, 25);
    Square(mPlayer, 8, c.mX, c.mY, c.mX + 5, c.mY + 5);
    for (long slot = 0; slot < 4; ++slot)
        mPlayer->mDiplomaticStance[slot] = kVHStanceAllied;
    mPlayer->mTuning.mDefensiveUnitCap = 0.5f;
    EXPECT_FALSE(mDefense->SendAid(mPlayer, 8, false));
    EXPECT_EQ(mDefense->GetPackage(8), nullptr);
    EXPECT_FALSE(mDefense->SendAid(mPlayer, 99, false));
}

TEST_F(Aid, PlanningMovesOnEvenWithoutAnAllowance)
{
    mPlayer->mTuning.mDefensiveUnitCap = 0.0f;
    mPlayer->mTuning.mDefensiveUnitUpdateMedium = 240000;
    const size_t groups = mCommander->mGroups.size();
    mDefense->PlanAid(1000);
    EXPECT_EQ(mDefense->mNextAidTime, 241000u);
    EXPECT_EQ(mCommander->mGroups.size(), groups);
    EXPECT_TRUE(mDefense->mPackages.empty());
}

TEST_F(Aid, AnAllyIsHelpedOncePerCallAndAHumanAllyAtOnce)
{
    VHUnitTest::FakePlayer* const ally = Fake(2);
    ally->mHuman = true;
    ally->mEnemies = {1};
    mPlayer->mDiplomaticStance[2] = kVHStanceAllied;
    mPlayer->mAllies = {ally};
    const U2DPoint<long> c = mWorld.Tile(25, 5);
    Square(ally, 21, c.mX, c.mY, c.mX + 6, c.mY + 6);
    File(2);
    Army(1, c.mX + 3, c.mY + 3, 30);
    VHCPAttackSubGroup* const idle = Idle(0, 24, 14);
    mDefense->AidAllies();
    VHCPMilitaryAidPackage* const package = mDefense->GetPackage(21);
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->mAidedPlayer, ally);
    EXPECT_EQ(package->mReassignTime, 0u);
    EXPECT_EQ(package->mSubGroups, std::vector<uint64_t>{idle->mID});
    EXPECT_FLOAT_EQ(package->mThreat, 0.6f);
    // The ally already has its package: nothing more this time.
    mDefense->AidAllies();
    EXPECT_EQ(mDefense->mPackages.size(), 1u);
}

namespace {

// A land subgroup that always guards a town when it may.
class TownGuard : public VHCPASGLeastKind
{
public:
    using VHCPASGLeastKind::VHCPASGLeastKind;
    float GetGuardTownPercentage() const override { return 1.5f; }
};

// A land subgroup whose continent share is above every draw: it guards anywhere.
class Roamer : public VHCPASGLeastKind
{
public:
    using VHCPASGLeastKind::VHCPASGLeastKind;
    float GetGuardContinentPercentage() const override { return 2.0f; }
};

class Guard : public DefenseField
{
protected:
    Guard() : mAnalysis(mWorld) {}
    // The player's town 7 on its continent with an enemy army of strength 30 inside.
    VHTown* ThreatenedTown()
    {
        const U2DPoint<long> a = mWorld.Tile(15, 15);
        VHTown* const town = Square(mPlayer, 7, a.mX, a.mY, a.mX + 6, a.mY + 6);
        town->mContinentID = gContinentManager->GetContinentID(a.mX, a.mY);
        File(3);
        Army(1, a.mX + 3, a.mY + 3, 30);
        return town;
    }
    VHAIAnalysisTest::Analysis mAnalysis;
};

} // namespace

TEST_F(Guard, WithNothingToGuardASubGroupGuardsItsOwnContinent)
{
    VHCPAttackSubGroup* const subGroup = NewLand();
    subGroup->AddUnit(Own(VHCPMilitaryTest::kMelee, 20, 20));
    mPlayer->mTuning.mGuardChokepointPercentage = 0.0f;
    mPlayer->mTuning.mGuardTownPercentage = 0.0f;
    VHCPAGTask task;
    task.mMode = 7;
    mDefense->AssignSubGroupTask(subGroup, task, false);
    ASSERT_TRUE(task.mIsValid);
    EXPECT_EQ(task.mLocation.mKind, kVHAIAreaContinent);
    EXPECT_EQ(task.mKind, kVHCPTaskGoTo);
    EXPECT_EQ(task.mMode, 7);
    EXPECT_EQ(subGroup->mMode, 1);
    const VHAIContinent* const continent =
        gContinentManager->GetContinentByID(subGroup->GetMainContinent());
    ASSERT_NE(continent, nullptr);
    EXPECT_EQ(task.mLocation.mAreaID, continent->mAreaID);
}

TEST_F(Guard, ASubGroupSentToAThreatenedTownJoinsItsPackage)
{
    ThreatenedTown();
    auto* const package = new VHCPMilitaryAidPackage(mPlayer);
    package->mAidedPlayer = mPlayer;
    package->mTownID = 7;
    package->mThreat = 0.6f;
    mDefense->mPackages[7] = package;
    VHCPAttackSubGroup* const subGroup = new TownGuard(mGroup, 0);
    mGroup->AddSubGroup(subGroup);
    subGroup->AddUnit(Own(VHCPMilitaryTest::kMelee, 20, 20));
    VHCPAGTask task;
    mDefense->AssignSubGroupTask(subGroup, task, false);
    ASSERT_TRUE(task.mIsValid);
    EXPECT_EQ(task.mLocation.mKind, kVHAIAreaTown);
    EXPECT_EQ(task.mMode, 1);
    EXPECT_EQ(subGroup->mMode, 3);
    EXPECT_EQ(package->mSubGroups, std::vector<uint64_t>{subGroup->mID});
    mDefense->FreePackages();
}

// A pending defend task on land: the kinds that may take land tasks take it (and keep their
// value), the others go on to a guard task of their own; a subgroup that roams (its continent
// share above the draw) asks for a task on no continent and finds none.
TEST_F(Guard, APendingDefendTaskGoesToTheKindsThatMayTakeIt)
{
    VHCPCombatManager* const combat = mPlayer->GetCombatManager();
    const U2DPoint<long> a = mWorld.Tile(2, 2);
    const uint16_t land = gContinentManager->GetContinentID(a.mX, a.mY);
    auto area = std::make_unique<VHAIRectangleArea>();
    area->mAreaID = 0x5A5A02;
    const U2DPoint<long> b = mWorld.Tile(5, 5);
    area->mRectangle = U2DRectangle<long>(std::max(a.mY, b.mY), std::min(a.mX, b.mX),
                                          std::max(a.mX, b.mX), std::min(a.mY, b.mY));
    area->mLandTileCount = 16;
    area->mContinentID = land;
    gContinentManager->AddArea(area.get());
    // Ten tasks: the chance is 1.
    for (int k = 0; k < 10; ++k)
        combat->AddDefendTask(0, area->mAreaID);
    ASSERT_EQ(combat->mDefendTasks.size(), 10u);
    for (VHCPAGTask& pending : combat->mDefendTasks)
        pending.mLocation.mPoint = mWorld.Tile(3, 3);
    mPlayer->mTuning.mGuardChokepointPercentage = 0.0f;
    mPlayer->mTuning.mGuardTownPercentage = 0.0f;
    const struct
    {
        int64_t kind;
        bool roams;
        bool takesTask;
    } cases[] = {{0, false, true},  {2, false, true},  {5, false, true},  {11, false, true},
                 {1, false, false}, {6, false, false}, {9, false, false}, {0, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << (c.roams ? " roaming" : ""));
        VHCPAttackSubGroup* const subGroup = c.roams ? new Roamer(mGroup, 0) : NewLand();
        if (c.roams)
            mGroup->AddSubGroup(subGroup);
        subGroup->mKind = c.kind;
        subGroup->AddUnit(Own(VHCPMilitaryTest::kMelee, 20, 20));
        subGroup->mMode = 7;
        mGroup->mTask.mPlayer = mWorld.mWorld.GetPlayer(1);
        VHCPAGTask task;
        mDefense->AssignSubGroupTask(subGroup, task, false);
        ASSERT_TRUE(task.mIsValid);
        EXPECT_EQ(task.mLocation.mAreaID == area->mAreaID, c.takesTask);
        EXPECT_EQ(subGroup->mMode, c.takesTask ? 7 : 1);
        EXPECT_EQ(task.mPlayer, mWorld.mWorld.GetPlayer(1));
    }
    combat->mDefendTasks.clear();
    gContinentManager->mAreas.erase(area->mAreaID);
}

// A land subgroup weighs the town guard by its player's town share: with none it guards its
// continent, with one above every draw it goes to the threatened town.
TEST_F(Guard, ALandSubGroupGuardsAThreatenedTownByItsPlayersTownShare)
{
    ThreatenedTown();
    mPlayer->mTuning.mGuardChokepointPercentage = 0.0f;
    for (const float share : {0.0f, 1.5f}) {
        SCOPED_TRACE(share);
        mPlayer->mTuning.mGuardTownPercentage = share;
        auto* const subGroup = new VHCPASGLand(mGroup, 0);
        mGroup->AddSubGroup(subGroup);
        subGroup->AddUnit(Own(VHCPMilitaryTest::kMelee, 20, 20));
        EXPECT_EQ(subGroup->GetGuardTownPercentage(), share);
        VHCPAGTask task;
        mDefense->AssignSubGroupTask(subGroup, task, false);
        ASSERT_TRUE(task.mIsValid);
        EXPECT_EQ(task.mLocation.mKind, share > 0.0f ? kVHAIAreaTown : kVHAIAreaContinent);
        EXPECT_EQ(subGroup->mMode, share > 0.0f ? 3 : 1);
    }
}

// A land subgroup weighs the choke-point guard by its player's share: with none it guards its
// continent; with one above every draw it guards one of its continent's choke points, and in a
// group with a home continent one of the nearest L (here the nearest one).
TEST_F(Guard, ALandSubGroupGuardsAChokePointByItsPlayersShareAndTheNearestWithAHome)
{
    const U2DPoint<long> at = mWorld.Tile(20, 20);
    const uint16_t main = gContinentManager->GetContinentID(at.mX, at.mY);
    VHAIContinent* const continent = gContinentManager->GetContinentByID(main);
    ASSERT_NE(continent, nullptr);
    const size_t first = std::max<size_t>(gContinentManager->mChokePoints.size(), 1);
    gContinentManager->mChokePoints.resize(first);
    std::vector<uint64_t> areas;
    // Far, near and farther from the subgroup's soldier.
    for (const long column : {4, 23, 33}) {
        const U2DPoint<long> a = mWorld.Tile(column, column);
        const U2DPoint<long> b = mWorld.Tile(column + 2, column + 2);
        const std::vector<U2DPoint<long>> outline = {
            U2DPoint<long>(std::min(a.mX, b.mX), std::min(a.mY, b.mY)),
            U2DPoint<long>(std::max(a.mX, b.mX), std::min(a.mY, b.mY)),
            U2DPoint<long>(std::max(a.mX, b.mX), std::max(a.mY, b.mY)),
            U2DPoint<long>(std::min(a.mX, b.mX), std::max(a.mY, b.mY))};
        auto* const choke = new VHAIChokePoint();
        choke->mAreaID = 0x5A5B00 + static_cast<uint64_t>(column);
        choke->mHull.SetPoints(outline, false);
        choke->mTiles.Create(outline);
        continent->mChokePointIDs.push_back(
            static_cast<int64_t>(gContinentManager->mChokePoints.size()));
        gContinentManager->mChokePoints.push_back(choke);
        areas.push_back(choke->mAreaID);
    }
    mPlayer->mTuning.mGuardTownPercentage = 0.0f;
    mPlayer->mTuning.mDefenseAssignValue = 1;
    const struct
    {
        float share;
        bool home;
        int64_t kind;
        bool nearest;
    } cases[] = {{0.0f, false, kVHAIAreaContinent, false},
                 {1.5f, false, kVHAIAreaChokePoint, false},
                 {1.5f, true, kVHAIAreaChokePoint, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.share << (c.home ? " with a home" : ""));
        mPlayer->mTuning.mGuardChokepointPercentage = c.share;
        auto* const subGroup = new VHCPASGLand(mGroup, 0);
        mGroup->AddSubGroup(subGroup);
        subGroup->AddUnit(Own(VHCPMilitaryTest::kMelee, 20, 20));
        VHCPAGTask task;
        mDefense->AssignSubGroupTask(subGroup, task, c.home);
        ASSERT_TRUE(task.mIsValid);
        EXPECT_EQ(task.mLocation.mKind, c.kind);
        if (c.kind == kVHAIAreaChokePoint) {
            EXPECT_NE(std::find(areas.begin(), areas.end(), task.mLocation.mAreaID), areas.end());
        }
        if (c.nearest) {
            EXPECT_EQ(task.mLocation.mAreaID, areas[1]);
        }
        EXPECT_EQ(subGroup->mMode, 1);
    }
}

namespace {

class LastStand : public DefenseField
{};

} // namespace

TEST_F(LastStand, TheFleetCheckIsRescheduledOnADryMapAndWaitsForItsTime)
{
    mPlayer->mTuning.mMinShipMaintenanceTimer = 3;
    mPlayer->mTuning.mShipsToMaintainMedium = 4;
    const size_t groups = mCommander->mGroups.size();
    mDefense->mNextNavalTime = 5000;
    EXPECT_EQ(mDefense->CheckNaval(5000), 5000u);
    EXPECT_EQ(mDefense->CheckNaval(5001), 5001u + 180000u);
    EXPECT_EQ(mDefense->mNextNavalTime, 185001u);
    EXPECT_EQ(mCommander->mGroups.size(), groups);
}

TEST_F(LastStand, TheRaidCheckWaitsForTheRegularAttacksAndAPlayerNearlyBeaten)
{
    mPlayer->mTuning.mInitialAttackDelayMaxMinutes = 2;
    mPlayer->mTuning.mBonzaiAttackLevel = 3;
    mPlayer->mAttackTimeRescheduled = false;
    mDefense->CheckRaids();
    EXPECT_EQ(mDefense->mNextRaidTime, 120000u);
    Advance(200000);
    mDefense->CheckRaids();
    EXPECT_EQ(mDefense->mNextRaidTime, 120000u);
    // The attacks have begun and the player has no buildings: it strikes back at player 1, whose
    // hall it attacks, and looks again 300 s later.
    mPlayer->mAttackTimeRescheduled = true;
    Enemy(VHCPMilitaryTest::kMelee, 30, 30);
    mDefense->CheckRaids();
    EXPECT_EQ(mDefense->mNextRaidTime, mWorld.mSimulation.mTime + 300000u);
}

// The last stand counts the player's standing land buildings, leaving out those of unit set 9,
// farms and ruins; citizens count for nothing.
TEST_F(LastStand, TheLastStandCountsStandingBuildingsButNoWallsFarmsOrRuins)
{
    const long hall = VHCPMilitaryTest::kMelee + 200;
    ASSERT_EQ(gUnitClassTable[hall], nullptr);
    mClasses.Building(hall, 1);
    const struct
    {
        const char* what;
        bool wall;
        bool farm;
        bool ruin;
        bool counted;
    } cases[] = {{"a hall", false, false, false, true},
                 {"a wall", true, false, false, false},
                 {"a farm", false, true, false, false},
                 {"a ruin", false, false, true, false}};
    long column = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VHComplexUnit* const building = Own(hall, column, 2);
        column += 3;
        VHUnitClass& unitClass = *building->mUnitClass;
        const uint64_t roles = unitClass.mRoles;
        unitClass.mInSet9 = c.wall;
        if (c.farm)
            unitClass.mRoles |= 1u;
        if (c.ruin)
            building->mHitPoints = 0;
        VHCPUGatherBuildingUnitsCount count;
        EXPECT_EQ(count.CountUnit(building), c.counted);
        EXPECT_EQ(count.mExisting, c.counted ? 1 : 0);
        unitClass.mInSet9 = false;
        unitClass.mRoles = roles;
        building->mHitPoints = 1;
    }
    VHCPUGatherBuildingUnitsCount count;
    EXPECT_FALSE(count.CountUnit(Own(VHCPMilitaryTest::kMelee, 20, 20)));
}

// Striking back, the owner's citizens follow its army to the target: those that can fight move
// there as ordered, the others are forced there; a disabled citizen stays.
TEST_F(LastStand, TheCitizensFollowTheArmyToTheTarget)
{
    for (const long type : {kVHCPFirstCitizenClass, kVHCPFirstCitizenClass + 1}) {
        if (gUnitClassTable[type] == nullptr)
            mClasses.Citizen(type);
    }
    VHComplexUnit* const target = Enemy(VHCPMilitaryTest::kMelee, 30, 30);
    VHComplexUnit* const fighter = Own(kVHCPFirstCitizenClass, 4, 4);
    VHComplexUnit* const walker = Own(kVHCPFirstCitizenClass + 1, 5, 4);
    VHComplexUnit* const resting = Own(kVHCPFirstCitizenClass, 6, 4);
    fighter->mUnitClass->mAttack = 3;
    walker->mUnitClass->mAttack = 0;
    ASSERT_NE(fighter->mUnitClass, walker->mUnitClass);
    ASSERT_TRUE(VHCPIsCitizenClass(walker->mUnitClass));
    resting->mDisabled = true;
    mDefense->SendCitizensAfter(target);
    const float x = static_cast<float>(target->mTileX) + 0.5f;
    const float y = static_cast<float>(target->mTileY) + 0.5f;
    const struct
    {
        VHComplexUnit* unit;
        bool forced;
    } sent[] = {{fighter, false}, {walker, true}};
    for (const auto& s : sent) {
        VHUGLocation* const goal = VHAsLocationGoal(s.unit->GetQueuedGoal(0));
        ASSERT_NE(goal, nullptr);
        EXPECT_FLOAT_EQ(goal->mLocation.x, x);
        EXPECT_FLOAT_EQ(goal->mLocation.y, y);
        EXPECT_EQ(goal->mForcedMove, s.forced);
        EXPECT_EQ(goal->IsPlayerInitiated(), !s.forced);
    }
    EXPECT_EQ(VHAsLocationGoal(resting->GetQueuedGoal(0)), nullptr);
}

// Against a player it does not regard as an enemy, or one out of the game, nothing goes.
TEST_F(LastStand, RetaliationAgainstNoEnemyOrAPlayerOutSendsNoOne)
{
    if (gUnitClassTable[kVHCPFirstCitizenClass] == nullptr)
        mClasses.Citizen(kVHCPFirstCitizenClass);
    Enemy(VHCPMilitaryTest::kMelee, 30, 30);
    VHComplexUnit* const citizen = Own(kVHCPFirstCitizenClass, 4, 4);
    VHPlayer* const enemy = mWorld.mWorld.GetPlayer(1);
    enemy->mOutOfGame = true;
    mDefense->Retaliate(enemy);
    enemy->mOutOfGame = false;
    mDefense->Retaliate(mWorld.mWorld.GetPlayer(2));
    mDefense->Retaliate(mPlayer);
    EXPECT_EQ(citizen->GetQueuedGoal(0), nullptr);
}

namespace {

// A map with water enough for a fleet (the count of water tiles set by hand).
class Fleet : public DefenseField
{
protected:
    Fleet() : mAnalysis(mWorld)
    {
        gContinentManager->mNumWaterTiles = 60;
        mPlayer->mTuning.mShipsToMaintainMedium = 6;
        mPlayer->mTuning.mMinShipMaintenanceTimer = 1;
        if (gUnitClassTable[kVHCPFirstCitizenClass] == nullptr)
            mClasses.Citizen(kVHCPFirstCitizenClass);
    }
    ~Fleet() override
    {
        for (VHComplexUnit* const unit : mPlayer->mUnitsToKill)
            unit->Release();
        mPlayer->mUnitsToKill.clear();
    }
    VHAIAnalysisTest::Analysis mAnalysis;
};

} // namespace

// Without room for the missing ships the citizens the player may spare are chosen to go, at most
// as many as its citizen surplus.
TEST_F(Fleet, TheFleetMakesRoomByChoosingSpareCitizens)
{
    Own(kVHCPFirstCitizenClass, 4, 4)->mUnitClass->mTransportSize = 1;
    Own(kVHCPFirstCitizenClass, 5, 4)->mUnitClass->mTransportSize = 1;
    mPlayer->mPopulationLimit = 2;
    const struct
    {
        float citizenShare;
        size_t chosen;
    } cases[] = {{0.0f, 2}, {0.5f, 1}, {1.0f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.citizenShare);
        for (VHComplexUnit* const unit : mPlayer->mUnitsToKill)
            unit->Release();
        mPlayer->mUnitsToKill.clear();
        mPlayer->mTuning.mCitizenPercentage = c.citizenShare;
        mDefense->mNextNavalTime = 0;
        Advance(1);
        const unsigned long now = mWorld.mSimulation.mTime;
        mDefense->CheckNaval(now);
        EXPECT_EQ(mPlayer->mUnitsToKill.size(), c.chosen);
        EXPECT_EQ(mDefense->mNextNavalTime, now + 60000u);
    }
}
