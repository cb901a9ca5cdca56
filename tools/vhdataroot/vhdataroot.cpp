// vhdataroot <folder>: writes the synthetic, playable demo data root into the folder (test and
// demo data only, not the game's data). vhdataroot --replacements <folder> then puts glTF and PNG
// replacements beside some of its assets, vhdataroot --refused-replacement <folder> the
// soldier's figure beside fig_soldier.cem in a form the import refuses, vhdataroot
// --nested-replacement <folder> the same figure as a chain of mesh nodes nested far too deep;
// vhdataroot --mods <folder> the mods fixture under Mods; vhdataroot --mods-data <folder> a mod
// whose script changes the tables; vhdataroot --event-mods <folder> a native module's source and
// a script that listen for events; vhdataroot --property-mods <folder> a script mod that keeps
// saved properties; vhdataroot --test-mod <folder> the scenario's mod TestMod, which grants
// resources when a trigger fires and at a tick; vhdataroot --trait-mod <folder> (--trait-mod-2
// for its version 2) a mod that gives players 1 and 2 a trait replacing a unit; vhdataroot
// --civilization-mod <folder> a mod adding a builder category with two powers and premade
// civilizations; vhdataroot --sample-mod <folder> the newcomer's sample mod (off until switched
// on, with a settings page); vhdataroot --random-maps <folder> adds
// the random-map scripts, the classes they name and a mod's script; vhdataroot --map-types
// <folder> adds them and a script of each map type of the default generator;
// vhdataroot --campaign-scenario <folder> <saved game> makes a game the program saved the first
// scenario of the root's campaign; vhdataroot --favourite-units <folder> offers a class of each
// domain to the scenario editor; vhdataroot --scenario-triggers <folder> writes the scenario
// editor's triggers-only file into the folder; vhdataroot --loose-scenarios <folder> <saved game>
// makes it the loose scenarios of the root's "Scenarios" folder (--raid-scenario the saved game
// "raid" whose trigger raises the computer player's group); vhdataroot --event-tech
// <folder> gives a technology of the starting epoch an event that raises the citizens' hit
// points; vhdataroot --challenge <folder> writes demo-challenge.replay, the demo's orders and
// player 1's challenge to the computer player; vhdataroot --explorers <folder> adds explorer
// classes of land, sea and air; vhdataroot --editor-units <folder> offers the
// scenario editor's swordsman, spearman,
// wall and gate; vhdataroot --editor-pictures <folder> adds the scenario editor's panel and
// full-window pictures; vhdataroot --two-islands <folder> adds the random-map row "Two Islands"
// (two islands, a dock on each) after the demo's; vhdataroot --walls <folder> the computer
// player's wall and gate of the epoch after the demo's start; vhdataroot --selector-army <folder>
// gives the soldiers a line of the computer player's unit selector; vhdataroot --selector-demo
// <folder> gives the soldiers and archers lines of it and the plain demo's attack groups several
// times the enemy's force; vhdataroot --defence-aid
// <folder> gives the fighters an influence and lowers the computer player's aid threshold, so
// that a threatened town's aid package gathers; vhdataroot --walled-town <folder> writes a replay
// that walls player 1's town; vhdataroot --gated-town <folder> one that walls it with a gate in
// the ring and the gate's technology; vhdataroot --air <folder> the computer player's airport,
// aircraft and carrier; vhdataroot --helicopters <folder> (after --air) makes its air army of the
// air epoch helicopters; vhdataroot --flying-priests <folder> (after --air) gives it flying priests
// at work; vhdataroot --retirement <folder> the classes the computer player retires when
// obsolete and demo-retirement.replay; vhdataroot --three-kinds <folder> (after --random-maps) the
// map "Three Kinds" and the demo's prices in food, wood and stone; vhdataroot --ferry-islands
// <folder> (after those and --two-islands) the map "Ferry Islands", citizens that board ships and
// demo-ferry.replay, which gives player 2 a dock; vhdataroot --military-kinds <folder> the computer
// player's army of every subgroup kind; vhdataroot --dock-tech <folder> the citizens' technology of
// the dock, which stands at the water's edge, and demo-dock.replay; vhdataroot --gui-fixtures
// <folder> the lobby toolkit's image decoder fixtures; vhdataroot --quick-attacks <folder> the
// computer player's first attack and guards at once and its groups of single units, as the short
// demos play it. Exit 0 when written, 1 when
// it could not be, 2 on a wrong command line.
#include <cstdio>
#include <string>

