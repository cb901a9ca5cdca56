/*
 * Rewrites stored list indexes: after entry 3 is deleted, 3 becomes 0, 5 becomes 4 and 2 stays; an
 * unmapped index becomes 0.
 */
#include "VHSMIndex.h"

void VHSMRenumber(uint64_t& index, uint64_t from, uint64_t to)
{
    const bool deleted = VHSMIsDeleted(to);
    if (index == from)
        index = deleted ? 0 : to;
    else if (!deleted && index == to)
        index = from;
    else if (deleted && index > from)
        --index;
}

uint64_t VHRemapID(uint64_t index, const VHSMIndexMap& map)
{
    const auto found = map.find(index);
    return found != map.end() ? found->second : 0;
}
