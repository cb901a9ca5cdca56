// The system cursor made from the pointer pictures, its cache, the picture shown and the hand-over
// of that picture to the display back end's pointer overlay.
#include <map>
#include <memory>
#include <mutex>

#include "GESurface.h"
#include "GEPixelFormat.h"
#include "ISMouse.h"
#include "PlatCursor.h"
#include "RTSMouse.h"
#include "TSCriticalSection.h"
#include "VHRendererHost.h"

namespace {

// A pointer picture as 0xAARRGGBB pixels (0 transparent).
struct RTSPointerPicture
{
    // Rows follow each other without padding, so pixel (x, y) is entry y x mWidth + x. The picture
    // is held by shared_ptr, so a reader that took a copy keeps its pixels after the cache is
    // cleared.
    std::vector<uint32_t> mPixels;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
};

const RTSCursorFunctions kPlatformCursor = {PlatCursorCreate,     PlatCursorDestroy,
                                            PlatCursorSet,        PlatCursorGetCurrent,
                                            PlatCursorShow,       PlatCursorIsShown};
// Holds the address of the table, not a copy: a table given to RTSSetCursorFunctions must stay
// alive while it is set.
std::atomic<const RTSCursorFunctions*> sCursor{&kPlatformCursor};

// The caches of the user-interface thread, by kind x 2 + (1 with the overlay shown).
std::map<unsigned long, PlatCursor*> sSystemPointers;
// Uses the same keys as sSystemPointers. A picture can be present while its cursor is null,
// because it is stored before the cursor is made.
std::map<unsigned long, std::shared_ptr<RTSPointerPicture>> sSystemPictures;
// The scale and generation the caches were built for. The start values make the first update, with
// a scale of 1.0 for instance, find a difference, clear the still empty caches and record the real
// values.
float sSystemPointerScale = -1.0f;
unsigned long sSystemPointerGeneration = ~0ul;

// Guards sShownPicture alone: UpdateSystemPointer replaces it, and RTSMouseDrawOwnPointer copies
// it.
std::mutex sShownPictureLock;
std::shared_ptr<RTSPointerPicture> sShownPicture;

// UpdateSystemPointer writes the first two flags. The third is written by RTSMouseDrawOwnPointer
// and read back by UpdateSystemPointer to decide whether the system cursor may hide.
std::atomic<bool> sOnSystemPointer{false};
std::atomic<bool> sSystemPointerHidden{false};
std::atomic<bool> sOwnPointer{false};

void DestroySystemPointers(const RTSCursorFunctions& cursor)
{
    // A cursor that is in use is unset first, so that no destroyed cursor stays current.
    PlatCursor* const current = cursor.mGetCurrent();
    for (const auto& entry : sSystemPointers)
        if (entry.second != nullptr && entry.second == current)
            cursor.mSet(nullptr);
    for (const auto& entry : sSystemPointers)
        if (entry.second != nullptr)
            cursor.mDestroy(entry.second);
    sSystemPointers.clear();
    sSystemPictures.clear();
}

} // namespace

void RTSSetCursorFunctions(const RTSCursorFunctions* const functions)
{
    sCursor.store(functions != nullptr ? functions : &kPlatformCursor);
}

// Returns false, with the output arguments untouched, when there is no surface or it can't be
// locked. A locked surface without a memory address still gives true, with every pixel
// transparent.
bool RTSGetPointerPixels(GESurface* const surface, std::vector<uint32_t>& pixels, int& width,
                         int& height)
{
    if (surface == nullptr || surface->Lock() != keseOK)
        return false;
    width = static_cast<int>(surface->GetWidth());
    height = static_cast<int>(surface->GetHeight());
    const unsigned long format = surface->GetPixelFormat();
    // The key as the surface's pixel format keeps it: a 16-bit format drops the low bits of each
    // channel, so the key's 8-bit values would never match an unpacked pixel.
    const GEColor key = surface->GetTransparencyColor();
    const unsigned long packedKey = GEPackColor(format, key, 1.0f);
    const unsigned long keyRed = GEUnpackRed(format, packedKey);
    const unsigned long keyGreen = GEUnpackGreen(format, packedKey);
    const unsigned long keyBlue = GEUnpackBlue(format, packedKey);
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
    // Rounded up to whole bytes: a depth of 15 gives (15 + 7) / 8 = 2, and 24 gives 3.
    const unsigned long bytes = (surface->GetPixelDepth() + 7) / 8;
    const uint8_t* const base = static_cast<const uint8_t*>(surface->GetMemoryAddress());
    const unsigned long pitch = surface->GetBytesPerRow();
    for (int y = 0; y < height && base != nullptr; ++y) {
        const uint8_t* row = base + static_cast<size_t>(y) * pitch;
        for (int x = 0; x < width; ++x) {
            // The pixel is put together from its lowest byte up, so the bytes 34 12 become 0x1234.
            unsigned long value = 0;
            for (unsigned long b = 0; b < bytes && b < 4; ++b)
                value |= static_cast<unsigned long>(row[x * bytes + b]) << (8 * b);
            const unsigned long red = GEUnpackRed(format, value);
            const unsigned long green = GEUnpackGreen(format, value);
            const unsigned long blue = GEUnpackBlue(format, value);
            // A pixel of the key colour keeps the 0 it got from assign. The others get alpha 0xFF,
            // which keeps opaque black (0xFF000000) apart from transparent.
            if (red == keyRed && green == keyGreen && blue == keyBlue)
                continue;
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                0xFF000000u | static_cast<uint32_t>(red << 16 | green << 8 | blue);
        }
    }
    surface->Unlock();
    return true;
}

bool RTSMouseOnSystemPointer()
{
    return sOnSystemPointer.load();
}

