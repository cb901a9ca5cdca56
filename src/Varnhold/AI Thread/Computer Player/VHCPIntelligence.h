// What a computer player knows of the armies of every player, least form: a player's file lists
// its military units grouped into armies by 16-tile cells of the map (the cells in row order, the
// centre the mean tile of the cell's units, the strength the sum of their classes' influence),
// and the player's military influence per movement domain. A file is built from the world when it
// is first asked for at a game time, so that a game and its saved and loaded copy read alike.
// Simulation thread.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "U2DPoint.h"

class VHPlayer;

struct VHCPIArmy
{
    U2DPoint<long> mCenter;
    uint64_t mStrength = 0;
};

class VHCPIntelligencePlayerFile
{
public:
    // Builds the armies and the domain totals from the player's live military units in id order.
    void Update(const VHPlayer* player);
    // The sum of the four domain totals.
    uint64_t GetTotalInfluence() const;

    std::vector<VHCPIArmy> mArmies;
    // Land, sea, air and every other domain.
    uint64_t mInfluence[4] = {};
    unsigned long mBuiltAt = 0;
    bool mBuilt = false;

    static constexpr long kArmyCell = 16;
};

class VHCPIntelligence
{
public:
    // The file of the player with that index, built for the current game time; null for no
    // player (or the nature player).
    VHCPIntelligencePlayerFile* GetFile(long index);
    // Every existing player's file (indices 1 on) is built for the current game time.
    void Refresh();
    void Clear() { mFiles.clear(); }

    std::map<long, VHCPIntelligencePlayerFile> mFiles;
};
