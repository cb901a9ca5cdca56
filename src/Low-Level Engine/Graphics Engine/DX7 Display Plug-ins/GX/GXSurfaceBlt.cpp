// GXSurface::Blt: colour fills, copies between surfaces on the CPU or the GPU, and blits onto the
// primary, which show frames (whole frames and partial updates over the composite).
#include "GXBlit.h"
#include "GXCore.h"
#include "GXLock.h"
#include "GXPresent.h"
#include "GXSurface.h"

#include "PlatWindow.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// A partial update reaches the window only once this long has passed since the last whole frame.
// With a whole frame at 1000, an update at 1030 changes only the composite, while one at 1050 is
// also presented.
constexpr double kPartialPresentMs = 50;

RECT WholeRect(const GXSurfaceData& data)
{
    return RECT{0, 0, static_cast<int32_t>(data.width), static_cast<int32_t>(data.height)};
}

// Subtracts the offset, turning window coordinates into picture coordinates: with an origin of
// (100, 50), the rectangle 110, 60, 130, 80 becomes 10, 10, 30, 30.
RECT Moved(const RECT& rect, const int64_t dx, const int64_t dy)
{
    return RECT{static_cast<int32_t>(rect.left - dx), static_cast<int32_t>(rect.top - dy),
                static_cast<int32_t>(rect.right - dx), static_cast<int32_t>(rect.bottom - dy)};
}

// Fills on whichever side holds the current pixels, so a fill by itself never forces a read-back.
// A fill of the primary is accepted and ignored.
GXResult ColourFill(GXSurfaceData& dest, const RECT* const destRect, const GXBLTFX* const fx)
{
    if (dest.primary)
        return kGXOK;
    RECT rect = destRect != nullptr ? *destRect : WholeRect(dest);
    // Clipping has to come before the pixel loop, because WritePixel takes unsigned coordinates
    // and a negative one would become huge. On a surface 64 wide, a span from -8 to 100 becomes 0
    // to 64; a rectangle left empty counts as success.
    rect.left = std::max<int32_t>(rect.left, 0);
    rect.top = std::max<int32_t>(rect.top, 0);
    rect.right = std::min<int32_t>(rect.right, static_cast<int32_t>(dest.width));
    rect.bottom = std::min<int32_t>(rect.bottom, static_cast<int32_t>(dest.height));
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return kGXOK;
    const unsigned long value = fx != nullptr ? static_cast<unsigned long>(fx->fillColor) : 0;
    if (dest.renderTarget || !dest.cpuValid) {
        unsigned char bgra[4];
        dest.format.ToBGRA(value, bgra);
        // The bytes come as blue, green, red, alpha and the shader colour is red first, so 0 and 2
        // swap: {0, 128, 255, 255} gives about {1.0, 0.5, 0.0, 1.0}.
        const float colour[4] = {bgra[2] / 255.0f, bgra[1] / 255.0f, bgra[0] / 255.0f,
                                 bgra[3] / 255.0f};
        GXBlit(&dest, rect, nullptr, nullptr, kGXBlitFill, colour, 0, false);
        return kGXOK;
    }
    // This also allocates the CPU copy on first use, so the null check must follow it.
    dest.ForCPUWrite();
    if (dest.memory == nullptr)
        return kGXOK;
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        for (int32_t x = rect.left; x < rect.right; ++x)
            dest.WritePixel(x, y, value);
    }
    return kGXOK;
}

// A composite of the shown surface's size for partial updates; false when none can be had.
bool EnsureComposite(GXSurfaceData& primary, GXSurfaceData& shown)
{
    // An existing composite is kept, with its contents, as long as the frame size stays the same.
    if (primary.composite != nullptr && primary.composite->Data()->width == shown.width &&
        primary.composite->Data()->height == shown.height)
        return true;
    if (primary.composite != nullptr)
        primary.composite->Release();
    primary.composite = GXSurfaceData::NewSurface();
    GXSurfaceData& data = *primary.composite->Data();
    data.width = shown.width;
    data.height = shown.height;
    data.pixelFormat = GXMakePixelFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    data.format.Set(data.pixelFormat);
    data.caps = kGXCaps3DDevice;
    data.renderTarget = true;
    // The composite lives on the GPU alone. Marking the texture as the valid side keeps a later
    // ForGPURead from uploading a CPU copy that was never filled.
    data.cpuValid = false;
    data.gpuValid = true;
    // The new texture holds no picture yet, so FrameBlt must copy the shown frame into it before
    // laying updates over it.
    primary.compositeValid = false;
    if (!data.CreateTexture()) {
        primary.composite->Release();
        // Clearing the pointer lets the next partial update try again and keeps the released
        // surface from being used.
        primary.composite = nullptr;
        return false;
    }
    return true;
}

