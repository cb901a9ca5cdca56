// The messages that change a player's selection. They may be sent while the game is paused; each
// runs on the sender's own selection, found by the slot in its header.
#pragma once

#include "VHMessage.h"

// Empties the sender's selection.
class VHMUnselectAllUnits : public VHMessage
{
public:
    explicit VHMUnselectAllUnits(bool inAvailableWhileOut = false)
        : VHMessage(kVHMUnselectAllUnits, inAvailableWhileOut)
    {}

    bool GetCanSendWhilePaused() const override { return true; }
    void Execute() override;
    const char* GetMessageLabel() const override { return "Unselect All Units"; }

protected:
    void CodeFields(NEWireCoder&) override {}
};
