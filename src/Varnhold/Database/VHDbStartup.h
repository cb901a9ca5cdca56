// The database start-up: every game table looked up on the data path (VHDbFindFile) and read by
// its loader, in the one fixed order the game's tables depend on, and the shut-down that frees them.
// The tables that other subsystems read (tech tree, events, civilizations, calamities, unit sets,
// area effects, premade civilizations, ambient sounds, the media tables) come in through reader
// hooks; a table whose hook is null is still looked up, and its text form compiled, so a missing
// or broken table stops the start-up all the same.
#pragma once

#include "ESResult.h"
#include "UString.h"

class FSFileSpec;
class FSPath;

typedef ESResult (*VHDbTableReader)(FSFileSpec* file);

struct VHDbTableReaders
{
    VHDbTableReader sounds = nullptr;     // VHSoundObject::LoadTable
    VHDbTableReader graphics = nullptr;   // VHGraphicObject::LoadTable
    VHDbTableReader gfxEffects = nullptr; // VHGraphicEffect::LoadTable
    VHDbTableReader music = nullptr;      // VHMusicObject::LoadTable
    VHDbTableReader buttons = nullptr;    // VHButtonObject::Load
    VHDbTableReader techTree = nullptr;   // VHTechTree::Load on gTechTree
    ESResult (*events)(FSFileSpec* events, FSFileSpec* effects) = nullptr; // VHEvent::LoadEvents
    void (*sortMediaByKind)() = nullptr; // VHGraphicEffect::SortMediaByKind, after the music table
    void (*loadModTables)(FSPath* path) = nullptr; // VHDbLoadModTables with the mods' readers
    VHDbTableReader civilizations = nullptr;       // VHCivilizationManager::Load
    VHDbTableReader calamities = nullptr;          // VHCalamityManager::LoadCalamityClasses
    VHDbTableReader unitSets = nullptr;            // VHUnitSetManager::Load on gUnitSetManager
    VHDbTableReader areaEffects = nullptr;         // the area effect manager's Load on gAEManager
    VHDbTableReader premadeCivs = nullptr;   // VHCivilizationManager::LoadPremadeCivilizations
    void (*userInterface)() = nullptr;       // UIInitialize: the user-interface tables
    VHDbTableReader ambientSounds = nullptr; // VHAmbientSoundManager::Load, after the user folders
};

// Where a start-up stopped.
struct VHDbStartupFailure
{
    ESResult result = keseOK;
    UString table;          // the table file (or the step) that failed
    const char* check = ""; // "theResult == keseOK" or "theDbFile != NULL"
};

// Loads the tables up to and including the user-interface tables, in start-up order, stopping at
// the first failure, which `failure` then names. keseOK when every table loaded. The terrain
// colour palette (no table file) verifies its own failures.
ESResult VHDbLoadTables(FSPath* path, const VHDbTableReaders& readers, VHDbStartupFailure& failure);
// The ambient sounds, loaded once the user folders are made.
ESResult VHDbLoadLateTables(FSPath* path, const VHDbTableReaders& readers,
                            VHDbStartupFailure& failure);

// The same with every failure a verification failure that stops the program.
void VHDbInitializeTables(FSPath* path, const VHDbTableReaders& readers);

// The database's share of the shut-down, in order; the hooks free the tables of other subsystems.
struct VHDbTableUnloaders
{
    void (*buttons)() = nullptr;
    void (*gfxEffects)() = nullptr;
    void (*mediaTable)() = nullptr;
    void (*music)() = nullptr;
    void (*sounds)() = nullptr;
    void (*techTree)() = nullptr;
};
void VHDbUnloadTables(const VHDbTableUnloaders& unloaders);
