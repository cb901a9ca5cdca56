// What the SDL window half shares between its files: the window record, the last error text, the
// wake event type, and the hooks that the window system's start and stop install.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>

struct PlatWindow
{
    SDL_Window* mWindow = nullptr;
    SDL_MetalView mMetalView = nullptr;
    int32_t mPictureWidth = 0;
    int32_t mPictureHeight = 0;
};

// Property of each SDL window made here that points back to its PlatWindow.
constexpr const char* kPlatWindowProperty = "vh.platwindow";

// The PlatWindow of an SDL window, or null.
PlatWindow* PlatWindowOfSDL(SDL_Window* window);

// The window that takes the focus when the focused window goes: the first, in SDL's window order,
// that is neither hidden nor minimised; null when there is none.
SDL_Window* PlatWindowNextForFocus();

void PlatWindowSetLastError(const char* text);
// Copies SDL's error text into the last error.
void PlatWindowSetLastErrorFromSDL();

// Removes the keyboard shortcut of the system's full-screen menu command (macOS; elsewhere nothing).
void PlatWindowRemoveFullscreenShortcut();

// The registered wake event type; 0 until registered.
uint32_t PlatWakeEventType();
// Registers the wake event type once per process.
void PlatWakeEventRegister();

// The size watch's event watch (input events).
void PlatInputWatchAdd();
void PlatInputWatchRemove();

// The SDL message boxes behind PlatMessageShow and PlatMessageAsk.
void PlatMessageBoxInstall();
void PlatMessageBoxRemove();
void PlatMessageBoxShow(const char* title, const char* text, uint32_t flags);
int PlatMessageBoxAsk(const char* title, const char* text);

// The picture rectangle inside a client area of the given size (native pixels).
void PlatPictureArea(int64_t clientWidth, int64_t clientHeight, int64_t pictureWidth,
                     int64_t pictureHeight, int32_t& x, int32_t& y, int32_t& width,
                     int32_t& height);

// A colour cursor's image as SDL is to receive it: on a dense screen (scale above 1) a surface of
// the image shrunk by the scale that carries the full image as its alternate, with the hot spot
// shrunk likewise; otherwise the full image itself. The caller destroys mSurface when it is not
// the full image.
struct PlatCursorImage
{
    SDL_Surface* mSurface;
    int mHotX;
    int mHotY;
};
PlatCursorImage PlatCursorPrepare(SDL_Surface* full, int hotX, int hotY, float scale);
// Destroys the cached system cursors; the window system's stop calls it, since SDL frees every
// cursor when its video part stops and a later start needs new ones.
void PlatCursorForgetSystem();
// The scale of the screen of the window with the mouse focus (else the keyboard focus); 1 without one.
float PlatCursorFocusScale();
