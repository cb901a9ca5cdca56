// The device's state: defaults, setters with their change tracking, Clear, the scene switches
// (statistics and the null-3D device), capabilities and the fog-of-war upload.
#include "GXDevice.h"

#include "GXBlit.h"
#include "GXCore.h"
#include "GXDirectDraw.h"
#include "GXLock.h"
#include "GXLog.h"
#include "GXParts.h"
#include "GXSurface.h"

#include "PlatTime.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Default bound of a stage's coordinate range, stored negated for the minima and as it is for the
// maxima. It lies so far beyond ordinary texture coordinates that the defaults restrict nothing in
// practice.
constexpr float kNoLimit = 1.0e30f;

// The scene switches, read at the first BeginScene.
bool sSwitchesRead = false;
// Scenes between two reports; 0 turns the reports off.
unsigned long sStatsEvery = 0;
bool sStatsCountsOnly = false;
bool sNull3D = false;
long sNull3DInterval = 0;
// Time in milliseconds from which the null device lets the next scene through. It means something
// only while sNull3D is set.
uint32_t sNextScene = 0;
// Decided by BeginScene and kept until the next one, so that everything between two BeginScene
// calls sees the same answer.
bool sSuppressed = false;
GXStats sStats{};
// The core's pass counter runs on between reports, so its value at the last report is kept here
// and subtracted.
uint64_t sPassesAtReport = 0;

// The fog-of-war map's last used size.
unsigned long sGroundWidth = 0;
unsigned long sGroundHeight = 0;

// The memset covers the whole object, which matters because SetTransform compares matrices byte by
// byte.
void SetIdentity(GXMATRIX& matrix)
{
    std::memset(&matrix, 0, sizeof matrix);
    for (int i = 0; i < 4; ++i)
        matrix.m[i][i] = 1.0f;
}

// Run once by the constructor, before the device can be used. States not written here keep what
// GXDeviceData's own initialisation gave them.
void SetDefaults(GXDeviceData& data)
{
    for (GXMATRIX& matrix : data.transforms)
        SetIdentity(matrix);
    uint64_t* const rs = data.renderStates;
    rs[kGXRSZEnable] = 1;
    rs[kGXRSFillMode] = 3;
    rs[kGXRSShadeMode] = 2;
    rs[kGXRSZWriteEnable] = 1;
    rs[kGXRSSrcBlend] = 2;
    rs[kGXRSDestBlend] = 1;
    rs[kGXRSCullMode] = 3;
    rs[kGXRSZFunc] = 4;
    rs[kGXRSAlphaFunc] = 8;
    // Float states share the 64-bit slots with the integer ones, so they go in as bit patterns; a
    // plain assignment would store the converted integer instead.
    rs[kGXRSFogEnd] = GXFloatState(1.0f);
    rs[kGXRSLighting] = 1;
    rs[kGXRSColorVertex] = 1;
    rs[kGXRSDiffuseMaterialSource] = 1;
    rs[kGXRSAmbientMaterialSource] = 0;
    // The two stages differ only in their operations: stage 0 gets 4 for colour and 2 for alpha,
    // stage 1 gets 1 for both.
    for (unsigned stage = 0; stage < 2; ++stage) {
        uint64_t* const ts = data.stageStates[stage];
        ts[kGXTSSColorOp] = stage == 0 ? 4 : 1;
        ts[kGXTSSColorArg1] = 2;
        ts[kGXTSSColorArg2] = 1;
        ts[kGXTSSAlphaOp] = stage == 0 ? 2 : 1;
        ts[kGXTSSAlphaArg1] = 2;
        ts[kGXTSSAlphaArg2] = 1;
        ts[kGXTSSAddress] = 1;
        ts[kGXTSSMagFilter] = 1;
        ts[kGXTSSMinFilter] = 1;
        ts[kGXTSSMipFilter] = 1;
        ts[kGXTSSMinU] = ts[kGXTSSMinV] = GXFloatState(-kNoLimit);
        ts[kGXTSSMaxU] = ts[kGXTSSMaxV] = GXFloatState(kNoLimit);
    }
}

