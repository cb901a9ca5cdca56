// The mod system's side of the game model's mod seam: its first request for the data path runs the
// mods' start sequence (the mod manager, each running mod's texts and scripts) and every request
// puts the running mods' Data folders ahead of the game's; the mod log's lines go to the mods log,
// the window title is the one a running mod states, the running mods' data folders, data files
// and text keys answer the random maps, and the scripts' technologies, own numbers and epochs
// answer the tech tree and the unit classes. Native modules are not loaded yet, so every other question
// keeps the null host's answer.
#pragma once

#include "VHModHost.h"

class VHModsHost : public VHModHost
{
public:
    void Log(const char* line) override;
    // The tech tree's and the unit classes' questions, answered from what the scripts set.
    long GetUnitNumber(long unitType, long number) override;
    long GetEpochSource(long epoch) override;
    long GetFirstEpoch() override;
    bool GetPrerequisites(long technology, std::vector<long>& prerequisites) override;
    void GetHasNoEpoch(long technology, bool& hasNoEpoch) override;
    void GetDependents(long id, std::vector<long>& dependents) override;
    bool GetEpochName(long stableID, std::string& name) override;
    long GetEpochNameID(long stableID) override;
    void AddDataDirectories(FSPath* path) override;
    bool GetWindowTitle(std::string& title) override;
    std::vector<std::string> GetDataFolders() override;
    bool FindDataFile(const char* relativePath, std::string& fullPath) override;
    long FindString(const char* key) override;
};

// Installs the mod system's host and the test fixture's view of the mod tables; repeating it
// changes nothing.
void VHInstallMods();
// Goes back to the null host.
void VHRemoveMods();
