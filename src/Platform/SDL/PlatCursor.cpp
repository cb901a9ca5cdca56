// System cursors, colour cursors from the game's images, and their scaling for dense screens.
#include "PlatCursor.h"

#include "PlatScreen.h"
#include "PlatWindowInternal.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int kShapeCount = 6;
// No cursor is larger; bigger images (a damaged image header, a wild scale factor) are refused
// before any pixel buffer is made for them.
constexpr int32_t kMaxCursorSide = 4096;
// Indexed by shape number and filled on first use; null marks a cursor not yet made.
SDL_Cursor* sCursors[kShapeCount] = {};

// PlatCursor is only an opaque name for SDL's cursor: the casts change the pointer's type, not the
// object.
SDL_Cursor* ToSDL(PlatCursor* cursor)
{
    return reinterpret_cast<SDL_Cursor*>(cursor);
}
PlatCursor* FromSDL(SDL_Cursor* cursor)
{
    return reinterpret_cast<PlatCursor*>(cursor);
}

SDL_SystemCursor SystemCursorOf(int32_t shape)
{
    switch (shape) {
    case kPlatCursorHand: return SDL_SYSTEM_CURSOR_POINTER;
    case kPlatCursorText: return SDL_SYSTEM_CURSOR_TEXT;
    case kPlatCursorResizeEastWest: return SDL_SYSTEM_CURSOR_EW_RESIZE;
    case kPlatCursorResizeNorthSouth: return SDL_SYSTEM_CURSOR_NS_RESIZE;
    case kPlatCursorMove: return SDL_SYSTEM_CURSOR_MOVE;
    default: return SDL_SYSTEM_CURSOR_DEFAULT;
    }
}

// A side of 33 at 1.5 gives 49.5 + 0.5 = 50. Large results are capped before the conversion, which
// is undefined outside the int range.
int32_t RoundSide(int32_t side, double factor)
{
    const double scaled = double(side) * factor + 0.5;
    if (!(scaled >= 1)) // also a factor that is not a number
        return 1;
    return scaled >= 2147483647.0 ? 2147483647 : int32_t(scaled);
}

// A hot spot scaled by the factor, rounded as the image's sides are; one past the int range becomes
// -1, which the cursor's creation refuses, instead of an undefined conversion.
int32_t ScaleHotSpot(int32_t hot, float factor)
{
    // A hot spot of 3 at 1.5 becomes 4.5 + 0.5 = 5. A factor that is not a number fails both
    // comparisons and gives -1.
    const float scaled = float(hot) * factor + 0.5f;
    return scaled > -2147483648.0f && scaled < 2147483648.0f ? int32_t(scaled) : -1;
}

} // namespace

void PlatCursorShow(int show)
{
    if (show)
        SDL_ShowCursor();
    else
        SDL_HideCursor();
}

int PlatCursorIsShown()
{
    return SDL_CursorVisible() ? 1 : 0;
}

PlatCursor* PlatCursorGetCurrent()
{
    return FromSDL(SDL_GetCursor());
}

void PlatCursorSet(PlatCursor* cursor)
{
    SDL_SetCursor(cursor ? ToSDL(cursor) : SDL_GetDefaultCursor());
}

void PlatCursorDestroy(PlatCursor* cursor)
{
    if (!cursor)
        return;
    // A cached system cursor (from PlatCursorGetCurrent) leaves the cache, to be made again.
    for (SDL_Cursor*& cached : sCursors) {
        // Without this, PlatCursorSetSystem would hand the destroyed cursor to SDL again.
        if (cached == ToSDL(cursor))
            cached = nullptr;
    }
    SDL_DestroyCursor(ToSDL(cursor));
}

int PlatCursorSetSystem(int32_t shape)
{
    // Shape 9, for example, falls back to index 0, the arrow.
    const int index = shape >= 0 && shape < kShapeCount ? shape : 0;
    if (!sCursors[index]) {
        sCursors[index] = SDL_CreateSystemCursor(SystemCursorOf(index));
        if (!sCursors[index])
            return 0;
    }
    return SDL_SetCursor(sCursors[index]) ? 1 : 0;
}

