// A thread's posted-message queue: any number of posting threads, one receiving thread.
//
// Posting takes no lock while the ring has room: a poster claims the next cell with one
// compare-and-swap of the claim word and publishes the cell with a release store; the receiver
// takes published cells in claim order, so the messages of one poster keep their order and a
// message posted after another one became visible (through any synchronization) comes after it.
// The claim word also carries the number of counted messages posted, so that a message and its
// count go in with the one atomic step.
//
// The receiving thread's own posts need no atomic step: when no other poster's message is still
// being written, the ring's messages move to the receiver's own list and the new one follows them.
//
// A full ring sends posts to an overflow list under a mutex. While the list holds messages every
// post joins it; the receiver takes from the list only once it has taken every claimed cell, and
// lets the ring be used again only when the list is empty, so the order holds across the two.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

struct PlatMutex;

struct TSPostedMessage
{
    unsigned long mId;
    uintptr_t mFirst;
    uintptr_t mSecond;
};

class TSMessageQueue
{
public:
    // Cells of the ring; a power of two.
    static constexpr uint32_t kCells = 512;

    // `receiver` holds the receiving thread's id (null: none known), so that its own posts are
    // recognized.
    explicit TSMessageQueue(const std::atomic<uint32_t>* receiver = nullptr);
    ~TSMessageQueue();
    TSMessageQueue(const TSMessageQueue&) = delete;
    TSMessageQueue& operator=(const TSMessageQueue&) = delete;

    // Any thread. Counted messages also count as pending. Waits on nothing while the ring has
    // room; a full ring holds the overflow's mutex for one append.
    void Post(unsigned long id, uintptr_t first, uintptr_t second, bool counted);

    // The receiving thread only. Takes the oldest message: false when none is waiting. Each taken
    // message, counted or not, counts one pending message off (none below zero).
    bool Take(TSPostedMessage& message);
    // The receiving thread only. Appends every waiting message in order and returns how many;
    // counts them off as Take does.
    size_t TakeAll(std::vector<TSPostedMessage>& into);
    // The receiving thread only. Counts one pending message off: false when none was pending.
    bool TakePendingCount();

    // Any thread: messages posted and not yet taken.
    unsigned long GetLength() const;

private:
    struct Cell
    {
        // The claim number this cell waits for (free), that number plus one (published), or the
        // next lap's number once the receiver has taken it.
        std::atomic<uint32_t> mSequence;
        TSPostedMessage mMessage;
    };

    bool IsReceiver() const;
    // Post's road for every case but the receiver's post with nothing in the ring and room on its
    // own list, which Post takes itself; kept out of line so that Post saves no registers for it.
    // The message's parts travel in registers: a record built on the caller's stack and read back
    // whole stalls on its piecewise stores.
    [[gnu::noinline]] void PostOtherwise(unsigned long id, uintptr_t first, uintptr_t second,
                                         bool counted, bool receiver);
    // The receiving thread's own post: false when it has to go through the ring after all.
    bool PostFromReceiver(unsigned long id, uintptr_t first, uintptr_t second, bool counted);
    bool PostToRing(unsigned long id, uintptr_t first, uintptr_t second, bool counted);
    void PostToOverflow(unsigned long id, uintptr_t first, uintptr_t second, bool counted);

    void AppendOwn(const TSPostedMessage& message);
    size_t TakeOwn(std::vector<TSPostedMessage>& into);
    // Hands each published cell from the head on to `take` in order; how many there were.
    template <typename Taker>
    size_t TakeRing(Taker take);
    bool TakeRingOne(TSPostedMessage& message);
    bool RingIsDrained() const;
    // Takes the counted posts made since the last look into the pending count.
    void CatchUpCounts();
    void CountOff(size_t taken);

    Cell* const mCells;
    const std::atomic<uint32_t>* const mReceiver;
    // Low half: the next claim number; high half: the counted messages ever posted (both wrap).
    alignas(64) std::atomic<uint64_t> mClaims;
    alignas(64) std::atomic<uint32_t> mHead;
    // The receiver's own: the counted posts already taken into mPending, the pending count, and
    // its own list (the messages of mOwn from mOwnHead up to mOwnEnd wait ahead of the ring's;
    // the list's storage is all of mOwn).
    uint32_t mCountedSeen = 0;
    unsigned long mPending = 0;
    std::vector<TSPostedMessage> mOwn;
    size_t mOwnHead = 0;
    size_t mOwnEnd = 0;
    // mOwn's size, kept apart so that the post's check needs no division.
    size_t mOwnRoom = 0;
    std::atomic<size_t> mOwnLength;
    std::atomic<bool> mOverflowing;
    PlatMutex* const mOverflowMutex;
    // Guarded by mOverflowMutex; the messages from mOverflowHead on are waiting.
    std::vector<TSPostedMessage> mOverflow;
    size_t mOverflowHead = 0;
    std::atomic<size_t> mOverflowLength;
};
