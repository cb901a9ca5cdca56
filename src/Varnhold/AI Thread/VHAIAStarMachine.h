// The one engine of every tile search: a best-first search over the map's square tile grid. The
// goal type says which tiles may be entered, what a step costs, when the search has arrived and
// what is read back; the storage type says how nodes are kept. Three kinds of work share the body:
// time-sliced unit searches (hashed storage, paused by a rev limit), bounded searches that run to
// the end (fast storage with a node grid) and flood fills that label regions (terrain storage:
// open nodes on a stack, step cost 1, no goal test). A rev is one node taken from the open set.
//
// The orders below are part of the lock-step contract: neighbours N, W, E, S, then NW, NE, SE, SW;
// ties in the open set go to the node added last; the nearest-node choice of Restart.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "GEGeometry.h"
#include "U2DPoint.h"
#include "VHAIAStarStorage.h"

class VHAIAStarMachineBase
{
public:
    virtual ~VHAIAStarMachineBase() = default;

    virtual void Reset() {}
    virtual long GetMaxRevs() { return 0; }
    virtual void GetPoints(std::vector<GE3DPoint>& points) = 0;
    virtual void GetPoints(std::vector<GE3DPoint>& points,
                           std::vector<U2DPoint<long>>& explored) = 0;
    virtual void GetPath(std::vector<U2DPoint<long>>& path,
                         std::vector<U2DPoint<long>>& explored) = 0;
    virtual void GetPath(std::vector<U2DPoint<long>>& path) = 0;
    virtual long GetRevLimit() { return 0; }
    virtual void Run() = 0;
    virtual void SetMaxRevs(long) {}
    virtual void SetGoal(long x, long y) = 0;
    virtual void SetGoal(const U2DPoint<long>& point) = 0;
    virtual void SetRevLimit(long) {}
    // The next Run starts a new search instead of resuming a paused one.
    virtual void CancelSearch() { mSearching = 0; }
    virtual void SetStart(long x, long y) = 0;
    virtual void SetStart(const U2DPoint<long>& point) = 0;

    // The goal tile the estimate measures towards; Restart moves it to the tile reached.
    U2DPoint<long> mTarget;
    // Stored and read back by the owner only (the path manager: 1 land, 2 sea, 4 bounded).
    int64_t mKind = 0;
    uint64_t mRevs = 0;
    uint64_t mRuns = 0;
    int64_t mPassRevs = 0;
    // 1: a diagonal step needs one of its two side tiles enterable.
    uint8_t mCornerRule = 0;
    // 1 while a search is paused; the next Run resumes it.
    uint8_t mSearching = 0;
};

// The base of every tile goal, and the machine's parameter block.
template <class Storage, class Map>
class VHAIAStarGoalBase
{
public:
    virtual ~VHAIAStarGoalBase() = default;

    virtual long Virtual04() { return 0; }
    virtual void SearchDone(VHAIAStarMachineBase* machine) { (void)machine; }
    virtual bool Prepare() { return true; }
    virtual void Attach(Map* map, Storage* storage, VHAIAStarMachineBase* machine)
    {
        mMap = map;
        mStorage = storage;
        mMachine = machine;
    }

    // The parameters back to their defaults; the attached pointers stay.
    void ResetParameters()
    {
        mStartTile = U2DPoint<long>();
        mGoalTile = U2DPoint<long>();
        mRevLimit = -1;
        mMaxRevs = -1;
        mNoPath = 0;
        mAcceptNearest = 0;
        mNearestTaken = 0;
    }

    U2DPoint<long> mStartTile;
    U2DPoint<long> mGoalTile;
    Storage* mStorage = nullptr;
    Map* mMap = nullptr;
    VHAIAStarMachineBase* mMachine = nullptr;
    int64_t mRevLimit = -1;
    int64_t mMaxRevs = -1;
    // Set by SearchDone when the search did not end on an acceptable goal tile.
    uint8_t mNoPath = 0;
    // 1: Restart takes the nearest explored tile without the final tile test.
    uint8_t mAcceptNearest = 0;
    uint8_t mNearestTaken = 0;
};

// The grid side of a map (the game map's N).
template <class Map>
inline long VHAIAStarGridSide(const Map* map)
{
    return map != nullptr ? static_cast<long>(map->mGridSize) : 0;
}

