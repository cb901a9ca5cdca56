// The member's targets: how much each of the subgroup's targets is worth to it (a sum of weighted
// terms: hit chance, the targeting table's weight, nearness, importance, damage, relative attack,
// counters, kills, area effects, then factors for the break-through, buildings, range, wonder
// tasks and crowding), which of them it chooses, and the retarget that sends it against the
// choice. A current target keeps its place against a candidate that scores less than 28 more;
// harmless buildings come last. A candidate that cannot be shot at from here or walked to is
// ignored for a while and the next best is tried; a path sub-sector that proved unreachable is
// skipped for the rest of the choice. Every path check counts in the attack commander's counter,
// which lengthens the members' retarget delay. The terms are summed in double precision and the
// score kept as a 32-bit float. Simulation thread.
#include "VHCPAttackSubGroupUnit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "VHAIContinentManager.h"
#include "VHAIPathSector.h"
#include "VHCPASGDomain.h"
#include "VHCPASGFilters.h"
#include "VHCPASGFlags.h"
#include "VHCPASGLand.h"
#include "VHCPASTargetUnit.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroup.h"
#include "VHCombatTables.h"
#include "VHComplexUnit.h"
#include "VHPathLength.h"
#include "VHPlayer.h"
#include "VHUGAttackUnit.h"
#include "VHUULineOfFire.h"
#include "VHUURanges.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitGoal.h"

// ChooseTarget reaches the path search only through this pointer. It is shared by all members, so
// a replacement must be put back after use.
VHCPAttackSubGroupUnit::PathCheck VHCPAttackSubGroupUnit::sPathCheck = &VHHasPathToTarget;

