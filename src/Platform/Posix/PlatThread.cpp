/*
 * Runs functions on detached threads and tracks each through a counted record shared by the thread
 * and its openers. PlatThreadCreate starts ThreadEntry, which publishes its id, waits until it is
 * no longer suspended, runs the function, stores the exit code and then sets the finished event.
 * PlatThreadWait waits for that event, so an exit code read after a successful wait is the final
 * one. An opener gives up its reference with PlatThreadClose, and the last reference dropped frees
 * the record.
 */
#include "PlatThread.h"

#include "PlatError.h"
#include "PlatEvent.h"

#include <cstdint>
#include <new>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>
#ifdef __APPLE__
#include <pthread/qos.h>
#else
#include <sys/syscall.h>
#endif

// A thread record. Its own mutex guards the counts, flags, exit code, priority and id; the
// finished event is set (under the event lock, never while this mutex is held) once the exit code
// is stored.
struct PlatThread
{
    pthread_mutex_t mutex;
    // Signals two changes, the id becoming known and the suspend count reaching zero, so both
    // waits test their own condition in a loop.
    pthread_cond_t condition;
    int32_t references;
    // Holds the thread back before its function begins; it is not looked at afterwards by the
    // thread.
    uint32_t suspendCount;
    bool running;
    bool idKnown;
    uint32_t exitCode;
    int32_t priority;
    uint32_t id;
    pthread_t handle;
    PlatThreadFunction function;
    void* argument;
    PlatEvent* finished;
};

namespace {

constexpr size_t kStackGranule = 65536;

// The calling thread's own record; null in a thread not made here until PlatThreadOpenCurrent
// gives it one.
thread_local PlatThread* tCurrentThread = nullptr;

PlatThread* NewRecord()
{
    PlatThread* const thread = new (std::nothrow) PlatThread{};
    if (thread == nullptr)
        return nullptr;
    // Created before the mutex and condition, so that on failure there is just the memory to
    // release.
    thread->finished = PlatEventCreate(1, 0);
    if (thread->finished == nullptr) {
        delete thread;
        return nullptr;
    }
    pthread_mutex_init(&thread->mutex, nullptr);
    pthread_cond_init(&thread->condition, nullptr);
    thread->references = 1;
    thread->running = true;
    thread->exitCode = kPlatThreadStillActive;
    return thread;
}

void FreeRecord(PlatThread* const thread)
{
    pthread_cond_destroy(&thread->condition);
    pthread_mutex_destroy(&thread->mutex);
    PlatEventDestroy(thread->finished);
    delete thread;
}

// The result is decided under the mutex, so one caller alone sees the count reach zero. Freeing
// waits until after the unlock, because a locked mutex must not be destroyed.
void DropReference(PlatThread* const thread)
{
    pthread_mutex_lock(&thread->mutex);
    const bool last = --thread->references == 0;
    pthread_mutex_unlock(&thread->mutex);
    if (last)
        FreeRecord(thread);
}

// Applies the scheduling class of a priority to the calling thread. Linux has no quality-of-service
// classes; threads keep the default scheduling there.
void ApplyPriority(const int32_t priority)
{
#ifdef __APPLE__
    qos_class_t qos = QOS_CLASS_BACKGROUND;
    // Priorities of 2 and more are interactive, 0 and 1 user-initiated, -1 and -2 utility, and
    // lower ones background.
    if (priority >= 2)
        qos = QOS_CLASS_USER_INTERACTIVE;
    else if (priority >= 0)
        qos = QOS_CLASS_USER_INITIATED;
    else if (priority >= -2)
        qos = QOS_CLASS_UTILITY;
    pthread_set_qos_class_self_np(qos, 0);
#else
    (void)priority;
#endif
}

void* ThreadEntry(void* const parameter)
{
    PlatThread* const thread = static_cast<PlatThread*>(parameter);
    tCurrentThread = thread;

    pthread_mutex_lock(&thread->mutex);
    // The id is published before the suspend wait; otherwise PlatThreadCreate would wait forever
    // for a thread created suspended.
    thread->id = PlatCurrentThreadId();
    thread->idKnown = true;
    pthread_cond_broadcast(&thread->condition);
    while (thread->suspendCount > 0)
        pthread_cond_wait(&thread->condition, &thread->mutex);
    // Read after the suspend wait, so a priority set while the thread was held back takes effect
    // before its function runs.
    const int32_t priority = thread->priority;
    pthread_mutex_unlock(&thread->mutex);

    if (priority != 0)
        ApplyPriority(priority);

    // Called without the mutex, so that other threads can use the record while the function runs.
    const uint32_t exitCode = thread->function(thread->argument);

    pthread_mutex_lock(&thread->mutex);
    thread->exitCode = exitCode;
    thread->running = false;
    pthread_mutex_unlock(&thread->mutex);
    // Comes after the exit code is stored, so a waiter that wakes up doesn't read the still-active
    // value. The thread's own reference keeps the record and its event alive until this call is
    // over.
    PlatEventSet(thread->finished);

    // Cleared before the drop, which may free the record.
    tCurrentThread = nullptr;
    DropReference(thread);
    return nullptr;
}

// Rounds up to whole granules of 65536 bytes: 1 becomes 65536 and 70000 becomes 131072. Zero stays
// zero and leaves the system's default size in place.
size_t RoundStackSize(const size_t stackSize)
{
    if (stackSize == 0)
        return 0;
    // A size too large to round up keeps its whole granules: it fails at creation, it does not
    // wrap round to a small stack.
    if (stackSize > SIZE_MAX - (kStackGranule - 1))
        return stackSize / kStackGranule * kStackGranule;
    return (stackSize + kStackGranule - 1) / kStackGranule * kStackGranule;
}

} // namespace

