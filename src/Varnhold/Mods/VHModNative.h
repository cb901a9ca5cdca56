// Native modules: a mod's shared library (its "mod.ini" key Native, followed by ".dylib", in the
// mod's folder). While the mods start, each running mod's module is checked (the program marker
// exactly once, the entry point, its table of overrides), asked for once by the player (the
// answer kept under the mod's Id with the file's SHA-256, since the module runs with the program's
// full rights), loaded, started with the host's table of callbacks, and its overrides put into
// the slots of the overridable functions. A module that fails leaves its mod out.
#pragma once

#include <cstdint>
#include <string>

#include "VHMod.h"

class FSPath;

// The 15 bytes that a module carries once, followed by the name of the program it imports from.
extern const char kVHModProgramMarker[];

// A module's table of overrides: the count and as many pairs of a function's name and the module's
// function to put in its slot.
struct VHModOverride
{
    const char* mName;
    void* mFunction;
};
struct VHModOverrideTable
{
    uint64_t mCount;
    const VHModOverride* mEntries;
};

// The entry point: the host's table of ten callbacks and the mod's copy, 0 when it started.
using VHModMainFunction = int64_t (*)(const void* const* host, const VHMod* mod);

// The ten callbacks, in the order of the table the modules receive.
constexpr int kVHModHostCallbacks = 10;
extern const void* const kModHost[kVHModHostCallbacks];

// The kinds' names of the overridable functions ("?" outside them).
const char* VHModOverrideKindName(long kind);

// Loads, checks and starts every running mod's module in load order; a failing mod is left out
// with the mods that require it. Then the test fixture's override probe runs.
void VHModLoadNatives(FSPath* path);
// The reason a module's file does not pass its checks before it is loaded (empty when it does):
// the marker exactly once. Used by the loader and the fuzz target.
std::string VHModCheckModuleBytes(const uint8_t* bytes, size_t size);
// The reason a module's table of overrides is refused for the mod (empty when it is accepted),
// checked against the overridable functions and the slots other mods hold; nothing is installed.
std::string VHModCheckOverrides(const VHMod& mod, const VHModOverrideTable& table);
// Puts the game's own function back into every slot the mod holds.
void VHModDropOverrides(const std::string& id);
