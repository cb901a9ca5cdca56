// The game model's seam to the mod system above it: the unit-class factories that mods register by
// category (gUnitCategoryClasses), the numbers that mods give unit types (VHModGetUnitNumber), and
// the epoch layout (the epoch count, the base game's own count and the source of an added epoch).
// The mod system installs its implementation at start-up; the null implementation answers "no mod":
// no factories, no numbers, the base game's 14 epochs and no added epochs.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ESResult.h"
#include "UWideString.h"
#include "VHDTRecords.h"

class FSFile;
class FSFileSpec;
class FSPath;
class VHComplexUnit;
class VHGraphicObject;
class VHUnit;
class VHPlayer;
class VHTechTreeNode;
class VHUnitClass;
class VHUnitClassUpgrade;

// The mod events, numbered in the order of the mod system's event table.
constexpr long kVHModEventUnitPlaced = 0;
constexpr long kVHModEventUnitCompleted = 1;
constexpr long kVHModEventUnitRemoved = 2;
constexpr long kVHModEventUnitKilled = 3;
constexpr long kVHModEventUnitDamaged = 4;
constexpr long kVHModEventUnitConverted = 5;
constexpr long kVHModEventUnitActionChanged = 6;
constexpr long kVHModEventResearchQueued = 7;
constexpr long kVHModEventResearchCancelled = 8;
constexpr long kVHModEventResearchCompleted = 9;
constexpr long kVHModEventEpochAdvanced = 10;
constexpr long kVHModEventShotFired = 11;
constexpr long kVHModEventProjectileHit = 12;
constexpr long kVHModEventCargoLoaded = 13;
constexpr long kVHModEventCargoUnloaded = 14;
constexpr long kVHModEventPlayersCreated = 15;
constexpr long kVHModEventCivilizationApplied = 16;
constexpr long kVHModEventPlayerTick = 17;
constexpr long kVHModEventDamageDealt = 18;
constexpr long kVHModEventConversionChance = 19;
constexpr long kVHModEventTechCost = 20;
constexpr long kVHModEventPayment = 21;
constexpr long kVHModEventUnitOpacity = 22;
constexpr long kVHModEventCommandButtons = 23;
constexpr long kVHModEventCanAfford = 24;
constexpr long kVHModEventCanConvert = 25;
constexpr long kVHModEventUnitActionChanging = 26;
constexpr long kVHModEventEditorGamePageMade = 27;
constexpr long kVHModEventEditorGamePageLoaded = 28;
constexpr long kVHModEventEditorGamePageSaved = 29;
constexpr long kVHModEventEditorGamePageClosed = 30;
constexpr long kVHModEventTriggerFired = 31;
constexpr long kVHModEventCount = 32;

// The own numbers a mod may give a unit type.
constexpr long kVHModGoalQueues = 0;
constexpr long kVHModWorkRadius = 1;
constexpr long kVHModPackedType = 4;
constexpr long kVHModRemainsType = 5;

constexpr long kVHBaseEpochCount = 14;

class VHModHost
{
public:
    virtual ~VHModHost();

    // gUnitCategoryClasses: whether a mod registered a unit-class factory for the category, and
    // the class that factory makes of a record (null allowed), holding one reference for the
    // caller.
    virtual bool HasUnitClassFactory(long category);
    virtual VHUnitClass* CreateUnitClass(long category,
                                         const VHDTRecords::VHUnitClassRecord* record);

    // VHModGetUnitNumber: the number a mod gives the unit type for an own number, fractions kept
    // (a work radius may be one); 0 when none.
    virtual double GetUnitNumber(long unitType, long number);

    // The number of epochs of the game, VHModOwnEpochCount (the base game's count or a layout
    // mod's) and VHModGetEpochSource (the epoch a mod epoch copies, -1 for none).
    virtual long GetEpochCount();
    virtual long GetOwnEpochCount();
    virtual long GetEpochSource(long epoch);

