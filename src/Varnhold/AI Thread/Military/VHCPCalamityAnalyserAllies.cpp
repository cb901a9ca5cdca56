// The calamity analysers that move an ally: teleport and shield battery.
#include <algorithm>

#include "GE3DPoint.h"
#include "GETransformation.h"
#include "U2DPoint.h"
#include "VHCCTeleport.h"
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
#include "VHPlacementSearch.h"
#include "VHUnitStanding.h"

namespace {

// Compared with mAIKind when teleport allies are qualified, while kHeroFamily is compared with
// mFamily when shield allies are scored. The two values are equal but belong to different fields,
// so changing one does not call for changing the other.
constexpr int64_t kHeroAIKind = 27;
constexpr int64_t kHeroFamily = 27;

// Stays squared so that callers can compare it with range * range and need no root: tiles 3 and 4
// apart give 25.
int64_t DistanceSquared(const VHComplexUnit* a, const VHComplexUnit* b)
{
    const int64_t dx = a->mTileX - b->mTileX;
    const int64_t dy = a->mTileY - b->mTileY;
    return dx * dx + dy * dy;
}

// The closing-in term: with R twice the range, max(min(1 - R / d², 1), 0.1) × 0.35 when d² is
// at least R and R is not 0.
float ApproachTerm(float distanceSquared, float range)
{
    const float reach = 2.0f * range;
    // Past this test distanceSquared is at least a non-zero reach, so the division below cannot be
    // by zero for a positive range. With range 8, reach is 16: a squared distance of 64 gives 0.75
    // × 0.35 = 0.2625, while 16 gives 0, raised to the floor of 0.1, hence 0.035.
    if (reach == 0.0f || distanceSquared < reach)
        return 0.0f;
    return std::max(std::min(1.0f - reach / distanceSquared, 1.0f), 0.1f) * 0.35f;
}

// The unit the unit's current goal attacks, when it is an attack-unit goal.
const VHUnit* AttackedBy(const VHComplexUnit* unit)
{
    // A null unit and a unit without a goal both end as null, so callers need no check of their
    // own. The kind test is what makes the static_cast below valid.
    const VHUnitGoal* const goal = unit != nullptr ? unit->mCurrentGoal : nullptr;
    return goal != nullptr && goal->GetKind() == kVHGoalAttackUnit
               ? static_cast<const VHUGAttackUnit*>(goal)->mTarget
               : nullptr;
}

bool Active(const VHComplexUnit* unit)
{
    // The null test must come first, as the later ones read the unit. A true result also promises
    // a unit class, which both Qualifies and ScoreAlly rely on when they read it unchecked.
    return unit != nullptr && unit->GetHitPoints() >= 1 && !unit->mDisabled &&
           VHCPASGIsPlaced(unit) && unit->mUnitClass != nullptr;
}

} // namespace

VHCPASGUPCAllyAnalyzer::~VHCPASGUPCAllyAnalyzer()
{
    ReleaseAlly();
}

void VHCPASGUPCAllyAnalyzer::ReleaseAlly()
{
    // Clearing the pointer after the release lets this run repeatedly, from Reset, the destructor
    // and EvaluateWithAlly, without dropping the same reference twice.
    if (mAlly != nullptr)
        mAlly->Release();
    mAlly = nullptr;
}

void VHCPASGUPCAllyAnalyzer::SetTarget(VHComplexUnit* unit)
{
    // Setting the same ally again must not change its count. For a new one the reference is taken
    // before the old ally is let go; null simply clears the ally.
    if (unit == mAlly)
        return;
    if (unit != nullptr)
        unit->Reference();
    ReleaseAlly();
    mAlly = unit;
}

void VHCPASGUPCAllyAnalyzer::Reset()
{
    ReleaseAlly();
    VHCPASGUPCUnitScoredAnalyzer::Reset();
}

