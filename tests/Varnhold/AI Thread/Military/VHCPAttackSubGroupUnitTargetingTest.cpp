#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "VHCPASTargetUnit.h"
#include "VHCPMilitaryTestSupport.h"
#include "VHUnitClassTable.h"

using namespace VHCPMilitaryTest;

namespace {

constexpr long kTower = 650;
constexpr long kWall = 651;

// A member whose scores, routes and lines of fire the test sets: scores by unit, the units that
// have no route, and the number of route checks asked.
class ScriptedMember : public VHCPAttackSubGroupUnit
{
public:
    using VHCPAttackSubGroupUnit::VHCPAttackSubGroupUnit;
    float ScoreTarget(VHCPASTargetUnit* target) override
    {
        const auto found = mScores.find(target->mUnit);
        return found != mScores.end() ? found->second : 0.0f;
    }
    bool HasPathToTarget(VHComplexUnit* target, U2DPoint<long>& exit) override
    {
        ++mPathChecks;
        exit = U2DPoint<long>();
        return mNoRoute.count(target) == 0;
    }
    bool IsLineToTargetBlocked(VHComplexUnit*, VHUnit*& blocker) override
    {
        blocker = nullptr;
        return false;
    }

    std::map<const VHComplexUnit*, float> mScores;
    std::set<const VHComplexUnit*> mNoRoute;
    long mPathChecks = 0;
};

class Targeting : public Battlefield
{
protected:
    Targeting()
    {
        mClasses.Building(kTower, 1);
        mClasses.Building(kWall, 1);
        mSubGroup = NewLand();
        mOwn = Own(kMelee, 2, 10);
        mSubGroup->AddUnit(mOwn);
    }
    ~Targeting() override
    {
        if (mMember != nullptr)
            mMember->Dereference();
    }
    // The enemies of the row, scanned as the subgroup's targets; the scripted member.
    ScriptedMember& Facing(const std::vector<VHComplexUnit*>& enemies)
    {
        mSubGroup->ScanTargets(true);
        EXPECT_EQ(mSubGroup->GetNumTargets(), static_cast<long>(enemies.size()));
        mMember = new ScriptedMember(mOwn, mSubGroup);
        return *mMember;
    }
    VHCPASTargetUnit* RecordOf(const VHComplexUnit* unit) const
    {
        for (VHCPASTargetUnit* const record : mSubGroup->mTargets)
            if (record->mUnit == unit)
                return record;
        return nullptr;
    }
    VHComplexUnit* Choose(ScriptedMember& member)
    {
        U2DPoint<long> point;
        VHCPASTargetUnit* const record = member.ChooseTarget(false, point);
        return record != nullptr ? record->mUnit : nullptr;
    }

