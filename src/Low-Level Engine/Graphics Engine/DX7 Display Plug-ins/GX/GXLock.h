// The one process-wide recursive lock of the GX layer, `gGXLock`: every public GX operation takes
// it, and every WebGPU call of the layer runs under it. The uncontended path is one atomic
// exchange and the nested path no atomic operation; a waiting thread spins, then yields, then
// sleeps 100 microseconds between tries.
#pragma once

#include <atomic>
#include <cstdint>

#include <pthread.h>

class GXRecursiveLock
{
public:
    // Takes the lock for the calling thread, nesting when it holds it already.
    void lock();
    // Gives back one level; the last one frees the lock.
    void unlock()
    {
        if (--mDepth == 0) {
            mOwner.store(pthread_t{}, std::memory_order_relaxed);
            mTaken.store(0, std::memory_order_release);
        }
    }
    // The nesting count of the holder (0 when free); for tests.
    uint64_t Depth() const { return mDepth; }

    // The number of retries after which a waiter yields, and after which it sleeps.
    static constexpr unsigned kSpinRetries = 65;
    static constexpr unsigned kYieldRetries = 1001;

private:
    std::atomic<uint8_t> mTaken{0};
    std::atomic<pthread_t> mOwner{};
    uint64_t mDepth = 0;
};

extern GXRecursiveLock gGXLock;

// Holds `gGXLock` for a scope.
class GXLockGuard
{
public:
    GXLockGuard() { gGXLock.lock(); }
    ~GXLockGuard() { gGXLock.unlock(); }
    GXLockGuard(const GXLockGuard&) = delete;
    GXLockGuard& operator=(const GXLockGuard&) = delete;
};
