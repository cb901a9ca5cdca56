// The helicopter subgroup's routes, targets, splits and guard shares.
#include "VHCPASGHelicopter.h"

#include <algorithm>

#include "VHAIGraphRouteModifiers.h"
#include "VHCPASGFilters.h"
#include "VHCPASGPrimaryTargets.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHPathManager.h"
#include "VHPlayer.h"

void VHCPASGHelicopter::AttackWith(VHCPAttackSubGroupUnit* member, VHComplexUnit* unit,
                                   const U2DPoint<long>& point)
{
    // Names the base class outright to step over the override in VHCPASGLand.
    VHCPAttackSubGroup::AttackWith(member, unit, point);
}

void VHCPASGHelicopter::GetPathCosts(const U2DPoint<long>&, const U2DPoint<long>&,
                                     VHCPASGWeights& weights)
{
    std::fill(weights.mWeights, weights.mWeights + kVHCPASGWeightCount, 0.0f);
}

void VHCPASGHelicopter::PickSplitUnits(std::vector<VHComplexUnit*>& units)
{
    VHCPAttackSubGroup::PickSplitUnits(units);
    // Keeps the subgroup from being emptied by its own split: a pick of 5 out of 5 members becomes
    // 4.
    if (!units.empty() && units.size() == mUnits.size())
        units.pop_back();
}

float VHCPASGHelicopter::GetGuardHighGroundPercentage() const
{
    if (mComputerPlayer == nullptr)
        return 0.0f;
    // A tuning share of 0.5 becomes about 0.575.
    return static_cast<float>(
        static_cast<double>(mComputerPlayer->mTuning.mGuardHighGroundPercentage) *
        static_cast<double>(kVHCPHelicopterHighGroundFactor));
}

bool VHCPASGHelicopter::TakeRequestedUnits()
{
    const bool result = VHCPAttackSubGroup::TakeRequestedUnits();
    // Runs whatever the base call returned, so the unit data is renewed even when nothing was
    // taken.
    RefreshUnits();
    return result;
}

void VHCPASGHelicopter::CollectTargets(const U2DRectangle<long>& rectangle, bool anyEnemy)
{
    VHCPASGCollectPrimaryTargets(*this, rectangle, VHCPAHelicopterTargetFilter(this, anyEnemy));
}

void VHCPASGHelicopter::RequestPath(const U2DPoint<long>& from, const U2DPoint<long>& to)
{
    VHCPASGWeights weights;
    GetPathCosts(from, to, weights);
    // The old route and request are dropped before the service is tested, so a call that cannot
    // ask for a new path leaves none behind.
    mPath.clear();
    CancelPath();
    if (gPathManager == nullptr || mPlayer == nullptr)
        return;
    auto* const planner = new VHAIGPGModifierHelicopterAttackSubGroupRoutePlanner(this, weights);
    mPathRequest = gPathManager->RequestPath(static_cast<uint64_t>(mPlayer->mPlayerNumber), from,
                                             to, mMoveMask, 2, -1, planner, false);
    // Counted on the commander whatever RequestPath returned.
    if (mAttackGroup != nullptr && mAttackGroup->mCommander != nullptr)
        ++mAttackGroup->mCommander->mGoalsThisUpdate;
    // Gives up this method's own reference, so the planner must not be used after this line.
    planner->Dereference();
}
