// The network step of phase 1: the network engine, the engine's and the game's message types, and
// the identity this machine presents when it joins a game.
#include "ESVerify.h"
#include "FSFileSpec.h"
#include "NEMessage.h"
#include "NENetworkEngine.h"
#include "UShutdown.h"
#include "VHJoinIdentity.h"
#include "VHMessage.h"
#include "VHStartup.h"

void VHInitializeNetwork()
{
    FSFileSpec folder;
    folder.SetVolume(gStartupVolume);
    folder.SetDirectory(gStartupDirectory);
    const ESResult theResult = NEInitialize(folder);
    ES_VERIFY(theResult == keseOK);
    NEMessage::RegisterKnownMessages();
    VHMessage::RegisterKnownMessages();
    URegisterShutdown(VHEmptyShutdown);
    VHJoinIdentityStart();
}

void VHEmptyShutdown(bool) {}