// Each destroy also clears its slot, so the next PlatCursorSetSystem makes the cursor anew. Slots
// never filled are null and are ignored.
void PlatCursorForgetSystem()
{
    for (SDL_Cursor* const cursor : sCursors)
        PlatCursorDestroy(FromSDL(cursor));
}

float PlatCursorFocusScale()
{
    // The window under the mouse decides, then the one with keyboard focus; with neither, the
    // scale is 1.
    SDL_Window* window = SDL_GetMouseFocus();
    if (!window)
        window = SDL_GetKeyboardFocus();
    return window ? PlatScaleOfWindow(window).Factor() : 1.0f;
}

// Returns either full itself or a new smaller surface that carries full as its dense-screen
// version. The caller keeps its reference to full and must destroy the returned surface only when
// it is a different one.
PlatCursorImage PlatCursorPrepare(SDL_Surface* full, int hotX, int hotY, float scale)
{
    if (scale > 1) {
        // A 64 x 64 image with hot spot 10 at scale 2 becomes 32 x 32 with hot spot 5; SDL can
        // then use the 64 x 64 alternate on a dense screen.
        const int width = std::max(1, int(float(full->w) / scale + 0.5f));
        const int height = std::max(1, int(float(full->h) / scale + 0.5f));
        SDL_Surface* const small = SDL_CreateSurface(width, height, SDL_PIXELFORMAT_ARGB8888);
        if (small && SDL_BlitSurfaceScaled(full, nullptr, small, nullptr, SDL_SCALEMODE_LINEAR) &&
            SDL_AddSurfaceAlternateImage(small, full))
            return PlatCursorImage{small, int(float(hotX) / scale + 0.5f),
                                   int(float(hotY) / scale + 0.5f)};
        // If any step failed, the full image is used unshrunk; small may be null here, which SDL
        // accepts.
        SDL_DestroySurface(small);
    }
    return PlatCursorImage{full, hotX, hotY};
}

PlatCursor* PlatCursorCreate(const uint32_t* pixels, int32_t width, int32_t height, int32_t hotX,
                             int32_t hotY)
{
    if (!pixels || width < 1 || height < 1) {
        PlatWindowSetLastError("no cursor image");
        return nullptr;
    }
    if (width > kMaxCursorSide || height > kMaxCursorSide) {
        PlatWindowSetLastError("cursor image too large");
        return nullptr;
    }
    // Borrows the caller's pixels without copying, so they must stay valid until the cursor is
    // made. Rows are width * 4 bytes apart, with no padding.
    SDL_Surface* const full = SDL_CreateSurfaceFrom(width, height, SDL_PIXELFORMAT_ARGB8888,
                                                    const_cast<uint32_t*>(pixels), width * 4);
    if (!full) {
        PlatWindowSetLastErrorFromSDL();
        return nullptr;
    }
    const PlatCursorImage image = PlatCursorPrepare(full, hotX, hotY, PlatCursorFocusScale());
    SDL_Cursor* const cursor = SDL_CreateColorCursor(image.mSurface, image.mHotX, image.mHotY);
    if (!cursor)
        PlatWindowSetLastErrorFromSDL();
    // Compared first, because image.mSurface may be full, which would then be destroyed twice.
    if (image.mSurface != full)
        SDL_DestroySurface(image.mSurface);
    SDL_DestroySurface(full);
    return FromSDL(cursor);
}

void PlatCursorScaledSize(int32_t width, int32_t height, int32_t* scaledWidth,
                          int32_t* scaledHeight, float factor)
{
    if (scaledWidth)
        *scaledWidth = RoundSide(width, factor);
    if (scaledHeight)
        *scaledHeight = RoundSide(height, factor);
}

