/*
 * Moves posted messages from any thread to one receiver through three stores: the receiver's own
 * list, the ring and the overflow list. Post tries them in that order, and Take and TakeAll empty
 * them in the same order, so a message only enters a store when nothing that must come before it
 * can end up behind it. The own list, mHead and the pending count are changed by the receiver
 * alone; posters meet in mClaims, the cells' sequences and the overflow's mutex. Counted posts
 * reach mPending either directly, from the receiver's own posts, or through the upper half of
 * mClaims, which CatchUpCounts reads.
 */
#include "TSMessageQueue.h"

#include <algorithm>

#include "ESVerify.h"
#include "PlatMutex.h"
#include "PlatThread.h"

namespace {

constexpr uint32_t kCellMask = TSMessageQueue::kCells - 1;
static_assert((TSMessageQueue::kCells & kCellMask) == 0, "the ring's cells are a power of two");
// Added to the claim word, this raises the counted total by one and leaves the claim number in the
// low half alone. For example, 0x0000000300000200 holds claim number 512 and 3 counted posts;
// after the addition it holds 512 and 4.
constexpr uint64_t kCountedOne = uint64_t{1} << 32;
// The receiver's own list starts with room for this many messages and doubles when full.
constexpr size_t kFirstOwnRoom = 64;

uint32_t ClaimNumber(const uint64_t claims)
{
    return static_cast<uint32_t>(claims);
}

uint32_t CountedPosts(const uint64_t claims)
{
    return static_cast<uint32_t>(claims >> 32);
}

// A lock of the overflow's mutex for a scope.
class OverflowHold
{
public:
    explicit OverflowHold(PlatMutex* const mutex) : mMutex(mutex) { PlatMutexLock(mMutex); }
    ~OverflowHold() { PlatMutexUnlock(mMutex); }
    OverflowHold(const OverflowHold&) = delete;
    OverflowHold& operator=(const OverflowHold&) = delete;

private:
    PlatMutex* const mMutex;
};

} // namespace

TSMessageQueue::TSMessageQueue(const std::atomic<uint32_t>* const receiver)
    : mCells(new Cell[kCells]), mReceiver(receiver), mClaims(0), mHead(0), mOwnLength(0),
      mOverflowing(false), mOverflowMutex(PlatMutexCreate()), mOverflowLength(0)
{
    // Cell i waits for claim number i, so in the first lap every claim finds its cell free.
    for (uint32_t i = 0; i < kCells; ++i)
        mCells[i].mSequence.store(i, std::memory_order_relaxed);
    if (mOverflowMutex == nullptr)
        ESVerify(__FILE__, __LINE__, "this->mOverflowMutex != NULL");
}

TSMessageQueue::~TSMessageQueue()
{
    delete[] mCells;
    PlatMutexDestroy(mOverflowMutex);
}

bool TSMessageQueue::IsReceiver() const
{
    // The calling thread's id, asked once per thread.
    thread_local uint32_t tCurrentThread = 0;
    if (tCurrentThread == 0)
        tCurrentThread = PlatCurrentThreadId();
    // The id is read anew for every post, so a receiver whose id is stored after the queue was
    // made is recognized from then on. Until then its posts go through the ring like anybody
    // else's.
    return mReceiver != nullptr && mReceiver->load(std::memory_order_relaxed) == tCurrentThread;
}