// Reads the environment once and then returns at the flag, until GXResetSceneSwitches clears it. A
// changed variable therefore has no effect before such a reset.
void ReadSwitches()
{
    if (sSwitchesRead)
        return;
    sSwitchesRead = true;
    sStatsEvery = 0;
    sStatsCountsOnly = false;
    sNull3D = false;
    if (const char* const stats = std::getenv("VH_GX_STATS")) {
        const long every = std::strtol(stats, nullptr, 10);
        // Text without a leading number parses as 0 and so reports at every scene. For example
        // "counts" gives 1 with the counts alone, and "50counts" gives every 50 scenes with the
        // counts alone.
        sStatsEvery = every < 2 ? 1 : static_cast<unsigned long>(every);
        sStatsCountsOnly = std::strstr(stats, "counts") != nullptr;
    }
    if (const char* const null3D = std::getenv("VH_GX_NULL3D")) {
        sNull3D = true;
        // A value without a leading number gives interval 0, with which BeginScene suppresses
        // every scene.
        sNull3DInterval = std::strtol(null3D, nullptr, 10);
        // Due at once, so with a positive interval the first scene is let through.
        sNextScene = PlatTimeMilliseconds();
        GXLog("GX: null 3D device, one scene every %ld ms", sNull3DInterval);
    }
}

// Logs what was gathered since the last report and starts a new interval. BeginScene calls it with
// the GX lock held.
void ReportStats()
{
    const GXStats& s = sStats;
    const uint64_t passes = GXGetCore().passCount - sPassesAtReport;
    GXLog("GX stats: %lu scenes, %lu clears; draws points %lu lines %lu triangles %lu "
          "(primitives %lu/%lu/%lu); lit %lu textured %lu blended %lu fogged %lu z %lu; parts "
          "%lu in %lu draws; passes %lu",
          s.scenes, s.clears, s.draws[0], s.draws[1], s.draws[2], s.primitives[0], s.primitives[1],
          s.primitives[2], s.lit, s.textured, s.blended, s.fogged, s.depth, s.parts, s.partDraws,
          static_cast<unsigned long>(passes));
    if (!sStatsCountsOnly) {
        // The per-vertex ranges are not gathered by this build: the lines keep their form.
        GXLog("GX stats: vertices %lu, in front %lu, inside %lu; clip x %g..%g y %g..%g w %g..%g",
              0ul, 0ul, 0ul, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
        GXLog("GX stats: BGRA min %u,%u,%u,%u max %u,%u,%u,%u; fog %g..%g colour %08lx (view z "
              "before/in/past %lu/%lu/%lu); ambient %08lx",
              0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0.0, 0.0, 0ul, 0ul, 0ul, 0ul, 0ul);
    }
    // Counters and pass mark are renewed together, so that the next report's passes cover the same
    // interval as its draws.
    sStats = GXStats{};
    sPassesAtReport = GXGetCore().passCount;
}

} // namespace

