// Presenting a frame into the game window, the software pointer and the frame statistics.
#include "GXPresent.h"

#include "GXBlit.h"
#include "GXCore.h"
#include "GXEffects.h"
#include "GXLock.h"
#include "GXLog.h"

#include "PlatWindow.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<unsigned> sPointerPixels;
int sPointerWidth = 0;
int sPointerHeight = 0;
bool sPointerChanged = false;
float sPointerX = 0;
float sPointerY = 0;
GXSurface* sPointerSurface = nullptr;
std::atomic<unsigned> sPointerFrames{0};

double sLast = 0;
double sSecond = 0;
std::vector<double> sIntervals;
std::vector<double> sWaits;
std::vector<double> sWorks;

uint64_t sLastWidth = 0;
uint64_t sLastHeight = 0;
unsigned long sFrame = 0;
void (*sTestPresentHook)(void*, GXSurface*) = nullptr;
bool sSwitchesRead = false;
bool sCheckPresent = false;
bool sFrameStatistics = false;

void NoteFrame(const double wait)
{
    const double now = GXNow();
    if (sLast == 0) {
        sLast = sSecond = now;
        return;
    }
    const double interval = now - sLast;
    sLast = now;
    sIntervals.push_back(interval);
    sWaits.push_back(wait);
    sWorks.push_back(interval - wait);
    if (now - sSecond < 1000)
        return;
    GXLog("%s", GXFrameStatisticsLine(sIntervals, sWaits, sWorks, now - sSecond).c_str());
    std::vector<double> sorted = sIntervals;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    for (size_t i = 0; i < sIntervals.size(); ++i) {
        if (sIntervals[i] > 1.5 * median)
            GXLog("GX long frame: %.2f ms (work %.2f, wait %.2f), frame %u of the second",
                  sIntervals[i], sWorks[i], sWaits[i], static_cast<unsigned>(i));
    }
    sIntervals.clear();
    sWaits.clear();
    sWorks.clear();
    sSecond = now;
}

// The pointer's surface with the current image on the GPU; null when none can be drawn.
GXSurfaceData* PointerSurface()
{
    if (sPointerSurface != nullptr &&
        (sPointerSurface->Data()->width != static_cast<uint64_t>(sPointerWidth) ||
         sPointerSurface->Data()->height != static_cast<uint64_t>(sPointerHeight))) {
        sPointerSurface->Release();
        sPointerSurface = nullptr;
    }
    if (sPointerSurface == nullptr) {
        sPointerSurface = GXSurfaceData::NewSurface();
        GXSurfaceData& data = *sPointerSurface->Data();
        data.width = static_cast<uint64_t>(sPointerWidth);
        data.height = static_cast<uint64_t>(sPointerHeight);
        data.pixelFormat = GXMakePixelFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
        data.format.Set(data.pixelFormat);
        if (!data.AllocateMemory()) {
            sPointerSurface->Release();
            sPointerSurface = nullptr;
            return nullptr;
        }
        sPointerChanged = true;
    }
    GXSurfaceData& data = *sPointerSurface->Data();
    if (sPointerChanged) {
        for (int y = 0; y < sPointerHeight; ++y)
            std::memcpy(data.memory + y * data.pitch, &sPointerPixels[y * sPointerWidth],
                        sPointerWidth * 4);
        data.cpuValid = true;
        data.gpuValid = false;
        sPointerChanged = false;
    }
    data.Upload();
    return data.gpuTexture != nullptr ? &data : nullptr;
}

