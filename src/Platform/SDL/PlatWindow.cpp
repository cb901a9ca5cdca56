// Game windows and their geometry: creation, fitting to the display, client and picture sizes,
// the display size and the mouse confinement.
#include "PlatWindow.h"

#include "PlatGameText.h"
#include "PlatScreen.h"
#include "PlatWindowInternal.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Creates and destroys game windows and translates between the native pixels callers use and the
// points SDL uses. Requested sizes are converted with the screen's scale and, for bordered windows
// outside full screen, shrunk to fit the usable display area at creation and on resizing. The
// client size read back from SDL is the base for the picture area, and the picture area in turn
// sets the rectangle that confines the mouse. Each PlatWindow owns its SDL window, which carries a
// property pointing back to the record.
SDL_WindowFlags SDLFlagsOf(uint32_t flags)
{
    SDL_WindowFlags result = 0;
#if defined(__APPLE__)
    // The display back end draws into the window's Metal layer.
    result |= SDL_WINDOW_METAL;
#endif
    if (flags & kPlatWindowResizable)
        result |= SDL_WINDOW_RESIZABLE;
    if (flags & kPlatWindowFullscreen)
        result |= SDL_WINDOW_FULLSCREEN;
    if (flags & kPlatWindowHidden)
        result |= SDL_WINDOW_HIDDEN;
    if (flags & kPlatWindowHighPixelDensity)
        result |= SDL_WINDOW_HIGH_PIXEL_DENSITY;
    if (flags & kPlatWindowBorderless)
        result |= SDL_WINDOW_BORDERLESS;
    if (flags & kPlatWindowAlwaysOnTop)
        result |= SDL_WINDOW_ALWAYS_ON_TOP;
    return result;
}

// Thickness of the window decoration on each side, in points; zeros also stand for a decoration
// that could not be measured.
struct Borders
{
    int mTop = 0;
    int mLeft = 0;
    int mBottom = 0;
    int mRight = 0;
};

// Fails only when the display's usable bounds are unavailable. A failed border query still
// succeeds with zero borders, the reset discarding whatever the query may have written.
bool UsableArea(SDL_Window* window, SDL_Rect& usable, Borders& borders)
{
    if (!SDL_GetDisplayUsableBounds(SDL_GetDisplayForWindow(window), &usable))
        return false;
    borders = Borders{};
    if (!SDL_GetWindowBordersSize(window, &borders.mTop, &borders.mLeft, &borders.mBottom,
                                  &borders.mRight))
        borders = Borders{};
    return true;
}

// Places the client area so that the window including its borders is centred. With a usable width
// of 1000 from x 0, side borders of 10 and a client width of 500, x is 0 + 10 + (1000 - 10 - 500 -
// 10) / 2 = 250.
void CenterIn(SDL_Window* window, const SDL_Rect& usable, const Borders& borders, int width,
              int height)
{
    const int x =
        usable.x + borders.mLeft + (usable.w - borders.mRight - width - borders.mLeft) / 2;
    const int y =
        usable.y + borders.mTop + (usable.h - borders.mBottom - height - borders.mTop) / 2;
    SDL_SetWindowPosition(window, x, y);
}

// Shrinks a point size that does not fit the usable area at the same aspect ratio and centres the
// window with it; true when the size changed.
bool FitToDisplay(SDL_Window* window, int& width, int& height)
{
    // Full-screen and borderless windows may cover the whole display, so the usable area does not
    // limit them.
    if (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_BORDERLESS))
        return false;
    SDL_Rect usable;
    Borders borders;
    if (!UsableArea(window, usable, borders))
        return false;
    const int64_t availableWidth = int64_t(usable.w) - borders.mLeft - borders.mRight;
    const int64_t availableHeight = int64_t(usable.h) - borders.mTop - borders.mBottom;
    if (width <= availableWidth && height <= availableHeight)
        return false;
    // Keeps the divisions below away from zero and negative sizes; such a request is left
    // unchanged.
    if (width < 1 || height < 1 || availableWidth < 1 || availableHeight < 1)
        return false;
    // Compares the aspect ratios by cross-multiplying in 64 bits. For 1600x900 in 1200x800, 900 *
    // 1200 is less than 1600 * 800, so the width is the limit and the result is 1200x675. The
    // height must be computed first, since it needs the old width.
    if (int64_t(height) * availableWidth < int64_t(width) * availableHeight) {
        height = int(int64_t(height) * availableWidth / width);
        width = int(availableWidth);
    } else {
        // Here the height is the limit: 1000x1000 in 1200x800 becomes 800x800. The width is
        // computed while the old height is still there.
        width = int(int64_t(width) * availableHeight / height);
        height = int(availableHeight);
    }
    CenterIn(window, usable, borders, width, height);
    return true;
}

