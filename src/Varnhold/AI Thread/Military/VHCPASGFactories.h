// The attack subgroups and subgroup units are made by kind number through two class registries,
// so that a mod's native module can put its own class in the place of any kind. The game's own
// factories are registered once at start-up.
#pragma once

#include <cstdint>

#include "VHClassRegistry.h"

class VHCPAttackGroup;
class VHCPAttackSubGroup;
class VHCPAttackSubGroupUnit;
class VHComplexUnit;
class VHUnitClass;

// A new subgroup of the kind for the group, holding one reference.
typedef VHCPAttackSubGroup* (*VHCPAttackSubGroupFactory)(VHCPAttackGroup* group, int64_t kind);
// A new member for the unit (null: an empty member that a saved game fills in).
typedef VHCPAttackSubGroupUnit* (*VHCPAttackSubGroupUnitFactory)(VHComplexUnit* unit,
                                                                 VHCPAttackSubGroup* subGroup);

extern VHClassRegistry<VHCPAttackSubGroupFactory> gAttackSubGroupClasses;
extern VHClassRegistry<VHCPAttackSubGroupUnitFactory> gAttackSubGroupUnitClasses;

// The subgroup kind that no factory makes: the class has no domain.
constexpr int64_t kVHCPASGNoKind = 100;

// Registers the nine subgroup kinds (0 to 8) and the twelve subgroup-unit kinds (0 to 11).
void VHRegisterAttackSubGroupClasses();

// The subgroup of the kind through the registry, or null when no factory is registered.
VHCPAttackSubGroup* VHCPCreateSubGroup(VHCPAttackGroup* group, int64_t kind);
// The subgroup-unit kind of the unit's class (0 without a unit or when the plain kind is forced).
int64_t VHCPSubGroupUnitKind(const VHComplexUnit* unit, bool plain);
int64_t VHCPSubGroupUnitKindOfClass(const VHUnitClass* unitClass);
VHCPAttackSubGroupUnit* VHCPCreateSubGroupUnit(VHComplexUnit* unit, VHCPAttackSubGroup* subGroup,
                                               bool plain);
// Through the registry; a kind without a factory gives a plain member.
VHCPAttackSubGroupUnit* VHCPCreateSubGroupUnitOfKind(VHComplexUnit* unit,
                                                     VHCPAttackSubGroup* subGroup, int64_t kind);
