// The renderer's main render objects (terrain, ground shadows, units, water, effects and the
// interface's own), the camera settings the application reads, the effect batch buffers, the
// plane models and the screen's graphics effects. Until their layers are built, each render object
// draws nothing in its four phases, and the buffers and plane models are flags.
#pragma once

#include "VHRenderObject.h"

// A game layer that draws nothing yet.
class VHEmptyLayer : public VHRenderObject
{
public:
    void FrameStarting() override {}
    void SceneStarting() override {}
    void RenderScene() override {}
    void FrameDone() override {}
};

class VHROTerrain : public VHEmptyLayer
{};
class VHROGroundShadows : public VHEmptyLayer
{};
class VHROUnits : public VHEmptyLayer
{};
class VHROWater : public VHEmptyLayer
{};
class VHROEffects : public VHEmptyLayer
{};
class VHROUserInterface : public VHEmptyLayer
{};

inline VHROTerrain* gROTerrain = nullptr;
inline VHROGroundShadows* gROGroundShadows = nullptr;
inline VHROUnits* gROUnits = nullptr;
inline VHROWater* gROWater = nullptr;
inline VHROEffects* gROEffects = nullptr;
inline VHROUserInterface* gROUserInterface = nullptr;

// A free camera draws the game view over exactly the pixels it is given.
inline bool gFreeCamera = false;
// The camera's neighbouring flags of gCameraFollowing; a new game view clears all three.
inline bool gCameraFollowingSecond = false;
inline bool gCameraTracking = false;

// The vertex batches the effects draw from, and the models of the planes.
inline bool gEffectBatchBuffers = false;
inline bool gPlaneModels = false;
inline void CreateEffectBatchBuffers()
{
    gEffectBatchBuffers = true;
}
inline void DeleteEffectBatchBuffers()
{
    gEffectBatchBuffers = false;
}
inline void CreatePlaneModels()
{
    gPlaneModels = true;
}
inline void ReleasePlaneModels()
{
    gPlaneModels = false;
}
