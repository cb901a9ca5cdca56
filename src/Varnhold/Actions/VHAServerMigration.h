// The choice of a new host when the host of a network game is gone: over the human players in
// index order, the old host's slot (254) is freed, and the first remaining human that accepts
// incoming connections becomes the host (a firewalled one only when nobody else can); every other
// remote player is left without a slot and must reconnect.
#pragma once

#include <cstdint>
#include <vector>

#include "VHAction.h"

class VHClient;

constexpr uint8_t kVHHostSlot = 254;
constexpr uint8_t kVHNoSlot = 255;

// One player of the election, by index (index 0, the world's own player, takes no part).
struct VHMigrationSeat
{
    bool mHuman = false;
    bool mLocal = false;
    bool mFirewalled = false;
    uint8_t mSlot = kVHNoSlot;
};

struct VHMigrationResult
{
    // The new host's index and the old host's, -1 for none.
    long mNewHost = -1;
    long mOldHost = -1;
    // The players counted: the new host waits for this many less one to reconnect.
    long mCounted = 0;
};

// Changes the seats' slots as the election decides.
VHMigrationResult VHElectMigrationHost(std::vector<VHMigrationSeat>& seats);

// The migration on a client whose host is gone, run by the interface loop: the election and, when
// this machine is elected, the take-over as the migrated host at once. When another machine is
// elected, the action posts itself again to reconnect once the new host has had its time to
// publish its game; the interface and the simulation go on meanwhile. The reconnection is made
// only while the same client is still the communications object.
class VHAServerMigration : public VHAction
{
public:
    void Virtual4() override;
    void Virtual8() override {}

    // Whether the reconnection is still to come.
    bool IsReconnectPending() const { return mClient != nullptr; }

private:
    VHClient* mClient = nullptr;
};

// Posts a new migration action to the interface loop (nothing without one).
void VHPostServerMigration();