WGPUSurface MakeWindowSurface(const PlatNativeWindow& native)
{
    WGPUSurfaceDescriptor descriptor{};
    WGPUSurfaceSourceXlibWindow xlib{};
    WGPUSurfaceSourceWaylandSurface wayland{};
    WGPUSurfaceSourceWindowsHWND hwnd{};
    WGPUSurfaceSourceMetalLayer metal{};
    switch (native.kind) {
    case 1:
        hwnd.chain.sType = WGPUSType_SurfaceSourceWindowsHWND;
        hwnd.hinstance = native.display;
        hwnd.hwnd = reinterpret_cast<void*>(native.handle);
        descriptor.nextInChain = &hwnd.chain;
        break;
    case 2:
        xlib.chain.sType = WGPUSType_SurfaceSourceXlibWindow;
        xlib.display = native.display;
        xlib.window = native.handle;
        descriptor.nextInChain = &xlib.chain;
        break;
    case 3:
        wayland.chain.sType = WGPUSType_SurfaceSourceWaylandSurface;
        wayland.display = native.display;
        wayland.surface = reinterpret_cast<void*>(native.handle);
        descriptor.nextInChain = &wayland.chain;
        break;
    case 4:
        metal.chain.sType = WGPUSType_SurfaceSourceMetalLayer;
        metal.layer = reinterpret_cast<void*>(native.handle);
        descriptor.nextInChain = &metal.chain;
        break;
    default: return nullptr;
    }
    return gWGPU->wgpuInstanceCreateSurface(GXGetCore().instance, &descriptor);
}

// The offscreen image of the client size that a window without a native surface shows.
GXSurfaceData* OffscreenTarget(GXSurfaceData& primary, const int32_t width, const int32_t height)
{
    if (primary.offscreenTarget != nullptr &&
        (primary.offscreenTarget->Data()->width != static_cast<uint64_t>(width) ||
         primary.offscreenTarget->Data()->height != static_cast<uint64_t>(height))) {
        primary.offscreenTarget->Release();
        primary.offscreenTarget = nullptr;
    }
    if (primary.offscreenTarget == nullptr) {
        primary.offscreenTarget = GXSurfaceData::NewSurface();
        GXSurfaceData& data = *primary.offscreenTarget->Data();
        data.width = static_cast<uint64_t>(width);
        data.height = static_cast<uint64_t>(height);
        data.pixelFormat = GXMakePixelFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
        data.format.Set(data.pixelFormat);
        data.renderTarget = true;
        data.cpuValid = false;
        data.gpuValid = true;
    }
    GXSurfaceData& data = *primary.offscreenTarget->Data();
    return data.CreateTexture() ? &data : nullptr;
}

// The present check: the GPU's copy of the frame read back and compared with the CPU's.
void CheckPresent(GXSurfaceData& source)
{
    if (!source.cpuValid || source.memory == nullptr)
        return;
    const size_t bytes = source.pitch * source.height;
    std::vector<uint8_t> kept(source.memory, source.memory + bytes);
    source.cpuValid = false;
    source.Download();
    const uint64_t pixelBytes = source.format.BytesPerPixel();
    unsigned long count = 0;
    long minX = 0x40000000;
    long minY = 0x40000000;
    long maxX = -1;
    long maxY = -1;
    for (uint64_t y = 0; y < source.height; ++y) {
        for (uint64_t x = 0; x < source.width; ++x) {
            const size_t at = y * source.pitch + x * pixelBytes;
            if (std::memcmp(&kept[at], source.memory + at, pixelBytes) == 0)
                continue;
            ++count;
            minX = std::min<long>(minX, static_cast<long>(x));
            minY = std::min<long>(minY, static_cast<long>(y));
            maxX = std::max<long>(maxX, static_cast<long>(x));
            maxY = std::max<long>(maxY, static_cast<long>(y));
        }
    }
    std::memcpy(source.memory, kept.data(), bytes);
    source.cpuValid = true;
    if (count != 0 || sFrame % 200 == 0)
        GXLog("GX: present check: %lu pixels of %lux%lu differ GPU vs CPU (bounds %ld,%ld-%ld,%ld)",
              count, static_cast<unsigned long>(source.width),
              static_cast<unsigned long>(source.height), minX, minY, maxX, maxY);
    ++sFrame;
}

} // namespace

