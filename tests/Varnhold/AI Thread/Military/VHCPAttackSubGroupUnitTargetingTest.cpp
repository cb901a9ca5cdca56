// The member's scored target choice: the targeting table's weight, the score's terms against hand
// computations, the 28-point margin that keeps a current target, harmless buildings, the
// minimum range and the line of fire, path checks (answered by a counting fake) with the
// unreachable sub-sectors they rule out, the order of the two target lists, and the retarget
// delay that every path check lengthens.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FSFileSpec.h"
#include "FSPath.h"
#include "VHAIContinentManager.h"
#include "VHCPMilitaryTestSupport.h"
#include "VHCPASTargetUnit.h"
#include "VHCombatTables.h"
#include "VHDbFileNames.h"
#include "VHDbFindFile.h"
#include "VHUGAttackUnit.h"
#include "VHUnitAction.h"
#include "VHUnitClassUpgrade.h"

using namespace VHCPMilitaryTest;

namespace {

constexpr long kHut = 641;
constexpr long kWall = 642;

// The path check of the choice: counts its calls, finds no path to the units listed, and
// writes no exit point.
struct CountingPaths
{
    static bool Check(VHComplexUnit*, VHComplexUnit* target, U2DPoint<long>* exit, bool, long)
    {
        ++sCalls;
        if (exit != nullptr)
            *exit = U2DPoint<long>(0, 0);
        return sNoPath.count(target) == 0;
    }
    static inline int sCalls = 0;
    static inline std::set<const VHComplexUnit*> sNoPath;
};

// A member whose scores the test sets: the choice is tested apart from the scoring.
class ScriptedMember : public VHCPAttackSubGroupUnit
{
public:
    using VHCPAttackSubGroupUnit::VHCPAttackSubGroupUnit;
    float ScoreTarget(VHCPASTargetUnit* target) override
    {
        ++mScored;
        const auto found = mScores.find(target->mUnit);
        return found != mScores.end() ? found->second : 0.0f;
    }
    std::map<const VHComplexUnit*, float> mScores;
    int mScored = 0;
};

class Targeting : protected AttackActionScript, public Battlefield
{
protected:
    Targeting() : Battlefield(VHAIPathTest::Rows(40, std::string(40, '.')), true)
    {
        mSavedPathCheck = VHCPAttackSubGroupUnit::sPathCheck;
        VHCPAttackSubGroupUnit::sPathCheck = &CountingPaths::Check;
        CountingPaths::sCalls = 0;
        CountingPaths::sNoPath.clear();
        LoadTargetingRecords();
        mClasses.Building(kHut, 1);
        mClasses.Building(kWall, 1)->mInSet9 = true;
        mSubGroup = NewLand();
    }
    ~Targeting() override
    {
        mSubGroup->ClearTargets();
        for (VHCPAttackSubGroupUnit* const member : mMembers)
            member->Dereference();
        for (const auto& [unitClass, script] : mSavedScripts)
            unitClass->mScript = script;
        VHAIUnitTargetingTable::Unload();
        VHAIUnitTargetingTable::sTable = mTables.mTargetingRows;
        VHCPAttackSubGroupUnit::sPathCheck = mSavedPathCheck;
    }

    // The data root's three records (melee, short and long range: attacker bonus 5, 6, 7, in-range
    // bonus 1, 2, 3, largest value 100, 200, 300), with the other bonuses every record shares
    // here: faster 10, stronger 20, to-hit weight 30, proximity 400, immobile 50.
    void LoadTargetingRecords()
    {
        VHDbDataRoot::DataRoot root;
        FSPath* const path = new FSPath();
        path->AddDirectory(FSFileSpec(root.DataFolder()), true);
        FSFileSpec* file = nullptr;
        ASSERT_EQ(VHDbFindFile(path, kDbAIUnitTargetingFile, file), keseOK);
        VHAIUnitTargetingTable::sTable = nullptr;
        ASSERT_EQ(VHAIUnitTargetingTable::Load(file), keseOK);
        delete file;
        path->Dereference();
        ASSERT_NE(VHAIUnitTargetingTable::sTable, nullptr);
        for (unsigned long row = 0; row < kVHAIUnitTargetingRows; ++row) {
            int64_t* const values = VHAIUnitTargetingTable::sTable[row];
            ASSERT_EQ(values[0], static_cast<int64_t>(5 + row));
            ASSERT_EQ(values[2], static_cast<int64_t>(1 + row));
            ASSERT_EQ(values[9], static_cast<int64_t>(100 * (row + 1)));
            values[3] = 10;
            values[4] = 20;
            values[6] = 30;
            values[7] = 400;
            values[8] = 50;
        }
    }
    static int64_t& Record(int row, int value)
    {
        return VHAIUnitTargetingTable::sTable[row][value];
    }

