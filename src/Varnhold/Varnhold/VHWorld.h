// The game world: the one concrete world over the engine world, owning the map. Beside the
// players' own lists it keeps the units that the simulation steps every tick (the active units, in
// order of activation, found by id too), the two hand-over queues through which units ask to enter
// or leave that list, a count of users per resource unit and the placement ghosts of the user
// interface. The global gWorld names the world of the running program (null until one is made).
#pragma once

#include <atomic>

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "RTSWorld.h"
#include "VHStatisticsHistory.h"
#include "VHTeam.h"
#include "VHWorldGameOptions.h"
#include "VHWorldManagers.h"
#include "VHWorldNodePool.h"

class TSCriticalSection;
class VHComplexUnit;
class VHContagionManager;
class VHEnvironmentManager;
class VHGhostUnit;
class VHInfluenceTable;
class VHMiniMap;
class VHWorldGameState;
class VHUnit;

// The graphic effects and sound objects that every game uses, loaded once per game.
constexpr long kVHWorldGraphicEffects[] = {184, 185, 186, 188, 86, 96, 98, 210};
constexpr long kVHWorldSoundObjects[] = {519, 520};
// The unit types whose upgrade media every player of slots 1 to 16 holds while a game runs.
constexpr long kVHWorldUpgradeMediaTypes[] = {310, 306, 307, 360, 717, 32, 480};
// The epoch mask with which those media load: every epoch.
constexpr long kVHWorldAllEpochs = 127;

// One pending edict proposal of the game.
class VHVoting
{
public:
    virtual ~VHVoting() = default;
    // Stores the proposal (1 while one is pending, which stays; else 0).
    long Propose(unsigned short edict, long value);

    uint16_t mEdict = 0;
    uint16_t mValue = 0;
    uint8_t mFlags[2] = {};
};

class VHWorld : public RTSWorld
{
public:
    VHWorld();
    // Gives back the references of the active list and the request queues; deletes the ghosts.
    ~VHWorld() override;

    void Clear() override;
    void GetChecksum(ESChecksum& checksum) const override;
    void Reset() override;
    void ResortUnit(RTSUnit* unit) override;
    void SetCameraTransformation(const GETransformation& transformation) override;
    void SetNumPlayers(unsigned long count) override;
    void SetPopulationLimit(unsigned long limit) override;
    void CameraChanged(const GETransformation& transformation) override;
    void PlaceQueuedUnits() override;
    void GameSpeedChanged() override;

    // The managers of a game: each setter deletes the one held so far and owns the new one.
    void SetEffectManager(VHWorldEffectManager* manager);
    void SetScenarioManager(VHWorldScenarioManager* manager);
    void SetEnvironmentManager(VHEnvironmentManager* manager);
    void SetInfluenceTable(VHInfluenceTable* table);
    // As the setters above, but handing back the record already held keeps it.
    void SetCalamityHelper(VHWorldCalamityRecord* record);
    // A new influence table for the map and the players in play replaces the held one.
    void CreateInfluenceTable(VHMap* map);
    VHWorldEffectManager* GetEffectManager() const { return mEffectManager; }
    VHWorldScenarioManager* GetScenarioManager() const { return mScenarioManager; }
    VHEnvironmentManager* GetEnvironmentManager() const { return mEnvironmentManager; }
    VHInfluenceTable* GetInfluenceTable() const { return mInfluenceTable; }
    VHWorldCalamityRecord* GetCalamityHelper() const { return mCalamityHelper; }

    // The daylight of a time of day (0 to 1, a whole turn per 1).
    void SetTimeOfDay(float timeOfDay);
    // The camera moves unless the scenario drives it and `force` is clear.
    void SetCamera(const GETransformation& transformation, bool force);
    // On the machine that hosts a running network game: pause (2 when already paused) and resume.
    long PauseGame();
    long UnpauseGame();
    // The media every game uses, loaded once and unloaded once.
    void LoadMedia();
    void UnloadMedia();

