// The water layer, last of the game layers before the interface: it animates the terrain mesh's
// water as the frame starts, draws it under the scene fog, and runs draw pass 6, the effects
// drawn over the water and everything below it.
#pragma once

#include "VHRenderObject.h"

class VHROWater : public VHRenderObject
{
public:
    void FrameStarting() override;
    void SceneStarting() override {}
    void RenderScene() override;
    void FrameDone() override {}
};
