#include "VHUGAttackUnit.h"

#include "VHComplexUnit.h"
#include "VHUURanges.h"
#include "VHUnitClass.h"
#include "VHUnitHelpers.h"

namespace {

constexpr int64_t kNoTile = -10000;

} // namespace

VHUGAttackUnit::VHUGAttackUnit(VHComplexUnit* owner, VHUnit* target, bool playerInitiated,
                               bool kept)
    : VHUnitGoal(kVHGoalAttackUnit, playerInitiated), mOwner(owner), mTarget(nullptr),
      mTargetTileX(kNoTile), mTargetTileY(kNoTile), mKept(kept)
{
    VHUnit* aimed = target;
    VHComplexUnit* const complex = target != nullptr ? target->mComplexUnit : nullptr;
    if (complex != nullptr && owner != nullptr && complex->mNextPart != nullptr &&
        complex->mLinkedPart == nullptr && !owner->mUnitClass->IsPriest()) {
        VHComplexUnit* const part = VHGetAttackPart(owner, complex);
        if (part != nullptr)
            aimed = part;
    }
    SetTarget(aimed);
    if (target != nullptr)
        mActualDestination.SetXYZ(static_cast<float>(target->mTileX) + 0.5f,
                                  static_cast<float>(target->mTileY) + 0.5f, 0.0f);
}

VHUGAttackUnit::~VHUGAttackUnit()
{
    SetTarget(nullptr);
}

VHUnitGoal* VHUGAttackUnit::Clone()
{
    return new VHUGAttackUnit(mOwner, mTarget, mPlayerInitiated, mKept);
}

void VHUGAttackUnit::GetGoalLocation(GE3DPoint& point)
{
    point = mActualDestination;
}

long VHUGAttackUnit::GetMaxPathAttempts()
{
    return static_cast<long>(mPathAttempts) + 1;
}

long VHUGAttackUnit::GetStartAction()
{
    return kVHActionCheckRange;
}

void VHUGAttackUnit::SetOwner(VHComplexUnit* unit)
{
    mOwner = unit;
}

void VHUGAttackUnit::Start(VHComplexUnit* unit)
{
    unit->StartAction(kVHActionInitialAttackState);
    if (unit->mUnitClass != nullptr)
        unit->mUnitClass->ActionChanged(unit);
}

void VHUGAttackUnit::ReplaceUnit(VHComplexUnit* oldUnit, VHComplexUnit* newUnit, VHComplexUnit*)
{
    if (oldUnit == mOwner)
        mOwner = newUnit;
    else if (mTarget != nullptr && oldUnit == mTarget->mComplexUnit)
        SetTarget(newUnit);
}

bool VHUGAttackUnit::Suits(VHUnit* unit)
{
    return unit != nullptr && unit->mUnitClass != nullptr &&
           (unit->mUnitClass->mAttack > 0 || unit->mUnitClass->mProjectileClass != nullptr);
}

VHUnit* VHUGAttackUnit::GetTargetUnit() const
{
    return mTarget;
}

void VHUGAttackUnit::SetTarget(VHUnit* target)
{
    VHSetCounted(mTarget, target);
    UpdateTargetTile();
}

void VHUGAttackUnit::UpdateTargetTile()
{
    mTargetTileX = mTarget != nullptr ? mTarget->mTileX : kNoTile;
    mTargetTileY = mTarget != nullptr ? mTarget->mTileY : kNoTile;
}