#ifndef __APPLE__
namespace {

// The calling thread's id, asked of the kernel once: every lock of the engine asks for it. A
// child made by fork has new ids, so the thread that forked forgets its own in the child.
thread_local uint32_t tThreadId = 0;

void ForgetThreadId()
{
    tThreadId = 0;
}

} // namespace
#endif

uint32_t PlatCurrentThreadId()
{
#ifdef __APPLE__
    uint64_t id = 0;
    // The system's id has 64 bits; the low 32 are returned.
    pthread_threadid_np(nullptr, &id);
    return static_cast<uint32_t>(id);
#else
    if (tThreadId == 0) {
        // A static's initializer runs once even when several threads arrive together, so the fork
        // handler is registered a single time.
        static const int sForkHandler = pthread_atfork(nullptr, nullptr, ForgetThreadId);
        (void)sForkHandler;
        tThreadId = static_cast<uint32_t>(syscall(SYS_gettid));
    }
    return tThreadId;
#endif
}

PlatThread* PlatThreadCreate(const PlatThreadFunction function, void* const argument,
                             const size_t stackSize, const int startSuspended,
                             uint32_t* const threadId)
{
    if (function == nullptr) {
        PlatPosix::SetLastError(kPlatErrorInvalidParameter);
        return nullptr;
    }
    PlatThread* const thread = NewRecord();
    if (thread == nullptr) {
        PlatPosix::SetLastError(kPlatErrorNotEnoughMemory);
        return nullptr;
    }
    // One reference is for the new thread and one for the caller. No lock is needed yet, as no
    // other thread knows the record.
    thread->references = 2;
    thread->suspendCount = startSuspended ? 1 : 0;
    thread->function = function;
    thread->argument = argument;

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // Detached threads are not joined; their end is seen through the finished event, and the
    // system reclaims them by itself.
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    int result = 0;
    const size_t rounded = RoundStackSize(stackSize);
    if (rounded != 0)
        result = pthread_attr_setstacksize(&attributes, rounded);

    // Held across the creation, so the new thread can't read the record until the handle is stored
    // and this thread waits on the condition.
    pthread_mutex_lock(&thread->mutex);
    if (result == 0)
        result = pthread_create(&thread->handle, &attributes, ThreadEntry, thread);
    pthread_attr_destroy(&attributes);
    if (result != 0) {
        pthread_mutex_unlock(&thread->mutex);
        // No thread was started to drop its reference, so the count is set back to the caller's
        // alone and the next call frees the record.
        thread->references = 1;
        DropReference(thread);
        PlatPosix::SetLastError(PlatPosix::ErrorFromErrno(result));
        return nullptr;
    }
    while (!thread->idKnown)
        pthread_cond_wait(&thread->condition, &thread->mutex);
    if (threadId != nullptr)
        *threadId = thread->id;
    pthread_mutex_unlock(&thread->mutex);
    return thread;
}

