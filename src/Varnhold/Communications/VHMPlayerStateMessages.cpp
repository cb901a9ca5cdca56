#include "VHMPlayerStateMessages.h"

#include "VHCheatCodes.h"
#include "VHMiniMap.h"
#include "VHPlayer.h"
#include "VHWorld.h"

void VHMCheatCode::Execute()
{
    VHPlayer* const sender = GetSender();
    if (sender == nullptr || gWorld == nullptr)
        return;
    VHGetCheatCodes().ApplyCheatCode(mCode, gWorld->GetPlayerIndex(sender), mValue);
}

void VHMMakeWorldVisible::Execute()
{
    VHPlayer* const sender = GetSender();
    if (sender == nullptr || gWorld == nullptr)
        return;
    sender->mWorldVisible = !sender->mWorldVisible;
    if (gWorld->GetPlayerIndex(sender) == static_cast<long>(gWorld->mLocalPlayer) &&
        gMiniMap != nullptr)
        gMiniMap->RedrawAll();
}
