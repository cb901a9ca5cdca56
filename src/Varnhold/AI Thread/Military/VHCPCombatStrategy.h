// What a plan of the attack commander asks for: the unit requirements of a combat strategy, the
// strategy itself (its kind, its flag, its requirements and the two parameters its subgroups'
// requests carry) and the selection that the unit selector fills for one plan. The strategies'
// own choices and the selector's weighing of classes come with the combat manager's full form;
// until then a selection takes the owner's idle military units. Simulation thread.
#pragma once

#include <cstdint>
#include <vector>

#include "VHCPAGTask.h"
#include "VHCPILocation.h"

class VHCPAttackCommander;
class VHPlayer;

// One entry of a combat strategy's requirement list.
class VHCPUnitRequirement
{
public:
    VHCPUnitRequirement() = default;
    VHCPUnitRequirement(const VHCPUnitRequirement&) = default;
    VHCPUnitRequirement& operator=(const VHCPUnitRequirement&) = default;
    virtual ~VHCPUnitRequirement() = default;
    // Back to the defaults.
    void Clear() { *this = VHCPUnitRequirement(); }

    int64_t mFirstRef = -1;
    int64_t mSecondRef = -1;
    int64_t mMinimum = 0;
    int64_t mMaximum = 0;
    int64_t mUnitKind = 35;
    int64_t mUnitClass = 0;
    int64_t mCode1 = 23;
    int64_t mCode2 = 0;
    // 2 the army's core, 0 the rest, 3 transports.
    int64_t mRole = 0;
};

class VHCPCombatStrategy
{
public:
    VHCPCombatStrategy() = default;
    VHCPCombatStrategy(const VHCPCombatStrategy&) = default;
    VHCPCombatStrategy& operator=(const VHCPCombatStrategy&) = default;
    virtual ~VHCPCombatStrategy() = default;
    virtual VHCPCombatStrategy* Clone() const { return new VHCPCombatStrategy(*this); }
    // Back to the defaults: no requirements, kind 0, flag clear.
    void Reset() { *this = VHCPCombatStrategy(); }

    std::vector<VHCPUnitRequirement> mRequirements;
    // 0 and 4 send the subgroups to attack (mode 2), 1 and 5 to defend (mode 1), 3 transports.
    int64_t mKind = 0;
    bool mFlag = false;
    // Handed to each subgroup's personnel request: the continent and the town to gather at.
    uint16_t mRequestContinent = 0;
    int64_t mRequestTown = 0;
};

// The selection of one plan: the classes to request, the units to take, where and for whom.
class VHCPUnitSelectionGroup
{
public:
    VHCPUnitSelectionGroup() = default;
    VHCPUnitSelectionGroup(const VHCPUnitSelectionGroup&) = delete;
    VHCPUnitSelectionGroup& operator=(const VHCPUnitSelectionGroup&) = delete;
    virtual ~VHCPUnitSelectionGroup() { delete mStrategy; }

    std::vector<int64_t> mClasses;
    std::vector<uint64_t> mUnits;
    VHCPILocation mLocation;
    VHPlayer* mOwner = nullptr;
    VHPlayer* mTarget = nullptr;
    VHCPAGTask mTask;
    VHCPCombatStrategy* mStrategy = nullptr; // owned
};

// The unit selector, least form: a selection that names no units takes the owner's complete
// military units (in id order) that no task group of the commander holds or asked for (loose ones
// and those of area groups); it requests no classes.
class VHCPUnitSelector
{
public:
    virtual ~VHCPUnitSelector() = default;
    virtual void Select(VHCPUnitSelectionGroup& selection, const VHCPAttackCommander& commander);
};
