// One player of a game, human or computer, on the engine player: its resources, population,
// diplomatic stances and alliances, shared sight, its own copy of the tech tree, its statistics and
// alert events, its unit-class upgrades by unit type, the game result and the per-tick update.
// Slot 0 of the world is the world's own player, slots 1 to 16 the game's players. The player has
// no lock of its own: it changes on the simulation thread and on the user-interface thread, both
// holding the world's write lock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "RTSPlayer.h"
#include "U2DPoint.h"
#include "UString.h"
#include "VHCivilization.h"
#include "VHPPlayerEvent.h"
#include "VHPlayerStatistics.h"
#include "VHSimulationHost.h"

class ESChecksum;
class NEMessage;
class VHAIArea;
class VHActiveGroup;
class VHHerd;
class VHSavedGroup;
class VHSelectedGroup;
class VHTown;
class RTSTile;
class RTSUnit;
class FSFileSpec;
class VHComplexUnit;
class VHHerd;
class VHHumanPlayer;
class VHPPatrolGroup;
class VHAirTrafficControl;
class VHMap;
class VHTechTree;
class VHTechTreeNode;
class VHTile;
class VHUnit;
class VHUnitClass;
class VHUnitClassUpgrade;
class VHButtonObject;
class VHGraphicObject;
class VHSoundObject;

constexpr long kVHPlayerNumbers = 17;
constexpr long kVHResourceCount = 7;
constexpr long kVHStanceAllied = 0;

class VHPlayer : public RTSPlayer
{
public:
    VHPlayer();
    VHPlayer(const UWideString& name, unsigned long number);
    ~VHPlayer() override;
    // The destructor's own body, which it reaches through its overridable slot.
    void DestroyBase();

    // Engine player hooks.
    void RecountPopulation() override;
    void GetChecksum(ESChecksum& checksum) const override;
    bool IsActive() const override;
    void Clear() override;
    void UnitRemoved(RTSUnit* unit) override;
    ESResult LoadUnit(unsigned long major, unsigned long minor, FSFile& file) override;
    void RemovalsDone() override;
    // The base adds the pending units; then the groups made since the last call (by commands and
    // splits) join the active groups, in the order they were made.
    void AddPendingUnits(bool loading, bool release) override;
    void RemovingUnit(RTSUnit* unit) override;
    // A unit joins the player: its population cost, the base's list and sight, the placement
    // hook, a vital unit (buildings count once completed) and the units the production display
    // watches.
    void AddUnit(RTSUnit* unit, bool loading) override;
    ESResult SaveUnit(RTSUnit* unit, unsigned long major, unsigned long minor,
                      FSFile& file) const override;

    // Back to the start of a game.
    virtual void Reset();
    // After a saved game's records are read: every unit turns its saved fractions into values.
    virtual void FinishUnitsLoad(long major, long minor);

    virtual bool IsHuman() const { return false; }
    virtual void AddResource(long index, long amount);
    virtual void TakeResource(long index, long amount);
    void SetAllResources(long amount);
    virtual long GetPopulationLimit(long unused) const;
    long GetTotalPopulation(bool withKilled, bool withFortresses) const;
    virtual long GetExtraPopulation(long unused) const { return (void)unused, 1; }
    virtual long ScaleCost(long cost) const { return cost; }
    virtual void DamageTaken(long attackerPlayer, long damage, VHUnit* unit);
    void NoticeForeignUnit(VHUnit* unit);
    virtual void SetCombatState(unsigned long state) { mCombatState = static_cast<long>(state); }
    // A human player that reaches a valid epoch in a game of more than one player lets every
    // computer player catch up.
    virtual void EpochReached(long id);
    // The tree becomes a copy of the game's tree for this player; the tech population bonus goes
    // back to 0 and the tribute rate to 0.4.
    void ResetTechTree();
    // For the scenario editor: the tree is reset and read back from its own saved state, keeping
    // its epoch range (obsolete marks too unless keepObsolete).
    void ReloadTechTree(bool keepObsolete);
    // Every upgrade re-copies its class and applies its levels again; the units of a class follow
    // a changed maximum of hit points or flight time and a changed area effect; then the
    // civilization's purchased upgrades are applied again.
    void RefreshUpgrades();
    virtual void EpochMediaLoaded(long id) { (void)id; }
    virtual void EpochMediaUnloaded(long id) { (void)id; }
    virtual void UpdatePlayer();
    void SetGameResult(long result);

