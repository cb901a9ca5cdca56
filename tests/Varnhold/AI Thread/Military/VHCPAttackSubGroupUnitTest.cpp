#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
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

// The personality comes from the simulation's generator when a member is made: from the same
// state two members of one class draw the same values, and the generator moves on; a member made
// for loading draws nothing and keeps 0.5 until it loads.
TEST_F(Members, ThePersonalityIsDrawnFromTheSimulationsGenerator)
{
    mSubGroup = NewLand();
    VHComplexUnit* const units[2] = {Own(kMelee, 2, 10), Own(kMelee, 4, 10)};
    for (VHComplexUnit* const unit : units) {
        mWorld.mSimulation.mRandom.mState = 4711;
        mSubGroup->AddUnit(unit);
        EXPECT_NE(mWorld.mSimulation.mRandom.mState, 4711u);
    }
    ASSERT_EQ(mSubGroup->mUnits.size(), 2u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(mSubGroup->mUnits[0]->mPersonality[k], mSubGroup->mUnits[1]->mPersonality[k])
            << k;
        EXPECT_NE(mSubGroup->mUnits[0]->mPersonality[k], 0.5f) << k;
    }
    // Drawn again from the same state, the values are those drawn when the member was made.
    VHCPAttackSubGroupUnit* const member = mSubGroup->mUnits[0];
    float made[4] = {};
    std::copy(std::begin(member->mPersonality), std::end(member->mPersonality), made);
    mWorld.mSimulation.mRandom.mState = 4711;
    member->RandomizePersonality();
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(member->mPersonality[k], made[k]) << k;

    mWorld.mSimulation.mRandom.mState = 4711;
    VHCPAttackSubGroupUnit* const loading = new VHCPAttackSubGroupUnit(mSubGroup);
    EXPECT_EQ(mWorld.mSimulation.mRandom.mState, 4711u);
    for (const float value : loading->mPersonality)
        EXPECT_EQ(value, 0.5f);
    loading->Dereference();
}

// Every kind is made through the one constructor that draws: a member made with a melee unit,
// whatever its kind number, moves the generator exactly as one draw does, and its values are
// those of the melee rule (the fourth from 0.01 to 0.1, courage from 0.75 up).
TEST_F(Members, AMemberOfEveryKindMadeWithItsUnitDrawsItsPersonalityOnceByItsClass)
{
    mSubGroup = NewLand();
    VHComplexUnit* const unit = Own(kMelee, 2, 10);
    // The fixture's soldier, marked melee and no caster.
    VHUnitClass* const unitClass = unit->mUnitClass;
    const bool melee = unitClass->mIsMelee;
    const bool caster = unitClass->mHasCalamityCommand;
    unitClass->mIsMelee = true;
    unitClass->mHasCalamityCommand = false;
    ASSERT_NE(unitClass->mAttack, 0);
    VHCPAttackSubGroupUnit* const plain = new VHCPAttackSubGroupUnit(mSubGroup);
    plain->mUnit = unit;
    mWorld.mSimulation.mRandom.mState = 4711;
    plain->RandomizePersonality();
    const uint32_t once = mWorld.mSimulation.mRandom.mState;
    plain->mUnit = nullptr;
    for (int64_t kind = 0; kind <= 11; ++kind) {
        SCOPED_TRACE(kind);
        mWorld.mSimulation.mRandom.mState = 4711;
        VHCPAttackSubGroupUnit* const member = VHCPCreateSubGroupUnitOfKind(unit, mSubGroup, kind);
        EXPECT_EQ(mWorld.mSimulation.mRandom.mState, once);
        EXPECT_EQ(member->mKind, kind);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(member->mPersonality[k], plain->mPersonality[k]) << k;
        const float* const value = member->mPersonality;
        EXPECT_GE(value[VHCPAttackSubGroupUnit::kTraitD], 0.01f);
        EXPECT_LE(value[VHCPAttackSubGroupUnit::kTraitD], 0.1f);
        EXPECT_GE(value[VHCPAttackSubGroupUnit::kTraitC], 0.45f);
        EXPECT_LE(value[VHCPAttackSubGroupUnit::kTraitC], 0.95f);
        EXPECT_GE(value[VHCPAttackSubGroupUnit::kCourage], 0.75f);
        EXPECT_GE(value[VHCPAttackSubGroupUnit::kPriority], 0.45f);
        member->Dereference();
    }
    plain->Dereference();
    unitClass->mIsMelee = melee;
    unitClass->mHasCalamityCommand = caster;
}

