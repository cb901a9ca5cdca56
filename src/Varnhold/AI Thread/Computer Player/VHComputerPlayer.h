// The player that the computer controls: a VHPlayer with the tuning values copied from the
// behaviour table, its timers and switches, and the managers that do its work. It changes the
// world only inside the simulation tick, when the driver (VHArtificialIntelligence) gives it its
// turn; every random choice comes from the simulation's generator.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "VHDTRecords.h"
#include "VHPlayer.h"

class VHCPBlockReader;
class VHCPBlockWriter;
class VHCPCivilizationManager;
class VHCPCombatManager;
class VHCPDiplomacyManager;
class VHCPExplorationManager;
class VHCPPlayerInteractionManager;
class VHCPResourceCenter;
class VHAIFOUnitSelectionScreener;
class VHAIFOUnitsToKillScoringBase;

// A behaviour value that the saved block holds as a 32-bit number (`Bits`, signed or not), held
// as those 32 bits and read as a 64-bit integer, so that arithmetic with it is done in 64 bits as
// with the player's other integers; a value set beyond 32 bits keeps its low 32 bits, as saving
// it would.
template <class Bits>
struct VHCPSaved32
{
    Bits mBits = 0;

    constexpr operator int64_t() const { return mBits; }
    constexpr VHCPSaved32& operator=(int64_t value)
    {
        mBits = static_cast<Bits>(value);
        return *this;
    }
};

using VHCPSavedInt = VHCPSaved32<int32_t>;
using VHCPSavedUnsigned = VHCPSaved32<uint32_t>;

