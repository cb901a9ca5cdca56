// Surface creation, locking, colour keys, attached surfaces, reference counting and destruction
// with the reuse of textures.
#include "GXSurface.h"

#include "GXCore.h"
#include "GXDirectDraw.h"
#include "GXLock.h"

#include "PlatWindow.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <set>

namespace {

// A GPU texture given up by a destroyed surface, with both its views, waiting for a new surface of
// the same size. The entry owns the three handles: they leave it either by passing to a surface in
// CreateTexture or by being released. Width and height are stored raised to at least 1, so lookups
// must raise theirs the same way.
struct GXKeptTexture
{
    WGPUTexture texture;
    WGPUTextureView samplingView;
    WGPUTextureView renderView;
    uint64_t width;
    uint64_t height;
    uint64_t lastUse;
};

// Ordered by time of surrender: Destroy appends at the back and evicts from the front, while
// CreateTexture searches from the back. The handles are plain values, so removing an entry
// releases nothing by itself.
std::deque<GXKeptTexture>& KeptTextures()
{
    static std::deque<GXKeptTexture> sKept;
    return sKept;
}

// Surfaces made and not yet released; read without the lock.
std::atomic<size_t>& LiveSurfaces()
{
    static std::atomic<size_t> sLive{0};
    return sLive;
}

// The same surfaces, for the core's shut-down (used with the GX lock held). Only walked to let go
// of their GPU objects, where the order does not matter.
std::set<GXSurface*>& HeldSurfaces()
{
    // Allocated once and not deleted, so a surface released during static destruction at exit
    // still finds a live set to erase itself from.
    static auto* const sHeld = new std::set<GXSurface*>;
    return *sHeld;
}

uint64_t AtLeastOne(const uint64_t value)
{
    return value < 1 ? 1 : value;
}

// Each handle may be null and is then skipped, but gWGPU must be loaded as soon as one is not.
void ReleaseViews(const WGPUTexture texture, const WGPUTextureView sampling,
                  const WGPUTextureView render)
{
    if (render != nullptr)
        gWGPU->wgpuTextureViewRelease(render);
    if (sampling != nullptr)
        gWGPU->wgpuTextureViewRelease(sampling);
    if (texture != nullptr)
        gWGPU->wgpuTextureRelease(texture);
}

// Derives the kind flags from the caps. The texture flag has to be set before renderTarget, which
// depends on it: a surface with both the texture and the 3D device bits counts as a texture and
// not as a render target.
void SetKinds(GXSurfaceData& data)
{
    data.primary = (data.caps & kGXCapsPrimary) != 0;
    data.depth = (data.caps & kGXCapsDepth) != 0;
    data.texture = (data.caps & kGXCapsTexture) != 0;
    data.renderTarget = (data.caps & kGXCaps3DDevice) != 0 && !data.texture;
}

} // namespace

size_t GXKeptTextureCount()
{
    return KeptTextures().size();
}

size_t GXLiveSurfaceCount()
{
    return LiveSurfaces();
}

void GXReleaseKeptTextures()
{
    for (const GXKeptTexture& kept : KeptTextures())
        ReleaseViews(kept.texture, kept.samplingView, kept.renderView);
    // The entries must go along with their handles, or a later surface would be given a released
    // texture.
    KeptTextures().clear();
}

// Depth 16 gives the 5-6-5 layout; every other value, 24 and 0 included, falls to 32 bits with
// eight bits per colour.
GXPIXELFORMAT GXDisplayFormat(const unsigned long depth)
{
    if (depth == 16)
        return GXMakePixelFormat(16, 0xF800, 0x07E0, 0x001F);
    return GXMakePixelFormat(32, 0xFF0000, 0xFF00, 0xFF);
}

// The count and the registry entry made here are undone in Release, not in a destructor, so a
// surface has to be given up through Release.
GXSurface::GXSurface() : mData(new GXSurfaceData)
{
    mData->owner = this;
    ++LiveSurfaces();
    HeldSurfaces().insert(this);
}

