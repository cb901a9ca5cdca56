// Moving a surface's pixels between its CPU copy and its texture: upload of levels, read-back,
// and the four synchronisation entry points every GX path goes through.
#include "GXCore.h"
#include "GXLog.h"
#include "GXSurface.h"

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// While set, Download skips the copy and takes its failure path, leaving the CPU copy marked out
// of date.
bool sReadBackFails = false;

// Bounds the polling in Download, so a map request that is never answered cannot block the caller
// forever.
constexpr double kReadBackTimeoutMs = 10000;

struct MapRequest
{
    bool finished = false;
    bool success = false;
};

// Runs from within ProcessEvents, as the callback mode set in Download allows; the polling loop
// there looks at the result after each pass.
void OnMapped(const WGPUMapAsyncStatus status, WGPUStringView, void* const userdata1, void*)
{
    MapRequest& request = *static_cast<MapRequest*>(userdata1);
    request.success = status == WGPUMapAsyncStatus_Success;
    request.finished = true;
}

// The steady clock does not jump when the system time is changed, which would upset the timeout.
double NowMilliseconds()
{
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

void GXSetReadBackFailure(const bool fail)
{
    sReadBackFails = fail;
}

// Runs on the surface that owns the texture and writes the given level into it. Pixels and format
// come from the level, the colour key from this surface.
void GXSurfaceData::UploadLevel(GXSurfaceData* const level)
{
    GXCore& core = GXGetCore();
    if (level->memory == nullptr || gpuTexture == nullptr)
        return;
    // A queue write takes effect before command buffers submitted after it. Commands already
    // recorded with this texture must therefore go out first, or they would draw with the new
    // pixels.
    if (lastUse == core.submissionCount)
        core.Submit();
    const unsigned long w = level->width;
    const unsigned long h = level->height;
    std::vector<uint8_t> rows(w * h * 4);
    const GXFormat& f = level->format;
    if (f.IsXRGB8888()) {
        // Rows are copied one at a time because the pitch may be larger than the width in bytes,
        // while the upload buffer is tightly packed.
        for (unsigned long y = 0; y < h; ++y)
            std::memcpy(&rows[y * w * 4], level->memory + y * level->pitch, w * 4);
        // Without an alpha mask the fourth byte has no defined meaning, so it is made opaque.
        if (f.masks[3] == 0) {
            for (unsigned long i = 0; i < w * h; ++i)
                rows[i * 4 + 3] = 255;
        }
    } else {
        for (unsigned long y = 0; y < h; ++y)
            f.ToBGRARow(level->memory + y * level->pitch, w, &rows[y * w * 4]);
    }
    if (texture && keyEnabled) {
        // Alpha bits are left out of the key comparison. With an alpha mask of 0xFF000000 and key
        // 0x00FF00FF, pixel 0xFFFF00FF differs only in the masked bits, so it matches and gets
        // alpha 0.
        const unsigned long notAlpha = ~static_cast<unsigned long>(f.masks[3]);
        for (unsigned long y = 0; y < h; ++y) {
            for (unsigned long x = 0; x < w; ++x) {
                if (((level->ReadPixel(x, y) ^ colorKey) & notAlpha) == 0)
                    rows[(y * w + x) * 4 + 3] = 0;
            }
        }
    }
    WGPUTexelCopyTextureInfo destination{};
    destination.texture = gpuTexture;
    destination.mipLevel = static_cast<uint32_t>(level->levelIndex);
    destination.aspect = WGPUTextureAspect_All;
    const WGPUTexelCopyBufferLayout layout = {0, static_cast<uint32_t>(w * 4),
                                              static_cast<uint32_t>(h)};
    const WGPUExtent3D extent = {static_cast<uint32_t>(w), static_cast<uint32_t>(h), 1};
    gWGPU->wgpuQueueWriteTexture(core.queue, &destination, rows.data(), rows.size(), &layout,
                                 &extent);
    level->gpuValid = true;
}

// Starts from the top level whichever level it is called on, since the levels share that one
// texture, and writes only those whose texture side is out of date.
bool GXSurfaceData::Upload()
{
    GXSurfaceData* const top = Top();
    if (!top->CreateTexture())
        return false;
    if (!top->gpuValid)
        top->UploadLevel(top);
    if (top->levelsDirty) {
        GXSurfaceData* level = top;
        for (;;) {
            GXSurfaceData* next = nullptr;
            for (GXSurface* const surface : level->attached) {
                // Attachments can also be surfaces outside the mip chain; only those naming this
                // top level continue it.
                if (surface->Data()->topLevel == top)
                    next = surface->Data();
            }
            if (next == nullptr)
                break;
            if (!next->gpuValid)
                top->UploadLevel(next);
            level = next;
        }
        top->levelsDirty = false;
    }
    top->gpuValid = true;
    return true;
}

// Copies the texture into a mappable buffer, waits for the map and converts the rows into the CPU
// copy. It blocks the caller until the GPU has finished or the timeout expires.
void GXSurfaceData::Download()
{
    if (cpuValid)
        return;
    GXCore& core = GXGetCore();
    if (!AllocateMemory() || gpuTexture == nullptr) {
        cpuValid = true;
        return;
    }
    core.Submit();
    // WebGPU wants the row stride of a texture-to-buffer copy to be a multiple of 256. A width of
    // 100 needs 400 bytes and gets 512; a width of 640 needs 2560, which already fits.
    const unsigned long stride = (width * 4 + 255) & ~255ul;
    const WGPUBuffer buffer =
        CreateBuffer(stride * height, WGPUBufferUsage_MapRead | WGPUBufferUsage_CopyDst);
    bool success = false;
    if (buffer != nullptr && !sReadBackFails) {
        core.EnsureEncoder();
        WGPUTexelCopyTextureInfo source{};
        source.texture = gpuTexture;
        source.aspect = WGPUTextureAspect_All;
        WGPUTexelCopyBufferInfo destination{};
        destination.layout = {0, static_cast<uint32_t>(stride), static_cast<uint32_t>(height)};
        destination.buffer = buffer;
        const WGPUExtent3D extent = {static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                     1};
        gWGPU->wgpuCommandEncoderCopyTextureToBuffer(core.encoder, &source, &destination, &extent);
        // The copy must be submitted before the map is requested, because a buffer may not be
        // mapped while a submission uses it.
        core.Submit();
        MapRequest request;
        WGPUBufferMapCallbackInfo callback{};
        callback.mode = WGPUCallbackMode_AllowProcessEvents;
        callback.callback = OnMapped;
        callback.userdata1 = &request;
        gWGPU->wgpuBufferMapAsync(buffer, WGPUMapMode_Read, 0, stride * height, callback);
        const double start = NowMilliseconds();
        for (unsigned pass = 0;; ++pass) {
            core.ProcessEvents(true);
            if (request.finished)
                break;
            if (NowMilliseconds() - start > kReadBackTimeoutMs) {
                GXLog("GX: read-back of %lux%lu timed out", static_cast<unsigned long>(width),
                      static_cast<unsigned long>(height));
                break;
            }
            // The wait backs off in stages: 64 passes without a pause, then yielding, and from
            // pass 1000 a sleep of 1 ms each, so short waits stay quick and long ones spare the
            // processor.
            if (pass >= 1000)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            else if (pass >= 64)
                std::this_thread::yield();
        }
        success = request.finished && request.success;
        if (success) {
            const uint8_t* const mapped = static_cast<const uint8_t*>(
                gWGPU->wgpuBufferGetConstMappedRange(buffer, 0, stride * height));
            if (mapped == nullptr) {
                success = false;
            } else {
                for (unsigned long y = 0; y < height; ++y) {
                    const uint8_t* const row = mapped + y * stride;
                    if (format.IsXRGB8888()) {
                        // Source rows advance by the padded stride and destination rows by the
                        // surface's own pitch, so the two cannot be copied as one block.
                        std::memcpy(memory + y * pitch, row, width * 4);
                    } else {
                        for (unsigned long x = 0; x < width; ++x)
                            WritePixel(x, y, format.FromBGRA(row + x * 4));
                    }
                }
            }
            gWGPU->wgpuBufferUnmap(buffer);
        }
    }
    if (buffer != nullptr)
        gWGPU->wgpuBufferRelease(buffer);
    // On failure cpuValid stays false, so the next CPU access tries the read-back again.
    if (!success) {
        GXLog("GX: read-back failed");
        return;
    }
    cpuValid = true;
}

void GXSurfaceData::ForGPURead()
{
    GXSurfaceData* const top = Top();
    // The levelsDirty test is needed because a CPU write to a lower level leaves the top level's
    // own gpuValid set.
    if (!top->gpuValid || top->levelsDirty || top->gpuTexture == nullptr)
        top->Upload();
}

// The texture is brought up to date first, since a GPU write may cover only part of it. The noted
// glow colour is dropped because it describes the old pixels.
void GXSurfaceData::ForGPUWrite()
{
    ForGPURead();
    cpuValid = false;
    Top()->glowNote = false;
}

void GXSurfaceData::ForCPURead()
{
    GXSceneEndFor(this);
    if (!cpuValid)
        Download();
    // A new surface counts as valid on the CPU before it has any memory, so Download alone would
    // not allocate it.
    AllocateMemory();
}

// Reads first because the caller may change only some pixels. For a lower mip level, its own
// gpuValid is cleared and the top is flagged, so the next ForGPURead walks the chain and uploads
// just the changed level.
void GXSurfaceData::ForCPUWrite()
{
    ForCPURead();
    gpuValid = false;
    Top()->glowNote = false;
    if (topLevel != nullptr)
        topLevel->levelsDirty = true;
}