// The behaviour values that the computer player's saved block holds in runs of 32-bit numbers
// with nothing between them (fields 12 to 120, 131 to 144, 146 to 160 and 164 to 189 of the
// current layout), kept in the block's order and form: the host is little-endian, as the block
// is, so a run is saved and loaded as its bytes (VHComputerPlayerFields.cpp).
struct VHCPSavedTuning
{
    // Fields 12 to 120 of the block.
    float mUnitCostPercentMedium = 0.0f;
    VHCPSavedInt mCarrierMaxPerGroup;
    float mCarrierPopCapPercent = 0.0f;
    float mCarrierChance = 0.0f;
    VHCPSavedInt mAirExplorers;
    float mComputerAggression = 0.0f;
    VHCPSavedInt mAttackEnemyChance;
    VHCPSavedInt mAttackToClaimResourceChance;
    VHCPSavedInt mAttackForRevengeChance;
    VHCPSavedInt mSpareTuning13B;
    VHCPSavedInt mSpareTuning13A;
    float mAttackFrequencyPerEpoch = 0.0f;
    VHCPSavedInt mAttackFrequencyMax;
    VHCPSavedInt mAttackFrequencyMin;
    VHCPSavedInt mAttackFrequencyMaxMinutes;
    VHCPSavedInt mAttackFrequencyMinMinutes;
    VHCPSavedInt mInitialAttackDelayPerEpoch;
    VHCPSavedInt mInitialAttackDelayMax;
    VHCPSavedInt mInitialAttackDelayMin;
    VHCPSavedInt mInitialAttackDelayMaxMinutes;
    VHCPSavedInt mInitialAttackDelayMinMinutes;
    float mSpecializedUnitPercentage = 0.0f;
    float mTownGuardPercentage = 0.0f;
    VHCPSavedInt mSpareTuning17;
    VHCPSavedInt mSpareTuning16;
    float mCitizenPercentage = 0.0f;
    VHCPSavedInt mDefenseGroupSizeMaxPercent;
    VHCPSavedInt mDefenseGroupSizeMinPercent;
    VHCPSavedInt mEpochFrequencyMaxMinutes;
    VHCPSavedInt mEpochFrequencyMinMinutes;
    float mGuardContinentPercentage = 0.0f;
    float mGuardChokepointAirPercentage = 0.0f;
    float mGuardChokepointPercentage = 0.0f;
    float mGuardHighGroundPercentage = 0.0f;
    float mGuardPercentage79 = 0.0f;
    float mGuardPercentage83 = 0.0f;
    float mGuardPercentage80 = 0.0f;
    float mGuardPercentage74 = 0.0f;
    float mGuardPercentage84 = 0.0f;
    float mGuardPercentage81 = 0.0f;
    float mGuardPercentage75 = 0.0f;
    float mGuardPercentage85 = 0.0f;
    float mGuardPercentage76 = 0.0f;
    float mGuardTownPercentage = 0.0f;
    float mGuardPercentage73 = 0.0f;
    float mGuardWaterwayPercentage = 0.0f;
    VHCPSavedInt mHeroMaxPerGroup;
    float mHeroPopCapPercent = 0.0f;
    float mHeroChance = 0.0f;
    VHCPSavedInt mImprovedUnitTypes;
    VHCPSavedInt mImprovedAttributesPerType;
    VHCPSavedInt mDefenseReplenishDelayMax;
    VHCPSavedInt mDefenseReplenishDelayMin;
    VHCPSavedInt mLandExplorers;
    VHCPSavedInt mDefenseAssignValue;
    VHCPSavedInt mMaxAirports;
    VHCPSavedInt mMaxArcheryRanges;
    VHCPSavedInt mMaxBarracks;
    VHCPSavedInt mMaxDocks;
    VHCPSavedInt mMaxGranaries;
    VHCPSavedInt mMaxHospitals;
    VHCPSavedInt mMaxCyberFactories;
    VHCPSavedInt mMaxCyberLaboratories;
    VHCPSavedInt mMaxNavalYards;
    VHCPSavedInt mMaxUniversities;
    VHCPSavedInt mMaxSiegeFactories;
    VHCPSavedInt mMaxStables;
    VHCPSavedInt mMaxTemples;
    float mDefensiveUnitCap = 0.0f;
    float mMaxAttackResponseRangeSquared = 0.0f;
    float mMilitaryUnitPercentage = 0.0f;
    float mMilitaryAidValue = 0.0f;
    VHCPSavedInt mPriestMaxPerGroup;
    float mPriestPopCapPercent = 0.0f;
    float mPriestChance = 0.0f;
    VHCPSavedInt mProphetMaxPerGroup;
    float mProphetPopCapPercent = 0.0f;
    float mProphetChance = 0.0f;
    VHCPSavedInt mResearchFrequency;
    VHCPSavedInt mDropOffDistance;
    VHCPSavedInt mSeaExplorers;
    VHCPSavedInt mManagersPerUpdate;
    VHCPSavedInt mAttackImminentWindow;
    VHCPSavedInt mEpochAdvanceWindow;
    VHCPSavedInt mThresholdManager3;
    VHCPSavedInt mThresholdManager1;
    VHCPSavedInt mThresholdManager0;
    VHCPSavedInt mThresholdManager7;
    VHCPSavedInt mThresholdManager6;
    VHCPSavedInt mThresholdManager4And9;
    VHCPSavedInt mThresholdManager5;
    VHCPSavedInt mThresholdManager2;
    VHCPSavedInt mThresholdManager8;
    float mManagerUpdateInterval = 0.0f;
    float mIntelligenceFractionA = 0.0f;
    float mIntelligenceFractionB = 0.0f;
    VHCPSavedInt mUnitsPerAirport;
    VHCPSavedInt mUnitsPerArcheryRange;
    VHCPSavedInt mUnitsPerBarracks;
    VHCPSavedInt mUnitsPerDock;
    VHCPSavedInt mUnitsPerGranary;
    VHCPSavedInt mUnitsPerHospital;
    VHCPSavedInt mUnitsPerCyberFactory;
    VHCPSavedInt mUnitsPerCyberLaboratory;
    VHCPSavedInt mUnitsPerNavalYard;
    VHCPSavedInt mUnitsPerUniversity;
    VHCPSavedInt mUnitsPerSiegeFactory;
    VHCPSavedInt mUnitsPerStable;
    VHCPSavedInt mUnitsPerTemple;
    // Fields 131 to 144 of the block.
    VHCPSavedInt mAttackFrequencyModifierEasy;
    VHCPSavedInt mAttackFrequencyModifierHard;
    VHCPSavedInt mAttackDelayModifierEasy;
    VHCPSavedInt mAttackDelayModifierHard;
    VHCPSavedInt mAttackGroupModifierEasy;
    VHCPSavedInt mAttackGroupModifierHard;
    VHCPSavedInt mUnitCostPercentEasy;
    VHCPSavedInt mUnitCostPercentHard;
    VHCPSavedInt mEpochFrequencyModifierEasy;
    VHCPSavedInt mEpochFrequencyModifierHard;
    VHCPSavedInt mPopLimitAdjustmentEasy;
    VHCPSavedInt mPopLimitAdjustmentHard;
    VHCPSavedInt mResearchFrequencyModifierEasy;
    VHCPSavedInt mResearchFrequencyModifierHard;
    // Fields 146 to 160 of the block.
    VHCPSavedInt mUnitsPerTankFactory;
    VHCPSavedInt mMaxTankFactories;
    VHCPSavedInt mMinMilitaryBuildingsEasy;
    VHCPSavedInt mMinMilitaryBuildingsEasyDM;
    VHCPSavedInt mMinMilitaryBuildingsMedium;
    VHCPSavedInt mMinMilitaryBuildingsMediumDM;
    VHCPSavedInt mMinMilitaryBuildingsHard;
    VHCPSavedInt mMinMilitaryBuildingsHardDM;
    float mCounterUnitPercentNonIslands = 0.0f;
    float mCounterUnitPercentIslands = 0.0f;
    float mSpecializedUnitChance = 0.0f;
    VHCPSavedUnsigned mGroupSizeTimer;
    float mGroupSizeFraction = 0.0f;
    float mNavalUnitWeight = 0.0f;
    float mAirUnitWeight = 0.0f;
    // Fields 164 to 189 of the block.
    VHCPSavedInt mDefensiveUnitUpdateEasy;
    VHCPSavedInt mDefensiveUnitUpdateMedium;
    VHCPSavedInt mDefensiveUnitUpdateHard;
    VHCPSavedInt mDefensiveUnitUpdateDMEasy;
    VHCPSavedInt mDefensiveUnitUpdateDMMedium;
    VHCPSavedInt mDefensiveUnitUpdateDMHard;
    VHCPSavedInt mTownGuardUpdateEasy;
    VHCPSavedInt mTownGuardUpdateMedium;
    VHCPSavedInt mTownGuardUpdateHard;
    VHCPSavedInt mTownGuardUpdateDMEasy;
    VHCPSavedInt mTownGuardUpdateDMMedium;
    VHCPSavedInt mTownGuardUpdateDMHard;
    VHCPSavedInt mPopLimitAdjustmentMedium;
    VHCPSavedInt mAttackGroupModifierMedium;
    VHCPSavedInt mTroopsToAssistAlliesEasy;
    VHCPSavedInt mTroopsToAssistAlliesMedium;
    VHCPSavedInt mTroopsToAssistAlliesHard;
    VHCPSavedInt mShipsToMaintainDMEasy;
    VHCPSavedInt mShipsToMaintainDMMedium;
    VHCPSavedInt mShipsToMaintainDMHard;
    VHCPSavedInt mShipsToMaintainEasy;
    VHCPSavedInt mShipsToMaintainMedium;
    VHCPSavedInt mShipsToMaintainHard;
    VHCPSavedInt mMinShipMaintenanceTimer;
    float mSiegeWeaponFraction = 0.0f;
    VHCPSavedInt mBonzaiAttackLevel;
};

