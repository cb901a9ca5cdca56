// The engine thread shape that the renderer's threads (the graphics thread and the mouse-pointer
// thread) share: a named thread with its posted-message queue, messages 1025 (end), 1026 (pause)
// and 1027 (resume), a paused flag that other threads poll, and an end event they wait on.
// Between messages the thread waits up to a millisecond on its work event and then does one piece
// of its work (a frame, a pointer update) unless paused.
#pragma once

#include <atomic>
#include <cstdint>

#include "ESResult.h"

class TSEvent;
class TSThread;

constexpr unsigned long kRTSThreadQuit = 1025;
constexpr unsigned long kRTSThreadPause = 1026;
constexpr unsigned long kRTSThreadResume = 1027;

class RTSRendererThread
{
public:
    virtual ~RTSRendererThread();
    RTSRendererThread(const RTSRendererThread&) = delete;
    RTSRendererThread& operator=(const RTSRendererThread&) = delete;

    // Never waits: the result of TSThread::Post.
    ESResult Post(unsigned long id, uintptr_t first = 0, uintptr_t second = 0);
    ESResult PostPause() { return Post(kRTSThreadPause); }
    ESResult PostResume() { return Post(kRTSThreadResume); }
    // Posts the end message and waits without limit until the loop has ended; again: nothing.
    void StopThread();

    bool IsPaused() const { return mPaused.load(); }
    // True while the loop runs (from the constructor's return to the end message).
    bool IsRunning() const { return mRunning.load(); }
    TSThread* GetThread() const { return mThread; }
    TSEvent* GetEndEvent() const { return mThreadDone; }

protected:
    // Makes the thread with the priority and name; `work` is the event that wakes it between
    // messages (not owned; null: the thread polls every millisecond). A failure is a failed
    // verification. The derived class's constructor ends with StartLoop.
    RTSRendererThread(long threadPriority, const char* name, TSEvent* work);
    void StartLoop();
    TSEvent* GetWorkEvent() const { return mWork; }
    // A message other than end, pause and resume; the base ignores it.
    virtual void HandleMessage(unsigned long id, uintptr_t first, uintptr_t second);
    // One piece of work while not paused; the stand-ins draw nothing.
    virtual void Work();

private:
    static unsigned long Main(void* self);

    TSThread* mThread = nullptr;
    TSEvent* mThreadCreated = nullptr;
    TSEvent* mStartLoop = nullptr;
    TSEvent* mThreadDone = nullptr;
    TSEvent* mWork;
    std::atomic<bool> mPaused{false};
    std::atomic<bool> mRunning{false};
    bool mStopped = false;
};
