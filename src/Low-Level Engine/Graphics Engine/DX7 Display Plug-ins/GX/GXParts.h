// Model parts batched into instanced draws. A part's vertices and indices are uploaded once into
// the core's part pools and found again by their pointer, element count and kind, and reused
// while their first and last elements are unchanged (so changing vertices in place between frames
// without changing either end goes unnoticed: by design, for speed). Each part then costs one
// 112-byte instance record, and a batch is drawn with one instanced draw per run of parts sharing
// a texture and an index list.
#pragma once

#include "GXResult.h"

#include <cstdint>

struct GXDeviceData;
struct GXPART;
struct GXSurfaceData;

// A run of batched parts: their texture and their index run in the part index pool.
struct GXPartGroup
{
    GXSurfaceData* texture;
    uint64_t indexOffset;
    uint64_t indexCount;
    bool operator==(const GXPartGroup& other) const
    {
        return texture == other.texture && indexOffset == other.indexOffset &&
               indexCount == other.indexCount;
    }
};

// The most instances one batch holds.
constexpr unsigned long kGXMaxBatchInstances = 8192;
// What PartRun answers for data larger than a quarter of its pool.
constexpr uint64_t kGXPartTooLarge = ~0ull;
// The kind of an index run.
constexpr uint64_t kGXPartIndices = ~0ull;

// Adds the part to the device's batch (or draws it alone when it cannot be batched).
GXResult GXDrawPart(GXDeviceData& device, const GXPART& part);
// Draws a part by itself: its vertices expanded and blended on the CPU, through the plain draw.
GXResult DrawPartVertices(GXDeviceData& device, const GXPART& part);
// The byte offset of a run of vertices (kind 1 with colours, 0 without) or indices in its pool,
// uploading it when it is new or its ends changed; kGXPartTooLarge when it is too large.
uint64_t PartRun(const void* data, uint64_t count, uint64_t kind);
// Flushes the batch when `device` owns it.
void GXEndBatchOf(const GXDeviceData* device);
// The device owning the open batch (null when none is open) and its instance count; for tests.
const GXDeviceData* GXBatchOwner();
unsigned long GXBatchInstances();
// Draws the open batch and empties the part pools (every part is uploaded again at its next
// draw); the core's shut-down calls it.
void GXEmptyPartPools();
// How often the part pools were emptied.
uint64_t GXPartPoolsEmptied();
