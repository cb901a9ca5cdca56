// The computer player's chat manager, least form: it keeps the chat-variant offset (the player's
// chat seed) and sends no messages.
#pragma once

#include <cstdint>

class VHComputerPlayer;

class VHCPPlayerInteractionManager
{
public:
    explicit VHCPPlayerInteractionManager(VHComputerPlayer* player);
    virtual ~VHCPPlayerInteractionManager();

    VHComputerPlayer* mPlayer;
    int64_t mChatSeed = 0;
};