    // Unit events for mod scripts; announced only when a mod handles the event.
    virtual bool HandlesEvent(long event);
    virtual void AnnounceUnitDamaged(VHUnit* unit, VHUnit* attacker, long damage);
    virtual void AnnounceUnitKilled(VHComplexUnit* unit, VHComplexUnit* lastAttacker);
    // VHModAnnounceUnitActionChanging / VHModAnnounceUnitActionChanged with the requested id.
    virtual void AnnounceUnitActionChanging(VHComplexUnit* unit, long action);
    virtual void AnnounceUnitActionChanged(VHComplexUnit* unit, long action);
    // The tech tree's questions. VHModGetFirstEpoch: the stable id the epoch chain starts at.
    virtual long GetFirstEpoch();
    // VHModGetPrerequisites: true with the list the mods declare for a technology, else the list
    // is left alone. VHModGetHasNoEpoch: stores the mods' no-epoch declaration when they have one.
    virtual bool GetPrerequisites(long technology, std::vector<long>& prerequisites);
    virtual void GetHasNoEpoch(long technology, bool& hasNoEpoch);
    // VHModGetDependents: replaces the list with the technologies the mods make depend on `id`.
    virtual void GetDependents(long id, std::vector<long>& dependents);
    // VHModAskTechCost: whether a handler listens, and the cost the handlers answer.
    virtual bool HandlesTechCost();
    virtual long AskTechCost(VHTechTreeNode* node, long resource, long producer, long cost);
    // Research and epoch announcements, and the looks the mods give a player for an epoch.
    virtual bool HandlesResearchCompleted();
    virtual void AnnounceResearchCompleted(VHPlayer* player, long id);
    virtual bool HandlesEpochAdvanced();
    virtual void AnnounceEpochAdvanced(VHPlayer* player, long epoch);
    virtual void ApplyEpochLooks(VHPlayer* player, long epoch);
    // VHModGetEpochName / VHModGetEpochNameID: the mods' name of a stable epoch id (false, -1
    // when none).
    virtual bool GetEpochName(long stableID, std::string& name);
    virtual long GetEpochNameID(long stableID);
    // VHModSavedEpochCount: the epochs a saved game of that minor version counts by number.
    virtual long GetSavedEpochCount(unsigned long minor);
    // VHModManager::Log: one line of the mod log.
    virtual void Log(const char* line);

    // Combat: a shot was fired (the target may be null); the damage a hit deals, which the mod
    // may change (the null host keeps it).
    virtual void AnnounceShotFired(VHComplexUnit* shooter, VHUnit* target);
    virtual long AskDamageDealt(VHComplexUnit* attacker, VHUnit* target, long damage);
    // A unit queued a technology or unit (kVHModEventResearchQueued), or one of its queued entries
    // was cancelled (kVHModEventResearchCancelled).
    virtual void AnnounceResearchQueued(VHComplexUnit* unit, long id);
    virtual void AnnounceResearchCancelled(VHComplexUnit* unit, long id);

    // Conversion by priests: VHModAskCanConvert (the answer replaces the game's result; the mods
    // may change the protected flag), VHModAskConversionChance (the answer replaces the chance of a
    // roll) and VHModAnnounceUnitConverted (the old unit and its converted copy). The null host
    // handles none of them.
    virtual bool HandlesCanConvert();
    virtual bool AskCanConvert(VHComplexUnit* priest, VHComplexUnit* target, bool* protectedFlag,
                               bool result);
    virtual bool HandlesConversionChance();
    virtual double AskConversionChance(VHComplexUnit* priest, VHComplexUnit* target, double chance);
    virtual bool HandlesUnitConverted();
    virtual void AnnounceUnitConverted(VHComplexUnit* oldUnit, VHComplexUnit* newUnit);
    // A player's production questions. AskCanAfford: the answer the mods give to whether the
    // player can afford `count` of the node at a cost factor, for a question kind (0 the full
    // cost, 1 the single-resource cost); `answer` is the player's own, which the null host keeps.
    // AskPayment: whether the payment of the node made for a unit class may go on (the null host
    // lets it).
    virtual bool AskCanAfford(VHPlayer* player, VHTechTreeNode* node, long count, float factor,
                              long kind, bool answer);
    virtual bool AskPayment(VHPlayer* player, VHTechTreeNode* node, long unitClass, float factor);
    // A player's unit events for mod scripts, and the per-unit properties that mods keep
    // (HasUnitProperties: whether they keep any; DropUnitProperties: those of a unit id, dropped at
    // a game time).
    virtual void AnnounceUnitPlaced(VHUnit* unit);
    virtual void AnnounceUnitCompleted(VHComplexUnit* unit);
    virtual void AnnounceUnitRemoved(VHUnit* unit);
    virtual bool HasUnitProperties();
    virtual void DropUnitProperties(long unitID, long time);