// The destination must hold scaled width times scaled height words, and must not overlap the
// source.
void PlatCursorScale(const uint32_t* source, int32_t width, int32_t height, uint32_t* destination,
                     float factor)
{
    if (!source || !destination || width < 1 || height < 1)
        return;
    int32_t outWidth = 0, outHeight = 0;
    PlatCursorScaledSize(width, height, &outWidth, &outHeight, factor);
    // An exact copy also keeps the colour of fully transparent pixels, which the resampling below
    // would turn to 0.
    if (outWidth == width && outHeight == height) {
        std::memcpy(destination, source, size_t(width) * size_t(height) * 4);
        return;
    }
    const double stepX = double(width) / double(outWidth);
    const double stepY = double(height) / double(outHeight);
    for (int32_t y = 0; y < outHeight; ++y) {
        // Maps pixel centres to pixel centres. Going from 2 rows to 4, stepY is 0.5: y = 1 gives
        // sy = 0.25, a blend of 3/4 row 0 and 1/4 row 1.
        const double sy = (y + 0.5) * stepY - 0.5;
        const double y0 = std::floor(sy);
        const double fy = sy - y0;
        // Clamping repeats the border pixels: y = 0 in that example gives sy = -0.25, so both rows
        // become row 0.
        const int32_t rows[2] = {std::clamp<int32_t>(int32_t(y0), 0, height - 1),
                                 std::clamp<int32_t>(int32_t(y0) + 1, 0, height - 1)};
        for (int32_t x = 0; x < outWidth; ++x) {
            const double sx = (x + 0.5) * stepX - 0.5;
            const double x0 = std::floor(sx);
            const double fx = sx - x0;
            const int32_t columns[2] = {std::clamp<int32_t>(int32_t(x0), 0, width - 1),
                                        std::clamp<int32_t>(int32_t(x0) + 1, 0, width - 1)};
            // The order matches the loop below, where k / 2 picks the row and k % 2 the column;
            // the four add up to 1.
            const double weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
            double alpha = 0;
            double channels[3] = {0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                const uint32_t pixel =
                    source[size_t(rows[k / 2]) * size_t(width) + size_t(columns[k % 2])];
                // Weighting colours by alpha keeps transparent pixels from tinting the edges.
                // Opaque red and transparent black at half each give alpha 127.5 and red 127.5 *
                // 255 / 127.5 = 255: still pure red, at alpha 128.
                const double weight = weights[k] * double(pixel >> 24);
                alpha += weight;
                channels[0] += weight * double((pixel >> 16) & 0xFF);
                channels[1] += weight * double((pixel >> 8) & 0xFF);
                channels[2] += weight * double(pixel & 0xFF);
            }
            uint32_t out = 0;
            // Alpha that would round to 0 leaves the pixel 0 and also avoids dividing by zero.
            if (alpha >= 0.5) {
                const uint32_t a = std::min<uint32_t>(255, uint32_t(alpha + 0.5));
                uint32_t c[3];
                for (int k = 0; k < 3; ++k)
                    c[k] = std::min<uint32_t>(255, uint32_t(channels[k] / alpha + 0.5));
                out = (a << 24) | (c[0] << 16) | (c[1] << 8) | c[2];
            }
            destination[size_t(y) * size_t(outWidth) + size_t(x)] = out;
        }
    }
}

PlatCursor* PlatCursorCreateScaled(const uint32_t* pixels, int32_t width, int32_t height,
                                   int32_t hotX, int32_t hotY, float factor)
{
    if (!pixels || width < 1 || height < 1) {
        PlatWindowSetLastError("no cursor image");
        return nullptr;
    }
    int32_t outWidth = 0, outHeight = 0;
    PlatCursorScaledSize(width, height, &outWidth, &outHeight, factor);
    // At unchanged size the hot spot passes through as given, and PlatCursorCreate checks the size
    // limit.
    if (outWidth == width && outHeight == height)
        return PlatCursorCreate(pixels, width, height, hotX, hotY);
    // Checked before the buffer is allocated: a side of 32 at factor 200 would be 6400 and is
    // refused.
    if (outWidth > kMaxCursorSide || outHeight > kMaxCursorSide) {
        PlatWindowSetLastError("cursor image too large");
        return nullptr;
    }
    std::vector<uint32_t> scaled(size_t(outWidth) * size_t(outHeight), 0);
    PlatCursorScale(pixels, width, height, scaled.data(), factor);
    // The scaled buffer outlives this call, as PlatCursorCreate's borrowed surface requires.
    // PlatCursorCreate then applies the focused window's scale as well, independently of factor.
    return PlatCursorCreate(scaled.data(), outWidth, outHeight, ScaleHotSpot(hotX, factor),
                            ScaleHotSpot(hotY, factor));
}