void GXSurfaceData::Present(GXSurfaceData* const source, const bool vsync)
{
    GXCore& core = GXGetCore();
    GXSceneEnd();
    if (source == nullptr || window == nullptr || !core.Started())
        return;
    if (!sSwitchesRead) {
        sSwitchesRead = true;
        sCheckPresent = std::getenv("VH_GX_CHECK_PRESENT") != nullptr;
        sFrameStatistics = std::getenv("VH_GX_FRAMES") != nullptr;
    }
    if (sTestPresentHook != nullptr)
        sTestPresentHook(reinterpret_cast<void*>(native.handle), source->owner);
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    PlatWindowGetClientSize(window, &clientWidth, &clientHeight);
    if (clientWidth < 1 || clientHeight < 1)
        return;
    if (source->width != sLastWidth || source->height != sLastHeight) {
        GXLog("GX: presenting %lux%lu frames into a %dx%d window",
              static_cast<unsigned long>(source->width), static_cast<unsigned long>(source->height),
              clientWidth, clientHeight);
        sLastWidth = source->width;
        sLastHeight = source->height;
    }
    source->ForGPURead();
    if (sCheckPresent)
        CheckPresent(*source);

    GXSurfaceData* offscreen = nullptr;
    WGPUTextureFormat targetFormat = WGPUTextureFormat_BGRA8Unorm;
    WGPUSurfaceTexture current{};
    WGPUTextureView targetView = nullptr;
    double wait = 0;
    if (hasNative) {
        if (windowSurface == nullptr)
            windowSurface = MakeWindowSurface(native);
        if (windowSurface == nullptr)
            return;
        WGPUPresentMode mode = WGPUPresentMode_Fifo;
        const bool noVsync = !vsync || std::getenv("VH_GX_NOVSYNC") != nullptr;
        if (noVsync || surfaceFormat == WGPUTextureFormat_Undefined) {
            WGPUSurfaceCapabilities capabilities{};
            if (gWGPU->wgpuSurfaceGetCapabilities(windowSurface, core.adapter, &capabilities) ==
                WGPUStatus_Success) {
                if (noVsync)
                    mode = GXChooseNoVsyncMode(capabilities.presentModes,
                                               capabilities.presentModeCount);
                if (surfaceFormat == WGPUTextureFormat_Undefined) {
                    surfaceFormat = WGPUTextureFormat_BGRA8Unorm;
                    bool offered = false;
                    for (size_t i = 0; i < capabilities.formatCount; ++i)
                        offered |= capabilities.formats[i] == WGPUTextureFormat_BGRA8Unorm;
                    if (!offered && capabilities.formatCount > 0)
                        surfaceFormat = capabilities.formats[0];
                }
                gWGPU->wgpuSurfaceCapabilitiesFreeMembers(capabilities);
            }
            if (surfaceFormat == WGPUTextureFormat_Undefined)
                surfaceFormat = WGPUTextureFormat_BGRA8Unorm;
        }
        presentMode = mode;
        if (configuredWidth != static_cast<uint32_t>(clientWidth) ||
            configuredHeight != static_cast<uint32_t>(clientHeight) || configuredMode != mode) {
            WGPUSurfaceConfiguration configuration{};
            configuration.device = core.device;
            configuration.format = surfaceFormat;
            configuration.usage = WGPUTextureUsage_RenderAttachment;
            configuration.width = static_cast<uint32_t>(clientWidth);
            configuration.height = static_cast<uint32_t>(clientHeight);
            configuration.alphaMode = WGPUCompositeAlphaMode_Auto;
            configuration.presentMode = mode;
            gWGPU->wgpuSurfaceConfigure(windowSurface, &configuration);
            windowConfigured = true;
            configuredWidth = static_cast<uint32_t>(clientWidth);
            configuredHeight = static_cast<uint32_t>(clientHeight);
            configuredMode = mode;
        }
        const double before = sFrameStatistics ? GXNow() : 0;
        gWGPU->wgpuSurfaceGetCurrentTexture(windowSurface, &current);
        if (sFrameStatistics)
            wait = GXNow() - before;
        if (current.status != WGPUSurfaceGetCurrentTextureStatus_SuccessOptimal &&
            current.status != WGPUSurfaceGetCurrentTextureStatus_SuccessSuboptimal) {
            if (current.texture != nullptr)
                gWGPU->wgpuTextureRelease(current.texture);
            configuredWidth = 0;
            return;
        }
        targetFormat = surfaceFormat;
        targetView = gWGPU->wgpuTextureCreateView(current.texture, nullptr);
    } else {
        offscreen = OffscreenTarget(*this, clientWidth, clientHeight);
        if (offscreen == nullptr)
            return;
        targetView = offscreen->renderView;
    }

    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    PlatWindowGetPictureArea(window, &x, &y, &w, &h);
    const bool smooth =
        static_cast<uint64_t>(w) != source->width || static_cast<uint64_t>(h) != source->height;
    GXSurfaceData* pointer = nullptr;
    if (w > 1 && h > 1 && sPointerWidth > 0 && sPointerHeight > 0)
        pointer = PointerSurface();
    const RECT frameRect = {x, y, x + w, y + h};
    const unsigned long frameOffset = BlitUniform(clientWidth, clientHeight, frameRect, source,
                                                  nullptr, kGXBlitCopy, nullptr, 0, true);
    unsigned long pointerOffset = 0;
    if (pointer != nullptr) {
        int left = 0;
        int top = 0;
        GXPointerPosition(sPointerX, sPointerY, x, y, w, h, left, top);
        const RECT pointerRect = {left, top, left + sPointerWidth, top + sPointerHeight};
        pointerOffset = BlitUniform(clientWidth, clientHeight, pointerRect, pointer, nullptr,
                                    kGXBlitBlend, nullptr, 0, false);
    }
    GXFlushParts();
    core.EndPass();
    core.EnsureEncoder();
    WGPURenderPassColorAttachment attachment{};
    attachment.view = targetView;
    attachment.depthSlice = WGPU_DEPTH_SLICE_UNDEFINED;
    attachment.loadOp = WGPULoadOp_Clear;
    attachment.storeOp = WGPUStoreOp_Store;
    attachment.clearValue = {0, 0, 0, 1};
    WGPURenderPassDescriptor descriptor{};
    descriptor.colorAttachmentCount = 1;
    descriptor.colorAttachments = &attachment;
    core.pass = gWGPU->wgpuCommandEncoderBeginRenderPass(core.encoder, &descriptor);
    core.passColour = offscreen;
    core.ForgetPassState();
    ++core.passCount;
    DrawBlit(targetFormat, clientWidth, clientHeight, source, kGXBlitCopy, smooth, frameOffset);
    if (pointer != nullptr) {
        DrawBlit(targetFormat, clientWidth, clientHeight, pointer, kGXBlitBlend, false,
                 pointerOffset);
        ++sPointerFrames;
    }
    core.Submit();
    if (offscreen != nullptr) {
        offscreen->gpuValid = true;
        offscreen->cpuValid = false;
    }
    if (hasNative) {
        const double before = sFrameStatistics ? GXNow() : 0;
        gWGPU->wgpuSurfacePresent(windowSurface);
        gWGPU->wgpuTextureViewRelease(targetView);
        gWGPU->wgpuTextureRelease(current.texture);
        if (sFrameStatistics)
            wait += GXNow() - before;
    }
    // A queue that falls behind holds the drawing thread here, frame by frame, rather than
    // piling up work that a display change or the exit would have to wait for.
    const double paced = sFrameStatistics ? GXNow() : 0;
    core.PaceFrames();
    if (sFrameStatistics)
        wait += GXNow() - paced;
    if (sFrameStatistics)
        NoteFrame(wait);
}

