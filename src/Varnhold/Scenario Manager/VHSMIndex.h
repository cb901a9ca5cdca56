// How scenario records keep their references to each other's lists right: records refer by index,
// and when the manager swaps, deletes or reorders entries of a list it tells every record that
// refers into that list, with a swap (from, to), a deletion (from, the deletion marker) or an
// old-to-new map.
#pragma once

#include <cstdint>
#include <map>

// An old index to its new index; an index the map does not hold becomes 0.
typedef std::map<uint64_t, uint64_t> VHSMIndexMap;

// The deletion marker of a renumbering: an index whose low 32 bits are all set.
constexpr uint64_t kVHSMDeleted = ~uint64_t{0};

inline bool VHSMIsDeleted(uint64_t to)
{
    return (to & 0xFFFFFFFFu) == 0xFFFFFFFFu;
}

// One stored index after entries from and to were swapped, or after entry from was deleted (to
// is the marker): the deleted entry's references become 0 and those above it drop by one.
void VHSMRenumber(uint64_t& index, uint64_t from, uint64_t to);
// One stored index through an old-to-new map.
uint64_t VHRemapID(uint64_t index, const VHSMIndexMap& map);