// Drops the GPU side of every living surface while the surfaces themselves, their CPU memory and
// their references stay. Returns how many are still held.
size_t GXReleaseHeldSurfaces()
{
    for (GXSurface* const surface : HeldSurfaces())
        surface->Data()->ReleaseGPUObjects();
    return HeldSurfaces().size();
}

// Unlike Destroy, this leaves the object usable: the handles are nulled, so a later Destroy
// neither releases them twice nor puts them among the kept textures. The texture is really
// released here, not kept for reuse.
void GXSurfaceData::ReleaseGPUObjects()
{
    GXCore& core = GXGetCore();
    GXSceneForget(this);
    // A pass drawing into this surface is ended before the views it has as attachments are
    // released.
    if (core.passColour == this || core.passDepth == this)
        core.EndPass();
    for (const auto& [key, group] : groups)
        core.ReleaseGroup(group);
    groups.clear();
    ReleaseViews(gpuTexture, samplingView, renderView);
    gpuTexture = nullptr;
    samplingView = nullptr;
    renderView = nullptr;
    gpuValid = false;
    if (windowSurface != nullptr) {
        if (windowConfigured)
            gWGPU->wgpuSurfaceUnconfigure(windowSurface);
        gWGPU->wgpuSurfaceRelease(windowSurface);
        windowSurface = nullptr;
        windowConfigured = false;
    }
}

GXSurface* GXSurfaceData::NewSurface()
{
    return new GXSurface;
}

// Bytes per row, rounded up to a multiple of 4. Three 16-bit pixels take 6 bytes: 6 + 3 = 9, and
// clearing the low two bits gives 8.
unsigned long GXSurfaceData::RowPitch() const
{
    return ((width * format.BytesPerPixel()) + 3) & ~3ul;
}

// Makes the CPU copy on first need and may be called repeatedly: existing memory and its pixels
// are left alone. Primary and depth surfaces have no CPU copy, so callers must handle false. New
// memory is zeroed, and pitch is only set here.
bool GXSurfaceData::AllocateMemory()
{
    if (memory != nullptr)
        return true;
    if (primary || depth || format.bitsPerPixel == 0)
        return false;
    pitch = RowPitch();
    memory = static_cast<uint8_t*>(std::calloc(pitch * height, 1));
    return memory != nullptr;
}

// Returns the raw value in the surface's own pixel format. Memory must already be allocated and x
// and y lie inside the surface, as nothing is checked; any depth other than 16 is read as 32 bits.
unsigned long GXSurfaceData::ReadPixel(const unsigned long x, const unsigned long y) const
{
    const uint8_t* const row = memory + y * pitch;
    if (format.bitsPerPixel == 16) {
        uint16_t value;
        std::memcpy(&value, row + x * 2, 2);
        return value;
    }
    uint32_t value;
    std::memcpy(&value, row + x * 4, 4);
    return value;
}

void GXSurfaceData::WritePixel(const unsigned long x, const unsigned long y,
                               const unsigned long value)
{
    uint8_t* const row = memory + y * pitch;
    if (format.bitsPerPixel == 16) {
        // Only the low 16 bits are kept: 0x1F800 is stored as 0xF800.
        const uint16_t narrow = static_cast<uint16_t>(value);
        std::memcpy(row + x * 2, &narrow, 2);
    } else {
        const uint32_t wide = static_cast<uint32_t>(value);
        std::memcpy(row + x * 4, &wide, 4);
    }
}

void GXSurfaceData::Describe(GXSURFACEDESC& desc) const
{
    // The whole description is overwritten, so flags the caller had set are lost; Lock and
    // GetSurfaceDesc add the pitch flag afterwards for that reason.
    desc = GXSURFACEDESC();
    desc.flags = kGXDescCaps | kGXDescHeight | kGXDescWidth | kGXDescPixelFormat;
    desc.height = height;
    desc.width = width;
    // Before memory exists, the pitch reported is the one AllocateMemory would choose, so it does
    // not change when the memory is made.
    desc.pitch = memory != nullptr ? pitch : RowPitch();
    desc.pixelFormat = pixelFormat;
    desc.caps = caps;
    desc.caps2 = caps2;
}

