// The engine base of one map tile: its terrain type, the units standing on it, its per-player
// visibility counts and its elevation (the lowest of its four corners).
#pragma once

#include <cstdint>
#include <cstdio>

#include "ESResult.h"
#include "U2DPoint.h"

class FSFile;
class RTSMap;
class VHPlayer;
class VHUnit;

// A node of a tile's unit list: a counted reference to the unit and the next node.
class RTSTUnitList
{
public:
    virtual ~RTSTUnitList();
    // Gives the node's unit reference back (the node stays).
    void ReleaseUnit();

    VHUnit* mUnit = nullptr;
    RTSTUnitList* mNext = nullptr;
};

// Bits of a tile's contents byte (the map's per-cell byte).
constexpr uint8_t kRTSTileHasUnits = 1;
constexpr uint8_t kRTSTileHasDoppelgangers = 2;

// Terrain types with rules of their own.
constexpr long kRTSTerrainDeepWater = 1;
constexpr long kRTSTerrainCliff = 9;
constexpr long kRTSTerrainShallowWater = 10;
constexpr long kRTSTerrainSpace = 12;

// Reads of a player's visibility count: 0 unexplored, 1 explored and fogged, k + 1 seen by k
// sources. The count itself is 16 bits; readers take it saturated at 255, so that more than 254
// overlapping sources read as 255 instead of wrapping the low byte.
constexpr uint16_t kRTSSightUnexplored = 0;
constexpr uint16_t kRTSSightExplored = 1;
constexpr uint16_t kRTSSightSeen = 2;

class RTSTile
{
public:
    explicit RTSTile(float elevation);
    virtual ~RTSTile();
    RTSTile(const RTSTile&) = delete;
    RTSTile& operator=(const RTSTile&) = delete;

    // Sum of the players' visibility counts (as read) plus the terrain type.
    virtual unsigned long GetChecksum(unsigned long numPlayers) const;
    // Elevation, then the visibility words: 4 * ceil(P / 2) bytes.
    virtual ESResult Load(unsigned long major, unsigned long minor, FSFile& file,
                          unsigned long numPlayers);
    virtual void Dump(std::FILE* stream, unsigned long numPlayers) const;
    virtual ESResult Save(FSFile& file, unsigned long numPlayers) const;
    virtual void SetTerrainType(long type, const U2DPoint<long>& position, RTSMap* map);
    // Makes a node for the unit in front of `next`; the caller links it in as the new head.
    virtual RTSTUnitList* AddUnit(VHUnit* unit, RTSTUnitList* next) = 0;
    virtual void FreeUnitNode(RTSTUnitList* node);

    // The unit list.
    void RemoveUnit(VHUnit* unit);
    void RemoveAllUnits();
    bool HasUnit(const VHUnit* unit) const;

    // Visibility (the player's index selects the count; it lies below the map's player count).
    void AddSight(const VHPlayer* player);
    void RemoveSight(const VHPlayer* player);
    // The player's count as read (saturated at 255); 0 for a player outside the counts.
    uint16_t GetSightCount(const VHPlayer* player) const;
    uint16_t GetSightCount(unsigned long index) const;
    void SetSightCount(unsigned long index, uint16_t count);
    // The raw 16-bit count.
    uint16_t GetRawSightCount(unsigned long index) const;

    static unsigned long WordsFor(unsigned long numPlayers) { return (numPlayers + 1) / 2; }

    long mTerrainType;
    RTSTUnitList* mUnitList;
    uint32_t* mVisibility;
    float mElevation;
    uint8_t mModelIndex;
    uint8_t* mContents;

    static const char* const sElevation;
    static const char* const sModelIndex;
    static const char* const sTerrainIndex;
};
