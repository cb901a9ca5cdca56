// The computer player's economy head: it owns the resource, build, unit, research and wall
// managers and runs their updates on each turn; it keeps a demand count for each kind of building
// planned by numbers and queues what is missing about every 30 seconds of game time, schedules
// and attempts the epoch advances, and answers which class serves as tower, anti-air building,
// gate, wall and fishing boat in the player's epoch. It runs inside the simulation tick only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "ESResult.h"

struct VHPUnitSwap;
class FSFile;
class VHCPBlockReader;
class VHCPBlockWriter;
class VHComplexUnit;
class VHComputerPlayer;
class VHCPBuildManager;
class VHCPResearchManager;
class VHCPResourceManager;
class VHCPUnitManager;
class VHCPWallManager;
class VHUnitClass;
class VHUnit;

// A resource centre between loading and the repair of the loaded units: its units by id.
struct VHCPLoadedCenter
{
    std::vector<uint32_t> mUnits;
    uint32_t mDropSite = 0;
    bool mActive = false;
};

class VHCPCivilizationManager
{
public:
    explicit VHCPCivilizationManager(VHComputerPlayer* player);
    // The constructor's body (the managers), which the constructor reaches through its
    // overridable slot.
    void ConstructBase(VHComputerPlayer* player);
    virtual ~VHCPCivilizationManager();
    VHCPCivilizationManager(const VHCPCivilizationManager&) = delete;
    VHCPCivilizationManager& operator=(const VHCPCivilizationManager&) = delete;

    virtual void Update(unsigned long now);
    void Reset();
    // The extra running state that this program keeps behind the players
    // (VHCPCivilizationManagerState.cpp): the switches, timers and counts, the build manager's
    // queues and timers and the resource centres by unit id. Load changes nothing when the block
    // is cut short; the centres come back from their ids once the units are loaded
    // (RestoreCenters).
    ESResult SaveState(FSFile& file) const;
    ESResult LoadState(FSFile& file);
    void RestoreCenters();

    // ---- Its section of the saved game (VHCPCivilizationManagerSection.cpp): the resource,
    // build, research and unit managers' sections, its switches and timers, the garrison and
    // fortress by unit id, the wall manager's section; due times as u32 differences from the
    // game time. Load reads all or nothing; the ids and differences wait for Restore.
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    // Restore completes a loaded section once every unit is loaded: the sub-managers, the demand
    // counts from the player's units, an overdue epoch advance drawn again, the garrison and
    // fortress from their ids and the due times as game times (an overdue one is due now).
    long Restore(unsigned long major, unsigned long minor);
    // The same section written to and read from the buffer of the whole saved block
    // (VHCPBlockIO.h); the first pass of a read only checks the bytes.
    void Save(unsigned long major, unsigned long minor, VHCPBlockWriter& out) const;
    // The same at the game time `now`, for a caller that has it.
    void Save(unsigned long major, unsigned long minor, int64_t now, VHCPBlockWriter& out) const;
    void Read(unsigned long major, unsigned long minor, VHCPBlockReader& in, bool apply);
    // The first pass of a read: passes over the section's bytes, the fixed runs between its
    // counts each with one check, without a call into the managers.
    static void Check(unsigned long major, unsigned long minor, VHCPBlockReader& in);

    // A unit the player gained or lost reaches the unit manager (which also tells the build
    // manager of a lost builder), the demand counts (path and waypoint markers aside) and, for a
    // land building or wall piece, the wall manager, to which the flag is handed on.
    void UnitAdded(VHUnit* unit);
    void UnitLost(VHUnit* unit, bool flag);

    // Adds the delta to the demand counts a unit of the class contributes to; whether anything
    // was counted.
    virtual long AdjustUnitCount(long classId, long delta);
    long AdjustUnitCountBase(long classId, long delta);
    // Queues the buildings whose count is below target (build switch and count switch on).
    virtual void CheckBuildingCounts();
    void CheckBuildingCountsBase();
    void AttemptEpochAdvance(unsigned long time);
    // With `actual` the next attempt is at the time; otherwise a new delay is drawn from it.
    virtual void SetNextEpochAdvanceTime(int64_t time, bool actual);
    void SetNextEpochAdvanceTimeBase(int64_t time, bool actual);
    // The highest epoch index among the human players (0 when none).
    long GetMaxEpoch() const;
    bool IsBehindInEpoch() const;
    bool IsBelowResourceCap(long resource, long amount) const;

