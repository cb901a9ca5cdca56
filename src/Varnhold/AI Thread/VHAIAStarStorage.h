// What a tile search remembers: its nodes (from one process-wide pool), the open and closed sets, a
// byte per grid tile with what is known about the tile, the node the result ends on and the
// rectangle of tiles the search touched, so that the next search clears only that part of the
// grid. VHAIAStarStorage keeps closed nodes in a hash table and open nodes in a short sorted list
// backed by a hash table; the fast storage adds a node pointer per tile and keeps closed nodes in
// one list; the terrain storage opens nodes on a stack for flood fills.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "U2DPoint.h"

// One search node.
struct VHAIAStarNode
{
    VHAIAStarNode* mParent;
    VHAIAStarNode* mNext;
    VHAIAStarNode* mPrev;
    uint64_t mTotal;
    uint64_t mCost;
    uint64_t mEstimate;
    int64_t mX;
    int64_t mY;
    // The storage's index of open nodes by tile, which finds a tile's open node without walking
    // the sorted list or the hash chains; it changes no order.
    VHAIAStarNode* mIndexNext;
    VHAIAStarNode* mIndexPrev;
    // The total the node was placed under in the sorted list; the search may change mTotal
    // before it moves the node.
    uint64_t mSortedTotal;
    // kVHAIAStarInSorted, kVHAIAStarInIndex.
    uint8_t mPlace;
};

constexpr uint8_t kVHAIAStarInSorted = 1;
constexpr uint8_t kVHAIAStarInIndex = 2;
constexpr long kVHAIAStarIndexBuckets = 1024;

// Bits of a tile byte.
constexpr uint8_t kVHAIAStarAccepted = 1;
constexpr uint8_t kVHAIAStarRejected = 2;
constexpr uint8_t kVHAIAStarOpen = 4;
constexpr uint8_t kVHAIAStarClosed = 8;

constexpr long kVHAIAStarBuckets = 53;
// The sorted open list is refilled with up to this many nodes of the open hash table.
constexpr long kVHAIAStarRefillCount = 15;

// What a paused search's storage holds, without pointers, as a saved game keeps it: the nodes in
// the order of the lists they stand in (a parent by its node's index, -1 for none), each list from
// its head, and the set tile bytes with their grid index in ascending order.
struct VHAIAStarStorageSnapshot
{
    struct Node
    {
        int64_t mParent = -1;
        uint64_t mTotal = 0;
        uint64_t mCost = 0;
        uint64_t mEstimate = 0;
        uint64_t mSortedTotal = 0;
        int64_t mX = 0;
        int64_t mY = 0;
    };
    // The lists: the sorted open list, the open hash chains, the closed hash chains, the closed
    // list and the open stack.
    static constexpr long kLists = 3 + 2 * kVHAIAStarBuckets;
    std::vector<Node> mNodes;
    std::vector<std::vector<int64_t>> mLists;
    std::vector<std::pair<uint64_t, uint8_t>> mTiles;
    uint64_t mGridWidth = 0;
    uint64_t mGridHeight = 0;
    int64_t mTouchedMaxY = 0;
    int64_t mTouchedMinX = 0;
    int64_t mTouchedMaxX = 0;
    int64_t mTouchedMinY = 0;
    uint8_t mTouchedValid = 0;
};

class VHAIAStarStorage
{
public:
    VHAIAStarStorage();
    virtual ~VHAIAStarStorage();
    VHAIAStarStorage(const VHAIAStarStorage&) = delete;
    VHAIAStarStorage& operator=(const VHAIAStarStorage&) = delete;

    // Every node back to the pool, no result.
    virtual void ResetNodes();
    virtual void Virtual08(long value);
    // Empties the sets, prepares the tile grid and makes the two hash tables empty.
    virtual void Init(long width, long height);
    // Makes the tile grid width x height (kept when the size is unchanged) and clears the part of
    // it that the last search touched, grown by two tiles, or all of it.
    virtual void PrepareGrid(long width, long height);

    // The node pool shared by every tile storage; nodes are never freed during play.
    static VHAIAStarNode* NewNode(long x, long y);
    static void ReleaseNode(VHAIAStarNode* node);
    static void FreeNodePool();
    // Nodes the pool holds now (for the tests).
    static unsigned long GetPooledNodeCount();

    void Clear();

    void AddOpen(VHAIAStarNode* node);
    VHAIAStarNode* RemoveBestOpen();
    void UpdateOpen(VHAIAStarNode* node);
    void InsertSorted(VHAIAStarNode* node);
    VHAIAStarNode* FindOpen(long x, long y) const;
    void AddClosed(VHAIAStarNode* node);
    VHAIAStarNode* FindClosed(long x, long y) const;
    void RemoveClosed(VHAIAStarNode* node);
    VHAIAStarNode* RemoveNearestOpen(const U2DPoint<long>& point);
    VHAIAStarNode* RemoveNearestClosed(const U2DPoint<long>& point);
    // True when no node is open (sorted list, open stack and every open chain empty).
    bool HasNoOpenNode() const;

