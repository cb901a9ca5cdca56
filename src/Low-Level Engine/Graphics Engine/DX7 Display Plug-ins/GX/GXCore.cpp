// The GX core's start: environment switches, instance, adapter list, device and the shared GPU
// objects; and the adapter functions that the display start-up asks.
#include "GXCore.h"

#include "GXBlit.h"
#include "GXFixedFunction.h"
#include "GXLock.h"
#include "GXLog.h"
#include "GXPipeline.h"

#include "ESVerify.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <strings.h>

namespace {

// Filled by GXCore::Start. GXGetAdapterName hands out pointers into these strings, so they must
// not be rewritten while a caller may hold one.
std::vector<std::string> sAdapterNames;
// The wanted index, read once while the core starts; sActiveAdapter is the one that was really
// opened and may differ.
unsigned long sAdapterChoice = 0;
unsigned long sActiveAdapter = 0;
// Whether the opened adapter reports itself as a software (CPU) rasterizer.
bool sActiveSoftware = false;
std::string sRendererName;
// The least level of the implementation's messages that are written (VH_GX_LOG's value).
WGPULoggingType sLogThreshold = WGPULoggingType_Warning;

// With the pause of 1 ms after each round, a request that is never answered holds the caller for
// at least about five seconds.
constexpr int kRequestRounds = 5000;

// The whole time goes into the nanosecond field, which nanosleep accepts only below one second, so
// the argument must stay under 1000. A signal can end the pause early; WaitFor simply goes on to
// its next round.
void SleepMilliseconds(const long milliseconds)
{
    const timespec pause = {0, milliseconds * 1000000};
    nanosleep(&pause, nullptr);
}

struct AdapterRequest
{
    // Tells a refused request from one still pending; in both cases the adapter is null.
    bool finished = false;
    WGPUAdapter adapter = nullptr;
};

struct DeviceRequest
{
    bool finished = false;
    WGPUDevice device = nullptr;
};

// Sets finished for every status, so that a refusal ends the wait too; the adapter is stored only
// on success.
void OnAdapter(const WGPURequestAdapterStatus status, const WGPUAdapter adapter, WGPUStringView,
               void* const userdata1, void*)
{
    AdapterRequest& request = *static_cast<AdapterRequest*>(userdata1);
    if (status == WGPURequestAdapterStatus_Success)
        request.adapter = adapter;
    request.finished = true;
}

void OnDevice(const WGPURequestDeviceStatus status, const WGPUDevice device, WGPUStringView,
              void* const userdata1, void*)
{
    DeviceRequest& request = *static_cast<DeviceRequest*>(userdata1);
    if (status == WGPURequestDeviceStatus_Success)
        request.device = device;
    request.finished = true;
}

void OnLog(const WGPULoggingType type, const WGPUStringView message, void*, void*)
{
    // The levels rise with severity, so with the threshold at warning the verbose and info
    // messages are dropped.
    if (type < sLogThreshold)
        return;
    // The text is printed with an explicit length because a string view need not end in a zero
    // byte.
    GXLog("GX: wgpu log %d: %.*s", static_cast<int>(type), static_cast<int>(GXViewLength(message)),
          message.data != nullptr ? message.data : "");
}

// Atomic, so that the count stays right whichever thread an error is reported on.
std::atomic<unsigned long> sDeviceErrors{0};

// Receives device errors that no error scope caught. Each is counted for GXDeviceErrorCount and
// goes both to the GX log and to the error report.
void OnError(const WGPUDevice*, const WGPUErrorType type, const WGPUStringView message, void*,
             void*)
{
    ++sDeviceErrors;
    const int length = static_cast<int>(GXViewLength(message));
    const char* const text = message.data != nullptr ? message.data : "";
    GXLog("GX: wgpu error %d: %.*s", static_cast<int>(type), length, text);
    ESReportMessage("GX: wgpu error %d: %.*s\n", static_cast<int>(type), length, text);
}

// Waits for a request: runs the instance's events until it finished, at most 5,000 rounds.
template <typename Request>
void WaitFor(GXCore& core, const Request& request)
{
    for (int round = 0; round < kRequestRounds; ++round) {
        // Events are run before the flag is tested, so a request that can be answered at once
        // costs no pause. Running out of rounds is not reported here; the caller sees a request
        // that is still null.
        gWGPU->wgpuInstanceProcessEvents(core.instance);
        if (request.finished)
            return;
        SleepMilliseconds(1);
    }
}

// Makes the asynchronous request synchronous. The result is null when the adapter was refused or
// the wait ran out; otherwise the caller owns it and must release it.
WGPUAdapter RequestAdapter(GXCore& core, const WGPUBackendType backend,
                           const WGPUPowerPreference power, const bool fallback)
{
    WGPURequestAdapterOptions options{};
    options.featureLevel = WGPUFeatureLevel_Core;
    options.powerPreference = power;
    options.forceFallbackAdapter = fallback ? 1 : 0;
    options.backendType = backend;
    AdapterRequest request;
    WGPURequestAdapterCallbackInfo callback{};
    // In this mode the callback runs while the instance's events are processed, so nothing arrives
    // without the call to WaitFor. RequestDevice works in the same way.
    callback.mode = WGPUCallbackMode_AllowProcessEvents;
    callback.callback = OnAdapter;
    callback.userdata1 = &request;
    gWGPU->wgpuInstanceRequestAdapter(core.instance, &options, callback);
    WaitFor(core, request);
    return request.adapter;
}

WGPUDevice RequestDevice(GXCore& core, const WGPUAdapter adapter)
{
    WGPUDeviceDescriptor descriptor{};
    descriptor.label = GXView("GX device");
    descriptor.uncapturedErrorCallbackInfo.callback = OnError;
    DeviceRequest request;
    WGPURequestDeviceCallbackInfo callback{};
    callback.mode = WGPUCallbackMode_AllowProcessEvents;
    callback.callback = OnDevice;
    callback.userdata1 = &request;
    gWGPU->wgpuAdapterRequestDevice(adapter, &descriptor, callback);
    WaitFor(core, request);
    return request.device;
}

std::string ViewText(const WGPUStringView view)
{
    return view.data != nullptr ? std::string(view.data, GXViewLength(view)) : std::string();
}

// Builds a list entry for an adapter, which it stores without taking another reference. The name
// is the first non-empty text of device, description and vendor, and "Display" if all are empty or
// the query fails.
GXAdapterEntry Describe(const WGPUAdapter adapter)
{
    struct
    {
        WGPUAdapterInfo info;
        uint8_t spare[64];
    } storage{};
    GXAdapterEntry entry;
    entry.adapter = adapter;
    if (gWGPU->wgpuAdapterGetInfo(adapter, &storage.info) == WGPUStatus_Success) {
        entry.name = ViewText(storage.info.device);
        if (entry.name.empty())
            entry.name = ViewText(storage.info.description);
        if (entry.name.empty())
            entry.name = ViewText(storage.info.vendor);
        entry.type = storage.info.adapterType;
        entry.vendorID = storage.info.vendorID;
        entry.deviceID = storage.info.deviceID;
        // The members can go now because ViewText has copied each text into a string of its own.
        gWGPU->wgpuAdapterInfoFreeMembers(storage.info);
    }
    if (entry.name.empty())
        entry.name = "Display";
    return entry;
}

// The backend whose adapters are listed beside the system's choice.
WGPUBackendType ListedBackend(const WGPUBackendType backend)
{
    // OpenGL ES is listed through OpenGL. An unknown backend gives Undefined, which in a request
    // means no particular backend.
    switch (backend) {
    case WGPUBackendType_D3D11:
    case WGPUBackendType_D3D12:
    case WGPUBackendType_Metal:
    case WGPUBackendType_Vulkan:
    case WGPUBackendType_OpenGL: return backend;
    case WGPUBackendType_OpenGLES: return WGPUBackendType_OpenGL;
    default: return WGPUBackendType_Undefined;
    }
}

// Standard error onto the file VH_GX_STDERR names, once per process.
void RedirectStandardError()
{
    static bool sDone = false;
    if (sDone)
        return;
    sDone = true;
    if (const char* const path = std::getenv("VH_GX_STDERR"))
        (void)std::freopen(path, "w", stderr);
}

// Needs the core's device to be set already. When creation fails it returns null and sets the view
// to null as well.
WGPUTexture CreatePlainTexture(const uint32_t width, const uint32_t height,
                               const WGPUTextureFormat format, WGPUTextureView& view)
{
    WGPUTextureDescriptor descriptor{};
    descriptor.usage = WGPUTextureUsage_CopyDst | WGPUTextureUsage_TextureBinding;
    descriptor.dimension = WGPUTextureDimension_2D;
    descriptor.size = {width, height, 1};
    descriptor.format = format;
    descriptor.mipLevelCount = 1;
    descriptor.sampleCount = 1;
    const WGPUTexture texture = gWGPU->wgpuDeviceCreateTexture(GXGetCore().device, &descriptor);
    view = texture != nullptr ? gWGPU->wgpuTextureCreateView(texture, nullptr) : nullptr;
    return texture;
}

// Creates the buffers, layouts, shader modules and textures that live as long as the device.
// Device and queue must be set before, and each layout has to exist before the pipeline layout or
// bind group built on it.
void CreateFixedObjects(GXCore& core)
{
    core.vertexRing =
        CreateBuffer(kGXVertexRingSize, WGPUBufferUsage_Vertex | WGPUBufferUsage_CopySrc);
    core.indexRing = CreateBuffer(kGXIndexRingSize, WGPUBufferUsage_Index);
    core.uniformRing = CreateBuffer(kGXUniformRingSize, WGPUBufferUsage_Uniform);

    WGPUBindGroupLayoutEntry entries[4]{};
    entries[0].binding = 0;
    entries[0].visibility = WGPUShaderStage_Vertex | WGPUShaderStage_Fragment;
    entries[0].buffer.type = WGPUBufferBindingType_Uniform;
    // The dynamic offset lets one bind group reach every block in the uniform ring; each draw
    // names the offset of its own block.
    entries[0].buffer.hasDynamicOffset = 1;
    entries[0].buffer.minBindingSize = 0;
    entries[1].binding = 1;
    entries[1].visibility = WGPUShaderStage_Fragment;
    entries[1].texture.sampleType = WGPUTextureSampleType_Float;
    entries[1].texture.viewDimension = WGPUTextureViewDimension_2D;
    entries[2].binding = 2;
    entries[2].visibility = WGPUShaderStage_Fragment;
    entries[2].sampler.type = WGPUSamplerBindingType_Filtering;
    // The blit shader declares only bindings 0 to 2, yet its pipelines use this same layout. The
    // fourth texture is visible to the vertex stage alone, and its unfilterable type rules out a
    // filtering sampler.
    entries[3].binding = 3;
    entries[3].visibility = WGPUShaderStage_Vertex;
    entries[3].texture.sampleType = WGPUTextureSampleType_UnfilterableFloat;
    entries[3].texture.viewDimension = WGPUTextureViewDimension_2D;
    WGPUBindGroupLayoutDescriptor layout{};
    layout.entryCount = 4;
    layout.entries = entries;
    core.mainGroupLayout = gWGPU->wgpuDeviceCreateBindGroupLayout(core.device, &layout);
    WGPUPipelineLayoutDescriptor pipelineLayout{};
    pipelineLayout.bindGroupLayoutCount = 1;
    pipelineLayout.bindGroupLayouts = &core.mainGroupLayout;
    core.mainPipelineLayout = gWGPU->wgpuDeviceCreatePipelineLayout(core.device, &pipelineLayout);

    core.partStorage = CreateBuffer(kGXPartStorageSize, WGPUBufferUsage_Storage);
    core.partIndex = CreateBuffer(kGXPartIndexSize, WGPUBufferUsage_Index);
    core.instanceBuffer = CreateBuffer(kGXInstanceBufferSize, WGPUBufferUsage_Storage);
    WGPUBindGroupLayoutEntry storage[2]{};
    for (uint32_t i = 0; i < 2; ++i) {
        storage[i].binding = i;
        storage[i].visibility = WGPUShaderStage_Vertex;
        storage[i].buffer.type = WGPUBufferBindingType_ReadOnlyStorage;
    }
    WGPUBindGroupLayoutDescriptor storageLayout{};
    storageLayout.entryCount = 2;
    storageLayout.entries = storage;
    core.storageGroupLayout = gWGPU->wgpuDeviceCreateBindGroupLayout(core.device, &storageLayout);
    // The order fixes the group numbers in the shaders: the main group stays 0, as in the other
    // pipelines, and the storage buffers become group 1.
    const WGPUBindGroupLayout twoGroups[2] = {core.mainGroupLayout, core.storageGroupLayout};
    WGPUPipelineLayoutDescriptor partLayout{};
    partLayout.bindGroupLayoutCount = 2;
    partLayout.bindGroupLayouts = twoGroups;
    core.partPipelineLayout = gWGPU->wgpuDeviceCreatePipelineLayout(core.device, &partLayout);
    WGPUBindGroupEntry buffers[2]{};
    buffers[0].binding = 0;
    buffers[0].buffer = core.partStorage;
    buffers[0].size = kGXPartStorageSize;
    buffers[1].binding = 1;
    buffers[1].buffer = core.instanceBuffer;
    buffers[1].size = kGXInstanceBufferSize;
    WGPUBindGroupDescriptor storageGroup{};
    storageGroup.layout = core.storageGroupLayout;
    storageGroup.entryCount = 2;
    storageGroup.entries = buffers;
    core.storageGroup = gWGPU->wgpuDeviceCreateBindGroup(core.device, &storageGroup);

    core.smoothModule = GXCreateShader(GXFixedFunctionSource(false).c_str());
    core.flatModule = GXCreateShader(GXFixedFunctionSource(true).c_str());
    core.blitModule = GXCreateShader(kGXBlitShader);

    core.whiteTexture = CreatePlainTexture(1, 1, WGPUTextureFormat_BGRA8Unorm, core.whiteView);
    if (core.whiteTexture != nullptr) {
        // A single opaque white texel; multiplying by it leaves a colour unchanged. The row is 4
        // bytes long, one BGRA pixel.
        const uint8_t white[4] = {255, 255, 255, 255};
        WGPUTexelCopyTextureInfo destination{};
        destination.texture = core.whiteTexture;
        destination.aspect = WGPUTextureAspect_All;
        const WGPUTexelCopyBufferLayout rows = {0, 4, 1};
        const WGPUExtent3D extent = {1, 1, 1};
        gWGPU->wgpuQueueWriteTexture(core.queue, &destination, white, sizeof white, &rows, &extent);
    }
    // Only created here. WebGPU textures read as zero until something is written to them.
    core.groundTexture = CreatePlainTexture(1024, 1024, WGPUTextureFormat_R8Unorm, core.groundView);
}

} // namespace