// Applies the screen's scale to the size SDL reports in pixels; where no screen record matches,
// SDL's size is returned as it is.
void ClientSize(SDL_Window* window, int32_t& width, int32_t& height)
{
    int w = 0;
    int h = 0;
    SDL_GetWindowSizeInPixels(window, &w, &h);
    const PlatScale scale = PlatScaleOfWindow(window);
    width = PlatToNative(scale, w);
    height = PlatToNative(scale, h);
}

// Recomputes the mouse rectangle from the current grab state and picture area. It has to run again
// after either the grab or the picture size changes, as its two callers do.
void ApplyConfinement(PlatWindow* window)
{
    const float scale = PlatScaleOfWindow(window->mWindow).Factor();
    if (!SDL_GetWindowMouseGrab(window->mWindow) || !(scale > 0)) {
        // A null rectangle lifts the confinement, so no old rectangle outlives the grab.
        SDL_SetWindowMouseRect(window->mWindow, nullptr);
        return;
    }
    int32_t x = 0, y = 0, width = 0, height = 0;
    PlatWindowGetPictureArea(window, &x, &y, &width, &height);
    SDL_Rect rect;
    // Left and top round down, right and bottom round up, so the point rectangle covers the whole
    // picture. At scale 2, x 101 and width 601 give left 50 and right 351, hence a width of 301.
    rect.x = int(std::floor(float(x) / scale));
    rect.y = int(std::floor(float(y) / scale));
    rect.w = int(std::ceil(float(width + x) / scale)) - rect.x;
    rect.h = int(std::ceil(float(height + y) / scale)) - rect.y;
    SDL_SetWindowMouseRect(window->mWindow, &rect);
}

} // namespace

PlatWindow* PlatWindowCreate(const char* title, int32_t width, int32_t height, uint32_t flags)
{
    return PlatWindowCreateAt(title, kPlatWindowPositionUndefined, kPlatWindowPositionUndefined,
                              width, height, flags);
}

PlatWindow* PlatWindowCreateAt(const char* title, int32_t x, int32_t y, int32_t width,
                               int32_t height, uint32_t flags)
{
    // No window exists yet, so the primary display's scale is used, even if the window then opens
    // on another screen.
    const PlatScale scale = PlatScaleOfWindow(nullptr);
    int pointWidth = PlatToPoints(scale, width);
    int pointHeight = PlatToPoints(scale, height);
    const std::string utf8 = PlatTextToUTF8(title);

    const SDL_PropertiesID properties = SDL_CreateProperties();
    SDL_SetStringProperty(properties, SDL_PROP_WINDOW_CREATE_TITLE_STRING, utf8.c_str());
    SDL_SetNumberProperty(properties, SDL_PROP_WINDOW_CREATE_X_NUMBER, x);
    SDL_SetNumberProperty(properties, SDL_PROP_WINDOW_CREATE_Y_NUMBER, y);
    SDL_SetNumberProperty(properties, SDL_PROP_WINDOW_CREATE_WIDTH_NUMBER, pointWidth);
    SDL_SetNumberProperty(properties, SDL_PROP_WINDOW_CREATE_HEIGHT_NUMBER, pointHeight);
    SDL_SetNumberProperty(properties, SDL_PROP_WINDOW_CREATE_FLAGS_NUMBER,
                          int64_t(SDLFlagsOf(flags)));
    SDL_Window* const sdlWindow = SDL_CreateWindowWithProperties(properties);
    // The properties are needed just for the creation call and are released before the result is
    // tested, which covers the failure path too.
    SDL_DestroyProperties(properties);
    if (!sdlWindow) {
        PlatWindowSetLastErrorFromSDL();
        return nullptr;
    }
    // SDL may change to full screen asynchronously; waiting lets the flag test in FitToDisplay see
    // the settled state.
    if (flags & kPlatWindowFullscreen)
        SDL_SyncWindow(sdlWindow);
    // The fit comes after creation because the display and the border sizes can be asked only of
    // an existing window.
    if (FitToDisplay(sdlWindow, pointWidth, pointHeight))
        SDL_SetWindowSize(sdlWindow, pointWidth, pointHeight);

    PlatWindow* const window = new PlatWindow;
    window->mWindow = sdlWindow;
    // PlatWindowOfSDL finds the record through this property.
    SDL_SetPointerProperty(SDL_GetWindowProperties(sdlWindow), kPlatWindowProperty, window);
    return window;
}