// Picks or builds the system cursor for the present kind, publishes its picture for
// RTSMouseDrawOwnPointer, then sets, shows or hides the cursor. It works on the unguarded caches,
// so it belongs on the user-interface thread.
void RTSMouse::UpdateSystemPointer()
{
    const RTSCursorFunctions& cursor = *sCursor.load();
    PlatCursor* made = nullptr;
    std::shared_ptr<RTSPointerPicture> picture;
    if (gISMouse != nullptr) {
        // Kind 3 has key 6 without the overlay and key 7 with it.
        const unsigned long key = mKind * 2 + (mOverlayShown ? 1 : 0);
        // While suspended, held or frozen nothing is rebuilt, but a cursor already in the cache is
        // still found and used below.
        if (!gISMouse->IsSuspended() && !gISMouse->IsPointerHeld() && !mFrozen) {
            const float scale = RTSGetGameWindowPointerScale();
            const unsigned long generation = sPointerGeneration.load();
            // A new scale or generation outdates every cached picture, so the whole cache goes,
            // not just this key.
            if (scale != sSystemPointerScale || generation != sSystemPointerGeneration) {
                DestroySystemPointers(cursor);
                sSystemPointerScale = scale;
                sSystemPointerGeneration = generation;
            }
            if (sSystemPointers.find(key) == sSystemPointers.end()) {
                std::vector<uint32_t> pixels;
                std::vector<uint32_t> overlay;
                int width = 0, height = 0, overlayWidth = 0, overlayHeight = 0;
                bool taken = false;
                {
                    // Both surfaces are read under one hold of the render lock. It is released
                    // before the slower scaling and cursor making.
                    TSCriticalSectionLock lock(GetRenderLock());
                    taken = RTSGetPointerPixels(GetPointerSurface(mKind), pixels, width, height);
                    // An overlay that can't be read, or whose size differs from the pointer's,
                    // makes the whole attempt fail; the merge below relies on equal sizes to use
                    // one index for both.
                    if (taken && mOverlayShown)
                        taken = RTSGetPointerPixels(GetPointerSurface(mOverlayKind), overlay,
                                                    overlayWidth, overlayHeight) &&
                                overlayWidth == width && overlayHeight == height;
                }
                PlatCursor* entry = nullptr;
                if (taken) {
                    // Pixels of the overlay that aren't transparent replace those of the pointer.
                    // Without an overlay the vector is empty and the loop does nothing.
                    for (size_t i = 0; i < overlay.size(); ++i)
                        if (overlay[i] != 0)
                            pixels[i] = overlay[i];
                    auto scaled = std::make_shared<RTSPointerPicture>();
                    // The scaled size comes first, because PlatCursorScale writes into a buffer
                    // that must already have it.
                    PlatCursorScaledSize(width, height, &scaled->mWidth, &scaled->mHeight, scale);
                    scaled->mPixels.resize(static_cast<size_t>(scaled->mWidth) *
                                           static_cast<size_t>(scaled->mHeight));
                    PlatCursorScale(pixels.data(), width, height, scaled->mPixels.data(), scale);
                    sSystemPictures[key] = scaled;
                    entry = cursor.mCreate(scaled->mPixels.data(), scaled->mWidth,
                                           scaled->mHeight, 0, 0);
                }
                // Stored even when no cursor was made: the key waits for the next rebuild.
                sSystemPointers[key] = entry;
            }
        }
        const auto found = sSystemPointers.find(key);
        if (found != sSystemPointers.end() && found->second != nullptr) {
            made = found->second;
            const auto shown = sSystemPictures.find(key);
            if (shown != sSystemPictures.end())
                picture = shown->second;
        }
    }
    {
        std::lock_guard<std::mutex> lock(sShownPictureLock);
        sShownPicture = made != nullptr ? picture : nullptr;
    }
    if (made != nullptr) {
        if (cursor.mGetCurrent() != made)
            cursor.mSet(made);
        // The system cursor hides only after a picture has been handed to the overlay and the back
        // end reports more than one overlay frame. Until then it stays visible.
        const bool hide = sOwnPointer.load() && VHRenderer().PointerOverlayFrames() > 1;
        // True only when the present state is the opposite of the wanted one, so mShow is called
        // just for a change.
        if ((cursor.mIsShown() != 0) == hide)
            cursor.mShow(hide ? 0 : 1);
        sSystemPointerHidden.store(hide);
    } else if (gISMouse != nullptr && !gISMouse->IsSuspended() && sOnSystemPointer.load()) {
        // Reached when the last update still had a system cursor and this one has none. The flag
        // is cleared below, so the next update doesn't hide it again.
        cursor.mShow(0);
    }
    sOnSystemPointer.store(made != nullptr);
}

// Hands the shown picture to the overlay, or withdraws the overlay when useShown is false or no
// picture is published.
void RTSMouseDrawOwnPointer(const bool useShown, const float x, const float y)
{
    std::shared_ptr<RTSPointerPicture> picture;
    if (useShown) {
        // Only the shared_ptr is copied under the lock. The copy keeps the pixels alive during the
        // renderer call, even if UpdateSystemPointer replaces the picture meanwhile.
        std::lock_guard<std::mutex> lock(sShownPictureLock);
        picture = sShownPicture;
    }
    if (picture != nullptr) {
        VHRenderer().SetPointerOverlay(picture->mPixels.data(), picture->mWidth, picture->mHeight,
                                       x, y, !sSystemPointerHidden.load());
        sOwnPointer.store(true);
        return;
    }
    sOwnPointer.store(false);
    VHRenderer().SetPointerOverlay(nullptr, 0, 0, x, y, false);
}