// A member's worth, by which its subgroup ranks it: the class's influence times 1, 4 for kind 20
// or 76 for kind 27, plus 5 for a caster and 2 beyond a current range of 3; a class with an attack
// but no influence counts 1; a member made for loading is worth 0 until it loads.
TEST_F(Members, AMembersWorthIsItsClasssInfluenceWeightedByKindCasterAndReach)
{
    struct Case
    {
        int64_t aiKind;
        bool caster;
        float range;
        int64_t influence;
        int64_t attack;
        int64_t value;
    };
    const Case cases[] = {
        {0, false, 1.0f, 10, 5, 10},  {20, false, 1.0f, 10, 5, 40}, {27, false, 1.0f, 10, 5, 760},
        {0, true, 1.0f, 10, 5, 60},   {0, false, 3.0f, 10, 5, 10},  {0, false, 3.5f, 10, 5, 30},
        {27, true, 6.0f, 2, 5, 166},  {0, false, 1.0f, 0, 5, 1},    {0, false, 1.0f, 0, 0, 0},
    };
    mSubGroup = NewLand();
    VHComplexUnit* const unit = Own(kMelee, 2, 10);
    VHUnitClass* const unitClass = unit->mUnitClass;
    const Case saved = {unitClass->mAIKind,    unitClass->mHasCalamityCommand, unitClass->mRange,
                        unitClass->mInfluence, unitClass->mAttack,             0};
    VHUnitClassUpgrade* const upgrade = unit->GetUpgrade();
    const float savedRange = upgrade != nullptr ? upgrade->mRange : 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.aiKind << " caster " << c.caster
                                        << " range " << c.range << " influence " << c.influence);
        unitClass->mAIKind = c.aiKind;
        unitClass->mHasCalamityCommand = c.caster;
        unitClass->mRange = c.range;
        if (upgrade != nullptr)
            upgrade->mRange = c.range;
        unitClass->mInfluence = c.influence;
        unitClass->mAttack = c.attack;
        VHCPAttackSubGroupUnit* const member = new VHCPAttackSubGroupUnit(unit, mSubGroup);
        EXPECT_EQ(member->mValue, c.value);
        member->Dereference();
    }
    if (upgrade != nullptr)
        upgrade->mRange = savedRange;
    unitClass->mAIKind = saved.aiKind;
    unitClass->mHasCalamityCommand = saved.caster;
    unitClass->mRange = saved.range;
    unitClass->mInfluence = saved.influence;
    unitClass->mAttack = saved.attack;
    VHCPAttackSubGroupUnit* const loading = new VHCPAttackSubGroupUnit(mSubGroup);
    EXPECT_EQ(loading->mValue, 0);
    loading->Dereference();
}

// A member read back from its subgroup's record keeps the personality drawn when it was made and
// draws nothing, neither when it is made for loading nor when it is loaded and restored.
TEST_F(Members, ALoadedMemberKeepsItsSavedPersonalityAndDrawsNothing)
{
    mSubGroup = NewLand();
    mSubGroup->AddUnit(Own(kMelee, 2, 10));
    mSubGroup->AddUnit(Own(kRanged, 4, 10));
    ASSERT_EQ(mSubGroup->mUnits.size(), 2u);
    const Bytes saved = Saved(*mSubGroup);
    VHCPAttackSubGroup* const loaded = NewLand();
    mWorld.mSimulation.mRandom.mState = 4711;
    std::unique_ptr<FSMemoryFile> in(Reading(saved));
    ASSERT_EQ(loaded->Load(0, 231, *in), keseOK);
    ASSERT_EQ(loaded->Restore(0, 231), 0);
    EXPECT_EQ(mWorld.mSimulation.mRandom.mState, 4711u);
    ASSERT_EQ(loaded->mUnits.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(loaded->mUnits[i]->mUnit, mSubGroup->mUnits[i]->mUnit);
        for (int k = 0; k < 4; ++k) {
            EXPECT_NE(mSubGroup->mUnits[i]->mPersonality[k], 0.5f) << k;
            EXPECT_EQ(loaded->mUnits[i]->mPersonality[k], mSubGroup->mUnits[i]->mPersonality[k])
                << k;
        }
    }
    EXPECT_EQ(Saved(*loaded), saved);
}

} // namespace
