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
#include "VHWorldNodePool.h"

class TSCriticalSection;
class VHComplexUnit;
class VHGhostUnit;
class VHUnit;

class VHWorld : public RTSWorld
{
public:
    VHWorld();
    // Gives back the references of the active list and the request queues; deletes the ghosts.
    ~VHWorld() override;

    void ResortUnit(RTSUnit* unit) override;
    void CameraChanged(const GETransformation& transformation) override;
    void PlaceQueuedUnits() override;
    void GameSpeedChanged() override;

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

    // Kept by pointer for lookups only; never walked, so its order does not matter.
    std::map<VHUnit*, uint64_t> mResourceUsers;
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
    // A cinematic plays: units take no damage and nothing is hidden.
    bool mInCinematic;
    // The world is removing all its units.
    bool mClearing;

private:
    // Gives back the references of the active list and both queues, and empties them.
    void ReleaseActiveLists();
    // Links a unit into the x-sorted list after the unit the placement rules choose.
    void LinkSorted(RTSUnit* unit, RTSUnit* near);

    VHPlayer* mCurrentPlayer = nullptr;
    // The units leaving the active list in an update, by pointer: looked up, never walked; kept
    // so that the tick does not allocate.
    std::vector<VHComplexUnit*> mLeavingSet;
    struct LeavingUnit
    {
        VHComplexUnit* mUnit;
        ActiveUnitMap::iterator mEntry;
    };
    std::vector<LeavingUnit> mLeavingUnits;
};

extern VHWorld* gWorld;
// True while a world removes all its units.
extern bool gWorldClearing;
// Set by the application while a saved game is being loaded.
inline std::atomic<bool> gLoadingSavedGame{false};