template <class Storage, class Goal, class Map>
class VHAIAStarMachine : public VHAIAStarMachineBase, public Storage
{
public:
    // Flood fills: a stack of open nodes, step cost 1, no goal test and no limits.
    static constexpr bool kRegion = std::is_base_of_v<VHAIAStarTerrainStorage, Storage>;
    // The open and closed node of a tile come from the storage's node grid.
    static constexpr bool kNodeGrid = std::is_base_of_v<VHAIAStarFastStorage, Storage>;

    explicit VHAIAStarMachine(Map* map) : mMap(map) {}
    ~VHAIAStarMachine() override { Storage::ResetNodes(); }

    void Reset() override
    {
        Storage::ResetNodes();
        mSearching = 0;
        mGoal.Reset();
    }
    long GetMaxRevs() override { return static_cast<long>(mGoal.mMaxRevs); }
    long GetRevLimit() override { return static_cast<long>(mGoal.mRevLimit); }
    void SetMaxRevs(long revs) override { mGoal.mMaxRevs = revs; }
    void SetRevLimit(long revs) override { mGoal.mRevLimit = revs; }
    void SetGoal(long x, long y) override { mGoal.mGoalTile = U2DPoint<long>(x, y); }
    void SetGoal(const U2DPoint<long>& point) override { mGoal.mGoalTile = point; }
    void SetStart(long x, long y) override { mGoal.mStartTile = U2DPoint<long>(x, y); }
    void SetStart(const U2DPoint<long>& point) override { mGoal.mStartTile = point; }
    void GetPoints(std::vector<GE3DPoint>& points) override { mGoal.GetPoints(points); }
    void GetPoints(std::vector<GE3DPoint>& points, std::vector<U2DPoint<long>>& explored) override
    {
        mGoal.GetPoints(points, explored);
    }
    void GetPath(std::vector<U2DPoint<long>>& path, std::vector<U2DPoint<long>>& explored) override
    {
        mGoal.GetPath(path, explored);
    }
    void GetPath(std::vector<U2DPoint<long>>& path) override { mGoal.GetPath(path); }

    void Run() override
    {
        if (mSearching != 1) {
            mRuns = 0;
            mWidth = mHeight = static_cast<uint64_t>(VHAIAStarGridSide(mMap));
            mRevs = 0;
            Storage::Init(static_cast<long>(mWidth), static_cast<long>(mHeight));
            mGoal.Attach(mMap, this, this);
            if (!Storage::InGrid(static_cast<long>(mGoal.mStartTile.mX),
                                 static_cast<long>(mGoal.mStartTile.mY))) {
                // A start off the grid (a damaged saved position) ends at once on the start tile
                // alone; no tile slot is read or written.
                StartTileAlone();
                mTarget = mGoal.mStartTile;
                mGoal.mNoPath = 1;
                mGoal.mNearestTaken = mGoal.mAcceptNearest;
                return;
            }
            mGoal.Prepare();
            Start();
        }
        Expand();
    }

    Goal mGoal;
    Map* mMap;
    uint64_t mWidth = 0;
    uint64_t mHeight = 0;

private:
    static uint64_t Manhattan(int64_t x, int64_t y, const U2DPoint<long>& to)
    {
        const int64_t dx = x - to.mX;
        const int64_t dy = y - to.mY;
        return static_cast<uint64_t>(dx < 0 ? -dx : dx) + static_cast<uint64_t>(dy < 0 ? -dy : dy);
    }

    // Asks the goal about a tile once per search; answers whether it may be entered.
    bool Classify(long x, long y)
    {
        if (!Storage::InGrid(x, y))
            return false;
        uint8_t& bits = Storage::mTiles[Storage::TileIndex(x, y)];
        if ((bits & (kVHAIAStarAccepted | kVHAIAStarRejected)) == 0)
            bits |= mGoal.AcceptTile(x, y, false) ? kVHAIAStarAccepted : kVHAIAStarRejected;
        Storage::ExtendBounds(x, y);
        return (bits & kVHAIAStarAccepted) != 0;
    }

    void OpenNode(VHAIAStarNode* node)
    {
        Storage::AddOpen(node);
        if constexpr (kNodeGrid && !kRegion)
            Storage::mNodeGrid[Storage::TileIndex(static_cast<long>(node->mX),
                                                  static_cast<long>(node->mY))] = node;
    }

