// The mod system's side of the game model's mod seam: its first request for the data path runs the
// mods' start sequence (the mod manager, each running mod's texts and scripts) and every request
// puts the running mods' Data folders ahead of the game's; the mod log's lines go to the mods log,
// the window title is the one a running mod states, the running mods' data folders, data files
// and text keys answer the random maps, and the scripts' technologies, own numbers and epochs
// answer the tech tree, the unit classes and the event table. Native modules are not loaded yet,
// and mods replace no unit classes and give no looks yet, so every other question (the event
// table's replacement and look hooks too) keeps the null host's answer.
#pragma once

#include "VHModHost.h"

class VHModsHost : public VHModHost
{
public:
    void Log(const char* line) override;
    // The tech tree's and the unit classes' questions, answered from what the scripts set.
    double GetUnitNumber(long unitType, long number) override;
    // A row's own number that the scripts set, by the table's name and the number's field name;
    // the row is keyed as the own numbers are (an effect by its place in dbeffects, a unit by its
    // type, a technology by its id). The fallback when no script set one.
    double GetOwnNumber(const char* table, long row, const char* name, double fallback) override;
    bool FirstOwnNumberKey(long kind, long& key) override;
    long GetEpochSource(long epoch) override;
    long GetFirstEpoch() override;
    bool GetPrerequisites(long technology, std::vector<long>& prerequisites) override;
    void GetHasNoEpoch(long technology, bool& hasNoEpoch) override;
    void GetDependents(long id, std::vector<long>& dependents) override;
    bool GetEpochName(long stableID, std::string& name) override;
    long GetEpochNameID(long stableID) override;
    void AddDataDirectories(FSPath* path) override;
    bool GetWindowTitle(std::string& title) override;
    std::vector<std::string> GetDataFolders() override;
    bool FindDataFile(const char* relativePath, std::string& fullPath) override;
    long FindString(const char* key) override;
    // The multiplayer exchange (VHModJoin.cpp): the join identities the mods name, and the host's
    // settings sent to a joiner and ended.
    bool GetJoinChecksums(std::string& checksums) override;
    long SendHostSettings(uint8_t slot, const char* playerName) override;
    void EndHostSettings() override;
    void WriteJoinRequest(std::vector<uint8_t>& request) override;
    short ReadJoinRequest(const std::vector<uint8_t>& request, const char* playerName) override;
    void WriteJoinRefusal(std::vector<uint8_t>& refusal, short code) override;
    std::string ReadJoinRefusal(const std::vector<uint8_t>& refusal) override;