void TSMessageQueue::Post(const unsigned long id, const uintptr_t first, const uintptr_t second,
                          const bool counted)
{
    const bool receiver = IsReceiver();
    // The list has no room before its first growth, so the receiver's first post takes the longer
    // road, where AppendOwn makes the storage.
    if (receiver && mOwnEnd < mOwnRoom && !mOverflowing.load(std::memory_order_seq_cst)) {
        // Nothing in the ring and nothing being written to it: the receiver's own list is next.
        const uint32_t head = mHead.load(std::memory_order_relaxed);
        // A published head cell settles the question without reading the claim word. Otherwise the
        // claim number must equal the head, because a claimed but unwritten cell holds an earlier
        // message that must not be overtaken.
        if (mCells[head & kCellMask].mSequence.load(std::memory_order_acquire) != head + 1u &&
            ClaimNumber(mClaims.load(std::memory_order_acquire)) == head) {
            TSPostedMessage& slot = mOwn[mOwnEnd++];
            slot.mId = id;
            slot.mFirst = first;
            slot.mSecond = second;
            // This post never touches the claim word, so CatchUpCounts would not see it; it is
            // counted here instead.
            if (counted)
                ++mPending;
            // A plain load and store are enough because only the receiver writes this length;
            // other threads just read it in GetLength.
            mOwnLength.store(mOwnLength.load(std::memory_order_relaxed) + 1,
                             std::memory_order_relaxed);
            return;
        }
    }
    PostOtherwise(id, first, second, counted, receiver);
}

void TSMessageQueue::PostOtherwise(const unsigned long id, const uintptr_t first,
                                   const uintptr_t second, const bool counted, const bool receiver)
{
    // When this returns false the message has not been stored anywhere, though older ones may have
    // moved, so passing it on to the ring or the overflow cannot duplicate it.
    if (receiver && PostFromReceiver(id, first, second, counted))
        return;
    if (!mOverflowing.load(std::memory_order_seq_cst) && PostToRing(id, first, second, counted))
        return;
    PostToOverflow(id, first, second, counted);
}

bool TSMessageQueue::PostFromReceiver(const unsigned long id, const uintptr_t first,
                                      const uintptr_t second, const bool counted)
{
    // Every message of the ring was posted before this one; once they are all on the own list
    // and none is still being written, the new message can follow them there.
    if (mOverflowing.load(std::memory_order_seq_cst))
        return false;
    // TakeRing stops at the first unpublished cell. With three published cells and a fourth
    // claimed but unwritten, three messages move, drained is false, and the new message claims a
    // number behind the fourth. The moved messages' counts need no care here: they are in the
    // claim word already.
    const size_t moved = TakeRing([this](const TSPostedMessage& message) { AppendOwn(message); });
    const bool drained = RingIsDrained();
    if (drained) {
        AppendOwn(TSPostedMessage{id, first, second});
        if (counted)
            ++mPending;
    }
    mOwnLength.store(mOwnLength.load(std::memory_order_relaxed) + moved + (drained ? 1 : 0),
                     std::memory_order_relaxed);
    return drained;
}

bool TSMessageQueue::PostToRing(const unsigned long id, const uintptr_t first,
                                const uintptr_t second, const bool counted)
{
    uint64_t claims = mClaims.load(std::memory_order_relaxed);
    for (;;) {
        const uint32_t number = ClaimNumber(claims);
        Cell& cell = mCells[number & kCellMask];
        const uint32_t sequence = cell.mSequence.load(std::memory_order_acquire);
        // The signed difference stays right when the numbers wrap. Claim 512 maps to cell 0: a
        // sequence of 512 means free (lead 0), while 1 means message 0 is still there (lead -511).
        // Claim 5 meeting sequence 6 gives lead 1, so the claim word read earlier is out of date.
        const int32_t lead = static_cast<int32_t>(sequence - number);
        if (lead == 0) {
            // The claim number and the counted total change in one step (each half wraps alone).
            const uint64_t next =
                (static_cast<uint64_t>(CountedPosts(claims) + (counted ? 1u : 0u)) << 32) |
                (number + 1u);
            // A failed exchange puts the current claim word into claims, so the loop goes on with
            // fresh numbers. After success this poster alone may write the cell until it stores
            // the sequence.
            if (mClaims.compare_exchange_weak(claims, next, std::memory_order_relaxed)) {
                cell.mMessage.mId = id;
                cell.mMessage.mFirst = first;
                cell.mMessage.mSecond = second;
                // The release pairs with the receiver's acquire load of the sequence, so the
                // receiver sees the whole message once it sees this number.
                cell.mSequence.store(number + 1u, std::memory_order_release);
                return true;
            }
        } else if (lead < 0) {
            // The cell still holds the message of the last lap: the ring is full.
            return false;
        } else {
            // Another poster claimed this number first.
            claims = mClaims.load(std::memory_order_relaxed);
        }
    }
}

