/*
 * Keeps a player's units in one linked list where units of the same id bucket stand next to each
 * other, so a lookup walks a single short run. Units join from the pending list, getting an id
 * unless they are being loaded, and leave in two steps: KillUnit queues them and RemoveKilledUnits
 * unlinks them later. Saving writes each run in its order of addition, from which InsertUnit
 * builds the same run again.
 */
#include "RTSPlayer.h"

#include "ESChecksum.h"
#include "ESErrorLog.h"
#include "FSFile.h"
#include "RTSUnit.h"
#include "VHPlayer.h"

namespace {

GEColor White()
{
    GEColor color;
    color.red = color.green = color.blue = 1.0f;
    return color;
}

} // namespace

RTSPlayer::RTSPlayer() : mColor(White()), mDarkColor(White()) {}

// Player number 0 gets mSaveVisMap false, so RemoveKilledUnits does not take its units' sight off
// the tiles.
RTSPlayer::RTSPlayer(const UWideString& name, unsigned long number)
    : mName(name), mColor(White()), mDarkColor(White()),
      mPlayerNumber(static_cast<int64_t>(number)), mSaveVisMap(number != 0)
{}

RTSPlayer::~RTSPlayer() = default;

void RTSPlayer::Clear() {}

uint64_t RTSPlayer::TakeUnitID()
{
    // The player number stands above the low 24 bits: player 2 with counter 5 gives 33554432 + 5 =
    // 33554437, and the counter moves on to 6.
    const uint64_t high = static_cast<uint64_t>(mPlayerNumber) << 24;
    // After the counter wraps, counters of units still alive are skipped, so that no two living
    // units share an id. With every counter in use the plain next one is taken.
    for (uint32_t tries = 0; tries <= kRTSUnitCounterMask; ++tries) {
        const uint64_t id = high + mUniqueID;
        mUniqueID = (mUniqueID + 1) & kRTSUnitCounterMask;
        // A killed unit stays in the list until RemoveKilledUnits, so its id counts as taken until
        // then.
        if (GetUnit(static_cast<unsigned long>(id)) == nullptr)
            return id;
    }
    const uint64_t id = high + mUniqueID;
    mUniqueID = (mUniqueID + 1) & kRTSUnitCounterMask;
    return id;
}

void RTSPlayer::AddUnit(RTSUnit* unit, bool loading)
{
    if (unit == nullptr)
        return;
    // The id must be set before InsertUnit, which picks the bucket from it. A loaded unit keeps
    // its id, and its sight is not counted here, since tiles save their own visibility counts.
    if (!loading) {
        unit->mUnitID = TakeUnitID();
        if (unit->mTile != nullptr)
            unit->SightOnHere();
    }
    InsertUnit(unit);
}

void RTSPlayer::InsertUnit(RTSUnit* unit)
{
    // The list's own reference, given back by the Release in RemoveKilledUnits.
    unit->Reference();
    unit->mPlayer = static_cast<VHPlayer*>(this);
    ++mUnitCount;
    RTSUnitBucket& bucket = mUnitBuckets[GetBucketIndex(unit->mUnitID)];
    if (mFirstUnit == nullptr) {
        unit->InsertAfter(nullptr);
        mFirstUnit = mLastUnit = unit;
        bucket.first = unit;
        bucket.count = 1;
    } else if (bucket.count > 0) {
        // A new unit goes right behind the bucket's first, which keeps the run unbroken: adding A,
        // B, C, D gives A D C B. The list's tail moves only when the first was the tail, that is,
        // a run of one at the end.
        unit->InsertAfter(bucket.first);
        ++bucket.count;
        if (mLastUnit == bucket.first)
            mLastUnit = unit;
    } else {
        unit->InsertAfter(mLastUnit);
        mLastUnit = unit;
        bucket.first = unit;
        bucket.count = 1;
    }
}

RTSUnit* RTSPlayer::GetUnit(unsigned long id) const
{
    const RTSUnitBucket& bucket = mUnitBuckets[GetBucketIndex(id)];
    RTSUnit* unit = bucket.first;
    // The count ends the walk where the bucket's run ends; the links themselves go on into other
    // buckets.
    for (int64_t i = 0; i < bucket.count && unit != nullptr; ++i, unit = unit->mNextInPlayer) {
        if (unit->mUnitID == id)
            return unit;
    }
    return nullptr;
}

void RTSPlayer::KillUnit(RTSUnit* unit, bool force)
{
    // With force, a unit already flagged is queued too, so the caller must know it is not in
    // mKilledUnits yet: every entry is unlinked, counted off and released once.
    if (unit == nullptr || (!force && unit->mQueuedForDelete))
        return;
    unit->mQueuedForDelete = true;
    mKilledUnits.push_back(unit);
}

void RTSPlayer::RemoveKilledUnits()
{
    for (RTSUnit* const unit : mKilledUnits) {
        if (unit->mTile != nullptr && mSaveVisMap)
            unit->SightOffHere();
        RemovingUnit(unit);
        // The list ends and the bucket are corrected before RemoveFromList, while the unit's links
        // can still be read.
        if (unit == mFirstUnit)
            mFirstUnit = unit->mNextInPlayer;
        if (unit == mLastUnit)
            mLastUnit = unit->mPrevInPlayer;
        RTSUnitBucket& bucket = mUnitBuckets[GetBucketIndex(unit->mUnitID)];
        --bucket.count;
        if (bucket.count <= 0) {
            bucket.count = 0;
            bucket.first = nullptr;
        } else if (bucket.first == unit) {
            // The next unit belongs to the same bucket, because runs are unbroken and the count is
            // still above 0.
            bucket.first = unit->mNextInPlayer;
        }
        unit->RemoveFromList();
        UnitRemoved(unit);
        --mUnitCount;
        unit->Invalidate();
        unit->Release();
    }
    // The list is still full here, but its units have already been released.
    RemovalsDone();
    mKilledUnits.clear();
}

