/*
 * Keeps the pointer to the installed host, with a do-nothing default behind it, so callers get a
 * usable reference at any time. A derived host that leaves a method out inherits the answer given
 * here. These answers end the callers' work early: without a player, for example, unit-class and
 * technology requests stop at their first step.
 */
#include "VHDataPreLoadingHost.h"

#include <atomic>

namespace {

VHDataPreLoadingHost gNullHost;
// Atomic because the pre-loading thread may read it while another thread installs a host. It
// protects the pointer only; a replaced host must live until calls through it have ended.
std::atomic<VHDataPreLoadingHost*> gHost{nullptr};

} // namespace

VHDataPreLoadingHost::~VHDataPreLoadingHost() = default;

VHPlayer* VHDataPreLoadingHost::GetPlayer(long)
{
    return nullptr;
}

TSReadWriteLock* VHDataPreLoadingHost::GetWorldLock()
{
    // With no lock, the game load clears the world without locking.
    return nullptr;
}

unsigned long VHDataPreLoadingHost::GetUnitClassCount()
{
    return 0;
}

VHUnitClass* VHDataPreLoadingHost::GetUnitClass(unsigned long)
{
    return nullptr;
}

long VHDataPreLoadingHost::GetUnitClassType(VHUnitClass*)
{
    return -1;
}

void VHDataPreLoadingHost::SetUnitClassMedia(VHPlayer*, long, long) {}

void VHDataPreLoadingHost::LoadUnitClassButtons(VHPlayer*, long) {}

void VHDataPreLoadingHost::UnloadUnitClassMedia(VHPlayer*, long) {}

void VHDataPreLoadingHost::UnloadUnitClassButtons(VHPlayer*, long) {}

VHTechTreeNode* VHDataPreLoadingHost::GetEpochNode(VHPlayer*, long, long)
{
    return nullptr;
}

bool VHDataPreLoadingHost::IsTechnologyMapEmpty(VHPlayer*)
{
    // True makes FindTechnologyNode skip the map and the id comparison.
    return true;
}

VHTechTreeNode* VHDataPreLoadingHost::FindTechnology(VHPlayer*, long)
{
    return nullptr;
}

void VHDataPreLoadingHost::LoadTechnologyMedia(VHPlayer*, VHTechTreeNode*, bool) {}

long VHDataPreLoadingHost::GetTechnologyID(VHTechTreeNode*)
{
    return -1;
}

void VHDataPreLoadingHost::SetLoadProgress(float) {}

void VHDataPreLoadingHost::SetLoadingText(long) {}

void VHDataPreLoadingHost::LoadGameMedia() {}

long VHDataPreLoadingHost::GetGameKind()
{
    return 0;
}

void VHDataPreLoadingHost::SetLoadingSavedGame(bool) {}

bool VHDataPreLoadingHost::CreateGameState(UWideString& error)
{
    // LoadGame passes this text to DisplayLoadFailure.
    error = "No game can be created in this program.";
    return false;
}

void VHDataPreLoadingHost::ReleaseSceneAndWait() {}

void VHDataPreLoadingHost::ClearWorld() {}

void VHDataPreLoadingHost::ClearServerMessages() {}

void VHDataPreLoadingHost::StartGame() {}

bool VHDataPreLoadingHost::ModHasProperties()
{
    return false;
}

bool VHDataPreLoadingHost::IsRestoredFromSavedGame()
{
    return false;
}

void VHDataPreLoadingHost::ModKeepLoadedUnits() {}

void VHDataPreLoadingHost::ResumeGraphics() {}

void VHDataPreLoadingHost::ResetGameState() {}

bool VHDataPreLoadingHost::HasMoreThanOnePlayer()
{
    return false;
}

void VHDataPreLoadingHost::SendStartLoadingResponse() {}

bool VHDataPreLoadingHost::IsClient()
{
    return false;
}

void VHDataPreLoadingHost::SetClientFinishedLoading() {}

void VHDataPreLoadingHost::ExitGame() {}

void VHDataPreLoadingHost::DisplayLoadFailure(const UWideString&, void (*)(UIForm*)) {}

void VHDataPreLoadingHost::PostLoadGameFailed(bool) {}

VHDataPreLoadingHost& VHDataPreLoadingGetHost()
{
    // Read once, so the test and the returned reference concern the same host.
    VHDataPreLoadingHost* const host = gHost.load();
    return host != nullptr ? *host : gNullHost;
}

void VHDataPreLoadingSetHost(VHDataPreLoadingHost* host)
{
    gHost.store(host);
}
