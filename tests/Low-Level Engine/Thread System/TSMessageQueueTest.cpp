#include "TSMessageQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "PlatThread.h"

namespace {

// first: the poster's number; second: its message's number in that poster's order.
constexpr unsigned long kMessage = 1024;

// The receiver's posts come from the test thread; the others each from a thread of their own,
// started and joined in turn, so that every post is done before the next begins.
class TSMessageQueueOrderTest : public ::testing::Test
{
protected:
    TSMessageQueueOrderTest() : mReceiverId(PlatCurrentThreadId()), mQueue(&mReceiverId) {}

    void PostAsReceiver(const uintptr_t number)
    {
        mQueue.Post(kMessage, 0, number, true);
        mPosted.push_back(number);
    }
    void PostFromOther(const uintptr_t number, const size_t count = 1)
    {
        std::thread([this, number, count] {
            for (size_t i = 0; i < count; ++i)
                mQueue.Post(kMessage, 1, number + i, true);
        }).join();
        for (size_t i = 0; i < count; ++i)
            mPosted.push_back(number + i);
    }
    // Takes everything as a receive loop does: one message first, then the rest in one go.
    std::vector<uintptr_t> TakeEverything()
    {
        std::vector<uintptr_t> taken;
        TSPostedMessage message{};
        if (mQueue.Take(message))
            taken.push_back(message.mSecond);
        std::vector<TSPostedMessage> rest;
        mQueue.TakeAll(rest);
        for (const TSPostedMessage& each : rest)
            taken.push_back(each.mSecond);
        return taken;
    }

    std::atomic<uint32_t> mReceiverId;
    TSMessageQueue mQueue;
    std::vector<uintptr_t> mPosted;
};

} // namespace

// Posts that follow one another arrive in that order, whichever road each takes: the receiver's
// own list, the ring, or the overflow list once the ring is full.
TEST_F(TSMessageQueueOrderTest, MessagesPostedOneAfterAnotherArriveInThatOrder)
{
    struct Case
    {
        const char* mName;
        // r: the receiver posts one; o: another thread posts one; f: another thread fills the
        // ring and goes on into the overflow list; t: everything waiting is taken and checked.
        const char* mSteps;
    };
    const Case cases[] = {
        {"receiver alone", "rrrt"},
        {"others alone", "ooot"},
        {"receiver, then others, then receiver", "roort"},
        {"others, then receiver", "oorot"},
        {"ring full, then receiver", "frt"},
        {"receiver, ring full, others, receiver", "rforrt"},
        {"taken in between", "rotorto"},
        {"ring full twice", "ftrft"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        uintptr_t next = 0;
        for (const char* step = c.mSteps; *step != '\0'; ++step) {
            if (*step == 'r') {
                PostAsReceiver(next++);
            } else if (*step == 'o') {
                PostFromOther(next++);
            } else if (*step == 'f') {
                const size_t count = TSMessageQueue::kCells + 40;
                PostFromOther(next, count);
                next += count;
            } else {
                EXPECT_EQ(mQueue.GetLength(), mPosted.size());
                EXPECT_EQ(TakeEverything(), mPosted);
                mPosted.clear();
            }
        }
        EXPECT_EQ(TakeEverything(), mPosted);
        mPosted.clear();
        EXPECT_EQ(mQueue.GetLength(), 0u);
        TSPostedMessage none{};
        EXPECT_FALSE(mQueue.Take(none));
    }
}

// Each taken message counts one pending message off, counted or not, and never below zero,
// whichever road it came by.
TEST(TSMessageQueueTest, EachTakenMessageCountsOnePendingOff)
{
    std::atomic<uint32_t> receiver{PlatCurrentThreadId()};
    TSMessageQueue queue(&receiver);
    // An uncounted message ahead of a counted one takes its count: none is left for later.
    queue.Post(5, 0, 0, false);
    std::thread([&queue] { queue.Post(1025, 0, 0, true); }).join();
    TSPostedMessage message{};
    ASSERT_TRUE(queue.Take(message));
    EXPECT_EQ(message.mId, 5u);
    std::vector<TSPostedMessage> rest;
    EXPECT_EQ(queue.TakeAll(rest), 1u);
    EXPECT_FALSE(queue.TakePendingCount());
    // Counted messages still waiting keep their counts, from either road.
    queue.Post(1026, 0, 0, true);
    std::thread([&queue] { queue.Post(1027, 0, 0, true); }).join();
    EXPECT_TRUE(queue.TakePendingCount());
    EXPECT_TRUE(queue.TakePendingCount());
    EXPECT_FALSE(queue.TakePendingCount());
    rest.clear();
    EXPECT_EQ(queue.TakeAll(rest), 2u);
    EXPECT_FALSE(queue.TakePendingCount());
}

// Several threads post at once, some past the ring's room, while the receiver takes and posts
// messages of its own: every message arrives once, and each poster's in its order.
TEST(TSMessageQueueTest, ConcurrentPostersLoseNothingAndKeepEachOnesOrder)
{
    constexpr uintptr_t kPosters = 4;
    constexpr uintptr_t kPerPoster = 3 * TSMessageQueue::kCells;
    constexpr uintptr_t kOwn = 500;
    std::atomic<uint32_t> receiver{0};
    TSMessageQueue queue(&receiver);
    std::atomic<bool> go{false};
    std::vector<std::thread> posters;
    for (uintptr_t poster = 0; poster < kPosters; ++poster)
        posters.emplace_back([&queue, &go, poster] {
            while (!go.load())
                std::this_thread::yield();
            for (uintptr_t i = 0; i < kPerPoster; ++i)
                queue.Post(kMessage, poster, i, (i & 1) == 0);
        });

    std::vector<uintptr_t> next(kPosters + 1, 0);
    std::string fault;
    uintptr_t received = 0;
    std::thread taker([&] {
        receiver.store(PlatCurrentThreadId());
        go.store(true);
        const auto check = [&](const TSPostedMessage& message) {
            ++received;
            if (message.mFirst > kPosters) {
                fault = "a message from no poster";
            } else if (message.mSecond != next[message.mFirst]) {
                fault = "poster " + std::to_string(message.mFirst) + " expected " +
                        std::to_string(next[message.mFirst]) + ", got " +
                        std::to_string(message.mSecond);
            }
            next[message.mFirst] = message.mSecond + 1;
        };
        uintptr_t own = 0;
        std::vector<TSPostedMessage> batch;
        for (unsigned turn = 0; received < kPosters * kPerPoster + kOwn && fault.empty(); ++turn) {
            if (own < kOwn && turn % 3 == 0)
                queue.Post(kMessage, kPosters, own++, true);
            TSPostedMessage message{};
            if (turn % 2 == 0) {
                if (queue.Take(message))
                    check(message);
            } else {
                batch.clear();
                queue.TakeAll(batch);
                for (const TSPostedMessage& each : batch)
                    check(each);
            }
            if (turn % 64 == 0)
                std::this_thread::yield();
        }
    });
    for (std::thread& poster : posters)
        poster.join();
    taker.join();
    EXPECT_EQ(fault, "");
    EXPECT_EQ(received, kPosters * kPerPoster + kOwn);
    for (uintptr_t poster = 0; poster < kPosters; ++poster)
        EXPECT_EQ(next[poster], kPerPoster) << poster;
    EXPECT_EQ(next[kPosters], kOwn);
    EXPECT_EQ(queue.GetLength(), 0u);
}
