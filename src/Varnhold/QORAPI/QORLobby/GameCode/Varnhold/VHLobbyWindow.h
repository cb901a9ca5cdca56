// The lobby in the game window. The lobby opens no window of the system's: its toolkit composes
// every lobby screen into one off-screen frame that the game's renderer draws over the game
// screen while the lobby is shown. Opening (the main screen's multiplayer button) makes the online
// library's core, the lobby's window manager with the game's sound decoder and its one native
// window, registers the game's lobby components, shows the lobby (the game's keyboard and mouse
// rest meanwhile) and runs the lobby's message loop on the interface thread in place of the game's
// loop until the lobby ends with an exit code; leaving closes it and gives the input back.
// The lobby lock keeps the show/hide switch and a rendered frame apart.
#pragma once

#include <cstdint>
#include <vector>

struct PlatInputEvent;

// The lobby's state and its frame (interface thread, the frame calls from the graphics thread).
void VHLobbyOpen();
void VHLobbyRunLoop();
void VHLobbyShow();
void VHLobbyHide();
void VHLobbyClose();
// VHLobbyClose, then the game's catalogue and the dialogs bound from the layout let go; safe
// when the lobby is closed.
void VHLobbyShutdown();
bool VHIsLobbyOpen();
bool VHLobbyIsShown();
void VHLobbyLock();
void VHLobbyUnlock();
bool VHLobbyLockFrame(const uint32_t*& pixels, int& width, int& height, int& pitch,
                      uint32_t& serial);
void VHLobbyUnlockFrame();
void VHLobbyFitSurface();
// Queues a call of fn as a user action of the game's interface (any thread).
void VHLobbyPostAction(void (*fn)());
// The window manager's event forward and key filter.
void VHLobbyForwardEvent(const PlatInputEvent& event);
bool VHLobbyKeyFilter(const PlatInputEvent& event);
// Exit code 3: the game's message box with built-in text 32817; nothing is started.
void VHLobbyRunUpdate();
// Whether the game that a lobby client joined ended because its host went away.
bool VHLobbyGameDone();
// The last connection status of a game client that reached the lobby's thread: 1 connected,
// 0 failed, -1 none yet.
int VHLobbyLastConnectStatus();

// A skin texture file of the engine (a 14-byte header, then a kind byte and an uncompressed true
// colour Targa image of 24 or 32 bits) as 0xAARRGGBB pixels, rows top first; false for any other
// file, one whose sizes overflow or one shorter than its pixels.
bool VHLobbyDecodeSkinTexture(const std::vector<uint8_t>& file, std::vector<uint32_t>& pixels,
                              int& width, int& height);
// Finds textures\<name>.kxt along the texture path and hands its picture to the toolkit's skins;
// a missing or unusable file is skipped.
void VHLobbyGiveSkinTexture(const char* name);

// The lobby's surface for a game screen of width x height and the "Menu UI Scale" preference
// (percent, 0 for none): the scale fits a 1024 x 768 logical surface and the preference can only
// shrink it. False for an empty screen.
bool VHLobbySurfaceScale(int width, int height, long menuScalePercent, float& scale);

// Installs the lobby as the game's lobby host (the application, at start-up).
void VHLobbyInstallHost();
