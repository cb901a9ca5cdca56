// GX surfaces: DirectDraw-7-style images that keep two copies of their pixels, a CPU copy in
// their own pixel format and a GPU texture in 8-bit BGRA (32-bit float depth for depth surfaces),
// moved between each other only where the other side needs them (the `For*` entry points).
#pragma once

#include "GERectangle.h"
#include "GXFormat.h"
#include "GXResult.h"
#include "GXWebGPU.h"
#include "PlatNativeWindow.h"

#include <cstdint>
#include <map>
#include <vector>

typedef tagRECT RECT;

struct PlatWindow;
struct PlatFontTarget;
class GXSurface;
class GXDirectDraw;

// Capability bits of a surface description.
constexpr uint64_t kGXCapsFlip = 0x10;
constexpr uint64_t kGXCapsPrimary = 0x200;
constexpr uint64_t kGXCapsTexture = 0x1000;
constexpr uint64_t kGXCaps3DDevice = 0x2000;
constexpr uint64_t kGXCapsDepth = 0x20000;
constexpr uint64_t kGXCapsMipMap = 0x400000;

// Flags of a surface description.
constexpr uint64_t kGXDescCaps = 0x1;
constexpr uint64_t kGXDescHeight = 0x2;
constexpr uint64_t kGXDescWidth = 0x4;
constexpr uint64_t kGXDescPitch = 0x8;
constexpr uint64_t kGXDescPixelFormat = 0x1000;
constexpr uint64_t kGXDescColorKey = 0x10000;
constexpr uint64_t kGXDescMipMapCount = 0x20000;

// Lock flags.
constexpr unsigned long kGXLockWriteOnly = 0x20;
constexpr unsigned long kGXLockDiscard = 0x2000;

struct GXSURFACEDESC
{
    uint64_t size = sizeof(GXSURFACEDESC);
    uint64_t flags = 0;
    uint64_t height = 0;
    uint64_t width = 0;
    uint64_t pitch = 0;
    uint64_t backBufferCount = 0;
    uint64_t mipMapCount = 0;
    uint64_t refreshRate = 0;
    void* surface = nullptr;
    uint64_t colorKey = 0;
    GXPIXELFORMAT pixelFormat;
    uint64_t caps = 0;
    uint64_t caps2 = 0;
};

struct GXCOLORKEY
{
    uint64_t key = 0;
};

struct GXSCAPS
{
    uint64_t caps = 0;
};

struct GXSurfaceData
{
    GXSurfaceData() = default;
    // Copies every field; only for the temporary source of a blit of a surface onto itself.
    GXSurfaceData(const GXSurfaceData&) = default;
    GXSurfaceData& operator=(const GXSurfaceData&) = delete;

    static GXSurface* NewSurface();

    bool CreateTexture();
    bool AllocateMemory();
    void UploadLevel(GXSurfaceData* level);
    bool Upload();
    void Download();
    void ForGPURead();
    void ForGPUWrite();
    void ForCPURead();
    void ForCPUWrite();
    unsigned long ReadPixel(unsigned long x, unsigned long y) const;
    void WritePixel(unsigned long x, unsigned long y, unsigned long value);
    GXSurfaceData* Top() { return topLevel != nullptr ? topLevel : this; }
    // Fills the description as Lock does, without the memory pointer.
    void Describe(GXSURFACEDESC& desc) const;
    unsigned long RowPitch() const;
    // Puts the frame `source` into the window (the primary's data only).
    void Present(GXSurfaceData* source, bool vsync);
    void Destroy();
    // Lets go of every GPU object of the surface (its texture, views, groups and window surface);
    // the CPU copy and the record stay. The core's shut-down does it for surfaces still held.
    void ReleaseGPUObjects();

