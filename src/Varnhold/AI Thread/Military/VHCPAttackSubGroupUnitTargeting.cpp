// How a subgroup unit weighs, scores and chooses among its subgroup's targets: a weight from the
// unit-targeting table, a score from the attack factor, distance, worth, damage, counters and the
// task, and a choice that keeps the current target unless another scores clearly better, skipping
// targets out of the line of fire or without a route.
#include "VHCPAttackSubGroupUnit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "VHAIContinentManager.h"
#include "VHAIPathSector.h"
#include "VHCPASGDomain.h"
#include "VHCPASTargetUnit.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPCombatManager.h"
#include "VHCombatTables.h"
#include "VHComplexUnit.h"
#include "VHPathLength.h"
#include "VHPlayer.h"
#include "VHUULineOfFire.h"
#include "VHUURanges.h"
#include "VHUUUnitValues.h"
#include "VHUnitClass.h"
#include "VHUnitGoal.h"

namespace {

// The columns of the unit-targeting table, as it loads them.
constexpr size_t kAttackerBonus = 0;
constexpr size_t kInRangeBonus = 2;
constexpr size_t kFasterTargetBonus = 3;
constexpr size_t kStrongerTargetBonus = 4;
constexpr size_t kToHitWeight = 6;
constexpr size_t kProximityWeight = 7;
constexpr size_t kImmobileTargetBonus = 8;
constexpr size_t kMaxValue = 9;

constexpr int64_t kSiegeKind = 20;
constexpr int64_t kQuickKind = 10;
constexpr int64_t kBoatKind = 3;
constexpr int64_t kGoalAttackUnit = 2;
constexpr long kWonderNodeKind = 4;

unsigned long PlayerIndex(const VHUnit* unit)
{
    return unit->mPlayer != nullptr ? static_cast<unsigned long>(unit->mPlayer->mPlayerNumber) : 0;
}

float SquaredPositionDistance(const VHUnit* a, const VHUnit* b)
{
    return VHUUGroundDistanceSquared(VHUUPositionOf(a), VHUUPositionOf(b));
}

bool IsStandingBuilding(VHUnitClass* unitClass)
{
    return unitClass->IsLandBuilding() && unitClass->mMaxVelocity == 0.0f;
}

bool IsHarmlessBuilding(VHUnitClass* unitClass)
{
    return IsStandingBuilding(unitClass) && unitClass->mAttack == 0;
}

// Unit types 47 and 461 to 466.
bool IsSpecialType(const VHUnitClass* unitClass)
{
    const int64_t type = unitClass->mUnitType;
    return type == 47 || (type >= 461 && type <= 466);
}

bool IsAttackOn(const VHUnitGoal* goal, const VHUnit* unit)
{
    return goal != nullptr && goal->GetKind() == kGoalAttackUnit && goal->GetTargetUnit() == unit;
}

// The unit's current goal, or else the last goal of its first queue.
const VHUnitGoal* GoalOf(const VHComplexUnit* unit)
{
    if (unit->mCurrentGoal != nullptr)
        return unit->mCurrentGoal;
    if (unit->mGoalQueues.empty())
        return nullptr;
    const VHGoalSequence& goals = unit->GetQueueGoals(0);
    return goals.empty() ? nullptr : goals.back();
}

bool Allied(const VHPlayer* a, const VHPlayer* b)
{
    return a != nullptr && b != nullptr && a->IsAlliedWith(b);
}

bool HasWonderNode(const VHComplexUnit* unit)
{
    return VHCPCombatManager::IsWonder(unit);
}

// The record of the unit-targeting table that a unit of the range and line of sight reads.
size_t RangedRow(float range, float lineOfSight)
{
    return lineOfSight + 0.5f >= range ? 1 : 2;
}

} // namespace

int64_t VHCPAttackSubGroupUnit::TargetingValue(size_t row, size_t column)
{
    if (VHAIUnitTargetingTable::sTable == nullptr || row >= kVHAIUnitTargetingRows ||
        column >= kVHAIUnitTargetingValues)
        return 0;
    return VHAIUnitTargetingTable::sTable[row][column];
}

