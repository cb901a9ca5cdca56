#include "VHCPPlayerInteractionManager.h"

#include "VHComputerPlayer.h"

VHCPPlayerInteractionManager::VHCPPlayerInteractionManager(VHComputerPlayer* player)
    : mPlayer(player), mChatSeed(player != nullptr ? player->mChatSeed : 0)
{}

VHCPPlayerInteractionManager::~VHCPPlayerInteractionManager() = default;
