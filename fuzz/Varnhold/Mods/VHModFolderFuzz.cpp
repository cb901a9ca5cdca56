// A whole mod folder from any bytes, started end to end as the game starts its mods: the input is
// split at lines "--- <name>" into the files of Mods/F (text before the first such line is its
// mod.ini; names outside the folder are skipped), the folder is enabled in config.ini and the mod
// database starts on the database tests' synthetic tables (the mod found, its strings read, its
// scripts' first run, its handlers registered), then the events without arguments are announced.
// Whatever the folder holds, the start ends within the scripts' limits and leaves the mod running
// or left out with its reason; everything is reset after each input.
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "FSPath.h"
#include "PlatConfigStore.h"
#include "VHDbDataRoot.h"
#include "VHFuzzSupport.h"
#include "VHModDatabase.h"
#include "VHModEvents.h"
#include "VHModManager.h"
#include "VHModScript.h"
#include "VHModScriptNames.h"
#include "VHModsHost.h"
#include "VHUnitRoles.h"

namespace {

constexpr size_t kMostFiles = 16;

struct Root
{
    Root()
    {
        const std::string config = data.mNative + "/config.ini";
        ::setenv("VH_CONFIG", config.c_str(), 1);
        ::setenv("VH_DATA_ROOT", data.mNative.c_str(), 1);
        for (const auto& [name, text] : VHDbDataRoot::TableTexts())
            data.Write(name, text);
    }
    VHDbDataRoot::Folder data;
};

// The files of the input: (name, text), mod.ini first.
std::vector<std::pair<std::string, std::string>> Files(const std::string& input)
{
    std::vector<std::pair<std::string, std::string>> files = {{"mod.ini", std::string()}};
    size_t start = 0;
    while (start <= input.size() && files.size() <= kMostFiles) {
        const size_t mark = input.find("\n--- ", start);
        const size_t end = mark == std::string::npos ? input.size() : mark + 1;
        files.back().second = input.substr(start, end - start);
        if (mark == std::string::npos)
            break;
        const size_t nameEnd = input.find('\n', mark + 5);
        const std::string name = input.substr(
            mark + 5, (nameEnd == std::string::npos ? input.size() : nameEnd) - (mark + 5));
        files.emplace_back(name, std::string());
        start = nameEnd == std::string::npos ? input.size() + 1 : nameEnd + 1;
    }
    return files;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Root root;
    std::error_code ignored;
    std::filesystem::remove_all(root.data.mNative + "/Mods", ignored);
    root.data.Write("config.ini", "[Mods]\nF=1\n");
    PlatConfigInternal::Unload();
    const std::string input(reinterpret_cast<const char*>(data), size);
    for (const auto& [name, text] : Files(input)) {
        if (name.empty() || name.size() > 100 || !VHModScriptNameIsInside(name.c_str()) ||
            name.find('\\') != std::string::npos || name.find(':') != std::string::npos)
            continue;
        bool plain = true;
        for (const char c : name)
            plain = plain && static_cast<unsigned char>(c) >= 32 && c != 127;
        if (!plain)
            continue;
        // A name that is a folder of an earlier one, or the other way round, cannot be written.
        try {
            root.data.Write("Mods/F/" + name, text);
        } catch (const std::exception&) {
        }
    }
    FSPath* const path = new FSPath();
    path->AddDirectory(FSFileSpec(root.data.GameFolder()), true);
    VHInstallMods();
    gModDatabase.Start(path);
    path->Dereference();
    for (const char* const event : {"players_created", "game_started"})
        VHModFireEvent(event);
    VHModCloseScripts();
    VHModClearUnitRoles();
    VHRemoveMods();
    gModDatabase.Reset();
    gModManager = VHModManager();
    return 0;
}
