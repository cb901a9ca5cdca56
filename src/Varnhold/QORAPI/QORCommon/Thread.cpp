#include "Thread.h"

#include "PlatThread.h"

namespace QORAPI {

ThreadBase::~ThreadBase() = default;

void ThreadBase::Start()
{
    if (mRunning)
        return;
    mStopped = false;
    mRunning = true;
    StartHook();
}

void ThreadBase::StartHook()
{
    // A thread object without a thread.
    mRunning = false;
}

void ThreadBase::Stop(bool wait)
{
    if (mStopped)
        return;
    mStopped = true;
    Signal();
    if (wait && mRunning && !InThisThreadHook())
        WaitForStopHook();
}

void ThreadBase::WaitForStop()
{
    if (mRunning && !InThisThreadHook())
        WaitForStopHook();
}

bool ThreadBase::InThisThread()
{
    return mRunning && InThisThreadHook();
}

void ThreadBase::SetPriority(ThreadPriority priority)
{
    if (priority == mPriority)
        return;
    mPriority = priority;
    if (mRunning)
        SetPriorityHook();
}

void ThreadBase::Signal()
{
    mSignal.Set();
}

Thread::~Thread()
{
    PlatThreadClose(mThread);
}

int32_t Thread::PlatformPriority(ThreadPriority priority)
{
    return priority >= 0 && priority <= 4 ? 2 - priority : 0;
}

void Thread::StartHook()
{
    PlatThreadClose(mThread);
    uint32_t id = 0;
    // A thread that deletes itself on exit starts suspended, so that its handle is stored before
    // it can run to its end; once resumed this object is not touched again.
    const bool suspended = mPriority != 2 || mDeleteOnExit;
    PlatThread* const thread = PlatThreadCreate(&Thread::Entry, this, 0, suspended ? 1 : 0, &id);
    mThread = thread;
    if (thread == nullptr) {
        mRunning = false;
        return;
    }
    if (suspended) {
        SetPriorityHook();
        PlatThreadResume(thread);
    }
}

uint32_t Thread::Entry(void* argument)
{
    Thread* const thread = static_cast<Thread*>(argument);
    thread->mThreadId = PlatCurrentThreadId();
    thread->ThreadFunc();
    const bool deleteOnExit = thread->mDeleteOnExit;
    thread->mRunning = false;
    if (deleteOnExit)
        delete thread;
    return 0;
}

void Thread::WaitForStopHook()
{
    if (mThread != nullptr)
        PlatThreadWait(mThread, kPlatWaitForever);
}

bool Thread::InThisThreadHook()
{
    return mThreadId == PlatCurrentThreadId();
}

void Thread::SetPriorityHook()
{
    if (mThread != nullptr)
        PlatThreadSetPriority(mThread, PlatformPriority(mPriority));
}

} // namespace QORAPI
