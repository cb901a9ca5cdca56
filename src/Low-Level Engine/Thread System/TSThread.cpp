/*
 * Runs an engine thread on top of a platform thread and hands it its posted messages. StartThread
 * and ThreadMain work as a pair: the creator publishes the platform handle, and the new thread
 * waits for it before calling its entry function. Receive serves the message queue first and turns
 * to the event pump, shared by all threads but run on one, only when the queue is empty. The
 * remaining methods pass control calls to the platform and record its error when one fails.
 */
#include "TSThread.h"

#include <cfenv>

#include "ESVerify.h"
#include "PlatError.h"
#include "PlatThread.h"
#include "PlatTime.h"
#include "TSCriticalSection.h"
#include "TSEvent.h"

std::atomic<TSEventPump> TSThread::sEventPump{nullptr};
std::atomic<uint32_t> TSThread::sEventThread{0};

namespace {

const int kCreateAttempts = 100;

ESResult Failed()
{
    // Call this straight after the failing platform call, before another one can replace the last
    // error.
    ESRecordNativeError(PlatGetLastError());
    return keseFailed;
}

} // namespace

TSThread::TSThread(TSThreadEntry entry, void* argument, bool suspended)
    : mMessageLock(new TSCriticalSection), mEntry(entry), mArgument(argument),
      mPlatformThread(nullptr), mThreadId(0), mSuspended(suspended)
{}

TSThread::~TSThread()
{
    PlatThreadClose(mPlatformThread);
    delete mMessageLock;
}

size_t TSThread::ReceiveAll(std::vector<TSPostedMessage>& into)
{
    return mQueue.TakeAll(into);
}

ESResult TSThread::Receive(unsigned long& id, uintptr_t& first, uintptr_t& second)
{
    // A message taken off the queue is always delivered as one, counted or not, so that a
    // receive loop never drops it.
    TSPostedMessage message;
    if (mQueue.Take(message)) {
        id = message.mId;
        first = message.mFirst;
        second = message.mSecond;
        return keseOK;
    }
    const TSEventPump pump = sEventPump.load();
    if (pump == nullptr || PlatCurrentThreadId() != sEventThread.load())
        return keseNotFound;
    // Handles at most one event per call, and only when no message was waiting.
    if (!pump())
        return keseNotFound;
    // The event may have led to a counted post. If it posted one message here, its count is used
    // up now and keseOK comes back with id 0; the next Receive delivers the message itself, and
    // the pending count stays at 0.
    const ESResult result = mQueue.TakePendingCount() ? keseOK : keseNotFound;
    id = 0;
    first = 0;
    second = 0;
    return result;
}

unsigned long TSThread::GetQueueLength()
{
    return mQueue.GetLength();
}

void TSThread::SetEventPump(TSEventPump pump, uint32_t threadId)
{
    // The id goes in before the pump, and readers load the pump first, so a thread that sees the
    // new pump does not compare itself with the id from before it.
    sEventThread.store(threadId);
    sEventPump.store(pump);
}

bool TSThread::PumpsOnThisThread()
{
    return sEventPump.load() != nullptr && PlatCurrentThreadId() == sEventThread.load();
}

void TSThread::DispatchWindowEvents()
{
    const TSEventPump pump = sEventPump.load();
    if (pump == nullptr || PlatCurrentThreadId() != sEventThread.load())
        return;
    while (pump()) {
    }
}

uint32_t TSThread::ThreadMain(void* argument)
{
    std::fesetround(FE_TONEAREST);
    TSThread* const thread = static_cast<TSThread*>(argument);
    // Stored here as well as in StartThread, because this thread may reach its entry function
    // before its creator gets to that store.
    thread->mThreadId.store(PlatCurrentThreadId());
    // Waits until StartThread has stored the handle, so that the entry function can use methods
    // such as SetPriority on its own thread. It returns at once if the handle is already there.
    thread->mPlatformThread.wait(nullptr);
    return static_cast<uint32_t>(thread->mEntry(thread->mArgument));
}

ESResult TSThread::StartThread(unsigned long stackSize)
{
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        uint32_t id = 0;
        PlatThread* const created =
            PlatThreadCreate(ThreadMain, this, stackSize, mSuspended.load() ? 1 : 0, &id);
        if (created != nullptr) {
            mPlatformThread.store(created);
            mPlatformThread.notify_all();
            // A thread created suspended has not reached ThreadMain yet, so its id becomes known
            // through this store.
            mThreadId.store(id);
            return keseOK;
        }
        // A failed creation is tried again after a short sleep, up to kCreateAttempts times,
        // before it is reported.
        PlatSleep(1);
    }
    ESVerify(__FILE__, __LINE__, "\"Thread could not be created\" == NULL");
    return keseFailed;
}

ESResult TSThread::Suspend()
{
    if (PlatThreadSuspend(mPlatformThread) == kPlatThreadSuspendError)
        return Failed();
    mSuspended.store(true);
    return keseOK;
}

ESResult TSThread::Resume()
{
    const uint32_t previous = PlatThreadResume(mPlatformThread);
    if (previous == kPlatThreadSuspendError)
        return Failed();
    if (previous == 0)
        return keseAlready;
    // The platform returns the suspend count from before the call. From 1 the thread runs again
    // and the flag is cleared; from 2 it is still suspended once, so the flag stays.
    if (previous == 1)
        mSuspended.store(false);
    return keseOK;
}

ESResult TSThread::Terminate()
{
    return PlatThreadTerminate(mPlatformThread) != 0 ? keseOK : Failed();
}

ESResult TSThread::SetPriority(long priority)
{
    return PlatThreadSetPriority(mPlatformThread, static_cast<int32_t>(priority)) != 0 ? keseOK
                                                                                       : Failed();
}

long TSThread::GetPriority()
{
    const int32_t priority = PlatThreadGetPriority(mPlatformThread);
    // The error value is also what the caller gets back, after the error has been recorded.
    if (priority == kPlatThreadPriorityError)
        ESRecordNativeError(PlatGetLastError());
    return priority;
}

uint32_t TSThread::GetExitCode()
{
    uint32_t code = 0;
    if (PlatThreadGetExitCode(mPlatformThread, &code) == 0) {
        ESRecordNativeError(PlatGetLastError());
        // A failed query returns 0, the same as a thread that ended with code 0; the recorded
        // error is the difference.
        return 0;
    }
    return code;
}

ESResult TSThread::WaitForExit(unsigned long milliseconds)
{
    return TSWaitResult(PlatThreadWait(mPlatformThread, TSWaitLimit(milliseconds)));
}

void TSThread::SetName(const UString& name)
{
    mName = name;
}

void TSThread::SetThreadName(uint32_t, const char*) {}
