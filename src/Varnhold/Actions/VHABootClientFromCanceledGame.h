// The action queued when a game is left because its host went away or the game could not be
// loaded: it carries the message the player is shown (0: the lobby reports the end itself) and
// whether the game had been running. Its body comes with the network actions.
#pragma once

#include "VHAction.h"

class VHABootClientFromCanceledGame : public VHAction
{
public:
    VHABootClientFromCanceledGame(long messageID, bool flag) : mMessageID(messageID), mFlag(flag) {}

    void Virtual4() override {}
    void Virtual8() override {}

    long mMessageID;
    bool mFlag;
};
