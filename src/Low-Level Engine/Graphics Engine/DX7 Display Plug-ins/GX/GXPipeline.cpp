// Pipelines: state keys, their pipelines, the cache, BeginDraw, and the pipeline list with its
// warm-up thread.
#include "GXPipeline.h"

#include "GXCore.h"
#include "GXDevice.h"
#include "GXLock.h"
#include "GXLog.h"
#include "GXSurface.h"

#include "PlatConfig.h"
#include "PlatTime.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <system_error>
#include <thread>

namespace {

// Guards the core's pipeline cache and the listed keys. Pipelines are made outside it: the
// implementation allows pipelines to be created on several threads at once, so the warm-up
// thread and the drawing thread only meet here, never under `gGXLock`.
std::mutex sPipelinesLock;
// Keys that are built in, read from the list file or added to it since. A key that is new to this
// set when its pipeline is made gets written to the file.
std::set<uint64_t> sListedPipelines;

// Stays joinable after its function has returned, until someone joins it; the functions below
// count it as running for that long.
std::thread sWarmUp;
// Read once before each key, so a stop takes effect after the pipeline in progress.
std::atomic<bool> sWarmUpStop{false};
bool sFailThreadStart = false;
// The keys the warm-up makes, and whether a stop (the display let go) cut it short: the next
// display resumes it with the keys still missing.
std::vector<uint64_t> sWarmUpKeys;
std::atomic<bool> sWarmUpCut{false};

// Maps the device's blend numbers to WebGPU. A target without an alpha channel counts as opaque,
// so factor 7, destination alpha, becomes one, and factor 8, its complement, becomes zero.
WGPUBlendFactor Factor(const uint64_t value, const bool destinationAlpha)
{
    switch (value) {
    case 1: return WGPUBlendFactor_Zero;
    case 2: return WGPUBlendFactor_One;
    case 3: return WGPUBlendFactor_Src;
    case 4: return WGPUBlendFactor_OneMinusSrc;
    case 5: return WGPUBlendFactor_SrcAlpha;
    case 6: return WGPUBlendFactor_OneMinusSrcAlpha;
    case 7: return destinationAlpha ? WGPUBlendFactor_DstAlpha : WGPUBlendFactor_One;
    case 8: return destinationAlpha ? WGPUBlendFactor_OneMinusDstAlpha : WGPUBlendFactor_Zero;
    case 9: return WGPUBlendFactor_Dst;
    case 10: return WGPUBlendFactor_OneMinusDst;
    case 11: return WGPUBlendFactor_SrcAlphaSaturated;
    default: return WGPUBlendFactor_One;
    }
}

// Looks a key up; makes it outside the lock when missing; keeps the first one made when another
// thread made the key meanwhile. `listed` tells whether a key made here is new to the list.
WGPURenderPipeline FindOrMake(const uint64_t key, bool* const madeUnlisted)
{
    GXCore& core = GXGetCore();
    {
        std::lock_guard<std::mutex> lock(sPipelinesLock);
        const auto found = core.devicePipelines.find(key);
        if (found != core.devicePipelines.end())
            return found->second;
    }
    // Made with the pipeline lock released, so another thread can look up keys meanwhile. That is
    // why the cache has to be searched a second time below.
    const WGPURenderPipeline made = CreatePipeline(key);
    std::lock_guard<std::mutex> lock(sPipelinesLock);
    const auto found = core.devicePipelines.find(key);
    if (found != core.devicePipelines.end()) {
        if (made != nullptr)
            gWGPU->wgpuRenderPipelineRelease(made);
        return found->second;
    }
    // A failure is not cached, so the next request for the key tries again.
    if (made == nullptr)
        return nullptr;
    core.devicePipelines[key] = made;
    // Written only when this call made the pipeline; on the other paths the caller's own starting
    // value stands. It becomes true only for a key that was not yet listed.
    if (madeUnlisted != nullptr)
        *madeUnlisted = sListedPipelines.insert(key).second;
    return made;
}

// Adds one hexadecimal line in the form that GXParsePipelineList reads. A file that cannot be
// opened is passed over, and the pipeline still serves this run.
void AppendToList(const uint64_t key)
{
    const std::string path = GXPipelinesPath();
    if (path.empty())
        return;
    if (FILE* const file = std::fopen(path.c_str(), "a")) {
        std::fprintf(file, "%llx\n", static_cast<unsigned long long>(key));
        std::fclose(file);
    }
}

// Takes its own copy of the keys, because the kept list can be replaced or cleared while the
// thread runs.
void WarmUp(const std::vector<uint64_t> keys)
{
    const uint32_t start = PlatTimeMilliseconds();
    unsigned long made = 0;
    for (const uint64_t key : keys) {
        if (sWarmUpStop) {
            // Set only when a key was still waiting. A stop that comes after the last key leaves
            // nothing to resume.
            sWarmUpCut = true;
            break;
        }
        bool unlisted = false;
        {
            // Keys already made are skipped without touching the GX lock, so a resumed run passes
            // over them without holding up a draw.
            std::lock_guard<std::mutex> lock(sPipelinesLock);
            if (GXGetCore().devicePipelines.count(key) != 0)
                continue;
        }
        // The implementation's device takes calls from one thread at a time (it offers no
        // implicit synchronisation unless asked): a pipeline is made under the GX lock, so a
        // draw waits at most for the one being made.
        GXLockGuard guard;
        // Tested under the GX lock and for each key, as the device can go away between two
        // pipelines.
        if (GXGetCore().device == nullptr)
            break;
        // The lock order is the GX lock first and the pipeline lock inside it; taking them the
        // other way round elsewhere could deadlock.
        if (FindOrMake(key, &unlisted) != nullptr)
            ++made;
    }
    // A run stopped before its first pipeline (the display let go at once) says nothing: the
    // next display resumes it.
    if (made > 0 || !sWarmUpCut)
        GXLog("GX: %lu pipelines made ahead in %.0f ms", made,
              static_cast<double>(PlatTimeMilliseconds() - start));
}

} // namespace