class VHComputerPlayer : public VHPlayer
{
public:
    VHComputerPlayer(const UWideString& name, unsigned long number);
    // For a saved game: constructed (with Init) before Load reads the saved state over it.
    VHComputerPlayer();
    ~VHComputerPlayer() override;
    VHComputerPlayer(const VHComputerPlayer&) = delete;
    VHComputerPlayer& operator=(const VHComputerPlayer&) = delete;

    // Fills the members from the behaviour table and the world's game and makes the managers.
    // Overridable (computer player).
    void Init();
    static void InitBody(VHComputerPlayer* player);

    // ---- The turn (VHComputerPlayerUpdate.cpp). Now is the game time in ms.
    virtual void Update(unsigned long now);
    void SetEnableTime(long now);
    void SetNextExpansionTime(unsigned long now);
    void SetNextIslandExpansionTime();
    bool IsAttackDue(unsigned long now) const;
    bool IsIslandExpansionDue() const;
    long GetIslandExpansionTimer() const;
    void SetIslandExpansionTimer(unsigned long minutes);

    // ---- Favourite unit lines, epoch entry and the civilization (VHComputerPlayerFavorites.cpp).
    // Draws the domain's favourite among the lines of the current epoch that the player can
    // field (uniform over lines, then over the line's types) and notes it in the history; with no
    // line the favourite stays.
    void ChooseFavoriteLandType();
    virtual void ChooseFavoriteSeaType();
    void ChooseFavoriteSeaTypeBase();
    void ChooseFavoriteAirType();
    // The unit type ids of the enabled classes the screener accepts, by AI kind (kind 0 is never
    // listed), in class-table order.
    static void GetScreenedTypesByLine(std::map<long, std::vector<long>>& lines,
                                       VHAIFOUnitSelectionScreener& screener);
    // Appends the enabled classes of a category that the player can build now; the list's size.
    long GetBuildableTypes(long category, std::vector<long>& types);
    // The epoch's technologies of kind 7 are researched and the favourites drawn again; outside
    // a load the personnel office retires obsolete units and the combat manager is told.
    virtual void EnterEpoch(long epoch);
    void EnterEpochBase(long epoch);
    // At a random-map start: a historical civilization for the current epoch and the map.
    virtual void ChooseCivilization();
    void ChooseCivilizationBase();
    // The names ChooseCivilization draws from for a current epoch index, in table order.
    static void GetCivilizationCandidates(long epoch, bool waterless,
                                          std::vector<std::string>& names);
    // A favourite whose class the table lacks (a changed database) is drawn again.
    void RepairFavoriteTypes();

