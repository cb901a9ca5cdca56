// The keeper of every player's memories of units (doppelgangers): it owns the two pools of records,
// makes a memory of each eligible unit on a tile that a player stops seeing, drops the player's
// memories on a tile that the player sees again, places each record on every tile its unit covers,
// reads saved records and answers what a tile remembers. gDoppelgangerManager points at the one
// instance for the whole program (tests may point it elsewhere, or at nothing). It takes no lock:
// sight changes and placements run with the world locked for writing.
#pragma once

#include <vector>

#include "ESResult.h"
#include "UMemoryPool.h"
#include "VHDoppelganger.h"

class FSFile;
class RTSTile;
class VHComplexUnit;
class VHPlayer;
class VHTile;
class VHUnit;

class VHDoppelgangerManager
{
public:
    VHDoppelgangerManager() = default;
    VHDoppelgangerManager(const VHDoppelgangerManager&) = delete;
    VHDoppelgangerManager& operator=(const VHDoppelgangerManager&) = delete;
    virtual ~VHDoppelgangerManager();

    void SetPoolSize(unsigned long chunkSize, unsigned long maxChunks);
    void SetComplexPoolSize(unsigned long chunkSize, unsigned long maxChunks);
    VHDoppelganger* NewDoppelganger(bool complex);
    // Clears the record and gives it back to the pool of its kind.
    void Free(VHDoppelganger* doppelganger);
    void Release();

    // One saved record, or null (a record of an old layout, or a failed read, which `result`
    // holds). A record read is kept for RepairLoaded.
    VHDoppelganger* Load(unsigned long major, unsigned long minor, FSFile& file, ESResult& result);
    // Repairs the records read since the last call, in the order read (after every player and
    // unit of the saved game exists); records whose unit or player is gone are dropped.
    void RepairLoaded(unsigned long major, unsigned long minor);
    // Drops the records read but not repaired (a load that never started its game: their home
    // tiles may be gone).
    void DiscardLoaded();

    // Puts the record on (takes it off) every on-map tile of the footprint anchored at (x, y); an
    // airport's footprint adds the three runway squares along its facing quarter.
    void AddToTiles(VHDoppelganger* doppelganger, long x, long y, bool airport);
    void RemoveFromTiles(VHDoppelganger* doppelganger, long x, long y, bool airport);

    // Right after one of the player's sights left the tile: memories of its eligible units once
    // the player sees it no more.
    void TileHidden(VHTile* tile, long x, long y, VHPlayer* player);
    // Right after a sight of the player reached the tile at (x, y): the player's memories there
    // are dropped, from every tile they cover.
    void TileShown(VHTile* tile, long x, long y, VHPlayer* player);
    // Overridable (simulation): whether every tile of every part of the unit is on the map and not
    // seen by the player.
    static bool IsOutOfSight(VHUnit* unit, VHPlayer* player);
    static bool IsOutOfSightBody(VHUnit* unit, VHPlayer* player);
    // After a building or wall piece is placed where its owner does not see it.
    void AddForUnseenUnit(VHComplexUnit* unit);

    // Whether the tile lists a record of the unit remembered by the player in the slot (or by any
    // player), and the first such record.
    bool HasDoppelganger(const VHTile* tile, VHUnit* unit, long playerSlot) const;
    bool HasDoppelganger(const VHTile* tile, VHUnit* unit) const;
    VHDoppelganger* GetDoppelganger(const VHTile* tile, VHUnit* unit, long playerSlot) const;
    // Whether the player keeps a memory of the unit on the tile.
    bool HoldsMemoryOf(VHUnit* unit, const VHTile* tile, const VHPlayer* player) const;

    // Drops every memory the player keeps and every memory of a unit the player owns.
    void UnregisterPlayer(VHPlayer* player);

    // Whether a unit on a tile that the player stops seeing gets a memory (before the out-of-sight
    // test).
    static bool IsEligible(VHUnit* unit, VHPlayer* player);

    UMemoryPool<VHDoppelganger> mPool;
    UMemoryPool<VHComplexDoppelganger> mComplexPool;

private:
    // A record of the right kind for the unit, initialised for the player, told to the minimap
    // when the player is the local player, and put on its tiles.
    void Remember(VHUnit* unit, VHPlayer* player, bool airport);
    // Drops one record: the minimap's dots (when `toMiniMap`), its tiles, its pool object.
    void Drop(VHDoppelganger* doppelganger, long x, long y, bool airport, bool toMiniMap);

    std::vector<VHDoppelganger*> mLoaded;
};

// The least bytes of one saved record of any layout (a flag, a unit id, a player index).
constexpr unsigned long kVHDoppelgangerMinRecordBytes = 9;

// Whether the record's unit is an airport (its footprint carries the runway squares).
bool VHIsAirportDoppelganger(const VHDoppelganger* doppelganger);

extern VHDoppelgangerManager* gDoppelgangerManager;