// Builds the surface with whatever hangs from it: a mip chain, or the back buffer of a flipping
// primary. The out pointer is set only once everything has succeeded and is null after a failure.
// A failing path gives the surface up through Release, which also undoes its count and registry
// entry.
GXResult GXCreateSurface(GXDirectDraw& directDraw, GXSURFACEDESC* const desc, GXSurface** out)
{
    *out = nullptr;
    GXSurface* const surface = GXSurfaceData::NewSurface();
    GXSurfaceData& data = *surface->Data();
    data.caps = desc->caps;
    data.caps2 = desc->caps2;
    SetKinds(data);
    if (!data.primary) {
        data.width = desc->width;
        data.height = desc->height;
        data.pixelFormat = (desc->flags & kGXDescPixelFormat) != 0
                               ? desc->pixelFormat
                               : GXDisplayFormat(directDraw.mDisplayDepth);
    } else {
        // A primary surface takes the display's size and format; the size and format in the
        // description are ignored.
        data.width = directDraw.mDisplayWidth;
        data.height = directDraw.mDisplayHeight;
        data.pixelFormat = GXDisplayFormat(directDraw.mDisplayDepth);
        data.window = directDraw.mWindow;
        if (data.window != nullptr)
            data.hasNative = PlatWindowGetNative(data.window, &data.native) != 0;
    }
    // A damaged texture file may ask for any size: its pixels are never allocated, nor its texture
    // made beyond what the device can hold.
    if (!data.primary && (data.width > kGXLargestSide || data.height > kGXLargestSide)) {
        surface->Release();
        return kGXInvalidArgument;
    }
    data.format.Set(data.pixelFormat);
    if (data.depth) {
        // A depth surface exists on the GPU alone, so its CPU copy is never marked valid here and
        // Lock refuses it.
        data.cpuValid = false;
        data.gpuValid = true;
    } else if (!data.primary && data.format.bitsPerPixel != 16 && data.format.bitsPerPixel != 32) {
        // ReadPixel and WritePixel know only two pixel widths, so a format of, say, 24 bits is
        // turned away here.
        surface->Release();
        return kGXNotImplemented;
    }
    if ((desc->flags & kGXDescColorKey) != 0) {
        data.keyEnabled = true;
        data.colorKey = desc->colorKey;
    }
    if ((data.caps & kGXCapsMipMap) != 0 && (desc->flags & kGXDescMipMapCount) != 0 &&
        desc->mipMapCount > 1) {
        data.mipLevels = desc->mipMapCount;
        // The levels form a chain: each one is attached to the level before it, not all to the
        // top, so releasing the top releases them one after another. Every level still points to
        // the top through topLevel.
        GXSurfaceData* previous = &data;
        for (uint64_t i = 1; i < desc->mipMapCount; ++i) {
            GXSurface* const level = GXSurfaceData::NewSurface();
            GXSurfaceData& levelData = *level->Data();
            levelData.caps = data.caps;
            levelData.caps2 = data.caps2;
            levelData.texture = true;
            // Each level halves the sides but stops at 1. For a 64 by 16 surface, level 3 is 8 by
            // 2, level 4 is 4 by 1 and level 5 is 2 by 1, where 16 >> 5 alone would give 0.
            levelData.width = AtLeastOne(data.width >> i);
            levelData.height = AtLeastOne(data.height >> i);
            levelData.pixelFormat = data.pixelFormat;
            levelData.format = data.format;
            levelData.topLevel = &data;
            levelData.levelIndex = i;
            previous->attached.push_back(level);
            previous = &levelData;
        }
    }
    if (data.primary && (data.caps & kGXCapsFlip) != 0) {
        GXSurface* const back = GXSurfaceData::NewSurface();
        GXSurfaceData& backData = *back->Data();
        backData.width = data.width;
        backData.height = data.height;
        backData.pixelFormat = data.pixelFormat;
        backData.format = data.format;
        // The back buffer inherits the caps without the primary and flip bits and always gets the
        // 3D device bit. SetKinds is not run for it, hence the renderTarget flag set by hand.
        backData.caps =
            (data.caps & ~(kGXCapsPrimary | kGXCapsFlip | kGXCaps3DDevice)) | kGXCaps3DDevice;
        backData.caps2 = data.caps2;
        backData.renderTarget = true;
        data.attached.push_back(back);
    }
    *out = surface;
    return kGXOK;
}

