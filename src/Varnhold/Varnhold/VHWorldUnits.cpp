// The world's unit lists: the active units and their request queues, the x-sorted list's
// placement and re-sort rules, removing every unit, resource users, ghosts and small queries.
#include <algorithm>
#include <bit>
#include <map>
#include <set>

#include "RTSTile.h"
#include "RTSUnitColumns.h"
#include "TSCriticalSection.h"
#include "VHAEManager.h"
#include "VHComplexUnit.h"
#include "VHGhostUnit.h"
#include "VHInfluenceTable.h"
#include "VHMap.h"
#include "VHMiniMap.h"
#include "VHPlayer.h"
#include "VHUnitClass.h"
#include "VHWorld.h"
#include "VHWorldUnitLists.h"
#include "VHWorldUnitRequests.h"

namespace {

// True for a unit that never enters the active list or its queues.
bool IsPathMarkerType(const VHComplexUnit* unit)
{
    return unit->mUnitClass != nullptr && unit->mUnitClass->mUnitType == kVHUnitTypePathMarker;
}

RTSUnit* NextSorted(const RTSUnit* unit)
{
    return unit->mSortLink->next;
}

// The unit before this one; null for the first unit of the list.
RTSUnit* PreviousSorted(const RTSUnit* unit)
{
    return unit->mSortLink->head != nullptr ? nullptr : unit->mSortLink->previous;
}

// From a unit forward while the next unit's tile x is below x: the last unit passed. `steps`
// counts the units passed.
RTSUnit* ForwardFrom(RTSUnit* from, int64_t x, uint64_t& steps)
{
    for (RTSUnit* next = NextSorted(from); next != nullptr && next->mTileX < x;
         next = NextSorted(from)) {
        from = next;
        ++steps;
    }
    return from;
}

// From the unit before `from` backward while tile x is above x: the first unit whose tile x is x
// or less, or null for the head.
RTSUnit* BackwardFrom(const RTSUnit* from, int64_t x, uint64_t& steps)
{
    RTSUnit* unit = PreviousSorted(from);
    while (unit != nullptr && unit->mTileX > x) {
        unit = PreviousSorted(unit);
        ++steps;
    }
    return unit;
}

bool IsInSortedList(const RTSUnit* unit, const RTSDummyUnit& head)
{
    const RTSUnitLink* const link = unit->mSortLink;
    return link != nullptr && (link->head == &head || link->previous != nullptr);
}

// Links a unit after `after` (the head for null) and enters it in the index of the unit before
// it: a unit linked among units of no player that the list let go of (RemoveAllUnits) stays out
// of the list's index.
void LinkAt(RTSDummyUnit& head, RTSUnit* unit, RTSUnit* after)
{
    if (after == nullptr)
        unit->Link(&head);
    else
        unit->Link(after);
    RTSUnitColumns* const columns =
        after == nullptr ? &RTSUnitColumns::Of(&head) : RTSUnitColumns::IndexOf(after);
    if (columns != nullptr)
        columns->Add(unit, unit->mTileX);
    else
        RTSUnitColumns::Of(&head).MarkInexact();
}

} // namespace

void VHWorld::ActivateUnit(VHComplexUnit* unit)
{
    if (unit == nullptr || static_cast<uint32_t>(unit->mUnitID) == kRTSNoUnitID ||
        IsPathMarkerType(unit))
        return;
    // The mark stands for the search of the queue: it is set exactly while the unit is queued.
    if ((unit->mActiveListMarks & kVHActiveQueuedIn) != 0)
        return;
    unit->mActiveListMarks = static_cast<uint8_t>(unit->mActiveListMarks | kVHActiveQueuedIn);
    unit->Reference();
    mUnitsToActivate.push_back(unit);
}

void VHWorld::DeactivateUnit(VHComplexUnit* unit)
{
    if (unit == nullptr || IsPathMarkerType(unit))
        return;
    if ((unit->mActiveListMarks & kVHActiveQueuedOut) != 0)
        return;
    unit->mActiveListMarks = static_cast<uint8_t>(unit->mActiveListMarks | kVHActiveQueuedOut);
    mUnitsToDeactivate.push_back(unit);
    unit->Reference();
}

