// An attack group of the computer player's attack commander: it holds its task, its continent (an
// area group has one), its subgroups and the queue of orders they post. It ticks its subgroups and
// carries out their orders, moves units between them, splits and merges them, and saves them.
// Planning a task group and placing loose units come with the rest of the group. Simulation
// thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "ESResult.h"
#include "VHCPAGOrder.h"
#include "VHCPAGTask.h"

class FSFile;
class VHCPAttackCommander;
class VHCPAttackSubGroup;
class VHComplexUnit;
class VHPlayer;
class VHUnitClass;

class VHCPAttackGroup
{
public:
    explicit VHCPAttackGroup(VHCPAttackCommander* commander);
    virtual ~VHCPAttackGroup();
    VHCPAttackGroup(const VHCPAttackGroup&) = delete;
    VHCPAttackGroup& operator=(const VHCPAttackGroup&) = delete;

    // The subgroup kind of a unit class: 0 land, 1 sea, 2 air, 3 sea transport, 4 air
    // transport, 5 helicopter, 6 submarine, 7 and 8 the two special classes; 100 no domain.
    static int64_t GetSubGroupKind(const VHUnitClass* unitClass);

    // Takes the subgroup (the group holds the reference it is given).
    void AddSubGroup(VHCPAttackSubGroup* subGroup);
    // The subgroup of that id, or null.
    VHCPAttackSubGroup* GetSubGroup(uint64_t id) const;
    // Queues a copy of the order, to be carried out at the end of the group's tick.
    void PostOrder(const VHCPAGOrder& order);
    // Makes the orders that name the subgroup inactive, disbands it, shuts it down and drops it;
    // the group is spent once its last subgroup goes.
    void RemoveSubGroup(VHCPAttackSubGroup* subGroup);
    // Makes every queued order that names the subgroup inactive.
    void DropOrdersOf(const VHCPAttackSubGroup* subGroup);

    // ---- Membership.
    // The unit joins the farthest subgroup of its kind whose position lies closer than 18 tiles
    // (squared 324); false when none does. The offered unit is not used.
    bool JoinSubGroup(VHComplexUnit* offered, VHComplexUnit* unit);
    // The first subgroup, from the last, that removes the unit; one left empty is queued for
    // removal. False when no subgroup held it.
    bool RemoveUnit(VHComplexUnit* unit);
    bool ReleaseUnit(VHComplexUnit* unit) { return RemoveUnit(unit); }
    bool ReplaceUnit(VHComplexUnit* oldUnit, VHComplexUnit* newUnit);
    // A subgroup of fewer than two units gives up its task; otherwise the units it picks move into
    // a new subgroup of the first one's kind, kept when it holds any.
    void SplitSubGroup(VHCPAttackSubGroup* subGroup);
    // Moves every unit of the second subgroup into the first when both exist and are of one kind.
    bool MergeSubGroups(VHCPAttackSubGroup* into, VHCPAttackSubGroup* from);

    // ---- Queries.
    VHCPAttackSubGroup* FindHolder(const VHComplexUnit* unit) const;
    size_t ListUnit(const VHComplexUnit* unit, std::vector<VHCPAttackSubGroup*>& list) const;
    // Only an area group keeps the units of its subgroups.
    bool KeepsUnit(const VHComplexUnit* unit) const;
    // The units of every subgroup whose mode is not 2.
    void CollectUnits(std::vector<VHComplexUnit*>& units) const;

    // ---- Running.
    // Updates the subgroups that are due, from the last, then carries out the queued orders front
    // first, those queued meanwhile included.
    virtual void Tick(unsigned long now);
    // Refreshes the subgroups' task locations; an area group takes the continent that holds most
    // of its units (the lower id on a tie, 0 with none).
    virtual void Update();
    // About the task's player only: with drop every subgroup returns to its rally point and is
    // disbanded and the group is spent; else every subgroup leaves the fight.
    void TargetPlayerNotice(const VHPlayer* player, bool drop);
    // Carries out one order; an order without its subgroup does nothing. The new task of kind 6
    // comes with the task searches.
    virtual bool ExecuteOrder(VHCPAGOrder& order, unsigned long now);
    // Order kind 10: the unit, when it still exists, leaves the order's subgroup, which goes when
    // it is left empty; the unit or null.
    VHComplexUnit* CheckUnit(VHCPAGOrder& order);

    // ---- Saved form, inside the commander's: the task, the subgroups (each its kind, then its
    // own record), the orders, the id as 32 bits, the continent and the spent flag. Load reads
    // into a new group; a subgroup kind that no factory makes stops it with keseBadData, since
    // a subgroup's record cannot be skipped, and so does a record whose own kind differs. The
    // loaded id raises the combat manager's counter. Restore resolves the task, the subgroups
    // and the orders, then drops the subgroups of a task without a player and those with
    // neither units nor a pending request.
    virtual ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    virtual long Restore(unsigned long major, unsigned long minor);
    virtual ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;

    VHCPAttackCommander* mCommander;
    VHCPAGTask mTask;
    // The continent of an area group, 0 for a roaming group.
    uint16_t mContinent = 0;
    std::vector<VHCPAttackSubGroup*> mSubGroups; // counted, in creation order
    std::deque<VHCPAGOrder> mOrders;
    int64_t mID = 0;
    // Nothing left to do: the commander drops the group.
    bool mIsSpent = false;
};
