/*
 * Each function reads gWorld afresh and has a fallback for when there is no world, so players can
 * ask before a world exists or after it is gone.
 */
#include "VHPlayerWorld.h"

#include "VHWorld.h"

VHPlayer* VHPlayerWorldLocalPlayer()
{
    return gWorld != nullptr ? gWorld->GetCurrentPlayer() : nullptr;
}

int64_t VHPlayerWorldPopulationLimit()
{
    // A stored limit of 0 counts as unset and gives 800, so a world cannot use 0 to forbid
    // population.
    if (gWorld != nullptr && gWorld->mPopulationLimit != 0)
        return static_cast<int64_t>(gWorld->mPopulationLimit);
    return 800;
}

long VHPlayerWorldTeamIndex(int64_t playerNumber)
{
    if (gWorld == nullptr || playerNumber < 0)
        return 0;
    for (size_t i = 0; i < gWorld->mTeams.size(); ++i) {
        if (gWorld->mTeams[i].ContainsPlayer(static_cast<unsigned long>(playerNumber)))
            return static_cast<long>(i);
    }
    // This 0 is also the first team's index, so a caller cannot tell an unlisted player from a
    // member of team 0.
    return 0;
}

void VHPlayerWorldRemoveShareBonus()
{
    if (gWorld != nullptr)
        gWorld->RemoveShareBonus();
}

void VHPlayerWorldApplyShareBonus()
{
    if (gWorld != nullptr)
        gWorld->ApplyShareBonus();
}

VHGameVariant* VHPlayerWorldGameVariant()
{
    return nullptr;
}

bool VHPlayerWorldAnnouncesWonders()
{
    return gWorld != nullptr && gWorld->mAnnounceWonders;
}

bool VHPlayerWorldHeroLimitLifted()
{
    return gWorld != nullptr && gWorld->mHeroLimitLifted;
}

void VHPlayerWorldOtherPlayers(const VHPlayer* self, std::vector<VHPlayer*>& out)
{
    out.clear();
    if (gWorld == nullptr)
        return;
    const long count = static_cast<long>(gWorld->mNumPlayers);
    // Slot 0 is never visited: with mNumPlayers at 5 the loop covers slots 1 to 4.
    for (long slot = 1; slot < count && slot < kRTSWorldPlayerSlots; ++slot) {
        VHPlayer* const player = gWorld->GetPlayer(slot);
        if (player != nullptr && player != self)
            out.push_back(player);
    }
}
