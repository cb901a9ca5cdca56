// Unit roles: named yes/no properties of unit types that game code asks instead of testing unit
// types or categories. Each role has a built-in rule over the unit type and the category; mods may
// switch any role on or off for any unit type.
#pragma once

#include <cstdint>

constexpr long kVHUnitRoleCount = 30;
extern const char* const kUnitRoleNames[kVHUnitRoleCount];

// The role with exactly this name (case counts), or -1.
long VHUnitRoleFind(const char* name);
// The built-in rule of a role for a unit type of a category.
bool VHUnitRoleRule(long role, long unitType, long category);
// Bit i set for each role i of the unit type: the built-in rules with the mods' switches applied.
uint64_t VHUnitRolesOf(long unitType, long category);
// Switches a role on or off for a unit type; false for a name that is no role.
bool VHModSetUnitRole(long unitType, const char* name, bool on);
void VHModClearUnitRoles();
