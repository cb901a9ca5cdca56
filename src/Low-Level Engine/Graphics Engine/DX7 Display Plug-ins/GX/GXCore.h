// The GX core: the one object that owns the WebGPU instance, the active adapter, the device and
// its queue, and the GPU objects the whole layer shares (rings, layouts, the blit module, default
// textures, caches). `Start` brings it up on first use; the adapter functions let the display
// start-up choose among the machine's GPUs. Every member is used with `gGXLock` held.
#pragma once

#include "GXWebGPU.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

struct GXSurfaceData;

// The instance options read from the environment at start.
struct GXInstanceOptions
{
    // Backends to try, in order; {Vulkan, Metal, Direct3D 12} unless VH_WGPU_BACKEND names one.
    std::vector<WGPUBackendType> backends;
    uint64_t flags = 0;
    // 0 the implementation's default, 1 DXC, 2 FXC.
    int dx12Compiler = 0;
    bool forceFallback = false;
};

// Reads the options from the environment (VH_WGPU_BACKEND, VH_WGPU_FLAGS,
// VH_WGPU_DX12_COMPILER, VH_WGPU_FALLBACK).
GXInstanceOptions GXReadInstanceOptions();

// The implementation's log level that a VH_GX_LOG value selects ("debug", "info", else warnings).
WGPULoggingType GXLogThreshold(const char* value);

// One entry of the adapter list built at start.
struct GXAdapterEntry
{
    WGPUAdapter adapter = nullptr;
    std::string name;
    uint32_t type = WGPUAdapterType_Unknown;
    uint32_t vendorID = 0;
    uint32_t deviceID = 0;
};

// Inserts an enumerated adapter into a list whose first entry is the system's choice: duplicates
// (same name, vendor and device) and CPU adapters are left out (false: the caller releases it);
// discrete GPUs go after the discrete ones listed, integrated after the integrated ones, others
// at the end.
bool GXInsertAdapter(std::vector<GXAdapterEntry>& list, const GXAdapterEntry& entry);

// The names the adapter functions report for a list: a CPU entry gets " (software)".
std::vector<std::string> GXAdapterNames(const std::vector<GXAdapterEntry>& list);

// A function run when the display is let go and when the core shuts down (the pipeline warm-up
// thread registers one that stops and joins it).
typedef void (*GXShutdownFunction)();

struct GXCore
{
    ~GXCore();

    // True when the core has a device, already or after this call; a failed start is final.
    bool Start();
    bool Started() const { return device != nullptr; }

    // Recording services; none takes the lock, callers hold it.
    void BeginPass(GXSurfaceData* colour, GXSurfaceData* depth);
    // Ends any open pass and begins one of the descriptor, recorded as the pass of `colour` and
    // `depth` (the scene's pass with its extra targets).
    void OpenPass(const WGPURenderPassDescriptor& descriptor, GXSurfaceData* colour,
                  GXSurfaceData* depth);
    void EndPass();
    void ForgetPassState();
    void SetPipeline(WGPURenderPipeline pipeline);
    void SetGroup(unsigned index, WGPUBindGroup group, uint32_t offset, bool dynamic);
    void SetViewport(float x, float y, float width, float height, float minDepth, float maxDepth);
    void SetScissor(uint32_t x, uint32_t y, uint32_t width, uint32_t height);
    void SetVertexBuffer(WGPUBuffer buffer);
    void SetIndexBuffer(WGPUBuffer buffer, uint64_t offset, uint64_t size);
    void ReleaseGroup(WGPUBindGroup group);
    void ReleaseBuffer(WGPUBuffer buffer);
    void EnsureEncoder();
    void Submit();
    void Wait();
    // Waits until the queue has done all submitted work (FinishQueue) or the first `count`
    // submissions (WaitForSubmissions), ticking the device and running the instance's events:
    // the wait ends when the queue reports the work done. kGXFinishWaitMs without any sign of
    // progress (a report, or processor time of a software driver's threads) is only a last
    // guard, whose end is logged as a fault ("... not done within ... of `when`"), as is a queue
    // not done after 30 s. Whether the work was done.
    bool FinishQueue(const char* when);
    bool WaitForSubmissions(uint64_t count, const char* when);
    // Notes a frame's submission and, while more than kGXFramesInFlight frames are not done,
    // waits for the oldest: the drawing thread never runs further ahead of the queue than that
    // (a window's swap chain paces it too, an offscreen target not at all).
    void PaceFrames();
    // Asks the queue to report when the submission just made is done (Submit does).
    void AskSubmissionDone();
    // After a window surface was unconfigured: lets the queue finish and the device run its
    // deferred deletions, so that the swap chain (and the driver's presenting threads) is gone.
    void RetireSwapChain();
    // Copies `length` bytes into a ring's staging copy at `used` rounded up to `alignment`
    // (submitting first when they do not fit); the padding to 4 bytes is zero. The offset.
    unsigned long Ring(WGPUBuffer buffer, unsigned long& used, unsigned long capacity,
                       const void* data, unsigned long length, unsigned long alignment);
    // The same room without the copy: where the caller writes its `length` bytes, which lie at
    // `offset` in the ring.
    uint8_t* RingSpace(WGPUBuffer buffer, unsigned long& used, unsigned long capacity,
                       unsigned long length, unsigned long alignment, unsigned long& offset);
    WGPUSampler Sampler(unsigned long key);
    WGPUBindGroup Group(GXSurfaceData* surface, unsigned long key);
    // Runs the instance's events (and the device's work when `tick`).
    void ProcessEvents(bool tick);

