// Ambient objects: trees, rocks and decorations that stand on the map as simple units. The kind
// adds no data to the unit class. Its units are entered in every tile of their footprint, are never
// picked, and only the complex ambient unit (unit type 223) is selectable. Objects of unit type 564
// stand at height 0 whatever the ground below, and a point on them maps to the tile under the
// camera line's crossing of height 0.
#pragma once

#include "VHUnitClass.h"

// The ambient object that always stands at height 0.
constexpr long kVHUnitTypeGroundLevelAmbient = 564;

class VHUCAmbient : public VHUnitClass
{
public:
    VHUCAmbient(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUnitClass(BaseObject{}, isComplex, record, model)
    {}

    void GroundLocation(GE3DPoint& point) override;
    void LocationToTile(const GE3DPoint& point, long& x, long& y) override;
    bool IsPickable() override { return false; }
    bool IsSelectable(VHUnit* unit) override;
    // Every tile of the footprint: the unit's own tile first, then the others column by column.
    void AddToTile(VHUnit* unit) override;
    void RemoveFromTile(VHUnit* unit) override;
    // The complex ambient unit rots during "UnitRotting", and its chain of linked parts with it.
    void Update(VHComplexUnit* unit) override;
};
