// The game-over check of every tick: a team that met its victory condition, the last team standing
// or the last human leaving ends the game; each player still in play then gets its result and
// leaves the game. Slot 0, the world's own player, never takes part.
#include <vector>

#include "VHPlayer.h"
#include "VHWorld.h"

long VHWorld::CheckGameOver()
{
    long outcome = 0;
    std::vector<VHWorldGameResult> decided;
    const unsigned long slots = SlotsInPlay();
    if (mVictoryEnabled) {
        for (const VHTeam& team : mTeams) {
            const long state = team.GetVictoryState();
            if (state == 0)
                continue;
            outcome = 2;
            for (const uint64_t member : team.mPlayers)
                decided.push_back(VHWorldGameResult{static_cast<int64_t>(member), state});
        }
    }
    if (outcome == 0) {
        if (mNumPlayers < 2) {
            outcome = 1;
        } else {
            long humans = 0;
            for (unsigned long slot = 1; slot < slots; ++slot) {
                VHPlayer* const player = mPlayers[slot];
                if (player == nullptr)
                    continue;
                if (!player->mOutOfGame) {
                    // A player without the units that keep it alive loses (a human removed here
                    // still counts as a human left for this tick).
                    if (mVictoryEnabled && player->mVitalUnitCount <= 0) {
                        RemovePlayerFromGame(false, slot);
                        player->SetGameResult(2);
                    }
                    if (player->IsHuman())
                        ++humans;
                }
                if (player->mGameResult == 1)
                    outcome = 2;
            }
            if (outcome == 0 && humans == 0) {
                outcome = 1;
                for (unsigned long slot = 1; slot < slots; ++slot) {
                    if (mPlayers[slot] != nullptr && mPlayers[slot]->mGameResult == 1)
                        outcome = 2;
                }
            }
            if (outcome == 0) {
                if (!mVictoryEnabled || mTeams.size() != 1)
                    return 0;
                for (const uint64_t member : mTeams.front().mPlayers)
                    decided.push_back(VHWorldGameResult{static_cast<int64_t>(member), 1});
                outcome = 2;
            }
        }
    }

    for (const VHWorldGameResult& entry : decided) {
        if (entry.mSlot < 1 || entry.mSlot >= kRTSWorldPlayerSlots)
            continue;
        VHPlayer* const player = mPlayers[entry.mSlot];
        if (player == nullptr || player->mGameResult != 0)
            continue;
        RemovePlayerFromGame(entry.mResult == 1, static_cast<unsigned long>(entry.mSlot));
        player->SetGameResult(static_cast<long>(entry.mResult));
    }
    if (mNumPlayers >= 2) {
        for (unsigned long slot = 1; slot < slots; ++slot) {
            VHPlayer* const player = mPlayers[slot];
            if (player == nullptr || player->mGameResult != 0)
                continue;
            RemovePlayerFromGame(outcome == 1, slot);
            player->SetGameResult(outcome);
        }
    }
    return outcome;
}
