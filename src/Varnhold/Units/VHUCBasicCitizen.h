// What land and naval citizens share: gathering, storage and building work. The kind adds no data
// to the unit class. Its searches find the storage that takes a citizen's load and the next
// resource to gather; its entry work of the gathering actions steps the citizen's gather goal, and
// its update counts the work timer down and lets the goal work when it runs out.
#pragma once

#include <vector>

#include "VHUnitClass.h"

class VHUnit;

// The radius (tiles) of the searches for a next resource.
constexpr unsigned long kVHCitizenSearchRadius = 12;

class VHUCBasicCitizen : public VHUnitClass
{
public:
    VHUCBasicCitizen(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUnitClass(BaseObject{}, isComplex, record, model)
    {}

    // The base entry work, then the current goal's share of a gathering or building action.
    void ActionChanged(VHComplexUnit* unit) override;
    // UpdateCitizen after the base update.
    void Update(VHComplexUnit* unit) override;

    // Overridable (simulation): the nearest of the owner's storages that takes the unit's load,
    // or null. `again` asks while the storage last chosen is being given up.
    VHComplexUnit* FindStorage(VHComplexUnit* unit, bool again);
    static VHComplexUnit* FindStorageBody(VHUCBasicCitizen& citizenClass, VHComplexUnit* unit,
                                          bool again);
    // The resource of the same kind nearest to `near` within the search radius that holds an
    // amount, skipping `near` and the listed units; null when none.
    VHUnit* FindNextResource(VHComplexUnit* unit, VHUnit* near,
                             const std::vector<VHUnit*>& excluded);
    // The resource of a kind nearest to `near` (the citizen when null) within the radius in tiles,
    // skipping the listed units; null when none. `current` and `flag` are the caller's context
    // and do not change the search.
    VHUnit* FindResourceOfKind(VHComplexUnit* citizen, VHUnit* near, VHUnit* current, long kind,
                               unsigned long radius, const std::vector<VHUnit*>& excluded,
                               bool flag);
    // Whether the unit finds a place to gather at the resource.
    bool HasGatherPoint(VHComplexUnit* unit, VHUnit* resource);
    // Counts the work timer down by the tick (at least 1 ms); when it runs out during "Build" or
    // "GatherResource" the current goal works.
    void UpdateCitizen(VHComplexUnit* unit);
};

// The class as a citizen class, else null.
VHUCBasicCitizen* VHAsCitizenClass(VHUnitClass* unitClass);
