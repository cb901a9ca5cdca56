/*
 * Maps each tile column to its last unit, with a vector and an occupancy bitmap for columns 0 to
 * 65535 and a std::map for the rest, such as off-map. Units enter through Add or Rebuild and leave
 * through Remove. Rekey checks a moved unit against its neighbours and gives up exactness when the
 * order breaks; AfterWalk later tries a Rebuild. Since neighbours are read from the list itself,
 * Add must follow the linking and Remove must precede the unlinking.
 */
#include "RTSUnitColumns.h"

#include <bit>
#include <mutex>

#include "RTSUnit.h"

namespace {

// The lists' indexes. The lock keeps the table whole when lists of two worlds change on two
// threads. Made once and kept to the end of the program, so that an index still holding units
// then stays reachable.
struct Tables
{
    std::mutex mLock;
    std::map<const RTSDummyUnit*, RTSUnitColumns*> mHeads;
};

Tables& GetTables()
{
    static Tables* const sTables = new Tables();
    return *sTables;
}

// A unit's entry sits in the unit: entered when it names an index. It belongs to the writer of
// the unit's list.
const RTSUnitColumns::Entry* FindEntry(const RTSUnit* unit)
{
    return unit->mColumnsEntry.mColumns != nullptr ? &unit->mColumnsEntry : nullptr;
}

void EraseEntry(RTSUnit* unit)
{
    unit->mColumnsEntry = RTSUnitColumns::Entry();
}

RTSUnit* PreviousOf(const RTSUnit* unit)
{
    const RTSUnitLink* const link = unit->mSortLink;
    return link->head != nullptr ? nullptr : link->previous;
}

} // namespace

RTSUnitColumns& RTSUnitColumns::Of(const RTSDummyUnit* head)
{
    Tables& tables = GetTables();
    const std::lock_guard<std::mutex> lock(tables.mLock);
    RTSUnitColumns*& columns = tables.mHeads[head];
    if (columns == nullptr)
        columns = new RTSUnitColumns();
    return *columns;
}

void RTSUnitColumns::Forget(const RTSDummyUnit* head)
{
    RTSUnitColumns* columns = nullptr;
    {
        Tables& tables = GetTables();
        const std::lock_guard<std::mutex> lock(tables.mLock);
        const auto found = tables.mHeads.find(head);
        if (found == tables.mHeads.end())
            return;
        columns = found->second;
        tables.mHeads.erase(found);
    }
    // Runs outside the lock, since the table no longer holds the index. With no units entered it
    // deletes itself here, otherwise when the last one leaves.
    columns->Abandon();
}

RTSUnitColumns* RTSUnitColumns::IndexOf(const RTSUnit* unit)
{
    const Entry* const entry = FindEntry(unit);
    return entry != nullptr ? entry->mColumns : nullptr;
}

void RTSUnitColumns::Unlinking(RTSUnit* unit)
{
    if (RTSUnitColumns* const columns = IndexOf(unit))
        columns->Remove(unit);
}

void RTSUnitColumns::TileXChanged(RTSUnit* unit)
{
    Entry& entry = unit->mColumnsEntry;
    if (entry.mColumns != nullptr && entry.mColumn != unit->mTileX)
        entry.mColumns->Rekey(unit, entry, unit->mTileX);
}

void RTSUnitColumns::Abandon()
{
    mAbandoned = true;
    if (mLinks == 0)
        delete this;
}

void RTSUnitColumns::Release()
{
    --mLinks;
    if (mAbandoned && mLinks == 0)
        delete this;
}

// Marks a dense column occupied even while its slot is null, so a caller must store a unit there
// at once. Storage grows in blocks of 64: column 70 makes 128 slots and two bitmap words.
RTSUnit*& RTSUnitColumns::Slot(int64_t x)
{
    if (x < 0 || x >= kDenseColumns)
        return mOther[x];
    const size_t column = static_cast<size_t>(x);
    if (column >= mLast.size()) {
        const size_t size = (column / 64 + 1) * 64;
        mLast.resize(size, nullptr);
        mOccupied.resize(size / 64, 0);
    }
    mOccupied[column / 64] |= uint64_t{1} << (column % 64);
    return mLast[column];
}

RTSUnit* RTSUnitColumns::Find(int64_t x) const
{
    if (x < 0 || x >= kDenseColumns) {
        const auto found = mOther.find(x);
        return found != mOther.end() ? found->second : nullptr;
    }
    const size_t column = static_cast<size_t>(x);
    return column < mLast.size() ? mLast[column] : nullptr;
}

void RTSUnitColumns::Clear(int64_t x)
{
    if (x < 0 || x >= kDenseColumns) {
        mOther.erase(x);
        return;
    }
    const size_t column = static_cast<size_t>(x);
    mLast[column] = nullptr;
    mOccupied[column / 64] &= ~(uint64_t{1} << (column % 64));
}

