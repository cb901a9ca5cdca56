#include "VHGraphics.h"

#include "ESVerify.h"
#include "TSEvent.h"
#include "TSScheduler.h"

VHGraphics* gGraphics = nullptr;

VHGraphics::VHGraphics(GERasterizer* const rasterizer, const long screen, void* const mouse,
                       UIManager* const formManager, const long threadPriority)
    : RTSGraphics(threadPriority), mRasterizer(rasterizer), mScreen(screen), mMouse(mouse),
      mFormManager(formManager)
{
    StartLoop();
}

VHGraphics::~VHGraphics()
{
    StopThread();
}

ESResult VHGraphics::PostReleaseScene()
{
    return Post(kVHGraphicsReleaseScene);
}

ESResult VHGraphics::PostMessage50AAndWait()
{
    TSEvent* handled = nullptr;
    ES_VERIFY(TSScheduler::CreateEvent(handled, true) == keseOK);
    const ESResult posted = Post(kVHGraphicsHandShake, reinterpret_cast<uintptr_t>(handled));
    if (posted == keseOK)
        handled->Wait(ktsWaitForever);
    TSScheduler::DestroyEvent(handled);
    return posted;
}

void VHGraphics::HandleMessage(const unsigned long id, const uintptr_t first, uintptr_t)
{
    if (id == kVHGraphicsReleaseScene) {
        mSceneReleases.fetch_add(1);
        return;
    }
    if (id == kVHGraphicsHandShake && first != 0)
        reinterpret_cast<TSEvent*>(first)->Set();
}
