// The game's seam to the online and LAN lobby above it: whether the lobby is open and shown over
// the game, the lock the renderer holds for a whole lobby frame or game scene, the lobby's frame
// and the fitting of its surface to the game screen, its shutdown when the game window closes,
// and what the game's other layers ask of it (the main screen's multiplayer button, a client's
// connection status, the quit flag of a cancelled lobby game, whether a game runs under the
// lobby). The lobby installs its implementation at start-up; the null implementation has no lobby:
// nothing open, nothing shown, no frame, and every request dropped.
#pragma once

#include <cstdint>

class VHLobbyHost
{
public:
    virtual ~VHLobbyHost();

    virtual bool IsOpen();
    virtual bool IsShown();
    // The lobby lock (recursive); the null host locks nothing.
    virtual void Lock();
    virtual void Unlock();
    // The frame the lobby composed last (32-bit pixels blue, green, red, unused; rows pitch bytes
    // apart; a serial that changes with every new frame): false, outputs untouched, when the
    // lobby is hidden or has no frame. A true result is followed by UnlockFrame.
    virtual bool LockFrame(const uint32_t*& pixels, int& width, int& height, int& pitch,
                           uint32_t& serial);
    virtual void UnlockFrame();
    virtual void FitSurface();
    // Closes the lobby (the game window closes while the lobby is hidden); safe when closed.
    virtual void Shutdown();
    // The main screen's multiplayer button: opens the lobby over the game. False when there is
    // no lobby to open (the game then keeps its own multiplayer screen).
    virtual bool StartExternalLobby();
    // The game a lobby client joined was cancelled because its host went away.
    virtual void SetQuitFlag();
    // Whether the game runs under the lobby, which seats its players itself.
    virtual bool IsMultiplayerGame(bool networkGame);
    // From any thread: a game client's connection to its host succeeded or failed.
    virtual void PostConnectStatus(bool connected);
};

// The installed host (the null one while none is installed); null puts the null one back.
VHLobbyHost& VHLobby();
void VHSetLobbyHost(VHLobbyHost* host);

// The game's calls of the lobby, through the installed host.
bool VHStartExternalLobby();
void VHSetQuitFlag();
void VHLobbyPostConnectStatus(bool connected);