    // Diplomacy and sight.
    virtual bool IsAlliedWith(const VHPlayer* other) const;
    virtual bool IsEnemyOf(const VHPlayer* other) const;
    long GetTeamIndex() const;
    void SetDiplomaticStance(VHPlayer* other, long stance, VHMap* map);
    void RemoveAlly(VHPlayer* other);
    void SetSharedLOS(bool shared, VHMap* map);
    void AddSightSharer(VHPlayer* player);
    void RemoveSightSharer(VHPlayer* player);
    void AddOwnSight(VHTile* tile, long x, long y);
    void AddSharedSight(VHTile* tile, long x, long y);
    void RemoveOwnSight(RTSTile* tile);
    void RemoveSharedSight(RTSTile* tile);
    virtual void AddOwnSightAt(const U2DPoint<long>& tile);
    virtual void RemoveOwnSightAt(const U2DPoint<long>& tile);
    virtual void AddSharedSightAt(const U2DPoint<long>& tile);
    virtual void RemoveSharedSightAt(const U2DPoint<long>& tile);
    // Every unit (or every land building) of the player withdraws its sight, or starts it again.
    void WithdrawUnitSight(bool landBuildingsOnly = false);
    void RestoreUnitSight(bool landBuildingsOnly = false);
    // How many wonder powers of a kind (1 to 6) the player holds.
    long CountWonderPowers(int64_t kind) const;

    void SetEpoch(long epoch);
    void IncrementEpic();
    // The civilization points the player may spend: its civilization's points and their maximum.
    void SetCivilizationPoints(long points) { mCivilization.SetPointsAndMax(points); }
    VHTechTree* GetTechTree() const { return mTechTree; }
    const UWideString& GetName() const { return mName; }
    virtual void SetName(const UWideString& name) { mName = name; }

    // What the units ask of their owner.
    virtual VHUnitClassUpgrade* GetUnitClassUpgrade(long unitType) const;
    virtual RTSUnit* GetFirstUnit() const { return mFirstUnit; }
    virtual void UnitTaken(RTSUnit* unit, bool taken);
    // A unit leaving the map is recorded (where, when), and its record goes when it comes back.
    virtual void AddOffMapUnit(RTSUnit* unit);
    virtual void RemoveOffMapUnit(RTSUnit* unit);
    virtual void ResetStatistic(long statistic, long amount);
    virtual void LowerStatistic(long statistic, long amount);
    virtual void AddPlayerEvent(const U2DPoint<long>& tile, const U2DPoint<long>& origin,
                                long kind);
    virtual void SetUnitClassMedia(long unitType, long flags);
    virtual void UnloadUnitClassMedia(long unitType);
    virtual void LoadUnitClassButtons(long unitType);
    virtual void UnloadUnitClassButtons(long unitType);
    virtual bool SelectedGroupContains(const VHComplexUnit* unit) const;
    // The unit leaves the panel, or else both selections.
    virtual void DeselectUnit(VHUnit* unit);
    virtual void DropSelectedUnit(VHUnit* unit) { (void)unit; }
    // Told when a unit turned idle after its goal: the unit is no longer detached from its
    // controller, which hears of it when the unit's orders are used up.
    virtual void UnitGoalDone(VHComplexUnit* unit);
    // Told when the path service found that the unit keeps asking for a path to the same place
    // without getting there (the computer player reacts to it).
    virtual void UnitStranded(VHComplexUnit* unit) { (void)unit; }
    // The terrain's fog is drawn again from the player's sight counts.
    virtual void RefreshTerrainVisibility();
    virtual bool ForbidsDeleting(long unitType) const { return (void)unitType, false; }
    // The player holds a reference to each of its patrol groups (released with the player).
    virtual void AddPatrolGroup(VHPPatrolGroup* group);
    // The map analysis follows the player's blocking units: a unit placed or completed during a
    // game (walls and gates queue their sectors for repair).
    virtual void UnitPlaced(VHComplexUnit* unit);
    virtual void UnitCompleted(VHComplexUnit* unit);

