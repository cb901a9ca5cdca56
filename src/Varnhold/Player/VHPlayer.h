// One player of a game, human or computer, on the engine player: its resources, population,
// diplomatic stances and alliances, shared sight, its own copy of the tech tree, its statistics and
// alert events, its unit-class upgrades by unit type, the game result and the per-tick update.
// Slot 0 of the world is the world's own player, slots 1 to 16 the game's players. The player has
// no lock of its own: it changes on the simulation thread and on the user-interface thread, both
// holding the world's write lock.
#pragma once

#include <cstdint>
#include <vector>

#include "RTSPlayer.h"
#include "U2DPoint.h"
#include "VHCivilization.h"
#include "VHPPlayerEvent.h"
#include "VHPlayerStatistics.h"
#include "VHSimulationHost.h"

class ESChecksum;
class RTSTile;
class RTSUnit;
class VHComplexUnit;
class VHPPatrolGroup;
class VHMap;
class VHTechTree;
class VHTechTreeNode;
class VHTile;
class VHUnit;
class VHUnitClassUpgrade;

constexpr long kVHPlayerNumbers = 17;
constexpr long kVHResourceCount = 7;
constexpr long kVHStanceAllied = 0;

class VHPlayer : public RTSPlayer
{
public:
    VHPlayer();
    VHPlayer(const UWideString& name, unsigned long number);
    ~VHPlayer() override;

    // Engine player hooks.
    void RecountPopulation() override;
    void GetChecksum(ESChecksum& checksum) const override;
    bool IsActive() const override;
    void Clear() override;
    void UnitRemoved(RTSUnit* unit) override;
    ESResult LoadUnit(unsigned long major, unsigned long minor, FSFile& file) override;
    void RemovalsDone() override;
    void RemovingUnit(RTSUnit* unit) override;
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
    virtual void EpochReached(long id) { (void)id; }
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
    VHTechTree* GetTechTree() const { return mTechTree; }
    const UWideString& GetName() const { return mName; }
    virtual void SetName(const UWideString& name) { mName = name; }

    // What the units ask of their owner.
    virtual VHUnitClassUpgrade* GetUnitClassUpgrade(long unitType) const;
    virtual RTSUnit* GetFirstUnit() const { return mFirstUnit; }
    virtual void UnitTaken(RTSUnit* unit, bool taken);
    virtual void AddOffMapUnit(RTSUnit* unit) { (void)unit; }
    virtual void RemoveOffMapUnit(RTSUnit* unit) { (void)unit; }
    virtual void ResetStatistic(long statistic, long amount);
    virtual void LowerStatistic(long statistic, long amount);
    virtual void AddPlayerEvent(const U2DPoint<long>& tile, const U2DPoint<long>& origin,
                                long kind);
    virtual void SetUnitClassMedia(long unitType, long flags);
    virtual void UnloadUnitClassMedia(long unitType);
    virtual void LoadUnitClassButtons(long unitType);
    virtual void UnloadUnitClassButtons(long unitType);
    virtual bool SelectedGroupContains(const VHComplexUnit* unit) const;
    virtual void DeselectUnit(VHUnit* unit) { (void)unit; }
    virtual void DropSelectedUnit(VHUnit* unit) { (void)unit; }
    // Told when a unit turned idle after its goal.
    virtual void UnitGoalDone(VHComplexUnit* unit) { (void)unit; }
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

    // Class media and buttons of a unit type: the buttons are made sure to be loaded, the media
    // loaded for a new unit. Their loading comes with the class media; until then nothing is
    // loaded here.
    virtual void CheckButtonsPreloaded(long unitType) { (void)unitType; }
    virtual void LoadUnitClassMedia(long unitType) { (void)unitType; }
    // Whether the player may produce a technology (by its tech-tree id) from a producer kind, a
    // count of it, with or without the cost check, for a hero kind, with the reason when not. The
    // production rules come with production and payment; until then everything may be produced.
    virtual bool CanProduce(long technology, long producer, long count, bool checkCost,
                            long heroKind, UWideString* reason)
    {
        (void)technology, (void)producer, (void)count, (void)checkCost, (void)heroKind;
        (void)reason;
        return true;
    }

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
    // The world's marks of the player's slot: it left or lost the game, it dropped out of a
    // network game, its network slot (255: none) and the game time at which it left.
    bool mOutOfGame = false;
    bool mDisconnected = false;
    uint8_t mNetworkSlot = 255;
    int64_t mLeftTime = 0;
    // The unit types that wonder healing heals (empty: none).
    std::vector<long> mWonderHealTypes;
    // Set when the game is created: the civilization points the player may spend, the citizen
    // bonus chosen in the staging screen, the second observer mark (observers watch and do not
    // play) and whether one of the player's allies is human.
    int64_t mCivilizationPoints = 0;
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

    // The player's selection as the game messages act on it (the simulated selection) and as its
    // own screen shows it (the local copy). Without selected groups both do nothing.
    // Empties the simulated selection and forgets the selected viewed unit.
    virtual void UnselectAllUnits() {}
    // The local selection becomes a copy of the simulated one, with its selected viewed unit.
    virtual void CopySelectionToLocal() {}

    // The two civilization-builder marks of the player (either settles its choice of a
    // civilization, so the builder's button no longer blinks for it).
    bool mCivBuilderFlags[2] = {};
    // Told of the tick's unit swaps, in their order, before the swaps are carried out.
    virtual void UnitsSwapped(const std::vector<VHPUnitSwap>& swaps) { (void)swaps; }
    // What the build and repair goal asks of the builder's owner: whether it can pay for `amount`
    // hit points of repair on the site, and its construction site nearest to a builder (null when
    // none). The repair payment rules come with payment; until then repairs are affordable and no
    // site is found.
    virtual bool CanAffordRepair(VHUnit* site, VHUnit* builder, unsigned long amount);
    virtual VHUnit* GetNearestConstructionSite(VHComplexUnit* builder);
    // Attack goals held by the player's units (the first puts the player in combat, state 2; the
    // last takes it out, state 1).
    int64_t mAttackGoalCount = 0;
    // Production: heroes queued or in production (counted with the heroes by GetHeroCount), the
    // payment and refund of a tech-tree node's cost for a producer unit type at a multiplier, and
    // whether the cost can be paid now. The player's resources bear the costs.
    int64_t mHeroesInProduction = 0;
    virtual long GetHeroCount(bool inProduction, bool alive) const;
    virtual bool CanAfford(VHTechTreeNode* node, long producer, float multiplier) const;
    virtual void Pay(VHTechTreeNode* node, long producer, float multiplier);
    virtual void RefundTechnology(VHTechTreeNode* node, long producer, float multiplier);

private:
    void DeleteOwned();
    void ChangeSight(VHTile* tile, long x, long y, bool shared, bool add);
};
