/*
 * Exercises the pool through its counters, chunk count and the addresses it hands out. Objects
 * come from chunks while a slot is free or another chunk may be added, and from the heap after
 * that; both routes count as requests and deletions, while the NormalNews and NormalDeletes
 * counters cover the heap alone. Release and SetSize succeed only when no object is out, so the
 * tests give back what they took before expecting either to work.
 */
#include "UMemoryPool.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Has no constructor and no member initializers, so the zeros a test reads from it must come from
// the pool.
struct Plain
{
    int mA;
    double mB;
};

// Counts constructions and destructions, to show that objects live as long as their chunk.
struct Counted
{
    Counted() { ++sConstructed; }
    ~Counted() { ++sDestroyed; }
    int mValue = 0;
    static inline int sConstructed = 0;
    static inline int sDestroyed = 0;
};

class UMemoryPoolTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The counters are static and would otherwise carry over from one test to the next in the
        // same process.
        Counted::sConstructed = 0;
        Counted::sDestroyed = 0;
    }
};

} // namespace

// Without a SetSize call the pool holds one chunk of 250 objects, so the 251st New is the first to
// reach the heap.
TEST_F(UMemoryPoolTest, NewPoolHandsOutOneChunkFromItsLastSlotThenUsesTheHeap)
{
    UMemoryPool<Plain> pool;
    std::vector<Plain*> objects;
    for (int i = 0; i < 250; ++i) {
        objects.push_back(pool.New());
    }
    EXPECT_EQ(pool.GetChunkCount(), 1u);
    for (int i = 1; i < 250; ++i) {
        EXPECT_EQ(objects[i], objects[0] - i); // from the chunk's last object downwards
    }
    EXPECT_EQ(pool.GetNormalNews(), 0);
    Plain* const heap = pool.New();
    EXPECT_EQ(pool.GetNormalNews(), 1);
    // The chunk spans objects[249], its lowest address, to objects[0], its highest; a heap object
    // must lie outside that span.
    EXPECT_TRUE(heap < objects[249] || heap > objects[0]);

    pool.Delete(heap);
    EXPECT_EQ(pool.GetNormalDeletes(), 1);
    for (Plain* object : objects) {
        pool.Delete(object);
    }
    EXPECT_EQ(pool.GetDeletions(), 251);
    EXPECT_EQ(pool.GetObjectsOut(), 0u);
    EXPECT_TRUE(pool.Release());
}

TEST_F(UMemoryPoolTest, ObjectsWithoutAConstructorAreZeroFilled)
{
    UMemoryPool<Plain> pool;
    Plain* const object = pool.New();
    EXPECT_EQ(object->mA, 0);
    EXPECT_EQ(object->mB, 0.0);
    pool.Delete(object);
}

TEST_F(UMemoryPoolTest, ObjectsAreBuiltOncePerChunkAndKeepTheirState)
{
    {
        UMemoryPool<Counted> pool;
        ASSERT_TRUE(pool.SetSize(10, 2, 1));
        // SetSize builds the initial chunk at once: 10 constructions before the first New. New and
        // Delete then only move objects in and out of use, so neither counter changes until the
        // chunk goes.
        EXPECT_EQ(Counted::sConstructed, 10);
        Counted* const object = pool.New();
        object->mValue = 42;
        pool.Delete(object);
        Counted* const again = pool.New();
        EXPECT_EQ(again, object);
        EXPECT_EQ(again->mValue, 42); // handed out as its last user left it
        EXPECT_EQ(Counted::sConstructed, 10);
        EXPECT_EQ(Counted::sDestroyed, 0);
        pool.Delete(again);
    }
    EXPECT_EQ(Counted::sDestroyed, 10); // the destructor released the chunk
}

TEST_F(UMemoryPoolTest, PeakUsageLeaksAndRefusedRelease)
{
    UMemoryPool<int> pool;
    int* const a = pool.New();
    int* const b = pool.New();
    int* const c = pool.New();
    pool.Delete(a);
    // The peak keeps the highest number out at one time, so deleting a doesn't lower it. Leaks are
    // requests minus deletions: 3 - 1 = 2.
    EXPECT_EQ(pool.GetPeakUsage(), 3);
    const std::string stats = pool.DumpStats(false);
    EXPECT_EQ(stats,
              "!UMemoryPool< int >: Stats are:\n\tRequests: 3\n\tDeletions: 1\n\tPeak usage: 3\n"
              "\tNormalNews: 0\n\tNormalDeletes: 0\n\tLeaks: 2\n");
    // A refused release changes nothing, so b and c stay valid and can still be given back.
    EXPECT_FALSE(pool.Release());
    EXPECT_EQ(pool.GetChunkCount(), 1u); // nothing freed
    EXPECT_EQ(pool.GetObjectsOut(), 2u);
    pool.Delete(b);
    pool.Delete(c);
    EXPECT_TRUE(pool.Release());
}

