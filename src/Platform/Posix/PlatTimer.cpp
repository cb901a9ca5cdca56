/*
 * Runs one-shot and repeating timers on a single detached thread that the first start creates.
 * Starts put entries into a table guarded by sTimerLock and wake the thread, which picks the
 * earliest due entry, sleeps until then and fires it with the lock released. A stop erases the
 * entry and, off the timer thread, waits for a firing in progress through sFiringID. Since firings
 * share one thread, a slow callback delays the timers behind it.
 */
#include "PlatError.h"
#include "PlatEvent.h"
#include "PlatPosixClock.h"
#include "PlatTime.h"
#include "PlatTimerClock.h"

#include <atomic>
#include <map>
#include <new>
#include <pthread.h>

namespace {

struct Timer
{
    // In nanoseconds of the timer clock, which SetTimerClock can replace, so compare it only with
    // Now().
    uint64_t due;
    uint64_t period;
    bool repeating;
    PlatTimerCallback callback;
    void* argument;
    PlatEvent* event;
};

pthread_mutex_t sTimerLock = PTHREAD_MUTEX_INITIALIZER;
// Has no static initialiser: EnsureTimerThread prepares it, so nothing may signal it before the
// thread has started.
pthread_cond_t sTimerCondition;
// Signalled when a firing has finished, for stops that wait on it.
pthread_cond_t sFiredCondition;
std::map<uint32_t, Timer>* sTimers = nullptr;
uint32_t sNextTimerID = 1;
bool sTimerThreadStarted = false;
pthread_t sTimerThread;
// The id of the timer whose callback or event runs now outside the lock; 0 for none.
uint32_t sFiringID = 0;
// Atomic because SetTimerClock stores it without taking sTimerLock.
std::atomic<PlatPosix::TimerClock> sClock{nullptr};

uint64_t Now()
{
    const PlatPosix::TimerClock clock = sClock.load();
    return clock != nullptr ? clock() : PlatPosix::MonotonicNanoseconds();
}

// Under sTimerLock: waits until the timer clock reaches due, or the table changes.
void WaitForDue(const uint64_t due, const uint64_t now)
{
    // Carries the remaining time over to the real clock: due 5000000 and now 2000000 wait 3 ms
    // from the present moment, whatever the timer clock's origin. Needs due > now, or the unsigned
    // difference wraps.
    PlatPosix::WaitUntil(&sTimerCondition, &sTimerLock,
                         PlatPosix::MonotonicNanoseconds() + (due - now));
}

void* TimerThread(void*)
{
    pthread_mutex_lock(&sTimerLock);
    for (;;) {
        const uint64_t now = Now();
        auto chosen = sTimers->end();
        for (auto timer = sTimers->begin(); timer != sTimers->end(); ++timer) {
            // The strict comparison lets the lowest id win among equal due times, as the map is
            // ordered by id.
            if (chosen == sTimers->end() || timer->second.due < chosen->second.due)
                chosen = timer;
        }
        if (chosen == sTimers->end()) {
            pthread_cond_wait(&sTimerCondition, &sTimerLock);
            continue;
        }
        if (chosen->second.due > now) {
            // After a wait the table is searched again, since timers may have come or gone and a
            // wake-up can be spurious.
            WaitForDue(chosen->second.due, now);
            continue;
        }
        // Copied while locked: the entry may be erased below, or by a stop as soon as the lock is
        // released.
        const uint32_t id = chosen->first;
        const PlatTimerCallback callback = chosen->second.callback;
        void* const argument = chosen->second.argument;
        PlatEvent* const event = chosen->second.event;
        if (chosen->second.repeating) {
            Timer& timer = chosen->second;
            // Missed periods are skipped, not made up.
            timer.due =
                timer.due + timer.period < now ? now + timer.period : timer.due + timer.period;
        } else {
            sTimers->erase(chosen);
        }
        // Set before the lock is released, so a stop that no longer finds a one-shot timer in the
        // table still sees it firing.
        sFiringID = id;
        pthread_mutex_unlock(&sTimerLock);
        // Runs unlocked, so a callback may itself start or stop timers.
        if (callback != nullptr)
            callback(argument);
        else
            PlatEventSet(event);
        pthread_mutex_lock(&sTimerLock);
        sFiringID = 0;
        pthread_cond_broadcast(&sFiredCondition);
    }
    return nullptr;
}

// Under sTimerLock: makes the table and the timer thread if they are missing.
bool EnsureTimerThread()
{
    if (sTimers == nullptr)
        sTimers = new (std::nothrow) std::map<uint32_t, Timer>;
    if (sTimers != nullptr && !sTimerThreadStarted) {
        // Survives a failed pthread_create, so the next start tries the thread again without
        // initialising the conditions twice.
        static bool conditionsMade = false;
        if (!conditionsMade) {
            PlatPosix::InitMonotonicCondition(&sTimerCondition);
            pthread_cond_init(&sFiredCondition, nullptr);
            conditionsMade = true;
        }
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
        // The new thread first blocks on sTimerLock, held here, so it runs its loop only after
        // these variables are set.
        sTimerThreadStarted = pthread_create(&sTimerThread, &attributes, TimerThread, nullptr) == 0;
        pthread_attr_destroy(&attributes);
    }
    return sTimers != nullptr && sTimerThreadStarted;
}

uint32_t StartTimer(const uint32_t milliseconds, const int repeating,
                    const PlatTimerCallback callback, void* const argument, PlatEvent* const event)
{
    const uint64_t period =
        static_cast<uint64_t>(milliseconds <= 1 ? 1 : milliseconds) * 1000000ull;
    pthread_mutex_lock(&sTimerLock);
    if (!EnsureTimerThread()) {
        pthread_mutex_unlock(&sTimerLock);
        PlatPosix::SetLastError(kPlatErrorNotEnoughMemory);
        return 0;
    }
    const uint32_t id = sNextTimerID;
    // Skips 0, which means failure to callers and "none" in sFiringID.
    sNextTimerID = id == 0xFFFFFFFF ? 1 : id + 1;
    (*sTimers)[id] = Timer{Now() + period, period, repeating != 0, callback, argument, event};
    // The new timer may be due before the one the thread is sleeping towards.
    pthread_cond_signal(&sTimerCondition);
    pthread_mutex_unlock(&sTimerLock);
    return id;
}

} // namespace

