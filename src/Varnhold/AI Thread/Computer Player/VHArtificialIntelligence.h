// The driver of the computer players: it keeps the game's computer players in player-slot order
// and, once per simulation tick, gives at most one of them its turn, in rotation, so that each
// gets one about every 1000 ms of game time however many there are.
#pragma once

#include <cstdint>
#include <vector>

class VHComputerPlayer;

class VHArtificialIntelligence
{
public:
    // Rebuilds the list from the world's player slots (a game starts). A loaded game's players
    // handed over the rotation they were saved with; it is taken back here.
    void CollectComputerPlayers();
    // One tick's turn.
    void Update();
    // The saved rotation of a loaded game, kept until the next collection.
    void NoteLoadedRotation(uint32_t nextUpdateTime, uint32_t nextIndex);

    std::vector<VHComputerPlayer*> mComputerPlayers; // not owned
    uint64_t mUpdateInterval = 1000;
    uint64_t mNextUpdateTime = 0;
    uint64_t mNextIndex = 0;

private:
    bool mHasLoadedRotation = false;
    uint64_t mLoadedNextUpdateTime = 0;
    uint64_t mLoadedNextIndex = 0;
};

extern VHArtificialIntelligence gArtificialIntelligence;
