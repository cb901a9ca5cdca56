// The program's mods host installed with one running simulation mod ("id.m", "The m" 1.2) for the
// scope of one test, whatever it ends with; the mod manager is made empty again afterwards.
#pragma once

#include "VHModManager.h"

#include "VHModsHost.h"

class VHRunningTestMod
{
public:
    VHRunningTestMod()
    {
        VHSetModHost(&mMods);
        struct VHMod mod;
        mod.mID = "id.m";
        mod.mName = "The m";
        mod.mVersion = "1.2";
        gModManager.mRunning.push_back(mod);
    }
    ~VHRunningTestMod()
    {
        VHSetModHost(nullptr);
        gModManager = VHModManager();
    }
    VHRunningTestMod(const VHRunningTestMod&) = delete;
    VHRunningTestMod& operator=(const VHRunningTestMod&) = delete;

private:
    VHModsHost mMods;
};