// The value must not be null, and the comparison is case-sensitive: "debug" and "info" are known,
// and any other text, "DEBUG" included, means warnings.
WGPULoggingType GXLogThreshold(const char* const value)
{
    if (std::strcmp(value, "debug") == 0)
        return WGPULoggingType_Verbose;
    if (std::strcmp(value, "info") == 0)
        return WGPULoggingType_Info;
    return WGPULoggingType_Warning;
}

// The order of the backends is the order in which Start tries them. VH_WGPU_BACKEND narrows the
// set to one, in any letter case; an unknown name leaves all three.
GXInstanceOptions GXReadInstanceOptions()
{
    GXInstanceOptions options;
    options.backends = {WGPUBackendType_Vulkan, WGPUBackendType_Metal, WGPUBackendType_D3D12};
    if (const char* const backend = std::getenv("VH_WGPU_BACKEND")) {
        if (strcasecmp(backend, "dx12") == 0)
            options.backends = {WGPUBackendType_D3D12};
        else if (strcasecmp(backend, "vulkan") == 0)
            options.backends = {WGPUBackendType_Vulkan};
        else if (strcasecmp(backend, "gl") == 0)
            options.backends = {WGPUBackendType_OpenGL};
        else if (strcasecmp(backend, "metal") == 0)
            options.backends = {WGPUBackendType_Metal};
    }
    // Base 0 lets the variable be written in decimal or hexadecimal: "16" and "0x10" give the same
    // flags.
    if (const char* const flags = std::getenv("VH_WGPU_FLAGS"))
        options.flags = std::strtoull(flags, nullptr, 0);
    if (const char* const compiler = std::getenv("VH_WGPU_DX12_COMPILER"))
        options.dx12Compiler = strcasecmp(compiler, "dxc") == 0 ? 1 : 2;
    // Only the variable's presence counts, so even the value "0" forces the fallback adapter.
    options.forceFallback = std::getenv("VH_WGPU_FALLBACK") != nullptr;
    return options;
}