// Keys in the form that GXDrawKey builds, made ahead on every start, whether or not a list file
// exists. They depend on the bit layout, so a change to the layout needs new values here and makes
// old list files stale.
const uint64_t kGXBuiltInPipelines[14] = {0xcb2,     0xcb1,     0x2cb2,    0x2cb1,    0x612cb2,
                                          0x612452,  0x60a002,  0xe12cb2,  0x1612002, 0x1612cb2,
                                          0x1652cb2, 0x1652cb6, 0x160acb2, 0x652cb2};

// Packs all the state that a pipeline depends on into one number: the primitive in bits 0 and 1,
// culling in 2 and 3, the blend factors from 5 and 9, and the depth comparison from 14. State
// without effect is left out, so that equal pipelines share a key.
uint64_t GXDrawKey(const GXDeviceData& device, const unsigned primitive, const GXDrawTarget& target)
{
    const uint64_t* const rs = device.renderStates;
    uint64_t key = primitive & 3;
    // Culling applies to triangles only. Cull mode 3 is stored as 2 in bits 2 and 3, which with
    // primitive 2 gives 10, and CreatePipeline reads it back as front-face culling.
    if (primitive == 2) {
        if (rs[kGXRSCullMode] == 2)
            key |= 1 << 2;
        else if (rs[kGXRSCullMode] == 3)
            key |= 2 << 2;
    }
    // Factors count only while blending is on. Source 5 and destination 6 add 160 and 3072 to the
    // key.
    if (rs[kGXRSAlphaBlendEnable] != 0)
        key |= kGXKeyBlend | (rs[kGXRSSrcBlend] & 15) << 5 | (rs[kGXRSDestBlend] & 15) << 9;
    // Depth is written only when it is also tested. With a depth surface but no test the
    // comparison bits stay 0, which CreatePipeline turns into a comparison that always passes.
    const bool depthTest = target.depthSurface && rs[kGXRSZEnable] != 0;
    const bool depthWrite = depthTest && rs[kGXRSZWriteEnable] != 0;
    if (target.depthSurface)
        key |= kGXKeyDepth;
    if (depthTest)
        key |= (rs[kGXRSZFunc] & 15) << 14;
    if (depthWrite)
        key |= kGXKeyDepthWrite;
    if (rs[kGXRSShadeMode] == 1)
        key |= kGXKeyFlat;
    if (target.targetAlpha)
        key |= kGXKeyDestinationAlpha;
    if (target.scene) {
        key |= kGXKeyScene;
        if (target.sceneMultisampled)
            key |= kGXKeyMultisampled;
        // Opens the two extra scene targets to draws that leave depth alone; without this bit,
        // their write masks stay closed for such draws.
        if (target.receiverEffect && rs[kGXRSZWriteEnable] == 0)
            key |= kGXKeySceneDepthNoWrite;
    }
    return key;
}

