// What the game-changing actions share: the local player, and the local input that a game message
// becomes (routing and sender bytes 255) before the communications object takes it over.
#pragma once

#include "NESynchronousCommunications.h"
#include "VHMessage.h"
#include "VHWorld.h"

// The local player of the world, or null without a world.
inline VHPlayer* VHLocalPlayer()
{
    return gWorld != nullptr ? gWorld->GetPlayer(static_cast<long>(gWorld->mLocalPlayer)) : nullptr;
}

// Marks a new message as this machine's own input.
template <class M>
M* VHLocalInput(M* message)
{
    message->mRouting = 255;
    message->mSenderSlot = 255;
    return message;
}

// Hands the message and its reference to the communications object (routing 255); without one the
// message is released. The communications object's answer, or keseNoMore.
inline ESResult VHSendLocalInput(NEMessage* message)
{
    if (gCommunications != nullptr)
        return gCommunications->ProcessLocalUserInput(message, 255);
    message->Dereference();
    return keseNoMore;
}
