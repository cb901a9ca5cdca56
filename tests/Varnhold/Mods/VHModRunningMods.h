// The fixture of the tests whose mods run in the global manager: the mod tests' data root, mods
// added to the running list by folder (Id "id." + folder, name "The " + folder), and what they
// registered dropped again at the end.
#pragma once

#include "VHModManager.h"
#include "VHModScript.h"
#include "VHModTestSupport.h"

class VHModRunningMods : public VHModRoot
{
protected:
    void SetUp() override
    {
        VHModRoot::SetUp();
        // The tests keep references to the mods they add.
        gModManager.mRunning.reserve(8);
        gModManager.mRoot = GameRoot() + "Mods\\";
    }
    void TearDown() override
    {
        VHModCloseScripts();
        for (const VHMod& mod : gModManager.mRunning)
            VHModDropRegistrations(mod.mID);
        gModManager = VHModManager();
        VHModRoot::TearDown();
    }

    // A running mod of the folder, with `script` as its main.lua unless it is empty.
    VHMod& AddMod(const std::string& folder, const std::string& script)
    {
        if (!script.empty())
            Write("Mods/" + folder + "/main.lua", script);
        VHMod mod;
        mod.mFolder = folder;
        mod.mPath = gModManager.mRoot + folder + "\\";
        mod.mID = "id." + folder;
        mod.mName = "The " + folder;
        gModManager.mRunning.push_back(mod);
        return gModManager.mRunning.back();
    }
    // The mods log's lines that begin with `prefix`, and those after the first `from`.
    std::vector<std::string> LinesWith(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& line : LogLines())
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line);
        return found;
    }
    std::vector<std::string> LinesFrom(const size_t from) const
    {
        const std::vector<std::string> lines = LogLines();
        return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(from),
                                        lines.end());
    }
};
