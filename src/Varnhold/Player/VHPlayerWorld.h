// What the players ask of the game world that the world does not answer yet (teams, the alliance
// share bonus, the population limit), answered in this one place for a world without teams, and
// the local player.
#pragma once

#include <cstdint>

class VHGameVariant;
class VHPlayer;

// The player of this machine, or null.
VHPlayer* VHPlayerWorldLocalPlayer();
// The world's population limit: 800 unless the world changed it.
int64_t VHPlayerWorldPopulationLimit();
// The index of the first team holding the player number; 0 in a world without teams.
long VHPlayerWorldTeamIndex(int64_t playerNumber);
// Stances changed: the share bonus is taken back and applied again, which a world without teams
// and share bonus leaves as it is.
void VHPlayerWorldStancesChanged();
// The world's current game variant; none until the world keeps one.
VHGameVariant* VHPlayerWorldGameVariant();