    // A member of the subgroup for a unit of ours; scripted scores when asked.
    template <class Member = VHCPAttackSubGroupUnit>
    Member* NewMember(long type, long column, long row)
    {
        Member* const member = new Member(Own(type, column, row), mSubGroup);
        mMembers.push_back(member);
        return member;
    }
    VHCPASTargetUnit* Listed(VHComplexUnit* unit, bool secondary = false)
    {
        VHCPASTargetUnit* const record = VHCPAttackSubGroup::NewTarget(unit);
        (secondary ? mSubGroup->mSecondaryTargets : mSubGroup->mTargets).push_back(record);
        return record;
    }
    // The unit's current values: range, sight, attack, speed.
    static void Set(VHComplexUnit* unit, float range, float sight, float attack, float speed)
    {
        VHUnitClassUpgrade* const upgrade = unit->GetUpgrade();
        ASSERT_NE(upgrade, nullptr);
        upgrade->mRange = range;
        upgrade->mLineOfSight = sight;
        upgrade->mAttack = attack;
        upgrade->mMaxVelocity = speed;
    }
    // The member attacks the unit: its target, with an attack goal on it.
    static void Attacking(VHCPAttackSubGroupUnit* member, VHComplexUnit* unit)
    {
        member->SetTarget(unit);
        member->mUnit->SetGoal(new VHUGAttackUnit(member->mUnit, unit, false, false), false, 0);
        ASSERT_NE(member->mUnit->mCurrentGoal, nullptr);
    }
    void GiveAttackAction(VHUnitClass* unitClass)
    {
        mSavedScripts.emplace_back(unitClass, unitClass->mScript);
        unitClass->mScript = &mAttackScript;
    }
    uint16_t SubSectorOf(VHComplexUnit* unit) const
    {
        return gContinentManager->GetPathSubSectorID(unit);
    }

