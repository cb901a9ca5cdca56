#include "VHGraphics.h"

#include "ESVerify.h"
#include "GERasterizer.h"
#include "UConfig.h"
#include "TSEvent.h"
#include "TSScheduler.h"
#include "VHRenderObject.h"

VHGraphics* gGraphics = nullptr;

VHGraphics::VHGraphics(GERasterizer* const rasterizer, const unsigned long screen,
                       RTSMouse* const mouse, UIManager* const formManager, const bool fullScreen,
                       const long threadPriority)
    : RTSGraphics(rasterizer, screen, mouse, formManager, fullScreen, threadPriority)
{}

VHGraphics::~VHGraphics()
{
    Shutdown();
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

void VHGraphics::HandleMessage(const unsigned long id, const uintptr_t first,
                               const uintptr_t second)
{
    if (id == kVHGraphicsReleaseScene) {
        VHReleaseScene();
        mSceneReleases.fetch_add(1);
        return;
    }
    if (id == kVHGraphicsHandShake) {
        if (first != 0)
            reinterpret_cast<TSEvent*>(first)->Set();
        return;
    }
    RTSGraphics::HandleMessage(id, first, second);
}

void VHApplyGraphicsEffects(const unsigned long screen)
{
    struct Switch
    {
        const char* key;
        unsigned long effect;
    };
    static const Switch kSwitches[] = {{"Anti Aliasing", 256},
                                       {"Ambient Occlusion", 257},
                                       {"Pixel Lighting", 258},
                                       {"Fire Light", 260},
                                       {"Texture Filtering", 262}};
    GERasterizer* const rasterizer = gRasterizer;
    for (const Switch& row : kSwitches) {
        long value = 0;
        if (UConfig::GetValue("Graphics", row.key, value) != keseOK) {
            value = 1;
            UConfig::SetValue("Graphics", row.key, value);
        }
        if (rasterizer != nullptr && rasterizer->GetCaps(row.effect, screen))
            rasterizer->SetEffect(row.effect, value < 0 ? 0 : static_cast<unsigned long>(value),
                                  screen);
    }
}
