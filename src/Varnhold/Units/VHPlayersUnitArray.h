// The units of the world's players 1 and up in the order of a walk of their lists, kept in one flat
// array between walks. The players' lists are chains of units scattered through memory, each unit
// read before the next one is known; the array is taken again only when some owner list has
// changed since (a count every insertion and removal raises) or a player or its first unit is
// another, so that an unchanged world is walked without the chain.
#pragma once

#include <cstdint>
#include <vector>

class RTSUnit;
class VHPlayer;
class VHWorld;

class VHPlayersUnitArray
{
public:
    // The units of gWorld's players 1 and up, each player's in list order (no world: none).
    const std::vector<RTSUnit*>& Get();
    // Forgets the array: the next Get walks the lists.
    void Clear();

private:
    struct PlayerKey
    {
        const VHPlayer* mPlayer;
        RTSUnit* mFirst;
        bool operator==(const PlayerKey&) const = default;
    };
    bool IsCurrent() const;
    void TakeKey(std::vector<PlayerKey>& key) const;

    std::vector<RTSUnit*> mUnits;
    std::vector<PlayerKey> mKey;
    std::vector<PlayerKey> mScratch;
    const VHWorld* mWorld = nullptr;
    uint64_t mChanges = 0;
    bool mTaken = false;
};