    // VHModManager::GetJoinChecksums: true with the running mods' JoinChecksums text, the
    // checksums of the builds they play with; false (the null host) when no mod names any.
    virtual bool GetJoinChecksums(std::string& checksums);
    // VHModSendHostSettings (the host, after a joiner's game options): the running mods' host
    // settings sent to the player's network slot when the player's join carried the mods marker;
    // the number of messages sent (the null host sends none).
    virtual long SendHostSettings(uint8_t slot, const char* playerName);
    // VHModEndHostSettings (a new client, the host's own slot): the host's settings end and each
    // mod's own are in force again (the null host keeps none).
    virtual void EndHostSettings();
    // VHModWriteJoinRequest (a machine joining directly): the mods' marker and checksum appended
    // to its connection request (the null host adds nothing).
    virtual void WriteJoinRequest(std::vector<uint8_t>& request);
    // VHModReadJoinRequest (the host, on a connection request whose version and checksum match):
    // 10002 when the request carries the marker with other mods, else 0 (the null host refuses
    // nobody).
    virtual short ReadJoinRequest(const std::vector<uint8_t>& request, const char* playerName);
    // VHModWriteJoinRefusal (the host refusing a join for its version, 10001, or for its files or
    // mods, 10002): the host's simulation mods appended (the null host adds nothing).
    virtual void WriteJoinRefusal(std::vector<uint8_t>& refusal, short code);
    // VHModReadJoinRefusal and VHModJoinRefusalText (the refused machine): the lines that say how
    // the mods differ, to add to the refusal's text ("" from the null host).
    virtual std::string ReadJoinRefusal(const std::vector<uint8_t>& refusal);
    // VHModAnnounceProjectileHit: a projectile dealt its hit (kVHModEventProjectileHit).
    virtual void AnnounceProjectileHit(VHComplexUnit* projectile);
    // VHModAnnounceCargoLoaded / VHModAnnounceCargoUnloaded: a carrier took a unit aboard or put it
    // down; the host tells the mods that handle the event (the null host has none).
    virtual void AnnounceCargoLoaded(VHComplexUnit* carrier, VHComplexUnit* unit);
    virtual void AnnounceCargoUnloaded(VHComplexUnit* carrier, VHComplexUnit* unit);

