/*
 * Only the taken flag excludes other threads. The owner id and the nesting depth belong to whoever
 * holds the lock, so both are set right after the winning exchange and need no ordering of their
 * own.
 */
#include "GXLock.h"

#include <ctime>

#include <sched.h>

GXRecursiveLock gGXLock;

void GXRecursiveLock::lock()
{
    const pthread_t self = pthread_self();
    // A thread stores only its own id and clears it before freeing the lock, so a match here
    // cannot come from another holder.
    if (mTaken.load(std::memory_order_relaxed) != 0 &&
        pthread_equal(mOwner.load(std::memory_order_relaxed), self)) {
        ++mDepth;
        return;
    }
    unsigned retries = 0;
    while (mTaken.exchange(1, std::memory_order_acquire) != 0) {
        if (retries >= kYieldRetries) {
            const timespec pause = {0, 100000};
            nanosleep(&pause, nullptr);
        } else if (retries >= kSpinRetries) {
            sched_yield();
        }
        ++retries;
    }
    mOwner.store(self, std::memory_order_relaxed);
    mDepth = 1;
}
