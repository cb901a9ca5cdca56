// The hand-over from a game staged in the lobby to the running lock-step game: the captain's
// machine hosts the game's server, every other machine connects as its client, all wait in the
// connect dialog, the captain's start loads the game on every machine with the options and seats
// agreed in the lobby, and the lobby comes back when the game ends.
#pragma once

#include "GUIString.h"
#include "UWideString.h"

#include <cstdint>
#include <string>
#include <vector>

class VHGameOptions;
class VHGameOptionsPlayer;

namespace QORAPI {

class VHLobbyGame;
class VHLobbyPlayerSlot;

// The local staged game of the running lobby, or null.
VHLobbyGame* VHLobbyGetMyGame();

// The captain, when it starts: replaces the communications object by the game's server
// (published as "VHService" under the game name "TestGame"), fills the current game options from
// the lobby and registers the host's own player. False (no server left) when publishing fails.
bool VHLobbyHostGame();
// A member, after its lobby ended with 1: the game's client (an existing one is kept) connects to
// the captain's address and sends its connection request.
void VHLobbyJoinGame();
// Runs the connect dialog; true when every seated player connected. On failure the captain
// cancels the launch for everyone, a joiner not cancelled by the captain reports itself as not
// connected and leaves the staged game.
bool VHLobbyRunConnectDialog();
// The captain, after its lobby ended with 2: every machine loads the game.
void VHLobbyStartHostedGame();
// The game ended and its screen came back: the lobby resumes (and says so when the host left).
void VHLobbyReturnFromGame();
// Whether the host dissolved the game under the lobby (the return then tells the player).
extern bool gVHLobbyGameDone;

// The multiplayer form's openings while a lobby game runs: the second one is the game's end.
class VHLobbyGameDoneCounter
{
public:
    // True exactly when this is the second opening.
    bool Opened() { return ++mOpenings == 2; }
    int GetOpenings() const { return mOpenings; }

private:
    int mOpenings = 0;
};

// The current options from the lobby game: the stored last options, the network-game flag, the
// sixteen lobby options and the sixteen player records. The local player's record comes back in
// `local`. False (nothing written) without a local lobby game.
bool VHLobbyFillGameOptions(VHGameOptionsPlayer& local);
// The same into the given options from the given record, with the local player's seat.
void VHLobbyFillOptionsFrom(const VHLobbyGame& game, int mySeat, VHGameOptions& options,
                            VHGameOptionsPlayer& local);
// The game options fields of the sixteen lobby options.
void VHLobbyConvertOptions(const VHLobbyGame& game, VHGameOptions& options);
// One seat (null: none) into a player record.
void VHLobbySlotToPlayer(VHGameOptionsPlayer& player, const VHLobbyPlayerSlot* slot);
// The humans and observers among the options' player records (the start message's count).
uint8_t VHLobbyCountPersons(const VHGameOptions& options);

UWideString VHLobbyToWideString(const GUIString& text);
// The 1-based position of the chosen address (host order) among the addresses (network order),
// 0 when it is none of them or none is chosen.
long VHLobbyAdapterPosition(uint32_t chosen, const std::vector<uint32_t>& addresses);
// Sets the network adapter preference to the lobby's chosen address.
void VHLobbySyncNetworkAdapter();

// The address text the game's host announces for this machine while a lobby game runs (the
// lobby game's host address); empty otherwise, and the protocol's own address stands.
std::string VHLobbyLocalAddressText();

// The network-game flag of the current options: what the game's VHIsMultiplayerGame answers
// while the lobby glue runs.
bool VHLobbyIsMultiplayerGame();
// From any thread (the game client's network threads): queues VHLobbySendConnectStatus on the
// lobby's window manager; nothing without one.
void VHLobbyPostConnectStatus(bool connected);
// On the lobby's thread: staging message 104 of the local lobby game.
void VHLobbySendConnectStatus(int connected);

} // namespace QORAPI