void TSMessageQueue::PostToOverflow(const unsigned long id, const uintptr_t first,
                                    const uintptr_t second, const bool counted)
{
    const OverflowHold hold(mOverflowMutex);
    // Set on every call, under the mutex: the receiver may have emptied the list and cleared the
    // flag since the caller looked, and a message in the list with the flag down would not be
    // found.
    mOverflowing.store(true, std::memory_order_seq_cst);
    // The count goes in before the message can be seen.
    if (counted)
        mClaims.fetch_add(kCountedOne, std::memory_order_relaxed);
    mOverflow.push_back(TSPostedMessage{id, first, second});
    mOverflowLength.store(mOverflow.size() - mOverflowHead, std::memory_order_relaxed);
}

void TSMessageQueue::AppendOwn(const TSPostedMessage& message)
{
    // Places before mOwnHead are not used again until the list is empty and both indexes return to
    // 0. The room goes from 0 to 64, then 128, and so on.
    if (mOwnEnd == mOwnRoom) {
        mOwnRoom = std::max(kFirstOwnRoom, 2 * mOwnRoom);
        mOwn.resize(mOwnRoom);
    }
    mOwn[mOwnEnd++] = message;
}

size_t TSMessageQueue::TakeOwn(std::vector<TSPostedMessage>& into)
{
    const size_t taken = mOwnEnd - mOwnHead;
    if (taken == 0)
        return 0;
    into.insert(into.end(), mOwn.begin() + static_cast<std::ptrdiff_t>(mOwnHead),
                mOwn.begin() + static_cast<std::ptrdiff_t>(mOwnEnd));
    // The storage and mOwnRoom stay as they are, so later posts reuse the room without allocating.
    mOwnHead = 0;
    mOwnEnd = 0;
    mOwnLength.store(0, std::memory_order_relaxed);
    return taken;
}

template <typename Taker>
size_t TSMessageQueue::TakeRing(Taker take)
{
    uint32_t head = mHead.load(std::memory_order_relaxed);
    const uint32_t first = head;
    for (;;) {
        Cell& cell = mCells[head & kCellMask];
        if (cell.mSequence.load(std::memory_order_acquire) != head + 1u)
            break;
        // The taker gets a reference into the cell and must copy the message before returning,
        // since the next store lets a poster overwrite it.
        take(cell.mMessage);
        // Frees the cell for the next lap: cell 3, taken at head 3, now waits for claim 515.
        cell.mSequence.store(head + kCells, std::memory_order_release);
        ++head;
    }
    mHead.store(head, std::memory_order_release);
    return head - first;
}

bool TSMessageQueue::TakeRingOne(TSPostedMessage& message)
{
    const uint32_t head = mHead.load(std::memory_order_relaxed);
    Cell& cell = mCells[head & kCellMask];
    if (cell.mSequence.load(std::memory_order_acquire) != head + 1u)
        return false;
    message = cell.mMessage;
    cell.mSequence.store(head + kCells, std::memory_order_release);
    mHead.store(head + 1u, std::memory_order_release);
    return true;
}

bool TSMessageQueue::RingIsDrained() const
{
    // Every claimed cell has been taken: none is still being written behind the head.
    return ClaimNumber(mClaims.load(std::memory_order_acquire)) ==
           mHead.load(std::memory_order_relaxed);
}

void TSMessageQueue::CatchUpCounts()
{
    const uint32_t counted = CountedPosts(mClaims.load(std::memory_order_acquire));
    // The 32-bit difference survives a wrap of the total: with 0xFFFFFFFE seen and 2 read, 4 posts
    // are added.
    mPending += static_cast<uint32_t>(counted - mCountedSeen);
    mCountedSeen = counted;
}

