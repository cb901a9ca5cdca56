// The game-side lobby catalogue: the game's own lobby texts (game option values and labels, the
// player pane, the connect and file dialogs, saved games, the start of a game), one string holder
// per entry of VHLobbyResourceList.h (gVHLobbyGameOptionsCtrl_Epoch1, gVHLobbyGame_StartGameError),
// bound from the lobby's resource table after every successful layout read by the same binding
// as the lobby's own catalogue. Also where the lobby's resource table is made. Lobby window
// thread only.
#pragma once

#include "GUIString.h"
#include "RefCount.h"

#include <cstdint>

namespace QORAPI {
class ResourceConfigTable;
}

#define VH_LOBBY_STRING(group, holderGroup, name)                                                  \
    extern QORAPI::GUIString gVHLobby##holderGroup##_##name;
#include "VHLobbyResourceList.h"
#undef VH_LOBBY_STRING

// Positions of the list (0 to kVHLobbyStringCount - 1).
enum VHLobbyStringPosition : int
{
#define VH_LOBBY_STRING(group, holderGroup, name) kVHLobby##holderGroup##_##name,
#include "VHLobbyResourceList.h"
#undef VH_LOBBY_STRING
    kVHLobbyStringCount
};

// A new table for null, with the game's binding as one of its glue functions (once per table).
QORAPI::SmartPtr<QORAPI::ResourceConfigTable>
VHLobbyResource_Init(QORAPI::ResourceConfigTable* table);
// The holder at a position; the empty string for a position outside the list.
const QORAPI::GUIString& VHLobbyResource_GetString(int position);
// Resets every holder to the empty string.
void VHLobbyResource_Destroy();

// The text of an epoch value of the starting or ending epoch option, with epochCount epoch
// choices: the last text of the run (Epoch16) for epochCount itself, the value's text below it
// (Epoch1 for 0; a value past the run's texts keeps the run's last text but one), and the empty
// string above it.
const QORAPI::GUIString& VHLobbyEpochText(uint64_t value, uint64_t epochCount);
// The text of value v of the option whose run starts at first and holds count texts; the empty
// string for a value outside the run.
const QORAPI::GUIString& VHLobbyOptionText(VHLobbyStringPosition first, int count, uint64_t value);