    // Preload checks of a unit type's class media and buttons for a new unit: they load nothing,
    // and add a line to mMediaWarnings when the player's upgrade has no user.
    virtual void CheckButtonsPreloaded(long unitType);
    virtual void LoadUnitClassMedia(long unitType);
    // Whether the player may produce a technology (by its tech-tree id) from a producer unit
    // type, a count of it, with or without the cost check, for a hero kind (0 no hero test, 1
    // heroes in production, 2 living heroes, 3 both), with the text of the first refusal that has
    // one.
    virtual bool CanProduce(long technology, long producer, long count, bool checkCost,
                            long heroKind, UWideString* reason);
    // Its own body, which the member reaches through its overridable slot.
    bool CanProduceBase(long technology, long producer, long count, bool checkCost, long heroKind,
                        UWideString* reason);

    VHPlayerStatistics mStatistics;
    std::vector<VHPlayer*> mSightSharers;
    std::vector<VHUnitClassUpgrade*> mUpgrades;
    std::vector<VHPlayer*> mAllies;
    std::vector<int64_t> mWonderPowers;
    VHPPlayerEventList mEvents;
    VHTechTree* mTechTree = nullptr;
    int64_t mSendChatMessageType = 1;
    int64_t mDiplomaticStance[kVHPlayerNumbers] = {};
    std::vector<VHPPatrolGroup*> mPatrolGroups;
    int64_t mCombatState = 0;
    int64_t mHackUnitClass = 0;
    int64_t mGameResult = 0;
    float mConversionFactor = 1.0f;
    float mTributeRate = 0.4f;
    // What the researched technologies' events give the player besides its classes: a count that
    // event attribute 23 adds to and a flag that attribute 39 sets. They follow the tech tree
    // (reset with it; a loaded game's technologies run their events again) and are not saved.
    int64_t mEventCount = 0;
    bool mEventFlag = false;
    float mElevationBonus = 0.0f;
    float mWonderHealTimer = 0.0f;
    int64_t mReserved[10] = {};
    int64_t mStartingCitizens = 0;
    int64_t mDamageFrom[kVHPlayerNumbers] = {};
    int64_t mTributes[2][5] = {};
    int64_t mMaxHeroes = 1;
    int64_t mMaxGatherersPerResource = 0;
    int64_t mResources[kVHResourceCount] = {};
    int64_t mPopulationBonusFromUnits = 0;
    int64_t mPopulation = 0;
    int64_t mVitalUnitCount = 0;
    int64_t mPopulationLimitBonus = 0;
    int64_t mTechPopulationBonus = 0;
    int64_t mHeroCount = 0;
    bool mSeesPlayer[kVHPlayerNumbers] = {};
    bool mSharedLOS = true;
    bool mWonderHealing = false;
    bool mJITManufacturing = false;
    bool mShiftMode = false; // orders are queued behind the current ones
    // The load's repair of the player's towns (VHPlayerPersistence.cpp): while the loaded
    // buildings join their towns a joining building leaves the town's patrol route alone, which
    // follows the whole outline once every building is in (mTownRoutesHeld); while the towns are
    // refreshed, their units not yet in their tiles' lists, a town without a route takes that of
    // the player's markers on its vertices (mTakingLoadedTownRoutes).
    bool mTownRoutesHeld = false;
    bool mTakingLoadedTownRoutes = false;
    // The world's marks of the player's slot: it left or lost the game, it dropped out of a
    // network game, its network slot (255: none) and the game time at which it left.
    bool mOutOfGame = false;
    bool mDisconnected = false;
    uint8_t mNetworkSlot = 255;
    int64_t mLeftTime = 0;
    // The unit types that wonder healing heals (empty: none).
    std::vector<long> mWonderHealTypes;
    // Set when the game is created: the citizen bonus chosen in the staging screen, the second
    // observer mark (observers watch and do not play) and whether one of the player's allies is
    // human.
    int64_t mCitizenBonus = 0;
    bool mObserver = false;
    bool mHasHumanAlly = false;

