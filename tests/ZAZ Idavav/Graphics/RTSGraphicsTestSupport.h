// The renderer tests' fixtures: a driven clock for the graphics thread's monotonic clock, its
// sleeps and TMGetTime; a recording renderer host with a scripted lobby; a layer that writes its
// phases into a shared log; a graphics object whose passes the test drives on its own thread once
// the graphics thread has ended; and a fake platform cursor that counts what it makes.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "GERasterizer.h"
#include "RTSClock.h"
#include "RTSGraphics.h"
#include "RTSMouse.h"
#include "RTSRenderObject.h"
#include "TMTestClock.h"
#include "VHRendererHost.h"

namespace RTSGraphicsTestSupport {

// The steady clock, TMGetTime and the renderer's sleeps on one driven counter: a sleep of n ms
// moves it n ms on, a yield (0) 64 microseconds.
class FakeClock
{
public:
    FakeClock()
    {
        sClock = &mClock;
        sSleeps[0] = sSleeps[1] = 0;
        sOnSleep = nullptr;
        RTSSetClock(Seconds, Sleep);
    }
    ~FakeClock()
    {
        RTSSetClock(nullptr, nullptr);
        sClock = nullptr;
    }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    static double Seconds() { return static_cast<double>(sClock->Nanoseconds()) / 1e9; }
    static void Sleep(uint32_t milliseconds)
    {
        ++sSleeps[milliseconds == 0 ? 0 : 1];
        if (milliseconds == 0)
            sClock->AdvanceMicroseconds(64);
        else
            sClock->AdvanceMilliseconds(milliseconds);
        if (sOnSleep != nullptr)
            sOnSleep();
    }
    void AdvanceMilliseconds(uint64_t milliseconds) { mClock.AdvanceMilliseconds(milliseconds); }
    void AdvanceMicroseconds(uint64_t microseconds) { mClock.AdvanceMicroseconds(microseconds); }

    // Yields (index 0) and sleeps of 1 ms or more (index 1) so far; the graphics thread and the
    // mouse pointer's thread both sleep on the one clock.
    static inline std::atomic<unsigned long> sSleeps[2] = {0, 0};
    // Called after every sleep, when set.
    static inline void (*sOnSleep)() = nullptr;

private:
    TMTestClock mClock;
    static inline TMTestClock* sClock = nullptr;
};

// Records the calls up and serves a lobby frame the test sets.
class RecordingHost : public VHRendererHost
{
public:
    RecordingHost() { VHSetRendererHost(this); }
    ~RecordingHost() override { VHSetRendererHost(nullptr); }

    void PostMovieDone(UReferenceCounter* done) override
    {
        mCalls.push_back("PostMovieDone");
        mMovieDone.push_back(done);
    }
    void ShowAllBackgrounds() override { mCalls.push_back("ShowAllBackgrounds"); }
    void HideAllBackgrounds() override { mCalls.push_back("HideAllBackgrounds"); }
    void RedrawAllForms() override { mCalls.push_back("RedrawAllForms"); }
    void SetGameViewRectangle(const GERectangle& design) override
    {
        mCalls.push_back("SetGameViewRectangle");
        mViewRectangles.push_back(design);
    }
    bool LobbyIsShown() override { return mLobbyShown; }
    bool LobbyLockFrame(const uint32_t*& pixels, int& width, int& height, int& pitch,
                        uint32_t& serial) override
    {
        ++mFrameLocks;
        pixels = mFrame.empty() ? nullptr : mFrame.data();
        width = mFrameWidth;
        height = mFrameHeight;
        pitch = mFramePitch;
        serial = mFrameSerial;
        return mHasFrame;
    }
    void LobbyFitSurface() override { mCalls.push_back("LobbyFitSurface"); }
    void SetPointerOverlay(const uint32_t* pixels, int width, int height, float, float,
                           bool) override
    {
        mCalls.push_back(pixels != nullptr ? "SetPointerOverlay" : "ClearPointerOverlay");
        mOverlayWidth = width;
        mOverlayHeight = height;
    }
    unsigned long PointerOverlayFrames() override { return mOverlayFrames; }

