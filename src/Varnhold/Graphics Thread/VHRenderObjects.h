// The renderer's main render objects (terrain, ground shadows, units, water, effects and the
// interface's own), the camera settings the application reads, the effect batch buffers, the
// plane models and the screen's graphics effects. Until the renderer draws, each render object
// is an empty object of its kind, made and deleted in the start-up's order, and the buffers and
// plane models are flags.
#pragma once

class VHRenderObject
{
public:
    virtual ~VHRenderObject() = default;
};

class VHROTerrain : public VHRenderObject
{};
class VHROGroundShadows : public VHRenderObject
{};
class VHROUnits : public VHRenderObject
{};
class VHROWater : public VHRenderObject
{};
class VHROEffects : public VHRenderObject
{};
class VHROUserInterface : public VHRenderObject
{};

inline VHROTerrain* gROTerrain = nullptr;
inline VHROGroundShadows* gROGroundShadows = nullptr;
inline VHROUnits* gROUnits = nullptr;
inline VHROWater* gROWater = nullptr;
inline VHROEffects* gROEffects = nullptr;
inline VHROUserInterface* gROUserInterface = nullptr;

// A free camera draws the game view over exactly the pixels it is given.
inline bool gFreeCamera = false;
// The camera follows a unit, and its two neighbouring flags; a new game view clears all three.
inline bool gCameraFollowing = false;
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
// The screen's graphics effects from the preferences; none yet.
inline void VHApplyGraphicsEffects(unsigned long screen)
{
    (void)screen;
}