    WGPUInstance instance = nullptr;
    WGPUAdapter adapter = nullptr;
    WGPUDevice device = nullptr;
    WGPUQueue queue = nullptr;
    WGPUAdapterInfo adapterInfo{};
    // Room for members that newer implementations add to the information record.
    uint8_t adapterInfoSpare[64] = {};
    bool starting = false;

    WGPUCommandEncoder encoder = nullptr;
    WGPURenderPassEncoder pass = nullptr;
    GXSurfaceData* passColour = nullptr;
    GXSurfaceData* passDepth = nullptr;
    WGPURenderPipeline currentPipeline = nullptr;
    WGPUBindGroup boundGroups[2] = {nullptr, nullptr};
    uint32_t groupOffset = 0;
    bool groupOffsetSet = false;
    float viewport[6] = {};
    bool viewportSet = false;
    uint32_t scissor[4] = {};
    bool scissorSet = false;
    WGPUBuffer indexBuffer = nullptr;
    uint64_t indexOffset = 0;
    uint64_t indexSize = 0;
    WGPUBuffer vertexBuffer = nullptr;
    uint64_t submissionCount = 0;
    uint64_t passCount = 0;

    WGPUBuffer vertexRing = nullptr;
    WGPUBuffer indexRing = nullptr;
    WGPUBuffer uniformRing = nullptr;
    unsigned long vertexRingUse = 0;
    unsigned long indexRingUse = 0;
    unsigned long uniformRingUse = 0;
    std::vector<uint8_t> vertexStaging;
    std::vector<uint8_t> indexStaging;
    std::vector<uint8_t> uniformStaging;

    WGPUBuffer instanceBuffer = nullptr;
    unsigned long instanceRingUse = 0;
    std::vector<uint8_t> instanceStaging;

    // The part pools: filled from their start; `*Fill` bytes are in use, of which `*Written`
    // are in the GPU buffer and the rest in the staging vector, written at the next submission.
    WGPUBuffer partStorage = nullptr;
    WGPUBuffer partIndex = nullptr;
    unsigned long partStorageFill = 0;
    unsigned long partStorageWritten = 0;
    unsigned long partIndexFill = 0;
    unsigned long partIndexWritten = 0;
    std::vector<uint8_t> partStorageStaging;
    std::vector<uint8_t> partIndexStaging;

    WGPUBindGroupLayout mainGroupLayout = nullptr;
    WGPUPipelineLayout mainPipelineLayout = nullptr;
    WGPUBindGroupLayout storageGroupLayout = nullptr;
    WGPUPipelineLayout partPipelineLayout = nullptr;
    WGPUBindGroup storageGroup = nullptr;
    WGPUShaderModule smoothModule = nullptr;
    WGPUShaderModule flatModule = nullptr;
    // The draw pipelines by state key; guarded by the pipeline cache's mutex (GXPipeline.h).
    std::map<uint64_t, WGPURenderPipeline> devicePipelines;
    WGPUShaderModule blitModule = nullptr;
    std::map<unsigned long, WGPURenderPipeline> blitPipelines;
    std::map<unsigned long, WGPUSampler> samplers;
    WGPUTexture whiteTexture = nullptr;
    WGPUTextureView whiteView = nullptr;
    WGPUTexture groundTexture = nullptr;
    WGPUTextureView groundView = nullptr;
    std::map<unsigned long, WGPUBindGroup> plainGroups;

