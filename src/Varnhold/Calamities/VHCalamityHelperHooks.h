// The calamity kinds' way to the world's contagion manager, which keeps the units that a calamity
// afflicts in helpers known by id: a helper advanced by a tick, made for a calamity with its rules,
// and destroyed (curing its units). Until the world holds a contagion manager there are no
// helpers: updates do nothing, creation gives -1 and destruction reports false.
#pragma once

#include <cstdint>

class VHCalamity;
class VHContagionFunctor;
class VHUnit;

void VHUpdateCalamityHelper(int64_t helperID, float elapsedMs);
// A new empty helper for the calamity with the rules (and a first unit, or none); its id, or -1.
int64_t VHCreateCalamityHelper(VHContagionFunctor* rules, VHCalamity* calamity, VHUnit* first);
// Whether the manager knows the helper.
bool VHHasCalamityHelper(int64_t helperID);
// Destroys the helper; false when the manager did not know it.
bool VHDestroyCalamityHelper(int64_t helperID);
// A unit joins the helper (infected when asked).
void VHAddUnitToCalamityHelper(int64_t helperID, VHUnit* unit, bool infect);

class VHGraphicEffect;
// The rules of the two area kinds' helpers (they do not spread): the area effect's damage every
// interval, and the extra-damage mark. Null until the contagion rules exist; the class owns them.
VHContagionFunctor* VHCreateAreaEffectRules(VHGraphicEffect* infectEffect,
                                            VHGraphicEffect* hitEffect, long damage, long interval,
                                            uint64_t unitSet, long hitKind);
VHContagionFunctor* VHCreateExtraDamageRules(uint64_t unitSet, long hitKind, bool flag);
void VHDeleteCalamityRules(VHContagionFunctor* rules);
