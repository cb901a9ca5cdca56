// The goal of the unit path search: for one moving unit it answers which tiles may be entered,
// what a step costs and when the search has arrived, and it reads the found path back as tiles or
// tile centres, from the path's end back to its start. Its unit half (VHAIAStarPathfindingGoalBase)
// is shared with the bounded goal: the unit, an optional modifier that replaces the default rules,
// and the tiles treated as blocked, gathered from the unit's avoid list and from standing ships
// nearby (VHAIPathBlockerCollector).
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "GEGeometry.h"
#include "U2DPoint.h"
#include "VHAIAStarMachine.h"
#include "VHAIAStarStorage.h"
#include "VHUnitGoal.h"

class VHAIPathGoalModifierBase;
class VHComplexUnit;
class VHMap;
class VHTile;
class VHUnit;

// Actions of units on a destination tile that make a step dearer (and kVHActionIdle).
constexpr int64_t kVHActionAttackEnemyUnit = 2001;
// The parent tile the modifiers are given for a step from the start.
constexpr long kVHAINoParentTile = -10000;
// The terrain permission that lets a mover pass through resources (trees).
constexpr long kVHTerrainPassThrough = 14;

class VHAIAStarPathfindingGoalBase
{
public:
    VHAIAStarPathfindingGoalBase();
    virtual ~VHAIAStarPathfindingGoalBase();
    VHAIAStarPathfindingGoalBase(const VHAIAStarPathfindingGoalBase&) = delete;
    VHAIAStarPathfindingGoalBase& operator=(const VHAIAStarPathfindingGoalBase&) = delete;

    virtual void ReleaseModifier();
    // The unit's own tiles (ships), then the blocked tiles; true.
    virtual bool Prepare();
    virtual void SetModifier(VHAIPathGoalModifierBase* modifier);
    virtual void MarkBlockedTiles() = 0;
    // mBlockedTiles: the unit's avoid list and, for ships, the tiles of standing ships nearby.
    virtual void CollectBlockedTiles(const U2DPoint<long>& goalPoint);

    // Takes a counted reference on the unit (the old one is released).
    void SetUnit(VHComplexUnit* unit);
    void CollectUnitTiles();
    void SetGoalBounds(const U2DPoint<long>& point, long margin);
    void SetStartBounds(const U2DPoint<long>& point, long margin);
    // Releases the unit, clears the goal window, the requested goal and both tile lists.
    void ResetPathfinding();
    bool InGoalWindow(long x, long y) const
    {
        return x >= mGoalWindowMinX && x <= mGoalWindowMaxX && y >= mGoalWindowMinY &&
               y <= mGoalWindowMaxY;
    }

    // The default entry rule (edges, terrain, units that do not let the mover pass) and step cost
    // (10 or 14, occupant surcharges, the crowding doubling) on a map.
    bool AcceptDefault(const VHMap* map, VHTile* tile, long x, long y) const;
    uint64_t GetDefaultCost(const VHMap* map, long fromX, long fromY, long toX, long toY,
                            const U2DPoint<long>& goal) const;
    // A step's cost: the modifier's six-argument cost (with the tile before the step's start, or
    // (-10000, -10000)), else the default cost.
    uint64_t GetStepCost(const VHAIAStarStorage& storage, const VHMap* map, long fromX, long fromY,
                         long toX, long toY, const U2DPoint<long>& goal) const;

    std::vector<U2DPoint<long>> mBlockedTiles;
    std::vector<U2DPoint<long>> mUnitTiles;
    int64_t mGoalWindowMaxY;
    int64_t mGoalWindowMinX;
    int64_t mGoalWindowMaxX;
    int64_t mGoalWindowMinY;
    int64_t mStartWindowMaxY;
    int64_t mStartWindowMinX;
    int64_t mStartWindowMaxX;
    int64_t mStartWindowMinY;
    U2DPoint<long> mRequestedGoal;
    VHComplexUnit* mUnit;                // counted
    VHAIPathGoalModifierBase* mModifier; // counted
    float mPointOffsetX;
    float mPointOffsetY;
    uint16_t mContinent;
    uint8_t mWideBlockers;
    uint8_t mHumanOrTransport;
    // The map the goal's machine searches (set when the machine attaches the goal).
    VHMap* mSearchMap;
};

// Gathers the tiles of standing ships around a moving ship.
class VHAIPathBlockerCollector
{
public:
    VHAIPathBlockerCollector(VHComplexUnit* mover, const std::vector<U2DPoint<long>>& known,
                             const U2DPoint<long>& goalPoint, bool sameCategory, bool wide);

    // The blocker test; a unit that passes gives its tiles.
    void Add(VHComplexUnit* unit);
    void AddTiles(VHComplexUnit* unit);

    // The order of the known tiles: by y, then x.
    struct TileLess
    {
        bool operator()(const U2DPoint<long>& a, const U2DPoint<long>& b) const
        {
            return a.mY < b.mY || (a.mY == b.mY && a.mX < b.mX);
        }
    };