namespace {

// The targeting table's values by place in a record.
constexpr int kAttackerBonus = 0;
constexpr int kInRangeBonus = 2;
constexpr int kFasterTargetBonus = 3;
constexpr int kStrongerTargetBonus = 4;
constexpr int kToHitWeight = 6;
constexpr int kProximityWeight = 7;
// This bonus and the one for a faster target cannot both apply, since a target with speed 0 is
// never faster than the unit.
constexpr int kImmobileTargetBonus = 8;
constexpr int kMaxValue = 9;

// A current target yields only to a candidate that scores this much more.
constexpr double kKeepMargin = 28.0;
// Each kill of the target adds a twelfth, at most 1 in all.
constexpr float kKillShare = 1.0f / 12.0f;
// The crowding cut reaches its cap at 15 attackers (15 times 0.068 is 1.02), or at 29 where the
// cut is halved.
constexpr double kCrowdShare = 0.068;
constexpr double kMostCrowding = 0.98;
// The AI kinds read here: heroes of special units, the quick retargeters, and boats.
constexpr int64_t kSpecialHunterKind = 20;
constexpr int64_t kQuickKind = 10;
constexpr int64_t kBoatKind = 3;
constexpr long kAttackAction = 2016;
// The sub-sector kinds that are passable only through their links (walls, gates and the like).
constexpr int64_t kLinkedKindFirst = 12;
// Both ends of the range are included, so kinds 12, 13 and 14 count as linked.
constexpr int64_t kLinkedKindLast = 14;
// A bit of the class's domain (path) flags: the unit moves on water.
constexpr uint8_t kSailsFlag = 4;

// The record's value; 0 without the table.
int64_t TableValue(int record, int value)
{
    // A missing table or record yields 0, so the bonuses vanish and scoring goes on without them.
    const int64_t* const* const table = VHAIUnitTargetingTable::sTable;
    return table != nullptr && table[record] != nullptr ? table[record][value] : 0;
}

// The largest weight a record expects; a record without one (0 or less) counts as 1, so that the
// weight's term stays a number.
double MaxValue(int record)
{
    const int64_t most = TableValue(record, kMaxValue);
    return most > 0 ? static_cast<double>(most) : 1.0;
}

// The readers below prefer the upgrade's figures and fall back to the class's. They need a unit
// that has a class, because the fallback reads it without a test; their callers check this first.
const VHUnitClassUpgrade* Current(const VHComplexUnit* unit)
{
    return unit != nullptr ? unit->GetUpgrade() : nullptr;
}

float CurrentRange(const VHComplexUnit* unit)
{
    const VHUnitClassUpgrade* const upgrade = Current(unit);
    return upgrade != nullptr ? upgrade->mRange : unit->mUnitClass->mRange;
}

float CurrentLineOfSight(const VHComplexUnit* unit)
{
    const VHUnitClassUpgrade* const upgrade = Current(unit);
    return upgrade != nullptr ? upgrade->mLineOfSight : unit->mUnitClass->mLineOfSight;
}

float CurrentAttack(const VHComplexUnit* unit)
{
    const VHUnitClassUpgrade* const upgrade = Current(unit);
    return upgrade != nullptr ? upgrade->mAttack : static_cast<float>(unit->mUnitClass->mAttack);
}

float CurrentSpeed(const VHComplexUnit* unit)
{
    const VHUnitClassUpgrade* const upgrade = Current(unit);
    return upgrade != nullptr ? upgrade->mMaxVelocity : unit->mUnitClass->mMaxVelocity;
}

float CurrentAreaEffect(const VHComplexUnit* unit)
{
    const VHUnitClassUpgrade* const upgrade = Current(unit);
    return upgrade != nullptr ? upgrade->mAreaEffect : unit->mUnitClass->mAreaEffect;
}

bool FiresOverWalls(const VHComplexUnit* unit)
{
    const VHUnitClassUpgrade* const upgrade = Current(unit);
    return upgrade != nullptr ? upgrade->mCanFireOverWalls : unit->mUnitClass->mCanFireOverWalls;
}

// The special types: 47 and 461 to 466.
bool IsSpecialType(const VHUnitClass* unitClass)
{
    return unitClass->mUnitType == 47 ||
           (unitClass->mUnitType >= 461 && unitClass->mUnitType <= 466);
}

// Worked in double precision and left squared; ChooseTarget compares it with squared ranges.
double SquaredDistance(const VHComplexUnit* a, const VHComplexUnit* b)
{
    const GE3DPoint p = a->mPhysicalModel.mTransformation.GetPosition();
    const GE3DPoint q = b->mPhysicalModel.mTransformation.GetPosition();
    const double dx = static_cast<double>(p.x) - static_cast<double>(q.x);
    const double dy = static_cast<double>(p.y) - static_cast<double>(q.y);
    return dx * dx + dy * dy;
}

// The kind is tested before the cast, since only an attack goal has a target to compare.
bool IsAttackGoalOn(const VHUnitGoal* goal, const VHComplexUnit* target)
{
    return goal != nullptr && goal->GetKind() == kVHGoalAttackUnit &&
           static_cast<const VHUGAttackUnit*>(goal)->mTarget == target;
}

// The last goal of the unit's goal queue, or null.
const VHUnitGoal* LastQueuedGoal(const VHComplexUnit* unit)
{
    // Queue 0 may be read only when the unit has a queue at all, hence the count test first.
    if (unit->GetNumGoalQueues() == 0)
        return nullptr;
    const VHGoalSequence& goals = unit->GetQueueGoals(0);
    return goals.empty() ? nullptr : goals.back();
}

// Reads one direction only, the first player's stance toward the second. The number is checked
// against both ends of the stance array before it is used as an index, and a missing player counts
// as not allied.
bool IsAllied(const VHPlayer* player, const VHPlayer* toward)
{
    return player != nullptr && toward != nullptr && toward->mPlayerNumber >= 0 &&
           toward->mPlayerNumber < static_cast<int64_t>(kVHPlayerNumbers) &&
           player->mDiplomaticStance[toward->mPlayerNumber] == kVHStanceAllied;
}

// A land building that neither moves nor attacks.
bool IsHarmless(VHUnitClass* unitClass)
{
    return unitClass->IsLandBuilding() && unitClass->mMaxVelocity == 0.0f &&
           unitClass->mAttack == 0;
}

struct Candidate
{
    double mScore;
    VHCPASTargetUnit* mRecord;
};

// Inserts by descending score; an equal score goes after the entries already there.
void Insert(std::vector<Candidate>& list, const Candidate& candidate)
{
    // Stopping at the first strictly smaller score keeps the list sorted and puts ties in order of
    // arrival. ChooseTarget walks the targets from the last, so among equal scores the one listed
    // later in the subgroup comes first.
    auto at = std::find_if(list.begin(), list.end(), [&candidate](const Candidate& entry) {
        return entry.mScore < candidate.mScore;
    });
    list.insert(at, candidate);
}

// The record must be in the list, because erasing at the end position is undefined. ChooseTarget
// meets this: what it drops was taken from the same list just before.
void Remove(std::vector<Candidate>& list, const VHCPASTargetUnit* record)
{
    list.erase(std::find_if(list.begin(), list.end(),
                            [record](const Candidate& entry) { return entry.mRecord == record; }));
}

} // namespace

