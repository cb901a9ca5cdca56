// A unit on the map, as far as the tables, the map and the world read it: the engine unit base, its
// unit class and its transformation. Placing a unit on the ground is its complex part's work; a
// unit without one stays where it is.
#pragma once

#include "GEGeometry.h"
#include "RTSUnit.h"

class VHUnitClass;
class VHUnitClassUpgrade;

class VHUnit : public RTSUnit
{
public:
    VHUnitClass* GetUnitClass() const { return mUnitClass; }

    void SightOnHere() override {}
    void SightOffHere() override {}
    // Puts the unit on the ground at a position (its height follows the terrain).
    virtual void PlaceOnGround(const GE3DPoint& position) { (void)position; }

    // The owner's upgrade of the class, from which the unit reads its per-player values.
    VHUnitClassUpgrade* GetUpgrade() const { return mUnitClassUpgrade; }

    VHUnitClass* mUnitClass = nullptr;
    VHUnitClassUpgrade* mUnitClassUpgrade = nullptr;
    GETransformation mTransformation;
};