WGPUPresentMode GXChooseNoVsyncMode(const WGPUPresentMode* const modes, const size_t count)
{
    WGPUPresentMode chosen = WGPUPresentMode_Fifo;
    for (size_t i = 0; i < count; ++i) {
        if (modes[i] == WGPUPresentMode_Immediate || modes[i] == WGPUPresentMode_Mailbox)
            chosen = modes[i];
    }
    return chosen;
}

std::string GXFrameStatisticsLine(const std::vector<double>& intervals,
                                  const std::vector<double>& waits,
                                  const std::vector<double>& works, const double span)
{
    const size_t n = intervals.size();
    std::vector<double> i = intervals;
    std::vector<double> a = waits;
    std::vector<double> o = works;
    std::sort(i.begin(), i.end());
    std::sort(a.begin(), a.end());
    std::sort(o.begin(), o.end());
    unsigned long over = 0;
    for (const double interval : intervals)
        over += interval > 1.5 * i[n / 2] ? 1 : 0;
    char line[512];
    std::snprintf(line, sizeof line,
                  "GX frames: %u in %.0f ms; interval median %.2f p90 %.2f p99 %.2f max %.2f; "
                  "work median %.2f p99 %.2f max %.2f; wait median %.2f; over 1.5x median %lu",
                  static_cast<unsigned>(n), span, i[n / 2], i[9 * n / 10], i[99 * n / 100],
                  i[n - 1], o[n / 2], o[99 * n / 100], o[n - 1], a[n / 2], over);
    return line;
}

