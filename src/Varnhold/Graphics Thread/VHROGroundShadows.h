// The ground-shadow layer: while the rasterizer draws no sun shadows, simple textured squares
// under the map objects and the units (a unit's own shadow model where its graphic object has
// one), fading with a unit's height above the ground; then draw pass 2, the effects drawn flat
// on the ground. One shared square, "StaticShadow", is made with the game media.
#pragma once

#include "VHRenderObject.h"

class GEModel;

class VHROGroundShadows : public VHRenderObject
{
public:
    void FrameStarting() override;
    void SceneStarting() override {}
    void RenderScene() override;
    void FrameDone() override {}

    static void CreateShadowModel();
    static void ReleaseShadowModel();
};

extern GEModel* sShadowModel;

// A unit's shadow size factor at a height above the ground: 1 on the ground, 0 from 10 up.
float VHShadowHeightFade(float heightAboveGround);
