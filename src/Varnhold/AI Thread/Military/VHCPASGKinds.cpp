/*
 * Runs the simplest attack subgroup: it waits for its units, gathers them, moves to the task and
 * fights what it finds on the way. Update drives the states and takes over finished routes, while
 * CollectTargets supplies the target list that decides between moving and fighting. Without units
 * and without an open request the subgroup gives up.
 */
#include "VHCPASGKinds.h"

#include "VHCPASGFilters.h"
#include "VHCPASGTargets.h"
#include "VHCPAttackSubGroupUnit.h"
#include "VHComplexUnit.h"
#include "VHPathManager.h"
#include "VHPlayer.h"

void VHCPASGLeastKind::CollectTargets(const U2DRectangle<long>& rectangle, bool anyEnemy)
{
    VHPlayer* const owner = mPlayer;
    VHPlayer* const taskPlayer = mTask.mPlayer;
    std::vector<VHUnit*> units;
    VHCollectASGTargets(
        rectangle, units,
        [owner, taskPlayer, anyEnemy](const VHUnit* unit) {
            const VHPlayer* const player = unit->mPlayer;
            // Player number 0 is refused even when it is the task's player.
            if (player == nullptr || player == owner || player->mPlayerNumber == 0 ||
                unit->GetHitPoints() <= 0)
                return false;
            // Without anyEnemy the task's player is enough, and no enemy test is made.
            if (!anyEnemy)
                return player == taskPlayer;
            return owner != nullptr && owner->IsEnemyOf(player);
        },
        true);
    for (VHUnit* const unit : units) {
        // Only complex units can become targets, so other finds are dropped here.
        if (VHComplexUnit* const complex = dynamic_cast<VHComplexUnit*>(unit))
            mTargets.push_back(NewTarget(complex));
    }
}

void VHCPASGLeastKind::RequestPath(const U2DPoint<long>& from, const U2DPoint<long>& to)
{
    CancelPath();
    mPathRequest = NewPathRequest(from, to, 0, nullptr);
    // A route the path service finished at once is taken now; a later one at an update.
    if (mPathRequest != nullptr && mPathRequest->mDone)
        ApplyPathResult();
}

void VHCPASGLeastKind::StepWaitForUnits(unsigned long now)
{
    // Tested first, so giving up wins when both conditions hold.
    if (TestCondition(1021, now))
        SetState(kVHCPASGGiveUp, now);
    else if (TestCondition(1000, now))
        SetState(kVHCPASGGather, now);
}

void VHCPASGLeastKind::Update(unsigned long now)
{
    VHCPAttackSubGroup::Update(now);
    if (mPathRequest != nullptr && mPathRequest->mDone)
        ApplyPathResult();
    // An open request keeps an empty subgroup alive, since units may still arrive. The state test
    // stops it from entering the give-up state again at each update.
    if (mUnits.empty() && mRequest == nullptr && mState != kVHCPASGGiveUp) {
        SetState(kVHCPASGGiveUp, now);
        return;
    }
    switch (mState) {
    case kVHCPASGChoose:
        SetState(mUnits.empty() ? kVHCPASGWaitForUnits : kVHCPASGMoveToTask, now);
        break;
    case kVHCPASGWaitForUnits:
        if (IsRequestFilled())
            SetState(kVHCPASGGather, now);
        break;
    case kVHCPASGGather:
        if (HasGathered())
            SetState(kVHCPASGMoveToTask, now);
        break;
    case kVHCPASGMoveToTask:
    case kVHCPASGFight:
        // The scan comes before the target test, so an enemy found now is fought in this same
        // update.
        if (now >= mNextScanTime)
            ScanTargets(true);
        if (!mTargets.empty()) {
            if (mState != kVHCPASGFight)
                SetState(kVHCPASGFight, now);
            UpdateUnits(now);
        } else if (mState == kVHCPASGFight) {
            // With the last target gone only the state changes; arrival is checked from the next
            // update on.
            SetState(kVHCPASGMoveToTask, now);
        } else {
            CheckTaskArrival(now);
        }
        break;
    default: break;
    }
}