float VHCPASGUPCAllyAnalyzer::PickBest(VHComplexUnit*& unit)
{
    unit = nullptr;
    std::vector<VHCPASTargetUnit*> list;
    Gather(list, VHCPASGUPCTargetIsUnitSetScreenBase(this, false));
    float best = 0.0f;
    // Runs from the last entry to the first; testing before the decrement keeps the unsigned index
    // from wrapping and skips an empty list.
    for (size_t k = list.size(); k-- > 0;) {
        const float score = ScoreTarget(list[k]->mUnit);
        // The first met keeps the lead among equal scores.
        if (score != 0.0f && (unit == nullptr || score > best)) {
            best = score;
            unit = list[k]->mUnit;
        }
    }
    if (unit == nullptr)
        return 0.0f;
    // Written only on success, so a failed pick leaves the earlier target tile alone. The
    // teleport's CanPlace later reads this tile, which is why the enemy has to be picked before
    // the ally.
    mTargetX = unit->mTileX;
    mTargetY = unit->mTileY;
    SetUnit(unit);
    return best;
}

float VHCPASGUPCAllyAnalyzer::PickAlly(VHComplexUnit*& unit)
{
    unit = nullptr;
    const VHCPAttackSubGroup* const subGroup = SubGroup();
    if (mTargetUnit == nullptr || subGroup == nullptr)
        return 0.0f;
    float best = 0.0f;
    for (size_t k = subGroup->mUnits.size(); k-- > 0;) {
        const VHCPAttackSubGroupUnit* const member = subGroup->mUnits[k];
        // Must precede ScoreAlly, which reads the member's unit class without a null check.
        if (!Qualifies(member))
            continue;
        const float score = ScoreAlly(member);
        if (score != 0.0f && (unit == nullptr || score > best)) {
            best = score;
            unit = member->mUnit;
        }
    }
    // Takes a reference to the winner, or drops the previous ally when no member scored.
    SetTarget(unit);
    return unit != nullptr ? best : 0.0f;
}

float VHCPASGUPCAllyAnalyzer::EvaluateWithAlly(float low, float high, float allyWeight,
                                               float threshold)
{
    mLowScore = false;
    // Drawn before the picks, so the draw takes place whether or not an enemy is found.
    const float r = VHCPDrawScore(low, high);
    VHComplexUnit* enemy = nullptr;
    const float best = PickBest(enemy);
    VHComplexUnit* ally = nullptr;
    // Allies are judged against the chosen enemy, so without one the search is skipped and the
    // score stays 0.
    const float allyScore = enemy != nullptr ? PickAlly(ally) : 0.0f;
    float score = 0.0f;
    if (enemy != nullptr && ally != nullptr)
        score = allyScore * allyWeight + (r * 0.35f + best * 0.35f);
    // Both callers pass a positive threshold, so a missing enemy or ally always ends here and the
    // code below has a non-null mAlly. For the teleport, an ally score of 0.9, r of 0.8 and best
    // of 1.0 give 0.315 + 0.28 + 0.35 = 0.945, which passes 0.8.
    if (score < threshold) {
        ReleaseAlly();
        return mScore = Threshold(score, threshold);
    }
    // The ally is what the cast moves; the enemy's tile stays the target tile.
    SetUnit(mAlly);
    // Has to follow SetUnit, because it sets mAlly to null.
    ReleaseAlly();
    return mScore = score;
}

// ---- Teleport (16).

bool VHCPASGUProphetCalamityAnalyzerTeleport::IsApplicable()
{
    const VHCPAttackSubGroup* const subGroup = SubGroup();
    // Three targets are enough for a subgroup of any size; fewer must at least equal its own
    // units. Two targets against two units pass, one against three does not.
    return subGroup != nullptr &&
           (subGroup->mTargets.size() > 2 || subGroup->mTargets.size() >= subGroup->mUnits.size());
}