// Adds an adapter unless it is a duplicate or a software one. False means that the list did not
// take the handle, and the caller has to release it.
bool GXInsertAdapter(std::vector<GXAdapterEntry>& list, const GXAdapterEntry& entry)
{
    for (const GXAdapterEntry& listed : list) {
        if (listed.name == entry.name && listed.vendorID == entry.vendorID &&
            listed.deviceID == entry.deviceID)
            return false;
    }
    if (entry.type == WGPUAdapterType_CPU)
        return false;
    // The first entry is the system's choice and never moves. After it come discrete GPUs, then
    // integrated ones, then the rest, each group in order of arrival. Adding discrete B to
    // {choice, discrete A, integrated C} passes A, stops at C and gives {choice, A, B, C}.
    size_t position = list.empty() ? 0 : 1;
    if (entry.type == WGPUAdapterType_DiscreteGPU || entry.type == WGPUAdapterType_IntegratedGPU) {
        while (position < list.size() && (list[position].type == WGPUAdapterType_DiscreteGPU ||
                                          (entry.type == WGPUAdapterType_IntegratedGPU &&
                                           list[position].type == WGPUAdapterType_IntegratedGPU)))
            ++position;
    } else {
        position = list.size();
    }
    list.insert(list.begin() + static_cast<long>(position), entry);
    return true;
}