#include "VHDataRootMods.h"
#include "VHDataRootScenario.h"
#include "VHDemoRoot.h"
#include "VHGUIFixtures.h"
#include "VHLobbyCatalogue.h"
#include "VHMapTypeRoot.h"
#include "VHOpenFormatFiles.h"
#include "VHRandomMapRoot.h"

namespace {

// The modes that add files to a root already written: their switch, their writer and what they
// write.
struct AddedFiles
{
    const char* mSwitch;
    bool (*mWrite)(const std::string& folder, std::string& error);
    const char* mWhat;
};

const AddedFiles kAddedFiles[] = {
    {"--replacements", VHDemoRoot::WriteReplacements, "the replacements"},
    {"--refused-replacement", VHDemoRoot::WriteRefusedReplacement, "the refused replacement"},
    {"--nested-replacement", VHDemoRoot::WriteNestedReplacement, "the nested replacement"},
    {"--mods", VHDataRootMods::WriteMods, "the mods"},
    {"--broken-lobby-catalogue", VHLobbyCatalogue::WriteBrokenRootCatalogue,
     "the lobby catalogue lacking a text"},
    {"--mods-data", VHDataRootMods::WriteDataMod, "the data mod"},
    {"--event-mods", VHDataRootMods::WriteEventMods, "the event mods"},
    {"--budget-mods", VHDataRootMods::WriteBudgetMods, "the budget mods"},
    {"--property-mods", VHDataRootMods::WritePropertyMods, "the property mods"},
    {"--test-mod", VHDataRootMods::WriteTestMod, "the scenario's mod"},
    {"--trait-mod", VHDataRootMods::WriteTraitMod, "the trait mod"},
    {"--trait-mod-2", VHDataRootMods::WriteTraitModVersion2, "the trait mod's version 2"},
    {"--civilization-mod", VHDataRootMods::WriteCivilizationMod, "the civilization mod"},
    {"--sample-mod", VHDataRootMods::WriteSampleMod, "the sample mod"},
    {"--random-maps", VHRandomMapRoot::WriteRandomMaps, "the random-map scripts"},
    {"--map-types", VHMapTypeRoot::WriteMapTypeMaps, "the map types' scripts"},
    {"--prophets", VHDemoRoot::WriteProphets, "the prophets and explorers"},
    {"--event-tech", VHDemoRoot::WriteEventTechnology, "the citizens' event"},
    {"--challenge", VHDemoRoot::WriteChallenge, "player 1's challenge"},
    {"--explorers", VHDemoRoot::WriteExplorers, "the explorers of land, sea and air"},
    {"--favourite-units", VHDemoRoot::WriteFavouriteUnits, "the favourite units' classes"},
    {"--editor-units", VHDemoRoot::WriteEditorUnits, "the scenario editor's units and walls"},
    {"--editor-pictures", VHDemoRoot::WriteEditorPictures, "the scenario editor's pictures"},
    {"--two-islands", VHDemoRoot::WriteTwoIslands, "the two islands' map row"},
    {"--walls", VHDemoRoot::WriteWalls, "the computer player's walls and gates"},
    {"--selector-army", VHDemoRoot::WriteSelectorArmy, "the selector's soldiers"},
    {"--selector-demo", VHDemoRoot::WriteSelectorDemo, "the selector's demo army"},
    {"--walled-town", VHDemoRoot::WriteWalledTown, "player 1's walled town"},
    {"--gated-town", VHDemoRoot::WriteGatedTown, "player 1's walled town with a gate"},
    {"--defence-aid", VHDemoRoot::WriteDefenceAid, "the fighters' influence and the aid threshold"},
    {"--air", VHDemoRoot::WriteAir, "the computer player's aircraft"},
    {"--helicopters", VHDemoRoot::WriteHelicopters, "the computer player's helicopters"},
    {"--flying-priests", VHDemoRoot::WriteFlyingPriests, "the computer player's flying priests"},
    {"--retirement", VHDemoRoot::WriteRetirement, "the classes the computer player retires"},
    {"--three-kinds", VHDemoRoot::WriteThreeKinds, "the map and prices of food, wood and stone"},
    {"--ferry-islands", VHDemoRoot::WriteFerryIslands, "the ferry's islands and dock"},
    {"--military-kinds", VHDemoRoot::WriteMilitaryKinds, "the army of every subgroup kind"},
    {"--dock-tech", VHDemoRoot::WriteDockTechnology, "the dock's technology"},
    {"--gui-fixtures", VHGUIFixtures::WriteGUIFixtures, "the lobby toolkit's decoder fixtures"},
    {"--quick-attacks", VHDemoRoot::WriteQuickAttacks, "the computer player's quick attacks"},
};

// The writer's answer as the program's exit code, with its line.
int Finish(const bool written, const std::string& error, const char* const what,
           const char* const folder)
{
    if (!written) {
        std::fprintf(stderr, "vhdataroot: %s\n", error.c_str());
        return 1;
    }
    std::printf("vhdataroot: wrote %s into %s\n", what, folder);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::string error;
    for (const AddedFiles& mode : kAddedFiles) {
        if (argc == 3 && std::string(argv[1]) == mode.mSwitch && argv[2][0] != '\0')
            return Finish(mode.mWrite(argv[2], error), error, mode.mWhat, argv[2]);
    }
    if (argc == 4 && std::string(argv[1]) == "--campaign-scenario" && argv[2][0] != '\0') {
        return Finish(VHDataRootScenario::WriteCampaignScenario(argv[2], argv[3], error), error,
                      "the campaign's first scenario", argv[2]);
    }
    if (argc == 3 && std::string(argv[1]) == "--scenario-triggers" && argv[2][0] != '\0') {
        return Finish(VHDataRootScenario::WriteTriggersFixture(argv[2], error), error,
                      "the editor's triggers-only file", argv[2]);
    }
    if (argc == 4 && std::string(argv[1]) == "--raid-scenario" && argv[2][0] != '\0') {
        return Finish(VHDataRootScenario::WriteRaidScenario(argv[2], argv[3], error), error,
                      "the computer player's raid", argv[2]);
    }
    if (argc == 4 && std::string(argv[1]) == "--loose-scenarios" && argv[2][0] != '\0') {
        return Finish(VHDataRootScenario::WriteLooseScenarios(argv[2], argv[3], error), error,
                      "the loose scenarios", argv[2]);
    }
    if (argc != 2 || argv[1][0] == '\0') {
        std::fprintf(stderr, "usage: vhdataroot <folder> | vhdataroot --replacements <folder> | "
                             "vhdataroot --refused-replacement <folder> | "
                             "vhdataroot --nested-replacement <folder> | "
                             "vhdataroot --mods <folder> | "
                             "vhdataroot --mods-data <folder> | "
                             "vhdataroot --event-mods <folder> | "
                             "vhdataroot --budget-mods <folder> | "
                             "vhdataroot --property-mods <folder> | "
                             "vhdataroot --test-mod <folder> | "
                             "vhdataroot --trait-mod <folder> | "
                             "vhdataroot --trait-mod-2 <folder> | "
                             "vhdataroot --civilization-mod <folder> | "
                             "vhdataroot --sample-mod <folder> | "
                             "vhdataroot --random-maps <folder> | "
                             "vhdataroot --map-types <folder> | "
                             "vhdataroot --prophets <folder> | "
                             "vhdataroot --event-tech <folder> | "
                             "vhdataroot --challenge <folder> | "
                             "vhdataroot --explorers <folder> | "
                             "vhdataroot --favourite-units <folder> | "
                             "vhdataroot --editor-units <folder> | "
                             "vhdataroot --editor-pictures <folder> | "
                             "vhdataroot --two-islands <folder> | "
                             "vhdataroot --walls <folder> | "
                             "vhdataroot --selector-army <folder> | "
                             "vhdataroot --selector-demo <folder> | "
                             "vhdataroot --defence-aid <folder> | "
                             "vhdataroot --walled-town <folder> | "
                             "vhdataroot --gated-town <folder> | "
                             "vhdataroot --air <folder> | "
                             "vhdataroot --helicopters <folder> | "
                             "vhdataroot --flying-priests <folder> | "
                             "vhdataroot --retirement <folder> | "
                             "vhdataroot --three-kinds <folder> | "
                             "vhdataroot --ferry-islands <folder> | "
                             "vhdataroot --military-kinds <folder> | "
                             "vhdataroot --dock-tech <folder> | "
                             "vhdataroot --gui-fixtures <folder> | "
                             "vhdataroot --quick-attacks <folder> | "
                             "vhdataroot --scenario-triggers <folder> | "
                             "vhdataroot --campaign-scenario <folder> <saved game> | "
                             "vhdataroot --loose-scenarios <folder> <saved game> | "
                             "vhdataroot --raid-scenario <folder> <saved game>\n");
        return 2;
    }
    return Finish(VHDemoRoot::WriteDemoRoot(argv[1], error), error, "the demo data root", argv[1]);
}