// A missing owner is looked up as player 0. The 0 returned for a missing unit or class makes
// ScoreTargetBase reject the target.
float VHCPAttackSubGroupUnit::GetToHit(const VHCPASTargetUnit* target) const
{
    if (mUnit == nullptr || mUnit->mUnitClass == nullptr || target == nullptr ||
        target->mUnit == nullptr || target->mUnit->mUnitClass == nullptr)
        return 0.0f;
    const VHComplexUnit* const enemy = target->mUnit;
    const unsigned long own =
        mUnit->mPlayer != nullptr ? static_cast<unsigned long>(mUnit->mPlayer->mPlayerNumber) : 0;
    const unsigned long theirs =
        enemy->mPlayer != nullptr ? static_cast<unsigned long>(enemy->mPlayer->mPlayerNumber) : 0;
    return VHToHitTable::GetAttackFactor(static_cast<long>(mUnit->mUnitClass->mAmmoType),
                                         enemy->mUnitClass, own, theirs);
}

long VHCPAttackSubGroupUnit::GetTargetWeight(VHCPASTargetUnit* target)
{
    if (mUnit == nullptr || mUnit->mUnitClass == nullptr || target == nullptr ||
        target->mUnit == nullptr || target->mUnit->mUnitClass == nullptr)
        return 0;
    VHComplexUnit* const enemy = target->mUnit;
    const float range = CurrentRange(mUnit);
    // Range picks the table record: up to 2 is record 0, a longer range within sight plus half a
    // tile is record 1, and beyond that is record 2. A unit with range 6 and sight 5.5 still gets
    // record 1.
    const int record = range <= 2.0f ? 0 : (CurrentLineOfSight(mUnit) + 0.5f >= range ? 1 : 2);
    const double toHit = GetToHit(target);
    long x = 0;
    long y = 0;
    // This distance is squared, as the comparison with range times range shows. The floor of 1
    // keeps the nearness division below from dividing by zero when the footprints touch.
    const long distance = std::max(mUnit->GetNearestFootprintTile(enemy, &x, &y), 1L);
    int64_t weight = 5;
    if (IsAttackGoalOn(enemy->mCurrentGoal, mUnit))
        weight = TableValue(record, kAttackerBonus) + 5;
    if (static_cast<double>(distance) <= static_cast<double>(range) * range)
        weight += TableValue(record, kInRangeBonus);
    if (CurrentAttack(mUnit) < CurrentAttack(enemy))
        weight += TableValue(record, kStrongerTargetBonus);
    if (CurrentSpeed(mUnit) < CurrentSpeed(enemy))
        weight += TableValue(record, kFasterTargetBonus);
    if (CurrentSpeed(enemy) == 0.0f)
        weight += TableValue(record, kImmobileTargetBonus);
    // Whole-number division, so nearness fades quickly: a table value of 100 adds 25 at a squared
    // distance of 4, 1 at 100, and nothing beyond that.
    if (!enemy->mUnitClass->IsLandBuilding())
        weight += TableValue(record, kProximityWeight) / distance;
    return static_cast<long>(static_cast<double>(weight) +
                             toHit * static_cast<double>(TableValue(record, kToHitWeight)));
}

float VHCPAttackSubGroupUnit::GetCounterFactor(const VHCPASTargetUnit* target) const
{
    if (mUnit == nullptr || mUnit->mUnitClass == nullptr || target == nullptr ||
        target->mUnit == nullptr || target->mUnit->mUnitClass == nullptr)
        return 0.5f;
    const VHUnitClass* const own = mUnit->mUnitClass;
    const VHUnitClass* const theirs = target->mUnit->mUnitClass;
    // Being countered is tested first, so when each type counters the other the result is 0, the
    // cautious answer.
    if (own->IsCounteredBy(static_cast<long>(theirs->mUnitType)))
        return 0.0f;
    return theirs->IsCounteredBy(static_cast<long>(own->mUnitType)) ? 1.0f : 0.5f;
}

