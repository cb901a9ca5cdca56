// What a unit does with the step's list of unit swaps: its goals, its cargo, its linked part and
// its build targets come to refer to the units that replace the old ones. The player hands the
// list to each of its complex units before the swaps are carried out, so the old units are still
// valid here.
#include <algorithm>

#include "VHComplexUnit.h"
#include "VHSimulationHost.h"
#include "VHUnitGoal.h"
#include "VHUnitHelpers.h"
#include "VHWorld.h"

void VHComplexUnit::ReplaceUnits(const std::vector<VHPUnitSwap>& swaps)
{
    if (swaps.empty())
        return;
    // Goals. A goal may drop goals of its unit while it is offered a swap; the goal that moves up
    // into its place is not offered the rest of the list.
    for (VHUnitVectorItem& queue : mGoalQueues) {
        for (size_t j = 0; j < queue.mGoals.size(); ++j) {
            VHUnitGoal* const goal = queue.mGoals[j];
            for (const VHPUnitSwap& swap : swaps) {
                goal->ReplaceUnit(swap.mOldUnit, swap.mNewUnit, this);
                if (queue.mGoals.size() <= j || queue.mGoals[j] != goal)
                    break;
            }
        }
    }
    // Cargo and linked part.
    if (!mCargo.empty() || mTransport != nullptr) {
        for (const VHPUnitSwap& swap : swaps)
            ReplaceUnit(swap.mOldUnit, swap.mNewUnit);
    }
    // Build targets: the valid ones stay in order, each as its replacement when it is swapped.
    // Their references are kept until the list holds the new entries, so that no target is freed
    // on the way.
    std::vector<VHUnit*> kept;
    while (!mBuildTargets.empty()) {
        VHUnit* const target = mBuildTargets.front();
        mBuildTargets.pop_front();
        if (target->mIsValid)
            kept.push_back(target);
        else
            target->Release();
    }
    for (VHUnit* const target : kept) {
        VHUnit* replacement = target;
        for (const VHPUnitSwap& swap : swaps) {
            if (static_cast<VHUnit*>(swap.mOldUnit) == target && swap.mNewUnit != nullptr) {
                replacement = swap.mNewUnit;
                break;
            }
        }
        AddBuildTarget(replacement);
    }
    for (VHUnit* const target : kept)
        target->Release();
}

void VHComplexUnit::ReplaceUnit(VHComplexUnit* oldUnit, VHComplexUnit* newUnit)
{
    if (oldUnit == nullptr || newUnit == nullptr)
        return;
    // Only the entry nearest the end is replaced; the room and garrison counts stay as they are.
    const auto found = std::find(mCargo.rbegin(), mCargo.rend(), oldUnit);
    if (found != mCargo.rend()) {
        newUnit->Reference();
        *found = newUnit;
        oldUnit->Release();
        if (newUnit->mTransport != this)
            VHSetCounted(newUnit->mTransport, this);
    }
    if (mLinkedPart == oldUnit) {
        LinkPart(newUnit);
        if (gWorld != nullptr)
            gWorld->DeactivateUnit(this);
    }
}
