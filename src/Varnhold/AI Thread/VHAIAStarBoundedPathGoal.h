// The bounded search: the unit path goal inside an inclusive rectangle, run to the end in one
// call. Tiles outside the rectangle are refused, an attached modifier must be of the bounded
// family and sees every node the goal tests, and a search that cannot arrive takes the nearest
// explored tile without a further test. Its storage clears only the part of the grid that the
// previous search touched, grown by two tiles, so the cost of a search does not grow with the map.
#pragma once

#include "VHAIAStarMachine.h"
#include "VHAIAStarPathfindingGoal.h"
#include "VHAIAStarStorage.h"

class VHAIBoundedPathGoalModifierBase;

class VHAIAStarBoundedStorage : public VHAIAStarFastStorage
{
public:
    void PrepareGrid(long width, long height) override;
};

class VHAIAStarBoundedPathGoal : public VHAIAStarGoalBase<VHAIAStarBoundedStorage, VHMap>,
                                 public VHAIAStarPathfindingGoalBase
{
public:
    VHAIAStarBoundedPathGoal() = default;
    ~VHAIAStarBoundedPathGoal() override;

    void SearchDone(VHAIAStarMachineBase* machine) override;
    bool Prepare() override;
    void Attach(VHMap* map, VHAIAStarBoundedStorage* storage,
                VHAIAStarMachineBase* machine) override;
    void ReleaseModifier() override;
    // Only modifiers of the bounded family may be attached.
    void SetModifier(VHAIPathGoalModifierBase* modifier) override;
    void MarkBlockedTiles() override;

    bool AcceptTile(long x, long y, bool final);
    bool IsGoalNode(VHAIAStarNode* node);
    uint64_t GetCost(long fromX, long fromY, long toX, long toY);
    bool GetPath(std::vector<U2DPoint<long>>& path);
    bool GetPath(std::vector<U2DPoint<long>>& path, std::vector<U2DPoint<long>>& explored);
    void GetPoints(std::vector<GE3DPoint>& points);
    void GetPoints(std::vector<GE3DPoint>& points, std::vector<U2DPoint<long>>& explored);
    void Reset();
    void SetSearchBounds(int64_t maxY, int64_t minX, int64_t maxX, int64_t minY)
    {
        mSearchMaxY = maxY;
        mSearchMinX = minX;
        mSearchMaxX = maxX;
        mSearchMinY = minY;
    }

    int64_t mSearchMaxY = 0;
    int64_t mSearchMinX = 0;
    int64_t mSearchMaxX = 0;
    int64_t mSearchMinY = 0;
    VHAIBoundedPathGoalModifierBase* mBoundedModifier = nullptr; // counted

private:
    // Steps 1 to 4 of the entry test.
    bool AcceptTileBody(long x, long y, bool final);
    // The tiles of the closed list and of the sorted open list.
    void AppendExplored(std::vector<U2DPoint<long>>& explored) const;
};

typedef VHAIAStarMachine<VHAIAStarBoundedStorage, VHAIAStarBoundedPathGoal, VHMap>
    VHAIAStarBoundedMachine;