// Activations first, each entering at the back unless its id is active already. Deactivations then
// leave the list in one pass that keeps the order of the others: the same result as searching the
// list from the front for each request, without a search per request.
void VHWorld::UpdateActiveUnits()
{
    for (VHComplexUnit* const unit : mUnitsToActivate) {
        unit->mActiveListMarks = static_cast<uint8_t>(unit->mActiveListMarks & ~kVHActiveQueuedIn);
        const int64_t id = static_cast<int64_t>(unit->mUnitID);
        const auto found = mActiveUnitsById.lower_bound(id);
        if (found == mActiveUnitsById.end() || found->first != id) {
            mActiveUnits.push_back(unit);
            unit->Reference();
            unit->Reference();
            mActiveUnitsById.emplace_hint(found, id, unit);
        }
        unit->Release();
    }
    mUnitsToActivate.clear();

    // The requests whose id is active go into a small pointer set; each unit stands in the active
    // list at most once, so one compaction pass removes exactly the units that a search from the
    // front would find, and the others keep their order. The set is only looked up, never walked,
    // and the pass reads the list's pointers without touching the units that stay.
    std::vector<LeavingUnit>& leavingUnits = mLeavingUnits;
    leavingUnits.clear();
    for (VHComplexUnit* const unit : mUnitsToDeactivate) {
        const auto found = mActiveUnitsById.find(static_cast<int64_t>(unit->mUnitID));
        if (found != mActiveUnitsById.end())
            leavingUnits.push_back(LeavingUnit{unit, found});
    }
    if (!leavingUnits.empty()) {
        // Multiplicative hashing keeps the high bits of the product: units lie a fixed stride
        // apart in their pool, which the low bits would repeat.
        unsigned shift = 60;
        size_t slots = 16;
        while (slots < 4 * leavingUnits.size()) {
            slots *= 2;
            --shift;
        }
        mLeavingSet.assign(slots, nullptr);
        const size_t mask = slots - 1;
        const auto slotOf = [shift](const VHComplexUnit* unit) {
            return static_cast<size_t>((static_cast<uint64_t>(reinterpret_cast<uintptr_t>(unit)) *
                                        0x9E3779B97F4A7C15ull) >>
                                       shift);
        };
        for (const LeavingUnit& leaving : leavingUnits) {
            size_t slot = slotOf(leaving.mUnit);
            while (mLeavingSet[slot] != nullptr)
                slot = (slot + 1) & mask;
            mLeavingSet[slot] = leaving.mUnit;
        }
        size_t kept = 0;
        const size_t count = mActiveUnits.size();
        for (size_t i = 0; i < count; ++i) {
            VHComplexUnit* const unit = mActiveUnits[i];
            bool leaving = false;
            for (size_t slot = slotOf(unit); mLeavingSet[slot] != nullptr;
                 slot = (slot + 1) & mask) {
                if (mLeavingSet[slot] == unit) {
                    leaving = true;
                    break;
                }
            }
            if (leaving)
                unit->mActiveListMarks =
                    static_cast<uint8_t>(unit->mActiveListMarks | kVHActiveErased);
            else
                mActiveUnits[kept++] = unit;
        }
        mActiveUnits.resize(kept);
    }
    // In request order: a unit that left releases the list's and the map's references and its id
    // (the entry found above), then every request gives back its own reference.
    size_t next = 0;
    for (VHComplexUnit* const unit : mUnitsToDeactivate) {
        const uint8_t marks = unit->mActiveListMarks;
        unit->mActiveListMarks =
            static_cast<uint8_t>(marks & ~(kVHActiveQueuedOut | kVHActiveErased));
        const bool found = next < leavingUnits.size() && leavingUnits[next].mUnit == unit;
        if (found && (marks & kVHActiveErased) != 0) {
            mActiveUnitsById.erase(leavingUnits[next].mEntry);
            unit->Release();
            unit->Release();
        }
        if (found)
            ++next;
        unit->Release();
    }
    mUnitsToDeactivate.clear();
}

