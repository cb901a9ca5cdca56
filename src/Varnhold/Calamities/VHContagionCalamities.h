// What the contagious calamity kinds (fire, plague, leprosy) share: their effects and sounds taken
// from the database tables, the media loaded and unloaded together, the hit kind of their rules, and the end of their contagion helper.
#pragma once

#include <cstdint>

class VHCalamity;
class VHGraphicEffect;
class VHPlayer;
class VHSoundObject;

// The graphic effect of a database id with a reference held, or null when the id names none.
VHGraphicEffect* VHContagionTakeEffect(long id);
// Gives back a reference taken by VHContagionTakeEffect and clears the pointer.
void VHContagionDropEffect(VHGraphicEffect*& effect);
// One more (or one fewer) use of the effect's and the sound's media; null entries are skipped.
void VHContagionLoadMedia(VHGraphicEffect* effect, bool full);
void VHContagionUnloadMedia(VHGraphicEffect* effect);
void VHContagionLoadMedia(VHSoundObject* sound);
void VHContagionUnloadMedia(VHSoundObject* sound);
// Hits of classes that immunity blocks skip the unit's modifiers (2); the others pass them (3).
int64_t VHContagionHitKind(bool blockedByImmunity);
// The calamity's helper (its id in int place holder 1) is destroyed, curing its units; `source`
// names the kind in the verification message.
void VHContagionEndHelper(VHCalamity* calamity, const char* source);
