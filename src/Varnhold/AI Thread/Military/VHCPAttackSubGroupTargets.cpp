// The attack subgroup's target records: the shared pool, the scan and its schedule, the counts,
// the choice of what its members can attack, and the attack order.
#include "VHCPAttackSubGroup.h"

#include <algorithm>

#include "VHCPASGDomain.h"
#include "VHCPAttackSubGroupUnit.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHTechTreeNode.h"
#include "VHModOverridables.h"
#include "VHSimulationHost.h"
#include "VHUGAttackUnit.h"
#include "VHUGLocation.h"
#include "VHUnitClass.h"
#include "VHUnitSetManager.h"
#include "VHWorld.h"

// Shared by the whole class, so records of different subgroups come from the same pool. A record
// goes back through ReleaseTarget, which drops its unit reference first.
UMemoryPool<VHCPASTargetUnit> VHCPAttackSubGroup::sTargetPool;

namespace {

constexpr long kPrepareToMove = 8000;
constexpr long kConvertEnemyUnit = 2004;
constexpr long kInitialAttackState = 2016;
constexpr int64_t kMostScanMargin = 20;
constexpr uint8_t kGoalAttackUnit = 2;
constexpr long kWonderNodeKind = 4;

// The slot is read back through this type in AttackWith, so it has to match the signature of
// AttackWithBody and of any body that replaces it.
typedef void (*AttackWithFunction)(VHCPAttackSubGroup*, VHCPAttackSubGroupUnit*, VHComplexUnit*,
                                   const U2DPoint<long>&);

// Makes the member take the unit as its target, gives it an attack or conversion goal, then a move
// goal if a point is given. A null member or unit, or a member whose unit is gone or out of hit
// points, leaves everything as it was.
void AttackWithBody(VHCPAttackSubGroup* subGroup, VHCPAttackSubGroupUnit* member,
                    VHComplexUnit* unit, const U2DPoint<long>& point)
{
    if (member == nullptr || unit == nullptr || member->IsDone())
        return;
    VHComplexUnit* const target = VHCPAttackSubGroup::PlacedUnitOf(unit);
    member->SetTarget(target);
    const VHUnitClass* const ownClass = member->mUnit->mUnitClass;
    long action = kInitialAttackState;
    // A class with a nonzero conversion rate converts instead of attacking. Against a class marked
    // mIsGaiaPlaceable it gets neither goal, though SetTarget has already run.
    if (ownClass != nullptr && ownClass->mConversionRate != 0.0f) {
        if (target->mUnitClass != nullptr && target->mUnitClass->mIsGaiaPlaceable)
            return;
        action = kConvertEnemyUnit;
    }
    VHUnitGoal* const goal = new VHUGAttackUnit(member->mUnit, target, false, false);
    // A goal that GiveGoal turns down still belongs to this function, so it is deleted here; the
    // move goal below follows the same rule.
    if (!subGroup->GiveGoal(member->mUnit, goal, false, action))
        delete goal;
    // The point (0, 0) stands for no move; a point with one zero coordinate still counts. The half
    // added aims at the middle of the tile, so (12, 7) becomes (12.5, 7.5).
    if (point.mX != 0 || point.mY != 0) {
        VHUnitGoal* const move = new VHUGLocation(static_cast<float>(point.mX) + 0.5f,
                                                  static_cast<float>(point.mY) + 0.5f, 0.0f, false,
                                                  true, false, 0.0f, false, 0);
        if (!subGroup->GiveGoal(member->mUnit, move, true, kPrepareToMove))
            delete move;
    }
}

VHModOverridable* const sAttackWithSlot = gVHModOverridables.Add(
    "VHCPAttackSubGroup::AttackWith", kVHOverridableComputerPlayer, &AttackWithBody);

bool InSet(int64_t unitType, long set)
{
    return gUnitSetManager.Contains(static_cast<long>(unitType), set);
}

} // namespace

VHCPASTargetUnit::~VHCPASTargetUnit()
{
    Clear();
}

void VHCPASTargetUnit::Clear()
{
    if (mUnit != nullptr)
        mUnit->Release();
    mUnit = nullptr;
    mUnitID = 0;
}

void VHCPASTargetUnit::SetUnit(VHComplexUnit* unit)
{
    // The new unit is referenced before the old one is released. If both are the same unit,
    // releasing first could drop its last reference.
    if (unit != nullptr)
        unit->Reference();
    Clear();
    mUnit = unit;
    mUnitID = unit != nullptr ? unit->mUnitID : 0;
}

void VHCPASGUnitCounts::Clear()
{
    *this = VHCPASGUnitCounts();
}

