// The core's recording services: render passes with cached pass state, submission with the
// upload of the rings, the ring allocator, the sampler and bind-group caches, buffers and shaders.
#include "GXCore.h"
#include "GXEffects.h"
#include "GXLog.h"
#include "GXSurface.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <thread>

namespace {

// Between two looks at the queue a waiting thread leaves the processor to the driver's threads.
void Breathe()
{
    std::this_thread::sleep_for(std::chrono::microseconds(100));
}

// Processor time of the process's threads other than the calling one, in seconds.
double OtherThreadsSeconds()
{
    // Seconds and nanoseconds are subtracted separately, so the nanosecond part may be negative: 5
    // s 100000000 ns for the process and 4 s 900000000 ns for this thread give 1 + (-0.8) = 0.2 s.
    timespec process{};
    timespec thread{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &process);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &thread);
    return static_cast<double>(process.tv_sec - thread.tv_sec) +
           static_cast<double>(process.tv_nsec - thread.tv_nsec) * 1e-9;
}

// Processor time of the other threads that counts as progress of the queue's work, and the
// longest that a queue making progress is waited for.
constexpr double kProgressSeconds = 0.1;
// Counted from the start of the wait and not extended by progress, unlike the kGXFinishWaitMs
// guard.
constexpr long kLongestWaitMs = 30000;

// Device ticks after the queue finished that a let-go swap chain needs to be deleted: one marks
// the serial it waited for as done, the next runs the deletion; the rest is margin.
constexpr int kSwapChainTicks = 4;

// A new render pass encoder starts with nothing set, so the cache has to be emptied with it;
// otherwise the setters would skip calls the new pass needs. The old offset, viewport and scissor
// values stay in place, but their flags mark them as not valid.
void ClearPassState(GXCore& core)
{
    core.currentPipeline = nullptr;
    core.boundGroups[0] = core.boundGroups[1] = nullptr;
    core.groupOffsetSet = false;
    core.viewportSet = false;
    core.scissorSet = false;
    core.indexBuffer = nullptr;
    core.indexOffset = core.indexSize = 0;
    core.vertexBuffer = nullptr;
}

// Does not draw the open batch of parts: callers run GXFlushParts first, while the pass is still
// there to record into. Without an open pass it just clears the cached state and the targets.
void ClosePass(GXCore& core)
{
    if (core.pass != nullptr) {
        gWGPU->wgpuRenderPassEncoderEnd(core.pass);
        gWGPU->wgpuRenderPassEncoderRelease(core.pass);
        core.pass = nullptr;
    }
    ClearPassState(core);
    core.passColour = core.passDepth = nullptr;
}

// Uploads the used front part of a staging copy to the start of its buffer. RingSpace keeps `used`
// a multiple of 4, which the queue's buffer write demands of its size.
void WriteRing(GXCore& core, const WGPUBuffer buffer, const std::vector<uint8_t>& staging,
               const unsigned long used)
{
    if (used != 0 && buffer != nullptr)
        gWGPU->wgpuQueueWriteBuffer(core.queue, buffer, 0, staging.data(), used);
}

} // namespace

WGPUBuffer CreateBuffer(const unsigned long size, const unsigned long long usage)
{
    WGPUBufferDescriptor descriptor{};
    // Copy-destination use is what allows the queue to write into the buffer, as Submit does for
    // the rings and the part pools.
    descriptor.usage = usage | WGPUBufferUsage_CopyDst;
    descriptor.size = size;
    return gWGPU->wgpuDeviceCreateBuffer(GXGetCore().device, &descriptor);
}

WGPUShaderModule GXCreateShader(const char* const wgsl)
{
    WGPUShaderSourceWGSL source{};
    source.chain.sType = WGPUSType_ShaderSourceWGSL;
    source.code = GXView(wgsl);
    WGPUShaderModuleDescriptor descriptor{};
    descriptor.nextInChain = &source.chain;
    return gWGPU->wgpuDeviceCreateShaderModule(GXGetCore().device, &descriptor);
}

