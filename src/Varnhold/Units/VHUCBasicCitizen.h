// What land and naval citizens share: gathering, storage and building work. The kind adds no data
// to the unit class. Its searches find the next resource (square outlines around a centre, each
// outline shuffled with the simulation's generator), the tile from which a resource is worked (the
// gather point), the storage that takes a citizen's load and a site for a wood storage; its entry
// work of the gathering and building actions steps the citizen's current goal, its conditions are
// the citizen conditions of the unit AI, and its update counts the work timer down and lets the
// goal work when it runs out.
#pragma once

#include <vector>

#include "GEGeometry.h"
#include "U2DPoint.h"
#include "VHUnitClass.h"

class VHUnit;

// The kind argument of the searches that takes any resource.
constexpr long kVHAnyResourceKind = 1;
// The farm whose drop sites serve it, and the drop sites of farm food.
constexpr long kVHUnitTypeFarmDropSite = 698;
constexpr long kVHUnitTypeFarmDropSiteSmall = 52;

// Whether the resource unit matches the kind for a reference resource (the one worked before, may
// be null): kind 1 takes any; a farm reference with kind 2 takes farms; references and resources
// that share family 17 or 18, or unit type 55, match each other; otherwise the resource's own kind
// must be the kind (kind 2 never). Without the hunting flag a family-17 unit never matches.
bool VHIsResourceOfKind(VHUnit* resource, VHUnit* reference, long kind, bool hunting);

class VHUCBasicCitizen : public VHUnitClass
{
public:
    VHUCBasicCitizen(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUnitClass(BaseObject{}, isComplex, record, model)
    {}

    // Overridable (simulation): the entry work of a new action (the current goal's share of the
    // gathering and building actions, the storage search without a goal, the base otherwise).
    void ActionChanged(VHComplexUnit* unit) override;
    static void ActionChangedBody(VHUCBasicCitizen& citizenClass, VHComplexUnit* unit);
    // The citizen conditions; every other id is the base's.
    long EvaluateCondition(VHComplexUnit* unit, unsigned long condition) override;
    // The whole update of this kind is the work timer.
    void Update(VHComplexUnit* unit) override;
    // The unit's ripples while it has hit points and the effects detail shows them.
    void UpdateEffects(VHComplexUnit* unit) override;

    // Overridable (simulation): the storage for the citizen's load, or null. With
    // `ignorePrevious` the storage the gather goal last used is not preferred.
    VHComplexUnit* FindStorage(VHComplexUnit* citizen, bool ignorePrevious);
    static VHComplexUnit* FindStorageBody(VHUCBasicCitizen& citizenClass, VHComplexUnit* citizen,
                                          bool ignorePrevious);
    // The next resource of the kind: around the gather goal's resource when it is set and
    // reachable, else (or when nothing is found there) around the citizen; the rings are the line
    // of sight times 5; the previous resource is the reference; hunting is allowed.
    VHUnit* FindNextResource(VHComplexUnit* citizen, VHUnit* previous, long kind,
                             const std::vector<VHUnit*>& excluded);
    // The nearest resource of the kind around the centre's footprint within `rings` outlines,
    // skipping the listed units (land citizens only); null with fewer than 1 ring (no draw then).
    VHUnit* FindResourceOfKind(VHComplexUnit* citizen, VHUnit* centre, VHUnit* reference, long kind,
                               unsigned long rings, const std::vector<VHUnit*>& excluded,
                               bool hunting);
    // The point from which the footprint (x, y, width, height) is worked: the centre of the free
    // candidate tile nearest to the citizen, or the footprint's own tile when none is free.
    void FindGatherPoint(VHComplexUnit* citizen, long x, long y, long width, long height,
                         GE3DPoint& point);
    // Whether the resource's gather point lies on another tile than the resource's own.
    bool HasGatherPoint(VHComplexUnit* citizen, VHUnit* resource);
    // The first tile on rings 2 to 9 around the citizen, on its continent, where a block of the
    // unit type's size fits; false when none.
    bool FindWoodSite(VHComplexUnit* citizen, long unitType, GE2DPoint& tile);
    // Whether a unit on the tile keeps a citizen from standing there: one whose class is no farm,
    // not the complex ambient type and not ambient, that is simple or no foundation.
    static bool IsTileHeld(const U2DPoint<long>& tile);
    // Overridable (simulation): the work timer; when it runs out during "GatherResource" or
    // "RepairBuilding" the current goal works, and the overshoot is carried into the new timer.
    void UpdateCitizen(VHComplexUnit* citizen);
    static void UpdateCitizenBody(VHUCBasicCitizen& citizenClass, VHComplexUnit* citizen);
};

// The class as a citizen class, else null.
VHUCBasicCitizen* VHAsCitizenClass(VHUnitClass* unitClass);
