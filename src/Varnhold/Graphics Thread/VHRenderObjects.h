// The renderer's main render objects (terrain, ground shadows, units, water, effects and the
// interface's own), the camera settings the application reads, the effect batch buffers, the
// plane models and the screen's graphics effects.
#pragma once

#include "UIManager.h"
#include "VHEffectBatches.h"
#include "VHROEffects.h"
#include "VHRenderObject.h"
#include "VHROGroundShadows.h"
#include "VHROTerrain.h"
#include "VHROUnits.h"
#include "VHROUserInterface.h"
#include "VHROWater.h"

// A game layer that draws nothing yet.
class VHEmptyLayer : public VHRenderObject
{
public:
    void FrameStarting() override {}
    void SceneStarting() override {}
    void RenderScene() override {}
    void FrameDone() override {}
};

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

// The screen's scene effects from section "Graphics" of the configuration (VHApplyGraphicsEffects.cpp).
void VHApplyGraphicsEffects(unsigned long screen);