    // VHModAddDataDirectories: starts the mod system on its first call and puts the running mods'
    // data folders at the front of the data path (the last one added is searched first). The null
    // host runs no mod and adds nothing.
    virtual void AddDataDirectories(FSPath* path);
    // VHModManager::GetWindowTitle: true with a running mod's window title; false (the null host)
    // when no mod gives one.
    virtual bool GetWindowTitle(std::string& title);
    // VHModAnnounceCivilizationApplied: a player's bought civilization took effect; the host tells
    // the mods that listen for it (the null host has none).
    virtual void AnnounceCivilizationApplied(VHPlayer* player);
    // VHModAnnounceTriggerFired: a scenario trigger (its number in the scenario's list) fired and
    // queued its effects; the host tells the mods that listen for it (the null host has none).
    virtual void AnnounceTriggerFired(long trigger);
    // VHModAddComputerCivilizations: the running mods append the civilization names a computer
    // player of a random map may take in the epoch index (the null host adds none).
    virtual void AddComputerCivilizations(long epoch, std::vector<std::string>& names);
    // A computer player took the civilization of that file name: the mods give the player the
    // premade civilization's tags and announce its civilization applied, as the civilization
    // choice's message does for a human player (the null host has nothing to tell).
    virtual void ComputerCivilizationApplied(VHPlayer* player, const char* file);
    // The civilization manager's questions. Categories that mods add (VHModAddsCivilizationCategories,
    // VHModMakeCivilizationCategories after the game's last row, VHModApplyCivilizationLevel: true
    // when the mods applied the level themselves, VHModGetCivilizationLevelNameID: -1 for none) and
    // premade civilizations that scripts declare (VHModMakeDeclaredCivilizations writes the
    // checksums of the rows read, VHModLoadDeclaredCivilization gives a declared file's name and
    // upgrades). The null host adds no category and declares no civilization.
    virtual bool AddsCivilizationCategories();
    virtual void MakeCivilizationCategories(long lastDatabaseID, long lastIndex);
    virtual bool ApplyCivilizationLevel(unsigned long category, VHUnitClassUpgrade* upgrade,
                                        unsigned long level, long unitClass, float value,
                                        VHPlayer* player);
    virtual long GetCivilizationLevelNameID(unsigned long category, unsigned long level);
    virtual void MakeDeclaredCivilizations(std::vector<VHDTRecords::VHCivilizationEntry>& entries);
    virtual bool LoadDeclaredCivilization(const char* file, UWideString& name,
                                          std::vector<unsigned short>& upgrades);
    // VHModReadCivilizationFile's tags block: the rest of a civilization file read after its
    // numbered upgrades, whose tags become the civilization builder's tags and whose upgrades
    // named by category and level (those of categories that mods add) are appended to `ids` as
    // this game numbers them (the null host reads nothing).
    virtual void ReadCivilizationBlock(FSFile& file, std::vector<unsigned short>& ids);
    // VHModWriteCivilizationFileBlock: the tags block after the numbered upgrades of a civilization
    // file the builder writes, with the builder's tags and the `named` upgrades by category and
    // level; nothing when there are neither (the null host writes nothing). The file's write
    // error, keseOK when all was written.
    virtual ESResult WriteCivilizationBlock(FSFile& file, const std::vector<unsigned short>& named);
    // VHModSplitNamedUpgrades: moves the upgrades a civilization file stores by name (those of
    // categories that mods add, whose numbers may differ between games) from `ids` to `named`, in
    // order (the null host names none).
    virtual void SplitNamedUpgrades(std::vector<unsigned short>& ids,
                                    std::vector<unsigned short>& named);
    // VHModIsFixedCategory: whether a civilization file's numbered upgrade of the category is
    // kept (a category of the game's file, or one a mod placed at the number it asked for; the
    // null host, which adds none, keeps every category).
    virtual bool IsFixedCivilizationCategory(unsigned long category);
    // VHModSetBuilderTags as the civilization builder starts a civilization: the builder's tags
    // become those of the player of that number (the null host keeps none).
    virtual void StartBuilderTags(long player);
    // VHModSaveWarning: the text listing how the running mods differ from those a saved game was
    // made with; empty when they match (the null host, which runs none, finds no difference).
    virtual UWideString GetSaveWarning(FSFileSpec& file);
    // VHModDataFolders: the running mods' data folders in load order, each ending with a
    // separator (the null host runs none).
    virtual std::vector<std::string> GetDataFolders();
    // VHModFindDataFile: true with the full path when a running mod's data folder (the first in
    // order) holds the relative game-form path as a file; false (the null host) otherwise.
    virtual bool FindDataFile(const char* relativePath, std::string& fullPath);
    // VHModFindString: the text id a text key names (ignoring letter case), -1 when none; the
    // null host knows no keys.
    virtual long FindString(const char* key);
    // VHModAnnouncePlayersCreated: the players of a new game were made and placed.
    // VHModAnnouncePlayerTick: one tick of the game begins, before the units move.
    virtual void AnnouncePlayersCreated();
    virtual void AnnouncePlayerTick();
    // VHModAskUnitOpacity (the drawing thread): the opacity the mods draw a unit at; the null host
    // keeps the renderer's own.
    virtual float AskUnitOpacity(const VHUnit* unit, float opacity);
    // VHModAnnounceCommandButtons (the interface thread): the selected unit's buttons were laid
    // out on the main group (passed unread to native handlers).
    virtual void AnnounceCommandButtons(void* mainGroup, const VHUnit* unit);
    // The scenario editor's game page events (kVHModEventEditorGamePageMade to ...Closed): the
    // page, and for the made event its form, its control counter and the place for the next
    // control, all passed unread to native handlers (null where the event has none).
    virtual void AnnounceEditorGamePage(long event, void* page, void* form, uint64_t* counter,
                                        void* place);