unsigned long GXSamplerKey(const unsigned long address, const unsigned long minify,
                           const unsigned long magnify, const unsigned long mip)
{
    // Address 1, minify 2, magnify 2 and mip 3 give 1 | 8 | 32 | 192 = 0xE9. GXSamplerDescription
    // turns that into repeat addressing with linear filters and linear mip blending.
    return (address & 3) | ((minify & 3) << 2) | ((magnify & 3) << 4) | ((mip & 3) << 6);
}

WGPUSamplerDescriptor GXSamplerDescription(const unsigned long key)
{
    WGPUSamplerDescriptor descriptor{};
    WGPUAddressMode address;
    switch (key & 3) {
    case 1: address = WGPUAddressMode_Repeat; break;
    case 2: address = WGPUAddressMode_MirrorRepeat; break;
    default: address = WGPUAddressMode_ClampToEdge; break;
    }
    descriptor.addressModeU = descriptor.addressModeV = descriptor.addressModeW = address;
    // Testing the upper bit of each two-bit field makes the values 2 and 3 linear, 0 and 1
    // nearest.
    descriptor.minFilter = (key & 0x8) != 0 ? WGPUFilterMode_Linear : WGPUFilterMode_Nearest;
    descriptor.magFilter = (key & 0x20) != 0 ? WGPUFilterMode_Linear : WGPUFilterMode_Nearest;
    descriptor.mipmapFilter =
        (key & 0xC0) == 0xC0 ? WGPUMipmapFilterMode_Linear : WGPUMipmapFilterMode_Nearest;
    descriptor.lodMinClamp = 0.0f;
    // Mip values 0 and 1 hold sampling at the base level, 2 takes the nearest level and 3 blends
    // between two levels.
    descriptor.lodMaxClamp = (key & 0x80) != 0 ? 32.0f : 0.0f;
    descriptor.compare = WGPUCompareFunction_Undefined;
    descriptor.maxAnisotropy = 1;
    return descriptor;
}

void GXCore::EnsureEncoder()
{
    // One encoder collects all passes up to the next Submit, which finishes it and sets it back to
    // null.
    if (encoder == nullptr)
        encoder = gWGPU->wgpuDeviceCreateCommandEncoder(device, nullptr);
}

void GXCore::BeginPass(GXSurfaceData* const colour, GXSurfaceData* const depth)
{
    // Drawing that stays on the same targets continues the open pass and keeps its cached state.
    if (pass != nullptr && passColour == colour && passDepth == depth)
        return;
    if (colour != nullptr && colour == GXSceneTarget()) {
        GXSceneBeginPass();
        return;
    }
    WGPURenderPassColorAttachment attachment{};
    attachment.view = colour->renderView;
    // The zero left by the initialiser would name slice 0, which WebGPU rejects for a view that is
    // not three-dimensional.
    attachment.depthSlice = WGPU_DEPTH_SLICE_UNDEFINED;
    // Loading and storing keeps what earlier passes drew. A pass may be cut at nearly any point,
    // for instance by a full ring that submits, and drawing then goes on in a new pass on the same
    // targets.
    attachment.loadOp = WGPULoadOp_Load;
    attachment.storeOp = WGPUStoreOp_Store;
    // Declared outside the branch below because the descriptor points at it until OpenPass has
    // begun the pass.
    WGPURenderPassDepthStencilAttachment depthAttachment{};
    WGPURenderPassDescriptor descriptor{};
    descriptor.colorAttachmentCount = 1;
    descriptor.colorAttachments = &attachment;
    if (depth != nullptr) {
        depthAttachment.view = depth->renderView;
        depthAttachment.depthLoadOp = WGPULoadOp_Load;
        depthAttachment.depthStoreOp = WGPUStoreOp_Store;
        descriptor.depthStencilAttachment = &depthAttachment;
    }
    OpenPass(descriptor, colour, depth);
}

