// The subgroup unit's least form: it holds its unit and target, keeps the target while it lives
// and otherwise attacks the first of its subgroup's targets that it can hurt.
#include "VHCPAttackSubGroupUnit.h"

#include "FSFile.h"
#include "VHCPASTargetUnit.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPPersonnel.h"
#include "VHComplexUnit.h"
#include "VHCPASGDomain.h"
#include "VHRecordStream.h"
#include "VHSimulationHost.h"
#include "VHUnitClass.h"

namespace {

constexpr unsigned long kUpdateInterval = 1000;
constexpr uint32_t kNone = 0xFFFFFFFFu;

void Hold(VHComplexUnit* unit)
{
    if (unit != nullptr)
        unit->Reference();
}

void Drop(VHComplexUnit*& unit)
{
    if (unit != nullptr)
        unit->Release();
    unit = nullptr;
}

} // namespace

bool VHCPAttackSubGroupUnitPrejudice::Matches(const VHUnitClass* unitClass) const
{
    if (unitClass == nullptr)
        return false;
    if (mAIKind != 0)
        return unitClass->mAIKind == mAIKind;
    if (mFamily != 0)
        return unitClass->mFamily == mFamily;
    return unitClass->mUnitType == mUnitType;
}

VHCPAttackSubGroupUnit::VHCPAttackSubGroupUnit(VHComplexUnit* unit, VHCPAttackSubGroup* subGroup)
    : VHCPAttackSubGroupUnit(subGroup)
{
    Hold(unit);
    mUnit = unit;
}

VHCPAttackSubGroupUnit::VHCPAttackSubGroupUnit(VHCPAttackSubGroup* subGroup) : mSubGroup(subGroup)
{
    if (mSubGroup != nullptr)
        mSubGroup->Reference();
}

VHCPAttackSubGroupUnit::~VHCPAttackSubGroupUnit()
{
    Drop(mTargetUnit);
    Drop(mUnit);
    if (mSubGroup != nullptr)
        mSubGroup->Dereference();
}

bool VHCPAttackSubGroupUnit::IsDone() const
{
    return mUnit == nullptr || mUnit->GetHitPoints() <= 0;
}

void VHCPAttackSubGroupUnit::SetTarget(VHComplexUnit* unit)
{
    if (unit != mTargetUnit) {
        Hold(unit);
        Drop(mTargetUnit);
        mTargetUnit = unit;
    }
    mRetargetTime = 0;
}

void VHCPAttackSubGroupUnit::ReleaseTarget()
{
    Drop(mTargetUnit);
    mTarget = nullptr;
}

void VHCPAttackSubGroupUnit::ReleaseUnit()
{
    Drop(mUnit);
}

void VHCPAttackSubGroupUnit::SpreadContagion() {}
float VHCPAttackSubGroupUnit::ScoreTarget(VHCPASTargetUnit*)
{
    return 0.0f;
}
VHComplexUnit* VHCPAttackSubGroupUnit::PickContagionTarget()
{
    return nullptr;
}

VHCPASTargetUnit* VHCPAttackSubGroupUnit::ChooseTarget(bool, U2DPoint<long>& point)
{
    point = U2DPoint<long>();
    if (mSubGroup == nullptr)
        return nullptr;
    for (VHCPASTargetUnit* const record : mSubGroup->mTargets) {
        if (record->mUnit != nullptr && record->mUnit->GetHitPoints() > 0 && CanAttack(record)) {
            point = U2DPoint<long>(static_cast<long>(record->mUnit->mTileX),
                                   static_cast<long>(record->mUnit->mTileY));
            return record;
        }
    }
    return nullptr;
}

bool VHCPAttackSubGroupUnit::Retarget()
{
    U2DPoint<long> point;
    VHCPASTargetUnit* const record = ChooseTarget(false, point);
    mTarget = record;
    if (record != nullptr && record->mUnit != mTargetUnit && mSubGroup != nullptr)
        mSubGroup->AttackWith(this, record->mUnit, U2DPoint<long>());
    return mTargetUnit != nullptr;
}

void VHCPAttackSubGroupUnit::Virtual18() {}
void VHCPAttackSubGroupUnit::Flee() {}
void VHCPAttackSubGroupUnit::RandomizePersonality()
{
    for (float& value : mPersonality)
        value = VHSimulation().GetRandom(0.0f, 1.0f);
}
float VHCPAttackSubGroupUnit::GetTargetWeight(VHCPASTargetUnit*)
{
    return 0.0f;
}

void VHCPAttackSubGroupUnit::SetState(int64_t state, unsigned long)
{
    mState = state;
    if (state == 0)
        ReleaseTarget();
}

