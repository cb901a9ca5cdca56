// Conversion and replacement: a unit never changes its owner or its class in place. Both make a new
// unit on the same tile from the old one, queue the swap that hands every reference over at the
// end of the tick, and kill the old unit quietly. With them, the small helpers that upgrades of a
// class use: hit-point rescaling and a few look-ups.
#pragma once

#include <cstdint>
#include <vector>

#include "VHUUUnitSearch.h"

class VHComplexUnit;
class VHGraphicObject;
class VHPlayer;
class VHUnit;
class VHUnitClass;
class VHUnitClassUpgrade;

// The unit type whose conversion enters no loss statistic.
constexpr long kVHUnitTypeNoConversionLoss = 223;
// The statistic a conversion raises for the new owner.
constexpr long kVHStatisticUnitsConverted = 5;

// The new unit, owned by the player of that slot; null when the class makes no complex unit (the
// old unit is killed all the same). Overridable (simulation).
VHComplexUnit* VHConvertUnit(VHComplexUnit* unit, long playerSlot, bool countStatistics);
VHComplexUnit* VHConvertUnitBody(VHComplexUnit* unit, long playerSlot, bool countStatistics);
// The new unit of the new class, with the old unit's share of hit points (never 0). Overridable
// (simulation).
VHComplexUnit* VHReplaceUnit(VHComplexUnit* unit, unsigned long playerSlot, VHUnitClass* newClass);
VHComplexUnit* VHReplaceUnitBody(VHComplexUnit* unit, unsigned long playerSlot,
                                 VHUnitClass* newClass);
// A new unit of the class (the unit's own when null) for the player of the slot on the unit's
// tile, a foundation when the unit is one, with the unit's state copied; a built land building is
// built again so that its new owner gains what a finished building gives.
VHUnit* VHMakeUnitCopy(VHComplexUnit* unit, unsigned long playerSlot, VHUnitClass* unitClass);
// Moves the old unit's cargo into the new one, last first; with convert each passenger is
// converted to the new unit's owner on the way. Overridable (simulation).
void VHMovePassengers(VHComplexUnit* newUnit, VHComplexUnit* oldUnit, bool convert);
void VHMovePassengersBody(VHComplexUnit* newUnit, VHComplexUnit* oldUnit, bool convert);
// Moves the old unit's garrison into the new one.
void VHTakeOverLoad(VHComplexUnit* newUnit, VHComplexUnit* oldUnit);

// Multiplies the hit points of the player's live units of one type (not foundations) by a factor.
class VHHitPointUpgrader : public VHUUUnitFunctor
{
public:
    VHHitPointUpgrader(long unitType, float factor) : mUnitType(unitType), mFactor(factor) {}
    void Apply(VHComplexUnit* unit) override;

    long mUnitType;
    float mFactor;
};

// Raises the upgrade's maximum hit points by share x the class's base hit points and rescales the
// player's units of the type, pending ones included (not while a saved game loads).
void VHUpgradeHitPoints(VHUnitClassUpgrade* upgrade, long unitType, float share, VHPlayer* player);
// In every live unit of the player whose class produces the class's technology, the queued
// research of that technology becomes the replacement (100000 drops it).
void VHReplaceQueuedTechnology(VHPlayer* player, VHUnitClass* unitClass, long replacement);
// The construction graphic a player shows for a class: its upgrade's graphic of the airport's
// construction type (717) or, by the class's tile size 1 to 4, of types 310, 306, 307 and 307,
// else of type 360. Overridable (presentation).
VHGraphicObject* VHGetPlayerClassGraphic(VHPlayer* player, VHUnitClass* unitClass);
VHGraphicObject* VHGetPlayerClassGraphicBody(VHPlayer* player, VHUnitClass* unitClass);
// Whether two research ids name the same research (technologies 1451 and 1074 are one).
bool VHIsSameResearch(long a, long b);
// Appends 1, 2, 4, 8 and 16, in that order, for each of the five low bits set.
void VHSplitCalamityFlags(unsigned long flags, std::vector<unsigned long>& out);