    GXSurface* owner = nullptr;
    int64_t references = 1;
    uint64_t caps = 0;
    uint64_t caps2 = 0;
    uint64_t width = 0;
    uint64_t height = 0;
    GXPIXELFORMAT pixelFormat;
    GXFormat format;
    PlatWindow* window = nullptr;
    PlatNativeWindow native{};
    bool hasNative = false;
    bool primary = false;
    bool depth = false;
    bool texture = false;
    bool renderTarget = false;
    uint8_t* memory = nullptr;
    uint64_t pitch = 0;
    bool locked = false;
    bool cpuValid = true;
    bool gpuValid = false;
    WGPUTexture gpuTexture = nullptr;
    WGPUTextureView samplingView = nullptr;
    WGPUTextureView renderView = nullptr;
    uint64_t mipLevels = 1;
    GXSurfaceData* topLevel = nullptr;
    uint64_t levelIndex = 0;
    bool levelsDirty = false;
    bool keyEnabled = false;
    uint64_t colorKey = 0;
    // The mean colour a glow drawn with this texture gives (valid while glowNote is set).
    bool glowNote = false;
    float glowColour[3] = {0.25f, 0.25f, 0.25f};
    std::vector<GXSurface*> attached;
    GXSurfaceData* depthAttachment = nullptr;
    std::map<unsigned long, WGPUBindGroup> groups;
    uint64_t lastUse = 0;
    // Presentation state of the primary.
    WGPUSurface windowSurface = nullptr;
    WGPUTextureFormat surfaceFormat = WGPUTextureFormat_Undefined;
    uint32_t configuredWidth = 0;
    uint32_t configuredHeight = 0;
    WGPUPresentMode configuredMode = 0;
    // Whether the window surface has a swap chain (configured and not yet let go).
    bool windowConfigured = false;
    WGPUPresentMode presentMode = WGPUPresentMode_Fifo;
    // The image of the client size that a window without a native surface presents into.
    GXSurface* offscreenTarget = nullptr;
    GXSurface* shown = nullptr;
    GXSurface* composite = nullptr;
    bool compositeValid = false;
    double lastFullPresent = 0;
    int64_t originX = 0;
    int64_t originY = 0;
};

// A surface's handle; what callers hold. Every reference is counted in the data.
class GXSurface
{
public:
    GXSurface();
    ~GXSurface() = default;
    GXSurface(const GXSurface&) = delete;
    GXSurface& operator=(const GXSurface&) = delete;

    unsigned long AddRef();
    unsigned long Release();
    GXResult Lock(RECT* rect, GXSURFACEDESC* desc, unsigned long flags, void* event);
    GXResult Unlock(RECT* rect);
    GXResult GetSurfaceDesc(GXSURFACEDESC* desc);
    GXResult SetColorKey(unsigned long flags, GXCOLORKEY* key);
    GXResult AddAttachedSurface(GXSurface* surface);
    GXResult DeleteAttachedSurface(unsigned long flags, GXSurface* surface);
    GXResult GetAttachedSurface(GXSCAPS* caps, GXSurface** out);
    GXResult IsLost() { return kGXOK; }
    GXResult Restore() { return kGXOK; }
    bool IsGPUResident() const { return !mData->cpuValid; }
    GXResult Blt(RECT* destRect, GXSurface* source, RECT* sourceRect, unsigned long flags,
                 struct GXBLTFX* fx);
    GXResult Flip(GXSurface* target, unsigned long flags);
    GXResult DrawText(const RECT& rect,
                      bool (*render)(const PlatFontTarget& target, long x, long y, void* user),
                      void* user, const char* text, unsigned long length);

    GXSurfaceData* Data() const { return mData; }

private:
    friend struct GXSurfaceData;
    GXSurfaceData* mData;
};

// The longest side of a surface other than the primary: the device's texture limit. The device is
// requested without limits of its own, so it has WebGPU's default limit of 8192 texels a side.
constexpr unsigned long kGXLargestSide = 8192;

// Creates a surface (and its attached ones) from a description for a DirectDraw object; a surface
// other than the primary with a side beyond kGXLargestSide is refused with kGXInvalidArgument.
GXResult GXCreateSurface(GXDirectDraw& directDraw, GXSURFACEDESC* desc, GXSurface** out);

// The kept textures of destroyed surfaces, reused for new ones of the same size.
constexpr size_t kGXKeptTextures = 64;
size_t GXKeptTextureCount();
// The surfaces made and not yet released.
size_t GXLiveSurfaceCount();
// Lets go of the GPU objects of every surface still held (the core's shut-down, before the
// device goes, so that no surface an owner forgot keeps the device and the driver's threads).
// The number of such surfaces.
size_t GXReleaseHeldSurfaces();
// Releases the kept textures; the core's shut-down calls it.
void GXReleaseKeptTextures();

// The display format of a display depth: 16-bit 5-6-5 at 16 bits, else 32-bit XRGB.
GXPIXELFORMAT GXDisplayFormat(unsigned long depth);

// Read-back of a surface's texture, replaceable by tests to make it fail.
typedef bool (*GXReadBackHook)(GXSurfaceData* surface);
void GXSetReadBackFailure(bool fail);
