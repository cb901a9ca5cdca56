/*
 * Owns a computer player's attack groups and is the way in for everything that concerns them.
 * Groups arrive from a strategy, from single units handed over, or from a saved game, and all live
 * in one deque whose order Update rotates. Ticks only leave groups spent or empty; DropSpentGroups
 * later takes them off the list and deletes them. Unit questions and removals are passed to the
 * groups in turn, mostly from the back, and the yes-or-no ones stop at the first group that
 * answers. After Load, Restore must run to finish the groups.
 */
#include "VHCPAttackCommander.h"

#include <algorithm>

#include "FSFile.h"
#include "VHAIContinentManager.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPCombatManager.h"
#include "VHCPCombatStrategy.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHRecordStream.h"
#include "VHSimulationHost.h"
#include "VHWorld.h"

namespace {

// Roles of the strategy's requirements.
constexpr int64_t kRoleCore = 2;
constexpr int64_t kRoleRest = 0;
constexpr int64_t kRoleTransport = 3;
constexpr int64_t kTransportStrategy = 3;

bool HasNoUnits(const VHPlayer* player)
{
    return player->GetNextComplexUnit(nullptr) == nullptr;
}

} // namespace

VHCPAttackCommander::~VHCPAttackCommander()
{
    DeleteGroups();
}

VHComputerPlayer* VHCPAttackCommander::GetPlayer() const
{
    return mCombatManager != nullptr ? mCombatManager->mPlayer : nullptr;
}

// Builds a minimal strategy for the kind: a single transport requirement for kind 3, otherwise
// core first and the rest after it. No units are named in advance.
VHCPAttackGroup* VHCPAttackCommander::CreateGroup(const VHCPAGTask& task, int64_t kind)
{
    VHCPCombatStrategy strategy;
    strategy.Reset();
    strategy.mFavoriteUnits = true;
    strategy.mPurpose = kind;
    VHCPUnitRequirement requirement;
    if (kind == kTransportStrategy) {
        requirement.mRole = kRoleTransport;
        strategy.mRequirements.push_back(requirement);
    } else {
        requirement.mRole = kRoleCore;
        strategy.mRequirements.push_back(requirement);
        requirement.mRole = kRoleRest;
        strategy.mRequirements.push_back(requirement);
    }
    return CreateGroupFromStrategy(task, strategy, {});
}

// The commander keeps ownership of the group it returns. The result is null when planning leaves
// the group spent or without subgroups, and such a group never enters the list.
VHCPAttackGroup* VHCPAttackCommander::CreateGroupFromStrategy(const VHCPAGTask& task,
                                                              const VHCPCombatStrategy& strategy,
                                                              const std::vector<uint64_t>& units)
{
    auto* const group = new VHCPAttackGroup(this);
    group->mTask = task;
    group->MakePlan(strategy, units);
    if (group->mIsSpent || group->mSubGroups.empty()) {
        delete group;
        return nullptr;
    }
    mGroups.push_back(group);
    return group;
}

bool VHCPAttackCommander::TakeUnit(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return false;
    // A commander that raises no groups only counts the unit and reports success; no group holds
    // it afterwards.
    if (!mRaisesGroups) {
        ++mUnitsTaken;
        return true;
    }
    VHComputerPlayer* const player = GetPlayer();
    if (gContinentManager == nullptr || player == nullptr || player->mOutOfGame)
        return false;
    const uint16_t continent =
        gContinentManager->GetContinentID(VHCPAttackSubGroup::PlacedUnitOf(unit));
    // Continent 0 means no usable place, and it must not reach a new group, because other methods
    // treat groups with continent 0 differently.
    if (continent == 0)
        return false;
    // The back of the list is tried first, and groups without subgroups are passed over, as they
    // are due to be dropped.
    for (auto it = mGroups.rbegin(); it != mGroups.rend(); ++it) {
        VHCPAttackGroup* const group = *it;
        if (group->mContinent == continent && !group->mSubGroups.empty() &&
            group->PlaceInSubGroup(unit))
            return true;
    }
    auto* const group = new VHCPAttackGroup(this);
    group->mContinent = continent;
    // The group joins the list only once the unit is placed, so a failed placement leaves nothing
    // behind.
    if (!group->PlaceInSubGroup(unit)) {
        delete group;
        return false;
    }
    mGroups.push_back(group);
    return true;
}