    // ---- The own fields of the saved block in every layout (VHComputerPlayerFields.cpp).
    // Writes the own fields in the layout of the version pair (by default the current one), the
    // two due times as differences from now.
    ESResult SaveOwnFields(FSFile& file, int64_t now, unsigned long major = 0,
                           unsigned long minor = 231) const;
    // Reads the own fields in the layout of the version pair (the current one for a major
    // other than 0). A block cut short fails with the read's code and changes nothing.
    ESResult LoadOwnFields(unsigned long major, unsigned long minor, FSFile& file);
    // Once the game is loaded: the due times become game times again (an overdue one is due
    // now), the attack bounds are ordered, an older layout's squared drop-off distance gets its
    // root and its one expansion timer stands for all three, and a favourite the class table
    // lacks is drawn again. The resource centres come back whole from the civilization
    // manager's section, so the groups are not rebuilt.
    void RepairOwnFields(unsigned long major, unsigned long minor, int64_t now);
    // The own fields through the buffer of the whole saved block (VHCPBlockIO.h), in a layout;
    // the first pass of a read only checks the bytes.
    void SaveOwnFields(VHCPBlockWriter& out, int64_t now, unsigned long layout) const;
    void ReadOwnFields(unsigned long layout, VHCPBlockReader& in, bool apply);
    // The visit of a layout's fields; the layout is a number or, for the current one, a
    // constant of its type, so that its visit is compiled with every layout test decided.
    template <class Player, class Visitor, class Layout>
    static void VisitOwnFields(Player& player, Layout layout, Visitor& visitor);
    template <class Player, class Visitor>
    static void VisitOwnFieldsOf(Player& player, unsigned long layout, Visitor& visitor);

    // ---- Resource centres and units to kill (VHComputerPlayerResourceCenters.cpp).
    // Builds the centres from nothing: nature's objects grouped within the drop-off distance of
    // a point, sorted from home, the capitol's centre first, those near home active.
    virtual void Regroup();
    void RegroupBase();
    // Groups the objects that no centre holds yet.
    virtual void UpdateGroups();
    // Activates the first inactive centre that no other player's capitol claims.
    virtual void FlagGroup();
    virtual void RefreshResourceCenters();
    virtual void GetObjectsToGroup(std::vector<VHUnit*>& objects, long& count);
    void GetObjectsToGroupBase(std::vector<VHUnit*>& objects, long& count);
    // The region id most of the tiles round a unit carry (the lowest on a tie), 0 when none.
    long GetObjectRegion(VHComplexUnit* unit) const;
    long GetObjectRegionAt(const VHUnit* unit) const;
    VHCPResourceCenter* GetResourceCenter(unsigned long index) const;
    VHCPResourceCenter* GetResourceCenterOf(const VHUnit* unit) const;
    // Chooses units to delete, highest score first, until the population to free is reached;
    // with `now` they die at once, else at the end of the next turn. The number chosen.
    long ChooseUnitsToKill(VHAIFOUnitsToKillScoringBase& scoring, bool now);
    // The build manager's home tile, and whether it is known.
    U2DPoint<long> GetHomeTile() const;
    bool HasHome() const;