void VHWorld::ReleaseActiveLists()
{
    for (VHComplexUnit* const unit : mUnitsToActivate) {
        unit->mActiveListMarks = static_cast<uint8_t>(unit->mActiveListMarks & ~kVHActiveQueuedIn);
        unit->Release();
    }
    mUnitsToActivate.clear();
    for (VHComplexUnit* const unit : mUnitsToDeactivate) {
        unit->mActiveListMarks = static_cast<uint8_t>(unit->mActiveListMarks & ~kVHActiveQueuedOut);
        unit->Release();
    }
    mUnitsToDeactivate.clear();
    for (VHComplexUnit* const unit : mActiveUnits)
        unit->Release();
    mActiveUnits.clear();
    for (const auto& entry : mActiveUnitsById)
        entry.second->Release();
    mActiveUnitsById.clear();
}

void VHDropUnitRequests(VHWorld& world, const std::vector<VHComplexUnit*>& units)
{
    if (units.empty() || (world.mUnitsToActivate.empty() && world.mUnitsToDeactivate.empty()))
        return;
    // The dropped units by id; a queued unit goes only when it is the very unit of its id.
    std::map<int64_t, const VHComplexUnit*> dropped;
    for (const VHComplexUnit* const unit : units)
        dropped.emplace(static_cast<int64_t>(unit->mUnitID), unit);
    const auto drop = [&](std::deque<VHComplexUnit*>& queue, uint8_t mark) {
        std::deque<VHComplexUnit*> kept;
        for (VHComplexUnit* const unit : queue) {
            const auto active = world.mActiveUnitsById.find(static_cast<int64_t>(unit->mUnitID));
            const auto found = dropped.find(static_cast<int64_t>(unit->mUnitID));
            if (found == dropped.end() || found->second != unit ||
                (active != world.mActiveUnitsById.end() && active->second == unit)) {
                kept.push_back(unit);
                continue;
            }
            unit->mActiveListMarks = static_cast<uint8_t>(unit->mActiveListMarks & ~mark);
            unit->Release();
        }
        queue.swap(kept);
    };
    drop(world.mUnitsToActivate, kVHActiveQueuedIn);
    drop(world.mUnitsToDeactivate, kVHActiveQueuedOut);
}

void VHWorld::RebuildActiveUnits()
{
    ReleaseActiveLists();
    for (RTSUnit* unit = mDummyUnit.mFirst; unit != nullptr; unit = NextSorted(unit)) {
        VHComplexUnit* const complex = static_cast<VHUnit*>(unit)->mComplexUnit;
        if (complex == nullptr || complex->mLinkedPart != nullptr ||
            complex->mTileX == kRTSOffMap || IsPathMarkerType(complex))
            continue;
        if (complex->mUnitClass != nullptr && complex->mUnitClass->mIsInactive &&
            complex->mHitPoints > 0)
            continue;
        mActiveUnits.push_back(complex);
        const int64_t id = static_cast<int64_t>(complex->mUnitID);
        const auto found = mActiveUnitsById.find(id);
        if (found != mActiveUnitsById.end()) {
            // The map's entry is replaced; the reference it held stays with the list's copy.
            found->second->Release();
            found->second = complex;
        } else {
            mActiveUnitsById.emplace(id, complex);
        }
        complex->Reference();
        complex->Reference();
    }
}

bool VHWorld::IsActive(const VHComplexUnit* unit) const
{
    return std::find(mActiveUnits.begin(), mActiveUnits.end(), unit) != mActiveUnits.end();
}

void VHWorld::RefreshUnits()
{
    for (RTSUnit* unit = mDummyUnit.mFirst; unit != nullptr; unit = NextSorted(unit))
        unit->SightOffHere();
    if (mCurrentPlayer != nullptr)
        mCurrentPlayer->RefreshTerrainVisibility();
}

