/*
 * Keeps the open and closed nodes of a grid search, with one byte of state bits per tile, and
 * recycles the nodes through a pool shared by all storages. In the base class an open node is
 * either in a short list sorted by total or in an unsorted hash chain; the chains refill the list
 * when it runs empty, and a tile index finds an open node wherever it is. The fast storage
 * replaces the closed chains with one list and a node grid, and the terrain storage replaces the
 * sorted open nodes with a stack. PrepareGrid must have made the grids before a node is added or
 * looked up.
 */
#include "VHAIAStarStorage.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "ESVerify.h"

namespace {

// The free list of the node pool, linked through mNext, and how many nodes it holds.
VHAIAStarNode* sFreeNodes = nullptr;
unsigned long sFreeCount = 0;

// Steps along the axes, without diagonals: from (2, 7) to (5, 3) it is 3 + 4 = 7.
uint64_t Distance(const VHAIAStarNode* node, const U2DPoint<long>& point)
{
    const int64_t dx = node->mX - point.mX;
    const int64_t dy = node->mY - point.mY;
    return static_cast<uint64_t>(dx < 0 ? -dx : dx) + static_cast<uint64_t>(dy < 0 ? -dy : dy);
}

} // namespace

// Takes the first pooled node, or allocates one when the pool is empty. A pooled node still has
// the links, totals and place bits of its last use, so every one of these fields is set again
// here.
VHAIAStarNode* VHAIAStarStorage::NewNode(long x, long y)
{
    VHAIAStarNode* node = sFreeNodes;
    if (node != nullptr) {
        sFreeNodes = node->mNext;
        --sFreeCount;
    } else {
        node = new VHAIAStarNode;
    }
    node->mParent = nullptr;
    node->mNext = nullptr;
    node->mPrev = nullptr;
    node->mTotal = 0;
    node->mCost = 0;
    node->mEstimate = 0;
    node->mX = x;
    node->mY = y;
    node->mIndexNext = nullptr;
    node->mIndexPrev = nullptr;
    node->mSortedTotal = 0;
    node->mPlace = 0;
    return node;
}

// Gives the node to the pool without deleting it; null is ignored. mNext becomes the pool's link,
// so a caller walking a list must read the next node first, and a node released twice would tie
// the pool into a loop.
void VHAIAStarStorage::ReleaseNode(VHAIAStarNode* node)
{
    if (node == nullptr)
        return;
    node->mNext = sFreeNodes;
    sFreeNodes = node;
    ++sFreeCount;
}

// Deletes the pooled nodes only. Nodes still held by a storage are untouched and return to the
// pool when that storage is cleared.
void VHAIAStarStorage::FreeNodePool()
{
    while (sFreeNodes != nullptr) {
        VHAIAStarNode* const next = sFreeNodes->mNext;
        delete sFreeNodes;
        sFreeNodes = next;
    }
    sFreeCount = 0;
}

unsigned long VHAIAStarStorage::GetPooledNodeCount()
{
    return sFreeCount;
}

VHAIAStarStorage::VHAIAStarStorage()
    : mTouchedMaxY(0), mTouchedMinX(0), mTouchedMaxX(0),
      mTouchedMinY(0), mClosedBuckets{}, mOpenBuckets{}, mClosedList(nullptr), mOpenStack(nullptr),
      mOpenHead(nullptr), mOpenTail(nullptr), mResult(nullptr), mPathCursor(nullptr),
      mCurrent(nullptr), mTiles(nullptr), mGridWidth(0), mGridHeight(0),
      mBucketCount(kVHAIAStarBuckets), mTouchedValid(0)
{}

// The nodes go back to the shared pool rather than being deleted, so they outlive the storage
// until FreeNodePool.
VHAIAStarStorage::~VHAIAStarStorage()
{
    Clear();
    delete[] mTiles;
}

void VHAIAStarStorage::Virtual08(long) {}

void VHAIAStarStorage::ReleaseChain(VHAIAStarNode* node)
{
    while (node != nullptr) {
        VHAIAStarNode* const next = node->mNext;
        ReleaseNode(node);
        node = next;
    }
}

// Returns the current node and the nodes of every list to the pool. The current node must not be
// in a list as well, or it would be released twice. The tile bytes stay as they are; PrepareGrid
// clears those.
void VHAIAStarStorage::Clear()
{
    ReleaseNode(mCurrent);
    mCurrent = nullptr;
    for (long i = 0; i < kVHAIAStarBuckets; ++i) {
        ReleaseChain(mClosedBuckets[i]);
        ReleaseChain(mOpenBuckets[i]);
        mClosedBuckets[i] = nullptr;
        mOpenBuckets[i] = nullptr;
    }
    ReleaseChain(mOpenHead);
    ReleaseChain(mClosedList);
    ReleaseChain(mOpenStack);
    mOpenHead = mOpenTail = nullptr;
    mSortedRuns.clear();
    mClosedList = nullptr;
    mOpenStack = nullptr;
    // The whole index is emptied at once instead of node by node. The released nodes keep stale
    // index links and place bits until NewNode resets them.
    std::memset(mOpenIndex, 0, sizeof(mOpenIndex));
}

