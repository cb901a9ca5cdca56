// What the host and the client of a session share: the game's start time, the messages only the
// host may give, dropping a bad peer message, the chat lines and sounds of the session, the world
// player of an index taken from the wire, the stamping of local input with the selection number,
// and the hand-over of a turn to the simulation.
#pragma once

#include <cstdint>

#include "UWideString.h"

class NEMCommunicationsTick;
class NEMessage;
class NESynchronousCommunications;
class VHFastSelection;
class VHPlayer;

// The time the host's start message carried.
extern uint32_t gStartTime;

// Message types that only the host may give: a client's copy is dropped on every machine. Among
// them the ping it measured for a lobby slot, a vote's result and the lag report: a client that
// sent them would set another player's ping, enact an edict or report others lagging.
bool VHIsHostOnlyMessageType(uint8_t type);
// Drops a malformed or unexpected peer message (releasing it) with a line in the log.
void VHDropPeerMessage(NEMessage* message, const char* why);

// The whole-number value of a world constant (0 when the table has none).
long VHWorldLong(long index);
// The world player at an index that may come from the wire: null past the players or the slots.
VHPlayer* VHSessionPlayer(unsigned long index);
// The text with its "%s" replaced by the value.
UWideString VHWithText(const UWideString& format, const UWideString& value);
// A chat line under "--GAME--", and a plain one.
void VHGameChatLine(const UWideString& text);
void VHSessionChatLine(const UWideString& text);
void VHPlaySessionSound(const char* name);

// Every human player from index 1 whose machine never came or has gone (network slot 255) is
// announced and removed.
void VHRemoveAbsentHumans();
// A player slot information of a staging turn, stored into the world.
void VHStoreSlotInfo(NEMessage* message);

// The sender's side of the selection numbering for one local input: a selection message advances
// the number (unless a migration is under way) and runs at once on the sender's local selection;
// any other game message carries the current number.
void VHStampLocalInput(VHFastSelection& selection, bool migrating, NEMessage* message);

// Hands a turn's addressed inputs over: a staging turn (255 ticks) only advances the turn counter
// under the simulation's queue lock and answers true (the caller runs its staging handler on the
// inputs); any other turn goes to the simulation whole, behind its marker, and answers false.
bool VHHandOverTurn(NESynchronousCommunications& communications, const NEMCommunicationsTick& turn,
                    NEMessage* const* inputs, unsigned long count);

// The draw every machine makes from the simulation's generator when the host starts the game, under
// the world's lock. A game loaded from a file made it when it first started: its saved generator
// state is already past it, so the loaded game draws nothing and goes on as it was saved.
void VHDrawGameStartNumber();

// This machine's network slot in the session: 254 on the host, the client's slot on a client,
// 255 without a communications object.
uint8_t VHLocalNetworkSlot();

// Whether the game runs under the lobby (the lobby glue seats its players itself): the lobby's
// answer (VHLobbyHost.h); false while no lobby is installed.
bool VHIsMultiplayerGame(bool);
