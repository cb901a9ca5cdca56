/*
 * Carries out the steps of a game load on the session's global objects. The staged options are
 * copied into gGameState, gWorld is cleared and started from that state, and progress and the
 * loaded answer leave through gCommunications. The host object itself keeps only the last
 * percentage; everything else it reads or changes is shared, so the options are read under their
 * lock and pointers are tested before use.
 */
#include "VHGameLoadingHost.h"

#include "NESynchronousCommunications.h"
#include "VHCampaignProgress.h"
#include "VHClient.h"
#include "VHGameOptions.h"
#include "VHGameState.h"
#include "VHLockHolds.h"
#include "VHMLoadingMessages.h"
#include "VHModHost.h"
#include "VHPresentationHost.h"
#include "VHServer.h"
#include "VHServerMessageQueue.h"
#include "VHSessionServices.h"
#include "VHWorld.h"

void VHGameLoadingHost::SetLoadProgress(const float progress)
{
    VHPresentation().ReportLoadProgress(progress);
    const uint32_t percent = VHLoadPercentOf(progress);
    if (VHLoadPercentIsNewStep(percent, mLastLoadPercent) && gCommunications != nullptr &&
        gCommunications->mNumberOfMachines > 1) {
        gCommunications->ProcessLocalUserInput(new VHMLoadPercent(VHLocalLoadingRow(), percent),
                                               kNERoutingEveryone);
    }
    // Updated on every call, sent or not, so a new step is judged against the previous call's
    // percentage and not against the last one sent.
    mLastLoadPercent = percent;
}

long VHGameLoadingHost::GetGameKind()
{
    if (gGameOptions == nullptr) {
        return 0;
    }
    // Held until the return, so the type is read under the lock. Without options the answer is 0.
    const VHReadHold hold(gGameOptions->mLock);
    return static_cast<long>(gGameOptions->mGameType);
}

void VHGameLoadingHost::SetLoadingSavedGame(const bool loading)
{
    gLoadingSavedGame = loading;
}

bool VHGameLoadingHost::CreateGameState(UWideString& error)
{
    if (gGameOptions == nullptr) {
        error = UWideString("No game options.");
        return false;
    }
    // The inner block releases the read lock before Create runs, so creating the state works on a
    // private copy and does not hold up writers of the options.
    VHGameOptions options;
    {
        const VHReadHold hold(gGameOptions->mLock);
        options = *gGameOptions;
    }
    return gGameState.Create(options, error);
}

void VHGameLoadingHost::ClearWorld()
{
    if (gWorld != nullptr) {
        // A saved game is read before the running world is cleared: as in the in-game reload,
        // the clear keeps the mods' values that the saved game brought.
        const bool savedGame = IsRestoredFromSavedGame();
        // The flag is raised only for the duration of Clear and then put back. With the flag false
        // and a saved game staged, Clear sees true and the flag is false again afterwards; a flag
        // that was already true stays true throughout.
        const bool wasLoading = gLoadingSavedGame.exchange(gLoadingSavedGame || savedGame);
        gWorld->Clear();
        gLoadingSavedGame = wasLoading;
    }
}

void VHGameLoadingHost::ClearServerMessages()
{
    if (gServerMessageQueue != nullptr) {
        gServerMessageQueue->ClearServerMessages();
    }
}

void VHGameLoadingHost::StartGame()
{
    if (gWorld != nullptr) {
        // A campaign's scenario starts with the civilization carried out of the one before.
        if (gWorld->StartGame(&gGameState, false) == keseOK)
            VHCampaignProgress::RestoreAtStart(gGameOptions);
    }
}

void VHGameLoadingHost::ResetGameState()
{
    gGameState.Reset();
}

bool VHGameLoadingHost::HasMoreThanOnePlayer()
{
    // Goes by the session's multiplayer setting, whereas SetLoadProgress counts machines before it
    // sends.
    return gCommunications != nullptr && gCommunications->mMultiplayer != 0;
}

void VHGameLoadingHost::SendStartLoadingResponse()
{
    if (gCommunications == nullptr) {
        return;
    }
    // 255 tells the receivers that this machine has no world to take a local player from.
    const uint8_t player = gWorld != nullptr ? static_cast<uint8_t>(gWorld->mLocalPlayer) : 255;
    gCommunications->ProcessLocalUserInput(
        new VHMStartLoadingResponse(VHLocalNetworkSlot(), player, 0), kNERoutingEveryone);
}

bool VHGameLoadingHost::IsClient()
{
    return gCommunications != nullptr && gCommunications->IsClient();
}

void VHGameLoadingHost::SetClientFinishedLoading()
{
    // The cast gives null on a host or without a session, and the call then does nothing.
    if (VHClient* const client = dynamic_cast<VHClient*>(gCommunications)) {
        client->mGameLoaded = true;
    }
}

void VHGameLoadingHost::ExitGame()
{
    // A host whose own load failed gives the start up; the session stages again.
    if (VHServer* const server = dynamic_cast<VHServer*>(gCommunications)) {
        server->GiveUpLoading();
    }
}

void VHGameLoadingHost::DisplayLoadFailure(const UWideString& text, void (*)(UIForm*))
{
    VHPresentation().ReportGameLoadFailure(text);
}

void VHInstallGameLoadingHost()
{
    // Being static, the object outlives this call, so the pointer handed over stays valid; a
    // repeated call installs the same object.
    static VHGameLoadingHost host;
    VHDataPreLoadingSetHost(&host);
}

bool VHGameLoadingHost::ModHasProperties()
{
    // Saved properties or the players' civilization records: both are taken up after the start.
    return VHMod().HasSavedState();
}

bool VHGameLoadingHost::IsRestoredFromSavedGame()
{
    return GetGameKind() == static_cast<long>(kVHGameSavedGame);
}

void VHGameLoadingHost::ModKeepLoadedUnits()
{
    VHMod().KeepLoadedUnits();
}
