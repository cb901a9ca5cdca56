// The DirectDraw-style object through which the display finds devices, lists display modes and
// creates surfaces and vertex buffers. It changes no real display mode: the "display mode" is
// only the size and depth primary surfaces take.
#pragma once

#include "GXResult.h"
#include "GXSurface.h"

#include <cstdint>
#include <vector>

struct PlatWindow;
class GXVertexBuffer;
class GXDevice;

struct GXCAPS
{
    uint64_t size = sizeof(GXCAPS);
    uint64_t caps = 0;
    uint64_t caps2 = 0;
};

struct GXDEVICEDESC
{
    uint64_t deviceCaps = 0;
    uint64_t second = 0;
};

struct GXDEVICEIDENTIFIER
{
    char description[512];
    uint64_t vendorID;
    uint64_t deviceID;
};

struct GXVERTEXBUFFERDESC
{
    uint64_t size = sizeof(GXVERTEXBUFFERDESC);
    uint64_t caps = 0;
    uint64_t vertexFormat = 0;
    uint64_t vertexCount = 0;
};

typedef unsigned long GXIID;
constexpr GXIID kGXIIDDirect3D = 1;

// A display mode: width and height.
struct GXMode
{
    unsigned long width;
    unsigned long height;
};

// The modes listed for a display of the given desktop size (1024 x 768 when a side is 0).
std::vector<GXMode> GXDisplayModes(unsigned long displayWidth, unsigned long displayHeight);

class GXDirectDraw
{
public:
    GXDirectDraw();

    unsigned long AddRef();
    unsigned long Release();
    GXResult QueryInterface(GXIID iid, void** out);
    GXResult GetCaps(GXCAPS* driver, GXCAPS* emulation);
    GXResult EnumDisplayModes(unsigned long flags, GXSURFACEDESC* filter, void* context,
                              long (*callback)(GXSURFACEDESC* mode, void* context));
    GXResult GetDisplayMode(GXSURFACEDESC* desc);
    GXResult SetDisplayMode(unsigned long width, unsigned long height, unsigned long depth,
                            unsigned long refreshRate, unsigned long flags);
    GXResult SetCooperativeLevel(PlatWindow* window, unsigned long flags);
    GXResult CreateSurface(GXSURFACEDESC* desc, GXSurface** out, void* outer);
    GXResult GetAvailableVidMem(GXSCAPS* caps, unsigned long* total, unsigned long* free);
    GXResult GetDeviceIdentifier(GXDEVICEIDENTIFIER* id, unsigned long flags);
    GXResult RestoreAllSurfaces() { return kGXOK; }
    GXResult TestCooperativeLevel() { return kGXOK; }
    GXResult FlipToGDISurface() { return kGXOK; }
    GXResult EnumDevices(long (*callback)(const char* description, const char* name,
                                          GXDEVICEDESC* device, void* context),
                         void* context);
    GXResult CreateVertexBuffer(GXVERTEXBUFFERDESC* desc, GXVertexBuffer** out,
                                unsigned long flags);
    // A device drawing into `target`: 0x80070057 and a null device for a null target.
    GXResult CreateDevice(GXIID iid, GXSurface* target, GXDevice** out);

    uint64_t mReferences = 1;
    PlatWindow* mWindow = nullptr;
    uint64_t mCooperativeFlags = 0;
    uint64_t mDisplayWidth = 0;
    uint64_t mDisplayHeight = 0;
    uint64_t mDisplayDepth = 32;
};

// Starts the core and makes a DirectDraw object: 0, or 0x80004005 when the core cannot start.
GXResult GXCreateDirectDraw(const void* guid, GXDirectDraw** out);

// Calls `callback(null, name, "display", context, monitor)` for every adapter; 0.
GXResult GXDirectDrawEnumerateEx(long (*callback)(const void* guid, const char* name,
                                                  const char* driver, void* context, void* monitor),
                                 void* context, unsigned long flags);

// A CPU vertex array that can be given a GPU buffer.
class GXVertexBuffer
{
public:
    GXVertexBuffer(uint64_t vertexFormat, uint64_t vertexCount);
    ~GXVertexBuffer();
    GXVertexBuffer(const GXVertexBuffer&) = delete;
    GXVertexBuffer& operator=(const GXVertexBuffer&) = delete;

    GXResult Lock(unsigned long flags, void** pointer, unsigned long* size);
    GXResult Unlock();
    GXResult UnlockRange(unsigned long first, unsigned long count);
    GXResult Optimize(void* device, unsigned long flags);
    unsigned long AddRef();
    unsigned long Release();

    // The byte range a range upload writes: [start, end).
    void UploadRange(unsigned long first, unsigned long count, unsigned long& start,
                     unsigned long& end) const;
    uint64_t VertexSize() const { return mVertexSize; }
    uint64_t VertexCount() const { return mVertexCount; }
    const uint8_t* Memory() const { return mMemory; }
    // The GPU copy once the buffer is optimised, else null.
    WGPUBuffer GPUBuffer() const { return mBuffer; }
    // Lets go of the GPU copy (drawn from the CPU copy until optimised again).
    void ReleaseGPUBuffer();

private:
    void Write(unsigned long start, unsigned long end);

    uint8_t* mMemory = nullptr;
    uint64_t mVertexSize = 0;
    uint64_t mVertexCount = 0;
    WGPUBuffer mBuffer = nullptr;
    uint64_t mReferences = 1;
};

// Lets go of the GPU copy of every vertex buffer still held (the core's shut-down, before the
// device goes). The number of such buffers.
size_t GXReleaseHeldVertexBuffers();

// The size of one vertex of a vertex format (position 12, normal 12, colour 4, texture 8 bytes).
uint64_t GXVertexSize(uint64_t vertexFormat);
