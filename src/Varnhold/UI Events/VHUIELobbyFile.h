// A saved game or scenario chosen on the game-setup screen: the file's players laid over the
// sixteen entries of the room while every person in it keeps a seat. Persons are the humans and
// observers; the other entries are free and are taken in ascending slot order.
#pragma once

#include <cstdint>

#include "VHGameOptions.h"

// The rebuild's answer when the file's players leave a person without a seat or need more free
// entries than the room has.
constexpr long kVHPlayersDoNotFit = 9;

// The entries rebuilt from a saved game's (game type 2) or a scenario's (1) sixteen entries;
// `headerPlayers` is the player count the file records. 0, or kVHPlayersDoNotFit with the entries
// stored before the failure left as they are.
long VHRebuildPlayers(VHGameOptionsPlayer (&entries)[kVHGameOptionsPlayers],
                      const VHGameOptionsPlayer (&saved)[kVHGameOptionsPlayers], uint64_t gameType,
                      unsigned long headerPlayers);

// The host's rebuild of the current options' entries: on success every entry is sent as a full
// player information; on failure the entries are put back as they were and sent again, so that
// every machine keeps seeing the room it had, and the host is told that the players do not fit.
// The caller holds the options' write lock.
long VHLobbyRebuildPlayers(VHGameOptions& options,
                           const VHGameOptionsPlayer (&saved)[kVHGameOptionsPlayers],
                           uint64_t gameType, unsigned long headerPlayers);

// A chosen file's options taken over by the host: map size, starting resources, starting and
// ending epochs, unit limit, wonders for victory, game variant, difficulty, game speed and the
// flags of recording, custom civilizations, revealing the map, locked teams and speed, cheat
// codes and victory; the game type, the map type text, the multiplayer flag and the entries stay.
// Then the whole options are sent to every machine. The caller holds the options' write lock.
void VHLobbyApplySavedGameOptions(VHGameOptions& options, const VHGameOptions& saved);