    VHCPAttackSubGroup* mSubGroup = nullptr;
    std::vector<VHCPAttackSubGroupUnit*> mMembers;
    VHCPAttackSubGroupUnit::PathCheck mSavedPathCheck = nullptr;
    std::vector<std::pair<VHUnitClass*, VHUnitScript*>> mSavedScripts;
};

// ---- The weight.

struct WeightCase
{
    const char* mName;
    float mRange;
    float mSight;
    float mOwnAttack;
    float mOwnSpeed;
    float mTheirAttack;
    float mTheirSpeed;
    bool mAttacksUs;
    long mColumns; // the target's distance in tiles, along the row
    float mToHit;  // the damage table's factor
    long mExpected;
};

// Record 0 up to range 2, record 1 while the sight reaches the range, else record 2: the bonuses
// of the record, the proximity weight over the squared tile distance (at least 1) and the to-hit
// factor times its weight, truncated.
TEST_F(Targeting, TheWeightAddsTheBonusesOfTheRecordOfTheUnitsRange)
{
    const WeightCase cases[] = {
        // 5 + 400 / 100 + 30.
        {"far, nothing else", 6, 8, 2, 1, 2, 1, false, 10, 1.0f, 39},
        // Attacked by it (5 + 6) and in range (+2): 11 + 2 + 400 / 25 + 30.
        {"record 1, attacked, in range", 6, 8, 2, 1, 2, 1, true, 5, 1.0f, 59},
        // Record 2 (sight 5.5 < 6): attacked 7 + 5, in range 3: 12 + 3 + 16 + 30.
        {"record 2, attacked, in range", 6, 5, 2, 1, 2, 1, true, 5, 1.0f, 61},
        // Record 0: attacked 5 + 5, in range 1, next to us: 10 + 1 + 400 + 30.
        {"record 0, attacked, touching", 2, 2, 2, 1, 2, 1, true, 1, 1.0f, 441},
        // Stronger (+20) and faster (+10): 5 + 20 + 10 + 4 + 30.
        {"stronger and faster", 6, 8, 2, 1, 3, 2, false, 10, 1.0f, 69},
        // Standing still (+50): 5 + 50 + 4 + 30.
        {"immobile", 6, 8, 2, 1, 2, 0, false, 10, 1.0f, 89},
        // In range (+2); 400 / 9 truncates to 44; half the to-hit factor: 5 + 2 + 44 + 15.
        {"proximity and to-hit truncate", 6, 8, 2, 1, 2, 1, false, 3, 0.5f, 66},
        // 5 + 4 + 0.3 * 30 = 18, truncated toward zero.
        {"a fraction of the to-hit weight", 6, 8, 2, 1, 2, 1, false, 10, 0.31f, 18},
    };
    VHCPAttackSubGroupUnit* const member = NewMember(kRanged, 5, 10);
    VHComplexUnit* const own = member->mUnit;
    for (const WeightCase& c : cases) {
        SCOPED_TRACE(c.mName);
        VHComplexUnit* const enemy = Enemy(kMelee, 5 + c.mColumns, 10);
        VHCPASTargetUnit* const record = Listed(enemy);
        Set(own, c.mRange, c.mSight, c.mOwnAttack, c.mOwnSpeed);
        Set(enemy, 1, 1, c.mTheirAttack, c.mTheirSpeed);
        if (c.mAttacksUs)
            enemy->SetGoal(new VHUGAttackUnit(enemy, own, false, false), false, 0);
        mTables.mDamage[enemy->mUnitClass->mFamily][own->mUnitClass->mAmmoType] = c.mToHit;
        EXPECT_EQ(member->GetTargetWeight(record), c.mExpected);
        mSubGroup->ClearTargets();
        mWorld.Lift(enemy);
    }
}

// A land building gets no proximity weight.
TEST_F(Targeting, ALandBuildingWeighsNothingForNearness)
{
    VHCPAttackSubGroupUnit* const member = NewMember(kRanged, 5, 10);
    Set(member->mUnit, 6, 8, 2, 1);
    VHComplexUnit* const hut = Enemy(kHut, 7, 10);
    // 5 + in range 2 + immobile 50 + 30.
    EXPECT_EQ(member->GetTargetWeight(Listed(hut)), 87);
}

// ---- The score.

struct ScoreCase
{
    const char* mName;
    long mColumns; // the target's distance in tiles, along the row
    int64_t mOwnAIKind;
    bool mMelee;
    float mRange;
    int64_t mMaxValue;  // record 1's largest value (200 in the data root)
    int64_t mHitPoints; // of the target's 100
    uint16_t mKills;    // the target's
    int64_t mAttackers; // attack goals aimed at the target
    float mTheirArea;
    float mOwnArea;
    int mCounter; // 1: the target's type counters us, 2: ours counters the target
    int64_t mTheirAIKind;
    bool mTaskPlayersUnit;
    double mExpected;
};

// The target weight feeds the score through record 1's largest value; both units' current
// attack 2 against 3, influence 2 against 4, speed 1. The base case, 10 tiles away out of range
// 6, weighs 5 + 20 (stronger) + 4 + 30 = 59: 9 (to-hit 1) + 59 / 600 * 20 + (1 - 100 / 400) * 20
// + 8 (importance 2, at most 1, times 8) + 13.5 (attack ratio 1.5) + 10.5 (counter 0.5: 12 c + 9 c).
constexpr double kBase = 9 + 59.0 / 600 * 20 + 15 + 8 + 13.5 + 10.5;

TEST_F(Targeting, TheScoreSumsItsTermsAndAppliesItsFactors)
{
    const ScoreCase cases[] = {
        {"out of range", 10, 0, false, 6, 200, 100, 0, 0, 0, 0, 0, 0, false, kBase},
        // No largest value counts as 1: the weight's term reaches its cap of 20.
        {"largest value 0", 10, 0, false, 6, 0, 100, 0, 0, 0, 0, 0, 0, false,
         kBase - 59.0 / 600 * 20 + 20},
        {"largest value below 0", 10, 0, false, 6, -5, 100, 0, 0, 0, 0, 0, 0, false,
         kBase - 59.0 / 600 * 20 + 20},
        // In range: weight 5 + 2 + 20 + 16 + 30 = 73, nearness (1 - 25 / 400) * 20, then * 1.4.
        {"in range", 5, 0, false, 6, 200, 100, 0, 0, 0, 0, 0, 0, false,
         (9 + 73.0 / 600 * 20 + 18.75 + 8 + 13.5 + 10.5) * 1.4},
        // AI kind 10 in range: * 6.75.
        {"in range, quick kind", 5, 10, false, 6, 200, 100, 0, 0, 0, 0, 0, 0, false,
         (9 + 73.0 / 600 * 20 + 18.75 + 8 + 13.5 + 10.5) * 6.75},
        // Melee, range 1, touching: record 0 (largest 100) and D 256; weight 5 + 1 + 20 + 400 +
        // 30 = 456 caps at 20; * 1.1.
        {"melee, touching", 1, 0, true, 1, 200, 100, 0, 0, 0, 0, 0, 0, false,
         (9 + 20 + (1 - 1.0 / 256) * 20 + 8 + 13.5 + 10.5) * 1.1},
        // A quarter of its hit points left: damage 0.75 * 8; 30 kills add at most 1.
        {"hurt veteran", 10, 0, false, 6, 200, 25, 30, 0, 0, 0, 0, 0, false, kBase + 6 + 1},
        // 6 kills of a twelfth each (a 32-bit twelfth).
        {"six kills", 10, 0, false, 6, 200, 100, 6, 0, 0, 0, 0, 0, false,
         kBase + 6 * static_cast<double>(1.0f / 12.0f)},
        {"countered by the target", 10, 6, false, 6, 200, 100, 0, 0, 0, 0, 1, 5, false,
         kBase - 10.5},
        {"countering the target", 10, 6, false, 6, 200, 100, 0, 0, 0, 0, 2, 5, false,
         kBase - 10.5 + 21},
        {"area effects", 10, 0, false, 6, 200, 100, 0, 0, 2, 2, 0, 0, false, kBase + 15},
        {"a boat", 10, 0, false, 6, 200, 100, 0, 0, 0, 0, 0, 3, false, kBase + 8},
        {"the task player's unit", 10, 0, false, 6, 200, 100, 0, 0, 0, 0, 0, 0, true, kBase + 10},
        // Five attackers: * (1 - 0.34).
        {"crowded", 10, 0, false, 6, 200, 100, 0, 5, 0, 0, 0, 0, false, kBase * (1 - 0.34)},
        // Twenty: at most 0.98.
        {"overcrowded", 10, 0, false, 6, 200, 100, 0, 20, 0, 0, 0, 0, false, kBase * 0.02},
        // Quick kind in range: the crowding halves.
        {"crowded, quick kind in range", 5, 10, false, 6, 200, 100, 0, 5, 0, 0, 0, 0, false,
         (9 + 73.0 / 600 * 20 + 18.75 + 8 + 13.5 + 10.5) * 6.75 * (1 - 0.17)},
    };
    VHCPAttackSubGroupUnit* const member = NewMember(kRanged, 5, 10);
    VHComplexUnit* const own = member->mUnit;
    VHUnitClass* const ownClass = own->mUnitClass;
    ownClass->mInfluence = 2;
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(c.mName);
        VHComplexUnit* const enemy = Enemy(kMelee, 5 + c.mColumns, 10);
        VHUnitClass* const theirClass = enemy->mUnitClass;
        theirClass->mInfluence = 4;
        VHCPASTargetUnit* const record = Listed(enemy);
        ownClass->mAIKind = c.mOwnAIKind;
        ownClass->mIsMelee = c.mMelee;
        ownClass->mCounterKind1 = c.mCounter == 1 ? c.mTheirAIKind : 0;
        theirClass->mCounterKind1 = c.mCounter == 2 ? c.mOwnAIKind : 0;
        theirClass->mAIKind = c.mTheirAIKind;
        Set(own, c.mRange, 8, 2, 1);
        Set(enemy, 1, 1, 3, 1);
        own->GetUpgrade()->mAreaEffect = c.mOwnArea;
        enemy->GetUpgrade()->mAreaEffect = c.mTheirArea;
        enemy->GetUpgrade()->mHitPoints = 100;
        enemy->mHitPoints = c.mHitPoints;
        enemy->mKillCount = c.mKills;
        enemy->mAttackGoalCount = c.mAttackers;
        Record(1, 9) = c.mMaxValue;
        mSubGroup->mTask.mPlayer = c.mTaskPlayersUnit ? enemy->mPlayer : nullptr;
        const float score = member->ScoreTarget(record);
        EXPECT_NEAR(score, static_cast<float>(c.mExpected), 1e-4f * std::fabs(c.mExpected));
        EXPECT_FALSE(std::isnan(score));
        enemy->mAttackGoalCount = 0;
        mSubGroup->ClearTargets();
        mWorld.Lift(enemy);
    }
}