bool VHCPAttackCommander::Offer(VHComplexUnit* offered, VHComplexUnit* unit)
{
    for (auto it = mGroups.rbegin(); it != mGroups.rend(); ++it) {
        if ((*it)->JoinSubGroup(offered, unit))
            return true;
    }
    return false;
}

void VHCPAttackCommander::Select(VHCPUnitSelectionGroup& selection) const
{
    VHCPUnitSelector selector(GetPlayer());
    selector.Select(selection);
}

void VHCPAttackCommander::Update(unsigned long now)
{
    const size_t count = mGroups.size();
    const unsigned long players = gWorld != nullptr ? gWorld->mNumPlayers : 0;
    // With 10 groups and 4 players the quota is 2: the first two groups always tick, and the
    // others only while the goals counted in this update stay below the budget.
    const size_t quota = players != 0 ? count / players : count;
    mGoalsThisUpdate = 0;
    // The count is taken before the loop so that a group moved to the back is not ticked twice;
    // the empty test covers a tick that clears the list.
    for (size_t i = 0; i < count && !mGroups.empty(); ++i) {
        if (i >= quota && mGoalsThisUpdate >= mGoalBudget)
            break;
        VHCPAttackGroup* const group = mGroups.front();
        mGroups.pop_front();
        // At the back before the tick, so that the group stays owned whatever the tick does.
        mGroups.push_back(group);
        group->Tick(now);
    }
    const VHComputerPlayer* const player = GetPlayer();
    // A player without units or out of the game has its spent groups dropped at every update;
    // otherwise this waits for the drop time.
    if (player == nullptr || HasNoUnits(player) || player->mOutOfGame || mNextDropTime < now)
        DropSpentGroups(now);
}

void VHCPAttackCommander::UpdateGroups()
{
    for (size_t i = mGroups.size(); i-- > 0;)
        mGroups[i]->Update();
}

void VHCPAttackCommander::DropSpentGroups(unsigned long now)
{
    // Groups leave the list before any is deleted, so their destructors never run while the deque
    // is being walked.
    std::vector<VHCPAttackGroup*> spent;
    for (auto it = mGroups.begin(); it != mGroups.end();) {
        if ((*it)->mIsSpent || (*it)->mSubGroups.empty()) {
            spent.push_back(*it);
            it = mGroups.erase(it);
        } else {
            ++it;
        }
    }
    for (VHCPAttackGroup* const group : spent)
        delete group;
    mNextDropTime = now + kDropInterval;
}

void VHCPAttackCommander::DeleteGroups()
{
    std::deque<VHCPAttackGroup*> groups;
    // The list is emptied by the swap first, so anything that looks at mGroups during the
    // deletions finds no half-deleted group.
    groups.swap(mGroups);
    while (!groups.empty()) {
        VHCPAttackGroup* const group = groups.back();
        groups.pop_back();
        delete group;
    }
}

void VHCPAttackCommander::TargetPlayerNotice(const VHPlayer* player, bool drop)
{
    for (size_t i = mGroups.size(); i-- > 0;)
        mGroups[i]->TargetPlayerNotice(player, drop);
    // No current time is at hand here, so the old drop time stands in for it and the next drop
    // moves one interval further on.
    DropSpentGroups(mNextDropTime);
}

VHCPAttackSubGroup* VHCPAttackCommander::FindHolder(const VHComplexUnit* unit) const
{
    for (size_t i = mGroups.size(); i-- > 0;) {
        if (VHCPAttackSubGroup* const subGroup = mGroups[i]->FindHolder(unit))
            return subGroup;
    }
    return nullptr;
}

size_t VHCPAttackCommander::ListUnit(const VHComplexUnit* unit,
                                     std::vector<VHCPAttackSubGroup*>& list) const
{
    // Unlike FindHolder, this asks every group, as a unit may be listed by more than one subgroup.
    for (size_t i = mGroups.size(); i-- > 0;)
        mGroups[i]->ListUnit(unit, list);
    return list.size();
}

