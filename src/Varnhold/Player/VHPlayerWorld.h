// What the players ask of the game world (teams, the alliance share bonus, the population limit,
// the local player), answered in this one place.
#pragma once

#include <cstdint>
#include <vector>

class VHGameVariant;
class VHPlayer;

// The player of this machine, or null.
VHPlayer* VHPlayerWorldLocalPlayer();
// The world's population limit: 800 unless the world changed it.
int64_t VHPlayerWorldPopulationLimit();
// The index of the first team holding the player number; 0 in a world without teams.
long VHPlayerWorldTeamIndex(int64_t playerNumber);
// Around a stance change the world's share bonus is taken back and applied again.
void VHPlayerWorldRemoveShareBonus();
void VHPlayerWorldApplyShareBonus();
// The world's current game variant; none until the world keeps one.
VHGameVariant* VHPlayerWorldGameVariant();
// The world's switches of wonder announcements and of the hero limit (off without a world).
bool VHPlayerWorldAnnouncesWonders();
bool VHPlayerWorldHeroLimitLifted();
// The world's players other than `self` in slots 1 up to the player count, in slot order.
void VHPlayerWorldOtherPlayers(const VHPlayer* self, std::vector<VHPlayer*>& out);
