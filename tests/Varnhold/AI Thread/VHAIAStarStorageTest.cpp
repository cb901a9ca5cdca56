// The tile search storages: the open-set order with its refill and ties, the nearest-node choice,
// the path read-out, and the clearing of the grid between searches.
#include <gtest/gtest.h>

#include <vector>

#include "VHAIAStarBoundedPathGoal.h"
#include "VHAIAStarStorage.h"

namespace {

VHAIAStarNode* Node(long x, long y, uint64_t total)
{
    VHAIAStarNode* const node = VHAIAStarStorage::NewNode(x, y);
    node->mTotal = total;
    return node;
}

} // namespace

TEST(VHAIAStarStorageTest, RefillTakesTheFifteenLowestAndLeavesALaterEqualTotal)
{
    VHAIAStarStorage storage;
    storage.Init(64, 64);
    // Column 0: chain y. The scan runs from the last chain, so rows 52 to 38 are seen first.
    for (long i = 0; i < 15; ++i)
        storage.AddOpen(Node(0, 52 - i, static_cast<uint64_t>(i + 1)));
    storage.AddOpen(Node(0, 10, 15)); // equals the 15th-best total, seen after the 15
    storage.AddOpen(Node(0, 5, 30));
    std::vector<long> rows;
    for (VHAIAStarNode* node = storage.RemoveBestOpen(); node != nullptr;
         node = storage.RemoveBestOpen()) {
        rows.push_back(static_cast<long>(node->mY));
        storage.AddClosed(node);
    }
    std::vector<long> expected;
    for (long i = 0; i < 15; ++i)
        expected.push_back(52 - i);
    expected.push_back(10);
    expected.push_back(5);
    EXPECT_EQ(rows, expected);
    EXPECT_TRUE(storage.HasNoOpenNode());
}

TEST(VHAIAStarStorageTest, AmongEqualTotalsTheNodeAddedLastComesFirst)
{
    VHAIAStarStorage storage;
    storage.Init(16, 16);
    storage.AddOpen(Node(1, 1, 20));
    storage.AddOpen(Node(1, 2, 40));
    // The refill moves both into the sorted list and pops the first.
    VHAIAStarNode* const first = storage.RemoveBestOpen();
    EXPECT_EQ(first->mY, 1);
    storage.AddClosed(first);
    storage.AddOpen(Node(2, 2, 40)); // not above the tail: into the sorted list, before it
    storage.AddOpen(Node(3, 2, 40));
    for (const long x : {3L, 2L, 1L}) {
        VHAIAStarNode* const node = storage.RemoveBestOpen();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->mX, x);
        storage.AddClosed(node);
    }
    EXPECT_EQ(storage.RemoveBestOpen(), nullptr);
}

TEST(VHAIAStarStorageTest, MovedAndRemovedNodesKeepTheTieRuleOfTheirTotals)
{
    VHAIAStarStorage storage;
    storage.Init(16, 16);
    storage.AddOpen(Node(1, 1, 20));
    VHAIAStarNode* const b = Node(1, 2, 40);
    storage.AddOpen(b);
    storage.AddClosed(storage.RemoveBestOpen());
    VHAIAStarNode* const c = Node(2, 2, 40);
    VHAIAStarNode* const d = Node(3, 2, 40);
    storage.AddOpen(c);
    storage.AddOpen(d); // d, c, b
    d->mTotal = 10;     // the first of the equal totals moves ahead: d, c, b
    storage.UpdateOpen(d);
    storage.AddOpen(Node(4, 2, 40)); // goes before c: d, e, c, b
    VHAIAStarNode* const nearest = storage.RemoveNearestOpen(U2DPoint<long>(2, 2));
    EXPECT_EQ(nearest, c); // taken from inside the run: d, e, b
    storage.AddClosed(nearest);
    b->mTotal = 5; // the last of the run moves to the front: b, d, e
    storage.UpdateOpen(b);
    storage.AddOpen(Node(5, 2, 10)); // before d: b, f, d, e
    std::vector<long> columns;
    for (VHAIAStarNode* node = storage.RemoveBestOpen(); node != nullptr;
         node = storage.RemoveBestOpen()) {
        columns.push_back(static_cast<long>(node->mX));
        storage.AddClosed(node);
    }
    EXPECT_EQ(columns, (std::vector<long>{1, 5, 3, 4}));
}