// The index chains use their own pair of links, so a node can be in the index and in an open list
// at the same time. Moving it between the open lists leaves its index entry valid.
void VHAIAStarStorage::IndexAdd(VHAIAStarNode* node)
{
    VHAIAStarNode*& head = mOpenIndex[IndexOf(node->mX, node->mY)];
    node->mIndexPrev = nullptr;
    node->mIndexNext = head;
    if (head != nullptr)
        head->mIndexPrev = node;
    head = node;
    node->mPlace |= kVHAIAStarInIndex;
}

// A node outside the index is ignored by its place bit. RemoveNearest relies on this, since it
// calls here for closed nodes too.
void VHAIAStarStorage::IndexRemove(VHAIAStarNode* node)
{
    if ((node->mPlace & kVHAIAStarInIndex) == 0)
        return;
    if (node->mIndexPrev != nullptr)
        node->mIndexPrev->mIndexNext = node->mIndexNext;
    else
        mOpenIndex[IndexOf(node->mX, node->mY)] = node->mIndexNext;
    if (node->mIndexNext != nullptr)
        node->mIndexNext->mIndexPrev = node->mIndexPrev;
    node->mIndexNext = nullptr;
    node->mIndexPrev = nullptr;
    node->mPlace &= static_cast<uint8_t>(~kVHAIAStarInIndex);
}

// Binary search over the runs, which ascend by total. With runs 3, 7 and 9, a total of 7 finds run
// 7, 8 finds run 9, and 10 finds the end.
std::vector<VHAIAStarStorage::SortedRun>::iterator VHAIAStarStorage::FindRun(uint64_t total)
{
    return std::lower_bound(
        mSortedRuns.begin(), mSortedRuns.end(), total,
        [](const SortedRun& run, uint64_t value) { return run.mTotal < value; });
}

// Looks the run up by the total the node was placed under, because mTotal may have changed since
// then and would lead to the wrong run.
void VHAIAStarStorage::UnlinkSorted(VHAIAStarNode* node)
{
    const auto run = FindRun(node->mSortedTotal);
    if (run == mSortedRuns.end() || run->mTotal != node->mSortedTotal)
        ESVerify(__FILE__, __LINE__, "the sorted node's run exists");
    else if (run->mFirst == node) {
        // A run that loses its first node passes to the next node of the same total, or goes away
        // if there is none. This has to happen before Unlink, which clears mNext; the tail below
        // needs mPrev for the same reason.
        if (node->mNext != nullptr && node->mNext->mSortedTotal == node->mSortedTotal)
            run->mFirst = node->mNext;
        else
            mSortedRuns.erase(run);
    }
    if (node == mOpenTail)
        mOpenTail = node->mPrev;
    Unlink(mOpenHead, node);
    node->mPlace &= static_cast<uint8_t>(~kVHAIAStarInSorted);
}

void VHAIAStarStorage::ResetNodes()
{
    // The result node is the current node once a search is over, so Clear gives it back.
    Clear();
    // Both point at nodes that are now in the pool and may be handed out again, so a path read
    // after this must find nothing.
    mResult = nullptr;
    mPathCursor = nullptr;
}

void VHAIAStarStorage::Init(long width, long height)
{
    Clear();
    PrepareGrid(width, height);
}

// The range is half open: first is cleared, end is not. An empty or reversed range does nothing.
void VHAIAStarStorage::ClearTiles(uint64_t first, uint64_t end)
{
    if (end > first)
        std::memset(mTiles + first, 0, end - first);
}

// Turns the rectangle of marked tiles, widened by two tiles and cut to the grid, into a range of
// slots. It returns false when no tile was marked, and PrepareGrid then clears the whole grid.
// With a width of 100 and marks from x 10 and y 20 on, first is 8 * 100 + 18 = 818.
bool VHAIAStarStorage::TouchedRange(uint64_t& first, uint64_t& end) const
{
    if (mTouchedValid != 1 || mTouchedMinX > mTouchedMaxX || mTouchedMinY > mTouchedMaxY)
        return false;
    const int64_t width = static_cast<int64_t>(mGridWidth);
    const int64_t height = static_cast<int64_t>(mGridHeight);
    const int64_t x0 = mTouchedMinX - 2 > 0 ? mTouchedMinX - 2 : 0;
    const int64_t y0 = mTouchedMinY - 2 > 0 ? mTouchedMinY - 2 : 0;
    const int64_t x1 = mTouchedMaxX + 2 < width - 1 ? mTouchedMaxX + 2 : width - 1;
    const int64_t y1 = mTouchedMaxY + 2 < height - 1 ? mTouchedMaxY + 2 : height - 1;
    first = static_cast<uint64_t>(x0 * width + y0);
    end = static_cast<uint64_t>(x1 * width + y1);
    return true;
}

