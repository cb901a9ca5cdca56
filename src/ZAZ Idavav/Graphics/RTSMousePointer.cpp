#include "RTSMousePointer.h"

RTSMousePointer* gMousePointer = nullptr;

RTSMousePointer::RTSMousePointer(void* const mouse, PlatWindow* const window,
                                 const long threadPriority)
    : RTSRendererThread(threadPriority, kRTSMousePointerThreadName, nullptr), mMouse(mouse),
      mWindow(window)
{
    StartLoop();
}

RTSMousePointer::~RTSMousePointer()
{
    StopThread();
}

void RTSMousePointer::HandleMessage(const unsigned long id, const uintptr_t first, uintptr_t)
{
    if (id == kRTSMousePointerNewSurface)
        mFrontSurface.store(reinterpret_cast<void*>(first));
}