RTSUnit* RTSUnitColumns::LastAtOrBelow(int64_t x) const
{
    // The highest column of the map up to x, then the highest of the others: an other column is
    // either below every dense one or above them all.
    RTSUnit* dense = nullptr;
    if (x >= 0 && !mLast.empty()) {
        const size_t top =
            x < static_cast<int64_t>(mLast.size()) ? static_cast<size_t>(x) : mLast.size() - 1;
        size_t word = top / 64;
        // Keeps the bits up to `top`: for 70 the mask is shifted by 57, leaving bits 0 to 6 of
        // word 1, columns 64 to 70. If bit 3 is then the highest set, countl_zero gives 60 and the
        // column is 64 + 63 - 60 = 67.
        uint64_t bits = mOccupied[word] & (~uint64_t{0} >> (63 - top % 64));
        while (bits == 0 && word > 0)
            bits = mOccupied[--word];
        if (bits != 0)
            dense = mLast[word * 64 + 63 - static_cast<size_t>(std::countl_zero(bits))];
    }
    auto other = mOther.upper_bound(x);
    if (other == mOther.begin())
        return dense;
    --other;
    if (dense != nullptr && other->first < 0)
        return dense;
    return other->second;
}

RTSUnitColumns::Entry& RTSUnitColumns::Enter(RTSUnit* unit)
{
    RTSUnitColumns* const other = IndexOf(unit);
    if (other != nullptr && other != this)
        other->Remove(unit);
    Entry& entry = unit->mColumnsEntry;
    if (entry.mColumns != this) {
        entry.mColumns = this;
        ++mLinks;
    }
    return entry;
}

void RTSUnitColumns::Add(RTSUnit* unit, int64_t x)
{
    Entry& entry = Enter(unit);
    if (!IsExact()) {
        entry.mColumn = x;
        return;
    }
    Rekey(unit, entry, x);
}

void RTSUnitColumns::Rekey(RTSUnit* unit, Entry& entry, int64_t x)
{
    if (!IsExact()) {
        entry.mColumn = x;
        return;
    }
    // The old slot is given up while the entry still names it. A newly entered unit has column 0,
    // whose slot holds another unit or none, so the test leaves it alone.
    if (Find(entry.mColumn) == unit)
        Unslot(unit, entry.mColumn);
    entry.mColumn = x;
    const RTSUnit* const previous = PreviousOf(unit);
    const RTSUnit* const next = unit->mSortLink->next;
    const Entry* const previousEntry = previous != nullptr ? FindEntry(previous) : nullptr;
    const Entry* const nextEntry = next != nullptr ? FindEntry(next) : nullptr;
    // Equal columns are in order: between neighbours at 4 and 9, x may be 4 to 9, while 10 ends
    // exactness. So does a neighbour not entered in this index.
    if ((previous != nullptr && (previousEntry == nullptr || previousEntry->mColumns != this ||
                                 previousEntry->mColumn > x)) ||
        (next != nullptr &&
         (nextEntry == nullptr || nextEntry->mColumns != this || nextEntry->mColumn < x))) {
        mExact = false;
        return;
    }
    RTSUnit*& last = Slot(x);
    // The column's units stand together: the unit is its last when it follows the last one.
    if (last == nullptr || last == previous)
        last = unit;
}

void RTSUnitColumns::Unslot(RTSUnit* unit, int64_t x)
{
    if (Find(x) != unit)
        return;
    RTSUnit* const previous = PreviousOf(unit);
    const Entry* const previousEntry = previous != nullptr ? FindEntry(previous) : nullptr;
    // The column's units stand together, so the unit before is the new last one if it shares the
    // column; otherwise the column is now empty.
    if (previousEntry != nullptr && previousEntry->mColumns == this && previousEntry->mColumn == x)
        Slot(x) = previous;
    else
        Clear(x);
}

void RTSUnitColumns::Remove(RTSUnit* unit)
{
    const Entry* const entry = FindEntry(unit);
    if (entry == nullptr || entry->mColumns != this)
        return;
    // An inexact index may keep slots that point to units already gone; Rebuild empties them all
    // before they are used again.
    if (IsExact())
        Unslot(unit, entry->mColumn);
    EraseEntry(unit);
    // Must come last: the index may delete itself here.
    Release();
}

uint64_t RTSUnitColumns::Rebuild(RTSUnit* first)
{
    uint64_t walked = 0;
    bool sorted = true;
    for (const RTSUnit* unit = first; unit != nullptr; unit = unit->mSortLink->next) {
        ++walked;
        const RTSUnit* const next = unit->mSortLink->next;
        if (next != nullptr && next->mTileX < unit->mTileX)
            sorted = false;
    }
    // The first pass changes nothing, so an unsorted list leaves the index as it was, and its
    // length still reaches AfterWalk.
    if (!sorted || mAbandoned)
        return walked;
    mLast.assign(mLast.size(), nullptr);
    mOccupied.assign(mOccupied.size(), 0);
    mOther.clear();
    mExact = true;
    for (RTSUnit* unit = first; unit != nullptr; unit = unit->mSortLink->next) {
        Enter(unit).mColumn = unit->mTileX;
        // Later units overwrite earlier ones: with columns 3, 3 and 5, slot 3 ends with the second
        // unit.
        Slot(unit->mTileX) = unit;
    }
    return walked;
}

void RTSUnitColumns::AfterWalk(uint64_t steps, RTSUnit* first)
{
    if (IsExact())
        return;
    // mRebuildLength starts at 0, so the first call on an inexact index tries at once. After a
    // rebuild that walked 500 units, sorted or not, the next waits for 500 more steps, which keeps
    // the cost of rebuilding in proportion to the walks.
    mWalkSteps += steps;
    if (mWalkSteps < mRebuildLength)
        return;
    mRebuildLength = Rebuild(first);
    mWalkSteps = 0;
}
