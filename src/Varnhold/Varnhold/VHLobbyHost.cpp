/*
 * Passes each lobby request to the installed host or, with none installed, to a static base-class
 * host that does nothing and answers false, so callers need no null test.
 */
#include "VHLobbyHost.h"

#include <atomic>

namespace {

VHLobbyHost sNullHost;
// Installed on the interface thread at start-up, asked by the graphics and network threads too.
std::atomic<VHLobbyHost*> sHost = nullptr;

} // namespace

VHLobbyHost::~VHLobbyHost() = default;

bool VHLobbyHost::IsOpen()
{
    return false;
}

bool VHLobbyHost::IsShown()
{
    return false;
}

void VHLobbyHost::Lock() {}

void VHLobbyHost::Unlock() {}

bool VHLobbyHost::LockFrame(const uint32_t*&, int&, int&, int&, uint32_t&)
{
    return false;
}

void VHLobbyHost::UnlockFrame() {}

void VHLobbyHost::FitSurface() {}

void VHLobbyHost::Shutdown() {}

bool VHLobbyHost::StartExternalLobby()
{
    return false;
}

void VHLobbyHost::SetQuitFlag() {}

bool VHLobbyHost::IsMultiplayerGame(bool)
{
    return false;
}

void VHLobbyHost::PostConnectStatus(bool) {}

VHLobbyHost& VHLobby()
{
    // The pointer is loaded once for both the test and the dereference; a host taken out by
    // another thread in between then cannot produce a null reference.
    VHLobbyHost* const host = sHost.load();
    return host != nullptr ? *host : sNullHost;
}

void VHSetLobbyHost(VHLobbyHost* const host)
{
    sHost = host;
}

bool VHStartExternalLobby()
{
    return VHLobby().StartExternalLobby();
}

void VHSetQuitFlag()
{
    VHLobby().SetQuitFlag();
}

void VHLobbyPostConnectStatus(const bool connected)
{
    VHLobby().PostConnectStatus(connected);
}