    // The mod events (VHModsHostEvents.cpp).
    bool HandlesEvent(long event) override;
    bool HandlesTechCost() override;
    bool HandlesResearchCompleted() override;
    bool HandlesEpochAdvanced() override;
    bool HandlesCanConvert() override;
    bool HandlesConversionChance() override;
    bool HandlesUnitConverted() override;
    void AnnounceUnitDamaged(VHUnit* unit, VHUnit* attacker, long damage) override;
    void AnnounceUnitKilled(VHComplexUnit* unit, VHComplexUnit* lastAttacker) override;
    void AnnounceUnitActionChanging(VHComplexUnit* unit, long action) override;
    void AnnounceUnitActionChanged(VHComplexUnit* unit, long action) override;
    long AskTechCost(VHTechTreeNode* node, long resource, long producer, long cost) override;
    void AnnounceResearchCompleted(VHPlayer* player, long id) override;
    void AnnounceEpochAdvanced(VHPlayer* player, long epoch) override;
    void AnnounceShotFired(VHComplexUnit* shooter, VHUnit* target) override;
    long AskDamageDealt(VHComplexUnit* attacker, VHUnit* target, long damage) override;
    void AnnounceResearchQueued(VHComplexUnit* unit, long id) override;
    void AnnounceResearchCancelled(VHComplexUnit* unit, long id) override;
    bool AskCanConvert(VHComplexUnit* priest, VHComplexUnit* target, bool* protectedFlag,
                       bool result) override;
    double AskConversionChance(VHComplexUnit* priest, VHComplexUnit* target,
                               double chance) override;
    void AnnounceUnitConverted(VHComplexUnit* oldUnit, VHComplexUnit* newUnit) override;
    bool AskCanAfford(VHPlayer* player, VHTechTreeNode* node, long count, float factor, long kind,
                      bool answer) override;
    bool AskPayment(VHPlayer* player, VHTechTreeNode* node, long count, float factor) override;
    void AnnounceUnitPlaced(VHUnit* unit) override;
    void AnnounceUnitCompleted(VHComplexUnit* unit) override;
    void AnnounceUnitRemoved(VHUnit* unit) override;
    void AnnounceProjectileHit(VHComplexUnit* projectile) override;
    void AnnounceCargoLoaded(VHComplexUnit* carrier, VHComplexUnit* unit) override;
    void AnnounceCargoUnloaded(VHComplexUnit* carrier, VHComplexUnit* unit) override;
    void AnnounceCivilizationApplied(VHPlayer* player) override;
    void AnnounceTriggerFired(long trigger) override;
    void AddComputerCivilizations(long epoch, std::vector<std::string>& names) override;
    void ComputerCivilizationApplied(VHPlayer* player, const char* file) override;
    bool AddsCivilizationCategories() override;
    void MakeCivilizationCategories(long lastDatabaseID, long lastIndex) override;
    bool ApplyCivilizationLevel(unsigned long category, VHUnitClassUpgrade* upgrade,
                                unsigned long level, long unitClass, float value,
                                VHPlayer* player) override;
    long GetCivilizationLevelNameID(unsigned long category, unsigned long level) override;
    void MakeDeclaredCivilizations(std::vector<VHDTRecords::VHCivilizationEntry>& entries) override;
    bool LoadDeclaredCivilization(const char* file, UWideString& name,
                                  std::vector<unsigned short>& upgrades) override;
    void ReadCivilizationBlock(FSFile& file, std::vector<unsigned short>& ids) override;
    ESResult WriteCivilizationBlock(FSFile& file,
                                    const std::vector<unsigned short>& named) override;
    void SplitNamedUpgrades(std::vector<unsigned short>& ids,
                            std::vector<unsigned short>& named) override;
    bool IsFixedCivilizationCategory(unsigned long category) override;
    void StartBuilderTags(long player) override;
    void AnnouncePlayersCreated() override;
    void AnnouncePlayerTick() override;
    float AskUnitOpacity(const VHUnit* unit, float opacity) override;
    void AnnounceCommandButtons(void* mainGroup, const VHUnit* unit) override;
    void AnnounceEditorGamePage(long event, void* page, void* form, uint64_t* counter,
                                void* place) override;

    // Saved games, the save layout and the saved properties (VHModsHostSaves.cpp).
    ESResult WriteSaveBlock(FSFile& file) override;
    bool TakesSaveLayout(unsigned long minor, FSFile& file, UWideString& refusal) override;
    bool HasSavedState() override;
    void ReadSavedState(FSFile& file) override;
    void KeepSavedState(bool loaded) override;
    UWideString GetSaveWarning(FSFileSpec& file) override;
    long GetOwnEpochCount() override;
    long GetSavedEpochCount(unsigned long minor) override;
    bool HasUnitProperties() override;
    void DropUnitProperties(long unitID, long time) override;
    uint32_t GetPropertyChecksum() override;
    void DumpProperties(std::FILE* file) override;
    void ClearPropertyValues() override;
    void KeepLoadedUnits() override;
    // Scenario effects follow the players' applied unit replacements.
    bool HasUnitReplacements() override;
    ESResult ConvertEventUnits(VHPlayer* player, long fromType, long toType) override;
    void ApplyEventAttributeToo(VHPlayer* player, unsigned long effect, long technology) override;
    // The looks of the player's traits (VHModLooks).
    void ApplyEpochLooks(VHPlayer* player, long epoch) override;
    void ApplyLookButton(VHPlayer* player, unsigned long effect, long technology) override;
    VHGraphicObject* GetPlayerLook(VHPlayer* player, long unitType, long epoch) override;
    void SetLookScale(VHPlayer* player, long unitType) override;
};

// Installs the mod system's host and the test fixture's view of the mod tables; repeating it
// changes nothing.
void VHInstallMods();
// Goes back to the null host.
void VHRemoveMods();
