// What the unit classes ask of the rest of the game model and of the simulation above it: unit
// roles, unit-set membership, the calamity classes' unit sets, the movement models and a unit's
// movement mask.
#pragma once

#include <cstdint>

#include "VHUnitRoles.h"

class VHPhysicsModel;
class VHUnit;

// Bits of VHUnitRolesOf (kUnitRoleNames order).
constexpr long kVHRoleAirplane = 1;
constexpr long kVHRolePriest = 2;
constexpr long kVHRoleActsAtHealRange = 6;
constexpr long kVHRoleEntersNavyYards = 14;
constexpr long kVHRoleConvertsByAttack = 21;
constexpr long kVHRoleDiesWithoutEffects = 22;
constexpr long kVHRoleOrbitsPlanet = 25;

// Whether the unit set of a row lists the unit type (false for a missing set).
bool VHUnitSetContains(long unitSet, unsigned long unitType);
// The unit set that a calamity class affects; false when there is no such class.
bool VHGetCalamityUnitSet(long calamityClass, long& unitSet);
// gPhysicsModels: the movement model of an index, null when none.
VHPhysicsModel* VHGetPhysicsModel(long index);
// The movement mask of the unit's upgrade of its class; 0 without one.
uint64_t VHGetUnitMovementMask(VHUnit* unit);
// The plain damage table's factor of an armour family against an ammunition column; `outside`
// for a family or column the loaded table lacks (or no table).
float VHGetDamageFactor(int64_t family, int64_t ammunition, float outside);
// The simulation's tick length in milliseconds.
int64_t VHUnitTickLength();
// Whether the world plays a cinematic (units keep quiet and still then).
bool VHWorldInCinematic();