    // Player slots. The player of a slot leaves the game (revealing the map to it when it won or
    // the game is no scenario), is only marked out, or dropped out of a network game.
    void RemovePlayerFromGame(bool victorious, unsigned long slot);
    void MarkPlayerOut(unsigned long slot);
    void RemoveDisconnectedPlayer(unsigned long slot);
    // The first player of slots 1 up whose network slot is `networkSlot`, or null.
    VHPlayer* GetPlayerBySlot(unsigned char networkSlot) const;
    void NotifyPlayersLoaded(unsigned long major, unsigned long minor);
    void CopyPlayers(std::vector<VHPlayer*>& out) const;
    // Swaps network slots (and human names) between the player that has `fromSlot` and the player
    // of `playerSlot`, which takes `toSlot`; the local player follows its network slot.
    void MovePlayerToSlot(unsigned char fromSlot, char toSlot, unsigned char playerSlot,
                          const UWideString& name, long unused);
    // The player of `slot` (a computer player standing in for a human) becomes a human player
    // with its state, allies and units; the result of the state's copy.
    ESResult ReplacePlayer(unsigned long slot, unsigned long major, unsigned long minor,
                           VHMap* map);

    // Turns a prepared game into the running game, taking the world lock for writing unless
    // `lockHeld`. A state naming more players than there are slots is refused (keseBadData)
    // before anything changes.
    virtual ESResult StartGame(VHWorldGameState* state, bool lockHeld);
    // The state's players into their slots with their units, then the fill with computer players.
    virtual void CreatePlayers(VHWorldGameState* state);
    // The own bodies of the two, which the members reach through their overridable slots and a
    // module's replacement may still call.
    ESResult StartGameBase(VHWorldGameState* state, bool lockHeld);
    void CreatePlayersBase(VHWorldGameState* state);
    // Every empty slot from the state's player count up to 16 gets a computer player "Computer"
    // with a standard colour no other player wears.
    void AddComputerPlayers(VHWorldGameState* state);
    void CreateMiniMap(VHWorldGameState* state);
    // The local player's slot: in a network game the player with this machine's own network slot,
    // else the first with the local name, else 0 (`centre` set when that differs from the
    // state's own choice); otherwise the state's local player.
    unsigned long FindLocalPlayer(const VHWorldGameState& state, bool& centre) const;

    // Teams: built from the stances, reshaped when a stance changes or a player leaves.
    unsigned long GetNumTeams() const { return static_cast<unsigned long>(mTeams.size()); }
    void AddTeam(const std::vector<unsigned long>& members);
    void AddAlliance(long a, long b);
    void BreakAlliance(long a, long b);
    void RemovePlayerFromTeams(unsigned long slot);
    void RebuildTeams();
    void SetDiplomaticStance(unsigned long a, long b, long stance);
    void TeamsChanged() {}
    // The population share that wonder power 4 gives its owner's allies and takes from its enemies.
    void ApplyShareBonus();
    void RemoveShareBonus();

    // The player of this machine (the world's current player), or null.
    VHPlayer* GetCurrentPlayer() const { return mCurrentPlayer; }
    void SetCurrentPlayer(VHPlayer* player) { mCurrentPlayer = player; }
    VHMap* GetMap() const { return mMap; }
    // Replaces the map (the world owns it; the old one is deleted).
    void SetMap(VHMap* map);

    // Requests to enter or leave the active list, applied by UpdateActiveUnits at the start of the
    // next tick (activation first). Each unit stands at most once in each queue.
    void ActivateUnit(VHComplexUnit* unit);
    void DeactivateUnit(VHComplexUnit* unit);
    void UpdateActiveUnits();
    // The active list made again from the world's x-sorted list.
    void RebuildActiveUnits();
    bool IsActive(const VHComplexUnit* unit) const;

