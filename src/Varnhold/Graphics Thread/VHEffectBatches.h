// The shared drawing frame of the sprite effects: the two plane models, the quad index buffer of
// 512 quads and the two sprite batches (glow: additive; ground: alpha-blended, also for blended
// standing sprites). Only the graphics thread draws with them; the application makes and releases
// them while the graphics thread is not drawing.
#pragma once

#include "GEGeometry.h"

class GEModel;
class GEPolygonArray;
class GETexture;
class GEVertexArray;

constexpr unsigned long kVHEffectBatchQuads = 512;
constexpr unsigned long kVHEffectBatchVertices = 4 * kVHEffectBatchQuads;

struct VHEffectBatch
{
    GEVertexArray* mVertices = nullptr;
    GETexture* mTexture = nullptr;
    float mAlphaRef = 1.0f;
    unsigned long mCount = 0;
};

// The standing plane (facing -y) and the horizontal plane; each global holds one reference.
extern GEModel* gEffect2DModel;
extern GEModel* gU4E8DF4;
extern GEPolygonArray* sEffectPolygons;
extern VHEffectBatch sEffectBatch;
extern VHEffectBatch sEffectGroundBatch;

void CreatePlaneModels();
void CreateHorizontalPlaneModel();
void CreateStandingPlaneModel();
void ReleasePlaneModels();
void ReleaseHorizontalPlaneModel();
void ReleaseStandingPlaneModel();
// The quad polygons and the two batches' vertex arrays, through the current rasterizer.
void CreateEffectBatchBuffers();
void DeleteEffectBatchBuffers();

void BeginEffectBatches(GETexture* texture);
// A sprite facing the camera, added with its intensity, brightness and the fog factor.
void AddGlowSprite(const GE3DPoint& centre, const GEColor& color, float roll, float size,
                   float intensity, float brightness, float alphaRef);
// A sprite lying flat, turned by yaw.
void AddGroundSprite(const GE3DPoint& centre, const GEColor& color, float yaw, float size,
                     float opacity, float brightness, float alphaRef);
// A camera-facing sprite drawn alpha-blended, without fog.
void AddBlendedSprite(const GE3DPoint& centre, const GEColor& color, float roll, float size,
                      float opacity, float brightness, float alphaRef);
void FlushEffectBatch();
void FlushEffectGroundBatch();
void FlushEffectBatches();
void EndEffectBatches();
