/*
 * Forwards the stored slot and flags to the server, if gCommunications is one.
 */
#include "VHARemovePlayer.h"

#include "NESynchronousServer.h"

void VHARemovePlayer::Virtual4()
{
    if (auto* const server = dynamic_cast<NESynchronousServer*>(gCommunications))
        server->RemovePlayerFromGameInProgress(mSlot, mConnectionDropped, false, mCancel);
}
