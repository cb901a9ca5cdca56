// Removes a player from the running game on the host: the host's own removal (slot 254) ends
// the game for every machine, which leads to the post-game summary.
#pragma once

#include <cstdint>

#include "VHAction.h"

class VHARemovePlayer : public VHAction
{
public:
    VHARemovePlayer(uint8_t slot, bool connectionDropped, bool cancel)
        : mSlot(slot), mConnectionDropped(connectionDropped), mCancel(cancel)
    {}
    // Only on a host: the server removes the slot from the game in progress.
    void Virtual4() override;
    void Virtual8() override {}

    uint8_t mSlot;
    bool mConnectionDropped;
    bool mCancel;
};
