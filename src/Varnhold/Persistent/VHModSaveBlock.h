// The mod system's part of saved games: the block of the running mods after the game block, the
// save layouts the mods accept, and the mods' saved state around a load. Until mods run, the block
// says that no mod ran (a u32 count of 0) and only this program's own layouts are accepted.
#pragma once

#include "ESResult.h"
#include "UWideString.h"

class FSFile;

// The first minor version that only a mod's save layout writes.
constexpr unsigned long kVHFirstModSaveLayout = 232;

// Appends the running mods' block; 0 or the write's result.
ESResult VHModWriteSaveBlock(FSFile& file);
// True for minor versions below 232; later layouts belong to mods that are not running (text names
// what is missing).
bool VHModTakesSaveLayout(unsigned long minor, FSFile& file, UWideString& text);
// Whether the mods keep saved state to read after the game block (never while no mod runs).
bool VHModHasSavedState();
ESResult VHModReadSavedState(FSFile& file);
void VHModKeepSavedState(bool loaded);