// Sorts a blit onto the primary into a whole frame, which replaces the shown surface, or a partial
// update, which is drawn over a composite of the last whole frame so that the caller's own surface
// stays unchanged.
GXResult FrameBlt(GXSurfaceData& primary, const RECT* const destRect, GXSurfaceData& source,
                  const RECT* const sourceRect, const GXBlitMode mode)
{
    const RECT sourceArea = sourceRect != nullptr ? *sourceRect : WholeRect(source);
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    if (primary.window != nullptr)
        PlatWindowGetClientSize(primary.window, &clientWidth, &clientHeight);
    int32_t pictureWidth = 0;
    int32_t pictureHeight = 0;
    if (primary.window != nullptr)
        PlatWindowGetPictureSize(primary.window, &pictureWidth, &pictureHeight);
    const bool pictureUnset = pictureWidth < 1 || pictureHeight < 1;
    const int32_t width = sourceArea.right - sourceArea.left;
    const int32_t height = sourceArea.bottom - sourceArea.top;
    // A frame must use its entire source and span at least half the client area each way. For an
    // 800x600 client, 640x480 passes (1280 and 960 after doubling), but 320x240 gives 640 against
    // 800 and is a partial update. Without a window the client size stays 0 and only the first
    // condition counts.
    const bool whole = sourceArea.left == 0 && sourceArea.top == 0 &&
                       static_cast<uint64_t>(width) == source.width &&
                       static_cast<uint64_t>(height) == source.height && width * 2 >= clientWidth &&
                       height * 2 >= clientHeight;
    if (whole) {
        if (destRect != nullptr) {
            primary.originX = destRect->left;
            primary.originY = destRect->top;
        }
        // The new reference is taken before the old one is dropped, since both may be the same
        // surface and releasing first could destroy it.
        source.owner->AddRef();
        if (primary.shown != nullptr)
            primary.shown->Release();
        primary.shown = source.owner;
        // A composite of matching size is refreshed at once; otherwise it is marked stale and
        // rebuilt at the next partial update.
        if (primary.composite != nullptr && primary.composite->Data()->width == source.width &&
            primary.composite->Data()->height == source.height) {
            GXBlit(primary.composite->Data(), WholeRect(source), &source, nullptr, kGXBlitCopy,
                   nullptr, 0, false);
            primary.compositeValid = true;
        } else {
            primary.compositeValid = false;
        }
        // A frame of another size than the window's picture is still remembered as shown, but not
        // presented.
        if (pictureUnset || (static_cast<uint64_t>(pictureWidth) == source.width &&
                             static_cast<uint64_t>(pictureHeight) == source.height)) {
            primary.lastFullPresent = GXNow();
            primary.Present(&source, true);
        }
        return kGXOK;
    }
    // Without an earlier whole frame there is nothing to lay a partial update over.
    if (primary.shown == nullptr || width < 1 || height < 1)
        return kGXOK;
    GXSurfaceData& shown = *primary.shown->Data();
    if (!pictureUnset && (static_cast<uint64_t>(pictureWidth) != shown.width ||
                          static_cast<uint64_t>(pictureHeight) != shown.height))
        return kGXOK;
    if (!EnsureComposite(primary, shown))
        return kGXOK;
    GXSurfaceData& composite = *primary.composite->Data();
    if (!primary.compositeValid) {
        GXBlit(&composite, WholeRect(composite), &shown, nullptr, kGXBlitCopy, nullptr, 0, false);
        primary.compositeValid = true;
    }
    // The origin recorded from the last whole frame's destination is taken off here, because the
    // composite starts at (0, 0) wherever the frame sits in the window.
    const RECT target = destRect != nullptr ? Moved(*destRect, primary.originX, primary.originY)
                                            : WholeRect(composite);
    if (&source != &composite)
        GXBlit(&composite, target, &source, &sourceArea, mode, nullptr, 0, false);
    // An update held back here is not lost: it stays in the composite and shows with the next
    // partial present, unless a whole frame replaces it first. Only whole frames reset the time.
    if (GXNow() - primary.lastFullPresent >= kPartialPresentMs)
        primary.Present(&composite, true);
    return kGXOK;
}

} // namespace