// A harmless land building that our type does not counter: a positive score * 0.4; a target
// without an attack factor scores exactly 0.
TEST_F(Targeting, ABuildingScoresLessAndATargetWithoutAttackFactorScoresNothing)
{
    VHCPAttackSubGroupUnit* const member = NewMember(kRanged, 5, 10);
    VHComplexUnit* const own = member->mUnit;
    own->mUnitClass->mInfluence = 2;
    Set(own, 6, 8, 2, 1);
    VHComplexUnit* const hut = Enemy(kHut, 15, 10);
    hut->mUnitClass->mInfluence = 4;
    VHCPASTargetUnit* const record = Listed(hut);
    // Weight 5 + 50 (immobile) + 30 = 85; no attack, so no attack ratio.
    const double expected = (9 + 85.0 / 600 * 20 + 15 + 8 + 10.5) * 0.4;
    EXPECT_NEAR(member->ScoreTarget(record), static_cast<float>(expected), 1e-4f);
    mTables.mDamage[hut->mUnitClass->mFamily][own->mUnitClass->mAmmoType] = 0.0f;
    EXPECT_EQ(member->ScoreTarget(record), 0.0f);
}

// ---- The choice.

struct KeepCase
{
    const char* mName;
    long mCurrentType;
    float mCurrentScore;
    long mOtherType;
    float mOtherScore;
    bool mSwitches;
};