    VHAIAStarNode* TakeBestOpen()
    {
        VHAIAStarNode* const node = Storage::RemoveBestOpen();
        if constexpr (kNodeGrid && !kRegion) {
            if (node != nullptr)
                Storage::mNodeGrid[Storage::TileIndex(static_cast<long>(node->mX),
                                                      static_cast<long>(node->mY))] = nullptr;
        }
        return node;
    }

    // The start node, or the start tile alone when nothing is left.
    void StartTileAlone()
    {
        VHAIAStarNode* const node = Storage::NewNode(static_cast<long>(mGoal.mStartTile.mX),
                                                     static_cast<long>(mGoal.mStartTile.mY));
        node->mEstimate = 1;
        node->mTotal = 1;
        Storage::mCurrent = node;
        Storage::mResult = node;
        mSearching = 0;
    }

    bool Start()
    {
        const long x = static_cast<long>(mGoal.mStartTile.mX);
        const long y = static_cast<long>(mGoal.mStartTile.mY);
        const bool enterable = Classify(x, y);
        mTarget = mGoal.mGoalTile;
        VHAIAStarNode* const node = Storage::NewNode(x, y);
        Storage::mCurrent = node;
        node->mEstimate = kRegion ? 1 : 10 * Manhattan(x, y, mGoal.mGoalTile);
        node->mTotal = node->mEstimate;
        OpenNode(node);
        Storage::mCurrent = nullptr;
        return enterable;
    }

    void AddNode(VHAIAStarNode* parent, long x, long y)
    {
        if constexpr (kRegion) {
            const uint8_t bits = Storage::mTiles[Storage::TileIndex(x, y)];
            if ((bits & (kVHAIAStarOpen | kVHAIAStarClosed)) != 0)
                return;
            VHAIAStarNode* const node = Storage::NewNode(x, y);
            node->mParent = parent;
            node->mCost = parent->mCost + 1;
            node->mEstimate = 1;
            node->mTotal = node->mCost + 1;
            Storage::AddOpen(node);
            return;
        } else {
            const uint64_t cost =
                parent->mCost +
                mGoal.GetCost(static_cast<long>(parent->mX), static_cast<long>(parent->mY), x, y);
            VHAIAStarNode* const open = Storage::FindOpen(x, y);
            if (open != nullptr && open->mCost <= cost)
                return;
            VHAIAStarNode* const closed = Storage::FindClosed(x, y);
            if (closed != nullptr) {
                if (closed->mCost <= cost)
                    return;
                // The closed node opens again with the cheaper way: it stays the same node, for
                // the nodes found through it keep it as their parent (a node given back to the
                // pool would leave them a parent that the next search overwrites).
                Storage::RemoveClosed(closed);
                Reopen(closed, parent, cost);
                return;
            }
            if (open != nullptr) {
                open->mCost = cost;
                open->mParent = parent;
                const uint64_t total = cost + open->mEstimate;
                if (total != open->mTotal) {
                    open->mTotal = total;
                    Storage::UpdateOpen(open);
                }
                return;
            }
            VHAIAStarNode* const node = Storage::NewNode(x, y);
            node->mParent = parent;
            node->mCost = cost;
            node->mEstimate = 10 * Manhattan(x, y, mTarget);
            node->mTotal = cost + node->mEstimate;
            OpenNode(node);
        }
    }

    // A closed node back in the open set, as a new node of the tile would enter it.
    void Reopen(VHAIAStarNode* node, VHAIAStarNode* parent, uint64_t cost)
    {
        node->mParent = parent;
        node->mNext = nullptr;
        node->mPrev = nullptr;
        node->mIndexNext = nullptr;
        node->mIndexPrev = nullptr;
        node->mSortedTotal = 0;
        node->mPlace = 0;
        node->mCost = cost;
        node->mEstimate = 10 * Manhattan(node->mX, node->mY, mTarget);
        node->mTotal = cost + node->mEstimate;
        OpenNode(node);
    }