void VHWorld::RestartUnits()
{
    for (RTSUnit* unit = mDummyUnit.mFirst; unit != nullptr; unit = NextSorted(unit))
        unit->SightOnHere();
    if (mCurrentPlayer != nullptr)
        mCurrentPlayer->RefreshTerrainVisibility();
}

// The column index gives the place the walks would find: in a list sorted by tile x, the walk
// forward to a tile x ends at the last unit of a lower column, and the walk backward at the last
// unit of the column or of a lower one. A unit already in the list is placed by the walks, which
// may meet the unit itself.
void VHWorld::LinkSorted(RTSUnit* unit, RTSUnit* near)
{
    const int64_t x = unit->mTileX;
    if (near != nullptr && !IsInSortedList(near, mDummyUnit))
        near = nullptr;
    RTSUnitColumns& columns = RTSUnitColumns::Of(&mDummyUnit);
    const bool indexed = columns.IsAnswering() && !IsInSortedList(unit, mDummyUnit) &&
                         (near == nullptr || RTSUnitColumns::IndexOf(near) == &columns);
    uint64_t steps = 0;
    RTSUnit* after = nullptr;
    if (near == nullptr) {
        RTSUnit* const first = mDummyUnit.mFirst;
        if (indexed)
            after = columns.LastAtOrBelow(x - 1);
        else if (first != nullptr && first->mTileX < x)
            after = ForwardFrom(first, x, steps);
    } else if (near->mTileX == x) {
        after = near;
    } else if (near->mTileX < x) {
        after = indexed ? columns.LastAtOrBelow(x - 1) : ForwardFrom(near, x, steps);
    } else {
        after = indexed ? columns.LastAtOrBelow(x) : BackwardFrom(near, x, steps);
    }
    LinkAt(mDummyUnit, unit, after);
    columns.AfterWalk(steps, mDummyUnit.mFirst);
}

void VHWorld::PlaceQueuedUnits()
{
    for (const RTSWorldUnitEntry& entry : mUnitEntries) {
        VHUnit* const unit = static_cast<VHUnit*>(entry.mUnit);
        if (unit == nullptr)
            continue;
        VHUnitClass* const unitClass = unit->mUnitClass;
        if (unitClass != nullptr)
            unitClass->AddToTile(unit);
        if (gMiniMap != nullptr)
            gMiniMap->MoveUnit(unit, kRTSOffMap, kRTSOffMap, static_cast<long>(unit->mTileX),
                               static_cast<long>(unit->mTileY));
        if (unit->mSortLink == nullptr)
            continue;
        if (unit->mTile != nullptr && unitClass != nullptr) {
            unitClass->AddToRegion(unit);
            if (unitClass->mInfluence != 0 && gInfluenceTable != nullptr)
                gInfluenceTable->AddUnit(unit, static_cast<long>(unit->mTileX),
                                         static_cast<long>(unit->mTileY));
        }
        LinkSorted(unit, entry.mNearUnit);
        VHComplexUnit* const complex = unit->mComplexUnit;
        if (complex != nullptr && complex->mHitPoints >= 1 && complex->mIsCollidable != 0) {
            complex->ClearContacts();
            complex->FindContacts();
        }
    }
}

