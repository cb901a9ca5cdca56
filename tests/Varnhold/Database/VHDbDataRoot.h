// A synthetic data root for the database start-up: a temporary folder whose Data\db holds every
// table with a text form as CSV or YAML, the binary-only dbrandommap.dat, and
// Data\textures\ColorPalette.tga. The values are small and chosen so that a test can tell each
// table's loader ran on its own file, in its place of the start-up order.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "UString.h"

namespace VHDbDataRoot {

// A temporary folder (removed again) with its game-form name.
class Folder
{
public:
    Folder();
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    // Writes (or replaces) a file at a path relative to the folder, making its folders.
    void Write(const std::string& name, const std::string& bytes) const;
    void Remove(const std::string& name) const;
    // Makes a folder (and the folders above it) at a path relative to the folder.
    void MakeFolder(const std::string& name) const;
    // The game-form name of a file or folder inside (a folder's name given with its trailing
    // backslash); "" names the folder itself, with a trailing backslash.
    UString GameFolder(const std::string& sub = "") const;

    std::string mNative;
    std::string mGame;
};

// The text forms, by file name under Data ("db/dbmusic.csv", ...): every table of the text schema.
std::vector<std::pair<std::string, std::string>> TableTexts();

// The dbunitset rows (CSV, with its header line): families with an excepted type, included and
// excluded rows, an empty row and an included row past the table's end. Unit types 1 to 6 belong
// to families 1, 1, 2, 2, 3, 3.
std::string UnitSetRows();

// The dbambientsounds rows (CSV, with its header line) of the ambient sound tests: one row for every
// index from 0 to kAmbientSoundRows - 1 (sound object = index, except row 4's 500, which does not
// exist), then rows of index 99 and -1, which lie outside the table. Every row has maximum volume
// 0.5, start volume 0.1, fade up 1.5, fade down 0.5, probability 1 and an interval of 30 s, except
// the citizens bed (row 1: maximum 1, start 0.02), the night bed (row 7: start 0) and the town call
// (row 18: probability 0.5).
constexpr long kAmbientSoundRows = 23;
std::string AmbientSoundRows();

// The dbareaeffect rows of the area effect tests (CSV, with its header line), by row: 0 an empty
// row (mID 0); the rest cover kEveryUnitSet unless said, squares unless said, allies (mode 2)
// unless said. 1 healing of level 0, circle of radius 3; 2 morale of level 3, radius 4; 3 morale
// from buildings of maximum 5, radius 2; 4 cloaking of maximum level 6, circle of radius 3, the
// owner's units only; 5 a calamity immunity of the owner (mode 1), radius 5; 6 the same for every
// player (mode 4); 7 economy from units over the whole map (radius 0), the owner's units; 8 morale
// of level -2 (changes nothing), radius 4; 9 morale from buildings of maximum 5 in a circle of
// radius 2; 10 healing of level 5 over the whole map (radius 0); 11 a kind of no effect (9);
// 12 morale of level 3 for the citizens' set 56 only; 13 morale from a hero's leadership, radius 4.
enum AreaEffectRow : long
{
    kAreaEffectEmpty = 0,
    kAreaEffectHealing,
    kAreaEffectMorale,
    kAreaEffectBuildingMorale,
    kAreaEffectCloaking,
    kAreaEffectOwnersImmunity,
    kAreaEffectEveryonesImmunity,
    kAreaEffectEconomy,
    kAreaEffectNegativeMorale,
    kAreaEffectRoundBuildingMorale,
    kAreaEffectWideHealing,
    kAreaEffectUnknownKind,
    kAreaEffectCitizenMorale,
    kAreaEffectHeroMorale,
    kAreaEffectRows
};
std::string AreaEffectRows();

// dbgfxeffects of the effect framework's tests, without media: row 0 is the table's unused row
// of id 0, and row i + 1 has id i + 1, the effect type and the minimum effect detail of entry i
// below, and a height of i + 1.
struct EffectRow
{
    long mKind;
    long mDetailLevel;
};
constexpr EffectRow kEffectRows[] = {{2, 0}, {3, 0}, {4, 1}, {5, 2}, {6, 0}, {70, 0}, {7, 0}};
constexpr unsigned long kEffectRowCount = sizeof kEffectRows / sizeof kEffectRows[0];
std::string EffectRows();

// dbgfxeffects of the particle and combat effect tests: row 0 unused, then the rows below by id
// (the column names are those of the table); the sprite effects show graphic object 0 of the
// media table (graphic object 1 for the late lightning), the first model particle too, the other
// particles and the emitters none.
enum ParticleEffectRow : long
{
    kParticleEffectNone = 0,
    kModelParticle,           // type 57: 1 s, brightness 0.5, sizes 1 to 2, opacity 0.8
    kFallingModelParticle,    // type 57: gravity 10, drag 0.5, no random orientation
    kBouncingModelParticle,   // type 57: colliding, gravity 10, restitution 0
    kElasticModelParticle,    // type 57: colliding, gravity 10, restitution 1
    kSpriteParticle,          // type 46: additive glow, 1 s, rise 1, colour (1, 0.5, 0.25)
    kCollidingSpriteParticle, // type 46: colliding, 10 s, alpha-blended
    kFireTrail,               // type 14: 1 s, sizes 1 to 3
    kParticleEmitter,         // type 58: bursts of 3 model particles every 200 ms, 500 ms life
    kFlatParticleEmitter,     // type 58: flat bursts of 2, every 1000 ms
    kUnitParticleEmitter,     // type 58: on its unit, ends only with the unit (100 ms duration)
    kExplosion,               // type 4: graphic object 0, height 2
    kFire,                    // type 5: graphic object 0, height 2, burns at half health or less
    kExhaustTrail,            // type 3: graphic object 0, height 1
    kImpact,                  // type 6: graphic object 0, height 1, plays once
    kLoopingImpact,           // type 6: loops at its point
    kTimedImpact,             // type 6: loops while its unit lives, for 400 ms
    kBloodImpact,             // type 7: graphic object 0, height 1
    kMuzzleFlash,             // type 9: graphic object 0, height 1
    kLightning,               // type 8: graphic object 0, height 2
    kLateLightning,           // type 8: graphic object 1 (its animation starts at frame 5)
    kSpriteProjectile,        // type 48: graphic object 0, height 1, 100: 0.001 units per ms
    kStillSpriteProjectile,   // type 48: speed 0
    kModelProjectile,         // type 37: graphic object 0, height 1, about 1000 ms of flight
    kPulseCannonBall,         // type 67: graphic object 0, height 1, 10 units per second
    kTracer,                  // type 33: 10 units per second, leaves an impact (row kImpact)
    kShell,                   // type 38: as the tracer
    kTimedBeam,               // type 64: 500 ms, scroll 0.01 per ms, width 2 (no growth)
    kLastingBeam,             // type 64: untimed, additive, width 1 growing 0.01 per ms to 2
    kDamageChild,             // type 6: no media, loops, tag-point kind 7
    kDamaged,                 // type 62: children of kDamageChild below half health
    kDamagedPair,             // type 62: as kDamaged with kDamageChild as the second link too
    kDamagedWhole,            // type 62: as kDamaged with children below full health
    kPlasmaPulse,             // type 10: graphic object 0, height 2
    kPulseWave,               // type 47: 1 s, sizes 1 to 3, fraction step 0.25 from 1 to 0.5
    kShockwave,               // type 18: 1 s, sizes 1 to 4, growing
    kShrinkingShockwave,      // type 18: as kShockwave, shrinking
    kBlastWave,               // type 24: graphic object 0, 1 s, height 2, growing
    kShrinkingBlastWave,      // type 24: as kBlastWave, shrinking
    kSmokePlume,              // type 11: 1 s, sizes 1 to 3, opacity 0.8, brightness 0.9 +- 0.3
    kStillSmokePlume,         // type 11: as kSmokePlume but it does not move
    kVelocityParticle,        // type 12: 1 s, its velocity dies away over 500 ms
    kWinterBreath,            // type 22: 1 s, speed 1, 500 ms slow-down, puffs every 200 ms
    kSmokeGenerator,          // type 43: a kSmokePlume every 300 ms, 1 s without a unit
    kSteadySmokeGenerator,    // type 43: a kSmokePlume every step
    kDamageSmoke,             // type 44: plumes below half health, 100 to 500 ms apart
    kDestructionSmoke,        // type 30: 2 kVelocityParticle per 0.25 of radius, speed 2
    kLightGlow,               // type 13: glows of size 0.5
    kMarchingLine,            // type 45: lasts until destroyed
    kTimedMarchingLine,       // type 45: 300 ms
    kIcon,          // type 2: graphic object 0, 1 above its anchor, pulsing 2 to 1 by 0.25
                    //   a tick, fading in from 0.2 over 400 ms
    kTimedIcon,     // type 2: 500 ms, sizes 2 to 2, drawn without the view test
    kGoalIcon,      // type 60: graphic object 0, size 1
    kWaterRipple,   // type 34: 500 ms, sizes 1 to 3
    kConfirmation0, // type 65: kinds 0 to 4 in this and the next rows, 1 s, sizes 0 to 2
    kConfirmation1,
    kConfirmation2,
    kConfirmation3,
    kConfirmation4,
    kCircularMarchingIcons, // type 16: graphic object 0, 4 icons on radius 2, 360 degrees a second
    kFilteredMarchingIcons, // type 16: as kCircularMarchingIcons, hidden by area effects of kind 2
    kSquareMarchingIcons,   // type 15: graphic object 0, 4 icons on a square of half side 2
    kMuzzleSmoke,           // type 20: 1 s, sizes 1 to 2, speed 1, 500 ms slow-down, puffs 200 ms apart
    kAdditivePass,          // type 39: graphic object 0 added over its unit's own model
    kDisease,               // type 35: graphic object 0, 1 s, size 1, animation 13's frames
    kVortex,                // type 49: graphic object 0, 1 s, size 1, phase 0.001 a ms
    kTeleport,         // type 63: graphic object 0, 1 s, size 2, rising 1.5 a second, two
                       //   kSpriteParticle lines of length 3
    kSinkingTeleport,  // type 63: as kTeleport, sinking
    kStillTeleport,    // type 63: as kTeleport, not moving, without linked effects
    kVirus,            // type 66: graphic object 0, 1 s, size 1, texture scroll 0.004 a ms
    kNuclearExplosion, // type 40: graphic object 0, flash 500 ms, life 1 s, 200 ms a unit of
                       //   scroll, models of size 2, flash of size 3
    kShield,           // type 69: graphic object 0, 1 s, size 2, scroll 0.001 a ms between 0 and
                       //   0.25, opacity 0.5 at rest, 0.9 after a hit, falling 0.1 a tick
    kSteadyShield,     // type 69: as kShield, scroll between 0.3 and 0.2, the opacity never falls
    kTimeWarp,         // type 68: graphic object 0, 1 s, size 2, 1.5 a second, two
                       //   kSpriteParticle lines
    kSinkingTimeWarp,  // type 68: as kTimeWarp, sinking, only the first line
    kShortTimeWarp,    // type 68: as kTimeWarp, a duration of 0, no lines
    kHurricane,        // type 36: graphic object 0, 10 s, size 2, throws off an impact (row
                       //   kImpact) every 300 ms
    kGustyHurricane,   // type 36: as kHurricane, every 300 ms give or take 100 ms
    kCalmHurricane,    // type 36: as kHurricane, 1 s, throws nothing off
    kFarmField,        // type 41: graphic object 0, crops 0.5 high in 2 lines a tile row, swaying
                       //   a place every 100 ms on a circle of radius 0.3
    kBareFarmField,    // type 41: as kFarmField without crop lines
    kParticleEffectRows
};
// The goal markers' records follow at their own ids (the rows between are empty): the line
// (type 45, lasting) and the placed goal icons (type 60, graphic object 0, size 1).
constexpr long kGoalMarkerLineRow = 96;
constexpr long kGoalMarkerIconRows[] = {98, 210, 212, 213, 214, 245};
std::string ParticleEffectRows();

// dbgfxeffects of the weather tests: row 0 unused, then the rows below by id. Rain falls 10 units
// a second from height 5, snow 1 a second from height 2; both make 1 particle per tile per second
// at the full rate. Rain plays sound object 0 as its loop and 1 and 2 as its rumbles. Row 13 is
// the water splash (type 27) that drops on water leave.
enum WeatherEffectRow : long
{
    kWeatherEffectNone = 0,
    kRain,              // type 42: 10000 ms, sounds 0, 1 and 2
    kSnow,              // type 61: 2000 ms
    kDetailedRain,      // type 42: as kRain with effect detail 3 (above every setting)
    kSilentRain,        // type 42: as kRain with sound objects outside the table
    kCrack,             // type 26: opens its full length in 1000 ms
    kMultiEffect,       // type 59: linked effects 1 and 3 are the splash
    kLonelyMultiEffect, // type 59: no linked effects
    kVolcano,           // type 32: graphic object 0, rises and sinks in 2000 ms each, stands
                        //   10000 ms, height 2, shakes by 0.1 every 500 ms of rising
    kWeatherSplash = 13,
    kWeatherEffectRows
};
std::string WeatherEffectRows();

// dbrandommap.dat: a count and kRandomMapRows records of 132 bytes.
constexpr uint32_t kRandomMapRows = 2;
std::string RandomMapImage();

// The palette image: 16 x 16 pixels, 32 bits, uncompressed, top-left origin. Colour i has red i,
// green 255 - i and blue (7 i) mod 256.
std::string PaletteTarga();
uint8_t PaletteRed(uint32_t i);
uint8_t PaletteGreen(uint32_t i);
uint8_t PaletteBlue(uint32_t i);

// The unit class tables. dbobjects: kUnitClassRows rows; rows 0 to 29 are enabled with their
// category and unit type equal to the row (each row named "unit<row>" with name text id
// kUnitClassNameText + row); row 30 has category 31 (no built-in kind), row 31 is disabled and
// row 32 has unit type -1. Row 5 (land) has a line of sight of 40, a firing arc of 0, attack 20,
// range 5, upgrade table 0 and links: projectile 9, death unit 1, death spawn 6, scaffolding 0.
// Row 3 (airplane) links projectile 11 (a bomb); row 8 names projectile 900, past the table.
// Row 9 (projectile) has acceleration 2 and maximum velocity 30, row 11 (bomb) velocity 12.
// dbupgrade: one row of index 0 whose step fractions are all 0, maximum level 10.
// dbunitset: the sets of the unit class flags at their rows (see UnitClassSetMembers), the other
// rows empty.
constexpr uint32_t kUnitClassRows = 33;
constexpr long kUnitClassNameText = 41000;
std::string UnitClassObjects();
std::string UnitClassUpgrades();
std::string UnitClassSets();
// The set rows the unit classes ask for, in ascending order, each with the unit types it lists.
// dbunitset also holds, after them, the row kEveryUnitSet, which lists no type and so holds every
// unit type.
constexpr long kEveryUnitSet = 152;
std::vector<std::pair<long, std::vector<long>>> UnitClassSetMembers();

// The tech tree: kTechTreeEpochs epochs, stable ids 0 to 13 chained by mNextEpoch, epoch e has
// first node id (e + 1) * 1000 and 2 to 4 technologies (2 + e % 3): position 0 of kind 0 counts
// toward the next epoch (costs food 10 (e + 1)); position 1 of kind 4 makes unit type 5 (food 100,
// wood 50, producer 7); position 2 of kind 7; position 3 of kind 3. Technology 3000 needs 2000 and
// 2001; technology 1000 becomes obsolete after epoch 5; epoch 4 also holds the placed node 9500.
// The scenario editor shows 2000, 2001 and 3000 only.
// With `fifteenth` a block of stable id 14 follows (next epoch -1); with `inserted` as well, that
// block is a mod's epoch chained after stable id 2: 0, 1, 2, 14, 3, ..., 13.
constexpr long kTechTreeEpochs = 14;
std::string TechTreeText(bool fifteenth, bool inserted = false);
// The number of technologies of an epoch of TechTreeText.
inline long TechTreeNodeCount(long epoch)
{
    return 2 + epoch % 3 + (epoch == 4 ? 1 : 0);
}
// The upgrade lines' tables, by file name under Data ("db/dbtechtree.yaml", ...): three epochs
// (ids 0, 1, 2 chained in order, first node ids 1000, 2000, 3000) and the units, by dbobjects row:
// 0 Barracks (type 10, researches 1001 and 1002), 1 Clubman (type 20, trained by 1001: food 50,
// button 1 at position 3, hot key 67), 2 Swordsman (type 21, no technology), 3 Pikeman (type 22,
// its own 2001 in epoch 1), 4 Spearman (type 23, trained by 1002, button 2), 5 Hut (type 11, its
// research list full but one), 6 Archer (type 24, trained by 1004 in the hut), 7 Scout (type 25,
// trained by 2002 in epoch 1), 8 a unit of a name too long to take " Upgrade" (type 26, no
// technology). Technology 1003 (kind 7, researched in the barracks, food 60, wood 40, build time
// 45, button 3) turns clubmen into spearmen: its event (dbevents row 1) lists the conversion
// (dbeffects row 1, kind 19). dbbuttons row 0 and dbevents and dbeffects rows 0 are the models.
std::vector<std::pair<std::string, std::string>> UpgradeLineTables();

// The unit tests' dbobjects: kUnitFixtureRows rows, each unit type equal to its row; only the rows
// of the constants below are enabled (each named after its kind, hit points as given):
// a tree (resource, forest, obstacle, 100 wood of kind 3, 10 hit points), a citizen (land citizen,
// velocity 4, carry 10, collidable), a swordsman (category 5, velocity 3, 100 hit points,
// collidable), a house (building, footprint 2, 500 hit points, deletable), a farm (unit type 42,
// building, footprint 3, resource kind 6, placed on land), an airport (unit type 66, building,
// footprint 4, air traffic type 1), its runway part, a ruin whose units stay inactive until
// destroyed (category 5, velocity 1), and the markers 223 and 260 (category 0).
constexpr uint32_t kUnitFixtureRows = 261;
constexpr long kFixtureTree = 1;
constexpr long kFixtureCitizen = 6;
constexpr long kFixtureSwordsman = 10;
constexpr long kFixtureHouse = 12;
constexpr long kFixtureRuin = 30;
constexpr long kFixtureFarm = 42;
constexpr long kFixtureAirport = 66;
constexpr long kFixtureRunway = 67;
constexpr long kFixturePathMarker = 223;
constexpr long kFixtureWaypointMarker = 260;
// A morale building: the unit type that morale-from-buildings area effects count (building,
// footprint 2, 300 hit points).
constexpr long kFixtureMoraleBuilding = 37;
// The units that calamities bring (the calamity rows name them): a storm (category 5, moved by the
// land model over land, sand and water: velocity 2, acceleration 4, angular acceleration 12,
// angular velocity 6, 1000 hit points, collision spheres 0.5 and 1, deletable) and a volcano
// (building, footprint 3, 5000 hit points, blocks its tiles).
constexpr long kFixtureStorm = 230;
constexpr long kFixtureVolcano = 231;
// With `pathRows` the path-finding rows are enabled as well: a pine that blocks its tile (a tree of
// resource type 3), a wall section (unit type 25, the wall set 9), a gate (category 25, the "Gate"
// script), a spearman (infantry, inner collision sphere 0.3) and a giant (sphere 1.5) that move on
// land and sand, and three ships that move on deep and shallow water: a galley (category 4, sphere
// 0.4, water kind 1), a submarine (category 10, water kind 2) and a frigate (category 4, sphere
// 1.5).
constexpr long kFixturePine = 2;
constexpr long kFixtureWall = 25;
constexpr long kFixtureGate = 48;
constexpr long kFixtureSpearman = 11;
constexpr long kFixtureGiant = 13;
constexpr long kFixtureGalley = 80;
constexpr long kFixtureSubmarine = 81;
constexpr long kFixtureFrigate = 82;
// With `militaryRows` the computer player's army of the military tests, none of them made by a
// technology: a melee soldier (category 5, velocity 1, attack 3, range 1), an archer (attack 2,
// range 6), a fast rider (velocity 3, attack 3, range 1; vhdataroot --military-kinds puts it in
// unit set 110) and a support unit (AI kind 6, velocity 1, attack 1, range 4) on land and sand, a
// warship (category 4, velocity 3, attack 4, range 5), a submarine (category 10, AI kind 21,
// attack 4, range 4), a transport ship (category 18, capacity 6) on deep and shallow water and an
// airplane (category 3, velocity 1, attack 2, range 1) that moves on land and water.
constexpr long kFixtureMilitaryMelee = 250;
constexpr long kFixtureMilitaryRanged = 251;
constexpr long kFixtureMilitaryFast = 252;
constexpr long kFixtureMilitarySupport = 253;
constexpr long kFixtureMilitaryShip = 254;
constexpr long kFixtureMilitarySubmarine = 255;
constexpr long kFixtureMilitaryTransportShip = 256;
constexpr long kFixtureMilitaryAirplane = 257;
// With `pathRows` also the walker that the movement models steer: a land unit (category 5, 60 hit
// points, velocity 2, acceleration 4, angular acceleration 12, angular velocity 6, collidable,
// inner collision sphere 0.5) that moves on land and sand.
constexpr long kFixtureSteeredWalker = 170;
// With `pathRows` and the economy rows also two walkers of the group scenes that the land model
// steers and the "Mover" script drives: unit type 261 (velocity 2) and the faster 262 (velocity 3),
// otherwise as the steered walker.
constexpr long kFixtureGroupWalker = 261;
constexpr long kFixtureGroupRunner = 262;
// The unit AI scripts of the fixture, by file name under "Data/Unit AI Scripts": "Idle" (one action
// 5000 whose any-of trigger on AlwaysTrue leads back to itself); "Base" and "Derived", which
// includes Base, replaces Base's single UnitHasGoal trigger of Idle, removes its AlwaysTrue trigger
// with remove() and adds an all-of trigger; "Blank" (a blank after a comma ends its reading inside
// a list); "Self" (includes itself); "LoopA" and "LoopB" (include each other); "Escape" (includes
// outside the script folder and with a token too short to name a script); and "Soldier", the
// six-action script of the swordsman; "Fighter", the script of the soldier and the archer, with
// the range check of an attack order; "Gate", the open-and-close cycle of the gate class's gate
// (Closed, Opening, Open, Closing, each left by its gate triggers: it opens for a passer while
// unlocked with no special enemy near, and closes when none is near, when locked or when a
// special enemy comes); "Aircraft", the flight cycle of the fixture's
// aircraft; "Mover", the move cycle of the group walkers (auto waypoints are left when near);
// "Citizen", the worker's gather, drop-off and repair cycle (each walk ends in "HasResourceGoal",
// which chooses the work by the goal's half of the cycle and what is in reach). The citizen uses
// "Idle"; no script is named "Missing".
std::vector<std::pair<std::string, std::string>> UnitAIScripts();
// With `lifeRows` the rows of unit creation and death are enabled as well: a barracks (building,
// footprint 3), the runway piece of the airport (unit type 240, building, footprint 4), a raider
// (category 5, 80 hit points, inner collision sphere 0.5) that leaves a corpse (category 5) behind
// and spawns a shard (category 5, velocity 6) where it dies, and a priest (category 13, heal
// threshold 0.9).
constexpr long kFixtureBarracks = 100;
constexpr long kFixtureRaider = 101;
constexpr long kFixtureCorpse = 102;
constexpr long kFixtureShard = 103;
constexpr long kFixturePriest = 104;
constexpr long kFixtureRunwayPiece = 240;
// With `combatRows` the rows of fighting are enabled as well: a soldier (category 5, melee, attack
// 10 of weapon 0 and ammunition type 0, 100 hit points, velocity 3), an archer (category 5, attack
// 6 of weapon 1, range 6, 60 hit points, acceleration 6, angular acceleration 12, angular
// velocity 6, so the movement models steer it) that shoots arrows (category 9 projectiles, velocity 20,
// acceleration 10), a garrison tower (building, attack 8, healing points 5, garrison capacity 5), a
// cloaker (category 5, cloakable, cloak radius 3) and an animal (category 5, 40 hit points,
// resource kind 2 with 200 food, regeneration 1); all move on land and sand.
constexpr long kFixtureSoldier = 140;
constexpr long kFixtureArcher = 141;
constexpr long kFixtureArrow = 142;
constexpr long kFixtureTower = 143;
constexpr long kFixtureCloaker = 144;
constexpr long kFixtureAnimal = 145;
// The shots of the fighting rows fly by the script "Projectile" (a strike on a unit, the ground or
// the water leads from "Advance" to "Dying", a target no longer valid to "SelectNewTarget", and
// "Dying" on the next step to "UnitRotting" and, once rotted away, to "Dead"): the arrow (rotting
// time 0.3 s), a bomb (category 11, velocity 12,
// acceleration 10), a missile (category 12, velocity 10, acceleration 4) and a torpedo (category
// 20, velocity 6, acceleration 2), each with 1 hit point; and their launchers (category 5, 100 hit
// points): a bomb dropper (attack 30 of weapon 2, range 2, launch pitch -20 degrees), a missile
// launcher (attack 20 of weapon 5, range 12, launch pitch 30 degrees, launch delay 0.5 s) and a
// torpedo launcher (attack 25 of weapon 5, range 10, launch delay 0.2 s).
constexpr long kFixtureBomb = 172;
constexpr long kFixtureMissile = 173;
constexpr long kFixtureTorpedo = 174;
constexpr long kFixtureBombDropper = 175;
constexpr long kFixtureMissileLauncher = 176;
constexpr long kFixtureTorpedoLauncher = 177;
// With `combatRows` also a gunship helicopter (category 7, an air unit: 80 hit points, velocity 6, inner
// collision sphere 0.5, attacks the ground).
constexpr long kFixtureGunship = 146;
// With `ghostRows` the rows of placement previews are enabled as well: a dock (unit type 36,
// building, footprint 2), a mill that brings farms (unit type 52, building, footprint 3) and a
// palace (building, footprint 11).
constexpr long kFixtureDock = 36;
constexpr long kFixtureMill = 52;
constexpr long kFixturePalace = 53;
// With `economyRows` the rows of the economy are enabled as well, and the table grows to
// kUnitFixtureEconomyRows rows: a gold mine (resource, footprint 2, 400 gold of kind 5), a town
// centre (building, footprint 3, takes every kind, garrison capacity 10), the farm drop sites 52
// (footprint 2, food, garrison capacity 2, bonus 0.5) and 698 (a farm that is its own drop site,
// footprint 3, food, capacity 4, bonus 0.25), the garrison shelters of mined loads 43 (capacity
// 2, bonus 0.5), 35 (capacity 3, bonus 0.25) and 41 (bonus 0.1), and the ambient object 564 that
// stands at height 0.
constexpr uint32_t kUnitFixtureEconomyRows = 700;
constexpr long kFixtureGoldMine = 150;
constexpr long kFixtureTownCentre = 151;
constexpr long kFixtureFarmDropSite = 52;
constexpr long kFixtureDropFarm = 698;
constexpr long kFixtureMineShelterA = 43;
constexpr long kFixtureMineShelterB = 35;
constexpr long kFixtureMineShelterC = 41;
constexpr long kFixtureGroundAmbient = 564;
// With the economy rows also the work cycle's rows: a worker (land citizen, 50 hit points,
// velocity 2, acceleration 4, angular acceleration 12, angular velocity 6, attack 5, carry 5,
// gold, wood and farm gather times 200 ms, repair rate 5 (per cent of the maximum a work step),
// range 1, line of sight 8, collidable, inner collision sphere 0.25) that the land model steers
// and the "Citizen" script drives; a storehouse (building, footprint 3, takes every kind, inner
// collision sphere 2.5) it delivers to; and a gold vein (resource, footprint 2, 10 hit points,
// 400 gold of kind 5, inner collision sphere 2, so that it is in reach from the tiles around it).
constexpr long kFixtureWorker = 276;
constexpr long kFixtureStorehouse = 277;
constexpr long kFixtureGoldVein = 278;
// With `transportRows` the rows of transports and building kinds are enabled as well: a land
// transport (category 16, speed 4, load range 3, unload range 6), a rider that may enter land
// transports and fortresses and a walker that may enter none (both speed 4), an airplane
// (category 3, family 5), a naval yard (category 21, footprint 3), a mining building (category
// 24, footprint 2) and a fortress (category 29, footprint 3, unload range 4); the airport 66
// stands among the base rows.
constexpr long kFixtureLandTransport = 160;
constexpr long kFixtureRider = 161;
constexpr long kFixtureWalker = 162;
constexpr long kFixtureHeldAirplane = 163;
constexpr long kFixtureNavalYard = 164;
constexpr long kFixtureMiningBuilding = 165;
constexpr long kFixtureFortress = 166;
// With `transportRows` also the rows of cargo, garrisons and herds: a land transport that carries 4
// (category 16, speed 4, load range 3, unload range 3), a garrison hall (building, footprint 3,
// garrison capacity 4, takes every resource, upgrade technology 2000) and the great hall it may
// become (building, footprint 3, garrison capacity 8, technology 2001), a herd mother and its
// young (category 5, speed 2) and a garrisoner that may garrison and enter land transports
// (category 5, speed 4, transport size 1).
constexpr long kFixtureCargoTransport = 190;
constexpr long kFixtureGarrisonHall = 191;
constexpr long kFixtureGreatHall = 192;
constexpr long kFixtureHerdMother = 193;
constexpr long kFixtureHerdYoung = 195;
constexpr long kFixtureGarrisoner = 196;
// With `airRows` the rows of aircraft are enabled as well: an airplane (category 3, air traffic
// type 1, velocity 8, turn rate 2, cruise altitude 6, flight time 60 s, weight 1, maximum roll
// 0.5), a bomber (category 3, air traffic type 1, cruise altitude 8, ammunition 4, area effect 1,
// range 4) that drops bombs (category 11, acceleration 10, velocity 12), a carrier (naval
// transport, air traffic type 2), a helicopter (category 7, cruise altitude 3, regeneration 2), a
// flying priest (category 26, cruise altitude 3, transport size 2), a flying transport (category
// 17, cruise altitude 3), a carrier plane (category 3, air traffic type 2, cruise altitude 5) and
// a bird (category 28, cruise altitude 4, 30 food). The aircraft use the script "Aircraft".
constexpr long kFixtureAirplane = 180;
constexpr long kFixtureBomber = 181;
constexpr long kFixtureAirBomb = 182;
constexpr long kFixtureCarrier = 183;
constexpr long kFixtureHelicopter = 184;
constexpr long kFixtureHelicopterPriest = 185;
constexpr long kFixtureHelicopterTransport = 186;
constexpr long kFixtureCarrierPlane = 187;
constexpr long kFixtureBird = 188;
// Among the air rows, the movement models' rows, which carry full movement values: an airplane
// (air traffic type 1, velocity 8, acceleration 4, turn acceleration 3, turn rate 1.5, cruise
// altitude 6, maximum roll 0.5), a carrier plane (air traffic type 2, velocity 6, acceleration 3,
// cruise altitude 5, scale 2), a helicopter (velocity 5, acceleration 2.5, turn acceleration 4,
// turn rate 2, cruise altitude 3, bob height 0.2, pitches and rolls with its flight, maximum roll
// 0.4), a gull (category 28, velocity 4, turn rate 3, cruise altitude 4), a shell (category 9,
// velocity 9, gravity 9.8), a rocket (category 12, velocity 10, acceleration 5, turn rate 2) and a
// keep (building, 300 hit points).
constexpr long kFixtureSortiePlane = 210;
constexpr long kFixtureDeckPlane = 211;
constexpr long kFixtureRotor = 212;
constexpr long kFixtureGull = 213;
constexpr long kFixtureShell = 214;
constexpr long kFixtureRocket = 215;
constexpr long kFixtureKeep = 216;
// When both ghost and economy rows are enabled, the economy's row of type 52 stands.
// With `navalRows` the rows of ships and sea creatures are enabled as well (all collidable, moving
// on deep and shallow water): a warship (category 4, velocity 3, acceleration 2, angular
// acceleration 4, angular velocity 1.5, inner and outer collision spheres 0.6 and 1.2, bob height
// 0.1 and bob pitch 4 degrees, attack 12, range 5), a troop ship (naval transport, velocity 2.5,
// spheres 0.8 and 1.6, capacity 6, load range 2, unload range 4), a fishing boat (naval citizen,
// velocity 2, inner sphere 2), a diver (submerged, velocity 2.5, inner sphere
// 0.5, dive depth 1.5), a whale (sea animal, velocity 2, angular velocity 1, maximum roll 0.5,
// inner sphere 0.4, cruise altitude 1, 150 food), a fishing ground (category 4, 40 food),
// a sea dock (naval building, footprint 2) and a priest boat (naval priest, inner sphere 3). The
// ships use the script "Ship" (Idle, Dying until sunk, ResourcesRotting, UnitRotting, Dead).
constexpr long kFixtureWarship = 200;
constexpr long kFixtureTroopShip = 201;
constexpr long kFixtureFishingBoat = 202;
constexpr long kFixtureDiver = 203;
constexpr long kFixtureWhale = 204;
constexpr long kFixtureFishingGround = 205;
constexpr long kFixtureSeaDock = 206;
constexpr long kFixturePriestBoat = 207;
// The military rows above: unit type, name and the row's fields (the dbobjects form).
struct MilitaryClass
{
    long mType;
    const char* mName;
    std::string mFields;
};
std::vector<MilitaryClass> MilitaryClasses();
std::string UnitFixtureObjects(bool pathRows = false, bool lifeRows = false,
                               bool combatRows = false, bool ghostRows = false,
                               bool economyRows = false, bool transportRows = false,
                               bool airRows = false, bool navalRows = false,
                               bool militaryRows = false);

// The lobby's persistent file "_qorlobbypersistent.dat", kept at the data root: 10 bytes of head,
// the entry count (u16, bytes 10 and 11) and per user from byte 12: the name's UTF-16 units after
// their count (u16), the stamp (u32), 10 further bytes and a tail of bytes after its count (u16).
// The count written is the number of users unless one is given.
struct LobbyUser
{
    std::u16string mName;
    uint32_t mStamp = 0;
    std::string mTail;
};
std::string LobbyPersistentFile(const std::vector<LobbyUser>& users, int count = -1);

// The civilization tables. dbcivilization: kCivilizationCategories categories (database ids 1 to
// 3, index 1 to 3, name texts 700 + category), each with an extra cost of kCivilizationExtraCost,
// unit set UnitClassSetMembers' row of the category (110, 56, 9) and kCivilizationLevels levels of
// cost 0.5 (a base cost of kCivilizationBaseCost) and value 0.1 (level 1: 0.05); a fourth row of
// index 0 is not taken. dbpremadecivs: two rows of era text 900, "PremadeB" (index 2, name text
// 802) before "PremadeA" (index 1, name text 801), each with the checksum of its file.
// Data\Civilizations holds PremadeA.civ (named "PremadeA": 65, 66) and PremadeB.civ (named
// "PremadeB": 130); the folder Users\default\Civilizations\ of the root is made empty.
constexpr long kCivilizationCategories = 3;
constexpr long kCivilizationLevels = 23;
constexpr long kCivilizationBaseCost = 50;
constexpr long kCivilizationExtraCost = 10;
constexpr long kCivilizationEraText = 900;
struct PremadeCivilization
{
    std::string mFile;
    std::string mName;
    std::vector<uint16_t> mIds;
    long mIndex;
    long mNameText;
};
std::vector<PremadeCivilization> PremadeCivilizations();
// A civilization file: the name's length and bytes, the id count and the ids, all u32.
std::string CivilizationFile(const std::string& name, const std::vector<uint32_t>& ids);
// The premade checksum: the id count, plus the name's bytes (signed), plus the ids.
long CivilizationChecksum(const std::string& name, const std::vector<uint16_t>& ids);

// A data root with everything above written under Data.
class DataRoot : public Folder
{
public:
    DataRoot();
    // The game-form name of the Data folder, for the data path.
    UString DataFolder() const { return GameFolder("Data\\"); }
    void WriteData(const std::string& name, const std::string& bytes) const
    {
        Write("Data/" + name, bytes);
    }
    void RemoveData(const std::string& name) const { Remove("Data/" + name); }
    // Replaces dbobjects, dbupgrade and dbunitset by the unit class tables.
    void WriteUnitClassTables() const;
    // The same, with the unit tests' dbobjects and their unit AI scripts.
    void WriteUnitFixtureTables(bool pathRows = false, bool lifeRows = false,
                                bool combatRows = false, bool ghostRows = false,
                                bool economyRows = false, bool transportRows = false,
                                bool airRows = false, bool navalRows = false,
                                bool militaryRows = false) const;
    void WriteUnitAIScripts() const;
    // Replaces dbareaeffect by the area effect tests' rows (AreaEffectRows).
    void WriteAreaEffects() const;
    // Replaces dbambientsounds by the ambient sound tests' rows (AmbientSoundRows).
    void WriteAmbientSounds() const;
    // Replaces dbcivilization and dbpremadecivs by the civilization tables and writes the premade
    // civilization files and the empty user folder (see CivilizationCategories).
    void WriteCivilizationTables() const;
    // Replaces dbsounds by `count` sounds, row n playing "sound<n>.wav".
    void WriteSounds(unsigned long count) const;
};

} // namespace VHDbDataRoot