void GXCore::OpenPass(const WGPURenderPassDescriptor& descriptor, GXSurfaceData* const colour,
                      GXSurfaceData* const depth)
{
    // The batched parts belong to the pass that is still open, so they are drawn before it is
    // closed.
    GXFlushParts();
    ClosePass(*this);
    EnsureEncoder();
    // Marks the surface as used by the submission now being recorded; Submit raises the count, so
    // an equal value means the commands have not been submitted yet.
    if (depth != nullptr)
        depth->lastUse = submissionCount;
    pass = gWGPU->wgpuCommandEncoderBeginRenderPass(encoder, &descriptor);
    passColour = colour;
    passDepth = depth;
    ++passCount;
    ClearPassState(*this);
    colour->lastUse = submissionCount;
}

void GXCore::EndPass()
{
    GXFlushParts();
    ClosePass(*this);
}

void GXCore::ForgetPassState()
{
    // The pass stays open with its targets recorded; the next call of each setter reaches the
    // encoder even if its value has not changed.
    ClearPassState(*this);
}

void GXCore::SetPipeline(const WGPURenderPipeline pipeline)
{
    // Like the other setters, this records into `pass`, so a pass must be open whenever the value
    // differs from the cached one.
    if (pipeline == currentPipeline)
        return;
    gWGPU->wgpuRenderPassEncoderSetPipeline(pass, pipeline);
    currentPipeline = pipeline;
}

void GXCore::SetGroup(const unsigned index, const WGPUBindGroup group, const uint32_t offset,
                      const bool dynamic)
{
    // A dynamic group must be bound again when just its offset moves, say from 2048 to 4096. Both
    // slots share the one remembered offset, so the comparison is valid as long as no more than
    // one slot uses dynamic offsets.
    if (boundGroups[index] == group && (!dynamic || (groupOffsetSet && groupOffset == offset)))
        return;
    gWGPU->wgpuRenderPassEncoderSetBindGroup(pass, index, group, dynamic ? 1 : 0,
                                             dynamic ? &offset : nullptr);
    boundGroups[index] = group;
    if (dynamic) {
        groupOffset = offset;
        groupOffsetSet = true;
    }
}

void GXCore::SetViewport(const float x, const float y, const float width, const float height,
                         const float minDepth, const float maxDepth)
{
    const float wanted[6] = {x, y, width, height, minDepth, maxDepth};
    // A comparison of bytes: 0.0 and -0.0 count as different, which costs no more than a repeated
    // call.
    if (viewportSet && std::memcmp(wanted, viewport, sizeof wanted) == 0)
        return;
    gWGPU->wgpuRenderPassEncoderSetViewport(pass, x, y, width, height, minDepth, maxDepth);
    std::memcpy(viewport, wanted, sizeof wanted);
    viewportSet = true;
}

void GXCore::SetScissor(const uint32_t x, const uint32_t y, const uint32_t width,
                        const uint32_t height)
{
    const uint32_t wanted[4] = {x, y, width, height};
    if (scissorSet && std::memcmp(wanted, scissor, sizeof wanted) == 0)
        return;
    gWGPU->wgpuRenderPassEncoderSetScissorRect(pass, x, y, width, height);
    std::memcpy(scissor, wanted, sizeof wanted);
    scissorSet = true;
}

void GXCore::SetVertexBuffer(const WGPUBuffer buffer)
{
    if (buffer == vertexBuffer)
        return;
    // The whole buffer is bound from its start, so the handle alone identifies the binding, and a
    // mesh's place in the ring has to be given by the draw call.
    gWGPU->wgpuRenderPassEncoderSetVertexBuffer(pass, 0, buffer, 0, WGPU_WHOLE_SIZE);
    vertexBuffer = buffer;
}

void GXCore::SetIndexBuffer(const WGPUBuffer buffer, const uint64_t offset, const uint64_t size)
{
    if (buffer == indexBuffer && offset == indexOffset && size == indexSize)
        return;
    gWGPU->wgpuRenderPassEncoderSetIndexBuffer(pass, buffer, WGPUIndexFormat_Uint16, offset, size);
    indexBuffer = buffer;
    indexOffset = offset;
    indexSize = size;
}

void GXCore::ReleaseGroup(const WGPUBindGroup group)
{
    // A later group could be created at the same address; with the old handle still cached,
    // SetGroup would take it for the one already bound and skip it.
    for (WGPUBindGroup& bound : boundGroups) {
        if (bound == group)
            bound = nullptr;
    }
    gWGPU->wgpuBindGroupRelease(group);
}