float VHCPAttackSubGroupUnit::GetToHit(const VHCPASTargetUnit* target) const
{
    if (target == nullptr || target->mUnit == nullptr || mUnit == nullptr ||
        mUnit->mUnitClass == nullptr || target->mUnit->mUnitClass == nullptr)
        return 0.0f;
    return VHToHitTable::GetAttackFactor(static_cast<long>(mUnit->mUnitClass->mAmmoType),
                                         target->mUnit->mUnitClass, PlayerIndex(mUnit),
                                         PlayerIndex(target->mUnit));
}

int64_t VHCPAttackSubGroupUnit::GetTargetWeight(VHCPASTargetUnit* target)
{
    if (target == nullptr || target->mUnit == nullptr || mUnit == nullptr ||
        target->mUnit->mUnitClass == nullptr)
        return 0;
    VHComplexUnit* const other = target->mUnit;
    const float range = VHUUGetRange(mUnit);
    const size_t row = range <= 2.0f ? 0 : RangedRow(range, VHUUGetClassLineOfSight(mUnit));
    const double toHit = GetToHit(target);
    long x = 0;
    long y = 0;
    const long distance = std::max(1L, mUnit->GetNearestFootprintTile(other, &x, &y));
    int64_t weight = 5;
    if (IsAttackOn(other->mCurrentGoal, mUnit))
        weight = TargetingValue(row, kAttackerBonus) + 5;
    if (static_cast<double>(distance) <= static_cast<double>(range) * range)
        weight += TargetingValue(row, kInRangeBonus);
    if (VHUUGetAttack(mUnit) < VHUUGetAttack(other))
        weight += TargetingValue(row, kStrongerTargetBonus);
    const float theirSpeed = VHUUGetMaxVelocity(other);
    if (VHUUGetMaxVelocity(mUnit) < theirSpeed)
        weight += TargetingValue(row, kFasterTargetBonus);
    if (theirSpeed == 0.0f)
        weight += TargetingValue(row, kImmobileTargetBonus);
    if (!other->mUnitClass->IsLandBuilding())
        weight += TargetingValue(row, kProximityWeight) / distance;
    return static_cast<int64_t>(static_cast<double>(weight) +
                                toHit * static_cast<double>(TargetingValue(row, kToHitWeight)));
}

float VHCPAttackSubGroupUnit::GetCounterFactor(const VHCPASTargetUnit* target) const
{
    if (target == nullptr || target->mUnit == nullptr || mUnit == nullptr ||
        mUnit->mUnitClass == nullptr || target->mUnit->mUnitClass == nullptr)
        return 0.5f;
    const VHUnitClass* const own = mUnit->mUnitClass;
    const VHUnitClass* const theirs = target->mUnit->mUnitClass;
    if (own->IsCounteredBy(static_cast<long>(theirs->mUnitType)))
        return 0.0f;
    return theirs->IsCounteredBy(static_cast<long>(own->mUnitType)) ? 1.0f : 0.5f;
}

float VHCPAttackSubGroupUnit::GetTargetDamage(const VHCPASTargetUnit* target) const
{
    if (target == nullptr || target->mUnit == nullptr)
        return 0.0f;
    const int64_t most = target->mUnit->GetMaxHitPoints();
    if (most <= 0)
        return 0.0f;
    const float health =
        static_cast<float>(target->mUnit->GetHitPoints()) / static_cast<float>(most);
    return 1.0f - std::min(health, 1.0f);
}

float VHCPAttackSubGroupUnit::GetImportanceRatio(const VHCPASTargetUnit* target) const
{
    if (target == nullptr || target->mUnit == nullptr || mUnit == nullptr ||
        mUnit->mUnitClass == nullptr || target->mUnit->mUnitClass == nullptr)
        return 0.0f;
    const int64_t own = mUnit->mUnitClass->mInfluence;
    const int64_t theirs = target->mUnit->mUnitClass->mInfluence;
    return own > 0 && theirs > 0 ? static_cast<float>(theirs) / static_cast<float>(own) : 0.0f;
}