std::vector<std::string> GXAdapterNames(const std::vector<GXAdapterEntry>& list)
{
    std::vector<std::string> names;
    // Only the system's choice can carry the software suffix, since GXInsertAdapter refuses CPU
    // adapters.
    for (const GXAdapterEntry& entry : list)
        names.push_back(entry.type == WGPUAdapterType_CPU ? entry.name + " (software)"
                                                          : entry.name);
    return names;
}

unsigned long GXDeviceErrorCount()
{
    return sDeviceErrors;
}

GXCore& GXGetCore()
{
    static GXCore sCore;
    return sCore;
}

GXCore::~GXCore()
{
    // A last guard: no helper thread outlives the core. The WebGPU objects are gone already
    // (GXShutdown); freeing driver state here, while the process's statics go, is what must
    // never happen.
    for (const GXShutdownFunction function : shutdownFunctions)
        function();
}

// GXFinishWork and the core's destructor both run the whole list and neither empties it, so a
// registered function must tolerate being called more than once.
void GXRegisterShutdown(const GXShutdownFunction function)
{
    GXGetCore().shutdownFunctions.push_back(function);
}

void GXFinishWork()
{
    // The registered functions run before the lock is taken, so that a helper waiting for that
    // lock can still come to its end. Without a device there is nothing to submit or wait for.
    GXCore& core = GXGetCore();
    for (const GXShutdownFunction function : core.shutdownFunctions)
        function();
    if (core.device == nullptr || core.queue == nullptr)
        return;
    GXLockGuard guard;
    core.Submit();
    core.FinishQueue("letting the display go");
}