    // The player's units tell the civilization manager's demand counts and builders.
    void AddUnit(RTSUnit* unit, bool loading) override;
    void UnitRemoved(RTSUnit* unit) override;

    // ---- Reactions to unit and epoch events (VHComputerPlayerReactions.cpp).
    void UnitPlaced(VHComplexUnit* unit) override;
    void UnitCompleted(VHComplexUnit* unit) override;
    void UnitTaken(RTSUnit* unit, bool taken) override;
    void UnitsSwapped(const std::vector<VHPUnitSwap>& swaps) override;
    // A stranded unit dies at the end of the next turn; a stranded citizen is noted as a threat.
    void UnitStranded(VHComplexUnit* unit) override;
    void UnitGoalDone(VHComplexUnit* unit) override;
    void DamageTaken(long attackerPlayer, long damage, VHUnit* unit) override;
    // An ally's flare, answered unless the player only watches.
    void FlareReceived(VHPlayer* sender, const U2DPoint<long>& tile) override;
    void WonderStarted(VHComplexUnit* unit) override;
    void EpochReached(long epoch) override;
    // Lets the unit go: the combat manager no longer counts it until its goals are done.
    void DetachUnitFromAI(VHComplexUnit* unit);
    // A helicopter transport (17) to its nearest airport, a naval one (18) to its nearest dock,
    // a category-33 transport to its nearest transport base, by a location goal at the base's
    // berth; the unit is let go meanwhile. False when it has no base or no berth was found.
    bool SendToNearestBase(VHComplexUnit* unit);
    // Heroes standing and requested, as the unit manager counts them.
    long GetHeroCount(bool living, bool inProduction) const override;

    // ---- Manager enabling (VHComputerPlayerEnable.cpp).
    void EnableManagers(unsigned long now);
    // The game's starting-resources level is 5, at which every job is enabled.
    bool Fn2EC67() const;

    // ---- Difficulty, attack timing, costs and population (VHComputerPlayerDifficulty.cpp and
    // VHComputerPlayerPopulation.cpp).
    double GetAttackDelayModifier() const;
    double GetAttackFrequencyModifier() const;
    double GetAttackGroupModifier() const;
    double GetResearchFrequencyModifier() const;
    double GetEpochFrequencyModifier() const;
    double GetUnitCostModifier() const;
    double GetPopLimitAdjustment() const;
    double GetDMAttackFrequencyModifier() const;
    double GetDMInitialAttackModifier() const;
    bool IsDeathmatch() const;
    void SetNextAttackTime(unsigned long now);
    long ScaleCost(long cost) const override;
    bool CanAfford(VHTechTreeNode* node, long producer, long count) override;
    void Pay(VHTechTreeNode* node, long producer, float factor) override;
    void PayImprovement(VHUnitClass* unitClass, long type) override;
    bool CanProduce(long technology, long producer, long count, bool checkCost, long heroKind,
                    UWideString* reason) override;
    long GetPopulationLimit(long unused) const override;
    void WorkOutPopulation();
    long GetExtraPopulation(long unitType) const override;
    void CatchUpEpoch(VHPlayer* other);

    // ---- Switches and resources (VHComputerPlayer.cpp).
    void Clear() override;
    void SetCombatState(unsigned long state) override;
    void SetActive(bool active);
    void SetCitizenPercentage(float fraction);
    void SetDMAttackFrequencyModifier(float value);
    void SetDMInitialAttackModifier(float value);
    void AddResource(long index, long amount) override;
    void TakeResource(long index, long amount) override;
    // A unit to kill at the end of the next turn; the list holds a counted reference.
    void AddUnitToKill(VHComplexUnit* unit);

