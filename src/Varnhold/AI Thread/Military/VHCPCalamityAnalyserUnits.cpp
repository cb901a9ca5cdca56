// The unit-scored calamity analysers: negative morale and time warp.
#include <algorithm>

#include "VHCPASGDomain.h"
#include "VHCPASGProphet.h"
#include "VHCPASTargetUnit.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPAttackSubGroupUnit.h"
#include "VHCPCalamityAnalyserKinds.h"
#include "VHComplexUnit.h"
#include "VHUGAttackUnit.h"
#include "VHUnitClass.h"
#include "VHUnitGoal.h"

namespace {

// Compared below with a unit class's mCategory; a match earns the mCategory21 weight.
constexpr int64_t kNavalBuildingCategory = 21;

// The subgroup member whose unit the unit's current attack-unit goal aims at, or null.
const VHCPAttackSubGroupUnit* MemberAttackedBy(const VHCPAttackSubGroup* subGroup,
                                               const VHComplexUnit* unit)
{
    // The goal's kind is checked before the cast, because mTarget exists only on the attack-unit
    // goal.
    const VHUnitGoal* const goal = unit->mCurrentGoal;
    if (goal == nullptr || goal->GetKind() != kVHGoalAttackUnit)
        return nullptr;
    const VHUnit* const target = static_cast<const VHUGAttackUnit*>(goal)->mTarget;
    for (const VHCPAttackSubGroupUnit* const member : subGroup->mUnits) {
        // Members without a unit are passed over, so a goal whose target is null can't match one
        // of them.
        if (member->mUnit != nullptr && member->mUnit == target)
            return member;
    }
    return nullptr;
}

} // namespace

// Runs PickBest for its unit and drops the score. The target tile and unit are stored as a side
// effect; null means that no candidate scored.
VHComplexUnit* VHCPASGUPCUnitScoredAnalyzer::PickTarget()
{
    VHComplexUnit* unit = nullptr;
    PickBest(unit);
    return unit;
}

// Gathers the candidates, rates them with ScoreTarget and stores the winner's tile and unit for
// the cast. When nothing scores, unit is null, the result is 0 and no target is written here.
float VHCPASGUPCUnitScoredAnalyzer::PickBest(VHComplexUnit*& unit)
{
    unit = nullptr;
    std::vector<VHCPASTargetUnit*> list;
    Gather(list, VHCPASGUPCTargetIsUnitSetScreenBase(this, true));
    // The highest score, scored from the end of the gathered list; among equal scores the one
    // scored first.
    float best = 0.0f;
    for (size_t k = list.size(); k-- > 0;) {
        const float score = ScoreTarget(list[k]->mUnit);
        // Zero is the mark of an unusable unit, so it never wins. The null test lets the first
        // usable score in, whatever its sign; the strict comparison then keeps the earlier of two
        // equals.
        if (score != 0.0f && (unit == nullptr || score > best)) {
            best = score;
            unit = list[k]->mUnit;
        }
    }
    if (unit == nullptr)
        return 0.0f;
    mTargetX = unit->mTileX;
    mTargetY = unit->mTileY;
    SetUnit(unit);
    return best;
}

// Combines a draw with the best unit's score: a draw of 0.8 at weight 0.45 adds 0.36 to it. The
// draw is made before the search and even when no unit is found, so the number of draws doesn't
// depend on the outcome.
float VHCPASGUPCUnitScoredAnalyzer::EvaluateBest(float low, float high, float weight,
                                                 float threshold)
{
    mLowScore = false;
    const float r = VHCPDrawScore(low, high);
    VHComplexUnit* unit = nullptr;
    const float best = PickBest(unit);
    return mScore = Threshold(unit != nullptr ? r * weight + best : 0.0f, threshold);
}

