#include "PlatEvent.h"

#include "PlatError.h"
#include "PlatPosixClock.h"
#include "PlatThread.h"

#include <new>
#include <pthread.h>

// Every event shares one mutex and one condition variable: a set wakes every waiter, and each
// waiter rescans its own events, so an event needs no system object of its own.
struct PlatEvent {
    bool manualReset;
    bool signalled;
};

namespace {

pthread_mutex_t sEventLock = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t sEventCondition;
pthread_once_t sEventOnce = PTHREAD_ONCE_INIT;

void InitEventCondition()
{
    PlatPosix::InitMonotonicCondition(&sEventCondition);
}

void EnsureEventCondition()
{
    pthread_once(&sEventOnce, InitEventCondition);
}

// Under sEventLock: the index of the first signalled event (taking an auto-reset one), or -1.
int TakeSignalled(PlatEvent* const* const events, const uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        PlatEvent* const event = events[i];
        if (event->signalled) {
            if (!event->manualReset)
                event->signalled = false;
            return static_cast<int>(i);
        }
    }
    return kPlatWaitTimeout;
}

} // namespace

PlatEvent* PlatEventCreate(const int manualReset, const int initiallySignalled)
{
    EnsureEventCondition();
    PlatEvent* const event = new (std::nothrow) PlatEvent { manualReset != 0, initiallySignalled != 0 };
    if (event == nullptr)
        PlatPosix::SetLastError(kPlatErrorNotEnoughMemory);
    return event;
}

void PlatEventDestroy(PlatEvent* const event)
{
    delete event;
}

int PlatEventSet(PlatEvent* const event)
{
    if (event == nullptr)
        return PlatPosix::Fail(kPlatErrorInvalidHandle);
    EnsureEventCondition();
    pthread_mutex_lock(&sEventLock);
    event->signalled = true;
    pthread_cond_broadcast(&sEventCondition);
    pthread_mutex_unlock(&sEventLock);
    return 1;
}

int PlatEventReset(PlatEvent* const event)
{
    if (event == nullptr)
        return PlatPosix::Fail(kPlatErrorInvalidHandle);
    pthread_mutex_lock(&sEventLock);
    event->signalled = false;
    pthread_mutex_unlock(&sEventLock);
    return 1;
}

int PlatEventWaitAny(PlatEvent* const* const events, const uint32_t count, const uint32_t milliseconds)
{
    if (events == nullptr || count == 0 || count > kPlatMaximumWaitEvents) {
        PlatPosix::SetLastError(kPlatErrorInvalidParameter);
        return kPlatWaitInvalid;
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (events[i] == nullptr) {
            PlatPosix::SetLastError(kPlatErrorInvalidHandle);
            return kPlatWaitInvalid;
        }
    }
    EnsureEventCondition();
    const bool forever = milliseconds == kPlatWaitForever;
    const uint64_t deadline = PlatPosix::MonotonicNanoseconds()
        + (forever ? 0 : static_cast<uint64_t>(milliseconds) * 1000000ull);

    pthread_mutex_lock(&sEventLock);
    int taken = TakeSignalled(events, count);
    while (taken < 0 && milliseconds != 0) {
        if (forever) {
            pthread_cond_wait(&sEventCondition, &sEventLock);
        } else {
            if (PlatPosix::MonotonicNanoseconds() >= deadline)
                break;
            PlatPosix::WaitUntil(&sEventCondition, &sEventLock, deadline);
        }
        taken = TakeSignalled(events, count);
    }
    pthread_mutex_unlock(&sEventLock);
    return taken;
}

int PlatEventWait(PlatEvent* const event, const uint32_t milliseconds)
{
    PlatEvent* const events[1] = { event };
    return PlatEventWaitAny(events, 1, milliseconds);
}