    // The player's wonders: the game time (ms) at which each was completed, in the order gained.
    unsigned long GetNumWonderUnits() const
    {
        return static_cast<unsigned long>(mWonderTimes.size());
    }
    // The time stamp of wonder k; 0 outside the list.
    int64_t GetWonderTime(long k) const;
    std::vector<int64_t> mWonderTimes;
    // The five end-of-game resource values: resource r (1 to 5) at position r - 1.
    int64_t mResourceStock[5] = {};
    // Set by the instant-build cheat code: the buildings' production finishes in the next tick.
    bool mInstantBuild = false;
    // The player's civilization, and whether it bought its civilization points already (a game
    // whose options sell them lets a player buy once).
    VHCivilization mCivilization;
    bool mCivilizationBought = false;

    // Selection, saved, active and patrol groups, towns and herds. mSelectedGroup is the selection
    // that the selection operations change and the turn's game messages keep alike on every
    // machine (the simulated selection); mSyncedSelection is this machine's copy, the one the
    // screen shows, which a selection message also changes at once on its sender's machine. The
    // viewed units are the units shown in the selection panel when they are not in the group
    // (foreign, off the map, dead holding resources); each is counted.
    // Empties the simulated selection and forgets the selected viewed unit.
    virtual void UnselectAllUnits();
    // The local selection becomes a copy of the simulated one, with its selected viewed unit.
    virtual void CopySelectionToLocal();
    // Runs a selection message at once on the local selection: the local selection and viewed
    // unit take the simulated ones' places while the message executes, with the world's
    // selection-message flag set. (Defined with the selection messages.)
    void ExecuteSelectionMessage(NEMessage* message);
    // The same for any piece of work that changes the selection.
    void RunOnLocalSelection(const std::function<void()>& run);
    // The player whose local selection a message is changing at once on this thread, or null.
    static VHPlayer* GetLocalSelectionPlayer();

    virtual void SelectUnit(unsigned long id, bool strict, bool clearFirst);
    bool TrySelectUnit(VHUnit* unit, bool strict);
    void AddUnitToSelectedGroup(unsigned long id, bool strict);
    // Lists of ids take only this player's completed, selectable units (never type 223 or 366).
    void SelectUnits(const std::vector<long>& ids);
    void AddUnitsToSelectedGroup(const std::vector<long>& ids);
    void AddAndRemoveUnitsFromSelectedGroup(const std::vector<long>& ids);
    void RemoveUnitFromSelectedGroup(long id);
    void UpdateSelection(VHUnit* unit, bool clear);
    void SetSelectedViewedUnit(VHUnit* unit);
    // Saved group index 0 to 19 is emptied and its button (index + 1) refreshed.
    void ClearSavedGroup(long index);
    VHSavedGroup* GetSavedGroup(long index) const;
    VHActiveGroup* GetActiveGroupOf(VHComplexUnit* unit) const;
    // Whether a unit may be taken into the selection by a list of ids.
    bool MayListSelect(VHUnit* unit) const;

    void RemovePatrolGroup(VHPPatrolGroup* group);
    void AddUnitToRepatrol(VHComplexUnit* unit);
    void ClearUnitsToRepatrol();

