// An attack group of the computer player's attack commander, least form: it holds its task, its
// continent (an area group has one), its subgroups and the queue of orders they post. Planning,
// ticking and carrying out the orders come with the attack group's full form; the saved form is
// whole. Simulation thread.
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "VHCPAGOrder.h"
#include "VHCPAGTask.h"

class FSFile;
class VHCPAttackCommander;
class VHCPAttackSubGroup;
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
    // Makes the orders that name the subgroup inactive, shuts it down and drops it; the group is
    // spent once its last subgroup goes.
    void RemoveSubGroup(VHCPAttackSubGroup* subGroup);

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
    std::vector<VHCPAGOrder> mOrders;
    int64_t mID = 0;
    // Nothing left to do: the commander drops the group.
    bool mIsSpent = false;
};