// Four zeros are what ExtendBounds takes for a rectangle without tiles, so the next marked tile
// starts a new one.
void VHAIAStarStorage::ResetTouched()
{
    mTouchedMaxY = mTouchedMinX = mTouchedMaxX = mTouchedMinY = 0;
    mTouchedValid = 0;
}

// A new size gets a new grid, cleared in full. For an unchanged size only the touched range is
// cleared, which saves time when a search stayed in a small part of a large map.
void VHAIAStarStorage::PrepareGrid(long width, long height)
{
    const uint64_t w = static_cast<uint64_t>(width);
    const uint64_t h = static_cast<uint64_t>(height);
    uint64_t first = 0;
    uint64_t end = 0;
    if (mTiles == nullptr || w != mGridWidth || h != mGridHeight) {
        delete[] mTiles;
        mGridWidth = w;
        mGridHeight = h;
        // An empty grid still gets one byte, so a non-null mTiles means that the grid has been
        // made.
        mTiles = new uint8_t[w * h > 0 ? w * h : 1];
        ClearTiles(0, w * h);
    } else if (TouchedRange(first, end)) {
        ClearTiles(first, end);
    } else {
        ClearTiles(0, w * h);
    }
    ResetTouched();
}

// Different tiles can share a chain: (3, 5) and (2, 21) both give the key 53. Whoever walks a
// chain must therefore compare the coordinates.
long VHAIAStarStorage::HashOf(long x, long y) const
{
    int64_t key = static_cast<int64_t>(y) + 16 * static_cast<int64_t>(x);
    const int64_t high = key & 0xF0000000LL;
    if (high != 0)
        key = high | (high >> 24);
    return static_cast<long>(key % mBucketCount);
}

// The head is passed by reference, so the caller's own list or chain head is updated. The newest
// node comes first.
void VHAIAStarStorage::PushFront(VHAIAStarNode*& head, VHAIAStarNode* node)
{
    node->mPrev = nullptr;
    node->mNext = head;
    if (head != nullptr)
        head->mPrev = node;
    head = node;
}

// The head must be that of the list the node is in, as it is overwritten when the node has no
// predecessor. Both links are cleared, so a loop over the list must not read mNext after this
// call.
void VHAIAStarStorage::Unlink(VHAIAStarNode*& head, VHAIAStarNode* node)
{
    if (node->mPrev != nullptr)
        node->mPrev->mNext = node->mNext;
    else
        head = node->mNext;
    if (node->mNext != nullptr)
        node->mNext->mPrev = node->mPrev;
    node->mNext = nullptr;
    node->mPrev = nullptr;
}

// With totals 3, 5, 5, 9, a new 5 goes before the first 5 and leads its run, a 7 goes before the 9
// with a run of its own, and a 10 is appended at the tail. Among equal totals the newest node is
// thus taken first.
void VHAIAStarStorage::InsertSorted(VHAIAStarNode* node)
{
    // The node goes before the first node whose total is not below its own, so it leads the run
    // of its total.
    node->mPlace |= kVHAIAStarInSorted;
    // Remembered so that UnlinkSorted finds the run even after mTotal has changed.
    node->mSortedTotal = node->mTotal;
    const auto run = FindRun(node->mTotal);
    VHAIAStarNode* at = nullptr;
    if (run == mSortedRuns.end()) {
        mSortedRuns.push_back({node->mTotal, node});
    } else {
        // Read before the run is changed: its first node may be replaced below, and the insertion
        // into the vector invalidates the iterator.
        at = run->mFirst;
        if (run->mTotal == node->mTotal)
            run->mFirst = node;
        else
            mSortedRuns.insert(run, {node->mTotal, node});
    }
    node->mNext = at;
    if (at == nullptr) {
        node->mPrev = mOpenTail;
        if (mOpenTail != nullptr)
            mOpenTail->mNext = node;
        else
            mOpenHead = node;
        mOpenTail = node;
        return;
    }
    node->mPrev = at->mPrev;
    if (at->mPrev != nullptr)
        at->mPrev->mNext = node;
    else
        mOpenHead = node;
    at->mPrev = node;
}

// Only a node whose total is not above the tail's joins the sorted list. With a tail of 40, a 38
// or a 40 goes into the list and a 41 into a hash chain. The chains therefore hold nothing better
// than the list, and its head is the best open node. While the list is empty, every node goes to
// the chains until RemoveBestOpen refills it.
void VHAIAStarStorage::AddOpen(VHAIAStarNode* node)
{
    if (mOpenTail != nullptr && node->mTotal <= mOpenTail->mTotal)
        InsertSorted(node);
    else
        PushFront(mOpenBuckets[HashOf(static_cast<long>(node->mX), static_cast<long>(node->mY))],
                  node);
    mTiles[TileIndex(static_cast<long>(node->mX), static_cast<long>(node->mY))] |= kVHAIAStarOpen;
    IndexAdd(node);
}