    bool AddUnitToTown(VHComplexUnit* unit);
    void RemoveUnitFromTown(VHComplexUnit* unit);
    VHTown* GetTownByID(long id) const;
    VHTown* GetTownOf(VHUnit* unit) const;
    VHTown* GetNearestTown(const U2DPoint<long>& point, U2DPoint<long>& closest) const;
    VHTown* GetNearestArea(const U2DPoint<long>& point, bool sameContinent) const;
    VHTown* GetLargestTown(bool* found) const;
    virtual void ClearTowns();
    void RemoveTownID(long id);
    void AssignTowns();
    void RegisterTowns();
    void RestartTowns();
    virtual void RefreshTownGroups();

    bool AddUnitToHerd(VHComplexUnit* unit);
    void RemoveUnitFromHerd(VHComplexUnit* unit);
    virtual void DeleteHerds();
    void AssignHerds();
    void RegisterHerds();
    void GetHerdsOfType(std::vector<VHHerd*>& out, long animal) const;
    void KillHerdUnits(VHHerd* herd, bool effects);
    // The player's update of its groups: the selections, saved and active groups validated, the
    // herds whose time has come updated and those that left the map removed.
    void UpdateGroupsAndHerds();

    VHSelectedGroup* mSelectedGroup = nullptr;
    VHSelectedGroup* mSyncedSelection = nullptr;
    VHUnit* mSelectedViewedUnit = nullptr; // counted
    VHUnit* mSyncedViewedUnit = nullptr;   // counted
    static constexpr long kSavedGroups = 20;
    VHSavedGroup* mSavedGroups[kSavedGroups] = {};
    std::vector<VHActiveGroup*> mActiveGroups;        // counted
    std::vector<VHActiveGroup*> mPendingActiveGroups; // counted
    // Groups that finished (VHActiveGroup::Finish), dropped after the next removal pass.
    std::vector<VHActiveGroup*> mFinishedGroups;  // counted
    std::vector<VHComplexUnit*> mUnitsToRepatrol; // counted
    std::vector<VHTown*> mTowns;
    std::map<int64_t, VHTown*> mTownsByID;
    std::vector<VHHerd*> mHerds; // owned
    // The game-wide numbers of the last town and herd made.
    static int64_t sTownCounter;
    static uint16_t sHerdCounter;

    // The own bodies of the overridable functions, which their slots call unless a mod replaced
    // them.
    void ResetBase();
    ESResult SaveBase(unsigned long major, unsigned long minor, FSFile& file) const;
    ESResult LoadBase(unsigned long major, unsigned long minor, FSFile& file);
    ESResult RepairPointersBase(unsigned long major, unsigned long minor);
    void PayBase(VHTechTreeNode* node, long producer, float factor);
    void SelectUnitBase(unsigned long id, bool strict, bool clearFirst);
    void UnitPlacedBase(VHComplexUnit* unit);
    void UnitCompletedBase(VHComplexUnit* unit);
    void UnitTakenBase(RTSUnit* taken, bool removing);
    void AddUnitBase(RTSUnit* added, bool loading);

private:
    void CreateGroups();
    void DeleteGroups();
    void ReleaseViewedUnit();
    void PlaySelectionSound(VHUnit* unit) const;
    void PlayForLocalPlayer(const VHSoundObject* sound) const;
    bool RemoveFromBothSelections(VHComplexUnit* unit);
    void AddToSelection(VHComplexUnit* unit);
    VHComplexUnit* ListedUnit(long id) const;
    void DeleteTown(VHTown* town);
    void ReleaseActiveGroups();
    // A town or herd gets the next area id and is registered with the continent manager, or
    // leaves it.
    static void RegisterArea(VHAIArea* area);
    static void UnregisterArea(VHAIArea* area);

public:
    // The two civilization-builder marks of the player (either settles its choice of a
    // civilization, so the builder's button no longer blinks for it).
    bool mCivBuilderFlags[2] = {};
    // Told of the tick's unit swaps, in their order, before the swaps are carried out: the
    // selection, the saved groups, the construction sites and the wonders follow the new units.
    virtual void UnitsSwapped(const std::vector<VHPUnitSwap>& swaps);
    // The unit's acknowledgement sound for the local player, unless the same selection was
    // acknowledged within the world table's interval (row 83, ms).
    void PlayAcknowledgement(VHComplexUnit* unit);
    // A completed building pushes the movable units standing in its footprint out: along their
    // way points when one leads out, else to the nearest free tile of the ring around it.
    void ClearFootprint(VHComplexUnit* building);
    // Every player's unit whose current goal is an automatic waypoint on the finished building's
    // footprint drops it and moves on to its next goal.
    void DropWaypointsUnder(VHComplexUnit* building);
    std::vector<uint64_t> mLastAckSelection;
    uint32_t mLastAckTime = 0;
    bool mAcknowledged = false;
    // Where a human player's machine can be reached in a network game, as the host told every
    // machine before the start: its address and whether it is behind a firewall. A machine that
    // takes over as host chooses and reaches the others by them.
    UWideString mAddress;
    bool mBehindFirewall = false;
    // The unit answers an order: its acknowledgement sound, heard on the local player's machine
    // only. Changes no simulated state.
    virtual void PlayAcknowledgement(VHUnit* unit);

