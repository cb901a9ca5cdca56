// The random-map scripts of the data root, the unit classes and terrain textures they name: a
// minimal script, one that includes another and draws its values (and paints grass, sand and
// water), an island script, one that starts each player with the demo's town centre and citizens,
// and a mod folder whose script of the same name (in other letter case) hides the game's. `vhdataroot --random-maps <folder>` adds
// them to a root already written; the tests read the same texts from here.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace VHRandomMapRoot {

// A file of a root already written, read whole into `text` (false with `error` when it cannot be
// read), and one written whole with its folders (false with `error` when it cannot be written).
bool ReadFile(const std::filesystem::path& path, std::string& text, std::string& error);
bool WriteFile(const std::filesystem::path& path, const std::string& text, std::string& error);

// A unit class of the random maps: its number, its name (with blanks), its footprint and the
// rest of its row (what it yields, how it moves, its model).
struct Class
{
    long mNumber;
    const char* mName;
    long mSize;
    std::string mFields;
};

// The classes scripts may name, the fixed resource classes among them.
const std::vector<Class>& Classes();
// The name scripts give a class: its name without blanks.
std::string ScriptName(const Class& c);
constexpr long kStoneQuarry = 38;
constexpr long kGoldDeposit = 50;
constexpr long kBerryBush = 55;
// The generator makes a script's fish of class 315 and its iron of class 224.
constexpr long kFishSchool = 315;
constexpr long kIronDeposit = 224;
// The decoration that grass grows.
constexpr long kGrassTuft = 118;

// A terrain texture scripts may name: its name, whether it is water, and the chance in percent
// of a decoration on a tile painted with it.
struct Texture
{
    const char* mName;
    bool mIsWater;
    long mDecorationChance;
};
// "Grass" (5% grass tufts), "Water" and "Sand", in that order.
const std::vector<Texture>& Textures();
// A dbterrain text form with the textures added after its rows, every row given the decoration
// chance column.
std::string WithTextures(const std::string& terrain);
// A text table with columns added: `header` appended to its header line (the first that is
// neither empty nor a comment) and `value` to every row after it; `rows` counts those rows.
std::string WithColumns(const std::string& table, const std::string& header,
                        const std::string& value, long* rows = nullptr);

// The game's scripts ("Data\Random Map Scripts\", file name without ".rmv", text) and the mod's.
const std::vector<std::pair<std::string, std::string>>& Scripts();
const std::vector<std::pair<std::string, std::string>>& ModScripts();
// The mod's data folder, relative to the root.
constexpr const char* kModFolder = "Mods/Highland Mod/";
constexpr const char* kModDataFolder = "Mods/Highland Mod/Data/";
constexpr const char* kScriptsFolder = "Random Map Scripts/";

// The fixture's rows (by name) that scripts may place at a player's start.
constexpr const char* kPlayerClasses[] = {"towncentre", "citizen"};
// A dbobjects text form with the classes' rows in place of the unused rows of their numbers.
std::string WithClasses(const std::string& objects);
// Writes the classes, textures, animals and starting citizens that the scripts name into the
// tables of the root in the folder (once: a root that has them keeps its tables as they are).
bool WriteRandomMapTables(const std::string& folder, std::string& error);
// Writes those tables, the scripts and the mod's script into the root in the folder.
bool WriteRandomMaps(const std::string& folder, std::string& error);

} // namespace VHRandomMapRoot
