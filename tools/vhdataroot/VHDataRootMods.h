// The mods fixture of the data root, written only when asked (vhdataroot --mods <folder>): under
// Mods, the mod A (switched on when new, with a config.ini of a slider, a start-up toggle, a
// choice and a header, and a window title), B (requires a), the cosmetic C (with a window title
// of its own), the pair D and E that require each other (E's Kind is neither word), a folder
// without mod.ini and a hidden folder with one; A's main.lua and Strings file and Data folder, B's
// sorted scripts and a Strings file replacing A's text and a built-in one by its key, F whose
// script fails and G requiring f.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace VHDataRootMods {

// The fixture's files by path under the data root ("Mods/A/mod.ini", ...).
std::vector<std::pair<std::string, std::string>> ModFiles();

// Writes ModFiles() into the data root `folder`; false with `error` when a file cannot be written.
bool WriteMods(const std::string& folder, std::string& error);

// The data mod of the data root (vhdataroot --mods-data <folder>): under Mods, the simulation mod
// Data whose main.lua makes the unit "Clubman II" on the row of Clubman with the fighting values of
// Slinger (the root's two spare unit rows, named and given values for it), a name key of its own
// Strings file and hit points of its own, and an upgrade line from the citizen to it from the
// second epoch on; the epoch bronze_age after the third epoch with the technology "bronze working"
// in it, puts the unit in that epoch, gives the technology the prerequisite tech1000, makes a
// button and a control with a text run of its own, changes an effect's value and an event's
// effects, takes the sixth epoch out of the chain and logs the chain's order.
std::vector<std::pair<std::string, std::string>> DataModFiles();
bool WriteDataMod(const std::string& folder, std::string& error);
// The event fixture (vhdataroot --event-mods <folder>): N, whose native module's C source
// overrides the override probe's rows and listens for players_created, and S, whose script
// doubles every hit's damage and logs its first player ticks.
std::vector<std::pair<std::string, std::string>> EventModFiles();
bool WriteEventMods(const std::string& folder, std::string& error);
// The budget fixture (vhdataroot --budget-mods <folder>): B, a simulation mod whose damage_dealt
// handler spends its step limit on every call (an endless loop whose limit error it tries to catch)
// and whose player_tick handler backtracks a pattern without end.
std::vector<std::pair<std::string, std::string>> BudgetModFiles();
bool WriteBudgetMods(const std::string& folder, std::string& error);
// The saved-property fixture (vhdataroot --property-mods <folder>): P, whose script declares
// saved properties on the game, the players and the units, counts ticks and hits in them from the
// simulation's handlers, lets the count of hits add to a hit's damage and logs the counts every
// 100 ticks of player 1.
std::vector<std::pair<std::string, std::string>> PropertyModFiles();
bool WritePropertyMods(const std::string& folder, std::string& error);
// The scenario's mod (vhdataroot --test-mod <folder>): TestMod, whose script keeps saved
// properties, grants player 1 100 of resource 2 when the scenario's first trigger fires and 50 of
// resource 3 at its 250th tick, and logs each trigger that fires and its counts every 50 ticks of
// player 1.
std::vector<std::pair<std::string, std::string>> TestModFiles();
bool WriteTestMod(const std::string& folder, std::string& error);
// The trait fixture (vhdataroot --trait-mod <folder>, --trait-mod-2 for its version 2): Traits,
// whose script declares the trait Settlers (the settler, class 480, in place of the citizen, class
// 32) and gives it to players 1 and 2 when the players are made.
std::vector<std::pair<std::string, std::string>> TraitModFiles(const char* version);
bool WriteTraitMod(const std::string& folder, std::string& error);
bool WriteTraitModVersion2(const std::string& folder, std::string& error);

// The civilization fixture (vhdataroot --civilization-mod <folder>): Civs, whose script adds the
// builder's category "Mod Powers" with the powers Iron Will (150 points, the settler in place of
// the citizen) and Keen Eyes (80 points), the premade civilization IronFolk (its upgrade Iron Will,
// the tag iron, taken by computer players in 6_age, the epoch the demo's games start in), FileFolk
// (two of the game's upgrades, from its own civilization file, taken by computer players in the
// first epoch only), and asks for PremadeA again, which stays the game's.
std::vector<std::pair<std::string, std::string>> CivilizationModFiles();
bool WriteCivilizationMod(const std::string& folder, std::string& error);

// The sample mod of the newcomer's root (vhdataroot --sample-mod <folder>, which scripts/run
// applies): Mods/Sample, off until switched on, with a description for the Mods page and a
// settings page of one slider ("Gift", food given to player 1 at the start, read at start-up) and
// a choice; its script logs the gift and gives it once, on player 1's first tick.
inline constexpr const char* kSampleModName = "Sample Gift";
inline constexpr const char* kSampleModDescription =
    "A sample mod: gives you food at the start of every game. Its settings set how much.";
std::vector<std::pair<std::string, std::string>> SampleModFiles();
bool WriteSampleMod(const std::string& folder, std::string& error);

} // namespace VHDataRootMods