float VHCPASGUProphetCalamityAnalyzerTeleport::ScoreTarget(VHComplexUnit* unit)
{
    if (unit == nullptr || unit->mUnitClass == nullptr ||
        !IsCastable(unit->mTileX, unit->mTileY, unit))
        return 0.0f;
    const VHUnitClass* const unitClass = unit->mUnitClass;
    // Kills stop counting at 25, so this term is at most 1.25.
    float score = static_cast<float>(std::min<long>(unit->mKillCount, 25)) * 0.05f;
    if (unitClass->mAIKind == 3)
        score += 0.2f;
    if (unitClass->mHasCalamityCommand)
        score += 0.25f;
    // The class's movement flag byte with bit value 4: a unit that also moves on water.
    if ((unitClass->mPathFlags & kVHPathWater) != 0)
        score += 0.15f;
    if (VHCPASGAreaEffectOf(unit) > 1.0f)
        score += 0.18f;
    const VHComplexUnit* const caster = Caster();
    if (caster != nullptr) {
        const float distance = static_cast<float>(DistanceSquared(caster, unit));
        score += ApproachTerm(distance, VHCPASGRangeOf(caster));
        // This is the enemy's own range: at a squared distance of 36 an enemy with range 7 reaches
        // the caster (49) and earns the bonus, one with range 5 (25) does not.
        const float range = VHCPASGRangeOf(unit);
        if (distance <= range * range)
            score += 0.15f;
    }
    return score;
}

bool VHCPASGUProphetCalamityAnalyzerTeleport::CanPlace(VHComplexUnit* unit) const
{
    if (mTargetUnit == nullptr)
        return false;
    const U2DPoint<long> tile(static_cast<long>(mTargetX), static_cast<long>(mTargetY));
    if (VHCanStandOn(tile, unit))
        return true;
    // Around the target's footprint, as far as the teleport's placement radius reaches.
    const auto* const teleport = dynamic_cast<const VHCCTeleport*>(mCalamityClass);
    // A calamity class of another type gives radius 0.
    const long radius = teleport != nullptr ? static_cast<long>(teleport->mSearchRange) : 0;
    const VHUnitClass* const targetClass = mTargetUnit->mUnitClass;
    const long size = targetClass != nullptr ? static_cast<long>(targetClass->mTileSize) : 1;
    const GE3DPoint face(static_cast<float>(tile.mX) + 0.5f, static_cast<float>(tile.mY) + 0.5f,
                         0.0f);
    // Filled by the search but not used afterwards; only whether a place exists matters here.
    GETransformation placement;
    return VHFindPlacement(face, unit, unit->mUnitClass, tile.mX, tile.mY, size, radius, true, true,
                           false, false, placement, nullptr);
}

bool VHCPASGUProphetCalamityAnalyzerTeleport::Qualifies(const VHCPAttackSubGroupUnit* member)
{
    VHComplexUnit* const unit = member->mUnit;
    if (!Active(unit) || mTargetUnit == nullptr || mTargetUnit->mUnitClass == nullptr)
        return false;
    VHUnitClass* const targetClass = mTargetUnit->mUnitClass;
    const VHUnitClass* const unitClass = unit->mUnitClass;
    const float range = VHCPASGRangeOf(unit);
    // The ally must be able to hit the target's family yet stand at or beyond its own range, since
    // a unit already within range gains nothing from being moved. CanPlace comes last, so the
    // placement search runs only for members that pass the cheaper tests.
    return targetClass->CanBeAttacked() &&
           VHCPASGToHit(targetClass->mFamily, unitClass->mAmmoType) != 0.0f &&
           static_cast<float>(DistanceSquared(unit, mTargetUnit)) >= range * range &&
           member->mPersonality[0] >= 0.5f && !unitClass->mHasCalamityCommand &&
           unitClass->mAIKind != kHeroAIKind && unitClass->mAttack != 0 && CanPlace(unit);
}