// The current target stays unless the best candidate scores 28 more; harmless buildings (land
// buildings that neither move nor attack) yield to armed units, and between two of them only a
// move from a wall to a non-wall switches, with the same margin.
TEST_F(Targeting, TheCurrentTargetYieldsOnlyToACandidate28PointsBetter)
{
    const KeepCase cases[] = {
        {"27 more keeps", kMelee, 50, kMelee, 77, false},
        {"28 more switches", kMelee, 50, kMelee, 78, true},
        {"a worse one keeps", kMelee, 50, kMelee, 20, false},
        {"a better harmless building keeps", kMelee, 50, kHut, 200, false},
        {"an armed unit beats a harmless current target", kHut, 50, kMelee, 60, true},
        {"a harmless current target above an armed unit stays", kHut, 100, kMelee, 10, false},
        {"from a wall to a building, 28 more", kWall, 50, kHut, 78, true},
        {"from a wall to a building, 27 more", kWall, 50, kHut, 77, false},
        {"from a building to a building", kHut, 50, kHut, 200, false},
    };
    ScriptedMember* const member = NewMember<ScriptedMember>(kMelee, 5, 5);
    for (const KeepCase& c : cases) {
        SCOPED_TRACE(c.mName);
        VHComplexUnit* const current = Enemy(c.mCurrentType, 20, 20);
        VHComplexUnit* const other = Enemy(c.mOtherType, 25, 25);
        const VHCPASTargetUnit* const currentRecord = Listed(current);
        const VHCPASTargetUnit* const otherRecord = Listed(other);
        member->mScores = {{current, c.mCurrentScore}, {other, c.mOtherScore}};
        Attacking(member, current);
        U2DPoint<long> point(7, 7);
        const VHCPASTargetUnit* const chosen = member->ChooseTarget(false, point);
        EXPECT_EQ(chosen, c.mSwitches ? otherRecord : currentRecord);
        EXPECT_EQ(member->mTargetChoice, 1);
        EXPECT_EQ(point, U2DPoint<long>(0, 0));
        // Keeping the current target takes no path check.
        EXPECT_EQ(CountingPaths::sCalls, c.mSwitches ? 1 : 0);
        CountingPaths::sCalls = 0;
        member->mUnit->ClearGoals(0);
        member->ReleaseTarget();
        mSubGroup->ClearTargets();
        mWorld.Lift(current);
        mWorld.Lift(other);
    }
}