// The place bit tells which of the two structures holds the node. The open bit and the tile index
// are left alone, because UpdateOpen puts the node straight back.
void VHAIAStarStorage::UnlinkOpen(VHAIAStarNode* node)
{
    if ((node->mPlace & kVHAIAStarInSorted) != 0) {
        UnlinkSorted(node);
        return;
    }
    Unlink(mOpenBuckets[HashOf(static_cast<long>(node->mX), static_cast<long>(node->mY))], node);
}

// Moves an open node to where its present total belongs, by the same rule as AddOpen. A node whose
// total dropped from 50 to 30 can leave its chain for the sorted list this way.
void VHAIAStarStorage::UpdateOpen(VHAIAStarNode* node)
{
    UnlinkOpen(node);
    if (mOpenTail != nullptr && node->mTotal <= mOpenTail->mTotal)
        InsertSorted(node);
    else
        PushFront(mOpenBuckets[HashOf(static_cast<long>(node->mX), static_cast<long>(node->mY))],
                  node);
}

// Takes the head of the sorted list, refilling the list from the hash chains only when it is
// empty, so most calls need no scan. The node returned is in no list and no longer marked open,
// and it is the caller's to close, store or release. Null means that no open node is left in the
// list or the chains.
VHAIAStarNode* VHAIAStarStorage::RemoveBestOpen()
{
    if (mOpenHead == nullptr) {
        // Refill: the 15 lowest totals of the open hash table, scanned from the last chain.
        VHAIAStarNode* candidates[kVHAIAStarRefillCount];
        long count = 0;
        long worst = 0;
        for (long chain = kVHAIAStarBuckets - 1; chain >= 0; --chain) {
            for (VHAIAStarNode* node = mOpenBuckets[chain]; node != nullptr; node = node->mNext) {
                if (count < kVHAIAStarRefillCount) {
                    // worst is the slot of the highest total kept so far. Once the array is full,
                    // a node must be below that total to replace it, so on a tie the node found
                    // earlier stays.
                    if (count == 0 || node->mTotal >= candidates[worst]->mTotal)
                        worst = count;
                    candidates[count++] = node;
                } else if (node->mTotal < candidates[worst]->mTotal) {
                    candidates[worst] = node;
                    // The replaced slot held the highest total, so the new highest has to be
                    // searched for again.
                    worst = 0;
                    for (long i = 1; i < count; ++i) {
                        if (candidates[i]->mTotal > candidates[worst]->mTotal)
                            worst = i;
                    }
                }
            }
        }
        if (count == 0)
            return nullptr;
        // Inserted from last to first because InsertSorted puts a node before its equals:
        // candidates of the same total end up in the order in which they stand in the array.
        for (long i = count - 1; i >= 0; --i) {
            VHAIAStarNode* const node = candidates[i];
            // The chains and the sorted list use the same two links, so the node must leave its
            // chain before it is inserted. It stays open throughout, hence the tile bit and the
            // index do not change.
            Unlink(mOpenBuckets[HashOf(static_cast<long>(node->mX), static_cast<long>(node->mY))],
                   node);
            InsertSorted(node);
        }
    }
    VHAIAStarNode* const best = mOpenHead;
    UnlinkSorted(best);
    IndexRemove(best);
    mTiles[TileIndex(static_cast<long>(best->mX), static_cast<long>(best->mY))] &=
        static_cast<uint8_t>(~kVHAIAStarOpen);
    return best;
}

// The tile byte answers for tiles without an open node, so the index chain is walked only when
// there is one to find. The tile must be inside the grid, as the byte is read without a test.
VHAIAStarNode* VHAIAStarStorage::FindOpen(long x, long y) const
{
    if ((mTiles[TileIndex(x, y)] & kVHAIAStarOpen) == 0)
        return nullptr;
    for (VHAIAStarNode* node = mOpenIndex[IndexOf(x, y)]; node != nullptr;
         node = node->mIndexNext) {
        if (node->mX == x && node->mY == y)
            return node;
    }
    return nullptr;
}

// Closed nodes go into the hash chains here and into mClosedList in the fast storage; Clear and
// the snapshot handle both.
void VHAIAStarStorage::AddClosed(VHAIAStarNode* node)
{
    PushFront(mClosedBuckets[HashOf(static_cast<long>(node->mX), static_cast<long>(node->mY))],
              node);
    mTiles[TileIndex(static_cast<long>(node->mX), static_cast<long>(node->mY))] |= kVHAIAStarClosed;
}