// Unpacks what GXDrawKey stored. Source values 12 and 13 set both factors at once and overrule the
// destination; as a destination those two values count as one.
GXBlendFactors GXKeyBlendFactors(const uint64_t key)
{
    const uint64_t source = (key >> 5) & 15;
    const uint64_t destination = (key >> 9) & 15;
    const bool destinationAlpha = (key & kGXKeyDestinationAlpha) != 0;
    GXBlendFactors factors;
    if (source == 12) {
        factors.colourSource = WGPUBlendFactor_SrcAlpha;
        factors.colourDestination = WGPUBlendFactor_OneMinusSrcAlpha;
    } else if (source == 13) {
        factors.colourSource = WGPUBlendFactor_OneMinusSrcAlpha;
        factors.colourDestination = WGPUBlendFactor_SrcAlpha;
    } else {
        factors.colourSource = Factor(source, destinationAlpha);
        factors.colourDestination = destination == 12 || destination == 13
                                        ? WGPUBlendFactor_One
                                        : Factor(destination, destinationAlpha);
    }
    // The alpha channel uses the colour factors, except that a saturated source becomes one.
    factors.alphaSource = factors.colourSource == WGPUBlendFactor_SrcAlphaSaturated
                              ? WGPUBlendFactor_One
                              : factors.colourSource;
    factors.alphaDestination = factors.colourDestination;
    return factors;
}

// Builds the pipeline from the key alone, so a key from the list file gives the same result as one
// from a draw. The core's device must exist, and the caller holds the GX lock.
WGPURenderPipeline CreatePipeline(const uint64_t key)
{
    GXCore& core = GXGetCore();
    const bool part = (key & kGXKeyPart) != 0;
    const bool scene = (key & kGXKeyScene) != 0;

    WGPUVertexAttribute attributes[4]{};
    const WGPUVertexFormat formats[4] = {WGPUVertexFormat_Float32x3, WGPUVertexFormat_Float32x3,
                                         WGPUVertexFormat_Unorm8x4, WGPUVertexFormat_Float32x2};
    // Position, normal, colour and texture coordinates of the 36-byte vertex; the part code writes
    // the same layout into its pools.
    const uint64_t offsets[4] = {0, 12, 24, 28};
    for (uint32_t i = 0; i < 4; ++i) {
        attributes[i].format = formats[i];
        attributes[i].offset = offsets[i];
        attributes[i].shaderLocation = i;
    }
    WGPUVertexBufferLayout vertexLayout{};
    vertexLayout.stepMode = WGPUVertexStepMode_Vertex;
    vertexLayout.arrayStride = 36;
    vertexLayout.attributeCount = 4;
    vertexLayout.attributes = attributes;

    WGPURenderPipelineDescriptor descriptor{};
    descriptor.layout = part ? core.partPipelineLayout : core.mainPipelineLayout;
    const WGPUShaderModule module = (key & kGXKeyFlat) != 0 ? core.flatModule : core.smoothModule;
    descriptor.vertex.module = module;
    descriptor.vertex.entryPoint = GXView(part ? "vertex_part" : "vertex_main");
    // Part pipelines have no vertex buffer: their shader fetches vertices and instances from the
    // storage group that the part flush binds.
    descriptor.vertex.bufferCount = part ? 0 : 1;
    descriptor.vertex.buffers = part ? nullptr : &vertexLayout;

    const uint64_t primitive = key & 3;
    descriptor.primitive.topology = primitive == 0   ? WGPUPrimitiveTopology_PointList
                                    : primitive == 1 ? WGPUPrimitiveTopology_LineList
                                                     : WGPUPrimitiveTopology_TriangleList;
    descriptor.primitive.frontFace = WGPUFrontFace_CCW;
    const uint64_t culling = (key >> 2) & 3;
    descriptor.primitive.cullMode = culling == 1   ? WGPUCullMode_Back
                                    : culling == 2 ? WGPUCullMode_Front
                                                   : WGPUCullMode_None;

    WGPUDepthStencilState depth{};
    if ((key & kGXKeyDepth) != 0) {
        depth.format = WGPUTextureFormat_Depth32Float;
        depth.depthWriteEnabled =
            (key & kGXKeyDepthWrite) != 0 ? WGPUOptionalBool_True : WGPUOptionalBool_False;
        const uint64_t compare = (key >> 14) & 15;
        // Values 1 to 7 are passed on as WebGPU's own comparison numbers, so 4 means less or
        // equal. Anything else, including the 0 of a draw without a depth test, always passes.
        depth.depthCompare = compare >= 1 && compare <= 7
                                 ? static_cast<WGPUCompareFunction>(compare)
                                 : WGPUCompareFunction_Always;
        depth.stencilFront = {WGPUCompareFunction_Always, WGPUStencilOperation_Keep,
                              WGPUStencilOperation_Keep, WGPUStencilOperation_Keep};
        depth.stencilBack = depth.stencilFront;
        // Left null without a depth surface, since a pipeline must match its pass in having a
        // depth attachment or not.
        descriptor.depthStencil = &depth;
    }
    // Has to equal the sample count of the pass's attachments, or WebGPU rejects the pipeline in
    // that pass.
    descriptor.multisample.count = (key & kGXKeyMultisampled) != 0 ? 4 : 1;
    descriptor.multisample.mask = 0xFFFFFFFFu;

    WGPUBlendState blend{};
    const GXBlendFactors factors = GXKeyBlendFactors(key);
    blend.color = {WGPUBlendOperation_Add, factors.colourSource, factors.colourDestination};
    blend.alpha = {WGPUBlendOperation_Add, factors.alphaSource, factors.alphaDestination};
    WGPUColorTargetState targets[3]{};
    targets[0].format = WGPUTextureFormat_BGRA8Unorm;
    targets[0].blend = (key & kGXKeyBlend) != 0 ? &blend : nullptr;
    targets[0].writeMask = WGPUColorWriteMask_All;
    // The second and third scene targets change only with draws that write depth or carry the
    // extra bit; other draws blend into the colour and leave them as they were.
    const WGPUColorWriteMask sceneMask = (key & (kGXKeyDepthWrite | kGXKeySceneDepthNoWrite)) != 0
                                             ? WGPUColorWriteMask_All
                                             : WGPUColorWriteMask_None;
    targets[1].format = WGPUTextureFormat_R32Float;
    targets[1].writeMask = sceneMask;
    targets[2].format = WGPUTextureFormat_RGBA8Unorm;
    targets[2].writeMask = sceneMask;
    WGPUFragmentState fragment{};
    fragment.module = module;
    fragment.entryPoint = GXView(scene ? "fragment_scene" : "fragment_main");
    // The descriptor points to locals of this function, which is enough because they are read
    // during the create call only.
    fragment.targetCount = scene ? 3 : 1;
    fragment.targets = targets;
    descriptor.fragment = &fragment;
    return gWGPU->wgpuDeviceCreateRenderPipeline(core.device, &descriptor);
}

