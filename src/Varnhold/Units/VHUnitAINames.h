// The built-in name tables of the unit AI: every trigger (condition) and every action with its id,
// in id order. "GarrisonUpgrade" comes before "LoadableUnitLoaded", so 12007 keeps that name.
#pragma once

#include <cstdint>

struct VHUnitAIName
{
    int64_t mID;
    const char* mName;
};

extern const VHUnitAIName kVHUnitTriggerNames[];
extern const unsigned long kVHUnitTriggerNameCount;
extern const VHUnitAIName kVHUnitActionNames[];
extern const unsigned long kVHUnitActionNameCount;