float VHCPASGUProphetCalamityAnalyzerTeleport::ScoreAlly(const VHCPAttackSubGroupUnit* member)
{
    const VHComplexUnit* const unit = member->mUnit;
    // The caster never teleports itself: its 0 counts as no candidate in PickAlly.
    if (unit == nullptr || unit == Caster() || mTargetUnit == nullptr ||
        mTargetUnit->mUnitClass == nullptr)
        return 0.0f;
    const VHUnitClass* const unitClass = unit->mUnitClass;
    const VHUnitClass* const targetClass = mTargetUnit->mUnitClass;
    float score = unitClass->mAIKind == 3 ? 0.0f : 0.2f;
    if (unitClass->mIsMelee)
        score += 0.15f;
    score +=
        ApproachTerm(static_cast<float>(DistanceSquared(unit, mTargetUnit)), VHCPASGRangeOf(unit));
    const int64_t kind = unitClass->mAIKind;
    // Kind 0 is left out so that it cannot match a counter field that is also 0.
    if (kind != 0 && (kind == targetClass->mCounterKind1 || kind == targetClass->mCounterKind2 ||
                      kind == targetClass->mCounterKind3))
        score += 0.3f;
    // An attack of 150 adds 0.175; from 300 upwards the term stays at 0.35.
    score += std::min(VHCPASGAttackOf(unit) / 300.0f, 1.0f) * 0.35f;
    return score;
}

float VHCPASGUProphetCalamityAnalyzerTeleport::Evaluate()
{
    // The draw supplies at most 0.35 of the 0.8 needed, so enemy and ally together must bring at
    // least 0.45.
    return EvaluateWithAlly(0.65f, 1.0f, 0.35f, 0.8f);
}

// ---- Shield battery (13).

float VHCPASGUProphetCalamityAnalyzerShieldBattery::ScoreTarget(VHComplexUnit* unit)
{
    if (unit == nullptr || !IsCastable(unit->mTileX, unit->mTileY, unit))
        return 0.0f;
    // An enemy with no kills that attacks no unit of this subgroup scores 0 and so cannot be
    // picked.
    float score = static_cast<float>(std::min<long>(unit->mKillCount, 15)) * 0.05f;
    const VHUnit* const attacked = AttackedBy(unit);
    const VHCPAttackSubGroup* const subGroup = SubGroup();
    const VHComplexUnit* const caster = Caster();
    if (attacked != nullptr && subGroup != nullptr && caster != nullptr &&
        attacked->mPlayer == caster->mPlayer) {
        const VHCPAttackSubGroupUnit* const member =
            subGroup->FindUnit(dynamic_cast<const VHComplexUnit*>(attacked));
        if (member != nullptr) {
            score += 0.05f;
            if (member->mIsImportant)
                score += 0.3f;
        }
    }
    return score;
}

bool VHCPASGUProphetCalamityAnalyzerShieldBattery::Qualifies(const VHCPAttackSubGroupUnit* member)
{
    // The calamity's unit set is checked on the ally here, because the ally is what receives the
    // cast.
    return Active(member->mUnit) && InUnitSet(member->mUnit);
}

float VHCPASGUProphetCalamityAnalyzerShieldBattery::ScoreAlly(const VHCPAttackSubGroupUnit* member)
{
    const VHComplexUnit* const unit = member->mUnit;
    // The caster may shield itself only while its prophet is in danger.
    if (unit == nullptr || (unit == Caster() && !mProphet->IsInDanger()))
        return 0.0f;
    const VHUnitClass* const unitClass = unit->mUnitClass;
    float score = unitClass->mAIKind == 3 ? 0.1f : 0.0f;
    if (unitClass->mFamily == kHeroFamily)
        score += 0.15f;
    // Being attacked by the chosen enemy outweighs the other two terms together, 0.5 against 0.25.
    if (mTargetUnit != nullptr && AttackedBy(mTargetUnit) == unit)
        score += 0.5f;
    return score;
}

float VHCPASGUProphetCalamityAnalyzerShieldBattery::Evaluate()
{
    // Even the lowest draw gives 0.25 × 0.35 = 0.0875, above the threshold of 0.05, so in effect
    // only a missing enemy or ally is turned down.
    return EvaluateWithAlly(0.25f, 0.7f, 0.45f, 0.05f);
}
