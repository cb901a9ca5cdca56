// A subgroup's record of one enemy unit near it, and the counts over a subgroup's records. The
// records come from one pool that every subgroup of every computer player shares (sized by the
// combat manager, emptied with the world), because each scan rebuilds the lists. Simulation
// thread.
#pragma once

#include <cstdint>

class VHComplexUnit;

class VHCPASTargetUnit
{
public:
    VHCPASTargetUnit() = default;
    VHCPASTargetUnit(const VHCPASTargetUnit&) = delete;
    VHCPASTargetUnit& operator=(const VHCPASTargetUnit&) = delete;
    virtual ~VHCPASTargetUnit();

    // Drops the unit's reference; unit and id become 0.
    void Clear();
    // Drops the old reference, takes one on the new unit and copies its id.
    void SetUnit(VHComplexUnit* unit);

    VHComplexUnit* mUnit = nullptr; // counted
    uint64_t mUnitID = 0;
    // Other targets of the same subgroup within a squared distance of 1.8.
    int64_t mNeighbors = 0;
    // 1 when some member can attack the target.
    int64_t mAttackable = 0;
};

// What kind of enemy stands near a subgroup, over its primary records.
class VHCPASGUnitCounts
{
public:
    virtual ~VHCPASGUnitCounts() = default;
    void Clear();
    // Counts the unit by its domain, category, family and unit sets.
    void Add(const VHComplexUnit* unit);

    float mTotalAttack = 0.0f;
    int64_t mBuildings = 0;
    int64_t mWonders = 0;
    int64_t mCitizens = 0;
    int64_t mSet56Units = 0;
    int64_t mSeaUnits = 0;
    int64_t mAirUnits = 0;
    int64_t mAirKind14Or33 = 0;
    int64_t mAirKind33 = 0;
    int64_t mCitizensByCategory = 0;
    int64_t mFamily7Ships = 0;
    uint8_t mCalamity = 0;
};