    // ---- The saved-game record, the human player's link and the unit-class media.
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const override;
    // Reads the record into locals and takes it over only when all of it was read: a damaged or
    // truncated record returns its failure and leaves the player's own fields and the game-wide
    // goal counter as they were (the base record's units, read in place, are the caller's to
    // discard with the player).
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    ESResult RepairPointers(unsigned long major, unsigned long minor) override;
    // Whether a unit of that id was read from the saved game but not recreated.
    bool HasLoadedUnitID(unsigned long id) const;
    // The selection (number 0) or saved group 1 to 20 in the group's own saved form; an absent
    // group writes the form of an empty one.
    virtual ESResult SaveGroupRecord(long number, FSFile& file) const;
    virtual void RepairGroupRecords(unsigned long major, unsigned long minor);
    // The block a kind of player keeps behind every player's builders' places; a plain player
    // keeps none. Loading reads the same kind's block back before RepairPointers.
    virtual ESResult SaveTrailingBlock(unsigned long major, unsigned long minor,
                                       FSFile& file) const;
    virtual ESResult LoadTrailingBlock(unsigned long major, unsigned long minor, FSFile& file);

    // One off-map record: the unit that left the map, where (tile x, y) and when (game ms), and
    // the record's state value.
    struct OffMapRecord
    {
        uint32_t mUnitID = 0xFFFFFFFFu;
        int32_t mX = -10000;
        int32_t mY = -10000;
        uint32_t mTime = 0;
        int32_t mState = 0;
        VHComplexUnit* mUnit = nullptr; // counted; found again by id after loading
    };
    // An improvement queue of a unit type: the seconds left of the one in progress and the
    // queued improvement indexes, the one in progress first.
    struct ImprovementQueue
    {
        float mSecondsLeft = 0.0f;
        std::vector<unsigned long> mImprovements;
    };

    VHHumanPlayer* mHumanPlayer = nullptr;
    int64_t mSpecialUnitCount = 0;
    UString mCivilizationFile;
    // The first three saved flags; the fourth is mCivilizationBought.
    bool mSavedFlags[3] = {};
    std::map<long, ImprovementQueue> mQueuedImprovements;
    std::vector<VHComplexUnit*> mConstructionSites; // counted
    std::vector<VHComplexUnit*> mWonders;           // counted
    std::vector<OffMapRecord*> mOffMapUnits;        // owned
    // Between Load and RepairPointers: the saved construction-site and wonder ids, the ids of
    // units read but not recreated.
    std::vector<uint32_t> mLoadedSiteIDs;
    std::vector<uint32_t> mLoadedWonderIDs;
    std::vector<uint32_t> mDiscardedUnitIDs;