unsigned long GXSurface::AddRef()
{
    GXLockGuard guard;
    return static_cast<unsigned long>(++mData->references);
}

unsigned long GXSurface::Release()
{
    // The lock is taken again by the same thread when Destroy releases attached surfaces, so it
    // has to be re-entrant. The guard lives on the stack and therefore outlasts the deletion of
    // the surface.
    GXLockGuard guard;
    const int64_t count = --mData->references;
    if (count > 0)
        return static_cast<unsigned long>(count);
    mData->Destroy();
    --LiveSurfaces();
    HeldSurfaces().erase(this);
    delete this;
    return 0;
}

// Ends the data's life and deletes it, so Release must not touch mData afterwards. Users of the
// surface, the scene and an open pass, are dealt with first, then the surfaces it holds references
// to, then its bind groups and memory, and the texture last.
void GXSurfaceData::Destroy()
{
    GXCore& core = GXGetCore();
    GXSceneForget(this);
    if (core.passColour == this || core.passDepth == this)
        core.EndPass();
    for (GXSurface* const surface : attached)
        surface->Release();
    attached.clear();
    if (shown != nullptr)
        shown->Release();
    if (composite != nullptr)
        composite->Release();
    for (const auto& [key, group] : groups)
        core.ReleaseGroup(group);
    groups.clear();
    std::free(memory);
    memory = nullptr;
    if (offscreenTarget != nullptr)
        offscreenTarget->Release();
    // Only single-level colour textures are kept. CreateTexture makes all of these with the same
    // format and usage, which is why comparing the size is enough when one is reused.
    if (gpuTexture != nullptr && topLevel == nullptr && !depth && !primary && mipLevels == 1 &&
        windowSurface == nullptr) {
        std::deque<GXKeptTexture>& kept = KeptTextures();
        if (kept.size() >= kGXKeptTextures) {
            const GXKeptTexture& oldest = kept.front();
            ReleaseViews(oldest.texture, oldest.samplingView, oldest.renderView);
            kept.pop_front();
        }
        kept.push_back(
            {gpuTexture, samplingView, renderView, AtLeastOne(width), AtLeastOne(height), lastUse});
        // The kept entry owns the handles now; without clearing them the release below would free
        // a texture still in the list.
        gpuTexture = nullptr;
        samplingView = nullptr;
        renderView = nullptr;
    }
    if (gWGPU != nullptr)
        ReleaseViews(gpuTexture, samplingView, renderView);
    if (windowSurface != nullptr) {
        // The driver presents the swap chain's images from threads of its own that write to the
        // window's display connection: the swap chain is taken down now, while the window is
        // still there, not whenever the device next gets round to its deferred deletions.
        if (windowConfigured)
            gWGPU->wgpuSurfaceUnconfigure(windowSurface);
        gWGPU->wgpuSurfaceRelease(windowSurface);
        if (windowConfigured)
            core.RetireSwapChain();
    }
    delete this;
}