VHAIAStarNode* VHAIAStarStorage::FindClosed(long x, long y) const
{
    if ((mTiles[TileIndex(x, y)] & kVHAIAStarClosed) == 0)
        return nullptr;
    for (VHAIAStarNode* node = mClosedBuckets[HashOf(x, y)]; node != nullptr; node = node->mNext) {
        if (node->mX == x && node->mY == y)
            return node;
    }
    return nullptr;
}

// The node must be in the chain of its tile. It is not released, so the caller can open it again
// or give it back.
void VHAIAStarStorage::RemoveClosed(VHAIAStarNode* node)
{
    Unlink(mClosedBuckets[HashOf(static_cast<long>(node->mX), static_cast<long>(node->mY))], node);
    mTiles[TileIndex(static_cast<long>(node->mX), static_cast<long>(node->mY))] &=
        static_cast<uint8_t>(~kVHAIAStarClosed);
}

// Covers the sorted list, the terrain storage's stack and the hash chains. The chains have to be
// checked because the sorted list can be empty while they still hold nodes waiting for a refill.
bool VHAIAStarStorage::HasNoOpenNode() const
{
    if (mOpenHead != nullptr || mOpenStack != nullptr)
        return false;
    for (long i = 0; i < kVHAIAStarBuckets; ++i) {
        if (mOpenBuckets[i] != nullptr)
            return false;
    }
    return true;
}

namespace {

// The heads of a storage's lists in the snapshot's order.
template <class Storage, class Head>
void ForEachList(Storage& storage, Head head)
{
    // The list numbers are part of the snapshot's layout. With B buckets, 0 is the sorted list, 1
    // to B the open chains, B + 1 to 2B the closed chains, 2B + 1 the closed list and 2B + 2 the
    // open stack. Changing the order would make existing snapshots restore into the wrong lists.
    head(0, storage.mOpenHead);
    for (long i = 0; i < kVHAIAStarBuckets; ++i)
        head(1 + i, storage.mOpenBuckets[i]);
    for (long i = 0; i < kVHAIAStarBuckets; ++i)
        head(1 + kVHAIAStarBuckets + i, storage.mClosedBuckets[i]);
    head(1 + 2 * kVHAIAStarBuckets, storage.mClosedList);
    head(2 + 2 * kVHAIAStarBuckets, storage.mOpenStack);
}

} // namespace

// Replaces pointers by indexes into one node array, numbered in the order of the walk over the
// lists. The current node and the result are not saved unless they are in a list.
void VHAIAStarStorage::TakeSnapshot(VHAIAStarStorageSnapshot& snapshot) const
{
    snapshot = VHAIAStarStorageSnapshot();
    snapshot.mLists.resize(VHAIAStarStorageSnapshot::kLists);
    // Indexes by a search of the nodes walked so far; the lists are short enough.
    std::vector<const VHAIAStarNode*> nodes;
    ForEachList(*this, [&](long list, const VHAIAStarNode* head) {
        for (const VHAIAStarNode* node = head; node != nullptr; node = node->mNext) {
            snapshot.mLists[static_cast<size_t>(list)].push_back(
                static_cast<int64_t>(nodes.size()));
            nodes.push_back(node);
        }
    });
    // Built after all lists are walked, because a parent can be in a later list than its child,
    // such as the closed parent of an open node.
    std::map<const VHAIAStarNode*, int64_t> indexOf;
    for (size_t i = 0; i < nodes.size(); ++i)
        indexOf.emplace(nodes[i], static_cast<int64_t>(i));
    for (const VHAIAStarNode* const node : nodes) {
        VHAIAStarStorageSnapshot::Node saved;
        const auto parent = indexOf.find(node->mParent);
        // A null parent and a parent that is in no list both become -1.
        saved.mParent = parent != indexOf.end() ? parent->second : -1;
        saved.mTotal = node->mTotal;
        saved.mCost = node->mCost;
        saved.mEstimate = node->mEstimate;
        saved.mSortedTotal = node->mSortedTotal;
        saved.mX = node->mX;
        saved.mY = node->mY;
        snapshot.mNodes.push_back(saved);
    }
    snapshot.mGridWidth = mGridWidth;
    snapshot.mGridHeight = mGridHeight;
    if (mTiles != nullptr) {
        // Only bytes that are not zero are saved, in ascending slot order, which RestoreSnapshot
        // requires.
        for (uint64_t i = 0; i < mGridWidth * mGridHeight; ++i) {
            if (mTiles[i] != 0)
                snapshot.mTiles.emplace_back(i, mTiles[i]);
        }
    }
    snapshot.mTouchedMaxY = mTouchedMaxY;
    snapshot.mTouchedMinX = mTouchedMinX;
    snapshot.mTouchedMaxX = mTouchedMaxX;
    snapshot.mTouchedMinY = mTouchedMinY;
    snapshot.mTouchedValid = mTouchedValid;
}