// Opens the adapter and device on first use; later calls return at once. It takes no lock itself:
// the query functions below hold GXLockGuard around it.
bool GXCore::Start()
{
    if (device != nullptr)
        return true;
    // The flag is cleared only after success. It stops a nested call during the start, and after a
    // failure it makes every later call return false without a new attempt.
    if (starting)
        return false;
    starting = true;

    // Done before the WebGPU library is loaded, so that what the library prints to standard error
    // lands in the file too.
    RedirectStandardError();
    const char* const logLevel = std::getenv("VH_GX_LOG");
    const GXInstanceOptions options = GXReadInstanceOptions();

    if (GXWebGPULoad() == nullptr) {
        GXLog("GX: no adapter");
        return false;
    }
    instance = gWGPU->wgpuCreateInstance(nullptr);
    if (instance == nullptr) {
        GXLog("GX: no wgpu instance");
        return false;
    }

    // The system's choice: the first backend of the set that gives an adapter, first as asked,
    // then with the fallback adapter forced.
    WGPUAdapter chosen = nullptr;
    for (int attempt = 0; attempt < 2 && chosen == nullptr; ++attempt) {
        // With VH_WGPU_FALLBACK set, the first round already forces the fallback adapter;
        // otherwise only the second does, after every backend has refused.
        const bool fallback = attempt == 1 || options.forceFallback;
        for (const WGPUBackendType backend : options.backends) {
            chosen = RequestAdapter(*this, backend, WGPUPowerPreference_HighPerformance, fallback);
            if (chosen != nullptr)
                break;
        }
    }
    if (chosen == nullptr) {
        GXLog("GX: no adapter");
        return false;
    }

    std::vector<GXAdapterEntry> list;
    // Placed directly, not through GXInsertAdapter, which would refuse a software adapter. The
    // list is therefore never empty and index 0 is always the system's choice.
    list.push_back(Describe(chosen));
    {
        struct
        {
            WGPUAdapterInfo info;
            uint8_t spare[64];
        } storage{};
        WGPUBackendType backend = WGPUBackendType_Undefined;
        if (gWGPU->wgpuAdapterGetInfo(chosen, &storage.info) == WGPUStatus_Success) {
            backend = storage.info.backendType;
            gWGPU->wgpuAdapterInfoFreeMembers(storage.info);
        }
        // The implementation answers one adapter a request: the backend's adapters are listed
        // by asking it for each power preference.
        const WGPUBackendType listed = ListedBackend(backend);
        const WGPUPowerPreference powers[] = {WGPUPowerPreference_HighPerformance,
                                              WGPUPowerPreference_LowPower};
        for (const WGPUPowerPreference power : powers) {
            const WGPUAdapter other = RequestAdapter(*this, listed, power, false);
            if (other == nullptr)
                continue;
            // Both power preferences often lead to the same GPU, which is then already listed. The
            // extra handle is released here because no entry holds it.
            if (!GXInsertAdapter(list, Describe(other)))
                gWGPU->wgpuAdapterRelease(other);
        }
    }
    sAdapterNames = GXAdapterNames(list);
    // An index beyond the list falls back to the system's choice: index 3 with two adapters opens
    // adapter 0.
    sActiveAdapter = sAdapterChoice < list.size() ? sAdapterChoice : 0;
    adapter = list[sActiveAdapter].adapter;

    device = RequestDevice(*this, adapter);
    // A second try makes sense only if the failed adapter was not the system's choice itself.
    if (device == nullptr && sActiveAdapter != 0) {
        GXLog("GX: the chosen adapter %s gives no device: the system's choice draws",
              list[sActiveAdapter].name.c_str());
        sActiveAdapter = 0;
        adapter = list[0].adapter;
        device = RequestDevice(*this, adapter);
    }
    // Only the active adapter is kept. This waits until the device request is settled, because the
    // retry above still needs the handle of entry 0.
    for (size_t i = 0; i < list.size(); ++i) {
        if (i != sActiveAdapter)
            gWGPU->wgpuAdapterRelease(list[i].adapter);
    }
    // The info stays in the core without its members being freed: the log line below reads its
    // device text, and GXGetRendererName later reads its backend.
    gWGPU->wgpuAdapterGetInfo(adapter, &adapterInfo);
    if (device == nullptr) {
        GXLog("GX: no device");
        return false;
    }
    if (logLevel != nullptr) {
        // Set before the callback is installed, so that the first message is already measured
        // against the wanted level.
        sLogThreshold = GXLogThreshold(logLevel);
        WGPULoggingCallbackInfo logging{};
        logging.callback = OnLog;
        gWGPU->wgpuDeviceSetLoggingCallback(device, logging);
    }
    // Needed by CreateFixedObjects, which uploads the white texel through it.
    queue = gWGPU->wgpuDeviceGetQueue(device);
    sActiveSoftware = adapterInfo.adapterType == WGPUAdapterType_CPU;
    GXLog("GX: adapter %.*s (backend %d, type %d)",
          static_cast<int>(GXViewLength(adapterInfo.device)),
          adapterInfo.device.data != nullptr ? adapterInfo.device.data : "",
          static_cast<int>(adapterInfo.backendType), static_cast<int>(adapterInfo.adapterType));
    CreateFixedObjects(*this);
    starting = false;
    // Comes last, when the shader modules and pipeline layouts exist.
    GXWarmPipelines();
    return true;
}