void TSMessageQueue::CountOff(const size_t taken)
{
    // Catching up first brings in the counts of the messages just taken; otherwise they would be
    // added later, after their messages had gone.
    CatchUpCounts();
    mPending -= std::min<unsigned long>(mPending, static_cast<unsigned long>(taken));
}

bool TSMessageQueue::Take(TSPostedMessage& message)
{
    bool taken = false;
    // Messages on the own list are older than those in the ring, so they go first.
    if (mOwnHead < mOwnEnd) {
        message = mOwn[mOwnHead++];
        if (mOwnHead == mOwnEnd) {
            mOwnHead = 0;
            mOwnEnd = 0;
        }
        mOwnLength.store(mOwnEnd - mOwnHead, std::memory_order_relaxed);
        taken = true;
    } else {
        taken = TakeRingOne(message);
    }
    if (!taken && mOverflowing.load(std::memory_order_seq_cst)) {
        const OverflowHold hold(mOverflowMutex);
        // Looks again under the mutex, as a cell may have been published since the first try. The
        // overflow's messages are held back while any claimed cell is outstanding.
        taken = TakeRingOne(message);
        if (!taken && RingIsDrained() && mOverflowHead < mOverflow.size()) {
            message = mOverflow[mOverflowHead++];
            taken = true;
            if (mOverflowHead == mOverflow.size()) {
                mOverflow.clear();
                mOverflowHead = 0;
                // Cleared under the mutex that PostToOverflow holds, so a post either gets its
                // message in before the emptiness check or raises the flag again afterwards.
                mOverflowing.store(false, std::memory_order_seq_cst);
            }
            mOverflowLength.store(mOverflow.size() - mOverflowHead, std::memory_order_relaxed);
        }
    }
    if (taken)
        CountOff(1);
    return taken;
}

size_t TSMessageQueue::TakeAll(std::vector<TSPostedMessage>& into)
{
    const auto append = [&into](const TSPostedMessage& message) { into.push_back(message); };
    size_t taken = TakeOwn(into);
    taken += TakeRing(append);
    if (mOverflowing.load(std::memory_order_seq_cst)) {
        const OverflowHold hold(mOverflowMutex);
        taken += TakeRing(append);
        // If a claimed cell is still being written, the overflow list stays whole and its flag
        // stays up for a later call.
        if (RingIsDrained()) {
            into.insert(into.end(), mOverflow.begin() + static_cast<std::ptrdiff_t>(mOverflowHead),
                        mOverflow.end());
            taken += mOverflow.size() - mOverflowHead;
            mOverflow.clear();
            mOverflowHead = 0;
            mOverflowing.store(false, std::memory_order_seq_cst);
            mOverflowLength.store(0, std::memory_order_relaxed);
        }
    }
    if (taken > 0)
        CountOff(taken);
    return taken;
}

bool TSMessageQueue::TakePendingCount()
{
    CatchUpCounts();
    if (mPending == 0)
        return false;
    // Uses up a count without taking a message. TSThread::Receive does this after its pump has
    // handled an event.
    --mPending;
    return true;
}

unsigned long TSMessageQueue::GetLength() const
{
    // The head first: it never passes a claim number read after it.
    const uint32_t head = mHead.load(std::memory_order_acquire);
    const uint32_t claimed = ClaimNumber(mClaims.load(std::memory_order_acquire));
    // Cells claimed but not yet written are included: head 510 and claim number 514 give 4. The
    // three parts are read one after another, so the sum is a snapshot that can be off while
    // messages move.
    return static_cast<unsigned long>(static_cast<uint32_t>(claimed - head)) +
           static_cast<unsigned long>(mOwnLength.load(std::memory_order_relaxed)) +
           static_cast<unsigned long>(mOverflowLength.load(std::memory_order_relaxed));
}
