// The engine's mouse-pointer thread "MousePtr", which moves the pointer image on its own thread.
// This form draws no pointer: it answers 1025 (end), 1026 (pause), 1027 (resume) and keeps the
// front surface that message 1029 hands it.
#pragma once

#include <atomic>

#include "RTSRendererThread.h"

struct PlatWindow;

constexpr const char* kRTSMousePointerThreadName = "MousePtr";
constexpr unsigned long kRTSMousePointerNewSurface = 1029;

class RTSMousePointer : public RTSRendererThread
{
public:
    // mouse and window are not owned (either may be null while no display exists).
    RTSMousePointer(void* mouse, PlatWindow* window, long threadPriority);
    ~RTSMousePointer() override;

    void* GetFrontSurface() const { return mFrontSurface.load(); }
    void* GetMouse() const { return mMouse; }
    PlatWindow* GetWindow() const { return mWindow; }

protected:
    void HandleMessage(unsigned long id, uintptr_t first, uintptr_t second) override;

private:
    void* mMouse;
    PlatWindow* mWindow;
    std::atomic<void*> mFrontSurface{nullptr};
};

extern RTSMousePointer* gMousePointer;