    void Expand()
    {
        ++mRuns;
        mPassRevs = 0;
        ++mRevs;
        bool closedCurrent = false;
        for (;;) {
            closedCurrent = false;
            VHAIAStarNode* const node = TakeBestOpen();
            Storage::mCurrent = node;
            if constexpr (kRegion) {
                if (node == nullptr) {
                    mSearching = 0;
                    break;
                }
            } else {
                if (mGoal.IsGoalNode(node)) {
                    mSearching = 0;
                    mGoal.SearchDone(this);
                    break;
                }
            }
            const long x = static_cast<long>(node->mX);
            const long y = static_cast<long>(node->mY);
            const long px = node->mParent != nullptr ? static_cast<long>(node->mParent->mX) : 0;
            const long py = node->mParent != nullptr ? static_cast<long>(node->mParent->mY) : 0;
            const bool north = Classify(x, y - 1);
            const bool west = Classify(x - 1, y);
            const bool east = Classify(x + 1, y);
            const bool south = Classify(x, y + 1);
            const auto side = [&](bool enterable, long nx, long ny) {
                if (enterable && !(nx == px && ny == py))
                    AddNode(node, nx, ny);
            };
            side(north, x, y - 1);
            side(west, x - 1, y);
            side(east, x + 1, y);
            side(south, x, y + 1);
            const auto diagonal = [&](bool sideA, bool sideB, long nx, long ny) {
                if (mCornerRule == 1) {
                    if (!(sideA || sideB) || (nx == px && ny == py))
                        return;
                    if (Classify(nx, ny))
                        AddNode(node, nx, ny);
                    return;
                }
                if (Classify(nx, ny) && !(nx == px && ny == py))
                    AddNode(node, nx, ny);
            };
            diagonal(north, west, x - 1, y - 1);
            diagonal(north, east, x + 1, y - 1);
            diagonal(east, south, x + 1, y + 1);
            diagonal(west, south, x - 1, y + 1);
            Storage::AddClosed(node);
            closedCurrent = true;
            if constexpr (!kRegion) {
                if constexpr (!kNodeGrid) {
                    if (mGoal.mRevLimit != -1 && mPassRevs >= mGoal.mRevLimit) {
                        mSearching = 1;
                        break;
                    }
                }
                if (mGoal.mMaxRevs != -1 && static_cast<int64_t>(mRevs) >= mGoal.mMaxRevs) {
                    mSearching = 0;
                    mGoal.SearchDone(this);
                    break;
                }
            }
            ++mPassRevs;
            ++mRevs;
        }
        // The end of the pass.
        VHAIAStarNode* const current = Storage::mCurrent;
        Storage::mCurrent = nullptr;
        if (mGoal.mNoPath == 1) {
            if (current != nullptr && !closedCurrent)
                Storage::AddClosed(current);
            Restart();
        } else if (mSearching == 0 && current != nullptr) {
            if (closedCurrent) {
                // The node closed in this rev becomes the end of the path: out of the set again.
                Storage::RemoveClosed(current);
            }
            Storage::mCurrent = current;
            Storage::mResult = current;
        }
    }

    void PutBack(VHAIAStarNode* node, bool open)
    {
        if (open)
            OpenNode(node);
        else
            Storage::AddClosed(node);
    }

    void Restart()
    {
        Storage::mResult = nullptr;
        for (;;) {
            VHAIAStarNode* const open = Storage::RemoveNearestOpen(mTarget);
            VHAIAStarNode* const closed = Storage::RemoveNearestClosed(mTarget);
            VHAIAStarNode* winner = nullptr;
            if (open != nullptr && closed != nullptr) {
                if (closed->mTotal < open->mTotal) {
                    winner = closed;
                    PutBack(open, true);
                } else {
                    winner = open;
                    PutBack(closed, false);
                }
            } else {
                winner = open != nullptr ? open : closed;
            }
            if (winner == nullptr) {
                StartTileAlone();
                return;
            }
            if (mGoal.mAcceptNearest == 1 ||
                mGoal.AcceptTile(static_cast<long>(winner->mX), static_cast<long>(winner->mY),
                                 true)) {
                Storage::mCurrent = winner;
                Storage::mResult = winner;
                mTarget =
                    U2DPoint<long>(static_cast<long>(winner->mX), static_cast<long>(winner->mY));
                mSearching = 0;
                return;
            }
            Storage::ReleaseNode(winner);
        }
    }
};
