// A mod's main.lua from any bytes, run as the game runs a simulation mod's first run (its own
// state, the step and memory limits, the mods host installed on the database tests' synthetic
// tables); when the script left a global function "handler", it is asked the damage question
// (unit 3 hits unit 4 for 100) as a simulation handler. Whatever the script does, the run and the
// call end within their step limits and memory caps and nothing is thrown through Lua's frames.
// Everything is closed and the mods database reset after each input.
#include <cstdlib>
#include <string>

#include "FSPath.h"
#include "VHDbDataRoot.h"
#include "VHFuzzSupport.h"
#include "VHModDatabase.h"
#include "VHModManager.h"
#include "VHModScript.h"
#include "VHModsHost.h"
#include "VHUnitRoles.h"

namespace {

struct Root
{
    Root()
    {
        const std::string config = data.mNative + "/config.ini";
        ::setenv("VH_CONFIG", config.c_str(), 1);
        for (const auto& [name, text] : VHDbDataRoot::TableTexts())
            data.Write(name, text);
        mods.MakeFolder("Mods/F");
    }
    VHDbDataRoot::Folder data;
    VHDbDataRoot::Folder mods;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Root root;
    root.mods.Write("Mods/F/main.lua", std::string(reinterpret_cast<const char*>(data), size));
    // The database's Reset deletes its path: a new one each input.
    FSPath* const path = new FSPath();
    path->AddDirectory(FSFileSpec(root.data.GameFolder()), true);
    gModDatabase.mSearchPath = path;
    gModDatabase.mModsFound = true;
    VHInstallMods();
    gModManager.mRoot = std::string(root.mods.mGame) + "\\Mods\\";
    struct VHMod mod;
    mod.mFolder = "F";
    mod.mPath = gModManager.mRoot + "F\\";
    mod.mID = "id.F";
    mod.mName = "F";
    mod.mSimulation = true;
    gModManager.mRunning.push_back(mod);
    std::string error;
    int64_t count = 0;
    if (VHModRunScripts(gModManager.mRunning.back(), error, count)) {
        VHModHandler handler;
        if (VHModFindScriptFunction(mod.mID, "handler", handler)) {
            VHModScriptCall call;
            call.mCount = 2;
            call.mKinds[0] = 1;
            call.mValues[0] = 3;
            call.mKinds[1] = 1;
            call.mValues[1] = 4;
            call.mAnswerKind = 1;
            call.mAnswer = 100;
            VHModCallScript(handler, "damage_dealt", call);
            if (!(call.mAnswer >= -2147483648.0 && call.mAnswer <= 2147483647.0))
                std::abort();
        }
    }
    VHModCloseScripts();
    VHModClearUnitRoles();
    VHRemoveMods();
    gModDatabase.Reset();
    gModManager = VHModManager();
    return 0;
}
