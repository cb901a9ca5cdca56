// Reads a saved game or scenario into the game state: the header's versions and options, then
// every chunk by its own tag into the state's players, map, managers and settings. A file that
// fails anywhere leaves a cleared state and reports "Load game file is corrupt.".
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "UString.h"

class FSFile;
class FSFileSpec;
class FSPersistent;
class VHGameState;
class VHPPlayerHelper;

class VHGameStateLoader
{
public:
    explicit VHGameStateLoader(VHGameState* state) : mState(state) {}

    // Reads the game block of file (opened for reading when it is closed); true on success.
    bool Load(FSFileSpec& file);
    // The header from headerFile, the chunks from chunkFile (the same memory file in every call).
    bool LoadGame(FSFile& headerFile, FSFile& chunkFile);
    // 0 or the first failing chunk's result.
    ESResult RestorePersistents(const std::vector<std::int64_t>& chunkIDs, FSFile& file);
    // One chunk and its object (null on failure).
    static ESResult ReadPersistent(FSFile& file, FSPersistent*& persistent);
    // The loaded players into the state: 0, or kvhpNotAvailable when the helper loaded none.
    ESResult RestorePlayers(VHPPlayerHelper& helper);

    // True while Load reads a scenario file.
    static bool GetIsLoadingScenario();

private:
    ESResult RestoreOne(FSPersistent* object, bool& keep);

    VHGameState* mState;
};

// True when name ends in the scenario extension, letter case aside.
bool VHIsScenarioFile(const UString& name);
// Reads the chunk listed as tagID from the file name found on the data path: keseNotFound without
// such a file or chunk.
ESResult VHLoadPersistent(const UString& name, std::int64_t tagID, FSPersistent*& persistent);
