#include "RTSGraphics.h"

#include "ESVerify.h"
#include "TSEvent.h"
#include "TSScheduler.h"

TSEvent* RTSGraphics::MakeRenderEvent()
{
    TSEvent* event = nullptr;
    ES_VERIFY(TSScheduler::CreateEvent(event, false) == keseOK);
    return event;
}

RTSGraphics::RTSGraphics(const long threadPriority)
    : RTSRendererThread(threadPriority, kRTSGraphicsThreadName, MakeRenderEvent())
{
    // The base holds the event for its waits; this class owns it.
    mRenderNow = GetWorkEvent();
}

RTSGraphics::~RTSGraphics()
{
    StopThread();
    TSScheduler::DestroyEvent(mRenderNow);
    mRenderNow = nullptr;
}
