// Runs of the unit and bounded machines for the path-finding tests and benchmarks.
#pragma once

#include <vector>

#include "VHAIAStarBoundedPathGoal.h"
#include "VHAIAStarPathfindingGoal.h"
#include "VHAIPathGoalModifier.h"
#include "VHMap.h"

namespace VHAIPathTest {

class UnitSearch
{
public:
    explicit UnitSearch(VHMap& map, uint8_t cornerRule = 1) : mMachine(&map)
    {
        mMachine.mCornerRule = cornerRule;
    }
    ~UnitSearch() { mMachine.Reset(); }

    // Sets up a search without running it, so a caller can drive mMachine.Run itself. Cancelling
    // comes first, so a search still in progress does not mix with the new start and goal.
    void Prepare(VHComplexUnit* unit, const U2DPoint<long>& start, const U2DPoint<long>& goal,
                 long revLimit = -1, long maxRevs = -1)
    {
        mMachine.CancelSearch();
        mMachine.SetRevLimit(revLimit);
        mMachine.SetMaxRevs(maxRevs);
        mMachine.SetStart(start);
        mMachine.SetGoal(goal);
        mMachine.mGoal.SetUnit(unit);
    }
    // Runs to the end; the path from its end back to the start.
    std::vector<U2DPoint<long>> Find(VHComplexUnit* unit, const U2DPoint<long>& start,
                                     const U2DPoint<long>& goal, long revLimit = -1,
                                     long maxRevs = -1, long* runs = nullptr)
    {
        Prepare(unit, start, goal, revLimit, maxRevs);
        long count = 0;
        // One Run may stop with the search still going, so it is repeated until mSearching
        // changes. The cap of 100000 runs keeps a search that never finishes from hanging the
        // test.
        do {
            mMachine.Run();
            ++count;
        } while (mMachine.mSearching == 1 && count < 100000);
        if (runs != nullptr)
            *runs = count;
        std::vector<U2DPoint<long>> path;
        mMachine.GetPath(path);
        return path;
    }

    VHAIAStarUnitMachine mMachine;
};

class BoundedSearch
{
public:
    explicit BoundedSearch(VHMap& map) : mMachine(&map) { mMachine.mCornerRule = 1; }
    ~BoundedSearch() { mMachine.Reset(); }

    // One run inside the inclusive bounds (largest y, smallest x, largest x, smallest y).
    std::vector<U2DPoint<long>> Find(VHComplexUnit* unit, const U2DPoint<long>& start,
                                     const U2DPoint<long>& goal, const U2DRectangle<long>& bounds,
                                     long maxRevs = -1,
                                     VHAIBoundedPathGoalModifierBase* modifier = nullptr)
    {
        // Clears what the previous search left, so a modifier from an earlier call does not carry
        // over.
        mMachine.Reset();
        mMachine.CancelSearch();
        mMachine.SetMaxRevs(maxRevs);
        mMachine.SetStart(start);
        mMachine.SetGoal(goal);
        mMachine.mGoal.SetUnit(unit);
        // Kept beside the goal tile because a modifier may move the goal: the attack modifier ends
        // with both on the first tile in range.
        mMachine.mGoal.mRequestedGoal = goal;
        mMachine.mGoal.SetSearchBounds(bounds.mTop, bounds.mLeft, bounds.mRight, bounds.mBottom);
        // Without a modifier the goal keeps its default rule. The caller still owns its own
        // reference and has to drop it after the call.
        if (modifier != nullptr)
            mMachine.mGoal.SetModifier(modifier);
        mMachine.Run();
        std::vector<U2DPoint<long>> path;
        mMachine.GetPath(path);
        return path;
    }

    VHAIAStarBoundedMachine mMachine;
};

} // namespace VHAIPathTest
