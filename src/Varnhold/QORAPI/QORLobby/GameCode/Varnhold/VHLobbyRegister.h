// The game's pieces of the lobby, registered at every opening before the lobby reads its layout:
// the layout types of the game's own lobby controls and dialogs (until their classes land, the
// toolkit's plain container, button and dialog stand in for them), the lobby's catalogue on the
// game's resource table, the lobby's music (the game's own music, through VHLobbyMusic), the
// player colours and the product name under which the lobby logs in.
#pragma once

#include <cstdint>

// The player colours as 0x00RRGGBB, filled by every VHLobbyInit.
extern uint64_t gVHLobbyColors[16];
// The lobby's default product name.
constexpr const char* kVHLoginCommunity = "Varnhold";

// The control id of the lobby's LAN game button, which leaves the lobby for the game's own
// local-network screen (host a game or join one by address).
constexpr int kVHLobbyLanGameControl = 200100;
// Whether the last lobby ended by its LAN game button; the answer is taken (false afterwards).
bool VHLobbyTakeLanGameChoice();

// Registers the game's components and creates the lobby's state (its layout read); false when
// the lobby's initialisation failed (the lobby then shows its error dialog).
bool VHLobbyInit();
// The game's player colours 0 .. min(count, 16) - 1 as 0x00RRGGBB, each channel clamped.
void VHLobbyGetPlayerColors(uint64_t* colors, int count);
// The channel of a colour component (0 to 1) as 0 .. 255, truncated toward zero.
uint64_t VHLobbyColorChannel(float component);