// The new place is found from the old neighbours before the unit leaves the list: the walks
// never meet the unit itself (forward starts after it, backward before it), so they end where they
// would with the unit unlinked first. A unit whose place still holds is not unlinked at all, which
// is the common case of a unit that stays between its neighbours' tile x. With an exact column
// index the unit leaves the index first and the index gives the walks' end.
void VHWorld::ResortUnit(RTSUnit* unit)
{
    if (unit == nullptr)
        return;
    VHComplexUnit* const complex = static_cast<VHUnit*>(unit)->mComplexUnit;
    if (complex == nullptr || complex->mSortLink == nullptr || !IsInSortedList(complex, mDummyUnit))
        return;
    RTSUnit* const previous = PreviousSorted(complex);
    RTSUnit* const next = NextSorted(complex);
    const int64_t x = complex->mTileX;
    RTSUnitColumns& columns = RTSUnitColumns::Of(&mDummyUnit);
    const bool indexed = columns.IsAnswering() && RTSUnitColumns::IndexOf(complex) == &columns;
    if (previous == nullptr && next == nullptr) {
        RTSUnitColumns::TileXChanged(complex);
        return;
    }
    uint64_t steps = 0;
    RTSUnit* after = nullptr;
    if (previous == nullptr) {
        if (next->mTileX > x) {
            RTSUnitColumns::TileXChanged(complex); // stays first
            return;
        }
        if (next->mTileX == x) {
            after = next;
        } else if (indexed) {
            columns.Remove(complex);
            after = columns.LastAtOrBelow(x - 1);
        } else {
            after = ForwardFrom(next, x, steps);
        }
    } else if (previous->mTileX > x) {
        if (indexed) {
            columns.Remove(complex);
            after = columns.LastAtOrBelow(x);
        } else {
            after = BackwardFrom(previous, x, steps);
        }
    } else if (next == nullptr || next->mTileX >= x) {
        RTSUnitColumns::TileXChanged(complex); // stays after its previous unit
        return;
    } else if (indexed) {
        columns.Remove(complex);
        after = columns.LastAtOrBelow(x - 1);
    } else {
        after = ForwardFrom(next, x, steps);
    }
    LinkAt(mDummyUnit, complex, after);
    columns.AfterWalk(steps, mDummyUnit.mFirst);
}

std::vector<uint64_t> VHWorld::GetSortedUnitIDs() const
{
    std::vector<uint64_t> ids;
    for (const RTSUnit* unit = mDummyUnit.mFirst; unit != nullptr; unit = NextSorted(unit))
        ids.push_back(unit->mUnitID);
    return ids;
}

bool VHWorld::RestoreSortedOrder(const std::vector<uint64_t>& ids)
{
    std::map<uint64_t, uint64_t> rankOf;
    for (uint64_t i = 0; i < ids.size(); ++i) {
        if (!rankOf.emplace(ids[i], i).second)
            return false;
    }
    struct Place
    {
        RTSUnit* mUnit;
        int64_t mColumn;
        uint64_t mRank;
        uint64_t mPresent;
    };
    std::vector<Place> places;
    for (RTSUnit* unit = mDummyUnit.mFirst; unit != nullptr; unit = NextSorted(unit)) {
        const auto found = rankOf.find(unit->mUnitID);
        const uint64_t present = places.size();
        places.push_back({unit, unit->mTileX,
                          found != rankOf.end() ? found->second : ids.size() + present, present});
    }
    // With every unit named the list takes the ids' order as it is; else the columns come first.
    // Every key is distinct (the present place breaks the last tie), so the order is total.
    const bool allNamed = std::all_of(places.begin(), places.end(),
                                      [&](const Place& place) { return place.mRank < ids.size(); });
    std::sort(places.begin(), places.end(), [allNamed](const Place& a, const Place& b) {
        if (!allNamed && a.mColumn != b.mColumn)
            return a.mColumn < b.mColumn;
        if (a.mRank != b.mRank)
            return a.mRank < b.mRank;
        return a.mPresent < b.mPresent;
    });
    for (const Place& place : places)
        place.mUnit->Unlink();
    RTSUnit* after = nullptr;
    for (const Place& place : places) {
        LinkAt(mDummyUnit, place.mUnit, after);
        after = place.mUnit;
    }
    return true;
}

