// Buildings on land: they produce, research, hold units and level the ground they stand on. The
// kind adds no data to the unit class.
#pragma once

#include "VHUUFootprints.h"
#include "VHUnitClass.h"

class VHUCBuilding : public VHUnitClass
{
public:
    VHUCBuilding(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUnitClass(BaseObject{}, isComplex, record, model)
    {}

    bool IsBuilding() override { return true; }
    bool IsLandBuilding() override { return true; }
    long Virtual70() override { return 1; }
    // A building stands in the unit lists of all its footprint tiles and in every building-region
    // cell that its footprint overlaps.
    void AddToRegion(VHUnit* unit) override { VHAddBuildingRegion(unit); }
    void AddToTile(VHUnit* unit) override { VHAddToFootprintTiles(unit); }
    void RemoveFromRegion(VHUnit* unit) override { VHRemoveBuildingRegion(unit); }
    void RemoveFromTile(VHUnit* unit) override { VHRemoveFromFootprintTiles(unit); }
};
