#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <utility>
#include <vector>

#include "VHCPASGProphet.h"
#include "VHCPCalamityAnalyserKinds.h"
#include "VHCPMilitaryTestSupport.h"
#include "VHCPProphetFixture.h"
#include "VHCalamityClass.h"
#include "VHCalamityManager.h"
#include "VHCPComputerPlayerHost.h"
#include "VHUGAttackUnit.h"
#include "VHUGCastCalamity.h"
#include "VHUnitAction.h"
#include "VHUnitGoal.h"


using namespace VHCPProphetTest;

namespace {

// The switch rule: the current cast goes on unless another calamity scores more than 2.59 times
// its own; the same calamity at the same tile stops the choice; a current cast without a score
// is never replaced.
TEST(ProphetChoice, TheCurrentCastIsReplacedOnlyByAClearlyBetterOne)
{
    using Candidate = VHCPASGUProphet::Candidate;
    const Candidate current{nullptr, 0.0f, 1, 4, 4};
    struct Case
    {
        std::vector<Candidate> candidates;
        bool casting;
        long chosen;
    };
    const Case cases[] = {
        {{{nullptr, 2.6f, 2, 9, 9}, {nullptr, 1.0f, 1, 4, 4}}, true, 0},
        {{{nullptr, 2.5f, 2, 9, 9}, {nullptr, 1.0f, 1, 4, 4}}, true, -1},
        {{{nullptr, 2.5f, 2, 9, 9}, {nullptr, 1.0f, 1, 4, 4}}, false, 0},
        {{{nullptr, 3.0f, 1, 4, 4}, {nullptr, 2.0f, 2, 9, 9}}, true, -1},
        {{{nullptr, 3.0f, 1, 5, 4}, {nullptr, 2.0f, 2, 9, 9}}, true, 0},
        {{{nullptr, 9.0f, 2, 9, 9}, {nullptr, 8.0f, 3, 9, 9}}, true, -1},
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        EXPECT_EQ(VHCPASGUProphet::ChooseCast(c.candidates, c.casting ? &current : nullptr),
                  c.chosen)
            << k;
    }
}

TEST_F(Prophets, EachKindBuildsTheAnalysersOfItsCalamities)
{
    VHCPASGUProphet* const prophet = Caster(kProphet, {kFire, kTimeWarp, kPlague});
    prophet->MakeAnalyzers();
    // From the end of the class's list; time warp is the mechanical prophet's only.
    ASSERT_EQ(prophet->mAnalyzers.size(), 2u);
    EXPECT_EQ(prophet->mAnalyzers[0]->mCalamity, kPlague);
    EXPECT_EQ(prophet->mAnalyzers[1]->mCalamity, kFire);
    EXPECT_EQ(prophet->mAnalyzers[1]->mCost, 5);
    VHCPASGUProphet* const mech = Caster(kMechProphet, {kFire, kTimeWarp}, 12);
    EXPECT_EQ(mech->mKind, 10);
    mech->MakeAnalyzers();
    ASSERT_EQ(mech->mAnalyzers.size(), 2u);
    EXPECT_NE(dynamic_cast<VHCPASGUProphetCalamityAnalyzerTimeWarp*>(mech->mAnalyzers[0]), nullptr);
}

// Scores by hand, single precision: the draw, then each kind's factors in their order.
TEST_F(Prophets, TheAreaScoresFollowTheirTables)
{
    VHCPASGUProphet* const prophet = Caster(kProphet, {kFire, kHurricane, kPlague});
    struct Case
    {
        int64_t calamity;
        float draw;
        float score;
    };
    // Three ships: hurricane 0.8 × 0.28 × 3. Two citizens: plague 0.5 × (1 + 0.055 × 2).
    // Fire on the lone building: its draw.
    for (long column : {20, 22, 24})
        Target(kShip, column, 30);
    Target(kCitizen, 20, 20);
    Target(kCitizen, 22, 20);
    Target(kBuilding, 26, 20);
    // The plague aims at ranged units when no target stands in a cluster of its set.
    Target(kRanged, 28, 20);
    // The prophet drew its personality when it was made: only the analysers' draws count here.
    mDraws.mBounds.clear();
    const Case cases[] = {{kHurricane, 0.8f, 0.8f * 0.28f * 3.0f},
                          {kPlague, 0.5f, 0.5f * (1.0f + 0.055f * 2.0f)},
                          {kFire, 0.9f, 0.9f}};
    for (const Case& c : cases) {
        VHCPASGUProphetCalamityAnalyzerBase* const analyser = Analyser(prophet, c.calamity);
        ASSERT_NE(analyser, nullptr);
        EXPECT_TRUE(analyser->IsApplicable()) << c.calamity;
        mDraws.mAnswers = {c.draw};
        EXPECT_FLOAT_EQ(analyser->Evaluate(), c.score) << c.calamity;
        EXPECT_NE(analyser->mTargetUnit, nullptr) << c.calamity;
    }
    EXPECT_EQ(mDraws.mBounds[0], (std::pair<float, float>(0.6f, 1.0f)));
    EXPECT_EQ(mDraws.mBounds[1], (std::pair<float, float>(0.45f, 0.9f)));
    // With no castable tile there is no target and no score.
    for (const auto& entry : mFake)
        entry.second->mRefuseAll = true;
    mDraws.mAnswers = {0.9f};
    EXPECT_EQ(Analyser(prophet, kFire)->Evaluate(), 0.0f);
}

// The inferno's threshold: a score below 0.45 is 0, the target is let go and the low-score
// flag set; the next evaluation clears it first.
TEST_F(Prophets, AScoreBelowTheThresholdIsZeroAndFlagged)
{
    VHCPASGUProphet* const mech = Caster(kMechProphet, {kInferno});
    Target(kCitizen, 20, 20);
    VHCPASGUProphetCalamityAnalyzerBase* const inferno = Analyser(mech, kInferno);
    ASSERT_NE(inferno, nullptr);
    mDraws.mAnswers = {0.9f};
    EXPECT_EQ(inferno->Evaluate(), 0.0f);
    EXPECT_TRUE(inferno->mLowScore);
    EXPECT_EQ(inferno->mTargetUnit, nullptr);
    // The first phase of the retreat passes over a flagged analyser once.
    EXPECT_FALSE(mech->ShouldRetreat());
    EXPECT_FALSE(inferno->mLowScore);
}

// The priority pick tries the target with the fewest neighbours first; a refused tile passes to
// the next.
TEST_F(Prophets, ThePriorityPickTakesTheFewestNeighboursFirst)
{
    VHCPASGUProphet* const prophet = Caster(kProphet, {kFire});
    VHComplexUnit* const crowded = Target(kBuilding, 20, 20, 3);
    VHComplexUnit* const lonely = Target(kBuilding, 24, 20, 1);
    VHCPASGUProphetCalamityAnalyzerBase* const fire = Analyser(prophet, kFire);
    EXPECT_EQ(fire->PickTarget(), lonely);
    EXPECT_EQ(fire->mTargetX, lonely->mTileX);
    mFake[kFire]->mRefused.insert({lonely->mTileX, lonely->mTileY});
    EXPECT_EQ(fire->PickTarget(), crowded);
}

// A prophet without power casts nothing; with power it casts the best calamity at its target
// through the subgroup, and entering the casting state draws the next retargeting 10 to 20 s
// ahead.
TEST_F(Prophets, TheBestCalamityIsCastAtItsTarget)
{
    VHCPASGUProphet* const prophet = Caster(kProphet, {kFire, kHurricane});
    const VHComplexUnit* const building = Target(kBuilding, 24, 20);
    prophet->mUnit->mPower = 0;
    EXPECT_FALSE(prophet->Retarget());
    EXPECT_TRUE(prophet->mUnit->mCurrentGoal == nullptr ||
                prophet->mUnit->mCurrentGoal->GetKind() != kVHGoalCastCalamity);
    prophet->mUnit->mPower = 20;
    mDraws.mAnswers = {0.9f};
    mWorld.mSimulation.mTime = 1000;
    prophet->SetState(kVHCPProphetCasting, 1000);
    const VHUnitGoal* const goal = prophet->mUnit->mCurrentGoal;
    ASSERT_NE(goal, nullptr);
    ASSERT_EQ(goal->GetKind(), kVHGoalCastCalamity);
    const auto* const cast = static_cast<const VHUGCastCalamity*>(goal);
    EXPECT_EQ(cast->mCalamityType, mTechnology[kFire]);
    EXPECT_EQ(cast->mTargetTileX, building->mTileX);
    EXPECT_EQ(cast->mTargetTileY, building->mTileY);
    EXPECT_GE(prophet->mRetargetTime, 11000u);
    EXPECT_LE(prophet->mRetargetTime, 21000u);
    EXPECT_TRUE(prophet->CanStillCast(nullptr));
    mFake[kFire]->mRefuseAll = true;
    EXPECT_FALSE(prophet->CheckCondition(1, 1000));
}

// The hero retreats below a quarter of its hit points when an enemy that can hurt it stands
// within 7 tiles; at 30 % it stays.
TEST_F(Prophets, AHurtHeroRetreatsFromANearbyEnemy)
{
    VHCPASGUProphet* const hero = Caster(kHero, {});
    EXPECT_EQ(hero->mKind, 9);
    Target(kMelee, 16, 10);
    const int64_t most = hero->mUnit->GetMaxHitPoints();
    const struct
    {
        int64_t hitPoints;
        bool retreats;
    } cases[] = {{most * 3 / 10, false}, {most / 5, true}};
    for (const auto& c : cases) {
        hero->mUnit->mHitPoints = c.hitPoints;
        EXPECT_EQ(hero->ShouldRetreat(), c.retreats) << c.hitPoints;
        EXPECT_EQ(hero->IsInDanger(), c.retreats) << c.hitPoints;
    }
    mSubGroup->ClearTargets();
    Target(kMelee, 30, 10);
    EXPECT_FALSE(hero->ShouldRetreat());
}

// The teleport moves an ally next to the best enemy: the cast's target unit is the ally and its
// tile the enemy's. Without an ally that qualifies the score is 0 and flagged low.
TEST_F(Prophets, TheTeleportSendsAnAllyToTheBestEnemy)
{
    VHCPASGUProphet* const mech = Caster(kMechProphet, {kTeleport});
    VHComplexUnit* enemies[3] = {};
    for (long k = 0; k < 3; ++k)
        enemies[k] = Target(kMelee, 30 + 3 * k, 30);
    enemies[1]->mKillCount = 25;
    VHCPASGUProphetCalamityAnalyzerBase* const teleport = Analyser(mech, kTeleport);
    ASSERT_NE(teleport, nullptr);
    EXPECT_TRUE(teleport->IsApplicable());
    mDraws.mAnswers = {0.9f};
    EXPECT_EQ(teleport->Evaluate(), 0.0f);
    EXPECT_TRUE(teleport->mLowScore);
    EXPECT_EQ(teleport->mTargetUnit, nullptr);

    VHComplexUnit* const ally = Own(kMelee, 6, 10);
    mSubGroup->AddUnit(ally);
    mSubGroup->FindUnit(ally)->mPersonality[0] = 0.5f;
    mDraws.mAnswers = {0.9f};
    const float score = teleport->Evaluate();
    EXPECT_GE(score, 0.8f);
    EXPECT_FALSE(teleport->mLowScore);
    EXPECT_EQ(teleport->mTargetUnit, ally);
    EXPECT_EQ(teleport->mTargetX, enemies[1]->mTileX);
    EXPECT_EQ(teleport->mTargetY, enemies[1]->mTileY);
    EXPECT_EQ(static_cast<VHCPASGUPCAllyAnalyzer*>(teleport)->mAlly, nullptr);
}

// A mechanical prophet with nothing worth casting fights like a plain member when its class has
// the initial attack state; without it, it does nothing.
TEST_F(Prophets, AMechanicalProphetFightsOnlyWithTheInitialAttackState)
{
    // No path search runs: the enemy counts as reachable.
    const VHCPMilitaryTest::EveryTargetReachable reachable;
    VHCPASGUProphet* const mech = Caster(kMechProphet, {kFire});
    mech->mUnit->mPower = 0;
    VHComplexUnit* const enemy = Target(kMelee, 14, 10);
    EXPECT_FALSE(mech->Retarget());
    EXPECT_EQ(mech->mTargetUnit, nullptr);
    mAttackScript[2016] = &mAttackState;
    gUnitClassTable[kMechProphet]->mScript = &mAttackScript;
    EXPECT_TRUE(mech->Retarget());
    EXPECT_EQ(mech->mTargetUnit, enemy);
}

// A hurt prophet that can fight back weighs the enemies attacking it, and only the one examined
// last (the first of the targets) decides: a weaker one there means no retreat, a stronger one a
// retreat.
TEST_F(Prophets, OnlyTheAttackerExaminedLastDecidesTheRetreat)
{
    constexpr long kWeak = 616;
    constexpr long kStrong = 617;
    for (const auto& [type, attack] : {std::pair<long, int64_t>{kWeak, 1}, {kStrong, 9}})
        mClasses.Unit(type, 5, true, false)->mAttack = attack;
    gUnitClassTable[kProphet]->mAttack = 3;
    VHCPASGUProphet* const prophet = Caster(kProphet, {});
    prophet->mUnit->mHitPoints = prophet->mUnit->GetMaxHitPoints() * 3 / 10;
    for (const bool strongFirst : {false, true}) {
        mSubGroup->ClearTargets();
        for (const long type :
             strongFirst ? std::vector<long>{kStrong, kWeak} : std::vector<long>{kWeak, kStrong}) {
            VHComplexUnit* const attacker = Target(type, type == kWeak ? 12 : 13, 10);
            attacker->SetGoal(new VHUGAttackUnit(attacker, prophet->mUnit, false, false), false, 0);
        }
        EXPECT_EQ(prophet->ShouldRetreat(), strongFirst);
    }
}

// A negative-morale target's veterancy counts up to 27.
TEST_F(Prophets, NegativeMoraleCountsVeterancyUpTo27)
{
    VHCPASGUProphet* const prophet = Caster(kProphet, {kMorale});
    VHComplexUnit* const enemy = Target(kMelee, 30, 30);
    auto* const morale = dynamic_cast<VHCPASGUPCUnitScoredAnalyzer*>(Analyser(prophet, kMorale));
    ASSERT_NE(morale, nullptr);
    const auto scoreAt = [&](uint16_t kills) {
        enemy->mKillCount = kills;
        return morale->ScoreTarget(enemy);
    };
    const float capped = scoreAt(27);
    EXPECT_FLOAT_EQ(scoreAt(40), capped);
    EXPECT_NEAR(capped - scoreAt(26), 0.06f, 1e-5f);
}

// Each kind builds one analyser per calamity it weighs: the prophet its ten, the mechanical
// prophet all sixteen; a class technology that is no calamity's gives none.
TEST_F(Prophets, TheKindsBuildTheirAnalysersOfEveryCalamity)
{
    const std::vector<int64_t> every(std::begin(kEveryCalamity), std::end(kEveryCalamity));
    VHCPASGUProphet* const prophet = Caster(kProphet, every);
    prophet->MakeAnalyzers();
    std::vector<int64_t> built;
    for (const VHCPASGUProphetCalamityAnalyzerBase* const analyser : prophet->mAnalyzers)
        built.push_back(analyser->mCalamity);
    EXPECT_EQ(built, (std::vector<int64_t>{22, 21, 20, 14, 10, 9, 8, 7, 4, 3}));
    VHCPASGUProphet* const mech = Caster(kMechProphet, every, 12);
    mech->MakeAnalyzers();
    EXPECT_EQ(mech->mAnalyzers.size(), every.size());
    // The hero weighs the prophet's.
    VHCPASGUProphet* const hero = Caster(kHero, every, 14);
    hero->MakeAnalyzers();
    EXPECT_EQ(hero->mAnalyzers.size(), 10u);
    // A rebuilt list replaces the old one.
    prophet->MakeAnalyzers();
    EXPECT_EQ(prophet->mAnalyzers.size(), 10u);
}

// A target the prophet's calamities affect is one it can attack, whatever the base says.
TEST_F(Prophets, ATargetOfACalamitysUnitSetIsAttackable)
{
    VHCPASGUProphet* const prophet = Caster(kProphet, {kFire});
    Target(kBuilding, 20, 20);
    prophet->MakeAnalyzers();
    VHCPASTargetUnit* const record = mSubGroup->mTargets.front();
    AffectOnly(prophet->mAnalyzers.front(), {kCitizen});
    const bool base = prophet->VHCPAttackSubGroupUnit::CanAttack(record);
    EXPECT_EQ(prophet->CanAttack(record), base);
    AffectOnly(prophet->mAnalyzers.front(), {kBuilding});
    EXPECT_TRUE(prophet->CanAttack(record));
}

// The casting state (300) and the retreating state (905), one condition at a time: no targets
// go idle, a cast that can no longer be cast or danger go to the choice (800), a retreat goes to
// 905, a due retarget enters 300 again with a new time 10 to 20 s ahead.
TEST_F(Prophets, TheCastingAndRetreatingStatesFollowTheirConditions)
{
    VHCPASGUProphet* const prophet = Caster(kProphet, {kFire});
    VHComplexUnit* const building = Target(kBuilding, 20, 20);
    const unsigned long start = 1000;
    const auto cast = [&] {
        prophet->mUnit->mPower = 20;
        mFake[kFire]->mRefuseAll = false;
        mDraws.mWholeBounds.clear();
        prophet->SetState(kVHCPProphetCasting, start);
        ASSERT_NE(prophet->mUnit->mCurrentGoal, nullptr);
        ASSERT_EQ(prophet->mUnit->mCurrentGoal->GetKind(), kVHGoalCastCalamity);
        ASSERT_FALSE(mDraws.mWholeBounds.empty());
        EXPECT_EQ(mDraws.mWholeBounds.back(), (std::pair<long, long>(10000, 20000)));
    };
    cast();
    const unsigned long due = prophet->mRetargetTime;
    EXPECT_GE(due, start + 10000);
    EXPECT_LE(due, start + 20000);
    // Not yet due: nothing changes.
    prophet->Update(due - 1);
    EXPECT_EQ(prophet->mState, kVHCPProphetCasting);
    EXPECT_EQ(prophet->mRetargetTime, due);
    // Due: the state is entered again and the time drawn again from then.
    prophet->Update(due);
    EXPECT_EQ(prophet->mState, kVHCPProphetCasting);
    EXPECT_GE(prophet->mRetargetTime, due + 10000);
    EXPECT_EQ(prophet->mNextUpdateTime, due + 1000);
    // The cast's tile refused: to the choice.
    mFake[kFire]->mRefuseAll = true;
    prophet->Update(due + 1);
    EXPECT_EQ(prophet->mState, 800);
    // In danger: to the choice.
    cast();
    prophet->mUnit->mHitPoints = prophet->mUnit->GetMaxHitPoints() / 5;
    prophet->mUnit->SetLastAttacker(building);
    prophet->Update(start + 1);
    EXPECT_EQ(prophet->mState, 800);
    prophet->mUnit->SetLastAttacker(nullptr);
    prophet->mUnit->mHitPoints = prophet->mUnit->GetMaxHitPoints();
    // Nothing left to cast (no power) and a threat it cannot answer beside it: to 905.
    cast();
    prophet->mUnit->mPower = 0;
    Target(kMelee, 12, 10);
    prophet->Update(start + 1);
    EXPECT_EQ(prophet->mState, kVHCPProphetRetreating);
    // Retreating: still threatened, it stays; the threat gone, to the choice; no targets, idle.
    prophet->Update(start + 2);
    EXPECT_EQ(prophet->mState, kVHCPProphetRetreating);
    mSubGroup->ClearTargets();
    Target(kMelee, 30, 30);
    prophet->Update(start + 3);
    EXPECT_EQ(prophet->mState, 800);
    prophet->SetState(kVHCPProphetRetreating, start + 4);
    mSubGroup->ClearTargets();
    prophet->Update(start + 5);
    EXPECT_EQ(prophet->mState, 0);
    // Casting with no targets: idle.
    Target(kBuilding, 22, 20);
    cast();
    mSubGroup->ClearTargets();
    prophet->Update(start + 6);
    EXPECT_EQ(prophet->mState, 0);
}

// The mechanical prophet asks for the retreat before the cast and the danger, the prophet after
// them: with a refused cast and a threat it cannot answer, one retreats and the other chooses.
TEST_F(Prophets, TheMechanicalProphetRetreatsBeforeItChecksItsCast)
{
    VHCPASGUProphet* const prophet = Caster(kProphet, {kFire});
    VHCPASGUProphet* const mech = Caster(kMechProphet, {kFire}, 10, 12);
    // Enough targets for the fire to apply beside two members.
    for (long k = 0; k < 5; ++k)
        Target(kBuilding, 20 + 2 * k, 20);
    for (VHCPASGUProphet* const caster : {prophet, mech}) {
        mFake[kFire]->mRefuseAll = false;
        caster->SetState(kVHCPProphetCasting, 1000);
        ASSERT_NE(caster->mUnit->mCurrentGoal, nullptr);
        ASSERT_EQ(caster->mUnit->mCurrentGoal->GetKind(), kVHGoalCastCalamity);
        caster->mUnit->mPower = 0;
    }
    Target(kMelee, 12, 11);
    mFake[kFire]->mRefuseAll = true;
    prophet->Update(1001);
    mech->Update(1001);
    EXPECT_EQ(prophet->mState, 800);
    EXPECT_EQ(mech->mState, kVHCPProphetRetreating);
}

// The three phases of the retreat decision, a case each: something left to cast keeps the
// prophet; a near threat it cannot answer sends it back; one it can answer leaves the decision to
// its health and its attackers.
TEST_F(Prophets, TheRetreatIsDecidedInThreePhases)
{
    constexpr long kWeak = 616;
    constexpr long kStrong = 617;
    constexpr long kEqual = 618;
    constexpr long kCounter = 619;
    constexpr long kFarReach = 620;
    for (const auto& [type, attack] : {std::pair<long, int64_t>{kWeak, 1}, {kStrong, 9},
                                       {kEqual, 3}, {kCounter, 1}, {kFarReach, 1}})
        mClasses.Unit(type, 5, true, false)->mAttack = attack;
    gUnitClassTable[kCounter]->mAIKind = 7;
    gUnitClassTable[kFarReach]->mRange = 30.0f;
    gUnitClassTable[kProphet]->mCounterKind1 = 7;
    enum Fight { kCannot, kCan };
    const struct
    {
        const char* name;
        bool castable;       // a building target for the prophet's fire, with power
        Fight fight;         // the prophet's attack (0 or 3)
        long attacker;       // the one threat, attacking the prophet
        long column;         // where it stands (the prophet at 10, 10)
        float health;        // the prophet's share of its hit points
        float personality;   // its first personality value
        int64_t attackerHit; // the attacker's hit points (the prophet has its share of 100)
        bool retreats;
    } cases[] = {
        {"something to cast", true, kCannot, kStrong, 11, 1.0f, 0.5f, 100, false},
        {"a threat it cannot answer", false, kCannot, kWeak, 16, 1.0f, 0.5f, 100, true},
        {"a threat 7 tiles off", false, kCannot, kWeak, 17, 1.0f, 0.5f, 100, false},
        // 49 is within twice its range of 30.
        {"a threat reaching from afar", false, kCannot, kFarReach, 17, 1.0f, 0.5f, 100, true},
        {"answerable, healthy", false, kCan, kStrong, 11, 1.0f, 0.5f, 100, false},
        {"answerable, hurt, a weaker attacker", false, kCan, kWeak, 11, 0.3f, 0.5f, 100, false},
        {"answerable, hurt, a stronger attacker", false, kCan, kStrong, 11, 0.3f, 0.5f, 100, true},
        {"answerable, hurt, an equal attacker with more hit points", false, kCan, kEqual, 11, 0.3f,
         0.5f, 100, true},
        {"answerable, hurt, an equal attacker with fewer hit points", false, kCan, kEqual, 11,
         0.3f, 0.5f, 20, false},
        {"answerable, hurt, countered by the attacker", false, kCan, kCounter, 11, 0.3f, 0.5f, 100,
         true},
        // Above 0.4 but not above 1 - 0.5: its attackers are weighed.
        {"answerable, 45 %, a timid prophet", false, kCan, kStrong, 11, 0.45f, 0.5f, 100, true},
        {"answerable, 45 %, a bold prophet", false, kCan, kStrong, 11, 0.45f, 0.7f, 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gUnitClassTable[kProphet]->mAttack = c.fight == kCan ? 3 : 0;
        mSubGroup->ClearTargets();
        mSubGroup->ReleaseUnits();
        VHCPASGUProphet* const prophet = Caster(kProphet, {kFire});
        prophet->MakeAnalyzers();
        prophet->mPersonality[0] = c.personality;
        prophet->mUnit->mHitPoints =
            static_cast<int64_t>(static_cast<float>(prophet->mUnit->GetMaxHitPoints()) * c.health);
        if (c.castable)
            Target(kBuilding, 30, 30);
        else
            prophet->mUnit->mPower = 0;
        VHComplexUnit* const attacker = Target(c.attacker, c.column, 10);
        attacker->mHitPoints = c.attackerHit;
        attacker->SetGoal(new VHUGAttackUnit(attacker, prophet->mUnit, false, false), false, 0);
        EXPECT_EQ(prophet->ShouldRetreat(), c.retreats);
    }
    gUnitClassTable[kProphet]->mAttack = 0;
    gUnitClassTable[kProphet]->mCounterKind1 = 0;
}

// A casting prophet asked to step away is sent ahead of itself through the subgroup; one that is
// not casting stays.
TEST_F(Prophets, ACastingProphetStepsAwayFromItsCast)
{
    VHCPASGUProphet* const prophet = Caster(kProphet, {kFire});
    const VHUnitGoal* const before = prophet->mUnit->mCurrentGoal;
    prophet->MoveAwayFromCast();
    EXPECT_EQ(prophet->mUnit->mCurrentGoal, before);
    Target(kBuilding, 20, 20);
    ASSERT_TRUE(prophet->Retarget());
    ASSERT_EQ(prophet->mUnit->mCurrentGoal->GetKind(), kVHGoalCastCalamity);
    prophet->MoveAwayFromCast();
    ASSERT_NE(prophet->mUnit->mCurrentGoal, nullptr);
    EXPECT_EQ(prophet->mUnit->mCurrentGoal->GetKind(), kVHGoalLocation);
}

// The hero's condition 1 is its target's life while it does not cast and its cast's while it
// does; a casting hero that should retreat is in danger, which is asked first: it goes to the
// choice (800), not to the retreat.
TEST_F(Prophets, TheHeroAsksForItsCastOnlyWhileCasting)
{
    VHCPASGUProphet* const hero = Caster(kHero, {kFire});
    VHComplexUnit* const enemy = Target(kMelee, 30, 30);
    hero->SetTarget(enemy);
    EXPECT_TRUE(hero->CheckCondition(1, 0));
    enemy->mHitPoints = 0;
    EXPECT_FALSE(hero->CheckCondition(1, 0));
    enemy->mHitPoints = enemy->GetMaxHitPoints();
    hero->ReleaseTarget();
    for (long k = 0; k < 4; ++k)
        Target(kBuilding, 20 + 2 * k, 20);
    hero->SetState(kVHCPProphetCasting, 1000);
    ASSERT_NE(hero->mUnit->mCurrentGoal, nullptr);
    ASSERT_EQ(hero->mUnit->mCurrentGoal->GetKind(), kVHGoalCastCalamity);
    EXPECT_TRUE(hero->CheckCondition(1, 1000));
    for (const auto& entry : mFake)
        entry.second->mRefuseAll = true;
    EXPECT_FALSE(hero->CheckCondition(1, 1000));
    for (const auto& entry : mFake)
        entry.second->mRefuseAll = false;
    // Hurt, with an enemy beside it.
    hero->mUnit->mHitPoints = hero->mUnit->GetMaxHitPoints() / 5;
    Target(kMelee, 11, 10);
    ASSERT_TRUE(hero->ShouldRetreat());
    hero->Update(1001);
    EXPECT_EQ(hero->mState, 800);
}

// An analyser of a fixed score and tile.
class FixedAnalyser : public VHCPASGUProphetCalamityAnalyzerBase
{
public:
    FixedAnalyser(VHCPASGUProphet* prophet, int64_t technology, float score, int64_t x, int64_t y)
        : VHCPASGUProphetCalamityAnalyzerBase(prophet, technology), mFixed(score), mX(x), mY(y)
    {}
    float Evaluate() override
    {
        mTargetX = mX;
        mTargetY = mY;
        return mScore = mFixed;
    }
    float mFixed;
    int64_t mX;
    int64_t mY;
};

// The best calamity whose tile lies off the map is still the choice: no goal is given, and the
// retargeting answers that it cast.
TEST_F(Prophets, ACastOffTheMapGivesNoGoalButCounts)
{
    VHCPASGUProphet* const prophet = Caster(kProphet, {});
    const VHUnitGoal* const before = prophet->mUnit->mCurrentGoal;
    const U2DPoint<long> tile = mWorld.Tile(20, 20);
    prophet->mAnalyzers.push_back(
        new FixedAnalyser(prophet, mTechnology[kFire], 0.5f, tile.mX, tile.mY));
    prophet->mAnalyzers.push_back(
        new FixedAnalyser(prophet, mTechnology[kPlague], 0.9f, -3, 100000));
    EXPECT_TRUE(prophet->Retarget());
    EXPECT_EQ(prophet->mUnit->mCurrentGoal, before);
    // Without it, the next best is cast where it aims.
    delete prophet->mAnalyzers.back();
    prophet->mAnalyzers.pop_back();
    EXPECT_TRUE(prophet->Retarget());
    ASSERT_NE(prophet->mUnit->mCurrentGoal, nullptr);
    ASSERT_EQ(prophet->mUnit->mCurrentGoal->GetKind(), kVHGoalCastCalamity);
    const auto* const cast = static_cast<const VHUGCastCalamity*>(prophet->mUnit->mCurrentGoal);
    EXPECT_EQ(cast->mCalamityType, mTechnology[kFire]);
    EXPECT_EQ(cast->mTargetTileX, tile.mX);
    EXPECT_EQ(cast->mTargetTileY, tile.mY);
}

// The simulation's flight after a cast reaches the computer player's prophet through its host:
// a prophet of a subgroup answers, a plain member does not.
TEST_F(Prophets, TheHostFindsTheProphetThatMovesAwayFromItsCast)
{
    VHCPASGUProphet* const prophet = Caster(kProphet, {kFire});
    VHComplexUnit* const plain = Own(kMelee, 6, 10);
    mSubGroup->AddUnit(plain);
    VHCPComputerPlayerHost host;
    EXPECT_TRUE(host.MoveAwayFromCast(prophet->mUnit));
    EXPECT_FALSE(host.MoveAwayFromCast(plain));
    EXPECT_FALSE(host.MoveAwayFromCast(nullptr));
}

} // namespace
