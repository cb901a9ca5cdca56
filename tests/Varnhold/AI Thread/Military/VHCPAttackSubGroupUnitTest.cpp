#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "VHCPMilitaryTestSupport.h"
#include "VHUnitAction.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitTestSupport.h"

using namespace VHCPMilitaryTest;

namespace {

class Members : protected AttackActionScript, public Battlefield
{
protected:
    // An analysed world (a target is chosen only in a path sub-sector), and melee units that
    // know the attack action.
    Members() : Battlefield(VHAIPathTest::Rows(40, std::string(40, '.')), true)
    {
        VHUnitClass* const melee = VHUnitTest::FixtureClasses::Get(kMelee);
        mSavedScript = melee->mScript;
        melee->mScript = &mAttackScript;
    }
    ~Members() override { VHUnitTest::FixtureClasses::Get(kMelee)->mScript = mSavedScript; }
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
    VHUnitScript* mSavedScript = nullptr;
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
    // Retargeting waits 4 to 8 s, plus 0.1 s for each of five per player and for each goal given
    // and path checked: here the path to the target and the attack goal.
    EXPECT_EQ(mCommander->mGoalsThisUpdate, 2);
    const unsigned long extra = 100 * (5 * mWorld.mWorld.mNumPlayers + 2);
    EXPECT_GE(member->mRetargetTime, now + 4000 + extra);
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

// The personality by the class's attack, its melee and calamity marks, the unit's current speed
// and area effect and its kills: over many draws every value stays within its rule's bounds and
// reaches near both of them.
struct PersonalityCase
{
    const char* mName;
    int64_t mAttack;
    bool mMelee;
    bool mCaster;
    float mSpeed;
    float mAreaEffect;
    uint16_t mKills;
    // Courage, priority and the third and fourth values: their bounds.
    float mLow[4];
    float mHigh[4];
};

TEST_F(Members, EachKindOfUnitDrawsItsPersonalityWithinItsBounds)
{
    const PersonalityCase cases[] = {
        {"no attack", 0, false, false, 1.0f, 0.0f, 0, {0, 0.5f, 0, 0}, {0, 1, 0, 1}},
        {"melee", 3, true, false, 1.0f, 0.0f, 0, {0.75f, 0.45f, 0.45f, 0.01f}, {1, 1, 0.95f, 0.1f}},
        {"ten kills make no veteran", 3, true, false, 1.0f, 0.0f, 10,
         {0.75f, 0.45f, 0.45f, 0.01f}, {1, 1, 0.95f, 0.1f}},
        {"melee caster", 3, true, true, 1.0f, 0.0f, 0, {0.05f, 0.45f, 0.45f, 0.01f},
         {0.25f, 1, 0.95f, 0.1f}},
        {"veteran melee", 3, true, false, 1.0f, 0.0f, 30, {1, 0.45f, 0.45f, 0.31f},
         {1, 1, 0.95f, 0.4f}},
        {"ranged, fast", 2, false, false, 1.0f, 0.0f, 0, {0.5f, 0.35f, 0, 0.35f}, {1, 1, 1, 0.7f}},
        {"ranged, middling", 2, false, false, 0.6f, 0.0f, 0, {0.5f, 0.35f, 0, 0.35f},
         {1, 0.55f, 1, 0.7f}},
        {"ranged, slow", 2, false, false, 0.4f, 0.0f, 0, {0.25f, 0.05f, 0, 0.35f},
         {0.75f, 0.8f, 1, 0.7f}},
        {"ranged, area effect", 2, false, false, 1.0f, 2.0f, 0, {0.5f, 0.35f, 0, 0.69f},
         {1, 1, 1, 1}},
        {"veteran slow ranged", 2, false, false, 0.4f, 0.0f, 20, {0.45f, 0.05f, 0, 0.65f},
         {0.95f, 0.8f, 1, 1}},
    };
    mSubGroup = NewLand();
    mSubGroup->AddUnit(Own(kRanged, 2, 10));
    VHCPAttackSubGroupUnit* const member = mSubGroup->mUnits.front();
    VHUnitClass* const unitClass = member->mUnit->mUnitClass;
    VHUnitClassUpgrade* const upgrade = member->mUnit->GetUpgrade();
    ASSERT_NE(upgrade, nullptr);
    for (const PersonalityCase& c : cases) {
        SCOPED_TRACE(c.mName);
        unitClass->mAttack = c.mAttack;
        unitClass->mIsMelee = c.mMelee;
        unitClass->mHasCalamityCommand = c.mCaster;
        upgrade->mMaxVelocity = c.mSpeed;
        upgrade->mAreaEffect = c.mAreaEffect;
        member->mUnit->mKillCount = c.mKills;
        float least[4] = {2, 2, 2, 2};
        float most[4] = {-1, -1, -1, -1};
        for (int draw = 0; draw < 300; ++draw) {
            member->RandomizePersonality();
            for (int k = 0; k < 4; ++k) {
                least[k] = std::min(least[k], member->mPersonality[k]);
                most[k] = std::max(most[k], member->mPersonality[k]);
            }
        }
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            const float reach = 0.15f * (c.mHigh[k] - c.mLow[k]);
            EXPECT_GE(least[k], c.mLow[k] - 1e-6f);
            EXPECT_LE(most[k], c.mHigh[k] + 1e-6f);
            EXPECT_LE(least[k], c.mLow[k] + reach + 1e-6f);
            EXPECT_GE(most[k], c.mHigh[k] - reach - 1e-6f);
        }
    }
}

// The personality comes from the simulation's generator: from the same state two members of one
// class draw the same values, and the generator moves on.
TEST_F(Members, ThePersonalityIsDrawnFromTheSimulationsGenerator)
{
    mSubGroup = NewLand();
    mSubGroup->AddUnit(Own(kMelee, 2, 10));
    mSubGroup->AddUnit(Own(kMelee, 4, 10));
    for (const VHCPAttackSubGroupUnit* const member : mSubGroup->mUnits) {
        for (const float value : member->mPersonality)
            EXPECT_EQ(value, 0.5f);
    }
    float drawn[2][4] = {};
    for (int k = 0; k < 2; ++k) {
        VHCPAttackSubGroupUnit* const member = mSubGroup->mUnits[static_cast<size_t>(k)];
        mWorld.mSimulation.mRandom.mState = 4711;
        member->RandomizePersonality();
        std::copy(std::begin(member->mPersonality), std::end(member->mPersonality), drawn[k]);
        EXPECT_NE(mWorld.mSimulation.mRandom.mState, 4711u);
    }
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(drawn[0][k], drawn[1][k]) << k;
        EXPECT_NE(drawn[0][k], 0.5f) << k;
    }
}

} // namespace
