// The mod system's part of saved games, asked through the mod seam: the block of the running mods
// after the game block, the save layouts the mods accept, and the mods' saved state around a load.
// While no simulation mod runs there is no block and only this program's own layouts (minor
// versions up to 231) are accepted.
#pragma once

#include "ESResult.h"
#include "UWideString.h"

class FSFile;

// The first minor version that only a mod's save layout writes.
constexpr unsigned long kVHFirstModSaveLayout = 232;

// Appends the running mods' block (nothing while no simulation mod runs); 0 or the write's result.
ESResult VHModWriteSaveBlock(FSFile& file);
// Whether the running mods load a file of that minor version, the file positioned after its game
// data; up to 231 always (text names what is missing when it is not empty).
bool VHModTakesSaveLayout(unsigned long minor, FSFile& file, UWideString& text);
// Whether the mods keep saved state to read after the game block (never while no mod runs); it is
// read from the file positioned after the game data, and kept or dropped by the load's outcome.
bool VHModHasSavedState();
ESResult VHModReadSavedState(FSFile& file);
void VHModKeepSavedState(bool loaded);
