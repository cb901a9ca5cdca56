#include <gtest/gtest.h>

#include "VHCPMilitaryTestSupport.h"

using namespace VHCPMilitaryTest;

namespace {

class Members : public Battlefield
{
protected:
    // A subgroup of one melee unit with the enemy scanned as its target; the member.
    VHCPAttackSubGroupUnit* Facing(VHComplexUnit*& enemy)
    {
        mSubGroup = NewLand();
        mSubGroup->AddUnit(Own(kMelee, 2, 10));
        enemy = Enemy(kMelee, 4, 10);
        mSubGroup->ScanTargets(true);
        EXPECT_EQ(mSubGroup->GetNumTargets(), 1);
        return mSubGroup->mUnits.front();
    }
    VHCPAttackSubGroup* mSubGroup = nullptr;
};

TEST_F(Members, AMemberChoosesAttacksKeepsItsTargetAndChoosesAgainWhenItDies)
{
    VHComplexUnit* enemy = nullptr;
    VHCPAttackSubGroupUnit* const member = Facing(enemy);
    unsigned long now = mWorld.mSimulation.mTime;
    member->mState = 0;
    member->Update(now);
    EXPECT_EQ(member->mState, 800);
    EXPECT_EQ(member->mOutcome, 2);
    EXPECT_EQ(member->mNextUpdateTime, now + 1000);
    now += 1000;
    mCommander->mGoalsThisUpdate = 0;
    member->Update(now);
    EXPECT_EQ(member->mState, 300);
    EXPECT_EQ(member->mTargetUnit, enemy);
    // Retargeting waits 4 to 8 s, plus 0.1 s for each of five per player and each goal given.
    const unsigned long extra = 100 * (5 * mWorld.mWorld.mNumPlayers + 1);
    EXPECT_GE(member->mRetargetTime, now + 4000 + extra - 100);
    EXPECT_LE(member->mRetargetTime, now + 8000 + extra);
    now += 1000;
    member->Update(now);
    EXPECT_EQ(member->mState, 300);
    // A dead target sends the member back to the choice.
    enemy->mHitPoints = 0;
    member->Update(now + 1000);
    EXPECT_EQ(member->mState, 800);
    EXPECT_EQ(member->mTargetUnit, nullptr);
}

TEST_F(Members, AChoiceMarkedToFleeFleesAndWithoutTargetsTheMemberGoesIdle)
{
    VHComplexUnit* enemy = nullptr;
    VHCPAttackSubGroupUnit* const member = Facing(enemy);
    member->mTargetChoice = -1;
    member->SetState(800, 0);
    EXPECT_EQ(member->mOutcome, 1);
    EXPECT_EQ(member->mTargetChoice, 0);
    member->Update(1000);
    EXPECT_EQ(member->mState, 105);
    mSubGroup->ClearTargets();
    member->Update(2000);
    EXPECT_EQ(member->mState, 0);
    EXPECT_EQ(member->mOutcome, 0);
    // States the base does not know stay as they are.
    member->mState = 4321;
    member->Update(3000);
    EXPECT_EQ(member->mState, 4321);
}

TEST_F(Members, AMemberOffTheMapWaitsUntilItStandsOnATileAgain)
{
    VHComplexUnit* enemy = nullptr;
    VHCPAttackSubGroupUnit* const member = Facing(enemy);
    member->mState = 300;
    VHComplexUnit* const unit = member->mUnit;
    auto* const tile = unit->mTile;
    unit->mTile = nullptr;
    member->Update(1000);
    EXPECT_EQ(member->mState, 700);
    member->Update(2000);
    EXPECT_EQ(member->mState, 700);
    unit->mTile = tile;
    member->Update(3000);
    EXPECT_EQ(member->mState, 0);
}

} // namespace
