/*
 * Checks threads, their exit codes, ids, suspend counts, priorities and stack sizes, and the mutex
 * and atomic operations used between them. Many tests run a thread through a Gate: the thread
 * signals that it has entered and blocks until the test releases it, which holds it in a known
 * state for the checks. A Gate lives on the test's stack, so the test must wait until the thread
 * is done with it before returning.
 */
#include "PlatAtomic.h"
#include "PlatError.h"
#include "PlatEvent.h"
#include "PlatMutex.h"
#include "PlatThread.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <pthread.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Upper limit for waits that are expected to succeed; it costs time only when something hangs.
constexpr uint32_t kGenerous = 20000;

uint32_t ReturnArgument(void* const argument)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(argument));
}

TEST(PlatThread, RunsTheFunctionAndReportsItsExitCode)
{
    uint32_t id = 0;
    PlatThread* const thread =
        PlatThreadCreate(ReturnArgument, reinterpret_cast<void*>(uintptr_t{42}), 0, 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, PlatCurrentThreadId());
    EXPECT_EQ(PlatThreadWait(thread, kGenerous), 0);
    uint32_t code = 0;
    EXPECT_EQ(PlatThreadGetExitCode(thread, &code), 1);
    EXPECT_EQ(code, 42u);
    // A finished thread can be waited for again, and the answer comes at once.
    EXPECT_EQ(PlatThreadWait(thread, 0), 0);
    PlatThreadClose(thread);
}