    // Unit-class media for the scenario editor and the media report.
    void SetClassModel(unsigned long unitType, VHGraphicObject* model);
    void SetClassButton(unsigned long unitType, VHButtonObject* button);
    void SetClassCreationSound(unsigned long unitType, VHSoundObject* sound);
    void SetClassDeathSound(unsigned long unitType, VHSoundObject* sound);
    void SetClassAcknowledgeSound(unsigned long unitType, VHSoundObject* sound, long index);
    void SetClassSelectionSound(unsigned long unitType, VHSoundObject* sound, long index);
    // Moves one use from one button's art to another's, for a human player whose upgrade of the
    // type has its buttons loaded.
    void SwapClassButtonMedia(unsigned long unitType, VHButtonObject* oldButton,
                              VHButtonObject* newButton);
    void LoadAllClassMedia();
    void UnloadAllClassMedia();
    void DumpMedia(FSFileSpec& file) const;
    // The failed preload checks, in order, and the classes LoadAllClassMedia loaded.
    // The warnings come from the simulation and the user-interface thread (ghost units): the
    // lock guards the list.
    std::vector<UString> mMediaWarnings;
    mutable std::mutex mMediaWarningsLock;
    std::vector<int64_t> mLoadedClassMedia;

    // What the build and repair goal asks of the builder's owner: whether it can pay for `amount`
    // hit points of repair on the site, and its construction site nearest to a builder (null when
    // none). The repair payment rules come with payment; until then repairs are affordable and no
    // site is found.
    virtual bool CanAffordRepair(VHUnit* site, VHUnit* builder, unsigned long amount);
    virtual VHUnit* GetNearestConstructionSite(VHComplexUnit* builder);
    // Attack goals held by the player's units (the first puts the player in combat, state 2; the
    // last takes it out, state 1).
    int64_t mAttackGoalCount = 0;
    // Production: heroes queued or in production (counted with the living heroes by
    // GetHeroCount as asked), whether `count` of a node can be afforded for a producer unit type,
    // the payment of a node's cost at a factor and the refund of a fraction of it. The player's
    // resources 2 to 6 bear the costs; mods may answer the questions.
    int64_t mHeroesInProduction = 0;
    virtual long GetHeroCount(bool living, bool inProduction) const;
    long GetNumHeroes(bool living, bool inProduction) const
    {
        return GetHeroCount(living, inProduction);
    }
    virtual bool CanAfford(VHTechTreeNode* node, long producer, long count);
    virtual void Pay(VHTechTreeNode* node, long producer, float factor);
    virtual void RefundTechnology(VHTechTreeNode* node, long producer, float fraction);

    // ---- Production checks beyond CanProduce: a unit type's own technology; the price test at
    // a factor; the single-resource rule (one resource and a statistic); a technology's price at
    // a factor, refused with text 10042.
    bool CanProduceUnitType(long unitType, long producer, UWideString* reason);
    bool CanAffordScaled(VHTechTreeNode* node, long producer, float factor, long count);
    bool CanAffordSingleResource(VHTechTreeNode* node, long producer, long count);
    bool CanAffordTechnology(long technology, float factor, UWideString* reason);

    // ---- Improvements of unit classes: payment and refund of a level, the purchase tests, the
    // queued level and the queue of each unit type (the first entry is in progress), and the
    // queue's per-tick advance. Improvement types are 0 to 15; type 12 is never bought here.
    virtual void PayImprovement(VHUnitClass* unitClass, long type);
    virtual void RefundImprovement(VHUnitClass* unitClass, long type, float fraction);
    bool CanBuy(long unitType, long type, UWideString* reason);
    bool CanImprove(long unitType, long type, UWideString* reason);
    bool IsImprovementMaxed(unsigned long unitType, long type);
    long GetImprovementLevel(unsigned long unitType, long type);
    long CountQueuedImprovements(unsigned long unitType, long type) const;
    void QueueImprovement(unsigned long unitType, unsigned long type, bool atFront,
                          bool alreadyPaid);
    void RemoveQueuedImprovement(long unitType, long type, bool skipFirst);
    void EraseQueuedImprovements(unsigned long unitType);
    void MoveQueuedImprovements(unsigned long from, unsigned long to);
    // Starts the next queued improvement of the type; true when its queue entry can go.
    virtual bool AdvanceImprovement(unsigned long unitType);
    void ApplyImprovement(long unitType, long type, bool remove);
    // Once per tick: every queue entry, in ascending unit-type order, runs its time down.
    void UpdateImprovements();
    // Improvement times are cut to at most one second.
    bool mFastImprovements = false;

