// The movement domain of a unit class as the attack subgroups read it, from the class's category:
// air, sea or land.
#pragma once

#include <cstdint>

class VHUnitClass;

bool VHCPASGIsAirCategory(int64_t category);
bool VHCPASGIsSeaCategory(int64_t category);
bool VHCPASGIsLandCategory(int64_t category);
bool VHCPASGIsAir(const VHUnitClass* unitClass);
bool VHCPASGIsSea(const VHUnitClass* unitClass);
bool VHCPASGIsLand(const VHUnitClass* unitClass);

class VHComplexUnit;

// A unit's values of its current upgrade state (its class's when it has none).
float VHCPASGRangeOf(const VHComplexUnit* unit);
float VHCPASGSpeedOf(const VHComplexUnit* unit);
float VHCPASGAttackOf(const VHComplexUnit* unit);
float VHCPASGAreaEffectOf(const VHComplexUnit* unit);
// The class's military influence; a class with an attack weighs at least 1.
int64_t VHCPASGInfluenceOf(const VHUnitClass* unitClass);
// The unit stands on the map (not carried, not taken off).
bool VHCPASGIsPlaced(const VHComplexUnit* unit);
// The to-hit value of ammunition against a unit family; 0 outside the table.
float VHCPASGToHit(int64_t family, int64_t ammo);