TEST(VHAIAStarStorageTest, FindAndUpdateKeepTheTileBits)
{
    VHAIAStarStorage storage;
    storage.Init(16, 16);
    VHAIAStarNode* const a = Node(4, 4, 50);
    storage.AddOpen(a);
    EXPECT_EQ(storage.FindOpen(4, 4), a);
    EXPECT_EQ(storage.FindClosed(4, 4), nullptr);
    EXPECT_EQ(storage.FindOpen(4, 5), nullptr);
    storage.AddOpen(Node(5, 5, 60));
    a->mTotal = 10;
    storage.UpdateOpen(a);
    EXPECT_EQ(storage.RemoveBestOpen(), a);
    EXPECT_EQ(storage.mTiles[storage.TileIndex(4, 4)] & kVHAIAStarOpen, 0);
    storage.AddClosed(a);
    EXPECT_EQ(storage.FindClosed(4, 4), a);
    storage.RemoveClosed(a);
    EXPECT_EQ(storage.FindClosed(4, 4), nullptr);
    VHAIAStarStorage::ReleaseNode(a);
}

TEST(VHAIAStarStorageTest, NearestNodeIsTheFirstOfTheSmallestDistance)
{
    VHAIAStarStorage storage;
    storage.Init(16, 16);
    storage.AddOpen(Node(2, 2, 5));
    storage.AddOpen(Node(6, 6, 5));
    storage.AddOpen(Node(4, 8, 5));
    // (6, 6) and (4, 8) are both 2 from (5, 7): the first one scanned wins.
    VHAIAStarNode* const nearest = storage.RemoveNearestOpen(U2DPoint<long>(5, 7));
    ASSERT_NE(nearest, nullptr);
    EXPECT_EQ(std::abs(nearest->mX - 5) + std::abs(nearest->mY - 7), 2);
    EXPECT_EQ(storage.FindOpen(static_cast<long>(nearest->mX), static_cast<long>(nearest->mY)),
              nullptr);
    VHAIAStarStorage::ReleaseNode(nearest);
    EXPECT_EQ(storage.RemoveNearestClosed(U2DPoint<long>(5, 7)), nullptr);
}