void GXCore::ReleaseBuffer(const WGPUBuffer buffer)
{
    // Forgotten for the same reason as in ReleaseGroup: a new buffer may reuse the handle's value.
    if (vertexBuffer == buffer)
        vertexBuffer = nullptr;
    if (indexBuffer == buffer)
        indexBuffer = nullptr;
    gWGPU->wgpuBufferRelease(buffer);
}

void GXCore::Submit()
{
    // Comes first because the flush may still record draws and add data, which the uploads below
    // must include. The pass is closed next, since an encoder cannot be finished with a pass open.
    GXFlushParts();
    ClosePass(*this);
    // What was appended to the part pools since the last submission.
    if (partStorageFill > partStorageWritten && partStorage != nullptr)
        gWGPU->wgpuQueueWriteBuffer(queue, partStorage, partStorageWritten,
                                    partStorageStaging.data(),
                                    partStorageFill - partStorageWritten);
    if (partIndexFill > partIndexWritten && partIndex != nullptr)
        gWGPU->wgpuQueueWriteBuffer(queue, partIndex, partIndexWritten, partIndexStaging.data(),
                                    partIndexFill - partIndexWritten);
    partStorageWritten = partStorageFill;
    partIndexWritten = partIndexFill;
    // Each staging vector begins at byte `*Written` of its pool: with 600 bytes written and 1000
    // filled, its 400 bytes go to offset 600. Clearing it after `*Written` has caught up keeps
    // that true for the next append.
    partStorageStaging.clear();
    partIndexStaging.clear();
    if (encoder != nullptr) {
        // The queue carries out writes and submissions in call order, so these uploads reach the
        // commands below, while earlier submissions keep the data they were given although the
        // same bytes are reused.
        WriteRing(*this, vertexRing, vertexStaging, vertexRingUse);
        WriteRing(*this, indexRing, indexStaging, indexRingUse);
        WriteRing(*this, uniformRing, uniformStaging, uniformRingUse);
        WriteRing(*this, instanceBuffer, instanceStaging, instanceRingUse);
        const WGPUCommandBuffer commands = gWGPU->wgpuCommandEncoderFinish(encoder, nullptr);
        // A failed finish submits nothing and asks for no report, so later waits do not count on
        // it.
        if (commands != nullptr) {
            gWGPU->wgpuQueueSubmit(queue, 1, &commands);
            gWGPU->wgpuCommandBufferRelease(commands);
            AskSubmissionDone();
        }
        gWGPU->wgpuCommandEncoderRelease(encoder);
        encoder = nullptr;
    }
    // Called while the ring counters still hold this submission's values; the next line clears
    // them.
    GXSceneKeepRingInstances();
    vertexRingUse = indexRingUse = uniformRingUse = instanceRingUse = 0;
    // Rises on every call, even when nothing was recorded, whereas submissionsMade counts real
    // submissions. The two must not be compared with each other.
    ++submissionCount;
}

void GXCore::ProcessEvents(const bool tick)
{
    if (tick)
        gWGPU->wgpuDeviceTick(device);
    // Callbacks registered with AllowProcessEvents run inside this call on the calling thread, so
    // the waiting loops see their flags and counters change here.
    gWGPU->wgpuInstanceProcessEvents(instance);
}

namespace {

// Asks the queue to report when its submitted work is done; the flag it sets lives on the heap, so
// that a wait that gives up leaves the late callback something to write.
bool* AskWorkDone(const WGPUQueue queue)
{
    // The caller owns the flag and may delete it only after reading true, because the callback
    // still writes to it until then.
    bool* const done = new bool(false);
    WGPUQueueWorkDoneCallbackInfo callback{};
    callback.mode = WGPUCallbackMode_AllowProcessEvents;
    callback.callback = [](WGPUQueueWorkDoneStatus, WGPUStringView, void* const flag, void*) {
        *static_cast<bool*>(flag) = true;
    };
    callback.userdata1 = done;
    gWGPU->wgpuQueueOnSubmittedWorkDone(queue, callback);
    return done;
}

} // namespace