    std::vector<U2DPoint<long>> mTiles;
    std::set<U2DPoint<long>, TileLess> mKnown;
    U2DPoint<long> mGoalPoint;
    VHComplexUnit* mMover;
    uint8_t mSameCategoryFlag;
    uint8_t mWide;
};

class VHAIAStarPathfindingGoal : public VHAIAStarGoalBase<VHAIAStarStorage, VHMap>,
                                 public VHAIAStarPathfindingGoalBase
{
public:
    VHAIAStarPathfindingGoal() = default;
    ~VHAIAStarPathfindingGoal() override;

    void SearchDone(VHAIAStarMachineBase* machine) override;
    bool Prepare() override;
    void Attach(VHMap* map, VHAIAStarStorage* storage, VHAIAStarMachineBase* machine) override;
    void MarkBlockedTiles() override;

    bool AcceptTile(long x, long y, bool final);
    bool AcceptTile(VHTile* tile, long x, long y, bool final);
    bool IsGoalNode(const VHAIAStarNode* node);
    uint64_t GetCost(long fromX, long fromY, long toX, long toY);
    void GetPath(std::vector<U2DPoint<long>>& tiles);
    void GetPath(std::vector<U2DPoint<long>>& tiles, std::vector<U2DPoint<long>>& explored);
    void GetPoints(std::vector<GE3DPoint>& points);
    void GetPoints(std::vector<GE3DPoint>& points, std::vector<U2DPoint<long>>& explored);
    void Reset();
};

// The path of a storage's result from its end back to its start, as tiles or as points offset
// from the tile corner.
void VHAIAppendPathTiles(VHAIAStarStorage& storage, std::vector<U2DPoint<long>>& tiles);
void VHAIAppendPathPoints(VHAIAStarStorage& storage, float offsetX, float offsetY,
                          std::vector<GE3DPoint>& points);
// The parent tile of the storage's current node, or (-10000, -10000).
void VHAIGetParentTile(const VHAIAStarStorage& storage, long& x, long& y);
// Appends the tiles of a list or chain of nodes.
void VHAIAppendNodeTiles(const VHAIAStarNode* node, std::vector<U2DPoint<long>>& explored);

// The goal test of the unit and bounded goals: a null node (empty open set) or the goal tile
// itself arrives; a neighbour of the goal arrives only when the goal tile fails the final test,
// and with the corner rule a diagonal neighbour only when the tile beyond it and the goal tile
// pass the plain test. `accept(x, y, final)` is the goal's tile test.
template <class Goal, class Accept>
bool VHAIIsGoalNode(Goal& goal, const VHAIAStarNode* node, Accept accept)
{
    if (node == nullptr)
        return true;
    const int64_t dx = node->mX - goal.mGoalTile.mX;
    const int64_t dy = node->mY - goal.mGoalTile.mY;
    if (dx > 1 || dx < -1 || dy > 1 || dy < -1)
        return false;
    if (dx == 0 && dy == 0)
        return true;
    const long gx = static_cast<long>(goal.mGoalTile.mX);
    const long gy = static_cast<long>(goal.mGoalTile.mY);
    if (accept(gx, gy, true))
        return false;
    if (goal.mMachine != nullptr && goal.mMachine->mCornerRule == 1 && dx != 0 && dy != 0)
        return accept(static_cast<long>(node->mX + dx), static_cast<long>(node->mY + dy), false) &&
               accept(gx, gy, false);
    return true;
}

// The end test of the unit and bounded goals: a last node beside the goal that fails the final
// tile test, or an empty open set, means no path; so does a search that used up its maximum
// (or runs without one). `accept` is the goal's final tile test.
template <class Goal, class Accept>
void VHAISearchDone(Goal& goal, VHAIAStarMachineBase* machine, Accept accept)
{
    const VHAIAStarNode* const current = goal.mStorage->mCurrent;
    const auto near = [&](int64_t a, int64_t b) { return a - b <= 1 && b - a <= 1; };
    if (current != nullptr && near(current->mX, goal.mGoalTile.mX) &&
        near(current->mY, goal.mGoalTile.mY)) {
        goal.mNoPath =
            accept(static_cast<long>(current->mX), static_cast<long>(current->mY)) ? 0 : 1;
        goal.mNearestTaken = goal.mAcceptNearest;
    }
    if (current == nullptr && goal.mStorage->HasNoOpenNode()) {
        goal.mNoPath = 1;
        goal.mNearestTaken = goal.mAcceptNearest;
    }
    if (goal.mNoPath == 0)
        goal.mNoPath = static_cast<int64_t>(machine->mRevs) >= machine->GetMaxRevs() ? 1 : 0;
}

typedef VHAIAStarMachine<VHAIAStarStorage, VHAIAStarPathfindingGoal, VHMap> VHAIAStarUnitMachine;
