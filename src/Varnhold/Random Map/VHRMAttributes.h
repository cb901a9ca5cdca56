// The vocabulary of the .rmv scripts: the 98 attributes with their tokens and value kinds, the
// defaults every script starts from, the named values scripts may use (map sizes, resources,
// epochs, the unit types, textures and cliff textures of the record), and the whole read of a
// script into the record, with the work after it (elevations normalised, the features' bounds,
// forest ids made indexes).
#pragma once

#include <cstdint>
#include <vector>

#include "UString.h"

class VHRandomMap;

// The number of attributes and directives.
constexpr unsigned long kVHRMAttributeCount = 98;
// The most herd slots one script may ask for; more are a script error.
constexpr unsigned long kVHRMMaxHerdSlots = 4096;

// Reads the script into the record: tables, defaults, the script, then the work after it. 0.
int64_t VHRMSetRandomMapValues(VHRandomMap* map, const UString& script);
// The attribute table and the map types; both are overridable (simulation) and call through their
// slots, which start at the Body functions.
void VHRMInitializeDefines();
void VHRMInitializeMapTypes(const VHRandomMap& map);
void VHRMInitializeDefinesBody();
void VHRMInitializeMapTypesBody(const VHRandomMap& map);
void VHRMInitializeKeywords();
void VHRMSetDefaults(VHRandomMap& map);
// What an attribute line does with its value list (integers or reals by the attribute's type).
void VHRMApplyAttribute(VHRandomMap* map, int64_t token, const std::vector<int64_t>& longs,
                        const std::vector<float>& floats);
// The work after reading, in its order.
void VHRMNormalizeElevations(VHRandomMap& map);
void VHRMComputeFeatureBounds(VHRandomMap& map);
void VHRMResolveForests(VHRandomMap& map);
