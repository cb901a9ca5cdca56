// The movement flags of a unit or an attack subgroup: a 64-bit word and one permission byte per
// path sub-sector kind (0 to 16); bit 0 of a byte is set where that kind may be entered.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr unsigned long kVHCPASGFlagKinds = 17;

#pragma pack(push, 1)
struct VHCPASGFlags
{
    uint64_t mWord = 0;
    uint8_t mKinds[kVHCPASGFlagKinds] = {};

    // The permission byte of a kind; 0 for a kind out of range.
    uint8_t Get(int64_t kind) const
    {
        return kind >= 0 && static_cast<uint64_t>(kind) < kVHCPASGFlagKinds
                   ? mKinds[static_cast<std::size_t>(kind)]
                   : 0;
    }
    bool MayEnter(int64_t kind) const { return (Get(kind) & 1) != 0; }
};
#pragma pack(pop)

static_assert(sizeof(VHCPASGFlags) == 25);
