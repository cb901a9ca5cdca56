/*
 * Runs an election over a list of seats and carries a client through the loss of its host. One
 * action object serves both stages: the first run starts the migration and queues the same object
 * again with a time, and a set mClient marks the second run, which reconnects.
 */
#include "VHAServerMigration.h"

#include <cstddef>

#include "VHClient.h"
#include "VHUserInterface.h"
#include "VHUserInterfaceServices.h"

VHMigrationResult VHElectMigrationHost(std::vector<VHMigrationSeat>& seats)
{
    VHMigrationResult result;
    bool candidate = false;
    // Settled before any slot changes, because a firewalled seat is passed over only if an open
    // one with an ordinary slot exists anywhere in the list.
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
        // A remote player already without a slot is neither counted nor electable, whereas the
        // local player is counted whatever its slot.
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

void VHAServerMigration::Virtual4()
{
    VHClient* const current = dynamic_cast<VHClient*>(gCommunications);
    if (mClient != nullptr) {
        VHClient* const client = mClient;
        // Cleared first, so the object no longer reports a pending reconnection and a later run
        // would start afresh.
        mClient = nullptr;
        // A client replaced meanwhile (the game was left) is not reconnected.
        if (client == current)
            client->ReconnectToNewHost();
        return;
    }
    if (current == nullptr || !current->BeginServerMigration())
        return;
    mClient = current;
    mNotBefore = VHUIServices().GetTime() + current->mNewHostWait;
    if (gUserInterface != nullptr)
        gUserInterface->PostAction(this);
    else
        mClient = nullptr;
}

void VHPostServerMigration()
{
    if (gUserInterface == nullptr)
        return;
    VHAServerMigration* const action = new VHAServerMigration();
    gUserInterface->PostAction(action);
    // Drops the creator's reference; the queue's own keeps the action alive.
    action->Dereference();
}
