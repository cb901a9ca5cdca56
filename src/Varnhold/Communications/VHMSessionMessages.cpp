#include "VHMSessionMessages.h"

#include "NESynchronousCommunications.h"
#include "VHClient.h"
#include "VHPlayer.h"
#include "VHServer.h"
#include "VHSessionServices.h"
#include "VHWorld.h"

uint16_t gLagStatus = 0;

void VHMMigrationSlotInfo::Execute()
{
    // The index comes from the wire: one without a world player changes nothing.
    if (gWorld == nullptr || mPlayer == 0 || mPlayer >= gWorld->mNumPlayers) {
        return;
    }
    VHPlayer* const player = gWorld->GetPlayer(mPlayer);
    if (player == nullptr) {
        return;
    }
    if (mNetworkSlot == 255 && !player->mOutOfGame) {
        gWorld->RemovePlayerFromGame(false, mPlayer);
        player->SetGameResult(2);
    }
    player->mNetworkSlot = mNetworkSlot;
}

void VHMGameRestarting::Execute()
{
    if (VHServer* const server = dynamic_cast<VHServer*>(gCommunications)) {
        server->mMigrating = false;
    } else if (VHClient* const client = dynamic_cast<VHClient*>(gCommunications)) {
        client->mMigrating = false;
    }
}