// Adds up independent bonuses from the weight table of the calling analyser. Returns 0 for a null
// unit, one without a class or one whose tile can't be cast on, which PickBest reads as no
// candidate.
float VHCPASGUPCUnitScoredAnalyzer::ScoreWith(VHComplexUnit* unit, const Weights& w) const
{
    if (unit == nullptr || unit->mUnitClass == nullptr ||
        !IsCastable(unit->mTileX, unit->mTileY, unit))
        return 0.0f;
    const VHUnitClass* const unitClass = unit->mUnitClass;
    const VHCPAttackSubGroup* const subGroup = SubGroup();
    // The cap keeps a unit with very many kills from outweighing the other terms.
    const long veterancy = std::min<long>(unit->mKillCount, w.mVeterancyCap);
    float score = static_cast<float>(veterancy) * w.mVeterancy;
    if (unitClass->mAIKind == 3)
        score += w.mKind3;
    if (unitClass->mCategory == kNavalBuildingCategory)
        score += w.mCategory21;
    if (unitClass->mHasCalamityCommand)
        score += w.mCaster;
    // The kind that counters the subgroup's members most, kept by its statistics (0 for none).
    const int64_t countering = subGroup != nullptr ? subGroup->mStats.mAIKind : 0;
    // A kind of 0 stands for none, so it is excluded before the comparison; otherwise units of
    // kind 0 would earn the bonus.
    if (countering != 0 && unitClass->mAIKind == countering)
        score += w.mStatsKind;
    const VHCPAttackSubGroupUnit* const attacked =
        subGroup != nullptr ? MemberAttackedBy(subGroup, unit) : nullptr;
    if (attacked != nullptr) {
        // The two bonuses exclude each other: a unit attacking this prophet earns mAttacksMe
        // alone, even if the prophet is also marked important.
        if (attacked == mProphet)
            score += w.mAttacksMe;
        else if (attacked->mIsImportant)
            score += w.mAttacksTop;
    }
    // Attack counts in proportion up to mAttackScale and is flat beyond it: half the scale gives
    // half of mAttack, twice the scale gives mAttack once.
    score += std::min(VHCPASGAttackOf(unit) / w.mAttackScale, 1.0f) * w.mAttack;
    return score;
}

// ---- Negative morale (14, 20, 21, 22).

float VHCPASGUProphetCalamityAnalyzerNegativeMorale::ScoreTarget(VHComplexUnit* unit)
{
    static const Weights kWeights = {27,    0.06f, 0.18f, 0.1f,   0.23f,
                                     0.33f, 0.18f, 0.23f, 310.0f, 0.32f};
    return ScoreWith(unit, kWeights);
}

// Applies with two or more targets, or with at least as many targets as own units. One target
// against three units fails both tests, and then the prophet's own danger decides.
bool VHCPASGUProphetCalamityAnalyzerNegativeMorale::IsApplicable()
{
    const VHCPAttackSubGroup* const subGroup = SubGroup();
    if (subGroup == nullptr)
        return false;
    if (subGroup->mTargets.size() > 1 || subGroup->mTargets.size() >= subGroup->mUnits.size())
        return true;
    return mProphet->IsInDanger();
}

float VHCPASGUProphetCalamityAnalyzerNegativeMorale::Evaluate()
{
    return EvaluateBest(0.45f, 1.0f, 0.45f, 0.12f);
}

// ---- Time warp (15).

float VHCPASGUProphetCalamityAnalyzerTimeWarp::ScoreTarget(VHComplexUnit* unit)
{
    static const Weights kWeights = {25, 0.04f, 0.18f, 0.1f, 0.2f, 0.3f, 0.13f, 0.2f, 300.0f, 0.3f};
    return ScoreWith(unit, kWeights);
}

// Stricter than negative morale and without the danger test: two targets against three units don't
// suffice, but two against two or three against ten do.
bool VHCPASGUProphetCalamityAnalyzerTimeWarp::IsApplicable()
{
    const VHCPAttackSubGroup* const subGroup = SubGroup();
    return subGroup != nullptr &&
           (subGroup->mTargets.size() > 2 || subGroup->mTargets.size() >= subGroup->mUnits.size());
}

// The draw weighs less here than for negative morale (0.35 against 0.45), and the threshold passed
// on is higher.
float VHCPASGUProphetCalamityAnalyzerTimeWarp::Evaluate()
{
    return EvaluateBest(0.45f, 1.0f, 0.35f, 0.5f);
}
