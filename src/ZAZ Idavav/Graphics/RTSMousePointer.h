// The mouse-pointer thread "MousePtr": while the game's graphics thread is not drawing the
// pointer, it draws it straight onto the front surface at most 40 times a second, only when the
// pointer moved, and erases it while the system cursor shows the pointer. Other threads talk to it
// by messages: 1025 end, 1026 pause, 1028 resume, 1029 the surface to draw on.
#pragma once

#include <atomic>
#include <cstdint>

#include "ESResult.h"
#include "GE2DPoint.h"

class GESurface;
class GEWindow;
class RTSMouse;
class TSEvent;
class TSThread;

constexpr const char* kRTSMousePointerThreadName = "MousePtr";
constexpr unsigned long kRTSMousePointerQuit = 1025;
constexpr unsigned long kRTSMousePointerPause = 1026;
constexpr unsigned long kRTSMousePointerResume = 1028;
constexpr unsigned long kRTSMousePointerNewSurface = 1029;
// The pause between two passes, in milliseconds.
constexpr uint32_t kRTSMousePointerPassSleep = 25;

class RTSMousePointer
{
public:
    // Neither is owned; either may be null while no display exists. The thread starts paused.
    RTSMousePointer(RTSMouse* mouse, GEWindow* window, long threadPriority);
    virtual ~RTSMousePointer();
    RTSMousePointer(const RTSMousePointer&) = delete;
    RTSMousePointer& operator=(const RTSMousePointer&) = delete;

    ESResult PostPause();
    ESResult PostResume();
    ESResult PostSetSurface(GESurface* surface);
    // Posts the end and waits without limit until the thread has ended; again: nothing.
    void Shutdown();

    // True between a taken resume and a taken pause.
    bool IsRunning() const { return mRunning.load(); }
    // True when the last pause or resume posted was a resume, whether or not the thread has taken
    // it yet: the state the pointer is on its way to.
    bool IsResumeAsked() const { return mResumeAsked.load(); }
    // True when the thread has taken every pause and resume posted to it, or has ended (it takes
    // nothing more, so a waiter for its pause does not wait for ever).
    bool IsSettled() const
    {
        return mQuit.load() || mStateTaken.load() == mStatePosted.load();
    }
    TSThread* GetThread() const { return mThread; }
    GESurface* GetSurface() const { return mSurface.load(); }

protected:
    void HandleMessage(unsigned long id, uintptr_t first);
    // One pass of drawing (or erasing) while running with a surface.
    void DrawPass();

    std::atomic<bool> mRunning{false};
    std::atomic<bool> mQuit{false};
    std::atomic<bool> mResumeAsked{false};
    std::atomic<unsigned long> mStatePosted{0};
    std::atomic<unsigned long> mStateTaken{0};

private:
    static unsigned long Main(void* self);
    ESResult PostState(bool resume);

    std::atomic<GESurface*> mSurface{nullptr};
    TSThread* mThread = nullptr;
    TSEvent* mThreadCreated = nullptr;
    TSEvent* mThreadDone = nullptr;
    RTSMouse* mMouse;
    GEWindow* mWindow;
    bool mShutDown = false;
    GE2DPoint mLastPosition{-1.0f, -1.0f};
};

extern RTSMousePointer* gMousePointer;
