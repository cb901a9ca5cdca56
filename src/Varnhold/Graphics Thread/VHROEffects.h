// The effects layer, first on the game's render-object stack: it queues the visible effects as
// the frame starts and clears the game view's depth buffer as the scene starts.
#pragma once

#include "VHRenderObject.h"

class VHROEffects : public VHRenderObject
{
public:
    void FrameStarting() override;
    void SceneStarting() override;
    void RenderScene() override {}
    void FrameDone() override {}
};
