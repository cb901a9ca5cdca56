// A place on the map as the computer player names it: a tile, and optionally the map-analysis
// area (continent, choke point, forest, town, army, hill, scenario rectangle, path area) that holds
// it, by the area's id and kind. The area is referred to by id only and found through the
// continent manager when needed, so a location never dangles when the areas are rebuilt; Update
// re-derives the area from the point. Groups, tasks and orders keep their goals as locations and
// write them into their own saved records. Simulation thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ESResult.h"
#include "U2DPoint.h"

class FSFile;
class VHAIPathSubSector;
class VHCPBlockReader;
class VHCPBlockWriter;
class VHUnit;

class VHCPILocation
{
public:
    // A cleared location: every field 0.
    VHCPILocation() = default;
    // A bare point (kind 0).
    explicit VHCPILocation(const U2DPoint<long>& point) : mPoint(point) {}
    VHCPILocation(const VHCPILocation&) = default;
    VHCPILocation& operator=(const VHCPILocation&) = default;
    virtual ~VHCPILocation() = default;

    VHCPILocation& Clear();
    // Cleared, then the unit's tile as a bare point; the unit is not remembered.
    void SetUnit(const VHUnit* unit);
    // Whether the map has a tile at the point.
    bool IsOnMap() const;
    // On the map, or moved to a random point of its area (the simulation's generator) that is on
    // the map; the point stays moved either way.
    bool IsValid();
    // Both coordinates differ by at most 1.
    bool IsAdjacent(const VHCPILocation& other) const;
    // Both points lie in one path sub-sector, or in two directly linked ones.
    bool IsConnected(const VHCPILocation& other) const;
    VHAIPathSubSector* GetPathSubSector() const;
    // To a random point of the area when the continent manager knows it; else unchanged.
    void MoveIntoArea();
    // To (0, 0), then as MoveIntoArea.
    void ResetToArea();
    // The area re-derived from the point by the kind; a point off the map, or a kind whose area
    // is not found there, leaves a bare point (kind 0) with the area id kept.
    VHCPILocation& Update();

    // ---- The saved form: x, y (s32), the area id (u32), the kind (s32), the player slot (u32),
    // each the low 32 bits of its field. The version pair is not consulted. A location whose
    // area the continent manager no longer has (a town merged away, a forest cut down) saves its
    // id with kLostAreaMark set: the loaded game's areas are numbered afresh, so the bare id could
    // name a live area there. Areas are numbered from 1 and never reach the mark.
    static constexpr uint64_t kLostAreaMark = 0x80000000u;
    static constexpr size_t kSavedBytes = 5 * sizeof(int32_t);
    // A closed file fails with keseNotOpen; otherwise the fields in order, each stored as it is
    // read, up to the first failure.
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;
    // The same form in the buffer of an owner's block (VHCPBlockIO.h); the first pass of a read
    // only checks the bytes.
    void Save(VHCPBlockWriter& out) const;
    void Read(VHCPBlockReader& in, bool apply);
    void SaveAt(unsigned char* at) const;
    void ReadAt(const unsigned char* at);
    // After a saved game is loaded: the area ids of the analysis are not kept across a rebuild,
    // so a location that names an area finds it again. A bare point (kind 0) stays as it was
    // saved: finding its continent here would give the loaded game a location that the running
    // game never had (a home task copied from a bare gather point would then be moved about its
    // continent), and the location would no longer save as it was read. A location saved with a
    // lost area (kLostAreaMark) keeps its marked id, which names no area of the loaded game, as
    // the running game's names none of its own: both go on alike until the location is next
    // updated.
    long Restore(unsigned long, unsigned long)
    {
        if (mKind != 0 && (mAreaID & kLostAreaMark) == 0)
            Update();
        return 0;
    }
    // The area id as it is saved: with kLostAreaMark set for a location that names an area the
    // continent manager does not have (an army is not kept there and saves its id as it is).
    uint64_t SavedAreaID() const;

    bool operator==(const VHCPILocation& other) const
    {
        return mPoint == other.mPoint && mAreaID == other.mAreaID && mKind == other.mKind &&
               mPlayerIndex == other.mPlayerIndex;
    }

    static const char* const sData;

    U2DPoint<long> mPoint;
    uint64_t mAreaID = 0;
    int64_t mKind = 0;
    // The world slot whose towns a town location (kind 5) searches.
    uint64_t mPlayerIndex = 0;
};
