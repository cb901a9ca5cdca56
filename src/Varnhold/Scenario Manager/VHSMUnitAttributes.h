// The scenario layer's unit attributes: one list of ids 0 to 74 that the object's attribute test,
// the unit and class attribute effects and the creation of units for an object share. Ids 0 to 19
// are a unit's own values, 20 to 41 a player's changes to a class (upgrade minus class base), 42
// to 74 a class's totals.
#pragma once

#include <cstdint>

class VHPlayer;
class VHUnit;
class VHUnitClassUpgrade;

constexpr unsigned long kVHSMLastUnitAttribute = 74;
constexpr unsigned long kVHSMLastUnitOwnAttribute = 19;
constexpr unsigned long kVHSMFirstClassAttribute = 20;
constexpr unsigned long kVHSMLastClassAttribute = 41;
// The change modes of VHChangeUnit: add, subtract, anything else sets.
constexpr long kVHSMChangeAdd = 0;
constexpr long kVHSMChangeSubtract = 1;
constexpr long kVHSMChangeSet = 2;

// An attribute of a unit, absolute or as a percentage of its base; 0 for no unit or an unknown id.
long VHSMGetUnitAttribute(unsigned long attribute, bool percent, const VHUnit* unit);
// Changes one of a unit's own attributes (0 to 19) by the mode; a non-zero random high bound
// draws the amount in [amount, high], and random outside draws it outside [amount, high].
void VHChangeUnit(unsigned long attribute, bool percent, VHUnit* unit, long amount,
                  unsigned long randomHigh, bool randomOutside, long mode);
// Changes a class attribute (20 to 41) in a player's upgrade record (decrease 0 adds, else
// subtracts), and records the change for the replay when a game starts again. Callers go through
// its overridable slot.
void VHModifyUnitAttribute(unsigned long attribute, bool percent, VHPlayer* player,
                           VHUnitClassUpgrade* upgrade, long amount, long decrease);
void VHModifyUnitAttributeBody(unsigned long attribute, bool percent, VHPlayer* player,
                               VHUnitClassUpgrade* upgrade, long amount, long decrease);