// Each call adds a reference that the caller has to close. In a thread not made here, the first
// call creates the record and later calls return the same one; its starting reference stays with
// the thread.
PlatThread* PlatThreadOpenCurrent()
{
    PlatThread* thread = tCurrentThread;
    if (thread == nullptr) {
        // A thread not made here (the main thread): its record is never freed by the thread and its
        // finished event is never set.
        thread = NewRecord();
        if (thread == nullptr) {
            PlatPosix::SetLastError(kPlatErrorNotEnoughMemory);
            return nullptr;
        }
        thread->handle = pthread_self();
        thread->id = PlatCurrentThreadId();
        thread->idKnown = true;
        tCurrentThread = thread;
    }
    pthread_mutex_lock(&thread->mutex);
    ++thread->references;
    pthread_mutex_unlock(&thread->mutex);
    return thread;
}

void PlatThreadClose(PlatThread* const thread)
{
    if (thread != nullptr)
        DropReference(thread);
}

// Gives the still-active value until the function has returned. A null output pointer is accepted
// and the call still succeeds.
int PlatThreadGetExitCode(PlatThread* const thread, uint32_t* const exitCode)
{
    if (thread == nullptr)
        return PlatPosix::Fail(kPlatErrorInvalidHandle);
    pthread_mutex_lock(&thread->mutex);
    const uint32_t code = thread->exitCode;
    pthread_mutex_unlock(&thread->mutex);
    if (exitCode != nullptr)
        *exitCode = code;
    return 1;
}

int PlatThreadWait(PlatThread* const thread, const uint32_t milliseconds)
{
    if (thread == nullptr) {
        PlatPosix::SetLastError(kPlatErrorInvalidHandle);
        return kPlatWaitInvalid;
    }
    // Waits without the record's mutex, which the ending thread needs to store its exit code. The
    // caller must keep its reference during the wait.
    return PlatEventWait(thread->finished, milliseconds);
}

int32_t PlatThreadGetPriority(PlatThread* const thread)
{
    if (thread == nullptr) {
        PlatPosix::SetLastError(kPlatErrorInvalidHandle);
        return kPlatThreadPriorityError;
    }
    pthread_mutex_lock(&thread->mutex);
    const int32_t priority = thread->priority;
    pthread_mutex_unlock(&thread->mutex);
    return priority;
}

int PlatThreadSetPriority(PlatThread* const thread, const int32_t priority)
{
    if (thread == nullptr)
        return PlatPosix::Fail(kPlatErrorInvalidHandle);
    if (priority < kPlatThreadPriorityLowest || priority > kPlatThreadPriorityHighest)
        return PlatPosix::Fail(kPlatErrorInvalidParameter);
    pthread_mutex_lock(&thread->mutex);
    thread->priority = priority;
    pthread_mutex_unlock(&thread->mutex);
    // The scheduling class can be set just for the calling thread. For another thread the value is
    // stored, and it is applied if that thread has yet to pass its suspend wait.
    if (thread == tCurrentThread)
        ApplyPriority(priority);
    return 1;
}

// Adds to the count of a thread still held back; one already released is refused. After a
// suspended creation, this returns 1 and raises the count to 2, so two calls of PlatThreadResume
// are then needed.
uint32_t PlatThreadSuspend(PlatThread* const thread)
{
    if (thread == nullptr) {
        PlatPosix::SetLastError(kPlatErrorInvalidHandle);
        return kPlatThreadSuspendError;
    }
    pthread_mutex_lock(&thread->mutex);
    const uint32_t previous = thread->suspendCount;
    if (previous > 0)
        ++thread->suspendCount;
    pthread_mutex_unlock(&thread->mutex);
    if (previous == 0) {
        PlatPosix::SetLastError(kPlatErrorNotSupported);
        return kPlatThreadSuspendError;
    }
    return previous;
}

// Returns the count before the call: 1 means that this call released the thread, and 0 that it
// wasn't suspended, which changes nothing and is no error.
uint32_t PlatThreadResume(PlatThread* const thread)
{
    if (thread == nullptr) {
        PlatPosix::SetLastError(kPlatErrorInvalidHandle);
        return kPlatThreadSuspendError;
    }
    pthread_mutex_lock(&thread->mutex);
    const uint32_t previous = thread->suspendCount;
    if (previous > 0) {
        --thread->suspendCount;
        if (thread->suspendCount == 0)
            pthread_cond_broadcast(&thread->condition);
    }
    pthread_mutex_unlock(&thread->mutex);
    return previous;
}

// Refused for every thread; a thread ends when its function returns.
int PlatThreadTerminate(PlatThread*)
{
    return PlatPosix::Fail(kPlatErrorNotSupported);
}
