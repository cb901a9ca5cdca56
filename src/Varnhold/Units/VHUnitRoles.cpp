/*
 * Computes a 64-bit mask of yes/no roles for a unit type, one bit per entry of the name table.
 * Built-in rules over the type and category give the starting mask, then two masks kept per unit
 * type add and remove the bits that mods have switched. Those switches are shared by all callers
 * and last until they are cleared.
 */
#include "VHUnitRoles.h"

#include <cstring>
#include <initializer_list>
#include <map>
#include <utility>

// A name's position is its role number, its bit in the mask and its case label in VHUnitRoleRule,
// so entries cannot be reordered here alone.
const char* const kUnitRoleNames[kVHUnitRoleCount] = {
    "farm",
    "airplane",
    "priest",
    "player_missile",
    "stores_missiles",
    "unloads_anywhere",
    "acts_at_heal_range",
    "shore_site",
    "food_drop_site",
    "not_land_favorite",
    "flies_straight",
    "not_pushed_aside",
    "travels_between_planets",
    "spaced_from_own_kind",
    "enters_navy_yards",
    "starts_full_power",
    "sinks_on_death",
    "regrows",
    "tints_target",
    "counts_as_attacker",
    "shows_range_circle",
    "converts_by_attack",
    "dies_without_effects",
    "leaves_units_in_footprint",
    "special_attack_main_gun",
    "orbits_planet",
    "enables_space_travel",
    "hides_icon_until_built",
    "explores_any_continent",
    "chosen_in_threes",
};

namespace {

// Per unit type: the roles mods switched on and those they switched off.
std::map<long, std::pair<uint64_t, uint64_t>> sModRoles;

bool OneOf(long value, std::initializer_list<long> values)
{
    for (const long candidate : values) {
        if (candidate == value)
            return true;
    }
    return false;
}

} // namespace

long VHUnitRoleFind(const char* name)
{
    if (name == nullptr)
        return -1;
    for (long i = 0; i < kVHUnitRoleCount; ++i) {
        if (std::strcmp(kUnitRoleNames[i], name) == 0)
            return i;
    }
    return -1;
}

// Roles without a case are off unless a mod switches them on. Roles 16 and 17 hold for every type,
// so the built-in mask is at least 65536 + 131072 = 196608.
bool VHUnitRoleRule(long role, long unitType, long category)
{
    switch (role) {
    case 0: return unitType == 42;
    case 1: return category == 3;
    case 2: return OneOf(category, {13, 14, 26});
    case 7: return OneOf(unitType, {36, 65});
    case 8: return OneOf(unitType, {52, 698});
    case 9:
        return OneOf(category, {0, 1, 2, 3, 4, 9, 10, 11, 12, 14, 17, 18, 19, 20, 21, 22, 24, 25});
    case 11: return OneOf(category, {0, 2, 3, 9, 10, 11, 12, 19, 20, 24, 25, 29});
    case 16:
    case 17: return true;
    case 19: return OneOf(unitType, {90, 182, 511, 660});
    default: return false;
    }
}

uint64_t VHUnitRolesOf(long unitType, long category)
{
    uint64_t roles = 0;
    for (long role = 0; role < kVHUnitRoleCount; ++role) {
        if (VHUnitRoleRule(role, unitType, category))
            roles |= uint64_t{1} << role;
    }
    // Mods override the rules in both directions. Type 42 in category 5 starts with bits 0, 16 and
    // 17; switching "farm" off clears bit 0 and leaves 196608.
    const auto entry = sModRoles.find(unitType);
    if (entry != sModRoles.end())
        roles = (roles | entry->second.first) & ~entry->second.second;
    return roles;
}

bool VHModSetUnitRole(long unitType, const char* name, bool on)
{
    const long role = VHUnitRoleFind(name);
    if (role < 0)
        return false;
    std::pair<uint64_t, uint64_t>& masks = sModRoles[unitType];
    const uint64_t bit = uint64_t{1} << role;
    // Setting the bit in one mask clears it in the other, so the two never overlap and the latest
    // call for a role wins.
    if (on) {
        masks.first |= bit;
        masks.second &= ~bit;
    } else {
        masks.second |= bit;
        masks.first &= ~bit;
    }
    return true;
}

void VHModClearUnitRoles()
{
    sModRoles.clear();
}
