// The device's draws: one draw of vertices (in memory or in a GPU buffer) with optional indices,
// through the uniform block, the pipeline of the draw's key and stage 0's texture.
#pragma once

#include "GXResult.h"
#include "GXWebGPU.h"

#include <cstdint>

struct GXDeviceData;
struct GXSurfaceData;

// Draws `count` 36-byte vertices (from `vertices`, or from `gpuBuffer` at `byteOffset`) as the
// Direct3D primitive `type`, indexed when `indices` is given.
GXResult GXDraw(GXDeviceData& device, unsigned long type, const void* vertices,
                WGPUBuffer gpuBuffer, unsigned long byteOffset, unsigned long count,
                const uint16_t* indices, unsigned long indexCount);

// The surfaces a draw writes: the target made ready for writing, its depth surface when that has
// a texture, whether the depth test is on and whether the scene takes the draw.
struct GXDrawSurfaces
{
    GXSurfaceData* target = nullptr;
    GXSurfaceData* depth = nullptr;
    bool depthTest = false;
    bool scene = false;
};
// False when the target's texture cannot be made.
bool GXPrepareTarget(const GXDeviceData& device, GXDrawSurfaces& surfaces);

// Stage 0's texture as the draws sample it: none when its colour operation is 1 (disable) or no
// surface is bound.
GXSurfaceData* GXStageTexture(const GXDeviceData& device);

// Binds group 0 for the texture (white without one) with the uniform block at `uniformOffset`.
void GXBindTexture(const GXDeviceData& device, GXSurfaceData* texture, unsigned long uniformOffset);

// Puts a uniform block for the device's state and `texture` into the uniform ring: its offset.
unsigned long GXPutUniform(const GXDeviceData& device, const GXSurfaceData* texture);