void GXCore::Wait()
{
    // Covers submitted work only; commands still in the open encoder need a Submit first. This
    // wait has no time limit.
    bool* const done = AskWorkDone(queue);
    while (!*done)
        ProcessEvents(true);
    delete done;
}

void GXCore::AskSubmissionDone()
{
    WGPUQueueWorkDoneCallbackInfo callback{};
    callback.mode = WGPUCallbackMode_AllowProcessEvents;
    // Any status counts: the work of a lost device or a dropped instance is not waited for.
    callback.callback = [](WGPUQueueWorkDoneStatus, WGPUStringView, void* const core, void*) {
        ++static_cast<GXCore*>(core)->submissionsDone;
    };
    // The callback writes to this object later, so the core must stay at its address until the
    // reports are in.
    callback.userdata1 = this;
    gWGPU->wgpuQueueOnSubmittedWorkDone(queue, callback);
    ++submissionsMade;
}

bool GXCore::WaitForSubmissions(const uint64_t count, const char* const what)
{
    // The guard runs from the last sign of progress: a report of done work, or processor time
    // spent by the process's other threads (a software driver's threads compiling and drawing
    // what was submitted). A queue that makes progress, however slowly, is waited for; one that
    // shows none for the guard's time, or that the longest wait does not see done, is given up
    // as a fault.
    uint64_t seen = submissionsDone;
    double work = OtherThreadsSeconds();
    const auto start = std::chrono::steady_clock::now();
    // With a 3000 ms guard, progress seen at 2500 ms moves the deadline to 5500 ms.
    auto deadline = start + std::chrono::milliseconds(kGXFinishWaitMs);
    while (submissionsDone < count) {
        ProcessEvents(true);
        if (submissionsDone >= count)
            break;
        const auto now = std::chrono::steady_clock::now();
        const double worked = OtherThreadsSeconds();
        // The processor time is measured from the last accepted progress, so small amounts add up:
        // 0.06 s and another 0.06 s together pass the 0.1 s threshold.
        if (submissionsDone != seen || worked - work >= kProgressSeconds) {
            seen = submissionsDone;
            work = worked;
            deadline = now + std::chrono::milliseconds(kGXFinishWaitMs);
        }
        if (now >= deadline || now - start >= std::chrono::milliseconds(kLongestWaitMs)) {
            const auto waited =
                std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count();
            GXLog("GX: fault: the queue's work was not done within %ld ms of %s",
                  static_cast<long>(waited), what);
            return false;
        }
        Breathe();
    }
    return true;
}

bool GXCore::FinishQueue(const char* const when)
{
    // Without a device nothing can be pending, which counts as finished.
    if (device == nullptr || queue == nullptr)
        return true;
    return WaitForSubmissions(submissionsMade, when);
}

void GXCore::PaceFrames()
{
    if (device == nullptr || queue == nullptr)
        return;
    // Expects the frame to have been submitted already, as the count marks its last submission.
    // With a limit of one frame and frames ending at 5 and 8, adding 8 leads to a wait for 5, and
    // 8 stays in the list.
    framesInFlight.push_back(submissionsMade);
    while (framesInFlight.size() > kGXFramesInFlight) {
        const uint64_t oldest = framesInFlight.front();
        framesInFlight.pop_front();
        // The frame given up on has already been removed, so the next call does not wait for it
        // again.
        if (!WaitForSubmissions(oldest, "a frame's submission"))
            break;
    }
    while (!framesInFlight.empty() && framesInFlight.front() <= submissionsDone)
        framesInFlight.pop_front();
}

void GXCore::RetireSwapChain()
{
    if (device == nullptr || queue == nullptr)
        return;
    // A submission of its own, so that the serial the deletion waits for is one the queue finishes.
    EnsureEncoder();
    Submit();
    if (!FinishQueue("letting a window's swap chain go"))
        return;
    // The device deletes what waited on the finished work on its next ticks; with nothing in
    // flight, each tick also marks the (empty) next serial done.
    for (int tick = 0; tick < kSwapChainTicks; ++tick)
        ProcessEvents(true);
}