// Without a current target an armed unit goes before every harmless building, and a target the
// member is no longer attacking is no current target.
TEST_F(Targeting, ArmedUnitsComeBeforeHarmlessBuildings)
{
    ScriptedMember* const member = NewMember<ScriptedMember>(kMelee, 5, 5);
    VHComplexUnit* const hut = Enemy(kHut, 20, 20);
    VHComplexUnit* const soldier = Enemy(kMelee, 25, 25);
    Listed(hut);
    const VHCPASTargetUnit* const armed = Listed(soldier);
    member->mScores = {{hut, 200}, {soldier, 10}};
    U2DPoint<long> point;
    EXPECT_EQ(member->ChooseTarget(false, point), armed);
    // The hut as target without an attack goal on it: dropped first, so the soldier again.
    member->SetTarget(hut);
    member->mRetargetTime = 1234;
    EXPECT_EQ(member->ChooseTarget(false, point), armed);
    EXPECT_EQ(member->mTargetUnit, nullptr);
    EXPECT_EQ(member->mRetargetTime, 0u);
}

// Equal scores keep the order in which the list is walked: from its last entry.
TEST_F(Targeting, OfEqualScoresTheEntryFoundFirstFromTheEndWins)
{
    ScriptedMember* const member = NewMember<ScriptedMember>(kMelee, 5, 5);
    VHComplexUnit* const first = Enemy(kMelee, 20, 20);
    VHComplexUnit* const last = Enemy(kMelee, 25, 25);
    Listed(first);
    const VHCPASTargetUnit* const lastRecord = Listed(last);
    member->mScores = {{first, 40}, {last, 40}};
    U2DPoint<long> point;
    EXPECT_EQ(member->ChooseTarget(false, point), lastRecord);
}

// Quick mode scores only the first entry of each list that scores; the secondary list is
// looked at when the primary one gives nothing, and first for AI kind 20.
TEST_F(Targeting, QuickModeTakesOneEntryAndTheListsGoInTheirOrder)
{
    ScriptedMember* const member = NewMember<ScriptedMember>(kMelee, 5, 5);
    VHComplexUnit* const a = Enemy(kMelee, 20, 20);
    VHComplexUnit* const b = Enemy(kMelee, 22, 22);
    VHComplexUnit* const c = Enemy(kMelee, 30, 30);
    const VHCPASTargetUnit* const aRecord = Listed(a);
    Listed(b);
    const VHCPASTargetUnit* const cRecord = Listed(c, true);
    member->mScores = {{a, 90}, {b, 10}, {c, 60}};
    U2DPoint<long> point;
    EXPECT_EQ(member->ChooseTarget(false, point), aRecord);
    EXPECT_EQ(member->mScored, 2);
    member->mScored = 0;
    // Quick: b (the last entry) scores and is taken alone.
    EXPECT_NE(member->ChooseTarget(true, point), aRecord);
    EXPECT_EQ(member->mScored, 1);
    member->mScores[b] = 0;
    member->mScores[a] = 0;
    EXPECT_EQ(member->ChooseTarget(true, point), cRecord);
    member->mScores[a] = 90;
    member->mUnit->mUnitClass->mAIKind = 20;
    EXPECT_EQ(member->ChooseTarget(false, point), cRecord);
    // Nothing scores: no choice, and the choice reads -1.
    member->mScores.clear();
    EXPECT_EQ(member->ChooseTarget(false, point), nullptr);
    EXPECT_EQ(member->mTargetChoice, -1);
}