void VHWorld::RemoveAllUnits()
{
    // The area effects of the last recomputation refer to the units that go now.
    gAEManager.ClearEffects();
    const bool setClearing = !mClearing;
    if (setClearing) {
        mClearing = true;
        gWorldClearing = true;
    }
    const unsigned long slots = mNumPlayers < static_cast<uint64_t>(kRTSWorldPlayerSlots)
                                    ? static_cast<unsigned long>(mNumPlayers)
                                    : static_cast<unsigned long>(kRTSWorldPlayerSlots);
    for (unsigned long i = 0; i < slots; ++i) {
        VHPlayer* const player = mPlayers[i];
        if (player == nullptr)
            continue;
        player->AddPendingUnits(false, true);
        RTSUnit* next = nullptr;
        for (RTSUnit* unit = player->GetFirstUnit(); unit != nullptr; unit = next) {
            next = unit->mNextInPlayer;
            VHUnit* const gameUnit = static_cast<VHUnit*>(unit);
            if (VHComplexUnit* const complex = gameUnit->mComplexUnit) {
                complex->mCollisionState = 0;
                complex->mCollisionTileX = kRTSOffMap;
                complex->mCollisionTileY = kRTSOffMap;
                complex->mCollisionResolutionCount = 0.0f;
            }
            gameUnit->Kill(false, false, false);
            player->KillUnit(unit, false);
        }
        player->RemoveKilledUnits();
        player->ReleasePendingUnits();
    }
    for (RTSWorldUnitEntry& entry : mUnitEntries) {
        if (entry.mUnit != nullptr)
            entry.mUnit->Release();
    }
    mUnitEntries.clear();
    // Units of no player stay linked to each other; they leave the index with their links.
    mDummyUnit.mFirst = nullptr;
    RTSUnitColumns::Forget(&mDummyUnit);
    if (setClearing) {
        mClearing = false;
        gWorldClearing = false;
    }
}

void VHWorld::AddResourceUser(VHUnit* resource)
{
    ++mResourceUsers[resource];
}

void VHWorld::ReleaseResourceUser(VHUnit* resource)
{
    const auto found = mResourceUsers.find(resource);
    if (found != mResourceUsers.end() && found->second > 0)
        --found->second;
}

uint64_t VHWorld::GetResourceUsers(VHUnit* resource)
{
    return mResourceUsers[resource];
}

void VHWorld::AddGhostUnit(VHGhostUnit* ghost)
{
    mGhostUnits.push_back(ghost);
}

void VHWorld::ClearGhostUnits()
{
    if (mGhostLock == nullptr)
        return;
    TSCriticalSectionLock lock(*mGhostLock);
    while (!mGhostUnits.empty()) {
        VHGhostUnit* const ghost = mGhostUnits.back();
        mGhostUnits.pop_back();
        delete ghost;
    }
}

VHUnit* VHWorld::FindQueuedUnitAt(long x, long y, unsigned long owner) const
{
    for (const RTSWorldUnitEntry& entry : mUnitEntries) {
        VHUnit* const unit = static_cast<VHUnit*>(entry.mUnit);
        if (unit == nullptr || unit->mTileX != x || unit->mTileY != y)
            continue;
        if (unit->mUnitClass == nullptr || unit->mUnitClass->mUnitType != kVHUnitTypeWaypointMarker)
            continue;
        // A waypoint marker keeps its owner's unit id in its hit points.
        if (static_cast<uint64_t>(unit->mHitPoints) == static_cast<uint64_t>(owner))
            return unit;
    }
    return nullptr;
}

bool VHWorld::IsTileBlocked(unsigned long x, unsigned long y) const
{
    if (mMap == nullptr || x >= mMap->mGridSize || y >= mMap->mGridSize)
        return false;
    const RTSTile* const tile = mMap->mTiles[y * mMap->mGridSize + x];
    return tile != nullptr && tile->mElevation < 0.0f;
}

std::vector<VHWorldContactList> VHWorldContactListsOf(const VHWorld& world)
{
    std::vector<VHWorldContactList> lists;
    for (const RTSUnit* unit = world.GetFirstSortedUnit(); unit != nullptr;
         unit = NextSorted(unit)) {
        const VHComplexUnit* const complex = static_cast<const VHUnit*>(unit)->mComplexUnit;
        if (complex == nullptr || complex->mContacts.GetHead() == nullptr)
            continue;
        VHWorldContactList list;
        list.mUnitID = unit->mUnitID;
        for (const UListNode<VHComplexUnit*>* node = complex->mContacts.GetHead();
             node != nullptr; node = node->mNext)
            list.mContactIDs.push_back(node->mValue != nullptr ? node->mValue->mUnitID : 0);
        lists.push_back(std::move(list));
    }
    return lists;
}

