// The mods' start and their view of the game database. The first VHModAddDataDirectories runs the
// start sequence once: the mod manager's start, then each running mod's scripts in a fresh state
// of its own; a mod whose script fails is left out with the mods that require it, the player is
// told in one message box and the others run again from fresh states. Every call puts the running
// mods' Data folders ahead of the game's on the search path. The tables that scripts opened are
// kept here, and a changed one reaches the database readers as a memory file in place of the
// game's own. The one database is gModDatabase.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "VHModTable.h"

class FSFileSpec;
class FSPath;

class VHModDatabase
{
public:
    VHModDatabase() = default;
    ~VHModDatabase();
    VHModDatabase(const VHModDatabase&) = delete;
    VHModDatabase& operator=(const VHModDatabase&) = delete;

    // The start sequence, on the first call only.
    void Start(FSPath* path);
    // Runs every running mod's scripts, again from the beginning after each failure.
    void RunScripts();
    // The message box of a mod left out, with the names of the mods that require it.
    static void ShowLeftOut(const std::string& name, const std::string& reason,
                            const std::vector<std::string>& requirers);
    // Why the script step left the mod out; empty when it did not.
    std::string GetFailure(const std::string& id) const;
    // The table of that name opened for mods (loaded from the search path at its first request),
    // or null with `error` set.
    VHModTable* GetTable(const std::string& name, std::string& error);
    // A changed table of the file name's stem as a new memory file as long as its image; false
    // when no mod was found or the table is not open or unchanged.
    bool FindFile(const std::string& fileName, FSFileSpec*& file) const;
    void DropTable(const std::string& name);
    // Empties what the scripts built: the tables and the mods' texts.
    void Clear();
    // Back to the state before the start (tests).
    void Reset();

    FSPath* mSearchPath = nullptr;
    std::map<std::string, std::unique_ptr<VHModTable>> mTables;
    std::map<std::string, std::string> mFailures;
    bool mStarted = false;
    bool mModsFound = false;
};

extern VHModDatabase gModDatabase;

// The stem of a table file's name: the last part without ".dat" (any case), lower case; empty for
// a name that is no table file.
std::string VHModTableStem(const std::string& name);
// Runs the start sequence at the first call and puts the running mods' Data folders at the front
// of `path`, a later mod first.
void VHModAddDataDirectories(FSPath* path);
// The running simulation mods' Data folders (each ending in "Data\"), the one searched first first.
const std::vector<std::string>& VHModDataFolders();
// The first of those folders that holds `name` as a file, joined with it; false when none does.
bool VHModFindDataFile(const std::string& name, std::string& path);
