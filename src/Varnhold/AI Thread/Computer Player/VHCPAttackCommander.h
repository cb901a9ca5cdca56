// The computer player's attack commander: it owns the player's attack groups. It makes task groups
// from a task and a combat strategy, gathers loose drafted units into area groups by continent,
// ticks the groups in a rotating order under a budget of unit goals, answers which subgroup holds
// a unit, and drops spent groups every 45 seconds (at once when the player is gone). Simulation
// thread; its choices draw from the simulation's generator only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "ESResult.h"

struct VHPUnitSwap;
class FSFile;
class VHCPAGTask;
class VHCPAttackGroup;
class VHCPAttackSubGroup;
class VHCPCombatManager;
class VHCPCombatStrategy;
class VHCPUnitSelectionGroup;
class VHComplexUnit;
class VHComputerPlayer;
class VHPlayer;
class VHUnit;

class VHCPAttackCommander
{
public:
    explicit VHCPAttackCommander(VHCPCombatManager* combat) : mCombatManager(combat) {}
    virtual ~VHCPAttackCommander();
    VHCPAttackCommander(const VHCPAttackCommander&) = delete;
    VHCPAttackCommander& operator=(const VHCPAttackCommander&) = delete;

    // ---- Making groups.
    // A task group for the task from a strategy of the kind (kind 3 asks for transports only);
    // null when its plan makes no subgroup.
    VHCPAttackGroup* CreateGroup(const VHCPAGTask& task, int64_t kind);
    VHCPAttackGroup* CreateGroupFromStrategy(const VHCPAGTask& task,
                                             const VHCPCombatStrategy& strategy,
                                             const std::vector<uint64_t>& units);
    // Places a drafted unit in an area group of its continent (or its carrier's), made when none
    // takes it; true when placed. While the commander raises no area groups (mRaisesGroups
    // clear, as tests of the personnel office alone set it) it takes every unit and no group
    // holds one.
    virtual bool TakeUnit(VHComplexUnit* unit);
    // The groups from the last ask a nearby subgroup of the unit's kind to take it.
    bool Offer(VHComplexUnit* offered, VHComplexUnit* unit);
    // Fills a plan's selection (the combat manager's unit selector).
    virtual void Select(VHCPUnitSelectionGroup& selection) const;

    // ---- Running.
    // Ticks at least the groups' share per player, and more while fewer goals than the budget
    // were given, front first, each moved to the back; then drops spent groups when due.
    virtual void Update(unsigned long now);
    void UpdateGroups();
    // Deletes every spent group and every group without subgroups; the next drop is 45 s on.
    void DropSpentGroups(unsigned long now);
    // Deletes the groups, last first.
    void DeleteGroups();
    void TargetPlayerNotice(const VHPlayer* player, bool drop);

    // ---- Queries, each asking the groups from the last.
    VHCPAttackSubGroup* FindHolder(const VHComplexUnit* unit) const;
    size_t ListUnit(const VHComplexUnit* unit, std::vector<VHCPAttackSubGroup*>& list) const;
    // The subgroup of that id in any of the groups, or null.
    VHCPAttackSubGroup* GetSubGroup(uint64_t id) const;
    VHCPCombatManager* GetCombatManager() const { return mCombatManager; }
    VHComputerPlayer* GetPlayer() const;
    // The units of every task group.
    void CollectDefendingUnits(std::vector<VHComplexUnit*>& units) const;
    bool KeepsUnit(const VHComplexUnit* unit) const;
    bool RemoveUnit(VHComplexUnit* unit);
    bool ReleaseFromAreaGroups(VHComplexUnit* unit);
    void UnitsSwapped(const std::vector<VHPUnitSwap>& swaps);

    // ---- Saved form, inside the combat manager's: the number of groups, each group front
    // first, then the reserved value. A count above what the bytes left can hold, or a failing
    // group, ends the load with its code; the groups read so far stay. Restore stops at the first
    // failing group and then deletes every group, so that no saved id is left unresolved: the
    // player plays on without its groups.
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;
    long Restore(unsigned long major, unsigned long minor);
    // The groups' running state that their records leave out (VHCPAttackRunningState.cpp), in
    // the computer player's trailing block: written front first; read after Restore onto groups
    // of the shape saved, all or nothing (keseBadData for another shape).
    ESResult SaveRunning(FSFile& file) const;
    ESResult LoadRunning(FSFile& file);

    static constexpr unsigned long kDropInterval = 45000;
    static constexpr int64_t kGoalBudget = 35;

    VHCPCombatManager* mCombatManager;
    // Whether drafted units go into area groups.
    bool mRaisesGroups = true;
    long mUnitsTaken = 0;
    // The attack groups (owned); the tick rotates them.
    std::deque<VHCPAttackGroup*> mGroups;
    unsigned long mNextDropTime = 0;
    int32_t mReserved = 0;
    // While a block of an earlier build is read: its subgroup members hold the earlier record
    // (VHCPAttackSubGroupUnit::LoadEarlier).
    bool mEarlierMemberRecords = false;
    // The unit goals given and the target path checks made since the current update began (each
    // lengthens a member's retarget delay by 100 ms), and the budget after which it stops.
    int64_t mGoalsThisUpdate = 0;
    int64_t mGoalBudget = kGoalBudget;
};