// Checks the whole snapshot before it builds anything. On false the storage has lost its old
// nodes, while its grid is still as it was.
bool VHAIAStarStorage::RestoreSnapshot(const VHAIAStarStorageSnapshot& snapshot, uint64_t width,
                                       uint64_t height)
{
    ResetNodes();
    // The limit on the sides keeps width * height at 2^32 or less, so the slot arithmetic below
    // cannot overflow 64 bits.
    if (snapshot.mGridWidth != width || snapshot.mGridHeight != height ||
        snapshot.mLists.size() != static_cast<size_t>(VHAIAStarStorageSnapshot::kLists) ||
        width == 0 || height == 0 || width > 0x10000 || height > 0x10000)
        return false;
    const uint64_t count = snapshot.mNodes.size();
    std::vector<uint8_t> listed(count, 0);
    for (const std::vector<int64_t>& list : snapshot.mLists) {
        for (const int64_t index : list) {
            // An index may occur once only. A node in two lists would have its links overwritten
            // by the second one and be released twice later.
            if (index < 0 || static_cast<uint64_t>(index) >= count || listed[index] != 0)
                return false;
            listed[static_cast<size_t>(index)] = 1;
        }
    }
    for (const VHAIAStarStorageSnapshot::Node& node : snapshot.mNodes) {
        if (node.mParent < -1 || node.mParent >= static_cast<int64_t>(count) || node.mX < 0 ||
            node.mY < 0 || static_cast<uint64_t>(node.mX) >= width ||
            static_cast<uint64_t>(node.mY) >= height)
            return false;
    }
    // A node in no list would be created below but never reached by Clear, so it would not return
    // to the pool.
    for (size_t i = 0; i < count; ++i) {
        if (listed[i] == 0)
            return false;
    }
    // The sorted list ascends by the totals its nodes were placed under.
    const std::vector<int64_t>& sorted = snapshot.mLists[0];
    // FindRun searches by halves and needs this order. Equal neighbours are allowed, as they form
    // one run.
    for (size_t i = 1; i < sorted.size(); ++i) {
        if (snapshot.mNodes[static_cast<size_t>(sorted[i])].mSortedTotal <
            snapshot.mNodes[static_cast<size_t>(sorted[i - 1])].mSortedTotal)
            return false;
    }
    for (size_t i = 0; i < snapshot.mTiles.size(); ++i) {
        if (snapshot.mTiles[i].first >= width * height ||
            (i > 0 && snapshot.mTiles[i].first <= snapshot.mTiles[i - 1].first))
            return false;
    }
    // The grid as the search left it: every byte that is not set is clear.
    PrepareGrid(static_cast<long>(width), static_cast<long>(height));
    std::memset(mTiles, 0, width * height);
    for (const std::pair<uint64_t, uint8_t>& tile : snapshot.mTiles)
        mTiles[tile.first] = tile.second;
    // Set after PrepareGrid, which resets the rectangle. The next PrepareGrid uses it to find the
    // bytes to clear.
    mTouchedMaxY = snapshot.mTouchedMaxY;
    mTouchedMinX = snapshot.mTouchedMinX;
    mTouchedMaxX = snapshot.mTouchedMaxX;
    mTouchedMinY = snapshot.mTouchedMinY;
    mTouchedValid = snapshot.mTouchedValid;

    std::vector<VHAIAStarNode*> nodes(count, nullptr);
    for (size_t i = 0; i < count; ++i) {
        const VHAIAStarStorageSnapshot::Node& saved = snapshot.mNodes[i];
        VHAIAStarNode* const node = NewNode(static_cast<long>(saved.mX), static_cast<long>(saved.mY));
        node->mTotal = saved.mTotal;
        node->mCost = saved.mCost;
        node->mEstimate = saved.mEstimate;
        node->mSortedTotal = saved.mSortedTotal;
        nodes[i] = node;
    }
    // A second pass, since a parent's index can be higher than its child's and all nodes must
    // exist first.
    for (size_t i = 0; i < count; ++i) {
        const int64_t parent = snapshot.mNodes[i].mParent;
        nodes[i]->mParent = parent >= 0 ? nodes[static_cast<size_t>(parent)] : nullptr;
    }
    // Each list linked from its head in the snapshot's order; the open nodes of the sorted list
    // and of the chains enter the tile index, and the sorted list's runs are found again.
    ForEachList(*this, [&](long list, VHAIAStarNode*& head) {
        VHAIAStarNode* previous = nullptr;
        // NewNode left mNext null, so the last node ends its list without further work. An empty
        // list leaves its head null, as ResetNodes set it.
        for (const int64_t index : snapshot.mLists[static_cast<size_t>(list)]) {
            VHAIAStarNode* const node = nodes[static_cast<size_t>(index)];
            node->mPrev = previous;
            if (previous != nullptr)
                previous->mNext = node;
            else
                head = node;
            previous = node;
            // Lists 0 to kVHAIAStarBuckets are the sorted list and the open chains. The closed
            // lists and the open stack do not use the tile index.
            const bool open = list <= kVHAIAStarBuckets;
            if (list == 0)
                node->mPlace |= kVHAIAStarInSorted;
            if (open)
                IndexAdd(node);
        }
        if (list == 0)
            mOpenTail = previous;
    });
    // A run starts wherever the placed total changes: 3, 5, 5, 9 gives three runs, led by the
    // first, second and fourth node.
    for (VHAIAStarNode* node = mOpenHead; node != nullptr; node = node->mNext) {
        if (mSortedRuns.empty() || mSortedRuns.back().mTotal != node->mSortedTotal)
            mSortedRuns.push_back({node->mSortedTotal, node});
    }
    return true;
}