VHCPAttackSubGroup* VHCPAttackCommander::GetSubGroup(uint64_t id) const
{
    for (size_t i = mGroups.size(); i-- > 0;) {
        if (VHCPAttackSubGroup* const subGroup = mGroups[i]->GetSubGroup(id))
            return subGroup;
    }
    return nullptr;
}

void VHCPAttackCommander::CollectDefendingUnits(std::vector<VHComplexUnit*>& units) const
{
    for (size_t i = mGroups.size(); i-- > 0;) {
        if (mGroups[i]->mContinent == 0)
            mGroups[i]->CollectUnits(units);
    }
}

bool VHCPAttackCommander::KeepsUnit(const VHComplexUnit* unit) const
{
    for (size_t i = mGroups.size(); i-- > 0;) {
        if (mGroups[i]->KeepsUnit(unit))
            return true;
    }
    return false;
}

bool VHCPAttackCommander::RemoveUnit(VHComplexUnit* unit)
{
    for (size_t i = mGroups.size(); i-- > 0;) {
        if (mGroups[i]->RemoveUnit(unit))
            return true;
    }
    return false;
}

bool VHCPAttackCommander::ReleaseFromAreaGroups(VHComplexUnit* unit)
{
    for (size_t i = mGroups.size(); i-- > 0;) {
        // Only groups with a continent give the unit up; one held by a group of continent 0 stays
        // there and the result is false.
        if (mGroups[i]->mContinent != 0 && mGroups[i]->ReleaseUnit(unit)) {
            // The unit goes without the group's orders: a hold in formation or a launch the group
            // queued would otherwise keep it busy for whoever takes it next.
            if (unit != nullptr && unit->mHitPoints > 0 && unit->mPlayer == GetPlayer())
                unit->ClearGoalQueue(0);
            return true;
        }
    }
    return false;
}

void VHCPAttackCommander::UnitsSwapped(const std::vector<VHPUnitSwap>& swaps)
{
    for (size_t i = mGroups.size(); i-- > 0;) {
        // Swaps are applied from last to first, so with chained swaps (A to B, then B to C) a
        // group holding A ends up with B.
        for (size_t k = swaps.size(); k-- > 0;)
            mGroups[i]->ReplaceUnit(swaps[k].mOldUnit, swaps[k].mNewUnit);
    }
}

// ---- The saved form.

ESResult VHCPAttackCommander::Save(unsigned long major, unsigned long minor, FSFile& file) const
{
    VHRecordWriter out(file);
    out.U32(mGroups.size());
    for (const VHCPAttackGroup* const group : mGroups) {
        // After a failure the remaining groups are skipped, and the first part of the result check
        // stays with the writer.
        if (out.Ok())
            out.Take(group->Save(major, minor, file));
    }
    out.I32(mReserved);
    return out.Result();
}

ESResult VHCPAttackCommander::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    VHRecordReader in(file);
    // A group holds at least its task and four counts and numbers.
    const uint32_t count = in.Count(VHCPAGTask::kSavedBytes + 3 * sizeof(uint32_t));
    if (!in.Ok())
        return in.Result();
    for (uint32_t i = 0; i < count; ++i) {
        auto* const group = new VHCPAttackGroup(this);
        const ESResult result = group->Load(major, minor, file);
        if (result != keseOK) {
            // A group that failed part-way is not kept: its subgroups may hold unread ids.
            delete group;
            return result;
        }
        mGroups.push_back(group);
    }
    mReserved = in.I32();
    return in.Result();
}

long VHCPAttackCommander::Restore(unsigned long major, unsigned long minor)
{
    // Runs over groups that Load has already read. One nonzero code discards all groups, those
    // restored before it included, and the immediate return is needed because the list being
    // walked is then empty.
    for (VHCPAttackGroup* const group : mGroups) {
        const long code = group->Restore(major, minor);
        if (code != 0) {
            DeleteGroups();
            return code;
        }
    }
    return 0;
}
