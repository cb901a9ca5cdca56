// The saved-game update run of the "-update_saved_games" keyword: every saved game and every
// scenario in the game's folders is loaded into a running local game and saved again under the
// name "UPDATED " + its name, and the old file is deleted once its conversion succeeded. The run
// writes "saved game conversion.log" in the start-up folder; the program then exits before the
// user-interface loop.
#pragma once

#include "ESResult.h"
#include "UString.h"

// The prefix of a converted file's name; files that carry it are never converted again.
constexpr const char* kVHUpdatedPrefix = "UPDATED ";
constexpr const char* kVHConversionLogName = "saved game conversion.log";

// The run, on the main thread after both start-up phases, under the world's write lock.
void VHUpdateSavedGames();
// Loads folder + name (without the interface, so nothing waits for the graphics thread while the
// caller holds the world's lock) and saves the game as folder + newName; 0 or the load's or the
// save's result.
ESResult VHConvertGameFile(const UString& folder, const UString& name, const UString& newName);
