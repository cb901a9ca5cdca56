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
        // Scripts: A's main.lua alone runs; B's sorted files run, not those of its top-level Data
        // and Config folders; F fails and takes G, which requires it, out with it.
        {"Mods/A/main.lua", "vh.log('A says', nil, true)\n"},
        {"Mods/A/other.lua", "error('only main.lua runs by itself')\n"},
        {"Mods/A/Data/readme.txt", "A's data folder\n"},
        {"Mods/A/Strings/0409.txt", "\xEF\xBB\xBF; A's texts\r\nA_Greeting = Hello from A\\nsecond "
                                    "line\r\nfarewell #40000 = Bye\r\nno equals sign here\r\n"},
        {"Mods/B/b.lua", "vh.log('b.lua')\n"},
        {"Mods/B/A.lua", "vh.log('A.lua')\n"},
        {"Mods/B/a/x.lua", "vh.log('a/x.lua')\n"},
        {"Mods/B/Data/t.lua", "error('Data is not searched for scripts')\n"},
        {"Mods/B/Config/c.lua", "error('Config is not searched for scripts')\n"},
        {"Mods/B/Strings/0409.txt", "a_greeting = Hello from B\nPrehistoric_Age = Dawn Age of B\n"},
        {"Mods/F/mod.ini", "[Mod]\nId = f\nName = Mod F\nVersion = 1\n"},
        {"Mods/F/main.lua", "vh.log('F starts')\nerror('F fails on purpose')\n"},
        {"Mods/G/mod.ini", "[Mod]\nId = g\nName = Mod G\nVersion = 1\nRequires = f\n"},
        {"Mods/.hidden/mod.ini", "[Mod]\nId = hidden\nDefaultOn = 1\n"},
    };
}

std::vector<std::pair<std::string, std::string>> DataModFiles()
{
    return {
        {"Mods/Data/mod.ini", "[Mod]\nId = data\nName = Data Mod\nVersion = 1\nDefaultOn = 1\n"},
        {"Mods/Data/main.lua",
         "-- A new unit, a new epoch with a technology of its own, and an epoch out of the chain.\n"
         "local clubman = unit 'Clubman II' { based_on = unit('#1'), hit_points = 77 }\n"
         "vh.log('unit', clubman:index(), clubman.hit_points)\n"
         "local bronze = vh.epochs.add('bronze_age', 'Bronze Age', { after = vh.epochs['2_age'] "
         "})\n"
         "local working = technology 'bronze working' { based_on = 'tech1000', epoch = bronze }\n"
         "vh.log('technology', working.mID, working.epoch:name())\n"
         "vh.epochs['5_age']:remove()\n"
         "local names, epoch = {}, vh.epochs['0_age']\n"
         "while epoch do names[#names + 1] = epoch:name(); epoch = epoch.next end\n"
         "vh.log('chain', table.concat(names, ' '))\n"},
    };
}

namespace {

bool WriteFiles(const std::string& folder,
                const std::vector<std::pair<std::string, std::string>>& files, std::string& error)
{
    for (const auto& [name, text] : files) {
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

} // namespace

bool WriteMods(const std::string& folder, std::string& error)
{
    return WriteFiles(folder, ModFiles(), error);
}

bool WriteDataMod(const std::string& folder, std::string& error)
{
    return WriteFiles(folder, DataModFiles(), error);
}

} // namespace VHDataRootMods