bool VHCPAttackSubGroupUnit::CanAttack(const VHCPASTargetUnit* target) const
{
    if (target == nullptr || target->mUnit == nullptr || mUnit == nullptr)
        return false;
    VHUnitClass* const targetClass = target->mUnit->mUnitClass;
    const VHUnitClass* const ownClass = mUnit->mUnitClass;
    if (targetClass == nullptr || ownClass == nullptr || !targetClass->CanBeAttacked())
        return false;
    return VHCPASGToHit(targetClass->mFamily, ownClass->mAmmoType) != 0.0f;
}

bool VHCPAttackSubGroupUnit::IsInDanger() const
{
    return mUnit != nullptr && mUnit->GetHitPoints() * 4 < mUnit->GetMaxHitPoints() &&
           mUnit->mLastAttacker != nullptr;
}

void VHCPAttackSubGroupUnit::ApplyPrejudices(VHCPASTargetUnit*) {}
bool VHCPAttackSubGroupUnit::MoveTo(const U2DPoint<long>&)
{
    return false;
}
void VHCPAttackSubGroupUnit::Virtual48() {}
bool VHCPAttackSubGroupUnit::IsContagionTargetLost() const
{
    return true;
}

bool VHCPAttackSubGroupUnit::CheckCondition(int64_t condition, unsigned long now)
{
    switch (condition) {
    case 0: return true;
    case 1: return mTargetUnit != nullptr && mTargetUnit->GetHitPoints() > 0;
    case 2:
        return mTarget != nullptr && mTarget->mUnit != nullptr &&
               mTarget->mUnit->GetHitPoints() > 0;
    case 3: return mSubGroup != nullptr && mSubGroup->GetNumTargets() > 0;
    case 5: return now >= mRetargetTime;
    case 6: return IsInDanger();
    default: return false;
    }
}

bool VHCPAttackSubGroupUnit::IsFarFromEscort() const
{
    return false;
}
bool VHCPAttackSubGroupUnit::IsTargetValid(const VHCPASTargetUnit* target) const
{
    return target != nullptr && target->mUnit != nullptr && target->mUnit->GetHitPoints() > 0;
}
void VHCPAttackSubGroupUnit::Virtual5C() {}
float VHCPAttackSubGroupUnit::GetCounterFactor(const VHCPASTargetUnit*) const
{
    return 1.0f;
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
    return health >= 1.0f ? 0.0f : 1.0f - health;
}

float VHCPAttackSubGroupUnit::GetImportanceRatio() const
{
    return 0.0f;
}

void VHCPAttackSubGroupUnit::Update(unsigned long now)
{
    if (!CheckCondition(1, now) && mState != 0)
        ReleaseTarget();
    if (mTargetUnit == nullptr)
        Retarget();
    mNextUpdateTime = now + kUpdateInterval;
}

bool VHCPAttackSubGroupUnit::IsExposedToCalamity() const
{
    return false;
}
bool VHCPAttackSubGroupUnit::ShouldRetreat() const
{
    return false;
}
void VHCPAttackSubGroupUnit::Retreat()
{
    Flee();
}

ESResult VHCPAttackSubGroupUnit::Save(unsigned long, unsigned long, FSFile& file) const
{
    VHRecordWriter out(file);
    out.U32(mUnit != nullptr ? static_cast<uint32_t>(mUnit->mUnitID) : kNone);
    out.I32(mState);
    out.U32(mValue);
    out.Float(mPriority);
    out.Bool(mIsImportant);
    out.Bool(mNewOrders);
    out.Bool(mOutOfFight);
    out.I32(mOutcome);
    for (const float value : mPersonality)
        out.Float(value);
    out.U32(mNextUpdateTime);
    out.U32(mRetargetTime);
    out.U32(mTargetUnit != nullptr ? static_cast<uint32_t>(mTargetUnit->mUnitID) : kNone);
    return out.Result();
}

ESResult VHCPAttackSubGroupUnit::Load(unsigned long, unsigned long, FSFile& file)
{
    VHRecordReader in(file);
    mSavedUnit = in.U32();
    mState = in.I32();
    mValue = in.U32();
    mPriority = in.Float();
    mIsImportant = in.Bool();
    mNewOrders = in.Bool();
    mOutOfFight = in.Bool();
    mOutcome = in.I32();
    for (float& value : mPersonality)
        value = in.Float();
    mNextUpdateTime = in.U32();
    mRetargetTime = in.U32();
    mSavedTarget = in.U32();
    return in.Result();
}

long VHCPAttackSubGroupUnit::Restore(unsigned long, unsigned long)
{
    Drop(mUnit);
    Drop(mTargetUnit);
    if (mSavedUnit != kNone)
        mUnit = VHCPComplexUnitByID(mSavedUnit);
    Hold(mUnit);
    if (mSavedTarget != kNone)
        mTargetUnit = VHCPComplexUnitByID(mSavedTarget);
    Hold(mTargetUnit);
    mSavedUnit = kNone;
    mSavedTarget = kNone;
    return 0;
}