// Each unit falls into the first group that fits, so the order of the tests matters: an air unit
// is not tested for the sea, category or set groups. Attack and calamity are added for every unit
// that has a class.
void VHCPASGUnitCounts::Add(const VHComplexUnit* unit)
{
    const VHUnitClass* const unitClass = unit != nullptr ? unit->mUnitClass : nullptr;
    if (unitClass == nullptr)
        return;
    if (VHCPASGIsAir(unitClass)) {
        ++mAirUnits;
        // Kind 33 raises both counters and kind 14 just the shared one, so two units of kind 14
        // and one of kind 33 give 3 and 1.
        if (unitClass->mAIKind == 14) {
            ++mAirKind14Or33;
        } else if (unitClass->mAIKind == 33) {
            ++mAirKind14Or33;
            ++mAirKind33;
        }
    } else if (VHCPASGIsSea(unitClass)) {
        ++mSeaUnits;
        if (unitClass->mFamily == 7)
            ++mFamily7Ships;
    } else if (unitClass->mCategory == 6 || unitClass->mCategory == 22) {
        ++mCitizens;
        ++mCitizensByCategory;
    } else if (unitClass->mCategory == 2) {
        ++mBuildings;
        const VHTechTreeNode* const node =
            VHCPTechnologyOf(static_cast<const VHPlayer*>(unit->mPlayer), unitClass);
        if (node != nullptr && node->GetKind() == kWonderNodeKind)
            ++mWonders;
    } else if (InSet(unitClass->mUnitType, 56)) {
        ++mSet56Units;
    } else if (InSet(unitClass->mUnitType, 113) || InSet(unitClass->mUnitType, 110)) {
        ++mCitizens;
    }
    mTotalAttack += VHCPASGAttackOf(unit);
    // The flag stays set until Clear, however many unaffected units are added afterwards.
    if (unit->mCalamityFlags != 0)
        mCalamity = 1;
}

// ---- The pool.

VHCPASTargetUnit* VHCPAttackSubGroup::NewTarget(VHComplexUnit* unit)
{
    VHCPASTargetUnit* const record = sTargetPool.New();
    record->SetUnit(unit);
    // Both marks are set here, so a reused record cannot carry over the results of an earlier
    // scan. CountTargetNeighbors and AssignTargets work on them later.
    record->mNeighbors = 0;
    record->mAttackable = 0;
    return record;
}

void VHCPAttackSubGroup::ReleaseTarget(VHCPASTargetUnit* record)
{
    if (record == nullptr)
        return;
    record->Clear();
    sTargetPool.Delete(record);
}

bool VHCPAttackSubGroup::SetAttackTargetPoolSize(unsigned long perChunk, unsigned long mostChunks)
{
    // Refused while any record is out, because members and lists hold plain pointers into the
    // pool.
    if (sTargetPool.GetObjectsOut() != 0)
        return false;
    return sTargetPool.SetSize(perChunk, mostChunks, 1);
}

void VHCPAttackSubGroup::ReleaseTargetPool()
{
    sTargetPool.Release();
}

// ---- The lists.

void VHCPAttackSubGroup::ClearTargets()
{
    for (VHCPASTargetUnit* const record : mTargets)
        ReleaseTarget(record);
    for (VHCPASTargetUnit* const record : mSecondaryTargets)
        ReleaseTarget(record);
    mTargets.clear();
    mSecondaryTargets.clear();
    // The members point at records without owning them, so these pointers must go once the records
    // are back in the pool. The unit each member holds in mTargetUnit has its own reference and
    // stays.
    for (VHCPAttackSubGroupUnit* const member : mUnits)
        member->mTarget = nullptr;
}

long VHCPAttackSubGroup::GetNumTargets() const
{
    return static_cast<long>(mTargets.size());
}

bool VHCPAttackSubGroup::HasNoTargets() const
{
    return GetNumTargets() == 0;
}

void VHCPAttackSubGroup::CountTargets()
{
    mTargetCounts.Clear();
    for (const VHCPASTargetUnit* const record : mTargets)
        mTargetCounts.Add(record->mUnit);
}