bool VHRestoreWorldContactLists(VHWorld& world, const std::vector<VHWorldContactList>& lists)
{
    std::map<uint64_t, VHComplexUnit*> placed;
    for (RTSUnit* unit = world.GetFirstSortedUnit(); unit != nullptr; unit = NextSorted(unit)) {
        if (VHComplexUnit* const complex = static_cast<VHUnit*>(unit)->mComplexUnit)
            placed.emplace(unit->mUnitID, complex);
    }
    std::set<uint64_t> listed;
    for (const VHWorldContactList& list : lists) {
        if (placed.count(list.mUnitID) == 0 || !listed.insert(list.mUnitID).second)
            return false;
        for (const uint64_t id : list.mContactIDs) {
            if (placed.count(id) == 0)
                return false;
        }
    }
    for (const auto& [id, complex] : placed) {
        for (UListNode<VHComplexUnit*>* node = complex->mContacts.GetHead(); node != nullptr;
             node = node->mNext)
            node->mValue->Release();
        complex->mContacts.Clear();
    }
    for (const VHWorldContactList& list : lists) {
        VHComplexUnit* const complex = placed[list.mUnitID];
        UListNode<VHComplexUnit*>* last = nullptr;
        for (const uint64_t id : list.mContactIDs) {
            VHComplexUnit* const contact = placed[id];
            contact->Reference();
            last = complex->mContacts.InsertAfter(last, contact);
        }
    }
    return true;
}

VHWorldActiveLists VHWorldActiveListsOf(const VHWorld& world)
{
    VHWorldActiveLists lists;
    const auto ids = [](const std::deque<VHComplexUnit*>& units, std::vector<uint64_t>& out) {
        for (const VHComplexUnit* const unit : units)
            out.push_back(unit->mUnitID);
    };
    ids(world.mActiveUnits, lists.mActive);
    ids(world.mUnitsToActivate, lists.mToActivate);
    ids(world.mUnitsToDeactivate, lists.mToDeactivate);
    return lists;
}

bool VHRestoreWorldActiveLists(VHWorld& world, const VHWorldActiveLists& lists)
{
    bool found = true;
    // An id of a unit that the loaded world does not hold names one that was leaving the game
    // when it was saved (a unit whose removal was under way is not written with the units): it is
    // passed over, as its removal from the list would pass over it, and the others keep their
    // order. Restoring nothing in its place would give the loaded game the order of a fresh
    // build, which steps the units in another order than the game that saved it.
    const auto units = [&](const std::vector<uint64_t>& ids) {
        std::vector<VHComplexUnit*> out;
        std::set<uint64_t> seen;
        for (const uint64_t id : ids) {
            const VHUnit* const unit =
                static_cast<const VHUnit*>(world.GetUnit(static_cast<unsigned long>(id)));
            VHComplexUnit* const complex = unit != nullptr ? unit->mComplexUnit : nullptr;
            found = found && seen.insert(id).second;
            if (complex != nullptr)
                out.push_back(complex);
        }
        return out;
    };
    const std::vector<VHComplexUnit*> active = units(lists.mActive);
    const std::vector<VHComplexUnit*> toActivate = units(lists.mToActivate);
    const std::vector<VHComplexUnit*> toDeactivate = units(lists.mToDeactivate);
    if (!found)
        return false;
    // The list and the queues are emptied as ReleaseActiveLists empties them.
    for (VHComplexUnit* const unit : world.mUnitsToActivate) {
        unit->mActiveListMarks = static_cast<uint8_t>(unit->mActiveListMarks & ~kVHActiveQueuedIn);
        unit->Release();
    }
    world.mUnitsToActivate.clear();
    for (VHComplexUnit* const unit : world.mUnitsToDeactivate) {
        unit->mActiveListMarks = static_cast<uint8_t>(unit->mActiveListMarks & ~kVHActiveQueuedOut);
        unit->Release();
    }
    world.mUnitsToDeactivate.clear();
    for (VHComplexUnit* const unit : world.mActiveUnits)
        unit->Release();
    world.mActiveUnits.clear();
    for (const auto& entry : world.mActiveUnitsById)
        entry.second->Release();
    world.mActiveUnitsById.clear();
    for (VHComplexUnit* const unit : active) {
        world.mActiveUnits.push_back(unit);
        world.mActiveUnitsById.emplace(static_cast<int64_t>(unit->mUnitID), unit);
        unit->Reference();
        unit->Reference();
    }
    for (VHComplexUnit* const unit : toActivate)
        world.ActivateUnit(unit);
    for (VHComplexUnit* const unit : toDeactivate)
        world.DeactivateUnit(unit);
    return true;
}

