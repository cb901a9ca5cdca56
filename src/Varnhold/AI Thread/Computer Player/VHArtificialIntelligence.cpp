/*
 * Shares game time among the computer players by giving one of them a turn whenever the interval
 * has passed. CollectComputerPlayers must run before Update has anyone to serve, and a rotation
 * noted from a saved game takes effect only at that collection.
 */
#include "VHArtificialIntelligence.h"

#include "VHComputerPlayer.h"
#include "VHSimulationHost.h"
#include "VHWorld.h"

VHArtificialIntelligence gArtificialIntelligence;

namespace {

constexpr uint64_t kTurnPeriodMs = 1000;

} // namespace

void VHArtificialIntelligence::CollectComputerPlayers()
{
    mComputerPlayers.clear();
    if (gWorld != nullptr) {
        for (long slot = 0; slot < static_cast<long>(gWorld->mNumPlayers); ++slot) {
            VHComputerPlayer* const player =
                dynamic_cast<VHComputerPlayer*>(gWorld->GetPlayer(slot));
            if (player != nullptr)
                mComputerPlayers.push_back(player);
        }
    }
    // An empty list keeps the interval: there is no player to divide the period among.
    if (!mComputerPlayers.empty())
        mUpdateInterval = kTurnPeriodMs / mComputerPlayers.size();
    // Four players get an interval of 250 ms. The rotation starts afresh unless a loaded one
    // replaces it just below.
    mNextUpdateTime = 0;
    mNextIndex = 0;
    if (mHasLoadedRotation) {
        mNextUpdateTime = mLoadedNextUpdateTime;
        // The saved index may lie beyond the rebuilt list, in which case the rotation starts at
        // the first player.
        mNextIndex = mLoadedNextIndex < mComputerPlayers.size() ? mLoadedNextIndex : 0;
        mHasLoadedRotation = false;
    }
}

void VHArtificialIntelligence::NoteLoadedRotation(uint32_t nextUpdateTime, uint32_t nextIndex)
{
    mHasLoadedRotation = true;
    mLoadedNextUpdateTime = nextUpdateTime;
    mLoadedNextIndex = nextIndex;
}

void VHArtificialIntelligence::Update()
{
    const uint64_t now = VHSimulation().GetGameTime();
    if (now < mNextUpdateTime || mComputerPlayers.empty())
        return;
    if (mNextIndex >= mComputerPlayers.size())
        mNextIndex = 0;
    VHComputerPlayer* const player = mComputerPlayers[mNextIndex];
    // An inactive player still uses up its turn, so the others keep their pace.
    if (player != nullptr && player->mActive)
        player->Update(static_cast<unsigned long>(now));
    // Counted from now, not from the time that was due, so a late tick is not followed by a burst
    // of turns.
    mNextUpdateTime = now + mUpdateInterval;
    mNextIndex = mNextIndex + 1 >= mComputerPlayers.size() ? 0 : mNextIndex + 1;
}
