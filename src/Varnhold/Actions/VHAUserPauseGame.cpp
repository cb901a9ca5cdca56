#include "VHAUserPauseGame.h"

#include "NESynchronousCommunications.h"
#include "VHWorld.h"

void VHAUserPauseGame::Virtual4()
{
    if (gCommunications == nullptr || gWorld == nullptr)
        return;
    // Nothing before the first communication turn, and nothing on a client.
    if (gCommunications->mCommunicationsTicksExecuted == 0 || !gCommunications->IsServer())
        return;
    if (gWorld->mUserPaused) {
        gWorld->UnpauseGame();
        gWorld->mUserPaused = false;
    } else {
        gWorld->PauseGame();
        gWorld->mUserPaused = true;
    }
}