std::vector<VHWorldPush> VHWorldPushesOf(const VHWorld& world)
{
    std::vector<VHWorldPush> pushes;
    for (const RTSUnit* unit = world.GetFirstSortedUnit(); unit != nullptr;
         unit = NextSorted(unit)) {
        const VHComplexUnit* const complex = static_cast<const VHUnit*>(unit)->mComplexUnit;
        if (complex != nullptr && (std::bit_cast<uint32_t>(complex->mPush.x) != 0 ||
                                   std::bit_cast<uint32_t>(complex->mPush.y) != 0))
            pushes.push_back({unit->mUnitID, complex->mPush.x, complex->mPush.y});
    }
    return pushes;
}

std::vector<VHWorldIgnoredTarget> VHWorldIgnoredTargetsOf(const VHWorld& world)
{
    std::vector<VHWorldIgnoredTarget> targets;
    for (const RTSUnit* unit = world.GetFirstSortedUnit(); unit != nullptr;
         unit = NextSorted(unit)) {
        const VHComplexUnit* const complex = static_cast<const VHUnit*>(unit)->mComplexUnit;
        if (complex == nullptr)
            continue;
        for (const VHComplexUnitAttacker& entry : complex->mIgnoredTargets)
            targets.push_back({unit->mUnitID, entry.mOwnTileX, entry.mOwnTileY, entry.mTargetTileX,
                               entry.mTargetTileY, entry.mTargetID, entry.mExpiryTime});
    }
    return targets;
}

bool VHRestoreWorldIgnoredTargets(VHWorld& world, const std::vector<VHWorldIgnoredTarget>& targets)
{
    std::vector<VHComplexUnit*> units;
    for (const VHWorldIgnoredTarget& target : targets) {
        const VHUnit* const unit =
            static_cast<const VHUnit*>(world.GetUnit(static_cast<unsigned long>(target.mUnitID)));
        if (unit == nullptr || unit->mComplexUnit == nullptr)
            return false;
        units.push_back(unit->mComplexUnit);
    }
    for (size_t i = 0; i < units.size(); ++i) {
        const VHWorldIgnoredTarget& target = targets[i];
        VHComplexUnitAttacker entry;
        entry.mOwnTileX = target.mOwnTileX;
        entry.mOwnTileY = target.mOwnTileY;
        entry.mTargetTileX = target.mTargetTileX;
        entry.mTargetTileY = target.mTargetTileY;
        entry.mTargetID = target.mTargetID;
        entry.mExpiryTime = target.mExpiryTime;
        units[i]->mIgnoredTargets.push_back(entry);
    }
    return true;
}

bool VHRestoreWorldPushes(VHWorld& world, const std::vector<VHWorldPush>& pushes)
{
    std::vector<VHComplexUnit*> units;
    for (const VHWorldPush& push : pushes) {
        const VHUnit* const unit =
            static_cast<const VHUnit*>(world.GetUnit(static_cast<unsigned long>(push.mUnitID)));
        if (unit == nullptr || unit->mComplexUnit == nullptr)
            return false;
        units.push_back(unit->mComplexUnit);
    }
    for (size_t i = 0; i < units.size(); ++i)
        units[i]->mPush = GE2DPoint(pushes[i].mX, pushes[i].mY);
    return true;
}