float VHCPAttackSubGroupUnit::ScoreTargetBase(VHCPASTargetUnit* target)
{
    if (target == nullptr || target->mUnit == nullptr || mUnit == nullptr ||
        mUnit->mUnitClass == nullptr || target->mUnit->mUnitClass == nullptr)
        return 0.0f;
    const double toHit = GetToHit(target);
    if (toHit <= 0.0)
        return 0.0f;
    VHComplexUnit* const other = target->mUnit;
    VHUnitClass* const own = mUnit->mUnitClass;
    VHUnitClass* const theirs = other->mUnitClass;
    double s = 9.0 * toHit;
    const double weight = static_cast<double>(GetTargetWeight(target));
    const float range = VHUUGetRange(mUnit);
    size_t row = 0;
    double normal = 256.0;
    if (!own->mIsMelee) {
        row = RangedRow(range, VHUUGetClassLineOfSight(mUnit));
        normal = row == 1 ? 400.0 : 576.0;
    }
    // A table without a most value would divide by zero and make every score NaN.
    const double most = static_cast<double>(std::max<int64_t>(TargetingValue(row, kMaxValue), 1));
    s += std::min(weight / (most * 3.0) * 20.0, 20.0);
    const double r = SquaredPositionDistance(mUnit, other);
    s += (1.0 - std::min(r / normal, 1.0)) * 20.0;
    s += std::min(static_cast<double>(GetImportanceRatio(target)) * 0.5, 1.0) * 8.0;
    s += static_cast<double>(GetTargetDamage(target)) * 8.0;
    const double ownAttack = VHUUGetAttack(mUnit);
    const double theirAttack = VHUUGetAttack(other);
    if (ownAttack != 0.0 && theirAttack != 0.0)
        s += std::clamp(theirAttack / ownAttack, 0.01, 1.5) * 9.0;
    const double counter = GetCounterFactor(target);
    s = counter * 12.0 + s + counter * 9.0 +
        std::min(static_cast<double>(other->mKillCount) * static_cast<double>(1.0f / 12.0f), 1.0);
    if (VHCPASGAreaEffectOf(other) > 1.0f)
        s += 5.0;
    if (VHCPASGAreaEffectOf(mUnit) > 1.0f)
        s += 10.0;
    if (own->mAIKind == kSiegeKind && IsSpecialType(theirs))
        s += 40.0;
    s += 5.0 * static_cast<double>(other->mCargo.size());
    if (theirs->mAIKind == kBoatKind)
        s += 8.0;
    const VHPlayer* const taskPlayer = mSubGroup != nullptr ? mSubGroup->mTask.mPlayer : nullptr;
    if (taskPlayer != nullptr &&
        (other->mPlayer == taskPlayer || Allied(other->mPlayer, taskPlayer)))
        s += 10.0;
    if (IsStandingBuilding(theirs) && !theirs->IsCounteredBy(static_cast<long>(own->mUnitType)))
        s *= s >= 0.0 ? 0.4 : (theirs->mInSet9 ? 2.1 : 1.4);
    const bool inRange = r <= static_cast<double>(range) * range;
    if (inRange) {
        if (own->mIsMelee)
            s *= 1.1;
        else if (s > 0.0 || (own->mPathFlags & kVHPathWater) != 0)
            s *= own->mAIKind == kQuickKind ? 6.75 : 1.4;
    }
    // A wonder as the task: other wonders first, then the task player's side.
    const VHCPAGTask* const task = mSubGroup != nullptr ? &mSubGroup->mTask : nullptr;
    if (task != nullptr && task->mIsValid && HasWonderNode(task->mUnit)) {
        if (HasWonderNode(other))
            s = std::fabs(3.0 * s);
        if (other->mPlayer != taskPlayer && !Allied(other->mPlayer, taskPlayer))
            s *= s > 0.0 ? 0.25 : 1.25;
        else
            s *= s > 0.0 ? 5.0 : 0.1;
    }
    if (s != 0.0 && other->mAttackGoalCount > 0) {
        double m = 0.068 * static_cast<double>(other->mAttackGoalCount);
        if ((own->mAIKind == kSiegeKind || own->mAIKind == kQuickKind) && inRange)
            m *= 0.5;
        m = std::min(m, 0.98);
        s *= s > 0.0 ? 1.0 - m : 1.0 + m;
    }
    return static_cast<float>(s);
}

