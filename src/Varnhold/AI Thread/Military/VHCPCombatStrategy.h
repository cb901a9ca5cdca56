// What a plan of the attack commander asks for: the unit requirements of a combat strategy, the
// strategy itself (its kind, its flag, its requirements and the two parameters its subgroups'
// requests carry) and the selection that the unit selector (VHCPUnitSelector) fills for one plan.
// Simulation thread.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "VHAIFOPAvailablePersonnelGatherer.h"
#include "VHCPAGTask.h"
#include "VHCPILocation.h"
#include "VHCPUnitSelector.h"

class VHComplexUnit;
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

// How the units of one new attack or defence group are chosen: its purpose, its size, its split
// among the four domains and its unit requirements. A plain value: the attack group plans with a
// clone, which the unit selector rewrites; the caller's strategy stays as it was.
class VHCPCombatStrategy
{
public:
    VHCPCombatStrategy() = default;
    VHCPCombatStrategy(const VHCPCombatStrategy&) = default;
    VHCPCombatStrategy& operator=(const VHCPCombatStrategy&) = default;
    virtual ~VHCPCombatStrategy() = default;
    // A copy on the heap; the caller owns it.
    virtual VHCPCombatStrategy* Clone() const { return new VHCPCombatStrategy(*this); }
    // Back to the defaults: no requirements, every number 0, favourite units on.
    void Reset();
    // One unit fewer to allocate; never below 0.
    void DecrementRemaining() { mRemaining = mRemaining > 0 ? mRemaining - 1 : 0; }
    // Turns the domain shares into domain counts of the group size. A domain takes part when its
    // share is positive and the owner's population limit times the share makes at least one
    // unit; the counts are its part of the participating shares (truncated), and what truncation
    // leaves goes to land. With no domain taking part the counts stay and the whole size goes to
    // land. Only the owner is consulted.
    void Calculate(const VHPlayer* owner);

    std::vector<VHCPUnitRequirement> mRequirements;
    float mAirShare = 0.0f;
    float mSeaShare = 0.0f;
    float mLandShare = 0.0f;
    float mSpaceShare = 0.0f;
    // The town (by id) and the continent the group is raised for and gathers at; 0 for none.
    int64_t mHomeTown = 0;
    uint16_t mHomeContinent = 0;
    // The units the group is to get (0 or less: the selector decides) and those still to go, in
    // all and per domain.
    int64_t mGroupSize = 0;
    int64_t mRemaining = 0;
    int64_t mAirCount = 0;
    int64_t mSeaCount = 0;
    int64_t mLandCount = 0;
    int64_t mSpaceCount = 0;
    // 0 and 4 send the subgroups to attack (mode 2), 1 and 5 to defend (mode 1), 3 transports;
    // 4 and 5 are raised by scenarios and the build-up and keep a preset size.
    int64_t mPurpose = 0;
    // After the requirements the missing units are filled with the owner's favourite units.
    bool mFavoriteUnits = true;
};

// The selection of one plan: the classes to request, the units to take, where and for whom, and
// the unit selector's working lists.
class VHCPUnitSelectionGroup
{
public:
    VHCPUnitSelectionGroup() = default;
    VHCPUnitSelectionGroup(const VHCPUnitSelectionGroup&) = delete;
    VHCPUnitSelectionGroup& operator=(const VHCPUnitSelectionGroup&) = delete;
    virtual ~VHCPUnitSelectionGroup();

    std::vector<int64_t> mClasses;
    std::vector<uint64_t> mUnits;
    VHCPILocation mLocation;
    VHPlayer* mOwner = nullptr;
    VHPlayer* mTarget = nullptr;
    VHCPAGTask mTask;
    VHCPCombatStrategy* mStrategy = nullptr; // owned
    // The classes the owner may use, per AI kind (ascending), and the idle units by class with
    // the units drawn from defence groups (counted while pooled).
    std::map<long, std::vector<long>> mCandidates;
    VHAIFOPAvailablePersonnelGatherer mPool;
    // The idle units of the owner's area groups, in id order, which answer chosen classes.
    std::vector<VHComplexUnit*> mIdleUnits;
    VHCPUSPlayerFile mOwnFile;
    VHCPUSPlayerFile mEnemyFile;
};
