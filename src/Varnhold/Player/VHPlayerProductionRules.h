// The rules that the player's production, payment, improvement and unit bookkeeping code share:
// the resources of costs, the texts of refusals, the price of a whole cost times a factor, the
// class of a unit type, and the unit types the production display watches.
#pragma once

#include <cstdint>

class UWideString;
class VHTechTree;
class VHUnitClass;

// The resources that costs and payments count: food, wood, stone, gold and iron.
constexpr long kVHFirstCostResource = 2;
constexpr long kVHLastCostResource = 6;
constexpr long kVHResourceGold = 5;
constexpr long kVHResourceIron = 6;

// The unit AI kind of heroes.
constexpr int64_t kVHHeroAIKind = 27;

// Texts of the refusals.
constexpr long kVHTextNoResourcesToBuild = 10042;
constexpr long kVHTextPopulationLimit = 10059;
constexpr long kVHTextImprovementsMaxed = 10060;
constexpr long kVHTextNoResourcesToResearch = 10061;
constexpr long kVHTextHeroLimit = 23000;

// Added to a product before it is truncated, so that a whole price computed in floating point
// never drops by one.
constexpr double kVHPlayerPriceAddend = 0.0001;

// trunc(factor x cost + the addend), in double precision.
long VHPlayerPriceTimes(double factor, long cost);
// The reason, when asked for, receives the text (from the text table, else its built-in wording).
void VHPlayerRefusal(UWideString* reason, long text);
// The class of a unit type; null outside the class table or where the type has none.
VHUnitClass* VHPlayerClassOfType(int64_t unitType);
// Whether technology 1074 of the tree lists the class's unit type (a unit the production display
// watches), and the change between having none of them and having some: the display refreshes and
// technologies 1053 (none) and 1028 (some) change their availability.
bool VHPlayerWatchesClass(VHTechTree* tree, const VHUnitClass* unitClass);
void VHPlayerWatchedUnitsChanged(VHTechTree* tree, bool any);
