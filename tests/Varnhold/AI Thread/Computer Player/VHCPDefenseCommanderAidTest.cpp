#include "VHCPDefenseTestSupport.h"

#include "VHAIAnalysisTestMap.h"
#include "VHAIContinent.h"
#include "VHCPAGTask.h"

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

class Guard : public DefenseField
{
protected:
    Guard() : mAnalysis(mWorld) {}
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
    const U2DPoint<long> a = mWorld.Tile(15, 15);
    VHTown* const town = Square(mPlayer, 7, a.mX, a.mY, a.mX + 6, a.mY + 6);
    town->mContinentID = gContinentManager->GetContinentID(a.mX, a.mY);
    File(3);
    Army(1, a.mX + 3, a.mY + 3, 30);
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