// Accepts null. The record must not be used afterwards, and if the window had the keyboard focus,
// another visible window is raised to take it.
void PlatWindowDestroy(PlatWindow* window)
{
    if (!window)
        return;
    // The Metal view belongs to the window, so it has to go before the window does.
    if (window->mMetalView)
        SDL_Metal_DestroyView(window->mMetalView);
    // Must be asked while the window still exists; once it is destroyed, the focus no longer tells
    // whether it was the one focused.
    const bool hadFocus = SDL_GetKeyboardFocus() == window->mWindow;
    SDL_DestroyWindow(window->mWindow);
    delete window;
    if (!hadFocus)
        return;
    if (SDL_Window* const next = PlatWindowNextForFocus())
        SDL_RaiseWindow(next);
}

SDL_Window* PlatWindowNextForFocus()
{
    int count = 0;
    SDL_Window** const windows = SDL_GetWindows(&count);
    SDL_Window* next = nullptr;
    for (int i = 0; windows && i < count && !next; ++i) {
        if ((SDL_GetWindowFlags(windows[i]) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0)
            next = windows[i];
    }
    // SDL hands the array over to the caller, but not the windows in it. Freeing null after a
    // failed query does nothing.
    SDL_free(windows);
    return next;
}

void PlatWindowSetTitle(PlatWindow* window, const char* title)
{
    SDL_SetWindowTitle(window->mWindow, PlatTextToUTF8(title).c_str());
}

void PlatWindowShow(PlatWindow* window, int show)
{
    if (show)
        SDL_ShowWindow(window->mWindow);
    else
        SDL_HideWindow(window->mWindow);
}

// Returns 1 once SDL accepts the request and 0 when it refuses.
int PlatWindowSetFullscreen(PlatWindow* window, int on)
{
    // A null mode selects full screen at the desktop's resolution instead of switching the display
    // mode.
    SDL_SetWindowFullscreenMode(window->mWindow, nullptr);
    if (!SDL_SetWindowFullscreen(window->mWindow, on != 0))
        return 0;
    // Waits for the change, so that a size query right after the call can see the new geometry.
    SDL_SyncWindow(window->mWindow);
    return 1;
}

int PlatWindowIsFullscreen(PlatWindow* window)
{
    return (SDL_GetWindowFlags(window->mWindow) & SDL_WINDOW_FULLSCREEN) ? 1 : 0;
}

// Does nothing in full screen or when the client area already has the requested native size. A
// size too large for the display is reduced at the same aspect ratio, so callers should read the
// client size back.
void PlatWindowSetSize(PlatWindow* window, int32_t width, int32_t height)
{
    int32_t currentWidth = 0, currentHeight = 0;
    ClientSize(window->mWindow, currentWidth, currentHeight);
    if ((currentWidth == width && currentHeight == height) || PlatWindowIsFullscreen(window))
        return;
    const PlatScale scale = PlatScaleOfWindow(window->mWindow);
    int pointWidth = PlatToPoints(scale, width);
    int pointHeight = PlatToPoints(scale, height);
    // The result is not needed: the size is set either way, and the window is centred only when it
    // had to shrink.
    FitToDisplay(window->mWindow, pointWidth, pointHeight);
    SDL_SetWindowSize(window->mWindow, pointWidth, pointHeight);
}

void PlatWindowSetMinimumSize(PlatWindow* window, int32_t width, int32_t height)
{
    const PlatScale scale = PlatScaleOfWindow(window->mWindow);
    SDL_SetWindowMinimumSize(window->mWindow, PlatToPoints(scale, width),
                             PlatToPoints(scale, height));
}

void PlatWindowSetResizable(PlatWindow* window, int resizable)
{
    SDL_SetWindowResizable(window->mWindow, resizable != 0);
}

// Measures the client area in native pixels and converts it back to points, the unit of the usable
// area and the borders. Full-screen windows stay where they are.
void PlatWindowCenter(PlatWindow* window)
{
    if (PlatWindowIsFullscreen(window))
        return;
    SDL_Rect usable;
    Borders borders;
    if (!UsableArea(window->mWindow, usable, borders))
        return;
    int32_t width = 0, height = 0;
    ClientSize(window->mWindow, width, height);
    const PlatScale scale = PlatScaleOfWindow(window->mWindow);
    CenterIn(window->mWindow, usable, borders, PlatToPoints(scale, width),
             PlatToPoints(scale, height));
}

// Either pointer may be null when the caller wants just one coordinate; the values are points, not
// native pixels.
void PlatWindowGetPosition(PlatWindow* window, int32_t* x, int32_t* y)
{
    int px = 0, py = 0;
    SDL_GetWindowPosition(window->mWindow, &px, &py);
    if (x)
        *x = px;
    if (y)
        *y = py;
}

void PlatWindowSetPosition(PlatWindow* window, int32_t x, int32_t y)
{
    SDL_SetWindowPosition(window->mWindow, x, y);
}

void PlatWindowMinimize(PlatWindow* window)
{
    SDL_MinimizeWindow(window->mWindow);
}

void PlatWindowMinimizeInBackground(PlatWindow*) {}

void PlatWindowRaise(PlatWindow* window)
{
    SDL_RaiseWindow(window->mWindow);
}

void PlatWindowGetClientSize(PlatWindow* window, int32_t* width, int32_t* height)
{
    int32_t w = 0, h = 0;
    ClientSize(window->mWindow, w, h);
    if (width)
        *width = w;
    if (height)
        *height = h;
}

// The confinement follows the picture's aspect ratio, so it is renewed at once. A width or height
// of 0 makes the picture fill the client area.
void PlatWindowSetPictureSize(PlatWindow* window, int32_t width, int32_t height)
{
    window->mPictureWidth = width;
    window->mPictureHeight = height;
    ApplyConfinement(window);
}

void PlatWindowGetPictureSize(PlatWindow* window, int32_t* width, int32_t* height)
{
    if (width)
        *width = window->mPictureWidth;
    if (height)
        *height = window->mPictureHeight;
}

// Fits the largest rectangle of the picture's aspect ratio into the client area and centres it. A
// 1280x720 picture in a 1920x1200 client gives width min(2133, 1920) = 1920 and height min(1080,
// 1200) = 1080, at x 0 and y 60. The products are 64-bit so that large sizes do not overflow.
void PlatPictureArea(int64_t clientWidth, int64_t clientHeight, int64_t pictureWidth,
                     int64_t pictureHeight, int32_t& x, int32_t& y, int32_t& width, int32_t& height)
{
    int64_t w = clientWidth;
    int64_t h = clientHeight;
    if (pictureWidth > 0 && pictureHeight > 0) {
        w = std::min(clientHeight * pictureWidth / pictureHeight, clientWidth);
        h = std::min(clientWidth * pictureHeight / pictureWidth, clientHeight);
    }
    x = int32_t((clientWidth - w) / 2);
    y = int32_t((clientHeight - h) / 2);
    width = int32_t(w);
    height = int32_t(h);
}

void PlatWindowGetPictureArea(PlatWindow* window, int32_t* x, int32_t* y, int32_t* width,
                              int32_t* height)
{
    int32_t clientWidth = 0, clientHeight = 0;
    ClientSize(window->mWindow, clientWidth, clientHeight);
    int32_t ax = 0, ay = 0, aw = 0, ah = 0;
    PlatPictureArea(clientWidth, clientHeight, window->mPictureWidth, window->mPictureHeight, ax,
                    ay, aw, ah);
    if (x)
        *x = ax;
    if (y)
        *y = ay;
    if (width)
        *width = aw;
    if (height)
        *height = ah;
}

// When no mode is found, the outputs are left untouched.
int PlatWindowGetDisplaySize(PlatWindow* window, int32_t* width, int32_t* height)
{
    SDL_Window* const sdlWindow = window ? window->mWindow : nullptr;
    const SDL_DisplayID display =
        sdlWindow ? SDL_GetDisplayForWindow(sdlWindow) : SDL_GetPrimaryDisplay();
    const SDL_DisplayMode* const mode = display ? SDL_GetDesktopDisplayMode(display) : nullptr;
    if (!mode)
        return 0;
    // This density sizes displays without a screen record, and the height of those whose record
    // has no native width.
    const float density = mode->pixel_density > 0 ? mode->pixel_density : 1.0f;
    int32_t w = int32_t(density * float(mode->w));
    int32_t h = int32_t(density * float(mode->h));
    const PlatScreenRecord* const record = PlatScreenOfWindow(sdlWindow);
    if (record) {
        const double below = std::floor(double(mode->h) - record->mTopInset);
        if (record->mNativeWidth < 1) {
            h = int32_t(double(density) * below);
        } else {
            const PlatScale scale = PlatScaleOf(record);
            w = PlatToNative(scale, mode->w);
            // On a screen with a top inset, a real mode height below the notch is preferred to a
            // computed one. With 1512x982 points, inset 32 and scale 2, the computed height would
            // be 950 * 2 = 1900, but a known notch-free height of 1890 is returned.
            h = record->mTopInset > 0 && record->mNotchFreeHeight > 0
                    ? record->mNotchFreeHeight
                    : PlatToNative(scale, int64_t(below));
        }
    }
    if (width)
        *width = w;
    if (height)
        *height = h;
    return 1;
}

void PlatMouseConfine(PlatWindow* window, int on)
{
    // The grab must be set first, because ApplyConfinement reads it back to choose between setting
    // and clearing the rectangle.
    SDL_SetWindowMouseGrab(window->mWindow, on != 0);
    ApplyConfinement(window);
}
