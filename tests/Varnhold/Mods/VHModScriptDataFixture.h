// The fixture of the tests of the scripts' data API: the database tests' synthetic tables as the
// game's data, the mods' host installed, and scripts run as the main.lua of new running mods, with
// the open tables' images and the scripts' log lines to compare.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "FSPath.h"
#include "VHDbDataRoot.h"
#include "VHModDatabase.h"
#include "VHModManager.h"
#include "VHModScript.h"
#include "VHModTestSupport.h"
#include "VHUnitRoles.h"

// Last: the seam's VHMod() hides the record's name.
#include "VHModsHost.h"

class VHModScriptDataTest : public VHModRoot
{
protected:
    void SetUp() override
    {
        VHModRoot::SetUp();
        for (const auto& [name, text] : VHDbDataRoot::TableTexts())
            mData.Write(name, text);
        mPath = new FSPath();
        mPath->AddDirectory(FSFileSpec(mData.GameFolder()), true);
        gModDatabase.mSearchPath = mPath;
        gModDatabase.mModsFound = true;
        VHInstallMods();
    }
    void TearDown() override
    {
        VHModCloseScripts();
        VHModClearUnitRoles();
        VHRemoveMods();
        gModDatabase.Reset();
        gModManager = VHModManager();
        VHModRoot::TearDown();
    }

    // Runs `script` as the main.lua of a new running mod; the error without its place in the
    // script ("" when the script ran).
    std::string RunScript(const std::string& script)
    {
        const std::string folder = "M" + std::to_string(++mMods);
        Write("Mods/" + folder + "/main.lua", script);
        gModManager.mRoot = GameRoot() + "Mods\\";
        struct VHMod mod;
        mod.mFolder = folder;
        mod.mPath = gModManager.mRoot + folder + "\\";
        mod.mID = "id." + folder;
        mod.mName = folder;
        gModManager.mRunning.push_back(mod);
        std::string error;
        int64_t count = 0;
        if (VHModRunScripts(gModManager.mRunning.back(), error, count))
            return std::string();
        const std::string place = folder + "/main.lua:";
        if (error.rfind(place, 0) == 0) {
            const size_t colon = error.find(": ", place.size());
            if (colon != std::string::npos)
                error.erase(0, colon + 2);
        }
        return error;
    }
    VHModTable& Table(const char* const name)
    {
        std::string error;
        VHModTable* const table = gModDatabase.GetTable(name, error);
        EXPECT_NE(table, nullptr) << error;
        return *table;
    }
    // Every open table's saved image, by name.
    std::map<std::string, std::vector<uint8_t>> Images() const
    {
        std::map<std::string, std::vector<uint8_t>> images;
        for (const auto& [name, table] : gModDatabase.mTables)
            table->Save(images[name]);
        return images;
    }
    // The mods log's lines written by the script (those of the mod's folder).
    std::vector<std::string> Said() const
    {
        std::vector<std::string> said;
        for (const std::string& line : LogLines())
            if (line.rfind("M", 0) == 0 && line.find(": ") != std::string::npos)
                said.push_back(line.substr(line.find(": ") + 2));
        return said;
    }

    VHDbDataRoot::Folder mData;
    FSPath* mPath = nullptr; // the database's
    int mMods = 0;
};