float VHCPAttackSubGroupUnit::GetImportanceRatio(const VHCPASTargetUnit* target) const
{
    if (mUnit == nullptr || mUnit->mUnitClass == nullptr || target == nullptr ||
        target->mUnit == nullptr || target->mUnit->mUnitClass == nullptr)
        return 0.0f;
    const int64_t own = VHCPASGInfluenceOf(mUnit->mUnitClass);
    const int64_t theirs = VHCPASGInfluenceOf(target->mUnit->mUnitClass);
    // Both influences must be positive, which also keeps the division from a zero divisor.
    return own > 0 && theirs > 0 ? static_cast<float>(theirs) / static_cast<float>(own) : 0.0f;
}

float VHCPAttackSubGroupUnit::ScoreTargetBase(VHCPASTargetUnit* target)
{
    if (mUnit == nullptr || mUnit->mUnitClass == nullptr || mSubGroup == nullptr ||
        target == nullptr || target->mUnit == nullptr || target->mUnit->mUnitClass == nullptr)
        return 0.0f;
    VHComplexUnit* const enemy = target->mUnit;
    VHUnitClass* const own = mUnit->mUnitClass;
    VHUnitClass* const theirs = enemy->mUnitClass;
    const double toHit = GetToHit(target);
    // Exactly 0 means "no candidate" to ChooseTarget. A negative score is still a candidate, which
    // is why the later factors look at the sign.
    if (toHit <= 0.0)
        return 0.0f;
    double s = 9.0 * toHit;
    const double weight = static_cast<double>(GetTargetWeight(target));
    const double range = CurrentRange(mUnit);
    int record = 0;
    // The reach is the squared distance at which nearness stops counting: 16 tiles for melee, 20
    // for a ranged unit that sees as far as it shoots, 24 for one that shoots farther.
    double reach = 256.0;
    if (!own->mIsMelee) {
        const bool withinSight = CurrentLineOfSight(mUnit) + 0.5f >= CurrentRange(mUnit);
        record = withinSight ? 1 : 2;
        reach = withinSight ? 400.0 : 576.0;
    }
    // Three times the record's largest expected weight earns the full 20 points. With a largest
    // value of 20, a weight of 30 gives 30 / 60 * 20 = 10; 60 or more gives 20.
    s += std::min(weight / (MaxValue(record) * 3.0) * 20.0, 20.0);
    const double r = SquaredDistance(mUnit, enemy);
    const bool inRange = r <= range * range;
    // For a melee unit a target 8 tiles away has r = 64, so it earns (1 - 64 / 256) * 20 = 15
    // points. Past the reach the term is 0, never negative.
    s += (1.0 - std::min(r / reach, 1.0)) * 20.0;
    // Full marks, 8 points, come at a target with twice this unit's influence; greater influence
    // adds nothing more.
    s += std::min(static_cast<double>(GetImportanceRatio(target)) * 0.5, 1.0) * 8.0;
    s += static_cast<double>(GetTargetDamage(target)) * 8.0;
    const double ownAttack = CurrentAttack(mUnit);
    const double theirAttack = CurrentAttack(enemy);
    // Both attacks must be nonzero, so an unarmed target earns nothing here and an unarmed unit
    // does not divide by zero. The clamp limits the term to 13.5 points.
    if (ownAttack != 0.0 && theirAttack != 0.0)
        s += std::clamp(theirAttack / ownAttack, 0.01, 1.5) * 9.0;
    const double counter = GetCounterFactor(target);
    // The counter factor weighs 21 in all: 0 points when the target counters this unit, 10.5 when
    // neither does, 21 when this unit counters the target. Kills add at most 1 point, reached at
    // 12.
    s = counter * 12.0 + s + counter * 9.0 +
        std::min(static_cast<double>(enemy->mKillCount) * static_cast<double>(kKillShare), 1.0);
    if (CurrentAreaEffect(enemy) > 1.0f)
        s += 5.0;
    if (CurrentAreaEffect(mUnit) > 1.0f)
        s += 10.0;
    // The wall piece that the land subgroup's break-through fights at.
    if (theirs->mInSet9 && mSubGroup->mState == kVHCPASGLandBreakThrough) {
        // The state alone does not prove the subgroup's class, so the cast is checked before the
        // break-through point is read. Only the piece on that very tile is raised: 40 becomes 70,
        // and -40 becomes -10.
        const auto* const land = dynamic_cast<const VHCPASGLand*>(mSubGroup);
        if (land != nullptr && enemy->mTileX == land->mNextSubSectorPoint.mX &&
            enemy->mTileY == land->mNextSubSectorPoint.mY)
            s *= s < 0.0 ? 0.25 : 1.75;
    }
    if (own->mAIKind == kSpecialHunterKind && IsSpecialType(theirs))
        s += 40.0;
    s += 5.0 * static_cast<double>(enemy->mCargo.size());
    if (theirs->mAIKind == kBoatKind)
        s += 8.0;
    const VHPlayer* const taskPlayer = mSubGroup->mTask.mPlayer;
    const VHPlayer* const owner = enemy->mPlayer;
    // A task without a player matches no owner, since the owner must exist and the alliance test
    // fails on a missing player.
    const bool ownerIsTaskSide =
        owner != nullptr && (owner == taskPlayer || IsAllied(owner, taskPlayer));
    if (ownerIsTaskSide)
        s += 10.0;
    // The cut must lower the score whatever its sign: 40 drops to 16, while -10 drops to -14, or
    // to -21 for a class in set 9. Buildings that this unit's type counters are spared.
    if (theirs->IsLandBuilding() && theirs->mMaxVelocity == 0.0f &&
        !theirs->IsCounteredBy(static_cast<long>(own->mUnitType))) {
        if (s >= 0.0)
            s *= 0.4;
        else
            s *= theirs->mInSet9 ? 2.1 : 1.4;
    }
    if (inRange) {
        if (own->mIsMelee)
            s *= 1.1;
        else if (s > 0.0 || (own->mPathFlags & kSailsFlag) != 0)
            s *= own->mAIKind == kQuickKind ? 6.75 : 1.4;
    }
    // A task against a wonder: other wonders count thrice, the task side's units far more.
    if (mSubGroup->mTask.mIsValid && VHCPASGIsWonder(mSubGroup->mTask.mUnit)) {
        // Traced from a score of 40: a wonder of the task's side becomes 120 and then 600, its
        // other units 200, a wonder of someone else 120 and then 30, and everything else 10. The
        // absolute value means a wonder never goes on with a negative score.
        if (VHCPASGIsWonder(enemy))
            s = std::fabs(3.0 * s);
        if (!ownerIsTaskSide)
            s *= s > 0.0 ? 0.25 : 1.25;
        else
            s *= s > 0.0 ? 5.0 : 0.1;
    }
    // Targets many already attack are worth less.
    if (s != 0.0 && enemy->mAttackGoalCount > 0) {
        // Five attackers take 0.34 off, so 40 becomes 26.4. The cap keeps the factor above zero;
        // without it a crowded target would reach 0 or change sign, and 0 would strike it from the
        // candidates. Negative scores are pushed further down instead.
        double m = kCrowdShare * static_cast<double>(enemy->mAttackGoalCount);
        if ((own->mAIKind == kSpecialHunterKind || own->mAIKind == kQuickKind) && inRange)
            m *= 0.5;
        m = std::min(m, kMostCrowding);
        s *= s > 0.0 ? 1.0 - m : 1.0 + m;
    }
    return static_cast<float>(s);
}