    // Every placed unit's sight off (or on), then the local player's terrain visibility refresh.
    void RefreshUnits();
    void RestartUnits();
    // Kills every unit of every player and empties the placement queue and the x-sorted list.
    void RemoveAllUnits();
    // The ids of the x-sorted list's units in list order (a saved game keeps them: units of one
    // tile column stand in the order of their placements and moves, which nothing else records).
    std::vector<uint64_t> GetSortedUnitIDs() const;
    // Puts the units of the x-sorted list in the order of the ids. When some unit is not named,
    // the list is ordered by tile column first, and the units not named follow the named ones of
    // their column in their present order; ids of no listed unit are passed over. False (and the
    // list as it was) when the ids name a unit twice.
    bool RestoreSortedOrder(const std::vector<uint64_t>& ids);

    // Users of resource units (gatherers, builders): entries are made on first use, never erased.
    void AddResourceUser(VHUnit* resource);
    void ReleaseResourceUser(VHUnit* resource);
    uint64_t GetResourceUsers(VHUnit* resource);

    // Placement ghosts: the callers of AddGhostUnit hold mGhostLock.
    void AddGhostUnit(VHGhostUnit* ghost);
    void ClearGhostUnits();

    // The first waypoint marker queued for placement on a tile for an owner, or null.
    VHUnit* FindQueuedUnitAt(long x, long y, unsigned long owner) const;
    // Whether the tile's lowest corner lies below the water level; false off the map.
    bool IsTileBlocked(unsigned long x, unsigned long y) const;

    // The first unit of the x-sorted list, or null.
    RTSUnit* GetFirstSortedUnit() const { return mDummyUnit.mFirst; }

    VHWorldGameOptions mGameOptions;
    // The options of the game being prepared (gGameOptions).
    VHWorldGameOptions mSetupGameOptions;
    GE3DPoint mDaylightDirection;
    GE3DPoint mDaylightOpposite;
    GE3DPoint mWindVector;
    // Kept by pointer for lookups only; never walked, so its order does not matter.
    std::map<VHUnit*, uint64_t> mResourceUsers;
    std::vector<VHTeam> mTeams;
    std::vector<VHGhostUnit*> mGhostUnits;
    // The nodes of the id map come from the world's own pool.
    VHWorldNodePool mActiveNodePool;
    typedef std::map<int64_t, VHComplexUnit*, std::less<int64_t>,
                     VHWorldNodeAllocator<std::pair<const int64_t, VHComplexUnit*>>>
        ActiveUnitMap;
    ActiveUnitMap mActiveUnitsById;
    std::deque<VHComplexUnit*> mActiveUnits;
    std::deque<VHComplexUnit*> mUnitsToActivate;
    std::deque<VHComplexUnit*> mUnitsToDeactivate;
    TSCriticalSection* mGhostLock;
    VHVoting mVoting;
    uint16_t mHerdIDCounter = 0;
    uint64_t mTownIDCounter = 0;
    float mSavedGameSpeed = 0.0f;
    float mTimeOfDay = 0.0f;
    uint32_t mWeatherTimer = 0;
    uint64_t mCollisionDetectionMode = 15;
    uint64_t mLocalPlayer = 0;
    uint64_t mNumberOfWondersToWin = 1;
    uint64_t mMaxPlayers = 3;
    uint64_t mStartTime = 0;
    uint16_t mLagStatus = 0;
    // The value of the game state that the user interface checks (added to the checksum).
    unsigned long mInterfaceChecksum = 0;
    bool mVictoryEnabled = true;
    bool mGameScreenActive = false;
    // A cinematic plays: units take no damage and nothing is hidden.
    bool mInCinematic;
    // The world is removing all its units.
    bool mClearing;
    bool mCheatCodesAllowed = true;
    bool mUnitImprovementsAllowed = true;
    bool mShowCollisionSpheres = false;
    bool mLocalSelectionMessage = false;
    bool mTeamsLocked = false;
    bool mMediaLoaded = false;
    bool mUserPaused = false;
    bool mLoadingPlayerMedia = false;
    bool mUsingCarbon = false;

