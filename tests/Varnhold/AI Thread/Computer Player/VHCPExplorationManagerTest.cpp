#include <gtest/gtest.h>

#include <memory>

#include "VHCPEconomyTestSupport.h"
#include "VHCPExplorationManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHUGExplore.h"
#include "VHUnitAction.h"
#include "VHUnitGoal.h"

using VHAIPathTest::PathWorld;
using namespace VHCPEconomyTest;

namespace {

constexpr long kScout = 501;
constexpr long kSwordsman = 502;

// A computer player on a small land map with two kinds of soldier: the scout's class has the
// explore action, the swordsman's has only the idle one.
class Exploration : public ::testing::Test
{
protected:
    Exploration()
    {
        mScript[kVHUnitActionIdle] = mIdle.get();
        mExploring = mScript;
        mExploring[kVHActionExplore] = mExplore.get();
        for (const long type : {kScout, kSwordsman}) {
            VHUnitClass* const soldier = mClasses.Unit(type, 5, true, false);
            soldier->mMaxVelocity = 1.0f;
            soldier->mAttack = 5;
            soldier->mScript = type == kScout ? &mExploring : &mScript;
            mTree.Add(0, soldier);
        }
        mPlayer = AddComputerPlayer(mWorld);
        mPlayer->mSaveVisMap = false;
        mTree.GiveTo(mPlayer, 0);
        mPlayer->GetExplorationManager()->mEnabled = true;
    }
    VHComplexUnit* Soldier(long type, long column)
    {
        VHComplexUnit* const unit = mWorld.PlaceFor(mPlayer, type, column, 5);
        unit->StartAction(kVHUnitActionIdle);
        return unit;
    }
    static bool Explores(const VHComplexUnit* unit)
    {
        return unit->mCurrentGoal != nullptr && unit->mCurrentGoal->GetKind() == kVHGoalExplore;
    }

    // The tree, the scripts and their actions outlive the world and its units.
    Tree mTree{1};
    std::unique_ptr<VHUnitAction> mIdle = std::make_unique<VHUnitAction>(kVHUnitActionIdle);
    std::unique_ptr<VHUnitAction> mExplore = std::make_unique<VHUnitAction>(kVHActionExplore);
    VHUnitScript mScript;
    VHUnitScript mExploring;
    PathWorld mWorld{VHAIPathTest::Land(20, 20)};
    ExtraClasses mClasses;
    VHComputerPlayer* mPlayer = nullptr;
};

// The explorer is the first idle soldier that can explore: a class without the explore action
// would leave its unit with no action at all, standing still for good.
TEST_F(Exploration, OnlyASoldierWhoseClassCanExploreIsSentExploring)
{
    VHComplexUnit* const swordsman = Soldier(kSwordsman, 3);
    VHComplexUnit* const scout = Soldier(kScout, 6);
    mPlayer->GetExplorationManager()->Update(0);
    EXPECT_FALSE(Explores(swordsman));
    EXPECT_EQ(swordsman->GetActionID(), kVHUnitActionIdle);
    ASSERT_TRUE(Explores(scout));
    EXPECT_EQ(scout->GetActionID(), kVHActionExplore);
}

TEST_F(Exploration, NoSoldierThatCanExploreMeansNoExplorer)
{
    VHComplexUnit* const first = Soldier(kSwordsman, 3);
    VHComplexUnit* const second = Soldier(kSwordsman, 6);
    mPlayer->GetExplorationManager()->Update(0);
    for (const VHComplexUnit* const unit : {first, second}) {
        EXPECT_FALSE(Explores(unit));
        EXPECT_EQ(unit->GetActionID(), kVHUnitActionIdle);
    }
}

} // namespace