    // The storage of a paused search (no current or result node) as a snapshot, and back: the
    // restore empties the storage first and refuses (false, the storage left empty) a snapshot
    // whose lists name a node twice or none, whose parents name no node, whose nodes or tiles lie
    // off its grid, whose sorted list does not ascend, or whose grid is not width x height.
    void TakeSnapshot(VHAIAStarStorageSnapshot& snapshot) const;
    bool RestoreSnapshot(const VHAIAStarStorageSnapshot& snapshot, uint64_t width,
                         uint64_t height);

    void ExtendBounds(long x, long y);
    void MarkTile(long x, long y, bool accepted);
    bool GetFirstPathTile(long& x, long& y);
    bool GetNextPathTile(long& x, long& y);

    // The grid index of a tile inside the grid.
    uint64_t TileIndex(long x, long y) const
    {
        return static_cast<uint64_t>(x) * mGridWidth + static_cast<uint64_t>(y);
    }
    bool InGrid(long x, long y) const
    {
        return static_cast<uint64_t>(x) < mGridWidth && static_cast<uint64_t>(y) < mGridHeight;
    }
    long HashOf(long x, long y) const;

    int64_t mTouchedMaxY;
    int64_t mTouchedMinX;
    int64_t mTouchedMaxX;
    int64_t mTouchedMinY;
    VHAIAStarNode* mClosedBuckets[kVHAIAStarBuckets];
    VHAIAStarNode* mOpenBuckets[kVHAIAStarBuckets];
    VHAIAStarNode* mClosedList;
    VHAIAStarNode* mOpenStack;
    VHAIAStarNode* mOpenHead;
    VHAIAStarNode* mOpenTail;
    VHAIAStarNode* mResult;
    VHAIAStarNode* mPathCursor;
    VHAIAStarNode* mCurrent;
    uint8_t* mTiles;
    uint64_t mGridWidth;
    uint64_t mGridHeight;
    int64_t mBucketCount;
    uint8_t mTouchedValid;
    VHAIAStarNode* mOpenIndex[kVHAIAStarIndexBuckets];

protected:
    // One run of equal totals in the sorted list and the first node of the run.
    struct SortedRun
    {
        uint64_t mTotal;
        VHAIAStarNode* mFirst;
    };
    // The runs of the sorted list by ascending total, so that an insertion finds its place by a
    // binary search instead of walking the list; the list's order is unchanged.
    std::vector<SortedRun> mSortedRuns;
    // The first run whose total is not below this one.
    std::vector<SortedRun>::iterator FindRun(uint64_t total);
    static long IndexOf(int64_t x, int64_t y)
    {
        return static_cast<long>((static_cast<uint64_t>(x) * 40503u + static_cast<uint64_t>(y)) &
                                 (kVHAIAStarIndexBuckets - 1));
    }
    void IndexAdd(VHAIAStarNode* node);
    void IndexRemove(VHAIAStarNode* node);
    // Unlinks a node of the sorted list.
    void UnlinkSorted(VHAIAStarNode* node);
    // Clears the index range [first, end) of the tile grid.
    void ClearTiles(uint64_t first, uint64_t end);
    // The index range of the touched rectangle grown by 2 and clamped, when it is valid.
    bool TouchedRange(uint64_t& first, uint64_t& end) const;
    void ResetTouched();
    void UnlinkOpen(VHAIAStarNode* node);
    // Unlinks and returns the first node nearest to the point (Manhattan distance) of the lists
    // with these heads, in this order, and clears its bit.
    VHAIAStarNode* RemoveNearest(VHAIAStarNode** const* heads, long count,
                                 const U2DPoint<long>& point, uint8_t bit);
    // Unlinks a node of a doubly linked list with the given head.
    static void Unlink(VHAIAStarNode*& head, VHAIAStarNode* node);
    static void PushFront(VHAIAStarNode*& head, VHAIAStarNode* node);
    static void ReleaseChain(VHAIAStarNode* node);
};

class VHAIAStarFastStorage : public VHAIAStarStorage
{
public:
    VHAIAStarFastStorage();
    ~VHAIAStarFastStorage() override;

    // Clears the whole tile grid and node grid every time; the touched rectangle stays.
    void PrepareGrid(long width, long height) override;

    void AddClosed(VHAIAStarNode* node);
    void RemoveClosed(VHAIAStarNode* node);
    // The tile's open or closed node from the node grid, by the tile bits.
    VHAIAStarNode* FindOpen(long x, long y) const
    {
        return (mTiles[TileIndex(x, y)] & kVHAIAStarOpen) != 0 ? mNodeGrid[TileIndex(x, y)]
                                                               : nullptr;
    }
    VHAIAStarNode* FindClosed(long x, long y) const
    {
        return (mTiles[TileIndex(x, y)] & kVHAIAStarClosed) != 0 ? mNodeGrid[TileIndex(x, y)]
                                                                 : nullptr;
    }

    VHAIAStarNode** mNodeGrid;

protected:
    // Makes both grids width x height when missing or of another size; true when they were kept.
    bool SizeGrids(long width, long height);
};

class VHAIAStarTerrainStorage : public VHAIAStarFastStorage
{
public:
    VHAIAStarTerrainStorage();

    void AddOpen(VHAIAStarNode* node);
    VHAIAStarNode* RemoveBestOpen();
    // The region rectangle becomes the whole grid.
    void Reset();

    int64_t mRegionMaxY;
    int64_t mRegionMinX;
    int64_t mRegionMaxX;
    int64_t mRegionMinY;
};