// A target inside the minimum range is ignored for the rest of the choice (and a while after),
// and so is a still target just out of a direct-fire unit's range; the next best is taken.
TEST_F(Targeting, TargetsTooCloseOrStillBeyondDirectRangeAreIgnored)
{
    ScriptedMember* const member = NewMember<ScriptedMember>(kRanged, 5, 10);
    member->mUnit->mUnitClass->mMinRange = 3.0f;
    // Range 6 beyond sight 4: not direct fire.
    Set(member->mUnit, 6, 4, 2, 1);
    VHComplexUnit* const close = Enemy(kMelee, 7, 10);
    VHComplexUnit* const fair = Enemy(kMelee, 10, 10);
    Listed(close);
    const VHCPASTargetUnit* const fairRecord = Listed(fair);
    member->mScores = {{close, 100}, {fair, 50}};
    U2DPoint<long> point;
    EXPECT_EQ(member->ChooseTarget(false, point), fairRecord);
    EXPECT_TRUE(member->mUnit->IsTargetIgnored(close, true));
    EXPECT_FALSE(member->mUnit->IsTargetIgnored(fair, true));
    EXPECT_EQ(CountingPaths::sCalls, 1);
    // An ignored target is not scored again.
    member->mScored = 0;
    EXPECT_EQ(member->ChooseTarget(false, point), fairRecord);
    EXPECT_EQ(member->mScored, 1);

    // Direct fire (range 6 within sight 8): a still target 7 tiles away is left.
    mSubGroup->ClearTargets();
    member->mUnit->mUnitClass->mMinRange = 0.0f;
    Set(member->mUnit, 6, 8, 2, 1);
    VHComplexUnit* const still = Enemy(kMelee, 12, 10);
    VHComplexUnit* const nearer = Enemy(kMelee, 9, 10);
    Listed(still);
    const VHCPASTargetUnit* const nearerRecord = Listed(nearer);
    member->mScores = {{still, 100}, {nearer, 50}};
    still->mVelocity = 0.0f;
    EXPECT_EQ(member->ChooseTarget(false, point), nearerRecord);
    EXPECT_TRUE(member->mUnit->IsTargetIgnored(still, true));
}

// A target without a path is ignored and its path sub-sector is ruled out: another target there
// is ignored without a check of its own, one elsewhere is checked and chosen.
TEST_F(Targeting, APathlessTargetRulesOutItsSubSectorForTheRestOfTheChoice)
{
    ScriptedMember* const member = NewMember<ScriptedMember>(kMelee, 2, 2);
    VHComplexUnit* const cut = Enemy(kMelee, 15, 15);
    VHComplexUnit* const beside = Enemy(kMelee, 16, 16);
    VHComplexUnit* const elsewhere = Enemy(kMelee, 30, 30);
    ASSERT_NE(SubSectorOf(cut), 0);
    ASSERT_EQ(SubSectorOf(cut), SubSectorOf(beside));
    ASSERT_NE(SubSectorOf(cut), SubSectorOf(elsewhere));
    Listed(cut);
    Listed(beside);
    const VHCPASTargetUnit* const reachable = Listed(elsewhere);
    member->mScores = {{cut, 100}, {beside, 90}, {elsewhere, 80}};
    CountingPaths::sNoPath = {cut};
    const int64_t before = mCommander->mGoalsThisUpdate;
    U2DPoint<long> point;
    EXPECT_EQ(member->ChooseTarget(false, point), reachable);
    EXPECT_EQ(CountingPaths::sCalls, 2);
    EXPECT_EQ(mCommander->mGoalsThisUpdate, before + 2);
    EXPECT_TRUE(member->mUnit->IsTargetIgnored(cut, true));
    EXPECT_TRUE(member->mUnit->IsTargetIgnored(beside, true));
    EXPECT_FALSE(member->mUnit->IsTargetIgnored(elsewhere, true));
    // With every path cut: nothing.
    CountingPaths::sNoPath.insert(elsewhere);
    EXPECT_EQ(member->ChooseTarget(false, point), nullptr);
    EXPECT_EQ(member->mTargetChoice, -1);
}

