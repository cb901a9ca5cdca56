// The engine half of the one world object: the player slots, the count of players in play, the
// units waiting to be placed, the head of the world's x-sorted unit list, the camera, the population
// limit and its share per player, the game speed, the map and the world's read-write lock. The game
// world (VHWorld) is the only concrete world.
#pragma once

#include <cstdint>
#include <vector>

#include "GEGeometry.h"
#include "RTSUnit.h"

class ESChecksum;
class TSReadWriteLock;
class VHMap;
class VHPlayer;

// A unit created but not yet placed: the entry holds one reference of it; `mNearUnit` is a unit of
// the world's list where the search for its place starts (null: the head).
struct RTSWorldUnitEntry
{
    RTSUnit* mUnit = nullptr;
    RTSUnit* mNearUnit = nullptr;
};

// Slot 0 holds the world's own player, slots 1 to 16 the players of a game.
constexpr long kRTSWorldPlayerSlots = 17;

class RTSWorld
{
public:
    RTSWorld();
    virtual ~RTSWorld();
    RTSWorld(const RTSWorld&) = delete;
    RTSWorld& operator=(const RTSWorld&) = delete;

    virtual void UpdatePlayerPopulationLimit(bool recount);
    virtual void Clear();
    virtual void GetChecksum(ESChecksum& checksum) const;
    virtual void Reset();
    virtual void ResortUnit(RTSUnit* unit) = 0;
    virtual void SetCameraTransformation(const GETransformation& transformation);
    virtual void SetNumPlayers(unsigned long count);
    virtual void SetPopulationLimit(unsigned long limit);
    virtual void CameraChanged(const GETransformation& transformation) = 0;
    virtual void PlaceQueuedUnits() = 0;
    virtual void GameSpeedChanged() = 0;

    // Stores a player in a slot, deleting the slot's former occupant. An index outside 0 to 16 is
    // refused (false) and the player is left to the caller.
    bool SetPlayer(long index, VHPlayer* player);
    VHPlayer* GetPlayer(long index) const;
    // The highest slot below the player count that holds the player, or -1.
    long GetPlayerIndex(const VHPlayer* player) const;
    // The unit with that id: its owner is the slot in the id's top byte; null when that slot is not
    // in play or empty.
    RTSUnit* GetUnit(unsigned long id) const;
    void AddUnitEntry(RTSUnit* unit, RTSUnit* near);
    void FlushQueuedPlacements();

    std::vector<RTSWorldUnitEntry> mUnitEntries;
    RTSDummyUnit mDummyUnit;
    GETransformation mCameraTransformation;
    GE3DPoint mCameraPosition;
    GE3DPoint mCameraDirection;
    VHPlayer* mPlayers[kRTSWorldPlayerSlots];
    TSReadWriteLock* mLock;
    VHMap* mMap;
    float mGameSpeed;
    float mCameraYaw;
    float mCameraPitch;
    uint64_t mNumPlayers;
    uint64_t mPopulationLimit;
    uint64_t mPlayerPopulationLimit;
};
