// The game load on the pre-loading thread: global media, the game state from the game options, the
// world cleared and started, the loading screen's progress and texts, and the start-loading response
// that tells the other machines this one is ready.
#include "VHDataPreLoading.h"

#include "TSReadWriteLock.h"
#include "TSThread.h"
#include "VHDataPreLoadingHost.h"

namespace {

// Game kinds read from a file: scenario, saved game, campaign scenario.
bool IsGameFromFile(long kind)
{
    return kind == 1 || kind == 2 || kind == 4;
}

void ClearRunningWorld(VHDataPreLoadingHost& host)
{
    host.ReleaseSceneAndWait();
    TSReadWriteLock* const lock = host.GetWorldLock();
    if (lock != nullptr)
        lock->WriteLock();
    host.ClearWorld();
    host.ClearServerMessages();
    if (lock != nullptr)
        lock->WriteUnlock();
}

} // namespace

void VHDataPreLoading::LoadGame(bool mediaLoaded, bool clearWorld)
{
    VHDataPreLoadingHost& host = VHDataPreLoadingGetHost();
    UWideString error;
    const long priority = mThread->GetPriority();
    mThread->SetPriority(1);

    host.SetLoadProgress(0.0f);
    host.SetLoadingText(kVHTextLoadingGlobalMedia);
    if (!mediaLoaded)
        host.LoadGameMedia();
    const bool fromFile = IsGameFromFile(host.GetGameKind());
    if (fromFile)
        host.SetLoadingSavedGame(true);

    const bool created = host.CreateGameState(error);
    if (created) {
        if (clearWorld)
            ClearRunningWorld(host);
        host.SetLoadProgress(0.6f);
        host.SetLoadingText(kVHTextPopulatingWorld);
        host.StartGame();
        if (host.ModHasProperties() && host.IsRestoredFromSavedGame())
            host.ModKeepLoadedUnits();
        host.ResumeGraphics();
    }
    host.ResetGameState();
    if (fromFile)
        host.SetLoadingSavedGame(false);

    if (created) {
        host.SetLoadingText(host.HasMoreThanOnePlayer() ? kVHTextWaitingForPlayers
                                                        : kVHTextLoadingComplete);
        host.SetLoadProgress(1.0f);
        host.SendStartLoadingResponse();
        if (host.IsClient())
            host.SetClientFinishedLoading();
    } else {
        // Closing the message box tells the user interface that the load failed.
        host.ExitGame();
        host.DisplayLoadFailure(error, LoadGameErrorDone);
    }
    mThread->SetPriority(priority);
}
