#include "VHDemoRoot.h"

#include "VHDemoButtonIcons.h"
#include "VHDemoFigures.h"
#include "VHDemoModels.h"
#include "VHDemoTextures.h"

#include "VHDataRootCampaign.h"
#include "VHDataRootMusic.h"
#include "VHDataRootSounds.h"
#include "VHElevationMapRoot.h"
#include "VHMapTypeRoot.h"
#include "VHStoryRoot.h"
#include "VHProphetRoot.h"
#include "VHRandomMapRoot.h"
#include "VHSideScreenForms.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <system_error>
#include <tuple>

#include "VHDbCalamityRows.h"
#include "VHDbTestPacker.h"
#include "VHInterfaceRoot.h"
#include "VHLobbyLayouts.h"
#include "VHLobbySettings.h"
#include "VHInterfaceTextures.h"
#include "VHRMStartingUnits.h"

namespace VHDemoRoot {

namespace {

// Message types and the header's reserved byte of the replayed orders.
constexpr uint8_t kSelectUnit = 72;
constexpr uint8_t kAlwaysAddToSelection = 118;
constexpr uint8_t kResearchTechnology = 82;
constexpr uint8_t kAttackUnit = 76;
constexpr uint8_t kPathTo = 77;
constexpr uint8_t kResign = 163;
constexpr uint8_t kHackANewUnit = 107;
constexpr uint8_t kBuildGate = 134;
constexpr uint8_t kLockUnlock = 140;
constexpr uint8_t kCastCalamity = 117;
constexpr uint8_t kLoadOrSaveGame = 100;
constexpr uint8_t kAttackPlayers = 112;
constexpr uint8_t kEveryMachine = 255;

std::string Hex(const std::vector<uint8_t>& bytes)
{
    static const char* const kDigits = "0123456789abcdef";
    std::string text;
    for (const uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

void AppendU32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

void AppendI32(std::vector<uint8_t>& bytes, int32_t value)
{
    AppendU32(bytes, static_cast<uint32_t>(value));
}

// A float travels by its bit pattern.
void AppendFloat(std::vector<uint8_t>& bytes, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    AppendU32(bytes, bits);
}

// A game message's wire form: the 4-byte header (reserved, type, routing, sender), the selection
// sequence byte (stamped again when the host sends it) and the fields.
std::vector<uint8_t> Message(uint8_t type)
{
    return {0, type, kEveryMachine, 0, 0};
}

std::string ReplayLine(unsigned long tick, const std::vector<uint8_t>& bytes)
{
    return std::to_string(tick) + " msg " + Hex(bytes) + "\n";
}

// The demo's fighters: an attack order starts InitialAttackState; in reach they strike
// (AttackEnemyUnit), and once reloaded check the reach again; out of reach they ask for a path to
// the target and walk it waypoint by waypoint, checking the reach at each; a destroyed enemy ends
// the fight. The dead rot away and leave the world.
constexpr const char* kDemoFighterScript =
    "Idle { UnitHasGoal true(InitialAttackState) }\n"
    "InitialAttackState {\n"
    "  EnemyUnitDestroyed true(Idle)\n"
    "  UnitInWeaponRange true(AttackEnemyUnit)\n"
    "  AlwaysTrue true(PrepareToMove)\n"
    "}\n"
    "PrepareToMove {\n"
    "  EnemyUnitDestroyed true(Idle)\n"
    "  MovePreparationComplete true(GetNextMoveWaypoint)\n"
    "}\n"
    "GetNextMoveWaypoint { NextWaypointRetrieved true(Advance) false(CheckRange) }\n"
    "Advance {\n"
    "  EnemyUnitDestroyed true(Stop)\n"
    "  UnitInWeaponRange true(Stop)\n"
    "  ArrivedAtMoveWaypoint true(GetNextMoveWaypoint)\n"
    "}\n"
    "Stop { AlwaysTrue true(CheckRange) }\n"
    "CheckRange {\n"
    "  EnemyUnitDestroyed true(Idle)\n"
    "  UnitInWeaponRange true(AttackEnemyUnit)\n"
    "  AlwaysTrue true(PrepareToMove)\n"
    "}\n"
    "AttackEnemyUnit { EnemyUnitDestroyed true(Idle) Reloaded true(CheckRange) }\n"
    "Dying { AlwaysTrue true(UnitRotting) }\n"
    "UnitRotting { UnitRottedAway true(Dead) }\n"
    "Dead { }\n";

// The riders of the two islands: the demo's fighters, which also board a transport under a load
// order: they walk to where they meet it, board once it is within reach, wait beside the meeting
// place (walking there again every two seconds, as the transport moves) and give the order up
// when the transport no longer expects them.
constexpr const char* kDemoRiderScript =
    "Idle {\n"
    "  GoalIsLoadContainer true(PrepareToMove)\n"
    "  UnitHasGoal true(InitialAttackState)\n"
    "}\n"
    "InitialAttackState {\n"
    "  EnemyUnitDestroyed true(Idle)\n"
    "  UnitInWeaponRange true(AttackEnemyUnit)\n"
    "  AlwaysTrue true(PrepareToMove)\n"
    "}\n"
    "PrepareToMove {\n"
    "  ContainerInRange true(LoadIntoContainer)\n"
    "  EnemyUnitDestroyed true(Idle)\n"
    "  MovePreparationComplete true(GetNextMoveWaypoint)\n"
    "  allof(GoalIsLoadContainer,TwoSecondsElapsed) true(WaitForTransport)\n"
    "}\n"
    "GetNextMoveWaypoint { NextWaypointRetrieved true(Advance) false(CheckRange) }\n"
    "Advance {\n"
    "  ContainerInRange true(LoadIntoContainer)\n"
    "  EnemyUnitDestroyed true(Stop)\n"
    "  UnitInWeaponRange true(Stop)\n"
    "  ArrivedAtMoveWaypoint true(GetNextMoveWaypoint)\n"
    "}\n"
    "Stop { AlwaysTrue true(CheckRange) }\n"
    "CheckRange {\n"
    "  ContainerInRange true(LoadIntoContainer)\n"
    "  GoalIsLoadContainer true(WaitForTransport)\n"
    "  EnemyUnitDestroyed true(Idle)\n"
    "  UnitInWeaponRange true(AttackEnemyUnit)\n"
    "  AlwaysTrue true(PrepareToMove)\n"
    "}\n"
    "LoadIntoContainer { AlwaysTrue true(WaitForTransport) }\n"
    "WaitForTransport {\n"
    "  ContainerInRange true(LoadIntoContainer)\n"
    "  ContainerIsDead true(Idle)\n"
    "  ContainerHasLostGoal true(Idle)\n"
    "  TwoSecondsElapsed true(PrepareToMove)\n"
    "}\n"
    "AttackEnemyUnit { EnemyUnitDestroyed true(Idle) Reloaded true(CheckRange) }\n"
    "Dying { AlwaysTrue true(UnitRotting) }\n"
    "UnitRotting { UnitRottedAway true(Dead) }\n"
    "Dead { }\n";

// The transports of the two islands: under a load order a ship sails to where it meets its riders
// and waits until none is expected any more or its hold is full; under an unload order it sails to
// the shore and puts its cargo down once within reach (else it gives the order up); a ship that
// meets an obstacle stops a second and asks its way again. Sunk, it leaves the world.
constexpr const char* kDemoTransportScript =
    "Idle { UnitHasGoal true(PrepareToMove) }\n"
    "PrepareToMove {\n"
    "  MovePreparationComplete true(GetNextMoveWaypoint)\n"
    "  TwoSecondsElapsed true(GetContainerProgress)\n"
    "}\n"
    "GetNextMoveWaypoint { NextWaypointRetrieved true(Advance) false(GetContainerProgress) }\n"
    "Advance {\n"
    "  ArrivedAtMoveWaypoint true(GetNextMoveWaypoint)\n"
    "  ObstacleDetected true(Stop)\n"
    "}\n"
    "Stop { OneSecondElapsed true(PrepareToMove) }\n"
    "GetContainerProgress {\n"
    "  ContainerInRange true(UnloadTransport)\n"
    "  GoalIsUnloadTransport true(Idle)\n"
    "  GoalIsLoadContainer true(WaitForPassengers)\n"
    "  AlwaysTrue true(Idle)\n"
    "}\n"
    "UnloadTransport { AlwaysTrue true(Idle) }\n"
    "WaitForPassengers {\n"
    "  NoMoreLoadableUnitsToPickUp true(Idle)\n"
    "  ContainerIsFull true(Idle)\n"
    "}\n"
    "Dying { DyingAnimationFinished true(Dead) }\n"
    "ResourcesRotting { AlwaysTrue true(ResourcesRotting) }\n"
    "UnitRotting { UnitRottedAway true(Dead) }\n"
    "Dead { }\n";

// The states of a killed unit: it rots away, then leaves the world.
constexpr const char* kDemoDyingStates = "Dying { AlwaysTrue true(UnitRotting) }\n"
                                         "UnitRotting { UnitRottedAway true(Dead) }\n"
                                         "Dead { }\n";

// The demo's caster: a calamity order starts PrepareToMove; within the calamity's range it
// prepares the cast (the calamity clears its site) and casts, which halts it; out of range it asks
// for a path to the target and walks it waypoint by waypoint, checking the range at each. After
// the cast it stands (Stop) with its order done.
constexpr const char* kDemoCasterScript =
    "Idle { UnitHasGoal true(CheckRange) }\n"
    "PrepareToMove {\n"
    "  UnitInWeaponRange true(CalamityPreCast)\n"
    "  MovePreparationComplete true(GetNextMoveWaypoint)\n"
    "}\n"
    "GetNextMoveWaypoint { NextWaypointRetrieved true(Advance) false(CheckRange) }\n"
    "Advance {\n"
    "  UnitInWeaponRange true(CalamityPreCast)\n"
    "  ArrivedAtMoveWaypoint true(GetNextMoveWaypoint)\n"
    "}\n"
    "CheckRange {\n"
    "  UnitInWeaponRange true(CalamityPreCast)\n"
    "  AlwaysTrue true(PrepareToMove)\n"
    "}\n"
    "CalamityPreCast { AlwaysTrue true(CastCalamity) }\n"
    "CastCalamity { AlwaysTrue true(Stop) }\n"
    "Stop { }\n"
    "Dying { AlwaysTrue true(UnitRotting) }\n"
    "UnitRotting { UnitRottedAway true(Dead) }\n"
    "Dead { }\n";

// Every weapon hits every armour family.
std::string DemoWeaponToHitRows()
{
    std::string rows = "# synthetic table\n#vhdata dbweapontohit\n#format 2\n\n"
                       "label,mPercents[0],mPercents[1],mPercents[2],mPercents[3],mPercents[4],"
                       "mPercents[5]\n";
    for (int r = 0; r < 6; ++r)
        rows += "weapon" + std::to_string(r) + ",100,100,100,100,100,100\n";
    return rows;
}

// The fixture's world rows and the height rule of a hit: a shot from this much higher (or lower)
// ground deals more (or less); fighters on level ground deal their plain damage. Without the
// rules every hit would be scaled by 0. Row 22 lets five citizens gather at one resource (none
// would dig at a mine without it). Row 76 gives each player the civilization points a premade
// civilization of the data root costs, so one can be bought in a game; row 0's are the points of
// the civilization builder that the editors menu opens, enough for four of the root's upgrades.
// Rows 81 and 82 are the speed factors of the game speeds (slow and normal, fast and fastest):
// at normal speed the world's game speed is 1, by which the weather times its steps. Row 49 lets
// a group moving together (a move dragged with a facing) go at up to 1.5 times its slowest
// member's speed: without it the factor is 0 and such a group never sets off. The option
// screens read rows 26 (the unit limit's range, 50 to 2000: the set-up's list in steps of 50 and
// the editor's slider), 27 (the default unit limit, the 800 that a game without one plays with)
// and 77 (the most wonders a victory may ask for). The table's rows come in ascending order.
std::string DemoWorldRows()
{
    return "# synthetic table\n#vhdata dbworld\n#format 2\n\n"
           "row,mFloatValue,mFloatValue2,mLongValue,mLongValue2\n"
           "0,9.5,,200,\n"
           "22,,,5,\n"
           "26,,,50,2000\n"
           "27,,,800,\n"
           "42,1.5,,,\n"
           "49,1.5,,,\n"
           "53,1,,,\n"
           "54,1,,,\n"
           "55,1.25,,,\n"
           "56,0.75,,,\n"
           "76,,,200,\n"
           "77,,,3,\n"
           "81,0.75,1,,\n"
           "82,1.5,2,,\n"
           "89,0.5,3,,\n";
}

// The synthetic root's calamities, the volcano erupting with the demo's volcano effect alone.
std::string DemoCalamityRows()
{
    std::string rows = VHDbDataRoot::CalamityRows();
    const std::string volcano = "\nvolcano," + std::to_string(kDemoVolcanoCalamity) + ",";
    const std::size_t line = rows.find(volcano);
    const std::string effects = ",6,7,8,0,";
    const std::size_t at = line == std::string::npos ? line : rows.find(effects, line + 1);
    if (at != std::string::npos)
        rows.replace(at, effects.size(), "," + std::to_string(kDemoVolcanoRow) + ",0,0,0,");
    return "# synthetic table\n#vhdata dbcalamity\n#format 2\n\n" + rows;
}

// The fixture's terrains and a rock terrain of its own that the cliffs of the demo map are drawn
// with (the scenario editor offers the meadow and the sea, not the rock): were the cliff textures the meadow's and the sea's (as in the fixture), the map's cliff
// pass would take every tile for a cliff. The grove paints no ground: it plants the tree and the
// pine (unit types 1 and 2; the meadow's range names unused rows) on three tiles in ten, in the
// shore's colours.
std::string DemoTerrainRows()
{
    return "# synthetic table\n#vhdata dbterrain\n#format 2\n\n"
           "mTextureName,mName,mID,mColumns,mRows,mIsWater,mColorType,mFirst[0],mLast[0],"
           "mRed,mGreen,mBlue,mTextureTileCoverage,mIsInEditor,mAmbientUnitChance,"
           "mIsAmbientsOnly\n"
           "meadow.tga,Meadow,0,2,1,false,0,5,7,51,102,0,4,true,0,false\n"
           "unused.tga,Unused,-1,1,1,false,0,,,0,0,0,1,false,0,false\n"
           "sea.tga,Sea,2,1,2,true,1,,,0,0,255,2,true,0,false\n"
           "rock.tga,Rock,3,1,1,false,0,,,96,96,96,1,false,0,false\n"
           "grove.tga,Grove,4,1,1,false,2,1,2,40,90,20,1,true,30,true\n";
}

// The fixture's land and water colour groups and a shore group of four colours that the editor
// offers beside the land.
std::string DemoTerrainTypeRows()
{
    return "# synthetic table\n#vhdata dbterraintype\n#format 2\n\n"
           "label,mID,mFirstColor,mLastColor,mNameID,mIsInEditor\n"
           "land,0,0,15,300,true\n"
           "water,1,16,31,301,false\n"
           "shore,2,32,35,302,true\n";
}

std::string DemoCliffTerrainRows()
{
    return "# synthetic table\n#vhdata dbcliffterrain\n#format 2\n\n"
           "mName,mIndex,mFirstTerrain,mLastTerrain\n"
           "none,-1,0,0\n"
           "rock,1,3,3\n";
}

// The demo's values of a unit class row of the fixture table: `field` of the row named `name`
// becomes `value` (the row and the field must be there).
void SetRowField(std::string& table, const std::string& name, const std::string& field,
                 const std::string& value)
{
    const std::size_t row = table.find("- mName: " + name + "\n");
    if (row == std::string::npos)
        return;
    const std::size_t next = table.find("\n- ", row + 1);
    const std::size_t at = table.find("  " + field + ": ", row);
    if (at == std::string::npos || (next != std::string::npos && at > next))
        return;
    const std::size_t start = at + field.size() + 4;
    const std::size_t end = table.find('\n', start);
    table.replace(start, end - start, value);
}

// Fields that the row named `name` gets beside its own (the row must be there).
void AddRowFields(std::string& table, const std::string& name, const std::string& fields)
{
    const std::string head = "- mName: " + name + "\n";
    const std::size_t row = table.find(head);
    if (row != std::string::npos)
        table.insert(row + head.size(), fields);
}

// Whether the row named `name` has the field.
bool HasRowField(const std::string& table, const std::string& name, const std::string& field)
{
    const std::size_t row = table.find("- mName: " + name + "\n");
    if (row == std::string::npos)
        return false;
    const std::size_t next = table.find("\n- ", row + 1);
    const std::size_t at = table.find("  " + field + ": ", row);
    return at != std::string::npos && (next == std::string::npos || at < next);
}

// Replaces the first occurrence of `from` in the text form `rows` (a CSV row's start, with its
// line break before it) by `to`; false when `rows` has no such row.
bool ReplaceRowStart(std::string& rows, const std::string& from, const std::string& to)
{
    const std::size_t at = rows.find(from);
    if (at == std::string::npos)
        return false;
    rows.replace(at, from.size(), to);
    return true;
}

// The bounds of the row of unit type `type` in the table: from its name line to the next row.
bool RowAt(const std::string& table, long type, std::size_t& begin, std::size_t& end)
{
    const std::size_t field = table.find("\n  mUnitType: " + std::to_string(type) + "\n");
    begin = field == std::string::npos ? field : table.rfind("- mName: ", field);
    end = field == std::string::npos ? field : table.find("\n- ", field + 1);
    end = end == std::string::npos ? table.size() : end + 1;
    return field != std::string::npos && begin != std::string::npos;
}

// The fixture's row of type `from` moves to the row of type `to`, which it replaces whole; the row
// it leaves stays as an unused row (both rows must be there).
void MoveRow(std::string& table, long from, long to)
{
    std::size_t begin = 0;
    std::size_t end = 0;
    if (!RowAt(table, from, begin, end))
        return;
    std::string moved = table.substr(begin, end - begin);
    const std::string fromType = "  mUnitType: " + std::to_string(from) + "\n";
    moved.replace(moved.find(fromType), fromType.size(),
                  "  mUnitType: " + std::to_string(to) + "\n");
    const std::string n = std::to_string(from);
    table.replace(begin, end - begin,
                  "- mName: unused" + n + "\n  mUnitType: " + n + "\n  mIsEnabled: 0\n");
    if (RowAt(table, to, begin, end))
        table.replace(begin, end - begin, moved);
}

// A copy of the row of type `from`, named `name`, replaces the row of type `to` (both rows must
// be there); the copied row stays.
void CopyRow(std::string& table, long from, long to, const std::string& name)
{
    std::size_t begin = 0;
    std::size_t end = 0;
    if (!RowAt(table, from, begin, end))
        return;
    std::string copy = table.substr(begin, end - begin);
    const std::string fromType = "  mUnitType: " + std::to_string(from) + "\n";
    copy.replace(copy.find(fromType), fromType.size(), "  mUnitType: " + std::to_string(to) + "\n");
    copy.replace(0, copy.find('\n'), "- mName: " + name);
    if (RowAt(table, to, begin, end))
        table.replace(begin, end - begin, copy);
}

// The demo's buildings that the computer player raises with its citizens: rows of the class
// table that the fixture leaves unused, each made by a first-epoch technology of the citizens.
// Types as the computer player's building counts name them (barracks, archery range, temple,
// university, hospital, first tower).
struct DemoBuilding
{
    long type;
    const char* name;
    long tileSize;
    // The inner collision radius: builders work within it times the square root of 2.
    const char* radius;
    long gold;
    // The area effect the building spreads (a row of the area effect tests' table; 0 none): the
    // computer player places these buildings by their effects' reach.
    long areaEffect;
};
constexpr DemoBuilding kDemoBuildings[] = {
    {34, "barracks", 3, "2.5", 150, 0},
    {54, "archeryrange", 3, "2.5", 150, 0},
    {39, "shrine", 2, "2", 100, VHDbDataRoot::kAreaEffectOwnersImmunity},
    {60, "university", 3, "2.5", 100, VHDbDataRoot::kAreaEffectEveryonesImmunity},
    {62, "hospital", 2, "2", 100, VHDbDataRoot::kAreaEffectHealing},
    {47, "watchtower", 1, "1", 60, 0},
};

// The technology id of the demo building at `index` of kDemoBuildings: after the first epoch's
// fixture technologies and the two training technologies.
long DemoBuildingTechnology(std::size_t index)
{
    return 1000 + VHDbDataRoot::TechTreeNodeCount(0) + 2 + static_cast<long>(index);
}

// The demo's epoch advances. The farm, the plot building whose count the computer player keeps,
// comes with a first-epoch technology of the citizens, and the granary that lays farms out with a
// technology of the last epoch: the count check, short of farms, asks for a granary of a later
// epoch whatever epoch the game starts in, and a request of a later epoch makes the computer
// player advance when its delay has passed. Each epoch is researched in the town centre, which
// also researches a technology of each epoch that counts toward the next.
constexpr long kDemoGranary = 52;
constexpr long kDemoLastEpoch = VHDbDataRoot::kTechTreeEpochs - 1;
// An epoch's research time in the demo (the computer player's takes half of it).
constexpr long kDemoEpochBuildTime = 20;
long DemoFarmTechnology()
{
    return DemoBuildingTechnology(std::size(kDemoBuildings));
}
// The epoch's last technology: the town centre's study toward the next epoch, or the granary in
// the last epoch; after the epoch's fixture technologies (and the first epoch's demo ones).
long DemoEpochTechnology(long epoch)
{
    if (epoch == 0)
        return DemoFarmTechnology() + 1;
    return (epoch + 1) * 1000 + VHDbDataRoot::TechTreeNodeCount(epoch);
}

// The settlement: the drop site that a computer player's citizen raises beside a resource far
// from every other drop site, which is how the computer player spreads over the map. It takes
// the fixture's garrison shelter row of its type (its garrison upgrades it) and is raised by the
// citizens with a first-epoch technology after the epoch's own for wood, of which the players
// start with plenty while the gold they dig goes into training; the panel does not offer it.
constexpr long kDemoSettlement = 43;
// The classes the computer player names by number beside the demo's own: the second citizen
// class (the settler), the fishing boat of the first three epochs and the transports of the
// first two and of the third, their technologies under the dock, the class the computer player
// looks for when it chooses a sea transport. No player of the demo has a dock, so none is
// ordered; but a town centre training a citizen makes a settler instead half of the time, since
// the settler's technology is available. Each has a technology of its own placed after the
// epoch's last, so that no other technology's id moves.
constexpr long kDemoSecondCitizen = 480;
constexpr long kDemoFishingBoat = 108;
constexpr long kDemoFirstTransport = 313;
constexpr long kDemoThirdEpochTransport = 110;
constexpr long kDemoDock = VHDbDataRoot::kFixtureDock;
struct DemoNumberedClass
{
    long type;
    const char* name;
    long from;
    long epoch;
    long technology;
    long producer;
};
constexpr DemoNumberedClass kDemoNumberedClasses[] = {
    {kDemoSecondCitizen, "settler", kDemoCitizen, 0, 1901, kDemoDock},
    {kDemoFishingBoat, "riverboat", VHDbDataRoot::kFixtureFishingBoat, 0, 1902, kDemoDock},
    {kDemoFirstTransport, "ferry", VHDbDataRoot::kFixtureTroopShip, 0, 1903, kDemoDock},
    {kDemoThirdEpochTransport, "transportship", VHDbDataRoot::kFixtureTroopShip, 2, 3901,
     kDemoDock},
};
// The sea transports that vhdataroot --two-islands adds for the later epochs.
constexpr DemoNumberedClass kDemoIslandTransports[] = {
    {111, "troopship3", kDemoFirstTransport, 3, 4901, kDemoDock},
    {112, "troopship7", kDemoFirstTransport, 7, 8901, kDemoDock},
    {113, "troopship9", kDemoFirstTransport, 9, 10901, kDemoDock},
    {114, "troopship13", kDemoFirstTransport, 13, 14901, kDemoDock},
};
long DemoSettlementTechnology()
{
    return DemoEpochTechnology(0) + 1;
}

} // namespace

std::vector<DemoPanelButton> DemoPanelButtons()
{
    const long training = 1000 + VHDbDataRoot::TechTreeNodeCount(0);
    std::vector<DemoPanelButton> buttons = {
        {kDemoTownCentre, training, 0, 0},
        {kDemoTownCentre, training + 1, 0, 1},
        {kDemoTownCentre, DemoEpochTechnology(0), 0, 2},
    };
    for (std::size_t k = 0; k < std::size(kDemoBuildings); ++k)
        buttons.push_back({kDemoCitizen, DemoBuildingTechnology(k), 0, static_cast<long>(k)});
    buttons.push_back(
        {kDemoCitizen, DemoFarmTechnology(), 0, static_cast<long>(std::size(kDemoBuildings))});
    buttons.push_back({kDemoCitizen, DemoEpochTechnology(kDemoLastEpoch), 0,
                       static_cast<long>(std::size(kDemoBuildings)) + 1});
    for (std::size_t k = 0; k < buttons.size(); ++k)
        buttons[k].mRecord = kDemoCommandRecords + static_cast<long>(k);
    return buttons;
}

long DemoBuildingType(long technology)
{
    for (std::size_t k = 0; k < std::size(kDemoBuildings); ++k)
        if (DemoBuildingTechnology(k) == technology)
            return kDemoBuildings[k].type;
    return -1;
}

namespace {

// Fields that the row of unit type `type` gets beside its own, after its type line (the row must
// be there).
void AddTypeFields(std::string& table, long type, const std::string& fields)
{
    const std::string line = "\n  mUnitType: " + std::to_string(type) + "\n";
    const std::size_t at = table.find(line);
    if (at != std::string::npos)
        table.insert(at + line.size(), fields);
}

// The fixture's unit classes with the demo's values: the swordsmen's bodies fill their tiles, so
// that two on neighbouring tiles are in contact and fight where they stand; citizens walk on land,
// so that a town centre can release the ones it trains.
std::string DemoUnitClasses()
{
    std::string table =
        VHDbDataRoot::UnitFixtureObjects(true, true, true, true, true, true, true, true);
    // The players' town centres stand at the capitol's row, the town-centre class that the
    // computer player takes as the drop site of its first resource centre.
    MoveRow(table, VHDbDataRoot::kFixtureTownCentre, kDemoTownCentre);
    MoveRow(table, VHDbDataRoot::kFixtureCitizen, kDemoCitizen);
    SetRowField(table, "soldier", "mInnerCollisionSphere", "0.8");
    // Every land unit walks: the swordsmen steer as the archers do (without an acceleration a
    // unit ordered to move never gathers speed).
    AddRowFields(table, "soldier",
                 "  mAcceleration: 6\n  mAngularAcceleration: 12\n  mMaxAngularVelocity: 6\n");
    AddRowFields(table, "citizen", "  mCanMoveOnLand: 1\n  mCanMoveOnSand: 1\n");
    // Citizens gather and deliver: the citizens' script, a steered walk, gathering times and a
    // reach of one tile.
    SetRowField(table, "citizen", "mAIScriptName", "Citizen");
    AddRowFields(table, "citizen",
                 "  mAcceleration: 4\n  mAngularAcceleration: 12\n  mMaxAngularVelocity: 6\n"
                 "  mGoldGatherTime: 200\n  mWoodGatherTime: 200\n  mFarmGatherTime: 200\n"
                 "  mAttack: 5\n  mRange: 1\n  mLineOfSight: 8\n");
    // The trained classes name the technologies that train them, as the buildings do, so that
    // the computer player counts them by their own nodes.
    const long training = 1000 + VHDbDataRoot::TechTreeNodeCount(0);
    AddRowFields(table, "citizen", "  mTechnology: " + std::to_string(training) + "\n");
    AddRowFields(table, "soldier", "  mTechnology: " + std::to_string(training + 1) + "\n");
    // A load is handed in within the storage's reach (its inner collision radius times the square
    // root of 2) and gold is dug within the mine's: without radii neither is ever reached.
    AddRowFields(table, "towncentre", "  mInnerCollisionSphere: 2.5\n");
    AddRowFields(table, "goldmine", "  mInnerCollisionSphere: 2\n");
    // A player's starting units keep it in the game: with victory on, a player left without any
    // of them loses (without such a class every player would lose on the first tick).
    for (const char* const vital : {"towncentre", "citizen", "soldier", "archer"})
        AddRowFields(table, vital, "  mIsVital: 1\n");
    // Each of the demo's people counts one toward its player's population (a class's population
    // cost is its transport size); buildings count none.
    for (const char* const person : {"citizen", "soldier", "archer", "priest"})
        if (!HasRowField(table, person, "mTransportSize"))
            AddRowFields(table, person, "  mTransportSize: 1\n");
    // The starting units' selection sounds are the demo's own tone (the other sounds of a class
    // stay on the table's first row, the click).
    const std::string row = std::to_string(VHDataRootSounds::kSelectRow);
    const std::string sounds = "  mSelectionSound1: " + row + "\n  mSelectionSound2: " + row + "\n";
    for (const char* const shown : {"towncentre", "citizen", "soldier", "archer"})
        AddRowFields(table, shown, sounds);
    // Their selection sizes, in tiles: the ring under a selected unit and the order's confirmation
    // where it goes are drawn at that size (a class without one shows neither).
    for (const char* const person : {"citizen", "soldier", "archer", "priest"})
        if (!HasRowField(table, person, "mSelectionSize"))
            AddRowFields(table, person, "  mSelectionSize: 1\n");
    if (!HasRowField(table, "towncentre", "mSelectionSize"))
        AddRowFields(table, "towncentre", "  mSelectionSize: 3\n");
    // Each class shows its model of the demo's graphics table, so units read their heights,
    // launch points and target points from real models.
    // A class of scale 0 is never drawn: those without one show their models at full size.
    for (const auto& [name, graphic] : DemoClassGraphics()) {
        AddRowFields(table, name, "  mGraphic: " + std::to_string(graphic) + "\n");
        if (!HasRowField(table, name, "mScale"))
            AddRowFields(table, name, "  mScale: 1\n");
    }
    // The priest calls the volcano down: it walks as the citizens do, by the caster's script.
    SetRowField(table, "priest", "mMaxVelocity", "3");
    AddRowFields(table, "priest",
                 "  mAIScriptName: Caster\n  mCanMoveOnLand: 1\n  mCanMoveOnSand: 1\n"
                 "  mAcceleration: 4\n  mAngularAcceleration: 12\n  mMaxAngularVelocity: 6\n"
                 "  mLineOfSight: 8\n");
    // The farm shows its field, which is also its shape.
    AddRowFields(table, "farm", "  mAttachedEffect: " + std::to_string(kDemoFarmFieldRow) + "\n");
    SetRowField(table, "farm", "mTileSize", std::to_string(kDemoFarmTileSize));
    // The fields are nature's, which keeps no towns: the farm's family is the one towns leave out.
    AddRowFields(table, "farm", "  mFamily: 35\n");
    // The buildings replace their unused rows and show the town centre's model.
    for (std::size_t k = 0; k < std::size(kDemoBuildings); ++k) {
        const DemoBuilding& building = kDemoBuildings[k];
        const std::string type = std::to_string(building.type);
        const std::string unused =
            "- mName: unused" + type + "\n  mUnitType: " + type + "\n  mIsEnabled: 0\n";
        const std::size_t at = table.find(unused);
        if (at == std::string::npos)
            continue;
        table.replace(
            at, unused.size(),
            "- mName: " + std::string(building.name) + "\n  mUnitType: " + type +
                "\n  mIsEnabled: 1\n  mCategory: 2\n  mHitPoints: 400\n"
                "  mTileSize: " +
                std::to_string(building.tileSize) +
                "\n  mBlocksTile: 1\n  mIsDeletable: 1\n  mCanMoveOnLand: 1\n"
                "  mCanMoveOnSand: 1\n  mInnerCollisionSphere: " +
                building.radius + "\n  mTechnology: " + std::to_string(DemoBuildingTechnology(k)) +
                "\n  mGraphic: " +
                std::to_string(DemoFigureGraphic("fig_" + std::string(building.name))) +
                "\n  mScale: 1\n" +
                (building.areaEffect != 0
                     ? "  mAreaEffectTemplate0: " + std::to_string(building.areaEffect) + "\n"
                     : std::string()));
    }
    AddRowFields(table, "farm", "  mTechnology: " + std::to_string(DemoFarmTechnology()) + "\n");
    // The settlement takes every kind of load, as the town centre does, on a footprint of 2.
    const std::string shelter = "- mName: shelter" + std::to_string(kDemoSettlement) + "\n";
    const std::size_t settlement = table.find(shelter);
    if (settlement != std::string::npos)
        table.replace(settlement, shelter.size(), "- mName: settlement\n");
    SetRowField(table, "settlement", "mHitPoints", "400");
    AddTypeFields(table, kDemoSettlement,
                  "  mTileSize: 2\n  mResourceType: 1\n  mBlocksTile: 1\n  mIsDeletable: 1\n"
                  "  mCanMoveOnLand: 1\n  mCanMoveOnSand: 1\n  mInnerCollisionSphere: 2\n"
                  "  mTechnology: " +
                      std::to_string(DemoSettlementTechnology()) + "\n  mGraphic: " +
                      std::to_string(DemoFigureGraphic("fig_settlement")) + "\n  mScale: 1\n");
    AddTypeFields(table, kDemoGranary,
                  "  mTechnology: " + std::to_string(DemoEpochTechnology(kDemoLastEpoch)) +
                      "\n  mGraphic: " + std::to_string(DemoFigureGraphic("fig_granary")) +
                      "\n  mScale: 1\n");
    // The numbered classes copy their rows (the second citizen the demo's citizen, as it is by
    // now) and name their own technologies.
    for (const DemoNumberedClass& numbered : kDemoNumberedClasses) {
        CopyRow(table, numbered.from, numbered.type, numbered.name);
        if (HasRowField(table, numbered.name, "mTechnology"))
            SetRowField(table, numbered.name, "mTechnology", std::to_string(numbered.technology));
        else
            AddRowFields(table, numbered.name,
                         "  mTechnology: " + std::to_string(numbered.technology) + "\n");
    }
    // The panel's lists: the citizens stop and raise the buildings, the town centre places its
    // rally point and trains and studies.
    for (const auto& [name, command, producer] :
         {std::tuple<const char*, long, long>{"citizen", kDemoStopCommand, kDemoCitizen},
          {"towncentre", kDemoRallyCommand, kDemoTownCentre}}) {
        std::string list;
        long count = 0;
        for (const DemoPanelButton& button : DemoPanelButtons()) {
            if (button.mProducer != producer)
                continue;
            list += (count == 0 ? "" : ", ") + std::to_string(button.mTechnology);
            ++count;
        }
        AddRowFields(table, name,
                     "  mCommand0: " + std::to_string(command) + "\n  mNumAttributes: " +
                         std::to_string(count) + "\n  mAttributes: [" + list + "]\n");
    }
    return table;
}

// The fixture's tech tree with the demo's training: the first epoch's town centre trains
// citizens (10 gold, 4 s) and swordsmen (20 gold, 6 s), so that the computer player has something
// to train, and its citizens raise the demo's buildings. Unit type numbers as in VHRMStartingUnits.h.
std::string DemoTechTree()
{
    std::string tree = VHDbDataRoot::TechTreeText(false);
    const std::string second = "- epoch:\n    label: Epoch 1 Age";
    const std::size_t at = tree.find(second);
    if (at == std::string::npos)
        return tree;
    const std::string centre = std::to_string(kDemoTownCentre);
    const long first = 1000 + VHDbDataRoot::TechTreeNodeCount(0);
    const std::string nodes =
        "  - label: train citizen\n    mID: " + std::to_string(first) +
        "\n    mBuildTime: 4\n    mMakesUnit: 1\n    mUnitClass: " + std::to_string(kDemoCitizen) +
        "\n    mCost5: 10\n    mObsoleteEpoch: 13\n    parents: [" + centre + "]\n" +
        "  - label: train swordsman\n    mID: " + std::to_string(first + 1) +
        "\n    mBuildTime: 6\n    mMakesUnit: 1\n    mUnitClass: " +
        std::to_string(kDemoSwordsman) +
        "\n    mCost5: 20\n    mObsoleteEpoch: 13\n    parents: [" + centre + "]\n";
    // The buildings: raised by citizens for a little gold.
    std::string buildings;
    for (std::size_t k = 0; k < std::size(kDemoBuildings); ++k) {
        const DemoBuilding& building = kDemoBuildings[k];
        buildings +=
            "  - label: build " + std::string(building.name) +
            "\n    mID: " + std::to_string(DemoBuildingTechnology(k)) +
            "\n    mBuildTime: 8\n    mMakesUnit: 1\n    mUnitClass: " +
            std::to_string(building.type) + "\n    mCost5: " + std::to_string(building.gold) +
            "\n    mObsoleteEpoch: 13\n    parents: [" + std::to_string(kDemoCitizen) + "]\n";
    }
    // The farm.
    buildings +=
        "  - label: build farm\n    mID: " + std::to_string(DemoFarmTechnology()) +
        "\n    mBuildTime: 8\n    mMakesUnit: 1\n    mUnitClass: " + std::to_string(kDemoFarm) +
        "\n    mCost5: 50\n    mObsoleteEpoch: 13\n    parents: [" + std::to_string(kDemoCitizen) +
        "]\n";
    tree.insert(at, nodes + buildings);
    // Every epoch: researched in the town centre, with its last technology at the end of its
    // nodes.
    for (long epoch = 0; epoch <= kDemoLastEpoch; ++epoch) {
        const std::size_t header =
            tree.find("- epoch:\n    label: Epoch " + std::to_string(epoch) + " Age\n");
        const std::size_t own = tree.find("    mBuildTime: 60\n  nodes:\n", header);
        if (header == std::string::npos || own == std::string::npos)
            return tree;
        std::size_t next = tree.find("- epoch:\n", own);
        next = next == std::string::npos ? tree.size() : next;
        const std::string id = std::to_string(DemoEpochTechnology(epoch));
        tree.insert(next, epoch == kDemoLastEpoch
                              ? "  - label: build granary\n    mID: " + id +
                                    "\n    mBuildTime: 8\n    mMakesUnit: 1\n    mUnitClass: " +
                                    std::to_string(kDemoGranary) +
                                    "\n    mCost5: 100\n    mObsoleteEpoch: 13\n    parents: [" +
                                    std::to_string(kDemoCitizen) + "]\n"
                              : "  - label: study the next age\n    mID: " + id +
                                    "\n    mBuildTime: 4\n    mCountsTowardEpoch: 1\n"
                                    "    mCost5: 20\n    mObsoleteEpoch: 13\n    parents: [" +
                                    centre + "]\n");
        // The first epoch's settlement, after its study (ids in the order of the file).
        if (epoch == 0)
            tree.insert(tree.find("- epoch:\n", own),
                        "  - label: build settlement\n    mID: " +
                            std::to_string(DemoSettlementTechnology()) +
                            "\n    mBuildTime: 8\n    mMakesUnit: 1\n    mUnitClass: " +
                            std::to_string(kDemoSettlement) +
                            "\n    mCost3: 50\n    mObsoleteEpoch: 13\n    parents: [" +
                            std::to_string(kDemoCitizen) + "]\n");
        tree.replace(own, std::string("    mBuildTime: 60\n").size(),
                     "    mBuildTime: " + std::to_string(kDemoEpochBuildTime) + "\n    parents: [" +
                         centre + "]\n");
    }
    // The priest's call of the volcano, at the end of the first epoch's nodes.
    const std::size_t firstEnd = tree.find("- epoch:\n    label: Epoch 1 Age");
    if (firstEnd != std::string::npos)
        tree.insert(firstEnd,
                    "  - label: call volcano\n    mID: " + std::to_string(kDemoVolcanoTechnology) +
                        "\n    mCalamity: " + std::to_string(kDemoVolcanoCalamity) +
                        "\n    mObsoleteEpoch: 13\n    parents: [" + std::to_string(kDemoCaster) +
                        "]\n");
    // The numbered classes' technologies, each at the end of its epoch's nodes.
    for (const DemoNumberedClass& numbered : kDemoNumberedClasses) {
        const std::size_t end =
            tree.find("- epoch:\n    label: Epoch " + std::to_string(numbered.epoch + 1) + " Age");
        if (end == std::string::npos)
            continue;
        tree.insert(end, "  - label: make " + std::string(numbered.name) +
                             "\n    mID: " + std::to_string(numbered.technology) +
                             "\n    mBuildTime: 10\n    mMakesUnit: 1\n    mUnitClass: " +
                             std::to_string(numbered.type) +
                             "\n    mCost3: 50\n    mObsoleteEpoch: 13\n    parents: [" +
                             std::to_string(numbered.producer) + "]\n");
    }
    // The panel's technologies name their button records.
    for (const DemoPanelButton& button : DemoPanelButtons()) {
        const std::string line = "    mID: " + std::to_string(button.mTechnology) + "\n";
        const std::size_t node = tree.find(line);
        if (node != std::string::npos)
            tree.insert(node + line.size(),
                        "    mButton: " + std::to_string(button.mRecord) + "\n");
    }
    return tree;
}

// dbbuttons of the demo: a record for each command (its id), then the panel technologies' records
// at their production slots, each a cell of the button atlas in record order.
std::string DemoButtonRows()
{
    std::string rows = "# synthetic table\n#vhdata dbbuttons\n#format 2\n\n"
                       "label,mFileName,mID,mRow,mColumn,mPosition,mHotKey\n";
    const auto row = [&rows](const std::string& label, long record, long position) {
        rows += label + ",textures\\buttons," + std::to_string(record) + "," +
                std::to_string(record / kDemoButtonColumns) + "," +
                std::to_string(record % kDemoButtonColumns) + "," + std::to_string(position) +
                ",0\n";
    };
    for (long command = 0; command < kDemoCommandRecords; ++command)
        row("command " + std::to_string(command), command, 0);
    for (const DemoPanelButton& button : DemoPanelButtons())
        row("technology " + std::to_string(button.mTechnology), button.mRecord, button.mSlot);
    return rows;
}

} // namespace

std::string DemoUnitClassRows()
{
    return DemoUnitClasses();
}

std::string DemoTechTreeRows()
{
    return DemoTechTree();
}

std::string DemoEffectRows()
{
    constexpr long kArrowMedia = 3;
    // The rows by id: the goal markers, the environment's rain and snow (snow falls 1 unit a
    // second from height 2, one flake a tile a second at the full rate), the farm field and the
    // volcano.
    std::map<long, std::string> rows;
    const auto marker = [&](const long id, const long kind, const long media) {
        rows[id] = "goal marker " + std::to_string(id) + "," + std::to_string(id) + "," +
                   std::to_string(kind) + "," + std::to_string(media) +
                   ",-1,-1,0,1,1,1,0,0,0,0,0,0,0,0";
    };
    marker(VHDbDataRoot::kGoalMarkerLineRow, 45, -1);
    for (const long id : VHDbDataRoot::kGoalMarkerIconRows)
        marker(id, 60, kArrowMedia);
    // The group orders' markers (the command confirmation, type 65): a ring that grows from 0.5
    // to 1.5 and fades over a second where a move goes (coloured by the order), on the ground
    // under attack (red) and on a worked unit (yellow, red on an enemy's).
    for (const auto& [id, kind] : {std::pair<long, long>{kDemoMoveMarkerRow, 0},
                                   {kDemoMoveMarkerRow + 1, 1},
                                   {kDemoMoveMarkerRow + 2, 4},
                                   {kDemoMoveMarkerRow + 3, 0}})
        rows[id] = "order marker " + std::to_string(id) + "," + std::to_string(id) +
                   ",65,-1,-1,-1,1000,1.5,0.5,0,0,0,0," + std::to_string(kind) + ",0,0,0,0";
    rows[kDemoRainRow] = "rain,84,42,-1,-1,-1," + std::to_string(kDemoRainDuration) +
                         ",0,0,0,-10,5," + std::to_string(kDemoRainDensity) + ",-1,-1,-1,0,0";
    rows[kDemoSnowRow] = "snow,172,61,-1,-1,-1,2000,0,0,0,-1,2,1,-1,-1,-1,0,0";
    rows[kDemoFarmFieldRow] = "farm field,79,41," + std::to_string(kDemoFarmFieldMedia) +
                              ",-1,-1,0,0.4,0,0,0,100,0.05,2,0,0,0,0";
    rows[kDemoVolcanoRow] =
        "volcano," + std::to_string(kDemoVolcanoRow) + ",32," + std::to_string(kDemoVolcanoMedia) +
        ",-1,-1," + std::to_string(kDemoVolcanoStand) + "," + std::to_string(kDemoVolcanoHeight) +
        ",0.15,0,0,0,0,0,0,0," + std::to_string(kDemoVolcanoRise) + ",250";
    std::string text = "label,mID,mKind,mMediaIndex,mLinkedEffectIndex1,mLinkedEffectIndex2,"
                       "mDuration,mHeight,mStartSize,mParam8,mParam1,mParam2,mParam3,mIntParam1,"
                       "mIntParam2,mIntParam3,mTime1,mTime2\n";
    long next = 0;
    for (const auto& row : rows) {
        for (; next < row.first; ++next)
            text += "none,0,0,-1,-1,-1,0,0,0,0,0,0,0,0,0,0,0,0\n";
        text += row.second + "\n";
        ++next;
    }
    return text;
}

std::string DemoRandomMapImage(const std::vector<std::string>& extra)
{
    std::vector<uint8_t> image;
    const uint32_t rows = kDemoRandomMapRows + static_cast<uint32_t>(extra.size());
    VHDbTest::Append32(image, rows);
    for (uint32_t row = 0; row < rows; ++row) {
        const std::string name = row >= kDemoRandomMapRows       ? extra[row - kDemoRandomMapRows]
                                 : row + 1 == kDemoRandomMapRows ? kDemoMapName
                                                                 : "map" + std::to_string(row);
        VHDbTest::Append(image,
                         VHDbTest::Record(132, {VHDbTest::Txt(0, name),
                                                VHDbTest::I32(104, static_cast<int32_t>(row))}));
    }
    return std::string(image.begin(), image.end());
}

namespace {

// Each unit selected and sent against its target, one order a turn from the first turn on: the
// orders fall on turn boundaries of the pinned rate, so the host gives them on time.
std::string AttackOrders(const std::vector<std::pair<uint32_t, uint32_t>>& orders)
{
    std::string text;
    unsigned long tick = kDemoTicksPerTurn;
    for (const auto& [unit, target] : orders) {
        std::vector<uint8_t> select = Message(kSelectUnit);
        AppendU32(select, unit);
        text += ReplayLine(tick, select);
        std::vector<uint8_t> attack = Message(kAttackUnit);
        AppendU32(attack, target);
        attack.push_back(0);
        text += ReplayLine(tick, attack);
        tick += kDemoTicksPerTurn;
    }
    return text;
}

} // namespace

std::string DemoReplay()
{
    // Player 2's unit ids follow player 1's by one player number (2^24). Player 1's archer is
    // sent against player 2's archer, then its swordsmen against player 2's first swordsman.
    const uint32_t player2 = 1u << 24;
    const uint32_t ownArcher = kDemoFirstUnitID + kVHRMArcher;
    const uint32_t ownSwordsman = kDemoFirstUnitID + kVHRMFirstSwordsman;
    return AttackOrders({{ownArcher, ownArcher + player2},
                         {ownSwordsman, ownSwordsman + player2},
                         {ownSwordsman + 1, ownSwordsman + player2}});
}

std::string DemoDefenceReplay()
{
    // Player 1's archer and swordsmen are sent against player 2's town centre.
    const uint32_t townCentre = kDemoFirstUnitID + (1u << 24);
    return AttackOrders({{kDemoFirstUnitID + kVHRMArcher, townCentre},
                         {kDemoFirstUnitID + kVHRMFirstSwordsman, townCentre},
                         {kDemoFirstUnitID + kVHRMFirstSwordsman + 1, townCentre}});
}

std::string DemoEventReplay()
{
    std::vector<uint8_t> select = Message(kSelectUnit);
    AppendU32(select, kDemoFirstUnitID);
    std::vector<uint8_t> research = Message(kResearchTechnology);
    AppendU32(research, kDemoFirstUnitID);
    AppendI32(research, static_cast<int32_t>(kDemoEventTechnology));
    research.push_back(0);
    return ReplayLine(kDemoTicksPerTurn, select) + ReplayLine(kDemoTicksPerTurn, research);
}

bool WriteEventTechnology(const std::string& folder, std::string& error)
{
    const std::filesystem::path db = std::filesystem::path(folder) / "Data" / "db";
    std::string tree;
    std::string events;
    std::string effects;
    if (!VHRandomMapRoot::ReadFile(db / "dbtechtree.yaml", tree, error) ||
        !VHRandomMapRoot::ReadFile(db / "dbevents.yaml", events, error) ||
        !VHRandomMapRoot::ReadFile(db / "dbeffects.csv", effects, error))
        return false;
    const std::string node = "  - label: tech" + std::to_string(kDemoEventTechnology) +
                             "\n    mID: " + std::to_string(kDemoEventTechnology) +
                             "\n    mBuildTime: 30\n";
    const std::size_t at = tree.find(node);
    if (at == std::string::npos) {
        error = "the demo's technology tree lacks the technology of the event";
        return false;
    }
    tree.replace(at, node.size(),
                 "  - label: tech" + std::to_string(kDemoEventTechnology) +
                     "\n    mID: " + std::to_string(kDemoEventTechnology) +
                     "\n    mBuildTime: 2\n    parents: [" + std::to_string(kDemoTownCentre) +
                     "]\n    mResearchedEvent: " + std::to_string(kDemoCitizenEvent) + "\n");
    // The events' rows are numbered in file order: the root's two, then this one.
    if (!events.empty() && events.back() != '\n')
        events += '\n';
    events += "- label: citizens\n  effects: [" + std::to_string(kDemoCitizenEvent) + "]\n";
    // The effect table gains the offset and attribute columns (0 for the root's rows) and the
    // effect of kind 2 (a class attribute) on attribute 6 (hit points).
    long rows = 0;
    std::string table = VHRandomMapRoot::WithColumns(effects, ",mOffset,mAttribute", ",0,0", &rows);
    if (rows != kDemoCitizenEvent) {
        error = "the root's effect table has not the rows the citizens' effect follows";
        return false;
    }
    table += "0," + std::to_string(kDemoCitizen) + ",2," +
             std::to_string(kDemoCitizenHitPointRaise) + ",6\n";
    return VHRandomMapRoot::WriteFile(db / "dbtechtree.yaml", tree, error) &&
           VHRandomMapRoot::WriteFile(db / "dbevents.yaml", events, error) &&
           VHRandomMapRoot::WriteFile(db / "dbeffects.csv", table, error) &&
           VHRandomMapRoot::WriteFile(std::filesystem::path(folder) / "demo-event.replay",
                                      DemoEventReplay(), error);
}

std::string DemoResignReplay()
{
    return DemoReplay() + ReplayLine(kDemoResignTick, Message(kResign));
}

std::string DemoVolcanoReplay()
{
    std::vector<uint8_t> hack = Message(kHackANewUnit);
    AppendI32(hack, static_cast<int32_t>(kDemoCaster));
    AppendFloat(hack, static_cast<float>(kDemoCasterTile[0]) + 0.5f);
    AppendFloat(hack, static_cast<float>(kDemoCasterTile[1]) + 0.5f);
    hack.push_back(1);
    std::vector<uint8_t> select = Message(kSelectUnit);
    AppendU32(select, kDemoCasterID);
    std::vector<uint8_t> cast = Message(kCastCalamity);
    AppendU32(cast, kDemoCasterID);
    AppendI32(cast, -1);
    AppendI32(cast, static_cast<int32_t>(kDemoVolcanoTile[0]));
    AppendI32(cast, static_cast<int32_t>(kDemoVolcanoTile[1]));
    AppendI32(cast, static_cast<int32_t>(kDemoVolcanoTechnology));
    return DemoReplay() + ReplayLine(kDemoCasterTick, hack) +
           ReplayLine(kDemoCasterTick + kDemoTicksPerTurn, select) +
           ReplayLine(kDemoCasterTick + kDemoTicksPerTurn, cast);
}

std::string DemoReloadReplay()
{
    // Load, without the interface; request id, save time, no trimming, no wait id; the name as a
    // wide text (its byte count + 2, its bytes, two zeros).
    std::vector<uint8_t> load = Message(kLoadOrSaveGame);
    load.push_back(1);
    load.push_back(1);
    AppendU32(load, 1);
    AppendU32(load, 0);
    load.push_back(0);
    AppendU32(load, 0);
    const std::string name = kDemoReloadName;
    AppendU32(load, static_cast<uint32_t>(name.size() + 2));
    load.insert(load.end(), name.begin(), name.end());
    load.push_back(0);
    load.push_back(0);
    // A user message: the host runs it itself between two turns, as its load screen's request.
    return DemoReplay() + std::to_string(kDemoReloadTick) + " umsg " + Hex(load) + "\n";
}

std::string DemoConfig()
{
    const std::string rate = std::to_string(kDemoTicksPerSecond);
    return "[Game]\n"
           "Skip Intro Movies = 1\n"
           "Player Name = Demo\n"
           "Max PTs per Second = " +
           rate + "\nMin PTs per Second = " + rate +
           "\nMax CT Send Interval = " + std::to_string(kDemoBaseSendInterval) + "\n" +
           VHSideScreenForms::SettingsKeys();
}

// The first attack of the synthetic rows, at once on every difficulty: "Initial Attack Delay"
// (row 1) 0 to 0 minutes, "Attack Delay Modifier" (row 2) 80 % easy and 120 % hard, "Attack
// Frequency Boundaries" (row 19) 0 to 2 minutes; and the demo's: 8 to 10 minutes, 150 % easy
// and 80 % hard, within 0 to 20 minutes. The easiest computer player so attacks first after 12
// to 15 minutes (a newcomer's town has grown by then), a medium one after 8 to 10 and a hard one
// after 6 to 8; later attacks (rows 6 and 7) keep their 1 to 2 minutes and modifiers. The attack
// group's size (row 13, a share of the enemy's force estimate): the synthetic 1 to 2 % makes every
// group a single unit, which the short demos' fights play; the demo's 600 to 900 % sends an army
// (against a newcomer's five units, whose force is 1.5, 9 to 13 units, cut by the easiest
// difficulty's group modifier, row 11, to half). The first defence and guard groups ("Initial
// Delay in Replenishment (Defense Units)", row 89): the synthetic 1 to 2 minutes, the demo's 15 to
// 18, so that no guard roaming the land meets the newcomer's town before the first attack.
const std::pair<const char*, const char*> kDemoFirstAttackRows[] = {
    {"\n1,0,0,0,1,", "\n1,8,10,0,1,"},    {"\n2,80,120,0,1,", "\n2,150,80,0,1,"},
    {"\n19,0,2,0,1,", "\n19,0,20,0,1,"},  {"\n13,1,2,0,1,", "\n13,600,900,0,1,"},
    {"\n89,1,2,0,1,", "\n89,15,18,0,1,"},
};

// The rows' texts with each pair's first text replaced by its second (`forward`) or back; false
// when one of them is not there.
template <size_t N>
bool ReplaceRows(std::string& rows, const std::pair<const char*, const char*> (&pairs)[N],
                 bool forward)
{
    for (const auto& [synthetic, demo] : pairs) {
        const std::string from = forward ? synthetic : demo;
        const std::string to = forward ? demo : synthetic;
        const std::size_t at = rows.find(from);
        if (at == std::string::npos)
            return false;
        rows.replace(at, from.size(), to);
    }
    return true;
}

// dbcpbehavior of the demo: the synthetic root's rows (read from `root`) with the computer
// player's epochs due within a minute of game time ("Epoch Frequency", row 28, 0 to 1 minute) and
// every job its conditions allow switched on at each enabling ("Managers per Update", row 66):
// under attack, four jobs leave out the research toward the next epoch. A short demo so sees its
// first advance. The exploration job stays off (its threshold, row 62, out of reach): no unit
// class of the demo has the explore action, so the job would find no explorer and only change
// the order of the others. The first attack waits as kDemoFirstAttackRows give it. False when
// the synthetic rows are not there.
bool WriteDemoBehaviorRows(const VHDbDataRoot::DataRoot& root)
{
    const std::string name = "db/dbcpbehavior.csv";
    std::ifstream in(root.mNative + "/Data/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string rows = text.str();
    static const std::pair<const char*, const char*> kChanged[] = {
        {"\n28,1,2,0,1,", "\n28,0,1,0,1,"},
        {"\n66,3,0,0,1,", "\n66,9,0,0,1,"},
        {"\n62,0,0,0,1,", "\n62,100000,0,0,1,"},
    };
    if (!ReplaceRows(rows, kChanged, true) || !ReplaceRows(rows, kDemoFirstAttackRows, true))
        return false;
    root.WriteData(name, rows);
    return true;
}

bool WriteDemoRoot(const std::string& folder, std::string& error)
{
    VHDbDataRoot::DataRoot root;
    if (root.mNative.empty()) {
        error = "no temporary folder for the data root";
        return false;
    }
    root.WriteUnitFixtureTables(true, true, true, true, true, true, true, true);
    root.WriteCivilizationTables();
    root.WriteAreaEffects();
    root.WriteData("db/dbrandommap.dat", DemoRandomMapImage());
    root.WriteData("db/dbweapontohit.csv", DemoWeaponToHitRows());
    root.WriteData("db/dbworld.csv", DemoWorldRows());
    root.WriteData("db/dbterrain.csv", DemoTerrainRows());
    root.WriteData("db/dbcliffterrain.csv", DemoCliffTerrainRows());
    root.WriteData("db/dbterraintype.csv", DemoTerrainTypeRows());
    root.WriteData("db/dbgfxeffects.csv",
                   "# synthetic table\n#vhdata dbgfxeffects\n#format 2\n\n" + DemoEffectRows());
    root.WriteData("db/dbobjects.yaml", DemoUnitClasses());
    root.WriteData("db/dbtechtree.yaml", DemoTechTree());
    root.WriteData("db/dbbuttons.csv", DemoButtonRows());
    root.WriteData("textures/buttons.tga", DemoButtonAtlas());
    if (!WriteDemoBehaviorRows(root)) {
        error = "the synthetic root lacks the computer-player rows the demo changes";
        return false;
    }
    root.WriteData("db/dbcalamity.csv", DemoCalamityRows());
    root.WriteData("Unit AI Scripts/Fighter.tai", kDemoFighterScript);
    root.WriteData("Unit AI Scripts/Caster.tai", kDemoCasterScript);
    // The fixture's citizens never leave the world once killed; the demo's rot away and leave it,
    // as its fighters do, so that a town whose citizens fall keeps no corpses among its people.
    for (const auto& [name, text] : VHDbDataRoot::UnitAIScripts())
        if (name == "Citizen.tai")
            root.WriteData("Unit AI Scripts/Citizen.tai", text + kDemoDyingStates);
    root.Write("config.ini", DemoConfig());
    root.Write("demo.replay", DemoReplay());
    root.Write("demo-resign.replay", DemoResignReplay());
    root.Write("demo-defence.replay", DemoDefenceReplay());
    root.Write("demo-volcano.replay", DemoVolcanoReplay());
    VHInterfaceRoot::WriteInterfaceTables(root);
    // The lobby's layouts, read by the lobby through the layout language.
    for (const auto& [name, text] : VHLobbyLayouts::LobbyLayoutFiles())
        root.WriteData(name, text);
    // The lobby's settings, with the loopback lobby server's directory and ports.
    root.Write("QORLobby.cfg", VHLobbySettings::LobbySettingsText());
    for (const auto& [name, bytes] : DemoTextures())
        root.WriteData(name, bytes);
    for (const auto& [name, bytes] : DemoModels())
        root.WriteData(name, bytes);
    for (const auto& [name, bytes] : DemoFigureFiles())
        root.WriteData(name, bytes);
    root.WriteData("db/dbgraphics.yaml", DemoGraphicsRows());
    // The demo's sounds: the generated WAVE files and their sound-object rows.
    VHDataRootSounds::WriteSounds(root);
    // The demo's music: the test segments in the music folder and the music row naming them.
    VHDataRootMusic::WriteMusic(root);
    // The scenario editor's elevation maps.
    VHElevationMapRoot::WriteElevationMaps(root);
    // The editor's story media and text exchange files.
    VHStoryRoot::WriteStoryFiles(root);
    // A custom campaign for the campaign screens.
    if (!VHDataRootCampaign::WriteCampaign(root, error))
        return false;

    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    if (failure) {
        error = folder + ": " + failure.message();
        return false;
    }
    std::filesystem::copy(root.mNative, folder,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing,
                          failure);
    if (failure) {
        error = folder + ": " + failure.message();
        return false;
    }
    // A random-map script of each map type of the default generator beside the demo's table
    // maps, with the classes and textures they name: the maps a newcomer picks in the set-up
    // differ by their type and by their seed.
    return VHRandomMapRoot::WriteRandomMapTables(folder, error) &&
           VHMapTypeRoot::WriteMapTypeScripts(folder, error);
}

bool WriteQuickAttacks(const std::string& folder, std::string& error)
{
    const std::filesystem::path file =
        std::filesystem::path(folder) / "Data" / "db" / "dbcpbehavior.csv";
    std::string rows;
    if (!VHRandomMapRoot::ReadFile(file, rows, error))
        return false;
    if (!ReplaceRows(rows, kDemoFirstAttackRows, false)) {
        error = file.string() + ": the demo's first attack rows are not there";
        return false;
    }
    return VHRandomMapRoot::WriteFile(file, rows, error);
}

namespace {

// The prophets' root: the rows of the demo root that its computer player's prophets, hero and
// explorers need, by unit type.
constexpr long kDemoProphet = 216;
constexpr long kDemoMechanicalProphet = 217;
// The unit set of the mechanical casters.
constexpr long kDemoMechanicalSet = 56;
constexpr long kDemoHero = 218;
constexpr unsigned long kDemoProphetTick = 2 * kDemoTicksPerTurn;

// The explorer's script: the state of the explore action (11002) that marks a class the computer
// player sends exploring, then the fighter's.
const std::string kDemoExplorerScript =
    "FindUnexploredArea { AlwaysTrue true(Idle) }\n" + std::string(kDemoFighterScript);

// Replaces the record of unit type `type` with a class of `name` and `fields`; false without it.
bool ReplaceRow(std::string& table, long type, const std::string& name, const std::string& fields)
{
    const std::string id = "\n  mUnitType: " + std::to_string(type) + "\n";
    const std::size_t line = table.find(id);
    const std::size_t at = line == std::string::npos ? line : table.rfind("- mName: ", line);
    if (at == std::string::npos)
        return false;
    const std::size_t next = table.find("\n- mName: ", line);
    const std::size_t end = next == std::string::npos ? table.size() : next + 1;
    table.replace(at, end - at, "- mName: " + name + id + "  mIsEnabled: 1\n" + fields);
    return true;
}

// The computer player's walls and gates of the demo's start epoch and of the next (it asks for
// the classes of its current epoch): the epoch's stable id, the wall and gate classes and their
// technologies.
struct DemoWalls
{
    long mEpoch;
    long mWall;
    long mGate;
    long mWallTechnology;
    long mGateTechnology;
};
constexpr DemoWalls kDemoWalls[] = {
    {6, 469, 444, 7911, 7912},
    {7, 470, 443, 8911, 8912},
};

// The classes the computer player retires once obsolete (when it enters an epoch from the ninth
// on, unseen by every human player) that the root leaves unused, and beside them a class of no
// such list. Each is a copy of the barracks, made at the dock by a first-epoch technology that is
// obsolete after the ninth epoch: a standing building is neither drafted nor sent anywhere, so
// only the retirement takes it away. On the second turn the unit-hack tool sets one of each down
// for player 2, out of the sight of player 1's units.
constexpr long kDemoRetiredClasses[] = {14, 16, 17, 64, 96, 105, 107, 139, 309, 311, 312, 368};
constexpr long kDemoKeptClass = 310;
constexpr long kDemoRetiredObsoleteEpoch = 9;
constexpr long kDemoRetiredTechnology = 1911;
// The buildings stand in two columns of six, 3 tiles apart (from kDemoRetiredTile), on the far
// side of player 2's town from player 1's as the set-up screen's game lays them out; the kept
// one nearer the town.
constexpr long kDemoRetiredTile[2] = {72, 40};
constexpr long kDemoKeptTile[2] = {66, 50};

std::string DemoRetirementReplay()
{
    std::string text = DemoReplay();
    long k = 0;
    for (const long type : kDemoRetiredClasses) {
        std::vector<uint8_t> hack = Message(kHackANewUnit);
        AppendI32(hack, static_cast<int32_t>(type));
        AppendFloat(hack, static_cast<float>(kDemoRetiredTile[0] - k / 6 * 3) + 0.5f);
        AppendFloat(hack, static_cast<float>(kDemoRetiredTile[1] + k % 6 * 3) + 0.5f);
        hack.push_back(2);
        text += ReplayLine(kDemoProphetTick, hack);
        ++k;
    }
    std::vector<uint8_t> hack = Message(kHackANewUnit);
    AppendI32(hack, static_cast<int32_t>(kDemoKeptClass));
    AppendFloat(hack, static_cast<float>(kDemoKeptTile[0]) + 0.5f);
    AppendFloat(hack, static_cast<float>(kDemoKeptTile[1]) + 0.5f);
    hack.push_back(2);
    return text + ReplayLine(kDemoProphetTick, hack);
}

// The prophets' replay: the demo's orders, and on the second turn the unit-hack tool sets a
// prophet, a mechanical prophet and a hero of player 2 down beside player 1's town, where the
// computer player's army finds them idle.
std::string DemoProphetReplay()
{
    std::string text = DemoReplay();
    long offset = 0;
    for (const long type : {kDemoProphet, kDemoMechanicalProphet, kDemoHero}) {
        std::vector<uint8_t> hack = Message(kHackANewUnit);
        AppendI32(hack, static_cast<int32_t>(type));
        AppendFloat(hack, static_cast<float>(kDemoCasterTile[0] + offset) + 0.5f);
        AppendFloat(hack, static_cast<float>(kDemoCasterTile[1]) + 0.5f);
        hack.push_back(2);
        text += ReplayLine(kDemoProphetTick, hack);
        offset += 2;
    }
    return text;
}

} // namespace

bool WriteFavouriteUnits(const std::string& folder, std::string& error)
{
    const std::filesystem::path file = std::filesystem::path(folder) / "Data/db/dbobjects.yaml";
    std::string table;
    if (!VHRandomMapRoot::ReadFile(file, table, error))
        return false;
    for (const char* const name : {"bomber", "swordsman", "galley"}) {
        if (table.find("- mName: " + std::string(name) + "\n") == std::string::npos) {
            error = std::string("the root's unit classes lack the ") + name;
            return false;
        }
        AddRowFields(table, name, "  mIsScenarioSelectable: 1\n");
    }
    return VHRandomMapRoot::WriteFile(file, table, error);
}

bool WriteProphets(const std::string& folder, std::string& error)
{
    const std::filesystem::path data = std::filesystem::path(folder) / "Data";
    // The casters walk as the demo's priest does and fight as its swordsmen do; the mechanical
    // prophet is of unit set 56, the hero of AI kind 27.
    const std::string caster =
        "  mCategory: 13\n  mHitPoints: 80\n  mMaxVelocity: 3\n  mTileSize: 1\n"
        "  mInnerCollisionSphere: 0.25\n  mAIScriptName: Caster\n  mCanMoveOnLand: 1\n"
        "  mCanMoveOnSand: 1\n  mAcceleration: 4\n  mAngularAcceleration: 12\n"
        "  mMaxAngularVelocity: 6\n  mLineOfSight: 8\n  mTransportSize: 1\n  mScale: 1\n";
    std::string table = DemoUnitClasses();
    if (!ReplaceRow(table, kDemoProphet, "prophet", caster) ||
        !ReplaceRow(table, kDemoMechanicalProphet, "mechanicalprophet", caster) ||
        !ReplaceRow(table, kDemoHero, "hero",
                    caster + "  mAIKind: 27\n  mAttack: 10\n  mRange: 1\n  mIsMelee: 1\n")) {
        error = "the demo's unit classes lack the rows of the prophets";
        return false;
    }
    // The swordsmen explore: their script holds the explore action, their AI kind is one of the
    // explorers' (kind 0 opens no line of classes to choose from) and they are attack units.
    SetRowField(table, "soldier", "mAIScriptName", "Explorer");
    AddRowFields(table, "soldier", "  mAIKind: 2\n  mIsAttackUnit: 1\n");
    // The priest's call of the volcano is the casters' calamity too.
    std::string tree = DemoTechTree();
    const std::string parents = "    parents: [" + std::to_string(kDemoCaster) + "]\n";
    const std::size_t call = tree.find("    mCalamity: " + std::to_string(kDemoVolcanoCalamity));
    const std::size_t list = call == std::string::npos ? call : tree.find(parents, call);
    if (list == std::string::npos) {
        error = "the demo's technology tree lacks the call of the volcano";
        return false;
    }
    tree.replace(list, parents.size(),
                 "    parents: [" + std::to_string(kDemoCaster) + ", " +
                     std::to_string(kDemoProphet) + ", " + std::to_string(kDemoMechanicalProphet) +
                     ", " + std::to_string(kDemoHero) + "]\n");
    // The mechanical prophet's unit set.
    std::string sets;
    if (!VHRandomMapRoot::ReadFile(data / "db/dbunitset.csv", sets, error))
        return false;
    if (!AddToUnitSet(sets, kDemoMechanicalSet, kDemoMechanicalProphet)) {
        error = "the root's unit sets lack set " + std::to_string(kDemoMechanicalSet);
        return false;
    }
    // The exploration job goes on (its threshold, row 62, back to the synthetic root's).
    std::string behaviour;
    if (!VHRandomMapRoot::ReadFile(data / "db/dbcpbehavior.csv", behaviour, error))
        return false;
    if (!ReplaceRowStart(behaviour, "\n62,100000,0,0,1,", "\n62,0,0,0,1,")) {
        error = "the demo root's computer-player rows lack the exploration job";
        return false;
    }
    return VHRandomMapRoot::WriteFile(data / "db/dbobjects.yaml", table, error) &&
           VHRandomMapRoot::WriteFile(data / "db/dbtechtree.yaml", tree, error) &&
           VHRandomMapRoot::WriteFile(data / "db/dbunitset.csv", sets, error) &&
           VHRandomMapRoot::WriteFile(data / "db/dbcpbehavior.csv", behaviour, error) &&
           VHRandomMapRoot::WriteFile(data / "Unit AI Scripts/Explorer.tai", kDemoExplorerScript,
                                      error) &&
           VHRandomMapRoot::WriteFile(std::filesystem::path(folder) / "demo-prophets.replay",
                                      DemoProphetReplay(), error) &&
           VHProphetRoot::WriteCalamities(folder, error);
}

bool WriteEditorUnits(const std::string& folder, std::string& error)
{
    const std::filesystem::path data = std::filesystem::path(folder) / "Data";
    // Every class the designer may place goes on land and shows a figure, so that the editor's
    // placement test accepts it and the unit picker finds it once it is drawn.
    const std::string placeable = "  mIsScenarioSelectable: 1\n  mIsPlayerPlaceable: 1\n";
    const std::string tower =
        "  mGraphic: " + std::to_string(DemoFigureGraphic("fig_watchtower")) + "\n  mScale: 1\n";
    std::string table = DemoUnitClasses();
    if (!HasRowField(table, "swordsman", "mGraphic") || HasRowField(table, "wall", "mGraphic") ||
        HasRowField(table, "gate", "mGraphic")) {
        error = "the demo's unit classes lack the swordsman's figure or have walls with figures";
        return false;
    }
    // The swordsman turns in place, so the editor's rotation reaches it.
    AddRowFields(table, "swordsman",
                 placeable + "  mCanMoveOnLand: 1\n  mAngularAcceleration: 12\n");
    AddRowFields(table, "spearman", placeable);
    // The town centre stands on land, as the demo's other buildings do (the editor places a class
    // only on a terrain its class may move on), so that a scenario's players get their towns.
    AddRowFields(table, "towncentre", placeable + "  mCanMoveOnLand: 1\n  mCanMoveOnSand: 1\n");
    // The tree and the pine stand on land, so the grove's planting places them.
    AddRowFields(table, "tree", "  mCanMoveOnLand: 1\n");
    AddRowFields(table, "pine", "  mCanMoveOnLand: 1\n");
    AddRowFields(table, "wall",
                 placeable + "  mCanMoveOnLand: 1\n  mTechnology: " +
                     std::to_string(kDemoWallTechnology) + "\n" + tower);
    AddRowFields(table, "gate",
                 placeable + "  mCanMoveOnLand: 1\n  mTechnology: " +
                     std::to_string(kDemoGateTechnology) + "\n" + tower);
    // The wall's technology is of the wall kind (6) and names the wall class, raised by citizens;
    // the gate's names the gate class and is offered by the wall's pieces. Both follow the call of the volcano, outside the first epoch's run of ids.
    std::string tree = DemoTechTree();
    const std::size_t second = tree.find("- epoch:\n    label: Epoch 1 Age");
    if (second == std::string::npos) {
        error = "the demo's technology tree lacks its second epoch";
        return false;
    }
    const std::string citizens = "    parents: [" + std::to_string(kDemoCitizen) + "]\n";
    tree.insert(second,
                "  - label: build wall\n    mID: " + std::to_string(kDemoWallTechnology) +
                    "\n    mKind: 6\n    mBuildTime: 8\n    mMakesUnit: 1\n"
                    "    mUnitClass: " +
                    std::to_string(VHDbDataRoot::kFixtureWall) + "\n    mObsoleteEpoch: 13\n" +
                    citizens +
                    "  - label: build gate\n    mID: " + std::to_string(kDemoGateTechnology) +
                    "\n    mBuildTime: 8\n    mMakesUnit: 1\n    mUnitClass: " +
                    std::to_string(VHDbDataRoot::kFixtureGate) +
                    "\n    mObsoleteEpoch: 13\n    parents: [" +
                    std::to_string(VHDbDataRoot::kFixtureWall) + "]\n");
    return VHRandomMapRoot::WriteFile(data / "db/dbobjects.yaml", table, error) &&
           VHRandomMapRoot::WriteFile(data / "db/dbtechtree.yaml", tree, error);
}

namespace {

// The unit classes, the technology tree and the unit sets of the root's data folder.
bool ReadClassTables(const std::filesystem::path& data, std::string& table, std::string& tree,
                     std::string& sets, std::string& error)
{
    return VHRandomMapRoot::ReadFile(data / "db/dbobjects.yaml", table, error) &&
           VHRandomMapRoot::ReadFile(data / "db/dbtechtree.yaml", tree, error) &&
           VHRandomMapRoot::ReadFile(data / "db/dbunitset.csv", sets, error);
}

} // namespace

bool WriteWalls(const std::string& folder, std::string& error)
{
    const std::filesystem::path data = std::filesystem::path(folder) / "Data";
    std::string table;
    std::string tree;
    std::string sets;
    if (!ReadClassTables(data, table, tree, sets, error))
        return false;
    std::size_t begin = 0;
    std::size_t end = 0;
    bool rows = RowAt(table, VHDbDataRoot::kFixtureWall, begin, end) &&
                RowAt(table, VHDbDataRoot::kFixtureGate, begin, end);
    for (const DemoWalls& walls : kDemoWalls)
        rows =
            rows && RowAt(table, walls.mWall, begin, end) && RowAt(table, walls.mGate, begin, end);
    if (!rows) {
        error = "the root's unit classes lack the rows of the walls and gates";
        return false;
    }
    const std::string figure =
        "  mGraphic: " + std::to_string(DemoFigureGraphic("fig_watchtower")) +
        "\n  mScale: 1\n  mCanMoveOnLand: 1\n  mCanMoveOnSand: 1\n";
    // The town centre stands on land, as the demo's other buildings do: the wall's line along an
    // enemy's route is traced over the terrain the town may stand on.
    if (!HasRowField(table, "towncentre", "mCanMoveOnLand"))
        AddRowFields(table, "towncentre", "  mCanMoveOnLand: 1\n  mCanMoveOnSand: 1\n");
    std::string members = std::to_string(VHDbDataRoot::kFixtureWall) + "," +
                          std::to_string(VHDbDataRoot::kFixtureGate);
    for (const DemoWalls& walls : kDemoWalls) {
        const std::string epoch = std::to_string(walls.mEpoch);
        // Each epoch's wall and gate copy the fixture's wall and gate (the gate with its script):
        // they stand on land, show the watchtower's figure and name their technologies.
        CopyRow(table, VHDbDataRoot::kFixtureWall, walls.mWall, "wall" + epoch);
        CopyRow(table, VHDbDataRoot::kFixtureGate, walls.mGate, "gate" + epoch);
        AddTypeFields(table, walls.mWall,
                      figure + "  mTechnology: " + std::to_string(walls.mWallTechnology) + "\n");
        // A piece is raised in a few seconds, so that a test sees a wall finished.
        SetRowField(table, "wall" + epoch, "mHitPoints", "100");
        AddTypeFields(table, walls.mGate,
                      figure + "  mTechnology: " + std::to_string(walls.mGateTechnology) + "\n");
        members += "," + std::to_string(walls.mWall) + "," + std::to_string(walls.mGate);
        // The technologies, at the end of the epoch's nodes: the wall's of the wall kind (6),
        // raised by citizens for a little wood a piece in a second; the gate's offered by the
        // wall's pieces.
        const std::size_t next =
            tree.find("- epoch:\n    label: Epoch " + std::to_string(walls.mEpoch + 1) + " Age");
        if (next == std::string::npos) {
            error = "the root's technology tree lacks the epoch after " + epoch;
            return false;
        }
        tree.insert(next,
                    "  - label: build wall " + epoch +
                        "\n    mID: " + std::to_string(walls.mWallTechnology) +
                        "\n    mKind: 6\n    mBuildTime: 1\n    mMakesUnit: 1\n    mUnitClass: " +
                        std::to_string(walls.mWall) +
                        "\n    mCost3: 2\n    mObsoleteEpoch: 13\n    parents: [" +
                        std::to_string(kDemoCitizen) + "]\n" + "  - label: build gate " + epoch +
                        "\n    mID: " + std::to_string(walls.mGateTechnology) +
                        "\n    mBuildTime: 1\n    mMakesUnit: 1\n    mUnitClass: " +
                        std::to_string(walls.mGate) + "\n    mObsoleteEpoch: 13\n    parents: [" +
                        std::to_string(walls.mWall) + "]\n");
    }
    // They are of the wall set (unit set 9) beside the fixture's wall and gate: the table gains the
    // columns of unit types they need, empty in every other row.
    const std::string header = "mName,mID,mUnitTypes[0],mUnitTypes[1]\n";
    const std::string wallSet = "\nset9,9," + std::to_string(VHDbDataRoot::kFixtureWall) + "," +
                                std::to_string(VHDbDataRoot::kFixtureGate);
    std::string columns;
    std::string empty;
    for (std::size_t k = 2; k < 2 + 2 * std::size(kDemoWalls); ++k) {
        columns += ",mUnitTypes[" + std::to_string(k) + "]";
        empty += ",";
    }
    const std::string widened = VHRandomMapRoot::WithColumns(sets, columns, empty);
    const std::size_t setAt = widened.find(wallSet + empty + "\n");
    if (sets.find(header) == std::string::npos || setAt == std::string::npos) {
        error = "the root's unit sets lack the wall set";
        return false;
    }
    sets = widened;
    sets.replace(setAt, wallSet.size() + empty.size() + 1, "\nset9,9," + members + "\n");
    return VHRandomMapRoot::WriteFile(data / "db/dbobjects.yaml", table, error) &&
           VHRandomMapRoot::WriteFile(data / "db/dbtechtree.yaml", tree, error) &&
           VHRandomMapRoot::WriteFile(data / "db/dbunitset.csv", sets, error);
}

bool WriteRetirement(const std::string& folder, std::string& error)
{
    const std::filesystem::path data = std::filesystem::path(folder) / "Data";
    std::string table;
    std::string tree;
    if (!VHRandomMapRoot::ReadFile(data / "db/dbobjects.yaml", table, error) ||
        !VHRandomMapRoot::ReadFile(data / "db/dbtechtree.yaml", tree, error))
        return false;
    std::vector<long> types(std::begin(kDemoRetiredClasses), std::end(kDemoRetiredClasses));
    types.push_back(kDemoKeptClass);
    std::size_t begin = 0;
    std::size_t end = 0;
    const std::size_t next = tree.find("- epoch:\n    label: Epoch 2 Age");
    if (!RowAt(table, kDemoBuildings[0].type, begin, end) || next == std::string::npos) {
        error = "the root lacks the barracks or the second epoch";
        return false;
    }
    std::string nodes;
    long technology = kDemoRetiredTechnology;
    for (const long type : types) {
        if (!RowAt(table, type, begin, end)) {
            error = "the root's unit classes lack the row of type " + std::to_string(type);
            return false;
        }
        const std::string name = "retired" + std::to_string(type);
        CopyRow(table, kDemoBuildings[0].type, type, name);
        if (HasRowField(table, name, "mTechnology"))
            SetRowField(table, name, "mTechnology", std::to_string(technology));
        else
            AddRowFields(table, name, "  mTechnology: " + std::to_string(technology) + "\n");
        nodes +=
            "  - label: raise " + name + "\n    mID: " + std::to_string(technology) +
            "\n    mBuildTime: 10\n    mMakesUnit: 1\n    mUnitClass: " + std::to_string(type) +
            "\n    mCost5: 50\n    mObsoleteEpoch: " + std::to_string(kDemoRetiredObsoleteEpoch) +
            "\n    parents: [" + std::to_string(kDemoDock) + "]\n";
        ++technology;
    }
    tree.insert(next, nodes);
    return VHRandomMapRoot::WriteFile(data / "db/dbobjects.yaml", table, error) &&
           VHRandomMapRoot::WriteFile(data / "db/dbtechtree.yaml", tree, error) &&
           VHRandomMapRoot::WriteFile(std::filesystem::path(folder) / "demo-retirement.replay",
                                      DemoRetirementReplay(), error);
}

bool WriteEditorPictures(const std::string& folder, std::string& error)
{
    const std::filesystem::path data = std::filesystem::path(folder) / "Data";
    for (const auto& [name, bytes] : EditorPictures())
        if (!VHRandomMapRoot::WriteFile(data / name, bytes, error))
            return false;
    return true;
}

namespace {

// The explorers' own script: exploring (11002) picks a tile the player has not seen, the unit
// goes there waypoint by waypoint and, arrived, picks the next; an idle explorer with a goal
// starts on it.
constexpr const char* kDemoScoutScript =
    "Idle { UnitHasGoal true(FindUnexploredArea) }\n"
    "FindUnexploredArea { AlwaysTrue true(PrepareToMove) }\n"
    "PrepareToMove { MovePreparationComplete true(GetNextMoveWaypoint) }\n"
    "GetNextMoveWaypoint { NextWaypointRetrieved true(Advance) false(FindUnexploredArea) }\n"
    "Advance { ArrivedAtMoveWaypoint true(GetNextMoveWaypoint) }\n"
    "Dying { AlwaysTrue true(UnitRotting) }\n"
    "UnitRotting { UnitRottedAway true(Dead) }\n"
    "Dead { }\n";

// The explorers' classes by domain, on rows the fixture leaves unused: a copy of the swordsman
// (land), of the warship (sea) and of the bomber (air), each sent exploring by the scouts'
// script, counting one toward the population and trained by a technology of its own. They do not
// fight (defence units without attack), so that the computer player's army never takes them.
struct DemoExplorer
{
    long type;
    const char* name;
    long from;
    const char* speed;
    long technology;
    long producer;
};
constexpr DemoExplorer kDemoExplorers[] = {
    {kDemoLandExplorer, "scout", kDemoSwordsman, "4", kDemoLandExplorerTechnology, kDemoTownCentre},
    {kDemoSeaExplorer, "seascout", VHDbDataRoot::kFixtureWarship, "5", kDemoSeaExplorerTechnology,
     VHDbDataRoot::kFixtureDock},
    {kDemoAirExplorer, "airscout", VHDbDataRoot::kFixtureBomber, "7", kDemoAirExplorerTechnology,
     VHDbDataRoot::kFixtureAirport}};

// Inserts `nodes` at the end of epoch `epoch`'s nodes of the tree; false when the tree has no
// such epoch.
bool AddEpochNodes(std::string& tree, long epoch, const std::string& nodes)
{
    const std::size_t header =
        tree.find("- epoch:\n    label: Epoch " + std::to_string(epoch) + " Age\n");
    if (header == std::string::npos)
        return false;
    const std::size_t next = tree.find("- epoch:\n", header + 1);
    tree.insert(next == std::string::npos ? tree.size() : next, nodes);
    return true;
}

// A technology node: trains `unitClass` at the producer when `unitClass` is not -1.
std::string DemoNode(const std::string& label, long id, long unitClass, long parent)
{
    std::string node =
        "  - label: " + label + "\n    mID: " + std::to_string(id) + "\n    mBuildTime: 4\n";
    if (unitClass >= 0)
        node += "    mMakesUnit: 1\n    mUnitClass: " + std::to_string(unitClass) +
                "\n    mCost5: 10\n";
    return node + "    mObsoleteEpoch: 13\n    parents: [" + std::to_string(parent) + "]\n";
}

} // namespace

bool WriteExplorers(const std::string& folder, std::string& error)
{
    const std::filesystem::path db = std::filesystem::path(folder) / "Data" / "db";
    std::string table;
    std::string tree;
    std::string behaviour;
    if (!VHRandomMapRoot::ReadFile(db / "dbobjects.yaml", table, error) ||
        !VHRandomMapRoot::ReadFile(db / "dbtechtree.yaml", tree, error) ||
        !VHRandomMapRoot::ReadFile(db / "dbcpbehavior.csv", behaviour, error))
        return false;
    for (const DemoExplorer& explorer : kDemoExplorers) {
        std::size_t begin = 0;
        std::size_t end = 0;
        if (!RowAt(table, explorer.from, begin, end) || !RowAt(table, explorer.type, begin, end)) {
            error = std::string("the root's unit classes lack the rows of the ") + explorer.name;
            return false;
        }
        CopyRow(table, explorer.from, explorer.type, explorer.name);
        for (const auto& [field, value] : {std::pair<const char*, std::string>{
                                               "mTechnology", std::to_string(explorer.technology)},
                                           {"mMaxVelocity", explorer.speed},
                                           {"mTransportSize", "1"},
                                           {"mAIKind", "2"},
                                           {"mAttack", "0"},
                                           {"mIsAttackUnit", "0"},
                                           {"mIsDefenseUnit", "1"},
                                           {"mIsVital", "0"},
                                           {"mAIScriptName", "Scout"}}) {
            if (HasRowField(table, explorer.name, field))
                SetRowField(table, explorer.name, field, value);
            else
                AddRowFields(table, explorer.name, "  " + std::string(field) + ": " + value + "\n");
        }
        if (tree.find("    mID: " + std::to_string(explorer.technology) + "\n") ==
                std::string::npos &&
            !AddEpochNodes(tree, explorer.technology / 1000 - 1,
                           DemoNode(std::string("train ") + explorer.name, explorer.technology,
                                    explorer.type, explorer.producer))) {
            error = "the root's technology tree lacks the epochs of the explorers";
            return false;
        }
    }
    // Each training stands in the epoch its id names: the land's in the epoch before the one the
    // demo's games start in, the sea's and the air's in the air epoch, so that the explorer
    // screen counts each current in the games that play it. The sea's and the air's technologies
    // stand in their own epochs (their ids name them too), researched from the start of a game
    // that begins in their epoch or later (kind 7), unless another mode gave the tree them already.
    const auto gate = [&tree](const char* label, long id) {
        std::string node = DemoNode(label, id, -1, kDemoTownCentre);
        node.insert(node.find("    mBuildTime:"), "    mKind: 7\n");
        return tree.find("    mID: " + std::to_string(id) + "\n") != std::string::npos ||
               AddEpochNodes(tree, id / 1000 - 1, node);
    };
    if (!gate("sea charts", kDemoSeaExplorerGate) || !gate("flight", kDemoAirExplorerGate)) {
        error = "the root's technology tree lacks the epochs of the explorers";
        return false;
    }
    // The exploration job goes on (its threshold, row 62, back to the synthetic root's), unless
    // another mode put it on already; one sea explorer and one air explorer are wanted ("Number
    // of Sea Explorers", row 9, and "Number of Air Explorers", row 10), as one of land is.
    const std::string off = "\n62,100000,0,0,1,";
    const std::size_t job = behaviour.find(off);
    if (job != std::string::npos)
        behaviour.replace(job, off.size(), "\n62,0,0,0,1,");
    else if (behaviour.find("\n62,0,0,0,1,") == std::string::npos) {
        error = "the root's computer-player rows lack the exploration job";
        return false;
    }
    for (const std::string row : {"\n9,", "\n10,"}) {
        const std::size_t at = behaviour.find(row + "0,0,0,");
        if (at != std::string::npos)
            behaviour.replace(at, row.size() + 6, row + "1,0,0,");
        else if (behaviour.find(row + "1,0,0,") == std::string::npos) {
            error = "the root's computer-player rows lack the numbers of explorers";
            return false;
        }
    }
    return VHRandomMapRoot::WriteFile(db / "dbobjects.yaml", table, error) &&
           VHRandomMapRoot::WriteFile(db / "dbtechtree.yaml", tree, error) &&
           VHRandomMapRoot::WriteFile(db / "dbcpbehavior.csv", behaviour, error) &&
           VHRandomMapRoot::WriteFile(std::filesystem::path(folder) /
                                          "Data/Unit AI Scripts/Scout.tai",
                                      kDemoScoutScript, error);
}

namespace {

// The computer player's aircraft (vhdataroot --air): the fixture's air rows with the values its
// selector and attack subgroups read, each made by a technology of the air epoch (the first whose
// players may raise an air army) at its producer: an airport raised by citizens; a bomber (AI
// kind 14), a fighter (AI kind 12, which flies to its target's tile), a helicopter, a converting
// flying priest, a mechanical flying priest (unit set 56, casting), a flying transport and the
// air transport the computer player asks for by number, all made at the airport; and a carrier
// and an aircraft carrier (AI kind 15, a warship) made at the dock.
struct DemoAircraft
{
    long type;
    const char* name;
    long technology;
    long producer;
    const char* fields;
};
constexpr long kDemoMechanicalFlyingPriest = 189;
constexpr DemoAircraft kDemoAircraft[] = {
    {VHDbDataRoot::kFixtureAirport, "airport", kDemoAirportTechnology, kDemoCitizen,
     "  mCanMoveOnLand: 1\n  mCanMoveOnSand: 1\n  mInnerCollisionSphere: 2\n"
     "  mTransportCapacity: 8\n  mIsVital: 0\n"},
    // The bomber sees 20 tiles, as far as its subgroup's scan reaches round the place it keeps
    // for five seconds, so that the bomber, flying fast, still sees the targets of that scan.
    {VHDbDataRoot::kFixtureBomber, "bomber", kDemoBomberTechnology, VHDbDataRoot::kFixtureAirport,
     "  mAIKind: 14\n  mIsAttackUnit: 1\n  mLineOfSight: 20\n  mAcceleration: 4\n"
     "  mAngularAcceleration: 3\n"},
    {VHDbDataRoot::kFixtureAirplane, "airplane", kDemoFighterTechnology,
     VHDbDataRoot::kFixtureAirport,
     "  mAIKind: 12\n  mIsAttackUnit: 1\n  mAttack: 10\n  mRange: 3\n  mLineOfSight: 12\n"
     "  mAcceleration: 4\n  mAngularAcceleration: 3\n"},
    {VHDbDataRoot::kFixtureHelicopter, "helicopter", kDemoHelicopterTechnology,
     VHDbDataRoot::kFixtureAirport,
     "  mIsAttackUnit: 1\n  mAttack: 8\n  mRange: 3\n  mLineOfSight: 8\n"
     "  mAcceleration: 2.5\n  mAngularAcceleration: 4\n  mAIScriptName: Fighter\n"},
    {VHDbDataRoot::kFixtureHelicopterPriest, "flyingpriest", kDemoFlyingPriestTechnology,
     VHDbDataRoot::kFixtureAirport,
     "  mIsAttackUnit: 1\n  mConversionRate: 1\n  mRange: 3\n  mLineOfSight: 8\n"
     "  mAcceleration: 2\n  mAngularAcceleration: 4\n"},
    {kDemoMechanicalFlyingPriest, "mechanicalflyingpriest", kDemoMechanicalPriestTechnology,
     VHDbDataRoot::kFixtureAirport,
     "  mIsAttackUnit: 1\n  mConversionRate: 1\n  mRange: 3\n  mLineOfSight: 8\n"
     "  mAcceleration: 2\n  mAngularAcceleration: 4\n"},
    {VHDbDataRoot::kFixtureHelicopterTransport, "flyingtransport", kDemoAirTransportTechnology,
     VHDbDataRoot::kFixtureAirport, "  mLineOfSight: 8\n  mAcceleration: 2\n"},
    {VHDbDataRoot::kFixtureCarrier, "carrier", kDemoCarrierTechnology, VHDbDataRoot::kFixtureDock,
     "  mIsDefenseUnit: 1\n  mLineOfSight: 8\n  mAcceleration: 2\n"
     "  mAngularAcceleration: 3\n  mMaxAngularVelocity: 1\n"},
    {kDemoAirTransport, "airtransport", kDemoAirTransportClassTechnology,
     VHDbDataRoot::kFixtureAirport, "  mLineOfSight: 8\n  mAcceleration: 2\n"},
    {kDemoAircraftCarrier, "aircraftcarrier", kDemoAircraftCarrierTechnology,
     VHDbDataRoot::kFixtureDock,
     "  mAIKind: 15\n  mIsDefenseUnit: 1\n  mLineOfSight: 8\n  mAcceleration: 2\n"
     "  mAngularAcceleration: 3\n  mMaxAngularVelocity: 1\n"},
};

// The fliers that their producer releases onto a tile beside it (the airplanes wait in the
// airport instead) stand on land and sand and fly over water.
constexpr long kDemoReleasedFliers[] = {
    VHDbDataRoot::kFixtureHelicopter, VHDbDataRoot::kFixtureHelicopterPriest,
    kDemoMechanicalFlyingPriest, VHDbDataRoot::kFixtureHelicopterTransport, kDemoAirTransport};
constexpr const char* kDemoFlierTerrain = "  mCanMoveOnLand: 1\n  mCanMoveOnSand: 1\n"
                                          "  mCanMoveOnShallowWater: 1\n  mCanMoveOnDeepWater: 1\n";

// The bombers' and fighters' script: an attack or move order takes the plane off (a parked one
// through InitialAttackState) along its way's waypoints, one after the other; in flight it strikes
// what comes into its weapon's range, and from the way's end on it flies at its order's target;
// when its flight time runs out it turns home, asks to land and lands.
constexpr const char* kDemoBomberScript =
    "Idle { UnitHasGoal true(Takeoff) }\n"
    "InitialAttackState { AlwaysTrue true(Takeoff) }\n"
    "Takeoff { MovePreparationComplete true(Fly) }\n"
    "PrepareToMove { MovePreparationComplete true(Fly) }\n"
    "Fly {\n"
    "  FlightTimeAlarm true(RequestLanding)\n"
    "  UnitInWeaponRange true(AttackEnemyUnit)\n"
    "  ArrivedAtMoveWaypoint true(GetNextMoveWaypoint)\n"
    "}\n"
    "GetNextMoveWaypoint { NextWaypointRetrieved true(Fly) false(ContinueToFly) }\n"
    "ContinueToFly {\n"
    "  FlightTimeAlarm true(RequestLanding)\n"
    "  UnitInWeaponRange true(AttackEnemyUnit)\n"
    "}\n"
    "AttackEnemyUnit { FlightTimeAlarm true(RequestLanding) }\n"
    "RequestLanding { LandingClearanceGranted true(Land) false(Circle) }\n"
    "Circle { LandingClearanceGranted true(Land) }\n"
    "HoldingPattern { HoldingPatternComputed true(Circle) }\n"
    "Land { AirportDestroyed true(EmergencyTakeoff) }\n"
    "EmergencyTakeoff { AlwaysTrue true(RequestLanding) }\n"
    "BoardTransport { AlwaysTrue true(Idle) }\n"
    "Dying { AlwaysTrue true(UnitRotting) }\n"
    "UnitRotting { UnitRottedAway true(Dead) }\n"
    "Dead { }\n";

// The fighter's script: the bomber's, except that at the end of a move order's way it circles
// over the place until its flight time runs out.
std::string DemoInterceptorScript()
{
    std::string script = kDemoBomberScript;
    const std::string way = "NextWaypointRetrieved true(Fly) false(ContinueToFly)";
    const std::string circle = "Circle { LandingClearanceGranted true(Land) }";
    script.replace(script.find(way), way.size(), "NextWaypointRetrieved true(Fly) false(Circle)");
    script.replace(script.find(circle), circle.size(),
                   "Circle {\n  LandingClearanceGranted true(Land)\n"
                   "  FlightTimeAlarm true(RequestLanding)\n}");
    return script;
}

// The air replay: on the first turn the unit-hack tool sets an airport of player 2 down beside its
// town on the two islands.
std::string DemoAirReplay()
{
    std::vector<uint8_t> hack = Message(kHackANewUnit);
    AppendI32(hack, static_cast<int32_t>(VHDbDataRoot::kFixtureAirport));
    AppendFloat(hack, static_cast<float>(kDemoAirportTile[0]));
    AppendFloat(hack, static_cast<float>(kDemoAirportTile[1]));
    hack.push_back(2);
    return ReplayLine(kDemoTicksPerTurn, hack);
}

// The airport's script: a held airplane with an order waits for its take-off clearance and is
// launched, one after the other.
constexpr const char* kDemoAirportScript =
    "Idle { AlwaysTrue true(AirportOpen) }\n"
    "AirportOpen { AirplaneAvailableToLaunch true(WaitForTakeoffClearance) }\n"
    "WaitForTakeoffClearance {\n"
    "  TakeoffClearanceGranted true(LaunchNextAirplane)\n"
    "  NoLaunchRequests true(AirportOpen)\n"
    "}\n"
    "LaunchNextAirplane { LaunchedAirplane true(AirportOpen) }\n";

} // namespace

bool WriteAir(const std::string& folder, std::string& error)
{
    const std::filesystem::path data = std::filesystem::path(folder) / "Data";
    std::string table;
    std::string tree;
    std::string sets;
    if (!ReadClassTables(data, table, tree, sets, error))
        return false;
    std::size_t begin = 0;
    std::size_t end = 0;
    for (const long type : {VHDbDataRoot::kFixtureHelicopterPriest, kDemoMechanicalFlyingPriest,
                            VHDbDataRoot::kFixtureHelicopterTransport, kDemoAirTransport,
                            VHDbDataRoot::kFixtureCarrier, kDemoAircraftCarrier}) {
        if (!RowAt(table, type, begin, end)) {
            error = "the root's unit classes lack the rows of the aircraft";
            return false;
        }
    }
    CopyRow(table, VHDbDataRoot::kFixtureHelicopterPriest, kDemoMechanicalFlyingPriest,
            "mechanicalflyingpriest");
    CopyRow(table, VHDbDataRoot::kFixtureHelicopterTransport, kDemoAirTransport, "airtransport");
    // The aircraft carrier is the carrier's hull as a warship (a naval class that is no transport)
    // whose deck keeps airplanes by air traffic.
    CopyRow(table, VHDbDataRoot::kFixtureCarrier, kDemoAircraftCarrier, "aircraftcarrier");
    SetRowField(table, "aircraftcarrier", "mCategory", "4");
    for (const DemoAircraft& aircraft : kDemoAircraft) {
        if (!RowAt(table, aircraft.type, begin, end)) {
            error = std::string("the root's unit classes lack the ") + aircraft.name;
            return false;
        }
        AddTypeFields(table, aircraft.type,
                      "  mTechnology: " + std::to_string(aircraft.technology) + "\n" +
                          aircraft.fields);
        // Each technology at the end of the epoch its id names.
        if (!AddEpochNodes(tree, aircraft.technology / 1000 - 1,
                           DemoNode(std::string("make ") + aircraft.name, aircraft.technology,
                                    aircraft.type, aircraft.producer))) {
            error = "the root's technology tree lacks the epochs of the aircraft";
            return false;
        }
    }
    for (const long flier : kDemoReleasedFliers)
        AddTypeFields(table, flier, kDemoFlierTerrain);
    SetRowField(table, "bomber", "mAIScriptName", "Bomber");
    SetRowField(table, "airplane", "mAIScriptName", "Interceptor");
    AddRowFields(table, "airport", "  mAIScriptName: Airport\n");
    // The bomber drops one bomb of its stick at each pass of its attack animation's firing frame
    // (the swordsman's figure, which has one), until its load is spent; its flight time brings
    // it home within a minute.
    SetRowField(table, "bomber", "mFlightTime", "40");
    // Its bombs fall as the arrows fly, by the projectiles' script, and strike where they land.
    // A bomb leaves the bay at the bomber's own speed, so that it lands a few tiles ahead of the
    // plane and a bomber sent from within its sight can still line up with its target.
    AddRowFields(table, "airbomb", "  mAIScriptName: Projectile\n  mRottingTime: 0.3\n");
    SetRowField(table, "airbomb", "mMaxVelocity", "6");
    AddRowFields(table, "bomber",
                 "  mUsesAmmunition: 1\n  mGraphic: " +
                     std::to_string(DemoFigureGraphic("fig_soldier")) + "\n  mScale: 1\n");
    // The mechanical priest casts the priest's call of the volcano and is of unit set 56.
    const std::string parents = "    parents: [" + std::to_string(kDemoCaster);
    const std::size_t call = tree.find("    mCalamity: " + std::to_string(kDemoVolcanoCalamity));
    const std::size_t list = call == std::string::npos ? call : tree.find(parents, call);
    if (list == std::string::npos) {
        error = "the root's technology tree lacks the call of the volcano";
        return false;
    }
    tree.insert(list + parents.size(), ", " + std::to_string(kDemoMechanicalFlyingPriest));
    AddTypeFields(table, kDemoMechanicalFlyingPriest,
                  "  mNumAttributes: 1\n  mAttributes: [" + std::to_string(kDemoVolcanoTechnology) +
                      "]\n");
    if (!AddToUnitSet(sets, kDemoMechanicalSet, kDemoMechanicalFlyingPriest)) {
        error = "the root's unit sets lack set " + std::to_string(kDemoMechanicalSet);
        return false;
    }
    // The heavy bomber, made at the airport from the epoch of id 11 on: the bomber as it stands
    // now, of family 36 and of unit set 150 (the bombers that drop their load where they can
    // unload it). Its row is the unused type that the fixture's set 150 already names.
    if (!RowAt(table, kDemoHeavyBomber, begin, end) ||
        !AddEpochNodes(tree, kDemoHeavyBomberTechnology / 1000 - 1,
                       DemoNode("make heavybomber", kDemoHeavyBomberTechnology, kDemoHeavyBomber,
                                VHDbDataRoot::kFixtureAirport))) {
        error = "the root lacks the row or the epochs of the heavy bomber";
        return false;
    }
    CopyRow(table, VHDbDataRoot::kFixtureBomber, kDemoHeavyBomber, "heavybomber");
    SetRowField(table, "heavybomber", "mTechnology", std::to_string(kDemoHeavyBomberTechnology));
    AddRowFields(table, "heavybomber", "  mFamily: 36\n");
    return VHRandomMapRoot::WriteFile(data / "db/dbobjects.yaml", table, error) &&
           VHRandomMapRoot::WriteFile(data / "db/dbtechtree.yaml", tree, error) &&
           VHRandomMapRoot::WriteFile(data / "db/dbunitset.csv", sets, error) &&
           VHRandomMapRoot::WriteFile(data / "Unit AI Scripts/Bomber.tai", kDemoBomberScript,
                                      error) &&
           VHRandomMapRoot::WriteFile(data / "Unit AI Scripts/Interceptor.tai",
                                      DemoInterceptorScript(), error) &&
           VHRandomMapRoot::WriteFile(data / "Unit AI Scripts/Airport.tai", kDemoAirportScript,
                                      error) &&
           VHRandomMapRoot::WriteFile(std::filesystem::path(folder) / "demo-air.replay",
                                      DemoAirReplay(), error);
}

bool WriteHelicopters(const std::string& folder, std::string& error)
{
    const std::filesystem::path objects =
        std::filesystem::path(folder) / "Data" / "db" / "dbobjects.yaml";
    std::string table;
    if (!VHRandomMapRoot::ReadFile(objects, table, error))
        return false;
    if (!HasRowField(table, "bomber", "mAIKind") ||
        !HasRowField(table, "helicopter", "mAIScriptName")) {
        error = "no aircraft in " + folder + " (vhdataroot --air first)";
        return false;
    }
    // The helicopter takes the bomber's line of the unit selector, which the bomber leaves.
    SetRowField(table, "bomber", "mAIKind", "0");
    AddRowFields(table, "helicopter", "  mAIKind: 14\n");
    return VHRandomMapRoot::WriteFile(objects, table, error);
}

// The flying priests' script: an attack order flies the priest along its way until its target is
// within its range (a way of one waypoint when it starts less than a step away), and there it
// converts; a converted or lost target ends the work. A move order flies it to the way's end.
constexpr long kDemoFlyingPriestsTile[2] = {48, 62};
constexpr long kDemoHomePriestTile[2] = {69, 63};
constexpr const char* kDemoFlyingPriestScript =
    "Idle { UnitHasGoal true(InitialAttackState) }\n"
    "InitialAttackState {\n"
    "  EnemyUnitDestroyed true(Idle)\n"
    "  UnitInWeaponRange true(ConvertEnemyUnit)\n"
    "  AlwaysTrue true(PrepareToMove)\n"
    "}\n"
    "PrepareToMove {\n"
    "  EnemyUnitDestroyed true(Idle)\n"
    "  MovePreparationComplete true(GetNextMoveWaypoint)\n"
    "}\n"
    "GetNextMoveWaypoint { NextWaypointRetrieved true(Advance) false(CheckRange) }\n"
    "Advance {\n"
    "  EnemyUnitDestroyed true(Stop)\n"
    "  UnitInWeaponRange true(Stop)\n"
    "  ArrivedAtMoveWaypoint true(GetNextMoveWaypoint)\n"
    "}\n"
    "Stop { AlwaysTrue true(CheckRange) }\n"
    "CheckRange {\n"
    "  GoalIsConversion false(Idle)\n"
    "  EnemyUnitDestroyed true(Idle)\n"
    "  UnitInWeaponRange true(ConvertEnemyUnit)\n"
    "  AlwaysTrue true(PrepareToMove)\n"
    "}\n"
    "ConvertEnemyUnit {\n"
    "  EnemyUnitConverted true(Idle)\n"
    "  ConvertGoalStillValid false(Idle)\n"
    "}\n"
    "Dying { AlwaysTrue true(UnitRotting) }\n"
    "UnitRotting { UnitRottedAway true(Dead) }\n"
    "Dead { }\n";

bool WriteFlyingPriests(const std::string& folder, std::string& error)
{
    const std::filesystem::path data = std::filesystem::path(folder) / "Data";
    std::string table;
    if (!VHRandomMapRoot::ReadFile(data / "db/dbobjects.yaml", table, error))
        return false;
    if (!HasRowField(table, "mechanicalflyingpriest", "mTechnology")) {
        error = "no aircraft in " + folder + " (vhdataroot --air first)";
        return false;
    }
    // They convert at their first roll (a rate of 100 %), so that a conversion ends within the
    // game's first minutes.
    for (const char* const priest : {"flyingpriest", "mechanicalflyingpriest"}) {
        AddRowFields(table, priest, "  mAIScriptName: Priest\n");
        SetRowField(table, priest, "mConversionRate", "100");
    }
    // The bomber leaves the unit selector's lines, so that the priests are the computer player's
    // only aircraft.
    SetRowField(table, "bomber", "mAIKind", "0");
    // The priests stand in a row on player 1's island, near its shore, the mechanical one last,
    // from the turn the airport is set down.
    std::string replay = DemoAirReplay();
    for (long k = 0; k < 4; ++k) {
        std::vector<uint8_t> hack = Message(kHackANewUnit);
        AppendI32(hack, static_cast<int32_t>(k < 3 ? VHDbDataRoot::kFixtureHelicopterPriest
                                                   : kDemoMechanicalFlyingPriest));
        AppendFloat(hack, static_cast<float>(kDemoFlyingPriestsTile[0] + k));
        AppendFloat(hack, static_cast<float>(kDemoFlyingPriestsTile[1]));
        hack.push_back(2);
        replay += ReplayLine(kDemoTicksPerTurn, hack);
    }
    // And one at home beside player 2's airport, whom its first orders move a short way.
    std::vector<uint8_t> home = Message(kHackANewUnit);
    AppendI32(home, static_cast<int32_t>(VHDbDataRoot::kFixtureHelicopterPriest));
    AppendFloat(home, static_cast<float>(kDemoHomePriestTile[0]));
    AppendFloat(home, static_cast<float>(kDemoHomePriestTile[1]));
    home.push_back(2);
    replay += ReplayLine(kDemoTicksPerTurn, home);
    return VHRandomMapRoot::WriteFile(data / "db/dbobjects.yaml", table, error) &&
           VHRandomMapRoot::WriteFile(data / "Unit AI Scripts/Priest.tai", kDemoFlyingPriestScript,
                                      error) &&
           VHRandomMapRoot::WriteFile(std::filesystem::path(folder) / "demo-air-priests.replay",
                                      replay, error);
}

std::string DemoChallengeReplay()
{
    // Player 1 calls on every computer player not allied to it to attack it (the attack-players
    // message names its sender's own index); not a call to defend.
    std::vector<uint8_t> challenge = Message(kAttackPlayers);
    AppendU32(challenge, kDemoChallenger);
    challenge.push_back(0);
    return DemoReplay() + ReplayLine(kDemoChallengeTick, challenge);
}

bool WriteChallenge(const std::string& folder, std::string& error)
{
    const std::filesystem::path root = std::filesystem::path(folder);
    if (!std::filesystem::exists(root / "demo.replay")) {
        error = "no demo root in " + folder + " (demo.replay is missing)";
        return false;
    }
    return VHRandomMapRoot::WriteFile(root / "demo-challenge.replay", DemoChallengeReplay(), error);
}

bool WriteTwoIslands(const std::string& folder, std::string& error)
{
    const std::filesystem::path table =
        std::filesystem::path(folder) / "Data" / "db" / "dbrandommap.dat";
    if (!std::filesystem::exists(table)) {
        error = "no demo root in " + folder + " (" + table.string() + " is missing)";
        return false;
    }
    if (!VHRandomMapRoot::WriteFile(table, DemoRandomMapImage({kDemoIslandsMapName}), error))
        return false;
    // The armies cross the channel aboard ships: the soldiers and archers may ride them.
    const std::filesystem::path objects =
        std::filesystem::path(folder) / "Data" / "db" / "dbobjects.yaml";
    std::string classes;
    if (!VHRandomMapRoot::ReadFile(objects, classes, error))
        return false;
    for (const char* const rider : {"soldier", "archer"}) {
        if (!HasRowField(classes, rider, "mTransportSize")) {
            error = std::string("the root's unit classes lack the ") + rider;
            return false;
        }
        AddRowFields(classes, rider, "  mCanEnterSeaTransports: 1\n");
        SetRowField(classes, rider, "mAIScriptName", "Rider");
    }
    // The computer player's sea transports of the later epochs (the numbers it asks for from the
    // fourth epoch on) are the first epochs' ferry, each made at the dock by a technology of its
    // own at the end of its epoch's nodes.
    const std::filesystem::path treeFile =
        std::filesystem::path(folder) / "Data" / "db" / "dbtechtree.yaml";
    std::string tree;
    if (!VHRandomMapRoot::ReadFile(treeFile, tree, error))
        return false;
    for (const DemoNumberedClass& numbered : kDemoIslandTransports) {
        CopyRow(classes, kDemoFirstTransport, numbered.type, numbered.name);
        SetRowField(classes, numbered.name, "mTechnology", std::to_string(numbered.technology));
        const std::string node = "  - label: make " + std::string(numbered.name) +
                                 "\n    mID: " + std::to_string(numbered.technology) +
                                 "\n    mBuildTime: 10\n    mMakesUnit: 1\n    mUnitClass: " +
                                 std::to_string(numbered.type) +
                                 "\n    mCost3: 50\n    mObsoleteEpoch: 13\n    parents: [" +
                                 std::to_string(numbered.producer) + "]\n";
        const std::size_t end =
            tree.find("- epoch:\n    label: Epoch " + std::to_string(numbered.epoch + 1) + " Age");
        if (end == std::string::npos)
            tree += node;
        else
            tree.insert(end, node);
    }
    // Every sea transport sails and loads by the transports' script; its riders board within 4
    // tiles, from the shore beside the water it reaches.
    for (const char* const transport :
         {"ferry", "transportship", "troopship3", "troopship7", "troopship9", "troopship13"}) {
        SetRowField(classes, transport, "mAIScriptName", "Transport");
        SetRowField(classes, transport, "mLoadRange", "4");
    }
    const std::filesystem::path scripts =
        std::filesystem::path(folder) / "Data" / "Unit AI Scripts";
    return VHRandomMapRoot::WriteFile(objects, classes, error) &&
           VHRandomMapRoot::WriteFile(treeFile, tree, error) &&
           VHRandomMapRoot::WriteFile(scripts / "Rider.tai", kDemoRiderScript, error) &&
           VHRandomMapRoot::WriteFile(scripts / "Transport.tai", kDemoTransportScript, error);
}

namespace {

// Makes the class named `name` of the unit table `table` an attack unit of the selector's line
// `kind`; false (with the error) when the table has no such class.
bool MakeSelectorLine(std::string& table, const char* name, const char* kind, std::string& error)
{
    if (table.find("- mName: " + std::string(name) + "\n") == std::string::npos) {
        error = "the root's unit classes lack the " + std::string(name);
        return false;
    }
    for (const auto& [field, value] :
         {std::pair<const char*, const char*>{"mAIKind", kind}, {"mIsAttackUnit", "1"}}) {
        if (HasRowField(table, name, field))
            SetRowField(table, name, field, value);
        else
            AddRowFields(table, name, "  " + std::string(field) + ": " + value + "\n");
    }
    return true;
}

} // namespace

bool WriteSelectorArmy(const std::string& folder, std::string& error)
{
    const std::filesystem::path db = std::filesystem::path(folder) / "Data" / "db";
    std::string table;
    if (!VHRandomMapRoot::ReadFile(db / "dbobjects.yaml", table, error))
        return false;
    // A line of its own (AI kind 2; kind 0 opens no line to choose from), as an attack unit; the
    // fighting script stays the demo's.
    return MakeSelectorLine(table, "soldier", "2", error) &&
           VHRandomMapRoot::WriteFile(db / "dbobjects.yaml", table, error);
}

bool WriteSelectorDemo(const std::string& folder, std::string& error)
{
    const std::filesystem::path db = std::filesystem::path(folder) / "Data" / "db";
    std::string table;
    if (!VHRandomMapRoot::ReadFile(db / "dbobjects.yaml", table, error))
        return false;
    if (!MakeSelectorLine(table, "soldier", "2", error) ||
        !MakeSelectorLine(table, "archer", "4", error))
        return false;
    // Row 13, the attack group's size as a share of the enemy's force: 400 to 600 % (the
    // synthetic 1 to 2 % makes every group a single unit).
    std::string rows;
    if (!VHRandomMapRoot::ReadFile(db / "dbcpbehavior.csv", rows, error))
        return false;
    if (!ReplaceRowStart(rows, "\n13,1,2,", "\n13,400,600,")) {
        error = "the root's computer-player rows lack the synthetic row 13";
        return false;
    }
    return VHRandomMapRoot::WriteFile(db / "dbobjects.yaml", table, error) &&
           VHRandomMapRoot::WriteFile(db / "dbcpbehavior.csv", rows, error);
}

namespace {

// The cells of one line of a CSV table.
std::vector<std::string> Cells(const std::string& line)
{
    std::vector<std::string> cells;
    std::size_t begin = 0;
    for (std::size_t comma = line.find(','); comma != std::string::npos;
         comma = line.find(',', begin)) {
        cells.push_back(line.substr(begin, comma - begin));
        begin = comma + 1;
    }
    cells.push_back(line.substr(begin));
    return cells;
}

std::string Joined(const std::vector<std::string>& cells)
{
    std::string line;
    for (std::size_t k = 0; k < cells.size(); ++k)
        line += (k == 0 ? "" : ",") + cells[k];
    return line;
}

} // namespace

bool AddToUnitSet(std::string& sets, long set, long type)
{
    std::vector<std::string> lines;
    std::istringstream in(sets);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // The header is the first line that is no comment; the set manager reads the rows by place.
    std::size_t header = 0;
    while (header < lines.size() && (lines[header].empty() || lines[header][0] == '#'))
        ++header;
    const std::size_t row = header + 1 + static_cast<std::size_t>(set);
    if (set < 1 || row >= lines.size())
        return false;
    std::vector<std::string> names = Cells(lines[header]);
    std::vector<std::string> cells = Cells(lines[row]);
    if (cells.size() < 2 || cells[1] != std::to_string(set))
        return false;
    cells.resize(std::max(cells.size(), names.size()));
    std::size_t slot = names.size();
    std::size_t types = 0;
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (names[k].rfind("mUnitTypes[", 0) != 0)
            continue;
        ++types;
        if (slot == names.size() && cells[k].empty())
            slot = k;
    }
    if (slot == names.size()) {
        // Every column is taken: the table gains one, empty in the other rows.
        names.push_back("mUnitTypes[" + std::to_string(types) + "]");
        for (std::size_t k = header + 1; k < lines.size(); ++k) {
            if (!lines[k].empty() && lines[k][0] != '#')
                lines[k] += ",";
        }
        cells.push_back("");
    }
    cells[slot] = std::to_string(type);
    lines[header] = Joined(names);
    lines[row] = Joined(cells);
    sets.clear();
    for (const std::string& line : lines)
        sets += line + "\n";
    return true;
}

bool WriteMilitaryKinds(const std::string& folder, std::string& error)
{
    const std::filesystem::path db = std::filesystem::path(folder) / "Data" / "db";
    std::string table;
    std::string sets;
    if (!VHRandomMapRoot::ReadFile(db / "dbobjects.yaml", table, error) ||
        !VHRandomMapRoot::ReadFile(db / "dbunitset.csv", sets, error))
        return false;
    // The rows the demo leaves unused take the fixture's army.
    for (const VHDbDataRoot::MilitaryClass& military : VHDbDataRoot::MilitaryClasses()) {
        if (!ReplaceRow(table, military.mType, military.mName, military.mFields)) {
            error = std::string("the root's unit classes lack the row of the ") + military.mName;
            return false;
        }
    }
    if (!AddToUnitSet(sets, kDemoFastUnitSet, VHDbDataRoot::kFixtureMilitaryFast)) {
        error = "the root's unit sets lack set " + std::to_string(kDemoFastUnitSet);
        return false;
    }
    // The priests of the other two member kinds, made by no technology: one of family 6 and a
    // mechanical one (unit set 56) that casts nothing.
    std::size_t begin = 0;
    std::size_t end = 0;
    for (const long type :
         {VHDbDataRoot::kFixturePriest, kDemoFamilyPriest, kDemoMechanicalPriest}) {
        if (!RowAt(table, type, begin, end)) {
            error = "the root's unit classes lack the rows of the priests";
            return false;
        }
    }
    CopyRow(table, VHDbDataRoot::kFixturePriest, kDemoFamilyPriest, "familypriest");
    CopyRow(table, VHDbDataRoot::kFixturePriest, kDemoMechanicalPriest, "mechanicalpriest");
    for (const long type : {kDemoFamilyPriest, kDemoMechanicalPriest})
        AddTypeFields(table, type,
                      std::string("  mTechnology: 100000\n") +
                          (type == kDemoFamilyPriest ? "  mFamily: 6\n" : ""));
    if (!AddToUnitSet(sets, kDemoMechanicalSet, kDemoMechanicalPriest)) {
        error = "the root's unit sets lack set " + std::to_string(kDemoMechanicalSet);
        return false;
    }
    return VHRandomMapRoot::WriteFile(db / "dbobjects.yaml", table, error) &&
           VHRandomMapRoot::WriteFile(db / "dbunitset.csv", sets, error);
}

bool WriteDefenceAid(const std::string& folder, std::string& error)
{
    const std::filesystem::path db = std::filesystem::path(folder) / "Data" / "db";
    const std::filesystem::path file = db / "dbcpbehavior.csv";
    std::string behaviour;
    std::string table;
    if (!VHRandomMapRoot::ReadFile(file, behaviour, error) ||
        !VHRandomMapRoot::ReadFile(db / "dbobjects.yaml", table, error))
        return false;
    // An army's strength, and so a town's threat, is the sum of its classes' influence, which the
    // demo's classes leave at 0.
    for (const auto& [name, influence] : kDemoFighterInfluence) {
        if (table.find("- mName: " + std::string(name) + "\n") == std::string::npos) {
            error = std::string("the root's unit classes lack the ") + name;
            return false;
        }
        if (HasRowField(table, name, "mInfluence"))
            SetRowField(table, name, "mInfluence", influence);
        else
            AddRowFields(table, name, "  mInfluence: " + std::string(influence) + "\n");
    }
    // The raiders: a class of their own at a row the demo leaves unused, a soldier made by no
    // technology whose influence outweighs the town's own soldiers, so that the raid threatens
    // the town however its defenders have fared by then.
    std::size_t raiderBegin = 0;
    std::size_t raiderEnd = 0;
    if (!RowAt(table, kDemoAidRaider, raiderBegin, raiderEnd) ||
        !RowAt(table, VHRMStartingUnit::kSwordsman, raiderBegin, raiderEnd)) {
        error = "the root's unit classes lack the rows of the raiders";
        return false;
    }
    CopyRow(table, VHRMStartingUnit::kSwordsman, kDemoAidRaider, kDemoAidRaiderName);
    SetRowField(table, kDemoAidRaiderName, "mInfluence", kDemoAidRaiderInfluence);
    SetRowField(table, kDemoAidRaiderName, "mTechnology", "100000");
    const std::string row = "\n" + std::to_string(kDemoAidThresholdRow) + ",";
    const std::size_t begin = behaviour.find(row);
    if (begin == std::string::npos) {
        error = "the root's computer-player rows lack the aid threshold";
        return false;
    }
    // The float is the row's fourth column.
    std::size_t at = begin + 1;
    for (int column = 0; column < 3 && at != std::string::npos; ++column)
        at = behaviour.find(',', at) + 1;
    const std::size_t end = at == std::string::npos ? at : behaviour.find(',', at);
    if (end == std::string::npos) {
        error = "the root's aid threshold row is cut short";
        return false;
    }
    behaviour.replace(at, end - at, kDemoAidThreshold);
    // The replay: the defence's orders, and soldiers of player 1 set down in player 2's town
    // shortly before its package first measures the threat there.
    std::string replay = DemoDefenceReplay();
    for (long k = 0; k < kDemoAidRaiders; ++k) {
        std::vector<uint8_t> hack = Message(kHackANewUnit);
        AppendI32(hack, static_cast<int32_t>(kDemoAidRaider));
        AppendFloat(hack, static_cast<float>(kDemoAidRaidTile[0] + k) + 0.5f);
        AppendFloat(hack, static_cast<float>(kDemoAidRaidTile[1]) + 0.5f);
        hack.push_back(1);
        replay += ReplayLine(kDemoAidRaidTick, hack);
    }
    return VHRandomMapRoot::WriteFile(file, behaviour, error) &&
           VHRandomMapRoot::WriteFile(db / "dbobjects.yaml", table, error) &&
           VHRandomMapRoot::WriteFile(std::filesystem::path(folder) / "demo-aid.replay", replay,
                                      error);
}

namespace {

// The demo's orders, and on the first turn a ring of wall pieces set down for player 1 around
// its town centre.
std::string WalledTownReplay()
{
    std::string replay = DemoReplay();
    for (long dy = -kDemoWalledTownRadius; dy <= kDemoWalledTownRadius; ++dy) {
        for (long dx = -kDemoWalledTownRadius; dx <= kDemoWalledTownRadius; ++dx) {
            if (std::max(std::labs(dx), std::labs(dy)) != kDemoWalledTownRadius)
                continue;
            std::vector<uint8_t> hack = Message(kHackANewUnit);
            AppendI32(hack, static_cast<int32_t>(VHDbDataRoot::kFixtureWall));
            AppendFloat(hack, static_cast<float>(kDemoWalledTownCentre[0] + dx) + 0.5f);
            AppendFloat(hack, static_cast<float>(kDemoWalledTownCentre[1] + dy) + 0.5f);
            hack.push_back(1);
            replay += ReplayLine(kDemoTicksPerTurn, hack);
        }
    }
    return replay;
}

} // namespace

bool WriteWalledTown(const std::string& folder, std::string& error)
{
    return VHRandomMapRoot::WriteFile(std::filesystem::path(folder) / "demo-walled.replay",
                                      WalledTownReplay(), error);
}

bool WriteGatedTown(const std::string& folder, std::string& error)
{
    // The gate's technology names the fixture's gate class and is offered by the wall's pieces.
    const std::filesystem::path tree = std::filesystem::path(folder) / "Data/db/dbtechtree.yaml";
    std::string text;
    if (!VHRandomMapRoot::ReadFile(tree, text, error))
        return false;
    const std::size_t second = text.find("- epoch:\n    label: Epoch 1 Age");
    if (second == std::string::npos) {
        error = "the root's technology tree lacks its second epoch";
        return false;
    }
    text.insert(second, "  - label: build gate\n    mID: " + std::to_string(kDemoGateTechnology) +
                            "\n    mBuildTime: 8\n    mMakesUnit: 1\n    mUnitClass: " +
                            std::to_string(VHDbDataRoot::kFixtureGate) +
                            "\n    mObsoleteEpoch: 13\n    parents: [" +
                            std::to_string(VHDbDataRoot::kFixtureWall) + "]\n");
    // The replay's inputs start in file order: the ring's, behind the demo's orders of tick 21,
    // start the turn of tick 21 on every run (a turn ends at the replay's next input). On the
    // sixth turn player 1 selects the three pieces that become the gate's doors and locks them,
    // and on the seventh it fits the gate on the five pieces of the ring's side at x = 41 around
    // (41, 42), along the column (orientation 2). The doors keep the pieces' lock, so the gate is
    // locked from the tick it stands and its owner's people beside it never open it for the army;
    // the gate's own parts could be selected and locked only a turn after they stand.
    std::string replay = WalledTownReplay();
    for (size_t k = 0; k < std::size(kDemoGatedTownDoorPieces); ++k) {
        std::vector<uint8_t> select = Message(k == 0 ? kSelectUnit : kAlwaysAddToSelection);
        AppendU32(select, kDemoGatedTownDoorPieces[k]);
        replay += ReplayLine(6 * kDemoTicksPerTurn, select);
    }
    std::vector<uint8_t> lock = Message(kLockUnlock);
    lock.push_back(1);
    replay += ReplayLine(6 * kDemoTicksPerTurn, lock);
    std::vector<uint8_t> gate = Message(kBuildGate);
    AppendFloat(gate, static_cast<float>(kDemoGatedTownGate[0]));
    AppendFloat(gate, static_cast<float>(kDemoGatedTownGate[1]));
    AppendI32(gate, static_cast<int32_t>(kDemoGateTechnology));
    AppendI32(gate, 2);
    AppendI32(gate, 1);
    replay += ReplayLine(7 * kDemoTicksPerTurn, gate);
    return VHRandomMapRoot::WriteFile(tree, text, error) &&
           VHRandomMapRoot::WriteFile(std::filesystem::path(folder) / "demo-gated.replay", replay,
                                      error);
}

namespace {

// The three kinds' prices: the demo's technologies by label, each price in gold replaced by
// prices in food, wood and stone.
constexpr std::pair<const char*, const char*> kThreeKindsPrices[] = {
    {"train citizen", "    mCost2: 10\n"},
    {"train swordsman", "    mCost2: 10\n    mCost3: 10\n"},
    {"build barracks", "    mCost3: 80\n    mCost4: 70\n"},
    {"build archeryrange", "    mCost3: 80\n    mCost4: 70\n"},
    {"build shrine", "    mCost3: 50\n    mCost4: 50\n"},
    {"build university", "    mCost3: 50\n    mCost4: 50\n"},
    {"build hospital", "    mCost3: 50\n    mCost4: 50\n"},
    {"build watchtower", "    mCost4: 60\n"},
    {"build farm", "    mCost3: 50\n"},
    {"study the next age", "    mCost2: 10\n    mCost4: 10\n"},
    {"build granary", "    mCost3: 100\n"},
};

// The map the three kinds are gathered on: the Settlers' town and citizens, with stone quarries,
// berry bushes (the food source), gold, a herd of deer, fish in the water and a forest on each
// player's land.
// Every player's town and its three citizens, as the Settlers' script places them.
constexpr const char* kScriptTownAndCitizens = "PlaceUnit (towncentre, -3, -3)\n"
                                               "PlaceUnitInRing (citizen, 3, 5)\n"
                                               "PlaceUnitInRing (citizen, 3, 5)\n"
                                               "PlaceUnitInRing (citizen, 3, 5)\n";

const std::string kThreeKindsScript =
    "// Three Kinds: a town and its citizens on each player's land, food, wood and stone near it.\n"
    "UseMapGenerator \"Default\"\n"
    "PercentLand 0.8\n"
    "DefineForest (0, 5, OakTree)\n"
    "AvailableForests (0)\n"
    "ForestsPerPlayer 2\n"
    "ResourcePerPlayer (Stone, 2)\n"
    "ResourcePerPlayer (Berry, 3)\n"
    "ResourcePerPlayer (Gold, 1)\n"
    "ResourcePlacementLimit (Stone, 5, 12)\n"
    "ResourcePlacementLimit (Berry, 4, 10)\n"
    "ResourcePlacementLimit (Gold, 5, 12)\n"
    "DefineHerd (1, WildDeer, 3, 6, 12)\n"
    "HerdPerPlayer (1, 1)\n"
    "DeclareRandomMapTerrain (1, Grass)\n"
    "RandomMapTerrainRange (1, -10, -1, Water)\n"
    "TerrainRegion (0, 100, 1)\n"
    "PlaceResourceInRing (Fish, 10, 14)\n" +
    std::string(kScriptTownAndCitizens);

} // namespace

bool WriteThreeKinds(const std::string& folder, std::string& error)
{
    const std::filesystem::path data = std::filesystem::path(folder) / "Data";
    std::string table;
    std::string tree;
    if (!VHRandomMapRoot::ReadFile(data / "db/dbobjects.yaml", table, error) ||
        !VHRandomMapRoot::ReadFile(data / "db/dbtechtree.yaml", tree, error))
        return false;
    for (const long type : {VHRandomMapRoot::kStoneQuarry, VHRandomMapRoot::kBerryBush,
                            VHRandomMapRoot::kFishSchool, kDemoGranary}) {
        std::size_t begin = 0;
        std::size_t end = 0;
        if (!RowAt(table, type, begin, end) || table.compare(begin, 15, "- mName: unused") == 0) {
            error =
                "the root has no class " + std::to_string(type) + " (add the random maps first)";
            return false;
        }
    }
    for (const auto& [label, prices] : kThreeKindsPrices) {
        const std::string head = "  - label: " + std::string(label) + "\n";
        for (std::size_t at = tree.find(head); at != std::string::npos;
             at = tree.find(head, at + 1)) {
            const std::size_t next = tree.find("  - label: ", at + head.size());
            const std::size_t cost = tree.find("    mCost5: ", at);
            if (cost == std::string::npos || (next != std::string::npos && cost > next)) {
                error = "the technology '" + std::string(label) + "' has no price in gold";
                return false;
            }
            tree.replace(cost, tree.find('\n', cost) + 1 - cost, prices);
        }
    }
    // The citizens quarry stone, pick berries and hunt as they dig gold, and reach the quarries,
    // deposits and bushes within their radii. A random map sets a deposit of two tiles down at
    // the centre of its first tile, so that its footprint reaches a tile further east and north:
    // with a radius of 3 every free spot beside it, the corners' too, lies within reach (at most
    // 2.3 from that centre, against 2.36 for a citizen of radius 0.25). With 2 the free spots
    // lay out of reach, and a citizen whose path ended at one stopped idle there.
    for (const char* const gatherer : {"citizen", "settler"})
        AddRowFields(table, gatherer,
                     "  mStoneGatherTime: 200\n  mForageGatherTime: 200\n  mHuntGatherTime: 200\n");
    for (const auto& [name, radius] : {std::pair<const char*, const char*>{"Stone Quarry", "3"},
                                       {"Gold Deposit", "3"},
                                       {"Iron Deposit", "3"},
                                       {"Berry Bush", "1"}})
        AddRowFields(table, name, "  mInnerCollisionSphere: " + std::string(radius) + "\n");
    return VHRandomMapRoot::WriteFile(data / "db/dbobjects.yaml", table, error) &&
           VHRandomMapRoot::WriteFile(data / "db/dbtechtree.yaml", tree, error) &&
           VHRandomMapRoot::WriteFile(data / VHRandomMapRoot::kScriptsFolder /
                                          (std::string(kDemoThreeKindsMapName) + ".rmv"),
                                      kThreeKindsScript, error);
}

namespace {

// The ferry's islands: the players' lands, split by water, keep their food, wood and gold; the
// stone lies on the islands between them, which only a ferry reaches.
const std::string kFerryIslandsScript =
    "// Ferry Islands: each player's island, and stone on the islands between them.\n"
    "UseMapGenerator \"Default\"\n"
    "MapCharacteristics (IslandMap)\n"
    "PercentLand 0.3\n"
    "RiverWidth 8\n"
    "WaterBorder 5\n"
    "DefineForest (0, 5, OakTree)\n"
    "AvailableForests (0)\n"
    "ResourcePerPlayer (Berry, 3)\n"
    "ResourcePerPlayer (Gold, 1)\n"
    "ResourcePerNeutralLand (Stone, 3)\n"
    "ResourcePerNeutralLand (Gold, 2)\n"
    "DeclareRandomMapTerrain (1, Grass)\n"
    "RandomMapTerrainRange (1, -10, -1, Water)\n"
    "TerrainRegion (0, 100, 1)\n" +
    std::string(kScriptTownAndCitizens);

// The citizens' script with boarding: a citizen told to load into a transport walks to it,
// boards once in reach and waits aboard; put ashore, it goes on with its goals as before. The
// fixture's script gains the boarding conditions in its moving states and the two states of the
// riders.
bool BoardingCitizenScript(std::string& script)
{
    for (const auto& [name, text] : VHDbDataRoot::UnitAIScripts())
        if (name == "Citizen.tai")
            script = text;
    const std::pair<const char*, const char*> insertions[] = {
        {"  MovePreparationComplete true(Advance)\n",
         "  ContainerInRange true(LoadIntoContainer)\n"
         "  MovePreparationComplete true(Advance)\n"
         "  allof(GoalIsLoadContainer,TwoSecondsElapsed) true(WaitForTransport)\n"},
        {"Advance { ArrivedAtMoveWaypoint true(GetNextMoveWaypoint) }\n",
         "Advance {\n  ContainerInRange true(LoadIntoContainer)\n"
         "  ArrivedAtMoveWaypoint true(GetNextMoveWaypoint)\n}\n"},
        {"HasResourceGoal {\n",
         "HasResourceGoal {\n  GoalIsLoadContainer true(WaitForTransport)\n"},
    };
    for (const auto& [from, to] : insertions) {
        const std::size_t at = script.find(from);
        if (at == std::string::npos)
            return false;
        script.replace(at, std::strlen(from), to);
    }
    script += "LoadIntoContainer { AlwaysTrue true(WaitForTransport) }\n"
              "WaitForTransport {\n"
              "  ContainerInRange true(LoadIntoContainer)\n"
              "  ContainerIsDead true(Idle)\n"
              "  ContainerHasLostGoal true(Idle)\n"
              "  TwoSecondsElapsed true(PrepareToMove)\n"
              "}\n" +
              std::string(kDemoDyingStates);
    return true;
}

} // namespace

bool WriteFerryIslands(const std::string& folder, std::string& error)
{
    const std::filesystem::path data = std::filesystem::path(folder) / "Data";
    std::string table;
    if (!VHRandomMapRoot::ReadFile(data / "db/dbobjects.yaml", table, error))
        return false;
    if (!HasRowField(table, "troopship3", "mLoadRange") ||
        !HasRowField(table, "citizen", "mStoneGatherTime")) {
        error = "the root lacks the two islands' transports or the three kinds (add them first)";
        return false;
    }
    std::string script;
    if (!BoardingCitizenScript(script)) {
        error = "the fixture's citizens' script has not the states boarding extends";
        return false;
    }
    for (const char* const rider : {"citizen", "settler"})
        AddRowFields(table, rider, "  mCanEnterSeaTransports: 1\n");
    // Player 2's dock, set down on its island's shore on the first turn, trains its transports.
    std::vector<uint8_t> hack = Message(kHackANewUnit);
    AppendI32(hack, static_cast<int32_t>(kDemoDock));
    AppendFloat(hack, static_cast<float>(kDemoFerryDockTile[0]) + 0.5f);
    AppendFloat(hack, static_cast<float>(kDemoFerryDockTile[1]) + 0.5f);
    hack.push_back(2);
    return VHRandomMapRoot::WriteFile(data / "db/dbobjects.yaml", table, error) &&
           VHRandomMapRoot::WriteFile(data / "Unit AI Scripts/Citizen.tai", script, error) &&
           VHRandomMapRoot::WriteFile(data / VHRandomMapRoot::kScriptsFolder /
                                          (std::string(kDemoFerryIslandsMapName) + ".rmv"),
                                      kFerryIslandsScript, error) &&
           VHRandomMapRoot::WriteFile(std::filesystem::path(folder) / "demo-ferry.replay",
                                      ReplayLine(kDemoTicksPerTurn, hack), error);
}

namespace {

// The dock's technology: after the first epoch's numbered classes' technologies.
constexpr long kDemoDockTechnology = 1904;
// Where the dock's replay sends player 1's starting units: west of player 1's town centre, out
// of reach of the lake's shore between the two towns, where an armed unit of player 1 counts as
// an enemy near every site of the dock.
constexpr float kDemoDockArmyGoal[2] = {30.5f, 44.5f};
// The computer player's row of the dock's count: units per dock in its first column, the most
// docks in its float.
constexpr const char* kDemoDockCountRow = "\n33,";
constexpr const char* kDemoDockCounts = "\n33,1,0,2,";

} // namespace

bool WriteDockTechnology(const std::string& folder, std::string& error)
{
    const std::filesystem::path db = std::filesystem::path(folder) / "Data" / "db";
    std::string table;
    std::string tree;
    std::string behaviour;
    if (!VHRandomMapRoot::ReadFile(db / "dbobjects.yaml", table, error) ||
        !VHRandomMapRoot::ReadFile(db / "dbtechtree.yaml", tree, error) ||
        !VHRandomMapRoot::ReadFile(db / "dbcpbehavior.csv", behaviour, error))
        return false;
    if (!HasRowField(table, "dock", "mTileSize") || HasRowField(table, "dock", "mTechnology")) {
        error = "the root's unit classes lack the dock or already give it a technology";
        return false;
    }
    // The dock stands at the water's edge: its corner tile is a water tile by the shore, so its
    // footprint takes deep and shallow water as well as the land and sand of the shore, and the
    // sloping bed of the water under it. Its builders work it from the shore within its collision
    // sphere, as the shrine of its size.
    AddRowFields(table, "dock",
                 "  mBlocksTile: 1\n  mCanMoveOnLand: 1\n  mCanMoveOnSand: 1\n"
                 "  mCanMoveOnDeepWater: 1\n  mCanMoveOnShallowWater: 1\n"
                 "  mBuildsOnElevation: 1\n  mInnerCollisionSphere: 2\n  mTechnology: " +
                     std::to_string(kDemoDockTechnology) + "\n");
    const std::string node =
        "  - label: build dock\n    mID: " + std::to_string(kDemoDockTechnology) +
        "\n    mBuildTime: 8\n    mMakesUnit: 1\n    mUnitClass: " + std::to_string(kDemoDock) +
        "\n    mCost5: 50\n    mObsoleteEpoch: 13\n    parents: [" + std::to_string(kDemoCitizen) +
        "]\n";
    if (!AddEpochNodes(tree, 0, node)) {
        error = "the root's technology tree lacks the first epoch";
        return false;
    }
    // One dock per unit the dock makes, two at most: a player's second boat or settler asks for a
    // second dock.
    const std::size_t row = behaviour.find(kDemoDockCountRow);
    std::size_t end = row;
    for (int column = 0; column < 4 && end != std::string::npos; ++column)
        end = behaviour.find(',', end + 1);
    if (row == std::string::npos || end == std::string::npos ||
        behaviour.find('\n', row + 1) < end) {
        error = "the root's computer-player rows lack the dock's count";
        return false;
    }
    behaviour.replace(row, end + 1 - row, kDemoDockCounts);
    // The replay walks player 1's starting units but the town centre away from the lake on the
    // first turn.
    std::string replay;
    for (uint32_t unit = 1; unit < kVHRMStartingUnitCount; ++unit) {
        std::vector<uint8_t> select = Message(kSelectUnit);
        AppendU32(select, kDemoFirstUnitID + unit);
        std::vector<uint8_t> path = Message(kPathTo);
        AppendFloat(path, 0.0f);
        AppendFloat(path, kDemoDockArmyGoal[0]);
        AppendFloat(path, kDemoDockArmyGoal[1]);
        path.insert(path.end(), {0, 0, 0, 0});
        replay += ReplayLine(kDemoTicksPerTurn, select) + ReplayLine(kDemoTicksPerTurn, path);
    }
    return VHRandomMapRoot::WriteFile(db / "dbobjects.yaml", table, error) &&
           VHRandomMapRoot::WriteFile(db / "dbtechtree.yaml", tree, error) &&
           VHRandomMapRoot::WriteFile(db / "dbcpbehavior.csv", behaviour, error) &&
           VHRandomMapRoot::WriteFile(std::filesystem::path(folder) / "demo-dock.replay", replay,
                                      error);
}

} // namespace VHDemoRoot
