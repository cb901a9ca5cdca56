// Text on surfaces: drawn by the caller's font renderer into a BGRA buffer, merged into the CPU
// copy or blended onto the texture; the images of recent texts are kept and blitted again.
#include "GXBlit.h"
#include "GXCore.h"
#include "GXLock.h"
#include "GXSurface.h"

#include "PlatFont.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// A null image records that this text left no visible pixel, so a repeat returns without
// rendering. `lastUse` is the core's submission count at the last draw and decides when the entry
// may go.
struct GXKeptText
{
    GXSurfaceData* image;
    uint64_t lastUse;
};

// Looked up by key only, never walked in an order that matters: entries are dropped by age. The
// images live as long as the process, like the GPU objects they hold.
std::unordered_map<std::string, GXKeptText>& KeptTexts()
{
    // Allocated and never deleted, so no destructor runs at process exit, when the GPU library may
    // already be gone.
    static auto* const sKept = new std::unordered_map<std::string, GXKeptText>;
    return *sKept;
}

// A threshold for pruning, not a hard cap: entries still too recent to drop let the map grow past
// it.
constexpr size_t kKeptTextLimit = 2047;

} // namespace

size_t GXKeptTextCount()
{
    return KeptTexts().size();
}

void GXReleaseKeptTexts()
{
    for (auto& [key, kept] : KeptTexts()) {
        if (kept.image != nullptr)
            ReleaseText(kept.image);
    }
    KeptTexts().clear();
}

// Takes ownership of the image. Kept images have a null `memory`, which `free` ignores; any other
// value must come from `malloc`.
void ReleaseText(GXSurfaceData* const image)
{
    GXCore& core = GXGetCore();
    for (const auto& [key, group] : image->groups)
        core.ReleaseGroup(group);
    if (image->renderView != nullptr)
        gWGPU->wgpuTextureViewRelease(image->renderView);
    if (image->samplingView != nullptr)
        gWGPU->wgpuTextureViewRelease(image->samplingView);
    if (image->gpuTexture != nullptr)
        gWGPU->wgpuTextureRelease(image->gpuTexture);
    std::free(image->memory);
    delete image;
}

GXResult GXSurface::DrawText(const RECT& rect,
                             bool (*const render)(const PlatFontTarget&, long, long, void*),
                             void* const user, const char* const text, const unsigned long length)
{
    GXLockGuard guard;
    GXSurfaceData& data = *mData;
    RECT clip = rect;
    clip.left = std::max<int32_t>(clip.left, 0);
    clip.top = std::max<int32_t>(clip.top, 0);
    clip.right = std::min<int32_t>(clip.right, static_cast<int32_t>(data.width));
    clip.bottom = std::min<int32_t>(clip.bottom, static_cast<int32_t>(data.height));
    const long w = clip.right - clip.left;
    const long h = clip.bottom - clip.top;
    if (w <= 0 || h <= 0)
        return kGXOK;
    // Tested after the clip, so an empty or fully clipped rectangle succeeds even on a primary or
    // depth surface.
    if (data.primary || data.depth)
        return kGXNotImplemented;
    GXCore& core = GXGetCore();
    std::string key;
    // Images are reused only when the pixels live on the texture; the CPU path below merges into
    // what is already there.
    const bool cached = text != nullptr && !data.cpuValid;
    if (cached) {
        char head[96];
        // The key holds the clipped-off offset, the size and the text bytes. With `rect.left` at
        // -5 the clip starts at 0 and the offset is 5. Font and colour are not added here, so
        // `text` must distinguish them itself.
        std::snprintf(head, sizeof head, "%ld %ld %ld %ld|",
                      static_cast<long>(clip.left - rect.left),
                      static_cast<long>(clip.top - rect.top), w, h);
        key = std::string(head) + std::string(text, length);
        const auto found = KeptTexts().find(key);
        if (found != KeptTexts().end()) {
            found->second.lastUse = core.submissionCount;
            if (found->second.image != nullptr) {
                const RECT from = {0, 0, static_cast<int32_t>(w), static_cast<int32_t>(h)};
                GXBlit(&data, clip, found->second.image, &from, kGXBlitBlend, nullptr, 0, false);
            }
            return kGXOK;
        }
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(w * h * 4));
    PlatFontTarget target{};
    target.pixels = pixels.data();
    target.pitch = static_cast<int32_t>(w * 4);
    target.width = static_cast<int32_t>(w);
    target.height = static_cast<int32_t>(h);
    if (data.cpuValid) {
        if (!data.AllocateMemory())
            return kGXOutOfMemory;
        for (long y = 0; y < h; ++y) {
            for (long x = 0; x < w; ++x)
                data.format.ToBGRA(data.ReadPixel(clip.left + x, clip.top + y),
                                   &pixels[(y * w + x) * 4]);
        }
        // The renderer draws over the surface's own pixels, so comparing with this copy shows
        // which ones it touched.
        const std::vector<uint8_t> before = pixels;
        target.flags = 0;
        if (!render(target, clip.left, clip.top, user))
            return kGXFailed;
        for (long i = 0; i < w * h; ++i) {
            uint8_t* const p = &pixels[i * 4];
            // Only blue, green and red are compared; an unchanged pixel keeps its stored value and
            // avoids a lossy format round trip.
            if (std::memcmp(p, &before[i * 4], 3) == 0)
                continue;
            p[3] = 255;
            data.WritePixel(clip.left + i % w, clip.top + i / w, data.format.FromBGRA(p));
        }
        data.ForCPUWrite();
        return kGXOK;
    }
    target.flags = kPlatFontTargetBlendAlpha;
    if (!render(target, clip.left, clip.top, user))
        return kGXFailed;
    std::unordered_map<std::string, GXKeptText>& kept = KeptTexts();
    if (cached && kept.size() > kKeptTextLimit) {
        for (auto it = kept.begin(); it != kept.end();) {
            // An entry last used at submission 10 stays at 12 and goes at 13, so images used by
            // recent submissions survive.
            if (it->second.lastUse + 2 < core.submissionCount) {
                if (it->second.image != nullptr)
                    ReleaseText(it->second.image);
                it = kept.erase(it);
            } else {
                ++it;
            }
        }
    }
    bool drawn = false;
    for (long i = 0; i < w * h && !drawn; ++i)
        drawn = pixels[i * 4 + 3] != 0;
    if (drawn) {
        GXSurfaceData* const image = new GXSurfaceData;
        image->width = static_cast<uint64_t>(w);
        image->height = static_cast<uint64_t>(h);
        image->pixelFormat = GXMakePixelFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
        image->format.Set(image->pixelFormat);
        // Borrowed from the vector for the upload only. It must be null again before `ReleaseText`
        // or the map gets the image, or `free` would be called on the vector's storage.
        image->memory = pixels.data();
        image->pitch = static_cast<uint64_t>(w * 4);
        image->gpuValid = false;
        image->Upload();
        const RECT from = {0, 0, static_cast<int32_t>(w), static_cast<int32_t>(h)};
        GXBlit(&data, clip, image, &from, kGXBlitBlend, nullptr, 0, false);
        image->memory = nullptr;
        if (cached)
            kept[key] = {image, core.submissionCount};
        else
            ReleaseText(image);
    } else if (cached) {
        // Remembers the blank result, so the next draw of this key skips the renderer.
        kept[key] = {nullptr, core.submissionCount};
    }
    return kGXOK;
}