// Gives the surface its texture and views, from the kept ones if possible. Calling it again is
// harmless, since an existing texture ends it at once. A primary surface gets none.
bool GXSurfaceData::CreateTexture()
{
    if (gpuTexture != nullptr)
        return true;
    if (primary || gWGPU == nullptr || GXGetCore().device == nullptr)
        return false;
    GXCore& core = GXGetCore();
    if (!depth && mipLevels == 1 && !gpuValid) {
        std::deque<GXKeptTexture>& kept = KeptTextures();
        // Runs from the newest entry to the oldest: with three entries, i is 2, 1, then 0. An
        // entry whose lastUse has reached the current submissionCount is passed over, so a texture
        // used in work not yet counted as submitted is not handed out.
        for (size_t i = kept.size(); i-- > 0;) {
            const GXKeptTexture& entry = kept[i];
            if (entry.width != AtLeastOne(width) || entry.height != AtLeastOne(height) ||
                entry.lastUse >= core.submissionCount)
                continue;
            // A reused texture still shows its former owner's pixels, so the surface needs CPU
            // pixels to put over them, and gpuValid stays false. If the memory cannot be had, the
            // search ends and a new texture, which WebGPU zeroes, is made instead.
            if (!AllocateMemory())
                break;
            // The handles are copied out before the erase, which invalidates the reference to the
            // entry.
            gpuTexture = entry.texture;
            samplingView = entry.samplingView;
            renderView = entry.renderView;
            kept.erase(kept.begin() + static_cast<long>(i));
            return true;
        }
    }
    WGPUTextureDescriptor descriptor{};
    descriptor.dimension = WGPUTextureDimension_2D;
    // WebGPU refuses a texture with a side of zero.
    descriptor.size = {static_cast<uint32_t>(AtLeastOne(width)),
                       static_cast<uint32_t>(AtLeastOne(height)), 1};
    descriptor.mipLevelCount = static_cast<uint32_t>(mipLevels);
    descriptor.sampleCount = 1;
    if (depth) {
        descriptor.format = WGPUTextureFormat_Depth32Float;
        descriptor.usage = WGPUTextureUsage_TextureBinding | WGPUTextureUsage_RenderAttachment;
    } else {
        // Colour textures have this format whatever the surface's own is, so 16-bit surfaces are
        // backed by 32-bit texels too.
        descriptor.format = WGPUTextureFormat_BGRA8Unorm;
        descriptor.usage = WGPUTextureUsage_CopySrc | WGPUTextureUsage_CopyDst |
                           WGPUTextureUsage_TextureBinding | WGPUTextureUsage_RenderAttachment;
    }
    gpuTexture = gWGPU->wgpuDeviceCreateTexture(core.device, &descriptor);
    if (gpuTexture == nullptr)
        return false;
    // Without a descriptor the view covers all mip levels, as sampling needs; a render attachment
    // may have only one, hence the second view of level 0.
    samplingView = gWGPU->wgpuTextureCreateView(gpuTexture, nullptr);
    WGPUTextureViewDescriptor render{};
    render.format = descriptor.format;
    render.dimension = WGPUTextureViewDimension_2D;
    render.baseMipLevel = 0;
    render.mipLevelCount = 1;
    render.baseArrayLayer = 0;
    render.arrayLayerCount = 1;
    render.aspect = WGPUTextureAspect_All;
    renderView = gWGPU->wgpuTextureCreateView(gpuTexture, &render);
    return true;
}

GXResult GXSurface::Lock(RECT* const rect, GXSURFACEDESC* const desc, const unsigned long flags,
                         void*)
{
    GXLockGuard guard;
    GXSurfaceData& data = *mData;
    if (data.primary || data.depth)
        return kGXNotImplemented;
    // The caller promises not to need the old pixels, so the CPU copy is declared valid and the
    // read-back below is skipped.
    if ((flags & (kGXLockWriteOnly | kGXLockDiscard)) != 0)
        data.cpuValid = true;
    GXSceneEndFor(&data);
    if (!data.cpuValid) {
        data.Download();
        // A read-back that failed leaves the CPU copy as it was and not valid, so that a later
        // upload cannot put its stale pixels over the GPU's.
        if (!data.cpuValid)
            return kGXFailed;
    }
    if (!data.AllocateMemory())
        return kGXOutOfMemory;
    data.locked = true;
    if (desc != nullptr) {
        data.Describe(*desc);
        desc->flags |= kGXDescPitch;
        uint8_t* pointer = data.memory;
        // Only the rectangle's left and top count, and they are not checked against the surface.
        // With a pitch of 200 and 16-bit pixels, left 10 and top 2 give 2 * 200 + 10 * 2 = 420
        // bytes.
        if (rect != nullptr)
            pointer += static_cast<uint64_t>(rect->top) * data.pitch +
                       static_cast<uint64_t>(rect->left) * data.format.BytesPerPixel();
        desc->surface = pointer;
    }
    return kGXOK;
}

