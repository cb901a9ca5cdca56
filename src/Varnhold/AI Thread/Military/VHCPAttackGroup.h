// An attack group of the computer player's attack commander: it holds its task, its continent (an
// area group has one), its subgroups and the queue of orders they post. It ticks its subgroups and
// carries out their orders, moves units between them, splits and merges them, and saves them. A
// task group plans its subgroups from a combat strategy; an area group gathers the loose units of
// its continent. Simulation thread.
#pragma once

#include <string>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "ESResult.h"
#include "VHCPAGOrder.h"
#include "VHCPAGTask.h"

class FSFile;
class VHCPAttackCommander;
class VHCPCombatStrategy;
class VHCPUnitSelectionGroup;
class VHCPILocation;
class VHCPAttackSubGroup;
class VHCPASGLand;
class VHCPASGTransport;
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

    // ---- Planning (task groups) and placing (area groups).
    // Selects units and classes for the task, buys improvements when the player may, and makes
    // the subgroups; the group is spent when it made none.
    void MakePlan(const VHCPCombatStrategy& strategy, const std::vector<uint64_t>& units);
    // Task kinds 1, 7, 10, 11 and 12 make their subgroups at once; the others only when the
    // target player's locations are known, a task location off the map then cleared.
    void PlaceSubGroups(VHCPUnitSelectionGroup& selection);
    // One subgroup per kind of the selected units and classes, ascending; its mode follows the
    // strategy's kind and it requests its units and takes the task when it accepts it.
    void MakeSubGroups(VHCPUnitSelectionGroup& selection, std::vector<VHCPAttackSubGroup*>& out);
    // Buys up to the player's count of weapon and armour improvements for a shuffled choice of
    // the selected classes.
    void GiveImprovements(const VHCPUnitSelectionGroup& selection);
    // The target player's known locations: its towns while no intelligence file lists them.
    virtual void GetTargetLocations(std::vector<VHCPILocation>& locations) const;
    // Leaves the list as it is; kinds of group may narrow it.
    virtual void FilterTargets(std::vector<VHCPILocation>& locations) const;
    // An area group's place for a loose unit: the last subgroup of its kind with at most 9
    // units, else a new subgroup of a land, sea, air, helicopter or submarine kind, whose target
    // player is a random enemy and which (land kinds) is sent to a town, choke point or its
    // continent. False when no subgroup took it (transports without land domain, other kinds).
    virtual bool PlaceInSubGroup(VHComplexUnit* unit);
    bool PlaceInSubGroupBase(VHComplexUnit* unit);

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

    // ---- Tasks of the subgroups (VHCPAttackGroupTasks.cpp). AssignTask hands a fresh task to a
    // subgroup by its domain: land (and helicopter) subgroups attack the best reachable target
    // place, else take the defence commander's task, an area group's continent or home; sea
    // subgroups hunt a known enemy unit one time in four, else take the combat manager's choice,
    // a water continent or home; air subgroups strike a target place or go home. Every task
    // starts with the group task's player.
    virtual void AssignTask(VHCPAttackSubGroup* subGroup);
    void AssignTaskBase(VHCPAttackSubGroup* subGroup);
    virtual void AssignLandTask(VHCPAttackSubGroup* subGroup);
    virtual void AssignSeaTask(VHCPAttackSubGroup* subGroup);
    virtual void AssignAirTask(VHCPAttackSubGroup* subGroup);
    // Each clears the out location first; true when a target was written to it.
    virtual bool FindLandTarget(VHCPAttackSubGroup* subGroup, VHCPILocation& current,
                                VHCPILocation& out);
    virtual bool FindSeaTarget(VHCPAttackSubGroup* subGroup, VHCPILocation& current,
                               VHCPILocation& out);
    virtual bool FindAirTarget(VHCPAttackSubGroup* subGroup, VHCPILocation& current,
                               VHCPILocation& out);
    // The share of draws at which a sea subgroup asks the combat manager for a task, with that
    // many defend tasks held: 0.5 + 0.05 n in double precision from the single-precision
    // constants, at least 0.9 (as widened from single precision), else rounded to single.
    static double SeaTaskChoiceShare(size_t defendTasks);
    // A transport subgroup for the land subgroup (VHCPAttackGroupTransport.cpp): with a sea need,
    // water on the map and a transport class, the commander's selection of ships for it (the
    // transport class once per ship needed when it names none) is requested by a new sea
    // transport subgroup, which is bound to the land subgroup and appended; its transport part,
    // or null when none was made.
    virtual VHCPASGTransport* FindLandTransport(VHCPASGLand* land);
    VHCPASGTransport* FindLandTransportBase(VHCPASGLand* land);
    VHCPAGTask NewSubGroupTask() const;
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

// The ids (" %08lx" each) of the units the group's subgroups lead or asked the personnel office
// for, appended to `out` for a log line; returns how many.
long VHCPAttackGroupUnitIDs(const VHCPAttackGroup& group, std::string& out);
