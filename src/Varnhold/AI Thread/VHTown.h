// A town: a cluster of one player's buildings on one land continent, held as an AI area (kind 5)
// of their area tiles. It counts its buildings and their influence, knows whether it lies near
// water or space and keeps a patrol group whose route runs along its outline. The player decides
// which town a building joins, creates, merges and deletes towns. Simulation thread.
#pragma once

#include <cstdint>

#include "VHAIArea.h"

class VHPlayer;
class VHPPatrolGroup;

class VHTown : public VHAIArea
{
public:
    VHTown(VHPlayer* player, int64_t number);
    ~VHTown() override;
    VHTown(const VHTown&) = delete;
    VHTown& operator=(const VHTown&) = delete;

    // Up to 16 tries inside the hull's bounds for a map tile inside the hull; else any tile.
    U2DPoint<long> GetRandomPoint() override;

    // The counts, the influence and the continent back to 0, the patrol group released; the
    // tiles, the hull and the flags stay.
    void Reset();
    // A building that can belong to a town.
    static bool IsTownUnit(VHUnit* unit);
    bool CanTake(VHUnit* unit);
    bool AddUnit(VHUnit* unit);
    bool RemoveUnit(VHUnit* unit);
    bool AddTile(const U2DPoint<long>& p);
    bool RemoveHullTile(const U2DPoint<long>& p);
    // Takes the other town's counts, influence and tiles; the hull is rebuilt by the player.
    void Merge(VHTown* other);
    void FindPatrolGroup();
    void RefreshPatrolGroup();
    bool UpdateNearWater();

    VHPlayer* mPlayer;
    VHPPatrolGroup* mPatrolGroup = nullptr; // counted
    uint64_t mContinentID = 0;
    int64_t mTownNumber;
    uint64_t mTownInfluence = 0;
    int64_t mWallCount = 0;
    int64_t mOtherCount = 0;
    int64_t mNodeType4Count = 0;
    int64_t mType36Count = 0;
    int64_t mType66Count = 0;
    int64_t mUnitCount = 0;
    int64_t mTakeDistanceSquared = 256;
    uint8_t mNearWater = 0;
    uint8_t mNearSpace = 0;

private:
    bool IsHullVertex(const U2DPoint<long>& p) const;
    void Rebuild(bool updateNearWater);
    void RouteAlongHull();
    // The counts a unit adds (+1) or takes back (-1).
    void Count(VHUnit* unit, int sign);
};
