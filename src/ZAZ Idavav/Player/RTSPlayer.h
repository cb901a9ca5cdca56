// The engine base of every player: it owns the player's units, numbers new ones, keeps them in one
// doubly linked list that 128 id buckets index (the units of a bucket form one unbroken run of the
// list), finds a unit by id, queues units for removal and removes them in one pass, holds the units
// read from a saved game until they join, adds the player's part of the world checksum and reads
// and writes the first part of the player's saved record. The game player (VHPlayer) supplies the
// unit-level hooks.
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "GEColor.h"
#include "UWideString.h"

class ESChecksum;
class FSFile;
class RTSUnit;

constexpr unsigned long kRTSUnitBuckets = 128;
constexpr uint32_t kRTSUnitCounterMask = 0xFFFFFF;

struct RTSUnitBucket
{
    RTSUnit* first = nullptr;
    int64_t count = 0;
};

class RTSPlayer
{
public:
    RTSPlayer();
    RTSPlayer(const UWideString& name, unsigned long number);
    virtual ~RTSPlayer();
    RTSPlayer(const RTSPlayer&) = delete;
    RTSPlayer& operator=(const RTSPlayer&) = delete;

    virtual void AddPendingUnits(bool loading, bool release);
    virtual void RecountPopulation() = 0;
    virtual void ReleasePendingUnits();
    virtual void GetChecksum(ESChecksum& checksum) const;
    virtual bool IsActive() const = 0;
    virtual ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    virtual void Clear();
    virtual ESResult RepairPointers(unsigned long major, unsigned long minor);
    virtual ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;
    virtual void AddUnit(RTSUnit* unit, bool loading);
    virtual void UnitRemoved(RTSUnit* unit) = 0;
    virtual ESResult LoadUnit(unsigned long major, unsigned long minor, FSFile& file) = 0;
    virtual void RemovalsDone() = 0;
    virtual void RemovingUnit(RTSUnit* unit) = 0;
    virtual ESResult SaveUnit(RTSUnit* unit, unsigned long major, unsigned long minor,
                              FSFile& file) const = 0;

    // Links a unit into the list and its bucket, taking a reference and becoming its owner.
    void InsertUnit(RTSUnit* unit);
    // The player's unit with that id, or null.
    virtual RTSUnit* GetUnit(unsigned long id) const;
    // Queues a unit for the next removal pass (once, unless forced).
    virtual void KillUnit(RTSUnit* unit, bool force);
    // Removes every queued unit, in queue order.
    virtual void RemoveKilledUnits();
    RTSUnit* GetPendingUnit(unsigned long index) const;
    // The bucket part of the saved record.
    ESResult SaveUnits(unsigned long major, unsigned long minor, FSFile& file) const;

    const RTSUnitBucket& GetBucket(unsigned long index) const { return mUnitBuckets[index]; }
    static unsigned long GetBucketIndex(uint64_t id)
    {
        return static_cast<unsigned long>(id & 0x7F);
    }

    std::vector<RTSUnit*> mKilledUnits;
    std::vector<RTSUnit*> mPendingUnits;
    UWideString mName;
    RTSUnitBucket mUnitBuckets[kRTSUnitBuckets];
    GEColor mColor;
    GEColor mDarkColor;
    RTSUnit* mFirstUnit = nullptr;
    RTSUnit* mLastUnit = nullptr;
    uint32_t mUniqueID = 0;
    int64_t mPlayerNumber = 0;
    int64_t mUnitCount = 0;
    bool mWorldVisible = false;
    bool mSaveVisMap = false;
    bool mObserverMode = false;

private:
    // The next id whose counter no living unit of the player holds.
    uint64_t TakeUnitID();
};