// Entering the attack state retargets and then waits 4 to 8 s plus 100 ms for each of five per
// player and for each goal and path check the commander counted in this update; AI kind 10
// waits 2 to 4 s.
TEST_F(Targeting, TheRetargetDelayGrowsWithThePathChecks)
{
    ScriptedMember* const member = NewMember<ScriptedMember>(kMelee, 2, 2);
    GiveAttackAction(member->mUnit->mUnitClass);
    VHComplexUnit* const cut1 = Enemy(kMelee, 30, 5);
    VHComplexUnit* const cut2 = Enemy(kMelee, 5, 30);
    VHComplexUnit* const open = Enemy(kMelee, 30, 30);
    Listed(cut1);
    Listed(cut2);
    Listed(open);
    member->mScores = {{cut1, 100}, {cut2, 90}, {open, 80}};
    CountingPaths::sNoPath = {cut1, cut2};
    const unsigned long players = mWorld.mWorld.mNumPlayers;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        mCommander->mGoalsThisUpdate = 0;
        CountingPaths::sCalls = 0;
        member->mUnit->ClearGoals(0);
        member->ReleaseTarget();
        // The two cut-off targets are ignored for a while: forgotten for the next round.
        member->mUnit->mIgnoredTargets.clear();
        const unsigned long now = 50000 + 1000 * static_cast<unsigned long>(round);
        member->SetState(300, now);
        EXPECT_EQ(member->mTargetUnit, open);
        EXPECT_EQ(CountingPaths::sCalls, 3);
        // Three path checks and the attack goal given.
        EXPECT_EQ(mCommander->mGoalsThisUpdate, 4);
        const unsigned long extra =
            100 * (5 * players + static_cast<unsigned long>(mCommander->mGoalsThisUpdate));
        EXPECT_GE(member->mRetargetTime, now + 4000 + extra);
        EXPECT_LE(member->mRetargetTime, now + 8000 + extra);
    }
    member->mUnit->mUnitClass->mAIKind = 10;
    const unsigned long now = 90000;
    member->SetState(300, now);
    EXPECT_GE(member->mRetargetTime, now + 2000);
    EXPECT_LE(member->mRetargetTime, now + 4000);
}

// A member already attacking its choice gives no new goal; a class without the attack action
// keeps what it has.
TEST_F(Targeting, RetargetGivesAGoalOnlyForANewChoice)
{
    ScriptedMember* const member = NewMember<ScriptedMember>(kMelee, 2, 2);
    VHComplexUnit* const enemy = Enemy(kMelee, 20, 20);
    Listed(enemy);
    member->mScores = {{enemy, 50}};
    // No attack action: no target.
    EXPECT_FALSE(member->RetargetBase());
    EXPECT_EQ(member->mTargetUnit, nullptr);
    GiveAttackAction(member->mUnit->mUnitClass);
    mCommander->mGoalsThisUpdate = 0;
    EXPECT_TRUE(member->RetargetBase());
    EXPECT_EQ(member->mTargetUnit, enemy);
    const int64_t afterFirst = mCommander->mGoalsThisUpdate;
    const VHUnitGoal* const goal = member->mUnit->mCurrentGoal;
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->GetKind(), kVHGoalAttackUnit);
    // The same choice again (kept as the current target, so without a path check): no new goal.
    EXPECT_TRUE(member->RetargetBase());
    EXPECT_EQ(member->mUnit->mCurrentGoal, goal);
    EXPECT_EQ(mCommander->mGoalsThisUpdate, afterFirst);
}

} // namespace