unsigned GXPremultiplyPointerPixel(const unsigned pixel, const bool hardEdge)
{
    unsigned a = pixel >> 24;
    if (hardEdge && a != 255)
        a = 0;
    const unsigned r = (((pixel >> 16) & 0xFF) * a + 127) / 255;
    const unsigned g = (((pixel >> 8) & 0xFF) * a + 127) / 255;
    const unsigned b = ((pixel & 0xFF) * a + 127) / 255;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

void GXPointerPosition(const float pointerX, const float pointerY, const int x, const int y,
                       const int w, const int h, int& left, int& top)
{
    left = x + static_cast<int>(pointerX * static_cast<float>(w - 1) + 0.5f);
    top = y + static_cast<int>(pointerY * static_cast<float>(h - 1) + 0.5f);
}

void GXReleasePointerSurface()
{
    if (sPointerSurface != nullptr)
        sPointerSurface->Release();
    sPointerSurface = nullptr;
    sPointerChanged = true;
}

bool GXTextureFilteringOn()
{
    return GXGetEffects().textureFiltering != 0;
}

void GXSetPointerOverlay(const unsigned* const pixels, const int width, const int height,
                         const float x, const float y, const bool hardEdge)
{
    GXLockGuard guard;
    if (pixels == nullptr || width < 1 || height < 1) {
        sPointerWidth = sPointerHeight = 0;
        sPointerPixels.clear();
        sPointerFrames = 0;
        return;
    }
    std::vector<unsigned> converted(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < converted.size(); ++i)
        converted[i] = GXPremultiplyPointerPixel(pixels[i], hardEdge);
    if (width != sPointerWidth || height != sPointerHeight || converted != sPointerPixels) {
        sPointerPixels.swap(converted);
        sPointerWidth = width;
        sPointerHeight = height;
        sPointerChanged = true;
    }
    sPointerX = x;
    sPointerY = y;
}

unsigned GXPointerOverlayFrames()
{
    return sPointerFrames.load();
}

void GXTestSetPresentHook(void (*const hook)(void*, GXSurface*))
{
    GXLockGuard guard;
    sTestPresentHook = hook;
}

unsigned long GXTestReadFrame(GXSurface* const surface, unsigned char* const buffer,
                              const unsigned long size, unsigned long* const width,
                              unsigned long* const height)
{
    GXLockGuard guard;
    GXSurfaceData* data = surface->Data();
    // The primary's picture is the image its window shows when it has no native surface.
    if (data->primary && data->offscreenTarget != nullptr)
        data = data->offscreenTarget->Data();
    if (width != nullptr)
        *width = static_cast<unsigned long>(data->width);
    if (height != nullptr)
        *height = static_cast<unsigned long>(data->height);
    if (buffer == nullptr || size < data->width * data->height * 4)
        return 1;
    data->ForCPURead();
    if (data->memory == nullptr || !data->cpuValid)
        return 1;
    for (uint64_t y = 0; y < data->height; ++y) {
        unsigned char* const row = buffer + y * data->width * 4;
        if (data->format.IsXRGB8888()) {
            std::memcpy(row, data->memory + y * data->pitch, data->width * 4);
        } else {
            for (uint64_t x = 0; x < data->width; ++x)
                data->format.ToBGRA(data->ReadPixel(x, y), row + x * 4);
        }
    }
    return 0;
}
