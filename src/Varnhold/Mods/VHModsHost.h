// The mod system's side of the game model's mod seam: its first request for the data path starts
// the mod manager (discovery, load order, requirements, the running list and the mods log), the
// mod log's lines go to the mods log, and the window title is the one a running mod states.
// Scripts, native modules and changed tables are not run yet, so every other question keeps the
// null host's answer.
#pragma once

#include "VHModHost.h"

class VHModsHost : public VHModHost
{
public:
    void Log(const char* line) override;
    void AddDataDirectories(FSPath* path) override;
    bool GetWindowTitle(std::string& title) override;

private:
    bool mStarted = false;
};

// Installs the mod system's host and the test fixture's view of the mod tables; repeating it
// changes nothing.
void VHInstallMods();
// Goes back to the null host.
void VHRemoveMods();