TEST(VHAIAStarStorageTest, PathReadOutRunsFromTheEndToTheStart)
{
    VHAIAStarStorage storage;
    storage.Init(8, 8);
    long x = 7;
    long y = 7;
    EXPECT_FALSE(storage.GetFirstPathTile(x, y));
    VHAIAStarNode* const start = Node(1, 1, 0);
    storage.mCurrent = start;
    storage.mResult = start;
    ASSERT_TRUE(storage.GetFirstPathTile(x, y));
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
    EXPECT_FALSE(storage.GetNextPathTile(x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    storage.ResetNodes();
    EXPECT_EQ(storage.mResult, nullptr);
}

TEST(VHAIAStarStorageTest, SecondSearchClearsOnlyThePreviousRectangleGrownByTwo)
{
    for (const bool bounded : {false, true}) {
        VHAIAStarBoundedStorage boundedStorage;
        VHAIAStarStorage plainStorage;
        VHAIAStarStorage& storage =
            bounded ? static_cast<VHAIAStarStorage&>(boundedStorage) : plainStorage;
        storage.Init(20, 20);
        const uint8_t* const grid = storage.mTiles;
        storage.MarkTile(5, 5, false);
        storage.MarkTile(6, 7, true);
        storage.MarkTile(-1, 3, false); // outside: ignored
        EXPECT_EQ(storage.mTouchedMinX, 5);
        EXPECT_EQ(storage.mTouchedMaxY, 7);
        storage.mTiles[storage.TileIndex(15, 15)] = kVHAIAStarRejected; // far from the search
        storage.mTiles[storage.TileIndex(8, 8)] = kVHAIAStarRejected;   // last cleared slot
        storage.mTiles[storage.TileIndex(8, 9)] = kVHAIAStarRejected;   // first kept slot
        storage.mTiles[storage.TileIndex(3, 19)] = kVHAIAStarRejected;  // a whole row between
        storage.Init(20, 20);
        EXPECT_EQ(storage.mTiles, grid) << "the grid of the same size is reused";
        EXPECT_EQ(storage.mTiles[storage.TileIndex(5, 5)], 0);
        EXPECT_EQ(storage.mTiles[storage.TileIndex(6, 7)], 0);
        EXPECT_EQ(storage.mTiles[storage.TileIndex(8, 8)], 0);
        EXPECT_EQ(storage.mTiles[storage.TileIndex(3, 19)], 0);
        EXPECT_EQ(storage.mTiles[storage.TileIndex(8, 9)], kVHAIAStarRejected) << bounded;
        EXPECT_EQ(storage.mTiles[storage.TileIndex(15, 15)], kVHAIAStarRejected) << bounded;
        EXPECT_EQ(storage.mTouchedValid, 0);
        // Nothing touched since: the next preparation clears everything.
        storage.Init(20, 20);
        EXPECT_EQ(storage.mTiles[storage.TileIndex(15, 15)], 0);
        // Another size makes a new, clear grid.
        storage.MarkTile(2, 2, false);
        storage.Init(24, 24);
        EXPECT_EQ(storage.mGridWidth, 24u);
        EXPECT_EQ(storage.mTiles[storage.TileIndex(2, 2)], 0);
    }
}

TEST(VHAIAStarStorageTest, TerrainStorageOpensLastInFirstOut)
{
    VHAIAStarTerrainStorage storage;
    storage.Init(8, 8);
    storage.Reset();
    EXPECT_EQ(storage.mRegionMaxX, 7);
    EXPECT_EQ(storage.mRegionMaxY, 7);
    storage.AddOpen(Node(1, 1, 1));
    storage.AddOpen(Node(2, 1, 9));
    EXPECT_EQ(storage.FindOpen(2, 1)->mX, 2);
    VHAIAStarNode* const top = storage.RemoveBestOpen();
    EXPECT_EQ(top->mX, 2);
    EXPECT_EQ(storage.FindOpen(2, 1), nullptr);
    storage.AddClosed(top);
    EXPECT_EQ(storage.FindClosed(2, 1), top);
    VHAIAStarNode* const last = storage.RemoveBestOpen();
    EXPECT_EQ(last->mX, 1);
    VHAIAStarStorage::ReleaseNode(last);
    EXPECT_EQ(storage.RemoveBestOpen(), nullptr);
}

TEST(VHAIAStarStorageTest, NodesReturnToThePool)
{
    VHAIAStarStorage::FreeNodePool();
    {
        VHAIAStarStorage storage;
        storage.Init(8, 8);
        for (long i = 0; i < 5; ++i)
            storage.AddOpen(Node(i, 0, 1));
        storage.AddClosed(Node(6, 6, 1));
        storage.ResetNodes();
        EXPECT_EQ(VHAIAStarStorage::GetPooledNodeCount(), 6u);
        VHAIAStarNode* const reused = Node(0, 0, 0);
        EXPECT_EQ(VHAIAStarStorage::GetPooledNodeCount(), 5u);
        VHAIAStarStorage::ReleaseNode(reused);
    }
    VHAIAStarStorage::FreeNodePool();
    EXPECT_EQ(VHAIAStarStorage::GetPooledNodeCount(), 0u);
}