// Walks every node of the given lists and takes the one closest to the point out of its list, for
// the caller to keep or release. Only a strictly smaller distance replaces the best, so on a tie
// the order of the heads decides, then the order within the list. bit is the tile bit that the
// removed node gives up.
VHAIAStarNode* VHAIAStarStorage::RemoveNearest(VHAIAStarNode** const* heads, long count,
                                               const U2DPoint<long>& point, uint8_t bit)
{
    VHAIAStarNode* best = nullptr;
    VHAIAStarNode** bestHead = nullptr;
    uint64_t bestDistance = 0;
    for (long i = 0; i < count; ++i) {
        for (VHAIAStarNode* node = *heads[i]; node != nullptr; node = node->mNext) {
            const uint64_t distance = Distance(node, point);
            if (best == nullptr || distance < bestDistance) {
                best = node;
                bestHead = heads[i];
                bestDistance = distance;
            }
        }
    }
    if (best == nullptr)
        return nullptr;
    // The sorted list also has runs and a tail to keep right, which a plain Unlink would leave
    // pointing at the removed node.
    if (bestHead == &mOpenHead)
        UnlinkSorted(best);
    else
        Unlink(*bestHead, best);
    IndexRemove(best);
    mTiles[TileIndex(static_cast<long>(best->mX), static_cast<long>(best->mY))] &=
        static_cast<uint8_t>(~bit);
    return best;
}

VHAIAStarNode* VHAIAStarStorage::RemoveNearestOpen(const U2DPoint<long>& point)
{
    // The sorted list, the open stack, then the open hash table from its last chain.
    VHAIAStarNode** heads[2 + kVHAIAStarBuckets] = {&mOpenHead, &mOpenStack};
    for (long chain = 0; chain < kVHAIAStarBuckets; ++chain)
        heads[2 + chain] = &mOpenBuckets[kVHAIAStarBuckets - 1 - chain];
    return RemoveNearest(heads, 2 + kVHAIAStarBuckets, point, kVHAIAStarOpen);
}

VHAIAStarNode* VHAIAStarStorage::RemoveNearestClosed(const U2DPoint<long>& point)
{
    // The closed list, then the closed hash table from its last chain.
    VHAIAStarNode** heads[1 + kVHAIAStarBuckets] = {&mClosedList};
    for (long chain = 0; chain < kVHAIAStarBuckets; ++chain)
        heads[1 + chain] = &mClosedBuckets[kVHAIAStarBuckets - 1 - chain];
    return RemoveNearest(heads, 1 + kVHAIAStarBuckets, point, kVHAIAStarClosed);
}

// Marking (5, 9) and then (7, 4) gives x from 5 to 7 and y from 4 to 9.
void VHAIAStarStorage::ExtendBounds(long x, long y)
{
    if (mTouchedMaxY == 0 && mTouchedMinX == 0 && mTouchedMaxX == 0 && mTouchedMinY == 0) {
        mTouchedMaxY = mTouchedMinY = y;
        mTouchedMinX = mTouchedMaxX = x;
        mTouchedValid = 1;
        return;
    }
    if (x < mTouchedMinX)
        mTouchedMinX = x;
    if (x > mTouchedMaxX)
        mTouchedMaxX = x;
    if (y < mTouchedMinY)
        mTouchedMinY = y;
    if (y > mTouchedMaxY)
        mTouchedMaxY = y;
}

// Tiles outside the grid are ignored, so neighbours of an edge tile can be passed without a test.
// The bit is added to the byte, leaving the open and closed bits as they are.
void VHAIAStarStorage::MarkTile(long x, long y, bool accepted)
{
    if (!InGrid(x, y))
        return;
    mTiles[TileIndex(x, y)] |= accepted ? kVHAIAStarAccepted : kVHAIAStarRejected;
    ExtendBounds(x, y);
}