// Takes effect only if called before the core starts, because Start reads the index once and
// returns early when a device exists.
void GXSetAdapterChoiceIndex(const unsigned long index)
{
    GXLockGuard guard;
    sAdapterChoice = index;
}

unsigned long GXGetAdapterCount()
{
    GXLockGuard guard;
    GXGetCore().Start();
    // Never zero: when the start found no adapter, one is still reported, and GXGetAdapterName
    // answers "Display" for it.
    return sAdapterNames.empty() ? 1 : sAdapterNames.size();
}

const char* GXGetAdapterName(const unsigned long index)
{
    GXLockGuard guard;
    GXGetCore().Start();
    // The pointer refers to the core's own list; the caller must not free it.
    return index < sAdapterNames.size() ? sAdapterNames[index].c_str() : "Display";
}

unsigned long GXGetActiveAdapterIndex()
{
    GXLockGuard guard;
    GXGetCore().Start();
    return sActiveAdapter;
}

bool GXIsActiveAdapterSoftware()
{
    GXLockGuard guard;
    // False when the core cannot start, so a missing adapter is not reported as a software one.
    return GXGetCore().Start() && sActiveSoftware;
}

const char* GXGetRendererName()
{
    GXLockGuard guard;
    GXCore& core = GXGetCore();
    // The shared string is built anew on each call, so the text of an earlier call must not be
    // used after the next one. It stays plain "WebGPU" when the core cannot start or the backend
    // is not named below; with Vulkan it becomes "WebGPU (Vulkan)".
    sRendererName = "WebGPU";
    if (core.Start()) {
        const char* backend = nullptr;
        switch (core.adapterInfo.backendType) {
        case WGPUBackendType_D3D11: backend = "Direct3D 11"; break;
        case WGPUBackendType_D3D12: backend = "Direct3D 12"; break;
        case WGPUBackendType_Metal: backend = "Metal"; break;
        case WGPUBackendType_Vulkan: backend = "Vulkan"; break;
        case WGPUBackendType_OpenGL: backend = "OpenGL"; break;
        case WGPUBackendType_OpenGLES: backend = "OpenGL ES"; break;
        default: break;
        }
        if (backend != nullptr)
            sRendererName = std::string("WebGPU (") + backend + ")";
    }
    return sRendererName.c_str();
}