// Throws away the old records, collects new ones around the subgroup's bounds, sets the time of
// the next scan and removes the targets that no member can attack. Without a position nothing is
// collected, but the next scan is still scheduled.
void VHCPAttackSubGroup::ScanTargets(bool anyEnemy)
{
    const unsigned long now = VHSimulation().GetGameTime();
    const int64_t margin = mScanMargin;
    ClearTargets();
    size_t found = 0;
    U2DPoint<long> point;
    if (FindPosition(point, true, false)) {
        // The margin is capped at 20 tiles, so a margin of 25 searches 20 and a margin of 8
        // searches 8. The lower edges are also kept from going below zero.
        const int64_t k = std::min(margin, kMostScanMargin);
        const U2DRectangle<long> rectangle(
            static_cast<long>(mBoundsTop + k),
            static_cast<long>(std::max<int64_t>(mBoundsLeft - k, 0)),
            static_cast<long>(mBoundsRight + k),
            static_cast<long>(std::max<int64_t>(mBoundsBottom - k, 0)));
        CollectTargets(rectangle, anyEnemy);
        if (mHasAreaEffect != 0)
            CountTargetNeighbors();
        // Counted before AssignTargets runs, so the counts include targets that it then removes.
        CountTargets();
        found = mTargets.size() + mSecondaryTargets.size();
    }
    const unsigned long players =
        gWorld != nullptr ? static_cast<unsigned long>(gWorld->mNumPlayers) : 1;
    // A fighting subgroup may scan again at once. Otherwise the wait grows with the number of
    // players: with 4 players it is 2000 in the fight state and 6000 in the others.
    if (mState == kVHCPASGFighting)
        mNextScanTime = now;
    else
        mNextScanTime = now + players * (mState == kVHCPASGFight ? 500 : 1500);
    // Large scans are spaced out further, counting both lists. With 4 players outside the fight
    // states, 35 records give 6000 + 5000 = 11000. From 80 records on, 19000 is added, or 8000 if
    // at most 4 of them are main targets.
    if (found >= 30) {
        if (found < 40)
            mNextScanTime += 5000;
        else if (found < 80 || mTargets.size() <= 4)
            mNextScanTime += 8000;
        else
            mNextScanTime += 19000;
    }
    if (!mTargets.empty())
        AssignTargets();
}

bool VHCPAttackSubGroup::AssignTargets()
{
    bool any = false;
    // Walks from the back, so erasing entry i does not shift the entries still to be visited.
    for (size_t i = mTargets.size(); i-- > 0;) {
        VHCPASTargetUnit* const record = mTargets[i];
        record->mAttackable = 0;
        for (size_t j = mUnits.size(); j-- > 0;) {
            if (mUnits[j]->CanAttack(record)) {
                record->mAttackable = 1;
                break;
            }
        }
        if (record->mAttackable == 0) {
            // Members that point at the record are cleared before it returns to the pool, or they
            // would be left with a pointer to a freed record.
            for (VHCPAttackSubGroupUnit* const member : mUnits) {
                if (member->mTarget == record)
                    member->mTarget = nullptr;
            }
            mTargets.erase(mTargets.begin() + static_cast<long>(i));
            ReleaseTarget(record);
        } else {
            any = true;
        }
    }
    return any;
}

void VHCPAttackSubGroup::DropTargetOf(VHCPAttackSubGroupUnit* member)
{
    if (member != nullptr)
        member->ReleaseTarget();
}

VHCPAttackSubGroupUnit* VHCPAttackSubGroup::FindUnitTargetedBy(const VHComplexUnit* unit) const
{
    const VHUnitGoal* const goal = unit != nullptr ? unit->mActiveGoal : nullptr;
    // The goal's kind is checked before its target is read, so a unit that is moving or doing
    // something else counts as targeting nobody.
    if (goal == nullptr || goal->GetKind() != kGoalAttackUnit)
        return nullptr;
    const VHUnit* const target = goal->GetTargetUnit();
    for (size_t i = mUnits.size(); i-- > 0;) {
        if (mUnits[i]->mUnit != nullptr && mUnits[i]->mUnit == target)
            return mUnits[i];
    }
    return nullptr;
}

// The share of members in danger, from 0 to 1: 3 of 8 give 0.375. An empty subgroup gives 0 and
// avoids dividing by zero. The argument is not used.
double VHCPAttackSubGroup::GetDangerRatio(unsigned long) const
{
    if (mUnits.empty())
        return 0.0;
    size_t n = 0;
    for (const VHCPAttackSubGroupUnit* const member : mUnits)
        n += member->IsInDanger() ? 1 : 0;
    return static_cast<double>(n) / static_cast<double>(mUnits.size());
}

void VHCPAttackSubGroup::AttackWith(VHCPAttackSubGroupUnit* member, VHComplexUnit* unit,
                                    const U2DPoint<long>& point)
{
    // Calls whatever body the slot holds at the moment, so callers should come through here and
    // not call AttackWithBody directly.
    sAttackWithSlot->Get<AttackWithFunction>()(this, member, unit, point);
}
