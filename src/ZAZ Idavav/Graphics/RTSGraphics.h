// The engine base of the graphics thread "Graphics". This form draws nothing: it owns the
// render-now event that the simulation sets after every wake (auto-reset), wakes on it, and
// answers pause, resume and shut-down; the renderer proper grows on it.
#pragma once

#include <atomic>

#include "RTSRendererThread.h"

class GESurface;
class TSEvent;

constexpr const char* kRTSGraphicsThreadName = "Graphics";

class RTSGraphics : public RTSRendererThread
{
public:
    ~RTSGraphics() override;

    // Ends the thread (message 1025) and waits for it.
    void Shutdown() { StopThread(); }

    // Set by the simulation after every wake: the next frame is due.
    TSEvent* mRenderNow = nullptr;

    // The surface frames are drawn into (the display device's back surface), set again after
    // every screen change.
    void SetSurface(GESurface* surface) { mSurface.store(surface); }
    GESurface* GetSurface() const { return mSurface.load(); }

protected:
    // Makes the render-now event, then the thread.
    explicit RTSGraphics(long threadPriority);

private:
    static TSEvent* MakeRenderEvent();

    std::atomic<GESurface*> mSurface{nullptr};
};