uint8_t* GXCore::RingSpace(const WGPUBuffer buffer, unsigned long& used,
                           const unsigned long capacity, const unsigned long length,
                           const unsigned long alignment, unsigned long& offset)
{
    // Rounds up to a multiple of any non-zero alignment: 100 with alignment 256 becomes 256.
    offset = (used + alignment - 1) / alignment * alignment;
    const unsigned long padded = (length + 3) & ~3ul;
    // Submit closes the pass and restarts all rings, so a caller must begin its pass again, set
    // its state anew and not use offsets obtained before. The padded length must not exceed the
    // capacity, as it is not checked again after the restart.
    if (offset + padded > capacity) {
        Submit();
        offset = 0;
    }
    // Any buffer not named here is staged as the uniform ring, so a new ring needs its own case
    // here and its upload in Submit.
    std::vector<uint8_t>& staging = buffer == vertexRing       ? vertexStaging
                                    : buffer == indexRing      ? indexStaging
                                    : buffer == instanceBuffer ? instanceStaging
                                                               : uniformStaging;
    // Growing to the full capacity at once keeps pointers returned earlier valid, since later
    // calls with that capacity do not reallocate.
    if (staging.size() < capacity)
        staging.resize(capacity);
    std::memset(staging.data() + offset + length, 0, padded - length);
    used = offset + padded;
    return staging.data() + offset;
}

unsigned long GXCore::Ring(const WGPUBuffer buffer, unsigned long& used,
                           const unsigned long capacity, const void* const data,
                           const unsigned long length, const unsigned long alignment)
{
    unsigned long offset = 0;
    // RingSpace sets `offset` while the arguments are evaluated, before the copy and the return.
    std::memcpy(RingSpace(buffer, used, capacity, length, alignment, offset), data, length);
    return offset;
}

WGPUSampler GXCore::Sampler(const unsigned long key)
{
    const auto found = samplers.find(key);
    if (found != samplers.end())
        return found->second;
    const WGPUSamplerDescriptor descriptor = GXSamplerDescription(key);
    const WGPUSampler sampler = gWGPU->wgpuDeviceCreateSampler(device, &descriptor);
    // The map keeps the reference, so callers do not release the sampler.
    samplers[key] = sampler;
    return sampler;
}

WGPUBindGroup GXCore::Group(GXSurfaceData* surface, const unsigned long key)
{
    if (surface != nullptr) {
        surface = surface->Top();
        if (surface->samplingView == nullptr) {
            GXLog("GX: sampling a surface without a texture (%lux%lu)",
                  static_cast<unsigned long>(surface->width),
                  static_cast<unsigned long>(surface->height));
            surface = nullptr;
        }
    }
    // Surfaces without a texture share the plain groups, which sample the white texture. A bind
    // group is fixed to the views it was made with, so a surface's cached groups must be dropped
    // when its sampling view is replaced.
    std::map<unsigned long, WGPUBindGroup>& cache =
        surface != nullptr ? surface->groups : plainGroups;
    const auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    WGPUBindGroupEntry entries[4]{};
    entries[0].binding = 0;
    entries[0].buffer = uniformRing;
    entries[0].offset = 0;
    // The binding is a window of 2048 bytes at the start of the ring; a dynamic offset given to
    // SetGroup moves it to a draw's own block, so one cached group can serve many draws.
    entries[0].size = kGXUniformBinding;
    entries[1].binding = 1;
    entries[1].textureView = surface != nullptr ? surface->samplingView : whiteView;
    entries[2].binding = 2;
    entries[2].sampler = Sampler(key);
    entries[3].binding = 3;
    entries[3].textureView = groundView;
    WGPUBindGroupDescriptor descriptor{};
    descriptor.layout = mainGroupLayout;
    descriptor.entryCount = 4;
    descriptor.entries = entries;
    const WGPUBindGroup group = gWGPU->wgpuDeviceCreateBindGroup(device, &descriptor);
    cache[key] = group;
    return group;
}