    unsigned long Count(const std::string& name) const
    {
        unsigned long count = 0;
        for (const std::string& call : mCalls)
            count += call == name ? 1 : 0;
        return count;
    }

    std::vector<std::string> mCalls;
    std::vector<UReferenceCounter*> mMovieDone;
    std::vector<GERectangle> mViewRectangles;
    bool mLobbyShown = false;
    bool mHasFrame = false;
    std::vector<uint32_t> mFrame;
    int mFrameWidth = 0;
    int mFrameHeight = 0;
    int mFramePitch = 0;
    uint32_t mFrameSerial = 1;
    unsigned long mFrameLocks = 0;
    int mOverlayWidth = 0;
    int mOverlayHeight = 0;
    unsigned long mOverlayFrames = 0;
};

// Writes "<name>.<phase>" into the log for every phase.
class RecordingLayer : public RTSRenderObject
{
public:
    RecordingLayer(std::string name, std::vector<std::string>& log)
        : mName(std::move(name)), mLog(log)
    {}
    void FrameStarting() override { mLog.push_back(mName + ".FrameStarting"); }
    void SceneStarting() override { mLog.push_back(mName + ".SceneStarting"); }
    void RenderScene() override { mLog.push_back(mName + ".RenderScene"); }
    void FrameDone() override { mLog.push_back(mName + ".FrameDone"); }

private:
    std::string mName;
    std::vector<std::string>& mLog;
};

// The graphics object with its loop ended at once, so that the test drives messages and passes
// on its own thread.
class DrivenGraphics : public RTSGraphics
{
public:
    DrivenGraphics(GERasterizer* rasterizer, RTSMouse* mouse = nullptr)
        : RTSGraphics(rasterizer, 0, mouse, nullptr, true, 0)
    {
        Shutdown();
        mQuit.store(false);
    }
    void Take(unsigned long id, uintptr_t a = 0, uintptr_t b = 0) { HandleMessage(id, a, b); }
    using RTSGraphics::LimitFrame;
    using RTSGraphics::Render;
    using RTSGraphics::RenderLobby;
    using RTSGraphics::RunPass;
    bool IsQuitting() const { return mQuit.load(); }
    bool GetFlag54() const { return mFlag54; }
    bool GetFlag5B() const { return mFlag5B; }
    bool GetOverdrawMode() const { return mOverdrawMode; }
};

// A platform cursor that counts the cursors made, destroyed, set and shown.
struct FakeCursor
{
    static inline unsigned long sCreated = 0;
    static inline unsigned long sDestroyed = 0;
    static inline unsigned long sSets = 0;
    static inline int sShown = 1;
    static inline PlatCursor* sCurrent = nullptr;
    static inline std::vector<int32_t> sWidths;

    static PlatCursor* Create(const uint32_t*, int32_t width, int32_t, int32_t, int32_t)
    {
        ++sCreated;
        sWidths.push_back(width);
        return reinterpret_cast<PlatCursor*>(static_cast<uintptr_t>(sCreated) * 16);
    }
    static void Destroy(PlatCursor*) { ++sDestroyed; }
    static void Set(PlatCursor* cursor)
    {
        ++sSets;
        sCurrent = cursor;
    }
    static PlatCursor* GetCurrent() { return sCurrent; }
    static void Show(int show) { sShown = show; }
    static int IsShown() { return sShown; }

    FakeCursor()
    {
        sCreated = sDestroyed = sSets = 0;
        sShown = 1;
        sCurrent = nullptr;
        sWidths.clear();
        RTSSetCursorFunctions(&kFunctions);
    }
    ~FakeCursor() { RTSSetCursorFunctions(nullptr); }

    static inline const RTSCursorFunctions kFunctions = {Create,     Destroy, Set,
                                                         GetCurrent, Show,    IsShown};
};

} // namespace RTSGraphicsTestSupport
