#include "VHDataRootMods.h"

#include <filesystem>
#include <fstream>

namespace VHDataRootMods {

std::vector<std::pair<std::string, std::string>> ModFiles()
{
    return {
        {"Mods/A/mod.ini", "; the fixture's simulation mod\r\n[Mod]\r\nId = a\r\nName = Mod A\r\n"
                           "Version = 1.0\r\nDefaultOn = 1\r\nWindowTitle = Varnhold with A\r\n"},
        {"Mods/A/config.ini", "[Speed]\nLabel = Speed\nType = slider\nMin = 0\nMax = 10\n"
                              "Step = 2.5\nDefault = 5\n"
                              "[Walls]\nType = toggle\nStartup = 1\nDefault = 1\n"
                              "[Weather]\nType = choice\nChoices = Dry, Wet ,, Stormy\n"
                              "Default = wet\n"
                              "[Looks]\nType = header\nLabel = How it looks\n"},
        {"Mods/B/mod.ini",
         "[Mod]\nId = b\nName = Mod B\nVersion = 2\nRequires = a\nDefaultOn = 1\n"},
        {"Mods/C/mod.ini", "[mod]\nId = c\nName = Mod C\nVersion = 0.1\nKind = Cosmetic\n"
                           "DefaultOn = 1\nWindowTitle = Varnhold in colour\n"},
        {"Mods/D/mod.ini", "[Mod]\nId = d\nVersion = 1\nRequires = e\nDefaultOn = 1\n"},
        {"Mods/E/mod.ini", "[Mod]\nId = e\nVersion = 1\nRequires = d\nKind = graphics\n"
                           "DefaultOn = 1\n"},
        {"Mods/Notes/readme.txt", "a folder without mod.ini is no mod\n"},
        {"Mods/.hidden/mod.ini", "[Mod]\nId = hidden\nDefaultOn = 1\n"},
    };
}

bool WriteMods(const std::string& folder, std::string& error)
{
    for (const auto& [name, text] : ModFiles()) {
        const std::filesystem::path path = std::filesystem::path(folder) / name;
        std::error_code code;
        std::filesystem::create_directories(path.parent_path(), code);
        std::ofstream out(path, std::ios::binary);
        out << text;
        if (!out.good()) {
            error = "cannot write " + path.string();
            return false;
        }
    }
    return true;
}

} // namespace VHDataRootMods