    // Saved games (the game's VHModWriteSaveBlock, VHModTakesSaveLayout, VHModHasSavedState,
    // VHModReadSavedState and VHModKeepSavedState forward here): the mods block written after the
    // game data (the null host writes none and answers 0); whether the running mods load a file of
    // that minor version, the file positioned after its game data (the null host takes the game's
    // own versions up to 231 and leaves the text empty); and the mods' state that a load reads
    // from the block and keeps or drops by the load's outcome (the null host keeps none).
    virtual ESResult WriteSaveBlock(FSFile& file);
    virtual bool TakesSaveLayout(unsigned long minor, FSFile& file, UWideString& refusal);
    virtual bool HasSavedState();
    virtual void ReadSavedState(FSFile& file);
    virtual void KeepSavedState(bool loaded);
    // The saved properties (while HasUnitProperties answers true): their part of the out-of-sync
    // checksum and dump, the values forgotten as a new game starts, and after a load the values
    // of units that the world no longer has queued for dropping. The null host has none: 0, no
    // lines.
    virtual uint32_t GetPropertyChecksum();
    virtual void DumpProperties(std::FILE* file);
    virtual void ClearPropertyValues();
    virtual void KeepLoadedUnits();

    // The database events' hooks (an effect is named by its row of the effect table "dbeffects").
    // VHModGetOwnNumber: a mod's own number of a table row by name, the fallback when no mod gives
    // one (the null host's answer). VHModHasUnitReplacements: whether mods replace unit classes
    // (the null host: no). VHModApplyEventAttributeToo: an attribute effect that ran for a player's
    // classes reaches the classes that replace them. VHModApplyLookButton: a button effect that
    // took place reaches the player's looks. VHModConvertEventUnits: the conversion of a player's
    // units of one class to another, done by the mods when they replace units; its result code
    // (the null host converts nothing: 3). VHModGetPlayerLook: the model the mods give a player's
    // class in an epoch (null: none, the effect's own). VHModSetLookScale: the scale of a player's
    // class after its model changed.
    virtual double GetOwnNumber(const char* table, long row, const char* name, double fallback);
    // VHModFirstOwnNumberKey: the smallest key of an own-number kind (a VHModOwnNumber) to which
    // a mod gave a number other than 0, written into `key`; false, `key` unchanged, when none did
    // (the null host's answer). The computer player's first project is kind 7.
    virtual bool FirstOwnNumberKey(long kind, long& key);
    virtual bool HasUnitReplacements();
    virtual void ApplyEventAttributeToo(VHPlayer* player, unsigned long effect, long technology);
    virtual void ApplyLookButton(VHPlayer* player, unsigned long effect, long technology);
    virtual ESResult ConvertEventUnits(VHPlayer* player, long fromType, long toType);
    virtual VHGraphicObject* GetPlayerLook(VHPlayer* player, long unitType, long epoch);
    virtual void SetLookScale(VHPlayer* player, long unitType);
};

// The installed host (the null implementation while none is installed).
VHModHost& VHMod();
// Installs the mod system's host; null goes back to the null implementation. The caller keeps
// ownership.
void VHSetModHost(VHModHost* host);

// The events the installed host may have handlers for, one bit per event: every event for a host
// just installed, none for the null host; the mod system narrows it to the events that have
// handlers (VHSetModHandledEvents). A call site's test is one read of it and, only where its bit is
// set, the host's answer.
extern std::atomic<uint64_t> gVHModHandledEvents;
void VHSetModHandledEvents(uint64_t events);
inline bool VHModHandles(const long event)
{
    return ((gVHModHandledEvents.load(std::memory_order_relaxed) >> event) & 1) != 0 &&
           VHMod().HandlesEvent(event);
}