// Gets the pass, pipeline, viewport and scissor ready for a draw. On false the caller must not
// draw: either no pipeline could be made or the viewport lies outside the target, and in the
// second case the pass has already begun.
bool BeginDraw(const GXDeviceData& device, GXSurfaceData* const target, GXSurfaceData* const depth,
               const uint64_t key)
{
    bool append = false;
    const WGPURenderPipeline pipeline = FindOrMake(key, &append);
    if (append) {
        AppendToList(key);
        GXLog("GX: pipeline %lx made at a draw", static_cast<unsigned long>(key));
    }
    if (pipeline == nullptr)
        return false;
    GXCore& core = GXGetCore();
    core.BeginPass(target, depth);
    core.SetPipeline(pipeline);
    const GXVIEWPORT& v = device.viewport;
    // The origin is limited first, so the subtraction for the size cannot wrap below zero. On a
    // target 640 wide, x 600 with width 100 leaves 40, and x 700 becomes 640 with width 0.
    const uint64_t x = std::min<uint64_t>(target->width, v.x);
    const uint64_t width = std::min<uint64_t>(target->width - x, v.width);
    const uint64_t y = std::min<uint64_t>(target->height, v.y);
    const uint64_t height = std::min<uint64_t>(target->height - y, v.height);
    if (width == 0 || height == 0)
        return false;
    const float minZ = std::clamp(v.minZ, 0.0f, 1.0f);
    // Keeps the depth range in order: a minimum of 0.5 with a maximum of 0.2 gives 0.5 for both.
    const float maxZ = std::max(minZ, std::min(v.maxZ, 1.0f));
    core.SetViewport(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                     static_cast<float>(height), minZ, maxZ);
    core.SetScissor(0, 0, static_cast<uint32_t>(target->width),
                    static_cast<uint32_t>(target->height));
    target->lastUse = core.submissionCount;
    return true;
}

