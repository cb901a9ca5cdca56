// The keeper of every player's memories of units, as far as the tiles, the players and the map call
// it: reading one saved record, the tile-shown and tile-hidden notes of sight changes, and dropping
// a player's memories. gDoppelgangerManager is null while no manager exists; the tiles then read no
// records.
#pragma once

#include "ESResult.h"

class FSFile;
class VHDoppelganger;
class VHPlayer;
class VHTile;
class VHUnit;

class VHDoppelgangerManager
{
public:
    virtual ~VHDoppelgangerManager() = default;

    // One saved record, or null (a record of an old layout, or a failed read, which `result` holds).
    virtual VHDoppelganger* Load(unsigned long major, unsigned long minor, FSFile& file,
                                 ESResult& result) = 0;
    virtual void TileShown(VHTile* tile, long x, long y, VHPlayer* player) = 0;
    virtual void TileHidden(VHTile* tile, long x, long y, VHPlayer* player) = 0;
    virtual void UnregisterPlayer(VHPlayer* player) = 0;
    // Whether the player keeps a memory of the unit on the tile.
    virtual bool HoldsMemoryOf(VHUnit* unit, VHTile* tile, VHPlayer* player)
    {
        (void)unit;
        (void)tile;
        (void)player;
        return false;
    }
};

// The least bytes of one saved record of any layout (a flag, a unit id, a player index).
constexpr unsigned long kVHDoppelgangerMinRecordBytes = 9;

inline VHDoppelgangerManager* gDoppelgangerManager = nullptr;