#ifndef __APPLE__
// The id is kept per thread after the first question; a child of fork has ids of its own.
TEST(PlatThread, AForkedChildAnswersItsOwnThreadId)
{
    // Asking in the parent first matters: the child starts with a copy of the kept id and has to
    // notice that it is out of date.
    const uint32_t parent = PlatCurrentThreadId();
    EXPECT_EQ(PlatCurrentThreadId(), parent);
    // On Linux the main thread's id equals the process id, and the child's check relies on this as
    // well.
    EXPECT_EQ(parent, static_cast<uint32_t>(getpid())) << "the test runs on the main thread";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit code, since a failed expectation there would not reach
    // the parent's test result.
    if (child == 0)
        _exit(PlatCurrentThreadId() == static_cast<uint32_t>(getpid()) ? 0 : 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(PlatCurrentThreadId(), parent);
}
#endif

// A thread that reports its id and then blocks until released.
struct Gate
{
    PlatEvent* entered = PlatEventCreate(1, 0);
    PlatEvent* release = PlatEventCreate(1, 0);
    PlatEvent* left = PlatEventCreate(1, 0);
    volatile int32_t runs = 0;
    uint32_t seenId = 0;
    // Kept for comparison only; PassGate closes its reference straight after taking it.
    PlatThread* seenRecord = nullptr;
    ~Gate()
    {
        PlatEventDestroy(entered);
        PlatEventDestroy(release);
        PlatEventDestroy(left);
    }
};

uint32_t PassGate(void* const parameter)
{
    Gate* const gate = static_cast<Gate*>(parameter);
    PlatAtomicIncrement(&gate->runs);
    gate->seenId = PlatCurrentThreadId();
    gate->seenRecord = PlatThreadOpenCurrent();
    PlatThreadClose(gate->seenRecord);
    // Set after the id and the record are stored, so a test that has waited for this event can
    // read both.
    PlatEventSet(gate->entered);
    PlatEventWait(gate->release, kPlatWaitForever);
    return 7;
}

TEST(PlatThread, ExitCodeReads259WhileRunningAndTheIdIsTheThreads)
{
    Gate gate;
    uint32_t id = 0;
    PlatThread* const thread = PlatThreadCreate(PassGate, &gate, 0, 0, &id);
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(PlatEventWait(gate.entered, kGenerous), 0);
    EXPECT_EQ(gate.seenId, id);
    EXPECT_EQ(gate.seenRecord, thread);
    uint32_t code = 0;
    EXPECT_EQ(PlatThreadGetExitCode(thread, &code), 1);
    EXPECT_EQ(code, kPlatThreadStillActive);
    // A timeout of 0 only asks for the state and does not block.
    EXPECT_EQ(PlatThreadWait(thread, 0), kPlatWaitTimeout);

    // Cleared first so that the 50 read below can only come from the suspend call.
    PlatPosix::SetLastError(0);
    // A thread that is already running cannot be suspended. Resuming it is harmless and reports a
    // count of 0.
    EXPECT_EQ(PlatThreadSuspend(thread), kPlatThreadSuspendError);
    EXPECT_EQ(PlatGetLastError(), 50u);
    EXPECT_EQ(PlatThreadResume(thread), 0u);

    PlatEventSet(gate.release);
    EXPECT_EQ(PlatThreadWait(thread, kGenerous), 0);
    EXPECT_EQ(PlatThreadGetExitCode(thread, &code), 1);
    EXPECT_EQ(code, 7u);
    PlatThreadClose(thread);
}

#ifndef __APPLE__
uint32_t NamedGate(void* const parameter)
{
    // Named before entering the gate, so the name is in place once the test sees the thread there.
    // Linux allows 15 characters; this has 13.
    pthread_setname_np(pthread_self(), "zz-named-gate");
    return PassGate(parameter);
}

// The process's threads are listed by name, sorted: a named thread waiting at its gate is among
// them, after the others, and a short text is cut to its capacity.
TEST(PlatThread, TheProcessThreadsAreListedByNameInOrder)
{
    Gate gate;
    PlatThread* const thread = PlatThreadCreate(NamedGate, &gate, 0, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(PlatEventWait(gate.entered, kGenerous), 0);
    char text[4096];
    const size_t count = PlatThreadNamesOfProcess(text, sizeof text);
    const std::string names = text;
    EXPECT_GE(count, 2u) << names;
    const size_t named = names.find("zz-named-gate");
    EXPECT_NE(named, std::string::npos) << names;
    // The "zz" prefix is meant to sort last, so the name has to end exactly where the text ends.
    EXPECT_EQ(named + std::strlen("zz-named-gate"), names.size()) << "not sorted: " << names;
    char cut[5];
    // Room for four characters and the terminator. The returned count still covers all threads,
    // not just those that fitted.
    EXPECT_EQ(PlatThreadNamesOfProcess(cut, sizeof cut), count);
    EXPECT_EQ(std::string(cut), names.substr(0, 4));
    PlatEventSet(gate.release);
    EXPECT_EQ(PlatThreadWait(thread, kGenerous), 0);
    PlatThreadClose(thread);
}
#endif

TEST(PlatThread, SuspendedThreadStartsOnlyWhenTheCountReachesZero)
{
    Gate gate;
    // Released in advance, so once started the thread runs straight through the gate.
    PlatEventSet(gate.release);
    PlatThread* const thread = PlatThreadCreate(PassGate, &gate, 0, 1, nullptr);
    ASSERT_NE(thread, nullptr);
    // Both calls return the count from before the change: created with 1, suspended to 2, resumed
    // to 1, and the resume that returns 1 brings it to 0 and starts the thread.
    EXPECT_EQ(PlatThreadSuspend(thread), 1u);
    EXPECT_EQ(PlatThreadResume(thread), 2u);
    EXPECT_EQ(PlatEventWait(gate.entered, 100), kPlatWaitTimeout);
    EXPECT_EQ(gate.runs, 0);
    EXPECT_EQ(PlatThreadResume(thread), 1u);
    EXPECT_EQ(PlatThreadWait(thread, kGenerous), 0);
    EXPECT_EQ(gate.runs, 1);
    EXPECT_EQ(PlatThreadResume(thread), 0u);
    PlatThreadClose(thread);
}

TEST(PlatThread, ExitCode259IsToldApartByWaiting)
{
    PlatThread* const thread =
        PlatThreadCreate(ReturnArgument, reinterpret_cast<void*>(uintptr_t{259}), 0, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(PlatThreadWait(thread, kGenerous), 0);
    uint32_t code = 0;
    EXPECT_EQ(PlatThreadGetExitCode(thread, &code), 1);
    // The same number is reported for a running thread, so only the successful wait above proves
    // that this one has ended.
    EXPECT_EQ(code, 259u);
    PlatThreadClose(thread);
}

TEST(PlatThread, PriorityRangeIsChecked)
{
    PlatThread* const self = PlatThreadOpenCurrent();
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(PlatThreadGetPriority(self), 0);
    // Pairs of a priority and the expected result: -15 to 15 bounds what is accepted, and 16 on
    // either side fails with error 87. The final 0 restores the priority the thread had at the
    // start.
    const int32_t cases[][2] = {{16, 0}, {-16, 0}, {15, 1}, {-15, 1}, {2, 1}, {0, 1}};
    for (const auto& c : cases) {
        PlatPosix::SetLastError(0);
        EXPECT_EQ(PlatThreadSetPriority(self, c[0]), c[1]) << c[0];
        if (c[1] == 0)
            EXPECT_EQ(PlatGetLastError(), 87u);
        else
            EXPECT_EQ(PlatThreadGetPriority(self), c[0]);
    }
    EXPECT_EQ(PlatThreadGetPriority(nullptr), kPlatThreadPriorityError);
    EXPECT_EQ(PlatGetLastError(), 6u);
    PlatThreadClose(self);
}

TEST(PlatThread, RecordOfAForeignThreadNeverFinishes)
{
    // The test's own thread was not made by PlatThreadCreate. Asking twice gives the same record,
    // and each open is matched by a close.
    PlatThread* const first = PlatThreadOpenCurrent();
    PlatThread* const second = PlatThreadOpenCurrent();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    uint32_t code = 0;
    EXPECT_EQ(PlatThreadGetExitCode(first, &code), 1);
    EXPECT_EQ(code, kPlatThreadStillActive);
    // Waiting for itself can only time out, as the thread is still running.
    EXPECT_EQ(PlatThreadWait(first, 10), kPlatWaitTimeout);
    PlatThreadClose(second);
    PlatThreadClose(first);
}

TEST(PlatThread, NullAndUnsupportedOperationsFail)
{
    uint32_t code = 0;
    EXPECT_EQ(PlatThreadGetExitCode(nullptr, &code), 0);
    EXPECT_EQ(PlatGetLastError(), 6u);
    EXPECT_EQ(PlatThreadWait(nullptr, 0), kPlatWaitInvalid);
    EXPECT_EQ(PlatThreadSuspend(nullptr), kPlatThreadSuspendError);
    EXPECT_EQ(PlatThreadResume(nullptr), kPlatThreadSuspendError);
    EXPECT_EQ(PlatThreadSetPriority(nullptr, 1), 0);
    PlatThreadClose(nullptr);
    PlatThread* const self = PlatThreadOpenCurrent();
    EXPECT_EQ(PlatThreadTerminate(self), 0);
    EXPECT_EQ(PlatGetLastError(), 50u);
    PlatThreadClose(self);
}

#ifdef __linux__
// Hands the size back as the exit code; 0 means that it could not be found out.
uint32_t ReportStackSize(void*)
{
    pthread_attr_t attributes;
    size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return 0;
    pthread_attr_getstacksize(&attributes, &size);
    pthread_attr_destroy(&attributes);
    return static_cast<uint32_t>(size);
}

TEST(PlatThread, StackSizeIsRoundedUpToWholeGranules)
{
    // Requested size and expected minimum, in steps of 65536: 100000 needs two steps, 131072, and
    // 600000 needs ten, 655360.
    const size_t cases[][2] = {{100000, 131072}, {1, 65536}, {200000, 262144}, {600000, 655360}};
    for (const auto& c : cases) {
        PlatThread* const thread = PlatThreadCreate(ReportStackSize, nullptr, c[0], 0, nullptr);
        ASSERT_NE(thread, nullptr);
        ASSERT_EQ(PlatThreadWait(thread, kGenerous), 0);
        uint32_t size = 0;
        PlatThreadGetExitCode(thread, &size);
        // The C library may hand out a larger cached stack, never a smaller one.
        EXPECT_GE(size, c[1]) << c[0];
        EXPECT_LE(size, c[1] * 4) << c[0];
        PlatThreadClose(thread);
    }
    // Sizes no system can give are refused, not wrapped round to a small stack.
    for (const size_t huge : {SIZE_MAX, SIZE_MAX - 1000}) {
        PlatThread* const thread = PlatThreadCreate(ReportStackSize, nullptr, huge, 0, nullptr);
        EXPECT_EQ(thread, nullptr) << huge;
        EXPECT_NE(PlatGetLastError(), 0u) << huge;
        PlatThreadClose(thread);
    }
}

#endif

// Passes the gate, then reports that it no longer touches it, so the test may free the gate even
// though it closed its handle on the thread.
uint32_t PassGateAndLeave(void* const parameter)
{
    Gate* const gate = static_cast<Gate*>(parameter);
    PlatEventSet(gate->entered);
    PlatEventWait(gate->release, kPlatWaitForever);
    PlatEventSet(gate->left);
    return 7;
}

TEST(PlatThread, HandleClosedBeforeTheThreadEndsIsSafe)
{
    Gate gate;
    PlatThread* const thread = PlatThreadCreate(PassGateAndLeave, &gate, 0, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(PlatEventWait(gate.entered, kGenerous), 0);
    // From here on the test cannot wait for the thread itself, so the "left" event takes over that
    // role.
    PlatThreadClose(thread);
    PlatEventSet(gate.release);
    ASSERT_EQ(PlatEventWait(gate.left, kGenerous), 0);
    // The thread frees its record on its own; a second thread proves the process carries on.
    PlatThread* const other = PlatThreadCreate(ReturnArgument, nullptr, 0, 0, nullptr);
    EXPECT_EQ(PlatThreadWait(other, kGenerous), 0);
    PlatThreadClose(other);
}

// The atomic field is changed without the lock; the plain one may be changed only while the mutex
// is held.
struct Counter
{
    PlatMutex* mutex;
    volatile int32_t atomic;
    int64_t plain;
};

uint32_t CountMany(void* const parameter)
{
    Counter* const counter = static_cast<Counter*>(parameter);
    for (int i = 0; i < 20000; ++i) {
        PlatAtomicIncrement(&counter->atomic);
        PlatMutexLock(counter->mutex);
        // The second lock by the same thread would block forever if the mutex were not recursive,
        // and each lock needs its own unlock.
        PlatMutexLock(counter->mutex);
        ++counter->plain;
        PlatMutexUnlock(counter->mutex);
        PlatMutexUnlock(counter->mutex);
    }
    return 0;
}

TEST(PlatThread, MutexAndAtomicsKeepCountsExactAcrossThreads)
{
    Counter counter{PlatMutexCreate(), 0, 0};
    ASSERT_NE(counter.mutex, nullptr);
    PlatThread* threads[4];
    for (PlatThread*& thread : threads)
        thread = PlatThreadCreate(CountMany, &counter, 0, 0, nullptr);
    for (PlatThread* const thread : threads) {
        EXPECT_EQ(PlatThreadWait(thread, kGenerous * 3), 0);
        PlatThreadClose(thread);
    }
    // 4 threads times 20000 rounds. Both fields can be read without the lock because all threads
    // have been waited for.
    EXPECT_EQ(counter.atomic, 80000);
    EXPECT_EQ(counter.plain, 80000);
    // The decrement returns the new value, not the old one.
    EXPECT_EQ(PlatAtomicDecrement(&counter.atomic), 79999);
    PlatMutexDestroy(counter.mutex);
}

uint32_t TryLockElsewhere(void* const parameter)
{
    return static_cast<uint32_t>(PlatMutexTryLock(static_cast<PlatMutex*>(parameter)));
}

TEST(PlatMutex, TryLockIsRecursiveForTheOwnerOnly)
{
    PlatMutex* const mutex = PlatMutexCreate();
    ASSERT_EQ(PlatMutexLock(mutex), 0);
    EXPECT_EQ(PlatMutexTryLock(mutex), 1);
    PlatThread* const thread = PlatThreadCreate(TryLockElsewhere, mutex, 0, 0, nullptr);
    ASSERT_EQ(PlatThreadWait(thread, kGenerous), 0);
    // Starts at 9 so that an exit code that was never filled in is not mistaken for the expected
    // 0.
    uint32_t code = 9;
    PlatThreadGetExitCode(thread, &code);
    EXPECT_EQ(code, 0u);
    PlatThreadClose(thread);
    // Two unlocks, one for the lock and one for the successful try by the owner.
    EXPECT_EQ(PlatMutexUnlock(mutex), 0);
    EXPECT_EQ(PlatMutexUnlock(mutex), 0);
    PlatMutexDestroy(mutex);
    PlatMutexDestroy(nullptr);
}

} // namespace