    VHCPAttackSubGroup* mSubGroup = nullptr;
    VHComplexUnit* mOwn = nullptr;
    ScriptedMember* mMember = nullptr;
};

TEST_F(Targeting, ATargetTheWeaponCannotHurtScoresNothingAndATableWithoutAMostValueStillScores)
{
    VHComplexUnit* const enemy = Enemy(kMelee, 4, 10);
    mSubGroup->ScanTargets(true);
    VHCPAttackSubGroupUnit* const member = mSubGroup->mUnits.front();
    VHCPASTargetUnit* const record = RecordOf(enemy);
    ASSERT_NE(record, nullptr);
    // The fixture's targeting table is all zeros, its most value too; a to-hit weight of -5
    // brings the weight to 0, which over a most value of 0 would make the score NaN.
    mTables.mTargeting[0][6] = -5;
    ASSERT_EQ(member->GetTargetWeight(record), 0);
    const float score = member->ScoreTarget(record);
    EXPECT_TRUE(std::isfinite(score));
    EXPECT_GT(score, 0.0f);
    const long family = static_cast<long>(enemy->mUnitClass->mFamily);
    const long ammo = static_cast<long>(mOwn->mUnitClass->mAmmoType);
    mTables.mDamage[family][ammo] = 0.0f;
    EXPECT_EQ(member->ScoreTarget(record), 0.0f);
}

struct WeightCase
{
    const char* mName;
    size_t mColumn;
    int64_t mValue;
    bool mAtBuilding;
    // What the value adds to the weight of 5.
    int64_t mAdded;
};

TEST_F(Targeting, TheWeightAddsTheTableColumnsThatTheTargetEarns)
{
    // The soldier stands next to the member (squared distance 1), the tower two tiles off.
    VHComplexUnit* const soldier = Enemy(kMelee, 3, 10);
    VHComplexUnit* const tower = Enemy(kTower, 2, 12);
    mSubGroup->ScanTargets(true);
    VHCPAttackSubGroupUnit* const member = mSubGroup->mUnits.front();
    const WeightCase cases[] = {
        {"nothing", 0, 0, false, 0},
        {"to-hit weight times the attack factor 1", 6, 7, false, 7},
        {"proximity over the squared distance 1", 7, 40, false, 40},
        {"no proximity at a building", 7, 40, true, 0},
        {"a building stands still", 8, 13, true, 13},
        {"a soldier moves", 8, 13, false, 0},
        {"equal attacks earn no stronger-target bonus", 4, 17, false, 0},
        {"equal speeds earn no faster-target bonus", 3, 19, false, 0},
        {"the attacker bonus only against an attacker", 0, 23, false, 0},
    };
    for (const WeightCase& c : cases) {
        SCOPED_TRACE(c.mName);
        for (auto& row : mTables.mTargeting)
            for (int64_t& value : row)
                value = 0;
        // The melee member reads the first row.
        mTables.mTargeting[0][c.mColumn] = c.mValue;
        EXPECT_EQ(member->GetTargetWeight(RecordOf(c.mAtBuilding ? tower : soldier)), 5 + c.mAdded);
    }
}

struct ChoiceCase
{
    const char* mName;
    // Scores of the soldiers a, b and c; the current target (index or -1); those without a
    // route.
    float mScores[3];
    int mCurrent;
    std::set<int> mNoRoute;
    // The choice (index or -1) and the route checks it took.
    int mChosen;
    long mPathChecks;
};

TEST_F(Targeting, TheChoiceKeepsTheCurrentTargetWithinTheMarginAndSkipsTargetsWithoutARoute)
{
    const ChoiceCase cases[] = {
        {"the best", {10.0f, 60.0f, 30.0f}, -1, {}, 1, 1},
        {"the current within 28", {50.0f, 77.0f, 30.0f}, 0, {}, 0, 0},
        {"a better one at 28 more", {50.0f, 78.0f, 30.0f}, 0, {}, 1, 1},
        {"past one without a route", {10.0f, 60.0f, 30.0f}, -1, {1}, 2, 2},
        {"none with a route", {10.0f, 60.0f, 30.0f}, -1, {0, 1, 2}, -1, 3},
        {"no target scores", {0.0f, 0.0f, 0.0f}, -1, {}, -1, 0},
        {"equal scores: the later listed first", {40.0f, 40.0f, 0.0f}, -1, {}, 1, 1},
    };
    std::vector<VHComplexUnit*> soldiers = {Enemy(kMelee, 3, 10), Enemy(kMelee, 3, 11),
                                            Enemy(kMelee, 3, 12)};
    ScriptedMember& member = Facing(soldiers);
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.mName);
        member.mScores.clear();
        member.mNoRoute.clear();
        member.mPathChecks = 0;
        mOwn->mIgnoredTargets.clear();
        for (int k = 0; k < 3; ++k) {
            member.mScores[soldiers[k]] = c.mScores[k];
            if (c.mNoRoute.count(k) != 0)
                member.mNoRoute.insert(soldiers[k]);
        }
        member.ReleaseTarget();
        if (c.mCurrent >= 0) {
            // The current target is one the unit attacks.
            mSubGroup->AttackWith(&member, soldiers[c.mCurrent], U2DPoint<long>());
            ASSERT_TRUE(member.IsTargetValid());
        }
        const long checksBefore = mCommander->mGoalsThisUpdate;
        VHComplexUnit* const chosen = Choose(member);
        EXPECT_EQ(chosen, c.mChosen >= 0 ? soldiers[c.mChosen] : nullptr);
        EXPECT_EQ(member.mTargetChoice, c.mChosen >= 0 ? 1 : -1);
        EXPECT_EQ(member.mPathChecks, c.mPathChecks);
        // Every route check lengthens the members' retarget delays.
        EXPECT_EQ(mCommander->mGoalsThisUpdate - checksBefore, c.mPathChecks);
        // A target without a route is ignored for a while.
        for (const int k : c.mNoRoute)
            EXPECT_TRUE(mOwn->IsTargetIgnored(soldiers[k], true));
    }
}

TEST_F(Targeting, AnArmedTargetGoesBeforeAHarmlessBuildingThatScoresHigher)
{
    VHComplexUnit* const wall = Enemy(kWall, 2, 13);
    VHComplexUnit* const soldier = Enemy(kMelee, 3, 10);
    ScriptedMember& member = Facing({wall, soldier});
    ASSERT_EQ(wall->mUnitClass->mAttack, 0);
    member.mScores[wall] = 90.0f;
    member.mScores[soldier] = 30.0f;
    EXPECT_EQ(Choose(member), soldier);
    // Alone, the building is chosen.
    member.mScores[soldier] = 0.0f;
    EXPECT_EQ(Choose(member), wall);
}

} // namespace