    // The queue's submissions and how many of them it has reported done; the submission count
    // that ended each frame the queue may still be working on, oldest first.
    uint64_t submissionsMade = 0;
    uint64_t submissionsDone = 0;
    std::deque<uint64_t> framesInFlight;

    std::vector<GXShutdownFunction> shutdownFunctions;
};

// The most frames whose work the queue may still be doing while the next one is drawn.
constexpr size_t kGXFramesInFlight = 1;

constexpr unsigned long kGXVertexRingSize = 16ul << 20;
constexpr unsigned long kGXIndexRingSize = 4ul << 20;
constexpr unsigned long kGXUniformRingSize = 32ul << 20;
constexpr unsigned long kGXUniformBinding = 2048;
constexpr unsigned long kGXInstanceBufferSize = 8ul << 20;
constexpr unsigned long kGXPartStorageSize = 64ul << 20;
constexpr unsigned long kGXPartIndexSize = 16ul << 20;

// The core, made zero-filled on first use and gone at process exit.
GXCore& GXGetCore();

// Releases an object with its kind's release function and clears the handle (none: nothing).
template <typename Handle>
void GXDrop(Handle& handle, void (*const release)(Handle))
{
    if (handle != nullptr)
        release(handle);
    handle = nullptr;
}

// The number of errors the device has reported through its uncaptured-error callback.
unsigned long GXDeviceErrorCount();

// Registers a function that runs when the core shuts down (GXShutdown), when the display is let
// go (GXFinishWork) and, as a last guard, when the core's static object goes.
void GXRegisterShutdown(GXShutdownFunction function);

// Ends the core's helpers (the registered shut-down functions: the pipeline warm-up) and waits
// until the queue has done all submitted work (FinishQueue). The display calls it when it is let
// go, at a display change and before the shut-down: the device lives on for the next display.
// Takes the GX lock only after the helpers have ended (they take it themselves).
constexpr unsigned long kGXFinishWaitMs = 3000;
void GXFinishWork();

// The display back end's end, which the program calls on every way out once nothing draws any
// more (the display let go, the graphics thread ended), before it returns from main: the
// pipeline warm-up is stopped and joined, the queue's work is waited for, every WebGPU object the
// layer keeps is released, then the device is destroyed and released and the instance last. The
// driver's threads end with them, so none is left when the process's static objects go. The core
// is then as before its first start: a later use starts it again. Nothing happens when the core
// never started.
void GXShutdown();

// An unmapped buffer of `size` bytes with the usage bits and copy-destination use (null when the
// implementation refuses it).
WGPUBuffer CreateBuffer(unsigned long size, unsigned long long usage);
// Compiles a WGSL text on the core's device; errors arrive through the device's error callback.
WGPUShaderModule GXCreateShader(const char* wgsl);
// The sampler key: address in bits 0-1, minify 2-3, magnify 4-5, mip 6-7 (each the low two bits
// of the texture-stage value).
unsigned long GXSamplerKey(unsigned long address, unsigned long minify, unsigned long magnify,
                           unsigned long mip);
// The sampler record a key stands for.
WGPUSamplerDescriptor GXSamplerDescription(unsigned long key);

// The adapter functions; each takes the lock and starts the core.
void GXSetAdapterChoiceIndex(unsigned long index);
unsigned long GXGetAdapterCount();
const char* GXGetAdapterName(unsigned long index);
unsigned long GXGetActiveAdapterIndex();
// True when the core started on an adapter that reports itself as a software rasterizer.
bool GXIsActiveAdapterSoftware();
const char* GXGetRendererName();

// Draws the open batch of model parts (GXParts.h).
void GXFlushParts();
// The scene's ends (GXEffects.h): before a surface is read, drawn from or destroyed.
void GXSceneEnd();
void GXSceneEndFor(GXSurfaceData* surface);
void GXSceneForget(GXSurfaceData* surface);