void RTSPlayer::AddPendingUnits(bool loading, bool release)
{
    // Adding a unit may make new pending units (a town's patrol markers): they are added in the
    // same pass, so none is released without ever joining the list. The list may grow as it is
    // read, so it is read by index.
    for (size_t i = 0; i < mPendingUnits.size(); ++i)
        AddUnit(mPendingUnits[i], loading);
    // Without release the units stay pending and reachable through GetPendingUnit, and another
    // call would add them again. Releasing is possible because InsertUnit took a reference of its
    // own.
    if (release)
        ReleasePendingUnits();
}

void RTSPlayer::ReleasePendingUnits()
{
    for (RTSUnit* const unit : mPendingUnits)
        unit->Release();
    mPendingUnits.clear();
}

RTSUnit* RTSPlayer::GetPendingUnit(unsigned long index) const
{
    return index < mPendingUnits.size() ? mPendingUnits[index] : nullptr;
}

void RTSPlayer::GetChecksum(ESChecksum& checksum) const
{
    mName.GetChecksum(checksum);
    checksum.AddChecksum(UString("RTSPlayer-HashChecksum"), 0);
    // Player 2 with 7 units and the counter at 40 adds 20 + 7 + 40 = 67.
    checksum.AddChecksum(UString("RTSPlayer"),
                         static_cast<unsigned long>(10 * mPlayerNumber + mUnitCount + mUniqueID));
}

ESResult RTSPlayer::RepairPointers(unsigned long major, unsigned long minor)
{
    for (RTSUnit* unit = mFirstUnit; unit != nullptr; unit = unit->mNextInPlayer)
        unit->RepairPointers(major, minor);
    return keseOK;
}

ESResult RTSPlayer::SaveUnits(unsigned long major, unsigned long minor, FSFile& file) const
{
    ESResult result = keseOK;
    for (unsigned long b = 0; b < kRTSUnitBuckets && result == keseOK; ++b) {
        const RTSUnitBucket& bucket = mUnitBuckets[b];
        // Written for empty buckets too, since Load reads one count per bucket.
        result = file.Write(static_cast<unsigned int>(bucket.count));
        if (result != keseOK || bucket.count == 0)
            continue;
        // The first, then the rest of the run from its end backwards: the order of addition.
        result = SaveUnit(bucket.first, major, minor, file);
        // A run A D C B is saved as A B C D: the first, then from the last unit back. Adding them
        // in that order gives A D C B again.
        RTSUnit* last = bucket.first;
        for (int64_t i = 1; i < bucket.count; ++i)
            last = last->mNextInPlayer;
        for (int64_t i = 1; i < bucket.count && result == keseOK; ++i) {
            result = SaveUnit(last, major, minor, file);
            last = last->mPrevInPlayer;
        }
    }
    return result;
}

ESResult RTSPlayer::Save(unsigned long major, unsigned long minor, FSFile& file) const
{
    // Load must read the same order. The dark colour is left out, as Load works it out from the
    // main one.
    ESResult result = file.Write(mSaveVisMap);
    if (result == keseOK)
        result = file.Write(mWorldVisible);
    if (result == keseOK)
        result = file.Write(static_cast<unsigned int>(mUniqueID));
    if (result == keseOK)
        result = file.Write(static_cast<unsigned int>(mPlayerNumber));
    if (result == keseOK)
        result = mColor.Save(file);
    if (result == keseOK)
        result = mName.Save(file);
    if (result == keseOK)
        result = file.Write(static_cast<unsigned int>(mUnitCount));
    if (result == keseOK)
        result = SaveUnits(major, minor, file);
    if (result == keseOK)
        result = file.Write(mObserverMode);
    return result;
}

ESResult RTSPlayer::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    ESResult result = file.Read(mSaveVisMap);
    if (result == keseOK)
        result = file.Read(mWorldVisible);
    // Files up to 0.207 kept a reveal flag that no longer means the whole map is seen.
    if (result == keseOK && major == 0 && minor <= 207)
        mWorldVisible = false;
    unsigned int value = 0;
    if (result == keseOK && (result = file.Read(value)) == keseOK)
        mUniqueID = value & kRTSUnitCounterMask;
    if (result == keseOK && (result = file.Read(value)) == keseOK)
        mPlayerNumber = value;
    if (result == keseOK)
        result = mColor.Load(file);
    if (result == keseOK) {
        // 60 percent of each channel: 0.5 becomes 0.3.
        mDarkColor.red = mColor.red * 0.6f;
        mDarkColor.green = mColor.green * 0.6f;
        mDarkColor.blue = mColor.blue * 0.6f;
        result = mName.Load(file);
    }
    if (result == keseOK)
        result = file.Read(value); // the unit count, rebuilt as the units join
    for (unsigned long b = 0; b < kRTSUnitBuckets && result == keseOK; ++b) {
        unsigned int count = 0;
        result = file.Read(count);
        for (unsigned int i = 0; i < count && result == keseOK; ++i)
            result = LoadUnit(major, minor, file);
    }
    // Runs even after a failed read, so units already pending still join the list. They keep their
    // ids and stay pending until ReleasePendingUnits.
    AddPendingUnits(true, false);
    if (result == keseOK)
        result = file.Read(mObserverMode);
    return result;
}
