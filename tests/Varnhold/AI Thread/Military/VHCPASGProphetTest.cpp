#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <utility>
#include <vector>

#include "VHCPASGProphet.h"
#include "VHCPCalamityAnalyserKinds.h"
#include "VHCPMilitaryTestSupport.h"
#include "VHCPProphetTestSupport.h"
#include "VHCalamityClass.h"
#include "VHCalamityManager.h"
#include "VHCPComputerPlayerHost.h"
#include "VHUGAttackUnit.h"
#include "VHUGCastCalamity.h"
#include "VHUnitAction.h"
#include "VHUnitGoal.h"

using namespace VHCPMilitaryTest;
using VHCPProphetTest::FakeCalamity;

namespace {

constexpr long kProphet = 216;
constexpr long kMechProphet = 611;
constexpr long kHero = 612;
constexpr long kCitizen = 613;
constexpr long kBuilding = 614;
// The calamity numbers of the tests and the tile their class refuses.
constexpr int64_t kFire = 10;
constexpr int64_t kHurricane = 4;
constexpr int64_t kPlague = 7;
constexpr int64_t kInferno = 17;
constexpr int64_t kTimeWarp = 15;
constexpr int64_t kTeleport = 16;
constexpr int64_t kMorale = 14;

// The draws of the scores, scripted: each float draw takes the next answer (the low bound when
// none is left).
class ScriptedDraws : public VHUnitTest::DrivenSimulation
{
public:
    float GetRandom(float low, float high) override
    {
        mBounds.push_back({low, high});
        if (mAnswers.empty())
            return low;
        const float answer = mAnswers.front();
        mAnswers.pop_front();
        return answer;
    }
    using VHUnitTest::DrivenSimulation::GetRandom;
    std::deque<float> mAnswers;
    std::vector<std::pair<float, float>> mBounds;
};

class Prophets : public Battlefield
{
protected:
    Prophets()
    {
        for (const long type : {kProphet, kMechProphet, kHero}) {
            VHUnitClass* const caster = mClasses.Unit(type, 5, true, false);
            caster->mMaxVelocity = 1.0f;
            caster->mHasCalamityCommand = type != kHero;
            caster->mAIKind = type == kHero ? 27 : 0;
            caster->mInSet56 = type == kMechProphet;
        }
        mClasses.Unit(kCitizen, 6, true, false);
        mClasses.Building(kBuilding, 1);
        for (const int64_t calamity :
             {kFire, kHurricane, kPlague, kInferno, kTimeWarp, kTeleport, kMorale}) {
            auto* const fake = new FakeCalamity();
            mCalamities.push_back(fake);
            VHCalamityManager::Get().SetCalamityClass(static_cast<uint64_t>(calamity), fake);
            RTSTechTreeNodeData& node = mTree.Add(0, gUnitClassTable[kCitizen], 5);
            node.mMakesUnit = false;
            node.mCalamity = calamity;
            mTechnology[calamity] = node.mID;
        }
        mTree.GiveTo(mPlayer, 0);
        mSubGroup = NewLand();
    }
    ~Prophets() override
    {
        mSubGroup->ClearTargets();
        mSubGroup->ReleaseUnits();
        // The units read the tree's records to their end, and the tree goes before the world.
        mWorld.mWorld.RemoveAllUnits();
        for (const auto& entry : mTechnology)
            VHCalamityManager::Get().SetCalamityClass(static_cast<uint64_t>(entry.first), nullptr);
        VHCalamityManager::Delete();
    }
    // A caster of the class with the calamities' technologies, as a member of the subgroup.
    VHCPASGUProphet* Caster(long type, const std::vector<int64_t>& calamities, long column = 10)
    {
        std::vector<int64_t>& list = gUnitClassTable[type]->mAttributes;
        list.clear();
        for (const int64_t calamity : calamities)
            list.push_back(mTechnology[calamity]);
        VHComplexUnit* const unit = Own(type, column, 10);
        unit->mPower = 20;
        mSubGroup->AddUnit(unit);
        auto* const prophet = dynamic_cast<VHCPASGUProphet*>(mSubGroup->mUnits.back());
        EXPECT_NE(prophet, nullptr);
        return prophet;
    }
    VHComplexUnit* Target(long type, long column, long row, int64_t neighbours = 0)
    {
        VHComplexUnit* const unit = Enemy(type, column, row);
        VHCPASTargetUnit* const record = VHCPAttackSubGroup::NewTarget(unit);
        record->mNeighbors = neighbours;
        mSubGroup->mTargets.push_back(record);
        mSubGroup->CountTargets();
        return unit;
    }
    VHCPASGUProphetCalamityAnalyzerBase* Analyser(VHCPASGUProphet* prophet, int64_t calamity)
    {
        if (prophet->mAnalyzers.empty())
            prophet->MakeAnalyzers();
        for (VHCPASGUProphetCalamityAnalyzerBase* const analyser : prophet->mAnalyzers) {
            if (analyser->mCalamity == calamity)
                return analyser;
        }
        return nullptr;
    }

    // The scores' tech tree and calamity classes outlive the world's units.
    VHCPEconomyTest::Tree mTree{1};
    std::vector<FakeCalamity*> mCalamities; // owned by the calamity manager
    std::map<int64_t, int64_t> mTechnology;
    ScriptedDraws mDraws;
    // A script with the initial attack state, living as long as the units that may run it.
    VHUnitAction mAttackState{2016};
    VHUnitScript mAttackScript;
    VHCPAttackSubGroup* mSubGroup = nullptr;
};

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
    for (FakeCalamity* const fake : mCalamities)
        fake->mRefuseAll = true;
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
    mCalamities[0]->mRefused.insert({lonely->mTileX, lonely->mTileY});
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
    mCalamities[0]->mRefuseAll = true;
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

    mSubGroup->AddUnit(Own(kMelee, 6, 10));
    VHComplexUnit* const ally = mSubGroup->mUnits.back()->mUnit;
    mSubGroup->mUnits.back()->mPersonality[0] = 0.5f;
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

// The simulation's flight after a cast reaches the computer player's prophet through its host:
// a prophet of a subgroup answers, a plain member does not.
TEST_F(Prophets, TheHostFindsTheProphetThatMovesAwayFromItsCast)
{
    VHCPASGUProphet* const prophet = Caster(kProphet, {kFire});
    mSubGroup->AddUnit(Own(kMelee, 6, 10));
    VHComplexUnit* const plain = mSubGroup->mUnits.back()->mUnit;
    VHCPComputerPlayerHost host;
    EXPECT_TRUE(host.MoveAwayFromCast(prophet->mUnit));
    EXPECT_FALSE(host.MoveAwayFromCast(plain));
    EXPECT_FALSE(host.MoveAwayFromCast(nullptr));
}

} // namespace