// Reads hexadecimal words up to the first one that is not a plain key and keeps those before it:
// "1a zz 2b" gives only 0x1a. More than 16 digits would not fit 64 bits, and an "0x" prefix also
// ends the list.
std::vector<uint64_t> GXParsePipelineList(const std::string& text)
{
    std::vector<uint64_t> keys;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        if (word.size() > 16 || !std::all_of(word.begin(), word.end(), [](const unsigned char c) {
                return std::isxdigit(c) != 0;
            }))
            break;
        keys.push_back(std::strtoull(word.c_str(), nullptr, 16));
    }
    return keys;
}

// Puts the list beside the configuration file, so "conf/game.ini" gives "conf/gx-pipelines.txt". A
// path without a slash gives the bare file name, and an empty result means that no list is read or
// written.
std::string GXPipelinesPath()
{
    char buffer[4096];
    const size_t length = PlatConfigGetPath(buffer, sizeof buffer);
    if (length == 0)
        return std::string();
    const std::string path(buffer, length);
    const size_t slash = path.find_last_of("/\\");
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) +
           "gx-pipelines.txt";
}

namespace {

// Starts the warm-up thread on the kept keys (those already made are skipped); a thread that
// cannot be started is logged and the pipelines are made at draws.
void StartWarmUp()
{
    // Assigning a new thread to one that is still joinable would end the program, so a finished
    // thread also has to be joined before another can start.
    if (sWarmUp.joinable())
        return;
    // Cleared before the thread exists; a stop left over from the last display would end the new
    // run at its first key.
    sWarmUpStop = false;
    sWarmUpCut = false;
    try {
        if (sFailThreadStart)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                    "thread constructor failed");
        sWarmUp = std::thread(WarmUp, sWarmUpKeys);
    } catch (const std::system_error& error) {
        GXLog("GX: the pipeline warm-up thread does not start (%s): pipelines are made at draws",
              error.what());
        return;
    }
    // The shutdown hook is registered once, after the first successful start, however often the
    // warm-up is resumed.
    static bool sRegistered = false;
    if (!sRegistered)
        GXRegisterShutdown(GXStopWarmUp);
    sRegistered = true;
}

} // namespace

// Collects the built-in keys first and then those of the list file that are not among them. A file
// that is missing or cannot be read adds nothing.
void GXWarmPipelines()
{
    std::vector<uint64_t> keys(std::begin(kGXBuiltInPipelines), std::end(kGXBuiltInPipelines));
    const std::string path = GXPipelinesPath();
    if (!path.empty()) {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        for (const uint64_t key : GXParsePipelineList(text.str())) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end())
                keys.push_back(key);
        }
    }
    {
        // Listed before the thread starts, so that neither the warm-up nor a draw that gets to a
        // key first writes it to the file again.
        std::lock_guard<std::mutex> lock(sPipelinesLock);
        sListedPipelines.insert(keys.begin(), keys.end());
    }
    // Kept beyond this call so that GXResumeWarmUp can start over from the same keys.
    sWarmUpKeys = keys;
    StartWarmUp();
}

// Does nothing unless a stop left keys unmade, the old thread has been joined and the core is
// running. The full list is used again, and WarmUp skips what exists.
void GXResumeWarmUp()
{
    if (!sWarmUpCut || sWarmUp.joinable() || !GXGetCore().Started())
        return;
    StartWarmUp();
}

// Forgets the keys and the cut mark along with the pipelines, so nothing is resumed afterwards;
// GXWarmPipelines has to fill the lists anew.
void GXReleasePipelines()
{
    std::lock_guard<std::mutex> lock(sPipelinesLock);
    for (const auto& [key, pipeline] : GXGetCore().devicePipelines)
        if (pipeline != nullptr)
            gWGPU->wgpuRenderPipelineRelease(pipeline);
    GXGetCore().devicePipelines.clear();
    sListedPipelines.clear();
    sWarmUpKeys.clear();
    sWarmUpCut = false;
}

// The flag goes up before the join, so the wait lasts no longer than the pipeline in progress.
// That pipeline needs the GX lock, so the caller must not hold it. Calling this with no thread
// running is harmless.
void GXStopWarmUp()
{
    sWarmUpStop = true;
    if (sWarmUp.joinable())
        sWarmUp.join();
}

// Remains true after the last pipeline is made, until the thread is joined.
bool GXWarmUpRunning()
{
    return sWarmUp.joinable();
}

void GXSetWarmUpStartFailure(const bool fail)
{
    sFailThreadStart = fail;
}

// Unlike GXStopWarmUp, this leaves the stop flag alone and so waits for the remaining keys. The
// same rule about the GX lock applies.
void GXWaitForWarmUp()
{
    if (sWarmUp.joinable())
        sWarmUp.join();
}
