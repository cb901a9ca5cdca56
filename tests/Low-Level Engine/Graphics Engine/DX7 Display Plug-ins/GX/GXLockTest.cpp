/*
 * Checks that GXRecursiveLock can be taken again by the thread that holds it, stays closed to
 * others until its last release, and keeps contending threads apart.
 */
#include "GXLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(GXLock, NestsForItsOwnerAndFreesAtTheLastRelease)
{
    GXRecursiveLock lock;
    lock.lock();
    lock.lock();
    lock.lock();
    EXPECT_EQ(lock.Depth(), 3u);
    std::atomic<bool> acquired{false};
    std::thread other([&] {
        lock.lock();
        acquired = true;
        lock.unlock();
    });
    lock.unlock();
    lock.unlock();
    // Still held once: the other thread cannot have it yet.
    EXPECT_FALSE(acquired.load());
    EXPECT_EQ(lock.Depth(), 1u);
    lock.unlock();
    other.join();
    EXPECT_TRUE(acquired.load());
    EXPECT_EQ(lock.Depth(), 0u);
}

TEST(GXLock, SerialisesContendingThreads)
{
    GXRecursiveLock lock;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                // Nesting inside the loop puts the inner acquire under contention too. The counter
                // is a plain long, so only the lock keeps the total at 4 * 20000 = 80000.
                lock.lock();
                lock.lock();
                ++counter;
                lock.unlock();
                lock.unlock();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 80000);
}

} // namespace
