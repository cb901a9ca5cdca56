// The engine base of every unit in the world: its id, its tile, its owner, its places in two
// intrusive lists (the owner's unit list and the world's list sorted by tile x), a validity flag and
// a deletion mark. Units are counted objects; the last release hands the unit to LastDereference.
#pragma once

#include <cstdint>

#include "ESResult.h"
#include "RTSUnitColumns.h"
#include "UReferenceCounter.h"

class FSFile;
class RTSUnit;
class UWideString;
class VHMap;
class VHPlayer;
class VHTile;

// The head of an intrusive unit list: one pointer, the first unit. Links recognise a head by its
// dynamic type and write the first-unit slot where they would write a unit's next pointer.
template <class T>
class RTSDummyHeader
{
public:
    virtual ~RTSDummyHeader() = default;
    T* mFirst = nullptr;
};

// The head of the world's x-sorted unit list.
class RTSDummyUnit : public RTSDummyHeader<RTSUnit>
{};

// A unit's node of the world's sorted list: the following unit and what precedes it, a unit or,
// for the first unit of the list, the list head (then `previous` is null).
struct RTSUnitLink
{
    RTSUnit* next = nullptr;
    RTSUnit* previous = nullptr;
    RTSDummyUnit* head = nullptr;
};

constexpr long kRTSOffMap = -10000;
constexpr uint32_t kRTSNoUnitID = 0xFFFFFFFFu;

class RTSUnit : public UReferenceCounter
{
public:
    RTSUnit();
    ~RTSUnit() override;
    RTSUnit(const RTSUnit&) = delete;
    RTSUnit& operator=(const RTSUnit&) = delete;

    // Clears every link and mark: no tile, no owner, off the map, no id, free and valid both false.
    // A link node is not freed.
    void Reset();
    // Reset; in use and valid. A non-zero argument gives the unit a node of the sorted list.
    void Initialize(long withSortLink);

    virtual void Invalidate();
    virtual void CopyFrom(RTSUnit* other);
    virtual void SightOnHere() = 0;
    virtual void Describe(UWideString& text) const;
    virtual void DescribeLong(UWideString& text) const;
    virtual uint32_t HashValue() const;
    virtual ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    virtual void Clear();
    virtual void SightOffHere() = 0;
    virtual ESResult RepairPointers(unsigned long major, unsigned long minor);
    virtual ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;
    virtual void FreeNode();
    // Drops one reference; the last one destroys the unit (pooled kinds return it instead).
    virtual void LastDereference();

    // A holder's release: LastDereference when this is the last reference, else one fewer.
    void Release();

    // The owner's list.
    void RemoveFromList();
    void InsertAfter(RTSUnit* unit);
    // The world's sorted list: `after` is a unit of the list or its head.
    void Unlink();
    void Link(RTSUnit* after);
    void Link(RTSDummyUnit* head);

    // Finds the tile under the unit's position; a position on no tile of the map becomes off-map.
    void UpdateTile(const VHMap* map);

    RTSUnitLink* mSortLink;
    // The unit's entry in its sorted list's column index (no index: none); only the index reads
    // and writes it.
    RTSUnitColumns::Entry mColumnsEntry;
    RTSUnit* mNextInPlayer;
    RTSUnit* mPrevInPlayer;
    VHTile* mTile;
    VHPlayer* mPlayer;
    uint64_t mUnitID;
    bool mQueuedForDelete;
    bool mReservedFlag;
    bool mIsFree;
    bool mIsValid;
    // Last, so that they share a cache line with the first members of the derived units, which the
    // out-of-synch checksum reads with them.
    int64_t mTileX;
    int64_t mTileY;

    static const char* const sUnitID;
    static const char* const sTileX;
    static const char* const sTileY;
    static const char* const sSpecificData;
};