bool VHCPAttackSubGroupUnit::IsTargetValid(const VHCPASTargetUnit* target) const
{
    // No target counts as valid, so callers that need one must test for it themselves.
    if (target == nullptr || target->mUnit == nullptr)
        return true;
    const VHComplexUnit* const enemy = target->mUnit;
    if (enemy->GetHitPoints() <= 0 || enemy->mTileX == -10000 || mUnit == nullptr)
        return false;
    const VHPlayer* const player = mUnit->mPlayer;
    if (enemy->mPlayer != nullptr && (enemy->mPlayer == player || IsAllied(player, enemy->mPlayer)))
        return false;
    // The attack may wait behind another goal, such as a move, so the end of the queue is looked
    // at when the current goal is something else. A unit without a current goal has given up its
    // target.
    const VHUnitGoal* const goal = mUnit->mCurrentGoal;
    if (goal == nullptr)
        return false;
    if (goal->GetKind() == kVHGoalAttackUnit)
        return true;
    const VHUnitGoal* const last = LastQueuedGoal(mUnit);
    return last != nullptr && last->GetKind() == kVHGoalAttackUnit;
}

VHCPASTargetUnit* VHCPAttackSubGroupUnit::ChooseTarget(bool quick, U2DPoint<long>& point)
{
    // Set before anything can return, so every exit without a choice leaves -1 behind; only the
    // two places that settle on a target change it to 1.
    mTargetChoice = -1;
    point = U2DPoint<long>(0, 0);
    if (mUnit == nullptr || mUnit->mUnitClass == nullptr || mSubGroup == nullptr)
        return nullptr;
    if (mTargetUnit != nullptr) {
        // IsTargetValid takes a record, so the counted target unit is wrapped in a temporary one,
        // which is cleared as soon as the answer is known. An invalid target is let go before
        // scoring, so it has no claim to the keep margin below.
        VHCPASTargetUnit current;
        current.SetUnit(mTargetUnit);
        const bool valid = IsTargetValid(&current);
        current.Clear();
        if (!valid) {
            ReleaseTarget();
            mRetargetTime = 0;
        }
    }
    VHUnitClass* const own = mUnit->mUnitClass;
    const double range = CurrentRange(mUnit);
    const double rangeSquared = range * range;
    const double minRange = own->mMinRange;
    // A direct shooter is a ranged unit that can see as far as it shoots; the standing-target test
    // further down applies only to it.
    const bool direct = !own->mIsMelee && range <= CurrentLineOfSight(mUnit);
    const bool overWalls = own->mShootsHigh || FiresOverWalls(mUnit);
    VHCPAttackCommander* const commander =
        mSubGroup->mAttackGroup != nullptr ? mSubGroup->mAttackGroup->mCommander : nullptr;
    // The unit's own terrain flags, read once here, decide later whether the links between two
    // sub-sectors are closed to it.
    VHCPASGFlags terrain;
    own->GetTerrainFlags(mUnit, terrain);
    // Null without a continent manager or a sub-sector. A new candidate without a sub-sector is
    // dropped in the end.
    const auto subSectorAt = [](VHUnit* unit) {
        return gContinentManager != nullptr ? gContinentManager->GetPathSubSectorAt(unit) : nullptr;
    };
    // The path sub-sectors found unreachable in this choice.
    std::vector<uint16_t> blocked;
    // Id 0 stands for no sub-sector and is never blocked, or one target without a sub-sector would
    // rule out all the others like it.
    const auto isBlocked = [&blocked](uint16_t id) {
        return id != 0 && std::find(blocked.begin(), blocked.end(), id) != blocked.end();
    };
    const auto block = [&blocked, &isBlocked](uint16_t id) {
        if (id != 0 && !isBlocked(id))
            blocked.push_back(id);
    };
    // The unit that blocked a line of fire earlier in this choice: it is fought even when close.
    const VHUnit* lineBlocker = nullptr;

    std::vector<VHCPASTargetUnit*>* passes[2] = {&mSubGroup->mTargets,
                                                 &mSubGroup->mSecondaryTargets};
    // The second list is scored only when the first yields no choice, so swapping the two changes
    // which targets take precedence, not merely the order of equal scores.
    if (own->mAIKind == kSpecialHunterKind)
        std::swap(passes[0], passes[1]);
    std::vector<Candidate> list;
    for (std::vector<VHCPASTargetUnit*>* const targets : passes) {
        list.clear();
        VHCPASTargetUnit* current = nullptr;
        double currentScore = 0.0;
        for (size_t i = targets->size(); i-- > 0;) {
            // An ignored target is passed over even when it is the current one; current then stays
            // null and the keep margin protects nothing in this pass.
            VHCPASTargetUnit* const record = (*targets)[i];
            if (record == nullptr || record->mUnit == nullptr ||
                mUnit->IsTargetIgnored(record->mUnit, true))
                continue;
            // Called through the virtual slot, so a kind's own scoring applies. Only an exact 0
            // excludes the record; negative scores stay in the list.
            const float score = ScoreTarget(record);
            if (score == 0.0f)
                continue;
            Insert(list, Candidate{score, record});
            if (record->mUnit == mTargetUnit) {
                current = record;
                currentScore = score;
            }
            if (quick)
                break;
        }
        const bool currentHarmless = current != nullptr && IsHarmless(current->mUnit->mUnitClass);
        // Each turn either returns a target or removes one candidate, so the loop ends. The front
        // is read again every time because the removal may have changed the best.
        while (!list.empty()) {
            const Candidate best = list.front();
            VHUnitClass* const bestClass = best.mRecord->mUnit->mUnitClass;
            VHCPASTargetUnit* choice = best.mRecord;
            if (!IsHarmless(bestClass)) {
                // With the current target at 50, a candidate at 77 leaves it in place and one at
                // 78 replaces it. If that candidate is dropped, the next best faces the same
                // margin.
                if (current != nullptr && !currentHarmless &&
                    best.mScore < currentScore + kKeepMargin)
                    choice = current;
            } else if (current == nullptr || !currentHarmless) {
                // The list is sorted, so the first armed entry is also the best armed one. The
                // harmless best is chosen only when the list holds nothing else.
                const auto armed = std::find_if(list.begin(), list.end(), [](const Candidate& c) {
                    return !IsHarmless(c.mRecord->mUnit->mUnitClass);
                });
                if (armed != list.end())
                    choice = armed->mRecord;
            } else if (!(!bestClass->mInSet9 && current->mUnit->mUnitClass->mInSet9 &&
                         best.mScore >= currentScore + kKeepMargin)) {
                choice = current;
            }
            // The current target is returned without the sub-sector, line and path checks, and the
            // approach point stays (0, 0). Those checks are for changing to another target.
            if (choice == current) {
                mTargetChoice = 1;
                return choice;
            }
            VHComplexUnit* const enemy = choice->mUnit;
            VHUnitClass* const theirs = enemy->mUnitClass;
            // A drop does two things: it tells the unit to ignore the enemy, which keeps it out of
            // later scoring while that lasts, and it removes the entry, without which the loop
            // would pick it again.
            const auto drop = [this, &list, choice, enemy]() {
                mUnit->IgnoreTarget(enemy);
                Remove(list, choice);
            };
            VHAIPathSubSector* const there = subSectorAt(enemy);
            const uint16_t thereID = there != nullptr ? there->mID : 0;
            // Tested before the line and path checks, so one failed path spares the search for
            // every other target in the same sub-sector.
            if (isBlocked(thereID)) {
                drop();
                continue;
            }
            // The line of fire, near enough to shoot.
            const double r = SquaredDistance(mUnit, enemy);
            // Only targets within about 1.4 times the range are examined here; farther ones go
            // straight to the path check.
            if (r < 2.0 * rangeSquared) {
                // For a direct shooter with range 6, a standing target at a squared distance from
                // 36 up to but not including 72 is dropped. So is a target inside the minimum
                // range, for any shooter. The unit that blocked an earlier line is exempt from
                // both.
                if ((direct && enemy->mVelocity == 0.0f && r >= rangeSquared) ||
                    r < minRange * minRange) {
                    if (enemy != lineBlocker) {
                        drop();
                        continue;
                    }
                } else if (!overWalls) {
                    VHUnit* blocker = nullptr;
                    long x = 0;
                    long y = 0;
                    // A line blocked by another unit costs the target its place, and the blocker
                    // is remembered so that it gets past the distance tests if it is itself a
                    // candidate. A line blocked without a unit to name does not reject the target.
                    if (VHIsLineToUnitBlocked(mUnit, enemy, &blocker, &x, &y) &&
                        blocker != nullptr && blocker != enemy) {
                        lineBlocker = blocker;
                        drop();
                        continue;
                    }
                }
            }
            // The way there.
            if (commander != nullptr)
                ++commander->mGoalsThisUpdate;
            // Stays (0, 0) unless the path check fills it in; the test further down reads (0, 0)
            // as no separate exit.
            U2DPoint<long> exit(0, 0);
            if (!sPathCheck(mUnit, enemy, &exit, true, -1)) {
                // The failure is charged to the whole sub-sector, so the remaining candidates
                // there are dropped without a path search of their own.
                block(thereID);
                drop();
                continue;
            }
            U2DPoint<long> reached;
            // For a class in set 9 a path is not enough: the attack itself must be reachable as
            // well.
            if (theirs->mInSet9 && !VHIsAttackReachable(mUnit, enemy, &reached)) {
                drop();
                continue;
            }
            if (there == nullptr) {
                drop();
                continue;
            }
            const auto decide = [this, choice]() {
                mTargetChoice = 1;
                return choice;
            };
            // In the same sub-sector, or without a separate exit, the unit can simply be sent at
            // the target, so no approach point is given.
            if (there == subSectorAt(mUnit) || (exit.mX == 0 && exit.mY == 0))
                return decide();
            VHAIPathSubSector* const atExit = gContinentManager != nullptr
                                                  ? gContinentManager->GetPathSubSectorAt(exit)
                                                  : nullptr;
            // A path that ends in the target's own sub-sector is good enough. An exit that lies in
            // no known sub-sector cannot be judged further and is accepted too.
            if (atExit == nullptr || atExit == there)
                return decide();
            // The path stopped next to a linked sub-sector whose links are closed to this unit's
            // terrain flags. The target inside is accepted all the same, since ending next door is
            // as near as the unit can get.
            if (there->mKind >= kLinkedKindFirst && there->mKind <= kLinkedKindLast &&
                atExit->HasNeighbor(there) && there->AreLinksBlocked(atExit, terrain))
                return decide();
            // The path ends outside the target's sub-sector, so a melee unit drops it, while a
            // ranged one may shoot from the exit. With range 5 the limit is 50: an exit 7 tiles
            // away in a straight line (49) will do, one 8 away (64) will not.
            if (!own->mIsMelee) {
                const double dx = static_cast<double>(exit.mX - enemy->mTileX);
                const double dy = static_cast<double>(exit.mY - enemy->mTileY);
                if (dx * dx + dy * dy <= 2.0 * rangeSquared) {
                    VHUnit* blocker = nullptr;
                    long x = 0;
                    long y = 0;
                    if (overWalls ||
                        !VHIsLineBlocked(exit.mX, exit.mY, static_cast<long>(enemy->mTileX),
                                         static_cast<long>(enemy->mTileY), &blocker, &x, &y)) {
                        // The one place that fills the approach point; every other choice leaves
                        // it at (0, 0).
                        point = exit;
                        return decide();
                    }
                    // Only a line stopped by a unit blocks the sub-sector for the other
                    // candidates. An exit that is merely too far away drops this target alone.
                    if (blocker != nullptr)
                        block(thereID);
                }
            }
            drop();
        }
    }
    // Both lists are used up and the outcome still reads -1 from the start of the method.
    return nullptr;
}