bool VHCPAttackSubGroupUnit::IsTargetValid() const
{
    if (mTargetUnit == nullptr)
        return true;
    if (mTargetUnit->GetHitPoints() <= 0 || mUnit == nullptr ||
        mTargetUnit->mPlayer == mUnit->mPlayer || Allied(mTargetUnit->mPlayer, mUnit->mPlayer) ||
        !VHCPASGIsPlaced(mTargetUnit))
        return false;
    return IsAttacking(mTargetUnit);
}

bool VHCPAttackSubGroupUnit::IsAttacking(const VHComplexUnit* target) const
{
    return mUnit != nullptr && target != nullptr && IsAttackOn(GoalOf(mUnit), target);
}

bool VHCPAttackSubGroupUnit::HasPathToTarget(VHComplexUnit* target, U2DPoint<long>& exit)
{
    return VHHasPathToTarget(mUnit, target, &exit, true, -1);
}

bool VHCPAttackSubGroupUnit::IsLineToTargetBlocked(VHComplexUnit* target, VHUnit*& blocker)
{
    blocker = nullptr;
    long x = 0;
    long y = 0;
    return VHIsLineToUnitBlocked(mUnit, target, &blocker, &x, &y);
}

VHCPASTargetUnit* VHCPAttackSubGroupUnit::ChooseTarget(bool quick, U2DPoint<long>& point)
{
    mTargetChoice = -1;
    point = U2DPoint<long>();
    if (mTargetUnit != nullptr && !IsTargetValid()) {
        ReleaseTarget();
        mRetargetTime = 0;
    }
    if (mUnit == nullptr || mUnit->mUnitClass == nullptr || mSubGroup == nullptr)
        return nullptr;
    VHUnitClass* const own = mUnit->mUnitClass;
    const double range = VHUUGetRange(mUnit);
    const double rangeSquared = range * range;
    const double minRange = own->mMinRange;
    const bool direct = !own->mIsMelee && range <= VHUUGetLineOfSight(mUnit);
    const bool overWalls = own->mShootsHigh || VHUUCanFireOverWalls(mUnit);
    VHCPAttackCommander* const commander =
        mSubGroup->mAttackGroup != nullptr ? mSubGroup->mAttackGroup->mCommander : nullptr;
    VHAIContinentManager* const continents = gContinentManager;
    std::vector<uint16_t> blocked;
    std::vector<const VHUnit*> lineBlockers;
    const auto isBlocked = [&blocked](uint16_t id) {
        return id != 0 && std::find(blocked.begin(), blocked.end(), id) != blocked.end();
    };

    // The candidates by descending score; an equal score goes behind those already there.
    struct Candidate
    {
        float mScore;
        VHCPASTargetUnit* mRecord;
    };
    std::vector<Candidate> list;
    list.reserve(mSubGroup->mTargets.size());
    VHCPASTargetUnit* current = nullptr;
    float currentScore = 0.0f;
    for (size_t k = mSubGroup->mTargets.size(); k-- > 0;) {
        VHCPASTargetUnit* const record = mSubGroup->mTargets[k];
        if (record == nullptr || record->mUnit == nullptr ||
            mUnit->IsTargetIgnored(record->mUnit, true))
            continue;
        const float score = ScoreTarget(record);
        if (score == 0.0f)
            continue;
        const auto at = std::upper_bound(
            list.begin(), list.end(), score,
            [](float value, const Candidate& entry) { return value > entry.mScore; });
        list.insert(at, Candidate{score, record});
        if (record->mUnit == mTargetUnit) {
            current = record;
            currentScore = score;
        }
        if (quick)
            break;
    }

    const auto drop = [&](VHCPASTargetUnit* record) {
        mUnit->IgnoreTarget(record->mUnit);
        if (record == current)
            current = nullptr;
        list.erase(std::find_if(list.begin(), list.end(), [record](const Candidate& entry) {
            return entry.mRecord == record;
        }));
    };
    const uint16_t ownSector = continents != nullptr ? continents->GetPathSubSectorID(mUnit) : 0;
    while (!list.empty()) {
        const Candidate best = list.front();
        VHUnitClass* const bestClass = best.mRecord->mUnit->mUnitClass;
        VHUnitClass* const currentClass = current != nullptr ? current->mUnit->mUnitClass : nullptr;
        VHCPASTargetUnit* choice = best.mRecord;
        if (!IsHarmlessBuilding(bestClass)) {
            if (current != nullptr && !IsHarmlessBuilding(currentClass) &&
                best.mScore < currentScore + kRetargetMargin)
                choice = current;
        } else if (current == nullptr || !IsHarmlessBuilding(currentClass)) {
            const auto armed = std::find_if(list.begin(), list.end(), [](const Candidate& entry) {
                return !IsHarmlessBuilding(entry.mRecord->mUnit->mUnitClass);
            });
            if (armed != list.end())
                choice = armed->mRecord;
        } else if (!(!bestClass->mInSet9 && currentClass->mInSet9 &&
                     best.mScore >= currentScore + kRetargetMargin)) {
            choice = current;
        }
        if (choice == current) {
            mTargetChoice = 1;
            return choice;
        }
        VHComplexUnit* const target = choice->mUnit;
        const uint16_t targetSector =
            continents != nullptr ? continents->GetPathSubSectorID(target) : 0;
        if (isBlocked(targetSector)) {
            drop(choice);
            continue;
        }
        // The line of fire: too near, or a still target a direct shooter would have to close on,
        // or a line that another unit blocks.
        const double r = SquaredPositionDistance(mUnit, target);
        if (r < 2.0 * rangeSquared) {
            const bool wasBlocker =
                std::find(lineBlockers.begin(), lineBlockers.end(), target) != lineBlockers.end();
            if ((direct && VHUUGetMaxVelocity(target) == 0.0f && r >= rangeSquared) ||
                r < minRange * minRange) {
                if (!wasBlocker) {
                    drop(choice);
                    continue;
                }
            } else if (!overWalls) {
                VHUnit* blocker = nullptr;
                if (IsLineToTargetBlocked(target, blocker) && blocker != nullptr &&
                    blocker != target) {
                    lineBlockers.push_back(blocker);
                    drop(choice);
                    continue;
                }
            }
        }
        // The route: each check lengthens every member's retarget delay.
        if (commander != nullptr)
            ++commander->mGoalsThisUpdate;
        U2DPoint<long> exit;
        if (!HasPathToTarget(target, exit)) {
            if (targetSector != 0)
                blocked.push_back(targetSector);
            drop(choice);
            continue;
        }
        if (target->mUnitClass->mInSet9 && !VHIsAttackReachable(mUnit, target, nullptr)) {
            drop(choice);
            continue;
        }
        // Without a map analysis there are no sub-sectors to tell a blocked approach.
        if (continents == nullptr) {
            mTargetChoice = 1;
            return choice;
        }
        VHAIPathSubSector* const targetSub = continents->GetPathSubSectorAt(target);
        if (targetSub == nullptr) {
            drop(choice);
            continue;
        }
        if (targetSub->mID == ownSector || (exit.mX == 0 && exit.mY == 0)) {
            mTargetChoice = 1;
            return choice;
        }
        VHAIPathSubSector* const exitSub = continents->GetPathSubSectorAt(exit);
        if (exitSub == nullptr || exitSub == targetSub ||
            (targetSub->mKind >= 12 && targetSub->mKind <= 14 && exitSub->HasNeighbor(targetSub) &&
             exitSub->AreLinksBlocked(targetSub, mSubGroup->mMoveMask))) {
            mTargetChoice = 1;
            return choice;
        }
        const double ex = static_cast<double>(exit.mX - static_cast<long>(target->mTileX));
        const double ey = static_cast<double>(exit.mY - static_cast<long>(target->mTileY));
        if (!own->mIsMelee && ex * ex + ey * ey <= 2.0 * rangeSquared) {
            VHUnit* blocker = nullptr;
            long bx = 0;
            long by = 0;
            if (overWalls ||
                !VHIsLineBlocked(exit.mX, exit.mY, static_cast<long>(target->mTileX),
                                 static_cast<long>(target->mTileY), &blocker, &bx, &by)) {
                point = exit;
                mTargetChoice = 1;
                return choice;
            }
            if (blocker != nullptr && blocker != target && targetSector != 0)
                blocked.push_back(targetSector);
        }
        drop(choice);
    }
    return nullptr;
}
