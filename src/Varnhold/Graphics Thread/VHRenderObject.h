// The game's render object base: every game layer (terrain, ground shadows, units, water,
// effects, user interface) derives from VHRenderObject and shares the module state below, which
// only the graphics thread touches unless noted: the scene set up for a game, the per-frame
// guards of the view preparation and the render lists, the frame's viewport copy, the scrolling
// phase and the letterbox bars of cinematics.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "GEViewport.h"
#include "RTSRenderObject.h"

class GEModel;
class GERasterizer;
class GETexture;
class VHDoppelganger;
class VHTile;
class VHUnit;
struct VHRenderFrameInfo;
struct VHRenderShadow;
struct VHRenderUnit;
template <class T>
class VHRenderList;

class VHRenderObject : public RTSRenderObject
{
public:
    // Prepares the frame's view and the terrain; callers go through its overridable slot
    // (presentation), whose default is Fn10E8D1Body.
    static void Fn10E8D1();
    static void Fn10E8D1Body();
    // The once-per-frame view, letterbox and lighting preparation; returns at once when it has
    // already run in this frame.
    static void Fn10C036();
    // Asks the effects under the visible terrain to queue themselves for the draw passes, after
    // releasing the entries of the last frame (the effects layer's frame start).
    static void QueueEffects();

    // The render lists of the frame (once per frame): the visible units, trees, remembered units
    // and placement previews as render records, the drawn units registered with the unit picker,
    // the range rings, the music intensity and the ambient counts.
    static void FillRenderLists();
    // Whether a unit on a tile is drawn this frame; a unit larger than one tile is drawn once
    // (the drawn set), and with cull its model must reach into the view.
    static bool IsUnitDrawn(VHUnit* unit, VHTile* tile, std::vector<VHUnit*>& drawn, bool cull);
    // One record of each kind, filed into the list (and the shadows, bars and picker).
    static void FillUnit(VHUnit* unit, VHRenderUnit* record, VHRenderList<VHRenderUnit>& list,
                         VHRenderFrameInfo& info);
    static void FillObject(VHUnit* unit, VHRenderShadow* record, VHRenderList<VHRenderShadow>& list,
                           VHRenderFrameInfo& info);
    static void FillDoppelgangerUnit(VHDoppelganger* doppelganger, VHRenderList<VHRenderUnit>& list,
                                     VHRenderFrameInfo& info);
    static void FillDoppelgangerObject(VHDoppelganger* doppelganger,
                                       VHRenderList<VHRenderShadow>& list, VHRenderFrameInfo& info);
    // The units and trees just outside the view that cast sun shadows into it.
    static void FillShadowCasters(VHRenderFrameInfo& info);
    // The placement previews, under the world's ghost lock.
    static void FillGhostRecords();
    // The opacity a unit is drawn with; true when it is drawn see-through. Callers go through
    // its overridable slot (presentation), whose default is GetUnitOpacityBody.
    static bool GetUnitOpacity(VHUnit* unit, float& opacity);
    static bool GetUnitOpacityBody(VHUnit* unit, float& opacity);
    // A ground circle of a kind around a transformation's position: kind 2 is a range ring, a
    // line the terrain layer draws; other kinds draw nothing.
    static void DrawGroundCircle(const GETransformation& transformation, float radius, long kind);
};

// A scene is set up.
extern bool sSceneInitialised;
// The view and lighting preparation has run for this frame; the render lists have been filled
// for this frame; the terrain has been prepared for the current view at least once since the view
// last changed. A view change from another thread clears them, which only costs one preparation.
extern std::atomic<bool> gB529066;
extern std::atomic<bool> gB529068;
extern std::atomic<bool> gCameraFollowing;
// The game viewport as prepared for the current frame.
extern GEViewport gU4E8F08;
// The scrolling phase in [0, 1), advancing by 0.8 per second.
extern float gU4E9330;
// The letterbox openness: 1 no bars, 0 full cinematic bars; its fade.
extern float gF4BE374;
extern float sLetterboxStart;
extern bool sLetterboxDirection;
extern float sF52907C;
extern float sF529080;
extern bool sB529088;
// The camera's yaw of the frame, atan2(-m01, m11) of the camera transformation.
extern float gRenderCameraYaw;

// The clock in milliseconds of the frame's animations: the scrolling phase, the wind's drift of
// the clouds, the light and letterbox fades, the swaying of crops, the camera's easing and the
// water's frames (the terrain mesh's water clock follows it). It is the system clock unless
// another is set (null sets the system clock again): the program's frame tests set the game's
// clock, so that the frame of a tick is the same picture in every run.
void VHSetRenderClock(uint32_t (*clock)());
uint32_t VHRenderTime();

// The rasterizer and screen the graphics thread draws with (the graphics object's, else the
// active rasterizer and screen 0).
GERasterizer* VHFrameRasterizer();
unsigned long VHFrameScreen();
// The game window's size in pixels, or the render surface's without a window.
void VHFrameViewSize(unsigned long& width, unsigned long& height);

// A model the layers build themselves (vertex kind 1, one frame): one material over all its
// polygons and vertices; the caller holds one reference besides the model manager's. Null
// without a model manager.
GEModel* VHCreateLayerModel(const char* name, unsigned long polygons, unsigned long vertices);

// The letterbox edges in design units at an openness.
float VHLetterboxTop(float openness);
float VHLetterboxBottom(float openness);

// Sets up the scene for a game (nothing when one is set up), and releases it (nothing when none).
void VHInitialiseScene();
void VHReleaseScene();
// Posts the game's stack to the graphics thread: clear, then effects, terrain, ground shadows,
// units, water and, for VHPostGraphicsAll only, the user interface.
void VHPostGraphicsAll();
// Posts the user interface alone: a screen that covers the whole window shows no world.
void VHPostGraphicsInterfaceOnly();
void VHResetGraphicsValues();
// Starts moving the bars in (openness falling to 0) or out over a duration in milliseconds; 0
// completes the move at the next frame.
void VHStartLetterboxIn(unsigned long duration);
void VHStartLetterboxOut(unsigned long duration);
// Clears the per-frame guards (the game renderer's frame start does this under the world lock).
void VHClearFrameGuards();
// The camera projection (gCameraProjection) of a view: its world-to-camera rows and the scale,
// depth scale and depth offset of both projections. The frame's preparation sets it from the
// frame's view.
void VHSetCameraProjection(const GEViewport& view);

// The texture of the area outlines and range rings (one reference held by its owner).
extern GETexture* gAreaEffectTexture;
// How far space turrets and space stations are lowered as foundations and raised as ghosts.
extern float gSpaceStationHeight;
extern float gSpaceTurretHeight;
