// The action queued when a client is taken out of a game (its host removed it, went away, or the
// game could not be loaded): it closes the top form unless told to keep it, and shows the text the
// player is given (0: none, the lobby reports the end itself).
#pragma once

#include "VHAction.h"

class VHABootClientFromCanceledGame : public VHAction
{
public:
    VHABootClientFromCanceledGame(long messageID, bool keepForm)
        : mMessageID(messageID), mFlag(keepForm)
    {}

    void Virtual4() override;
    void Virtual8() override {}

    long mMessageID;
    // Leave the top form open (a game already left for another form).
    bool mFlag;
};