// Inverse of GXFloatState: the low 32 bits are taken as the float's bit pattern and the upper half
// is dropped. 0x3F800000 gives 1.0.
float GXStateFloat(const uint64_t value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    float result;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

// The pattern is widened with zeros, so equal floats with equal bits give equal states and the
// setters' comparison recognises a repeat. 1.0 gives 0x3F800000.
uint64_t GXFloatState(const float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Makes the next BeginScene read the environment again. Suppression is lifted here because
// BeginScene changes it only while the null device is on; otherwise it would outlast a switch that
// has been removed.
void GXResetSceneSwitches()
{
    GXLockGuard guard;
    sSwitchesRead = false;
    sSuppressed = false;
    sStats = GXStats{};
}

bool GXSceneSuppressed()
{
    return sSuppressed;
}

// Hands out the live counters, not a copy. ReportStats zeroes them in place, so the reference
// stays valid but the numbers start again after each report.
GXStats& GXGetStats()
{
    return sStats;
}

// The out pointer is cleared before the target is checked, so a call refused for its target leaves
// null there and not an old pointer.
GXResult GXDirectDraw::CreateDevice(GXIID, GXSurface* const target, GXDevice** const out)
{
    if (out == nullptr)
        return kGXInvalidArgument;
    *out = nullptr;
    if (target == nullptr)
        return kGXInvalidArgument;
    GXLockGuard guard;
    *out = new GXDevice(target);
    return kGXOK;
}

// The device holds its own reference to the target until Release or SetRenderTarget gives it up.
// The viewport takes the target's full size; its other fields stay as GXDeviceData initialised
// them.
GXDevice::GXDevice(GXSurface* const target) : mData(new GXDeviceData)
{
    SetDefaults(*mData);
    mData->renderTarget = target;
    target->AddRef();
    target->Data()->renderTarget = true;
    mData->viewport.width = target->Data()->width;
    mData->viewport.height = target->Data()->height;
}

unsigned long GXDevice::AddRef()
{
    GXLockGuard guard;
    return static_cast<unsigned long>(++mData->references);
}

unsigned long GXDevice::Release()
{
    // The guard is a local object and not part of the device, so it can still unlock after the
    // device has been deleted below.
    GXLockGuard guard;
    const uint64_t count = --mData->references;
    if (count != 0)
        return static_cast<unsigned long>(count);
    // The batch is ended first, while the textures, the target and the state it may refer to still
    // exist.
    GXEndBatchOf(mData);
    for (GXSurface*& texture : mData->textures) {
        if (texture != nullptr)
            texture->Release();
        texture = nullptr;
    }
    if (mData->renderTarget != nullptr)
        mData->renderTarget->Release();
    delete mData;
    delete this;
    return 0;
}

// The setters call this before they store the new value, so that the batch ends under the state
// its parts were gathered with. The raised version number tells a later reader that state has
// changed since it last looked. The caller must hold the GX lock.
void GXDevice::BatchEndingChange()
{
    GXEndBatchOf(mData);
    ++mData->stateVersion;
    mData->uniformDirty = 1;
}

GXResult GXDevice::SetRenderTarget(GXSurface* const surface)
{
    if (surface == nullptr)
        return kGXInvalidArgument;
    GXLockGuard guard;
    if (surface != mData->renderTarget)
        BatchEndingChange();
    // The new reference is taken before the old one is given up: when the current target is set
    // again, releasing first could destroy it.
    surface->AddRef();
    if (mData->renderTarget != nullptr)
        mData->renderTarget->Release();
    mData->renderTarget = surface;
    // The viewport is left as it was, even for a target of another size. Clear copes with this by
    // clipping to both.
    surface->Data()->renderTarget = true;
    mData->uniformDirty = 1;
    return kGXOK;
}

GXResult GXDevice::SetViewport(const GXVIEWPORT* const viewport)
{
    if (viewport == nullptr)
        return kGXInvalidArgument;
    GXLockGuard guard;
    // Compared as bytes, not as numbers: 0.0 and -0.0 count as a change, and an identical repeat
    // costs neither a batch nor a uniform update.
    if (std::memcmp(viewport, &mData->viewport, sizeof *viewport) == 0)
        return kGXOK;
    BatchEndingChange();
    mData->viewport = *viewport;
    return kGXOK;
}

GXResult GXDevice::GetViewport(GXVIEWPORT* const viewport)
{
    if (viewport == nullptr)
        return kGXInvalidArgument;
    GXLockGuard guard;
    *viewport = mData->viewport;
    return kGXOK;
}

GXResult GXDevice::SetTransform(const unsigned kind, const GXMATRIX* const matrix)
{
    if (kind < kGXTransformWorld || kind > kGXTransformProjection || matrix == nullptr)
        return kGXInvalidArgument;
    GXLockGuard guard;
    GXMATRIX& held = mData->transforms[kind];
    if (std::memcmp(&held, matrix, sizeof held) == 0)
        return kGXOK;
    // Parts carry their own world transform: only the view and projection end a batch.
    if (kind != kGXTransformWorld)
        BatchEndingChange();
    // The lights are marked along with the view although none was set, so that what is computed
    // from them is renewed for the new view.
    if (kind == kGXTransformView)
        mData->lightsChanged = 1;
    held = *matrix;
    mData->uniformDirty = 1;
    return kGXOK;
}

GXResult GXDevice::GetTransform(const unsigned kind, GXMATRIX* const matrix)
{
    if (kind < kGXTransformWorld || kind > kGXTransformProjection || matrix == nullptr)
        return kGXInvalidArgument;
    GXLockGuard guard;
    *matrix = mData->transforms[kind];
    return kGXOK;
}

GXResult GXDevice::SetRenderState(const unsigned number, const uint64_t value)
{
    if (number >= kGXRenderStateCount)
        return kGXInvalidArgument;
    GXLockGuard guard;
    if (mData->renderStates[number] == value)
        return kGXOK;
    // The clipping state is the one render state that leaves the batch and the state version
    // alone; it still marks the uniforms.
    if (number != kGXRSClipping)
        BatchEndingChange();
    mData->renderStates[number] = value;
    mData->uniformDirty = 1;
    return kGXOK;
}

GXResult GXDevice::GetRenderState(const unsigned number, uint64_t* const value)
{
    if (number >= kGXRenderStateCount || value == nullptr)
        return kGXInvalidArgument;
    GXLockGuard guard;
    *value = mData->renderStates[number];
    return kGXOK;
}

GXResult GXDevice::SetTextureStageState(const unsigned stage, const unsigned number,
                                        const uint64_t value)
{
    if (stage > 1 || number >= kGXTextureStageStateCount)
        return kGXInvalidArgument;
    GXLockGuard guard;
    if (mData->stageStates[stage][number] == value)
        return kGXOK;
    // This also marks the uniforms, which is why the setter does not do so itself.
    BatchEndingChange();
    mData->stageStates[stage][number] = value;
    return kGXOK;
}

GXResult GXDevice::GetTextureStageState(const unsigned stage, const unsigned number,
                                        uint64_t* const value)
{
    if (stage > 1 || number >= kGXTextureStageStateCount || value == nullptr)
        return kGXInvalidArgument;
    GXLockGuard guard;
    *value = mData->stageStates[stage][number];
    return kGXOK;
}

GXResult GXDevice::SetTexture(const unsigned stage, GXSurface* const surface)
{
    if (stage > 1)
        return kGXInvalidArgument;
    GXLockGuard guard;
    GXSurface*& held = mData->textures[stage];
    // Leaving here for a repeated texture keeps the reference count balanced: one reference for
    // each filled stage. Null is accepted and empties the stage.
    if (held == surface)
        return kGXOK;
    // Stage 0's texture travels with each part; only stage 1's ends a batch.
    if (stage == 1)
        BatchEndingChange();
    if (surface != nullptr)
        surface->AddRef();
    if (held != nullptr)
        held->Release();
    held = surface;
    mData->uniformDirty = 1;
    return kGXOK;
}

GXResult GXDevice::SetMaterial(const GXMATERIAL* const material)
{
    if (material == nullptr)
        return kGXInvalidArgument;
    GXLockGuard guard;
    // Stored without a comparison and without ending the batch, so the state version does not
    // move; only the uniforms are marked.
    mData->material = *material;
    mData->uniformDirty = 1;
    return kGXOK;
}

GXResult GXDevice::GetMaterial(GXMATERIAL* const material)
{
    if (material == nullptr)
        return kGXInvalidArgument;
    GXLockGuard guard;
    *material = mData->material;
    return kGXOK;
}

GXResult GXDevice::SetLight(const unsigned index, const GXLIGHT* const light)
{
    if (index > 7 || light == nullptr)
        return kGXInvalidArgument;
    GXLockGuard guard;
    if (std::memcmp(&mData->lights[index], light, sizeof *light) == 0)
        return kGXOK;
    BatchEndingChange();
    mData->lights[index] = *light;
    mData->lightsChanged = 1;
    return kGXOK;
}

GXResult GXDevice::GetLight(const unsigned index, GXLIGHT* const light)
{
    if (index > 7 || light == nullptr)
        return kGXInvalidArgument;
    GXLockGuard guard;
    *light = mData->lights[index];
    return kGXOK;
}

GXResult GXDevice::LightEnable(const unsigned index, const bool on)
{
    if (index > 7)
        return kGXInvalidArgument;
    GXLockGuard guard;
    const uint8_t value = on ? 1 : 0;
    if (mData->lightEnabled[index] == value)
        return kGXOK;
    // Switching a light ends the batch just as changing its values does, but a repeated switch to
    // the same setting returned above.
    BatchEndingChange();
    mData->lightEnabled[index] = value;
    mData->lightsChanged = 1;
    return kGXOK;
}

GXResult GXDevice::SetGroundState(const GXGROUNDSTATE* const state)
{
    if (state == nullptr)
        return kGXInvalidArgument;
    GXLockGuard guard;
    if (std::memcmp(&mData->ground, state, sizeof *state) == 0)
        return kGXOK;
    BatchEndingChange();
    mData->ground = *state;
    mData->uniformDirty = 1; // the uniform block carries the ground state
    return kGXOK;
}

// Uploads rows firstRow to firstRow + rowCount of a map with one byte per cell. The bytes pointer
// is the start of the whole map, not of the first changed row, and pitch serves as both row
// distance and width.
GXResult GXDevice::SetGroundVisibility(const uint8_t* const bytes, const unsigned long pitch,
                                       const unsigned long rows, const unsigned long firstRow,
                                       const unsigned long rowCount)
{
    GXLockGuard guard;
    GXCore& core = GXGetCore();
    // Reported as success, and the last used size stays untouched, so a call before the start has
    // no effect on later ones.
    if (!core.Started() || core.groundTexture == nullptr)
        return kGXOK;
    const unsigned long width = std::min(pitch, 1024ul);
    const unsigned long height = std::min(rows, 1024ul);
    // Writes count rows from row y on, each starting at column 0; a null source writes zeros.
    const auto write = [&core](const uint8_t* source, const unsigned long sourcePitch,
                               const unsigned long w, const unsigned long y,
                               const unsigned long count) {
        if (w == 0 || count == 0)
            return;
        // Rows are padded to a multiple of 256 bytes: a width of 300 gives 512, and 256 stays 256.
        // The staging memory starts as zeros, which fills the padding and serves as the data when
        // there is no source.
        const unsigned long stride = (w + 255) & ~255ul;
        std::vector<uint8_t> staging(stride * count, 0);
        if (source != nullptr) {
            for (unsigned long row = 0; row < count; ++row)
                std::memcpy(&staging[row * stride], source + row * sourcePitch, w);
        }
        WGPUTexelCopyTextureInfo destination{};
        destination.texture = core.groundTexture;
        destination.origin = {0, static_cast<uint32_t>(y), 0};
        destination.aspect = WGPUTextureAspect_All;
        const WGPUTexelCopyBufferLayout layout = {0, static_cast<uint32_t>(stride),
                                                  static_cast<uint32_t>(count)};
        const WGPUExtent3D extent = {static_cast<uint32_t>(w), static_cast<uint32_t>(count), 1};
        // The call copies the data before it returns, so the staging vector may go out of scope
        // right after it.
        gWGPU->wgpuQueueWriteTexture(core.queue, &destination, staging.data(), staging.size(),
                                     &layout, &extent);
    };
    // A smaller map than before: the area last used reads as unexplored outside it.
    if (width < sGroundWidth || height < sGroundHeight)
        write(nullptr, 0, sGroundWidth, 0, sGroundHeight);
    // Recorded before the early return, so a call with no bytes still counts. With pitch 0 the old
    // area is cleared once, and the next such call finds nothing left to clear.
    sGroundWidth = width;
    sGroundHeight = height;
    // The row test also protects the subtraction below, which is unsigned and would wrap if
    // firstRow lay past the height.
    if (firstRow >= height || bytes == nullptr || pitch == 0)
        return kGXOK;
    // With a height of 600, firstRow 590 and rowCount 64, ten rows are written.
    const unsigned long count = std::min(rowCount, height - firstRow);
    write(bytes + firstRow * pitch, pitch, width, firstRow, count);
    return kGXOK;
}

// Fills the viewport, or the given rectangles cut to the viewport and the target. Colour and depth
// are separate blits, so a call with both flags makes two for each rectangle that remains.
GXResult GXDevice::Clear(const unsigned long count, const GXRECT* const rectangles,
                         const uint64_t flags, const uint32_t colour, const float z, uint32_t)
{
    GXLockGuard guard;
    if (mData->renderTarget == nullptr)
        return kGXFailed;
    if (sSuppressed)
        return kGXOK;
    ++sStats.clears;
    GXSurfaceData* const target = mData->renderTarget->Data();
    // Alpha is in the top byte and blue in the lowest, while the array runs red, green, blue,
    // alpha: 0x80FF0000 becomes 1, 0, 0 and about 0.502.
    const float rgba[4] = {static_cast<float>((colour >> 16) & 0xFF) / 255.0f,
                           static_cast<float>((colour >> 8) & 0xFF) / 255.0f,
                           static_cast<float>(colour & 0xFF) / 255.0f,
                           static_cast<float>((colour >> 24) & 0xFF) / 255.0f};
    const GXVIEWPORT& v = mData->viewport;
    const int64_t vx = static_cast<int64_t>(v.x);
    const int64_t vy = static_cast<int64_t>(v.y);
    const GXRECT whole = {vx, vy, vx + static_cast<int64_t>(v.width),
                          vy + static_cast<int64_t>(v.height)};
    const unsigned long n = (count == 0 || rectangles == nullptr) ? 1 : count;
    for (unsigned long i = 0; i < n; ++i) {
        GXRECT r = (count == 0 || rectangles == nullptr) ? whole : rectangles[i];
        // For a viewport from x 100 to 300, a rectangle from 0 to 150 is cut to 100 to 150. One
        // wholly outside ends with right at or below left and is skipped.
        r.left = std::max({r.left, whole.left, int64_t{0}});
        r.top = std::max({r.top, whole.top, int64_t{0}});
        r.right = std::min({r.right, whole.right, static_cast<int64_t>(target->width)});
        r.bottom = std::min({r.bottom, whole.bottom, static_cast<int64_t>(target->height)});
        if (r.right <= r.left || r.bottom <= r.top)
            continue;
        // Narrowing to 32 bits comes after the clipping, when the edges already lie between 0 and
        // the target's size.
        const RECT rect = {static_cast<int32_t>(r.left), static_cast<int32_t>(r.top),
                           static_cast<int32_t>(r.right), static_cast<int32_t>(r.bottom)};
        if ((flags & kGXClearTarget) != 0)
            GXBlit(target, rect, nullptr, nullptr, kGXBlitFill, rgba, 0, false);
        if ((flags & kGXClearZBuffer) != 0)
            GXBlit(target, rect, nullptr, nullptr, kGXBlitDepthFill, nullptr, z, false);
    }
    return kGXOK;
}

GXResult GXDevice::BeginScene()
{
    GXLockGuard guard;
    ReadSwitches();
    if (sStatsEvery != 0) {
        ++sStats.scenes;
        // The scene now beginning is counted but not yet drawn, so a report shows the draws made
        // up to the scene before it.
        if (sStats.scenes >= sStatsEvery)
            ReportStats();
    }
    if (sNull3D) {
        const uint32_t now = PlatTimeMilliseconds();
        // The signed difference keeps working when the 32-bit clock wraps: now 5 against a due
        // time of 0xFFFFFFF0 gives 21, so the scene is due.
        if (sNull3DInterval > 0 && static_cast<int32_t>(now - sNextScene) >= 0) {
            sSuppressed = false;
            // Counted from now and not from the missed due time, so a late scene is not followed
            // by a burst. With 1000 ms, a scene let through at 1008 puts the next at 2008.
            sNextScene = now + static_cast<uint32_t>(sNull3DInterval);
        } else {
            sSuppressed = true;
        }
    }
    return kGXOK;
}

GXResult GXDevice::GetCaps(GXDEVICEDESC* const description)
{
    if (description == nullptr)
        return kGXInvalidArgument;
    description->deviceCaps = 0x90001;
    description->second = 0x500;
    return kGXOK;
}

// Offers the formats in the order listed until the callback returns 0; stopping early is still a
// success. The formats live on this function's stack, so a callback must copy what it wants to
// keep.
GXResult GXDevice::EnumTextureFormats(long (*const callback)(GXPIXELFORMAT*, void*),
                                      void* const context)
{
    if (callback == nullptr)
        return kGXInvalidArgument;
    GXPIXELFORMAT formats[4] = {GXMakePixelFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000),
                                GXMakePixelFormat(16, 0xF00, 0xF0, 0xF, 0xF000),
                                GXMakePixelFormat(16, 0x7C00, 0x3E0, 0x1F, 0x8000),
                                GXMakePixelFormat(16, 0xF800, 0x7E0, 0x1F)};
    for (GXPIXELFORMAT& format : formats) {
        if (callback(&format, context) == 0)
            break;
    }
    return kGXOK;
}

// Answers one pass whatever the current state is, and accepts a null pointer, unlike the getters.
GXResult GXDevice::ValidateDevice(unsigned long* const passes)
{
    if (passes != nullptr)
        *passes = 1;
    return kGXOK;
}
