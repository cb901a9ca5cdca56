// Blits: the GPU blit pipelines drawn by `GXBlit` with a 96-byte uniform block, the CPU blit
// between CPU copies, and the blit shader compiled at core start.
#pragma once

#include "GXSurface.h"
#include "GXWebGPU.h"

#include <cstdint>

enum GXBlitMode : uint32_t
{
    kGXBlitCopy = 0,
    kGXBlitKeyed = 1,
    kGXBlitFill = 2,
    kGXBlitBlend = 3,
    kGXBlitDepthFill = 4,
    kGXBlitKeyedSmooth = 5,
};

// Blt flags.
constexpr unsigned long kGXBltColorFill = 0x400;
constexpr unsigned long kGXBltKeySource = 0x8000;

struct GXBLTFX
{
    uint64_t size = sizeof(GXBLTFX);
    uint64_t fillColor = 0;
};

// The blit uniform block: six vectors of four 32-bit values.
struct GXBlitUniform
{
    float destination[4];
    float source[4];
    float key[4];
    float colour[4];
    uint32_t mode[4];
    float misc[4];
};
static_assert(sizeof(GXBlitUniform) == 96, "the blit block is six vectors of 16 bytes");

extern const char* const kGXBlitShader;

// The block of a blit into a target of the given size.
GXBlitUniform GXMakeBlitUniform(unsigned long width, unsigned long height, const RECT& destRect,
                                const GXSurfaceData* source, const RECT* sourceRect,
                                GXBlitMode mode, const float* colour, float depth, bool opaque);
// Writes the block into the uniform ring; its offset.
unsigned long BlitUniform(unsigned long width, unsigned long height, const RECT& destRect,
                          GXSurfaceData* source, const RECT* sourceRect, GXBlitMode mode,
                          const float* colour, float depth, bool opaque);
// Draws one blit quad into the open pass.
void DrawBlit(WGPUTextureFormat format, unsigned long width, unsigned long height,
              GXSurfaceData* source, GXBlitMode mode, bool smooth, unsigned long uniformOffset);
void GXBlit(GXSurfaceData* dest, const RECT& destRect, GXSurfaceData* source,
            const RECT* sourceRect, GXBlitMode mode, const float* colour, float depth, bool smooth);
void CPUBlt(GXSurfaceData* dest, const RECT& destRect, GXSurfaceData* source,
            const RECT& sourceRect, bool keyed);
// The mode of a GPU copy for a keyed or plain source and the two rectangles' sizes.
GXBlitMode GXCopyMode(bool keyed, const RECT& destRect, const RECT& sourceRect,
                      bool textureFiltering);
// Frees a text image and its GPU objects.
void ReleaseText(GXSurfaceData* image);
// The number of text images kept for re-use; for tests.
size_t GXKeptTextCount();
// Releases every kept text image with its GPU objects; the core's shut-down calls it.
void GXReleaseKeptTexts();
// The presentation's clock (milliseconds); tests replace it.
typedef double (*GXClock)();
void GXSetClock(GXClock clock);
double GXNow();
