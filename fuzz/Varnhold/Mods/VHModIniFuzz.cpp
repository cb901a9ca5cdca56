// The mod files of the ini kind as the mod manager reads them: the first input byte picks the file
// (a mod's "mod.ini", its "config.ini" or its per-player file), the rest is the file. The ini
// reader's text gives back the same sections when read again; the manager finds, resolves and
// checksums the mod; saved settings read back as the values they were, each already normalised.
#include "VHFuzzSupport.h"
#include "VHModIniFile.h"
#include "VHModManager.h"
#include "VHModOptions.h"

#include <cstdlib>
#include <filesystem>

namespace {

const char* const kFiles[] = {"Mods/A/mod.ini", "Mods/A/config.ini", "Mods/A.ini"};
// What each file holds when the input does not give it.
const std::string kDefaults[] = {
    "[Mod]\nDefaultOn = 1\n",
    "[Speed]\nMax = 10\nStep = 2.5\n[Walls]\nType = toggle\nStartup = 1\n"
    "[Weather]\nType = choice\nChoices = Dry, Wet\n[Looks]\nType = header\n",
    "[Settings]\nSpeed = 6\nWalls = 1\nWeather = wet\n",
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const VHFuzz::Scratch& scratch = VHFuzz::Scratch::Get();
    std::filesystem::create_directories(scratch.Native("Mods/A"));
    setenv("VH_CONFIG", scratch.Native("config.ini").c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    VHModIniFile ini;
    ini.Parse(text);
    const std::string once = ini.Format(nullptr);
    VHModIniFile again;
    again.Parse(once);
    if (again.Format(nullptr) != once)
        std::abort();

    const VHFuzz::Scratch& scratch = VHFuzz::Scratch::Get();
    for (size_t k = 0; k < 3; ++k) {
        const std::string& text = kDefaults[k];
        scratch.Write(kFiles[k], reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
    scratch.Write(kFiles[data[0] % 3], data + 1, size - 1);

    VHModManager manager;
    manager.mRoot = scratch.Game("Mods\\");
    manager.FindMods();
    manager.mRunning = manager.ResolveActive();
    manager.GetModsChecksum();
    manager.GetHostSettings();
    for (const VHMod& mod : manager.mMods)
        for (const VHModOption& option : mod.mOptions)
            if (VHModOptionValue(option, option.mValue, false) != option.mValue ||
                option.mMax < option.mMin)
                std::abort();
    if (manager.mMods.empty())
        return 0;
    const std::vector<VHModOption> saved = manager.mMods[0].mOptions;
    manager.SaveOptions();
    manager.FindMods();
    if (manager.mMods.empty() || manager.mMods[0].mOptions.size() != saved.size())
        std::abort();
    for (size_t k = 0; k < saved.size(); ++k)
        if (manager.mMods[0].mOptions[k].mValue != saved[k].mValue)
            std::abort();
    return 0;
}
