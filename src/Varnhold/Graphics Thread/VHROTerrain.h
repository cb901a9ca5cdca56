// The terrain layer: the ground of the game scene and what lies on or around it. Each frame it
// brings the sky box's colours and the cloud layer's drift up to the time of day and the wind,
// then draws the terrain mesh under the scene fog, the sky box and the clouds behind everything,
// the scenario editor's brush highlight, the map's fading highlights, the terrain grid, the
// selected units' area outlines, the range rings and the effects of draw pass 4. The sky and the
// clouds are two small models built here around the map's diamond.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "GE3DPoint.h"
#include "GEColor.h"
#include "RTSMapTileRun.h"
#include "VHRenderObject.h"

class GEModel;
class GETexture;

class VHROTerrain : public VHRenderObject
{
public:
    VHROTerrain() = default;

    void FrameStarting() override;
    void SceneStarting() override {}
    // Through the overridable slot; RenderSceneBody is its default.
    void RenderScene() override;
    void FrameDone() override {}
    void RenderSceneBody();

    // The editor's grid mode: down by one (0 goes to 15) or up by one (15 goes to 0). The
    // interface thread steps it while the graphics thread reads it once per frame.
    void StepGridMode(bool down);
    uint64_t GetGridMode() const { return mGridMode.load(); }

    // The sky, the clouds (when they are on) and the area-effect textures, made with the game
    // media and released with them; both through their overridable slots.
    static void CreateSkyModel();
    static void ReleaseSkyModels();
    static void CreateSkyModelBody();
    static void ReleaseSkyModelsBody();

private:
    std::atomic<uint64_t> mGridMode{0};
};

// The per-frame sky colours and positions, and the cloud layer's positions and drift; through
// their overridable slots (the bodies are the defaults).
void UpdateSkyColors();
void UpdateCloudLayer();
void VHUpdateSkyColorsBody();
void VHUpdateCloudLayerBody();

constexpr int kVHSkyBands = 4;
constexpr int kVHSkyTimeSteps = 17;

extern GEModel* sSkyModel;
extern GEModel* sCloudModel;
extern GETexture* sCloudTexture;
// The area outlines' and range rings' texture; the circle texture is loaded beside it.
extern GETexture* gAreaEffectTexture;
extern GETexture* gCircleAreaEffectTexture;
// The working sky colours by band and sixteenth of the day.
extern GEColor gSkyColors[kVHSkyBands][kVHSkyTimeSteps];
// This frame's copy of the map's area outlines.
extern std::vector<RTSMapTileRun> gGridRuns;
extern GEColor gBrushHighlightColor;

// The sky box's and the cloud layer's vertex positions around a map of a width and a side (width
// plus height), in tile units.
GE3DPoint VHSkyVertex(unsigned long vertex, float width, float side);
GE3DPoint VHCloudVertex(unsigned long vertex, float width, float side);