GXResult GXSurface::Unlock(RECT*)
{
    GXLockGuard guard;
    if (!mData->locked)
        return kGXNotLocked;
    mData->locked = false;
    // Lock's flags are not remembered, so every unlock counts as a CPU write, even if the caller
    // only read.
    mData->ForCPUWrite();
    return kGXOK;
}

GXResult GXSurface::GetSurfaceDesc(GXSURFACEDESC* const desc)
{
    GXLockGuard guard;
    mData->Describe(*desc);
    desc->flags |= kGXDescPitch;
    return kGXOK;
}

GXResult GXSurface::SetColorKey(unsigned long, GXCOLORKEY* const key)
{
    GXLockGuard guard;
    GXSurfaceData& data = *mData;
    if (key == nullptr) {
        data.keyEnabled = false;
        return kGXOK;
    }
    // Setting the same key again must not invalidate the texture, which would cost a needless
    // upload.
    if (data.keyEnabled && data.colorKey == key->key)
        return kGXOK;
    data.keyEnabled = true;
    data.colorKey = key->key;
    if (data.texture) {
        // The order matters: the CPU copy is made current while the GPU's still counts as valid.
        // Clearing gpuValid first could leave pixels that exist only on the GPU with no valid
        // source.
        data.ForCPURead();
        data.gpuValid = false;
    }
    return kGXOK;
}

GXResult GXSurface::AddAttachedSurface(GXSurface* const surface)
{
    GXLockGuard guard;
    if (surface == nullptr)
        return kGXInvalidArgument;
    // The list owns this reference; DeleteAttachedSurface or Destroy gives it back.
    surface->AddRef();
    mData->attached.push_back(surface);
    if (surface->mData->depth) {
        GXCore& core = GXGetCore();
        if (core.passColour == mData) {
            // A pass keeps the attachments it was begun with, so one open on this colour surface
            // is flushed and ended before the depth surface changes.
            GXFlushParts();
            core.EndPass();
        }
        // A borrowed pointer: the reference held by the attached list keeps it alive, so both must
        // be dropped together.
        mData->depthAttachment = surface->mData;
    }
    return kGXOK;
}

// Removes the first matching entry. A null surface is simply not found, since the list holds no
// nulls.
GXResult GXSurface::DeleteAttachedSurface(unsigned long, GXSurface* const surface)
{
    GXLockGuard guard;
    std::vector<GXSurface*>& list = mData->attached;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it != surface)
            continue;
        list.erase(it);
        if (mData->depthAttachment == surface->mData) {
            GXCore& core = GXGetCore();
            if (core.passColour == mData)
                core.EndPass();
            mData->depthAttachment = nullptr;
        }
        // Released last, as this may destroy the surface, whose mData was still needed for the
        // depth comparison.
        surface->Release();
        return kGXOK;
    }
    return kGXNotFound;
}

// Returns the first attached surface of the wanted kind with a reference added, which the caller
// must release. Asked for a mip map, a level yields the next smaller one, so a caller walks the
// chain by asking each result in turn until kGXNotFound.
GXResult GXSurface::GetAttachedSurface(GXSCAPS* const caps, GXSurface** const out)
{
    GXLockGuard guard;
    *out = nullptr;
    for (GXSurface* const surface : mData->attached) {
        const GXSurfaceData& data = *surface->mData;
        // The wanted bits are tested in a fixed order, depth before mip map before flip, and the
        // first one present decides. Caps with none of the three match nothing.
        bool match;
        if ((caps->caps & kGXCapsDepth) != 0)
            match = data.depth;
        else if ((caps->caps & kGXCapsMipMap) != 0)
            match = data.topLevel != nullptr;
        else if ((caps->caps & kGXCapsFlip) != 0)
            match = !data.depth && data.topLevel == nullptr;
        else
            match = false;
        if (match) {
            surface->AddRef();
            *out = surface;
            return kGXOK;
        }
    }
    return kGXNotFound;
}
