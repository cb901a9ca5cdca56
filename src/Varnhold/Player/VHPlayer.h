// A player, as far as the database, the world and the map read it: its index (its slot in the
// world, which selects its tile visibility counts), whether a human controls it, its see-everything
// and shared line-of-sight flags, and the calls the world and the map make on it. The bodies are the
// least a player without units, sight or statistics answers; the players' own code overrides them.
#pragma once

#include "U2DPoint.h"

class ESChecksum;
class RTSUnit;

class VHPlayer
{
public:
    virtual ~VHPlayer() = default;

    virtual bool IsHuman() const { return false; }
    // The player's unit with that id, or null.
    virtual RTSUnit* GetUnit(unsigned long id) const
    {
        (void)id;
        return nullptr;
    }
    // Forgets the player's game state; the player stays in its slot.
    virtual void Clear() {}
    virtual void GetChecksum(ESChecksum& checksum) const { (void)checksum; }
    // Whether the player counts for the population share.
    virtual bool IsActive() const { return false; }
    virtual void RecountPopulation() {}
    // True for the same player, else when both stances between the two players are allied.
    virtual bool IsAlliedWith(const VHPlayer* other) const { return other == this; }

    // One sight source of the player on the tile at a point, added or removed; the player's own
    // sight or sight shared with its allies.
    virtual void AddOwnSightAt(const U2DPoint<long>& tile) { (void)tile; }
    virtual void RemoveOwnSightAt(const U2DPoint<long>& tile) { (void)tile; }
    virtual void AddSharedSightAt(const U2DPoint<long>& tile) { (void)tile; }
    virtual void RemoveSharedSightAt(const U2DPoint<long>& tile) { (void)tile; }

    long mID = -1;                // the player's index: its slot in the world
    bool mSeesEverything = false; // the player counts as seeing every tile
    bool mSharedLOS = false;      // the player shares its line of sight with its allies
};