// Tries the cases in a fixed order: fill, blit onto the primary, blit from the primary, CPU copy,
// copy onto itself, and the GPU for what remains. The primary has to be handled before the general
// paths, as its picture is held in other surfaces.
GXResult GXSurface::Blt(RECT* const destRect, GXSurface* const sourceSurface,
                        RECT* const sourceRect, const unsigned long flags, GXBLTFX* const fx)
{
    GXLockGuard guard;
    GXSurfaceData& dest = *mData;
    if (dest.depth)
        return kGXNotImplemented;
    if ((flags & kGXBltColorFill) != 0)
        return ColourFill(dest, destRect, fx);
    if (sourceSurface == nullptr)
        return kGXInvalidArgument;
    GXSurfaceData& source = *sourceSurface->mData;
    // The caller's flag alone is not enough; the source must also have a key enabled.
    const bool keyed = (flags & kGXBltKeySource) != 0 && source.keyEnabled;
    const RECT sourceArea = sourceRect != nullptr ? *sourceRect : WholeRect(source);
    const RECT destArea = destRect != nullptr ? *destRect : WholeRect(dest);
    const GXBlitMode mode = GXCopyMode(keyed, destArea, sourceArea, GXTextureFilteringOn());
    if (dest.primary)
        return FrameBlt(dest, destRect, source, sourceRect, mode);
    if (source.primary) {
        // The composite is preferred while valid because it includes the partial updates, which
        // the shown surface lacks.
        GXSurface* const image = source.compositeValid ? source.composite : source.shown;
        if (image != nullptr && image->mData != &dest) {
            const RECT from = sourceRect != nullptr
                                  ? Moved(*sourceRect, source.originX, source.originY)
                                  : WholeRect(*image->mData);
            GXBlit(&dest, destArea, image->mData, &from, kGXBlitCopy, nullptr, 0, false);
        }
        return kGXOK;
    }
    // With both CPU copies current, the copy needs no transfer from the GPU. A render target is
    // left out even if its CPU copy is valid.
    if (!dest.renderTarget && dest.cpuValid && source.cpuValid && source.memory != nullptr &&
        &dest != &source) {
        dest.ForCPUWrite();
        if (dest.memory != nullptr)
            CPUBlt(&dest, destArea, &source, sourceArea, keyed);
        return kGXOK;
    }
    // Source and destination areas may overlap, so the pixels are read from a snapshot taken
    // before the first write.
    if (&dest == &source && dest.cpuValid && !dest.renderTarget) {
        dest.ForCPUWrite();
        if (dest.memory == nullptr)
            return kGXOK;
        const size_t bytes = dest.pitch * dest.height;
        uint8_t* const copy = static_cast<uint8_t*>(std::malloc(bytes));
        if (copy == nullptr)
            return kGXOutOfMemory;
        std::memcpy(copy, dest.memory, bytes);
        // The copied record brings along size, format, pitch and key, so CPUBlt treats the
        // snapshot like any other source; only the memory pointer is exchanged.
        GXSurfaceData* const temporary = new GXSurfaceData(dest);
        temporary->memory = copy;
        CPUBlt(&dest, destArea, temporary, sourceArea, keyed);
        // The temporary shares the surface's GPU objects and groups: only its copy is freed.
        temporary->groups.clear();
        temporary->attached.clear();
        temporary->memory = nullptr;
        delete temporary;
        std::free(copy);
        return kGXOK;
    }
    GXBlit(&dest, destArea, &source, &sourceArea, mode, nullptr, 0, false);
    return kGXOK;
}

// Presents the attached surface that is not a depth surface, the last one if there are several.
// The target argument is not used, and bit 0x8 turns off waiting for vsync.
GXResult GXSurface::Flip(GXSurface*, const unsigned long flags)
{
    GXLockGuard guard;
    GXSurfaceData* frame = nullptr;
    for (GXSurface* const surface : mData->attached) {
        if (!surface->mData->depth)
            frame = surface->mData;
    }
    if (frame != nullptr)
        mData->Present(frame, (flags & 0x8) == 0);
    return kGXOK;
}
