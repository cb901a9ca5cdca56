// The walk over a player's live units and their order by unit id, for the computer player's
// counts: the walk reads each unit once, beside what the caller keeps of it, and the sort then
// reads no unit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <utility>
#include <vector>

#include "VHComplexUnit.h"
#include "VHPlayer.h"

// Whether the unit stands alive, on the map and not carried (VHCPIsLiveUnit, here for the walk).
inline bool VHCPStandsLive(const VHComplexUnit* unit)
{
    return unit != nullptr && unit->mUnitClass != nullptr && unit->mHitPoints > 0 &&
           unit->mIsValid && !unit->mQueuedForDelete && unit->mTransport == nullptr;
}

// Calls visit(unit) for each of the player's live units in the order of the player's list.
// Whether an entry of the list is a game unit is asked once per dynamic type (a list holds few):
// a cast for each entry would cost more than the rest of the walk. A game unit is a VHUnit, so
// the downcast of an entry of such a type is exact.
template <class Visit>
void VHCPVisitLiveUnits(const VHPlayer* player, Visit visit)
{
    if (player == nullptr)
        return;
    constexpr size_t kKnownTypes = 4;
    const std::type_info* types[kKnownTypes] = {};
    bool gameTypes[kKnownTypes] = {};
    size_t typeCount = 0;
    size_t nextType = 0;
    // The walk waits on memory for each entry; the next entry's lines at the places the last
    // game unit read are asked for ahead (a hint only, which reads nothing).
    std::ptrdiff_t ahead[2] = {0, 0};
    for (RTSUnit* entry = player->GetFirstUnit(); entry != nullptr; entry = entry->mNextInPlayer) {
        if (const char* const next = reinterpret_cast<const char*>(entry->mNextInPlayer)) {
            __builtin_prefetch(next);
            __builtin_prefetch(next + ahead[0]);
            __builtin_prefetch(next + ahead[1]);
        }
        const std::type_info* const type = &typeid(*entry);
        size_t known = 0;
        while (known < typeCount && types[known] != type)
            ++known;
        if (known == typeCount) {
            known = nextType;
            types[known] = type;
            gameTypes[known] = dynamic_cast<VHUnit*>(entry) != nullptr;
            nextType = (nextType + 1) % kKnownTypes;
            typeCount = typeCount < kKnownTypes ? typeCount + 1 : kKnownTypes;
        }
        if (!gameTypes[known])
            continue;
        VHComplexUnit* const unit = static_cast<VHUnit*>(entry)->GetComplexUnit();
        if (unit == entry) {
            const char* const base = reinterpret_cast<const char*>(entry);
            ahead[0] = reinterpret_cast<const char*>(&unit->mUnitClass) - base;
            ahead[1] = reinterpret_cast<const char*>(&unit->mTransport) - base;
        }
        if (VHCPStandsLive(unit))
            visit(unit);
    }
}

// The places 0 to count - 1 of entries whose ids (unique unit ids) idOf gives by place, in
// ascending order of the ids. A player's list usually runs in id order or against it, which needs
// no sort. Otherwise ids of a range not much wider than their number (a player's ids are drawn
// from its counter) take their places in a table of the range; and any others a radix sort by
// bytes, from the lowest, leaving out the bytes that all ids share. The ids are unique, so the
// order is the one by id whatever the way.
template <class IdOf>
void VHCPOrderByUnitID(size_t count, IdOf idOf, std::vector<uint32_t>& order)
{
    order.clear();
    order.reserve(count);
    bool rising = true;
    bool falling = true;
    uint64_t all = ~uint64_t{0};
    uint64_t any = 0;
    uint64_t lowest = ~uint64_t{0};
    uint64_t highest = 0;
    uint64_t previous = 0;
    for (size_t k = 0; k < count; ++k) {
        const uint64_t id = idOf(k);
        if (k > 0) {
            rising = rising && previous < id;
            falling = falling && previous > id;
        }
        previous = id;
        all &= id;
        any |= id;
        lowest = id < lowest ? id : lowest;
        highest = id > highest ? id : highest;
    }
    if (rising || falling) {
        for (size_t k = 0; k < count; ++k)
            order.push_back(static_cast<uint32_t>(rising ? k : count - 1 - k));
        return;
    }
    if (highest - lowest < 4 * static_cast<uint64_t>(count) + 64) {
        // Each place of the table holds its entry's place plus one; a place met twice (no unique
        // ids) leaves the table for the radix sort.
        std::vector<uint32_t> places(static_cast<size_t>(highest - lowest) + 1, 0);
        bool unique = true;
        for (size_t k = 0; k < count && unique; ++k) {
            uint32_t& place = places[static_cast<size_t>(idOf(k) - lowest)];
            unique = place == 0;
            place = static_cast<uint32_t>(k + 1);
        }
        if (unique) {
            for (const uint32_t place : places) {
                if (place != 0)
                    order.push_back(place - 1);
            }
            return;
        }
    }
    using Keyed = std::pair<uint64_t, uint32_t>;
    std::vector<Keyed> keyed;
    keyed.reserve(count);
    for (size_t k = 0; k < count; ++k)
        keyed.emplace_back(idOf(k), static_cast<uint32_t>(k));
    std::vector<Keyed> spare(count);
    for (unsigned shift = 0; shift < 64; shift += 8) {
        if ((((all ^ any) >> shift) & 0xFFu) == 0)
            continue;
        size_t starts[257] = {};
        for (const Keyed& entry : keyed)
            ++starts[((entry.first >> shift) & 0xFFu) + 1];
        for (size_t b = 1; b < 257; ++b)
            starts[b] += starts[b - 1];
        for (const Keyed& entry : keyed)
            spare[starts[(entry.first >> shift) & 0xFFu]++] = entry;
        keyed.swap(spare);
    }
    for (const Keyed& entry : keyed)
        order.push_back(entry.second);
}