    // ---- Garrisons, repairs and transports (VHCPCivilizationManagerGarrisons.cpp).
    // Fills the building's free garrison places: citizens of its continent that idle or gather
    // walk in, the rest are filled at once; on islands a town centre buys new citizens instead.
    virtual void FillGarrison(VHComplexUnit* building);
    void FillGarrisonBase(VHComplexUnit* building);
    // The building to upgrade by filling its garrison, one drawn from the settlements that serve
    // the player's resource centres on the home continent (on island maps: those with enough
    // available citizens on their own continent) and not upgrading already; ChooseFortress
    // likewise from the town centres that serve the centres. Nothing while one is chosen, while
    // citizens are ordered, or while the player has few workers and cannot buy the places.
    virtual void ChooseGarrison();
    void ChooseGarrisonBase();
    void ChooseFortress();
    // Queues one morale building at the first resource centre whose drop site's morale coverage
    // is short and which finds a site; nothing while one is queued.
    void QueueMoraleBuilding();
    // The citizens on their way into the building stop, and the reference goes.
    void ReleaseGarrison();
    void ReleaseFortress();
    // A replaced garrison or fortress building is let go (on island maps its places are asked
    // for again as citizens); the resource and wall managers are told.
    virtual void UnitsSwapped(const std::vector<VHPUnitSwap>& swaps);
    // Sends the nearest idle citizen (of the building's continent, a shore building's from
    // anywhere) to each building below 80 % of its hit points; the number sent.
    virtual long RepairBuildings();
    long RepairBuildingsBase();
    // The transport class to build now; it may probe for an airport (or transport base) site,
    // at most once per 120 s per player, the first probe staggered by 17 s per player number.
    long ChooseTransportClass();
    virtual long GetTransportClass(bool sea, bool air, bool third) const;
    long GetTransportClassBase(bool sea, bool air, bool third) const;

    // The class of each role in the player's epoch; 0 for none.
    long GetTowerClass() const;
    long GetAntiAirClass() const;
    long GetGateClass() const;
    long GetWallClass() const;
    long GetFishingBoatClass() const;
    // The citizen class the player trains: the first (ascending type) citizen class that a node of
    // the player's tech tree makes; 0 when none.
    long ChooseCitizenClass() const;

    VHCPResourceManager* GetResourceManager() const { return mResourceManager; }
    VHCPBuildManager* GetBuildManager() const { return mBuildManager; }
    VHCPResearchManager* GetResearchManager() const { return mResearchManager; }
    VHCPUnitManager* GetUnitManager() const { return mUnitManager; }
    VHCPWallManager* GetWallManager() const { return mWallManager; }

    // The demand counts, the most buildings wanted and the count one building serves, by building
    // key (a unit class id).
    std::map<int64_t, int64_t> mUnitCounts;
    std::map<int64_t, int64_t> mBuildingCaps;
    std::map<int64_t, int64_t> mBuildingRatios;
    VHCPResourceManager* mResourceManager = nullptr; // owned
    VHCPBuildManager* mBuildManager = nullptr;       // owned
    VHCPResearchManager* mResearchManager = nullptr; // owned
    VHCPUnitManager* mUnitManager = nullptr;         // owned
    VHCPWallManager* mWallManager = nullptr;         // owned
    VHComputerPlayer* mPlayer;
    VHComplexUnit* mGarrison = nullptr; // counted
    VHComplexUnit* mFortress = nullptr; // counted
    int64_t mNextEpochAdvanceTime = 0;
    uint64_t mLastCountCheckTime = 0;
    uint64_t mNextRepairTime = 0;
    uint64_t mNextGarrisonTime = 0;
    int64_t mNextFortressTime = 0;
    uint64_t mNextMoraleTime = 0;
    uint64_t mNextAirportTryTime = 0;
    uint64_t mNextClass728TryTime = 0;
    bool mCountsChecked = false;
    bool mStarted = false;
    bool mSOLResearchOrdered = false;
    bool mSpareFlag = false;
    bool mAdvancing = false;
    bool mScheduleAdvance = true;
    bool mSOLResearchEnabled = false;
    bool mCountsEnabled = false;
    bool mMoraleEnabled = false;
    // The garrison and fortress ids of a loaded section until Restore.
    uint32_t mSavedGarrison = 0xFFFFFFFFu;
    uint32_t mSavedFortress = 0xFFFFFFFFu;

private:
    std::vector<VHCPLoadedCenter> mLoadedCenters;
    // Restore's last steps: the times and the two buildings of a loaded section.
    void RestoreSavedValues();
    // The sixteen building keys with their ratios and caps from the player's tuning values.
    void FillBuildingKeys();
    void Adjust(int64_t key, int64_t delta);
    // The player's epoch index (0 without a tech tree).
    long CurrentEpoch() const;
    void DeleteManagers();
    void ReleaseBuilding(VHComplexUnit*& field);
    // The choice of ChooseGarrison (settlements) or ChooseFortress (town centres) into `field`.
    void ChooseUpgrade(VHComplexUnit*& field, bool fortress);
    // A new citizen walks into the garrison or fortress being filled.
    void SendToGarrison(VHComplexUnit* citizen);
    // The first update's project: technology 14020, or the first key a mod gives an own number
    // of kind 7; a land building it makes goes to the build manager, another unit to the unit
    // manager, a technology making none to the research manager; nothing without its node.
    void StartFirstProject();
    static bool IsWallManagerUnit(VHUnitClass* unitClass);
    // The class's technology stands in the tree and its epoch is reached.
    bool IsClassAvailable(long classId) const;
};
