// The mods' start and their view of the game database. The first VHModAddDataDirectories runs the
// start sequence once: the mod manager's start, then each running mod's scripts in a fresh state
// of its own; a mod whose script fails is left out with the mods that require it, the player is
// told in one message box and the others run again from fresh states. Every call puts the running
// mods' Data folders ahead of the game's on the search path. The tables that scripts opened are
// kept here, and a changed one reaches the database readers as a memory file in place of the
// game's own. After the scripts ran, it answers the game's questions from what they set: the
// technologies' prerequisites, dependents and epoch-free marks, the rows' own numbers, and the
// epochs the mods added or named. The one database is gModDatabase.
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
    // Empties what the scripts built: the tables, the technology, own-number and epoch maps and the
    // mods' texts.
    void Clear();

    // The technology maps, read from the changed dbtechtree at the first question after a Clear:
    // true with the list a script set (an empty one too); the technologies whose script-set lists
    // name `id`; true with a script's epoch-free mark. Otherwise the argument stays.
    bool GetPrerequisites(long id, std::vector<long>& list);
    bool GetDependents(long id, std::vector<long>& list);
    bool GetHasNoEpoch(long id, bool& flag);
    // The own numbers of every open table, read after the scripts ran: a unit's by its type, a
    // technology's by its id, an effect's by its place in the table.
    void ReadOwnNumbers();
    bool GetOwnNumber(VHModOwnNumber kind, long key, double& value) const;
    // The smallest key of the kind whose number is not 0.
    bool FirstOwnNumberKey(VHModOwnNumber kind, long& key) const;
    // The epochs the mods named and added (by stable id), and the one they put first (-1: none).
    bool GetEpochName(long epoch, std::string& name) const;
    long GetEpochNameID(long epoch) const;
    long GetEpochSource(long epoch) const;
    long GetFirstEpoch() const { return mFirstEpoch; }
    // Back to the state before the start (tests).
    void Reset();

    std::map<long, std::string> mEpochNames;
    std::map<long, long> mEpochSources;
    long mFirstEpoch = -1;
    FSPath* mSearchPath = nullptr;
    std::map<std::string, std::unique_ptr<VHModTable>> mTables;
    std::map<std::string, std::string> mFailures;
    std::map<long, std::vector<long>> mPrerequisites;
    std::map<long, std::vector<long>> mDependents;
    std::map<long, bool> mNoEpoch;
    std::map<long, double> mOwnNumbersByKind[kVHModOwnNumberCount];
    bool mPrerequisitesRead = false;
    bool mStarted = false;
    bool mModsFound = false;

private:
    void ReadPrerequisites();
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

// The tech tree's questions, on gModDatabase: a script's prerequisites of a technology replace
// `list`; the technologies listing `id` replace `list`; a script's epoch-free mark sets `flag`.
void VHModGetPrerequisites(long id, std::vector<long>& list);
void VHModGetDependents(long id, std::vector<long>& list);
void VHModGetHasNoEpoch(long id, bool& flag);
// The own numbers: the number of the kind for the key; the smallest key with a number not 0; a
// unit type's number, 0 when it has none.
bool VHModGetOwnNumber(VHModOwnNumber kind, long key, double& value);
bool VHModFirstOwnNumberKey(VHModOwnNumber kind, long& key);
double VHModGetUnitNumber(long unitType, VHModOwnNumber kind);
// The epochs: a mod's name of the epoch, that name's string id (-1 when none; an interface text
// of the key "epoch_name_<epoch>"), the game epoch a mod's epoch copies (-1), the epoch the mods
// put first (-1), and the game's own title of epochs 0 to 13 ("" for others).
bool VHModGetEpochName(long epoch, std::string& name);
long VHModGetEpochNameID(long epoch);
long VHModGetEpochSource(long epoch);
long VHModGetFirstEpoch();
std::string VHModGetOriginalEpochTitle(long epoch);