TEST_F(UMemoryPoolTest, DumpStatsGoesToTheDebugOutput)
{
    UMemoryPool<Plain> pool;
    testing::internal::CaptureStderr();
    pool.DumpStats(true);
    // Only the end of the type's name is matched, since the spelling of the unnamed namespace
    // before it depends on the compiler.
    EXPECT_THAT(testing::internal::GetCapturedStderr(),
                testing::HasSubstr("Plain >: Stats are:\n"));
}

TEST_F(UMemoryPoolTest, SetSizeRefusesWhileAnObjectIsOut)
{
    UMemoryPool<int> pool;
    ASSERT_TRUE(pool.SetSize(8, 4, 2));
    EXPECT_EQ(pool.GetChunkCount(), 2u);
    int* const object = pool.New();
    // A refusal must leave the old sizes and chunks in place, because the object still lives in
    // one of them.
    EXPECT_FALSE(pool.SetSize(16, 2, 1));
    EXPECT_EQ(pool.GetObjectsPerChunk(), 8u);
    EXPECT_EQ(pool.GetMaximumChunks(), 4u);
    EXPECT_TRUE(pool.GetSizeSet());
    pool.Delete(object);
    EXPECT_TRUE(pool.SetSize(16, 2, 1));
    EXPECT_EQ(pool.GetObjectsPerChunk(), 16u);
    // The two chunks of 8 are gone: an accepted SetSize replaces the chunks instead of adding to
    // them.
    EXPECT_EQ(pool.GetChunkCount(), 1u);
}

TEST_F(UMemoryPoolTest, GrowsChunkByChunkUpToTheMaximum)
{
    UMemoryPool<int> pool;
    ASSERT_TRUE(pool.SetSize(10, 3, 1));
    std::vector<int*> objects;
    // 10 objects in each of 3 chunks makes 30, so this loop uses the last free slot and stays off
    // the heap.
    for (int i = 0; i < 30; ++i) {
        objects.push_back(pool.New());
    }
    EXPECT_EQ(pool.GetChunkCount(), 3u);
    EXPECT_EQ(pool.GetNormalNews(), 0);
    EXPECT_FALSE(pool.AddChunk());
    int* const heap = pool.New();
    EXPECT_EQ(pool.GetNormalNews(), 1);

    // A returned object's chunk becomes the current one: the next New hands that object out again.
    pool.Delete(objects[3]);
    // Since the same pointer comes back, the vector again lists each object that is out exactly
    // once, and the loop below deletes none twice.
    EXPECT_EQ(pool.New(), objects[3]);
    pool.Delete(heap);
    for (int* object : objects) {
        pool.Delete(object);
    }
    EXPECT_TRUE(pool.Release());
    EXPECT_EQ(pool.GetChunkCount(), 0u);
    // 30 from the loop, 1 from the heap and 1 repeated New.
    EXPECT_EQ(pool.GetRequests(), 32); // counters survive a release
    int* const rebuilt = pool.New();   // and the pool builds itself again
    EXPECT_NE(rebuilt, nullptr);
    EXPECT_EQ(pool.GetChunkCount(), 1u);
    pool.Delete(rebuilt);
}

TEST_F(UMemoryPoolTest, FullChunksAreSearchedForAFreeSlot)
{
    UMemoryPool<int> pool;
    ASSERT_TRUE(pool.SetSize(2, 2, 2));
    int* const a = pool.New(); // first chunk
    int* const b = pool.New();
    // a and b have emptied the current chunk, so the pool must look through its other chunks
    // before it turns to the heap.
    int* const c = pool.New(); // second chunk, found by searching
    int* const d = pool.New();
    EXPECT_EQ(pool.GetNormalNews(), 0);
    for (int* object : {a, b, c, d}) {
        pool.Delete(object);
    }
    EXPECT_TRUE(pool.Release());
}

TEST_F(UMemoryPoolTest, ChunksOfNoObjectsLeaveEveryObjectToTheHeap)
{
    UMemoryPool<int> pool;
    ASSERT_TRUE(pool.SetSize(0, 2, 1));
    int* const first = pool.New();
    int* const second = pool.New(); // after a second chunk of no objects
    // Neither chunk has a slot to give. The first New still adds a chunk, as 1 is below the
    // maximum of 2; the second finds the maximum reached and goes straight to the heap.
    EXPECT_EQ(pool.GetChunkCount(), 2u);
    EXPECT_EQ(pool.GetNormalNews(), 2);
    pool.Delete(first);
    pool.Delete(second);
    EXPECT_EQ(pool.GetNormalDeletes(), 2);
    EXPECT_TRUE(pool.Release());
}

TEST_F(UMemoryPoolTest, GivingAnObjectBackTwiceIsAVerificationFailure)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in a child process, so the failure ends the child and not the test run.
    // The pool's only object is already back after the first Delete, so the second returns one
    // more than was handed out.
    EXPECT_DEATH(
        {
            UMemoryPool<int> pool;
            ASSERT_TRUE(pool.SetSize(1, 1, 1));
            int* const object = pool.New();
            pool.Delete(object);
            pool.Delete(object);
        },
        "Verification failure");
}
