// Fortresses: land buildings that hold units like a transport. The kind adds no data to the unit
// class.
#pragma once

#include "VHUCLandTransport.h"
#include "VHUUFootprints.h"

class VHUCFortress : public VHUCLandTransport
{
public:
    VHUCFortress(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUCLandTransport(isComplex, record, model)
    {}

    bool IsLandBuilding() override { return true; }
    // Like every building, a fortress stands in all its footprint tiles and region cells.
    void AddToRegion(VHUnit* unit) override { VHAddBuildingRegion(unit); }
    void AddToTile(VHUnit* unit) override { VHAddToFootprintTiles(unit); }
    void RemoveFromRegion(VHUnit* unit) override { VHRemoveBuildingRegion(unit); }
    void RemoveFromTile(VHUnit* unit) override { VHRemoveFromFootprintTiles(unit); }
};
