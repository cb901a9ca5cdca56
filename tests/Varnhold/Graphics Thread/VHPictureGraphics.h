// The game renderer of the picture tests: its thread ended at once, so that the test hands it the
// picture message (1285) and its layers on its own thread.
#pragma once

#include <cstdint>

#include "RTSRenderObject.h"
#include "VHGraphics.h"
#include "VHScreenCapture.h"

class VHPictureGraphics : public VHGraphics
{
public:
    explicit VHPictureGraphics(GERasterizer* rasterizer)
        : VHGraphics(rasterizer, 0, nullptr, nullptr, true, 0)
    {
        Shutdown();
        mQuit.store(false);
    }
    void Take(VHScreenCapture& capture)
    {
        HandleMessage(kVHGraphicsScreenShot, reinterpret_cast<uintptr_t>(&capture), 0);
    }
    void Push(RTSRenderObject* layer)
    {
        HandleMessage(kRTSGraphicsPushRenderObject, reinterpret_cast<uintptr_t>(layer), 0);
    }
    void StartFrame() { FrameStarting(); }
};