    // ---- Unit bookkeeping: construction sites (counted), wonders and their powers (a power once
    // per wonder unit type held), heroes and teleporters, and the area effects made again.
    void AddConstructionSite(VHComplexUnit* unit);
    void RemoveConstructionSite(VHComplexUnit* unit);
    void AddWonder(VHComplexUnit* unit, bool loading);
    void RemoveWonder(VHComplexUnit* unit);
    void AddWonderPower(VHComplexUnit* unit);
    void RemoveWonderPower(VHComplexUnit* unit);
    void DelayWonderTimers(long ms);
    void ResetWonderTimers(VHPlayer* other);
    void RecountHeroesAndTeleporters();
    virtual void SuggestRecomputeAllAreaEffects();
    // Told by another player that it started a wonder (the computer player reacts to it).
    virtual void WonderStarted(VHComplexUnit* unit) { (void)unit; }
    std::map<long, long> mWonderClassCounts;
    int64_t mTeleporterCount = 0;
    bool mWonderPower1Active = false;
    // The last off-map record of a unit, or null.
    OffMapRecord* GetOffMapInfo(VHComplexUnit* unit) const;
    // The next unit of the list after `after` (from the first when null) with a complex part.
    VHComplexUnit* GetNextComplexUnit(VHUnit* after) const;
    // Units stranded without a way home (counted, each once), killed when a game starts.
    void AddStrandedUnit(VHUnit* unit);
    void KillStrandedUnits();
    std::vector<VHUnit*> mStrandedUnits;

    // The air traffic controls of the air traffic kinds 1 to 4 (index kind - 1; the last two stay
    // empty). The simulation makes them on first use and leaves the function that deletes them;
    // they go before the player's units, whose references they hold.
    VHAirTrafficControl* mAirTrafficControls[4] = {};
    void (*mAirTrafficControlDeleter)(VHAirTrafficControl*) = nullptr;
    void DeleteAirTrafficControls();

    // ---- Chat and flares: the players (by index) that receive the player's custom chat (chat
    // type 3), and the hook told of a flare an ally sent (a computer player reacts to it).
    bool mCustomChatRecipients[kVHPlayerNumbers] = {};
    // What the diplomacy screen's resource messages took from the player and still hold, by
    // resource kind: a give-back returns at most this much; a paid tribute settles it.
    int64_t mTributeHeld[kVHResourceCount] = {};
    virtual void FlareReceived(VHPlayer* sender, const U2DPoint<long>& tile)
    {
        (void)sender;
        (void)tile;
    }

private:
    // One wonder power added (sign +1) or taken back (sign -1).
    void ChangeWonderPower(VHComplexUnit* unit, long sign);
    void DeleteOwned();
    // The units still listed when the player goes (a player read from a saved game that never
    // joined a world): each is invalidated and drops what it holds, so that units that refer to
    // each other do not keep each other alive, and the player's references go.
    void ReleaseRemainingUnits();
    // The owned parts of the record: herds, off-map records, construction sites and wonders.
    void DeleteRecordParts();
    static void DeleteOffMapRecord(OffMapRecord* record);
    // The units of the ids that stand on the map join the list with a reference; the ids go.
    void TakeLoadedUnits(std::vector<uint32_t>& ids, std::vector<VHComplexUnit*>& units);
    void AddPreloadWarning(const char* format, long unitType);
    void ChangeSight(VHTile* tile, long x, long y, bool shared, bool add);
};
