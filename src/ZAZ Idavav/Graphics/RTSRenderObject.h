// One layer of the picture the graphics thread draws every frame. The thread calls four phases,
// each over all layers in push order: every FrameStarting (gather what will be drawn), every
// SceneStarting (before the rasterizer's scene begins), every RenderScene (inside the scene) and
// every FrameDone (after the scene ends: what goes on top of it).
#pragma once

class RTSRenderObject
{
public:
    virtual void FrameStarting() = 0;
    virtual void SceneStarting() = 0;
    virtual void RenderScene() = 0;
    virtual void FrameDone() = 0;
    virtual ~RTSRenderObject() = default;
};
