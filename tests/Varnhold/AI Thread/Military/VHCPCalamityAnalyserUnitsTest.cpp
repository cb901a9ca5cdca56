// The unit-scored calamity analysers: negative morale and time warp weigh each enemy by its
// veterancy, kind, attack and what it is attacking; the teleport and the shield battery also
// choose an ally of the subgroup, who becomes the cast's target unit on the enemy's tile. Scores
// are checked against the same steps worked by hand in single precision.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "VHCPProphetFixture.h"
#include "VHUGAttackUnit.h"

using namespace VHCPProphetTest;

namespace {

constexpr long kPlain = 630;
constexpr long kSpecial = 631;   // AI kind 3
constexpr long kNaval = 632;     // category 21
constexpr long kCaster = 633;    // casts calamities
constexpr long kStrong = 634;    // attack 155
constexpr long kStrongest = 635; // attack 620
constexpr long kAlly = 640;      // a melee fighter of AI kind 5, attack 150, range 1
constexpr long kCountered = 641; // countered by AI kind 5

class UnitAnalysers : public Prophets
{
protected:
    UnitAnalysers()
    {
        mClasses.Unit(kPlain, 5, true, false);
        mClasses.Unit(kSpecial, 5, true, false)->mAIKind = 3;
        mClasses.Unit(kNaval, 21, true, false);
        mClasses.Unit(kCaster, 5, true, false)->mHasCalamityCommand = true;
        mClasses.Unit(kStrong, 5, true, false)->mAttack = 155;
        mClasses.Unit(kStrongest, 5, true, false)->mAttack = 620;
        VHUnitClass* const ally = mClasses.Unit(kAlly, 5, true, false);
        ally->mAIKind = 5;
        ally->mAttack = 150;
        ally->mRange = 1.0f;
        ally->mIsMelee = true;
        mClasses.Unit(kCountered, 5, true, false)->mCounterKind1 = 5;
    }
    // A mechanical prophet with the teleport, in the subgroup, and its analyser.
    VHCPASGUProphetCalamityAnalyzerTeleport* Teleporter()
    {
        VHCPASGUProphet* const mech = Caster(kMechProphet, {kTeleport});
        return dynamic_cast<VHCPASGUProphetCalamityAnalyzerTeleport*>(Analyser(mech, kTeleport));
    }
    // The unit attacks the other (its current goal).
    static void Attacks(VHComplexUnit* attacker, VHComplexUnit* target)
    {
        attacker->SetGoal(new VHUGAttackUnit(attacker, target, false, false), false, 0);
    }
};

// Each term of the two enemy scores, one case each: negative morale's weight, then time warp's.
TEST_F(UnitAnalysers, NegativeMoraleAndTimeWarpScoreEachEnemyByTheirTables)
{
    VHCPASGUProphet* const mech = Caster(kMechProphet, {kMorale, kTimeWarp});
    VHCPAttackSubGroupUnit* const top = Member(kAlly, 12, 10);
    top->mIsImportant = true;
    VHCPAttackSubGroupUnit* const plain = Member(kAlly, 12, 12);
    auto* const morale = dynamic_cast<VHCPASGUPCUnitScoredAnalyzer*>(Analyser(mech, kMorale));
    auto* const warp = dynamic_cast<VHCPASGUPCUnitScoredAnalyzer*>(Analyser(mech, kTimeWarp));
    ASSERT_NE(morale, nullptr);
    ASSERT_NE(warp, nullptr);
    enum Attacked
    {
        kNobody,
        kTheProphet,
        kTheTop,
        kThePlain
    };
    const struct
    {
        const char* name;
        long type;
        uint16_t kills;
        Attacked attacked;
        int64_t statsKind;
        float morale, warp;
    } cases[] = {
        {"nothing to weigh", kPlain, 0, kNobody, 0, 0.0f, 0.0f},
        {"veterancy", kPlain, 10, kNobody, 0, 10 * 0.06f, 10 * 0.04f},
        {"veterancy capped", kPlain, 40, kNobody, 0, 27 * 0.06f, 25 * 0.04f},
        {"AI kind 3", kSpecial, 0, kNobody, 0, 0.18f, 0.18f},
        {"category 21", kNaval, 0, kNobody, 0, 0.1f, 0.1f},
        {"a caster", kCaster, 0, kNobody, 0, 0.23f, 0.2f},
        {"the kind the statistics name", kSpecial, 0, kNobody, 3, 0.18f + 0.33f, 0.18f + 0.3f},
        {"attacking the prophet", kPlain, 0, kTheProphet, 0, 0.18f, 0.13f},
        {"attacking a top-ranked member", kPlain, 0, kTheTop, 0, 0.23f, 0.2f},
        {"attacking a plain member", kPlain, 0, kThePlain, 0, 0.0f, 0.0f},
        {"half the attack scale", kStrong, 0, kNobody, 0, 155.0f / 310.0f * 0.32f,
         155.0f / 300.0f * 0.3f},
        {"the attack capped", kStrongest, 0, kNobody, 0, 0.32f, 0.3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VHComplexUnit* const enemy = Enemy(c.type, 30, 30);
        enemy->mKillCount = c.kills;
        mSubGroup->mStats.mAIKind = c.statsKind;
        if (c.attacked == kTheProphet)
            Attacks(enemy, mech->mUnit);
        else if (c.attacked == kTheTop)
            Attacks(enemy, top->mUnit);
        else if (c.attacked == kThePlain)
            Attacks(enemy, plain->mUnit);
        EXPECT_FLOAT_EQ(morale->ScoreTarget(enemy), c.morale);
        EXPECT_FLOAT_EQ(warp->ScoreTarget(enemy), c.warp);
    }
    // The prophet attacked scores as the prophet even when it is itself top-ranked.
    mech->mIsImportant = true;
    VHComplexUnit* const enemy = Enemy(kPlain, 30, 30);
    Attacks(enemy, mech->mUnit);
    EXPECT_FLOAT_EQ(morale->ScoreTarget(enemy), 0.18f);
    // A tile the calamity refuses scores 0.
    enemy->mKillCount = 10;
    mFake[kMorale]->mRefused.insert({enemy->mTileX, enemy->mTileY});
    EXPECT_EQ(morale->ScoreTarget(enemy), 0.0f);
}

// The best-scored enemy is the target; the score is the draw times the kind's weight plus the
// best score, and below the threshold it is 0 and flagged low.
TEST_F(UnitAnalysers, TheBestEnemyIsTheTargetAndTheThresholdHolds)
{
    VHCPASGUProphet* const mech = Caster(kMechProphet, {kMorale, kTimeWarp});
    VHCPASGUProphetCalamityAnalyzerBase* const morale = Analyser(mech, kMorale);
    VHCPASGUProphetCalamityAnalyzerBase* const warp = Analyser(mech, kTimeWarp);
    // Nothing worth weighing: no score and the flag set.
    Target(kPlain, 20, 20);
    mDraws.mAnswers = {0.9f};
    EXPECT_EQ(morale->Evaluate(), 0.0f);
    EXPECT_TRUE(morale->mLowScore);
    Target(kPlain, 24, 20)->mKillCount = 10;
    VHComplexUnit* const veteran = Target(kPlain, 28, 20);
    veteran->mKillCount = 20;
    mDraws.mAnswers = {0.5f};
    EXPECT_FLOAT_EQ(morale->Evaluate(), 0.5f * 0.45f + 20 * 0.06f);
    EXPECT_FALSE(morale->mLowScore);
    EXPECT_EQ(morale->mTargetUnit, veteran);
    EXPECT_EQ(morale->mTargetX, veteran->mTileX);
    EXPECT_EQ(mDraws.mBounds.back(), (std::pair<float, float>(0.45f, 1.0f)));
    // Time warp: 0.45 × 0.35 + 5 × 0.04 is below 0.5; 1.0 × 0.35 + 20 × 0.04 is above.
    veteran->mKillCount = 5;
    mSubGroup->mTargets[1]->mUnit->mKillCount = 0;
    mDraws.mAnswers = {0.45f};
    EXPECT_EQ(warp->Evaluate(), 0.0f);
    EXPECT_TRUE(warp->mLowScore);
    EXPECT_EQ(warp->mTargetUnit, nullptr);
    veteran->mKillCount = 20;
    mDraws.mAnswers = {1.0f};
    EXPECT_FLOAT_EQ(warp->Evaluate(), 1.0f * 0.35f + 20 * 0.04f);
    EXPECT_EQ(warp->mTargetUnit, veteran);
}

// When each unit-scored kind applies: negative morale with more than one target or as many as
// the members (else only in danger), time warp and teleport with more than two or as many as the
// members, the shield battery always.
TEST_F(UnitAnalysers, EachKindAppliesByItsTargetCount)
{
    VHCPASGUProphet* const mech =
        Caster(kMechProphet, {kMorale, kTimeWarp, kTeleport, kShieldBattery});
    Member(kAlly, 12, 10);
    Member(kAlly, 12, 12);
    const struct
    {
        long targets;
        bool morale, warp, teleport;
    } cases[] = {{1, false, false, false}, {2, true, false, false}, {3, true, true, true}};
    for (const auto& c : cases) {
        mSubGroup->ClearTargets();
        for (long k = 0; k < c.targets; ++k)
            Target(kPlain, 20 + 2 * k, 20);
        EXPECT_EQ(Analyser(mech, kMorale)->IsApplicable(), c.morale) << c.targets;
        EXPECT_EQ(Analyser(mech, kTimeWarp)->IsApplicable(), c.warp) << c.targets;
        EXPECT_EQ(Analyser(mech, kTeleport)->IsApplicable(), c.teleport) << c.targets;
        EXPECT_TRUE(Analyser(mech, kShieldBattery)->IsApplicable()) << c.targets;
    }
    // One target and three members: negative morale only while the prophet is in danger.
    mSubGroup->ClearTargets();
    VHComplexUnit* const enemy = Target(kPlain, 20, 20);
    mech->mUnit->mHitPoints = mech->mUnit->GetMaxHitPoints() / 5;
    mech->mUnit->SetLastAttacker(enemy);
    EXPECT_TRUE(Analyser(mech, kMorale)->IsApplicable());
    mech->mUnit->SetLastAttacker(nullptr);
}

// The teleport's enemy score: veterancy, kind, caster, closing in from beyond twice the
// prophet's range, and standing within its own range of the prophet.
TEST_F(UnitAnalysers, TheTeleportWeighsTheEnemyAndTheDistance)
{
    gUnitClassTable[kMechProphet]->mRange = 2.0f;
    gUnitClassTable[kStrong]->mRange = 11.0f;
    VHCPASGUProphetCalamityAnalyzerTeleport* const teleport = Teleporter();
    ASSERT_NE(teleport, nullptr);
    // The prophet stands at 10, 10; each enemy 10 tiles to the right (d² = 100, R = 4).
    const float closing = std::max(std::min(1.0f - 4.0f / 100.0f, 1.0f), 0.1f) * 0.35f;
    const struct
    {
        const char* name;
        long type;
        uint16_t kills;
        long column;
        float expected;
    } cases[] = {
        {"veterancy capped", kPlain, 30, 20, 25 * 0.05f + closing},
        {"AI kind 3", kSpecial, 0, 20, 0.2f + closing},
        {"a caster", kCaster, 0, 20, 0.25f + closing},
        // Within its own range of the prophet (11² ≥ 100).
        {"in range of the prophet", kStrong, 0, 20, closing + 0.15f},
        // Nearer than twice the prophet's range: no closing term (d² = 1 < 4).
        {"beside the prophet", kPlain, 4, 11, 4 * 0.05f},
    };
    for (const auto& c : cases) {
        VHComplexUnit* const enemy = Enemy(c.type, c.column, 10);
        enemy->mKillCount = c.kills;
        EXPECT_FLOAT_EQ(teleport->ScoreTarget(enemy), c.expected) << c.name;
    }
    gUnitClassTable[kMechProphet]->mRange = 0.0f;
    gUnitClassTable[kStrong]->mRange = 0.0f;
}

// The teleport's ally: every condition of a member that may go, its score by hand, and the
// evaluation that makes the ally the cast's target unit on the enemy's tile.
TEST_F(UnitAnalysers, TheTeleportSendsTheBestAllyThatMayGo)
{
    VHCPASGUProphetCalamityAnalyzerTeleport* const teleport = Teleporter();
    ASSERT_NE(teleport, nullptr);
    VHComplexUnit* const enemy = Target(kCountered, 30, 30);
    enemy->mKillCount = 25;
    Target(kPlain, 34, 30);
    Target(kPlain, 36, 30);
    VHCPAttackSubGroupUnit* const ally = Member(kAlly, 6, 10);
    // d² = 24² + 20² = 976 from the ally to the enemy, twice its range 2.
    const float allyScore = 0.2f + 0.15f +
                            std::max(std::min(1.0f - 2.0f / 976.0f, 1.0f), 0.1f) * 0.35f + 0.3f +
                            std::min(150.0f / 300.0f, 1.0f) * 0.35f;
    mDraws.mAnswers = {0.8f};
    const float best = 25 * 0.05f;
    EXPECT_FLOAT_EQ(teleport->Evaluate(), allyScore * 0.35f + (0.8f * 0.35f + best * 0.35f));
    EXPECT_EQ(mDraws.mBounds.back(), (std::pair<float, float>(0.65f, 1.0f)));
    EXPECT_EQ(teleport->mTargetUnit, ally->mUnit);
    EXPECT_EQ(teleport->mTargetX, enemy->mTileX);
    EXPECT_EQ(teleport->mTargetY, enemy->mTileY);
    EXPECT_EQ(teleport->mAlly, nullptr);

    // Each broken condition leaves no ally that may go: the score is 0 and flagged low.
    VHComplexUnit* const unit = ally->mUnit;
    VHUnitClass* const allyClass = gUnitClassTable[kAlly];
    const struct
    {
        const char* name;
        void (*breakIt)(VHCPAttackSubGroupUnit*, VHUnitClass*);
        void (*mend)(VHCPAttackSubGroupUnit*, VHUnitClass*);
    } cases[] = {
        {"a timid member",
         [](VHCPAttackSubGroupUnit* m, VHUnitClass*) { m->mPersonality[0] = 0.4f; },
         [](VHCPAttackSubGroupUnit* m, VHUnitClass*) { m->mPersonality[0] = 0.5f; }},
        {"a disabled unit",
         [](VHCPAttackSubGroupUnit* m, VHUnitClass*) { m->mUnit->mDisabled = true; },
         [](VHCPAttackSubGroupUnit* m, VHUnitClass*) { m->mUnit->mDisabled = false; }},
        {"a caster", [](VHCPAttackSubGroupUnit*, VHUnitClass* c) { c->mHasCalamityCommand = true; },
         [](VHCPAttackSubGroupUnit*, VHUnitClass* c) { c->mHasCalamityCommand = false; }},
        {"a hero's kind", [](VHCPAttackSubGroupUnit*, VHUnitClass* c) { c->mAIKind = 27; },
         [](VHCPAttackSubGroupUnit*, VHUnitClass* c) { c->mAIKind = 5; }},
        {"no attack", [](VHCPAttackSubGroupUnit*, VHUnitClass* c) { c->mAttack = 0; },
         [](VHCPAttackSubGroupUnit*, VHUnitClass* c) { c->mAttack = 150; }},
        {"no hit points", [](VHCPAttackSubGroupUnit* m, VHUnitClass*) { m->mUnit->mHitPoints = 0; },
         [](VHCPAttackSubGroupUnit* m, VHUnitClass*) {
             m->mUnit->mHitPoints = m->mUnit->GetMaxHitPoints();
         }},
    };
    for (const auto& c : cases) {
        c.breakIt(ally, allyClass);
        mDraws.mAnswers = {1.0f};
        EXPECT_EQ(teleport->Evaluate(), 0.0f) << c.name;
        EXPECT_TRUE(teleport->mLowScore) << c.name;
        EXPECT_EQ(teleport->mTargetUnit, nullptr) << c.name;
        c.mend(ally, allyClass);
    }
    // Mended, the ally goes again.
    ASSERT_EQ(ally->mUnit, unit);
    mDraws.mAnswers = {1.0f};
    EXPECT_GT(teleport->Evaluate(), 0.0f);
}

// The teleport's ally can go to the enemy's tile once there is an enemy; without one it has no
// place to go.
TEST_F(UnitAnalysers, TheTeleportPlacesTheAllyOnOrAroundTheEnemysTile)
{
    VHCPASGUProphetCalamityAnalyzerTeleport* const teleport = Teleporter();
    ASSERT_NE(teleport, nullptr);
    VHComplexUnit* const enemy = Target(kPlain, 30, 30);
    enemy->mKillCount = 5;
    VHComplexUnit* const ally = Member(kAlly, 6, 10)->mUnit;
    VHComplexUnit* unit = nullptr;
    teleport->PickBest(unit);
    ASSERT_EQ(unit, enemy);
    EXPECT_TRUE(teleport->CanPlace(ally));
    // Without a target there is no place to go.
    teleport->Reset();
    EXPECT_FALSE(teleport->CanPlace(ally));
}

// The shield battery's enemy and ally: an enemy attacking a member scores 0.05 (0.35 for a
// top-ranked one); the ally it attacks 0.5; the prophet itself shields only while in danger.
TEST_F(UnitAnalysers, TheShieldBatteryShieldsTheMemberUnderAttack)
{
    VHCPASGUProphet* const mech = Caster(kMechProphet, {kShieldBattery});
    auto* const shield =
        dynamic_cast<VHCPASGUProphetCalamityAnalyzerShieldBattery*>(Analyser(mech, kShieldBattery));
    ASSERT_NE(shield, nullptr);
    AffectOnly(shield, {kAlly, kMechProphet});
    VHCPAttackSubGroupUnit* const member = Member(kAlly, 12, 10);
    VHComplexUnit* const enemy = Target(kPlain, 14, 10);
    // Not attacking: nothing to weigh.
    EXPECT_EQ(shield->ScoreTarget(enemy), 0.0f);
    Attacks(enemy, member->mUnit);
    // Worth more than the prophet, the member ranks first and is marked important on joining.
    EXPECT_TRUE(member->mIsImportant);
    EXPECT_FLOAT_EQ(shield->ScoreTarget(enemy), 0.05f + 0.3f);
    member->mIsImportant = false;
    EXPECT_FLOAT_EQ(shield->ScoreTarget(enemy), 0.05f);
    member->mIsImportant = true;
    EXPECT_FLOAT_EQ(shield->ScoreTarget(enemy), 0.05f + 0.3f);
    enemy->mKillCount = 20;
    EXPECT_FLOAT_EQ(shield->ScoreTarget(enemy), 15 * 0.05f + 0.05f + 0.3f);
    enemy->mKillCount = 0;
    member->mIsImportant = false;
    mDraws.mAnswers = {0.5f};
    EXPECT_FLOAT_EQ(shield->Evaluate(), 0.5f * 0.45f + (0.5f * 0.35f + 0.05f * 0.35f));
    EXPECT_EQ(mDraws.mBounds.back(), (std::pair<float, float>(0.25f, 0.7f)));
    EXPECT_EQ(shield->mTargetUnit, member->mUnit);
    EXPECT_EQ(shield->mTargetX, enemy->mTileX);

    // A member outside the calamity's unit set is not shielded.
    AffectOnly(shield, {kMechProphet});
    mDraws.mAnswers = {0.5f};
    EXPECT_EQ(shield->Evaluate(), 0.0f);
    EXPECT_TRUE(shield->mLowScore);

    // The enemy turns on the prophet (not top-ranked): it shields itself only while in danger.
    mech->mIsImportant = false;
    Attacks(enemy, mech->mUnit);
    mDraws.mAnswers = {0.5f};
    EXPECT_EQ(shield->Evaluate(), 0.0f);
    mech->mUnit->mHitPoints = mech->mUnit->GetMaxHitPoints() / 5;
    mech->mUnit->SetLastAttacker(enemy);
    mDraws.mAnswers = {0.5f};
    EXPECT_FLOAT_EQ(shield->Evaluate(), 0.5f * 0.45f + (0.5f * 0.35f + 0.05f * 0.35f));
    EXPECT_EQ(shield->mTargetUnit, mech->mUnit);
    mech->mUnit->SetLastAttacker(nullptr);
}

} // namespace
