// The world's unit lists that a saved game keeps besides the units: each placed unit's contact
// list and the active list the physics tick walks, with its request queues, the pushes units take
// in their next move and the targets units ignore for a while. Both come from the
// units' history: a contact enters a list at its head when either unit enters a tile, and in play
// a unit enters the active list at its back when it is made, while a load's placements find the
// contacts afresh and make the active list from the x-sorted list.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

class VHWorld;

// A placed unit's contact list: the ids of the units it touches, in list order.
struct VHWorldContactList
{
    uint64_t mUnitID = 0;
    std::vector<uint64_t> mContactIDs;
    bool operator==(const VHWorldContactList&) const = default;
};

// The ids of the units the physics tick walks, in list order, and of the units waiting to enter
// and to leave that list at the next tick, in request order.
struct VHWorldActiveLists
{
    std::vector<uint64_t> mActive;
    std::vector<uint64_t> mToActivate;
    std::vector<uint64_t> mToDeactivate;
    bool operator==(const VHWorldActiveLists&) const = default;
};

// A push a unit was given in a tick after its own move, which it takes in its next move: the
// unit's id and the push's two components.
struct VHWorldPush
{
    uint64_t mUnitID = 0;
    float mX = 0.0f;
    float mY = 0.0f;
    bool operator==(const VHWorldPush&) const = default;
};

// A target a unit ignores for a while (a target it found no way to): the unit's id and the
// entry as the unit keeps it, the two tiles it was ignored from and at, the target's id and the
// game time the entry runs out.
struct VHWorldIgnoredTarget
{
    uint64_t mUnitID = 0;
    int64_t mOwnTileX = 0;
    int64_t mOwnTileY = 0;
    int64_t mTargetTileX = 0;
    int64_t mTargetTileY = 0;
    int64_t mTargetID = 0;
    int64_t mExpiryTime = 0;
    bool operator==(const VHWorldIgnoredTarget&) const = default;
};

// The contact lists of the x-sorted list's units that have contacts, in list order.
std::vector<VHWorldContactList> VHWorldContactListsOf(const VHWorld& world);
// Gives every placed unit its saved list, or an empty one when none is saved. False (and the
// lists as they were) when a list names a unit that is not placed, or a unit has two lists.
bool VHRestoreWorldContactLists(VHWorld& world, const std::vector<VHWorldContactList>& lists);
VHWorldActiveLists VHWorldActiveListsOf(const VHWorld& world);
// Replaces the active list and its queues by the saved ones; an id that names no complex unit of
// the world (a unit that was leaving the game when it was saved) is passed over. False (and the
// lists as they were) when a list names a unit twice.
bool VHRestoreWorldActiveLists(VHWorld& world, const VHWorldActiveLists& lists);

// The pushes of the x-sorted list's units whose push is not zero (by bit pattern), in list order.
std::vector<VHWorldPush> VHWorldPushesOf(const VHWorld& world);
// Gives each named complex unit its push; false, with nothing changed, when an id names none.
bool VHRestoreWorldPushes(VHWorld& world, const std::vector<VHWorldPush>& pushes);

// The ignored targets of the x-sorted list's units, in list order and each unit's in its own.
std::vector<VHWorldIgnoredTarget> VHWorldIgnoredTargetsOf(const VHWorld& world);
// Gives each named complex unit its ignored targets in the saved order (after those it has);
// false, with nothing changed, when an id names none.
bool VHRestoreWorldIgnoredTargets(VHWorld& world, const std::vector<VHWorldIgnoredTarget>& targets);

// What a loaded game's world chunk read, waiting for the loaded units to be placed; none when the
// file kept none.
inline std::optional<std::vector<VHWorldContactList>> gVHLoadedContactLists;
inline std::optional<VHWorldActiveLists> gVHLoadedActiveLists;
inline std::vector<VHWorldPush> gVHLoadedPushes;
inline std::vector<VHWorldIgnoredTarget> gVHLoadedIgnoredTargets;
