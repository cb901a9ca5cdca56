// A subgroup's deferred request to its attack group: remove me, split me, merge, set a state,
// give me a new task. The group queues orders and carries them out at the end of its tick, so a
// subgroup never changes the group's list of subgroups while the group walks it. An order holds a
// reference on each of its subgroups. Simulation thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ESResult.h"
#include "VHCPILocation.h"

class FSFile;
class VHCPAttackCommander;
class VHCPAttackSubGroup;

// The order kinds that the attack group carries out.
constexpr int32_t kVHCPOrderRemove = 1;
constexpr int32_t kVHCPOrderSplit = 2;
constexpr int32_t kVHCPOrderMerge = 3;
constexpr int32_t kVHCPOrderRally = 4;
constexpr int32_t kVHCPOrderState1004 = 5;
constexpr int32_t kVHCPOrderAssignTask = 6;
constexpr int32_t kVHCPOrderSetState = 7;
constexpr int32_t kVHCPOrderRemoveUnit = 10;

class VHCPAGOrder
{
public:
    VHCPAGOrder() = default;
    VHCPAGOrder(const VHCPAGOrder& other);
    VHCPAGOrder& operator=(const VHCPAGOrder& other);
    virtual ~VHCPAGOrder();

    // Exchange the counted reference; the same subgroup again changes nothing.
    void SetSubGroup(VHCPAttackSubGroup* subGroup);
    void SetOtherSubGroup(VHCPAttackSubGroup* subGroup);
    void ReleaseSubGroup();
    void ReleaseOtherSubGroup();

    // ---- Saved form, inside the group's: the location, the two subgroups' ids (0 for none), the
    // unit id, the argument, the kind, the state, the active flag and the detail. Restore finds
    // the subgroups again by id among the commander's groups.
    static constexpr size_t kSavedBytes = VHCPILocation::kSavedBytes + 7 * sizeof(uint32_t) + 1;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;
    long Restore(unsigned long major, unsigned long minor, const VHCPAttackCommander* commander);

    VHCPILocation mLocation;
    VHCPAttackSubGroup* mSubGroup = nullptr;      // counted
    VHCPAttackSubGroup* mOtherSubGroup = nullptr; // counted
    uint32_t mUnitID = 0xFFFFFFFFu;
    int32_t mArgument = 0;
    int32_t mKind = 0;
    // The split reason of a split order.
    int32_t mDetail = 0;
    uint32_t mState = 0;
    bool mIsActive = false;
    // Between Load and Restore: the saved subgroup ids.
    uint32_t mSavedSubGroup = 0;
    uint32_t mSavedOtherSubGroup = 0;
};
