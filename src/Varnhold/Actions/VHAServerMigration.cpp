#include "VHAServerMigration.h"

#include <cstddef>

VHMigrationResult VHElectMigrationHost(std::vector<VHMigrationSeat>& seats)
{
    VHMigrationResult result;
    bool candidate = false;
    for (std::size_t i = 1; i < seats.size(); ++i)
        candidate = candidate || (seats[i].mHuman && seats[i].mSlot != kVHHostSlot &&
                                  seats[i].mSlot != kVHNoSlot && !seats[i].mFirewalled);
    for (std::size_t i = 1; i < seats.size(); ++i) {
        VHMigrationSeat& seat = seats[i];
        if (!seat.mHuman)
            continue;
        const long index = static_cast<long>(i);
        if (seat.mSlot == kVHHostSlot && !seat.mLocal) {
            seat.mSlot = kVHNoSlot;
            result.mOldHost = index;
            continue;
        }
        if (seat.mLocal) {
            ++result.mCounted;
            if (result.mNewHost < 0 && (!seat.mFirewalled || !candidate)) {
                seat.mSlot = kVHHostSlot;
                result.mNewHost = index;
            }
            continue;
        }
        if (seat.mSlot == kVHNoSlot)
            continue;
        ++result.mCounted;
        if (result.mNewHost >= 0 || (seat.mFirewalled && candidate)) {
            seat.mSlot = kVHNoSlot;
        } else {
            seat.mSlot = kVHHostSlot;
            result.mNewHost = index;
        }
    }
    return result;
}