bool VHCPAttackSubGroupUnit::RetargetBase()
{
    U2DPoint<long> point;
    // This may release an invalid current target even when it finds no new one, so the target has
    // to be read again after it and not before.
    VHCPASTargetUnit* const record = ChooseTarget(false, point);
    // Without a usable choice, or for a class that has no attack action, no order is given and the
    // answer is whether an earlier target is still held.
    if (record == nullptr || record->mUnit == nullptr || mUnit == nullptr ||
        mUnit->mUnitClass == nullptr || mSubGroup == nullptr ||
        mUnit->mUnitClass->FindAction(kAttackAction) == nullptr)
        return mTargetUnit != nullptr;
    VHComplexUnit* const chosen = record->mUnit;
    // The unit is already attacking this target, now or at the end of its queue, so no second
    // order is sent. If the target is the same but the attack is gone, the order is given again.
    if (chosen == mTargetUnit && (IsAttackGoalOn(mUnit->mCurrentGoal, chosen) ||
                                  IsAttackGoalOn(LastQueuedGoal(mUnit), chosen)))
        return true;
    // The record belongs to the subgroup and is only pointed at, while SetTarget holds a counted
    // reference on the unit itself.
    mTarget = record;
    SetTarget(chosen);
    // An approach point of (0, 0) tells the subgroup that there is no particular tile to shoot
    // from.
    mSubGroup->AttackWith(this, chosen, point);
    return mTargetUnit != nullptr;
}
