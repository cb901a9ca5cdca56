// Small services the calamity kinds share: the graphic effects and sound objects that their table
// rows name, the media of both for a player, and effect handles as calamities keep them (0 for
// none).
#pragma once

#include <cstdint>
#include <initializer_list>

#include "GE3DPoint.h"
#include "VHPresentationHost.h"

class VHGraphicEffect;
class VHSoundObject;
class VHUnit;

// The graphic effect of a row's field; null for 0, a negative id or one outside the table.
VHGraphicEffect* VHCalamityEffect(long id);
// The sound object of a row's field; null outside the table.
VHSoundObject* VHCalamitySound(long id);
// Loads or unloads the media of graphic effects and sound objects (ids of none are skipped).
void VHLoadCalamityMedia(std::initializer_list<long> effects, std::initializer_list<long> sounds);
void VHUnloadCalamityMedia(std::initializer_list<long> effects, std::initializer_list<long> sounds);
// A presentation handle as a calamity keeps it: 0 for none.
long VHCalamityHandle(VHEffectHandle handle);
// Destroys the effect of a calamity's handle (when not 0) and clears the handle.
void VHDestroyCalamityEffect(long& handle);
// The terrain mesh height at a point of the map (0 without a map).
float VHCalamityGroundHeight(float x, float y);
// Rounds to the nearest integer, ties to even (the lowest 32-bit value outside that range).
int64_t VHCalamityRound(double value);
// Whether the unit's class is in a unit set of the table.
bool VHCalamityInUnitSet(VHUnit* unit, uint64_t unitSet);
// The stance of one player toward another's unit owner (0 allied); 0 when either is missing.
int64_t VHCalamityStance(VHUnit* from, VHUnit* toward);

class VHCalamity;
class VHPlayer;
// The media of a unit class that a calamity brings into the world (the storm, the volcano) for
// a player: with `full` its models too, then its media for every epoch and its buttons; and back.
void VHLoadCalamityUnitMedia(VHPlayer* player, int64_t unitClass, bool full);
void VHUnloadCalamityUnitMedia(VHPlayer* player, int64_t unitClass);
// Kills the calamity's own unit (its target), drops it from its owner's selection and as the
// target; nothing without one.
void VHRemoveCalamityUnit(VHCalamity* calamity);