// Starts reading the path at the result node and leaves the cursor on its parent, so the tiles
// come from the end of the path back to its start. Without a result it returns false and does not
// write x and y.
bool VHAIAStarStorage::GetFirstPathTile(long& x, long& y)
{
    if (mResult == nullptr)
        return false;
    x = static_cast<long>(mResult->mX);
    y = static_cast<long>(mResult->mY);
    mPathCursor = mResult->mParent;
    return true;
}

// At the end of the path x and y become 0, which is also a valid tile, so only the return value
// tells the end.
bool VHAIAStarStorage::GetNextPathTile(long& x, long& y)
{
    if (mPathCursor == nullptr) {
        x = 0;
        y = 0;
        return false;
    }
    x = static_cast<long>(mPathCursor->mX);
    y = static_cast<long>(mPathCursor->mY);
    mPathCursor = mPathCursor->mParent;
    return true;
}

VHAIAStarFastStorage::VHAIAStarFastStorage() : mNodeGrid(nullptr) {}

// The grid only points at nodes and does not own them; the base destructor returns them to the
// pool from their lists.
VHAIAStarFastStorage::~VHAIAStarFastStorage()
{
    delete[] mNodeGrid;
}

// Returns true when the size is unchanged and the grids keep their contents. On false both are new
// and uninitialised, and the caller has to clear them before use.
bool VHAIAStarFastStorage::SizeGrids(long width, long height)
{
    const uint64_t w = static_cast<uint64_t>(width);
    const uint64_t h = static_cast<uint64_t>(height);
    if (mTiles != nullptr && mNodeGrid != nullptr && w == mGridWidth && h == mGridHeight)
        return true;
    delete[] mTiles;
    delete[] mNodeGrid;
    mGridWidth = w;
    mGridHeight = h;
    const uint64_t size = w * h > 0 ? w * h : 1;
    mTiles = new uint8_t[size];
    mNodeGrid = new VHAIAStarNode*[size];
    return false;
}

// Both grids are cleared in full, whatever was touched. A pointer left in the node grid would lead
// to a node that has since gone back to the pool.
void VHAIAStarFastStorage::PrepareGrid(long width, long height)
{
    SizeGrids(width, height);
    const uint64_t size = mGridWidth * mGridHeight;
    ClearTiles(0, size);
    std::memset(mNodeGrid, 0, size * sizeof(VHAIAStarNode*));
}

void VHAIAStarFastStorage::AddClosed(VHAIAStarNode* node)
{
    PushFront(mClosedList, node);
    const uint64_t index = TileIndex(static_cast<long>(node->mX), static_cast<long>(node->mY));
    mTiles[index] |= kVHAIAStarClosed;
    mNodeGrid[index] = node;
}

// The tile byte and the node grid slot change together, so a slot does not keep pointing at a node
// that has left the list.
void VHAIAStarFastStorage::RemoveClosed(VHAIAStarNode* node)
{
    Unlink(mClosedList, node);
    const uint64_t index = TileIndex(static_cast<long>(node->mX), static_cast<long>(node->mY));
    mTiles[index] &= static_cast<uint8_t>(~kVHAIAStarClosed);
    mNodeGrid[index] = nullptr;
}

// A largest coordinate of -1 below a smallest of 0 is an empty region, for which the region
// storage's PrepareGrid clears everything.
VHAIAStarTerrainStorage::VHAIAStarTerrainStorage()
    : mRegionMaxY(-1), mRegionMinX(0), mRegionMaxX(-1), mRegionMinY(0)
{}

// The region becomes the whole grid, so the next clearing is not limited to the last region. A
// grid of side 0 gives -1 again, the empty region.
void VHAIAStarTerrainStorage::Reset()
{
    mRegionMaxY = static_cast<int64_t>(mGridHeight) - 1;
    mRegionMinX = 0;
    mRegionMaxX = static_cast<int64_t>(mGridWidth) - 1;
    mRegionMinY = 0;
}

// The node goes on top of the stack whatever its total, and neither the hash chains nor the tile
// index are used. The newest tile is expanded first, so a flood runs deep before it spreads.
void VHAIAStarTerrainStorage::AddOpen(VHAIAStarNode* node)
{
    const uint64_t index = TileIndex(static_cast<long>(node->mX), static_cast<long>(node->mY));
    mTiles[index] |= kVHAIAStarOpen;
    PushFront(mOpenStack, node);
    mNodeGrid[index] = node;
}

// Takes the top of the stack, or returns null when it is empty. The node is then in no list and
// its grid slot is empty until the caller adds it again, for example as closed.
VHAIAStarNode* VHAIAStarTerrainStorage::RemoveBestOpen()
{
    VHAIAStarNode* const node = mOpenStack;
    if (node == nullptr)
        return nullptr;
    Unlink(mOpenStack, node);
    const uint64_t index = TileIndex(static_cast<long>(node->mX), static_cast<long>(node->mY));
    mTiles[index] &= static_cast<uint8_t>(~kVHAIAStarOpen);
    mNodeGrid[index] = nullptr;
    return node;
}
