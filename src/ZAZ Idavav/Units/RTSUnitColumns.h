// A position index of the world's x-sorted unit list: for every tile column, the last unit of the
// list whose column it is. A unit's place in the list is then found without walking past the
// units between its old and its new column.
//
// The index answers as the walks over the list do only while the list stands sorted by the units'
// tile x and every linked unit's recorded column is its tile x ("exact"). A unit whose tile x
// changes in its place is re-keyed (`TileXChanged`, which every change of a linked unit's tile x
// outside the re-sort calls); when that leaves the list out of order the index stops answering
// until a rebuild finds the list sorted again, and the world walks the list as before meanwhile.
// Short lists are always walked: the walks are short there.
//
// The indexes are found by the head of their list in a table that is only looked up (never
// walked), and a unit's entry is kept in the unit itself, so no order of the game depends on them.
// An index that its list gives up lives on, answering nothing, until its last unit has left it.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

class RTSDummyUnit;
class RTSUnit;

class RTSUnitColumns
{
public:
    // A unit's entry: its index and the column it stands under there.
    struct Entry
    {
        RTSUnitColumns* mColumns = nullptr;
        int64_t mColumn = 0;
    };

    // The index of the list with this head, made on first use.
    static RTSUnitColumns& Of(const RTSDummyUnit* head);
    // The list lets go of its index (it was emptied, or its world goes); the next use of the head
    // makes a fresh one.
    static void Forget(const RTSDummyUnit* head);
    // The index the unit is entered in, or null.
    static RTSUnitColumns* IndexOf(const RTSUnit* unit);
    // The unit leaves its list (called by RTSUnit::Unlink while its neighbours are still set).
    static void Unlinking(RTSUnit* unit);
    // The unit's tile x may have changed where it stands in its list.
    static void TileXChanged(RTSUnit* unit);

    RTSUnitColumns(const RTSUnitColumns&) = delete;
    RTSUnitColumns& operator=(const RTSUnitColumns&) = delete;

    bool IsExact() const { return mExact && !mAbandoned; }
    // Whether places are taken from the index: it is exact and the list is long enough that the
    // walks would pass many units.
    bool IsAnswering() const { return sAnswer && IsExact() && mLinks >= kAnsweringLength; }
    // The last unit of the list whose column is `x` or less; null when there is none.
    RTSUnit* LastAtOrBelow(int64_t x) const;

    // The unit has just been linked into the list: it enters the index under column `x`. A place
    // that does not keep the list in column order ends the index's exactness.
    void Add(RTSUnit* unit, int64_t x);
    // The unit leaves the index (its neighbours are still set).
    void Remove(RTSUnit* unit);
    void MarkInexact() { mExact = false; }
    // Walks the list from `first`: when it stands sorted by tile x the index is made from it and is
    // exact again. The number of units walked.
    uint64_t Rebuild(RTSUnit* first);
    // The walks of a placement passed `steps` units: once the walks since the last rebuild have
    // passed as many units as that rebuild did, an index that is not exact tries a rebuild.
    void AfterWalk(uint64_t steps, RTSUnit* first);

    // Off: every index keeps itself but never answers, so that the places come from the walks
    // alone (the benchmarks' baseline; the places are the same either way).
    static inline bool sAnswer = true;

private:
    RTSUnitColumns() = default;
    ~RTSUnitColumns() = default;

    // The slot of a column (dense columns from 0 up, the others in a small map); made on demand.
    RTSUnit*& Slot(int64_t x);
    RTSUnit* Find(int64_t x) const;
    void Clear(int64_t x);
    // The unit's entry, made in this index (out of any other it was in).
    Entry& Enter(RTSUnit* unit);
    // Takes the unit out of its column's slot, leaving it entered.
    void Unslot(RTSUnit* unit, int64_t x);
    // The unit's tile x is now `x` where it stands.
    void Rekey(RTSUnit* unit, Entry& entry, int64_t x);
    void Abandon();
    void Release();

    static constexpr int64_t kDenseColumns = int64_t{1} << 16;
    static constexpr uint64_t kAnsweringLength = 256;
    std::vector<RTSUnit*> mLast;
    std::vector<uint64_t> mOccupied;
    std::map<int64_t, RTSUnit*> mOther;
    // Units entered in this index.
    uint64_t mLinks = 0;
    uint64_t mWalkSteps = 0;
    uint64_t mRebuildLength = 0;
    bool mExact = true;
    bool mAbandoned = false;
};
