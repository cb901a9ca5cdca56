/*
 * Runs one thread that takes posted messages first and does a piece of work only when its queue
 * gives none. The constructor makes the thread, which then stands still until StartLoop, so that a
 * derived object is complete before its overrides are called. Stopping goes through the same
 * queue: StopThread posts the end message and waits for the done event and then for the thread's
 * exit.
 */
#include "RTSRendererThread.h"

#include "ESVerify.h"
#include "PlatTime.h"
#include "TSEvent.h"
#include "TSScheduler.h"
#include "TSThread.h"
#include "UMFastMath.h"

RTSRendererThread::RTSRendererThread(const long threadPriority, const char* const name,
                                     TSEvent* const work)
    : mWork(work)
{
    ES_VERIFY(TSScheduler::CreateEvent(mThreadCreated, true) == keseOK);
    ES_VERIFY(TSScheduler::CreateEvent(mStartLoop, true) == keseOK);
    ES_VERIFY(TSScheduler::CreateEvent(mThreadDone, true) == keseOK);
    ES_VERIFY(TSScheduler::CreateThread(mThread, &RTSRendererThread::Main, this, 0, false) ==
              keseOK);
    ES_VERIFY(mThread->SetPriority(threadPriority) == keseOK);
    // The thread reports that it has begun before it is named and marked as running.
    mThreadCreated->Wait(ktsWaitForever);
    mThread->SetName(UString(name));
    mRunning.store(true);
}

RTSRendererThread::~RTSRendererThread()
{
    StopThread();
    TSScheduler::DestroyThread(mThread);
    TSScheduler::DestroyEvent(mThreadCreated);
    TSScheduler::DestroyEvent(mStartLoop);
    TSScheduler::DestroyEvent(mThreadDone);
}

void RTSRendererThread::StartLoop()
{
    mStartLoop->Set();
}

ESResult RTSRendererThread::Post(const unsigned long id, const uintptr_t first,
                                 const uintptr_t second)
{
    return mThread->Post(id, first, second, true);
}

void RTSRendererThread::StopThread()
{
    if (mStopped)
        return;
    mStopped = true;
    // A derived constructor that never started the loop leaves the thread waiting for it.
    mStartLoop->Set();
    Post(kRTSThreadQuit);
    mThreadDone->Wait(ktsWaitForever);
    mThread->WaitForExit(ktsWaitForever);
}

void RTSRendererThread::HandleMessage(unsigned long, uintptr_t, uintptr_t) {}

void RTSRendererThread::Work() {}

unsigned long RTSRendererThread::Main(void* const argument)
{
    RTSRendererThread* const self = static_cast<RTSRendererThread*>(argument);
    self->mThreadCreated->Set();
    self->mStartLoop->Wait(ktsWaitForever);
    UMSetFloatingPointPrecision(kUMFloatingPointPrecision);
    unsigned long id = 0;
    uintptr_t first = 0;
    uintptr_t second = 0;
    for (;;) {
        if (self->mThread->Receive(id, first, second) == keseOK) {
            if (id == kRTSThreadQuit)
                break;
            if (id == kRTSThreadPause)
                self->mPaused.store(true);
            else if (id == kRTSThreadResume)
                self->mPaused.store(false);
            else
                self->HandleMessage(id, first, second);
            // Goes straight back to the queue, so waiting messages are taken before any further
            // work, and a pause posted behind others takes effect before the next Work.
            continue;
        }
        // The wait ends after a millisecond at most even without a signal, which bounds the delay
        // before a new message is seen.
        if (self->mWork != nullptr)
            self->mWork->Wait(1);
        else
            PlatSleep(1);
        if (!self->mPaused.load())
            self->Work();
    }
    // Cleared before the done event is set, so whoever was waiting for that event finds IsRunning
    // false.
    self->mRunning.store(false);
    self->mThreadDone->Set();
    return 0;
}
