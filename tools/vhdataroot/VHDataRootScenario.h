// The campaign's first scenario for the synthetic data root: a game saved by the program becomes
// the scenario "First Steps" of the root's campaign archive, with its briefing, hints and history
// texts, its map picture and one trigger (a chat line after 2 s of play), so that the campaign
// screens start it through its intro. The game's
// world comes from the program's own save; the scenario texts are written into its header. Test
// and demo data only.
#pragma once

#include <cstdint>
#include <string>

namespace VHDataRootScenario {

// The scenario texts the header carries.
inline constexpr const char* kBriefing = "Hold the ford of Varnhold until the spring.";
inline constexpr const char* kHints = "Gather wood before you build.";
inline constexpr const char* kHistory = "In the first years the valley had one road.";
// The chat line that the scenario's trigger sends to the human players after 2 s of its game.
inline constexpr const char* kChatLine = "The riders come at dawn.";
// The civilization points the trigger awards every human player, and the hour it sets.
inline constexpr uint64_t kAwardedPoints = 40;
inline constexpr uint64_t kEveningHour = 18;
// The player and game actions of those effects.
inline constexpr uint64_t kAwardCivPoints = 6;
inline constexpr uint64_t kDaylightHour = 0;
// When the second trigger wins the scenario (s of play), and the victory's player action.
inline constexpr uint64_t kVictorySeconds = 8;
inline constexpr uint64_t kVictory = 0;

// Rewrites the saved game at savedGame (a native path) as the campaign's first scenario and packs
// it and its map picture into the campaign archive of the data root at nativeRoot. False with
// the error set when the saved game cannot be read or the archive cannot be written.
bool WriteCampaignScenario(const std::string& nativeRoot, const std::string& savedGame,
                           std::string& error);

// The triggers-only file of the scenario editor's Control+L ("ScenarioTriggers.scn", the scenario
// manager's saved form at version 0, 231), made through the manager's operations: two triggers
// ("Ford Watch" and "Ford Won"), a condition of every kind, an object picked on the map and one
// described by owner and area, and three areas (a rectangle, a continent and a town).
inline constexpr const char* kTriggersFile = "ScenarioTriggers.scn";
inline constexpr const char* kTriggerNames[] = {"Ford Watch", "Ford Won"};
inline constexpr const char* kAreaNames[] = {"Ford Bank", "North Woods", "Old Town"};
inline constexpr const char* kObjectNames[] = {"Ford Guards", "Player 2 Raiders"};

// Writes the triggers-only file into the folder (a native path). False with the error set when
// it cannot be written.
bool WriteTriggersFixture(const std::string& folder, std::string& error);

// The computer player's raid: a game the program saved, whose scenario manager holds one trigger
// that, once the game has run kRaidSeconds, has every computer player raise an attack group of
// the scenario object kRaidersName (player 2's three starting soldiers) against the object
// kRaidTargetName (player 1's town centre) through the effect Create AI Military Group. Written
// as the saved game kRaidScenario (".vhs") of the root's "Saved Games" folder, which the program
// loads by name.
inline constexpr const char* kRaidScenario = "raid";
inline constexpr const char* kRaidersName = "Raiders";
inline constexpr const char* kRaidTargetName = "Their Hall";
inline constexpr uint64_t kRaiders[] = {0x02000003, 0x02000004, 0x02000005};
inline constexpr uint64_t kRaidTarget = 0x01000000;
inline constexpr uint64_t kRaidSeconds = 2;
// False with the error set when the saved game cannot be read or the file cannot be written.
bool WriteRaidScenario(const std::string& nativeRoot, const std::string& savedGame,
                       std::string& error);

// The loose scenarios of the data root's "Scenarios" folder that the campaign editor offers, in
// the scenario form above, each with its map picture (a JPEG) beside it.
inline constexpr const char* kLooseScenarios[] = {"Relief", "Siege"};
// Writes them from the saved game at savedGame into the data root at nativeRoot. False with the
// error set when the saved game cannot be read or a file cannot be written.
bool WriteLooseScenarios(const std::string& nativeRoot, const std::string& savedGame,
                         std::string& error);

} // namespace VHDataRootScenario
