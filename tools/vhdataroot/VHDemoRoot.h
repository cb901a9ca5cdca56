// The playable demo root: the synthetic data root with every table, the unit classes of the demo
// with full values (the fixture rows of fighting, the economy, herds and paths), their unit AI
// scripts, the civilization tables, the demo map's random-map row, the palette, the demo's replay
// of a few orders and a config.ini that pins the tick rate. It is test and demo data only: it is
// no replacement for the game's own data.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "VHDbDataRoot.h"

namespace VHDemoRoot {

// The demo's unit classes, by unit type: the rows of the synthetic root that carry them.
// The town centre is the fixture's, moved to the row of the capitol (class 41, the highest of the
// three town-centre classes), which the computer player serves its first resource centre from.
// The citizen is the fixture's, moved to row 32, the land citizens' class that the computer
// player's unit manager counts its citizens and workers by.
constexpr long kDemoTownCentre = 41;
constexpr long kDemoCitizen = 32;
constexpr long kDemoSwordsman = VHDbDataRoot::kFixtureSoldier;
constexpr long kDemoArcher = VHDbDataRoot::kFixtureArcher;
constexpr long kDemoArrow = VHDbDataRoot::kFixtureArrow;
constexpr long kDemoTree = VHDbDataRoot::kFixtureTree;
constexpr long kDemoGoldMine = VHDbDataRoot::kFixtureGoldMine;
constexpr long kDemoDeer = VHDbDataRoot::kFixtureHerdMother;
constexpr long kDemoFarm = VHDbDataRoot::kFixtureFarm;

// db/dbobjects.yaml of the demo root: the fixture's unit classes with the demo's values.
std::string DemoUnitClassRows();
// db/dbtechtree.yaml of the demo root: the fixture's tree with the demo's training, buildings,
// epoch studies and the technologies of the classes the computer player names by number.
std::string DemoTechTreeRows();

// The unit panel of the demo. db/dbbuttons holds a record for each of the kDemoCommandRecords
// commands (record = command id), then one for each technology the panel offers, its production
// slot as its position. Every record shows a cell of the atlas "textures\buttons" (record n at
// column n % kDemoButtonColumns, row n / kDemoButtonColumns, cells of kVHButtonCellPixels), each
// cell the icon of its command's or production's kind (VHDemoButtonIcons.h). Citizens offer Stop
// (command kDemoStopCommand) and raise the demo's buildings, the farm and the granary; the town centre offers its rally point (command
// kDemoRallyCommand), trains citizens and swordsmen and studies the next age.
constexpr long kDemoCommandRecords = 36;
constexpr long kDemoStopCommand = 3;
constexpr long kDemoRallyCommand = 7;
constexpr uint32_t kDemoButtonColumns = 8;
constexpr uint32_t kDemoButtonRows = 6;
constexpr uint32_t kDemoButtonCell = 41;
struct DemoPanelButton
{
    // The unit type whose panel shows the button, the technology, its button record and its
    // production slot (control 110 + slot of the game screen's form).
    long mProducer;
    long mTechnology;
    long mRecord;
    long mSlot;
};
std::vector<DemoPanelButton> DemoPanelButtons();
// The unit type a demo building's technology raises; -1 for another technology.
long DemoBuildingType(long technology);

// dbrandommap.dat of the demo root: the synthetic root's rows, then the demo map's row named
// kDemoMapName (its index is the row number).
constexpr const char* kDemoMapName = "Demo Lands";
constexpr uint32_t kDemoRandomMapRows = VHDbDataRoot::kRandomMapRows + 1;
// The rows, then `extra` rows named by the list.
std::string DemoRandomMapImage(const std::vector<std::string>& extra = {});
// The map row that WriteTwoIslands adds after the demo's: the stand-in maker lays a map of this
// type out as two islands split by a channel, with a dock on each shore. Its index is
// kDemoRandomMapRows.
constexpr const char* kDemoIslandsMapName = "Two Islands";

// The demo's replay (the test fixture's replay file): one line per order, "<tick> msg <hex>".
// Player 1's swordsmen are selected one after the other and sent against player 2's first
// swordsman; the unit ids are those the random map gives the starting units (kDemoFirstUnitID
// for player 1's first, in the order of kVHRMStartingUnits).
constexpr uint32_t kDemoFirstUnitID = 1u << 24;
std::string DemoReplay();
// The demo's replay with player 1's resignation at kDemoResignTick, a turn boundary after the
// orders: the game ends there by its rules (the computer player wins), so that the post-game
// summary of a game that ended at a known tick can be shown.
constexpr unsigned long kDemoResignTick = 140;
std::string DemoResignReplay();
// The replay of the defence's test: player 1's soldiers sent against player 2's town centre.
std::string DemoDefenceReplay();

// config.ini of the demo: the tick rate pinned ("Max PTs per Second" equal to "Min PTs per
// Second", "Max CT Send Interval" at the base interval), the intro movies skipped.
constexpr long kDemoTicksPerSecond = 20;
constexpr long kDemoBaseSendInterval = 350;
// The ticks of one turn at that rate and interval.
constexpr unsigned long kDemoTicksPerTurn = kDemoTicksPerSecond * kDemoBaseSendInterval / 1000;
std::string DemoConfig();

// The demo's replay with a volcano called down by player 1 (demo-volcano.replay): after the
// orders of DemoReplay, at kDemoCasterTick the unit-hack tool (a cheat of the game) sets a priest
// (kDemoCaster) of player 1 down at kDemoCasterTile; a turn later the priest is selected and told
// to cast technology kDemoVolcanoTechnology, the priest's call of the volcano, at
// kDemoVolcanoTile. The priest walks into the calamity's range and casts (the script "Caster"):
// the volcano rises there (kDemoVolcanoRow), stands and sinks again.
constexpr long kDemoCaster = VHDbDataRoot::kFixturePriest;
constexpr unsigned long kDemoCasterTick = 4 * kDemoTicksPerTurn;
constexpr long kDemoCasterTile[2] = {41, 39};
constexpr long kDemoVolcanoTile[2] = {43, 41};
// The priest's id: player 1's next unit after its starting units and the marker of its town.
constexpr uint32_t kDemoCasterID = kDemoFirstUnitID + 7;
std::string DemoVolcanoReplay();

// The demo's replay with the game loaded again while it runs (an in-game reload, the host's load
// request of the saved game kDemoReloadName at kDemoReloadTick, a turn boundary after the
// fixture's save): the property mods' root has it as demo-reload.replay.
constexpr unsigned long kDemoReloadTick = 58 * kDemoTicksPerTurn;
constexpr const char* kDemoReloadName = "harness.vhs";
std::string DemoReloadReplay();

// vhdataroot --explorers: explorer classes for land (kDemoLandExplorer, a faster swordsman),
// sea (kDemoSeaExplorer, from the warship, trained at the dock) and air (kDemoAirExplorer,
// from the bomber, trained at the airport that --air adds), each counting one toward the
// population, without attack, and sent exploring by the scouts' own script (Scout.tai: to a
// tile not seen yet, then the next). Their trainings stand in the epochs their ids name: the
// land's in the epoch before the one the demo's games start in, the sea's and the air's in the
// air epoch (the one the air games start in). The technologies that open the sea
// (kDemoSeaExplorerGate) and the air (kDemoAirExplorerGate) to explorers stand in the epochs
// their ids name; the exploration job is switched on.
constexpr long kDemoLandExplorer = 236;
constexpr long kDemoSeaExplorer = 237;
constexpr long kDemoAirExplorer = 238;
constexpr long kDemoLandExplorerTechnology = 6901;
constexpr long kDemoSeaExplorerTechnology = 10902;
constexpr long kDemoAirExplorerTechnology = 10903;
constexpr long kDemoSeaExplorerGate = 2023;
constexpr long kDemoAirExplorerGate = 10008;
bool WriteExplorers(const std::string& folder, std::string& error);

// vhdataroot --air: the computer player's aircraft, each made by a technology of the air epoch
// (stable id 9, the first in which the computer player's armies take aircraft; the epoch its id
// names): an airport (type 66) raised by citizens, and made there a bomber (181, AI kind 14, the
// script "Bomber"; the only air class of the epoch that the computer player may choose as its
// favourite), a fighter (180, AI kind 12) of the next epoch, a helicopter (184), a converting flying priest (185), a mechanical
// flying priest (189, unit set 56, casting the priest's call of the volcano) and a flying
// transport (186); a carrier (183) made at the dock; and, by technologies of the epoch of id 11
// (from which the computer player asks for them by number), an aircraft carrier
// (kDemoAircraftCarrier, a warship of AI kind 15 whose deck takes airplanes) made at the dock and
// an air transport (kDemoAirTransport, the class that flies its land subgroups) and a heavy
// bomber (kDemoHeavyBomber, family 36, unit set 150) made at the airport. demo-air.replay sets an airport of player 2
// down at kDemoAirportTile on the first turn, beside its town on the two islands.
constexpr long kDemoAirportTile[2] = {74, 61};
constexpr long kDemoAirportTechnology = 10911;
constexpr long kDemoBomberTechnology = 10912;
constexpr long kDemoFighterTechnology = 11913;
constexpr long kDemoHelicopterTechnology = 10914;
constexpr long kDemoFlyingPriestTechnology = 10915;
constexpr long kDemoMechanicalPriestTechnology = 10916;
constexpr long kDemoAirTransportTechnology = 10917;
constexpr long kDemoCarrierTechnology = 10918;
constexpr long kDemoAircraftCarrier = 126;
constexpr long kDemoAircraftCarrierTechnology = 12919;
constexpr long kDemoAirTransport = 376;
constexpr long kDemoAirTransportClassTechnology = 12920;
// The heavy bomber (a bomber of family 36 and of unit set 150) of the epoch of id 11.
constexpr long kDemoHeavyBomber = 16;
constexpr long kDemoHeavyBomberTechnology = 12921;
bool WriteAir(const std::string& folder, std::string& error);
// vhdataroot --helicopters (after --air): the computer player's air army of the air epoch is made
// of helicopters instead of bombers.
bool WriteHelicopters(const std::string& folder, std::string& error);
// vhdataroot --flying-priests (after --air): the flying priests convert by the script "Priest";
// no class is left to the unit selector's lines, and demo-air-priests.replay sets three flying
// priests and a mechanical one of player 2 down on player 1's island and one more flying priest
// at home beside player 2's airport.
bool WriteFlyingPriests(const std::string& folder, std::string& error);

// The demo's replay with player 1's challenge (demo-challenge.replay, vhdataroot --challenge):
// after the orders of DemoReplay, at kDemoChallengeTick, a turn boundary, player 1 sends the
// attack-players message naming itself (kDemoChallenger), so that the computer player, its enemy,
// takes the challenge up and answers it in the chat.
constexpr unsigned long kDemoChallengeTick = 6 * kDemoTicksPerTurn;
constexpr uint32_t kDemoChallenger = 1;
std::string DemoChallengeReplay();
bool WriteChallenge(const std::string& folder, std::string& error);

// vhdataroot --event-tech: the first technology of the demo's starting epoch
// (kDemoEventTechnology, not researched at the start) is researched at the town centre in 2 s and
// has event row kDemoCitizenEvent, whose one effect raises the citizens' hit points of the
// researching player by kDemoCitizenHitPointRaise; demo-event.replay has player 1's town centre
// (kDemoFirstUnitID, the first of its starting units) selected and research it on the first turn
// boundary.
constexpr long kDemoEventTechnology = 7000;
constexpr long kDemoCitizenEvent = 2;
constexpr long kDemoCitizenHitPointRaise = 25;
std::string DemoEventReplay();
bool WriteEventTechnology(const std::string& folder, std::string& error);

// dbgfxeffects of the demo (the rows under their header line), at their ids, the rows between
// empty: the goal markers' records (the line marches along the goals, type 45, lasting, drawn
// without a picture; the placed goal icons, type 60, lasting, opaque, show the demo's arrow
// model), the group orders' markers, and the environment's rain (type 42) and snow (type 61) that the storms fall as.
// The rain falls 10 units a second from height 5, kDemoRainDensity drops a tile a second at the
// full rate, for kDemoRainDuration ms (a storm ends with its effect's life), without sounds (the
// demo has no rain loop or rumbles); the drops show "textures\raindrop", a white streak.
constexpr long kDemoRainRow = 84;
// The group orders' markers, command confirmations (type 65) at the ids of the order kinds: a move
// (this row), an attack, work and an unloading move.
constexpr long kDemoMoveMarkerRow = 184;
constexpr long kDemoSnowRow = 172;
constexpr long kDemoRainDensity = 40;
constexpr unsigned long kDemoRainDuration = 60000;
// The volcano that the priest calls down (type 32, the graphics row "volcano", whose texture is a
// pale rock): it rises in kDemoVolcanoRise ms to kDemoVolcanoHeight above the patch's highest
// point, shaking by 0.15 every 250 ms of its rise, stands kDemoVolcanoStand ms and sinks in
// kDemoVolcanoRise ms. The calamity table's volcano (class index kDemoVolcanoCalamity) erupts
// with it and names no further effects.
constexpr long kDemoVolcanoRow = 91;
constexpr long kDemoVolcanoMedia = 9;
constexpr long kDemoVolcanoRise = 3000;
constexpr long kDemoVolcanoStand = 20000;
constexpr long kDemoVolcanoHeight = 3;
constexpr long kDemoVolcanoCalamity = 9;
constexpr long kDemoVolcanoTechnology = 1900;
// The farm field attached to the farm class (type 41, the graphics row "farmfield"): crops 0.4
// high in 2 lines a tile row, swaying a place every 100 ms on a circle of 0.05.
constexpr long kDemoFarmFieldRow = 79;
// The demo's farms are 2 tiles square (the fixture's 3), so that a field fits in front of each
// player between its units and the lake.
constexpr long kDemoFarmTileSize = 2;
constexpr long kDemoFarmFieldMedia = 8;
std::string DemoEffectRows();
// Writes the whole playable root into `folder` (made when missing; files already there are
// replaced), with the map types' random-map scripts. False, with the reason in `error`, when it
// cannot be written.
bool WriteDemoRoot(const std::string& folder, std::string& error);
// vhdataroot --quick-attacks: the computer player of the root attacks from its first minute on
// every difficulty with groups of single units and raises its guards within two minutes (the
// synthetic rows of the first attack, of the attack group's size and of the first defence groups
// in place of the demo's, which wait minutes and send armies), as the short demos and their tests
// play it.
bool WriteQuickAttacks(const std::string& folder, std::string& error);

// Adds to the demo root in `folder` what its computer player's prophets and explorers need: a
// prophet (type 216), a mechanical prophet (217, of unit set 56) and a hero (218, AI kind 27),
// each casting the priest's call of the volcano and the calamities of VHProphetRoot (with the
// technologies 2023 and 10008 researched); swordsmen whose script holds the explore action;
// the exploration job switched on; and demo-prophets.replay, the demo's orders with the three
// casters set down for player 2 on the second turn.
bool WriteProphets(const std::string& folder, std::string& error);

// The root's bomber, swordsman and galley become classes a scenario designer may choose: one of
// each domain (air, land and sea) for the computer players' favourite units.
bool WriteFavouriteUnits(const std::string& folder, std::string& error);
// The technologies of the scenario editor's wall and gate (WriteEditorUnits).
constexpr long kDemoWallTechnology = 1911;
constexpr long kDemoGateTechnology = 1912;
// Adds to the demo root in `folder` what the scenario editor's unit page places: the swordsman
// (turning in place) and the spearman offered to the players, and the wall (type 25) and gate
// (type 48) classes with the watchtower's figure, each made by a technology of its own, the
// wall's of the wall kind.
bool WriteEditorUnits(const std::string& folder, std::string& error);
// Adds to the demo root in `folder` the classes the computer player walls its towns with in the
// demo's start epoch (stable id 6: wall 469, gate 444) and the next (7: wall 470, gate 443):
// copies of the fixture's wall and gate in the wall set (unit set 9) with the watchtower's figure,
// each made by a technology at the end of its epoch's nodes (the wall's of the wall kind, raised
// by citizens). The demo's other rows, its map and its replay stay as they are.
bool WriteWalls(const std::string& folder, std::string& error);
// Adds to the demo root in `folder` the classes the computer player retires once they are
// obsolete, in the rows of that list the root leaves unused, and a class of no such list: copies
// of the barracks, each made at the dock by a first-epoch technology obsolete after the ninth
// epoch; and demo-retirement.replay, the demo's orders with one building of each class set down
// for player 2 on the second turn. The demo's other rows and its map stay as they are.
bool WriteRetirement(const std::string& folder, std::string& error);
// Adds to the demo root in `folder` the dock's technology: citizens raise a dock (type 36) for a
// little gold with a first-epoch technology of its own after the epoch's others, so that the
// computer player's building counts keep the dock, one per unit the dock makes and two at most.
// The dock stands at the water's edge, partly on water. demo-dock.replay walks player 1's starting
// units but its town centre away from the lake between the towns on the first turn. The demo's
// other rows and its map stay as they are.
bool WriteDockTechnology(const std::string& folder, std::string& error);
// Adds to the demo root in `folder` the scenario editor's panel and full-window pictures
// (EditorPictures).
bool WriteEditorPictures(const std::string& folder, std::string& error);
// Adds to the random-map table of the demo root in `folder` the row kDemoIslandsMapName after the
// demo's own (whose rows and map stay as they are); the soldiers and archers may ride ships, and
// the sea transports the computer player asks for from the fourth epoch on (types 111 to 114) are
// the ferry's, made at the dock.
bool WriteTwoIslands(const std::string& folder, std::string& error);

// The root's soldiers (type 140) become a line of their own for the computer player's unit
// selector (AI kind 2) and attack units, so that its attack groups are filled from the selector's
// tables rather than from its idle units as they stand.
bool WriteSelectorArmy(const std::string& folder, std::string& error);
// The plain demo's army for the unit selector (vhdataroot --selector-demo): the soldiers (AI
// kind 2) and the archers (type 141, AI kind 4) lines of their own and attack units, and attack
// groups of 400 to 600 % of the enemy's force (behaviour row 13), so that the demo's groups are
// filled by the selector's tables with units of both lines.
bool WriteSelectorDemo(const std::string& folder, std::string& error);
// vhdataroot --military-kinds: the computer player's army of every subgroup kind in rows the
// demo leaves unused, none made by a technology (VHDbDataRoot::MilitaryClasses: a melee and a
// ranged soldier, a fast rider, a support unit, a warship, a submarine of AI kind 21, a transport
// ship and an airplane); the rider joins unit set kDemoFastUnitSet, whose fast units the attack
// formation lines up apart. Two copies of the priest join them: one of family 6
// (kDemoFamilyPriest) and a mechanical one of unit set 56 that casts nothing
// (kDemoMechanicalPriest).
constexpr long kDemoFastUnitSet = 110;
constexpr long kDemoFamilyPriest = 105;
constexpr long kDemoMechanicalPriest = 106;
bool WriteMilitaryKinds(const std::string& folder, std::string& error);
// Adds the unit type to the set of row `set` of a dbunitset table (the rows are found by place,
// as the set manager reads them): into the row's first empty unit-type column, or into a column
// that the table gains, empty in every other row. False when the table has no such set.
bool AddToUnitSet(std::string& sets, long set, long type);
// The demo's fighters with an influence (an army's strength is its classes' influence, which the
// demo leaves at 0, so that no town is ever threatened) and the computer player's aid threshold
// ("Military Aid Value", behaviour row 69, a threat from 0 to 1) lowered from the demo's 1, which
// no threat exceeds: a threatened town's aid package gathers its subgroups and sends them to the
// worst threat points while the threat lasts, and lets them go when it has passed.
constexpr std::pair<const char*, const char*> kDemoFighterInfluence[] = {
    {"soldier", "10"}, {"archer", "6"}, {"swordsman", "10"}, {"spearman", "8"}};
// It also writes demo-aid.replay: the defence's orders (demo-defence.replay), and at
// kDemoAidRaidTick (35 s, a turn boundary) kDemoAidRaiders raiders of player 1 set down in a row
// from kDemoAidRaidTile, inside player 2's town, which its package first measures at 37 s. The
// raiders are a class of their own (type kDemoAidRaider, the swordsman's row made by no technology,
// influence kDemoAidRaiderInfluence), so that their threat outweighs the town's defenders.
constexpr unsigned long kDemoAidRaidTick = 100 * kDemoTicksPerTurn;
constexpr long kDemoAidRaiders = 4;
constexpr long kDemoAidRaider = 7;
constexpr const char* kDemoAidRaiderName = "aidraider";
constexpr const char* kDemoAidRaiderInfluence = "100";
constexpr long kDemoAidRaidTile[2] = {47, 44};
constexpr long kDemoAidThresholdRow = 69;
constexpr const char* kDemoAidThreshold = "0.05";
bool WriteDefenceAid(const std::string& folder, std::string& error);

// Adds to the demo root in `folder`, once the random maps are there (vhdataroot --random-maps),
// the map kDemoThreeKindsMapName, a script giving each player's land stone quarries, berry bushes
// (the food source), a herd, fish and a forest near its town, and prices the demo's technologies
// in food, wood and stone instead of gold: the citizens' training in food, the buildings in wood
// and stone, the epochs' studies in food and stone. The citizens quarry, pick and hunt.
constexpr const char* kDemoThreeKindsMapName = "Three Kinds";
bool WriteThreeKinds(const std::string& folder, std::string& error);

// Adds to a root with the two islands' transports and the three kinds (vhdataroot --random-maps,
// --three-kinds, --two-islands) the map kDemoFerryIslandsMapName: each player's island with its
// food, wood and gold, and the stone on islands between them; citizens that board transports;
// and demo-ferry.replay, which sets a dock of player 2 down on its island's shore at
// kDemoFerryDockTile on the first turn, so that the computer player can ferry citizens to stone.
constexpr const char* kDemoFerryIslandsMapName = "Ferry Islands";
constexpr long kDemoFerryDockTile[2] = {46, 29};
bool WriteFerryIslands(const std::string& folder, std::string& error);

// Writes demo-walled.replay into the root in `folder`: the demo's orders, and on the first turn
// a ring of the root's own wall pieces (the wall set's class of the fixture, which every root
// has) set down for player 1 at kDemoWalledTownRadius tiles around its town centre, so that the
// computer player's army meets an enemy wall on its way to the town. The computer player's
// economy is the demo's: a root with its walls (--walls) would send its gatherers to wood.
constexpr long kDemoWalledTownCentre[2] = {36, 42};
constexpr long kDemoWalledTownRadius = 5;
bool WriteWalledTown(const std::string& folder, std::string& error);
// Writes demo-gated.replay into the root in `folder` and a technology of the fixture's gate
// class into its tree: the walled town's ring, whose three pieces kDemoGatedTownDoorPieces, on
// the side towards player 2, player 1 locks on the sixth turn and on the seventh replaces by a
// gate around kDemoGatedTownGate, whose doors keep the lock: closed to the computer player's army
// from the start. The pieces' ids are those the ring's orders give them after player 1's units of
// the demo (the tiles (41, 42), (41, 41) and (41, 43)).
constexpr long kDemoGatedTownGate[2] = {41, 42};
constexpr uint32_t kDemoGatedTownDoorPieces[3] = {0x01000030, 0x0100002c, 0x01000034};
bool WriteGatedTown(const std::string& folder, std::string& error);

} // namespace VHDemoRoot
