/*
 * Implements waitable events on top of one mutex, with a condition variable per waiting thread.
 * Setting an event raises its flag and signals the listed waiters that hold it; each waiter then
 * takes the mutex again and scans its own events from the lowest index. Flags, the waiter list and
 * the records on it are read and changed only under that mutex once an event has been created. A
 * wait first tries to take an event without listing itself, and joins the list only when it has to
 * block.
 */
#include "PlatEvent.h"

#include "PlatError.h"
#include "PlatPosixClock.h"
#include "PlatThread.h"

#include <new>
#include <pthread.h>

// Events are two flags under one process-wide mutex; they need no system object of their own.
// A thread that has to wait puts a wait record (its events and its own condition variable) on a
// list, and a set wakes only the waiters whose records hold that event. Each woken waiter rescans
// its own events, so one auto-reset event set once is taken by exactly one waiter.
struct PlatEvent
{
    bool manualReset;
    bool signalled;
};

namespace {

// One per waiting thread, on the list only while it waits.
struct WaitRecord
{
    // Borrowed from the caller of the wait, who stays blocked for as long as the record is listed.
    PlatEvent* const* events = nullptr;
    uint32_t count = 0;
    WaitRecord* previous = nullptr;
    WaitRecord* next = nullptr;
    pthread_cond_t condition;
    // True once the condition is initialised. It stays true between waits, so a thread makes its
    // condition once and reuses it until the thread ends.
    bool conditionMade = false;

    ~WaitRecord()
    {
        if (conditionMade)
            pthread_cond_destroy(&condition);
        conditionMade = false;
    }
    bool Holds(const PlatEvent* const event) const
    {
        for (uint32_t i = 0; i < count; ++i) {
            if (events[i] == event)
                return true;
        }
        return false;
    }
};

pthread_mutex_t sEventLock = PTHREAD_MUTEX_INITIALIZER;
WaitRecord* sWaiters = nullptr;
// One record per thread is enough, as a blocked thread is in a single wait at a time.
thread_local WaitRecord tWaitRecord;

// Under sEventLock: the index of the first signalled event (taking an auto-reset one), or -1.
int TakeSignalled(PlatEvent* const* const events, const uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        PlatEvent* const event = events[i];
        if (event->signalled) {
            // Clearing the flag under the same lock hold that saw it set is what stops two waiters
            // from taking one auto-reset event.
            if (!event->manualReset)
                event->signalled = false;
            return static_cast<int>(i);
        }
    }
    return kPlatWaitTimeout;
}

// Call with sEventLock held. The record goes in at the head, and its place does not matter because
// a set walks the whole list.
void Enlist(WaitRecord& record, PlatEvent* const* const events, const uint32_t count)
{
    record.events = events;
    record.count = count;
    record.previous = nullptr;
    record.next = sWaiters;
    if (sWaiters != nullptr)
        sWaiters->previous = &record;
    sWaiters = &record;
}

void Delist(WaitRecord& record)
{
    // No previous record means this one is the head, so the head pointer moves on instead. Call
    // with sEventLock held.
    if (record.previous != nullptr)
        record.previous->next = record.next;
    else
        sWaiters = record.next;
    if (record.next != nullptr)
        record.next->previous = record.previous;
    record.previous = nullptr;
    record.next = nullptr;
    record.events = nullptr;
    record.count = 0;
}

} // namespace

PlatEvent* PlatEventCreate(const int manualReset, const int initiallySignalled)
{
    PlatEvent* const event =
        new (std::nothrow) PlatEvent{manualReset != 0, initiallySignalled != 0};
    if (event == nullptr)
        PlatPosix::SetLastError(kPlatErrorNotEnoughMemory);
    return event;
}

// The mutex is not taken here, so the caller must make sure that no other thread is still using
// the event.
void PlatEventDestroy(PlatEvent* const event)
{
    delete event;
}

int PlatEventSet(PlatEvent* const event)
{
    if (event == nullptr)
        return PlatPosix::Fail(kPlatErrorInvalidHandle);
    pthread_mutex_lock(&sEventLock);
    // A flag and not a counter: two sets before a wait on an auto-reset event release one waiter,
    // not two.
    event->signalled = true;
    for (WaitRecord* record = sWaiters; record != nullptr; record = record->next) {
        // Signal is enough because a single thread waits on each condition. Every waiter holding
        // the event is woken; for an auto-reset event the first to get the mutex takes it and the
        // rest go back to waiting.
        if (record->Holds(event))
            pthread_cond_signal(&record->condition);
    }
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

int PlatEventWaitAny(PlatEvent* const* const events, const uint32_t count,
                     const uint32_t milliseconds)
{
    if (events == nullptr || count == 0 || count > kPlatMaximumWaitEvents) {
        PlatPosix::SetLastError(kPlatErrorInvalidParameter);
        return kPlatWaitInvalid;
    }
    // Checked before the lock and before anything is taken, so one null entry fails the call and
    // leaves the other events untouched.
    for (uint32_t i = 0; i < count; ++i) {
        if (events[i] == nullptr) {
            PlatPosix::SetLastError(kPlatErrorInvalidHandle);
            return kPlatWaitInvalid;
        }
    }
    const bool forever = milliseconds == kPlatWaitForever;
    // The deadline is fixed once, so repeated wake-ups do not lengthen the wait. For 250
    // milliseconds it lies 250000000 nanoseconds ahead; for an endless wait it is not used.
    const uint64_t deadline = PlatPosix::MonotonicNanoseconds() +
                              (forever ? 0 : static_cast<uint64_t>(milliseconds) * 1000000ull);

    WaitRecord& record = tWaitRecord;
    // A call with 0 milliseconds only polls and never blocks, so it needs no condition variable
    // and cannot fail for lack of one.
    if (!record.conditionMade && milliseconds != 0) {
        if (PlatPosix::InitMonotonicCondition(&record.condition) != 0) {
            PlatPosix::SetLastError(kPlatErrorNotEnoughMemory);
            return kPlatWaitInvalid;
        }
        record.conditionMade = true;
    }

    pthread_mutex_lock(&sEventLock);
    // The scan and the enlisting below share one lock hold. Were the lock released between them, a
    // set could slip in and find no record to wake.
    int taken = TakeSignalled(events, count);
    if (taken < 0 && milliseconds != 0) {
        Enlist(record, events, count);
        while (taken < 0) {
            if (forever) {
                pthread_cond_wait(&record.condition, &sEventLock);
            } else {
                // Tested after a scan has found nothing, so an event set right at the deadline is
                // still taken rather than reported as a time-out.
                if (PlatPosix::MonotonicNanoseconds() >= deadline)
                    break;
                PlatPosix::WaitUntil(&record.condition, &sEventLock, deadline);
            }
            // A wake-up proves nothing by itself: it may be spurious, or another waiter may have
            // taken the event first. Only this scan ends the loop with success.
            taken = TakeSignalled(events, count);
        }
        // Must happen before the lock is released, since the record points at the caller's array,
        // which may be gone after the return.
        Delist(record);
    }
    pthread_mutex_unlock(&sEventLock);
    return taken;
}

int PlatEventWait(PlatEvent* const event, const uint32_t milliseconds)
{
    // A null event is caught by the check of each entry in PlatEventWaitAny, because the array
    // itself is not null.
    PlatEvent* const events[1] = {event};
    return PlatEventWaitAny(events, 1, milliseconds);
}