uint32_t PlatTimerStartCallback(const uint32_t milliseconds, const int repeating,
                                const PlatTimerCallback callback, void* const argument)
{
    if (callback == nullptr)
        return 0;
    return StartTimer(milliseconds, repeating, callback, argument, nullptr);
}

uint32_t PlatTimerStartEvent(const uint32_t milliseconds, const int repeating,
                             PlatEvent* const event)
{
    if (event == nullptr)
        return 0;
    return StartTimer(milliseconds, repeating, nullptr, nullptr, event);
}

// The caller must not hold a lock that the running callback needs, or both wait forever. A
// one-shot timer already firing has left the table, so stopping it answers 0 even though the wait
// took place.
int PlatTimerStop(const uint32_t timerId)
{
    pthread_mutex_lock(&sTimerLock);
    int removed = 0;
    if (sTimers != nullptr && sTimers->erase(timerId) > 0) {
        removed = 1;
        pthread_cond_signal(&sTimerCondition);
    }
    // A firing of this timer that already left the lock is waited for, so that nothing of the
    // timer runs once the stop has returned; the timer thread itself cannot wait for itself.
    if (timerId != 0 && sTimerThreadStarted && !pthread_equal(pthread_self(), sTimerThread)) {
        while (sFiringID == timerId)
            pthread_cond_wait(&sFiredCondition, &sTimerLock);
    }
    pthread_mutex_unlock(&sTimerLock);
    return removed;
}

namespace PlatPosix {

void SetTimerClock(const TimerClock clock)
{
    sClock.store(clock);
    TimerClockAdvanced();
}

void TimerClockAdvanced()
{
    pthread_mutex_lock(&sTimerLock);
    // Before the thread exists the condition may be uninitialised, and nobody waits on it.
    if (sTimerThreadStarted)
        pthread_cond_signal(&sTimerCondition);
    pthread_mutex_unlock(&sTimerLock);
}

// False once a one-shot timer begins to fire; due may be null to ask only whether the timer
// exists.
bool TimerDueTime(const uint32_t timerId, uint64_t* const due)
{
    pthread_mutex_lock(&sTimerLock);
    bool found = false;
    if (sTimers != nullptr) {
        const auto timer = sTimers->find(timerId);
        if (timer != sTimers->end()) {
            found = true;
            if (due != nullptr)
                *due = timer->second.due;
        }
    }
    pthread_mutex_unlock(&sTimerLock);
    return found;
}

void SetNextTimerId(const uint32_t id)
{
    pthread_mutex_lock(&sTimerLock);
    sNextTimerID = id == 0 ? 1 : id;
    pthread_mutex_unlock(&sTimerLock);
}

} // namespace PlatPosix