    // Once a tick: whether the game is over (0 it goes on; 1 over, everyone still in play is
    // victorious; 2 over, everyone still in play without a result is defeated). Hands out the
    // results and removes the decided players from the game.
    long CheckGameOver();
    // The statistics of the last game, recorded as the world clears, reset when a game starts.
    VHStatisticsHistory mStatisticsHistory;
    // The wind's direction (a yaw, radians): it wanders a little every tick.
    float mWindAngle = 0.0f;
    // Game switches the players read: the other players hear of a wonder started, and the hero
    // limit is lifted.
    bool mAnnounceWonders = false;
    bool mHeroLimitLifted = false;

    // The contagion helpers of the game's contagious calamities. The world owns the manager and
    // replaces it by a fresh one whenever it is reset (after the calamities were destroyed).
    VHContagionManager* GetContagionManager() const { return mContagionManager; }
    void ResetContagionManager();
    // Takes over a contagion manager a saved game loaded (the current one is deleted).
    void AdoptContagionManager(VHContagionManager* manager);

    // The running game was started from a saved game (or scenario) read from a file.
    bool mStartedFromFile = false;

private:
    // Gives back the references of the active list and both queues, and empties them.
    void ReleaseActiveLists();
    // Links a unit into the x-sorted list after the unit the placement rules choose.
    void LinkSorted(RTSUnit* unit, RTSUnit* near);

    // Both members of a pair allied by both stances (0).
    bool AreAllied(long a, long b) const;
    // The share bonus added (sign +1) or taken back (sign -1).
    void ChangeShareBonus(long sign);
    // The end-of-game statistics of the players are recorded before the world clears.
    void RecordStatistics();
    // The slots below the player count, at most the 17 slots.
    unsigned long SlotsInPlay() const;
    // The seven upgrade media of every epoch for a player; a unit's media (as a foundation while
    // it is one), and for a complete land building its class's buttons.
    static void LoadUpgradeMedia(VHPlayer* player);
    static void LoadUnitMedia(VHPlayer* owner, RTSUnit* unit);

    VHWorldEffectManager* mEffectManager = nullptr;
    VHInfluenceTable* mInfluenceTable = nullptr;
    VHWorldScenarioManager* mScenarioManager = nullptr;
    VHEnvironmentManager* mEnvironmentManager = nullptr;
    VHWorldCalamityRecord* mCalamityHelper = nullptr;
    VHPlayer* mCurrentPlayer = nullptr;
    // The minimap this world made for its game (gMiniMap names it while the game runs).
    VHMiniMap* mMiniMap = nullptr;
    // The units leaving the active list in an update, by pointer: looked up, never walked; kept
    // so that the tick does not allocate.
    std::vector<VHComplexUnit*> mLeavingSet;
    struct LeavingUnit
    {
        VHComplexUnit* mUnit;
        ActiveUnitMap::iterator mEntry;
    };
    std::vector<LeavingUnit> mLeavingUnits;

    // The whole map explored for every player in play (the game's "Reveal Map" option).
    void RevealMap();
    // The command line asked for the whole map: the local player explores and sees it all.
    void RevealMapToLocalPlayer();

    VHContagionManager* mContagionManager = nullptr;
};

extern VHWorld* gWorld;
// True while a world removes all its units.
extern bool gWorldClearing;
// How many times a world was cleared: what holds a unit across passes (the interface) compares it
// with the count it took the unit at, since a clear frees the players that unit points into.
extern uint64_t gWorldClearCount;
// The local player has left the game.
inline bool gLocalPlayerOut = false;
// Set by the application while a saved game is being loaded.
inline std::atomic<bool> gLoadingSavedGame{false};
// The decision of the game-over check for one player: its slot and its result.
struct VHWorldGameResult
{
    int64_t mSlot = 0;
    int64_t mResult = 0;
};
// The command line asked to reveal the map to the local player at the next game start.
inline bool gCommandLineRevealMap = false;