    // ---- The saved block (VHComputerPlayerSave.cpp). A block holds the player's record, a mark,
    // the combat manager's block, the civilization manager's section, from minor 32 on the
    // exploration manager's block, and the own fields of the layout; behind the players the
    // running state that this program keeps besides (the driver's rotation, the build manager's
    // site tiles and counters, timers the block does not hold), which makes a loaded game go on
    // exactly as the saved one. A block without the mark is the older interim block (its own
    // fields behind the players), which loads as before.
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const override;
    ESResult SaveBase(unsigned long major, unsigned long minor, FSFile& file) const;
    ESResult SaveTrailingBlock(unsigned long major, unsigned long minor,
                               FSFile& file) const override;
    ESResult LoadTrailingBlock(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult LoadBase(unsigned long major, unsigned long minor, FSFile& file);
    // Once every player and unit is loaded: the managers and resource centres take their units
    // back from the saved ids, the due times become game times, and values an old layout or a
    // changed database leave unusable are repaired; then the running state kept behind the
    // players goes over it.
    ESResult RepairPointers(unsigned long major, unsigned long minor) override;
    ESResult RepairPointersBase(unsigned long major, unsigned long minor);
    // The block after the player's record and the mark, in the layout of the version pair: what
    // the layout tool and the saved-block tests read and write.
    ESResult SaveState(unsigned long major, unsigned long minor, FSFile& file) const;
    // `form`: what the block holds, by the mark before it: the members' record and at the end
    // the gatherer lists' block and the defence commander's clocks behind them (the current
    // mark, kMembersRecord), the same with the members' earlier record (kTailWithDefense), the
    // gatherer lists alone (kTailGatherers) or neither (the first mark, kTailNone).
    ESResult LoadState(unsigned long major, unsigned long minor, FSFile& file,
                       int form = kMembersRecord);
    void SaveState(unsigned long major, unsigned long minor, VHCPBlockWriter& out) const;
    void ReadState(unsigned long major, unsigned long minor, VHCPBlockReader& in, bool apply,
                   int form = kMembersRecord);
    ESResult RepairState(unsigned long major, unsigned long minor);
    // The running state behind the players, and the interim block before the mark came: the
    // switches, timers, the driver's rotation and the managers' counters. The first four bytes
    // of a block being read may already be taken.
    ESResult SaveRunningState(FSFile& file) const;
    ESResult LoadRunningState(FSFile& file, const uint8_t* firstBytes, size_t firstCount);
    // The mark behind the player's record: "CPSE" in the file's bytes. Blocks of earlier builds
    // carry "CPSD" and hold the subgroup members' earlier record, "CPSC" and end without the
    // defence commander's clocks, or "CPSB" and end without the gatherer lists too.
    static constexpr uint32_t kStateMark = 0x45535043u;
    static constexpr uint32_t kDefenseStateMark = 0x44535043u;
    static constexpr uint32_t kGatherersStateMark = 0x43535043u;
    static constexpr uint32_t kFirstStateMark = 0x42535043u;
    static constexpr int kTailNone = 0;
    static constexpr int kTailGatherers = 1;
    static constexpr int kTailWithDefense = 2;
    // The current form: the defence commander's clocks at the end and the members' record.
    static constexpr int kMembersRecord = 3;

    // The behaviour rows of this player: the game's table (a scenario may later give a player
    // rows of its own).
    const VHDTRecords::VHCPBehavior* GetBehaviors() const;
    // The game time of the turn the driver gives (the simulation's clock).
    static unsigned long GetNow();

    VHCPCivilizationManager* GetCivilizationManager() const { return mCivilizationManager; }
    VHCPCombatManager* GetCombatManager() const { return mCombatManager; }
    VHCPExplorationManager* GetExplorationManager() const { return mExplorationManager; }
    VHCPDiplomacyManager* GetDiplomacyManager() const { return mDiplomacyManager; }
    VHCPPlayerInteractionManager* GetPlayerInteractionManager() const
    {
        return mPlayerInteractionManager;
    }

    // ---- Members, in declaration order.
    std::vector<VHCPResourceCenter*> mResourceCenters; // owned
    std::vector<std::pair<uint64_t, int64_t>> mFavoriteTypeHistory;
    std::vector<VHComplexUnit*> mUnitsToKill; // counted
    VHCPCombatManager* mCombatManager = nullptr;
    VHCPCivilizationManager* mCivilizationManager = nullptr;
    VHCPDiplomacyManager* mDiplomacyManager = nullptr;
    VHCPExplorationManager* mExplorationManager = nullptr;
    VHCPPlayerInteractionManager* mPlayerInteractionManager = nullptr;
    int64_t mSpareValue = 0;
    int64_t mDifficulty = 0;
    int64_t mFavoriteLandType = 20;
    int64_t mFavoriteSeaType = 242;
    int64_t mFavoriteAirType = 72;
    int64_t mFavoriteSpaceType = 730;

    // Tuning values (behaviour rows in brackets); those the saved block holds in runs are in
    // mTuning.
    VHCPSavedTuning mTuning;
    int64_t mBuildingsPerTower = 0;    // 95
    int64_t mTowerValue2 = 0;
    float mTowerSpacingPercent = 0.0f;
    int64_t mExpansionTimerEasy = 0; // 97 (s)
    int64_t mExpansionTimerMedium = 0;
    int64_t mExpansionTimerHard = 0;
    int64_t mTownCenterUpgradeTimer = 0; // 99
    int64_t mCapitolUpgradeTimer = 0;    // 100
    int64_t mExtraResources = 0;         // 101
    int64_t mCatchUpEpochMinMinutes = 0; // 102
    int64_t mCatchUpEpochMaxMinutes = 0;
    float mCatchUpEpochModifierEasy = 0.0f; // 107
    float mCatchUpEpochModifierHard = 0.0f;
    float mEpochModifierDeathmatch = 0.0f;
    int64_t mUnitsPerAntiAirBuilding = 0; // 109
    int64_t mMaxAntiAirBuildings = 0;
    int64_t mMaxFlameThrowers = 0;           // 113
    int64_t mSpareTuning117A = 0; // 117
    int64_t mSpareTuning117F = 0;
    int64_t mIslandExpansionTimerEasy = 0; // 121 (minutes)
    int64_t mIslandExpansionTimerMedium = 0;
    int64_t mIslandExpansionTimerHard = 0;
    float mDMAttackFrequencyModifierEasy = 0.0f; // 122
    float mDMAttackFrequencyModifierMedium = 0.0f;
    float mDMAttackFrequencyModifierHard = 0.0f;
    float mDMInitialAttackModifierEasy = 0.0f; // 123
    float mDMInitialAttackModifierMedium = 0.0f;
    float mDMInitialAttackModifierHard = 0.0f;

    int64_t mChatSeed = 0;
    int64_t mPopulationLimit = 0;
    // The own fields were read from a saved game and await their repair.
    bool mOwnFieldsLoaded = false;
    // The block was read with the mark, and the running state kept behind the players, which
    // RepairPointers applies last.
    bool mStateLoaded = false;
    std::vector<unsigned char> mRunningState;
    int64_t mNextAttackTime = 0;
    int64_t mNextManagerUpdateTime = 0;
    int64_t mLastDamageTime = 0;
    int64_t mNextPopulationUpdateTime = 0;
    int64_t mNextExpansionTime = 0;
    int64_t mNextIslandExpansionTime = 0;
    // The switches that the saved block holds one byte each next to each other (fields 4 to 7
    // and 121 to 129), declared in the block's order, so that each run is saved and loaded as
    // its bytes (VHComputerPlayerFields.cpp).
    bool mManagerTimeSet = false;
    bool mBuildingAttacked = false;
    bool mCitizenAttacked = false;
    bool mInitialized = false;
    bool mActive = true;
    bool mIslandResourceRich = false;
    bool mCanBuildRepair = true;
    bool mCheat = true;
    bool mCanDefend = true;
    bool mSpareToggle = true;
    bool mCanExplore = true;
    bool mCanGather = true;
    bool mCitizenPercentageSet = true;
    bool mCanAttack = true;
    bool mIgnore = false;
    bool mReplaceOnLoad = false;
    bool mRegroupRequested = false;
    bool mAttackTimeRescheduled = false;

private:
    void CopyTuningValues(const VHDTRecords::VHCPBehavior* rows);
    void MakeManagers();
    void DeleteManagers();
    void FirstTurn(unsigned long now);
    void RegularWork(unsigned long now);
    void KillQueuedUnits();
    // The manager interval from now, rounded as the turn's computed times are.
    int64_t ManagerTimeFrom(unsigned long now) const;
    int64_t ExpansionTimer() const;
    // The current epoch index of the tree; one outside the tree's epochs counts as 0.
    long FavoriteEpoch() const;
    void ChooseFavorite(int64_t& favorite, bool land, bool sea, bool air);
    // The repairs of the own fields: the drop-off distance's root for the layouts that hold its
    // square, and those that always run.
    void TakeDropOffRoot(unsigned long layout);
    void RepairOwnFieldsAlways(unsigned long layout);
};
