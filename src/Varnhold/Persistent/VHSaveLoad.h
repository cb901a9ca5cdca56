// Saving the running game to a file and loading one back: naming and opening the file, writing the
// header and chunks into memory and then to disk with the mod block, checking a file before it is
// loaded, loading it into the game state or restarting the running game from it, comparing a saved
// game's players with a staging screen's, and keeping only the newest autosaves.
#pragma once

#include <vector>

#include "ESResult.h"
#include "UString.h"
#include "UWideString.h"

class FSFile;
class FSFileSpec;
class FSPersistent;
class VHGameOptions;
class VHGameState;

// The text of the last save or load failure; callers show it.
extern UWideString gLoadSaveErrorMessage;
extern const char* const gSavedGamesFolder;
extern const char* const gScenariosFolder;

// Saves the running game as folder + name; 0 or a result with gLoadSaveErrorMessage set.
ESResult SaveGame(const UString& name, unsigned long saveTime, bool flag, const UString& folder);
// The whole file: the game block (u32 length, header, chunks), then the mod block; closes file.
ESResult SaveGameToFile(FSFileSpec& file, unsigned long saveTime);
ESResult WriteSaveGame(const UString& name, unsigned long saveTime, FSFile& headerFile,
                       FSFile& chunkFile);
// Each object as one chunk; the objects are deleted and the list emptied whatever the outcome.
ESResult WriteSaveGameChunks(std::vector<FSPersistent*>& chunks, FSFile& file);
// Names file after folder + name under the startup folder and opens it (created anew for writing).
ESResult OpenSaveFile(FSFileSpec& file, bool forReading, const UString& name,
                      const UString& folder);
// The file folder + name found on the data path (the caller deletes it); 0 or keseNotFound.
ESResult VHOpenSaveGameFile(const UString& name, const UString& folder, FSFileSpec*& file);

ESResult VHLoadSavedGameFile(const UString& name, bool reload, bool noInterface,
                             const UString& folder, bool resumeGraphics);
ESResult LoadSavedGameFile(FSFileSpec& file, bool reload, bool noInterface, bool resumeGraphics);
// Into the given state without the sound and form handling; 0 or keseBadData.
ESResult LoadIntoGame(FSFileSpec& file, bool reload, VHGameState& state);
ESResult LoadGameState(VHGameState& state, FSFileSpec& file);
// Loads file and restarts the running world from it; 0 or keseBadData. The caller holds the
// world's write lock (the world is cleared and refilled).
ESResult ReloadSavedGame(FSFileSpec& file);

// True when file can be loaded; otherwise false with errorText set. The file is open for reading
// at its start afterwards when it validated.
bool VHValidateSaveGameFile(FSFileSpec& file, UWideString& errorText);
// True when the staged players fit the saved game (or multiplayer scenario); else one message per
// problem.
bool VHCheckSavedGameOptions(const VHGameOptions& saved, const VHGameOptions& staging,
                             bool requireAll, std::vector<UWideString>& messages,
                             unsigned long slotCount);
// The minor version in the file's header, 0 when it cannot be read.
unsigned long VHGetSaveGameMinorVersion(FSFileSpec& file);
// Deletes the oldest files matching pattern in folder until at most keep remain; 0.
ESResult TrimAutoSaves(const UString& pattern, const UString& folder, unsigned long keep);

void MuteForSaveLoad(bool isLoad, bool noInterface);
void UnmuteAfterSaveLoad(bool isLoad, bool noInterface);
